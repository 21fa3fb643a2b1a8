/*
 * Builds the system exclusive messages that carry edits and dumps to the instrument, and the
 * checks that recognise dump files. The single-byte message and the whole-body dump both feed
 * their bytes into one wrapper, which adds the header, the device ID and the closing F7. A
 * parameter change picks between the two for each edit.
 */
#include "Fennix/MicroQ/MicroQ.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Fennix::MicroQ {

using namespace zv;

namespace {

// Fills the checksum's place after the body, so no sum is worked out.
constexpr std::uint8_t microQNoChecksum = 0x7F;
constexpr int microQPause = 10;

ToMidiFn<Bytes> microQDump(Bytes head) {
  return ByteTransform::concat(
             {ByteTransform::const_(std::move(head)), ByteTransform::ident(), ByteTransform::const_({microQNoChecksum})}) >>
         sysexWrapper();
}

}  // namespace

const EditorValueTransform& deviceIdValue() {
  static const EditorValueTransform value = EditorValueTransform::value({sp::global}, {sp::deviceId}, 0);
  return value;
}

const ToMidiFn<Bytes>& sysexWrapper() {
  static const ToMidiFn<Bytes> fn = ToMidiFn<Bytes>::bt(
      ByteTransform::concat({ByteTransform::const_({0xF0, 0x3E, 0x10}), ByteTransform::e(deviceIdValue()), ByteTransform::ident(),
                             ByteTransform::const_({0xF7})}));
  return fn;
}

ToMidiFn<Bytes> paramMsg(const Bytes& prefix, int byte) {
  // Every body of the instrument is shorter than 400 bytes: the high half is 0...3.
  Bytes head = prefix;
  // The index goes out as two 7-bit halves, high first, since message data stays below 80 hex:
  // byte 300 gives 2 and 44.
  head.push_back(static_cast<std::uint8_t>(byte >> 7));
  head.push_back(static_cast<std::uint8_t>(byte & 0x7F));
  return ByteTransform::concat({ByteTransform::const_(std::move(head)), ByteTransform::byte(byte)}) >> sysexWrapper();
}

ToMidiFn<Bytes> dumpMsg(std::uint8_t command) { return microQDump({command}); }

ToMidiFn<Bytes> dumpMsg(std::uint8_t command, int bank, int location) {
  return microQDump({command, static_cast<std::uint8_t>(bank), static_cast<std::uint8_t>(location)});
}

ValidBundle dumpBundle(std::uint8_t command, int dumpCount, int count) {
  // The device ID may be any data byte, so dumps made under another ID still match.
  const SysexFileShape shape{.kinds = {{.header = {0xF0, 0x3E, 0x10, SysexByte::anyData(), command}, .sizes = {dumpCount}}},
                             .messageCounts = {count}};
  return validBundleWithShape(ValidBundle::size(dumpCount * count), shape);
}

ValidBundle bankDumpBundle(std::uint8_t command, int dumpCount, int count) {
  // Counting from 0, byte 6 is the location: F0 3E 10, device ID, command and bank precede it.
  return validBundleWithSlots(dumpBundle(command, dumpCount, count), count, slotInByte(6));
}

ParamChange paramChange(Bytes prefix, ToMidiFn<Bytes> whole) {
  return [prefix = std::move(prefix), whole = std::move(whole)](const SynthPath&, const Parm* parm,
                                                                int) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
    // A parameter without a byte, or with a negative `p`, cannot go out alone, so the whole body
    // is sent.
    if (!parm || !parm->b || (parm->p && *parm->p < 0)) return std::make_pair(whole, microQPause);
    return std::make_pair(paramMsg(prefix, *parm->b), microQPause);
  };
}

}  // namespace Fennix::MicroQ
