#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zv {

/// Moves a file or folder to the user's freedesktop trash: "Trash" in the user's data folder
/// (its "files" and "info" folders, the data folder itself too, made when missing, readable by
/// the user alone), or the trash of the item's own disk where it has one. Answers where the
/// item is now, or none with `cause` set; then the item is where it was. Only a place in a
/// trash counts: an item the system put anywhere else is brought back.
std::optional<std::filesystem::path> moveToUserTrash(const std::filesystem::path& item, std::string& cause);

}  // namespace zv
