#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zv {

/// Extra items beyond these are left out of a section's edit menu: it has an action for each
/// of the first five only.
inline constexpr std::size_t maxEditMenuExtraItems = 5;

/// A line of a section's edit menu: what it shows and the action it sends.
struct EditMenuEntry {
  std::string title;
  std::string action;
  bool operator==(const EditMenuEntry&) const = default;
};

/// The lines of a section's edit menu in order: "Copy" and "Paste" where the section is copied
/// under a type of its own, "Init" and "Randomize" where it has those values, then the extra
/// items, each sending its own numbered custom action.
std::vector<EditMenuEntry> editMenuEntries(bool copies, bool initializes, bool randomizes, const std::vector<std::string>& extraTitles);

}  // namespace zv
