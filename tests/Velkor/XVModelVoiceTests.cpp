/*
 * Checks the voice and voice bank descriptions of four XV models, from the address of each block
 * to the bytes of a finished message. Most tests loop over models(); seededVoice makes bodies for
 * the round trips, and outsideSpans lists what does not fit in the initial ones. A voice is nine
 * blocks that become nine messages, and a bank repeats that for 128 slots, so the sizes and
 * message counts of the two follow from each other. The same blocks are sent to the edit area at
 * 0x1F000000 or to a slot from 0x30000000 on, depending on the start address.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/XV/XVModels.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace XVModelVoiceTests {

using namespace zv;
using namespace Velkor;
using zv::testing::FakeEditor;
using zv::testing::velkorSeededBytes;

namespace {

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

struct Model {
  const char* name;
  const XV::MultiWerkRef* voice;
  // The bank must hold voices of the same model as the entry before it, since one seeded body is
  // used with both.
  const XV::MultiBankWerkRef* bank;
};

// Made on first use rather than while the program loads, where every test of the executable
// would wait for these descriptions.
std::span<const Model> models() {
  static const Model table[] = {
      {"XV-2020", &XV2020::voiceWerk(), &XV2020::voiceBankWerk()},
      {"XV-3080", &XV3080::voiceWerk(), &XV3080::voiceBankWerk()},
      {"XV-5050", &XV5050::voiceWerk(), &XV5050::voiceBankWerk()},
      {"XV-5080", &XV::xv5080VoiceWerk(), &XV::xv5080VoiceBankWerk()},
  };
  return table;
}

/// Seeded 7-bit blocks for every part of a voice, named in its common block.
MultiBody seededVoice(const VelkorMultiPatchTrussWerk& werk, std::uint32_t seed, const std::string& name) {
  MultiBody body;
  // Takes as many consecutive seeds as the voice has blocks, nine here. Callers space their start
  // seeds wider than that so that voices do not share any.
  for (const auto& entry : werk.map()) body[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++);
  // Has to follow the loop, which assigns whole blocks and would overwrite the name.
  werk.dict().at({sp::common}).werk.truss()->setName(body[{sp::common}], {}, name);
  return body;
}

/// The paths, with their values, of a multi body that lie outside their parameters' spans.
std::vector<std::string> outsideSpans(const VelkorMultiPatchTrussWerk& werk, const MultiBody& body) {
  std::vector<std::string> out;
  for (const auto& [path, entry] : werk.dict()) {
    const auto& block = *entry.werk.truss();
    const auto found = body.find(path);
    if (found == body.end()) {
      out.push_back(path.stringPath() + " missing");
      // Without the block there is nothing to read, so one line stands for all its parameters.
      continue;
    }
    for (const auto& [parmPath, parm] : block.parms) {
      const int v = block.getValue(found->second, parmPath).value_or(-1);
      const IntRange range = parm.span.range();
      // Options are looked up by key, since their numbers need not be contiguous; other spans
      // include both of their ends.
      const bool inside = parm.span.isOptions() ? parm.span.options().contains(v) : v >= range.lo && v <= range.hi;
      if (!inside) out.push_back((path + parmPath).stringPath() + " = " + std::to_string(v));
    }
  }
  return out;
}

}  // namespace

TEST(XVModelVoice, NineBlocksAtTheirAddresses) {
  struct Entry {
    const char* path;
    std::int64_t address;
    int size;
  };
  // Addresses are relative to the start of the voice. A tone's 137 bytes exceed the 128 that one
  // address byte can count, so tones lie 0x200 apart; at 0x100 they would overlap.
  const Entry expected[] = {
      {"common", 0x0000, 79}, {"fx", 0x0200, 145}, {"chorus", 0x0400, 52}, {"reverb", 0x0600, 83}, {"mix", 0x1000, 41},
      {"tone/0", 0x2000, 137}, {"tone/1", 0x2200, 137}, {"tone/2", 0x2400, 137}, {"tone/3", 0x2600, 137},
  };
  for (const auto& m : models()) {
    SCOPED_TRACE(m.name);
    const auto& werk = **m.voice;
    ASSERT_EQ(werk.map().size(), std::size(expected));
    for (std::size_t k = 0; k < std::size(expected); ++k) {
      EXPECT_EQ(werk.map()[k].path, at(expected[k].path)) << k;
      EXPECT_EQ(werk.map()[k].address, VelkorAddress(expected[k].address)) << k;
      EXPECT_EQ(werk.map()[k].werk.size().intValue(), expected[k].size) << k;
    }
    EXPECT_EQ(werk.start(), VelkorAddress(0x1F000000));
    // The end of the last block: 137 bytes are 0x0109 in 7-bit address bytes, and 0x2600 + 0x0109
    // = 0x2709.
    EXPECT_EQ(werk.size(), VelkorAddress(0x2709));
    EXPECT_EQ((*m.bank)->start(), VelkorAddress(0x30000000));
  }
  // Each voice carries its own model's blocks.
  EXPECT_EQ(XV2020::voiceWerk()->dict().at(at("fx")).werk.truss()->parm(at("type"))->span.options().size(), 41u);
  EXPECT_EQ(XV3080::voiceWerk()->dict().at(at("tone/3")).werk.truss()->parm(at("out/assign"))->span.options(),
            XV3080::toneOutAssignOptions());
  EXPECT_EQ(XV2020::voiceWerk()->dict().at(at("common")).werk.truss()->parm(at("out/assign"))->span.options(),
            XV2020::commonOutAssignOptions());
}

TEST(XVModelVoice, SeededVoicesRoundTripAloneAndInABankSlot) {
  std::uint32_t seed = 300;
  for (const auto& m : models()) {
    SCOPED_TRACE(m.name);
    const auto& werk = **m.voice;
    const auto& truss = *werk.truss();
    // Steps of 20 leave room for the nine seeds of a voice: 320 to 328, then 340 to 348.
    const MultiBody voice = seededVoice(werk, seed += 20, std::string(m.name) + " seeded");
    const Bytes file = truss.fileData(voice);
    // The nine blocks hold 948 bytes and each message adds 12 around its data: 948 + 9 * 12 =
    // 1056.
    ASSERT_EQ(file.size(), 1056u);
    const auto messages = SysexParser::midiMessages(file);
    ASSERT_EQ(messages.size(), 9u);
    EXPECT_EQ(truss.bodyData(file), voice);

    // The same voice written at bank slot 5 lands in slot 5 and nowhere else.
    const auto& bank = **m.bank;
    // The address given here takes the place of the voice's own start, so the blocks keep their
    // offsets within the slot.
    const MidiMessages slot = bank.patchWerk().anySysexData(SysexBodyData::multi(voice), 0x10, VelkorAddress(0x30050000));
    ASSERT_EQ(slot.size(), 9u);
    EXPECT_EQ(XV::sysexWerk().address(slot[0].bytes()), VelkorAddress(0x30050000));
    // Messages follow the order of the map, so the ninth is tone/3 at offset 0x2600.
    EXPECT_EQ(XV::sysexWerk().address(slot[8].bytes()), VelkorAddress(0x30052600));
    const MultiBankBody parsed = VelkorMultiBankTrussWerk::defaultParseBodyData(slot, bank.iso(), bank.patchWerk(), 128);
    // All 128 slots are there although messages for just one were given; this also makes the
    // indexing below valid.
    ASSERT_EQ(parsed.size(), 128u);
    EXPECT_EQ(parsed[5], voice);
    EXPECT_NE(parsed[4], voice);
  }
}

TEST(XVModelVoice, AToneLevelChangeIsOneMessage) {
  for (const auto& m : models()) {
    SCOPED_TRACE(m.name);
    const auto& werk = **m.voice;
    const auto editor = XV::sysexWerk().editorWerk("XV test", std::nullopt, {{{sp::voice}, VelkorAddress(0x1F000000), *m.voice}});
    const auto outs = editor.midiOuts();
    ASSERT_EQ(outs.size(), 1u);
    FakeEditor fake;
    MultiBody body = werk.truss()->core.initBodyData;
    // The body already holds the new value when the change is announced, and both name the same
    // parameter.
    werk.dict().at(at("tone/0")).werk.truss()->setValue(body[at("tone/0")], at("level"), 100);
    SynthPathInts change;
    change.set(at("tone/0/level"), 100);
    const auto command = midiCommand(outs[0].second, PatchChange::paramsChange(change), SysexBodyData::multi(body), *werk.truss(), fake);
    ASSERT_TRUE(command);
    const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind);
    ASSERT_TRUE(multi);
    ASSERT_EQ(multi->messages.size(), 1u);
    // The address is tone/0 at 0x2000 plus offset 0 for the level, then 100 as 0x64. Address and
    // value add up to 163, which is 35 modulo 128, so the checksum is 128 - 35 = 93, or 0x5D.
    EXPECT_EQ(multi->messages[0].first.bytes(), (Bytes{0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0x1F, 0x00, 0x20, 0x00, 0x64, 0x5D, 0xF7}));
  }
}

TEST(XVModelVoiceBank, SeededBankRoundTripsWithSlotsAtTheSecondByte) {
  const auto& bank = *XV5050::voiceBankWerk();
  const auto& truss = *bank.truss();
  MultiBankBody voices;
  // Seeds 13 apart cannot overlap with nine to a voice, and the name carries the slot number, so
  // two exchanged voices would not compare equal.
  for (std::uint32_t n = 0; n < 128; ++n) voices.push_back(seededVoice(*XV5050::voiceWerk(), 7000 + 13 * n, "V" + std::to_string(n)));
  const Bytes file = truss.fileData(voices);
  // 128 voices of 1056 bytes each.
  ASSERT_EQ(file.size(), 135168u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 128u * 9);
  EXPECT_EQ(XV::sysexWerk().address(messages[0].bytes()), VelkorAddress(0x30000000));
  // The first message of the last voice. Slot 127 is 0x7F, the highest value a 7-bit address byte
  // can take, so 128 slots fill the second byte exactly.
  EXPECT_EQ(XV::sysexWerk().address(messages[127 * 9].bytes()), VelkorAddress(0x307F0000));
  EXPECT_EQ(truss.bodyData(file), voices);
}

TEST(XVModelVoice, InitialFilesFitEveryModel) {
  for (const auto& m : models()) {
    SCOPED_TRACE(m.name);
    const auto& werk = **m.voice;
    const MultiBody& voice = werk.truss()->core.initBodyData;
    EXPECT_EQ(werk.truss()->getName(voice, {}), "INIT VOICE");
    // Comparing with an empty list rather than testing for emptiness prints the offending paths
    // and values on failure.
    EXPECT_EQ(outsideSpans(werk, voice), std::vector<std::string>{});
    const MultiBankBody& bank = (*m.bank)->truss()->core.initBodyData;
    ASSERT_EQ(bank.size(), 128u);
    // Each slot is checked by itself and reported by its number, as one slot may differ from the
    // rest.
    for (std::size_t n = 0; n < bank.size(); ++n) EXPECT_EQ(outsideSpans(werk, bank[n]), std::vector<std::string>{}) << n;
  }
}

}  // namespace XVModelVoiceTests
