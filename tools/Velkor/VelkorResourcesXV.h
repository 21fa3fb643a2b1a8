#pragma once

#include <filesystem>

/// Writes the XV family's initial voice and voice bank into the folder; false when one cannot
/// be written.
bool writeXVResources(const std::filesystem::path& folder);

/// Writes the XV-5080 layout's initial performance and bank of 64 into the folder.
bool writeXVPerfResources(const std::filesystem::path& folder);

/// Writes the XV family's initial rhythm set and bank of four into the folder.
bool writeXVRhythmResources(const std::filesystem::path& folder);

/// Writes the XV-5080's initial system settings into the folder.
bool writeXVGlobalResources(const std::filesystem::path& folder);

/// Writes the XV-2020, XV-3080 and XV-5050 initial performances, and the banks of 64 of the
/// XV-2020 and XV-5050, each in its model's layout.
bool writeXVModelPerfResources(const std::filesystem::path& folder);

/// Writes the XV-2020, XV-3080 and XV-5050 initial system settings into the folder.
bool writeXVModelGlobalResources(const std::filesystem::path& folder);
