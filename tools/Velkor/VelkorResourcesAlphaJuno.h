#pragma once

#include <filesystem>

/// Writes the Alpha Juno's initial tone and bank and its wave pictures into the folder; false
/// when one cannot be written.
bool writeAlphaJunoResources(const std::filesystem::path& folder);
