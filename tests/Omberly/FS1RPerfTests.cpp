/*
 * Checks the FS1R performance from its bytes up to the messages that carry it. Parameter tests pin
 * where each value sits in the 400-byte body and how it is displayed, and the MIDI tests run a
 * change and a body through the transforms and compare the resulting sysex. Bank and
 * full-performance tests then wrap the same dumps in slot and part addresses and sort them back.
 * The patterned body is shared by many of them, so a byte taken from the wrong place shows up as a
 * wrong value. Messages are built from the body, so a test has to edit the body before it sends a
 * change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/DecimalCommaLocale.h"
#include "Fixtures/FakeEditor.h"
#include "Omberly/FS1R/FS1R.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Console.h"

// Names of this file stay its own where test files are compiled together.
namespace FS1RPerfTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::FS1R;
using zv::testing::FakeEditor;
using zv::testing::FakePatch;

namespace {

const SinglePatchTruss& perfT() { return *perfTruss(); }

// The count is clamped to the size, so asking for more than there is returns the whole array and
// never reads past its end.
Bytes head(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<long>(std::min(n, b.size()))); }

/// A body whose bytes differ from zero and from their neighbours.
Bytes patterned() {
  Bytes body(400);
  // The mask keeps each byte within the seven bits that sysex data allows. The step of 7 makes
  // neighbours differ, for example 43 at byte 24 and 50 at byte 25, and the sequence repeats after
  // 128 bytes.
  for (std::size_t k = 0; k < body.size(); ++k) body[k] = static_cast<std::uint8_t>((k * 7 + 3) & 0x7F);
  return body;
}

Bytes joined(const std::vector<Bytes>& messages) {
  Bytes out;
  for (const auto& m : messages) out.insert(out.end(), m.begin(), m.end());
  return out;
}

const Parm& parmAt(const SynthPath& path) { return perfT().parms.at(path); }

// Entry k of pauses belongs to entry k of messages.
struct Sent {
  std::vector<Bytes> messages;
  std::vector<double> pauses;
};

// Runs a change through the performance transform with an editor that holds no patches. No command
// gives an empty result, which is how the tests recognise a change that sends nothing.
Sent sent(const PatchChange& change, const Bytes& body) {
  const FakeEditor editor;
  const auto command = midiCommand(perfMidiTransform(), change, SysexBodyData::single(body), perfT(), editor);
  Sent out;
  if (!command) return out;
  // std::get throws if the command is of another kind, so an unexpected kind fails the test.
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) {
    out.messages.push_back(m.bytes());
    out.pauses.push_back(pause);
  }
  return out;
}

}  // namespace

TEST(FS1RPerf, InitialPerformanceRoundTrips) {
  const Bytes& init = perfT().core.initBodyData;
  ASSERT_EQ(init.size(), 400u);
  EXPECT_EQ(perfT().displayId(), "Perf");
  EXPECT_EQ(perfT().getName(init), "Init Perf");
  EXPECT_EQ(perfT().getValue(init, {part, i(0), bank}), 1);
  EXPECT_EQ(perfT().getValue(init, {part, i(0), channel}), 0);
  for (int n = 1; n < 4; ++n) EXPECT_EQ(perfT().getValue(init, {part, i(n), bank}), 0) << n;

  const Bytes file = perfT().fileData(init);
  // 9 header bytes, 400 body bytes, a checksum and the closing F7 make 411.
  ASSERT_EQ(file.size(), 411u);
  // Bytes 4 and 5 hold the body size in seven-bit halves: 3 * 128 + 16 = 400. The three bytes
  // after them are the address.
  EXPECT_EQ(head(file, 9), (Bytes{0xF0, 0x43, 0x00, 0x5E, 0x03, 0x10, 0x10, 0x00, 0x00}));
  const auto found = Omberly::Rsrc::find("fs1r-perf", "syx");
  ASSERT_TRUE(found);
  EXPECT_EQ(file, Bytes(found->begin(), found->end()));
  EXPECT_EQ(perfT().bodyData(file), init);

  // With an empty body only the size and address count: 0x03 + 0x10 + 0x10 = 0x23, and 0x5D brings
  // the sum to 0x80, whose low seven bits are zero. The checksum sits at 9 + 400 = 409.
  EXPECT_EQ(perfT().fileData(Bytes(400, 0))[409], 0x5D);
  EXPECT_TRUE(perfT().isValidFileData(file));
  EXPECT_FALSE(perfT().isValidFileData(head(file, 410)));
  Bytes longer = file;
  // The extra byte leaves header and ending intact, so only the length can give the file away.
  longer.insert(longer.begin() + 9, 0x00);
  EXPECT_FALSE(perfT().isValidFileData(longer));
}

TEST(FS1RPerf, UndescribedBytesAreCarried) {
  const Bytes body = patterned();
  EXPECT_EQ(perfT().bodyData(perfT().fileData(body)), body);
  // These bytes belong to no parameter, yet must survive loading, editing and saving. Each part
  // adds the last four of its 52 bytes, so part 0 contributes 240 to 243 and part 1 starts at 244.
  std::vector<std::size_t> loose{12, 13, 15, 19, 37, 191};
  for (std::size_t n = 0; n < 4; ++n) {
    for (std::size_t k = 48; k < 52; ++k) loose.push_back(192 + 52 * n + k);
  }
  // Random values for every parameter leave them as they were.
  Bytes edited = body;
  for (const auto& [path, value] : perfT().randomize()) perfT().setValue(edited, path, value);
  // Without this check the loop below would also pass if randomize had changed nothing.
  ASSERT_NE(edited, body);
  for (auto b : loose) EXPECT_EQ(edited[b], body[b]) << b;
  // No parameter covers them.
  for (const auto& parm : perfParms()) {
    for (auto b : loose) EXPECT_NE(parm.b, static_cast<int>(b)) << parm.path.stringPath();
  }
}

TEST(FS1RPerf, ParameterOrder) {
  const Parms& parms = perfParms();
  ASSERT_EQ(parms.size(), 442u);
  struct Case {
    std::size_t index;
    SynthPath path;
    int b;
  };
  // The entries sit at the edges of the blocks, so a parameter inserted or dropped shifts at least
  // one of them. A controller takes 20 entries (19 to 38, then 39 onwards) and a part takes 48, so
  // the last index is 250 + 3 * 48 + 47 = 441. Its byte is 192 + 3 * 52 + 47 = 395, since a part
  // spans 52 bytes but describes 48.
  const Case cases[] = {
      {0, {category}, 14},
      {18, {fseq, level, velo}, 39},
      {19, {ctrl, i(0), part, i(0)}, 40},
      {23, {ctrl, i(0), knob, i(0)}, 49},
      {30, {ctrl, i(0), channel, aftertouch}, 48},
      {38, {ctrl, i(0), depth}, 72},
      {39, {ctrl, i(1), part, i(0)}, 41},
      {178, {ctrl, i(7), depth}, 79},
      {179, {reverb, i(0)}, 80},
      {187, {reverb, i(8)}, 96},
      {195, {vary, i(0)}, 104},
      {196, {insert, i(0)}, 136},
      {226, {insert, i(15)}, 166},
      {227, {reverb, type}, 168},
      {249, {hi, shape}, 190},
      {250, {part, i(0), note, reserve}, 192},
      {297, {part, i(0), lfo, i(1), depth}, 239},
      {298, {part, i(1), note, reserve}, 244},
      {441, {part, i(3), lfo, i(1), depth}, 395},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(parms[c.index].path, c.path);
    EXPECT_EQ(parms[c.index].b, c.b);
  }
  for (const auto& parm : parms) EXPECT_FALSE(parm.label) << parm.path.stringPath();
  EXPECT_EQ(perfT().parms.size(), 442u);  // no two on one path
  // The number p of a part parameter is its offset within the part: byte 307 is 192 + 2 * 52 + 11.
  // Common parameters carry no p and are addressed by b.
  EXPECT_EQ(parmAt({part, i(2), volume}).p, 11);
  EXPECT_FALSE(parmAt({volume}).p);
}

TEST(FS1RPerf, ValuesAtTheirBytes) {
  struct Case {
    SynthPath path;
    int value;
    std::vector<std::pair<std::size_t, std::uint8_t>> bytes;
  };
  // Wide values are stored high half first in seven-bit halves: 1234 = 9 * 128 + 82 gives 0x09,
  // 0x52. Switches take single bits of a shared field, so modWheel of controller 5 sets bit 5 of
  // byte 58 = 48 + 2 * 5, and knob 2 sets bit 2 of byte 59.
  const Case cases[] = {
      {{fseq, speed}, 1234, {{24, 0x09}, {25, 0x52}}},       {{vary, i(0)}, 13650, {{104, 0x6A}, {105, 0x52}}},
      {{reverb, i(7)}, 300, {{94, 0x02}, {95, 0x2C}}},       {{reverb, i(9)}, 100, {{97, 100}}},
      {{ctrl, i(5), modWheel}, 1, {{58, 0x20}, {59, 0x00}}}, {{ctrl, i(5), knob, i(2)}, 1, {{58, 0x00}, {59, 0x04}}},
      {{ctrl, i(0), part, i(3)}, 1, {{40, 0x08}}},           {{part, i(0), bank}, 2, {{193, 2}}},
      {{part, i(3), lfo, i(1), depth}, 70, {{395, 70}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    Bytes body(400, 0);
    perfT().setValue(body, c.path, c.value);
    for (const auto& [b, v] : c.bytes) EXPECT_EQ(body[b], v) << b;
    // Comparing the number of nonzero bytes shows that the write touched nothing outside the
    // expected ones.
    EXPECT_EQ(std::count_if(body.begin(), body.end(), [](auto v) { return v != 0; }),
              std::count_if(c.bytes.begin(), c.bytes.end(), [](const auto& bv) { return bv.second != 0; }));
    EXPECT_EQ(perfT().getValue(body, c.path), c.value);
  }
}

TEST(FS1RPerf, Displays) {
  // Answers "(none)" for a value without a text, which lets the tests below tell a gap in the
  // options from a wrong name.
  const auto text = [](const SynthPath& path, int v) -> std::string {
    const auto options = parmAt(path).span.options();
    const auto it = options.find(v);
    return it == options.end() ? "(none)" : it->second;
  };
  // For spans without texts the display is the raw value plus an offset: a gain of 52 shows as 52
  // - 64 = -12.
  const auto shown = [](const SynthPath& path, int v) { return v + parmAt(path).span.dispOff(); };
  EXPECT_EQ(text({fseq, speed}, 1234), "123.4%");
  // The lowest values name MIDI clock ratios, five in all, and the others are tenths of a percent.
  // 50 reads 10.0% and not 5.0%, as the text does not go below that figure here.
  EXPECT_EQ(text({fseq, speed}, 3), "Midi 2/1");
  EXPECT_EQ(text({fseq, speed}, 50), "10.0%");
  EXPECT_EQ(text({fseq, speed}, 5000), "500.0%");
  EXPECT_EQ(fseqSpeedOptions().size(), 5001u);
  EXPECT_EQ(text({fseq, mode}, 0), "(none)");
  EXPECT_EQ(text({fseq, mode}, 2), "Fseq");
  EXPECT_EQ(text({part, i(0), bank}, 2), "PrA");
  EXPECT_EQ(text({part, i(1), porta}, 3), "Fulltime");
  EXPECT_EQ(text({part, i(1), porta}, 2), "(none)");
  EXPECT_EQ(text({part, i(2), channel}, 16), "Pfm");
  EXPECT_EQ(text({part, i(2), channel}, 127), "Off");
  EXPECT_EQ(text({part, i(2), channel, hi}, 16), "(none)");
  // The range is wider than the options: 16 lies inside 0 to 127 but has no text.
  EXPECT_EQ(parmAt({part, i(2), channel, hi}).span.range(), (IntRange{0, 127}));
  EXPECT_EQ(text({part, i(3), pan}, 0), "Random");
  EXPECT_EQ(text({part, i(3), pan}, 64), "0");
  EXPECT_EQ(text({part, i(3), pan}, 127), "63");
  EXPECT_EQ(text({part, i(3), pan}, 1), "-63");
  EXPECT_EQ(text({ctrl, i(2), dest}, 47), "Formant Scratch");
  EXPECT_EQ(text({reverb, type}, 16), "Cross Delay");
  EXPECT_EQ(text({lo, freq}, 4), "32");
  EXPECT_EQ(text({lo, freq}, 40), "2.0k");
  EXPECT_EQ(text({hi, freq}, 58), "16.0k");
  EXPECT_EQ(parmAt({mid, freq}).span.range(), (IntRange{14, 54}));
  EXPECT_EQ(text({mid, q}, 120), "12.0");
  EXPECT_EQ(shown({lo, gain}, 52), -12);
  EXPECT_EQ(shown({lo, gain}, 64), 0);
  EXPECT_EQ(shown({lo, gain}, 76), 12);
  EXPECT_EQ(shown({part, i(0), pan, scale}, 50), 0);
  EXPECT_EQ(shown({part, i(0), bend, hi}, 16), -48);
  EXPECT_EQ(shown({fseq, number}, 0), 1);
  // The 14 source switches of a controller, in switch order: the first seven in the field's
  // second byte.
  const std::vector<SynthPath> sources{
      {knob, i(0)},          {knob, i(1)},       {knob, i(2)}, {knob, i(3)}, {midi, ctrl, i(0)}, {midi, ctrl, i(1)}, {bend},
      {channel, aftertouch}, {poly, aftertouch}, {foot},       {breath},     {midi, ctrl, i(2)}, {modWheel},         {midi, ctrl, i(3)}};
  for (std::size_t k = 0; k < sources.size(); ++k) {
    const Parm& source = parmAt(SynthPath{ctrl, i(2)} + sources[k]);
    // Controller 2 starts at 48 + 2 * 2 = 52. Switches 0 to 6 lie in byte 53 and 7 to 13 in byte
    // 52, so the second group starts again at bit 0.
    EXPECT_EQ(source.b, (k < 7 ? 49 : 48) + 4) << k;
    const int bit = static_cast<int>(k % 7);
    EXPECT_EQ(source.bits, (IntRange{bit, bit})) << k;
  }
  EXPECT_EQ(midiRatioNames().size(), 5u);
}

// Runs inside the death test's child process and reports through its exit code: 0 for the right
// text, 1 for a wrong one, and 2 if the locale did not take effect, in which case the check would
// prove nothing.
int wrongSpeedTextsUnderADecimalCommaLocale() {
  zv::testing::DecimalCommaLocale locale;
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  if (std::string(probe) != "1,5") return 2;
  return fseqSpeedOptions().at(1234) == "123.4%" ? 0 : 1;
}

// The speed texts are built once, in whatever locale the process has by then.
TEST(FS1RPerfDeathTest, SpeedTextsUnderADecimalCommaLocale) {
  // The threadsafe style starts the test binary afresh for the child. A plain fork would inherit a
  // table that an earlier test had already built under the normal locale, and the comma case would
  // go untested.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(wrongSpeedTextsUnderADecimalCommaLocale()), ::testing::ExitedWithCode(0), "");
}

TEST(FS1RPerfMidi, SingleChanges) {
  EXPECT_EQ(perfMidiTransform().throttle(), 30);
  const Bytes body = patterned();
  const auto at = [&](std::size_t b) { return body[b]; };
  struct Case {
    SynthPath path;
    Bytes payload;  // after the device byte, before F7
  };
  // Common parameters go to address 0x10 followed by the byte offset in seven-bit halves: 168 = 1
  // * 128 + 40 gives 0x01, 0x28. Part n uses 0x30 + n and the offset within the part. The value
  // always takes two bytes, with a leading zero for one-byte fields. breath and knob 0 share a
  // field, so both send the same message.
  const Case cases[] = {
      {{reverb, type}, {0x5E, 0x10, 0x01, 0x28, 0x00, at(168)}},
      {{ctrl, i(3), breath}, {0x5E, 0x10, 0x00, 0x36, at(54), at(55)}},
      {{ctrl, i(3), knob, i(0)}, {0x5E, 0x10, 0x00, 0x36, at(54), at(55)}},
      {{ctrl, i(3), part, i(1)}, {0x5E, 0x10, 0x00, 0x2B, 0x00, at(43)}},
      {{fseq, speed}, {0x5E, 0x10, 0x00, 0x18, at(24), at(25)}},
      {{insert, i(15)}, {0x5E, 0x10, 0x01, 0x26, at(166), at(167)}},
      {{reverb, i(15)}, {0x5E, 0x10, 0x00, 0x67, 0x00, at(103)}},
      {{part, i(2), volume}, {0x5E, 0x32, 0x00, 0x0B, 0x00, at(307)}},
      {{part, i(3), lfo, i(1), depth}, {0x5E, 0x33, 0x00, 0x2F, 0x00, at(395)}},
      {{part, out}, {0x5E, 0x10, 0x00, 0x14, 0x00, at(20)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    // The 1 is not what goes out. The change only names the path, and the value bytes are read
    // from the body.
    const auto s = sent(PatchChange::paramsChange(SynthPathInts{{c.path, 1}}), body);
    ASSERT_EQ(s.messages.size(), 1u);
    Bytes expected{0xF0, 0x43, 0x10};
    expected.insert(expected.end(), c.payload.begin(), c.payload.end());
    expected.push_back(0xF7);
    EXPECT_EQ(s.messages[0], expected);
    EXPECT_DOUBLE_EQ(s.pauses[0], 0.03);
  }
}

TEST(FS1RPerfMidi, ChangesNoMessageCanSay) {
  // Must exist before the calls below, since each of the three refused changes is expected to log
  // one line.
  ConsoleCapture capture;
  const Bytes body = patterned();
  EXPECT_TRUE(sent(PatchChange::paramsChange(SynthPathInts{{{lfo, i(3), rate}, 9}}), body).messages.empty());
  // A fifth part would be address 34.
  Parm fifth = parmAt({part, i(0), volume});
  // Description and offset stay valid, so the part index alone makes the message impossible.
  fifth.path = {part, i(4), volume};
  EXPECT_FALSE(perfParamMessage(fifth.path, &fifth));
  Parm unplaced = parmAt({volume});
  // Without a byte position there is no address to build for a common parameter.
  unplaced.b.reset();
  EXPECT_FALSE(perfParamMessage({volume}, &unplaced));
  EXPECT_EQ(capture.lines().size(), 3u);
}

TEST(FS1RPerfMidi, RenameAndWhole) {
  Bytes body = patterned();
  // The body is renamed first because the messages take their characters from it.
  perfT().setName(body, "Formant Pads");
  const auto s = sent(PatchChange::nameChange({}, "Formant Pads"), body);
  // One message for each character, addressed by its position 0 to 11.
  ASSERT_EQ(s.messages.size(), 12u);
  for (std::size_t k = 0; k < 12; ++k) {
    EXPECT_EQ(s.messages[k], (Bytes{0xF0, 0x43, 0x10, 0x5E, 0x10, 0x00, static_cast<std::uint8_t>(k), 0x00,
                                    static_cast<std::uint8_t>("Formant Pads"[k]), 0xF7}));
    EXPECT_DOUBLE_EQ(s.pauses[k], 0.03);
  }
  const auto whole = sent(PatchChange::replace(std::make_shared<FakePatch>()), body);
  ASSERT_EQ(whole.messages.size(), 1u);
  EXPECT_EQ(whole.messages[0], perfT().fileData(body));
  EXPECT_DOUBLE_EQ(whole.pauses[0], 0.1);

  SynthPathInts eight;
  for (int c = 0; c < 8; ++c) eight.set({ctrl, i(c), depth}, 70);
  const auto many = sent(PatchChange::paramsChange(eight), body);
  // Eight separate changes collapse into a single whole dump, while the twelve characters of a
  // name still go out one by one.
  ASSERT_EQ(many.messages.size(), 1u);
  EXPECT_EQ(many.messages[0].size(), 411u);
}

TEST(FS1RPerfMidi, DumpRequest) {
  // Without an editor the device number is 0, so the third byte is 0x20. With device 5 stored in
  // the global patch it becomes 0x25.
  EXPECT_EQ(dumpRequest({0x42, 0x00, 0x00}).call({}, nullptr).at(0).bytes(), (Bytes{0xF0, 0x43, 0x20, 0x5E, 0x42, 0x00, 0x00, 0xF7}));
  FakeEditor editor;
  editor.setPatch({sp::global}, SynthPathInts{{{sp::deviceId}, 5}});
  EXPECT_EQ(dumpRequest({0x10, 0x00, 0x00}).call({}, &editor).at(0).bytes(), (Bytes{0xF0, 0x43, 0x25, 0x5E, 0x10, 0x00, 0x00, 0xF7}));
}

TEST(FS1RPerfBank, SlotsByAddress) {
  const auto& bank = *perfBankTruss();
  EXPECT_EQ(bank.fileDataCount(), 52608);
  auto slots = bank.core.initBodyData;
  ASSERT_EQ(slots.size(), 128u);
  // Distinct names make each slot recognisable, so a dump filed in the wrong slot breaks the final
  // comparison.
  for (std::size_t s = 0; s < slots.size(); ++s) perfT().setName(slots[s], "P" + std::to_string(s));
  const Bytes file = bank.fileData(slots);
  // 128 dumps of 411 bytes each.
  ASSERT_EQ(file.size(), 52608u);
  EXPECT_TRUE(bank.isValidFileData(file));
  EXPECT_FALSE(bank.isValidFileData(head(file, 52607)));
  EXPECT_FALSE(bank.isValidFileData(head(file, 411)));

  auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 128u);
  EXPECT_EQ(head(messages[77].bytes(), 9), (Bytes{0xF0, 0x43, 0x00, 0x5E, 0x03, 0x10, 0x11, 0x00, 77}));
  std::vector<Bytes> shuffled;
  // 37 is odd and so shares no factor with 128, which means the index visits each message once: 0,
  // 37, 74, 111, 20 and so on. Slots must therefore come from the address and not from the
  // position.
  for (std::size_t k = 0; k < 128; ++k) shuffled.push_back(messages[(k * 37) % 128].bytes());
  // A message too short for a performance names no slot.
  shuffled.push_back({0xF0, 0x43, 0x00, 0x5E, 0x03, 0x10, 0x11, 0x00, 0x05, 0xF7});
  shuffled.push_back({0xF0, 0x43, 0x00, 0xF7});
  EXPECT_EQ(bank.bodyData(joined(shuffled)), slots);
}

TEST(FS1RPerfBank, ARenamedSlotGoesOutAlone) {
  const auto& bank = *perfBankTruss();
  EXPECT_EQ(perfBankMidiTransform().throttle(), 0);
  auto slots = bank.core.initBodyData;
  perfT().setName(slots[5], "Renamed");
  const FakeEditor editor;
  // The patch given here is a placeholder. The dump is taken from entry 5 of the bank body, as the
  // name check below confirms.
  const auto command = midiCommand(perfBankMidiTransform(), BankChange::patchChange({{5, std::make_shared<FakePatch>()}}),
                                   bank.sysexBodyData(slots), editor);
  ASSERT_TRUE(command);
  const auto& messages = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
  ASSERT_EQ(messages.size(), 1u);
  const Bytes m = messages[0].first.bytes();
  ASSERT_EQ(m.size(), 411u);
  EXPECT_EQ(Bytes(m.begin() + 6, m.begin() + 9), (Bytes{0x11, 0x00, 0x05}));
  EXPECT_EQ(perfT().getName(perfT().bodyData(m)), "Renamed");
  EXPECT_DOUBLE_EQ(messages[0].second, 0.1);
}

TEST(FS1RFullPerf, MessagesSortByAddress) {
  const Bytes perfDump = perfT().fileData(patterned());
  const Bytes voice2 = voiceSlotToMidi(0).call(Bytes(608, 0x11), nullptr).at(0).bytes();
  Bytes part2 = voice2;
  // Only the address byte changes, which turns a bank slot dump into one for part 2. The checksum
  // stays as it was, so sorting cannot depend on it.
  part2[6] = 0x42;
  const Bytes fseqDump = fseqToMidi().call(Bytes(6432, 0x22), nullptr).at(0).bytes();
  struct Case {
    Bytes message;
    std::optional<SynthPath> path;
  };
  // A path needs both a known address and the full length. Slot addresses of the banks name no
  // section, and 618 bytes is one short of a voice dump of 608 + 11.
  const Case cases[] = {
      {perfDump, SynthPath{perf}},
      {part2, SynthPath{part, i(2)}},
      {fseqDump, SynthPath{fseq}},
      {voice2, std::nullopt},  // a bank slot
      {perfBankBulk(3).call(patterned(), nullptr).at(0).bytes(), std::nullopt},
      {{0xF0, 0x43, 0x00, 0x5E, 0x03, 0x10}, std::nullopt},
      {head(perfDump, 100), std::nullopt},
      {head(part2, 618), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(fullPerfPath(c.message), c.path) << c.message.size();

  const auto& full = *fullPerfTruss();
  EXPECT_EQ(full.displayId(), "Perf.full");
  // The sections arrive out of order, and the cut-off performance precedes the complete one, so it
  // must neither claim the entry nor spoil it.
  const auto body = full.fromMidiFn.call(SysexParser::midiMessages(joined({fseqDump, part2, head(perfDump, 100), perfDump})));
  ASSERT_EQ(body.size(), 3u);
  EXPECT_EQ(*body.at({perf}).get<Bytes>(), patterned());
  EXPECT_EQ(*body.at({part, i(2)}).get<Bytes>(), Bytes(608, 0x11));
  EXPECT_EQ(*body.at({fseq}).get<Bytes>(), Bytes(6432, 0x22));
}

TEST(FS1RFullPerf, RefersToMemorySlots) {
  const auto& full = *fullPerfTruss();
  // Asks the section at this path which memory slot the performance's values refer to.
  const auto slotOf = [&](const SynthPath& path, const SynthPathInts& values) {
    return full.isos.at(path).memSlot(values, MemSlot::off());
  };
  // Voice banks from 2 up are presets, so bank 4 means preset list 2 and bank 12 means list 10.
  // Bank 1 is internal memory. For the Fseq the numbers differ: 0 is internal and 1 is preset.
  EXPECT_EQ(slotOf({part, i(2)}, {{{part, i(2), bank}, 4}, {{part, i(2), pgm}, 17}}), (MemSlot{{preset, voice, i(2)}, 17}));
  EXPECT_EQ(slotOf({part, i(0)}, {{{part, i(0), bank}, 1}, {{part, i(0), pgm}, 9}}), (MemSlot{{bank, voice}, 9}));
  EXPECT_EQ(slotOf({part, i(1)}, {{{part, i(1), bank}, 12}, {{part, i(1), pgm}, 0}}), (MemSlot{{preset, voice, i(10)}, 0}));
  EXPECT_EQ(slotOf({part, i(1)}, {{{part, i(1), bank}, 13}}), std::nullopt);
  const auto fseqSlot = slotOf({fseq}, {{{fseq, bank}, 1}, {{fseq, number}, 0}});
  EXPECT_EQ(fseqSlot, (MemSlot{{preset, fseq}, 0}));
  EXPECT_EQ(presetFseqNames()[static_cast<std::size_t>(fseqSlot->location)], "ShoobyDo");
  EXPECT_EQ(slotOf({fseq}, {{{fseq, bank}, 0}, {{fseq, number}, 3}}), (MemSlot{{bank, fseq}, 3}));
  ASSERT_EQ(full.sections.size(), 3u);
  EXPECT_EQ(full.sections[1].second.size(), 4u);
}

TEST(FS1RFullPerf, SentInOrderWithoutMissingParts) {
  FakeEditor editor;
  editor.setPatch({sp::global}, SynthPathInts{{{sp::deviceId}, 1}});
  // The sections are listed in a different order than the one expected on the wire.
  SysexBodyData::MultiSysex body{{{fseq}, SysexBodyData::single(Bytes(6432, 1))},
                                 {{part, i(3)}, SysexBodyData::single(Bytes(608, 3))},
                                 {{part, i(0)}, SysexBodyData::single(Bytes(608, 4))},
                                 {{perf}, SysexBodyData::single(patterned())}};
  const auto messages = fullPerfTruss()->toMidiFn.call(body, &editor);
  ASSERT_EQ(messages.size(), 4u);
  const auto address = [&](std::size_t k) {
    const Bytes m = messages[k].bytes();
    return Bytes(m.begin() + 6, m.begin() + 9);
  };
  // The performance goes first, then the parts by number at 0x40 + n, then the Fseq. Parts 1 and 2
  // are absent and are skipped without a filler message.
  EXPECT_EQ(address(0), (Bytes{0x10, 0x00, 0x00}));
  EXPECT_EQ(address(1), (Bytes{0x40, 0x00, 0x00}));
  EXPECT_EQ(address(2), (Bytes{0x43, 0x00, 0x00}));
  EXPECT_EQ(address(3), (Bytes{0x60, 0x00, 0x00}));
  EXPECT_EQ(messages[2].bytes().size(), 619u);
  EXPECT_EQ(messages[3].bytes().size(), 6443u);
  // Byte 2 carries the device number from the global patch, in voice and Fseq dumps as well as in
  // the performance.
  for (const auto& m : messages) EXPECT_EQ(m.bytes()[2], 0x01);
}

TEST(FS1RPresets, NameTables) {
  const auto& voices = presetVoiceNames();
  ASSERT_EQ(voices.size(), 11u);
  for (const auto& list : voices) EXPECT_EQ(list.size(), 128u);
  EXPECT_EQ(voices[0].front(), "Ballad EP");
  EXPECT_EQ(voices[0].back(), "Spiral");
  EXPECT_EQ(voices[10].back(), "Screamy");
  // Names carry the list letter and an index counted from 0, so list 2 is PrC.
  EXPECT_EQ(voices[2][17], "PrC-17");
  const auto& fseqs = presetFseqNames();
  ASSERT_EQ(fseqs.size(), 90u);
  EXPECT_EQ(fseqs[2], "D&B");
  EXPECT_EQ(fseqs[89], "Relax");
  EXPECT_EQ(fseqs[17], "Pre-17");
  // Option keys count from 0 and the texts from 1, so key 89 reads 90.
  EXPECT_EQ(fseqNumberOptions().at(0), "1: ShoobyDo");
  EXPECT_EQ(fseqNumberOptions().at(89), "90: Relax");
}

}  // namespace FS1RPerfTests
