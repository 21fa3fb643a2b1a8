#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "ZVAPI/Vocabulary/Bytes.h"

// Every file the program writes goes through here. A write that cannot be finished (a full
// disk, a quota, a folder that cannot be written) leaves what was there before byte for byte
// and answers why; it never leaves a file shorter than what was asked for.

namespace zv {

/// Replaces the file's content with `data` in one step: the bytes go to a temporary file beside
/// it, are flushed and synced to the disk and checked, and only then take the file's place. On
/// any failure the temporary file is removed and the file is left as it was. Answers the cause
/// of a failure, or nothing.
std::optional<std::string> replaceFileAtomically(const std::filesystem::path& file, std::string_view data);
std::optional<std::string> replaceFileAtomically(const std::filesystem::path& file, const Bytes& data);

/// Copies a file or a folder (recursively, links as links) to a name that must not exist yet:
/// the copy is made under a hidden name beside the target and takes the target's name only
/// once it is whole, never over an entry that appeared meanwhile. On failure nothing is left
/// at the target or beside it. Answers the cause of a failure, or nothing.
std::optional<std::string> copyToNewName(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace zv
