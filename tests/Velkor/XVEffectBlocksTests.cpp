/*
 * Checks the multi-effect, chorus and reverb blocks of the XV models, from the bytes of a message
 * up to the random patches. Blocks are written to messages and parsed back, single parameters are
 * set in a body and looked up at their byte offsets, and an edit is followed through an editor to
 * the message it sends. The menus of types, sources and destinations are compared with one
 * another, since several lists are derived from the same types. The randomizing tests put their
 * own random source in force for the length of a scope and check each drawn value against the
 * tables for the drawn type.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/XV/XV.h"
#include "Velkor/XV/XVFX.h"
#include "Velkor/XV/XVModels.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace XVEffectBlocksTests {

using namespace zv;
using namespace Velkor::XV;
using zv::testing::FakeEditor;
using zv::testing::velkorSeededBytes;

namespace {

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

using zv::testing::seeded;

/// What a control shows for a stored value.
std::string shown(const Parm& p, int v) {
  if (std::holds_alternative<ParmSpan::Rng>(p.span.kind)) return std::to_string(v + p.span.dispOff());
  const auto options = p.span.options();
  const auto it = options.find(v);
  return it == options.end() ? "<none>" : it->second;
}

// One block and its expected measures. The message is 12 bytes longer than the body: six of
// header, four of address, the checksum and the closing F7, so 145 becomes 157. The werk is held
// as a pointer to the shared pointer, hence the double dereference in the loops.
struct Block {
  const char* name;
  const SingleWerkRef* werk;
  int size, messageSize;
  std::int64_t start;
  std::size_t paths;
};

// Made on first use rather than while the program loads, where every test of the executable
// would wait for these descriptions.
std::span<const Block> blocks() {
  // Static, because the span returned only points at the rows; a local table would be gone when
  // the caller reads it.
  static const Block table[] = {
      {"FX", &xv5080FXWerk(), 145, 157, 0x0200, 49},
      {"Chorus", &xv5080ChorusWerk(), 52, 64, 0x0400, 16},
      {"Reverb", &xv5080ReverbWerk(), 83, 95, 0x0600, 23},
  };
  return table;
}

// Throws with the path in the text, so a misspelt path is reported as such instead of ending in a
// null dereference.
const Parm& parmOf(const SingleWerkRef& werk, const char* path) {
  const Parm* p = werk->truss()->parm(at(path));
  if (!p) throw std::runtime_error(std::string("no parameter ") + path);
  return *p;
}

/// The messages of a send command, each followed by 30 ms.
std::vector<Bytes> sentRows(const std::optional<RxMidi::Command>& command) {
  // No command gives an empty list, which a comparison then reports as a difference in the rows.
  if (!command) return {};
  const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind);
  if (!multi) throw std::runtime_error("not a timed message list");
  std::vector<Bytes> out;
  // The pause is left out of the result, so comparisons rest on the bytes alone.
  for (const auto& [message, pause] : multi->messages) out.push_back(message.bytes());
  return out;
}

}  // namespace

TEST(XVFraming, RequestAndDataSet) {
  const auto& werk = sysexWerk();
  const Bytes data{0x40};
  // The checksum covers address and data: 1F + 00 + 24 + 67 + 40 (hex) is 234, which leaves 106
  // over 128, and 128 − 106 = 22 = 16 (hex).
  EXPECT_EQ(werk.sysexMsg(0x10, VelkorAddress(0x1F002467), data).bytes(),
            (Bytes{0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0x1F, 0x00, 0x24, 0x67, 0x40, 0x16, 0xF7}));
  // A request for four bytes of the temporary performance, through an editor's fetch.
  const auto fourBytes = VelkorSinglePatchTrussWerk(werk, "Four", Parms{}, {.size = VelkorAddress(4), .start = VelkorAddress(0x10000000)});
  const auto fourEditor = werk.editorWerk("XV test", std::nullopt,
                                          {{{sp::perf}, VelkorAddress(0x10000000), std::make_shared<const VelkorSinglePatchTrussWerk>(fourBytes)}});
  const auto four = fourEditor.singleFetchTransform({sp::perf});
  ASSERT_TRUE(four);
  // The transform is given the device byte and returns the request. After the address comes the
  // size, 00 00 00 04, and the checksum covers both: 10 + 04 (hex) = 20, and 128 − 20 = 108 = 6C.
  EXPECT_EQ(std::get<FetchTransform::Truss>(four->kind).fn(0x10),
            (Bytes{0xF0, 0x41, 0x10, 0x00, 0x10, 0x11, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x6C, 0xF7}));
}

TEST(XVEffectBlocks, EachBlockAloneRoundTripsAsOneMessage) {
  for (const auto& b : blocks()) {
    SCOPED_TRACE(b.name);
    const auto& werk = **b.werk;
    const auto& truss = *werk.truss();
    EXPECT_EQ(werk.size().intValue(), b.size);
    EXPECT_EQ(werk.start(), VelkorAddress(b.start));
    EXPECT_EQ(truss.parms.size(), b.paths);

    const Bytes init = truss.core.initBodyData;
    const Bytes file = truss.fileData(init);
    ASSERT_EQ(file.size(), static_cast<std::size_t>(b.messageSize));
    // A block written alone carries its own start, such as 02 00, without the base of a voice or
    // performance around it.
    EXPECT_EQ(sysexWerk().address(file), VelkorAddress(b.start));
    EXPECT_EQ(truss.bodyData(file), init);

    const Bytes seededBody = velkorSeededBytes(static_cast<std::size_t>(b.size), 7);
    // The initial body could hide bytes that are dropped or swapped, since many may be equal;
    // seeded bytes make such a change visible.
    EXPECT_EQ(truss.bodyData(truss.fileData(seededBody)), seededBody);
  }
}

TEST(XVEffectBlocks, MultiEffectLayout) {
  const auto& fx = xv5080FXWerk();
  const auto& truss = *fx->truss();
  // Slots take four bytes each from offset 17. Slot 28 is at 17 + 112 = 129, which in seven-bit
  // digits is 01 01; slot 31 is at 141, or 01 0D. The parameter holds the address form, while the
  // body below is indexed with the plain offset.
  EXPECT_EQ(parmOf(fx, "param/28").b, 0x0101);
  EXPECT_EQ(parmOf(fx, "param/31").b, 0x010D);
  EXPECT_EQ(parmOf(fx, "ctrl/3/amt").b, 12);
  EXPECT_EQ(parmOf(fx, "ctrl/3/assign").b, 16);

  Bytes body(145, 0);
  truss.setValue(body, at("param/31"), 0xABCD);
  // The value is split into four nibbles, the highest first, one to a byte.
  EXPECT_EQ(Bytes(body.begin() + 141, body.end()), (Bytes{0x0A, 0x0B, 0x0C, 0x0D}));
  // The 141 bytes in front must still be zero, so the write touched nothing but its own slot.
  EXPECT_EQ(std::count(body.begin(), body.begin() + 141, 0), 141);

  struct Case {
    int value;
    Bytes bytes;
    std::string shows;
  };
  const Case cases[] = {
      {32768, {0x08, 0x00, 0x00, 0x00}, "0"},
      {12768, {0x03, 0x01, 0x0E, 0x00}, "-20000"},
      {52768, {0x0C, 0x0E, 0x02, 0x00}, "20000"},
  };
  const Parm& slot0 = parmOf(fx, "param/0");
  for (const auto& c : cases) {
    // 12768 is 31E0 (hex), stored as 03 01 0E 00, and shows as 12768 − 32768 = −20000. The body is
    // reused from case to case, so a write has to replace all four nibbles of the one before.
    truss.setValue(body, at("param/0"), c.value);
    EXPECT_EQ(Bytes(body.begin() + 17, body.begin() + 21), c.bytes) << c.value;
    EXPECT_EQ(truss.getValue(body, at("param/0")), c.value);
    EXPECT_EQ(shown(slot0, c.value), c.shows);
  }
}

TEST(XVEffectBlocks, LastSlotsOfChorusAndReverb) {
  struct Case {
    const SingleWerkRef* werk;
    const char* path;
    std::size_t first;
  };
  for (const auto& c : {Case{&xv5080ChorusWerk(), "param/11", 48}, Case{&xv5080ReverbWerk(), "param/19", 79}}) {
    const auto& truss = *(*c.werk)->truss();
    Bytes body((*c.werk)->size().intValue(), 0);
    truss.setValue(body, at(c.path), 0x1234);
    // The last slot ends exactly with the block: 48 + 4 = 52 for the chorus, 79 + 4 = 83 for the
    // reverb.
    EXPECT_EQ(body.size(), c.first + 4);
    EXPECT_EQ(Bytes(body.begin() + static_cast<std::ptrdiff_t>(c.first), body.end()), (Bytes{0x01, 0x02, 0x03, 0x04})) << c.path;
  }
}

TEST(XVEffectBlocks, AnEditOfASlotSendsItsFourNibbles) {
  // The edited voice's multi-effect lies at 1F 00 02 00.
  const auto editor = sysexWerk().editorWerk("XV test", std::nullopt, {{{sp::fx}, VelkorAddress(0x1F000200), xv5080FXWerk()}});
  const auto outs = editor.midiOuts();
  ASSERT_EQ(outs.size(), 1u);
  FakeEditor fake;
  const auto& truss = *xv5080FXWerk()->truss();
  Bytes body = truss.core.initBodyData;
  truss.setValue(body, at("param/5"), 32800);
  SynthPathInts change;
  change.set(at("param/5"), 32800);
  // Slot 5 is at 17 + 5 × 4 = 37 = 25 (hex), so the address is 1F 00 02 25. 32800 is 8020 (hex),
  // sent as 08 00 02 00. Address and data add up to 80, and 128 − 80 = 48 = 30 (hex) is the
  // checksum. The four nibbles go in one message, as a part of them would be another value.
  EXPECT_EQ(sentRows(midiCommand(outs[0].second, PatchChange::paramsChange(change), SysexBodyData::single(body), truss, fake)),
            (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0x1F, 0x00, 0x02, 0x25, 0x08, 0x00, 0x02, 0x00, 0x30, 0xF7}}));
}

TEST(XVEffectBlocks, TheXV5080ListsOfferFourOutputs) {
  const OptionMap fourOuts{{0, "A"}, {1, "B"}, {2, "C"}, {3, "D"}};
  EXPECT_EQ(xvFXOutOptions(), fourOuts);
  EXPECT_EQ(parmOf(xv5080FXWerk(), "out").span.options(), fourOuts);
  EXPECT_EQ(parmOf(xv5080ChorusWerk(), "out/assign").span.options(), fourOuts);
  EXPECT_EQ(parmOf(xv5080ReverbWerk(), "out/assign").span.options(), fourOuts);
  // The base lists keep their two; the later parameter of a doubled path is the one in force.
  EXPECT_EQ(Velkor::XV5050::fxWerk()->truss()->parm(at("out"))->span.options(), (OptionMap{{0, "A"}, {1, "B"}}));
  EXPECT_EQ(Velkor::XV5050::reverbWerk()->truss()->parm(at("out/assign"))->span.options(), (OptionMap{{0, "A"}, {1, "B"}}));
  // One entry more than the base list: the parameter with four outputs is added to it and does not
  // take the place of the one with two.
  EXPECT_EQ(xv5080ChorusParms().size(), Velkor::XV5050::chorusParms().size() + 1);
  EXPECT_EQ(xv5080ReverbParms().size(), Velkor::XV5050::reverbParms().size() + 1);
  EXPECT_EQ(xv5080FXParms().size(), Velkor::XV5050::fxParms().size() + 1);
}

TEST(XVCtrlConfig, FlagsReadThePerformanceTruss) {
  // Builds a small performance with an output assign for each part, at addresses 0 to 31 at most.
  // The scale tune parameter is put at 40, clear of them and still inside the size of 40 (hex) =
  // 64.
  const auto perf = [](int parts, bool scaleTune) {
    Parms parms;
    for (int n = 0; n < parts; ++n) {
      parms.push_back(Parm::make(std::nullopt, {sp::part, sp::i(n), sp::out, sp::assign}, n));
      if (scaleTune && n == 0) parms.push_back(Parm::make(std::nullopt, {sp::part, sp::i(0), sp::scale, sp::tune, sp::i(0)}, 40));
    }
    return std::shared_ptr<const PatchTruss>(
        sysexWerk().singlePatchWerk("Perf", parms, {.size = VelkorAddress(0x40), .start = VelkorAddress(0x10000000)}).truss());
  };
  CtrlConfig config;
  // With no performance truss set yet the flag is false, so it can be asked before the
  // configuration is filled.
  EXPECT_FALSE(config.hasPartOutAssign());
  config.perfTruss = perf(32, false);
  EXPECT_TRUE(config.hasPartOutAssign());
  EXPECT_FALSE(config.hasPartScaleTune());
  config.perfTruss = perf(16, true);
  // The 16 parts have an output assign too, yet the flag is false: it tells the 32-part
  // performance from this one, and the mere presence of the parameter is not enough.
  EXPECT_FALSE(config.hasPartOutAssign());
  EXPECT_TRUE(config.hasPartScaleTune());
}

TEST(XVEffectMenus, TypesSourcesAndAssigns) {
  ASSERT_EQ(xvMFXTypeOptions().size(), 91u);
  EXPECT_EQ(&Velkor::XV5050::fxTypeOptions(), &xvMFXTypeOptions());
  EXPECT_EQ(xvMFXTypeOptions().at(26), "26: OD \u2192 Chorus");

  const auto& marked = xvMFXATypeOptions();
  ASSERT_EQ(marked.size(), 91u);
  EXPECT_EQ(&xvFXTypeOptionsMarked(), &marked);
  EXPECT_EQ(&xvFXTypeOptionsSubset(), &xvMFXBCTypeOptions());
  const std::string diamond = " \u2662";
  std::set<int> markedTypes;
  for (const auto& [t, label] : marked) {
    // Tests for the mark at the end of the label. The sizes are in bytes, which suits a mark of
    // several bytes, and the length is compared first because a shorter label would make the
    // subtraction wrap around.
    const bool hasMark = label.size() > diamond.size() && label.compare(label.size() - diamond.size(), diamond.size(), diamond) == 0;
    if (hasMark) {
      markedTypes.insert(t);
      EXPECT_EQ(label, xvMFXTypeOptions().at(t) + diamond);
    } else {
      EXPECT_EQ(label, xvMFXTypeOptions().at(t));
    }
  }
  EXPECT_EQ(markedTypes.size(), 51u);
  // The marks in the labels and the set of types must name the same types; a type added to one
  // alone fails here.
  EXPECT_EQ(markedTypes, xvMFXBCTypes());
  for (const int t : {23, 63, 0, 26, 41, 44, 45, 52, 58, 62}) EXPECT_TRUE(xvMFXBCTypes().contains(t)) << t;
  for (const int t : {24, 25, 42, 43, 46, 51, 59, 61, 64, 90}) EXPECT_FALSE(xvMFXBCTypes().contains(t)) << t;

  const auto& subset = xvMFXBCTypeOptions();
  ASSERT_EQ(subset.size(), 51u);
  for (const auto& [t, label] : subset) {
    EXPECT_TRUE(xvMFXBCTypes().contains(t));
    // The subset uses the plain labels, as a mark on each entry would tell nothing apart.
    EXPECT_EQ(label, xvMFXTypeOptions().at(t));
  }

  const auto& sources = xvFXCtrlSourceOptions();
  // The numbers 0 to 101 without 32 make 101 entries, so the count agrees with the gap checked
  // next. Code that walks this list must go by its keys and not count from 0.
  EXPECT_EQ(sources.size(), 101u);
  EXPECT_FALSE(sources.contains(32));
  EXPECT_EQ(sources.at(31), "CC 31");
  EXPECT_EQ(sources.at(33), "CC 33");
  EXPECT_EQ(sources.at(96), "Bend");
  EXPECT_EQ(sources.at(101), "System 4");
  EXPECT_EQ(parmOf(xv5080FXWerk(), "ctrl/2/src").span.options(), sources);

  const auto& assigns = xvFXCtrlAssignOptions();
  ASSERT_EQ(assigns.size(), 17u);
  EXPECT_EQ(assigns.at(0), "Off");
  EXPECT_EQ(assigns.at(1), "1");
  EXPECT_EQ(assigns.at(16), "16");
}

TEST(XVEffectRandomize, MultiEffect) {
  // A generator whose draws do not fall into step with the number of draws per block.
  std::mt19937 generator(5);
  // Gives numbers from 0 to bound − 1. A bound of 0 is answered at once, since 0 − 1 would wrap to
  // the largest unsigned number. The generator is held by reference and declared first, so it
  // outlives the source. The distribution may draw differently in another standard library, so the
  // checks below use ranges and counts instead of exact values.
  ScopedRandomSource source([&generator](std::uint32_t bound) {
    return bound == 0 ? 0u : std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(generator);
  });
  const auto& truss = *xv5080FXWerk()->truss();
  std::set<int> types;
  int destinationsUsed = 0;
  for (int draw = 0; draw < 1000; ++draw) {
    const auto values = truss.randomize();
    // An absent value becomes −1, which lies outside the ranges checked here and so fails instead
    // of passing unnoticed.
    const int t = values[at("type")].value_or(-1);
    // The menu offers 91 types, but the draw stays within the first 64, 0 to 63.
    ASSERT_TRUE(t >= 0 && t <= 63) << t;
    types.insert(t);
    ASSERT_EQ(values[at("out")], 0);
    for (const char* send : {"dry", "chorus", "reverb"}) {
      const int v = values[at(send)].value_or(-1);
      ASSERT_TRUE(v >= 64 && v <= 127) << send << " " << v;
    }
    for (int k = 0; k < 4; ++k) ASSERT_EQ((values[SynthPath{sp::ctrl, sp::i(k), sp::amt}]), 64);
    // Each control's destination is "Off" or one the type has.
    const auto& dests = FX::all()[static_cast<std::size_t>(t)].destOptions;
    for (int k = 0; k < 4; ++k) {
      const int d = values[SynthPath{sp::ctrl, sp::i(k), sp::assign}].value_or(-1);
      // Looked up by key, since the destinations of a type depend on the parameters it has and may
      // leave numbers out.
      ASSERT_TRUE(dests.count(d)) << "type " << t << " ctrl " << k << " destination " << d;
      if (d > 0) ++destinationsUsed;
    }
    const auto& params = FX::all()[static_cast<std::size_t>(t)].params;
    for (int slot = 0; slot < 32; ++slot) {
      const int v = values[SynthPath{sp::param, sp::i(slot)}].value_or(-1);
      const auto it = params.find(slot);
      // A slot the type does not use falls back to the general range, 12768 to 52768, which shows
      // as −20000 to 20000.
      const IntRange range = it == params.end() ? IntRange{12768, 52768} : it->second.span.range();
      ASSERT_TRUE(v >= range.lo && v <= range.hi) << "type " << t << " slot " << slot << " = " << v;
    }
  }
  EXPECT_EQ(types.size(), 64u);
  // 1000 draws with four controls give 4000 destinations. More than a quarter must be other than
  // "Off", or the check above would pass on a draw that leaves the controls unused.
  EXPECT_GT(destinationsUsed, 1000);
}

TEST(XVEffectRandomize, ChorusAndReverbKeepLevelAndOutput) {
  const auto fixed = xvChorusReverbRandomize();
  // Exactly two values are fixed; type and slots are left to the draw.
  EXPECT_EQ(fixed.count(), 2u);
  EXPECT_EQ(fixed[at("level")], 127);
  EXPECT_EQ(fixed[at("out/assign")], 0);
  ScopedRandomSource source(seeded(9));
  for (const auto& [werk, table] :
       {std::pair{&xv5080ChorusWerk(), &xvChorusTypeParams()}, std::pair{&xv5080ReverbWerk(), &xvReverbTypeParams()}}) {
    std::set<int> types;
    for (int draw = 0; draw < 200; ++draw) {
      const auto values = (*werk)->truss()->randomize();
      ASSERT_EQ(values[at("level")], 127);
      ASSERT_EQ(values[at("out/assign")], 0);
      const int t = values[at("type")].value_or(-1);
      types.insert(t);
      // The slots the type uses hold values their controls show.
      ASSERT_TRUE(t >= 0 && t < static_cast<int>(table->size())) << t;
      for (const auto& [slot, p] : (*table)[static_cast<std::size_t>(t)]) {
        const int v = values[SynthPath{sp::param, sp::i(slot)}].value_or(-1);
        // Options may have gaps between their keys, so a menu value is looked up, while a plain
        // range needs just its two ends.
        const bool inside = p.span.isOptions() ? p.span.options().count(v) > 0 : p.span.range().contains(v);
        ASSERT_TRUE(inside) << "type " << t << " slot " << slot << " (" << p.label << ") = " << v;
      }
    }
    // Everything else stays random.
    EXPECT_GT(types.size(), 3u);
  }
}

// Each model draws its effect types among its own: the XV-2020 has 41 multi-effect types and
// one chorus and one reverb type besides Off.
TEST(XVEffectRandomize, EveryModelDrawsTypesItHas) {
  ScopedRandomSource source(seeded(13));
  const std::pair<const char*, const SingleWerkRef*> werks[] = {
      {"XV-5080 FX", &xv5080FXWerk()},
      {"XV-5080 Chorus", &xv5080ChorusWerk()},
      {"XV-5080 Reverb", &xv5080ReverbWerk()},
      {"XV-5050 FX", &Velkor::XV5050::fxWerk()},
      {"XV-5050 Chorus", &Velkor::XV5050::chorusWerk()},
      {"XV-3080 FX", &Velkor::XV3080::fxWerk()},
      {"XV-3080 Reverb", &Velkor::XV3080::reverbWerk()},
      {"XV-2020 FX", &Velkor::XV2020::fxWerk()},
      {"XV-2020 Chorus", &Velkor::XV2020::chorusWerk()},
      {"XV-2020 Reverb", &Velkor::XV2020::reverbWerk()},
  };
  for (const auto& [name, werk] : werks) {
    const auto& truss = *(*werk)->truss();
    // The truss's own menu is the measure, so a model with fewer types is held to its shorter
    // list.
    const auto offered = truss.parm(SynthPath{sp::type})->span.options();
    std::set<int> drawn;
    for (int draw = 0; draw < 300; ++draw) {
      const int t = truss.randomize()[at("type")].value_or(-1);
      ASSERT_TRUE(offered.count(t)) << name << " type " << t;
      drawn.insert(t);
    }
    // On the XV-2020 the chorus and the reverb offer two types, Off and one more, so both have to
    // turn up within the 300 draws.
    EXPECT_GT(drawn.size(), 1u) << name;
  }
}

// A new multi-effect block of every model passes the sound through: dry at full level, no
// sends, no control depth, every slot at its neutral value.
TEST(XVEffectBlocks, ANewMultiEffectBlockPassesTheSoundThrough) {
  for (const auto* werk : {&xv5080FXWerk(), &Velkor::XV5050::fxWerk(), &Velkor::XV3080::fxWerk(), &Velkor::XV2020::fxWerk()}) {
    const auto& truss = *(*werk)->truss();
    const Bytes& body = truss.core.initBodyData;
    EXPECT_EQ(truss.getValue(body, {sp::type}), 0);
    EXPECT_EQ(truss.getValue(body, {sp::dry}), 127);
    EXPECT_EQ(truss.getValue(body, {sp::chorus}), 0);
    EXPECT_EQ(truss.getValue(body, {sp::reverb}), 0);
    // 64 is the middle of the control depth and means none, just as 32768 is the value a slot
    // shows as 0; a body of plain zeros would not be neutral.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(truss.getValue(body, {sp::ctrl, sp::i(k), sp::amt}), 64) << k;
    for (int k = 0; k < 32; ++k) EXPECT_EQ(truss.getValue(body, {sp::param, sp::i(k)}), 32768) << k;
  }
}

}  // namespace XVEffectBlocksTests
