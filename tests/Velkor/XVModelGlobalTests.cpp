/*
 * Compares the global settings of three models, each described by a row in one table, with
 * expected addresses, sizes, file lengths and message bytes. Tests walk the table for what the
 * models have in common and name a model directly where its layout differs. Seeded bodies prove
 * that writing and reading a file are inverse, while the initial bodies are checked value by value
 * against the ranges of their parameters. Single edits go through an editor placed at the model's
 * own start address, so that complete messages with checksum can be compared.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/XV/XVGlobal.h"
#include "Velkor/XV/XVModels.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace XVModelGlobalTests {

using namespace zv;
using namespace Velkor;
using XV::OptionMap;
using zv::testing::FakeEditor;
using zv::testing::velkorSeededBytes;

namespace {

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

// A positive number gets a plus sign only if the offset is negative, as for values around a
// centre: tune 2024 with offset -1024 shows "+1000", tempo 250 stays "250", and zero has no sign.
std::string shown(const Parm& p, int v) {
  if (std::holds_alternative<ParmSpan::Rng>(p.span.kind)) {
    const int s = v + p.span.dispOff();
    return (s > 0 && p.span.dispOff() < 0 ? "+" : "") + std::to_string(s);
  }
  const auto options = p.span.options();
  const auto it = options.find(v);
  return it == options.end() ? "<none>" : it->second;
}

// Takes the block itself, so paths are relative to it; an unknown path throws before the reference
// can be used.
const Parm& parmOf(const SinglePatchTruss& truss, const char* path) {
  const Parm* p = truss.parm(at(path));
  if (!p) throw std::runtime_error(std::string("no parameter ") + path);
  return *p;
}

// Drops the keys and keeps the map's order, so a test using it checks names and their sequence but
// not the stored numbers.
std::vector<std::string> texts(const OptionMap& map) {
  std::vector<std::string> out;
  for (const auto& [key, name] : map) out.push_back(name);
  return out;
}

// One expected row per model. size is an address distance and not a byte count: it reaches one
// past the last byte and includes the gaps between blocks. fileSize counts the bytes of the
// written file, with 12 extra per block for the message around it.
struct Model {
  const char* name;
  const XV::MultiWerkRef* global;
  std::size_t blocks;
  std::int64_t start, size;
  std::size_t fileSize;
};

// Made on first use rather than while the program loads, where every test of the executable
// would wait for these descriptions.
std::span<const Model> models() {
  // The rows keep pointers to the werk references, so those must stay alive as long as the table.
  // File sizes follow from the blocks: 33 + 12 = 45, then 30 + 32 * 12 + 33 * 12 = 810, then 33 +
  // 17 + 2 * 12 = 74.
  static const Model table[] = {
      {"XV-2020", &XV2020::globalWerk(), 1, 0x02000000, 0x21, 45},
      {"XV-3080", &XV3080::globalWerk(), 33, 0, 0x2F0C, 810},
      {"XV-5050", &XV5050::globalWerk(), 2, 0x02000000, 0x0211, 74},
  };
  return table;
}

// The seed is a copy that advances per block, so the caller's own counter does not move here.
MultiBody seededGlobal(const VelkorMultiPatchTrussWerk& werk, std::uint32_t seed) {
  MultiBody body;
  for (const auto& entry : werk.map()) body[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++);
  return body;
}

// Returns one line of text per bad value and an empty list for a good body, so a failing
// comparison prints the exact paths and values.
std::vector<std::string> outsideSpans(const VelkorMultiPatchTrussWerk& werk, const MultiBody& body) {
  std::vector<std::string> out;
  for (const auto& [path, entry] : werk.dict()) {
    const auto& block = *entry.werk.truss();
    const auto found = body.find(path);
    if (found == body.end()) {
      // A missing block is reported and then skipped, as there are no bytes to read its values
      // from.
      out.push_back(path.stringPath() + " missing");
      continue;
    }
    for (const auto& [parmPath, parm] : block.parms) {
      const int v = block.getValue(found->second, parmPath).value_or(-1);
      const IntRange range = parm.span.range();
      // Option spans are checked by key, since a table may have gaps: controller source 32 lies
      // between valid keys but is not one itself.
      const bool inside = parm.span.isOptions() ? parm.span.options().contains(v) : v >= range.lo && v <= range.hi;
      if (!inside) out.push_back((path + parmPath).stringPath() + " = " + std::to_string(v));
    }
  }
  return out;
}

/// The one message a parameter change of a global sends.
Bytes sentFor(const XV::MultiWerkRef& global, const char* block, const char* path, int value) {
  const auto& werk = *global;
  // Uses the model's own start address, which is why the expected messages begin at 02 00 00 00
  // for two of the models.
  const auto editor = XV::sysexWerk().editorWerk("XV test", std::nullopt, {{{sp::global}, werk.start(), global}});
  FakeEditor fake;
  MultiBody body = werk.truss()->core.initBodyData;
  // The block's truss takes the path within the block, while the change below needs block and path
  // joined.
  werk.dict().at(at(block)).werk.truss()->setValue(body[at(block)], at(path), value);
  SynthPathInts change;
  change.set(at(block) + at(path), value);
  const auto command =
      midiCommand(editor.midiOuts().at(0).second, PatchChange::paramsChange(change), SysexBodyData::multi(body), *werk.truss(), fake);
  if (!command) throw std::runtime_error("nothing sent");
  const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind);
  // Several messages are an error here: a value of more than one byte has to travel in one piece.
  if (!multi || multi->messages.size() != 1) throw std::runtime_error("not one message");
  return multi->messages[0].first.bytes();
}

}  // namespace

TEST(XVModelGlobalCommon, XV5050Layout) {
  const auto& common = *XV5050::globalCommonWerk()->truss();
  // 28 values in 33 bytes: tune takes four, tempo two and the other 26 one each, which makes 32.
  // The remaining byte is number 10, and the loop below makes sure that no value starts there.
  EXPECT_EQ(XV5050::globalCommonWerk()->size().intValue(), 33);
  EXPECT_EQ(XV5050::globalCommonParms().size(), 28u);
  EXPECT_EQ(common.parms.size(), 28u);
  for (const auto& [path, p] : common.parms) EXPECT_NE(p.b, 10) << path.stringPath();

  // One value stored over several bytes: first is the offset of its first byte, bytes the expected
  // content from there on, and shows the displayed text.
  struct Wide {
    const char* path;
    int value;
    std::size_t first;
    Bytes bytes;
    const char* shows;
  };
  // Four bits go into each byte, highest first: 24 is 0x18 and becomes 00 00 01 08, and 250 is
  // 0xFA and becomes 0F 0A in the last two bytes of the block.
  const Wide wides[] = {
      {"tune", 1024, 0, {0x00, 0x04, 0x00, 0x00}, "0"},
      {"tune", 2024, 0, {0x00, 0x07, 0x0E, 0x08}, "+1000"},
      {"tune", 24, 0, {0x00, 0x00, 0x01, 0x08}, "-1000"},
      {"tempo", 250, 31, {0x0F, 0x0A}, "250"},
      {"tempo", 20, 31, {0x01, 0x04}, "20"},
  };
  for (const auto& w : wides) {
    // A new zeroed block per case keeps bytes of the previous value from hiding a wrong write.
    Bytes body(33, 0);
    common.setValue(body, at(w.path), w.value);
    EXPECT_EQ(Bytes(body.begin() + static_cast<long>(w.first), body.begin() + static_cast<long>(w.first + w.bytes.size())), w.bytes) << w.path;
    EXPECT_EQ(common.getValue(body, at(w.path)), w.value) << w.path;
    EXPECT_EQ(shown(parmOf(common, w.path), w.value), w.shows) << w.path;
  }

  EXPECT_EQ(texts(parmOf(common, "clock/src").span.options()), (std::vector<std::string>{"Int", "MIDI", "USB"}));
  EXPECT_EQ(parmOf(common, "clock/src").b, 30);
  EXPECT_EQ(shown(parmOf(common, "perf/channel"), 16), "Off");
  EXPECT_EQ(shown(parmOf(common, "perf/channel"), 0), "1");
  EXPECT_EQ(shown(parmOf(common, "patch/channel"), 0), "1");
  EXPECT_EQ(parmOf(common, "patch/channel").b, 11);
  for (int k = 0; k < 12; ++k) {
    const std::string path = "scale/tune/" + std::to_string(k);
    // Note k sits at byte 12 + k, so the twelve notes fill bytes 12 to 23 and the controller
    // sources follow at 24.
    EXPECT_EQ(parmOf(common, path.c_str()).b, 12 + k);
    EXPECT_EQ(shown(parmOf(common, path.c_str()), 64), "0");
  }
  for (int n = 0; n < 4; ++n) {
    const std::string path = "ctrl/" + std::to_string(n) + "/src";
    EXPECT_EQ(parmOf(common, path.c_str()).b, 24 + n);
    EXPECT_EQ(parmOf(common, path.c_str()).span.options(), XV::xvGlobalCtrlSourceOptions());
  }
  EXPECT_EQ(shown(parmOf(common, "ctrl/0/src"), 32), "<none>");

  // The XV-3080's block lays the same values out with packings; the bytes agree.
  const auto& common3080 = *XV3080::globalCommonWerk()->truss();
  // Here tune starts at byte 1 instead of 0, but its four bytes are the same as in the table
  // above.
  Bytes body3080(30, 0);
  common3080.setValue(body3080, at("tune"), 2024);
  EXPECT_EQ(Bytes(body3080.begin() + 1, body3080.begin() + 5), (Bytes{0x00, 0x07, 0x0E, 0x08}));
}

TEST(XVModelGlobalEq, FourBands) {
  const auto& eqTruss = *XV5050::globalEqWerk()->truss();
  EXPECT_EQ(XV5050::globalEqWerk()->size().intValue(), 17);
  EXPECT_EQ(XV5050::globalEqWerk()->start(), VelkorAddress(0x0200));
  EXPECT_EQ(eqTruss.parms.size(), 17u);
  EXPECT_EQ(parmOf(eqTruss, "on").b, 0);
  // The switch is byte 0 and a band has four bytes, so band 1 starts at 1 + 4 = 5 and the last
  // gain of band 3 is at 1 + 12 + 3 = 16.
  EXPECT_EQ(parmOf(eqTruss, "1/lo/freq").b, 5);
  EXPECT_EQ(parmOf(eqTruss, "3/hi/gain").b, 16);
  EXPECT_EQ(shown(parmOf(eqTruss, "3/hi/gain"), 0), "-15");
  EXPECT_EQ(shown(parmOf(eqTruss, "3/hi/gain"), 30), "+15");
  EXPECT_EQ(texts(parmOf(eqTruss, "0/lo/freq").span.options()), (std::vector<std::string>{"200", "400"}));
  EXPECT_EQ(texts(parmOf(eqTruss, "2/hi/freq").span.options()), (std::vector<std::string>{"2000", "4000", "8000"}));
}

TEST(XVModelGlobal, MapsSizesAndFiles) {
  std::uint32_t seed = 40;
  for (const auto& m : models()) {
    SCOPED_TRACE(m.name);
    // Two steps: the first star follows the table's pointer, the second opens the werk reference.
    const auto& werk = **m.global;
    ASSERT_EQ(werk.map().size(), m.blocks);
    EXPECT_EQ(werk.map()[0].path, at("common"));
    EXPECT_EQ(werk.start(), VelkorAddress(m.start));
    EXPECT_EQ(werk.size(), VelkorAddress(m.size));
    // The counter goes up by 10 before each use, so the models start at seeds 50, 60 and 70.
    const MultiBody body = seededGlobal(werk, seed += 10);
    const Bytes file = werk.truss()->fileData(body);
    EXPECT_EQ(file.size(), m.fileSize);
    EXPECT_EQ(SysexParser::midiMessages(file).size(), m.blocks);
    EXPECT_EQ(werk.truss()->bodyData(file), body);
  }
  // The XV-2020's one block is the XV-5050's 33-byte common, not the XV-3080's 30.
  EXPECT_EQ(XV2020::globalWerk()->map()[0].werk.size().intValue(), 33);
  EXPECT_EQ(XV2020::globalWerk()->map()[0].werk.truss()->parms.size(), 28u);
  EXPECT_EQ(XV5050::globalWerk()->map()[1].path, at("eq"));
  EXPECT_EQ(XV5050::globalWerk()->map()[1].address, VelkorAddress(0x0200));
  const auto& map3080 = XV3080::globalWerk()->map();
  EXPECT_EQ(map3080[0].werk.size().intValue(), 30);
  EXPECT_EQ(map3080[32].path, at("part/31"));
  EXPECT_EQ(map3080[32].address, VelkorAddress(0x2F00));
  // The last of 12 bytes is at 0x2F00 + 11 = 0x2F0B, one below the size 0x2F0C in the table.
  EXPECT_EQ(map3080[32].address + VelkorAddress(map3080[32].werk.size().intValue() - 1), VelkorAddress(0x2F0B));
}

TEST(XVModelGlobal, ParameterChangesSendTheirWholeValue) {
  // The byte before F7 brings the sum of address and data to a multiple of 128: 01 + 07 + 0E + 08
  // is 0x1E, and 0x80 - 0x1E gives 0x62.
  EXPECT_EQ(sentFor(XV3080::globalWerk(), "common", "tune", 2024),
            (Bytes{0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0x00, 0x00, 0x00, 0x01, 0x00, 0x07, 0x0E, 0x08, 0x62, 0xF7}));
  EXPECT_EQ(sentFor(XV5050::globalWerk(), "common", "tempo", 250),
            (Bytes{0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0x02, 0x00, 0x00, 0x1F, 0x0F, 0x0A, 0x46, 0xF7}));
  // Offset 16 in the block at 0x0200 gives the address ending 02 10, and the gain of 30 is sent as
  // 1E.
  EXPECT_EQ(sentFor(XV5050::globalWerk(), "eq", "3/hi/gain", 30),
            (Bytes{0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0x02, 0x00, 0x02, 0x10, 0x1E, 0x4E, 0xF7}));
  EXPECT_EQ(sentFor(XV2020::globalWerk(), "common", "tune", 1024),
            (Bytes{0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0x02, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x7A, 0xF7}));
}

TEST(XVModelGlobal, InitialFilesFitTheirModels) {
  for (const auto& m : models()) {
    SCOPED_TRACE(m.name);
    const auto& werk = **m.global;
    const MultiBody& body = werk.truss()->core.initBodyData;
    EXPECT_EQ(body.size(), m.blocks);
    EXPECT_EQ(outsideSpans(werk, body), std::vector<std::string>{});
    EXPECT_EQ(werk.truss()->fileData(body).size(), m.fileSize);
    // Reads tempo through the block's own truss, which finds it at a different byte in the 30-byte
    // and the 33-byte layout.
    EXPECT_EQ(werk.dict().at(at("common")).werk.truss()->getValue(body.at(at("common")), at("tempo")), 120);
  }
}

}  // namespace XVModelGlobalTests
