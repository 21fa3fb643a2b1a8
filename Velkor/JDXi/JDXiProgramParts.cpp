// The JD-Xi program's part and zone blocks, and the part kinds: the banks a part selects from
// and the names of their presets.

#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "Velkor/JDXi/JDXiProgramBlocks.h"
#include "Velkor/JDXi/JDXiRecords.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Velkor::JDXi {
namespace {

using namespace zv;
using namespace zv::sp;
using namespace records;

// Every part offers "Tone": the part then plays with its tone's own setting.
constexpr std::string_view progPartPolyModes[] = {"Mono", "Poly", "Tone"};
// The two full lists and the single "Tone" go to jdxiPartParms from both part builders below, so
// the four shown parts and the extra part offer the same choices.
constexpr std::string_view progPartOffOnTone[] = {"Off", "On", "Tone"};
constexpr std::string_view progPartToneExtra[] = {"Tone"};

// Names just two bytes, 0x03 and 0x19, of a block 0x23 (35) bytes long. The `arp` here is the
// switch that the arpeggio page's part selector sets, for example at `zone/digital/0/arp`.
constexpr ParmRecord progZoneRecords[] = {
    {.path = {arp}, .b = 0x03, .span = onOff},
    {.path = {octave, shift}, .b = 0x19, .span = octaves},
};

// Pairs of stored bank number and label. The numbers have gaps, so the label has to be looked up
// by value and not by position. The program page and the randomizer both treat 64 and 65 as preset
// banks.
constexpr OptionRecord progPartDigitalBanks[] = {{0, "User 1"},    {1, "User 2"},    {2, "User 3"},   {3, "User 4"},
                                                 {64, "Preset 1"}, {65, "Preset 2"}, {127, "Program"}};
// Shared by the analog and drum parts. It has no 65, since each of them has a single preset list.
constexpr OptionRecord progPartAnalogDrumBanks[] = {{0, "User 1"}, {1, "User 2"}, {64, "Preset"}, {127, "Program"}};

// The instrument's own names, its typographic apostrophes included.
// clang-format off
constexpr std::string_view progPartDigitalPresets1[] = {
    "JP8 Strings1", "Soft Pad 1", "JP8 Strings2", "JUNO Str 1", "Oct Strings", "Brite Str 1", "Boreal Pad", "JP8 Strings3",
    "JP8 Strings4", "Hollow Pad 1", "LFO Pad 1", "Hybrid Str", "Awakening 1", "Cincosoft 1", "Bright Pad 1", "Analog Str 1",
    "Soft ResoPd1", "HPF Poly 1", "BPF Poly", "Sweep Pad 1", "Soft Pad 2", "Sweep JD 1", "FltSweep Pd1", "HPF Pad",
    "HPF SweepPd1", "KOff Pad", "Sweep Pad 2", "TrnsSweepPad", "Revalation 1", "LFO CarvePd1", "RETROX 139 1", "LFO ResoPad1",
    "PLS Pad 1", "PLS Pad 2", "Trip 2 Mars1", "Reso S&H Pd1", "SideChainPd1", "PXZoon 1", "Psychoscilo1", "Fantasy 1",
    "D-50 Stack 1", "Organ Pad", "Bell Pad", "Dreaming 1", "Syn Sniper 1", "Strings 1", "D-50 Pizz 1", "Super Saw 1",
    "S-SawStacLd1", "Tekno Lead 1", "Tekno Lead 2", "Tekno Lead 3", "OSC-SyncLd 1", "WaveShapeLd1", "JD RingMod 1", "Buzz Lead 1",
    "Buzz Lead 2", "SawBuzz Ld 1", "Sqr Buzz Ld1", "Tekno Lead 4", "Dist Flt TB1", "Dist TB Sqr1", "Glideator 1", "Vintager 1",
    "Hover Lead 1", "Saw Lead 1", "Saw+Tri Lead", "PortaSaw Ld1", "Reso Saw Ld", "SawTrap Ld 1", "Fat GR Lead", "Pulstar Ld",
    "Slow Lead", "AnaVox Lead", "Square Ld 1", "Square Ld 2", "Sqr Lead 1", "Sqr Trap Ld1", "Sine Lead 1", "Tri Lead",
    "Tri Stac Ld1", "5th SawLead1", "Sweet 5th 1", "4th Syn Lead", "Maj Stack Ld", "MinStack Ld1", "Chubby Lead1", "CuttingLead1",
    "Seq Bass 1", "Reso Bass 1", "TB Bass 1", "106 Bass 1", "FilterEnvBs1", "JUNO Sqr Bs1", "Reso Bass 2", "JUNO Bass",
    "MG Bass 1", "106 Bass 3", "Reso Bass 3", "Detune Bs 1", "MKS-50 Bass1", "Sweep Bass", "MG Bass 2", "MG Bass 3",
    "ResRubber Bs", "R&B Bass 1", "Reso Bass 4", "Wide Bass 1", "Chow Bass 1", "Chow Bass 2", "SqrFilterBs1", "Reso Bass 5",
    "Syn Bass 1", "ResoSawSynBs", "Filter Bass1", "SeqFltEnvBs", "DnB Bass 1", "UnisonSynBs1", "Modular Bs", "Monster Bs 1",
    "Monster Bs 2", "Monster Bs 3", "Monster Bs 4", "Square Bs 1", "106 Bass 2", "5th Stac Bs1", "SqrStacSynBs", "MC-202 Bs",
};
// Guards the numbering, because a name's position is its program number. A forgotten comma would
// join two neighbouring literals into one name and shift all that follow; the shorter count stops
// the build.
static_assert(std::size(progPartDigitalPresets1) == 128);

// Numbering starts again at 0: "TB Bass 2" is program 0 of bank 65, just as "JP8 Strings1" is
// program 0 of bank 64. The two lists must stay separate, not run on as one list of 256.
constexpr std::string_view progPartDigitalPresets2[] = {
    "TB Bass 2", "Square Bs 2", "SH-101 Bs", "R&B Bass 2", "MG Bass 4", "Seq Bass 2", "Tri Bass 1", "BPF Syn Bs 2",
    "BPF Syn Bs 1", "Low Bass 1", "Low Bass 2", "Kick Bass 1", "SinDetuneBs1", "Organ Bass 1", "Growl Bass 1", "Talking Bs 1",
    "LFO Bass 1", "LFO Bass 2", "Crack Bass", "Wobble Bs 1", "Wobble Bs 2", "Wobble Bs 3", "Wobble Bs 4", "SideChainBs1",
    "SideChainBs2", "House Bass 1", "FM Bass", "4Op FM Bass1", "Ac. Bass", "Fingerd Bs 1", "Picked Bass", "Fretless Bs",
    "Slap Bass 1", "JD Piano 1", "E. Grand 1", "Trem EP 1", "FM E. Piano 1", "FM E. Piano 2", "Vib Wurly 1", "Pulse Clav",
    "Clav", "70’s E. Organ", "House Org 1", "House Org 2", "Bell 1", "Bell 2", "Organ Bell", "Vibraphone 1",
    "Steel Drum", "Harp 1", "Ac. Guitar", "Bright Strat", "Funk Guitar1", "Jazz Guitar", "Dist Guitar1", "D. Mute Gtr1",
    "E. Sitar", "Sitar Drone", "FX 1", "FX 2", "FX 3", "Tuned Winds1", "Bend Lead 1", "RiSER 1",
    "Rising SEQ 1", "Scream Saw", "Noise SEQ 1", "Syn Vox 1", "JD SoftVox", "Vox Pad", "VP-330 Chr", "Orch Hit",
    "Philly Hit", "House Hit", "O’Skool Hit1", "Punch Hit", "Tao Hit", "SEQ Saw 1", "SEQ Sqr", "SEQ Tri 1",
    "SEQ 1", "SEQ 2", "SEQ 3", "SEQ 4", "Sqr Reso Plk", "Pluck Synth1", "Paperclip 1", "Sonar Pluck1",
    "SqrTrapPlk 1", "TB Saw Seq 1", "TB Sqr Seq 1", "JUNO Key", "Analog Poly1", "Analog Poly2", "Analog Poly3", "Analog Poly4",
    "JUNO Octavr1", "EDM Synth 1", "Super Saw 2", "S-Saw Poly", "Trance Key 1", "S-Saw Pad 1", "7th Stac Syn", "S-SawStc Syn",
    "Trance Key 2", "Analog Brass", "Reso Brass", "Soft Brass 1", "FM Brass", "Syn Brass 1", "Syn Brass 2", "JP8 Brass",
    "Soft SynBrs1", "Soft SynBrs2", "EpicSlow Brs", "JUNO Brass", "Poly Brass", "Voc:Ensemble", "Voc:5thStack", "Voc:Robot",
    "Voc:Saw", "Voc:Sqr", "Voc:Rise Up", "Voc:Auto Vib", "Voc:PitchEnv", "Voc:VP-330", "Voc:Noise", "Init Tone",
};
// As with the first digital list, 128 entries fill the numbers 0 to 127, which puts "Init Tone" at
// 127.
static_assert(std::size(progPartDigitalPresets2) == 128);

// Bank 64 as the analog part sees it. The same bank number means another list for the digital and
// drum parts, so a number has a name only together with its part kind.
constexpr std::string_view progPartAnalogPresets[] = {
    "Toxic Bass 1", "Sub Bass 1", "Backwards 1", "Fat as That1", "Saw+Sub Bs 1", "Saw Bass 1", "Pulse Bass 1", "ResoSaw Bs 1",
    "ResoSaw Bs 2", "AcidSaw SEQ1", "Psy Bass 1", "Dist TB Bs 1", "Sqr Bass 1", "Tri Bass 1", "Snake Glide1", "Soft Bass 1",
    "Tear Drop 1", "Slo worn 1", "Dist LFO Bs1", "ResoPulseBs1", "Squelchy 1", "DnB Wobbler1", "OffBeat Wob1", "Chilled Wob",
    "Bouncy Bass1", "PulseOfLife1", "PWM Base 1", "Pumper Bass1", "ClickerBass1", "Psy Bass 2", "HooverSuprt1", "Celoclip 1",
    "Tri Fall Bs1", "808 Bass 1", "House Bass 1", "Psy Bass 3", "Reel 1", "PortaSaw Ld1", "Porta Lead 1", "Analog Tp 1",
    "Tri Lead 1", "Sine Lead 1", "Saw Buzz 1", "Buzz Saw Ld1", "Laser Lead 1", "Saw & Per 1", "Insect 1", "Sqr SEQ 1",
    "ZipPhase 1", "Stinger 1", "3 Oh 3", "Sus Zap 1", "Bowouch 1", "Resocut 1", "LFO FX", "Fall Synth 1",
    "Twister 1", "Analog Kick1", "Zippers 1", "Zippers 2", "Zippers 3", "Siren Hell 1", "SirenFX/Mod1", "Init Tone",
};
// Half the size of a user bank: valid preset numbers end at 63, and the randomizer takes its limit
// from this size.
static_assert(std::size(progPartAnalogPresets) == 64);

// Names of whole kits, in program order. Eight stand on each line but the last, so "Latin Kit"
// alone on the fifth line is number 4 × 8 = 32.
constexpr std::string_view progPartDrumKitPresets[] = {
    "TR-909 Kit 1", "TR-808 Kit 1", "707&727 Kit1", "CR-78 Kit 1", "TR-606 Kit 1", "TR-626 Kit 1", "EDM Kit 1", "Drum&Bs Kit1",
    "Techno Kit 1", "House Kit 1", "Hiphop Kit 1", "R&B Kit 1", "TR-909 Kit 2", "TR-909 Kit 3", "TR-808 Kit 2", "TR-808 Kit 3",
    "TR-808 Kit 4", "808&909 Kit1", "808&909 Kit2", "707&727 Kit2", "909&7*7 Kit1", "808&7*7 Kit1", "EDM Kit 2", "Techno Kit 2",
    "Hiphop Kit 2", "80’s Kit 1", "90’s Kit 1", "Noise Kit 1", "Pop Kit 1", "Pop Kit 2", "Rock Kit", "Jazz Kit",
    "Latin Kit",
};
// With 33 kits the highest valid preset number is 32. Adding a kit means raising this count; the
// randomizer and the program select follow the array by themselves.
static_assert(std::size(progPartDrumKitPresets) == 33);
// clang-format on

SingleWerkRef progPartWerk(std::string displayId, bool drumFlag) {
  // The plain form of a part block, with no randomizer, since it has no part kind to take banks
  // and presets from. Size, start and parameter lists repeat those of progShownPartWerk, so the
  // two must be changed together.
  return jdxiBlockWerk(
      std::move(displayId),
      jdxiPartParms(drumFlag, progPartPolyModes, progPartOffOnTone, progPartToneExtra, progPartOffOnTone, progPartToneExtra),
      VelkorAddress(0x4C), VelkorAddress(0x2000), false);
}

/// A part of one of the four kinds the program's page shows: a random bank the part's "Bank"
/// select offers and a program that bank has (the presets are fewer than the 128 a user bank
/// holds).
template <class Kind>
SingleWerkRef progShownPartWerk(std::string displayId, bool drumFlag) {
  // Size and start are the same for all the part blocks. What sets one apart is its display id,
  // the drum flag passed to jdxiPartParms and the `Kind` behind the randomizer.
  VelkorSinglePatchWerkOptions options{
      .size = VelkorAddress(0x4C),
      .start = VelkorAddress(0x2000),
      .randomize =
          [] {
            // Drawn from the bank options and not from a numeric range, because a number between
            // them, such as 70, is no bank. The bank must be drawn first, as it decides how many
            // programs there are to choose from.
            const int bankValue = ParmSpan::options(Kind::bankOptions()).randomize();
            // One count covers 64 and 65. Only the digital kinds offer 65, and both of their lists
            // have 128 names, so the count fits whichever bank was drawn.
            const int presets = static_cast<int>(Kind::presetNames().size());
            SynthPathInts out;
            out.set({bank, lo}, bankValue);
            // The limit follows the bank. For drums, bank 64 gives a program from 0 to 32, while
            // user bank 0 gives 0 to 127. Using 128 throughout could pick a kit number that has no
            // preset. Bank 127 takes 128 too, though no program number applies there.
            out.set({pgm}, static_cast<int>(randomUniform(static_cast<std::uint32_t>(bankValue == 64 || bankValue == 65 ? presets : 128))));
            return out;
          },
  };
  // Calls the werk factory directly, where progPartWerk goes through jdxiBlockWerk, so that the
  // options with their randomizer can be handed over. The result is shared and const, so its users
  // can hold it but not alter it.
  return std::make_shared<const VelkorSinglePatchTrussWerk>(jdxiSysexWerk().singlePatchWerk(
      std::move(displayId),
      jdxiPartParms(drumFlag, progPartPolyModes, progPartOffOnTone, progPartToneExtra, progPartOffOnTone, progPartToneExtra),
      std::move(options)));
}

}  // namespace

// The kind given here should be the one the program page uses for the same part, or a random bank
// could be one that its "Bank" select does not offer.
const SingleWerkRef& jdxiProgramDigital1Werk() {
  static const SingleWerkRef werk = progShownPartWerk<Program::Digital1Part>("Program Digital 1", false);
  return werk;
}

// Differs from Digital 1 in its display id and kind. Both kinds have the same banks and 128
// presets each, so the random choices cover the same range.
const SingleWerkRef& jdxiProgramDigital2Werk() {
  static const SingleWerkRef werk = progShownPartWerk<Program::Digital2Part>("Program Digital 2", false);
  return werk;
}

const SingleWerkRef& jdxiProgramAnalogWerk() {
  static const SingleWerkRef werk = progShownPartWerk<Program::AnalogPart>("Program Analog", false);
  return werk;
}

// The one part block built with the drum flag set.
const SingleWerkRef& jdxiProgramDrumsWerk() {
  static const SingleWerkRef werk = progShownPartWerk<Program::DrumPart>("Program Drums", true);
  return werk;
}

// The program page has no strip for this part and no part kind describes it, hence the plain
// builder without a random bank and program.
const SingleWerkRef& jdxiProgramExtraWerk() {
  static const SingleWerkRef werk = progPartWerk("Program Extra", false);
  return werk;
}

const SingleWerkRef& jdxiProgramZoneWerk() {
  // Uses the generic block builder with the two zone records; the block is 0x23 bytes long against
  // 0x4C for a part.
  static const SingleWerkRef werk = jdxiBlockWerk("Program Zone", parmsFromRecords(progZoneRecords), VelkorAddress(0x23),
                                                  VelkorAddress(0x3000), false);
  return werk;
}

namespace Program {

// Returned by reference from a function-local static, so the map is built on the first call and
// stays valid for callers that keep the reference. Digital2Part returns this same object.
const OptionMap& Digital1Part::bankOptions() {
  static const OptionMap map = optsRecord(progPartDigitalBanks).span().options();
  return map;
}
// The span points into a constexpr array with static storage, so it stays valid after the call and
// no names are copied.
std::span<const std::string_view> Digital1Part::presetNames() { return progPartDigitalPresets1; }

const OptionMap& Digital2Part::bankOptions() { return Digital1Part::bankOptions(); }
// Only the preset names set this kind apart from Digital1Part. jdxiProgramSelector calls both
// functions for either digital part and puts this list under bank 65.
std::span<const std::string_view> Digital2Part::presetNames() { return progPartDigitalPresets2; }

// Serves the drum kind as well, so a bank added here appears in both parts' "Bank" selects and can
// be drawn by both randomizers.
const OptionMap& AnalogPart::bankOptions() {
  static const OptionMap map = optsRecord(progPartAnalogDrumBanks).span().options();
  return map;
}
std::span<const std::string_view> AnalogPart::presetNames() { return progPartAnalogPresets; }

// The drum kit selects from the analog synth's banks.
const OptionMap& DrumPart::bankOptions() { return AnalogPart::bankOptions(); }
// Sharing the analog part's banks does not extend to the names: bank 64 has 33 kits here against
// 64 analog tones, so code that needs the number of presets must ask the part's own kind.
std::span<const std::string_view> DrumPart::presetNames() { return progPartDrumKitPresets; }

}  // namespace Program

}  // namespace Velkor::JDXi
