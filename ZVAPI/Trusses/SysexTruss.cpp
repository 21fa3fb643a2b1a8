#include "ZVAPI/Trusses/SysexTruss.h"

#include <fstream>
#include <iterator>

#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/Overloaded.h"

namespace zv {

std::optional<Bytes> InitURL::read() const {
  return std::visit(Overloaded{
                        [](const std::filesystem::path& path) -> std::optional<Bytes> {
                          // Reading a directory or a vanishing file throws inside the stream.
                          try {
                            std::error_code ec;
                            if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
                            const auto size = std::filesystem::file_size(path, ec);
                            if (ec) return std::nullopt;
                            if (size > maxIncomingSysexBytes) {
                              print("Not read: " + path.string() + " is " + std::to_string(size) + " bytes, more than " +
                                    std::to_string(maxIncomingSysexBytes) + " bytes of sysex data allow");
                              return std::nullopt;
                            }
                            std::ifstream in(path, std::ios::binary);
                            if (!in) return std::nullopt;
                            Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                            // A file still growing while it is read is capped as well.
                            if (in.bad() || bytes.size() > maxIncomingSysexBytes) return std::nullopt;
                            return bytes;
                          } catch (...) {
                            return std::nullopt;
                          }
                        },
                        [](std::span<const std::uint8_t> bytes) -> std::optional<Bytes> {
                          if (bytes.size() > maxIncomingSysexBytes) {
                            print("Not read: a resource of " + std::to_string(bytes.size()) + " bytes, more than " +
                                  std::to_string(maxIncomingSysexBytes) + " bytes of sysex data allow");
                            return std::nullopt;
                          }
                          return Bytes(bytes.begin(), bytes.end());
                        },
                    },
                    source);
}

std::string InitURL::describe() const {
  return std::visit(Overloaded{
                        [](const std::filesystem::path& path) { return path.string(); },
                        [](std::span<const std::uint8_t> bytes) { return "resource of " + std::to_string(bytes.size()) + " bytes"; },
                    },
                    source);
}

int AnySysexPatchBank::patchCount() const {
  auto truss = bankTruss();
  return truss ? truss->patchCount() : 0;
}

}  // namespace zv
