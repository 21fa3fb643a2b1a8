#pragma once

#include <filesystem>

/// Writes the TG33's initial files (tg33-voice.syx, tg33-voice-bank.syx,
/// tg33-multi.syx, tg33-multi-bank.syx) and its scaling
/// pictures (tg33-ls-1.png ... tg33-ls-16.png, tg33-rs-1.png ... tg33-rs-8.png) into a folder.
/// Throws std::runtime_error when a file could not be written.
void writeTG33Resources(const std::filesystem::path& folder);
