#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zv {

/// Moves a file that could not be used out of the way, as "<name>.unreadable-<date-time>"
/// (UTC), never onto a file that exists; with `keepOriginal` a copy is made instead. Answers
/// the new file, or absent with `cause` set. A user's file that cannot be read is kept this
/// way rather than ever being written over.
std::optional<std::filesystem::path> setAsideUnreadable(const std::filesystem::path& file, bool keepOriginal, std::string& cause);

}  // namespace zv
