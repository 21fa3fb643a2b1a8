#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVCore/Kernel/Qt/UnreadableFile.h"

// "state.json", the saved state of a module's editor: a JSON object from the layout key of
// every patch and bank path to the standard Base64 text of that object's `.syx` file data,
// written compact and atomically. Failures are thrown as `ZVError` whose message is the cause.

namespace zv {

/// The entries of a state file by key.
using EditorStateEntries = std::map<std::string, Bytes>;

/// The entries of a state file's text. Throws when it is not a JSON object whose every value
/// is a string of Base64.
EditorStateEntries decodeEditorState(std::string_view text);
/// The compact JSON text of the entries.
std::string encodeEditorState(const EditorStateEntries& entries);

/// The entries of the file; absent when there is no file. Throws when it cannot be read or
/// decoded.
std::optional<EditorStateEntries> readEditorState(const std::filesystem::path& file);
/// Replaces the file atomically: it holds either its old content or the new, never a part.
/// Throws with the cause when it cannot be written.
void writeEditorState(const std::filesystem::path& file, const EditorStateEntries& entries);

}  // namespace zv
