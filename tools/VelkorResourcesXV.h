#pragma once

#include <filesystem>

/// Writes the XV family's initial voice and voice bank into the folder; false when one cannot
/// be written.
bool writeXVResources(const std::filesystem::path& folder);
