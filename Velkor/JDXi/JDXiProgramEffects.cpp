// The JD-Xi program's insert effects, delay and reverb, and the per-type meaning of their
// generic slots. The slots are the XV multi-effect's: four nibbles from 32768, shown through the
// XV builders, labelled by slot.

#include "Velkor/JDXi/JDXiProgramEffects.h"

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Velkor/JDXi/JDXiProgramBlocks.h"
#include "Velkor/JDXi/JDXiRecords.h"
#include "ZVAPI/AddressMap/VelkorMsbMultiPackIso.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Velkor::JDXi {
namespace {

using namespace zv;
using namespace zv::sp;
using namespace records;
using ProgFxCheck = Miso::SwitcherCheck<std::string>;

// Every slot stores its number from here: 0 is 32768.
constexpr int progFxZero = 32768;

// The position here is the key into `fx1ParamsByType`: 3, "Compressor", finds the compressor's
// slots. "Thru" is 0 and has no entry there.
constexpr std::string_view progFx1Types[] = {"Thru", "Distortion", "Fuzz", "Compressor", "Bit Crusher"};
constexpr std::string_view progFx1Outs[] = {"Direct", "EFX2"};
// Effect 2's types follow effect 1's in the instrument's numbering; 1-4 name nothing here.
constexpr OptionRecord progFx2Types[] = {{0, "Thru"}, {5, "Flanger"}, {6, "Phaser"}, {7, "Ring Mod"}, {8, "Slicer"}};
constexpr std::string_view progDelayTypes[] = {"Single", "Pan"};
constexpr std::string_view progReverbTypes[] = {"Room 1", "Room 2", "Stage 1", "Stage 2", "Hall 1", "Hall 2"};

constexpr ParmRecord progFx1HeadRecords[] = {
    {.path = {type}, .b = 0x00, .span = optsRecord(progFx1Types)},
    {.path = {delay}, .b = 0x02, .span = full},
    {.path = {reverb}, .b = 0x03, .span = full},
    {.path = {out, assign}, .b = 0x04, .span = optsRecord(progFx1Outs)},
};
constexpr ParmRecord progFx2HeadRecords[] = {
    {.path = {type}, .b = 0x00, .span = optsRecord(progFx2Types)},
    {.path = {delay}, .b = 0x02, .span = full},
    {.path = {reverb}, .b = 0x03, .span = full},
};
constexpr ParmRecord progDelayHeadRecords[] = {
    {.path = {on}, .b = 0x00, .span = onOff},
    {.path = {reverb}, .b = 0x03, .span = full},
};
constexpr ParmRecord progReverbHeadRecords[] = {{.path = {on}, .b = 0x00, .span = onOff}};

// One generic slot at its byte: the nibbles follow the slot wherever the list moves it, in
// address arithmetic, as the XV effect slots do.
constexpr auto progFxNibbles = VelkorMsbMultiPackIso::pieces<4>(VelkorAddress(0));
// Slot 0 starts at byte 0x11, and a shown 0-127 is stored as 32768-32895; 100 is 32868, or 0x8064,
// which splits into the nibbles 8, 0, 6 and 4.
constexpr ParmRecord fxParamBlock[] = {
    {.b = 0x11, .span = rngRecord(progFxZero, progFxZero + 127, -progFxZero), .pack = velRelSplitRecord(progFxNibbles)}};
// No span is set in this record or the reverb's, since `progFxIndexedWerk` gives each slot its
// own; the two differ only in the byte where slot 0 starts.
constexpr ParmRecord progDelaySlotRecord[] = {{.b = 4, .pack = velRelSplitRecord(progFxNibbles)}};
constexpr ParmRecord progReverbSlotRecord[] = {{.b = 3, .pack = velRelSplitRecord(progFxNibbles)}};

/// Shows 0 ... n.
ParmSpan progFxRange(int n) { return XV::FX::rngSpan(progFxZero + n, -progFxZero); }

/// x as "x%", stored 32768 ... 32768 + top.
ParmSpan progFxPercent(int top) {
  // The offset comes off before the unit is added, so 32768 + 98 reads as 98 percent.
  return ParmSpan::iso(Miso::a(-progFxZero) >> Miso::unitFormat("%"), IntRange{progFxZero, progFxZero + top});
}

/// Milliseconds along straight lines between the points, to two decimals.
ParmSpan progFxMs(const std::vector<std::pair<float, float>>& points, int top) {
  // The points count in steps from 0, not in stored values, so the offset has to come off first.
  // Between {5, 0.1} and {14, 1}, stored 32778 is step 10 and gives 0.1 + 5 × 0.1 = 0.6 ms.
  // Callers end their points at `top`, so each step in the range has a line to lie on.
  return ParmSpan::iso(Miso::a(-progFxZero) >> Miso::piecewise(points) >> Miso::round(2) >> Miso::unitFormat("ms"),
                       IntRange{progFxZero, progFxZero + top});
}

const ParmSpan& progFxDampSpan() {
  // Eighteen steps: 0-16 are frequencies and 17 is the bypass, matching the two cases of
  // `hfDampIso`.
  static const ParmSpan span = ParmSpan::iso(Miso::a(-progFxZero) >> hfDampIso(), IntRange{progFxZero, progFxZero + 17});
  return span;
}

/// Slot k of the list is the k-th entry.
JDXiFXParams progFxSlots(std::initializer_list<XV::FXParam> list) {
  // The count starts at 0 and follows the written order, so an entry put in the middle shifts the
  // label and range of the slots after it.
  JDXiFXParams out;
  int k = 0;
  for (const auto& p : list) out.emplace(k++, p);
  return out;
}

// Slot n lies 17 + 4n bytes in. Each address byte holds seven bits, so slot 27 starts at 0x7D and
// its last nibble falls on 0x0100. The 32 slots end after 17 + 128 = 145 bytes, which is the size
// 0x0111 given in `progFxTypedWerk`.
Parms progFxSlotRows() { return Parms::prefix({param}, 32, VelkorAddress(4), parmsFromRecords(fxParamBlock)); }

/// A block of `head` and then 24 slots from the slot record's byte, each shown as `spanAt` says
/// for its index.
SingleWerkRef progFxIndexedWerk(std::string name, std::span<const ParmRecord> head, std::span<const ParmRecord> slot,
                                const std::function<ParmSpan(int)>& spanAt, VelkorAddress size, VelkorAddress start) {
  // The slot list holds one record; its byte and nibble split are the pattern for the rows, and
  // only the span changes with the index.
  const Parm base = parmsFromRecords(slot).front();
  // 24 slots of 4 bytes take 96. Starting at byte 4 the delay comes to 100 bytes (0x64), and
  // starting at byte 3 the reverb comes to 99 (0x63); these are the sizes their werks pass in.
  const Parms rows = Parms::prefix({param}, 24, VelkorAddress(4),
                                   [&](int index, VelkorAddress) { return Parms{base.withSpan(spanAt(index))}; });
  return jdxiBlockWerk(std::move(name), parmsFromRecords(head) << rows, size, start, false);
}

/// A block whose random slots follow the random type: each slot the type uses draws among what
/// the type's control for it shows, where the slot's own wide span would give values no page
/// can show.
SingleWerkRef progFxTypedWerk(std::string name, const Parms& parms, const JDXiFXParamsByType& (*table)(), VelkorAddress start) {
  // The span is copied so that the random function can keep it after `parms`, which is only
  // borrowed, is gone. The table comes in as a function and is not called here, only when random
  // values are drawn.
  const ParmSpan types = parms.parms().at(SynthPath{type}).span;
  return std::make_shared<const VelkorSinglePatchTrussWerk>(
      jdxiSysexWerk().singlePatchWerk(std::move(name), parms, {.size = VelkorAddress(0x0111), .start = start, .randomize = [types, table] {
                                                                 SynthPathInts out;
                                                                 // The type is drawn first, because it decides which
                                                                 // slots follow.
                                                                 const int t = types.randomize();
                                                                 out.set({type}, t);
                                                                 const auto& byType = table();
                                                                 // "Thru" finds no entry, so the type alone is set.
                                                                 // Type 4 adds slots 0-3; slots the drawn type does
                                                                 // not use, and the other head parameters, stay out
                                                                 // of the result.
                                                                 if (auto found = byType.find(t); found != byType.end()) {
                                                                   for (const auto& [slot, p] : found->second)
                                                                     out.set({param, i(slot)}, p.span.randomize());
                                                                 }
                                                                 return out;
                                                               }}));
}

}  // namespace

// ---- Shared displays ----

const ParmSpan& noteLengthSpan() {
  // Slot 3 of the delay and the note rates of effect 2 share this span, so a change shows in both.
  static const ParmSpan span = XV::FX::optionsSpan(XV::FX::noteValues());
  return span;
}

const Iso<float, std::string>& hfDampIso() {
  // Takes the step with the offset already removed. The list needs 17 frequencies to cover steps
  // 0-16: step 0 is 200 Hz, step 7 is 1000 Hz and step 16 is 8000 Hz.
  static const Iso<float, std::string> iso = Miso::switcher({
      ProgFxCheck::range({0, 16}, Miso::options(std::vector<float>{200, 250, 315, 400, 500, 630, 800, 1000, 1250, 1600, 2000, 2500, 3150,
                                                                   4000, 5000, 6300, 8000}) >>
                                      Miso::unitFormat("Hz")),
      ProgFxCheck::int_(17, "Bypass"),
  });
  return iso;
}

// ---- The werks ----

const SingleWerkRef& jdxiProgramFx1Werk() {
  // With 145 bytes the block runs on to 0x0310, so the next one could not start at 0x0300; effect
  // 2 begins at 0x0400.
  static const SingleWerkRef werk = progFxTypedWerk("Program Effect 1", parmsFromRecords(progFx1HeadRecords) << progFxSlotRows(),
                                                    &fx1ParamsByType, VelkorAddress(0x0200));
  return werk;
}

const SingleWerkRef& jdxiProgramFx2Werk() {
  static const SingleWerkRef werk = progFxTypedWerk("Program Effect 2", parmsFromRecords(progFx2HeadRecords) << progFxSlotRows(),
                                                    &fx2ParamsByType, VelkorAddress(0x0400));
  return werk;
}

const SingleWerkRef& jdxiProgramDelayWerk() {
  static const SingleWerkRef werk = progFxIndexedWerk(
      "Program Delay", progDelayHeadRecords, progDelaySlotRecord,
      [](int index) -> ParmSpan {
        switch (index) {
          // These choices are keyed from 32768 like the numbers; keys 0 and 1 would not match what
          // the slot stores.
          case 0: return ParmSpan::options(jdxiOffsetOptions(progDelayTypes));
          case 1: return XV::FX::offOnSpan();
          // The top value is stored as 35368, which still fits the 65535 that four nibbles can
          // hold.
          case 2: return progFxRange(2600);
          case 3: return noteLengthSpan();
          case 4: return progFxPercent(100);
          // Feedback stops short of 100%.
          case 5: return progFxPercent(98);
          case 6: return progFxDampSpan();
          // Slots 7-23 end up here, so each of the 24 rows has a span.
          default: return XV::FX::span127();
        }
      },
      VelkorAddress(0x64), VelkorAddress(0x0600));
  return werk;
}

const SingleWerkRef& jdxiProgramReverbWerk() {
  static const SingleWerkRef werk = progFxIndexedWerk(
      "Program Reverb", progReverbHeadRecords, progReverbSlotRecord,
      [](int index) -> ParmSpan {
        // Only slots 0 and 2 have a meaning of their own; slot 1 and slots 3-23 take the default.
        switch (index) {
          case 0: return ParmSpan::options(jdxiOffsetOptions(progReverbTypes));
          case 2: return progFxDampSpan();
          default: return XV::FX::span127();
        }
      },
      VelkorAddress(0x63), VelkorAddress(0x0800));
  return werk;
}

// ---- What each type makes of the slots ----

const JDXiFXParamsByType& fx1ParamsByType() {
  static const JDXiFXParamsByType table = [] {
    const ParmSpan r127 = progFxRange(127);
    // Types 1 and 2 share this one list, so an edit changes both distortion and fuzz.
    const JDXiFXParams drive = progFxSlots({{"Level", r127}, {"Drive", r127}, {"Type", progFxRange(5)}, {"Presence", r127}});

    // Nineteen ratios fill steps 0-18: step 9 is 10:1, step 10 jumps to 20:1 and step 18 is 100:1.
    // Step 19 needs a case of its own because its text is no number.
    const Iso<float, std::string> ratio = Miso::switcher({
        ProgFxCheck::range({0, 18}, Miso::options(std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}) >>
                                        Miso::unitFormat(":1")),
        ProgFxCheck::int_(19, "inf:1"),
    });
    const ParmSpan offOn = XV::FX::offOnSpan();
    // The compressor uses slots 0-10, with the "Side" entries in 5-10. "Side Time" is stored as
    // 32828-33768 and shown as 60-1000.
    const JDXiFXParams compressor = progFxSlots({
        {"Threshold", r127},
        {"Ratio", ParmSpan::iso(Miso::a(-progFxZero) >> ratio, IntRange{progFxZero, progFxZero + 19})},
        {"Attack", progFxMs({{0, 0.05f}, {5, 0.1f}, {14, 1}, {23, 10}, {31, 50}}, 31)},
        {"Release", progFxMs({{0, 0.05f},
                              {1, 0.07f},
                              {2, 0.1f},
                              {3, 0.5f},
                              {4, 1},
                              {5, 5},
                              {6, 10},
                              {7, 17},
                              {8, 25},
                              {11, 100},
                              {20, 1000},
                              {21, 1200},
                              {22, 1500},
                              {23, 2000}},
                             23)},
        {"Level", r127},
        {"Side Sw", offOn},
        {"Side Lvl", r127},
        {"Side Note", ParmSpan::iso(Miso::a(-progFxZero) >> Miso::noteName("C-1", true), IntRange{progFxZero, progFxZero + 127})},
        // The side chain's time starts at 60, not 0.
        {"Side Time", ParmSpan::rng(IntRange{progFxZero + 60, progFxZero + 1000}, -progFxZero)},
        {"Side Rel", r127},
        {"Side Sync", offOn},
    });
    const JDXiFXParams bitCrusher = progFxSlots({{"Level", r127}, {"Rate", r127}, {"Bit", r127}, {"Filter", r127}});
    return JDXiFXParamsByType{{1, drive}, {2, drive}, {3, compressor}, {4, bitCrusher}};
  }();
  return table;
}

const JDXiFXParamsByType& fx2ParamsByType() {
  static const JDXiFXParamsByType table = [] {
    const ParmSpan r127 = progFxRange(127);
    const ParmSpan balance = progFxRange(100);
    // The free rate and the tempo-synced note length are two slots; "Rate Sync" picks one.
    const XV::FXParam rateSync{"Rate Sync", progFxRange(1)};
    // This entry and the next carry the same label; the slot number tells them apart, 1 for the
    // free rate and 2 for the note length in types 5 and 6.
    const XV::FXParam rate{"Rate", r127};
    const XV::FXParam rateNote{"Rate", noteLengthSpan()};
    // Keys 5-8 are the stored type numbers from `progFx2Types`. One label can lie in different
    // slots: "Level" is slot 7 for the flanger, 6 for the phaser, 3 for the ring modulator and 4
    // for the slicer. The slicer has no "Rate Sync", and its note length sits in slot 1.
    return JDXiFXParamsByType{
        {5, progFxSlots(
                {rateSync, rate, rateNote, {"Depth", r127}, {"Feedback", r127}, {"Manual", r127}, {"Balance", balance}, {"Level", r127}})},
        {6, progFxSlots({rateSync, rate, rateNote, {"Depth", r127}, {"Reson", r127}, {"Manual", r127}, {"Level", r127}})},
        {7, progFxSlots({{"Frequency", r127}, {"Sens", r127}, {"Balance", balance}, {"Level", r127}})},
        {8, progFxSlots({{"Timing Ptrn", progFxRange(15)}, rateNote, {"Attack", r127}, {"Trig Lvl", r127}, {"Level", r127}})},
    };
  }();
  return table;
}

}  // namespace Velkor::JDXi
