#pragma once

#include <filesystem>

/// Writes the SY77/TG77's initial multi common (tg77-multi-common.syx), TG77 multi
/// (tg77-multi.syx), pan (tg77-pan.syx) and system settings (tg77-system.syx) into a folder.
/// Throws std::runtime_error when a file could not be written.
void writeTG77MultiResources(const std::filesystem::path& folder);
