#pragma once

#include <filesystem>

/// Writes the JP-8080's initial voice and performance into the folder; false when it cannot be written.
bool writeJP8080Resources(const std::filesystem::path& folder);
