// The TX81Z's and DX11's performance: the single performance, its messages and the bank.

#include <cstdint>

#include "Omberly/OmberlySysex.h"
#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Werk.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Omberly {

using namespace zv;
using namespace zv::sp;
using T = ByteTransform;

namespace {

// Goes into each parameter message built in this file: the name's characters, the two halves of a
// voice number and the ordinary parameters.
constexpr std::uint8_t perfGroup = 0x10;
constexpr int dumpPause = 100;
constexpr int namePause = 10;
// The instrument needs the high bit of a voice number before the rest, and time between them.
constexpr int voiceNumberPause = 50;
constexpr int throttle = 30;
constexpr int coalesce = 8;
// 32 packed performances of 76 bytes make 2432; the ten characters of "LM  8976PM" bring that to
// 2442 and eight framing bytes to 2450. The size is the same for both instruments, although the
// TX81Z's bank has 24 performances.
constexpr int bankFileSize = 2450;
// The packed parameters end at byte 65 and the ten-character name takes 66 to 75.
constexpr int packedSize = 76;
constexpr int perfInstruments = 8;
// Notes the instrument plays at once, shared out among the instruments by their max notes.
constexpr int perfVoices = 8;

// The two instruments differ here in their werk and in the number of performances. The bytes 0x13
// and 0x0A are the length 2442 in seven-bit halves: 19 * 128 + 10. Reading starts at byte 16, past
// six header bytes and the ten characters of the text.
Op4::SingleBankRef perfBank(const Op4::PatchWerk& werk, int count) {
  return std::make_shared<const SingleBankTruss>(
      werk.truss, count,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = Op4::compactBankToMidi(werk, count, {0x7E, 0x13, 0x0A}, "LM  8976PM"),
          .fromMidi = FromMidiFn<BankBody>::compact(werk.compactTruss, werk.truss, 16, packedSize, std::nullopt, std::nullopt, count),
          .fileDataCount = bankFileSize,
          .valid = oneMessageValidity(namedDumpShape(0x7E, bankFileSize - 8, "8976PM", {bankFileSize})),
          .checksum = ChecksumCheck::omb(6),
      });
}

// Gives an edit three ways out: a message for one parameter, the whole performance, or the name by
// itself.
MidiTransform perfTransform(const Op4::PatchWerk& werk) {
  return MidiTransform::single(throttle, Op4::SingleFn::patch(coalesce, TX81Z::perfParamMsg(), werk.patchTransform, werk.nameTransform));
}

}  // namespace

namespace TX81Z {

SynthPathInts randomPerfReserves() {
  // Each value drawn on its own would sum to 32 on average, far more than the instrument plays:
  // the eight notes are dealt out one by one, to whichever instrument the draw names.
  int reserves[perfInstruments] = {};
  // The draw is used directly as an index, so its bound must be the size of the array. One
  // instrument may receive all eight notes, which still fits the top value of 8 its parameter
  // allows.
  for (int note = 0; note < perfVoices; ++note) ++reserves[randomUniform(perfInstruments)];
  SynthPathInts out;
  // Instruments that got no note are written too, as 0. Leaving them out would keep their earlier
  // reserves and could push the sum above eight.
  for (int k = 0; k < perfInstruments; ++k) out.set({part, i(k), voice, reserve}, reserves[k]);
  return out;
}

// The length bytes 0x00 and 0x78 stand for 120: ten characters of text and 110 bytes of
// performance. They must change along with the size given in perfDump.
const ToMidiFn<Bytes>& perfToMidi() {
  static const auto fn = ToMidiFn<Bytes>::ombCmd(T::chan(0) + T::const_({0x7E, 0x00, 0x78}), T::enc("LM  8976PE") + T::ident());
  return fn;
}

namespace {

// 120 counted bytes and eight framing bytes make the 128 of a complete message.
const SysexMessageShape& perfDump() {
  static const auto shape = namedDumpShape(0x7E, 120, "8976PE", {128});
  return shape;
}

}  // namespace

// Shared by both instruments, which pass their own parameter lists; everything else, the id
// included, is the same. The 110 data bytes sit at 16 to 125 of the message. The name fills bytes
// 100-109 of the performance and 66-75 of its packed form, ten characters in each.
Op4::PatchWerk makePerfWerk(const Parms& parms, const Parms& compactParms) {
  auto truss = std::make_shared<const SinglePatchTruss>(SynthWerk("TX81Z").id("perf"), parms,
                                                        SinglePatchTrussOptions{
                                                            .fromMidi = FromMidiFn<Bytes>::bt(T::bytesRange(16, 125)),
                                                            .toMidi = perfToMidi(),
                                                            .name = NamePackIso::basic({100, 110}),
                                                            .initURL = Rsrc::syx("tx81z-perf"),
                                                            .valid = oneMessageValidity(perfDump()),
                                                            .randomize = Randomizer::all(&randomPerfReserves),
                                                            .checksum = ChecksumCheck::omb(6),
                                                        });
  // Must come before the return below, which moves the truss away: the display id is read from it
  // here.
  auto compact = std::make_shared<const SinglePatchTruss>(
      SinglePatchTruss::compact(truss->displayId() + " (compact)", compactParms, NamePackIso::basic({66, 76}), packedSize));
  std::vector<ToMidiFn<Bytes>> characters;
  // One message per character, naming the byte's position and then taking its content from the
  // performance.
  for (std::uint8_t b = 100; b < 110; ++b) characters.push_back(Op4::paramToMidi(perfGroup, T::const_({b}) + T::byte(b)));
  return Op4::PatchWerk{
      .cmdByte = perfGroup,
      .toMidi = perfToMidi(),
      .dump = perfDump(),
      .truss = std::move(truss),
      .compactTruss = std::move(compact),
      .patchTransform = Op4::SingleFn::Whole::patch(perfToMidi(), dumpPause),
      .nameTransform = Op4::SingleFn::Name::nameParms(std::move(characters), namePause),
  };
}

const Op4::PatchWerk& perfWerk() {
  static const auto werk = makePerfWerk(perfParms(), compactPerfParms());
  return werk;
}

// Returns the message for one changed parameter together with the pause it needs, or nothing if
// none can be sent. Voice numbers take two messages; other parameters take one and no pause.
const Op4::SingleFn::Param& perfParamMsg() {
  static const auto fn = Op4::SingleFn::Param::midiFn(
      [](const AnySynthEditor&, const Bytes&, const SynthPath& path, const Parm* parm, int value)
          -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
        // A missing position counts as 0, which the voice number branch refuses because it needs a
        // byte before its own.
        const int b = parm && parm->b ? *parm->b : 0;
        if (!path.empty() && path.back() == number) {
          // The high bit lives in the byte before the number's own.
          if (b < 1) {
            print("TX81Z performance: no voice number byte at " + path.stringPath() + "; nothing sent");
            return std::nullopt;
          }
          // The value is cut into bit 7 and the low seven bits because a MIDI data byte carries
          // seven. Voice 130 gives high 1 and low 2.
          const auto high = static_cast<std::uint8_t>((value >> 7) & 1);
          const auto low = static_cast<std::uint8_t>(value & 0x7F);
          // The order matters: the byte before the number's own goes out first with the high bit.
          // For the first instrument that is byte 1, then byte 2.
          return std::make_pair(Op4::paramToMidi(perfGroup, T::const_({static_cast<std::uint8_t>(b - 1), high})) +
                                    Op4::paramToMidi(perfGroup, T::const_({static_cast<std::uint8_t>(b), low})),
                                voiceNumberPause);
        }
        // What is sent comes from the performance's byte b, not from the value argument.
        return std::make_pair(Op4::paramToMidi(perfGroup, T::const_({static_cast<std::uint8_t>(b)}) + T::byte(b)), 0);
      });
  return fn;
}

// 24 performances, inside a file with room for 32.
const Op4::SingleBankRef& perfBankTruss() {
  static const auto truss = perfBank(perfWerk(), 24);
  return truss;
}

const MidiTransform& perfMidiTransform() {
  static const auto transform = perfTransform(perfWerk());
  return transform;
}

}  // namespace TX81Z

namespace DX11 {

// Within this namespace the parameter functions are the DX11's own, so the effect has thirteen
// choices here instead of four.
const Op4::PatchWerk& perfWerk() {
  static const auto werk = TX81Z::makePerfWerk(perfParms(), compactPerfParms());
  return werk;
}

// Uses all 32 places of the file.
const Op4::SingleBankRef& perfBankTruss() {
  static const auto truss = perfBank(perfWerk(), 32);
  return truss;
}

const MidiTransform& perfMidiTransform() {
  static const auto transform = perfTransform(perfWerk());
  return transform;
}

}  // namespace DX11
}  // namespace Omberly
