/*
 * Checks the common block of a voice: which byte and bits its parameters own, how its name is
 * stored, what an edit sends, how values read and what a random voice may contain. Parameters are
 * looked up by the text of their path, and the edit test runs a change through a real editor
 * description to get the message bytes. Four tone switches share one byte, so an edit has to send
 * the byte as a whole, with its neighbours' bits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/ParmText.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/VelkorPrinters.h"
#include "Velkor/JD800/JD800.h"
#include "ZVAPI/AddressMap/VelkorEditorTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Iso.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JD800VoiceCommonTests {

using namespace zv;
using namespace Velkor::JD800;
using zv::testing::FakeEditor;

using zv::testing::pathText;
using zv::testing::shown;

namespace {

const Parm& parmAt(const std::string& path) {
  for (const auto& p : voiceCommonParms()) {
    if (pathText(p) == path) return p;
  }
  // Throwing makes a mistyped path fail its test with the path in the message. The reference
  // returned otherwise points into the parameter list itself.
  throw std::runtime_error("no parameter " + path);
}

/// What a control shows for the stored value `v`.
using zv::testing::seeded;

/// The data-set messages the editor sends for a change of `path` in a voice at 00 00 00.
std::vector<Bytes> sentForEdit(MultiBody body, const SynthPath& path, int value) {
  const auto& werk = *voiceWerk();
  // The edit is written into this function's own copy of the body before the command is built,
  // because the message carries the full byte and must hold the new value beside the bits already
  // there.
  werk.truss()->setValue(body, path, value);
  const auto editor = sysexWerk().editorWerk("jd800-test", std::nullopt, {{{sp::patch}, VelkorAddress(0), voiceWerk()}});
  SynthPathInts change;
  change.set(path, value);
  FakeEditor fake;
  const auto command = midiCommand(editor.midiOuts().at(0).second, PatchChange::paramsChange(change), SysexBodyData::multi(body),
                                   *werk.truss(), fake);
  // An edit that yields no command gives an empty list, which a caller can tell from a sent
  // message by its size.
  if (!command) return {};
  const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind);
  if (!multi) throw std::runtime_error("not a timed message list");
  std::vector<Bytes> out;
  // The pauses between messages are dropped; only the bytes are compared.
  for (const auto& [message, pause] : multi->messages) out.push_back(message.bytes());
  return out;
}

}  // namespace

TEST(JD800VoiceCommon, EveryByteFromSixteenOn) {
  const auto& parms = voiceCommonParms();
  ASSERT_EQ(parms.size(), 39u);
  EXPECT_EQ(pathText(parms.front()), "level");
  EXPECT_EQ(pathText(parms[1]), "tone/0/key/lo");
  EXPECT_EQ(pathText(parms[4]), "tone/1/key/hi");
  EXPECT_EQ(pathText(parms[17]), "tone/0/on");
  EXPECT_EQ(pathText(parms.back()), "hold");

  std::map<int, std::vector<std::string>> owners;
  for (const auto& p : parms) {
    ASSERT_TRUE(p.b) << pathText(p);
    owners[*p.b].push_back(pathText(p));
  }
  // 33 different bytes with 16 as the lowest and 48 as the highest leave no gap. Bytes 33 and 34
  // have four owners and the other 31 have one, which makes the 39 parameters.
  ASSERT_EQ(owners.size(), 33u);
  EXPECT_EQ(owners.begin()->first, 16);
  EXPECT_EQ(owners.rbegin()->first, 48);
  for (const auto& [b, paths] : owners) EXPECT_EQ(paths.size(), b == 33 || b == 34 ? 4u : 1u) << b;
  EXPECT_EQ(parmAt("tone/3/active").bits, (IntRange{3, 3}));

  const auto& werk = *voiceCommonWerk();
  EXPECT_EQ(werk.size().intValue(), 50);
  // The block's 50 bytes and 10 of framing.
  EXPECT_EQ(werk.truss()->fileDataCount(), 60);
}

TEST(JD800VoiceCommon, NameFillsSixteenBytes) {
  const auto& truss = *voiceCommonWerk()->truss();
  Bytes body = truss.blankBody();
  // Byte 16 comes right after the name and serves as a guard: a 17-character name must lose its
  // last character rather than overwrite the 77.
  body[16] = 77;
  truss.setName(body, {}, "Seventeen Chars!!");
  EXPECT_EQ(std::string(body.begin(), body.begin() + 16), "Seventeen Chars!");
  EXPECT_EQ(body[16], 77);
  EXPECT_EQ(truss.getName(body, {}), "Seventeen Chars!");
  // A shorter name is filled up with spaces, so nothing of the longer one remains.
  truss.setName(body, {}, "Pad");
  EXPECT_EQ(std::string(body.begin(), body.begin() + 16), "Pad             ");
}

TEST(JD800VoiceCommon, ToneSwitchesShareOneByte) {
  const auto& truss = *voiceCommonWerk()->truss();
  Bytes common = truss.blankBody();
  // 0x05 has bits 0 and 2 set, so the first and third tones are on.
  common[33] = 0x05;
  for (const auto& [n, on] : {std::pair{0, 1}, {1, 0}, {2, 1}, {3, 0}}) {
    EXPECT_EQ(truss.getValue(common, {sp::tone, sp::i(n), sp::on}), on) << n;
  }

  MultiBody voice = voiceWerk()->truss()->core.initBodyData;
  voice[{sp::common}] = common;
  const auto sent = sentForEdit(voice, {sp::common, sp::tone, sp::i(1), sp::on}, 1);
  ASSERT_EQ(sent.size(), 1u);
  // Setting bit 1 turns 0x05 into 0x07, sent to byte 33 (0x21). 0x21 + 0x07 is 40, so the checksum
  // is 88, or 0x58.
  EXPECT_EQ(sent[0], (Bytes{0xF0, 0x41, 0x10, 0x3D, 0x12, 0x00, 0x00, 0x21, 0x07, 0x58, 0xF7}));
}

TEST(JD800VoiceCommon, ShownValues) {
  const std::tuple<const char*, int, const char*> cases[] = {
      {"lo/gain", 0, "-15"},         {"lo/gain", 30, "15"},       {"hi/gain", 15, "0"},        {"split/pt", 0, "C1"},
      {"split/pt", 85, "C#8"},       {"pgmChange/hi", 0, "1"},    {"pgmChange/hi", 127, "128"}, {"channel/lo", 15, "16"},
      {"tone/0/key/lo", 0, "C-1"},   {"tone/3/key/hi", 127, "G9"}, {"porta/mode", 1, "Legato"}, {"lo/freq", 1, "400Hz"},
      {"mid/freq", 16, "8kHz"},      {"mid/q", 4, "9.0"},         {"hi/freq", 0, "4k"},        {"key/mode", 2, "Dual"},
      {"hold", 2, "Both"},           {"aftertouch/bend", 26, "26"},
  };
  for (const auto& [path, v, text] : cases) EXPECT_EQ(shown(parmAt(path).span, v), text) << path << " " << v;
  // The split point stores 0 for C1 while the key ranges store 0 for C-1, so the same number means
  // different notes. 85 semitones above C1 is C#8.
  EXPECT_EQ(parmAt("split/pt").span.range(), (IntRange{0, 85}));
  EXPECT_EQ(parmAt("pgmChange/lo").span.range(), (IntRange{0, 127}));
  EXPECT_EQ(parmAt("bend/down").span.range(), (IntRange{0, 48}));
  EXPECT_EQ(eqMidFreqOptions().size(), 17u);
  EXPECT_EQ(parmAt("mid/freq").span.options(), eqMidFreqOptions());
  EXPECT_EQ(parmAt("porta/mode").span.options(), portaModeOptions());
}

TEST(JD800VoiceCommon, RandomVoicesPlayEveryToneOverTheWholeKeyboard) {
  ScopedRandomSource source(seeded(5));
  const auto& truss = *voiceCommonWerk()->truss();
  std::set<int> bendDowns;
  for (int draw = 0; draw < 100; ++draw) {
    const auto values = truss.randomize();
    ASSERT_EQ(values[{sp::level}], 100);
    for (int n = 0; n < 4; ++n) {
      ASSERT_EQ((values[{sp::tone, sp::i(n), sp::on}]), 1);
      ASSERT_EQ((values[{sp::tone, sp::i(n), sp::key, sp::lo}]), 0);
      ASSERT_EQ((values[{sp::tone, sp::i(n), sp::key, sp::hi}]), 127);
    }
    for (const auto& p : voiceCommonParms()) {
      const auto v = values[p.path];
      // Asserted before the value is read, and it also covers the bend value taken after this
      // loop.
      ASSERT_TRUE(v) << pathText(p);
      ASSERT_TRUE(*v >= p.span.range().lo && *v <= p.span.range().hi) << pathText(p) << " " << *v;
    }
    bendDowns.insert(*values[{sp::bend, sp::down}]);
  }
  // The rest is drawn, not fixed.
  EXPECT_GT(bendDowns.size(), 10u);
}

}  // namespace JD800VoiceCommonTests
