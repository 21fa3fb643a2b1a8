#pragma once

#include <filesystem>

/// Writes the FS1R's initial files into `folder`: fs1r-voice.syx. Throws when a file cannot
/// be written.
void writeFS1RResources(const std::filesystem::path& folder);
