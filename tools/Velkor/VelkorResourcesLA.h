#pragma once

#include <filesystem>

/// Writes the LA keyboards' initial system settings, the initial tone and the structure
/// pictures into the folder; false when one cannot be written.
bool writeLAResources(const std::filesystem::path& folder);
