// The performance's parameter tables: the general block, one controller, the effect slots,
// effects and EQ, and one part. Records only; controllers and parts are their one block
// repeated, and spans from lists built elsewhere are set once when the runtime list is made.

#include <array>
#include <string>
#include <string_view>

#include "Omberly/FS1R/FS1R.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"

namespace Omberly::FS1R {
namespace {

using namespace zv;
using namespace zv::sp;

// Builds the performance's parameter list in two stages. Constant records hold paths, bytes, bits
// and spans; functions then turn them into Parms, swap in option lists that exist only at run
// time, and place the repeated blocks. perfParms joins the results in the order general,
// controllers, effect slots, effects, parts. The pieces share one byte map: general 14-39,
// controllers 40-79, slots 80-167, effects 168-190, parts from 192, so a byte moved in one table
// must be checked against its neighbours. The lists and templates built here are made on first use
// and then shared.
constexpr std::string_view partOuts[] = {"Off", "Pre Ins", "Post Ins"};
constexpr std::string_view fseqParts[] = {"Off", "1", "2", "3", "4"};
constexpr std::string_view fseqBanks[] = {"Int", "Pre"};
constexpr std::string_view loopModes[] = {"1-way", "Round"};
// Keys are written out because the stored values start at 1, which a plain list of names cannot
// express.
constexpr OptionRecord fseqModes[] = {{1, "Scratch"}, {2, "Fseq"}};
constexpr std::string_view formantPitches[] = {"Fseq", "Fixed"};
constexpr std::string_view triggers[] = {"First", "All"};
// Position is the key: fseqSpeedOptions gives these names keys 0-4 with literal loop bounds, so a
// name added here also needs the bounds of its first two loops changed.
constexpr std::string_view midiRatios[] = {"Midi 1/4", "Midi 1/2", "Midi", "Midi 2/1", "Midi 4/1"};
constexpr std::string_view eqShapeOptions[] = {"Shelv", "Peak"};
constexpr std::string_view partBanks[] = {"Off", "Int", "PrA", "PrB", "PrC", "PrD", "PrE", "PrF", "PrG", "PrH", "PrI", "PrJ", "PrK"};
constexpr std::string_view polyModes[] = {"Mono", "Poly"};
constexpr std::string_view priorities[] = {"Last", "Top", "Bottom", "First"};
// The stored values skip 2, so Fulltime needs its explicit key 3.
constexpr OptionRecord portaModes[] = {{0, "Off"}, {1, "Fingered"}, {3, "Fulltime"}};
// Stored channels count from 0 and their names from 1, so 9 reads as 10. 127 is Off, and the
// values from 16 to 126 have no name.
constexpr OptionRecord channelsHi[] = {{0, "1"},   {1, "2"},   {2, "3"},   {3, "4"},   {4, "5"},    {5, "6"},
                                       {6, "7"},   {7, "8"},   {8, "9"},   {9, "10"},  {10, "11"},  {11, "12"},
                                       {12, "13"}, {13, "14"}, {14, "15"}, {15, "16"}, {127, "Off"}};
// The same mapping as channelsHi plus 16 for Pfm, a choice that {channel, hi} does not offer.
constexpr OptionRecord channels[] = {{0, "1"},   {1, "2"},   {2, "3"},   {3, "4"},   {4, "5"},    {5, "6"},
                                     {6, "7"},   {7, "8"},   {8, "9"},   {9, "10"},  {10, "11"},  {11, "12"},
                                     {12, "13"}, {13, "14"}, {14, "15"}, {15, "16"}, {16, "Pfm"}, {127, "Off"}};
// The list carries no keys, so order alone ties a name to its stored value. Inserting a name
// midway would shift the meaning of those after it; counted from Off as 0, Volume is 17.
constexpr std::string_view ctrlDests[] = {"Off",
                                          "Insert Param 1",
                                          "Insert Param 2",
                                          "Insert Param 3",
                                          "Insert Param 4",
                                          "Insert Param 5",
                                          "Insert Param 6",
                                          "Insert Param 7",
                                          "Insert Param 8",
                                          "Insert Param 9",
                                          "Insert Param 10",
                                          "Insert Param 11",
                                          "Insert Param 12",
                                          "Insert Param 13",
                                          "Insert Param 14",
                                          "Ins->Rev",
                                          "Ins->Vari",
                                          "Volume",
                                          "Pan",
                                          "Rev Send",
                                          "Var Send",
                                          "Flt Cutoff",
                                          "Flt Reson",
                                          "Flt EG Depth",
                                          "Attack",
                                          "Decay",
                                          "Release",
                                          "Pitch EG Init",
                                          "Pitch EG Attack",
                                          "Pitch EG Rel Level",
                                          "Pitch EG Rel Time",
                                          "V/N Balance",
                                          "Formant",
                                          "FM",
                                          "Pitch Bias",
                                          "Amp EG Bias",
                                          "Freq Bias",
                                          "Voiced BW",
                                          "Unvoiced BW",
                                          "LFO1 Pitch Mod",
                                          "LFO1 Amp Mod",
                                          "LFO1 Freq Mod",
                                          "LFO1 Filter Mod",
                                          "LFO1 Speed",
                                          "LFO2 Filter Mod",
                                          "LFO2 Speed",
                                          "Fseq Speed",
                                          "Formant Scratch"};

// Neither bound is set, which lets the same record serve one-byte fields and the 14-bit ones
// packed with twoBytes.
constexpr SpanRecord full = rngRecord(noValue, noValue);
// Raw 64 is the middle and reads as 0; the stored byte itself stays unsigned.
constexpr SpanRecord centred64 = rngRecord(noValue, noValue, -64);
// Starts at 1, so the readings run evenly from -63 to 63. A part's pan also has a meaning for 0
// and takes partPanOptions instead.
constexpr SpanRecord panned = rngRecord(1, 127, -64);
// Raw 52 to 76 less 64 gives -12 to 12.
constexpr SpanRecord eqGain = rngRecord(52, 76, -64);
constexpr SpanRecord onOff = maxRecord(1);

// High seven bits at the parameter's byte, low seven in the next.
constexpr PackIso::Bytter twoBytePieces[] = {PackIso::Bytter::b(0, std::nullopt, {7, 13}), PackIso::Bytter::b(1, std::nullopt, {0, 6})};
// Offsets are relative to the parameter's own byte, so one record serves any two-byte field. A
// value of 5000 splits into 39 and 8, since 39 * 128 + 8 = 5000; the largest value that fits is
// 16383.
constexpr PackRecord twoBytes = relSplitRecord(twoBytePieces);

// Spans that come from lists built at run time are filled in afterwards; `full` stands in.
constexpr ParmRecord general[] = {
    {.path = {category}, .b = 14, .span = full},
    {.path = {volume}, .b = 16, .span = full},
    {.path = {pan}, .b = 17, .span = panned},
    {.path = {note, shift}, .b = 18, .span = maxRecord(48, -24)},
    {.path = {part, out}, .b = 20, .span = optsRecord(partOuts)},
    {.path = {fseq, part}, .b = 21, .span = optsRecord(fseqParts)},
    {.path = {fseq, bank}, .b = 22, .span = optsRecord(fseqBanks)},
    {.path = {fseq, number}, .b = 23, .span = maxRecord(89, 1)},
    {.path = {fseq, speed}, .b = 24, .span = full, .pack = twoBytes},
    {.path = {fseq, start}, .b = 26, .span = full, .pack = twoBytes},
    {.path = {fseq, loop, start}, .b = 28, .span = full, .pack = twoBytes},
    {.path = {fseq, loop, end}, .b = 30, .span = full, .pack = twoBytes},
    {.path = {fseq, loop}, .b = 32, .span = optsRecord(loopModes)},
    {.path = {fseq, mode}, .b = 33, .span = optsRecord(fseqModes)},
    {.path = {fseq, speed, velo}, .b = 34, .span = maxRecord(7)},
    {.path = {fseq, formant, pitch}, .b = 35, .span = optsRecord(formantPitches)},
    {.path = {fseq, trigger}, .b = 36, .span = optsRecord(triggers)},
    {.path = {fseq, formant, seq, delay}, .b = 38, .span = maxRecord(99)},
    {.path = {fseq, level, velo}, .b = 39, .span = centred64},
};
constexpr std::size_t categoryIndex = 0;
constexpr std::size_t speedIndex = 8;

// The order is the bit order, not a grouping: makeController derives byte and bit from the
// position. That is why the last two midi ctrl entries stand apart at 11 and 13. Breath, at 10,
// lands in byte 48, bit 3; bend, at 6, in byte 49, bit 6.
constexpr std::array<PathRecord, 14> controllerSources = {{{knob, i(0)},
                                                           {knob, i(1)},
                                                           {knob, i(2)},
                                                           {knob, i(3)},
                                                           {midi, ctrl, i(0)},
                                                           {midi, ctrl, i(1)},
                                                           {bend},
                                                           {channel, aftertouch},
                                                           {poly, aftertouch},
                                                           {foot},
                                                           {breath},
                                                           {midi, ctrl, i(2)},
                                                           {modWheel},
                                                           {midi, ctrl, i(3)}}};

// Controller 0; controller c is it with the part switches, destination and depth c bytes on
// and the source field 2c bytes on.
constexpr std::array<ParmRecord, 20> makeController() {
  // Twenty rows: four part switches at 0-3, fourteen sources at 4-17, then the destination and the
  // depth. The size and the literal indices below have to change together.
  std::array<ParmRecord, 20> r{};
  // The four switches share one byte, one bit per part. With a byte for each controller, the eight
  // of them take 40-47.
  for (int n = 0; n < 4; ++n) r[static_cast<std::size_t>(n)] = {.path = {part, i(n)}, .b = 40, .bitLo = n, .span = onOff};
  // Source 7 starts again at bit 0, in byte 48. Two bytes for each controller make the sources of
  // all eight fill 48-63, up to the first destination byte.
  for (int k = 0; k < 14; ++k) {
    // Sources 0-6 are the field's low byte, the second of the two.
    r[static_cast<std::size_t>(4 + k)] = {
        .path = controllerSources[static_cast<std::size_t>(k)], .b = k < 7 ? 49 : 48, .bitLo = k % 7, .span = onOff};
  }
  // Bytes 64-71 over the eight controllers. The span is a placeholder until controllerTemplate
  // sets the destination names.
  r[18] = {.path = {dest}, .b = 64, .span = full};
  // Bytes 72-79 over the eight controllers; the effect slots begin at 80.
  r[19] = {.path = {depth}, .b = 72, .span = centred64};
  return r;
}
constexpr auto controller = makeController();
// Must match the row makeController gives to `dest`, which is 4 switches plus 14 sources.
constexpr std::size_t destIndex = 18;

// Rows run byte by byte from 168, just after the last insert slot ends at 167. On the type, freq
// and q rows `full` is a placeholder: effectParms finds them by path and replaces the span, so a
// path renamed here must be renamed there too.
constexpr ParmRecord effects[] = {
    {.path = {reverb, type}, .b = 168, .span = full},
    {.path = {reverb, pan}, .b = 169, .span = panned},
    {.path = {reverb, level}, .b = 170, .span = full},
    {.path = {vary, type}, .b = 171, .span = full},
    {.path = {vary, pan}, .b = 172, .span = panned},
    {.path = {vary, level}, .b = 173, .span = full},
    {.path = {vary, reverb}, .b = 174, .span = full},
    {.path = {insert, type}, .b = 175, .span = full},
    {.path = {insert, pan}, .b = 176, .span = panned},
    {.path = {insert, reverb}, .b = 177, .span = full},
    {.path = {insert, vary}, .b = 178, .span = full},
    {.path = {insert, level}, .b = 179, .span = full},
    {.path = {lo, gain}, .b = 180, .span = eqGain},
    {.path = {lo, freq}, .b = 181, .span = full},
    {.path = {lo, q}, .b = 182, .span = full},
    {.path = {lo, shape}, .b = 183, .span = optsRecord(eqShapeOptions)},
    {.path = {mid, gain}, .b = 184, .span = eqGain},
    {.path = {mid, freq}, .b = 185, .span = full},
    {.path = {mid, q}, .b = 186, .span = full},
    {.path = {hi, gain}, .b = 187, .span = eqGain},
    {.path = {hi, freq}, .b = 188, .span = full},
    {.path = {hi, q}, .b = 189, .span = full},
    {.path = {hi, shape}, .b = 190, .span = optsRecord(eqShapeOptions)},
};

// Part 0, bytes and numbers counted from the block's start.
constexpr ParmRecord partBlock[] = {
    {.path = {note, reserve}, .b = 0, .p = 0, .span = full},
    {.path = {bank}, .b = 1, .p = 1, .span = optsRecord(partBanks)},
    {.path = {pgm}, .b = 2, .p = 2, .span = full},
    {.path = {channel, hi}, .b = 3, .p = 3, .span = optsRecord(channelsHi)},
    {.path = {channel}, .b = 4, .p = 4, .span = optsRecord(channels)},
    {.path = {poly}, .b = 5, .p = 5, .span = optsRecord(polyModes)},
    {.path = {mono, priority}, .b = 6, .p = 6, .span = optsRecord(priorities)},
    {.path = {filter, on}, .b = 7, .p = 7, .span = onOff},
    {.path = {note, shift}, .b = 8, .p = 8, .span = maxRecord(48, -24)},
    {.path = {detune}, .b = 9, .p = 9, .span = centred64},
    {.path = {voiced, unvoiced}, .b = 10, .p = 10, .span = centred64},
    {.path = {volume}, .b = 11, .p = 11, .span = full},
    {.path = {velo, depth}, .b = 12, .p = 12, .span = full},
    {.path = {velo, offset}, .b = 13, .p = 13, .span = full},
    {.path = {pan}, .b = 14, .p = 14, .span = full},
    {.path = {note, lo}, .b = 15, .p = 15, .span = full},
    {.path = {note, hi}, .b = 16, .p = 16, .span = full},
    {.path = {level}, .b = 17, .p = 17, .span = full},
    {.path = {vary}, .b = 18, .p = 18, .span = full},
    {.path = {reverb}, .b = 19, .p = 19, .span = full},
    {.path = {insert}, .b = 20, .p = 20, .span = full},
    {.path = {lfo, i(0), rate}, .b = 21, .p = 21, .span = centred64},
    {.path = {lfo, i(0), pitch, mod}, .b = 22, .p = 22, .span = centred64},
    {.path = {lfo, i(0), delay}, .b = 23, .p = 23, .span = centred64},
    {.path = {cutoff}, .b = 24, .p = 24, .span = centred64},
    {.path = {reson}, .b = 25, .p = 25, .span = centred64},
    {.path = {env, attack}, .b = 26, .p = 26, .span = centred64},
    {.path = {env, decay}, .b = 27, .p = 27, .span = centred64},
    {.path = {env, release}, .b = 28, .p = 28, .span = centred64},
    {.path = {formant}, .b = 29, .p = 29, .span = centred64},
    {.path = {fm}, .b = 30, .p = 30, .span = centred64},
    {.path = {filter, env, depth}, .b = 31, .p = 31, .span = centred64},
    {.path = {pitch, env, innit}, .b = 32, .p = 32, .span = centred64},
    {.path = {pitch, env, attack}, .b = 33, .p = 33, .span = centred64},
    {.path = {pitch, env, release, level}, .b = 34, .p = 34, .span = centred64},
    {.path = {pitch, env, release, sp::time}, .b = 35, .p = 35, .span = centred64},
    {.path = {porta}, .b = 36, .p = 36, .span = optsRecord(portaModes)},
    {.path = {porta, sp::time}, .b = 37, .p = 37, .span = full},
    {.path = {bend, hi}, .b = 38, .p = 38, .span = rngRecord(16, 88, -64)},
    {.path = {bend, lo}, .b = 39, .p = 39, .span = rngRecord(16, 88, -64)},
    {.path = {pan, scale}, .b = 40, .p = 40, .span = maxRecord(100, -50)},
    {.path = {pan, lfo, depth}, .b = 41, .p = 41, .span = maxRecord(99)},
    {.path = {velo, lo}, .b = 42, .p = 42, .span = rngRecord(1, 127)},
    {.path = {velo, hi}, .b = 43, .p = 43, .span = rngRecord(1, 127)},
    {.path = {pedal, lo}, .b = 44, .p = 44, .span = full},
    {.path = {sustain, rcv}, .b = 45, .p = 45, .span = onOff},
    {.path = {lfo, i(1), rate}, .b = 46, .p = 46, .span = centred64},
    {.path = {lfo, i(1), depth}, .b = 47, .p = 47, .span = centred64},
};
// Position of {pan} in partBlock. The rows there are in byte order without gaps, so index and byte
// are both 14; a row inserted before it would part the two.
constexpr std::size_t panIndex = 14;
constexpr int partStart = 192;
// The distance between parts, larger than the 48 bytes partBlock describes. Part 3 starts at 192 +
// 3 * 52 = 348.
constexpr int partStride = 52;

// Turns the constant records into Parms once and gives the destination its names, which a
// constexpr record cannot hold because the map is built at run time. The result is shared and
// const, and stays at controller 0's bytes.
const Parms& controllerTemplate() {
  static const Parms parms = [] {
    Parms out = parmsFromRecords(controller);
    out[destIndex].span = ParmSpan::options(ctrlDestOptions());
    return out;
  }();
  return parms;
}

// The same two steps for a part: convert the records, then replace the pan span. Bytes stay
// relative to the block; perfParms adds the start and stride when it repeats the template.
const Parms& partTemplate() {
  static const Parms parms = [] {
    Parms out = parmsFromRecords(partBlock);
    out[panIndex].span = ParmSpan::options(partPanOptions());
    return out;
  }();
  return parms;
}

// Works out controller c's bytes from the template. For c = 3 the part switches are at 43, the
// sources at 54 and 55, the destination at 67 and the depth at 75.
Parms controllerBlock(int c) {
  // A copy, so that each call shifts from controller 0 and not from the previous result.
  Parms out = controllerTemplate();
  for (auto& p : out) {
    // Source rows are recognised by their unshifted bytes, so this test has to come before the
    // addition. It holds only while no other template row uses 48 or 49.
    const bool source = *p.b == 48 || *p.b == 49;
    *p.b += source ? 2 * c : c;
  }
  return out;
}

// Generates the slot parameters from two pathless forms, since slots differ only in block, number,
// byte and width. Together they fill bytes 80-167 without a gap.
Parms effectSlots() {
  static const Parm twoByte = ParmRecord{.span = full, .pack = twoBytes}.parm();
  static const Parm oneByte = ParmRecord{.span = full}.parm();
  // Copies a form and fills in its place; span and packing come from the form.
  const auto slot = [](const Parm& form, SynthPathItem block, int s, int b) {
    Parm p = form;
    p.path = {block, i(s)};
    p.b = b;
    return p;
  };
  Parms out;
  // Sixteen slots for each of the three blocks.
  out.reserve(48);
  // Reverb slots 8-15 have one byte each.
  for (int s = 0; s < 8; ++s) out.push_back(slot(twoByte, reverb, s, 80 + 2 * s));
  // Slot 8 falls at 96, straight after slot 7's pair at 94 and 95, and slot 15 at 103, just before
  // the first vary slot.
  for (int s = 8; s < 16; ++s) out.push_back(slot(oneByte, reverb, s, 88 + s));
  // Vary and insert alternate in the list though their bytes lie apart, 104-135 and 136-167, so
  // list order here is not byte order.
  for (int s = 0; s < 16; ++s) {
    out.push_back(slot(twoByte, vary, s, 104 + 2 * s));
    out.push_back(slot(twoByte, insert, s, 136 + 2 * s));
  }
  return out;
}

// Converts the effect records, then replaces spans by path instead of by index, so rows can be
// reordered freely in the table.
Parms effectParms() {
  Parms out = parmsFromRecords(effects);
  const auto set = [&out](const SynthPath& path, ParmSpan span) {
    for (auto& p : out) {
      // A path that equals no row's changes nothing and reports nothing, so the paths passed below
      // must match the table exactly.
      if (p.path == path) p.span = span;
    }
  };
  set({reverb, type}, ParmSpan::options(reverbTypeOptions()));
  set({vary, type}, ParmSpan::options(variationTypeOptions()));
  set({insert, type}, ParmSpan::options(insertTypeOptions()));
  // Fetched once and shared: each EQ band takes its own stretch of the same list of frequency
  // texts.
  const auto texts = fxFreqTexts();
  set({lo, freq}, ParmSpan::options(textSubrange(4, 40, texts)));
  set({mid, freq}, ParmSpan::options(textSubrange(14, 54, texts)));
  set({hi, freq}, ParmSpan::options(textSubrange(28, 58, texts)));
  const auto q = ParmSpan::options(eqQOptions());
  // `sp::q` is qualified because the local span `q` hides the path item of that name.
  for (const auto& band : {lo, mid, hi}) set({band, sp::q}, q);
  return out;
}

}  // namespace

// Made on the first call; later calls return the same map.
const OptionMap& ctrlDestOptions() {
  static const OptionMap map = optionList(ctrlDests);
  return map;
}

// A view of the constant array, so it stays valid for the whole run and nothing is copied.
std::span<const std::string_view> midiRatioNames() { return midiRatios; }

// One stored number has three readings: 0-4 are ratios to the MIDI clock, 5-99 all show the
// slowest speed, and 100-5000 are tenths of a percent. The key ranges do not overlap, so no entry
// hides another.
const OptionMap& fseqSpeedOptions() {
  static const OptionMap map = [] {
    OptionMap out;
    for (int k = 0; k < 5; ++k) out.emplace(k, std::string(midiRatios[static_cast<std::size_t>(k)]));
    // The instrument's slowest speed is 10%; the keys between the ratios and it all read so.
    for (int k = 5; k < 100; ++k) out.emplace(k, "10.0%");
    // Written the same whatever the process locale.
    const NumberFormat tenths("%.1f");
    // Key 100 reads 10.0%, 1234 reads 123.4% and 5000 reads 500.0%.
    for (int k = 100; k <= 5000; ++k) out.emplace(k, tenths.format(static_cast<double>(static_cast<float>(k) * 0.1f)) + "%");
    return out;
  }();
  return map;
}

// Zero is a choice of its own and not the far left, which a plain offset range could not show. The
// other keys read as k - 64: 1 is -63, 64 is 0 and 127 is 63.
const OptionMap& partPanOptions() {
  static const OptionMap map = [] {
    OptionMap out{{0, "Random"}};
    for (int k = 1; k < 128; ++k) out.emplace(k, std::to_string(k - 64));
    return out;
  }();
  return map;
}

// Assembles the full list once and returns the same object from then on.
const Parms& perfParms() {
  static const Parms parms = [] {
    Parms out = parmsFromRecords(general);
    out[categoryIndex].span = ParmSpan::options(categoryOptions());
    out[speedIndex].span = ParmSpan::options(fseqSpeedOptions());
    // Controllers go through a function because their rows move by two different steps, c and 2c,
    // which one stride cannot express. Parts move as a whole, so a fixed template with a stride
    // and a start is enough.
    return out << Parms::prefix({ctrl}, Repeat{.count = 8}, controllerBlock) << effectSlots() << effectParms()
               << Parms::prefix({part}, Repeat{.count = 4, .bx = partStride, .bo = partStart}, partTemplate());
  }();
  return parms;
}

}  // namespace Omberly::FS1R
