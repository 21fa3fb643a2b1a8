#pragma once

#include <filesystem>

/// Writes the FB-01's initial files into a folder: fb01-voice.syx and fb01-perf.syx.
/// Throws std::runtime_error when a file could not be written.
void writeFB01Resources(const std::filesystem::path& folder);
