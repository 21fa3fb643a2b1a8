/*
 * Carries the TX802's performance to and from system exclusive messages, singly and as a bank of
 * 64. The data travels as hexadecimal text behind a ten-character header, so `hexEncode` and
 * `hexDecode` stand in the path of every dump. A single performance is sent in its wide form,
 * while a bank packs each one through `compactTruss` into a chunk of its own. `midiTransform`
 * picks the message for an edit: a short one for the voice choice and the micro tuning, the whole
 * performance for the rest.
 */
#include <cstdio>

#include "Omberly/DX7/TX802.h"
#include "Omberly/DX7/TX802Midi.h"
#include "Omberly/OmberlySysex.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Omberly::TX802::Perf {

using namespace zv;
using namespace zv::sp;
using T = ByteTransform;

namespace {

// Both headers are ten characters long, the two spaces included. The offsets 16 and 12 at which
// the trusses begin to read digits count on that.
constexpr const char* patchHeader = "LM  8952PE";
constexpr const char* bankHeader = "LM  8952PM";
// The instrument needs this long to take a whole performance.
constexpr int dumpPause = 300;
constexpr int pause = 10;
constexpr int coalesce = 8;

// Anything but 0-9 and capital A-F counts as 0, so a bad character changes a value but does not
// stop the reading.
int digitValue(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// The count 01 68 is in seven-bit steps, 1 * 128 + 104 = 232: the digits of 116 bytes, without the
// header text.
const ToMidiFn<Bytes>& patchToMidi() {
  static const auto fn = ToMidiFn<Bytes>::ombCmd(T::chan(0) + T::const_({0x7E, 0x01, 0x68}), T::enc(patchHeader) + (T::ident() >> hexEncode()));
  return fn;
}

// Each chunk of a bank carries its own checksum over its header text and digits; a wrong one
// is read all the same, with one line saying so.
bool chunksSumRight(const Bytes& message) {
  // The first chunk follows the four bytes F0 43 0n 7E. The condition asks for a full chunk, so
  // the closing F7 ends the loop.
  for (std::size_t at = 4; at + 181 <= message.size(); at += 181) {
    // Leaves out the chunk's two count bytes and its last byte, the checksum: 178 bytes remain,
    // ten of header and 168 digits.
    const Bytes summed(message.begin() + static_cast<std::ptrdiff_t>(at + 2), message.begin() + static_cast<std::ptrdiff_t>(at + 180));
    if (Omberly::checksum(summed) != message[at + 180]) return false;
  }
  return true;
}

}  // namespace

// Writes each byte as two capital digits, high one first: 133 becomes "85". This keeps values
// above 127 within seven-bit data.
const ByteTransform& hexEncode() {
  static const auto t = T::b([](const Bytes& input) {
    Bytes out;
    out.reserve(input.size() * 2);
    for (std::uint8_t v : input) {
      // Two digits and the terminating zero that `snprintf` adds.
      char digits[3];
      std::snprintf(digits, sizeof digits, "%02X", v);
      out.push_back(static_cast<std::uint8_t>(digits[0]));
      out.push_back(static_cast<std::uint8_t>(digits[1]));
    }
    return out;
  });
  return t;
}

const ByteTransform& hexDecode() {
  static const auto t = T::b([](const Bytes& input) {
    Bytes out;
    out.reserve(input.size() / 2);
    // Reads in pairs; a single digit left at the end is dropped.
    for (std::size_t k = 0; k + 1 < input.size(); k += 2) {
      out.push_back(static_cast<std::uint8_t>(digitValue(input[k]) * 16 + digitValue(input[k + 1])));
    }
    return out;
  });
  return t;
}

// Sends one byte of the wide form as two data bytes, bit 7 and then bits 0 to 6, so 133 goes out
// as 1 and 5. The byte's own position serves as the parameter number.
ToMidiFn<Bytes> paramToMidi(int byte) {
  const auto b = static_cast<std::uint8_t>(byte);
  return ToMidiFn<Bytes>::ombParm(T::chan(0), T::const_({0x1A, b}) + (T::byte(byte) >> (T::bit(7) + T::bits(0, 6))));
}

ToMidiFn<Bytes> patchRequest() { return ToMidiFn<Bytes>::ombFetch(T::chan(0), T::const_({0x7E}) + T::enc(patchHeader)); }
ToMidiFn<Bytes> bankRequest() { return ToMidiFn<Bytes>::ombFetch(T::chan(0), T::const_({0x7E}) + T::enc(bankHeader)); }

// A dump has 250 bytes: six up to the count, ten of header, 232 digits (16 to 247), the checksum
// and F7.
const SingleTrussRef& patchTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Perf", parms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(T::bytesRange(16, 247) >> hexDecode()),
          .toMidi = patchToMidi(),
          .name = NamePackIso::basic({96, 116}),
          .initURL = Rsrc::syx("tx802-perf"),
          .valid = validBundleWithShape(ValidBundle::size(250),
                                        {.kinds = {namedDumpShape(0x7E, 232, "8952PE", {250})}, .messageCounts = {1}}),
          .checksum = ChecksumCheck::omb(6),
      });
  return truss;
}

// The packed performance: 64 bytes for the parts and 20 for the name. It exists for the bank's
// conversions, and 181 is the length of one chunk there.
const SingleTrussRef& compactTruss() {
  static const auto truss =
      std::make_shared<const SinglePatchTruss>(SinglePatchTruss::compact("Perf Compact", compactParms(), NamePackIso::basic({64, 84}), 181));
  return truss;
}

const std::shared_ptr<const SingleBankTruss>& bankTruss() {
  static const auto truss = [] {
    // A chunk is the count (01 28, or 168 digits), the header, the digits and the checksum. The
    // brackets keep the count out of the sum, as `chunksSumRight` expects.
    const auto chunk = T::const_({0x01, 0x28}) + ((T::enc(bankHeader) + hexEncode()) >> (T::ident() + T::ombChecksum()));
    // No checksum of the whole: each chunk has its own.
    const auto wrapper = (T::chan(0) + T::const_({0x7E}) + T::ident()) >> ToMidiFn<Bytes>::ombSyx();
    // The whole is 4 + 64 * 181 + 1 = 11589 bytes.
    return std::make_shared<const SingleBankTruss>(
        patchTruss(), 64,
        SomeBankTrussOptions<SinglePatchTruss>{
            .toMidi = ToMidiFn<BankBody>::compact(compactTruss(), patchTruss(), wrapper, 84, chunk),
            .fromMidi = FromMidiFn<BankBody>::compact(compactTruss(), patchTruss(), 4, 181, T::bytesRange(12, 179) >> hexDecode()),
            .fileDataCount = 11589,
            // One message: the first chunk's count and header follow F0 43 0n 7E.
            .valid = validBundleWithShape(ValidBundle::size(11589),
                                          {.kinds = {namedDumpShape(0x7E, 168, "8952PM", {11589})}, .messageCounts = {1}}),
            .checksum = ChecksumCheck{chunksSumRight},
        });
  }();
  return truss;
}

const MidiTransform& midiTransform() {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  static const MidiTransform transform = MidiTransform::single(
      dumpPause,
      Fn::patch(coalesce, Fn::Param::ppv([](const SynthPath&, const Parm* parm, int) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
                  // Only the voice choice and the micro tuning have a message of their own.
                  if (parm && parm->b) {
                    const int b = *parm->b;
                    // Bytes 16 to 23 hold bank and number together, so a change of either sends
                    // both.
                    if ((b >= 16 && b <= 23) || (b >= 88 && b <= 95)) return std::make_pair(paramToMidi(b), pause);
                  }
                  return std::make_pair(patchToMidi(), dumpPause);
                }),
                Fn::Whole::patch(patchToMidi(), dumpPause), Fn::Name::patch(patchToMidi(), dumpPause)));
  return transform;
}

// Handles whole banks only; edits to one performance go through `midiTransform`.
const MidiTransform& bankMidiTransform() {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  static const MidiTransform transform =
      MidiTransform::single(std::nullopt, Fn::wholeBank(Fn::WholeBank::bank(bankTruss()->toMidiFn, pause)));
  return transform;
}

}  // namespace Omberly::TX802::Perf
