// The frame every Virus message shares, the builders of its commands, requests and dumps, and
// the coding of names on the instrument's display.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Access/Virus.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Access {

using namespace zv;
using namespace zv::sp;

namespace {

constexpr int virusNoEditorDeviceId = 16;

// One decoded character of UTF-8 text: its scalars and its bytes. A malformed byte is a scalar
// of its own outside ASCII, so it is dropped like any other character without a Virus byte.
struct VirusScalar {
  char32_t value;
  std::string text;
};

std::vector<VirusScalar> virusScalars(const std::string& s) {
  std::vector<VirusScalar> out;
  std::size_t k = 0;
  while (k < s.size()) {
    const auto lead = static_cast<unsigned char>(s[k]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    char32_t value = length == 1 ? (lead < 0x80 ? lead : 0xFFFD) : lead & (0x7F >> length);
    std::size_t used = 1;
    for (; used < length && k + used < s.size(); ++used) {
      const auto next = static_cast<unsigned char>(s[k + used]);
      if ((next & 0xC0) != 0x80) break;
      value = (value << 6) | (next & 0x3F);
    }
    if (used < length) value = 0xFFFD;
    out.push_back({value, s.substr(k, used)});
    k += used;
  }
  return out;
}

// Scalars that belong to the character before them: combining marks, joiners, variation
// selectors and skin-tone modifiers.
bool virusExtends(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200C || c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF) ||
         (c >= 0xE0100 && c <= 0xE01EF);
}

// The text as the reader sees it: characters of one or more scalars (CR LF is one).
std::vector<std::vector<VirusScalar>> virusCharacters(const std::string& s) {
  std::vector<std::vector<VirusScalar>> out;
  bool joined = false;
  for (auto& scalar : virusScalars(s)) {
    const bool crlf = !out.empty() && out.back().size() == 1 && out.back().front().value == U'\r' && scalar.value == U'\n';
    if (!out.empty() && (joined || crlf || virusExtends(scalar.value))) {
      joined = scalar.value == 0x200D;
      out.back().push_back(std::move(scalar));
    } else {
      joined = false;
      out.push_back({std::move(scalar)});
    }
  }
  return out;
}

bool virusRangeInside(const Bytes& body, NamePackIso::Range range) {
  return range.lo >= 0 && range.hi <= static_cast<int>(body.size()) && range.lo <= range.hi;
}

}  // namespace

const Bytes& virusSysexHeader() {
  static const Bytes header{0xF0, 0x00, 0x20, 0x33, 0x01};
  return header;
}

const EditorValueTransform& virusDeviceId() {
  static const EditorValueTransform t = EditorValueTransform::value(SynthPath{global}, SynthPath{deviceId}, virusNoEditorDeviceId);
  return t;
}

const ByteTransform& virusSysexWrapper() {
  static const ByteTransform t = ByteTransform::concat({
      ByteTransform::const_(virusSysexHeader()),
      ByteTransform::e(virusDeviceId()),
      ByteTransform::ident(),
      ByteTransform::const_({0xF7}),
  });
  return t;
}

ToMidiFn<Bytes> virusCmd(const Bytes& bytes) {
  return ToMidiFn<Bytes>::bt(ByteTransform::concat({
      ByteTransform::const_(virusSysexHeader()),
      ByteTransform::e(virusDeviceId()),
      ByteTransform::const_(bytes),
      ByteTransform::const_({0xF7}),
  }));
}

FetchTransform virusFetch(const Bytes& bytes) {
  return FetchTransform::singleFetch(ToMidiFn<Bytes>::bt(ByteTransform::const_(bytes) >> virusSysexWrapper()));
}

std::uint8_t virusDeviceByte(const AnySynthEditor* editor) {
  const int id = virusDeviceId().call(editor);
  if (id < 0 || id > 255) throw APIError::error("Editor value out of byte range: " + std::to_string(id));
  return static_cast<std::uint8_t>(id);
}

namespace {

constexpr std::size_t virusPageSize = 256;

/// The sum of a page's bytes, eight at a time in four sixteen-bit lanes, which 256 bytes cannot
/// overflow: a byte at a time, the fuzz build traced a comparison for every byte.
unsigned virusPageSum(const Bytes& dump, std::size_t page) {
  constexpr std::uint64_t evenBytes = 0x00FF00FF00FF00FFull;
  std::uint64_t lanes = 0;
  for (std::size_t k = page; k < page + virusPageSize; k += sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, dump.data() + k, sizeof word);
    lanes += (word & evenBytes) + ((word >> 8) & evenBytes);
  }
  return static_cast<unsigned>((lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) + ((lanes >> 32) & 0xFFFF) + (lanes >> 48));
}

/// The page of the body from `from` at `page` of the dump, which holds zeros there.
void virusPutPage(Bytes& dump, std::size_t page, const Bytes& body, std::size_t from) {
  if (from >= body.size()) return;
  std::copy_n(body.begin() + static_cast<std::ptrdiff_t>(from), std::min(virusPageSize, body.size() - from),
              dump.begin() + static_cast<std::ptrdiff_t>(page));
}

}  // namespace

// The dumps are framed by hand, each straight into a buffer of its size, rather than from
// joined transforms: a bank or a multi is hundreds of them, and the transforms copied each page
// three times over.
Bytes virusDump(std::uint8_t id, std::span<const std::uint8_t> command, const Bytes& body, int pages) {
  const bool twoPages = pages > 1;
  const Bytes& header = virusSysexHeader();
  const std::size_t pageA = header.size() + 1 + command.size();
  const std::size_t pageB = pageA + virusPageSize + 1;
  Bytes dump((twoPages ? pageB + virusPageSize + 1 : pageB) + 1, 0);
  std::copy(header.begin(), header.end(), dump.begin());
  dump[header.size()] = id;
  std::copy(command.begin(), command.end(), dump.begin() + static_cast<std::ptrdiff_t>(header.size() + 1));
  virusPutPage(dump, pageA, body, 0);
  unsigned sum = id + virusPageSum(dump, pageA);
  for (const auto b : command) sum += b;
  const auto checksum1 = static_cast<std::uint8_t>(sum & 0x7F);
  dump[pageA + virusPageSize] = checksum1;
  if (twoPages) {
    // The instrument runs one sum through the whole dump: the second checksum goes on from the
    // first over the first checksum itself and page B.
    virusPutPage(dump, pageB, body, virusPageSize);
    sum += checksum1 + virusPageSum(dump, pageB);
    dump[pageB + virusPageSize] = static_cast<std::uint8_t>(sum & 0x7F);
  }
  dump.back() = 0xF7;
  return dump;
}

ToMidiFn<Bytes> virusSyx(ByteTransform command) {
  return ToMidiFn<Bytes>::fn([command = std::move(command)](const Bytes& body, const AnySynthEditor* editor) {
    return oneSysex(virusDump(virusDeviceByte(editor), command.call(body, editor), body, 1));
  });
}

ToMidiFn<Bytes> virusTISyx(ByteTransform command) {
  return ToMidiFn<Bytes>::fn([command = std::move(command)](const Bytes& body, const AnySynthEditor* editor) {
    return oneSysex(virusDump(virusDeviceByte(editor), command.call(body, editor), body, 2));
  });
}

const std::map<std::uint8_t, std::string>& virusNameCharMap() {
  static const std::map<std::uint8_t, std::string> map{{0x5C, "¥"}, {0x7E, "→"}, {0x7F, "←"}};
  return map;
}

const std::map<std::string, std::uint8_t>& virusNameByteMap() {
  static const std::map<std::string, std::uint8_t> map = [] {
    std::map<std::string, std::uint8_t> out;
    for (const auto& [byte, text] : virusNameCharMap()) out.emplace(text, byte);
    return out;
  }();
  return map;
}

void virusPackName(Bytes& body, const std::string& name, NamePackIso::Range range) {
  if (!virusRangeInside(body, range)) return;
  Bytes bytes;
  for (const auto& character : virusCharacters(name)) {
    std::string text;
    for (const auto& scalar : character) text += scalar.text;
    if (auto it = virusNameByteMap().find(text); it != virusNameByteMap().end()) {
      bytes.push_back(it->second);
    } else if (character.size() == 1 && character.front().value >= 0x20 && character.front().value <= 0x7E) {
      bytes.push_back(static_cast<std::uint8_t>(character.front().value));
    }
  }
  bytes.resize(static_cast<std::size_t>(range.count()), 0x20);
  std::copy(bytes.begin(), bytes.end(), body.begin() + range.lo);
}

std::string virusUnpackName(const Bytes& body, NamePackIso::Range range) {
  if (!virusRangeInside(body, range)) return "";
  std::string out;
  for (int k = range.lo; k < range.hi; ++k) {
    const std::uint8_t b = body[static_cast<std::size_t>(k)];
    if (auto it = virusNameCharMap().find(b); it != virusNameCharMap().end()) {
      out += it->second;
    } else if (b >= 0x20 && b <= 0x7E) {
      out += static_cast<char>(b);
    }
  }
  return NamePackIso::trailingTrimmed(out);
}

NamePackIso virusNamePackIso(NamePackIso::Range range) {
  return NamePackIso{
      .pack = [range](Bytes& body, const std::string& name) { virusPackName(body, name, range); },
      .unpack = [range](const Bytes& body) { return virusUnpackName(body, range); },
      .byteRange = range,
  };
}

const SynthPathMap<std::string>& virusDirMap() {
  static const SynthPathMap<std::string> map{
      {SynthPath{multi}, "Multi*"},
      {SynthPath{bank}, "Voice Bank"},
      {SynthPath{multi, bank}, "Multi Bank"},
      {SynthPath{part}, "Patch"},
  };
  return map;
}

const std::vector<std::string>& virusBankLetters() {
  static const std::vector<std::string> letters{"A", "B", "C", "D", "E", "F", "G", "H"};
  return letters;
}

std::string virusPartTitle(int part) { return "Part " + std::to_string(part + 1); }

}  // namespace Access
