// The JD-800 voice's common block: the name, level, key ranges, bend, solo and portamento, the
// tones' switches, the equaliser, key mode and MIDI. Records only; the runtime list is made
// from them once, on first use.

#include <string_view>

#include "Velkor/JD800/JD800.h"
#include "Velkor/JD800Shared.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Miso.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::JD800 {
namespace {

using namespace zv;
using namespace zv::sp;

// Describes the first 50 bytes of a voice as constexpr records, each tying a path to a byte and,
// for the tone switches, to one bit of it. voiceCommonParms joins three groups of records into one
// list, with the key range written once and repeated for the four tones. voiceCommonWerk takes
// that list together with the block's size, the place of the name and the values fixed for a
// random voice. The note names reach the records as function pointers, so the tables stay constant
// while the texts are built on first use.
constexpr std::string_view portaModes[] = {"Normal", "Legato"};
constexpr std::string_view eqLowFreqs[] = {"200", "400Hz"};
constexpr std::string_view eqMidFreqs[] = {"200", "250", "315", "400",  "500", "630", "800", "1k",  "1.25k",
                                           "1.6k", "2k", "2.5k", "3.15k", "4k", "5k", "6.3k", "8kHz"};
constexpr std::string_view eqMidQs[] = {"0.5", "1.0", "2.0", "4.0", "9.0"};
constexpr std::string_view eqHighFreqs[] = {"4k", "8kHz"};
constexpr std::string_view keyModes[] = {"Whole", "Split", "Dual"};
constexpr std::string_view holds[] = {"Upper", "Lower", "Both"};

// With 17 texts the last one, 8kHz, sits at index 16. The check covers the number of texts, not
// their order.
static_assert(std::size(eqMidFreqs) == 17);

constexpr SpanRecord onOff = maxRecord(1);
// Stored 0 to 30, shown with 15 taken off: a stored 15 is a gain of 0.
constexpr SpanRecord commonEqGain = maxRecord(30, -15);
// Holds the address of noteIso, not its result; a call here could not be part of a constexpr
// record.
constexpr SpanRecord keyName = isoSRecord(&noteIso, 127);

constexpr ParmRecord levelRecord[] = {{.path = {level}, .b = 16, .span = maxRecord(100)}};
// Tone n's range at 17 + 2n and 18 + 2n.
constexpr ParmRecord keyRange[] = {
    {.path = {key, lo}, .b = 17, .span = keyName},
    {.path = {key, hi}, .b = 18, .span = keyName},
};
// These offsets count from the start of the block and the paths are complete, so this group must
// stay outside the repeat that spreads keyRange. It starts at 25 because tone 3's range ends at 18
// + 2 * 3 = 24. The qualifier in sp::time keeps the path word apart from the C library's time
// function.
constexpr ParmRecord middle[] = {
    {.path = {bend, down}, .b = 25, .span = maxRecord(48)},
    {.path = {bend, up}, .b = 26, .span = maxRecord(12)},
    {.path = {aftertouch, bend}, .b = 27, .span = maxRecord(26)},
    {.path = {solo}, .b = 28, .span = onOff},
    {.path = {solo, legato}, .b = 29, .span = onOff},
    {.path = {porta}, .b = 30, .span = onOff},
    {.path = {porta, mode}, .b = 31, .span = optsRecord(portaModes)},
    {.path = {porta, sp::time}, .b = 32, .span = maxRecord(100)},
    // Four switches a byte, tone 0 in bit 0.
    {.path = {tone, i(0), on}, .b = 33, .bitLo = 0, .span = onOff},
    {.path = {tone, i(1), on}, .b = 33, .bitLo = 1, .span = onOff},
    {.path = {tone, i(2), on}, .b = 33, .bitLo = 2, .span = onOff},
    {.path = {tone, i(3), on}, .b = 33, .bitLo = 3, .span = onOff},
    {.path = {tone, i(0), active}, .b = 34, .bitLo = 0, .span = onOff},
    {.path = {tone, i(1), active}, .b = 34, .bitLo = 1, .span = onOff},
    {.path = {tone, i(2), active}, .b = 34, .bitLo = 2, .span = onOff},
    {.path = {tone, i(3), active}, .b = 34, .bitLo = 3, .span = onOff},
    {.path = {lo, freq}, .b = 35, .span = optsRecord(eqLowFreqs)},
    {.path = {lo, gain}, .b = 36, .span = commonEqGain},
    {.path = {mid, freq}, .b = 37, .span = optsRecord(eqMidFreqs)},
    {.path = {mid, q}, .b = 38, .span = optsRecord(eqMidQs)},
    {.path = {mid, gain}, .b = 39, .span = commonEqGain},
    {.path = {hi, freq}, .b = 40, .span = optsRecord(eqHighFreqs)},
    {.path = {hi, gain}, .b = 41, .span = commonEqGain},
    {.path = {key, mode}, .b = 42, .span = optsRecord(keyModes)},
    {.path = {split, pt}, .b = 43, .span = isoSRecord(&splitPointIso, 85)},
    {.path = {channel, lo}, .b = 44, .span = maxRecord(15, 1)},
    {.path = {channel, hi}, .b = 45, .span = maxRecord(15, 1)},
    {.path = {pgmChange, lo}, .b = 46, .span = rngRecord(0, 127, 1)},
    {.path = {pgmChange, hi}, .b = 47, .span = rngRecord(0, 127, 1)},
    {.path = {hold}, .b = 48, .span = optsRecord(holds)},
};

}  // namespace

const TextIso& noteIso() {
  static const TextIso iso = Miso::noteName("C-1");
  return iso;
}

// The 24 is added before the note is named, so a stored 0 reads as note 24 and the top value, 85,
// as note 109.
const TextIso& splitPointIso() {
  // The lowest split point is two octaves up.
  static const TextIso iso = Miso::a(24) >> noteIso();
  return iso;
}

const OptionMap& portaModeOptions() {
  static const OptionMap map = jd800MakeOptions(portaModes);
  return map;
}

const OptionMap& eqLowFreqOptions() {
  static const OptionMap map = jd800MakeOptions(eqLowFreqs);
  return map;
}

const OptionMap& eqMidFreqOptions() {
  static const OptionMap map = jd800MakeOptions(eqMidFreqs);
  return map;
}

const OptionMap& eqMidQOptions() {
  static const OptionMap map = jd800MakeOptions(eqMidQs);
  return map;
}

const OptionMap& eqHighFreqOptions() {
  static const OptionMap map = jd800MakeOptions(eqHighFreqs);
  return map;
}

// The repeat puts the tone's number into the path and moves the byte by 2 per tone: tone 2's upper
// key is tone/2/key/hi at byte 18 + 2 * 2 = 22.
const Parms& voiceCommonParms() {
  static const Parms list = parmsFromRecords(levelRecord) << Parms::prefix({tone}, Repeat{.count = 4, .bx = 2}, parmsFromRecords(keyRange))
                                                           << parmsFromRecords(middle);
  return list;
}

// Gives full level and, for each tone, its on switch and the whole key range, 0 to 127. Left to
// chance, a tone could be off or have its low key above its high one.
SynthPathInts voiceCommonRandomize() {
  SynthPathInts values{{{level}, 100}};
  for (int n = 0; n < 4; ++n) {
    values.set({tone, i(n), on}, 1);
    values.set({tone, i(n), key, lo}, 0);
    values.set({tone, i(n), key, hi}, 127);
  }
  return values;
}

const SingleWerkRef& voiceCommonWerk() {
  // The size 0x32 is 50 bytes, which is also where the voice map starts the effects block and what
  // commonSize says for part voices; the three have to change together. The name fills bytes 0 to
  // 15, right below the level at 16.
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(sysexWerk().singlePatchWerk(
      "Voice Common", voiceCommonParms(),
      {.size = VelkorAddress(0x32), .start = VelkorAddress(0), .name = NamePackIso::basic({0, 16}), .randomize = &voiceCommonRandomize}));
  return werk;
}

}  // namespace Velkor::JD800
