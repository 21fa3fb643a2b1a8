#pragma once

#include <filesystem>

/// Writes the DX200's initial pattern and pattern bank (dx200-pattern.syx,
/// dx200-pattern-bank.syx) into a folder.
/// Throws std::runtime_error when the file could not be written.
void writeDX200Resources(const std::filesystem::path& folder);
