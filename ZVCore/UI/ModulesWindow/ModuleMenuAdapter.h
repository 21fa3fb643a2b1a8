#pragma once

#include <memory>

class QMenu;
class QWidget;

namespace zv {

class AnySysexPatchBank;
struct ModuleMenu;

/// The properties a module window entry carries for the handler of its action.
inline constexpr const char* moduleUUIDProperty = "zvModuleUUID";
inline constexpr const char* moduleIndexPathProperty = "zvIndexPath";

/// The module's windows as a menu: one item per entry, each sending "showModuleWindow:" along
/// the chain from `dispatchFrom` with the entry's uuid and index path as properties of the
/// item; the description's separators kept.
std::unique_ptr<QMenu> makeModuleMenu(const ModuleMenu& menu, QWidget* dispatchFrom = nullptr);

/// Replaces what the clipboard holds with the names of the bank's patches as plain text, one
/// per line in slot order.
void copyPatchNames(const AnySysexPatchBank& bank);

}  // namespace zv
