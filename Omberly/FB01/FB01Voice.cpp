#include <string>

#include "Omberly/FB01/FB01.h"
#include "Omberly/FB01/FB01Midi.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"

namespace Omberly::FB01::Voice {

using namespace zv;
using namespace zv::sp;
using T = ByteTransform;

namespace {

constexpr int bodyCount = 64;
constexpr int bankCount = 48;
// The instrument takes a changed byte no faster than this.
constexpr int pause = 10;
// Where the first voice packet of a bank begins: behind F0 43 75 ss 00 00 n and the 67-byte
// header packet; in the instrument's other framing of the same packets, F0 43 0n 0C, three
// bytes sooner.
constexpr int bankVoicesOffset = 74;
constexpr int shortBankVoicesOffset = 71;
constexpr int bankFileSize = 6363;
constexpr int shortBankFileSize = 6360;

/// The same header packet and voice packets behind F0 43 0n 0C.
const SysexMessageShape& shortBankHeader() {
  static const SysexMessageShape header{.header = {0xF0, 0x43, SysexByte::highNibble(0x00), 0x0C}};
  return header;
}
// The count 01 00, 128 nibbles, the checksum.
constexpr int voicePacketCount = 131;

/// Nibbles, low first, and their checksum: what every voice packet carries behind its count.
ByteTransform nibblePacket() { return T::nibblizeLSB() >> (T::ident() + T::ombChecksum()); }

/// One body byte as a change: 0x40 + the byte's index, its two nibbles.
ToMidiFn<Bytes> byteChange(int instrument, int b) {
  return instrumentSysexData(instrument, T::const_({static_cast<std::uint8_t>(0x40 + b)}) + (T::byte(b) >> T::nibblizeLSB()));
}

// The instrument keeps a header ahead of every bank; it says nothing of the voices, so every
// bank carries the same one.
const Bytes& bankHeaderPacket() {
  static const Bytes packet = [] {
    Bytes header(32, 0);
    const std::string text = "user 1  ";
    for (std::size_t k = 0; k < text.size(); ++k) header[k] = static_cast<std::uint8_t>(text[k]);
    Bytes out{0x00, 0x40};
    const Bytes nibbles = nibblePacket().call(header, nullptr);
    out.insert(out.end(), nibbles.begin(), nibbles.end());
    return out;
  }();
  return packet;
}

bool endsWithScaleType(const SynthPath& path) {
  const SynthPath tail{level, scale, type};
  if (path.size() < tail.size()) return false;
  for (std::size_t k = 0; k < tail.size(); ++k) {
    if (path[path.size() - tail.size() + k] != tail[k]) return false;
  }
  return true;
}

}  // namespace

ToMidiFn<Bytes> sysexData(int instrument) {
  return (T::const_({0x75}) + T::e(systemChannel()) + T::const_({static_cast<std::uint8_t>(0x08 + instrument), 0x00, 0x00, 0x01, 0x00}) +
          nibblePacket()) >>
         ToMidiFn<Bytes>::ombSyx();
}

Param paramData(int instrument) {
  return Param::ppv([instrument](const SynthPath& path, const Parm* parm, int) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
    const int b = parm && parm->b ? *parm->b : 0;
    // A change of byte b alone would leave the type's high bit, in the byte two further on,
    // where the instrument had it.
    if (parm && endsWithScaleType(path)) return std::make_pair(byteChange(instrument, b) + byteChange(instrument, b + 2), pause);
    return std::make_pair(byteChange(instrument, b), pause);
  });
}

std::vector<ToMidiFn<Bytes>> nameData(int instrument) {
  std::vector<ToMidiFn<Bytes>> out;
  for (int k = 0; k < 8; ++k) out.push_back(byteChange(instrument, k));
  return out;
}

ToMidiFn<BankBody> bankSysexData(int bank) {
  return ToMidiFn<BankBody>::bodyTransform(
      [](const BankBody& voices) {
        Bytes out;
        out.reserve(voices.size() * voicePacketCount);
        for (const auto& v : voices) {
          out.push_back(0x01);
          out.push_back(0x00);
          const Bytes packet = nibblePacket().call(v, nullptr);
          out.insert(out.end(), packet.begin(), packet.end());
        }
        return out;
      },
      FB01::sysexData(T::const_({0x00, 0x00, static_cast<std::uint8_t>(bank)}) + T::const_(bankHeaderPacket()) + T::ident()));
}

const FromMidiFn<BankBody>& bankFromMidi() {
  static const auto fn = FromMidiFn<BankBody>::fn([](const MidiMessages& messages) {
    static const auto voice = T::bytesRange(2, 129) >> T::denibblizeLSB();
    BankBody out;
    const Bytes data = joinedBytes(messages);
    const int offset = shortBankHeader().matches(data) ? shortBankVoicesOffset : bankVoicesOffset;
    for (const auto& chunk : compactData(data, offset, voicePacketCount)) {
      out.push_back(voice.call(chunk, nullptr));
    }
    return out;
  });
  return fn;
}

const SingleTrussRef& patchTruss() {
  // Whatever arrives, the body is the whole 64 bytes: what the data lacks reads as zeros, so
  // an edit never lands past the end.
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Voice", parms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(T::bytesRange(9, 8 + 2 * bodyCount) >> T::denibblizeLSB()),
          .toMidi = sysexData(0),
          .name = NamePackIso::basic({0, 8}),
          .initURL = Rsrc::syx("fb01-voice"),
          // The voice of any of the eight instruments (08 + i), one packet of 128 nibbles.
          .valid = dumpValidity({SysexByte::masked(0x08, 0x78), 0x00, 0x00, 0x01, 0x00}, 139),
      });
  return truss;
}

const SingleBankRef& bankTruss() {
  static const auto truss = std::make_shared<const SingleBankTruss>(
      patchTruss(), bankCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = bankSysexData(0),
          .fromMidi = bankFromMidi(),
          .fileDataCount = bankFileSize,
          .valid = validBundleOrShape(
              // User bank 0 or 1, its header packet first.
              dumpValidity({0x00, 0x00, SysexByte::masked(0x00, 0x7E), 0x00, 0x40}, bankFileSize), {shortBankFileSize},
              {.kinds = {{.header = shortBankHeader().header, .sizes = {shortBankFileSize}}}, .messageCounts = {1}}),
      });
  return truss;
}

}  // namespace Omberly::FB01::Voice
