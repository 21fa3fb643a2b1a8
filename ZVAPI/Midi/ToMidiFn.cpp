#include "ZVAPI/Midi/ToMidiFn.h"

#include "ZVAPI/Vocabulary/AnyZevudedov.h"

namespace zv {

MidiMessages oneSysex(Bytes bytes) {
  MidiMessages out;
  out.push_back(MidiMessage::sysex(std::move(bytes)));
  return out;
}

// Clang 14 instantiates members whose requires-clause fails in an explicit instantiation.
#if !defined(__clang__) || __clang_major__ >= 15
template struct ToMidiFn<Bytes>;
template struct ToMidiFn<MultiBody>;
template struct ToMidiFn<BankBody>;
template struct ToMidiFn<MultiBankBody>;
#endif

namespace tomididetail {
namespace {

using Single = ToMidiFn<Bytes>;

std::uint8_t channelOf(const EditorValueTransform& channel, const AnySynthEditor* editor) {
  // Without an editor (file data) the channel is 0 whatever the source's default says.
  return editor ? static_cast<std::uint8_t>(channel.call(editor) & 0x0F) : 0;
}

std::uint8_t firstByte(const ByteTransform& t, const Bytes& body, const AnySynthEditor* editor) {
  const Bytes v = t.call(body, editor);
  return v.empty() ? 0 : v.front();
}

void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

/// Header bytes sit between F0 and F7: keep them below 0x80 so no status byte lands inside.
Bytes sevenBit(Bytes bytes) {
  for (auto& b : bytes) b &= 0x7F;
  return bytes;
}

/// The third byte of the maker's frames: a sub-status in the high nibble, the channel in the
/// low one. A channel past 15 must not carry into the sub-status: 0x20 + 0xF0 would turn a
/// request into a parameter change.
std::uint8_t subStatus(std::uint8_t base, std::uint8_t channel) { return static_cast<std::uint8_t>(base | (channel & 0x0F)); }

/// F0 43, a command byte made of `base` and the header's first byte, the data, F7.
Single ombShort(std::uint8_t base, ByteTransform header, std::optional<ByteTransform> data) {
  return Single::fn([base, header = std::move(header), data = std::move(data)](const Bytes& body, const AnySynthEditor* editor) {
    const std::uint8_t command = subStatus(base, firstByte(header, body, editor));
    Bytes out{0xF0, 0x43, command};
    append(out, data ? data->call(body, editor) : body);
    out.push_back(0xF7);
    return oneSysex(std::move(out));
  });
}

}  // namespace

Single bt(ByteTransform t) {
  return Single::fn([t = std::move(t)](const Bytes& body, const AnySynthEditor* editor) {
    return oneSysex(t.call(body, editor));
  });
}

Single cc(EditorValueTransform channel, std::uint8_t number, ByteTransform value) {
  return Single::fn([channel = std::move(channel), number, value = std::move(value)](const Bytes& body,
                                                                                   const AnySynthEditor* editor) {
    const std::uint8_t ch = channelOf(channel, editor);
    return MidiMessages{MidiMessage::cc(ch, number, firstByte(value, body, editor))};
  });
}

Single cc(EditorValueTransform channel, std::uint8_t number, std::uint8_t value) {
  return Single::fn([channel = std::move(channel), number, value](const Bytes&, const AnySynthEditor* editor) {
    return MidiMessages{MidiMessage::cc(channelOf(channel, editor), number, value)};
  });
}

Single pgmChange(EditorValueTransform channel, ByteTransform value) {
  return Single::fn([channel = std::move(channel), value = std::move(value)](const Bytes& body, const AnySynthEditor* editor) {
    const std::uint8_t ch = channelOf(channel, editor);
    return MidiMessages{MidiMessage::pgmChange(ch, firstByte(value, body, editor))};
  });
}

Single drellSyx(ByteTransform t) {
  return Single::fn([t = std::move(t)](const Bytes& body, const AnySynthEditor* editor) {
    Bytes out{0xF0, 0x42};
    for (auto b : t.call(body, editor)) out.push_back(static_cast<std::uint8_t>((b + 0x30) & 0x7F));
    append(out, body);
    out.push_back(0xF7);
    return oneSysex(std::move(out));
  });
}

const Single& ombSyx() {
  static const Single m = Single::b([](const Bytes& body) {
    Bytes out{0xF0, 0x43};
    append(out, body);
    out.push_back(0xF7);
    return oneSysex(std::move(out));
  });
  return m;
}

Single ombCmd(ByteTransform header, std::optional<ByteTransform> data) {
  return Single::fn([header = std::move(header), data = std::move(data)](const Bytes& body, const AnySynthEditor* editor) {
    Bytes head = sevenBit(header.call(body, editor));
    if (!head.empty()) head.front() = subStatus(0x00, head.front());
    const Bytes d = data ? data->call(body, editor) : body;
    // A bank write makes hundreds of these: the message is built in a buffer of its size.
    Bytes out;
    out.reserve(head.size() + d.size() + 4);
    out.insert(out.end(), {0xF0, 0x43});
    append(out, head);
    append(out, d);
    out.push_back(ombChecksum(d));
    out.push_back(0xF7);
    return oneSysex(std::move(out));
  });
}

Single ombParm(ByteTransform header, std::optional<ByteTransform> data) { return ombShort(0x10, std::move(header), std::move(data)); }

Single ombFetch(ByteTransform header, std::optional<ByteTransform> data) { return ombShort(0x20, std::move(header), std::move(data)); }

std::uint8_t ombChecksum(const Bytes& bytes) { return zv::ombChecksum(bytes); }

}  // namespace tomididetail
}  // namespace zv
