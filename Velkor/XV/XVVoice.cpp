// The XV voice: the common and tone block builders with what a randomized block keeps, the
// output lists of the XV-3080 and XV-5080, and the XV-5080's voice and 128-voice bank.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Velkor/Rsrc.h"
#include "Velkor/XV/XV.h"
#include "Velkor/XV/XVModels.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::XV {
namespace {

using namespace zv;
using namespace zv::sp;

// Builds a voice from the inside out: a parameter list becomes a single-patch werk, those are
// placed by address in a multi-patch werk, and that is repeated in a bank. Each model's list is an
// earlier list with its own output assignment appended, so one set of builder functions takes any
// model's list. Shared lists and werks are function-local statics, made on first use, which
// settles the order in which they depend on each other. Random draws include both of their limits.
int between(int lo, int hi) { return lo + static_cast<int>(randomUniform(static_cast<std::uint32_t>(hi - lo + 1))); }

// The XV3080 members further down call this as XV::byteParm; the unnamed namespace allows that
// within the same source file.
Parm byteParm(SynthPath path, int b, ParmSpan span) {
  return Parm::make(std::nullopt, std::move(path), b, std::nullopt, std::nullopt, {}, std::nullopt, std::move(span));
}

/// The fixed values of `fixed` at the paths a list has. A value at a path the block lacks
/// would travel with the random values and land nowhere, or somewhere it does not belong.
std::function<SynthPathInts()> keptFor(const Parms& parms, SynthPathInts (*fixed)()) {
  // The paths are copied into a shared set, so the returned function doesn't need `parms` to stay
  // alive, and copies of the function share one set.
  const std::vector<SynthPath> paths = parms.paths();
  const auto known = std::make_shared<const std::set<SynthPath>>(paths.begin(), paths.end());
  return [known, fixed] {
    // Called anew for each randomize, so the random entries differ from one call to the next.
    const SynthPathInts all = fixed();
    SynthPathInts kept;
    for (const auto& path : all.keys()) {
      if (known->contains(path)) kept.set(path, all[path]);
    }
    return kept;
  };
}

SingleWerkRef shared(VelkorSinglePatchTrussWerk werk) { return std::make_shared<const VelkorSinglePatchTrussWerk>(std::move(werk)); }

// The position of a label is its stored value. 14 includes "Tone" at 13, while 13 stops at "8".
// `count` must not exceed 14, the length of the array.
OptionMap outs(int count) {
  static const char* const labels[] = {"MFX", "A", "B", "C", "D", "1", "2", "3", "4", "5", "6", "7", "8", "Tone"};
  OptionMap out;
  for (int k = 0; k < count; ++k) out.emplace(k, labels[k]);
  return out;
}

}  // namespace

// ---- Blocks ----

SynthPathInts xvVoiceCommonRandomize() {
  // Nothing here is random: a randomized voice gets neutral common settings, so its variety comes
  // from the tones. Output 13 is the "Tone" entry of the output lists.
  SynthPathInts values{{{tone, type}, 0}, {{level}, 127}, {{pan}, 64}, {{out, assign}, 13}};
  for (const auto& path : {SynthPath{coarse}, SynthPath{fine}, SynthPath{octave, shift}, SynthPath{cutoff}, SynthPath{reson},
                           SynthPath{attack}, SynthPath{release}, SynthPath{velo}}) {
    // 64 is the centre, displayed as 0 by the spans with an offset of -64.
    values.set(path, 64);
  }
  for (int n = 0; n < 4; ++n) {
    const SynthPath row{mtrx, ctrl, i(n)};
    // Source 0 and destination 0 both mean "Off", and amount 64 is zero depth, so the control
    // matrix has no effect.
    values.set(row + SynthPath{src}, 0);
    for (int m = 0; m < 4; ++m) {
      values.set(row + SynthPath{dest, i(m)}, 0);
      values.set(row + SynthPath{amt, i(m)}, 64);
    }
  }
  return values;
}

// Random values stay in narrow bands around a usable setting: pan 54 to 74 is 10 either side of
// centre, and coarse 57 to 71 is 7 either side. Output 0 or 1 means "MFX" or "A". The first amp
// stage goes to level 127 in a time of at most 30, while the later stages vary more widely.
SynthPathInts xvVoiceToneRandomize() {
  SynthPathInts values{
      {{wave, group}, 0},
      {{wave, group, id}, 1},
      {{wave, number, i(0)}, between(1, 651)},
      {{wave, number, i(1)}, 0},
      {{delay, mode}, 0},
      {{delay, sp::time}, 0},
      {{level}, 127},
      {{pan}, between(54, 74)},
      {{out, assign}, between(0, 1)},
      {{dry}, 127},
      {{coarse}, between(57, 71)},
      {{fine}, between(57, 71)},
      {{sp::random, pitch}, 0},
      {{pitch, keyTrk}, 74},
      {{pitch, env, depth}, 64},
      {{velo, fade, depth}, 0},
      {{velo, range, lo}, 1},
      {{velo, range, hi}, 127},
      {{key, range, lo}, 0},
      {{key, range, hi}, 127},
      {{filter, env, depth}, between(64, 80)},
      {{amp, env, velo}, between(54, 127)},
      {{amp, env, velo, sp::time, i(0)}, 64},
      {{amp, env, velo, sp::time, i(3)}, 64},
      {{amp, env, sp::time, i(0)}, between(0, 30)},
      {{amp, env, sp::time, i(1)}, between(30, 40)},
      {{amp, env, sp::time, i(2)}, between(20, 80)},
      {{amp, env, sp::time, i(3)}, between(0, 80)},
      {{amp, env, level, i(0)}, 127},
      {{amp, env, level, i(1)}, between(30, 127)},
      {{amp, env, level, i(2)}, between(30, 127)},
      {{lfo, i(0), pitch}, between(54, 84)},
      {{lfo, i(1), pitch}, between(54, 84)},
      {{bias, level}, 64},
  };
  return values;
}

// The size covers the whole list: the name fills bytes 0 to 11, and four matrix rows of 9 bytes
// from 0x2B end at 0x4E, so 0x4F bytes in all. A list that grows past that needs a larger size.
SingleWerkRef xvVoiceCommonWerk(const Parms& parms) {
  return shared(sysexWerk().singlePatchWerk("Voice Common", parms,
                                            {.size = VelkorAddress(0x4F),
                                             .start = VelkorAddress(0),
                                             .name = NamePackIso::basic({0, 12}),
                                             .randomize = keptFor(parms, &xvVoiceCommonRandomize)}));
}

// The start is the address of the first tone. The size stays below the 0x200 step between tones,
// so neighbouring blocks don't overlap.
SingleWerkRef xvVoiceToneWerk(const Parms& parms) {
  return shared(sysexWerk().singlePatchWerk(
      "Voice Tone", parms,
      {.size = VelkorAddress(0x0109), .start = VelkorAddress(0x2000), .randomize = keptFor(parms, &xvVoiceToneRandomize)}));
}

// ---- The XV-5080 ----

const OptionMap& xv5080VoiceOutOptions() {
  static const OptionMap map = outs(14);
  return map;
}

const OptionMap& xv5080ToneOutOptions() {
  // One entry fewer than the voice's list: a tone has no "Tone" output to defer to.
  static const OptionMap map = outs(13);
  return map;
}

const Parms& xv5080VoiceCommonParms() {
  // The appended entry has the same path and byte as the one in the XV-3080 list and differs in
  // its options.
  static const Parms list = XV3080::voiceCommonParms() << Parms{byteParm({out, assign}, 0x27, ParmSpan::options(xv5080VoiceOutOptions()))};
  return list;
}

const Parms& xv5080VoiceToneParms() {
  static const Parms list = XV3080::voiceToneParms() << Parms{byteParm({out, assign}, 0x11, ParmSpan::options(xv5080ToneOutOptions()))};
  return list;
}

const SingleWerkRef& xv5080VoiceCommonWerk() {
  static const SingleWerkRef werk = xvVoiceCommonWerk(xv5080VoiceCommonParms());
  return werk;
}

const SingleWerkRef& xv5080VoiceToneWerk() {
  static const SingleWerkRef werk = xvVoiceToneWerk(xv5080VoiceToneParms());
  return werk;
}

const OptionMap& xv5080WaveGroupOptions() { return XV3080::waveGroupOptions(); }

const MultiWerkRef& xv5080VoiceWerk() {
  static const MultiWerkRef werk =
      xvVoiceWerk(*xv5080VoiceCommonWerk(), *xv5080FXWerk(), *xv5080ChorusWerk(), *xv5080ReverbWerk(), *xv5080VoiceToneWerk());
  return werk;
}

const MultiBankWerkRef& xv5080VoiceBankWerk() {
  static const MultiBankWerkRef werk = xvVoiceBankWerk(*xv5080VoiceWerk());
  return werk;
}

// ---- Every model's voice ----

MultiWerkRef xvVoiceWerk(const VelkorSinglePatchTrussWerk& commonWerk, const VelkorSinglePatchTrussWerk& fxWerk,
                         const VelkorSinglePatchTrussWerk& chorusWerk, const VelkorSinglePatchTrussWerk& reverbWerk,
                         const VelkorSinglePatchTrussWerk& toneWerk) {
  // Offsets are relative to the voice's start. The mix table is the same werk for every model,
  // which is why it isn't a parameter.
  std::vector<VelkorAddressMapEntry<VelkorSinglePatchTrussWerk>> map{
      {{common}, VelkorAddress(0x0000), commonWerk},
      {{fx}, VelkorAddress(0x0200), fxWerk},
      {{chorus}, VelkorAddress(0x0400), chorusWerk},
      {{reverb}, VelkorAddress(0x0600), reverbWerk},
      {{mix}, VelkorAddress(0x1000), *xvVoiceToneMixWerk()},
  };
  // The map address, not the tone werk's own start, places each tone.
  for (int n = 0; n < 4; ++n) map.push_back({{tone, i(n)}, VelkorAddress(0x2000) + VelkorAddress(0x200) * n, toneWerk});
  // With the start added, the fourth tone (n = 3) lies at 0x1F000000 + 0x2000 + 0x600 =
  // 0x1F002600.
  return std::make_shared<const VelkorMultiPatchTrussWerk>(
      sysexWerk().multiPatchWerk("Voice", std::move(map), {.start = VelkorAddress(0x1F000000), .initURL = Rsrc::syx("xv5050-voice")}));
}

MultiBankWerkRef xvVoiceBankWerk(const VelkorMultiPatchTrussWerk& voice) {
  return std::make_shared<const VelkorMultiBankTrussWerk>(
      sysexWerk().multiBankWerk(voice, 128, {.start = VelkorAddress(0x30000000), .initURL = Rsrc::syx("xv5050-voice-bank")}));
}

}  // namespace Velkor::XV

// ---- The XV-3080's outputs, which the XV-5080 lists start from ----

namespace Velkor {

using namespace zv;
using namespace zv::sp;

// The keys skip 4, 11 and 12, which are "D", "7" and "8" on the XV-5080. The remaining outputs
// keep the same numbers on both models.
const XV::OptionMap& XV3080::toneOutAssignOptions() {
  static const XV::OptionMap map{{0, "MFX"}, {1, "A"}, {2, "B"}, {3, "C"}, {5, "1"}, {6, "2"}, {7, "3"}, {8, "4"}, {9, "5"}, {10, "6"}};
  return map;
}

const XV::OptionMap& XV3080::commonOutAssignOptions() {
  static const XV::OptionMap map = [] {
    // Works on a copy, so 13 is added for the voice while the tone's map stays without it.
    XV::OptionMap out = toneOutAssignOptions();
    out[13] = "Tone";
    return out;
  }();
  return map;
}

const Parms& XV3080::voiceCommonParms() {
  static const Parms list = XV::xvVoiceCommonParms() << Parms{XV::byteParm({out, assign}, 0x27, ParmSpan::options(commonOutAssignOptions()))};
  return list;
}

const Parms& XV3080::voiceToneParms() {
  static const Parms list = XV::xvVoiceToneParms() << Parms{XV::byteParm({out, assign}, 0x11, ParmSpan::options(toneOutAssignOptions()))};
  return list;
}

const XV::OptionMap& XV3080::waveGroupOptions() {
  static const XV::OptionMap map = [] {
    XV::OptionMap out = XV::xvBoardOffInternalOptions();
    for (const auto* boards : {&XV::xvSRXBoardOptions(), &XV::xvSRJVBoardOptions()}) {
      // Assignment overwrites, so if a key occurs twice the later list wins.
      for (const auto& [key, name] : *boards) out[key] = name;
    }
    return out;
  }();
  return map;
}

}  // namespace Velkor
