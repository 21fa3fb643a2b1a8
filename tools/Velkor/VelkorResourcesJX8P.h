#pragma once

#include <filesystem>

/// Writes the JX-8P's initial tone and bank into the folder; false when one cannot be written.
bool writeJX8PResources(const std::filesystem::path& folder);
