/*
 * Checks the Op4 tables and transforms against literal bytes, labels and numbers, so a change in
 * any checked value shows up as a failed expectation. The message tests build a transform, call it
 * with a channel or an editor, and compare the resulting bytes. The table tests read flat or
 * nested tables by index. The last test passes patch changes through the command effects and looks
 * at which further commands come out. FakeEditor stands in for a live editor and is made afresh in
 * each test that needs one, so the tests share no state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Werk.h"
#include "ZVAPI/Editors/EditorCommand.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVAPI/Trusses/PatchChange.h"

// Names of this file stay its own where test files are compiled together.
namespace Op4FramingTests {

using namespace zv;
using namespace zv::sp;
namespace Op4 = Omberly::Op4;
using zv::testing::FakeEditor;
using zv::testing::FakePatch;

namespace {

// Rounds to two decimals so that float results can be compared as text, without a tolerance. The
// buffer holds 15 characters and the terminator, ample for ratios such as 27.57; snprintf would
// cut longer text short rather than overrun.
std::string twoDecimals(float v) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
  return text;
}

}  // namespace

TEST(Op4Framing, HeaderAddressedRequestsUseTheChannelOfTheGlobalSettings) {
  const auto fetch = Op4::fetchTransform("8976AE");
  const auto& t = std::get<FetchTransform::Truss>(fetch.kind);
  ASSERT_TRUE(t.value);
  EXPECT_EQ(*t.value, EditorValueTransform::value({global}, {channel}, 0));
  // The third byte is 0x20 with the channel in its low four bits, so channel 2 gives 0x22. The six
  // bytes before F7 are the characters of the argument 8976AE in ASCII. Channel 16 has to wrap to
  // 0x20, because adding it unmasked would give 0x30.
  EXPECT_EQ(t.fn(2), (Bytes{0xF0, 0x43, 0x22, 0x7E, 0x4C, 0x4D, 0x20, 0x20, 0x38, 0x39, 0x37, 0x36, 0x41, 0x45, 0xF7}));
  // A channel past 15 must not turn the request into bulk data or a parameter change.
  EXPECT_EQ(t.fn(16)[2], 0x20);

  FakeEditor editor;
  editor.setPatch({global}, {{{channel}, 5}});
  // The channel is read from the editor's stored global patch, here 5. With no editor the
  // transform falls back to its default of 0.
  EXPECT_EQ(t.value->call(&editor), 5);
  EXPECT_EQ(t.value->call(nullptr), 0);
}

TEST(Op4Framing, ParameterChangesCarryTheGroupNumberAndBodyByte) {
  // Ten bytes make index 4 readable and index 20 out of range for the failure case at the end.
  Bytes body(10, 0);
  body[4] = 15;
  const auto message = Op4::paramToMidi(0x12, ByteTransform::const_({4}) + ByteTransform::byte(4));
  // After the group 0x12 come the constant 4 and then body byte 4, whose 15 is sent as 0x0F. A
  // null editor leaves the channel bits at 0, hence 0x10; channel 9 below makes it 0x19.
  EXPECT_EQ(message.call(body, nullptr)[0].bytes(), (Bytes{0xF0, 0x43, 0x10, 0x12, 0x04, 0x0F, 0xF7}));
  FakeEditor editor;
  editor.channel = 9;
  EXPECT_EQ(message.call(body, &editor)[0].bytes(), (Bytes{0xF0, 0x43, 0x19, 0x12, 0x04, 0x0F, 0xF7}));
  // A byte past the body fails the message rather than sending a made-up value.
  EXPECT_ANY_THROW(Op4::paramToMidi(0x12, ByteTransform::const_({20}) + ByteTransform::byte(20)).call(body, nullptr));
}

TEST(Op4Framing, VoiceNamesAreOfferedForThePerformance) {
  // Labels count from 1 while the index counts from 0, so 23 becomes I24. Trailing spaces in the
  // name are kept.
  EXPECT_EQ(Op4::bankNameLabel(23, "Brass  "), "I24. Brass  ");
  EXPECT_EQ(Op4::bankNameLabel(0, "INIT VOICE"), "I1. INIT VOICE");
  // This has to be an ASSERT, since the lines below index element 0 and would read past an empty
  // list.
  ASSERT_EQ(Op4::extraParamOuts().size(), 1u);
  EXPECT_EQ(Op4::extraParamOuts()[0].first, (SynthPath{perf}));
  const auto& names = std::get<ParamOutTransform::BankNames>(Op4::extraParamOuts()[0].second.kind);
  EXPECT_EQ(names.bank, (SynthPath{bank}));
  EXPECT_EQ(names.param, (SynthPath{patch, name}));
  EXPECT_EQ(names.nameBlock(23, "Brass"), "I24. Brass");
}

TEST(Op4Framing, FrequencyRatios) {
  const auto& coarse = Op4::freqRatios();
  EXPECT_EQ(twoDecimals(coarse[0]), "0.50");
  EXPECT_EQ(twoDecimals(coarse[4]), "1.00");
  EXPECT_EQ(twoDecimals(coarse[63]), "25.95");

  const auto& fine = Op4::fineFreqRatios();
  // The fine table is flat with 16 entries for each coarse value, so coarse 2, fine 12 sits at 2 *
  // 16 + 12 = 44.
  EXPECT_EQ(twoDecimals(fine[2 * 16 + 12]), "1.47");
  EXPECT_EQ(twoDecimals(fine[3 * 16 + 12]), "1.62");
  EXPECT_EQ(twoDecimals(fine[4 * 16 + 15]), "1.93");
  struct Row { int coarse; std::vector<std::string> ratios; };
  const Row rows[] = {
      {0, {"0.50", "0.56", "0.62", "0.68", "0.75", "0.81", "0.87", "0.93"}},
      {1, {"0.71", "0.79", "0.88", "0.96", "1.05", "1.14", "1.23", "1.32"}},
      {3, {"0.87", "0.97", "1.08", "1.18", "1.29", "1.40", "1.51", "1.62"}},
      {4, {"1.00", "1.06", "1.12", "1.18", "1.25", "1.31", "1.37", "1.43", "1.50", "1.56", "1.62", "1.68", "1.75", "1.81", "1.87", "1.93"}},
      {5, {"1.41", "1.49", "1.58", "1.67", "1.76", "1.85", "1.93", "2.02", "2.11", "2.20", "2.29", "2.37", "2.46", "2.55", "2.64", "2.73"}},
      {63, {"25.95", "26.05", "26.16", "26.27", "26.38", "26.49", "26.59", "26.70", "26.81", "26.92", "27.03", "27.13", "27.24",
            "27.35", "27.46", "27.57"}},
  };
  // A short row is read with its index held at the last entry: for coarse 0, fine 12 becomes
  // min(12, 7) = 7 and expects 0.93.
  for (const auto& row : rows) {
    for (int f = 0; f < 16; ++f) {
      // Ratios below 1 have eight fine steps: the last one repeats.
      const auto& expected = row.ratios[static_cast<std::size_t>(std::min<int>(f, static_cast<int>(row.ratios.size()) - 1))];
      EXPECT_EQ(twoDecimals(fine[static_cast<std::size_t>(row.coarse * 16 + f)]), expected) << row.coarse << "/" << f;
    }
  }
  for (int c = 0; c < 64; ++c) {
    // Fine step 0 must equal the coarse ratio exactly, not just to two decimals. Later steps may
    // stay level but not fall, which is why the check is GE: a strict comparison would fail on the
    // repeated steps.
    EXPECT_EQ(fine[static_cast<std::size_t>(c * 16)], coarse[static_cast<std::size_t>(c)]) << c;
    for (int f = 1; f < 16; ++f) EXPECT_GE(fine[static_cast<std::size_t>(c * 16 + f)], fine[static_cast<std::size_t>(c * 16 + f - 1)]);
  }
  // Rows made by rule follow the family's unit: coarse 2 (π/2) and 7 (√3).
  EXPECT_EQ(twoDecimals(fine[2 * 16 + 1]), "0.88");
  EXPECT_EQ(twoDecimals(fine[7 * 16 + 4]), "2.16");
}

TEST(Op4Framing, TheEightAlgorithms) {
  const auto& algos = Op4::algorithms();
  ASSERT_EQ(algos.size(), 8u);
  // Operators are numbered from 0, and the outer index is the algorithm. Index 4, for example, has
  // operators 0 and 2 as its outputs.
  const std::vector<std::vector<int>> carriers{{0}, {0}, {0}, {0}, {0, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2, 3}};
  for (std::size_t a = 0; a < 8; ++a) {
    EXPECT_EQ(algos[a].outputOps, carriers[a]) << a;
    ASSERT_EQ(algos[a].ops.size(), 4u);
    EXPECT_EQ(algos[a].ops[3].feedbackOutputs, std::vector<int>{3}) << a;
  }
  EXPECT_EQ(algos[0].ops[3].outputs, std::vector<int>{2});
  // One operator may feed several others: at index 5, operator 3 goes to 0, 1 and 2, while at
  // index 0 it goes to 2 alone.
  EXPECT_EQ(algos[5].ops[3].outputs, (std::vector<int>{0, 1, 2}));
}

TEST(Op4Framing, EditorValuesAndChannels) {
  SynthPathMap<int> allOn;
  for (int n = 0; n < 4; ++n) allOn[{voice, op, i(n), on}] = 1;
  EXPECT_EQ(Op4::extraValues().at({patch}), allOn);
  for (const SynthPath& p : {SynthPath{patch}, SynthPath{micro, octave}, SynthPath{micro, key}}) {
    EXPECT_TRUE(std::holds_alternative<MidiChannelTransform::Basic>(Op4::midiChannels().at(p).kind));
  }
  EXPECT_TRUE(std::holds_alternative<MidiChannelTransform::Perf>(Op4::midiChannels().at({perf}).kind));

  // A voice that arrives whole sounds with every operator, whatever was muted before.
  FakeEditor editor;
  // Runs one command through each effect in turn and gathers what they return in a single list, so
  // the size checks below cover all effects together.
  auto further = [&](const EditorCommand& command) {
    EditorCommands out;
    for (const auto& effect : Op4::commandEffects()) {
      for (auto& c : effect.call(command, editor)) out.push_back(std::move(c));
    }
    return out;
  };
  // Both kinds of whole-patch change, a replace and a push, must yield exactly one command that
  // sets all four operators on.
  for (const auto& change : {PatchChange::replace(std::make_shared<FakePatch>()), PatchChange::push()}) {
    const auto out = further(EditorCommand::changePatch({patch}, change, true));
    ASSERT_EQ(out.size(), 1u);
    const auto* multi = out[0].get<EditorCommand::SetExtraMulti>();
    ASSERT_TRUE(multi);
    EXPECT_EQ(multi->patch, (SynthPath{patch}));
    EXPECT_EQ(multi->values, allOn);
  }
  // Changing a single parameter must leave the operators' on values alone, and so must a push of
  // the perf patch, so no further command may appear.
  EXPECT_TRUE(further(EditorCommand::changePatch({patch}, PatchChange::paramsChange(SynthPathMap<int>{{{voice, algo}, 3}}), true)).empty());
  EXPECT_TRUE(further(EditorCommand::changePatch({perf}, PatchChange::push(), true)).empty());
}

}  // namespace Op4FramingTests
