#pragma once

#include <filesystem>

/// Writes the JD-800's initial files into the folder; false when one cannot be written.
bool writeJD800Resources(const std::filesystem::path& folder);
