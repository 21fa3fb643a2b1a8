/*
 * Checks the four effect blocks of a JD-Xi program (two effects, delay and reverb) against literal
 * byte positions, texts and messages. Small helpers flatten a block's parameters into plain lists,
 * so a whole layout compares in one step. The tests go from layout to slot values, then to sent
 * messages, displayed texts, the label tables by type, and bodies sent and read back. A block
 * gives a slot its place in the body, while a type table gives it a label and a span of its own;
 * the last test ties the two together with random blocks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "Fixtures/DecimalCommaLocale.h"
#include "Fixtures/ParmText.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/JDXi/JDXiProgramEffects.h"
#include "Velkor/XV/XV.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace JDXiProgramEffectTests {

using namespace zv;
using namespace Velkor::JDXi;
using zv::testing::concat;
using zv::testing::parmIn;
using zv::testing::pathText;
using zv::testing::shown;
using zv::testing::velkorSeededBytes;
using zv::testing::velkorSizes;

// The effect panels relabel their knobs with the XV panels' changes, which take this form.
static_assert(std::is_same_v<JDXiFXParams, Velkor::XV::FXParams>);

namespace {

// Base address of the program; a block's start is added to it before anything is sent. With Effect
// 1 at 0x0200 and slot 0 at byte 17, an edit goes to 0x18000211.
const VelkorAddress programAt(0x18000000);

/// A block's parameters by their bytes: the truss keeps them by path.
Parms inByteOrder(const SinglePatchTruss& truss) {
  Parms out;
  for (const auto& [path, p] : truss.parms) out.push_back(p);
  // The walk above goes in path order, so the list must be sorted by byte before it can be
  // compared with a layout. A parameter without a byte counts as -1 and comes first.
  std::sort(out.begin(), out.end(), [](const Parm& a, const Parm& b) { return a.b.value_or(-1) < b.b.value_or(-1); });
  return out;
}

/// "type", "delay", ... then "param/0" ... "param/{count − 1}".
std::vector<std::string> headThenSlots(std::initializer_list<const char*> head, int count) {
  std::vector<std::string> out(head.begin(), head.end());
  for (int k = 0; k < count; ++k) out.push_back("param/" + std::to_string(k));
  return out;
}

/// The head's bytes, then a slot every four bytes from `first`: body bytes, not addresses.
std::vector<int> headThenSlotBytes(std::initializer_list<int> head, int first, int count) {
  std::vector<int> out(head);
  for (int k = 0; k < count; ++k) out.push_back(first + 4 * k);
  // For the delay, the head 0 and 3 with first = 4 and count = 24 gives 0, 3, 4, 8 and so on up to
  // 96.
  return out;
}

// The result refers to the map behind the parameter's span, so the parameter must outlive it. A
// span of another kind throws with the path in the text, which names the parameter instead of
// comparing an empty map.
const OptionMap& optionsOf(const Parm& p) {
  const auto* o = std::get_if<ParmSpan::Options>(&p.span.kind);
  if (!o) throw std::runtime_error("no options at " + pathText(p));
  return *o->map;
}

SynthPath slot(int k) { return {sp::param, sp::i(k)}; }

std::vector<std::string> labelsOf(const JDXiFXParams& params) {
  std::vector<std::string> out;
  for (const auto& [k, p] : params) out.push_back(p.label);
  return out;
}

// Both steps use at(), so a type or slot the table lacks throws instead of giving a blank entry.
const Velkor::XV::FXParam& entry(const JDXiFXParamsByType& table, int type, int k) { return table.at(type).at(k); }

}  // namespace

// The sizes follow from the layout, as each slot is four bytes wide: 17 + 32 × 4 = 145 for the
// effects, 4 + 24 × 4 = 100 for the delay and 3 + 24 × 4 = 99 for the reverb. A change to a slot
// count or first byte must change the size with it.
TEST(JDXiProgramEffects, FourBlocksWithTheirSizesStartsAndParameters) {
  struct Case {
    const SingleWerkRef* werk;
    const char* name;
    int size;
    VelkorAddress start;
    std::vector<std::string> paths;
    std::vector<int> bytes;
  };
  const Case cases[] = {
      {&jdxiProgramFx1Werk(), "Program Effect 1", 145, VelkorAddress(0x0200), headThenSlots({"type", "delay", "reverb", "out/assign"}, 32),
       headThenSlotBytes({0, 2, 3, 4}, 17, 32)},
      {&jdxiProgramFx2Werk(), "Program Effect 2", 145, VelkorAddress(0x0400), headThenSlots({"type", "delay", "reverb"}, 32),
       headThenSlotBytes({0, 2, 3}, 17, 32)},
      {&jdxiProgramDelayWerk(), "Program Delay", 100, VelkorAddress(0x0600), headThenSlots({"on", "reverb"}, 24),
       headThenSlotBytes({0, 3}, 4, 24)},
      {&jdxiProgramReverbWerk(), "Program Reverb", 99, VelkorAddress(0x0800), headThenSlots({"on"}, 24), headThenSlotBytes({0}, 3, 24)},
  };
  for (const auto& c : cases) {
    // The case points at a handle, so the first star reaches the handle and the second the werk
    // itself.
    const auto& werk = **c.werk;
    const auto& truss = *werk.truss();
    EXPECT_EQ(truss.displayId(), c.name);
    EXPECT_EQ(werk.size().intValue(), c.size) << c.name;
    EXPECT_EQ(werk.start(), c.start) << c.name;
    EXPECT_EQ(truss.blankBody().size(), static_cast<std::size_t>(c.size)) << c.name;

    const Parms parms = inByteOrder(truss);
    std::vector<std::string> paths;
    std::vector<int> bytes;
    for (const auto& p : parms) {
      paths.push_back(pathText(p));
      // Bytes are held as addresses with seven bits to a digit, so they become plain body
      // positions before the comparison: 0x0101 is 1 × 128 + 1 = 129.
      bytes.push_back(VelkorAddress(*p.b).intValue());
      // Only the slots are wider than a byte.
      EXPECT_EQ(p.packIso.has_value(), pathText(p).starts_with("param/")) << c.name << " " << pathText(p);
      if (p.packIso) {
        EXPECT_EQ(p.packIso->byteCount, 4) << c.name << " " << pathText(p);
      }
    }
    EXPECT_EQ(paths, c.paths) << c.name;
    EXPECT_EQ(bytes, c.bytes) << c.name;
  }
  // Offsets past 127 carry into the next address digit.
  EXPECT_EQ(VelkorAddress(*jdxiProgramFx1Werk()->truss()->parm(slot(28))->b), VelkorAddress(0x0101));
  // Slot 31 begins at 17 + 31 × 4 = 141, which is 128 + 13 and so the address 0x010D, not 0x008D.
  EXPECT_EQ(VelkorAddress(*jdxiProgramFx2Werk()->truss()->parm(slot(31))->b), VelkorAddress(0x010D));
}

// A slot's number is spread over four bytes, highest nibble first. The bytes 08 00 07 0F join to
// 0x807F = 32895, which is 32768 + 127, and the display takes the 32768 off again. Code that
// handles slots has to keep stored and shown numbers apart.
TEST(JDXiProgramEffects, SlotsAreFourNibblesFrom32768) {
  const auto& fx1 = *jdxiProgramFx1Werk()->truss();
  const Parm& first = *fx1.parm(slot(0));
  struct Read {
    Bytes stored;
    int value;
    std::string text;
  };
  for (const auto& r : {Read{{0x08, 0x00, 0x00, 0x00}, 32768, "0"}, Read{{0x08, 0x00, 0x07, 0x0F}, 32895, "127"}}) {
    Bytes body(145, 0);
    // Slot 0 begins at byte 17 of the effect body. The rest stays zero, so the value read can come
    // from these four bytes alone.
    std::copy(r.stored.begin(), r.stored.end(), body.begin() + 17);
    EXPECT_EQ(fx1.getValue(body, slot(0)), r.value);
    EXPECT_EQ(shown(first.span, r.value), r.text);
  }
  EXPECT_EQ(first.span.range(), (IntRange{32768, 32895}));

  // Writing sets the low nibbles only: the bytes' high halves stay as they were.
  Bytes zeros(145, 0);
  fx1.setValue(zeros, slot(0), 32769);
  EXPECT_EQ(Bytes(zeros.begin() + 17, zeros.begin() + 21), (Bytes{0x08, 0x00, 0x00, 0x01}));
  // Starting from 0x70 makes the kept half visible: with the nibble 8 it becomes 0x78, with 1 it
  // becomes 0x71. Reading back has to drop the high halves again to arrive at 32769.
  Bytes high(145, 0x70);
  fx1.setValue(high, slot(0), 32769);
  EXPECT_EQ(Bytes(high.begin() + 17, high.begin() + 21), (Bytes{0x78, 0x70, 0x70, 0x71}));
  EXPECT_EQ(fx1.getValue(high, slot(0)), 32769);

  // Each slot takes exactly its four bytes; the last slot of each block ends its body.
  struct Place {
    // `first` is the slot's first body byte, worked out by hand: 17 + 28 × 4 = 129 for slot 28 of
    // Effect 1, 4 + 23 × 4 = 96 for the delay's last slot and 3 + 23 × 4 = 95 for the reverb's.
    const SingleWerkRef* werk;
    int k;
    std::size_t first;
  };
  for (const auto& p : {Place{&jdxiProgramFx1Werk(), 28, 129}, Place{&jdxiProgramFx1Werk(), 31, 141}, Place{&jdxiProgramFx2Werk(), 31, 141},
                        Place{&jdxiProgramDelayWerk(), 23, 96}, Place{&jdxiProgramReverbWerk(), 23, 95}}) {
    const auto& truss = *(*p.werk)->truss();
    const Bytes blank = truss.blankBody();
    Bytes body = blank;
    truss.setValue(body, slot(p.k), 32895);
    // The whole body is compared, not just the slot, so a write that spills into a neighbour fails
    // with the number of the byte it hit.
    for (std::size_t b = 0; b < body.size(); ++b) {
      const bool inside = b >= p.first && b < p.first + 4;
      const std::uint8_t want = inside ? Bytes{0x08, 0x00, 0x07, 0x0F}[b - p.first] : blank[b];
      EXPECT_EQ(body[b], want) << truss.displayId() << " param/" << p.k << " byte " << b;
    }
    EXPECT_EQ(truss.getValue(body, slot(p.k)), 32895) << truss.displayId();
  }
}

// After the fixed head, a message holds four address bytes, four data bytes, a checksum and F7. In
// the first case the address 18 00 02 11 and the data 08 00 03 02 add up to 0x38, and 0x80 − 0x38
// gives the checksum 0x48.
TEST(JDXiProgramEffects, AnEditSendsItsFourBytesAtTheProgramsAddress) {
  struct Case {
    const SingleWerkRef* werk;
    int k;
    int value;
    std::string text;
    Bytes message;
  };
  const Case cases[] = {
      {&jdxiProgramFx1Werk(),
       0,
       32818,
       "50",
       {0xF0, 0x41, 0x10, 0x00, 0x00, 0x00, 0x0E, 0x12, 0x18, 0x00, 0x02, 0x11, 0x08, 0x00, 0x03, 0x02, 0x48, 0xF7}},
      {&jdxiProgramDelayWerk(),
       2,
       33268,
       "500",
       {0xF0, 0x41, 0x10, 0x00, 0x00, 0x00, 0x0E, 0x12, 0x18, 0x00, 0x06, 0x0C, 0x08, 0x01, 0x0F, 0x04, 0x3A, 0xF7}},
      {&jdxiProgramReverbWerk(),
       0,
       32773,
       "Hall 2",
       {0xF0, 0x41, 0x10, 0x00, 0x00, 0x00, 0x0E, 0x12, 0x18, 0x00, 0x08, 0x03, 0x08, 0x00, 0x00, 0x05, 0x50, 0xF7}},
  };
  for (const auto& c : cases) {
    const auto& werk = **c.werk;
    const auto& truss = *werk.truss();
    const Parm& p = *truss.parm(slot(c.k));
    EXPECT_EQ(shown(p.span, c.value), c.text) << truss.displayId();
    Bytes body = truss.blankBody();
    truss.setValue(body, slot(c.k), c.value);
    // The value travels in the body, so it must be written there first; `p` just says which bytes
    // to send.
    const auto sent = jdxiSysexWerk().paramSetData(body, 16, programAt + werk.start(), p);
    // Stops on any other count, since the next line reads the first message.
    ASSERT_EQ(sent.size(), 1u) << truss.displayId();
    EXPECT_EQ(sent[0].bytes(), c.message) << truss.displayId();
  }
}

// Both effects have type 0, Thru, and split the rest: 1 to 4 belong to Effect 1, 5 to 8 to Effect
// 2. The type is a single byte with plain keys, while options in slots are keyed by stored numbers
// from 32768 up.
TEST(JDXiProgramEffects, TypeOutputAndSwitchChoices) {
  const auto& fx1 = *jdxiProgramFx1Werk()->truss();
  const auto& fx2 = *jdxiProgramFx2Werk()->truss();
  const auto& delay = *jdxiProgramDelayWerk()->truss();
  EXPECT_EQ(optionsOf(*fx1.parm({sp::type})),
            (OptionMap{{0, "Thru"}, {1, "Distortion"}, {2, "Fuzz"}, {3, "Compressor"}, {4, "Bit Crusher"}}));
  EXPECT_EQ(optionsOf(*fx1.parm({sp::out, sp::assign})), (OptionMap{{0, "Direct"}, {1, "EFX2"}}));
  EXPECT_EQ(optionsOf(*fx2.parm({sp::type})), (OptionMap{{0, "Thru"}, {5, "Flanger"}, {6, "Phaser"}, {7, "Ring Mod"}, {8, "Slicer"}}));
  EXPECT_EQ(shown(fx2.parm({sp::type})->span, 3), "<none>");
  EXPECT_EQ(optionsOf(*delay.parm(slot(0))), (OptionMap{{32768, "Single"}, {32769, "Pan"}}));
  EXPECT_EQ(shown(delay.parm(slot(1))->span, 32768), "Off");
  EXPECT_EQ(shown(delay.parm(slot(1))->span, 32769), "On");
  EXPECT_EQ(delay.parm(slot(1))->span.range(), (IntRange{32768, 32769}));
  EXPECT_EQ(
      optionsOf(*jdxiProgramReverbWerk()->truss()->parm(slot(0))),
      (OptionMap{{32768, "Room 1"}, {32769, "Room 2"}, {32770, "Stage 1"}, {32771, "Stage 2"}, {32772, "Hall 1"}, {32773, "Hall 2"}}));
  for (const auto* truss : {&delay, jdxiProgramReverbWerk()->truss().get()}) {
    EXPECT_EQ(truss->parm({sp::on})->span.range(), (IntRange{0, 1})) << truss->displayId();
  }
}

/// Every display of the blocks and the type tables, stored value to text. Run in the C locale
/// and under a decimal comma: the texts are the instrument's, whatever the process locale.
void expectDisplays() {
  const auto& delay = *jdxiProgramDelayWerk()->truss();
  const auto& reverb = *jdxiProgramReverbWerk()->truss();
  const auto& comp = fx1ParamsByType().at(3);
  struct Case {
    const ParmSpan* span;
    int stored;
    const char* text;
  };
  const ParmSpan& ratio = comp.at(1).span;
  const ParmSpan& attack = comp.at(2).span;
  // `stored` is the number in the slot, so take off 32768 to find the step. On the delay's slot 6,
  // 32784 is step 16, or 8000Hz, and 32785 is step 17, the Bypass that ends the list.
  const Case cases[] = {
      {&delay.parm(slot(2))->span, 35368, "2600"},
      {&delay.parm(slot(4))->span, 32868, "100%"},
      {&delay.parm(slot(4))->span, 32818, "50%"},
      {&delay.parm(slot(5))->span, 32866, "98%"},
      {&delay.parm(slot(6))->span, 32768, "200Hz"},
      {&delay.parm(slot(6))->span, 32784, "8000Hz"},
      {&delay.parm(slot(6))->span, 32785, "Bypass"},
      {&reverb.parm(slot(2))->span, 32770, "315Hz"},
      {&delay.parm(slot(3))->span, 32768, "64th trp"},
      {&delay.parm(slot(3))->span, 32780, "1/4"},
      {&delay.parm(slot(3))->span, 32789, "Double"},
      {&delay.parm(slot(7))->span, 32895, "127"},
      {&reverb.parm(slot(1))->span, 32768, "0"},
      {&reverb.parm(slot(23))->span, 32895, "127"},
      {&ratio, 32768, "1:1"},
      {&ratio, 32777, "10:1"},
      {&ratio, 32778, "20:1"},
      {&ratio, 32786, "100:1"},
      {&ratio, 32787, "inf:1"},
      {&attack, 32768, "0.05ms"},
      {&attack, 32769, "0.06ms"},
      {&attack, 32773, "0.1ms"},
      {&attack, 32782, "1ms"},
      {&attack, 32799, "50ms"},
      {&comp.at(3).span, 32768, "0.05ms"},
      {&comp.at(3).span, 32769, "0.07ms"},
      {&comp.at(3).span, 32791, "2000ms"},
      {&comp.at(5).span, 32769, "On"},
      {&comp.at(7).span, 32768, "C-1"},
      {&comp.at(7).span, 32828, "C4"},
      {&comp.at(8).span, 32828, "60"},
      {&comp.at(8).span, 33768, "1000"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(*c.span, c.stored), c.text) << c.stored;

  // Typed text reads back as the step the display shows.
  EXPECT_EQ(hfDampIso().backward("Bypass"), 17.0f);
  // The mapping works on steps and not on stored numbers: 16 here belongs to the slot value 32784.
  EXPECT_EQ(hfDampIso().backward("8000Hz"), 16.0f);
}

TEST(JDXiProgramEffects, DisplaysOfTheNamedMappings) {
  const auto& delay = *jdxiProgramDelayWerk()->truss();
  EXPECT_EQ(delay.parm(slot(2))->span.range(), (IntRange{32768, 35368}));
  EXPECT_EQ(delay.parm(slot(4))->span.range(), (IntRange{32768, 32868}));
  EXPECT_EQ(delay.parm(slot(5))->span.range(), (IntRange{32768, 32866}));
  EXPECT_EQ(delay.parm(slot(6))->span.range(), (IntRange{32768, 32785}));
  EXPECT_EQ(noteLengthSpan().range(), (IntRange{32768, 32789}));
  EXPECT_EQ(noteLengthSpan().options().size(), 22u);
  const auto& comp = fx1ParamsByType().at(3);
  EXPECT_EQ(comp.at(1).span.range(), (IntRange{32768, 32787}));
  EXPECT_EQ(comp.at(2).span.range(), (IntRange{32768, 32799}));
  EXPECT_EQ(comp.at(3).span.range(), (IntRange{32768, 32791}));
  EXPECT_EQ(comp.at(7).span.range(), (IntRange{32768, 32895}));
  // This range alone among those checked here starts above 32768: it runs from 60 to 1000 as
  // shown, so a slot left at 32768 lies below it.
  EXPECT_EQ(comp.at(8).span.range(), (IntRange{32828, 33768}));
  // This pass must come before the locale object below, which is in force from its construction to
  // the end of the test.
  expectDisplays();

  zv::testing::DecimalCommaLocale locale;
  char probe[16];
  // Printing 1.5 proves that the comma locale is in force. Otherwise the second pass would repeat
  // the first and prove nothing; with it, a text made by locale-bound formatting would come out as
  // 0,05ms.
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  ASSERT_EQ(std::string(probe), "1,5") << "no decimal-comma locale (localedef " << locale.localedefResult() << ")";
  expectDisplays();
}

// The keys match each block's type choices except 0: Thru has no entry, so code that looks up a
// type must cope with a miss. Type 5 is valid for Effect 2 and still absent from the table of
// Effect 1.
TEST(JDXiProgramEffects, TypeTablesLabelTheSlots) {
  const auto& fx1 = fx1ParamsByType();
  const auto& fx2 = fx2ParamsByType();
  std::vector<int> keys;
  for (const auto& [type, params] : fx1) keys.push_back(type);
  EXPECT_EQ(keys, (std::vector<int>{1, 2, 3, 4}));
  keys.clear();
  for (const auto& [type, params] : fx2) keys.push_back(type);
  EXPECT_EQ(keys, (std::vector<int>{5, 6, 7, 8}));
  for (int none : {0, 5, 9}) EXPECT_FALSE(fx1.contains(none)) << none;
  for (int none : {0, 3, 9}) EXPECT_FALSE(fx2.contains(none)) << none;

  const std::vector<std::string> drive{"Level", "Drive", "Type", "Presence"};
  EXPECT_EQ(labelsOf(fx1.at(1)), drive);
  EXPECT_EQ(labelsOf(fx1.at(2)), drive);
  EXPECT_EQ(entry(fx1, 2, 2).span.range(), (IntRange{32768, 32773}));
  EXPECT_EQ(labelsOf(fx1.at(3)), (std::vector<std::string>{"Threshold", "Ratio", "Attack", "Release", "Level", "Side Sw", "Side Lvl",
                                                           "Side Note", "Side Time", "Side Rel", "Side Sync"}));
  EXPECT_EQ(labelsOf(fx1.at(4)), (std::vector<std::string>{"Level", "Rate", "Bit", "Filter"}));
  // Labels are not unique: slots 1 and 2 both read Rate, so a slot has to be found by its number.
  EXPECT_EQ(labelsOf(fx2.at(5)),
            (std::vector<std::string>{"Rate Sync", "Rate", "Rate", "Depth", "Feedback", "Manual", "Balance", "Level"}));
  EXPECT_EQ(labelsOf(fx2.at(6)), (std::vector<std::string>{"Rate Sync", "Rate", "Rate", "Depth", "Reson", "Manual", "Level"}));
  EXPECT_EQ(labelsOf(fx2.at(7)), (std::vector<std::string>{"Frequency", "Sens", "Balance", "Level"}));
  EXPECT_EQ(labelsOf(fx2.at(8)), (std::vector<std::string>{"Timing Ptrn", "Rate", "Attack", "Trig Lvl", "Level"}));

  // The rate switch is a 0-1 range; the free rate and the synced note are two slots.
  for (int type : {5, 6}) {
    const auto& sync = entry(fx2, type, 0).span;
    EXPECT_FALSE(sync.isOptions()) << type;
    EXPECT_EQ(sync.range(), (IntRange{32768, 32769})) << type;
    // Being a range and not a list, the switch shows 1 where the compressor's slot 5 shows On.
    EXPECT_EQ(shown(sync, 32769), "1") << type;
    EXPECT_EQ(entry(fx2, type, 1).span.range(), (IntRange{32768, 32895})) << type;
    EXPECT_EQ(shown(entry(fx2, type, 1).span, 32895), "127") << type;
    EXPECT_EQ(shown(entry(fx2, type, 2).span, 32768), "64th trp") << type;
    EXPECT_EQ(shown(entry(fx2, type, 2).span, 32789), "Double") << type;
  }
  EXPECT_EQ(entry(fx2, 5, 6).span.range(), (IntRange{32768, 32868}));
  EXPECT_EQ(entry(fx2, 7, 2).span.range(), (IntRange{32768, 32868}));
  EXPECT_EQ(entry(fx2, 8, 0).span.range(), (IntRange{32768, 32783}));
  EXPECT_EQ(shown(entry(fx2, 8, 1).span, 32780), "1/4");
}

// A message is 14 bytes longer than its body: eight head bytes, four address bytes, the checksum
// and F7. So 145 becomes 159.
TEST(JDXiProgramEffects, UnnamedBytesKeptAndSeededBodiesComeBack) {
  struct Case {
    const SingleWerkRef* werk;
    std::vector<std::size_t> unnamed;
    std::size_t messageSize;
  };
  std::vector<std::size_t> fx1Unnamed{0x01};
  std::vector<std::size_t> fx2Unnamed{0x01};
  // Byte 0x04 is the one difference between the two lists, since Effect 1 keeps its output there
  // and Effect 2 has no parameter at that byte.
  for (std::size_t b = 0x04; b <= 0x10; ++b) {
    if (b != 0x04) fx1Unnamed.push_back(b);
    fx2Unnamed.push_back(b);
  }
  const Case cases[] = {
      {&jdxiProgramFx1Werk(), fx1Unnamed, 159},
      {&jdxiProgramFx2Werk(), fx2Unnamed, 159},
      {&jdxiProgramDelayWerk(), {0x01, 0x02}, 114},
      {&jdxiProgramReverbWerk(), {0x01, 0x02}, 113},
  };
  std::uint32_t seed = 135;
  for (const auto& c : cases) {
    const auto& werk = **c.werk;
    const auto& truss = *werk.truss();
    // The seed moves on with each block, so the blocks get different bytes that are still the same
    // on each run.
    const Bytes received = velkorSeededBytes(static_cast<std::size_t>(werk.size().intValue()), seed++ * 7919u);
    const auto messages = werk.sysexDataFn()(received, 16, programAt + werk.start());
    EXPECT_EQ(velkorSizes(messages), std::vector<std::size_t>{c.messageSize}) << truss.displayId();
    EXPECT_EQ(jdxiSysexWerk().address(messages.front().bytes()), programAt + werk.start()) << truss.displayId();
    Bytes body = truss.bodyData(concat(messages));
    // The edits below are measured against `received`, so they would mean nothing after a failed
    // round trip.
    ASSERT_EQ(body, received) << truss.displayId();

    // An edit of the first slot and of the first byte parameter leaves the unnamed bytes alone.
    truss.setValue(body, slot(0), 32770);
    const SynthPath firstByte = truss.parm({sp::type}) ? SynthPath{sp::type} : SynthPath{sp::on};
    // The value written differs from byte 0 as received, so the edit is a real change whatever the
    // seed gave.
    truss.setValue(body, firstByte, received[0] == 1 ? 0 : 1);
    for (const std::size_t b : c.unnamed) EXPECT_EQ(body[b], received[b]) << truss.displayId() << " byte " << b;
    EXPECT_EQ(truss.bodyData(truss.fileData(body)), body) << truss.displayId();
  }
}

// A random effect's slots hold what its type's controls show: the slot's own span reaches far
// past a compressor's ratio or a slicer's pattern.
TEST(JDXiProgramEffects, ARandomBlockFillsTheSlotsItsTypeUses) {
  // The fixed seed makes the draws repeatable, so a failing one comes up again on the next run.
  ScopedRandomSource source(zv::testing::seeded(7));
  const struct {
    const char* name;
    const SingleWerkRef& werk;
    const JDXiFXParamsByType& table;
  } blocks[] = {{"Effect 1", jdxiProgramFx1Werk(), fx1ParamsByType()}, {"Effect 2", jdxiProgramFx2Werk(), fx2ParamsByType()}};
  for (const auto& block : blocks) {
    std::set<int> types;
    for (int draw = 0; draw < 200; ++draw) {
      const auto values = block.werk->truss()->randomize();
      // A missing type becomes -1, which is not among the type options, so the next check reports
      // it.
      const int t = values[SynthPath{sp::type}].value_or(-1);
      ASSERT_TRUE(block.werk->truss()->parm(SynthPath{sp::type})->span.options().count(t)) << block.name << " type " << t;
      types.insert(t);
      const auto found = block.table.find(t);
      // Thru has no table entry and so no slots to check, but it has already been counted in
      // `types`.
      if (found == block.table.end()) continue;
      for (const auto& [slot, p] : found->second) {
        // Here `slot` is the loop's number and hides the helper of that name, hence the path
        // written out.
        const int v = values[SynthPath{sp::param, sp::i(slot)}].value_or(-1);
        // An option list may have gaps, as Effect 2's types jump from 0 to 5, so membership is
        // tested and not just the limits.
        const bool inside = p.span.isOptions() ? p.span.options().count(v) > 0 : p.span.range().contains(v);
        ASSERT_TRUE(inside) << block.name << " type " << t << " slot " << slot << " (" << p.label << ") = " << v;
      }
    }
    // Five is Thru plus the four types of the table; fewer would mean that some type's slots were
    // not tried.
    EXPECT_EQ(types.size(), 5u) << block.name;
  }
}

}  // namespace JDXiProgramEffectTests
