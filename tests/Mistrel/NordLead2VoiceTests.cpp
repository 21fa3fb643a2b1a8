// The Nord Lead 2 voice: its table, its message and file, what its edits in a performance slot
// send, and the bank of 99.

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
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace NordLead2VoiceTests {

using namespace zv;
using namespace zv::sp;
namespace Voice = Mistrel::NordLead2::Voice;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& voice() { return *Voice::patchTruss(); }

// A body is wholly fixed by its seed, and different seeds serve where voices have to be told
// apart.
Bytes seededBody(std::uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes body(Voice::bodyCount);
  for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0xFF);
  return body;
}

/// The messages a change of the voice in `slot` sends, as hex, each with its pause in ms.
std::vector<std::pair<std::string, int>> sent(const PatchChange& change, const Bytes& body, int slot, const FakeEditor& editor) {
  // The slot is given to the transform, which uses it for the channel of a controller and for the
  // last command byte of a whole voice.
  const auto command = midiCommand(Voice::patchTransform(slot), change, SysexBodyData::single(body), voice(), editor);
  std::vector<std::pair<std::string, int>> out;
  if (!command) return out;
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) {
    // Seconds become whole milliseconds, with 0.5 added so that the cast rounds and does not cut
    // off.
    out.emplace_back(hexString(m.bytes()), static_cast<int>(pause * 1000 + 0.5));
  }
  return out;
}

/// The whole voice as sent to a slot.
std::string wholeVoice(const Bytes& body, int slot) {
  // No editor is passed, so the device byte is 0. The text therefore matches what is sent only
  // while the test's editor has no device id set.
  return hexString(joinedBytes(Mistrel::NordLead2::sysex(0x00, slot).call(body, nullptr)));
}

// Channel 5 differs from both the slot number and the default 0, so a message starting with B5 can
// only come from this setting.
FakeEditor channelFiveForSlotTwo() {
  FakeEditor editor;
  editor.setPatch({perf}, SynthPathInts{{{part, i(2), channel}, 5}});
  return editor;
}

}  // namespace

TEST(NordLead2Voice, SixtyEightParametersInSixtySixBytes) {
  const auto& parms = Voice::parms();
  // Stops the test on a wrong count, because the loop below indexes the table directly. There are
  // two parameters more than bytes since the switches in byte 52 share it.
  ASSERT_EQ(parms.size(), 68u);
  // Bytes 25-49 are the morph amounts of bytes 0-24: the same path with `sens`, no controller.
  for (int k = 0; k < 25; ++k) {
    SCOPED_TRACE(k);
    // Up to byte 49 a parameter's place in the table is also its byte. Filter cutoff is entry 3,
    // so its amount is entry 28, at byte 28.
    const Parm& amount = parms[static_cast<std::size_t>(25 + k)];
    EXPECT_EQ(amount.b, 25 + k);
    EXPECT_EQ(amount.path, parms[static_cast<std::size_t>(k)].path + SynthPath{sens});
    EXPECT_FALSE(amount.p);
    ASSERT_TRUE(parms[static_cast<std::size_t>(k)].p);
  }
  // Without a controller, a ring modulation edit can only go out as part of the whole voice.
  EXPECT_FALSE(voice().parm({ringMod})->p);
  EXPECT_EQ(voice().parm({filter, type})->span.options().at(5), "Secret");
  EXPECT_EQ(voice().parm({lfo, i(1), dest})->span.options().at(7), "LFO: Filter");
}

TEST(NordLead2Voice, FileIsOneMessageAndReadsBack) {
  const Bytes body = seededBody(7);
  const Bytes file = voice().fileData(body);
  // Six leading bytes, 66 body bytes as 132 nibbles and the closing F7 make 139.
  ASSERT_EQ(file.size(), 139u);
  EXPECT_EQ(hexString(ByteSpan(file.data(), 6)), "F0 33 00 04 00 00");
  EXPECT_EQ(file.back(), 0xF7);
  EXPECT_TRUE(voice().isValidFileData(file));
  EXPECT_EQ(voice().bodyData(file), body);

  Bytes cutoffBody(Voice::bodyCount, 0);
  // Cutoff is body byte 3, so its nibbles stand at 6 + 2 * 3 = 12 and at 13. The low one goes
  // first, and 0x5A becomes 0A 05.
  cutoffBody[3] = 0x5A;
  const Bytes withCutoff = voice().fileData(cutoffBody);
  EXPECT_EQ(withCutoff[12], 0x0A);
  EXPECT_EQ(withCutoff[13], 0x05);
  EXPECT_EQ(voice().getValue(voice().bodyData(withCutoff), {filter, cutoff}), 0x5A);

  // The library's own initial voice is a voice, every value within its span.
  const Bytes init = voice().core.initBodyData;
  ASSERT_EQ(init.size(), static_cast<std::size_t>(Voice::bodyCount));
  for (const auto& parm : Voice::parms()) {
    SCOPED_TRACE(parm.path.stringPath());
    const int v = *voice().getValue(init, parm.path);
    EXPECT_GE(v, parm.span.range().lo);
    EXPECT_LE(v, parm.span.range().hi);
  }
  // The middle of the range, shown as 0, where neither oscillator outweighs the other.
  EXPECT_EQ(*voice().getValue(init, {mix}), 64);
}

TEST(NordLead2Voice, ShownValues) {
  struct Case {
    SynthPath path;
    int value;
    std::string shown;
  };
  // Pitch shows value - 60 and the modulation amount value - 64. The mix counts away from 64 on
  // both sides and names the louder oscillator: 63 is one step towards O1, 65 one step towards O2.
  // The ends differ, +64 against +63, because 64 lies one above the exact middle.
  const Case cases[] = {
      {{osc, i(1), pitch}, 60, "0"},
      {{osc, i(1), pitch}, 0, "-60"},
      {{osc, i(1), pitch}, 120, "60"},
      {{osc, i(1), fine}, 64, "0"},
      {{mod, env, amt}, 0, "-64"},
      {{mix}, 0, "+64 O1"},
      {{mix}, 63, "+1 O1"},
      {{mix}, 64, "0"},
      {{mix}, 65, "+1 O2"},
      {{mix}, 127, "+63 O2"},
      {{octave, shift}, 4, "4"},
      {{filter, keyTrk}, 1, "1/3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath() + " " + std::to_string(c.value));
    EXPECT_EQ(zv::testing::shown(voice().parm(c.path)->span, c.value), c.shown);
  }
  EXPECT_EQ(Voice::mixOptions().size(), 128u);
  EXPECT_EQ(voice().parm({osc, i(1), pitch})->span.range().hi, 120);
}

TEST(NordLead2Voice, SwitchesOfByte52LeaveTheOtherBitsAlone) {
  // Sync is bit 0, ring modulation bit 1 and filter distortion bit 4. Starting from 0xFC, clearing
  // distortion takes away 0x10 and leaves 0xEC, and setting sync then gives 0xED. Each write has
  // to read the byte first and replace its own bit only.
  Bytes body(Voice::bodyCount, 0);
  voice().setValue(body, {sp::sync}, 1);
  EXPECT_EQ(body[52], 0x01);
  voice().setValue(body, {ringMod}, 1);
  EXPECT_EQ(body[52], 0x03);
  body[52] = 0xFC;
  voice().setValue(body, {filter, dist}, 0);
  EXPECT_EQ(body[52], 0xEC);
  voice().setValue(body, {sp::sync}, 1);
  EXPECT_EQ(body[52], 0xED);
  EXPECT_EQ(voice().getValue(body, {ringMod}), 0);
  EXPECT_EQ(voice().getValue(body, {filter, dist}), 0);
}

TEST(NordLead2Voice, SlotEditsAreControlChangesOnTheSlotsChannelOrTheWholeVoice) {
  const Bytes body = seededBody(11);
  const FakeEditor editor = channelFiveForSlotTwo();
  const std::string whole = wholeVoice(body, 2);
  // Each byte prints as two digits with a space between neighbours, hence three characters a byte
  // less one.
  ASSERT_EQ(whole.size(), 139u * 3 - 1);
  using Sent = std::vector<std::pair<std::string, int>>;
  struct Case {
    SynthPath path;
    int value;
    Sent expected;
  };
  // A plain controller edit sends three bytes on channel 5: cutoff 100 is B5 4A 64. Whole voices
  // go out for values no controller message covers: the hidden filter type 5, a morph amount and
  // ring modulation.
  const Case cases[] = {
      {{filter, cutoff}, 100, {{"B5 4A 64", 10}}},
      {{filter, type}, 2, {{"B5 2C 02", 10}}},
      {{filter, type}, 5, {{whole, 10}}},
      {{sp::sync}, 1, {{"B5 23 01", 10}}},
      {{filter, dist}, 0, {{"B5 50 00", 10}}},
      {{filter, cutoff, sens}, 30, {{whole, 10}}},
      {{ringMod}, 1, {{whole, 10}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath() + " " + std::to_string(c.value));
    EXPECT_EQ(sent(PatchChange::paramsChange(SynthPathInts{{c.path, c.value}}), body, 2, editor), c.expected);
  }
  // No performance value: channel 0.
  EXPECT_EQ(sent(PatchChange::paramsChange(SynthPathInts{{{filter, cutoff}, 100}}), body, 2, FakeEditor()), (Sent{{"B0 4A 64", 10}}));
  // A replaced voice goes out whole.
  EXPECT_EQ(sent(PatchChange::replace(nullptr), body, 2, editor), (Sent{{whole, 10}}));
}

TEST(NordLead2Voice, EightChangesAtOnceGoOutAsOneWholeVoice) {
  const Bytes body = seededBody(13);
  const FakeEditor editor = channelFiveForSlotTwo();
  // All eight have a controller of their own, so only their number can be the reason for a whole
  // voice.
  const SynthPath paths[] = {{filter, cutoff}, {filter, reson}, {pw}, {fm, amt}, {porta}, {amp, gain}, {lfo, i(0), rate}, {mix}};
  SynthPathInts seven;
  for (int k = 0; k < 7; ++k) seven.set(paths[k], 10 + k);
  const auto sevenSent = sent(PatchChange::paramsChange(seven), body, 2, editor);
  // Seven is the largest number still sent one by one, each with its own pause.
  ASSERT_EQ(sevenSent.size(), 7u);
  for (const auto& [message, pause] : sevenSent) {
    EXPECT_EQ(message.substr(0, 2), "B5");
    EXPECT_EQ(pause, 10);
  }
  SynthPathInts eight = seven;
  // One more edit crosses the limit, and a single message replaces all eight.
  eight.set(paths[7], 40);
  EXPECT_EQ(sent(PatchChange::paramsChange(eight), body, 2, editor), (std::vector<std::pair<std::string, int>>{{wholeVoice(body, 2), 10}}));
}

TEST(NordLead2Voice, HiddenFilterTypeSendsTheWholeDataWhereverTheVoiceStands) {
  // A kit note or a performance slot passes its own whole-data builder and its full path.
  const auto marker = ToMidiFn<Bytes>::const_({MidiMessage::sysex({0xF0, 0x7D, 0xF7})});
  // The same table entry serves for all three paths, so the rule has to recognise the filter type
  // by the end of the path, whatever stands before it.
  const Parm* typeParm = voice().parm({filter, type});
  for (const SynthPath& path : {SynthPath{filter, type}, SynthPath{note, i(3), filter, type}, SynthPath{patch, i(2), filter, type}}) {
    SCOPED_TRACE(path.stringPath());
    const auto secret = Voice::paramToMidi(path, typeParm, 5, marker, 1);
    ASSERT_TRUE(secret);
    // The short marker message in place of a whole voice proves that the builder passed in was
    // used and not one chosen inside. It is constant, so an empty body will do.
    EXPECT_EQ(hexString(joinedBytes(secret->first.call({}, nullptr))), "F0 7D F7");
    // Here the pause is already in milliseconds, unlike the seconds carried by a finished command.
    EXPECT_EQ(secret->second, 10);
    const auto plain = Voice::paramToMidi(path, typeParm, 2, marker, 1);
    ASSERT_TRUE(plain);
    EXPECT_EQ(hexString(joinedBytes(plain->first.call({}, nullptr))), "B0 2C 02");
  }
  // Only the filter type's 5 is hidden: the same value elsewhere is an ordinary controller.
  const auto shift = Voice::paramToMidi({filter, cutoff}, voice().parm({filter, cutoff}), 5, marker, 1);
  ASSERT_TRUE(shift);
  EXPECT_EQ(hexString(joinedBytes(shift->first.call({}, nullptr))), "B0 4A 05");
}

TEST(NordLead2Voice, PathsOfThePageAloneAreNeitherSentNorStored) {
  const Bytes body = seededBody(17);
  const FakeEditor editor = channelFiveForSlotTwo();
  // Both paths are missing from the table: the edit mode belongs to the page, and octave shift has
  // no morph amount to store.
  for (const SynthPath& path : {Voice::morphModePath(), SynthPath{octave, shift, sens}}) {
    SCOPED_TRACE(path.stringPath());
    EXPECT_TRUE(sent(PatchChange::paramsChange(SynthPathInts{{path, 1}}), body, 2, editor).empty());
    Bytes changed = body;
    voice().setValue(changed, path, 1);
    // Writing to an unknown path has to leave every byte alone, and reading it gives no value and
    // not a 0.
    EXPECT_EQ(changed, body);
    EXPECT_FALSE(voice().getValue(body, path));
  }
  // Beside a real edit, only the edit goes out.
  EXPECT_EQ(sent(PatchChange::paramsChange(SynthPathInts{{Voice::morphModePath(), 1}, {{filter, cutoff}, 100}}), body, 2, editor),
            (std::vector<std::pair<std::string, int>>{{"B5 4A 64", 10}}));
}

TEST(NordLead2Voice, BankOf99) {
  const auto& bank = *Voice::bankTruss();
  EXPECT_EQ(bank.displayId(), "Voice.bank");
  BankBody voices;
  // Seeds 100 to 198 give each place a body of its own, so a voice read back to the wrong place
  // shows up in the comparison.
  for (int k = 0; k < Voice::bankCount; ++k) voices.push_back(seededBody(100 + static_cast<std::uint32_t>(k)));
  const Bytes file = bank.fileData(voices);
  // 99 messages of 139 bytes each.
  ASSERT_EQ(file.size(), 13761u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 99u);
  for (std::size_t k = 0; k < messages.size(); ++k) {
    const Bytes m = messages[k].bytes();
    ASSERT_EQ(m.size(), 139u);
    // The fifth byte is the bank's and the sixth the location, counted from 0. The file form uses
    // 01 for the bank byte throughout.
    EXPECT_EQ(m[4], 0x01);
    EXPECT_EQ(m[5], k);
  }
  EXPECT_TRUE(bank.isValidFileData(file));
  EXPECT_EQ(bank.bodyData(file), voices);

  // Messages of another bank byte are placed by their location all the same, in any order.
  Bytes other;
  // Runs from the last location to the first, so reading messages in file order would give the
  // voices backwards. Only the location byte can restore the order.
  for (int k = Voice::bankCount - 1; k >= 0; --k) {
    const Bytes m = joinedBytes(Voice::bankLocationToMidi(k, 2).call(voices[static_cast<std::size_t>(k)], nullptr));
    other.insert(other.end(), m.begin(), m.end());
  }
  // Bank 2 is written as 03, one more than its number.
  EXPECT_EQ(other[4], 0x03);
  EXPECT_EQ(bank.bodyData(other), voices);

  // Six bytes print as 6 * 3 - 1 = 17 characters, which cuts off the body. Location 98, the last
  // one, is 62 in hex.
  EXPECT_EQ(hexString(joinedBytes(Voice::bankLocationToMidi(98, 2).call(voices[0], nullptr))).substr(0, 17), "F0 33 00 04 03 62");
}

}  // namespace NordLead2VoiceTests
