// The K1 frame, the per-patch checksum, the one-patch and block dumps, names in the
// instrument's characters, slot names, and the three editor values every message reads.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "Pellan/K1/K1.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/Utf8.h"

namespace Pellan::K1 {

using namespace zv;

namespace {

/// The channel as a data byte of the frame: a hand-edited setting past 15 keeps its low nibble,
/// so a message never names another instrument's function or breaks the sysex.
Bytes k1ChannelByte(int value) { return Bytes{static_cast<std::uint8_t>(value & 0x0F)}; }

}  // namespace

// The location byte of a dump, taken from an editor value plus a fixed offset. The mask keeps it a
// data byte, so a sum past 127 wraps: 63 + 64 gives 127, 64 + 64 gives 0.
ByteTransform scratchLocation(const EditorValueTransform& value, int offset) {
  return ByteTransform::e(value, [offset](int v) { return Bytes{static_cast<std::uint8_t>((v + offset) & 0x7F)}; });
}

const EditorValueTransform& channel() {
  static const EditorValueTransform value = EditorValueTransform::value({sp::global}, {sp::channel}, 0);
  return value;
}

const EditorValueTransform& scratchSingle() {
  static const EditorValueTransform value = EditorValueTransform::value({sp::global}, {sp::patch}, 63);
  return value;
}

const EditorValueTransform& scratchMulti() {
  static const EditorValueTransform value = EditorValueTransform::value({sp::global}, {sp::perf}, 31);
  return value;
}

// Wraps a body as F0 40, channel, function, 00 03, body, F7. The channel comes from the editor
// value, so callers supply only the function and the body.
ToMidiFn<Bytes> sysex(std::uint8_t function) {
  return ToMidiFn<Bytes>::bt(
      ByteTransform::concat({ByteTransform::const_({0xF0, 0x40}), ByteTransform::e(channel(), &k1ChannelByte),
                             ByteTransform::const_({function, 0x00, 0x03}), ByteTransform::ident(), ByteTransform::const_({0xF7})}));
}

// Overwrites the last byte with the low seven bits of 0xA5 plus all bytes before it; what stood
// there doesn't count. For {1, 2, 0} the sum is 0xA8, so the last byte becomes 0x28. An empty
// patch has no last byte to write and is returned as it is.
Bytes checksummed(const Bytes& patch) {
  if (patch.empty()) return patch;
  Bytes out = patch;
  int sum = 0xA5;
  for (std::size_t k = 0; k + 1 < patch.size(); ++k) sum += patch[k];
  out.back() = static_cast<std::uint8_t>(sum & 0x7F);
  return out;
}

// The checksum covers the patch alone, not the 00 and the location put before it.
ToMidiFn<Bytes> oneDump(ByteTransform location) {
  return ByteTransform::concat(
             {ByteTransform::const_({0x00}), std::move(location), ByteTransform::b([](const Bytes& body) { return checksummed(body); })}) >>
         sysex(oneDumpFunction);
}

// Each patch gets its own checksum before it is appended; the block as a whole has none.
Bytes bankBody(const BankBody& bodies) {
  Bytes out;
  for (const auto& body : bodies) {
    const Bytes one = checksummed(body);
    out.insert(out.end(), one.begin(), one.end());
  }
  return out;
}

// Only the high nibble of the channel byte is fixed, so a dump from any of the 16 channels fits.
ValidBundle dumpValidity(std::uint8_t function, int size) {
  return validBundleWithShape(ValidBundle::sizes({size}),
                              sysexFileShape({0xF0, 0x40, SysexByte::highNibble(0x00), function, 0x00, 0x03}, {1}, {size}));
}

ToMidiFn<BankBody> blockDump(std::uint8_t block) {
  return ToMidiFn<BankBody>::bodyTransform(
      &bankBody, ByteTransform::concat({ByteTransform::const_({0x00, block}), ByteTransform::ident()}) >> sysex(blockDumpFunction));
}

const std::map<std::uint8_t, std::string>& charMap() {
  static const std::map<std::uint8_t, std::string> map{{0x5C, "¥"}, {0x7E, "→"}, {0x7F, "←"}};
  return map;
}

// Derived from charMap so that the two directions can't drift apart.
const std::map<std::string, std::uint8_t>& byteMap() {
  static const std::map<std::string, std::uint8_t> map = [] {
    std::map<std::string, std::uint8_t> out;
    for (const auto& [byte, text] : charMap()) out.emplace(text, byte);
    return out;
  }();
  return map;
}

// Characters the instrument lacks are dropped and later ones move up: "Añb" becomes "Ab" and
// spaces. The range excludes its end; one that doesn't fit the patch leaves it untouched.
void packName(Bytes& patch, const std::string& name, NamePackIso::Range range) {
  if (range.lo < 0 || range.hi < range.lo || static_cast<int>(patch.size()) < range.hi) return;
  Bytes bytes;
  for (const char32_t c : decodeUtf8(name)) {
    std::string text;
    appendUtf8(text, c);
    if (const auto found = byteMap().find(text); found != byteMap().end()) {
      bytes.push_back(found->second);
    } else if (c >= 0x20 && c <= 0x7E) {
      bytes.push_back(static_cast<std::uint8_t>(c));
    }
  }
  // Cuts a long name and pads a short one, so the field is always overwritten in full.
  bytes.resize(static_cast<std::size_t>(range.count()), 0x20);
  std::copy(bytes.begin(), bytes.end(), patch.begin() + range.lo);
}

std::string unpackName(const Bytes& patch, NamePackIso::Range range) {
  if (range.lo < 0 || range.hi < range.lo || static_cast<int>(patch.size()) < range.hi) return "";
  std::string out;
  for (int k = range.lo; k < range.hi; ++k) {
    const std::uint8_t b = patch[static_cast<std::size_t>(k)];
    // The map must come first: 0x5C and 0x7E are also printable ASCII and would otherwise read as
    // a backslash and a tilde.
    if (const auto found = charMap().find(b); found != charMap().end()) {
      out += found->second;
    } else if (b >= 0x20 && b <= 0x7E) {
      out.push_back(static_cast<char>(b));
    }
  }
  return NamePackIso::trailingTrimmed(out);
}

const NamePackIso& nameIso() {
  static const NamePackIso iso{[](Bytes& patch, const std::string& name) {
                                 packName(patch, name, {0, 10});
                               },
                               [](const Bytes& patch) {
                                 return unpackName(patch, {0, 10});
                               },
                               NamePackIso::Range{0, 10}};
  return iso;
}

// Four banks of eight, repeating every 32 slots: 13 gives "B-6", 63 gives "D-8". Adding 32 before
// the second remainder keeps a negative slot within the letters, so -1 also gives "D-8".
std::string slotName(int slot) {
  static constexpr char k1BankLetters[] = {'A', 'B', 'C', 'D'};
  const int inBank = ((slot % 32) + 32) % 32;
  return std::string(1, k1BankLetters[inBank / 8]) + "-" + std::to_string(inBank % 8 + 1);
}

}  // namespace Pellan::K1
