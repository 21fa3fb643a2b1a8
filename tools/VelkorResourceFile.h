#pragma once

#include <filesystem>
#include <fstream>
#include <iostream>

#include "ZVAPI/Bytes.h"

/// Writes the bytes as the file and says so with its size; false when it cannot be written.
inline bool writeVelkorResource(const std::filesystem::path& path, const zv::Bytes& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) return false;
  std::cout << "wrote " << path.filename().string() << " (" << bytes.size() << " bytes)\n";
  return true;
}
