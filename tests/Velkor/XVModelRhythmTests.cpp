/*
 * Runs the same checks over the rhythm sets of four XV models. Each test walks the table from
 * models(), whose rows point at a model's rhythm description and at the lists expected inside it.
 * The layout is compared with fixed addresses, seeded bodies go to sysex and back, one edit is
 * followed to its exact message, and the initial body is held against the parameters' spans. What
 * the tests share is read only; an edit is made on a copy of the initial body.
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
#include "Velkor/XV/XVModels.h"
#include "Velkor/XV/XVRhythm.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace XVModelRhythmTests {

using namespace zv;
using namespace Velkor;
using XV::OptionMap;
using zv::testing::FakeEditor;
using zv::testing::velkorSeededBytes;

namespace {

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

struct Model {
  const char* name;
  // Points at the reference that the model's function returns, so two dereferences lead to the
  // description. The table is static, so that reference has to live as long as the program uses
  // it.
  const XV::MultiWerkRef* rhythm;
  const OptionMap* commonOuts;
  const OptionMap* toneOuts;
  // Type 0 is counted too: 41 types means keys 0 to 40.
  std::size_t fxTypes;
};

// Made on first use rather than while the program loads, where every test of the executable
// would wait for these descriptions.
std::span<const Model> models() {
  // Static also because the returned span refers to this array, which must outlive the call.
  static const Model table[] = {
      {"XV-2020", &XV2020::rhythmWerk(), &XV2020::commonOutAssignOptions(), &XV2020::toneOutAssignOptions(), 41},
      {"XV-3080", &XV3080::rhythmWerk(), &XV3080::commonOutAssignOptions(), &XV3080::toneOutAssignOptions(), 64},
      {"XV-5050", &XV5050::rhythmWerk(), &XV::xvVoiceOutAssignOptions(), &XV::xvToneOutAssignOptions(), 91},
      {"XV-5080", &XV::xv5080RhythmWerk(), &XV::xv5080VoiceOutOptions(), &XV::xv5080ToneOutOptions(), 91},
  };
  return table;
}

MultiBody seededRhythm(const VelkorMultiPatchTrussWerk& werk, std::uint32_t seed) {
  MultiBody body;
  // The seed moves on with each block, so the 88 tones are not filled from one seed and a mix-up
  // between two of them can show in a comparison.
  for (const auto& entry : werk.map()) body[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++);
  return body;
}

std::vector<std::string> outsideSpans(const VelkorMultiPatchTrussWerk& werk, const MultiBody& body) {
  std::vector<std::string> out;
  for (const auto& [path, entry] : werk.dict()) {
    const auto& block = *entry.werk.truss();
    const auto found = body.find(path);
    if (found == body.end()) {
      out.push_back(path.stringPath() + " missing");
      continue;
    }
    for (const auto& [parmPath, parm] : block.parms) {
      // A value that cannot be read becomes -1 and is reported like a wrong one, unless the span
      // itself admits -1.
      const int v = block.getValue(found->second, parmPath).value_or(-1);
      const IntRange range = parm.span.range();
      // Option lists may have gaps, so bounds are not enough: with outputs 0, 1, 5 and 6, a 3 lies
      // between the ends and is still wrong.
      const bool inside = parm.span.isOptions() ? parm.span.options().contains(v) : v >= range.lo && v <= range.hi;
      if (!inside) out.push_back((path + parmPath).stringPath() + " = " + std::to_string(v));
    }
  }
  return out;
}

}  // namespace

TEST(XVModelRhythm, MapsOutputsAndEffectsOfEachModel) {
  for (const auto& m : models()) {
    SCOPED_TRACE(m.name);
    const auto& werk = **m.rhythm;
    const auto& map = werk.map();
    // Four shared blocks and 88 tones. Stops the test on a mismatch, since the indexing below runs
    // up to entry 91.
    ASSERT_EQ(map.size(), 92u);
    EXPECT_EQ(werk.start(), VelkorAddress(0x1F100000));
    const char* heads[] = {"common", "fx", "chorus", "reverb"};
    for (std::size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(map[k].path, at(heads[k]));
      EXPECT_EQ(map[k].address, VelkorAddress(0x200 * static_cast<int>(k)));
    }
    for (int n = 0; n < 88; ++n) EXPECT_EQ(map[4 + static_cast<std::size_t>(n)].path, (SynthPath{sp::tone, sp::i(n)}));
    // Address bytes hold 7 bits. Tones start at 0x1000 and step by 0x200, so tone 55 has the high
    // byte 16 + 2 * 55 = 126, or 0x7E. Tone 56 would need 128 and carries into the next byte,
    // giving 0x010000.
    EXPECT_EQ(map[4 + 55].address, VelkorAddress(0x7E00));
    EXPECT_EQ(map[4 + 56].address, VelkorAddress(0x010000));
    EXPECT_EQ(werk.start() + map[4 + 56].address, VelkorAddress(0x1F110000));
    EXPECT_EQ(werk.start() + map[4 + 87].address, VelkorAddress(0x1F113E00));

    EXPECT_EQ(werk.dict().at(at("common")).werk.truss()->parm(at("out/assign"))->span.options(), *m.commonOuts);
    EXPECT_EQ(werk.dict().at(at("tone/87")).werk.truss()->parm(at("out/assign"))->span.options(), *m.toneOuts);
    EXPECT_EQ(werk.dict().at(at("fx")).werk.truss()->parm(at("type"))->span.options().size(), m.fxTypes);
  }
  // The loop compares the block with the library's own list; this literal pins the content of that
  // list for one model.
  EXPECT_EQ(XV2020::rhythmWerk()->dict().at(at("common")).werk.truss()->parm(at("out/assign"))->span.options(),
            (OptionMap{{0, "MFX"}, {1, "A"}, {5, "1"}, {6, "2"}, {13, "Tone"}}));
}

TEST(XVModelRhythm, SeededSetsRoundTrip) {
  std::uint32_t seed = 9000;
  for (const auto& m : models()) {
    SCOPED_TRACE(m.name);
    const auto& truss = *(*m.rhythm)->truss();
    // Steps of 100 exceed the 92 seeds a set uses, so no two models share one: 9100 to 9191, then
    // 9200 to 9291.
    const MultiBody body = seededRhythm(**m.rhythm, seed += 100);
    const Bytes file = truss.fileData(body);
    // Each message wraps its data in 12 bytes, so 92 messages account for 1104 of these and the
    // blocks for 17282.
    ASSERT_EQ(file.size(), 18386u);
    EXPECT_EQ(SysexParser::midiMessages(file).size(), 92u);
    EXPECT_EQ(truss.bodyData(file), body);
  }
}

TEST(XVModelRhythm, AToneOutputChangeIsOneMessage) {
  for (const auto& m : models()) {
    SCOPED_TRACE(m.name);
    const auto& werk = **m.rhythm;
    const auto editor = XV::sysexWerk().editorWerk("XV test", std::nullopt, {{{sp::rhythm}, VelkorAddress(0x1F100000), *m.rhythm}});
    FakeEditor fake;
    // A copy, because setValue below writes into it and the initial body is shared.
    MultiBody body = werk.truss()->core.initBodyData;
    werk.dict().at(at("tone/87")).werk.truss()->setValue(body[at("tone/87")], at("out/assign"), 1);
    SynthPathInts change;
    change.set(at("tone/87/out/assign"), 1);
    const auto command =
        midiCommand(editor.midiOuts().at(0).second, PatchChange::paramsChange(change), SysexBodyData::multi(body), *werk.truss(), fake);
    ASSERT_TRUE(command);
    const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind);
    ASSERT_TRUE(multi);
    ASSERT_EQ(multi->messages.size(), 1u);
    // The address is tone 87 at 0x1F113E00 plus 0x1B for the parameter, followed by the value 1.
    // Address and value add up to 138, which is 10 modulo 128, so the checksum is 128 - 10 = 118,
    // or 0x76.
    EXPECT_EQ(multi->messages[0].first.bytes(), (Bytes{0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0x1F, 0x11, 0x3E, 0x1B, 0x01, 0x76, 0xF7}));
  }
}

TEST(XVModelRhythm, InitialFileFitsEveryModel) {
  for (const auto& m : models()) {
    SCOPED_TRACE(m.name);
    const auto& werk = **m.rhythm;
    const MultiBody& body = werk.truss()->core.initBodyData;
    // outsideSpans walks the blocks of the description and would not notice an extra one in the
    // body; the count does.
    ASSERT_EQ(body.size(), 92u);
    EXPECT_EQ(outsideSpans(werk, body), std::vector<std::string>{});
  }
}

}  // namespace XVModelRhythmTests
