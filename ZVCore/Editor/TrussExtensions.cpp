/*
 * Turns a truss with file data, a file path or a body into a stored object, and reads and judges
 * files for it. The general calls pick the builder by the truss's dynamic type; the path and body
 * forms first turn their input into bytes, so all of them end in the same fromFileData functions.
 * A file passes through bytes(url), which limits its size, then through trussFileData, which
 * reduces it to sysex messages unless the truss is a JSON one. No state is kept between calls.
 */
#include "ZVCore/Editor/TrussExtensions.h"

#include <exception>
#include <fstream>
#include <system_error>

#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVCore/Editor/MultiZevudedov.h"
#include "ZVCore/Editor/SysexPatchBank.h"
#include "ZVCore/Midi/SysexAccumulator.h"

namespace zv {

std::shared_ptr<AnyZevudedov> createZevudedov(const std::shared_ptr<const SysexTruss>& truss, const std::optional<Bytes>& fileData,
                                              const std::optional<std::string>& name) {
  if (!truss) fatal("createZevudedov: unknown truss type: no truss");
  if (auto patch = std::dynamic_pointer_cast<const PatchTruss>(truss)) return createPatch(patch, fileData, name);
  if (auto bank = std::dynamic_pointer_cast<const BankTruss>(truss)) return createBank(bank, fileData, name);
  if (auto multi = std::dynamic_pointer_cast<const MultiSysexTruss>(truss)) return createMultiSysex(multi, fileData, name);
  fatal("createZevudedov: unknown truss type: " + truss->displayId());
}

std::shared_ptr<AnyZevudedov> createZevudedov(const std::shared_ptr<const SysexTruss>& truss, const std::filesystem::path& url) {
  if (!truss) fatal("createZevudedov: unknown truss type: no truss");
  Bytes data = bytes(url, *truss);
  return createZevudedov(truss, std::optional<Bytes>(std::move(data)), nameFromURL(url));
}

std::shared_ptr<AnyZevudedov> createZevudedov(const std::shared_ptr<const SysexTruss>& truss, const SysexBodyData& bodyData,
                                              const std::optional<std::string>& name) {
  if (!truss) fatal("createZevudedov: unknown truss type: no truss");
  // The truss's own builder refuses a body of another kind with the expected message.
  return createZevudedov(truss, std::optional<Bytes>(truss->fileData(bodyData)), name);
}

std::shared_ptr<SysexPatch> createPatch(const std::shared_ptr<const PatchTruss>& truss, const std::optional<Bytes>& fileData,
                                        const std::optional<std::string>& name) {
  return std::make_shared<SysexPatch>(SysexPatch::fromFileData(truss, fileData, name));
}

std::shared_ptr<SysexPatch> createPatch(const std::shared_ptr<const PatchTruss>& truss, const std::filesystem::path& url) {
  Bytes data = truss ? bytes(url, *truss) : bytes(url);
  return createPatch(truss, std::optional<Bytes>(std::move(data)), nameFromURL(url));
}

std::shared_ptr<SysexPatchBank> createBank(const std::shared_ptr<const BankTruss>& truss, const std::optional<Bytes>& fileData,
                                           const std::optional<std::string>& name) {
  return std::make_shared<SysexPatchBank>(SysexPatchBank::fromFileData(truss, fileData, name));
}

std::shared_ptr<SysexPatchBank> createBank(const std::shared_ptr<const BankTruss>& truss, const std::filesystem::path& url) {
  // A null truss takes the plain read, which avoids a dereference here, and is refused later in
  // SysexPatchBank::fromFileData. An unreadable file is therefore reported before a missing truss.
  Bytes data = truss ? bytes(url, *truss) : bytes(url);
  return createBank(truss, std::optional<Bytes>(std::move(data)), nameFromURL(url));
}

std::shared_ptr<MultiZevudedov> createMultiSysex(const std::shared_ptr<const MultiSysexTruss>& truss, const std::optional<Bytes>& fileData,
                                                 const std::optional<std::string>& name) {
  return std::make_shared<MultiZevudedov>(MultiZevudedov::fromFileData(truss, fileData, name));
}

Bytes bytes(const std::filesystem::path& url) {
  const auto notFound = [&] { return SysexTrussError::fileNotFound(url.string()); };
  std::error_code ec;
  // Opening a folder as a stream succeeds on some systems, so folders are refused up front. The
  // error code form keeps is_directory from throwing; a path it cannot examine is left to the open
  // below.
  if (std::filesystem::is_directory(url, ec)) throw notFound();
  std::ifstream in(url, std::ios::binary);
  if (!in) throw notFound();
  // Read at most one byte past the limit, so that a file that grows or never ends (a device,
  // a pipe) is refused as well as one that is simply too large.
  constexpr std::size_t limit = maxIncomingSysexBytes;
  Bytes out;
  char chunk[64 * 1024];
  while (out.size() <= limit) {
    // The last request may reach one byte past the limit. With a limit of 100000, 65536 bytes are
    // followed by a request for 34465: a file of exactly 100000 gives 34464, a short read that
    // ends the loop, while a longer one reaches 100001 and is refused below.
    const std::size_t want = std::min(sizeof chunk, limit + 1 - out.size());
    in.read(chunk, static_cast<std::streamsize>(want));
    const auto got = static_cast<std::size_t>(in.gcount());
    out.insert(out.end(), reinterpret_cast<const std::uint8_t*>(chunk), reinterpret_cast<const std::uint8_t*>(chunk) + got);
    // Reaching the end of the file sets the fail bit too, so the test is for bad(), which marks a
    // real read error. What was read up to then is dropped.
    if (in.bad()) throw notFound();
    if (got < want) break;
  }
  if (out.size() > limit) {
    throw ZVError::error("The file " + url.string() + " is larger than " + std::to_string(limit) + " bytes, too large for sysex data");
  }
  return out;
}

Bytes trussFileData(const SysexTruss& truss, Bytes file) {
  // A settings object's file is JSON text, whose UTF-8 may hold an F0 byte of its own.
  if (dynamic_cast<const JSONPatchTruss*>(&truss)) return file;
  return sysexFileMessages(file);
}

bool holdsFileData(const SysexTruss& truss, const Bytes& fileData) {
  try {
    // The size test comes first, so data of a wrong size is not handed to isValidFileData.
    return truss.isValidSize(static_cast<int>(fileData.size())) && truss.isValidFileData(fileData);
  } catch (const std::exception&) {
    return false;
  }
}

Bytes bytes(const std::filesystem::path& url, const SysexTruss& truss) { return trussFileData(truss, bytes(url)); }

// A name whose only dot comes first has no extension, so ".syx" stays ".syx".
std::string nameFromURL(const std::filesystem::path& url) { return url.filename().stem().string(); }

std::string pasteboardType(const SysexTruss& truss) {
  std::string id = truss.displayId();
  for (char& c : id) {
    if (c == ' ') c = '-';
  }
  return "com.mrkwl.zevudedov." + id;
}

std::string pasteboardNameType(const SysexTruss& truss) { return pasteboardType(truss) + "-name"; }

}  // namespace zv
