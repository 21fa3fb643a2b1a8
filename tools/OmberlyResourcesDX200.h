#pragma once

#include <filesystem>

/// Writes the DX200's initial pattern (dx200-pattern.syx) into a folder.
/// Throws std::runtime_error when the file could not be written.
void writeDX200Resources(const std::filesystem::path& folder);
