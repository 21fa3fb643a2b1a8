/*
 * Checks how the FS1R's system settings become sysex messages and how a dump is read back into its
 * 76-byte body. The helper sent() edits a body, runs the settings' MIDI transform on it and
 * gathers the messages with their pauses, which the tests compare byte by byte. A fake editor
 * holding a device number stands behind the builders: that number ends up in the third byte, as 0n
 * in dumps and 1n in parameter changes. The last test follows it through the voice and voice bank
 * messages as well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Omberly/FS1R/FS1R.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

// Names of this file stay its own where test files are compiled together.
namespace FS1RGlobalTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::FS1R;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& settingsTruss() { return *globalTruss(); }

// The length is clamped to what is there, so a message that is too short gives a failed comparison
// and not a read past its end.
Bytes head(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<long>(std::min(n, b.size()))); }

// Uses EXPECT because gtest's fatal assertions cannot be used in a function that returns a value.
// With no message it records the failure and returns empty bytes.
Bytes only(const MidiMessages& messages) {
  EXPECT_EQ(messages.size(), 1u);
  return messages.empty() ? Bytes{} : messages[0].bytes();
}

/// An editor whose system settings hold this device number.
std::unique_ptr<FakeEditor> onDevice(int deviceId) {
  auto editor = std::make_unique<FakeEditor>();
  editor->setPatch({sp::global}, SynthPathInts{{{sp::deviceId}, deviceId}});
  return editor;
}

struct Sent {
  std::vector<Bytes> messages;
  std::vector<double> pauses;
};

/// What the editor sends for a change of the system settings, the body already changed.
Sent sent(const SynthPathInts& values, const AnySynthEditor& editor) {
  Bytes body = settingsTruss().core.initBodyData;
  for (const auto& [path, value] : values) settingsTruss().setValue(body, path, value);
  const auto command = midiCommand(globalMidiTransform(), PatchChange::paramsChange(values), SysexBodyData::single(body), settingsTruss(), editor);
  Sent out;
  if (!command) return out;
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) {
    out.messages.push_back(m.bytes());
    out.pauses.push_back(pause);
  }
  return out;
}

// Gives a value as the user would read it: the option's text, or the stored number plus the
// display offset. A value without an option comes back marked as unlisted, so that the failure
// names it.
std::string shown(const SynthPath& path, const Bytes& body) {
  const Parm* parm = settingsTruss().parm(path);
  if (!parm) return "<no parameter>";
  const int v = *settingsTruss().getValue(body, path);
  if (parm->span.isOptions()) {
    const auto options = parm->span.options();
    auto it = options.find(v);
    return it == options.end() ? "<unlisted " + std::to_string(v) + ">" : it->second;
  }
  return std::to_string(v + parm->span.dispOff());
}

}  // namespace

TEST(FS1RSysex, Builders) {
  const Bytes zeroGlobal = only(bulkToMidi({0x00, 0x00, 0x00}).call(Bytes(76, 0), nullptr));
  ASSERT_EQ(zeroGlobal.size(), 87u);
  // The body length is split into two 7-bit bytes, here 00 4C for 76. With 9 bytes in front, a
  // checksum and F7, the message is 87 bytes long. The checksum is -76 AND 7F = 34.
  EXPECT_EQ(head(zeroGlobal, 9), (Bytes{0xF0, 0x43, 0x00, 0x5E, 0x00, 0x4C, 0x00, 0x00, 0x00}));
  EXPECT_EQ(Bytes(zeroGlobal.begin() + 9, zeroGlobal.begin() + 85), Bytes(76, 0));
  EXPECT_EQ(zeroGlobal[85], 0x34);  // over count and address as well as the body
  EXPECT_EQ(zeroGlobal[86], 0xF7);

  const Bytes voice = only(bulkToMidi({0x42, 0x00, 0x00}).call(Bytes(608, 1), nullptr));
  ASSERT_EQ(voice.size(), 619u);
  // 608 is 4 × 128 + 96, hence the count bytes 04 60.
  EXPECT_EQ(head(voice, 9), (Bytes{0xF0, 0x43, 0x00, 0x5E, 0x04, 0x60, 0x42, 0x00, 0x00}));
  EXPECT_EQ(voice[617], 0x7A);  // 04 + 60 + 42 + 608 × 01 = 774; −774 AND 7F

  // The value is split the same way: 300 = 2 × 128 + 44 gives 02 2C. A parameter change carries no
  // count and no checksum.
  EXPECT_EQ(only(paramToMidi({0x00, 0x00, 0x47}, 300).call({}, nullptr)), (Bytes{0xF0, 0x43, 0x10, 0x5E, 0x00, 0x00, 0x47, 0x02, 0x2C, 0xF7}));
  // Only the low 14 bits of a value fit.
  EXPECT_EQ(only(paramToMidi({0x00, 0x00, 0x47}, 16384 + 5).call({}, nullptr))[8], 0x05);

  struct Case {
    int deviceId;
    std::uint8_t byte;
  };
  // Numbers outside 0-15 fall back to 0 and are not masked: 127 AND 0F would give 15, but 0 is
  // expected.
  for (const auto& [id, byte] : {Case{0, 0}, Case{5, 5}, Case{15, 15}, Case{16, 0}, Case{127, 0}, Case{-1, 0}}) {
    const auto editor = onDevice(id);
    EXPECT_EQ(deviceByte().call({}, editor.get()), Bytes{byte}) << id;
    EXPECT_EQ(only(paramToMidi({0x00, 0x00, 0x47}, 1).call({}, editor.get()))[2], 0x10 + byte) << id;
  }
  // Without an editor, or with one that has no system settings yet, the device number is 0.
  EXPECT_EQ(deviceByte().call({}, nullptr), Bytes{0});
  EXPECT_EQ(deviceByte().call({}, std::make_unique<FakeEditor>().get()), Bytes{0});
}

TEST(FS1RGlobal, InitialBody) {
  // Of nothing received, a body of zeros; the initial settings are centred and in span, and
  // keep the instrument listening to the editor.
  EXPECT_EQ(settingsTruss().blankBody(), Bytes(76, 0));
  const Bytes& body = settingsTruss().core.initBodyData;
  EXPECT_EQ(settingsTruss().displayId(), "Global");
  EXPECT_EQ(globalParms().size(), 36u);
  EXPECT_EQ(shown({detune}, body), "0");
  EXPECT_EQ(shown({note, shift}, body), "0");
  EXPECT_EQ(shown({perf, channel}, body), "1");
  EXPECT_EQ(shown({memory}, body), "128 Voice");
  EXPECT_EQ(shown({sp::deviceId}, body), "1");
  EXPECT_EQ(settingsTruss().getValue(body, {rcv, sysex}), 1);
  EXPECT_EQ(shown({breath, ctrl, number}, body), "2");
  for (const auto& parm : globalParms()) {
    const auto v = settingsTruss().getValue(body, parm.path);
    ASSERT_TRUE(v) << parm.path.stringPath();
    // Options are tested by key, because a range would also accept the gaps: the channel map runs
    // from 0 to 127 but has no keys from 17 to 126.
    if (parm.span.isOptions()) {
      EXPECT_TRUE(parm.span.options().contains(*v)) << parm.path.stringPath() << " " << *v;
    } else {
      EXPECT_TRUE(parm.span.range().contains(*v)) << parm.path.stringPath() << " " << *v;
    }
  }

  // The parameters and their bytes.
  struct Where {
    SynthPath path;
    int byte;
  };
  const Where places[] = {{{dump, interval}, 7},      {{knob, ctrl, i(3), number}, 25}, {{midi, ctrl, i(0), number}, 26},
                          {{formant, ctrl, number}, 32}, {{preview, note, i(0)}, 34},   {{preview, velo, i(3)}, 41},
                          {{memory}, 71},             {{sp::deviceId}, 73}};
  for (const auto& [path, byte] : places) {
    ASSERT_TRUE(settingsTruss().parm(path)) << path.stringPath();
    EXPECT_EQ(settingsTruss().parm(path)->b, byte) << path.stringPath();
  }
}

TEST(FS1RGlobal, ReadFromItsDump) {
  Bytes body(76, 0);
  // Gives the bytes the values 1 to 76, all different, non-zero and within seven bits, so a
  // shifted or swapped byte shows up after the round trip.
  for (std::size_t k = 0; k < body.size(); ++k) body[k] = static_cast<std::uint8_t>(k + 1);
  const Bytes file = settingsTruss().fileData(body);
  ASSERT_EQ(file.size(), 87u);
  EXPECT_TRUE(settingsTruss().isValidFileData(file));
  EXPECT_EQ(settingsTruss().bodyData(file), body);
  EXPECT_EQ(Bytes(file.begin() + 9, file.begin() + 85), body);
}

TEST(FS1RGlobal, Options) {
  const auto channels = settingsTruss().parm({perf, channel})->span.options();
  // Sixteen channels, "All" at 16 and "Off" at 127.
  EXPECT_EQ(channels.size(), 18u);
  EXPECT_EQ(channels.at(0), "1");
  EXPECT_EQ(channels.at(15), "16");
  EXPECT_EQ(channels.at(16), "All");
  EXPECT_EQ(channels.at(127), "Off");
  const auto numbers = settingsTruss().parm({breath, ctrl, number})->span.options();
  // Numbering starts at 1. Key 32 stays in the map with the text "Invalid" instead of being left
  // out.
  EXPECT_EQ(numbers.size(), 95u);
  EXPECT_FALSE(numbers.contains(0));
  EXPECT_EQ(numbers.at(1), "1");
  EXPECT_EQ(numbers.at(32), "Invalid");
  EXPECT_EQ(numbers.at(95), "95");
  for (const SynthPath& path : {SynthPath{knob, ctrl, i(0), number}, SynthPath{midi, ctrl, i(3), number}, SynthPath{fm, ctrl, number}}) {
    EXPECT_EQ(settingsTruss().parm(path)->span.options(), numbers) << path.stringPath();
  }
}

TEST(FS1RGlobal, Edits) {
  EXPECT_EQ(globalMidiTransform().throttle(), 100);
  FakeEditor editor;
  struct Case {
    SynthPath path;
    int value;
    Bytes message;
  };
  // The address ends in the parameter's place in the body: memory is byte 71, sent as 47. The
  // preview notes and velocities alternate from byte 34 on, so velocity 1 is at 34 + 2 × 1 + 1 =
  // 37, sent as 25.
  const Case cases[] = {
      {{perf, channel}, 16, {0xF0, 0x43, 0x10, 0x5E, 0x00, 0x00, 0x09, 0x00, 0x10, 0xF7}},
      {{detune}, 100, {0xF0, 0x43, 0x10, 0x5E, 0x00, 0x00, 0x00, 0x00, 0x64, 0xF7}},
      {{preview, velo, i(1)}, 127, {0xF0, 0x43, 0x10, 0x5E, 0x00, 0x00, 0x25, 0x00, 0x7F, 0xF7}},
      {{memory}, 1, {0xF0, 0x43, 0x10, 0x5E, 0x00, 0x00, 0x47, 0x00, 0x01, 0xF7}},
  };
  for (const auto& c : cases) {
    const auto s = sent({{c.path, c.value}}, editor);
    ASSERT_EQ(s.messages.size(), 1u) << c.path.stringPath();
    EXPECT_EQ(s.messages[0], c.message);
    EXPECT_DOUBLE_EQ(s.pauses[0], 0.03);
  }

  // Eight changes at once go out as a single dump of the whole body, followed by a longer pause,
  // while seven still go out one message each. Four notes and four velocities are exactly enough
  // to reach the switch.
  SynthPathInts eight;
  for (int k = 0; k < 4; ++k) {
    eight.set({preview, note, i(k)}, 60 + k);
    eight.set({preview, velo, i(k)}, 100);
  }
  const auto whole = sent(eight, editor);
  ASSERT_EQ(whole.messages.size(), 1u);
  EXPECT_EQ(whole.messages[0].size(), 87u);
  EXPECT_EQ(whole.messages[0][9 + 40], 63);  // [preview, note, i(3)] at byte 40
  EXPECT_DOUBLE_EQ(whole.pauses[0], 0.1);
  SynthPathInts seven = eight;
  // Setting no value takes the path out, leaving seven changes.
  seven.set({preview, velo, i(3)}, std::nullopt);
  EXPECT_EQ(sent(seven, editor).messages.size(), 7u);
}

// Every message carries the device number the system settings hold.
TEST(FS1RGlobal, DeviceNumberReachesEveryMessage) {
  const auto editor = onDevice(5);
  const auto s = sent({{{detune}, 70}}, *editor);
  ASSERT_EQ(s.messages.size(), 1u);
  EXPECT_EQ(s.messages[0][2], 0x15);

  // Gathers dumps from separate builders (settings, edited voice, one voice slot, and the whole
  // bank below), since each has to put the device number in by itself.
  std::vector<Bytes> dumps{only(globalToMidi().call(Bytes(76, 0), editor.get())),
                           only(voiceTruss()->toMidiFn.call(voiceTruss()->core.initBodyData, editor.get())),
                           only(voiceSlotToMidi(3).call(voiceTruss()->core.initBodyData, editor.get()))};
  for (const auto& m : voiceBankTruss()->toMidiFn.call(voiceBankTruss()->core.initBodyData, editor.get())) dumps.push_back(m.bytes());
  for (const auto& d : dumps) EXPECT_EQ(d[2], 0x05);

  std::vector<Bytes> changes{only(voiceCommonParamToMidi(1, 87).call(Bytes(608, 0), editor.get()))};
  const auto op = voiceParamToMidi({sp::op, i(2), voiced, coarse}, voiceTruss()->parm({sp::op, i(2), voiced, coarse}), 0);
  // The parameter may have no message, so this has to hold before the builder inside is used.
  ASSERT_TRUE(op);
  changes.push_back(only(op->first.call(Bytes(608, 0), editor.get())));
  for (const auto& c : changes) EXPECT_EQ(c[2], 0x15);
}

}  // namespace FS1RGlobalTests
