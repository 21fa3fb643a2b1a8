// Where a module's files live below the storage root, and what its sidebar says about paths.

#include <algorithm>
#include <set>

#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/PatchManager.h"
#include "ZVCore/Modules/SynthModule.h"

namespace zv {

namespace {

/// The items of the sections that have items; the backup section has none of its own.
template <class Visit>
void forEachItem(const ModuleTruss& truss, Visit visit) {
  // The visitor returns true to go on; false ends the whole walk, not just the current section.
  for (const auto& section : truss.sections()) {
    const auto* basic = std::get_if<ModuleTrussSection::Basic>(&section.kind);
    if (!basic) continue;
    for (const auto& item : basic->items) {
      if (!visit(item)) return;
    }
  }
}

}  // namespace

std::string localPath(const ModuleTruss& truss) {
  std::string name = truss.core().manufacturer + " " + truss.core().model;
  // A slash would split the name into nested folders. Maker "A/B" with model "C" gives
  // "Modules/A-B C".
  std::replace(name.begin(), name.end(), '/', '-');
  return (std::filesystem::path("Modules") / name).string();
}

std::optional<std::filesystem::path> baseURL(const ModuleTruss& truss, const PatchManager& patchManager) {
  // Without a storage root there is no folder to name, so the result is absent.
  auto root = patchManager.baseURL();
  if (!root) return std::nullopt;
  return *root / localPath(truss);
}

std::optional<std::string> filePath(const ModuleTruss& truss, const SynthModule& module, const SynthPath& path) {
  auto mapped = module.synthEditor()->map(path);
  if (!mapped) return std::nullopt;
  const auto& dirMap = truss.dirMap();
  // The callback looks a path up in the truss's own table of names and gives nothing when there is
  // no table or no entry.
  std::string name = mapped->directory([&dirMap](const SynthPath& p) -> std::optional<std::string> {
    if (!dirMap) return std::nullopt;
    auto found = dirMap->find(p);
    if (found == dirMap->end()) return std::nullopt;
    return found->second;
  });
  // Such a name would be the model folder itself, or the folder above it.
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  return name;
}

// The first item with the path decides, in section order; absent when no section lists it.
std::optional<std::string> title(const ModuleTruss& truss, const SynthPath& forPath) {
  std::optional<std::string> found;
  forEachItem(truss, [&](const ModuleTrussSection::Item& item) {
    if (item.path != forPath) return true;
    found = item.title;
    return false;
  });
  return found;
}

// Works in two passes: the editor's sysex map tells which paths hold banks of this patch type,
// then the sections supply titles and order. A bank that no section lists is left out.
std::vector<std::pair<SynthPath, std::string>> bankInfo(const ModuleTruss& truss, const PatchTruss& forPatchTruss) {
  std::set<SynthPath> bankPaths;
  for (const auto& [path, sysexTruss] : truss.editorTruss()->sysexMap()) {
    auto bank = std::dynamic_pointer_cast<const BankTruss>(sysexTruss);
    if (!bank) continue;
    auto patch = bank->anyPatchTruss();
    // Types are matched by display id, so two separate truss objects with the same id count as one
    // type. A bank without a patch truss is skipped.
    if (patch && patch->displayId() == forPatchTruss.displayId()) bankPaths.insert(path);
  }
  std::vector<std::pair<SynthPath, std::string>> info;
  forEachItem(truss, [&](const ModuleTrussSection::Item& item) {
    if (bankPaths.contains(item.path)) info.emplace_back(item.path, item.title);
    // Goes on after a match, since several banks can hold the same patch type.
    return true;
  });
  return info;
}

}  // namespace zv
