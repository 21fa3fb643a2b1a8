#pragma once

#include <filesystem>

/// Writes the SY77/TG77's initial voice (tg77-voice.syx) and the randomiser's template voices
/// (tg77a-1.syx ... tg77a-45.syx), the algorithm pictures and the effect mode pictures into a
/// folder.
/// Throws std::runtime_error when the file could not be written.
void writeTG77Resources(const std::filesystem::path& folder);
