#pragma once

#include <filesystem>

/// Writes the JV-80 and JV-880 initial files into the folder; false when one cannot be written.
bool writeJV80Resources(const std::filesystem::path& folder);
