// The LA family's framing (model id 16, three address bytes), its value texts, and the system
// areas: the keyboards' 50 bytes at 10 00 00 and the D-110's master tune.

#include <cstddef>

#include "Velkor/LA/LA.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/ValidBundle.h"
#include "ZVAPI/Vocabulary/Miso.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Velkor::LA {

namespace {

using namespace zv::sp;
using zv::ParmRecord;
using zv::SpanRecord;

// The second argument shifts only the value shown: the byte runs 0-7 and reads 1-8, while the
// reverb level reads 0-7 as stored.
constexpr SpanRecord laSysReverbTime = zv::maxRecord(7, 1);
constexpr SpanRecord laSysReverbLevel = zv::maxRecord(7);
constexpr SpanRecord laSysReserve = zv::maxRecord(32);
constexpr SpanRecord laSysChannel = zv::optsRecord(laChannelTexts);

// The tune row has to stay first, because d110SystemWerk takes the front of the list that begins
// with these rows.
constexpr ParmRecord laSysHead[] = {
    {.path = {tune}, .b = 0, .span = zv::isoFRecord(&laMasterTuneIso, 127)},
    {.path = {reverb, type}, .b = 1, .span = zv::optsRecord(laReverbTypeTexts)},
    {.path = {reverb, zv::sp::time}, .b = 2, .span = laSysReverbTime},
    {.path = {reverb, level}, .b = 3, .span = laSysReverbLevel},
};
/// Part 1's block; parts 2-8 follow one byte further each.
constexpr ParmRecord laSysPart[] = {
    {.path = {reserve}, .b = 4, .span = laSysReserve},
    {.path = {channel}, .b = 13, .span = laSysChannel},
};
// The rhythm part holds the ninth byte of each run: 4 + 8 = 12 for the reserve, 13 + 8 = 21 for
// the channel. Its path has a word in place of a part index, so the repeat over eight parts cannot
// make these rows.
constexpr ParmRecord laSysRhythm[] = {
    {.path = {part, rhythm, reserve}, .b = 12, .span = laSysReserve},
    {.path = {part, rhythm, channel}, .b = 21, .span = laSysChannel},
};
// Over eight parts the levels fill bytes 33-40 and the pans 42-49, and 49 is the last byte
// laSystemSize covers. Byte 41 between them is the rhythm part's level.
constexpr ParmRecord laSysPartMix[] = {
    {.path = {level}, .b = 33, .span = zv::maxRecord(100)},
    {.path = {pan}, .b = 42, .span = zv::maxRecord(14, -7)},
};
/// The keyboards' system: bytes 00-31 hex of 10 00 00.
constexpr zv::VelkorAddress laSystemSize(0x32);

constexpr ParmRecord laSysRhythmMix[] = {{.path = {part, rhythm, level}, .b = 41, .span = zv::maxRecord(100)}};

}  // namespace

// Built on the first call, so the other function-local statics that start from it do not depend on
// the order in which files are initialised.
const zv::VelkorSysexTrussWerk& laSysexWerk() {
  static const zv::VelkorSysexTrussWerk werk({0x16}, 3);
  return werk;
}

// Byte 64 lies in the last run: 434.2 + 29 × 0.2 = 440.0 Hz. The rounding matters in the middle
// run, where a step is 5 / 26, about 0.19 Hz, and not an even 0.2.
const zv::Iso<float, float>& laMasterTuneIso() {
  // Three straight runs; the middle one climbs 5 Hz over 26 steps.
  static const zv::Iso<float, float> iso = zv::Miso::piecewise(
                                               {{0, 427.4f}, {7, 428.8f}, {8, 429.0f}, {34, 434.0f}, {35, 434.2f}, {127, 452.6f}}) >>
                                           zv::Miso::round(1);
  return iso;
}

const zv::Iso<float, std::string>& laKeyNoteIso() {
  static const zv::Iso<float, std::string> iso = zv::Miso::noteName("C-1");
  return iso;
}

// Counts from C2 where laKeyNoteIso counts from C-1, so the same stored number reads three octaves
// higher here. The two cannot stand in for each other.
const zv::Iso<float, std::string>& laSplitNoteIso() {
  static const zv::Iso<float, std::string> iso = zv::Miso::noteName("C2");
  return iso;
}

const zv::Parms& laSystemParms() {
  // The repeat moves each part on by one byte: the third part, index 2, has its reserve at 4 + 2 =
  // 6 and its channel at 13 + 2 = 15.
  static const zv::Parms list = zv::parmsFromRecords(laSysHead)
                                << zv::Parms::prefix({part}, zv::Repeat{.count = 8, .bx = 1}, zv::parmsFromRecords(laSysPart))
                                << zv::parmsFromRecords(laSysRhythm);
  return list;
}

const zv::Parms& laKeyboardSystemParms() {
  static const zv::Parms list = laSystemParms()
                                << zv::Parms::prefix({part}, zv::Repeat{.count = 8, .bx = 1}, zv::parmsFromRecords(laSysPartMix))
                                << zv::parmsFromRecords(laSysRhythmMix);
  return list;
}

zv::SynthPathInts laRandomReserves() {
  using namespace zv::sp;
  constexpr int partials = 32;
  // One deal into nine shares, since all parts draw on the same 32 partials; nine separate draws
  // of 0-32 could ask for as many as 288.
  const auto dealt = zv::randomDeal(partials, 9);
  zv::SynthPathInts out;
  for (int n = 0; n < 8; ++n) out.set({part, i(n), reserve}, dealt[static_cast<std::size_t>(n)]);
  // The ninth share goes to the rhythm part, which is not reached by the index loop.
  out.set({part, rhythm, reserve}, dealt[8]);
  return out;
}

const zv::VelkorSinglePatchTrussWerk& laSystemWerk() {
  // The system's own data set, or the system among the rest of a keyboard's memory: its bytes
  // from the start of the first data set to the system.
  static const zv::VelkorSinglePatchTrussWerk werk = laSysexWerk().singlePatchWerk(
      "System", laKeyboardSystemParms(),
      {.size = laSystemSize,
       .start = laSystemStart,
       .initURL = Rsrc::syx("d10-system"),
       .randomize = &laRandomReserves,
       .parse = zv::FromMidiFn<zv::Bytes>::fn([](const zv::MidiMessages& messages) {
         const auto offset = static_cast<std::size_t>(laSysexWerk().parseOffset);
         zv::Bytes all;
         for (const auto& m : laMemoryAreaMessages(messages, LAMemoryArea::system)) {
           const zv::Bytes b = m.bytes();
           // Whole messages are joined, framing included, which is why the copy below starts at
           // the parse offset and not at zero.
           all.insert(all.end(), b.begin(), b.end());
         }
         // Sized and zeroed before the copy, so the result has 50 bytes whatever arrives: a short
         // dump leaves zeros at the end, no messages at all give 50 zeros, and bytes past the
         // fiftieth are not read.
         zv::Bytes out(static_cast<std::size_t>(laSystemSize.intValue()), 0);
         for (std::size_t k = 0; k < out.size(); ++k) {
           if (offset + k < all.size()) out[k] = all[offset + k];
         }
         return out;
       }),
       .valid = laMemoryDumpValidity(zv::ValidBundle::sizes({laSystemSize.intValue() + 10}), LAMemoryArea::system, laSystemSize)});
  return werk;
}

const zv::VelkorSinglePatchTrussWerk& d110SystemWerk() {
  // A list of one row and a size of one byte: of the shared system parameters just the tune at
  // byte 0 is kept, at the same start address as the keyboards' system.
  static const zv::VelkorSinglePatchTrussWerk werk = laSysexWerk().singlePatchWerk(
      "System", zv::Parms{laSystemParms().front()}, {.size = zv::VelkorAddress(0x01), .start = laSystemStart});
  return werk;
}

}  // namespace Velkor::LA
