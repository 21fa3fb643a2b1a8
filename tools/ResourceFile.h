#pragma once

// What every library's resources tool does with a file it made: write it, and say so.

#include <filesystem>
#include <fstream>
#include <iostream>

#include "ZVAPI/Vocabulary/Bytes.h"

/// Writes the bytes as the file and says so with its size; false, with a line saying which file,
/// when it cannot be written.
inline bool writeResourceFile(const std::filesystem::path& path, const zv::Bytes& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    std::cerr << "could not write " << path << "\n";
    return false;
  }
  std::cout << "wrote " << path.filename().string() << " (" << bytes.size() << " bytes)\n";
  return true;
}
