#pragma once

#include <string>
#include <variant>
#include <vector>

#include "ZVAPI/Editors/BasicModuleTruss.h"

namespace zv {

class AnySysexPatchBank;

/// An entry of a module's menu: it opens the window at `indexPath` (section, row) of the
/// module entry `uuid` by sending `action` up to the application.
struct ModuleSubmenuItem {
  static constexpr const char* action = "showModuleWindow:";

  std::string title;
  std::string uuid;
  IndexPath indexPath;

  bool operator==(const ModuleSubmenuItem&) const = default;
};

/// A module's windows as a menu: the rows of each sidebar section, sections parted by one
/// separator each.
struct ModuleMenu {
  struct Separator {
    bool operator==(const Separator&) const = default;
  };
  using Entry = std::variant<ModuleSubmenuItem, Separator>;

  std::string title;
  std::vector<Entry> entries;

  bool operator==(const ModuleMenu&) const = default;
};

/// The menu of one module entry: every row of every section, titled as the sidebar titles it,
/// with a separator after each section but the last (an empty section keeps its separator).
ModuleMenu menu(const BasicModuleTruss& truss, const std::string& uuid, const std::string& name);

/// The names of every patch of the bank in slot order, one per line, no line feed after the
/// last: what is copied as text.
std::string patchNamesText(const AnySysexPatchBank& bank);

}  // namespace zv
