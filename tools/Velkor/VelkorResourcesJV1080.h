#pragma once

#include <filesystem>

/// Writes the JV-1080 family's initial files into the folder; false when one cannot be written.
bool writeJV1080Resources(const std::filesystem::path& folder);
