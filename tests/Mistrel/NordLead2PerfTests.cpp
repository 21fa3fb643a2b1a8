// The Nord Lead 2 performance: its table over both models, its message, and what its edits
// send.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/ParmText.h"
#include "Mistrel/NordLead2/NordLead2.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace NordLead2PerfTests {

using namespace zv;
using namespace zv::sp;
namespace NL2 = Mistrel::NordLead2;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& perfTruss() { return *NL2::Perf::patchTruss(); }
const SinglePatchTruss& perfX() { return *Mistrel::NordLead2X::Perf::patchTruss(); }

SynthPath p(std::string_view text) { return SynthPath::parsePath(text); }

// std::mt19937 yields the same numbers for the same seed on every platform, so a failing body can
// be made again from its seed. Bytes cover 0 to 255, which fills both nibbles of the encoded
// message.
Bytes seededPerf(std::uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes body(NL2::Perf::bodyCount);
  for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0xFF);
  return body;
}

// Looks the span up in the given table, so the same path and value can be shown for either model
// and the texts compared.
std::string shownAt(const SinglePatchTruss& truss, std::string_view path, int value) {
  return zv::testing::shown(truss.parm(p(path))->span, value);
}

using Sent = std::vector<std::pair<std::string, int>>;

// Turns a change into what would be sent, as hex text with pauses, so that cases compare as plain
// values. An empty list means the transform gave no command. A command of another kind than
// SendMulti makes std::get throw and fails the test.
Sent sent(const PatchChange& change, const Bytes& body, const FakeEditor& editor) {
  const auto command = midiCommand(NL2::Perf::midiTransform(), change, SysexBodyData::single(body), perfTruss(), editor);
  Sent out;
  if (!command) return out;
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) {
    // The pause is held in seconds. Adding 0.5 before the cast rounds to the nearest millisecond,
    // so 0.01 gives 10 even if the product lands just below it.
    out.emplace_back(hexString(m.bytes()), static_cast<int>(pause * 1000 + 0.5));
  }
  return out;
}

}  // namespace

TEST(NordLead2Perf, TableOfBothModels) {
  EXPECT_EQ(perfTruss().parms.size(), 362u);
  EXPECT_EQ(perfX().parms.size(), 362u);
  struct Case {
    std::string_view path;
    int byte;
  };
  // The four voices come first, 66 bytes each: slot 3 starts at 3 * 66 = 198 and ends at 263, and
  // the part bytes follow at 264. A setting of the parts lies in four neighbouring bytes, so the
  // channel of part 3 is 264 + 3 = 267. The split point at 353 is the last byte of the body.
  const Case cases[] = {{"part/0/channel", 264},
                        {"part/3/channel", 267},
                        {"part/3/foot/dest/note", 351},
                        {"patch/3/osc/1/pitch", 198},
                        {"patch/3/lfo/1/dest", 263},
                        {"split/pt", 353},
                        {"deviceId", 315}};
  for (const auto& c : cases) EXPECT_EQ(perfTruss().parm(p(c.path))->b, c.byte) << c.path;
  // No parameter may claim byte 318, in any slot or part.
  for (const auto& [path, parm] : perfTruss().parms) EXPECT_NE(parm.b, 318) << path.stringPath();
  // Program parameters keep their controllers in every slot.
  EXPECT_EQ(perfTruss().parm(p("patch/2/filter/cutoff"))->p, 74);

  // Two output modes share byte 314, mode 0 in the low nibble and mode 1 in the high one. Setting
  // 3 and then 2 gives 0x23, and changing mode 0 to 1 must keep the high nibble, giving 0x21.
  Bytes body(NL2::Perf::bodyCount, 0);
  perfTruss().setValue(body, p("out/mode/0"), 3);
  perfTruss().setValue(body, p("out/mode/1"), 2);
  EXPECT_EQ(body[314], 0x23);
  perfTruss().setValue(body, p("out/mode/0"), 1);
  EXPECT_EQ(body[314], 0x21);

  struct Shown {
    std::string_view path;
    int value;
    std::string text;
  };
  // Rows sit at the edges where a text changes its form. Trigger notes are off at 0 and then shown
  // as value + 23, so 1 is 24 and 104 is 127. Programs count from 1 up to value 98, and 99 to 108
  // become P0 to P9.
  const Shown shown[] = {
      {"part/0/filter/env/trigger/note", 0, "Off"},
      {"part/0/filter/env/trigger/note", 1, "24"},
      {"part/2/morph/trigger/note", 104, "127"},
      {"part/1/pgm", 0, "1"},
      {"part/1/pgm", 98, "99"},
      {"part/1/pgm", 99, "P0"},
      {"part/1/pgm", 108, "P9"},
      {"deviceId", 0, "1"},
      {"deviceId", 15, "16"},
      {"part/3/channel", 15, "16"},
      {"part/2/bank", 0, "Int"},
      {"patch/0/mix", 0, "+64 O1"},
      {"patch/0/mix", 64, "0"},
      {"patch/3/mix", 127, "+63 O2"},
      {"bend", 8, "48"},
  };
  for (const auto& s : shown) EXPECT_EQ(shownAt(perfTruss(), s.path, s.value), s.text) << s.path << " " << s.value;
  // Bank names are where the two tables differ here: value 0 reads "Int" in the first and "0" in
  // this one.
  EXPECT_EQ(shownAt(perfX(), "part/2/bank", 0), "0");
  EXPECT_EQ(shownAt(perfX(), "part/2/bank", 3), "3");
  EXPECT_EQ(shownAt(perfX(), "part/1/pgm", 99), "P0");
  // Text typed by a user has to lead back to the stored value, so the inverse is checked on both
  // sides of the change from numbers to P names: "99" is 98, "P0" is 99 and "P3" is 99 + 3 = 102.
  const auto& pgm = std::get<ParmSpan::IsoS>(perfTruss().parm(p("part/1/pgm"))->span.kind).iso;
  EXPECT_EQ(pgm.backward("P3"), 102);
  EXPECT_EQ(pgm.backward("99"), 98);
  EXPECT_EQ(pgm.backward("1"), 0);
  EXPECT_EQ(pgm.backward("P0"), 99);
  EXPECT_EQ(shownAt(perfTruss(), "part/0/foot/dest/note", 2), "Cutoff");
}

TEST(NordLead2Perf, OneMessageOf715Bytes) {
  const Bytes zero(NL2::Perf::bodyCount, 0);
  // Six leading bytes, 354 body bytes as 708 nibbles and the closing F7 make 715.
  Bytes expected{0xF0, 0x33, 0x00, 0x04, 0x1E, 0x00};
  expected.insert(expected.end(), 708, 0x00);
  expected.push_back(0xF7);
  EXPECT_EQ(perfTruss().fileData(zero), expected);

  Bytes a5 = zero;
  // Body byte n travels at 6 + 2n and the place after it, low nibble first. Byte 10 therefore
  // lands at 26 and 27, and 0xA5 becomes 05 0A.
  a5[10] = 0xA5;
  const Bytes file = perfTruss().fileData(a5);
  EXPECT_EQ(file[26], 0x05);
  EXPECT_EQ(file[27], 0x0A);
  EXPECT_EQ(perfTruss().bodyData(file), a5);
  EXPECT_EQ(perfX().bodyData(file), a5);
  EXPECT_EQ(perfX().displayId(), "Perf");

  FakeEditor editor;
  editor.setPatch({perf}, SynthPathInts{{{deviceId}, 3}});
  EXPECT_EQ(joinedBytes(NL2::Perf::toMidi().call(zero, &editor))[2], 0x03);

  const Bytes seeded = seededPerf(5);
  EXPECT_EQ(perfTruss().bodyData(perfTruss().fileData(seeded)), seeded);
  const Bytes initFile = perfTruss().fileData(perfTruss().core.initBodyData);
  EXPECT_EQ(initFile.size(), 715u);
  EXPECT_EQ(perfTruss().bodyData(initFile), perfTruss().core.initBodyData);
  EXPECT_TRUE(perfTruss().isValidFileData(initFile));
  // The length has to be exact: 714 bytes without the closing F7 are refused, and so are 716 with
  // a second one.
  EXPECT_FALSE(perfTruss().isValidFileData(Bytes(initFile.begin(), initFile.end() - 1)));
  Bytes longer = initFile;
  longer.push_back(0xF7);
  EXPECT_FALSE(perfTruss().isValidFileData(longer));
}

TEST(NordLead2Perf, InitialPerformancePlaysTheInitialVoiceOnChannelsOneToFour) {
  const auto& init = perfTruss().core.initBodyData;
  const auto& voice = NL2::Voice::patchTruss()->core.initBodyData;
  for (int slot = 0; slot < 4; ++slot) {
    SCOPED_TRACE(slot);
    // This form of std::equal takes its length from the voice alone, so the performance must hold
    // at least 4 * 66 bytes.
    EXPECT_TRUE(std::equal(voice.begin(), voice.end(), init.begin() + slot * NL2::Voice::bodyCount));
    EXPECT_EQ(perfTruss().getValue(init, SynthPath{part, i(slot), channel}), slot);
  }
  for (const auto& [path, parm] : perfTruss().parms) {
    SCOPED_TRACE(path.stringPath());
    const int v = *perfTruss().getValue(init, path);
    EXPECT_GE(v, parm.span.range().lo);
    EXPECT_LE(v, parm.span.range().hi);
  }
}

TEST(NordLead2Perf, SlotProgramEditsAreControlChangesAllElseTheWholePerformance) {
  const Bytes body = seededPerf(9);
  FakeEditor editor;
  // Only part 2 gets a channel. It is read from the editor and not from the random channel bytes
  // in the body, which is why slot 0 below answers on channel 0.
  editor.setPatch({perf}, SynthPathInts{{{part, i(2), channel}, 5}});
  const std::string whole = hexString(joinedBytes(NL2::Perf::toMidi().call(body, &editor)));
  struct Case {
    std::string_view path;
    int value;
    Sent expected;
  };
  // B5 4A 64 is a control change on channel 5, controller 74, value 100. Edits with no such
  // message send the whole performance, among them filter type 5 although type 2 has one. The
  // page's own morph/mode belongs to no parameter and sends nothing.
  const Case cases[] = {
      {"patch/2/filter/cutoff", 100, {{"B5 4A 64", 10}}},
      {"patch/2/mix", 3, {{"B5 08 03", 10}}},
      {"patch/2/filter/type", 2, {{"B5 2C 02", 10}}},
      {"patch/2/filter/type", 5, {{whole, 10}}},
      {"patch/2/filter/cutoff/sens", 9, {{whole, 10}}},
      {"bend", 2, {{whole, 10}}},
      {"split/pt", 60, {{whole, 10}}},
      {"part/1/pgm", 7, {{whole, 10}}},
      {"patch/0/filter/cutoff", 100, {{"B0 4A 64", 10}}},
      {"morph/mode", 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.value));
    EXPECT_EQ(sent(PatchChange::paramsChange(SynthPathInts{{p(c.path), c.value}}), body, editor), c.expected);
  }
  EXPECT_EQ(sent(PatchChange::paramsChange(SynthPathInts{{p("patch/2/filter/cutoff"), 100}}), body, FakeEditor()),
            (Sent{{"B0 4A 64", 10}}));
  SynthPathInts eight;
  for (const char* path : {"patch/2/filter/cutoff", "patch/2/filter/reson", "patch/2/pw", "patch/2/fm/amt", "patch/2/porta",
                           "patch/2/amp/gain", "patch/2/lfo/0/rate", "patch/2/mix"}) {
    // A map keyed by path keeps eight distinct entries, and that number is what turns single
    // controllers into one whole performance.
    eight.set(p(path), 1);
  }
  EXPECT_EQ(sent(PatchChange::paramsChange(eight), body, editor), (Sent{{whole, 10}}));
}

}  // namespace NordLead2PerfTests
