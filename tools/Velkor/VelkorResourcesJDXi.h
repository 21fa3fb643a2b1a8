#pragma once

#include <filesystem>

/// Writes the JD-Xi's initial tone and banks into the folder; false when one cannot be written.
bool writeJDXiResources(const std::filesystem::path& folder);
