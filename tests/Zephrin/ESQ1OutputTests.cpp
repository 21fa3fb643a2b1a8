// What the three Zephrin editors send: parameter changes as NRPN control changes (behind the
// ESQ-1's leading message, or alone on the ESQ-M), the SQ-80's extra envelope bits, whole voices,
// renames and banks between each model's fixed messages.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "Zephrin/ESQ1/ESQ1.h"

// Names of this file stay its own where test files are compiled together.
namespace ESQ1OutputTests {

using namespace zv;
using namespace zv::sp;
using namespace Zephrin;
using zv::testing::FakeEditor;
using Sent = std::vector<std::pair<Bytes, int>>;

namespace {

Sent sentOf(const std::optional<RxMidi::Command>& command) {
  Sent out;
  if (!command) return out;
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages)
    out.emplace_back(m.bytes(), static_cast<int>(pause * 1000 + 0.5));
  return out;
}

Sent sentVoice(const MidiTransform& transform, const SinglePatchTruss& truss, const PatchChange& change, const Bytes& body,
               int channel = 0) {
  FakeEditor editor;
  editor.channel = channel;
  return sentOf(midiCommand(transform, change, SysexBodyData::single(body), truss, editor));
}

Sent sentBank(const MidiTransform& transform, const BankBody& voices, int channel = 0) {
  FakeEditor editor;
  editor.channel = channel;
  std::vector<SysexBodyData> entries;
  for (const auto& v : voices) entries.push_back(SysexBodyData::single(v));
  return sentOf(midiCommand(transform, BankChange::push(), SysexBodyData::bank(entries), editor));
}

/// The change applied to the body first, as the editor does before it sends.
Sent sentChange(const MidiTransform& transform, const SinglePatchTruss& truss, Bytes body, const SynthPath& path, int value,
                int channel = 0) {
  truss.setValue(body, path, value);
  return sentVoice(transform, truss, PatchChange::paramsChange(SynthPathInts{{path, value}}), body, channel);
}

Bytes fixed(int channel, Bytes data) {
  Bytes out{0xF0, 0x0F, 0x02, static_cast<std::uint8_t>(channel)};
  out.insert(out.end(), data.begin(), data.end());
  out.push_back(0xF7);
  return out;
}

/// NRPN p then data entry v on the channel, 10 ms after each.
Sent nrpnSent(int channel, int p, int v) {
  const auto status = static_cast<std::uint8_t>(0xB0 + channel);
  return {{Bytes{status, 99, static_cast<std::uint8_t>(p >> 7)}, 10},
          {Bytes{status, 98, static_cast<std::uint8_t>(p & 0x7F)}, 10},
          {Bytes{status, 6, static_cast<std::uint8_t>(v)}, 10}};
}

Sent esq1Change(int channel, int p, int v) {
  Sent out{{fixed(channel, {0x0E, 0x08, 0x3B}), 10}};
  for (auto& m : nrpnSent(channel, p, v)) out.push_back(std::move(m));
  return out;
}

Bytes initVoice() { return ESQ1::voiceTruss()->core.initBodyData; }

}  // namespace

TEST(ESQ1Output, ParameterChangesAreNrpnBehindTheLeadingMessage) {
  struct Case {
    SynthPath path;
    int value;
    int p;
    int sent;
  };
  const std::vector<Case> cases{
      {{env, i(1), level, i(2)}, -63, 12, 1},  // -63...63 goes up by 64
      {{env, i(1), level, i(2)}, 63, 12, 127},
      {{glide}, 32, 118, 65},  // 0-63 scaled to 0-127
      {{reson}, 1, 111, 4},    // 0-31
      {{mono}, 0, 119, 0},     // on/off
      {{mono}, 1, 119, 127},
      {{osc, i(0), octave}, 0, 64, 48},  // -3...5
      {{layer, pgm}, 39, 128, 39},       // program numbers as they are, number 128 in two bytes
      {{split, layer, pgm}, 5, 126, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath() + " " + std::to_string(c.value));
    EXPECT_EQ(sentChange(ESQ1::voiceOut(), *ESQ1::voiceTruss(), initVoice(), c.path, c.value, 4), esq1Change(4, c.p, c.sent));
  }
  // A path the voice has no parameter for sends nothing.
  EXPECT_TRUE(
      sentVoice(ESQ1::voiceOut(), *ESQ1::voiceTruss(), PatchChange::paramsChange(SynthPathInts{{{patch, sp::name}, 3}}), initVoice())
          .empty());
  EXPECT_FALSE(ESQ1::paramOut(std::nullopt, false)(FakeEditor{}, initVoice(), {cutoff}, nullptr, 3));
  Parm unnumbered = *ESQ1::voiceTruss()->parm({cutoff});
  unnumbered.p.reset();
  EXPECT_FALSE(ESQ1::paramOut(std::nullopt, false)(FakeEditor{}, initVoice(), {cutoff}, &unnumbered, 3));
  EXPECT_EQ(ESQ1::voiceOut().throttle(), 300);
}

TEST(ESQ1Output, WholeVoicesRenamesAndBanksGoBetweenFixedMessages) {
  const Bytes body = initVoice();
  const Bytes dumpOn2 = [&] {
    Bytes d = ESQ1::voiceTruss()->fileData(body);
    d[3] = 2;
    return d;
  }();
  const Sent esq1Whole{{fixed(2, {0x0E, 0x26, 0x59, 0x22, 0x55}), 10}, {dumpOn2, 10}, {fixed(2, {0x0E, 0x2F, 0x62}), 10}};
  EXPECT_EQ(sentVoice(ESQ1::voiceOut(), *ESQ1::voiceTruss(), PatchChange::replace(nullptr), body, 2), esq1Whole);
  EXPECT_EQ(sentVoice(ESQ1::voiceOut(), *ESQ1::voiceTruss(), PatchChange::nameChange({}, "FLUTE"), body, 2), esq1Whole);
  // The ESQ-M: nothing before the dump, its own message after; a rename goes the same way.
  const Sent esqmWhole{{dumpOn2, 10}, {fixed(2, {0x0F, 0x0D, 0x1D}), 10}};
  EXPECT_EQ(sentVoice(ESQM::voiceOut(), *ESQ1::voiceTruss(), PatchChange::replace(nullptr), body, 2), esqmWhole);
  EXPECT_EQ(sentVoice(ESQM::voiceOut(), *ESQ1::voiceTruss(), PatchChange::nameChange({}, "FLUTE"), body, 2), esqmWhole);

  const BankBody voices(40, body);
  Bytes bankDump = ESQ1::bankTruss()->fileData(voices);
  bankDump[3] = 7;
  const Sent esq1Bank{{fixed(7, {0x0E, 0x26, 0x59, 0x22, 0x55}), 10}, {bankDump, 10}, {fixed(7, {0x0E, 0x2F, 0x62}), 10}};
  EXPECT_EQ(sentBank(ESQ1::bankOut(), voices, 7), esq1Bank);
  // The SQ-80 sends its banks as the ESQ-1 does.
  ASSERT_EQ(SQ80::editorTruss()->midiOuts().size(), 2u);
  EXPECT_EQ(sentBank(SQ80::editorTruss()->midiOuts()[1].second, voices, 7), esq1Bank);
  EXPECT_EQ(sentBank(ESQM::bankOut(), voices, 7),
            (Sent{{fixed(7, {0x0F, 0x26, 0x59, 0x22, 0x55}), 10}, {bankDump, 10}, {fixed(7, {0x0F, 0x2F, 0x62}), 10}}));
  EXPECT_EQ(ESQ1::bankOut().throttle(), 30);
}

TEST(ESQ1Output, TheESQMSendsTheControllersAlone) {
  EXPECT_EQ(sentChange(ESQM::voiceOut(), *ESQ1::voiceTruss(), initVoice(), {env, i(1), level, i(2)}, -63, 3), nrpnSent(3, 12, 1));
  EXPECT_EQ(ESQM::voiceOut().throttle(), 300);
}

TEST(ESQ1Output, TheSQ80SendsItsExtraBitsWithTheValuesThatShareTheirBytes) {
  const auto& truss = *SQ80::voiceTruss();
  Bytes body = initVoice();
  truss.setValue(body, {env, i(2), level, velo}, 40);
  truss.setValue(body, {env, i(2), velo, extra}, 1);
  // Either half of the byte sends both: 40 + 64 for "Exp", under number 23.
  EXPECT_EQ(sentChange(SQ80::voiceOut(), truss, body, {env, i(2), level, velo}, 40), esq1Change(0, 23, 104));
  EXPECT_EQ(sentChange(SQ80::voiceOut(), truss, body, {env, i(2), velo, extra}, 1), esq1Change(0, 23, 104));
  // The value comes from the body, not the value passed.
  EXPECT_EQ(sentVoice(SQ80::voiceOut(), truss, PatchChange::paramsChange(SynthPathInts{{{env, i(2), level, velo}, 5}}), body),
            esq1Change(0, 23, 104));

  truss.setValue(body, {env, i(0), sp::time, i(3)}, 20);
  EXPECT_EQ(sentChange(SQ80::voiceOut(), truss, body, {env, i(0), release, extra}, 1), esq1Change(0, 8, 84));
  EXPECT_EQ(sentChange(SQ80::voiceOut(), truss, body, {env, i(0), release, extra}, 0), esq1Change(0, 8, 20));
  EXPECT_EQ(sentChange(SQ80::voiceOut(), truss, body, {env, i(0), sp::time, i(3)}, 20), esq1Change(0, 8, 20));
  // Other values keep the ESQ-1's rule; the 75 waves go as they are.
  EXPECT_EQ(sentChange(SQ80::voiceOut(), truss, body, {env, i(0), level, i(2)}, -10), esq1Change(0, 2, 54));
  EXPECT_EQ(sentChange(SQ80::voiceOut(), truss, body, {osc, i(1), wave}, 74), esq1Change(0, 75, 74));
  // Without the extended rule the same release change sends the value passed, scaled.
  EXPECT_EQ(sentChange(ESQ1::voiceOut(), *ESQ1::voiceTruss(), body, {env, i(0), sp::time, i(3)}, 20), esq1Change(0, 8, 40));
}

}  // namespace ESQ1OutputTests
