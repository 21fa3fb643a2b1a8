// What the save-to-instrument sheet is told about a module's patch paths.

#include "ZVCore/Modules/ModuleSaveInfo.h"

#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"

namespace zv {

// Gives one option per bank the editor holds, with `slots[location]` lining up with the bank's
// locations. No inner truss means no options.
std::vector<InfoSaveOption> pathsUsedByRefs(const ModuleTruss& truss, const SynthEditor& editor, const FullRefTruss& refTruss) {
  std::vector<InfoSaveOption> options;
  if (!refTruss.refTruss) return options;
  for (const auto& [bankPath, title] : bankInfo(truss, *refTruss.refTruss)) {
    auto bank = editor.bank(bankPath);
    if (!bank) continue;
    const int count = bank->patchCount();
    std::vector<std::vector<MemSlot>> slots;
    slots.reserve(static_cast<std::size_t>(count));
    for (int location = 0; location < count; ++location) {
      std::vector<MemSlot> used;
      if (auto part = bank->patch(location)) {
        // The slot the reference data itself lies in, handed to each slot function next to the
        // values it reads from the patch.
        const MemSlot own{bankPath, location};
        for (const auto& [path, iso] : refTruss.isos) {
          if (!iso.memSlot) continue;
          if (auto slot = iso.memSlot(part->values(iso.paramPaths), own)) used.push_back(std::move(*slot));
        }
      }
      // Pushed for an empty location too, or later entries would shift: with a patch only at
      // location 2 of 3, the first two lists are empty.
      slots.push_back(std::move(used));
    }
    options.push_back(InfoSaveOption::usedSlots(bankPath, std::move(slots)));
  }
  return options;
}

// Yields one row or none. The path must name a patch truss that has a bank, a current patch and a
// title; whichever is missing ends the search with an empty list.
std::vector<SaveRow> SynthModule::bankSlots(const SynthPath& forPatchPath) const {
  auto patchTruss = std::dynamic_pointer_cast<const PatchTruss>(synthEditor_->truss(forPatchPath));
  if (!patchTruss) return {};
  const auto banks = bankInfo(*truss_, *patchTruss);
  if (banks.empty()) return {};
  auto patch = std::dynamic_pointer_cast<AnySysexPatch>(synthEditor_->zevudedov(forPatchPath));
  if (!patch) return {};
  auto rowTitle = title(*truss_, forPatchPath);
  if (!rowTitle) return {};
  std::vector<InfoSaveOption> options;
  // The options of each full reference are joined in truss order, whether or not they concern this
  // patch's banks.
  for (const auto& ref : truss_->editorTruss()->refTrusses()) {
    auto more = pathsUsedByRefs(*truss_, *synthEditor_, *ref);
    options.insert(options.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  // The proposed target is location 0 of the first bank.
  return {SaveRow{.title = std::move(*rowTitle),
                  .srcPath = forPatchPath,
                  .patch = std::move(patch),
                  .dest = MemSlot{banks.front().first, 0},
                  .saveOrder = 0,
                  .options = std::move(options)}};
}

// Because `pathsUsedByRefs` lets a slot function's exception through, one failure there drops the
// whole row instead of showing incomplete use. Exceptions not derived from `std::exception` still
// pass.
std::vector<SaveRow> SynthModule::bankSlotsOrEmpty(const SynthPath& forPatchPath) const {
  try {
    return bankSlots(forPatchPath);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace zv
