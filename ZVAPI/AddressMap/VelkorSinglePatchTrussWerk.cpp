/*
 * Describes one block of an address map as a patch truss: how its bytes are parsed, written and
 * divided into parameter values. The constructor settles the write function first, then builds a
 * truss whose sending side holds a copy of it. That side asks the editor for the device id at each
 * build, while `anySysexData` takes id and address from its caller. `pack` and `unpack` are handed
 * to the truss and share one reading of a parameter's offset and nibble count.
 */
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"

#include <cstdint>
#include <string>

#include "ZVAPI/Vocabulary/APIError.h"

namespace zv {

int velkorDeviceId(const std::optional<EditorValueTransform>& deviceId, const AnySynthEditor* editor) {
  const auto transform =
      deviceId.value_or(EditorValueTransform::value({sp::deviceId}, {sp::deviceId}, VelkorDefaultDeviceId));
  const int id = transform.call(editor);
  if (id < 0 || id > 0x7F) throw APIError::error("Device id " + std::to_string(id) + " is outside 0-127");
  return id;
}

namespace {

// A parameter without `b` lies at offset 0, and one without `p` has count 0, which selects the
// single-byte branch below.
int velkorNibbleByteOffset(const Parm& parm) { return parm.b ? VelkorAddress(*parm.b).intValue() : 0; }
int velkorNibbleCount(const Parm& parm) { return parm.p.value_or(0); }

}  // namespace

void VelkorSinglePatchTrussWerk::pack(Bytes& body, const Parm& parm, int value) {
  const int k = velkorNibbleByteOffset(parm);
  const int m = velkorNibbleCount(parm);
  const auto size = static_cast<int>(body.size());
  if (m < 2) {
    // A parameter outside the body is skipped silently; `unpack` answers the same case with no
    // value.
    if (k < 0 || k >= size) return;
    auto& byte = body[static_cast<std::size_t>(k)];
    byte = SinglePatchTruss::defaultPackedByte(value, byte, parm.bits);
    return;
  }
  // A value that does not fit whole would leave half a value behind: write nothing.
  if (k < 0 || k + m > size) return;
  for (int j = 0; j < m; ++j) {
    // The first byte gets the highest nibble: 0x5A over two bytes has shifts 4 and 0 and is stored
    // as 0x05, 0x0A. Shifting an int by 32 or more is undefined, so nibbles beyond its width are
    // filled from the sign instead.
    const int shift = 4 * (m - 1 - j);
    body[static_cast<std::size_t>(k + j)] = static_cast<std::uint8_t>(shift >= 32 ? (value < 0 ? 0x0F : 0) : (value >> shift) & 0x0F);
  }
}

std::optional<int> VelkorSinglePatchTrussWerk::unpack(const Bytes& body, const Parm& parm) {
  const int k = velkorNibbleByteOffset(parm);
  const int m = velkorNibbleCount(parm);
  const auto size = static_cast<int>(body.size());
  if (m >= 2) {
    if (k < 0 || k + m > size) return std::nullopt;
    // Unsigned, so that a description with more nibbles than an int holds wraps instead of
    // overflowing.
    std::uint32_t v = 0;
    // Bytes 0x05 and 0x0A give 5 * 16 + 10 = 90. The sign is not extended: -1 packed into two
    // nibbles reads back as 255, and only with eight or more does it return as -1.
    for (int j = 0; j < m; ++j) v = (v << 4) + body[static_cast<std::size_t>(k + j)];
    return static_cast<int>(v);
  }
  if (k < 0 || k >= size) return std::nullopt;
  const int byte = body[static_cast<std::size_t>(k)];
  if (!parm.bits) return byte;
  const int lo = parm.bits->lo, hi = parm.bits->hi;
  const int width = hi - lo + 1;
  if (lo < 0 || width <= 0) return std::nullopt;
  // Both bit bounds are inclusive: for bits 4 to 6 of 0x5A the width is 3, and (0x5A >> 4) & 7
  // gives 5.
  return (byte >> lo) & ((1 << width) - 1);
}

VelkorSinglePatchTrussWerk::VelkorSinglePatchTrussWerk(VelkorSysexTrussWerk werk, std::string displayId, const Parms& parms,
                                                       Options o)
    : werk_(std::move(werk)), start_(o.start), size_(o.size) {
  // Must be set before the options are built, because `toMidi` copies it into the truss. The
  // default captures its own copy of the werk and so does not depend on this object's lifetime.
  sysexDataFn_ = o.sysexDataFn ? std::move(o.sysexDataFn)
                               : SysexDataFn([werk = werk_](const Bytes& body, int deviceId, VelkorAddress address) {
                                   return MidiMessages{werk.sysexMsg(deviceId, address, body)};
                                 });
  const int n = size_.intValue();
  // Length of one message around the block: `parseOffset` bytes ahead of the data, `n` data bytes
  // and two after them. An offset of 8 and a block of 64 give 74.
  const int messageLength = werk_.parseOffset + n + 2;
  auto parse = FromMidiFn<Bytes>::fn([offset = werk_.parseOffset, n](const MidiMessages& messages) {
    Bytes all;
    for (const auto& message : messages) {
      const Bytes b = message.bytes();
      all.insert(all.end(), b.begin(), b.end());
    }
    // The body has `n` bytes whatever arrives: missing ones stay zero and surplus ones are
    // ignored. The offset is skipped once for the joined bytes, not once per message.
    Bytes out(static_cast<std::size_t>(n), 0);
    for (int k = 0; k < n; ++k) {
      const auto at = static_cast<std::size_t>(offset + k);
      if (at < all.size()) out[static_cast<std::size_t>(k)] = all[at];
    }
    return out;
  });
  // A given randomizer wins over `randomize`; with neither, an empty set of overrides is supplied
  // so that the callable can still be invoked.
  SinglePatchTrussOptions options{
      .fromMidi = o.parse ? std::move(*o.parse) : std::move(parse),
      .toMidi = toMidi(sysexDataFn_, start_),
      .name = std::move(o.name),
      .defaultName = std::move(o.defaultName),
      .initURL = std::move(o.initURL),
      .pack = PackFn{&VelkorSinglePatchTrussWerk::pack},
      .unpack = UnpackFn{&VelkorSinglePatchTrussWerk::unpack},
      .valid = werk_.validDataSets(o.valid ? std::move(*o.valid) : ValidBundle::sizes({messageLength})),
      .randomize = o.randomizer ? std::move(*o.randomizer)
                                : Randomizer::all(o.randomize ? std::move(o.randomize)
                                                              : std::function<SynthPathInts()>([] { return SynthPathInts(); })),
  };
  truss_ = std::make_shared<const SinglePatchTruss>(std::move(displayId), parms, std::move(options));
}

ToMidiFn<Bytes> VelkorSinglePatchTrussWerk::toMidi(VelkorAddress address, std::optional<EditorValueTransform> deviceId) const {
  return toMidi(sysexDataFn_, address, std::move(deviceId));
}

ToMidiFn<Bytes> VelkorSinglePatchTrussWerk::toMidi(SysexDataFn sysexDataFn, VelkorAddress address,
                                                   std::optional<EditorValueTransform> deviceId) {
  return ToMidiFn<Bytes>::fn([fn = std::move(sysexDataFn), address, deviceId = std::move(deviceId)](
                                 const Bytes& body, const AnySynthEditor* editor) {
    // The id is checked before `fn` runs, so a bad one throws without any message being built.
    return fn(body, velkorDeviceId(deviceId, editor), address);
  });
}

std::shared_ptr<const SysexTruss> VelkorSinglePatchTrussWerk::anyTruss() const { return truss_; }

MidiMessages VelkorSinglePatchTrussWerk::anySysexData(const SysexBodyData& body, int deviceId, VelkorAddress address) const {
  return sysexDataFn_(bodyDataCheck<Bytes>(body), deviceId, address);
}

}  // namespace zv
