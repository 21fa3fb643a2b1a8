#include "ZVAPI/Parameters/NamePackIso.h"

#include <algorithm>

#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/Utf8.h"

namespace zv {

std::string NamePackIso::cleanBytesToString(const Bytes& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (auto b : bytes) {
    if (b >= 0x20 && b <= 0x7E) out += static_cast<char>(b);
  }
  return out;
}

std::string NamePackIso::filteredName(std::string_view name, int count) {
  std::string out;
  // Nearly every name is ASCII already (every name read from an instrument is): kept whole
  // without decoding it. The decoding gives the same characters.
  if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    out = name;
  } else {
    for (char32_t c : decodeUtf8(name)) {
      if (c < 128) out += static_cast<char>(c);
    }
  }
  if (count < 0) count = 0;
  out.resize(static_cast<std::size_t>(count), ' ');
  return out;
}

namespace {

bool isNameSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::string NamePackIso::trimmed(std::string_view name) {
  std::size_t lo = 0, hi = name.size();
  while (lo < hi && isNameSpace(name[lo])) ++lo;
  while (hi > lo && isNameSpace(name[hi - 1])) --hi;
  return std::string(name.substr(lo, hi - lo));
}

std::string NamePackIso::trailingTrimmed(std::string_view name) {
  std::size_t hi = name.size();
  while (hi > 0 && isNameSpace(name[hi - 1])) --hi;
  return std::string(name.substr(0, hi));
}

NamePackIso NamePackIso::filtered(Range range, std::function<Bytes(const std::string&, int)> toBytes,
                                  std::function<std::string(const Bytes&)> toName) {
  NamePackIso n;
  n.byteRange = range;
  n.pack = [range, toBytes](Bytes& body, const std::string& name) {
    const std::string ascii = filteredName(name, range.count());
    if (range.lo < 0 || range.hi < range.lo || static_cast<std::size_t>(range.hi) > body.size()) {
      print("Bad range for name pack!");
      return;
    }
    const Bytes bytes = toBytes(ascii, range.count());
    // A conversion of the wrong length must still stay inside the field.
    for (int k = 0; k < range.count() && k < static_cast<int>(bytes.size()); ++k) {
      body[static_cast<std::size_t>(range.lo + k)] = bytes[static_cast<std::size_t>(k)];
    }
  };
  n.unpack = [range, toName](const Bytes& body) -> std::string {
    if (body.empty() || range.lo < 0 || range.hi < range.lo || static_cast<std::size_t>(range.hi) > body.size()) {
      print("nameByteRange falls outside of patch byte range");
      return "";
    }
    // Only the padding after a name goes: spaces before it are the user's, and dropping them
    // would move every character of the name when it is written back.
    return trailingTrimmed(toName(Bytes(body.begin() + range.lo, body.begin() + range.hi)));
  };
  return n;
}

NamePackIso NamePackIso::basic(Range range) {
  return filtered(
      range, [](const std::string& name, int count) { return bytesForCount(name, count); }, cleanBytesToString);
}

NamePackIso operator>>(const Iso<std::string, std::string>& f, const NamePackIso& n) {
  NamePackIso out;
  out.byteRange = n.byteRange;
  out.pack = [f, pack = n.pack](Bytes& body, const std::string& name) { pack(body, f.forward(name)); };
  out.unpack = [f, unpack = n.unpack](const Bytes& body) { return f.backward(unpack(body)); };
  return out;
}

}  // namespace zv
