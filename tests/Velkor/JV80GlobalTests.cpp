/*
 * Checks the MIDI framing and the global settings block of the JV-80 and JV-880 against literal
 * bytes and values. The tests go from raw messages to the parameter lists, the shown values,
 * single parameter changes and the initial file. The JV-80 block has 33 bytes and the JV-880 block
 * 144, and the first 33 are laid out alike, so one lookup in the larger list serves both models.
 * The two lookup helpers throw on an unknown name, which ends the running test with that name in
 * the message.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/VelkorPrinters.h"
#include "Velkor/JV80/JV80.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JV80GlobalTests {

using namespace zv;
using namespace Velkor::JV80;
using zv::testing::FakeEditor;

namespace {

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

// Searches the JV-880 list, whose first 33 entries have the JV-80's paths, and returns a reference
// to the list's own entry.
const Parm& globalParm(const char* path) {
  for (const auto& p : jv880GlobalParms()) {
    if (p.path == at(path)) return p;
  }
  throw std::runtime_error(std::string("no global parameter ") + path);
}

Bytes resource(const char* name) {
  const auto bytes = Velkor::Rsrc::find(name, "syx");
  if (!bytes) throw std::runtime_error(std::string("no resource ") + name);
  return Bytes(bytes->begin(), bytes->end());
}

}  // namespace

TEST(JV80Framing, DataSetRequestAndParseOffset) {
  const auto& werk = jv80SysexWerk();
  // The argument 16 becomes the third byte, 0x10.
  EXPECT_EQ(werk.dataSetHeader(16), (Bytes{0xF0, 0x41, 0x10, 0x46, 0x12}));
  // Five header bytes and four address bytes come before the data.
  EXPECT_EQ(werk.parseOffset, 9);
  // 9 bytes before the data, 0x21 = 33 data bytes, a checksum and the closing 0xF7 make 44.
  EXPECT_EQ(werk.sysexMsgCount(VelkorAddress(0x21)), 44);
  // The checksum brings address and data to a multiple of 128: 0x08 + 0x20 + 0x41 = 0x69, and 0x80
  // - 0x69 = 0x17.
  const Bytes set = werk.sysexMsg(16, VelkorAddress(0x00082000), Bytes{0x41}).bytes();
  EXPECT_EQ(set, (Bytes{0xF0, 0x41, 0x10, 0x46, 0x12, 0x00, 0x08, 0x20, 0x00, 0x41, 0x17, 0xF7}));
  const auto editor = werk.editorWerk("jv80-test", std::nullopt, {});
  // A request has 0x11 where a data set has 0x12, and carries a size instead of data. Its checksum
  // is 0x80 - 0x21 = 0x5F.
  EXPECT_EQ(editor.fetchBytes(VelkorAddress(0), VelkorAddress(0x21), werk.addressCount)(16),
            (Bytes{0xF0, 0x41, 0x10, 0x46, 0x11, 0, 0, 0, 0, 0, 0, 0, 0x21, 0x5F, 0xF7}));
}

TEST(JV80Global, EveryByteOneParameterAndTheJV880BlockStartsWithTheJV80Block) {
  const auto& jv80 = jv80GlobalParms();
  const auto& jv880 = jv880GlobalParms();
  ASSERT_EQ(jv80.size(), 33u);
  ASSERT_EQ(jv880.size(), 144u);
  for (const auto* list : {&jv80, &jv880}) {
    std::set<int> bytes;
    for (const auto& p : *list) {
      ASSERT_TRUE(p.b) << p.path.stringPath();
      // insert reports false for a byte already taken. With no byte taken twice, a lowest byte of
      // 0 and a highest of size - 1 leave no gap in the block.
      EXPECT_TRUE(bytes.insert(VelkorAddress(*p.b).intValue()).second) << p.path.stringPath();
    }
    EXPECT_EQ(*bytes.begin(), 0);
    EXPECT_EQ(*bytes.rbegin(), static_cast<int>(list->size()) - 1);
  }
  for (std::size_t k = 0; k < jv80.size(); ++k) {
    EXPECT_EQ(jv880[k].path, jv80[k].path);
    EXPECT_EQ(jv880[k].b, jv80[k].b);
  }
  // One message each: 33 and 144 data bytes.
  EXPECT_EQ(jv80GlobalWerk()->truss()->fileDataCount(), 44);
  // 144 data bytes plus the same 11 bytes of framing.
  EXPECT_EQ(jv880GlobalWerk()->truss()->fileDataCount(), 155);

  // A JV-880 block read as a JV-80 block means the same.
  const auto& big = *jv880GlobalWerk()->truss();
  const auto& small = *jv80GlobalWerk()->truss();
  Bytes body = big.blankBody();
  // The pattern gives the first 33 bytes different values (0, 7, 14 up to 98, then 5, 12 and so
  // on), so a parameter placed at another byte in one of the blocks shows up as a mismatch.
  for (std::size_t k = 0; k < body.size(); ++k) body[k] = static_cast<std::uint8_t>((k * 7) % 100);
  const Bytes head(body.begin(), body.begin() + 33);
  for (const auto& p : jv80) EXPECT_EQ(small.getValue(head, p.path), big.getValue(body, p.path)) << p.path.stringPath();
}

TEST(JV80Global, ShownValues) {
  struct Shown {
    const char* path;
    int stored;
    std::variant<int, const char*> shown;
  };
  // The rows sit mostly at the ends of a range or where named options give way to numbered ones.
  // For pedal/1/assign the controller number is the stored value less 5, so 100 reads CC95.
  const Shown table[] = {
      {"tune", 64, 0},
      {"tune", 1, -63},
      {"tune", 127, 63},
      {"key/transpose", 28, -36},
      {"key/transpose", 64, 0},
      {"key/transpose", 100, 36},
      {"patch/send/channel", 0, "Rx Ch"},
      {"patch/send/channel", 1, "Off"},
      {"patch/send/channel", 2, "1"},
      {"patch/send/channel", 17, "16"},
      {"ctrl/channel", 0, "1"},
      {"ctrl/channel", 16, "Off"},
      {"pedal/0/assign", 5, "CC0"},
      {"pedal/1/assign", 100, "CC95"},
      {"ctrl/assign", 2, "Bend Down"},
      {"pedal/0/mode", 3, "Int+MIDI"},
      {"hold/polarity", 1, "Reverse"},
      {"mode", 1, "Patch"},
      {"patch/channel", 0, 1},
      {"out/mode", 1, "Out4"},
      {"rhythm/edit/key", 0, "MIDI & Int"},
      {"scale/tune/0/note/0", 0, -64},
      {"scale/tune/7/note/11", 127, 63},
      {"scale/tune/patch/note/11", 64, 0},
  };
  for (const auto& row : table) {
    const auto& span = globalParm(row.path).span;
    // Text rows look the stored value up among the options. Number rows add the display offset
    // instead: tune 1 with an offset of -64 shows -63.
    if (const auto* text = std::get_if<const char*>(&row.shown)) {
      EXPECT_EQ(span.options().at(row.stored), *text) << row.path << " " << row.stored;
    } else {
      EXPECT_EQ(row.stored + span.dispOff(), std::get<int>(row.shown)) << row.path << " " << row.stored;
      EXPECT_TRUE(span.range().lo <= row.stored && row.stored <= span.range().hi) << row.path;
    }
  }
  EXPECT_EQ(globalParm("tune").span.range(), (IntRange{1, 127}));
  EXPECT_EQ(globalParm("key/transpose").span.range(), (IntRange{28, 100}));
  EXPECT_EQ(jv80ControlAssignOptions().size(), 101u);
  EXPECT_EQ(jv80TxChannelOptions().size(), 18u);
  EXPECT_EQ(globalParm("ctrl/channel").span.options().size(), 17u);
}

TEST(JV80Global, ScaleTunesPastByte127ChangeAtCarriedAddresses) {
  const auto editor = jv80SysexWerk().editorWerk("jv880-test", std::nullopt, {{{sp::global}, VelkorAddress(0), jv880GlobalWerk()}});
  const auto outs = editor.midiOuts();
  ASSERT_EQ(outs.size(), 1u);
  const auto& truss = *jv880GlobalWerk()->truss();
  FakeEditor fake;
  Bytes body = truss.blankBody();
  // Writes the value into the shared body, then turns the same change into MIDI and returns the
  // bytes of each message. Any result other than a SendMulti gives an empty list, which fails the
  // comparisons below.
  const auto send = [&](const char* path, int value) {
    truss.setValue(body, at(path), value);
    SynthPathInts change;
    change.set(at(path), value);
    const auto command = midiCommand(outs[0].second, PatchChange::paramsChange(change), SysexBodyData::single(body), truss, fake);
    std::vector<Bytes> rows;
    if (const auto* multi = command ? std::get_if<RxMidi::Command::SendMulti>(&command->kind) : nullptr) {
      for (const auto& [message, pause] : multi->messages) rows.push_back(message.bytes());
    }
    return rows;
  };
  EXPECT_EQ(send("scale/tune/0/note/0", 64), (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x46, 0x12, 0x00, 0x00, 0x00, 0x24, 0x40, 0x1C, 0xF7}}));
  // Address bytes hold seven bits each, so byte 131 = 1 * 128 + 3 travels as 01 03, and byte 143
  // as 01 0F.
  EXPECT_EQ(send("scale/tune/7/note/11", 64), (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x46, 0x12, 0x00, 0x00, 0x01, 0x03, 0x40, 0x3C, 0xF7}}));
  EXPECT_EQ(send("scale/tune/patch/note/11", 64),
            (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x46, 0x12, 0x00, 0x00, 0x01, 0x0F, 0x40, 0x30, 0xF7}}));
  // The body keeps each value at its byte count, not at its packed address.
  EXPECT_EQ(body[36], 64);
  EXPECT_EQ(body[131], 64);
  EXPECT_EQ(body[143], 64);
}

TEST(JV80GlobalInitialFile, SharedByBothModels) {
  const Bytes data = resource("jv880-global");
  ASSERT_EQ(data.size(), 155u);
  const auto& big = *jv880GlobalWerk()->truss();
  const Bytes body = big.bodyData(data);
  EXPECT_EQ(big.core.initBodyData, body);
  // Packing the body again must give back the same file, framing and checksum included.
  EXPECT_EQ(big.fileData(body), data);
  for (const auto& p : jv880GlobalParms()) {
    const auto value = big.getValue(body, p.path);
    ASSERT_TRUE(value) << p.path.stringPath();
    EXPECT_TRUE(*value >= p.span.range().lo && *value <= p.span.range().hi) << p.path.stringPath() << " = " << *value;
    // A value can lie within the range and still have no option of its own, so the option map is
    // checked too.
    if (p.span.isOptions()) {
      EXPECT_TRUE(p.span.options().count(*value)) << p.path.stringPath();
    }
  }
  // The JV-80 starts from the first 33 bytes of the same body.
  EXPECT_EQ(jv80GlobalWerk()->truss()->core.initBodyData, Bytes(body.begin(), body.begin() + 33));
}

}  // namespace JV80GlobalTests
