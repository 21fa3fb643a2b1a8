// The frame every Nord Lead 2 message shares, and the data messages and requests built on it.

#include <cstdint>
#include <string>
#include <vector>

#include "Mistrel/NordLead2/NordLead2.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Mistrel::NordLead2 {

using namespace zv;
using namespace zv::sp;

namespace {

// The maker and model bytes go both into the messages built here and into the header that incoming
// ones are checked against, so the two sides agree.
constexpr std::uint8_t nl2MakerByte = 0x33;
constexpr std::uint8_t nl2ModelByte = 0x04;

}  // namespace

const std::vector<std::string>& slotLetters() {
  static const std::vector<std::string> letters{"A", "B", "C", "D"};
  return letters;
}

const EditorValueTransform& deviceIdTransform() {
  static const EditorValueTransform t = EditorValueTransform::value(SynthPath{perf}, SynthPath{deviceId}, 0);
  return t;
}

const ByteTransform& sysexWrapper() {
  // Four bytes stand before the payload, so it starts at byte 4. A data message then has its
  // command at bytes 4 and 5 and its data from byte 6, the offsets that the voice and bank parsing
  // count on.
  static const ByteTransform t = ByteTransform::concat({
      ByteTransform::const_({0xF0, nl2MakerByte}),
      ByteTransform::e(deviceIdTransform()),
      ByteTransform::const_({nl2ModelByte}),
      ByteTransform::ident(),
      ByteTransform::const_({0xF7}),
  });
  return t;
}

// The body alone is split into nibbles; the command goes out as given. A voice of 66 bytes becomes
// 132, and with 2 command bytes and 5 of the frame the message is 139 bytes long.
ToMidiFn<Bytes> sysex(int a, int b) {
  const Bytes command{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)};
  return ToMidiFn<Bytes>::bt((ByteTransform::const_(command) + ByteTransform::nibblizeLSB()) >> sysexWrapper());
}

FetchTransform fetch(const Bytes& request) {
  return FetchTransform::singleFetch(ToMidiFn<Bytes>::bt(ByteTransform::const_(request) >> sysexWrapper()));
}

ValidBundle messagesValidity(int messageSize, int count, const Bytes& command) {
  // The device byte is whatever the instrument was set to when it sent the data.
  SysexMessageShape kind{.header = {0xF0, nl2MakerByte, SysexByte::anyData(), nl2ModelByte}, .sizes = {messageSize}};
  // Command bytes extend the fixed header from byte 4 on; with an empty command the check ends at
  // the model byte.
  kind.header.insert(kind.header.end(), command.begin(), command.end());
  return validBundleWithShape(ValidBundle::size(messageSize * count), SysexFileShape{.kinds = {std::move(kind)}, .messageCounts = {count}});
}

}  // namespace Mistrel::NordLead2
