// The family's frame, numbers, parameter edits, requests and the packetised dump.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "Sablo/P2K/P2K.h"
#include "Sablo/Proteus/Proteus.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Sablo::P2K {

using namespace zv;

namespace {

// Closes every message the functions below build. payloadView also demands it as the last byte
// before it hands out any data.
constexpr std::uint8_t p2kEnd = 0xF7;

// Gives the bytes only if the message is of this family, else null. Byte 3, the device ID, isn't
// compared, so messages from any unit pass. The size test comes first: with at least 7 bytes, the
// header and the command at index 5 can be read without further checks.
const Bytes* p2kBytes(const MidiMessage& message) {
  const Bytes* bytes = message.sysexBytes();
  if (!bytes || bytes->size() <= 6) return nullptr;
  const Bytes& b = *bytes;
  if (b[0] != 0xF0 || b[1] != manufacturerId || b[2] != productId || b[4] != headerTag) return nullptr;
  return bytes;
}

// Lets a message body be written as a list of pieces, which are joined in the order given.
Bytes p2kJoined(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

/// F0 18 0F, bits 0-6 of the device ID, 55: a message's opening, in a buffer with room for
/// `count` bytes more and the closing F7.
Bytes p2kOpened(int deviceId, std::size_t count) {
  Bytes out;
  // Room for the header, the content and the F7, so the appends that follow don't reallocate.
  out.reserve(static_cast<std::size_t>(headerCount) + count + 1);
  out.insert(out.end(), {0xF0, manufacturerId, productId, static_cast<std::uint8_t>(deviceId & 0x7F), headerTag});
  return out;
}

}  // namespace

// The range is tested before the cast, so a byte outside 1 to 6 never becomes an enum value.
std::optional<ObjectType> objectType(std::uint8_t raw) {
  if (raw < 1 || raw > 6) return std::nullopt;
  return static_cast<ObjectType>(raw);
}

// The same setting the Proteus/1 and /2 read their device ID from.
const EditorValueTransform& deviceIdTransform() { return Proteus::deviceId(); }

// The steps' order is the order of the bytes: header, device ID, tag, the message's own content
// through ident(), then F7. The ID is looked up in the editor when a message is made, so a changed
// setting takes effect without rebuilding the transform.
const ByteTransform& sysexWrapBytes() {
  static const ByteTransform t = ByteTransform::concat({
      ByteTransform::const_({0xF0, manufacturerId, productId}),
      // Its low 7 bits: a stored ID over 127 must not put a status byte inside the message.
      ByteTransform::e(deviceIdTransform(), [](int id) { return Bytes{static_cast<std::uint8_t>(id & 0x7F)}; }),
      ByteTransform::const_({headerTag}),
      ByteTransform::ident(),
      ByteTransform::const_({p2kEnd}),
  });
  return t;
}

const ToMidiFn<Bytes>& sysexWrapper() {
  static const ToMidiFn<Bytes> fn = ToMidiFn<Bytes>::bt(sysexWrapBytes());
  return fn;
}

// Matches the header of any unit, since the device ID's place takes any data byte.
SysexMessageShape messageShape(std::uint8_t command, std::vector<int> sizes) {
  return {.header = {0xF0, manufacturerId, productId, SysexByte::anyData(), headerTag, command}, .sizes = std::move(sizes)};
}

// For callers that already have the device ID as a number. The body starts with the command and
// carries neither header nor F7.
MidiMessage sysex(const Bytes& body, int deviceId) {
  Bytes out = p2kOpened(deviceId, body.size());
  out.insert(out.end(), body.begin(), body.end());
  out.push_back(p2kEnd);
  return MidiMessage::sysex(std::move(out));
}

// The content is fixed when the function is made, and the patch bytes passed in later don't enter
// the message. Only the device ID is still open until then.
ToMidiFn<Bytes> msg(Bytes fixed) { return ToMidiFn<Bytes>::bt(ByteTransform::const_(std::move(fixed)) >> sysexWrapBytes()); }

ToMidiFn<Bytes> msg(Bytes prefix, int a, int b) { return msg(p2kJoined({prefix, bytes14(a), bytes14(b)})); }

ToMidiFn<Bytes> dumpRequest(int a, int b) { return msg({Cmd::dumpRequest, DumpSub::openData}, a, b); }

ToMidiFn<Bytes> arpRequestMsg(int a, int b) { return msg({Cmd::arpRequest}, a, b); }

// The byte after the command counts 14-bit numbers, not pairs: one edit gives 2, the 16 characters
// of a setup name give 32. It holds 7 bits, so a message can take at most 63 pairs; 64 would make
// 128 and leave 0. Pairs are sent in the order given, which matters where one selects the target
// of the next.
ToMidiFn<Bytes> paramEditMsg(const ParmValuePairs& pairs) {
  Bytes body{Cmd::paramEdit, static_cast<std::uint8_t>((2 * pairs.size()) & 0x7F)};
  for (const auto& [parm, value] : pairs) {
    const Bytes p = bytes14(parm);
    const Bytes v = bytes14(value);
    body.insert(body.end(), p.begin(), p.end());
    body.insert(body.end(), v.begin(), v.end());
  }
  return msg(std::move(body));
}

ToMidiFn<Bytes> paramEditMsg(int parm, int value) { return paramEditMsg(ParmValuePairs{{parm, value}}); }

// The select has to come first, because a part's parameter number is the same for all parts.
ToMidiFn<Bytes> partParamEditMsg(int part, int parm, int value) {
  return paramEditMsg(ParmValuePairs{{partSelectParm, part}, {parm, value}});
}

// The header message goes first and unnumbered, then the body in packets of packetSize bytes, the
// last one as short as what remains. An empty body gives the header message alone. The header
// passed in brings its own command bytes.
MidiMessages presetDumpMsgs(ByteSpan header, const Bytes& body, int deviceId) {
  // Each message is framed in one buffer of its size: a bank writes a thousand of them.
  const std::size_t size = static_cast<std::size_t>(packetSize);
  MidiMessages out;
  // The division rounds up, so a short last packet is counted, and the 1 is for the header
  // message.
  out.reserve(1 + (body.size() + size - 1) / size);
  Bytes opening = p2kOpened(deviceId, header.size());
  opening.insert(opening.end(), header.begin(), header.end());
  opening.push_back(p2kEnd);
  out.push_back(MidiMessage::sysex(std::move(opening)));
  int number = 1;
  for (std::size_t start = 0; start < body.size(); start += size, ++number) {
    const std::span<const std::uint8_t> slice(body.data() + start, std::min(size, body.size() - start));
    // Four bytes go before the data, the command, the subcommand and the two of the packet number,
    // and one checksum after it.
    Bytes packet = p2kOpened(deviceId, 4 + slice.size() + 1);
    // The number goes out low 7 bits first: packet 130 is sent as 02 01.
    packet.insert(packet.end(), {Cmd::dump, DumpSub::openData, static_cast<std::uint8_t>(number & 0x7F),
                                 static_cast<std::uint8_t>((number >> 7) & 0x7F)});
    packet.insert(packet.end(), slice.begin(), slice.end());
    // Covers the packet's data only, not the command or the number.
    packet.push_back(checksum(slice));
    packet.push_back(p2kEnd);
    out.push_back(MidiMessage::sysex(std::move(packet)));
  }
  return out;
}

MidiMessages presetDumpMsgs(const Bytes& header, const Bytes& body, int deviceId) {
  return presetDumpMsgs(ByteSpan(header), body, deviceId);
}

// Undoes presetDumpMsgs: picks out the data packets, orders them by number and joins their data.
// Header messages and anything else are passed over. The packets hold views into the messages, so
// these must stay unchanged until the body is built.
Bytes presetBody(std::span<const MidiMessage> messages) {
  // The packets' data where it is held, copied once into the body.
  struct Packet {
    int number;
    ByteSpan data;
  };
  std::vector<Packet> packets;
  std::size_t count = 0;
  for (const auto& m : messages) {
    // A foreign message has no command, and an empty optional is unequal to any value, so it is
    // skipped here too.
    if (cmdByte(m) != Cmd::dump) continue;
    const auto sub = subCmdByte(m);
    if (sub != DumpSub::closedData && sub != DumpSub::openData) continue;
    const ByteSpan data = payloadView(m, 2);
    // Two number bytes, at least one of data and the checksum; anything shorter carries no data.
    if (data.size() < 4) continue;
    // Drops the number in front and the checksum at the end: a view of 10 bytes leaves 7 of data.
    packets.push_back({value14(data[0], data[1]), data.subspan(2, data.size() - 3)});
    count += data.size() - 3;
  }
  // They nearly always come in order; stable_sort takes a buffer of its own.
  const auto byNumber = [](const Packet& a, const Packet& b) { return a.number < b.number; };
  // Packets with equal numbers keep the order in which they came, and the data of both enters the
  // body.
  if (!std::is_sorted(packets.begin(), packets.end(), byNumber)) std::stable_sort(packets.begin(), packets.end(), byNumber);
  Bytes body;
  body.reserve(count);
  for (const auto& packet : packets) body.insert(body.end(), packet.data.begin(), packet.data.end());
  return body;
}

Bytes presetBody(const MidiMessages& messages) { return presetBody(std::span<const MidiMessage>(messages)); }

// The inverted sum, cut to 7 bits. Bytes 1, 2 and 3 add up to 6, which gives 127 - 6 = 121; no
// bytes at all give 127.
std::uint8_t checksum(std::span<const std::uint8_t> slice) {
  unsigned sum = 0;
  for (const auto byte : slice) sum += byte;
  return static_cast<std::uint8_t>(~sum & 0x7F);
}

std::optional<std::uint8_t> cmdByte(const MidiMessage& message) {
  const Bytes* bytes = p2kBytes(message);
  if (!bytes) return std::nullopt;
  return (*bytes)[5];
}

std::optional<std::uint8_t> subCmdByte(const MidiMessage& message) {
  const Bytes* bytes = p2kBytes(message);
  // A complete message of 7 bytes has its F7 at index 6, so a subcommand needs at least 8.
  if (!bytes || bytes->size() < 8) return std::nullopt;
  return (*bytes)[6];
}

// Leaves out the header, n bytes after it and the closing F7; with n = 2 the command and
// subcommand are skipped. The result is empty if nothing remains or the F7 is missing. It points
// into the message and is valid only as long as that is; payload() makes a copy.
ByteSpan payloadView(const MidiMessage& message, int n) {
  const Bytes* bytes = message.sysexBytes();
  if (!bytes || bytes->empty() || bytes->back() != p2kEnd) return {};
  const std::size_t start = static_cast<std::size_t>(std::max(0, n + headerCount));
  if (start >= bytes->size() - 1) return {};
  return ByteSpan(*bytes).subspan(start, bytes->size() - 1 - start);
}

Bytes payload(const MidiMessage& message, int n) {
  const ByteSpan view = payloadView(message, n);
  return Bytes(view.begin(), view.end());
}

// Without a sub, any message with the command matches. The pointer leads into the caller's
// messages and must not outlive them.
const MidiMessage* firstMessage(std::uint8_t cmd, std::optional<std::uint8_t> sub, std::span<const MidiMessage> messages) {
  for (const auto& m : messages) {
    if (cmdByte(m) != cmd) continue;
    if (sub && subCmdByte(m) != sub) continue;
    return &m;
  }
  return nullptr;
}

// The Proteus/1 and /2 write their 14-bit numbers the same way.
Bytes bytes14(int value) { return Proteus::bytes14(value); }

// Bit 7 of both bytes is ignored. 03 02 gives 3 + 2 * 128 = 259.
int value14(std::uint8_t lo, std::uint8_t hi) { return (lo & 0x7F) | ((hi & 0x7F) << 7); }

int signedValue14(std::uint8_t lo, std::uint8_t hi) {
  const int raw = value14(lo, hi);
  // The upper half of the 14-bit range stands for negative numbers: 16383 is -1 and 8192 is -8192,
  // while 8191 stays positive.
  return raw >= 8192 ? raw - 16384 : raw;
}

namespace {

// Both bytes of the pair must lie inside. A negative position is refused before the cast, which
// would turn it into a huge one.
bool p2kPairInside(ByteSpan bytes, int pos) { return pos >= 0 && static_cast<std::size_t>(pos) + 1 < bytes.size(); }

}  // namespace

// Gives 0 for a missing pair, which can't be told from a stored 0. The signed version below
// returns an empty optional instead, for callers that need the difference.
int value14(ByteSpan bytes, int pos) {
  if (!p2kPairInside(bytes, pos)) return 0;
  return value14(bytes[static_cast<std::size_t>(pos)], bytes[static_cast<std::size_t>(pos) + 1]);
}

std::optional<int> signedValue14(ByteSpan bytes, int pos) {
  if (!p2kPairInside(bytes, pos)) return std::nullopt;
  return signedValue14(bytes[static_cast<std::size_t>(pos)], bytes[static_cast<std::size_t>(pos) + 1]);
}

// A pair that doesn't fit entirely is not written at all, and the body never grows.
void setValue14(Bytes& bytes, int pos, int value) {
  if (!p2kPairInside(bytes, pos)) return;
  const Bytes two = bytes14(value);
  bytes[static_cast<std::size_t>(pos)] = two[0];
  bytes[static_cast<std::size_t>(pos) + 1] = two[1];
}

const PackFn& packFn() {
  static const PackFn fn{[](Bytes& body, const Parm& parm, int value) { setValue14(body, parm.b.value_or(0), value); }};
  return fn;
}

// Reads signed, so that settings with negative ranges come back as they were set: a transpose of
// -12 is stored as 16372 and read as -12.
const UnpackFn& unpackFn() {
  static const UnpackFn fn{[](const Bytes& body, const Parm& parm) { return signedValue14(body, parm.b.value_or(0)); }};
  return fn;
}

// Looks only at the first two path items: {part, 3, volume} gives 3 for part. A path that starts
// with another item, or has no index after it, gives nothing.
std::optional<int> itemIndex(SynthPathItem item, const SynthPath& path) {
  if (path.size() < 2 || !(path[0] == item) || !path[1].isIndex()) return std::nullopt;
  return static_cast<int>(path[1].index());
}

namespace Voice {

std::optional<int> layerIndex(const SynthPath& path) { return itemIndex(sp::layer, path); }

// The edit buffer is selected first, then the layer if there is one, then the value is set, all in
// one message. Without a layer the edit goes to the preset as a whole.
ToMidiFn<Bytes> paramEditMsg(std::optional<int> layer, int parm, int value) {
  ParmValuePairs pairs{{presetSelectParm, editBufferPreset}};
  if (layer) pairs.emplace_back(layerSelectParm, *layer);
  pairs.emplace_back(parm, value);
  // Qualified because this function's own name hides the outer one inside Voice.
  return P2K::paramEditMsg(pairs);
}

}  // namespace Voice

}  // namespace Sablo::P2K
