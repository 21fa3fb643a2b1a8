#pragma once

#include <filesystem>

/// Writes the D-50 family's output mode and structure pictures into the folder; false when one
/// cannot be written.
bool writeD50Resources(const std::filesystem::path& folder);
