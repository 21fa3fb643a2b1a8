#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>

namespace zv {

class AnySysexPatchBank;
class BankTruss;

/// The banks of the bank files an outline has opened. A bank is read once and kept while its
/// file stays the same; a file changed on disk (its time or size) is read again, so the rows
/// under it never show patches the file no longer holds.
class BankFileCache {
 public:
  /// The bank the file holds, or null when it cannot be read or is no bank of the truss. The
  /// file's size is checked before anything is read.
  std::shared_ptr<AnySysexPatchBank> bank(const std::filesystem::path& file, const std::shared_ptr<const BankTruss>& truss);
  bool holds(const std::filesystem::path& file) const { return banks_.count(file) > 0; }

 private:
  struct Entry {
    std::filesystem::file_time_type modified;
    std::uintmax_t size = 0;
    std::shared_ptr<AnySysexPatchBank> bank;
  };
  std::map<std::filesystem::path, Entry> banks_;
};

}  // namespace zv
