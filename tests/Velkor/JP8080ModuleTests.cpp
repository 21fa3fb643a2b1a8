/*
 * Tests the JP-8080 editor and module from end to end: paths, addresses and slot names, the
 * requests a fetch sends, when the replies are complete, the messages an edit sends, and the
 * module's sidebar. FakeEditor stands in for the running editor and supplies settings such as the
 * device ID and the global's control channel. The jp80 helpers turn fetch steps and MIDI commands
 * into plain bytes, which are compared with messages written out by hand or built by jp80Req.
 * AnsweringJP8080 plays the instrument, so that a performance fetch can be run reply by reply.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/VelkorPrinters.h"
#include "Velkor/JP8080/JP8080.h"
#include "Velkor/JP8080/JP8080Module.h"
#include "ZVAPI/AddressMap/VelkorEditorTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSingleBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Manufacturer.h"

// Names of this file stay its own where test files are compiled together.
namespace JP8080ModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JP8080;
using zv::testing::FakeEditor;

namespace {

const BasicEditorTruss& jp80Editor() { return *jp8080EditorTruss(); }

// One request of a fetch as plain data. awaited is the reply length the step waits for, or -1 when
// the step has no intent.
struct Jp80Request {
  Bytes bytes;
  int awaited;
};

// Takes the editor by value, so the trusses set here stay out of the caller's copy while its
// patches, such as the device ID, still count.
std::vector<Jp80Request> jp80Requests(const SynthPath& path, FakeEditor editor) {
  editor.trusses = jp80Editor().sysexMap();
  const auto steps = jp80Editor().fetchSteps(path, editor);
  // A path without a fetch is an error in the test itself, so it throws rather than returning an
  // empty list that a loop would pass over silently.
  if (!steps) throw std::logic_error("no fetch at " + path.stringPath());
  std::vector<Jp80Request> out;
  for (const auto& step : *steps) {
    // Each step must be a RequestMsg; any other kind makes std::get throw.
    const auto& r = std::get<RxMidi::FetchCommand::RequestMsg>(step.kind);
    out.push_back({r.message.bytes(), r.intent ? r.intent->count() : -1});
  }
  return out;
}

/// A request as the instrument takes it, device 10 unless given.
Bytes jp80Req(const Bytes& address, const Bytes& size, std::uint8_t device = 0x10) {
  // F0, the maker's byte, the device, three model bytes and, last, the command: 0x11 asks for
  // data, while the edit messages below carry 0x12.
  Bytes out{0xF0, 0x41, device, 0x00, 0x06, 0x11};
  int sum = 0;
  for (const auto* part : {&address, &size}) {
    for (auto b : *part) {
      out.push_back(b);
      sum += b;
    }
  }
  // Address, size and checksum must add up to a multiple of 128. For the global request 0x30 +
  // 0x2A is 90, so the checksum is 38 (0x26). The outer remainder turns 128 into 0 when the sum is
  // already a multiple, since 0x80 is no sysex data byte.
  out.push_back(static_cast<std::uint8_t>((128 - sum % 128) % 128));
  out.push_back(0xF7);
  return out;
}

// Finds the transform registered for exactly this path. A missing one throws, so it cannot be
// mistaken for an edit that sends nothing.
const MidiTransform& jp80Out(const SynthPath& path) {
  for (const auto& [p, transform] : jp80Editor().midiOuts()) {
    if (p == path) return transform;
  }
  throw std::runtime_error("no MIDI output for " + path.stringPath());
}

/// The messages of a command with the pause after each, in seconds.
std::vector<std::pair<Bytes, double>> jp80Rows(const std::optional<RxMidi::Command>& command) {
  std::vector<std::pair<Bytes, double>> out;
  // No command gives an empty list, and so does a command that is neither SendMulti nor SendMsg.
  // Tests read an empty list as "nothing goes out".
  if (!command) return out;
  if (const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind)) {
    for (const auto& [message, pause] : multi->messages) out.emplace_back(message.bytes(), pause);
  } else if (const auto* one = std::get_if<RxMidi::Command::SendMsg>(&command->kind)) {
    // A single message carries no pause of its own, so it is listed with 0.
    out.emplace_back(one->message.bytes(), 0);
  }
  return out;
}

std::vector<std::pair<Bytes, double>> jp80PerfSent(const PatchChange& change, const MultiBody& body, const FakeEditor& editor) {
  return jp80Rows(midiCommand(jp80Out({perf}), change, SysexBodyData::multi(body), *jp8080PerfWerk().truss(), editor));
}

// Sends an edit as the editor would see it: the values are first set in a new performance's body,
// then announced as a change, so that body and change agree whether single values or a whole block
// go out.
std::vector<std::pair<Bytes, double>> jp80PerfEdit(const SynthPathInts& values, const FakeEditor& editor) {
  const auto& truss = *jp8080PerfWerk().truss();
  MultiBody body = truss.core.initBodyData;
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  return jp80PerfSent(PatchChange::paramsChange(values), body, editor);
}

// count must not exceed the message's length, because the end iterator is not checked. Tests that
// need a longer head check the size first.
Bytes jp80Head(const Bytes& message, std::size_t count) {
  return Bytes(message.begin(), message.begin() + static_cast<std::ptrdiff_t>(count));
}

// Names the controller kind for the sidebar listing. Anything but the three known kinds reads
// "other", which makes the comparison fail visibly.
std::string jp80KindOf(const ModuleTrussController& c) {
  if (std::holds_alternative<ModuleTrussController::Bank>(c.kind)) return "bank";
  if (std::holds_alternative<ModuleTrussController::Custom>(c.kind)) return "custom";
  if (std::holds_alternative<ModuleTrussController::Perf>(c.kind)) return "perf";
  return "other";
}

}  // namespace

TEST(JP8080Editor, PathsAddressesAndSettings) {
  const auto& truss = jp80Editor();
  EXPECT_EQ(truss.displayId(), "JP-8080");
  EXPECT_EQ(truss.paths(), (std::vector<SynthPath>{{global}, {patch}, {perf}, {bank, patch}, {bank, perf}, {deviceId}}));
  EXPECT_EQ(truss.sysexMap().at({deviceId}), VelkorDeviceIdSettingsTruss());
  EXPECT_EQ(truss.sysexMap().at({perf}), jp8080PerfWerk().truss());
  EXPECT_EQ(truss.sysexMap().at({bank, patch}), jp8080VoiceBankWerk().truss());

  const auto& map = jp8080EditorWerk().map();
  // In map order: global, voice, performance, voice bank and performance bank. The edit messages
  // below start from these addresses.
  const std::int64_t addresses[] = {0x00000000, 0x00004000, 0x01000000, 0x02000000, 0x03000000};
  ASSERT_EQ(map.size(), 5u);
  for (std::size_t k = 0; k < map.size(); ++k) EXPECT_EQ(map[k].address, VelkorAddress(addresses[k])) << map[k].path.stringPath();

  // The performance plays on the instrument's performance control channel, "Off" (16) included.
  FakeEditor editor;
  for (const int ch : {5, 16}) {
    editor.setPatch({global}, SynthPathInts{{{param, perf, ctrl, channel}, ch}});
    // The result follows the value set in the global, not the 11 passed in. 16, the "Off" setting,
    // comes through unchanged rather than being turned into a playable channel.
    EXPECT_EQ(truss.channel({perf}, editor, 11), ch);
  }

  const auto& slots = truss.slotTransforms();
  const std::pair<int, const char*> perfSlots[] = {{0, "11"}, {7, "18"}, {8, "21"}, {63, "88"}};
  // Performance slots count in eights, both digits from 1: slot 8 is 8 / 8 + 1 = 2 and 8 % 8 + 1 =
  // 1, so "21".
  for (const auto& [slot, text] : perfSlots) EXPECT_EQ(slots.at({bank, perf}).slot(slot), text);
  const std::pair<int, const char*> voiceSlots[] = {{0, "A11"}, {63, "A88"}, {64, "B11"}, {127, "B88"}};
  // Voices add a letter for each 64 slots, then number as performances do: slot 64 starts again at
  // "B11".
  for (const auto& [slot, text] : voiceSlots) EXPECT_EQ(slots.at({bank, patch}).slot(slot), text);

  ASSERT_EQ(truss.extraParamOuts().size(), 1u);
  EXPECT_EQ(truss.extraParamOuts()[0].first, SynthPath{perf});
  const auto* names = std::get_if<ParamOutTransform::BankNames>(&truss.extraParamOuts()[0].second.kind);
  ASSERT_TRUE(names);
  EXPECT_EQ(names->bank, (SynthPath{bank, patch}));
  EXPECT_EQ(names->param, (SynthPath{patch, name}));
  // The names come from the voice bank and the labels from its slot transform, which is how a
  // part's voice can be picked by slot and name.
  const auto options = bankNameOptions({"Pad", "Bass"}, names->nameBlock, &slots.at({bank, patch}));
  EXPECT_EQ(options.at(0), "A11: Pad");
  EXPECT_EQ(options.at(1), "A12: Bass");

  ASSERT_EQ(truss.patchParts().size(), 1u);
  const auto& [partPath, part] = truss.patchParts()[0];
  EXPECT_EQ(partPath, SynthPath{patch});
  EXPECT_EQ(part.truss, jp8080VoiceBankWerk().truss());
  EXPECT_EQ(part.path, SynthPath{});
  EXPECT_EQ(part.count, 1);
  EXPECT_FALSE(part.slot);

  // The pages' morph edit mode lives beside the performance and starts at "Off".
  EXPECT_EQ(truss.extraValues().at({perf}), (SynthPathMap<int>{{{morph, mode}, 0}}));
}

TEST(JP8080Editor, FetchRequestsAndAwaitedLengths) {
  FakeEditor editor;
  struct Row {
    SynthPath path;
    Bytes address, size;
    int awaited;
  };
  // Addresses and sizes are four bytes of seven bits each, so the size {0, 0, 0x01, 0x78} is 128 +
  // 120 = 248 data bytes. With 12 bytes of framing the reply is 260. The voice bank awaits 128 of
  // these, 33280 bytes, and the performance bank 64 times 662, 42368 bytes.
  const Row whole[] = {
      {{global}, {0, 0, 0, 0}, {0, 0, 0x30, 0x2A}, 107},
      {{patch}, {0, 0, 0x40, 0}, {0, 0, 0x01, 0x78}, 260},
      {{bank, patch}, {0x02, 0, 0, 0}, {0, 0x01, 0x7F, 0x78}, 33280},
      {{bank, perf}, {0x03, 0, 0, 0}, {0, 0x3F, 0x43, 0x78}, 42368},
  };
  for (const auto& row : whole) {
    const auto got = jp80Requests(row.path, editor);
    ASSERT_EQ(got.size(), 1u) << row.path.stringPath();
    EXPECT_EQ(got[0].bytes, jp80Req(row.address, row.size)) << row.path.stringPath();
    EXPECT_EQ(got[0].awaited, row.awaited) << row.path.stringPath();
  }
  // Spelled out once, checksum and all.
  EXPECT_EQ(jp80Requests({global}, editor)[0].bytes, (Bytes{0xF0, 0x41, 0x10, 0x00, 0x06, 0x11, 0, 0, 0, 0, 0, 0, 0x30, 0x2A, 0x26, 0xF7}));

  // Each row gives address, size, checksum and awaited length. A performance is fetched block by
  // block: 0x25 is 37 data bytes, plus 12 is 49. The checksums are written out so that jp80Req is
  // not checked only against itself.
  const std::tuple<Bytes, Bytes, std::uint8_t, int> blocks[] = {
      {{0x01, 0, 0, 0}, {0, 0, 0, 0x25}, 0x5A, 49},        {{0x01, 0, 0x08, 0}, {0, 0, 0, 0x29}, 0x4E, 53},
      {{0x01, 0, 0x10, 0}, {0, 0, 0, 0x08}, 0x67, 20},     {{0x01, 0, 0x11, 0}, {0, 0, 0, 0x08}, 0x66, 20},
      {{0x01, 0, 0x40, 0}, {0, 0, 0x01, 0x78}, 0x46, 260}, {{0x01, 0, 0x42, 0}, {0, 0, 0x01, 0x78}, 0x44, 260},
  };
  const auto perfSteps = jp80Requests({perf}, editor);
  ASSERT_EQ(perfSteps.size(), 6u);
  for (std::size_t k = 0; k < 6; ++k) {
    const auto& [address, size, checksum, awaited] = blocks[k];
    EXPECT_EQ(perfSteps[k].bytes, jp80Req(address, size)) << k;
    // The checksum follows six header bytes, four of address and four of size, so it is at offset
    // 14 of the 16-byte request.
    EXPECT_EQ(perfSteps[k].bytes[14], checksum) << k;
    EXPECT_EQ(perfSteps[k].awaited, awaited) << k;
  }

  // Another device ID must reach every request. It is the third byte, and 17 is sent as 0x11.
  editor.setPatch({deviceId}, SynthPathInts{{{deviceId}, 17}});
  for (const SynthPath& path : {SynthPath{global}, SynthPath{patch}, SynthPath{perf}, SynthPath{bank, patch}, SynthPath{bank, perf}}) {
    for (const auto& r : jp80Requests(path, editor)) EXPECT_EQ(r.bytes[2], 0x11) << path.stringPath();
  }
}

TEST(JP8080Editor, FetchesCompleteOnlyWithTheLastReply) {
  const auto& sysex = jp8080SysexWerk();
  // Splits a 248-byte voice into messages of 128 and 120 data bytes. The second address is 0x0100
  // further on, which is 128 in seven-bit address bytes, so it continues where the first one ends.
  const auto two = [&](const Bytes& voice, VelkorAddress at) {
    return std::vector<Bytes>{sysex.sysexMsg(16, at, Bytes(voice.begin(), voice.begin() + 128)).bytes(),
                              sysex.sysexMsg(16, at + VelkorAddress(0x0100), Bytes(voice.begin() + 128, voice.end())).bytes()};
  };
  // Feeds the replies in one at a time and notes the received length whenever the truss calls the
  // fetch complete. One entry, equal to the full length, means it was complete at the last reply
  // and not before.
  const auto completions = [](const SysexTruss& truss, const std::vector<Bytes>& replies) {
    std::vector<std::size_t> at;
    Bytes received;
    for (const auto& m : replies) {
      received.insert(received.end(), m.begin(), m.end());
      if (truss.isCompleteFetch(received)) at.push_back(received.size());
    }
    return at;
  };

  // The performance: four blocks in one message each, each part voice in two.
  const auto& perfTruss = *jp8080PerfWerk().truss();
  std::vector<Bytes> perfReplies;
  const Bytes voice = jp8080VoiceWerk().truss()->core.initBodyData;
  // Addresses and sizes of the four short blocks. Their contents do not matter here, so they are
  // sent as zeros.
  const std::pair<std::int64_t, int> blocks[] = {{0x01000000, 0x25}, {0x01000800, 0x29}, {0x01001000, 8}, {0x01001100, 8}};
  for (const auto& [address, size] : blocks)
    perfReplies.push_back(sysex.sysexMsg(16, VelkorAddress(address), Bytes(static_cast<std::size_t>(size), 0)).bytes());
  for (const std::int64_t at : {0x01004000, 0x01004200}) {
    for (auto& m : two(voice, VelkorAddress(at))) perfReplies.push_back(std::move(m));
  }
  ASSERT_EQ(perfReplies.size(), 8u);
  // The short blocks make 49 + 53 + 20 + 20 = 142 bytes, and each voice 140 + 132 = 272, so the
  // total is 142 + 544 = 686.
  EXPECT_EQ(completions(perfTruss, perfReplies), (std::vector<std::size_t>{686}));

  // The voice bank as the instrument sends it: 256 messages of 140 and 132 bytes.
  std::vector<Bytes> bankReplies;
  for (int slot = 0; slot < jp8080VoiceBankCount; ++slot) {
    for (auto& m : two(voice, VelkorAddress(0x02000000) + jp8080VoiceSlotOffset(static_cast<std::uint8_t>(slot)))) {
      bankReplies.push_back(std::move(m));
    }
  }
  ASSERT_EQ(bankReplies.size(), 256u);
  EXPECT_EQ(bankReplies[0].size(), 140u);
  EXPECT_EQ(bankReplies[1].size(), 132u);
  // 128 voices of 272 bytes. Counting bytes would not do here: the 33280 awaited for whole voices
  // is already passed within the 123rd voice, at 33324 bytes, with five more voices to come.
  EXPECT_EQ(completions(*jp8080VoiceBankWerk().truss(), bankReplies), (std::vector<std::size_t>{34816}));
}

TEST(JP8080Editor, EditMessages) {
  FakeEditor editor;
  // A split-packed value travels as both its bytes.
  const auto tempoRows = jp80PerfEdit(SynthPathInts{{{common, tempo}, 120}}, editor);
  ASSERT_EQ(tempoRows.size(), 1u);
  // The address is the performance's 0x01000000 plus byte 0x22, and 0x00 0x78 is 120. The sum 1 +
  // 0x22 + 0x78 is 155, or 27 beyond 128, so the checksum is 101 (0x65).
  EXPECT_EQ(tempoRows[0].first, (Bytes{0xF0, 0x41, 0x10, 0x00, 0x06, 0x12, 0x01, 0x00, 0x00, 0x22, 0x00, 0x78, 0x65, 0xF7}));
  EXPECT_DOUBLE_EQ(tempoRows[0].second, 0.03);

  const auto& voiceTruss = *jp8080VoiceWerk().truss();
  Bytes voice = voiceTruss.core.initBodyData;
  // The value is set in the body as well as named in the change below, so that the two agree.
  voiceTruss.setValue(voice, {filter, cutoff}, 100);
  const auto cutoffRows = jp80Rows(midiCommand(jp80Out({patch}), PatchChange::paramsChange(SynthPathInts{{{filter, cutoff}, 100}}),
                                               SysexBodyData::single(voice), voiceTruss, editor));
  ASSERT_EQ(cutoffRows.size(), 1u);
  EXPECT_EQ(cutoffRows[0].first, (Bytes{0xF0, 0x41, 0x10, 0x00, 0x06, 0x12, 0x00, 0x00, 0x40, 0x29, 0x64, 0x33, 0xF7}));
  EXPECT_DOUBLE_EQ(cutoffRows[0].second, 0.03);

  const auto lowerCutoff = jp80PerfEdit(SynthPathInts{{{patch, i(1), filter, cutoff}, 100}}, editor);
  ASSERT_EQ(lowerCutoff.size(), 1u);
  // The same cutoff byte 0x29 as above, now inside part 1's voice, which lies 0x4200 into the
  // performance. Only the address and the checksum differ.
  EXPECT_EQ(lowerCutoff[0].first, (Bytes{0xF0, 0x41, 0x10, 0x00, 0x06, 0x12, 0x01, 0x00, 0x42, 0x29, 0x64, 0x30, 0xF7}));

  // Up to eight values of a block go one by one; more go as the whole block.
  const auto& modParms = jp8080VoiceModParms();
  const auto modEdit = [&](std::size_t count) {
    SynthPathInts mods;
    // Every path must be a different one for the count to hold. nine below reads modParms up to
    // index 8.
    for (std::size_t k = 0; k < count; ++k) mods.set(SynthPath{sp::voice, mod} + modParms[k].path, 1);
    return jp80PerfEdit(mods, editor);
  };
  // Eight and nine sit on either side of the limit, so a change to the limit makes one of the two
  // cases fail.
  const auto eight = modEdit(8);
  ASSERT_EQ(eight.size(), 8u);
  for (const auto& [m, pause] : eight) {
    EXPECT_EQ(m.size(), 13u);
    EXPECT_EQ(jp80Head(m, 8), (Bytes{0xF0, 0x41, 0x10, 0x00, 0x06, 0x12, 0x01, 0x00}));
    // The third address byte 0x08 places each value in the block at 0x0800; one data byte plus 12
    // of framing makes the 13.
    EXPECT_EQ(m[8], 0x08);
  }
  const auto nine = modEdit(9);
  ASSERT_EQ(nine.size(), 1u);
  // The whole block is 0x29, or 41 data bytes, plus 12.
  EXPECT_EQ(nine[0].first.size(), 53u);
  EXPECT_EQ(jp80Head(nine[0].first, 10), (Bytes{0xF0, 0x41, 0x10, 0x00, 0x06, 0x12, 0x01, 0x00, 0x08, 0x00}));

  // A renamed performance or voice sends its name bytes at the start of its block.
  MultiBody renamedPerf = jp8080PerfWerk().truss()->core.initBodyData;
  jp8080PerfWerk().truss()->setName(renamedPerf, "Warm Pad");
  const auto perfName = jp80PerfSent(PatchChange::nameChange({}, "Warm Pad"), renamedPerf, editor);
  ASSERT_EQ(perfName.size(), 1u);
  // 16 name bytes plus 12, so the full name field goes out even though "Warm Pad" has only eight
  // letters.
  EXPECT_EQ(perfName[0].first.size(), 28u);
  EXPECT_EQ(jp80Head(perfName[0].first, 18),
            (Bytes{0xF0, 0x41, 0x10, 0x00, 0x06, 0x12, 0x01, 0x00, 0x00, 0x00, 'W', 'a', 'r', 'm', ' ', 'P', 'a', 'd'}));
  Bytes renamed = voiceTruss.core.initBodyData;
  voiceTruss.setName(renamed, "Lead");
  const auto voiceName = jp80Rows(
      midiCommand(jp80Out({patch}), PatchChange::nameChange({}, "Lead"), SysexBodyData::single(renamed), voiceTruss, editor));
  ASSERT_EQ(voiceName.size(), 1u);
  EXPECT_EQ(voiceName[0].first.size(), 28u);
  // The voice's own name field, at 0x4000, where the voice being edited lives. The four letters
  // start at offset 10, after the address.
  EXPECT_EQ(jp80Head(voiceName[0].first, 14), (Bytes{0xF0, 0x41, 0x10, 0x00, 0x06, 0x12, 0x00, 0x00, 0x40, 0x00, 'L', 'e', 'a', 'd'}));

  // The morph edit mode is the pages' own: nothing goes out for it.
  EXPECT_TRUE(
      jp80PerfSent(PatchChange::paramsChange(SynthPathInts{{{morph, mode}, 2}}), jp8080PerfWerk().truss()->core.initBodyData, editor)
          .empty());

  SysexBodyData::Bank voices(jp8080VoiceBankCount, SysexBodyData::single(voice));
  const auto voiceSlot = jp80Rows(
      midiCommand(jp80Out({bank, patch}), BankChange::patchChange({{64, nullptr}}), SysexBodyData::bank(voices), editor));
  // A changed voice slot goes out as one whole message of 248 data bytes, not in the two parts the
  // instrument uses for its bank.
  ASSERT_EQ(voiceSlot.size(), 1u);
  EXPECT_EQ(voiceSlot[0].first.size(), 260u);
  // Slots lie 0x0200 apart in seven-bit address bytes. Slot 64 is therefore 64 * 2 = 128 steps of
  // the third byte, which carries into the second: 02 01 00 00.
  EXPECT_EQ(jp80Head(voiceSlot[0].first, 10), (Bytes{0xF0, 0x41, 0x10, 0x00, 0x06, 0x12, 0x02, 0x01, 0x00, 0x00}));

  SysexBodyData::Bank perfs(jp8080PerfBankCount, SysexBodyData::multi(jp8080PerfWerk().truss()->core.initBodyData));
  const auto perfSlot = jp80Rows(
      midiCommand(jp80Out({bank, perf}), BankChange::patchChange({{5, nullptr}}), SysexBodyData::bank(perfs), editor));
  // One message for each block of the performance, the same six that a fetch asks for.
  ASSERT_EQ(perfSlot.size(), 6u);
  EXPECT_EQ(jp80Head(perfSlot[0].first, 10), (Bytes{0xF0, 0x41, 0x10, 0x00, 0x06, 0x12, 0x03, 0x05, 0x00, 0x00}));
  for (const auto& [m, pause] : perfSlot) {
    // The slot number is the second address byte. The block offsets, up to 0x4200, fit in the two
    // bytes below it, so all six messages keep the 5.
    EXPECT_EQ(m[7], 0x05);
    EXPECT_DOUBLE_EQ(pause, 0.03);
  }
}

namespace {

/// A JP-8080 on device 10 answering each performance block request with that block, a part
/// voice whole (one message of 248 data bytes) or in its own two messages.
struct AnsweringJP8080 {
  // Starts as a new performance. A test may change it before asking, to recognize its own data in
  // the replies.
  MultiBody perfBody = jp8080PerfWerk().truss()->core.initBodyData;
  bool wholeUpperVoice = false;
  bool wholeLowerVoice = false;

  std::vector<Bytes> operator()(const Bytes& m) const {
    // Answers only a 16-byte data request to device 0x10; anything else gets no reply. The
    // requested size and the checksum are not looked at, and the whole block at the address is
    // sent.
    if (m.size() != 16 || m[1] != 0x41 || m[2] != 0x10 || m[3] != 0x00 || m[4] != 0x06 || m[5] != 0x11) return {};
    // Each address byte holds seven bits, hence shifts by 21, 14, 7 and 0.
    const VelkorAddress at = VelkorAddress::fromInt((m[6] << 21) | (m[7] << 14) | (m[8] << 7) | m[9]);
    const auto& sysex = jp8080SysexWerk();
    for (const auto& entry : jp8080PerfWerk().map()) {
      // Map entries hold offsets within a performance, so the edited performance's base address is
      // added before comparing.
      if (VelkorAddress(0x01000000) + entry.address != at) continue;
      const Bytes& block = perfBody.at(entry.path);
      // Only the part voices have a choice of form. The short blocks also pick up the lower flag
      // here, but at fewer than 248 bytes they go out whole either way.
      const bool whole = entry.path == SynthPath{patch, i(0)} ? wholeUpperVoice : wholeLowerVoice;
      if (block.size() < 248 || whole) return {sysex.sysexMsg(16, at, block).bytes()};
      return {sysex.sysexMsg(16, at, Bytes(block.begin(), block.begin() + 128)).bytes(),
              sysex.sysexMsg(16, at + VelkorAddress(0x0100), Bytes(block.begin() + 128, block.end())).bytes()};
    }
    return {};
  }
};

/// Whether the bytes awaited by a fetch step satisfy its intent, as the command runner judges.
bool jp80StepDone(const RxMidi::FetchIntent& intent, const Bytes& awaited) {
  // A dynamic intent judges the received bytes itself. Any other intent is met as soon as its byte
  // count is reached, so a longer reply also satisfies it.
  if (const auto* d = std::get_if<RxMidi::FetchIntent::Dynamic>(&intent.kind)) return d->isComplete(awaited);
  return static_cast<int>(awaited.size()) >= intent.count();
}

}  // namespace

// The instrument may send a part voice whole or in its two messages: each step of the
// performance fetch ends with its last reply, never before, and the performance is complete
// with the last reply of the sixth, in every form.
TEST(JP8080Editor, APerformanceFetchCompletesWhateverFormThePartVoicesCome) {
  const auto& perfTruss = *jp8080PerfWerk().truss();
  FakeEditor editor;
  // The fetch steps are built directly here and not through jp80Requests, so the editor needs its
  // trusses set first.
  editor.trusses = jp80Editor().sysexMap();
  const auto steps = jp80Editor().fetchSteps({perf}, editor);
  ASSERT_TRUE(steps && steps->size() == 6u);
  // All four combinations of whole and split voices. The complete fetch is 662 bytes with both
  // whole, 674 with one split and 686 with both split, so no single length fits them all.
  for (const auto& [upperWhole, lowerWhole] :
       {std::pair{false, false}, std::pair{true, true}, std::pair{true, false}, std::pair{false, true}}) {
    AnsweringJP8080 unit{.wholeUpperVoice = upperWhole, .wholeLowerVoice = lowerWhole};
    // The lower voice is the last block to arrive. A name that differs from a new voice's proves
    // at the end that its data was kept.
    jp8080VoiceWerk().truss()->setName(unit.perfBody[SynthPath{patch, i(1)}], "Lower Peer");
    Bytes all;
    for (std::size_t k = 0; k < steps->size(); ++k) {
      const auto& request = std::get<RxMidi::FetchCommand::RequestMsg>((*steps)[k].kind);
      ASSERT_TRUE(request.intent);
      const auto replies = unit(request.message.bytes());
      ASSERT_FALSE(replies.empty()) << k;
      // Starts empty for each step, as a step judges only its own replies, while all keeps growing
      // through the six steps for the performance as a whole.
      Bytes awaited;
      for (std::size_t r = 0; r < replies.size(); ++r) {
        awaited.insert(awaited.end(), replies[r].begin(), replies[r].end());
        all.insert(all.end(), replies[r].begin(), replies[r].end());
        const bool last = r + 1 == replies.size();
        // Compared after every reply, so both a step that ends early and one that never ends are
        // caught.
        EXPECT_EQ(jp80StepDone(*request.intent, awaited), last) << k << " " << r << " " << upperWhole << lowerWhole;
        EXPECT_EQ(perfTruss.isCompleteFetch(all), last && k + 1 == steps->size()) << k << " " << upperWhole << lowerWhole;
      }
    }
    EXPECT_TRUE(perfTruss.isValidFileData(all));
    // Decodes the collected messages just as they arrived, which shows that a voice in two
    // messages is joined again in its block.
    EXPECT_EQ(jp8080VoiceWerk().truss()->getName(perfTruss.bodyData(all).at(SynthPath{patch, i(1)})), "Lower Peer");
  }
}

TEST(JP8080Module, DescriptionAndSidebar) {
  const auto& module = *moduleTruss();
  // The product ID starts with the maker's short ID, taken from Manufacturer so that it is not
  // spelled out a second time here.
  const std::string maker(Manufacturer(Manufacturer::Case::velkor).shortId());
  EXPECT_EQ(module.productId(), maker + ".jp8080");
  EXPECT_EQ(module.model(), "JP-8080");
  EXPECT_EQ(module.editorTruss(), jp8080EditorTruss());

  std::vector<std::string> sidebar;
  for (const auto& section : module.sections()) {
    sidebar.push_back("[" + section.title().value_or("") + "]");
    // One line per item, "title@path:kind", so order, paths and controller kinds are checked in a
    // single comparison.
    for (const auto& item : section.items())
      sidebar.push_back(item.title + "@" + item.path.stringPath() + ":" + jp80KindOf(item.controller));
  }
  EXPECT_EQ(sidebar, (std::vector<std::string>{"[]", "Device ID@/deviceId:custom", "Global@/global:custom", "Performance@/perf:perf",
                                               "[Banks]", "Perf Bank@/bank/perf:bank", "Patch Bank@/bank/patch:bank"}));
  EXPECT_EQ(module.colorGuide(), (std::vector<std::string>{"#00c76f", "#f4a369", "#95626e", "#627095"}));
  // Section 0, item 2: the module opens on the performance. Adding an item before it in the first
  // section moves this index.
  EXPECT_EQ(module.defaultIndexPath(), (IndexPath{0, 2}));
  EXPECT_EQ(module.title(module.defaultIndexPath()), "Performance");
  const auto* global = module.item({0, 1});
  ASSERT_TRUE(global);
  // Asserted because the page is dereferenced below.
  ASSERT_TRUE(global->controller.page());
  // The global page with its Tx/Rx page inside.
  EXPECT_EQ(std::get<PatchController::Patch>(global->controller.page()->kind).builders.size(), 6u);

  const auto& device = *VelkorDeviceIdSettingsTruss()->parm({deviceId});
  EXPECT_EQ(device.span.range(), (IntRange{16, 31}));
  // IDs are shown one higher than stored: 16 reads as 17 and 31 as 32.
  EXPECT_EQ(device.span.dispOff(), 1);
}

}  // namespace JP8080ModuleTests
