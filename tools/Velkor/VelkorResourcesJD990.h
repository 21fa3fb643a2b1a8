#pragma once

#include <filesystem>

/// Writes the JD-990's pictures into the folder; false when one cannot be written.
bool writeJD990Resources(const std::filesystem::path& folder);
