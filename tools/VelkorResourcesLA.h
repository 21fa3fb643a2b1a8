#pragma once

#include <filesystem>

/// Writes the LA keyboards' initial system settings into the folder; false when it cannot be
/// written.
bool writeLAResources(const std::filesystem::path& folder);
