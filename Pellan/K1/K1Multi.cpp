// The K1 multi: eight parts, each a single with its key zone, velocity switch, channel, output,
// transpose, tune and level, kept parameter by parameter (eight bytes a parameter, one a part).
// The instrument takes no multi parameter messages: every edit sends the whole multi to the
// scratch multi and selects it.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Pellan/K1/K1.h"
#include "Pellan/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Parameters/PackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Iso.h"

namespace Pellan::K1 {

using namespace zv;
using namespace zv::sp;

namespace {

using K1MultiFn = MidiTransformFn<SinglePatchTruss>;

// The throttle belongs to edits, the pause to each whole multi an edit sends, and the slot pause
// to bank writes, which run with a throttle of 0.
constexpr int k1MultiThrottle = 200;
constexpr int k1MultiPause = 100;
constexpr int k1MultiSlotPause = 150;

// The position in each list is the stored value, so the order is part of the data format. Here
// "VR" is 0, "0" is 1 and "8" is 9, one more than the number shown; the ten values need the four
// bits 0 to 3.
constexpr std::string_view k1PartPolyTexts[] = {"VR", "0", "1", "2", "3", "4", "5", "6", "7", "8"};
constexpr std::string_view k1PartOutTexts[] = {"R", "L+R", "L"};
constexpr std::string_view k1PartModeTexts[] = {"Kybd", "MIDI", "Mix"};
constexpr std::string_view k1PartVeloTexts[] = {"All", "Soft", "Loud"};

// Without a bit range the parameter takes its whole byte, as tune and level do.
constexpr ParmRecord k1MultiRec(PathRecord path, int b, SpanRecord span, int bitLo = noValue, int bitHi = noValue) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.bitLo = bitLo;
  r.bitHi = bitHi;
  r.span = span;
  return r;
}

// clang-format off
constexpr ParmRecord k1PartOutRows[] = {
    k1MultiRec({poly}, 35, optsRecord(k1PartPolyTexts), 0, 3),
    k1MultiRec({out}, 35, optsRecord(k1PartOutTexts), 4, 5),
};
// The byte numbers are those of the first part; multiPartParms adds the part's index, so the third
// part has its channel at 45 and its tune at 61. The last argument of a range shifts the display:
// a stored transpose of 24 reads as 0.
constexpr ParmRecord k1PartTailRows[] = {
    k1MultiRec({sp::channel}, 43, maxRecord(15, 1), 0, 3),
    k1MultiRec({velo}, 43, optsRecord(k1PartVeloTexts), 4, 5),
    k1MultiRec({transpose}, 51, rngRecord(0, 48, -24), 0, 5),
    k1MultiRec({tune}, 59, rngRecord(0, 100, -50)),
    k1MultiRec({level}, 67, maxRecord(100)),
};
// clang-format on

/// Mode bit 0 in bit 6 of the part's byte 35 + n, bit 1 in bit 6 of its byte 43 + n.
constexpr PackIso::Bytter k1PartModePieces[] = {PackIso::Bytter::byteBit(0, 6, 0), PackIso::Bytter::byteBit(8, 6, 1)};

std::vector<std::string> k1Texts(std::span<const std::string_view> texts) { return {texts.begin(), texts.end()}; }

}  // namespace

// The position in the list is the slot within a block, 0 to 31, which just fills the five bits the
// part's number has.
const std::vector<std::string>& singleNumberOptions() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out;
    for (int k = 0; k < 32; ++k) out.push_back(slotName(k));
    return out;
  }();
  return list;
}

const ParmSpan& zoneSpan() {
  static const ParmSpan span = ParmSpan::iso(Iso<float, std::string>::noteName("C-2", true), IntRange{0, 127});
  return span;
}

// The pieces count from the parameter's own byte, so one pack serves all eight parts: the part
// with index 3 uses bytes 38 and 46.
const PackIso& partModePack() {
  static const PackIso pack = PackIso::relSplit({std::begin(k1PartModePieces), std::end(k1PartModePieces)});
  return pack;
}

const Parms& multiPartParms() {
  static const Parms list = [] {
    // Number and block share one byte, number + 32 * block, the same numbering singleSlotDump uses
    // for locations. Slot 5 of block 1 is stored as 37.
    const Parms head{
        Parm::make(std::nullopt, {number}, 11, std::nullopt, IntRange{0, 4}, {}, std::nullopt, ParmSpan::opts(singleNumberOptions())),
        Parm::make(std::nullopt, {bank}, 11, std::nullopt, IntRange{5, 5}, {}, std::nullopt, ParmSpan::opts(k1Texts(blockNames))),
        Parm::make(std::nullopt, {zone, key, lo}, 19, std::nullopt, std::nullopt, {}, std::nullopt, zoneSpan()),
        Parm::make(std::nullopt, {zone, key, hi}, 27, std::nullopt, std::nullopt, {}, std::nullopt, zoneSpan()),
    };
    // Mode is kept out of the record tables because its two bits lie in different bytes, and the
    // pack does the reading and writing. "Mix" is 2, so bit 6 is clear in the first byte and set
    // in the second. The neighbours in both bytes stop at bit 5, which leaves bit 6 free.
    const Parms modeParm{
        Parm::make(std::nullopt, {mode}, 35, std::nullopt, std::nullopt, {}, partModePack(), ParmSpan::opts(k1Texts(k1PartModeTexts)))};
    // A step of one byte a part makes the eight values of a parameter adjacent: the numbers fill
    // bytes 11 to 18, and the low zones start at 19.
    return Parms::prefix({part}, Repeat{.count = 8, .bx = 1},
                         head << parmsFromRecords(k1PartOutRows) << modeParm << parmsFromRecords(k1PartTailRows));
  }();
  return list;
}

const Parms& multiParms() {
  static const Parms list = Parms{Parm::make(std::nullopt, {volume}, 10, std::nullopt, std::nullopt, {}, std::nullopt,
                                             ParmSpan::max(99, 1))}
                            << multiPartParms();
  return list;
}

// Multis are addressed after the 64 singles of the two blocks, hence the offset of 64.
// multiSlotDump counts the same way, so slot 5 is location 69.
const ByteTransform& multiLocation() {
  static const ByteTransform location = scratchLocation(scratchMulti(), 64);
  return location;
}

const ToMidiFn<Bytes>& multiToMidi() {
  static const ToMidiFn<Bytes> fn = oneDump(multiLocation());
  return fn;
}

// Takes the same location as the dump, so the multi that is selected is the one just written.
const ToMidiFn<Bytes>& multiProgramChange() {
  static const ToMidiFn<Bytes> fn = ToMidiFn<Bytes>::pgmChange(channel(), multiLocation());
  return fn;
}

// The dump has to come before the program change. The other way round, the instrument would select
// the memory before the new data is in it.
const ToMidiFn<Bytes>& multiSend() {
  static const ToMidiFn<Bytes> fn = multiToMidi() + multiProgramChange();
  return fn;
}

ToMidiFn<Bytes> multiSlotDump(int slot) { return oneDump(ByteTransform::const_({static_cast<std::uint8_t>((64 + slot) & 0x7F)})); }

// The parameter function ignores path, parameter and value, and returns the same full send that
// whole patches and names use. The body sent therefore already has to contain the edit.
const MidiTransform& multiMidiTransform() {
  static const MidiTransform transform = MidiTransform::single(
      k1MultiThrottle,
      K1MultiFn::patch(8, K1MultiFn::Param::ppv([](const SynthPath&, const Parm*, int) {
                         return std::optional<std::pair<ToMidiFn<Bytes>, int>>(std::make_pair(multiSend(), k1MultiPause));
                       }),
                       K1MultiFn::Whole::patch(multiSend(), k1MultiPause), K1MultiFn::Name::patch(multiSend(), k1MultiPause)));
  return transform;
}

// Bank writes send the slot dumps alone, with no program change, so storing a bank does not ask
// the instrument to switch multis.
const MidiTransform& multiBankMidiTransform() {
  static const MidiTransform transform = MidiTransform::single(
      0, K1MultiFn::bank(K1MultiFn::BankPatch::location(&multiSlotDump, k1MultiSlotPause)));
  return transform;
}

const SingleTrussRef& multiTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Multi", multiParms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(ByteTransform::bytes(8, multiBodyCount)),
          .toMidi = multiToMidi(),
          .name = nameIso(),
          .initURL = Rsrc::syx("k1-multi"),
          .valid = dumpValidity(oneDumpFunction, multiDumpCount),
      });
  return truss;
}

// Reading takes one message, skips its eight header bytes and cuts the rest into bodies of
// multiBodyCount bytes. The target block can be fixed here, unlike for the singles, because there
// is only one multi bank.
const SingleBankRef& multiBankTruss() {
  static const auto truss = std::make_shared<const SingleBankTruss>(
      multiTruss(), multiBankCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = blockDump(multiBlock),
          .fromMidi = FromMidiFn<BankBody>::singleMsg(ByteTransform::bytes(8, multiBankCount * multiBodyCount), multiBodyCount),
          .initURL = Rsrc::syx("k1-multi-bank"),
          .fileDataCount = multiBankDumpCount,
          .valid = dumpValidity(blockDumpFunction, multiBankDumpCount),
      });
  return truss;
}

}  // namespace Pellan::K1
