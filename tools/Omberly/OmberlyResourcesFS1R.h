#pragma once

#include <filesystem>

/// Writes the FS1R's initial files and its 88 algorithm pictures into `folder`. Throws when a
/// file cannot be written.
void writeFS1RResources(const std::filesystem::path& folder);
