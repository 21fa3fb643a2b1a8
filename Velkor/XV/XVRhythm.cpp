// The XV rhythm set: the common and tone blocks with their randomizers, the tone entries, the
// four-set bank and the XV-5080's set and bank. The tone list is records; every one of the 88
// tone blocks of a set is made from the one runtime list built from them.

#include "Velkor/XV/XVRhythm.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorMsbMultiPackIso.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::XV {
namespace {

using namespace zv;
using namespace zv::sp;

// Describes a rhythm set's memory as tables of parameter records and assembles them into blocks, a
// full set and a bank of sets. The records become run-time lists once; the block builders append
// the output parameter with the model's own options, xvRhythmWerk places the common, effects and
// tone blocks at their addresses, and xvRhythmBankWerk repeats the set over the slots. Offsets,
// block sizes and strides depend on one another, so moving one parameter means checking the
// others. The label lists here pass on nothing but their order, so inserting a label shifts the
// meaning of those after it.
constexpr std::string_view clockSrcs[] = {"Rhythm", "System"};
constexpr std::string_view randomPitches[] = {"0",   "1",   "2",   "3",   "4",   "5",   "6",   "7",    "8",    "9",   "10",
                                              "20",  "30",  "40",  "50",  "60",  "70",  "80",  "90",   "100",  "200", "300",
                                              "400", "500", "600", "700", "800", "900", "1000", "1100", "1200"};
// The steps are uneven: 11 labels from 0 to 10, 9 from 20 to 100 and 11 from 200 to 1200. A lost
// label would shift every larger pitch, and this count catches it.
static_assert(std::size(randomPitches) == 31);
constexpr std::string_view panModes[] = {"Continuous", "Key On"};
constexpr std::string_view waveVelos[] = {"Off", "On", "Random"};
constexpr std::string_view filterTypes[] = {"Off", "Lo-Pass", "Bandpass", "Hi-Pass", "Peaking", "LPF2", "LPF3"};
constexpr std::string_view waveGroups[] = {"Int", "SR-JV80", "SRX"};
constexpr std::string_view waveGains[] = {"-6db", "0dB", "6dB", "12dB"};
constexpr std::string_view altPans[] = {"Off", "On", "Reverse"};

// Gives no limits of its own, so the parameter keeps the default range.
constexpr SpanRecord full = rngRecord(noValue, noValue);
constexpr SpanRecord rhythmOnOff = maxRecord(1);
// The stored value runs from 1 to 127 and is shown less 64, as -63 to +63. Stored 64 is therefore
// the neutral setting, which the randomizer relies on.
constexpr SpanRecord bipolar63 = rngRecord(1, 127, -64);
constexpr SpanRecord centred = rngRecord(noValue, noValue, -64);
// Stands in for the wave names, made at run time.
constexpr SpanRecord rhythmLater = full;

// Tempo goes up to 250, more than one seven-bit byte can hold, so it is split over 0x0E and 0x0F.
// The next parameter starts at 0x10.
constexpr auto tempoPieces = VelkorMsbMultiPackIso::pieces<2>(VelkorAddress(0x0E));
// Relative to the parameter's place, so the four wave copies each pack at their own bytes.
constexpr auto nibbles4 = VelkorMsbMultiPackIso::pieces<4>(VelkorAddress(0));

// Offsets 0x00 to 0x0B belong to the 12-character name, so the records start at 0x0C. The output
// at 0x11 depends on the model and is added by xvRhythmCommonWerk.
constexpr ParmRecord commonRecords[] = {
    {.path = {level}, .b = 0x0C, .span = full},
    {.path = {sp::clock, src}, .b = 0x0D, .span = optsRecord(clockSrcs)},
    {.path = {tempo}, .b = 0x0E, .span = rngRecord(20, 250), .pack = splitRecord(tempoPieces)},
    {.path = {oneShot}, .b = 0x10, .span = rhythmOnOff},
};

// The output at 0x1B is the model's own and is appended by the block builder.
constexpr ParmRecord toneHead[] = {
    {.path = {assign, type}, .b = 0x0C, .span = rhythmOnOff},
    {.path = {mute, group}, .b = 0x0D, .span = maxRecord(31)},
    {.path = {level}, .b = 0x0E, .span = full},
    {.path = {coarse}, .b = 0x0F, .span = centred},
    {.path = {fine}, .b = 0x10, .span = rngRecord(14, 114, -64)},
    {.path = {sp::random, pitch}, .b = 0x11, .span = optsRecord(randomPitches)},
    {.path = {pan}, .b = 0x12, .span = centred},
    {.path = {sp::random, pan}, .b = 0x13, .span = maxRecord(63)},
    {.path = {alt, pan}, .b = 0x14, .span = bipolar63},
    {.path = {env, mode}, .b = 0x15, .span = rhythmOnOff},
    {.path = {dry}, .b = 0x16, .span = full},
    {.path = {chorus, fx}, .b = 0x17, .span = full},
    {.path = {reverb, fx}, .b = 0x18, .span = full},
    {.path = {chorus}, .b = 0x19, .span = full},
    {.path = {reverb}, .b = 0x1A, .span = full},
    {.path = {bend}, .b = 0x1C, .span = maxRecord(48)},
    {.path = {rcv, expression}, .b = 0x1D, .span = rhythmOnOff},
    {.path = {rcv, hold}, .b = 0x1E, .span = rhythmOnOff},
    {.path = {rcv, pan}, .b = 0x1F, .span = optsRecord(panModes)},
    {.path = {wave, velo}, .b = 0x20, .span = optsRecord(waveVelos)},
};
// Offsets 0x0C to 0x20 are 21 places. Leaving out 0x1B for the output makes 20 records.
static_assert(std::size(toneHead) == 20);

// The offsets are those of wave 0 within the tone; xvRhythmToneParms shifts them for the other
// three. The group id and the two wave numbers take four bytes each, which is why their offsets
// step by 4.
constexpr ParmRecord waveRecords[] = {
    {.path = {on}, .b = 0x21, .span = rhythmOnOff},
    {.path = {wave, group}, .b = 0x22, .span = optsRecord(waveGroups)},
    {.path = {wave, group, id}, .b = 0x23, .span = maxRecord(16384), .pack = velRelSplitRecord(nibbles4)},
    {.path = {wave, number, i(0)}, .b = 0x27, .span = rhythmLater, .pack = velRelSplitRecord(nibbles4)},
    {.path = {wave, number, i(1)}, .b = 0x2B, .span = rhythmLater, .pack = velRelSplitRecord(nibbles4)},
    {.path = {wave, gain}, .b = 0x2F, .span = optsRecord(waveGains)},
    {.path = {fxm, on}, .b = 0x30, .span = rhythmOnOff},
    {.path = {fxm, color}, .b = 0x31, .span = maxRecord(3, 1)},
    {.path = {fxm, depth}, .b = 0x32, .span = maxRecord(16)},
    {.path = {tempo, sp::sync}, .b = 0x33, .span = rhythmOnOff},
    {.path = {coarse}, .b = 0x34, .span = rngRecord(16, 112, -64)},
    {.path = {fine}, .b = 0x35, .span = rngRecord(14, 114, -64)},
    {.path = {pan}, .b = 0x36, .span = centred},
    {.path = {sp::random, pan}, .b = 0x37, .span = rhythmOnOff},
    {.path = {alt, pan}, .b = 0x38, .span = optsRecord(altPans)},
    {.path = {level}, .b = 0x39, .span = full},
    {.path = {velo, range, lo}, .b = 0x3A, .span = rngRecord(1, 127)},
    {.path = {velo, range, hi}, .b = 0x3B, .span = rngRecord(1, 127)},
    {.path = {velo, fade, lo}, .b = 0x3C, .span = full},
    {.path = {velo, fade, hi}, .b = 0x3D, .span = full},
};
// Three four-byte parameters and 17 single bytes fill 0x21 to 0x3D, 29 bytes in all. That is 0x1D,
// the value of waveStride, so a parameter added here would also change the stride.
static_assert(std::size(waveRecords) == 20);

// Only times 0 and 3 of an envelope follow velocity.
constexpr ParmRecord pitchEnv[] = {
    {.path = {depth}, .b = 0x0115, .span = rngRecord(52, 76, -64)},
    {.path = {velo}, .b = 0x0116, .span = bipolar63},
    {.path = {sp::time, i(0), velo}, .b = 0x0117, .span = bipolar63},
    {.path = {sp::time, i(3), velo}, .b = 0x0118, .span = bipolar63},
    {.path = {sp::time, i(0)}, .b = 0x0119, .span = full},
    {.path = {sp::time, i(1)}, .b = 0x011A, .span = full},
    {.path = {sp::time, i(2)}, .b = 0x011B, .span = full},
    {.path = {sp::time, i(3)}, .b = 0x011C, .span = full},
    {.path = {level, i(-1)}, .b = 0x011D, .span = full},
    {.path = {level, i(0)}, .b = 0x011E, .span = bipolar63},
    {.path = {level, i(1)}, .b = 0x011F, .span = bipolar63},
    {.path = {level, i(2)}, .b = 0x0120, .span = bipolar63},
    {.path = {level, i(3)}, .b = 0x0121, .span = bipolar63},
};
// Thirteen single bytes fill 0x0115 to 0x0121. The paths are relative: names such as `velo` and
// `depth` return in other envelopes and are told apart by the prefix added in xvRhythmToneParms.
static_assert(std::size(pitchEnv) == 13);

// Kept apart from filterEnv because these paths take no prefix: the cutoff is plain `cutoff`,
// while the envelope's depth becomes `filter/env/depth`.
constexpr ParmRecord filterHead[] = {
    {.path = {filter, type}, .b = 0x0122, .span = optsRecord(filterTypes)},
    {.path = {cutoff}, .b = 0x0123, .span = full},
    {.path = {cutoff, velo, curve}, .b = 0x0124, .span = full},
    {.path = {cutoff, velo}, .b = 0x0125, .span = bipolar63},
    {.path = {reson}, .b = 0x0126, .span = full},
    {.path = {reson, velo}, .b = 0x0127, .span = bipolar63},
};

constexpr ParmRecord filterEnv[] = {
    {.path = {depth}, .b = 0x0128, .span = bipolar63},
    {.path = {velo, curve}, .b = 0x0129, .span = full},
    {.path = {velo}, .b = 0x012A, .span = bipolar63},
    {.path = {sp::time, i(0), velo}, .b = 0x012B, .span = bipolar63},
    {.path = {sp::time, i(3), velo}, .b = 0x012C, .span = bipolar63},
    {.path = {sp::time, i(0)}, .b = 0x012D, .span = full},
    {.path = {sp::time, i(1)}, .b = 0x012E, .span = full},
    {.path = {sp::time, i(2)}, .b = 0x012F, .span = full},
    {.path = {sp::time, i(3)}, .b = 0x0130, .span = full},
    {.path = {level, i(-1)}, .b = 0x0131, .span = full},
    {.path = {level, i(0)}, .b = 0x0132, .span = full},
    {.path = {level, i(1)}, .b = 0x0133, .span = full},
    {.path = {level, i(2)}, .b = 0x0134, .span = full},
    {.path = {level, i(3)}, .b = 0x0135, .span = full},
};
// Six and 14 records fill 0x0122 to 0x0135 without a gap.
static_assert(std::size(filterHead) + std::size(filterEnv) == 20);

// A table of its own for one record, because its path must stay outside the `amp/env` prefix that
// the next table receives.
constexpr ParmRecord levelCurve[] = {{.path = {level, velo, curve}, .b = 0x0136, .span = full}};

// The amp envelope starts and ends silent: no level -1, and three levels.
constexpr ParmRecord ampEnv[] = {
    {.path = {velo}, .b = 0x0137, .span = bipolar63},
    {.path = {sp::time, i(0), velo}, .b = 0x0138, .span = bipolar63},
    {.path = {sp::time, i(3), velo}, .b = 0x0139, .span = bipolar63},
    {.path = {sp::time, i(0)}, .b = 0x013A, .span = full},
    {.path = {sp::time, i(1)}, .b = 0x013B, .span = full},
    {.path = {sp::time, i(2)}, .b = 0x013C, .span = full},
    {.path = {sp::time, i(3)}, .b = 0x013D, .span = full},
    {.path = {level, i(0)}, .b = 0x013E, .span = full},
    {.path = {level, i(1)}, .b = 0x013F, .span = full},
    {.path = {level, i(2)}, .b = 0x0140, .span = full},
};
// These 11 records end at 0x0140, the last byte of a tone, which gives the tone block its size of
// 0x0141.
static_assert(std::size(levelCurve) + std::size(ampEnv) == 11);

// Each wave block follows the last at this seven-bit stride.
constexpr VelkorAddress waveStride(0x1D);

// Both ends are included, hence the + 1: between(57, 71) chooses among 15 values. `lo` must not
// exceed `hi`, since a negative width would turn into a huge count in the unsigned cast.
int between(int lo, int hi) { return lo + static_cast<int>(randomUniform(static_cast<std::uint32_t>(hi - lo + 1))); }

// The output choices differ between models and arrive at run time, so this parameter cannot sit in
// the constant tables. `b` is its offset, which differs between the common and the tone block.
Parm outParm(int b, const OptionMap& options) {
  return Parm::make(std::nullopt, {out, assign}, b, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::options(options));
}

// Takes the description over by move, and hands it out as const so that several holders can share
// one object without changing it for each other.
SingleWerkRef shared(VelkorSinglePatchTrussWerk werk) { return std::make_shared<const VelkorSinglePatchTrussWerk>(std::move(werk)); }

constexpr int bankSlots = 4;
// What the bank's slot reading gives for an address no slot holds: past every slot, so the
// bank's parser drops the message.
constexpr std::uint8_t noSlot = 0xFF;

// Converts between slot and address. Sets lie 16 apart in the second-highest byte: slot 1 is
// 0x00100000 and slot 3 is 0x00300000.
VelkorOffsetAddressIso rhythmBankIso() {
  return {[](std::uint8_t slot) { return VelkorAddress(static_cast<std::int64_t>(slot) * 16 << 16); },
          [](VelkorAddress address) -> std::uint8_t {
            const Bytes bytes = address.sysexBytes(4);
            // The slot is read from the second byte, so a shorter result must be turned away
            // before it is indexed.
            if (bytes.size() < 2) return noSlot;
            // Division drops the part of the address that lies within a set: 0x10 and 0x11 both
            // give slot 1. The top byte is not read, so the bank's own start does not affect the
            // result.
            return static_cast<std::uint8_t>(bytes[1] / 16);
          }};
}

}  // namespace

// Built on the first call and kept for the rest of the program, so callers may hold on to the
// reference. The list is const; a block builder adds its output parameter to a new list.
const Parms& xvRhythmCommonParms() {
  static const Parms list = parmsFromRecords(commonRecords);
  return list;
}

const Parms& xvRhythmWaveParms() {
  static const Parms list = [] {
    Parms out = parmsFromRecords(waveRecords);
    // The names come from xvWaveOptions at run time, so the two wave number records carry a
    // placeholder range until this step. It has to happen here, before xvRhythmToneParms makes
    // four copies of the list.
    const ParmSpan waveSpan = ParmSpan::options(xvWaveOptions());
    for (auto& p : out) {
      // Picks out `wave/number/0` and `wave/number/1`. `wave/group/id` is just as long but differs
      // in its second element, and the length test keeps path[1] off one-element paths such as
      // `on`.
      if (p.path.size() == 3 && p.path[1] == number) p.span = waveSpan;
    }
    return out;
  }();
  return list;
}

// Joins the tables into one tone, prefixing the envelopes and repeating the wave list as wave/0 to
// wave/3. Wave 3 starts at 0x21 + 3 * 0x1D = 0x78 and ends at 0x0114 in seven-bit counting, just
// before the pitch envelope at 0x0115. The waves come last in the list though they lie earlier in
// memory, which works because each parameter carries its own offset.
const Parms& xvRhythmToneParms() {
  static const Parms list = parmsFromRecords(toneHead) << Parms::prefix({pitch, env}, parmsFromRecords(pitchEnv))
                                                       << parmsFromRecords(filterHead)
                                                       << Parms::prefix({filter, env}, parmsFromRecords(filterEnv))
                                                       << parmsFromRecords(levelCurve) << Parms::prefix({amp, env}, parmsFromRecords(ampEnv))
                                                       << Parms::prefix({wave}, 4, waveStride, xvRhythmWaveParms());
  return list;
}

// Draws nothing: both values are the same on every call.
SynthPathInts xvRhythmCommonRandomize() { return SynthPathInts{{{level}, 127}, {{out, assign}, 13}}; }

// Values are the stored ones, not those on display. Where 64 is the centre, 57 to 71 means -7 to
// +7. Level, dry send and the first two amp levels are held at 127 and the first amp time at 0, so
// that a random tone still sounds, and at once.
SynthPathInts xvRhythmToneRandomize() {
  SynthPathInts values{
      {{level}, 127},
      {{out, assign}, between(0, 1)},
      {{dry}, 127},
      {{coarse}, between(57, 71)},
      {{fine}, between(57, 71)},
      {{sp::random, pitch}, 0},
      {{pitch, env, depth}, 64},
      {{filter, env, depth}, between(64, 80)},
      {{cutoff}, between(40, 127)},
      {{cutoff, velo}, between(64, 127)},
      // The random pan width stops at 63: a wider draw would be a value the device has no
      // meaning for.
      {{sp::random, pan}, between(54, 63)},
      {{alt, pan}, between(54, 74)},
      {{amp, env, velo}, between(54, 127)},
      {{amp, env, sp::time, i(0), velo}, 64},
      {{amp, env, sp::time, i(3), velo}, 64},
      {{amp, env, sp::time, i(0)}, 0},
      {{amp, env, sp::time, i(1)}, between(30, 40)},
      {{amp, env, sp::time, i(2)}, between(20, 80)},
      {{amp, env, sp::time, i(3)}, between(0, 80)},
      {{amp, env, level, i(0)}, 127},
      {{amp, env, level, i(1)}, 127},
  };
  // Writes all four waves, including those switched off, so that no wave keeps settings from an
  // earlier tone.
  for (int w = 0; w < 4; ++w) {
    const SynthPath p{wave, i(w)};
    // Wave 0 is on every time, wave 1 in about half the draws, and waves 2 and 3 are off. At least
    // one wave therefore sounds.
    values.set(p + SynthPath{on}, w == 0 ? 1 : w == 1 ? between(0, 1) : 0);
    values.set(p + SynthPath{wave, group}, 0);
    values.set(p + SynthPath{wave, group, id}, 1);
    // The number is drawn for a fixed group and id, set just above. Changing either of those would
    // make the same range point at different waves.
    values.set(p + SynthPath{wave, number, i(0)}, between(632, 1083));
    values.set(p + SynthPath{wave, number, i(1)}, 0);
    values.set(p + SynthPath{coarse}, between(57, 71));
    values.set(p + SynthPath{fine}, between(57, 71));
    values.set(p + SynthPath{pan}, between(54, 74));
    values.set(p + SynthPath{level}, 127);
    // The full velocity range without fades lets a wave answer at any key velocity.
    values.set(p + SynthPath{velo, range, lo}, 1);
    values.set(p + SynthPath{velo, range, hi}, 127);
    values.set(p + SynthPath{velo, fade, lo}, 0);
    values.set(p + SynthPath{velo, fade, hi}, 0);
  }
  return values;
}

// The size is one past the output at 0x11, the last byte of the block. A parameter added behind it
// would need a larger size.
SingleWerkRef xvRhythmCommonWerk(const OptionMap& outOptions) {
  return shared(sysexWerk().singlePatchWerk("Rhythm Common", xvRhythmCommonParms() << Parms{outParm(0x11, outOptions)},
                                            {.size = VelkorAddress(0x12),
                                             .start = VelkorAddress(0),
                                             .name = NamePackIso::basic({0, 12}),
                                             .randomize = &xvRhythmCommonRandomize}));
}

// The output at 0x1B fills the gap left in toneHead. The start is the address of tone 0, the same
// base that xvRhythmToneEntry counts from, so the two must agree.
SingleWerkRef xvRhythmToneWerk(const OptionMap& outOptions) {
  return shared(sysexWerk().singlePatchWerk("Rhythm Tone", xvRhythmToneParms() << Parms{outParm(0x1B, outOptions)},
                                            {.size = VelkorAddress(0x0141),
                                             .start = VelkorAddress(0x1000),
                                             .name = NamePackIso::basic({0, 12}),
                                             .randomize = &xvRhythmToneRandomize}));
}

// Tones lie 0x0200 apart, which leaves room for their 0x0141 bytes. Addresses count in seven-bit
// bytes: tone 1 is at 0x1200, and tone 56 carries over to 0x010000, as 0x10 + 56 * 2 = 128.
RhythmMapEntry xvRhythmToneEntry(int n, const VelkorSinglePatchTrussWerk& werk) {
  return {{tone, i(n)}, VelkorAddress(0x1000) + VelkorAddress(0x0200) * n, werk};
}

// Every slot holds a complete set laid out as `werk` describes. The slot's offset is added to the
// bank's start, so slot 2 begins at 0x40200000.
MultiBankWerkRef xvRhythmBankWerk(const VelkorMultiPatchTrussWerk& werk) {
  return std::make_shared<const VelkorMultiBankTrussWerk>(sysexWerk().multiBankWerk(
      werk, bankSlots, {.start = VelkorAddress(0x40000000), .initURL = Rsrc::syx("xv5050-rhythm-bank"), .iso = rhythmBankIso()}));
}

// Joins the blocks of one set, with offsets relative to the set's start. The caller supplies the
// common and effects blocks for its model, while the tone block is made here from the output
// options.
MultiWerkRef xvRhythmWerk(const VelkorSinglePatchTrussWerk& common, const VelkorSinglePatchTrussWerk& fxWerk,
                          const VelkorSinglePatchTrussWerk& chorusWerk, const VelkorSinglePatchTrussWerk& reverbWerk,
                          const OptionMap& toneOutOptions) {
  std::vector<RhythmMapEntry> map{
      {{sp::common}, VelkorAddress(0x0000), common},
      {{fx}, VelkorAddress(0x0200), fxWerk},
      {{chorus}, VelkorAddress(0x0400), chorusWerk},
      {{reverb}, VelkorAddress(0x0600), reverbWerk},
  };
  map.reserve(4 + 88);
  // The 88 tones are alike: one block description, its truss shared by every entry.
  const SingleWerkRef toneWerk = xvRhythmToneWerk(toneOutOptions);
  // The count must match the 88 reserved above. The last tone, n = 87, starts at 0x013E00 and so
  // stays within the 16 steps a bank slot allows.
  for (int n = 0; n < 88; ++n) map.push_back(xvRhythmToneEntry(n, *toneWerk));
  return std::make_shared<const VelkorMultiPatchTrussWerk>(
      sysexWerk().multiPatchWerk("Rhythm", std::move(map), {.start = VelkorAddress(0x1F100000), .initURL = Rsrc::syx("xv5050-rhythm")}));
}

// The common block and the tones take different output lists, the voice's and the tone's, so the
// two arguments must not be swapped. The set is built once, on the first call.
const MultiWerkRef& xv5080RhythmWerk() {
  static const MultiWerkRef werk = xvRhythmWerk(*xvRhythmCommonWerk(xv5080VoiceOutOptions()), *xv5080FXWerk(), *xv5080ChorusWerk(),
                                                *xv5080ReverbWerk(), xv5080ToneOutOptions());
  return werk;
}

// The first call also builds the single set if nothing has asked for it yet. Both then share one
// description, so a change to the set's layout reaches the bank as well.
const MultiBankWerkRef& xv5080RhythmBankWerk() {
  static const MultiBankWerkRef werk = xvRhythmBankWerk(*xv5080RhythmWerk());
  return werk;
}

}  // namespace Velkor::XV
