/*
 * Builds the F0 3E 13 messages that carry Blofeld data, and the checks that recognise dumps coming
 * back. Outgoing bytes pass through blofeldPayload, which puts command and address bytes before
 * the body and 7F after it, then through sysexWrapper, which adds the header, the device ID and
 * F7. The bundles describe the same frame from the receiving side and accept any device ID.
 */
#include "Fennix/Blofeld/Blofeld.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Fennix::Blofeld {

using namespace zv;

namespace {

constexpr std::uint8_t blofeldNoChecksum = 0x7F;

ToMidiFn<Bytes> blofeldPayload(Bytes head) {
  return ByteTransform::concat(
             {ByteTransform::const_(std::move(head)), ByteTransform::ident(), ByteTransform::const_({blofeldNoChecksum})}) >>
         sysexWrapper();
}

}  // namespace

const EditorValueTransform& deviceIdValue() {
  static const EditorValueTransform value = EditorValueTransform::value({sp::global}, {sp::deviceId}, 0x7F);
  return value;
}

const ToMidiFn<Bytes>& sysexWrapper() {
  static const ToMidiFn<Bytes> fn = ToMidiFn<Bytes>::bt(
      ByteTransform::concat({ByteTransform::const_({0xF0, 0x3E, 0x13}), ByteTransform::e(deviceIdValue()), ByteTransform::ident(),
                             ByteTransform::const_({0xF7})}));
  return fn;
}

// With editBuffer, 7F 00 takes the place of bank and location, so the body starts at message byte
// 7 as in a dump to a slot. Without it the body follows the command directly, at byte 5.
ToMidiFn<Bytes> sysexData(std::uint8_t command, bool editBuffer) {
  return editBuffer ? blofeldPayload({command, 0x7F, 0x00}) : blofeldPayload({command});
}

SysexMessageShape dumpKind(std::uint8_t command, int dumpCount) {
  return {.header = {0xF0, 0x3E, 0x13, SysexByte::anyData(), command}, .sizes = {dumpCount}};
}

SysexFileShape dumpShape(std::uint8_t command, int dumpCount, int count) {
  return {.kinds = {dumpKind(command, dumpCount)}, .messageCounts = {count}};
}

ValidBundle dumpBundle(std::uint8_t command, int dumpCount, int count) {
  return validBundleWithShape(ValidBundle::size(dumpCount * count), dumpShape(command, dumpCount, count));
}

// Byte 6 is the location, counting from F0 as byte 0: header 0...2, device 3, command 4, bank 5.
ValidBundle bankDumpBundle(std::uint8_t command, int dumpCount, int count) {
  // As many dumps as slots, so each names its own once.
  return validBundleWithSlots(dumpBundle(command, dumpCount, count), count, slotInByte(6));
}

// Bank and location must already lie in 0...127: the mask only drops bits above the low byte,
// while a SysEx data byte also needs bit 7 clear.
ToMidiFn<Bytes> sysexData(std::uint8_t command, int bank, int location) {
  // One byte each: the frame has no room for more.
  return blofeldPayload({command, static_cast<std::uint8_t>(bank & 0xFF), static_cast<std::uint8_t>(location & 0xFF)});
}

}  // namespace Fennix::Blofeld
