// The JD-990 voice's common block: 118 bytes from the name on; level, pan, the tones' switches,
// key and velocity ranges, solo and portamento, the equaliser and the whole effect chain.
// Records only; the runtime list is made from them once, on first use.

#include <string_view>

#include "Velkor/JD800/JD800.h"
#include "Velkor/JD990/JD990.h"
#include "Velkor/JD990/JD990Records.h"
#include "Velkor/VelkorRsrcFolder.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::JD990 {
namespace {

using namespace zv;
using namespace zv::sp;
using namespace records;

// The names stand here without numbers, so a name's place in its list is what ties it to a stored
// value: "Last" is 0 and "Loudest" is 1. Reordering a list, or inserting a name, changes what
// stored voices show.
constexpr std::string_view priorities[] = {"Last", "Loudest"};
constexpr std::string_view portaTypes[] = {"Time", "Rate"};
constexpr std::string_view soloSyncs[] = {"Off", "A", "B", "C", "D"};
constexpr std::string_view veloRanges[] = {"All", "Low", "High"};
// The labels are not the stored values: "-1" is in place 0, "0" in place 1 and "+1" in place 2.
constexpr std::string_view octaves[] = {"-1", "0", "+1"};

constexpr SpanRecord commonOnOff = maxRecord(1);

// The name fills 0x00 to 0x0F, so the records begin at 0x10. A record whose span is sharedList is
// not complete by itself: withSharedOptions fills it in later, found by its path. A new sharedList
// record therefore needs an entry in sharedOptions too; the two structure paths are the exception
// and are matched separately.
constexpr ParmRecord head[] = {
    {.path = {level}, .b = 0x10, .span = hundred},
    {.path = {pan}, .b = 0x11, .span = bipolar},
    {.path = {analogFeel}, .b = 0x12, .span = hundred},
    {.path = {priority}, .b = 0x13, .span = optsRecord(priorities)},
    {.path = {bend, down}, .b = 0x14, .span = maxRecord(48)},
    {.path = {bend, up}, .b = 0x15, .span = maxRecord(12)},
    {.path = {ctrl, src, i(0)}, .b = 0x16, .span = sharedList},
    {.path = {ctrl, src, i(1)}, .b = 0x17, .span = sharedList},
    // Four switches a byte, tone 0 in bit 0.
    {.path = {tone, i(0), on}, .b = 0x18, .bitLo = 0, .span = commonOnOff},
    {.path = {tone, i(1), on}, .b = 0x18, .bitLo = 1, .span = commonOnOff},
    {.path = {tone, i(2), on}, .b = 0x18, .bitLo = 2, .span = commonOnOff},
    {.path = {tone, i(3), on}, .b = 0x18, .bitLo = 3, .span = commonOnOff},
    {.path = {tone, i(0), active}, .b = 0x19, .bitLo = 0, .span = commonOnOff},
    {.path = {tone, i(1), active}, .b = 0x19, .bitLo = 1, .span = commonOnOff},
    {.path = {tone, i(2), active}, .b = 0x19, .bitLo = 2, .span = commonOnOff},
    {.path = {tone, i(3), active}, .b = 0x19, .bitLo = 3, .span = commonOnOff},
    {.path = {porta}, .b = 0x1A, .span = commonOnOff},
    {.path = {porta, mode}, .b = 0x1B, .span = sharedList},
    {.path = {porta, type}, .b = 0x1C, .span = optsRecord(portaTypes)},
    {.path = {porta, sp::time}, .b = 0x1D, .span = hundred},
    {.path = {solo}, .b = 0x1E, .span = commonOnOff},
    {.path = {solo, legato}, .b = 0x1F, .span = commonOnOff},
    {.path = {solo, sp::sync}, .b = 0x20, .span = optsRecord(soloSyncs)},
    {.path = {lo, freq}, .b = 0x21, .span = sharedList},
    {.path = {lo, gain}, .b = 0x22, .span = eqGain},
    {.path = {mid, freq}, .b = 0x23, .span = sharedList},
    {.path = {mid, q}, .b = 0x24, .span = sharedList},
    {.path = {mid, gain}, .b = 0x25, .span = eqGain},
    {.path = {hi, freq}, .b = 0x26, .span = sharedList},
    {.path = {hi, gain}, .b = 0x27, .span = eqGain},
    {.path = {structure, i(0)}, .b = 0x28, .span = sharedList},
    {.path = {structure, i(1)}, .b = 0x29, .span = sharedList},
};
// Tone n's key range at 0x2A + n and 0x2E + n.
constexpr ParmRecord keyRange[] = {
    {.path = {key, lo}, .b = 0x2A, .span = isoSRecord(&jd990NoteNameIso, 127)},
    {.path = {key, hi}, .b = 0x2E, .span = isoSRecord(&jd990NoteNameIso, 127)},
};
// The path is empty because repeated supplies the whole of it: under the prefix velo/range, copy n
// becomes velo/range/n at 0x32 + n. Tone 3 lands on 0x35, just before the velocity points at 0x36.
constexpr ParmRecord veloRange[] = {{.b = 0x32, .span = optsRecord(veloRanges)}};
// One byte per tone, 0x36 to 0x39. The range starts at 1, so 0 is outside it.
constexpr ParmRecord veloPoint[] = {{.b = 0x36, .span = rngRecord(1, 127)}};
// Both ends are noValue, so this record states no limits of its own. Its four copies fill 0x3A to
// 0x3D, and the effects begin at 0x3E.
constexpr ParmRecord veloFade[] = {{.b = 0x3A, .span = rngRecord(noValue, noValue)}};

// The tables are cut by address, not by path: the balance is addressed as fx/1, yet its byte comes
// before group A's own and so it belongs to this table.
constexpr ParmRecord fxA[] = {
    {.path = {fx, i(1), balance}, .b = 0x3E, .span = hundred},
    {.path = {fx, ctrl, src, i(0)}, .b = 0x3F, .span = sharedList},
    {.path = {fx, ctrl, dest, i(0)}, .b = 0x40, .span = sharedList},
    {.path = {fx, ctrl, depth, i(0)}, .b = 0x41, .span = bipolar},
    {.path = {fx, ctrl, src, i(1)}, .b = 0x42, .span = sharedList},
    {.path = {fx, ctrl, dest, i(1)}, .b = 0x43, .span = sharedList},
    {.path = {fx, ctrl, depth, i(1)}, .b = 0x44, .span = bipolar},
    {.path = {fx, i(0), seq}, .b = 0x45, .span = sharedList},
};
// Group A's four position switches from 0x46.
constexpr ParmRecord fxAPart[] = {{.path = {on}, .b = 0x46, .span = commonOnOff}};
// Picks up after the four switches of fxAPart, which take 0x46 to 0x49; a fifth copy there would
// run into the distortion type at 0x4A.
constexpr ParmRecord fxAEffects[] = {
    {.path = {dist, type}, .b = 0x4A, .span = sharedList},
    {.path = {dist, drive}, .b = 0x4B, .span = hundred},
    {.path = {dist, level}, .b = 0x4C, .span = hundred},
    {.path = {phase, freq}, .b = 0x4D, .span = isoSRecord(&jd990PhaserFreqIso, 99)},
    {.path = {phase, rate}, .b = 0x4E, .span = isoSRecord(&jd990ChorusRateIso, 99)},
    {.path = {phase, depth}, .b = 0x4F, .span = hundred},
    {.path = {phase, reson}, .b = 0x50, .span = hundred},
    {.path = {phase, mix}, .b = 0x51, .span = hundred},
};

// The six spectrum bands from 0x52.
constexpr ParmRecord spectralBand[] = {{.b = 0x52, .span = eqGain}};
// A delay time runs to 255, more than one seven-bit data byte can hold, so it is split over two:
// the mid time takes 0x65 and 0x66, and its level follows at 0x67. The octave at 0x75 closes the
// table because of its address, so jd990VoiceFxParmsB carries it along with the effects.
constexpr ParmRecord fxBHead[] = {
    {.path = {spectral, skirt}, .b = 0x58, .span = maxRecord(4, 1)},
    {.path = {extra, sens}, .b = 0x59, .span = hundred},
    {.path = {extra, mix}, .b = 0x5A, .span = hundred},
    {.path = {fx, i(1), seq}, .b = 0x5B, .span = sharedList},
    {.path = {fx, i(1), part, i(0), on}, .b = 0x5C, .span = commonOnOff},
    {.path = {fx, i(1), part, i(1), on}, .b = 0x5D, .span = commonOnOff},
    {.path = {fx, i(1), part, i(2), on}, .b = 0x5E, .span = commonOnOff},
    {.path = {chorus, rate}, .b = 0x5F, .span = isoSRecord(&jd990ChorusRateIso, 99)},
    {.path = {chorus, depth}, .b = 0x60, .span = hundred},
    {.path = {chorus, delay}, .b = 0x61, .span = isoSRecord(&jd990ChorusDelayIso, 99)},
    {.path = {chorus, feedback}, .b = 0x62, .span = isoSRecord(&jd990FeedbackIso, 98)},
    {.path = {chorus, level}, .b = 0x63, .span = hundred},
    {.path = {delay, mode}, .b = 0x64, .span = sharedList},
    {.path = {delay, mid, sp::time}, .b = 0x65, .span = isoSRecord(&jd990DelayTimeIso, 255), .pack = split},
    {.path = {delay, mid, level}, .b = 0x67, .span = hundred},
    {.path = {delay, left, sp::time}, .b = 0x68, .span = isoSRecord(&jd990DelayTimeIso, 255), .pack = split},
    {.path = {delay, left, level}, .b = 0x6A, .span = hundred},
    {.path = {delay, right, sp::time}, .b = 0x6B, .span = isoSRecord(&jd990DelayTimeIso, 255), .pack = split},
    {.path = {delay, right, level}, .b = 0x6D, .span = hundred},
    {.path = {delay, feedback}, .b = 0x6E, .span = isoSRecord(&jd990FeedbackIso, 98)},
    {.path = {reverb, type}, .b = 0x6F, .span = sharedList},
    {.path = {reverb, pre}, .b = 0x70, .span = maxRecord(120)},
    {.path = {reverb, early}, .b = 0x71, .span = hundred},
    {.path = {reverb, hi, cutoff}, .b = 0x72, .span = sharedList},
    {.path = {reverb, sp::time}, .b = 0x73, .span = isoSRecord(&jd990ReverbTimeIso, 100)},
    {.path = {reverb, level}, .b = 0x74, .span = hundred},
    {.path = {octave}, .b = 0x75, .span = optsRecord(octaves)},
};

// Entries are tied to parameters by path alone. When a path changes in a record table it must
// change here too, or the parameter is left without its options. One option list may serve several
// paths, as jd990CtrlSrcOptions does for four.
constexpr SharedOptions sharedOptions[] = {
    {{ctrl, src, i(0)}, &jd990CtrlSrcOptions},
    {{ctrl, src, i(1)}, &jd990CtrlSrcOptions},
    {{porta, mode}, &JD800::portaModeOptions},
    {{lo, freq}, &JD800::eqLowFreqOptions},
    {{mid, freq}, &JD800::eqMidFreqOptions},
    {{mid, q}, &JD800::eqMidQOptions},
    {{hi, freq}, &JD800::eqHighFreqOptions},
    {{fx, ctrl, src, i(0)}, &jd990CtrlSrcOptions},
    {{fx, ctrl, dest, i(0)}, &jd990FxCtrlDestOptions},
    {{fx, ctrl, src, i(1)}, &jd990CtrlSrcOptions},
    {{fx, ctrl, dest, i(1)}, &jd990FxCtrlDestOptions},
    {{fx, i(0), seq}, &JD800::fxAOrderOptions},
    {{dist, type}, &JD800::distTypeOptions},
    {{fx, i(1), seq}, &JD800::fxBOrderOptions},
    {{delay, mode}, &jd990DelayModeOptions},
    {{reverb, type}, &JD800::reverbTypeOptions},
    {{reverb, hi, cutoff}, &JD800::reverbHFCutoffOptions},
};

/// The list with the shared option lists and the structure pictures in place.
Parms withSharedOptions(Parms list) {
  // The list came in by value, so the loop edits this function's own copy in place and the
  // caller's list stays as it was.
  for (Parm& p : list) {
    applySharedOptions(p, sharedOptions);
    // Matches structure/0 and structure/1, whose whole span is replaced by pictures. Testing the
    // size first also keeps path[0] from being read on an empty path.
    if (p.path.size() == 2 && p.path[0] == structure) p.span = ParmSpan::options(jd990StructImageOptions(), rsrcFolder());
  }
  return list;
}

// Copy n gets n added to the prefix and, through bx = 1, to the byte. With the prefix tone and the
// keyRange records, copy 2 gives tone/2/key/lo at 0x2C and tone/2/key/hi at 0x30. The copies
// interleave without meeting because the two records lie four bytes apart, as many as there are
// copies.
Parms repeated(const SynthPath& prefix, int count, std::span<const ParmRecord> records) {
  return Parms::prefix(prefix, Repeat{.count = count, .bx = 1}, parmsFromRecords(records));
}

}  // namespace

const Parms& jd990VoiceFxParmsA() {
  // The three parts are joined before withSharedOptions runs, so one pass reaches fx/0/seq in the
  // first part and dist/type in the last. The 20 parameters run in address order from 0x3E to
  // 0x51.
  static const Parms list =
      withSharedOptions(parmsFromRecords(fxA) << repeated({fx, i(0), part}, 4, fxAPart) << parmsFromRecords(fxAEffects));
  return list;
}

const Parms& jd990VoiceFxParmsB() {
  // The six bands go first to keep address order: they end at 0x57 and the skirt follows at 0x58.
  static const Parms list = withSharedOptions(repeated({spectral}, 6, spectralBand) << parmsFromRecords(fxBHead));
  return list;
}

const Parms& jd990VoiceCommonParms() {
  // The call to withSharedOptions closes before the two effect lists are appended, since they went
  // through it in their own functions. Appending them last keeps the whole list in address order.
  static const Parms list = withSharedOptions(parmsFromRecords(head) << repeated({tone}, 4, keyRange) << repeated({velo, range}, 4, veloRange)
                                                                     << repeated({velo, pt}, 4, veloPoint) << repeated({velo, fade}, 4, veloFade))
                            << jd990VoiceFxParmsA() << jd990VoiceFxParmsB();
  return list;
}

// The values are fixed, not drawn: the tone is switched on, covers keys 0 to 127 and takes
// velocity range 0, "All", so neither key nor velocity range shuts it out. The tone's active
// switch is not touched.
void jd990VoiceCommonRandomizeTone(int n, SynthPathInts& values) {
  values.set({tone, i(n), on}, 1);
  values.set({velo, range, i(n)}, 0);
  values.set({velo, pt, i(n)}, 64);
  values.set({velo, fade, i(n)}, 0);
  values.set({tone, i(n), key, lo}, 0);
  values.set({tone, i(n), key, hi}, 127);
}

// Gives 26 values: level and pan, then six for each of the four tones. Parameters outside these,
// such as the effects, get no value here.
SynthPathInts jd990VoiceCommonRandomize() {
  SynthPathInts values{{{level}, 100}, {{pan}, 50}};
  for (int n = 0; n < 4; ++n) jd990VoiceCommonRandomizeTone(n, values);
  return values;
}

const SingleWerkRef& jd990VoiceCommonWerk() {
  // The size, 0x76, is one past the last parameter at 0x75. jd990VoiceMap puts the first tone at
  // that same number, so the two must change together. The randomizer is passed as a function, so
  // it does not run while the werk is built.
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(jd990SysexWerk().singlePatchWerk(
      "Voice Common", jd990VoiceCommonParms(),
      {.size = VelkorAddress(0x76), .start = VelkorAddress(0), .name = NamePackIso::basic({0, 16}), .randomize = &jd990VoiceCommonRandomize}));
  return werk;
}

}  // namespace Velkor::JD990
