/*
 * Turns a module's sections and rows into menu entries, and a bank's patch names into text.
 */
#include "ZVCore/Modules/ModuleWindowResponder.h"

#include "ZVCore/Modules/SynthModule.h"

namespace zv {

ModuleMenu menu(const BasicModuleTruss& truss, const std::string& uuid, const std::string& name) {
  ModuleMenu out{.title = name, .entries = {}};
  const int sections = truss.numberOfSections();
  for (int s = 0; s < sections; ++s) {
    const int rows = truss.numberOfRows(s);
    for (int r = 0; r < rows; ++r) {
      const IndexPath at{s, r};
      out.entries.emplace_back(ModuleSubmenuItem{.title = truss.title(at), .uuid = uuid, .indexPath = at});
    }
    if (s + 1 < sections) out.entries.emplace_back(ModuleMenu::Separator{});
  }
  return out;
}

std::string patchNamesText(const AnySysexPatchBank& bank) {
  std::string text;
  const int count = bank.patchCount();
  for (int k = 0; k < count; ++k) {
    // Put before each line but the first, so an empty slot leaves a blank line: "A", empty, "C"
    // gives "A\n\nC".
    if (k > 0) text += '\n';
    if (auto patch = bank.patch(k)) text += patch->name();
  }
  return text;
}

// The qualifier is needed: a plain `menu` would find this member.
ModuleMenu SynthModule::menu() const { return zv::menu(*truss_, uuid_, makerModelName()); }

}  // namespace zv
