// The JV-80/JV-880 voice: a 34-byte common block and four tones, 115 bytes on the JV-80 and
// 116 on the JV-880 (the tone's output assign), and the internal bank of 64 voices.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/JV80/JV80.h"
#include "Velkor/JV80/JV80Lists.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorMsbMultiPackIso.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::JV80 {
namespace {

using namespace zv;
using namespace zv::sp;

// In this and the following lists the position of a name is the value stored in the voice:
// "Legato" is 0 and "Normal" is 1. Reordering a list would change the meaning of stored data.
constexpr std::string_view portaLegatos[] = {"Legato", "Normal"};
constexpr std::string_view portaTypes[] = {"Time", "Rate"};
// jv80WaveConfigParam tests these positions as plain numbers, 0 for the internal waves and 1 for
// the expansion board, so the order is fixed there too.
constexpr std::string_view waveGroups[] = {"Int", "Exp", "PCM"};
constexpr std::string_view filterTypes[] = {"Off", "LPF", "HPF"};
constexpr std::string_view resonModes[] = {"Soft", "Hard"};
constexpr std::string_view delayModes[] = {"Normal", "Hold", "Play-mate"};
constexpr std::string_view fadeModes[] = {"In", "Out"};
constexpr std::string_view toneOuts[] = {"Mix", "Sub"};

constexpr SpanRecord full = maxRecord(127);
constexpr SpanRecord onOff = maxRecord(1);
// Stored around 64, shown ±63.
constexpr SpanRecord centred = rngRecord(1, 127, -64);
constexpr SpanRecord percent = optsRecord(jv80TonePercents);
constexpr SpanRecord keyFollow = optsRecord(jv80KeyFollows);
// The second argument is added for display only: 0 to 6 are stored, 1 to 7 are shown.
constexpr SpanRecord curveSpan = maxRecord(6, 1);

// The table begins at 0x0C because the twelve bytes before it hold the voice name, and it ends at
// 0x21, the last of the block's 0x22 bytes. Display offsets work as above: bend down is stored as
// 16 to 64 and shown as -48 to 0.
constexpr ParmRecord commonRecords[] = {
    {.path = {velo}, .b = 0x0C, .span = onOff},
    {.path = {reverb, type}, .b = 0x0D, .span = optsRecord(jv80ReverbTypes)},
    {.path = {reverb, level}, .b = 0x0E, .span = full},
    {.path = {reverb, sp::time}, .b = 0x0F, .span = full},
    {.path = {reverb, feedback}, .b = 0x10, .span = full},
    {.path = {chorus, type}, .b = 0x11, .span = optsRecord(jv80ChorusTypes)},
    {.path = {chorus, level}, .b = 0x12, .span = full},
    {.path = {chorus, depth}, .b = 0x13, .span = full},
    {.path = {chorus, rate}, .b = 0x14, .span = full},
    {.path = {chorus, feedback}, .b = 0x15, .span = full},
    {.path = {chorus, out, assign}, .b = 0x16, .span = optsRecord(jv80ChorusOuts)},
    {.path = {analogFeel}, .b = 0x17, .span = full},
    {.path = {level}, .b = 0x18, .span = full},
    {.path = {pan}, .b = 0x19, .span = maxRecord(127, -64)},
    {.path = {bend, down}, .b = 0x1A, .span = rngRecord(16, 64, -64)},
    {.path = {bend, up}, .b = 0x1B, .span = maxRecord(12)},
    {.path = {mono}, .b = 0x1C, .span = onOff},
    {.path = {legato}, .b = 0x1D, .span = onOff},
    {.path = {porta}, .b = 0x1E, .span = onOff},
    {.path = {porta, legato}, .b = 0x1F, .span = optsRecord(portaLegatos)},
    {.path = {porta, type}, .b = 0x20, .span = optsRecord(portaTypes)},
    {.path = {porta, sp::time}, .b = 0x21, .span = full},
};

// Values above 127 take the low nibbles of two bytes, high nibble first.
constexpr auto wavePieces = VelkorMsbMultiPackIso::pieces<2>(VelkorAddress(0x01));
// Takes the bytes 0x5E and 0x5F, which is why the next parameter starts at 0x60. Random pan, 128
// or 0x80, is stored as 08 followed by 00.
constexpr auto panPieces = VelkorMsbMultiPackIso::pieces<2>(VelkorAddress(0x5E));
constexpr auto delayPieces = VelkorMsbMultiPackIso::pieces<2>(VelkorAddress(0x62));

// Kept apart from toneHead because the wave number at 0x01 and 0x02 goes between them, and that
// one is made at run time by jv80VoiceToneParms.
constexpr ParmRecord toneGroup[] = {{.path = {wave, group}, .b = 0x00, .span = optsRecord(waveGroups)}};
constexpr ParmRecord toneHead[] = {
    {.path = {on}, .b = 0x03, .span = onOff},
    {.path = {fxm, on}, .b = 0x04, .span = onOff},
    {.path = {fxm, depth}, .b = 0x05, .span = maxRecord(15, 1)},
    {.path = {velo, range, lo}, .b = 0x06, .span = full},
    {.path = {velo, range, hi}, .b = 0x07, .span = full},
    {.path = {volume, ctrl}, .b = 0x08, .span = onOff},
    {.path = {hold, ctrl}, .b = 0x09, .span = onOff},
};

// The offsets are those of the first LFO; the second lies 0x0B higher, so its rate is at 0x25 +
// 0x0B = 0x30. The bytes 0x26 and 0x27, left out between this table and lfoTail, hold the delay,
// which jv80ToneLFOParms adds.
constexpr ParmRecord lfoHead[] = {
    {.path = {wave}, .b = 0x22, .span = optsRecord(jv80LFOWaves)},
    {.path = {level, offset}, .b = 0x23, .span = optsRecord(jv80LFOOffsets)},
    {.path = {key, trigger}, .b = 0x24, .span = onOff},
    {.path = {rate}, .b = 0x25, .span = full},
};
constexpr ParmRecord lfoTail[] = {
    {.path = {fade, mode}, .b = 0x28, .span = optsRecord(fadeModes)},
    {.path = {fade, sp::time}, .b = 0x29, .span = full},
    {.path = {pitch}, .b = 0x2A, .span = rngRecord(4, 124, -64)},
    {.path = {filter}, .b = 0x2B, .span = centred},
    {.path = {amp}, .b = 0x2C, .span = centred},
};

// Starts right after the second LFO, whose last byte is 0x2C + 0x0B = 0x37. Times and levels
// alternate in memory, unlike on the panels. Offsets show signed ranges around 64: coarse 16 to
// 112 reads as -48 to +48, fine 14 to 114 as ±50 and the pitch envelope depth 52 to 76 as ±12.
constexpr ParmRecord toneTail[] = {
    {.path = {coarse}, .b = 0x38, .span = rngRecord(16, 112, -64)},
    {.path = {fine}, .b = 0x39, .span = rngRecord(14, 114, -64)},
    {.path = {sp::random, pitch}, .b = 0x3A, .span = optsRecord(jv80ToneRandomPitches)},
    {.path = {pitch, keyTrk}, .b = 0x3B, .span = keyFollow},
    {.path = {pitch, env, velo, sens}, .b = 0x3C, .span = centred},
    {.path = {pitch, env, velo, sp::time, i(0)}, .b = 0x3D, .span = percent},
    {.path = {pitch, env, velo, sp::time, i(3)}, .b = 0x3E, .span = percent},
    {.path = {pitch, env, sp::time, keyTrk}, .b = 0x3F, .span = percent},
    {.path = {pitch, env, depth}, .b = 0x40, .span = rngRecord(52, 76, -64)},
    {.path = {pitch, env, sp::time, i(0)}, .b = 0x41, .span = full},
    {.path = {pitch, env, level, i(0)}, .b = 0x42, .span = centred},
    {.path = {pitch, env, sp::time, i(1)}, .b = 0x43, .span = full},
    {.path = {pitch, env, level, i(1)}, .b = 0x44, .span = centred},
    {.path = {pitch, env, sp::time, i(2)}, .b = 0x45, .span = full},
    {.path = {pitch, env, level, i(2)}, .b = 0x46, .span = centred},
    {.path = {pitch, env, sp::time, i(3)}, .b = 0x47, .span = full},
    {.path = {pitch, env, level, i(3)}, .b = 0x48, .span = centred},
    {.path = {filter, type}, .b = 0x49, .span = optsRecord(filterTypes)},
    {.path = {cutoff}, .b = 0x4A, .span = full},
    {.path = {reson}, .b = 0x4B, .span = full},
    {.path = {reson, mode}, .b = 0x4C, .span = optsRecord(resonModes)},
    {.path = {cutoff, keyTrk}, .b = 0x4D, .span = keyFollow},
    {.path = {filter, env, velo, curve}, .b = 0x4E, .span = curveSpan},
    {.path = {filter, env, velo, sens}, .b = 0x4F, .span = centred},
    {.path = {filter, env, velo, sp::time, i(0)}, .b = 0x50, .span = percent},
    {.path = {filter, env, velo, sp::time, i(3)}, .b = 0x51, .span = percent},
    {.path = {filter, env, sp::time, keyTrk}, .b = 0x52, .span = percent},
    {.path = {filter, env, depth}, .b = 0x53, .span = centred},
    {.path = {filter, env, sp::time, i(0)}, .b = 0x54, .span = full},
    {.path = {filter, env, level, i(0)}, .b = 0x55, .span = full},
    {.path = {filter, env, sp::time, i(1)}, .b = 0x56, .span = full},
    {.path = {filter, env, level, i(1)}, .b = 0x57, .span = full},
    {.path = {filter, env, sp::time, i(2)}, .b = 0x58, .span = full},
    {.path = {filter, env, level, i(2)}, .b = 0x59, .span = full},
    {.path = {filter, env, sp::time, i(3)}, .b = 0x5A, .span = full},
    {.path = {filter, env, level, i(3)}, .b = 0x5B, .span = full},
    {.path = {tone, level}, .b = 0x5C, .span = full},
    {.path = {bias, level}, .b = 0x5D, .span = percent},
    // 128 is random pan.
    {.path = {pan}, .b = 0x5E, .span = maxRecord(128, -64), .pack = splitRecord(panPieces)},
    {.path = {pan, keyTrk}, .b = 0x60, .span = percent},
    {.path = {delay, mode}, .b = 0x61, .span = optsRecord(delayModes)},
    {.path = {delay, sp::time}, .b = 0x62, .span = maxRecord(128), .pack = splitRecord(delayPieces)},
    {.path = {amp, env, velo, curve}, .b = 0x64, .span = curveSpan},
    {.path = {amp, env, velo, sens}, .b = 0x65, .span = centred},
    {.path = {amp, env, velo, sp::time, i(0)}, .b = 0x66, .span = percent},
    {.path = {amp, env, velo, sp::time, i(3)}, .b = 0x67, .span = percent},
    {.path = {amp, env, sp::time, keyTrk}, .b = 0x68, .span = percent},
    {.path = {amp, env, sp::time, i(0)}, .b = 0x69, .span = full},
    {.path = {amp, env, level, i(0)}, .b = 0x6A, .span = full},
    {.path = {amp, env, sp::time, i(1)}, .b = 0x6B, .span = full},
    {.path = {amp, env, level, i(1)}, .b = 0x6C, .span = full},
    {.path = {amp, env, sp::time, i(2)}, .b = 0x6D, .span = full},
    {.path = {amp, env, level, i(2)}, .b = 0x6E, .span = full},
    // No fourth level: the amplitude envelope always ends at zero.
    {.path = {amp, env, sp::time, i(3)}, .b = 0x6F, .span = full},
    {.path = {out, level}, .b = 0x70, .span = full},
    {.path = {reverb}, .b = 0x71, .span = full},
    {.path = {chorus}, .b = 0x72, .span = full},
};
// The extra byte follows directly on the last JV-80 byte, 0x72, so all other parameters keep the
// same offsets on both models.
constexpr ParmRecord jv880ToneAdded[] = {{.path = {out, assign}, .b = 0x73, .span = optsRecord(toneOuts)}};

// Describes the first destination only. The path is empty and both arguments go unused, because
// Parms::prefix supplies [dest, i(k)] and moves the byte for the other three.
Parms ctrlDest(int, VelkorAddress) {
  return {Parm::make(std::nullopt, {}, 0x0A, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::options(jv80ToneCtrlDestOptions()))};
}

Parms ctrlDepth(int, VelkorAddress) {
  return {Parm::make(std::nullopt, {}, 0x0B, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::rng(IntRange{1, 127}, -64))};
}

// One controller's four destinations, then its four depths, each pair two bytes apart.
Parms jv80ToneCtrlParms(const SynthPath&) {
  // Destination and depth bytes interleave from 0x0A on, and four pairs fill 8 bytes. With the
  // step between controllers, the second aftertouch destination lies at 0x0A + 8 + 2 = 0x14.
  return Parms::prefix({dest}, 4, VelkorAddress(0x02), &ctrlDest) << Parms::prefix({depth}, 4, VelkorAddress(0x02), &ctrlDepth);
}

// The prefix only moves byte offsets, so each LFO places its own delay's nibble pair.
Parms jv80ToneLFOParms(int, VelkorAddress offset) {
  // The records keep their first-LFO offsets, since the prefix shifts them afterwards. The delay's
  // byte pair is not shifted that way, so the offset is added by hand: the second LFO reads its
  // delay from 0x26 + 0x0B = 0x31 and the byte after it.
  Parms out = parmsFromRecords(lfoHead);
  out.push_back(Parm::make(std::nullopt, {delay}, 0x26, std::nullopt, std::nullopt, {},
                           VelkorMsbMultiPackIso(2)(VelkorAddress(0x26) + offset), ParmSpan::max(128)));
  return std::move(out) << parmsFromRecords(lfoTail);
}

// Everything inside a voice is placed relative to this address, so the first tone, at 0x0800, lies
// at 00 08 28 00.
constexpr VelkorAddress voiceStart(0x00082000);
constexpr VelkorAddress bankStart(0x01402000);
constexpr int bankSlots = 64;
// What `location` answers for an address that belongs to no voice: past every slot, so the
// bank's parser leaves the message out.
constexpr std::uint8_t noSlot = 0xFF;

// Shared by both models, which differ only in parameters, size and randomizer. The start is that
// of the first tone; within a voice, jv80VoiceToneEntry gives each tone its own place.
SingleWerkRef toneWerk(const Parms& parms, int size, SynthPathInts (*randomize)()) {
  return std::make_shared<const VelkorSinglePatchTrussWerk>(jv80SysexWerk().singlePatchWerk(
      "Voice Tone", parms, {.size = VelkorAddress(size), .start = VelkorAddress(0x0800), .randomize = randomize}));
}

}  // namespace

const Parms& jv80VoiceCommonParms() {
  static const Parms list = parmsFromRecords(commonRecords);
  return list;
}

// Puts the tone's parameters together in the order of their bytes, from 0x00 to 0x72. The plain
// tables are joined with the parts that need run-time options or repeated blocks.
const Parms& jv80VoiceToneParms() {
  static const Parms list = [] {
    Parms out = parmsFromRecords(toneGroup);
    // Spans two bytes, as wave numbers can pass 127. The internal names are only the starting
    // options; the wave panel replaces them according to the wave group.
    out.push_back(Parm::make(std::nullopt, {wave, number}, 0x01, std::nullopt, std::nullopt, {}, splitRecord(wavePieces).packIso(),
                             ParmSpan::options(jv80InternalWaveOptions())));
    out = std::move(out) << parmsFromRecords(toneHead);
    // Three controllers of 8 bytes each fill 0x0A to 0x21, so the LFOs can begin at 0x22.
    out = std::move(out) << Parms::prefixes({{mod}, {aftertouch}, {expression}}, 8, std::nullopt, &jv80ToneCtrlParms);
    out = std::move(out) << Parms::prefix({lfo}, 2, VelkorAddress(0x0B), &jv80ToneLFOParms);
    return std::move(out) << parmsFromRecords(toneTail);
  }();
  return list;
}

// Builds a new list from the JV-80's and leaves the shared one unchanged. A parameter added to the
// JV-80 tone therefore reaches the JV-880 too.
const Parms& jv880VoiceToneParms() {
  static const Parms list = jv80VoiceToneParms() << parmsFromRecords(jv880ToneAdded);
  return list;
}

SynthPathInts jv80VoiceCommonRandom() { return SynthPathInts{{{level}, 127}, {{pan}, 64}}; }

// Keeps a randomized tone audible and in tune: switched on, at full level, panned to the centre,
// without delay, answering velocities 1 to 127, and with a pitch envelope depth of 64, which is
// shown as 0. Group 0 makes the wave number refer to the internal waves.
SynthPathInts jv80VoiceToneRandom() {
  return SynthPathInts{
      {{on}, 1},
      {{wave, group}, 0},
      {{delay, mode}, 0},
      {{delay, sp::time}, 0},
      {{tone, level}, 127},
      {{pan}, 64},
      {{sp::random, pitch}, 0},
      {{pitch, keyTrk}, 12},
      {{pitch, env, depth}, 64},
      {{velo, range, lo}, 1},
      {{velo, range, hi}, 127},
  };
}

// Starts from the values of the JV-80 tone's own randomizer, which has no [out, assign], and then
// adds that path with 0, "Mix".
SynthPathInts jv880VoiceToneRandom() {
  SynthPathInts values = jv80VoiceToneWerk()->truss()->randomize();
  values.set({out, assign}, 0);
  return values;
}

const SingleWerkRef& jv80VoiceCommonWerk() {
  // The size 0x22 is the 34 bytes of the common block. The name takes bytes 0 to 11, which no
  // record of the table touches.
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(
      jv80SysexWerk().singlePatchWerk("Voice Common", jv80VoiceCommonParms(),
                                      {.size = VelkorAddress(0x22), .start = VelkorAddress(0), .name = NamePackIso::basic({0, 12}),
                                       .randomize = &jv80VoiceCommonRandom}));
  return werk;
}

// The size has to be one more than the last offset: 0x72 + 1 = 0x73, or 115 bytes. A parameter
// added at the end needs a larger size here.
const SingleWerkRef& jv80VoiceToneWerk() {
  static const SingleWerkRef werk = toneWerk(jv80VoiceToneParms(), 0x73, &jv80VoiceToneRandom);
  return werk;
}

const SingleWerkRef& jv880VoiceToneWerk() {
  static const SingleWerkRef werk = toneWerk(jv880VoiceToneParms(), 0x74, &jv880VoiceToneRandom);
  return werk;
}

// Gives tone n its offset from the start of the voice, 0x100 apart: tone 0 at 08 00 and tone 3 at
// 0B 00. The callers pass n from 0 to 3.
SingleEntry jv80VoiceToneEntry(int n, const VelkorSinglePatchTrussWerk& werk) {
  return {{tone, i(n)}, VelkorAddress(Bytes{static_cast<std::uint8_t>(0x08 + n), 0x00}), werk};
}

// Joins the common block at offset 0 with four tones that all use the same tone description. The
// models share everything but that description and the name of the initial file.
MultiWerkRef jv80VoiceMultiWerk(const SingleWerkRef& tone, std::string_view initFile) {
  std::vector<SingleEntry> map{{{sp::common}, VelkorAddress(0), *jv80VoiceCommonWerk()}};
  for (int n = 0; n < 4; ++n) map.push_back(jv80VoiceToneEntry(n, *tone));
  return std::make_shared<const VelkorMultiPatchTrussWerk>(
      jv80SysexWerk().multiPatchWerk("Voice", std::move(map), {.start = voiceStart, .initURL = Rsrc::syx(initFile)}));
}

// Gives the offset of a voice from the start of the bank, not a full address: voice 5 yields 05 00
// 00, which added to 01 40 20 00 makes 01 45 20 00. The last voice, 63, reaches 01 7F 20 00, the
// highest value a seven-bit data byte can take.
VelkorAddress jv80VoiceBankAddress(std::uint8_t location) { return VelkorAddress(Bytes{location, 0x00, 0x00}); }

// Goes the other way, but from a full address, so it has to take off the 0x40 of the bank's start
// itself. 01 45 20 00 and 01 45 28 00 both give 5: the bytes after the second tell the blocks of a
// voice apart and play no part here.
std::uint8_t jv80VoiceBankLocation(VelkorAddress address) {
  const Bytes bytes = address.sysexBytes(4);
  // Voices count from 01 40; a smaller second byte would wrap to a large voice number, so it
  // is named no voice outright.
  if (bytes.size() < 2 || bytes[1] < 0x40) return noSlot;
  // The check above keeps the difference from going below zero, so 0x40 gives voice 0 and 0x7F
  // gives voice 63.
  return static_cast<std::uint8_t>(bytes[1] - 0x40);
}

MultiBankWerkRef jv80VoiceMultiBankWerk(const MultiWerkRef& voice, std::string_view initFile) {
  // The two functions form a pair that must stay in step: one places a voice when the bank is
  // written, the other finds the slot of a message that is read.
  return std::make_shared<const VelkorMultiBankTrussWerk>(jv80SysexWerk().multiBankWerk(
      *voice, bankSlots,
      {.start = bankStart, .initURL = Rsrc::syx(initFile), .iso = VelkorOffsetAddressIso{&jv80VoiceBankAddress, &jv80VoiceBankLocation}}));
}

// A JV-80 tone is shorter than a JV-880 tone, so the JV-880's tone messages would fill none of
// its blocks: each model starts from files of its own.
const MultiWerkRef& jv80VoiceWerk() {
  // The static is made on the first call and in turn asks for the tone and common parts, so each
  // part exists before it is used, whatever is asked for first.
  static const MultiWerkRef werk = jv80VoiceMultiWerk(jv80VoiceToneWerk(), "jv80-voice");
  return werk;
}

const MultiWerkRef& jv880VoiceWerk() {
  static const MultiWerkRef werk = jv80VoiceMultiWerk(jv880VoiceToneWerk(), "jv880-voice");
  return werk;
}

const MultiBankWerkRef& jv80VoiceBankWerk() {
  static const MultiBankWerkRef werk = jv80VoiceMultiBankWerk(jv80VoiceWerk(), "jv80-voice-bank");
  return werk;
}

// Takes the JV-880 voice and the JV-880 bank file together; the tone size of the voice has to fit
// the messages in the file.
const MultiBankWerkRef& jv880VoiceBankWerk() {
  static const MultiBankWerkRef werk = jv80VoiceMultiBankWerk(jv880VoiceWerk(), "jv880-voice-bank");
  return werk;
}

}  // namespace Velkor::JV80
