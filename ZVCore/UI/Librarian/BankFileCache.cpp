/*
 * Answers from memory while a file's time and size both equal the stored ones, and otherwise reads
 * and parses it again, replacing or dropping the old entry.
 */
#include "ZVCore/UI/Librarian/BankFileCache.h"

#include <exception>
#include <system_error>

#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVCore/Editor/SysexPatchBank.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/UI/Windows/DraggedZevudedov.h"

namespace zv {

std::shared_ptr<AnySysexPatchBank> BankFileCache::bank(const std::filesystem::path& file, const std::shared_ptr<const BankTruss>& truss) {
  if (!truss) return nullptr;
  std::error_code ec;
  // Taken before the read, so a file rewritten in between is stored under its old time and size,
  // and the next call finds the mismatch and reads again.
  const auto modified = std::filesystem::last_write_time(file, ec);
  if (ec) return nullptr;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return nullptr;
  if (auto it = banks_.find(file); it != banks_.end() && it->second.modified == modified && it->second.size == size)
    return it->second.bank;

  // A file that cannot be read now may be readable later: nothing is remembered of it.
  const auto data = acceptedFileData(file, *truss);
  if (!data) {
    banks_.erase(file);
    return nullptr;
  }
  std::shared_ptr<AnySysexPatchBank> bank;
  try {
    // A parse that throws ends as null, like an unreadable file.
    bank = createBank(truss, *data);
  } catch (const std::exception&) {
    bank = nullptr;
  }
  if (bank) banks_[file] = Entry{modified, size, bank};
  else banks_.erase(file);
  return bank;
}

}  // namespace zv
