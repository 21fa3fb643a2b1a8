/*
 * Runs the same checks over the XV-2020, XV-3080, XV-5050 and XV-5080 editors: addresses, fetches,
 * outputs, channels, slot names, the backup and the full performance. A row of expected values
 * describes each model, and most tests loop over these rows. Requests and edits are produced with
 * a fake editor and compared as raw bytes or as the address read back from them. For the backup
 * and the full performance, seeded bodies are written to MIDI messages and parsed again. The bank
 * select stored in the performance decides whether a part holds a voice or a rhythm set, so the
 * performance has to be built before its parts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/XV/XVFullPerf.h"
#include "Velkor/XV/XVGlobal.h"
#include "Velkor/XV/XVModels.h"
#include "Velkor/XV/XVModule.h"
#include "Velkor/XV/XVPerf.h"
#include "Velkor/XV/XVRhythm.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace XVEditorTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor;
using zv::testing::FakeEditor;
using zv::testing::velkorSeededBytes;
using MultiSysex = SysexBodyData::MultiSysex;

namespace {

SynthPath at(const char* words) { return SynthPath::parsePath(words); }

// What one model is expected to have. The truss and the configuration are kept as functions and
// called inside the tests, while the four werks are references bound when the row is made. The
// tests compare werks and trusses by pointer, so a row must name the very objects the editor uses.
struct Model {
  const char* name;
  const XV::EditorTrussRef& (*truss)();
  const XV::CtrlConfig& (*config)();
  const XV::MultiWerkRef& perf;
  const XV::MultiWerkRef& voice;
  const XV::MultiWerkRef& rhythm;
  const XV::MultiWerkRef& global;
  std::int64_t globalAddress;
  int parts;
  // Size of the full performance with a voice in each part; a body that holds rhythm sets is
  // written with another size, which the test of the initial full performance adds up for itself.
  int fullPerfFileSize;
};

const Model& xv2020() {
  static const Model m{"XV-2020", &XV2020::editorTruss, &XV2020::ctrlConfig, XV2020::perfWerk(), XV2020::voiceWerk(), XV2020::rhythmWerk(),
                       XV2020::globalWerk(), 0x02000000, 16, 18637};
  return m;
}
const Model& xv3080() {
  static const Model m{"XV-3080", &XV3080::editorTruss, &XV3080::ctrlConfig, XV3080::perfWerk(), XV3080::voiceWerk(), XV3080::rhythmWerk(),
                       XV3080::globalWerk(), 0x00000000, 16, 18381};
  return m;
}
const Model& xv5050() {
  static const Model m{"XV-5050", &XV5050::editorTruss, &XV5050::ctrlConfig, XV5050::perfWerk(), XV5050::voiceWerk(), XV5050::rhythmWerk(),
                       XV5050::globalWerk(), 0x02000000, 16, 18951};
  return m;
}
const Model& xv5080() {
  // Three of the werks come from the shared XV namespace, and this is the one row with 32 parts,
  // so checks on parts 16 to 31 depend on it.
  static const Model m{"XV-5080", &XV5080::editorTruss, &XV5080::ctrlConfig, XV::xv5080PerfWerk(), XV::xv5080VoiceWerk(), XV5080::rhythmWerk(),
                       XV::xv5080GlobalWerk(), 0x00000000, 32, 35997};
  return m;
}
// Filled while the program loads, which builds the four rows at that moment; the static inside
// each function makes sure a row exists before its address is taken. The addresses also serve as
// identity, as in m == &xv5050().
const Model* const models[] = {&xv2020(), &xv3080(), &xv5050(), &xv5080()};

/// The data request a fetch of `path` starts with.
Bytes firstRequest(const EditorTruss& truss, const SynthPath& path, const FakeEditor& editor) {
  // The caller's editor is const and keeps its own trusses; the copy gets those of the truss under
  // test before the steps are worked out.
  FakeEditor holding = editor;
  holding.trusses = truss.sysexMap();
  const auto steps = truss.fetchSteps(path, holding);
  if (!steps) throw std::runtime_error("no fetch for " + path.stringPath());
  for (const auto& step : *steps) {
    // Steps of other kinds are passed over, so the result is the first request even where the
    // fetch begins with something else.
    if (const auto* req = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind)) return req->message.bytes();
  }
  throw std::runtime_error("no request in the fetch of " + path.stringPath());
}

// Asks with a fresh editor that holds no settings, then reads the address out of the request
// bytes. This checks what is really sent rather than what the address map says.
VelkorAddress requestAddress(const EditorTruss& truss, const SynthPath& path) {
  return XV::sysexWerk().address(firstRequest(truss, path, FakeEditor{}));
}

// Searches the outputs by path and gives null where there is none, which is the expected answer
// for the multi-effect. A caller that dereferences the result must name a path that is sent.
const MidiTransform* midiOut(const EditorTruss& truss, const SynthPath& path) {
  for (const auto& [p, transform] : truss.midiOuts()) {
    if (p == path) return &transform;
  }
  return nullptr;
}

// Returns a reference, not a share in the ownership: it is good for as long as the editor truss
// holds the full performance. A path that is absent throws from at(), an entry of another type
// throws below.
const FullRefTruss& fullPerf(const Model& m) {
  const auto truss = std::dynamic_pointer_cast<const FullRefTruss>(m.truss()->compositeMap().at({extra, perf}));
  if (!truss) throw std::runtime_error("no full performance");
  return *truss;
}

MultiBody seededMulti(const VelkorMultiPatchTrussWerk& werk, std::uint32_t seed) {
  MultiBody body;
  // The seed goes up by one per block, so seed 11 fills the first block from 11 and the second
  // from 12. Blocks with contents of their own let a comparison notice two that were swapped.
  for (const auto& entry : werk.map()) body[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++);
  return body;
}

/// A seeded performance whose part n has bank select MSB `msb(n)`; without the part's block
/// where it gives -1.
MultiBody seededPerf(const Model& m, std::uint32_t seed, int (*msb)(int)) {
  MultiBody body = seededMulti(*m.perf, seed);
  for (int n = 0; n < m.parts; ++n) {
    // The function is asked twice for the same part, so it must give the same answer for the same
    // number. It is a plain function pointer, which a lambda can become only without captures.
    if (msb(n) >= 0) {
      // Written after the seeding, since the seeded bytes would otherwise decide at random what
      // the part holds.
      m.perf->truss()->setValue(body, {part, i(n), bank, hi}, msb(n));
    } else {
      body.erase({part, i(n)});
    }
  }
  return body;
}

/// The performance with a seeded voice or rhythm set for each part its map names.
MultiSysex fullBody(const Model& m, const MultiBody& perfBody) {
  const XV::FullPerfWerks werks{.count = m.parts, .perf = m.perf, .voice = m.voice, .rhythm = m.rhythm, .base = VelkorAddress(0x10000000)};
  MultiSysex body{{{perf}, SysexBodyData::multi(perfBody)}};
  // The map is worked out from this very performance, so the parts put into the body agree with
  // its bank selects. A part whose block was erased gets no entry.
  for (const auto& entry : XV::xvFullPerfMap(SysexBodyData::multi(perfBody), werks)) {
    // The performance is already in the body; seeding it here again would overwrite the chosen
    // bank selects.
    if (entry.path == SynthPath{perf}) continue;
    const auto& werk = entry.werk == m.rhythm ? *m.rhythm : *m.voice;
    // The second step of the path is the part number: part 3 starts at seed 3 × 300 + 7 = 907. The
    // distance of 300 keeps the seeds of neighbouring parts apart as long as a part has no more
    // than 300 blocks.
    body[entry.path] = SysexBodyData::multi(seededMulti(werk, static_cast<std::uint32_t>(entry.path[1].index()) * 300 + 7));
  }
  return body;
}

VelkorAddress deviceAddress(const MidiMessage& message) { return XV::sysexWerk().address(message.bytes()); }

// 87 selects a voice, as the test of the path transforms shows; 86 would select a rhythm set.
int allVoices(int) { return 87; }

}  // namespace

TEST(XVConfig, PartsWaveGroupsAndPerformanceFlags) {
  for (const Model* m : models) {
    SCOPED_TRACE(m->name);
    const auto& config = m->config();
    EXPECT_EQ(config.partCount, m->parts);
    // The configuration reads the very trusses the editor holds.
    const auto& map = m->truss()->sysexMap();
    // These compare pointers, so an equal copy of the truss would not pass.
    EXPECT_EQ(config.perfTruss, map.at({perf}));
    EXPECT_EQ(config.voiceTruss, map.at({patch}));
    EXPECT_EQ(config.fxTruss, map.at({fx}));
    const bool is5050 = m == &xv5050(), is2020 = m == &xv2020();
    // The presence of a parameter is the test: a second multi-effect in the performance is found
    // on the XV-5050 alone of the four.
    EXPECT_EQ(config.perfTruss->parm(at("fx/2/type")) != nullptr, is5050);
    EXPECT_EQ(config.hasPartScaleTune(), is5050 || is2020);
    EXPECT_EQ(config.hasPartOutAssign(), m == &xv5080());
  }
  EXPECT_EQ(XV2020::ctrlConfig().waveGroupOptions, XV5050::ctrlConfig().waveGroupOptions);
  EXPECT_EQ(XV5080::ctrlConfig().waveGroupOptions, XV3080::ctrlConfig().waveGroupOptions);
  EXPECT_NE(XV5050::ctrlConfig().waveGroupOptions, XV3080::ctrlConfig().waveGroupOptions);
  EXPECT_EQ(&XV5080::ctrlConfig(), &XV::xv5080CtrlConfig());
}

TEST(XVEditor, AddressMapFetchesAndSends) {
  for (const Model* m : models) {
    SCOPED_TRACE(m->name);
    const auto& truss = *m->truss();
    EXPECT_EQ(truss.displayId(), m->name);

    // The address map's rows after the device ID; the full performance and the backup beside them.
    const auto& paths = truss.paths();
    // Nine fixed rows and two for each part: 9 + 2 × 16 = 41, or 73 with 32 parts. The truss map
    // has two more, the full performance and the backup.
    ASSERT_EQ(paths.size(), 9u + 2 * static_cast<std::size_t>(m->parts));
    EXPECT_EQ(truss.core().trussMap().size(), paths.size() + 2);
    ASSERT_EQ(truss.compositeMap().size(), 2u);
    EXPECT_TRUE(truss.compositeMap().count({extra, perf}));
    EXPECT_TRUE(truss.compositeMap().count({backup}));
    const std::vector<SynthPath> head{{deviceId}, {global},     {perf},      {patch},           {rhythm},
                                      at("bank/patch/0"), at("bank/perf/0"), at("bank/rhythm/0"), {fx}};
    EXPECT_EQ(std::vector<SynthPath>(paths.begin(), paths.begin() + 9), head);
    // Voice and rhythm rows alternate part by part, so the last two rows belong to the last part.
    EXPECT_EQ(paths[9], (SynthPath{part, patch, i(0)}));
    EXPECT_EQ(paths[10], (SynthPath{part, rhythm, i(0)}));
    EXPECT_EQ(paths[paths.size() - 2], (SynthPath{part, patch, i(m->parts - 1)}));
    EXPECT_EQ(paths.back(), (SynthPath{part, rhythm, i(m->parts - 1)}));
    EXPECT_EQ(truss.sysexMap().at({deviceId}), VelkorDeviceIdSettingsTruss());
    EXPECT_EQ(truss.sysexMap().at({global}), m->global->truss());
    EXPECT_EQ(truss.sysexMap().at({rhythm}), m->rhythm->truss());
    // The part rows share the trusses of the edited rhythm set and voice; only the address
    // differs.
    EXPECT_EQ(truss.sysexMap().at({part, rhythm, i(3)}), m->rhythm->truss());
    EXPECT_EQ(truss.sysexMap().at({part, patch, i(3)}), m->voice->truss());

    EXPECT_EQ(requestAddress(truss, {global}), VelkorAddress(m->globalAddress));
    // Parts lie 00 20 00 00 apart, the rhythm set 00 10 00 00 above the voice, and a byte carries
    // at 80 (hex). Part 4: 4 × 20 = 80, which carries to 12 00 00 00. Part 15: 15 × 20 = 1E0,
    // which is three carries and 60, hence 14 60 00 00.
    const std::pair<const char*, std::int64_t> places[] = {
        {"perf", 0x10000000},          {"patch", 0x1F000000},        {"rhythm", 0x1F100000},       {"bank/patch/0", 0x30000000},
        {"bank/perf/0", 0x20000000},   {"bank/rhythm/0", 0x40000000}, {"part/patch/0", 0x11000000}, {"part/rhythm/0", 0x11100000},
        {"part/patch/1", 0x11200000},  {"part/patch/4", 0x12000000}, {"part/rhythm/4", 0x12100000}, {"part/patch/15", 0x14600000},
        {"part/rhythm/15", 0x14700000},
    };
    for (const auto& [path, address] : places) EXPECT_EQ(requestAddress(truss, at(path)), VelkorAddress(address)) << path;
    if (m->parts == 32) {
      // 31 × 20 (hex) is seven carries and 60, so the first byte rises from 11 to 18.
      EXPECT_EQ(requestAddress(truss, at("part/patch/31")), VelkorAddress(0x18600000));
      EXPECT_EQ(requestAddress(truss, at("part/rhythm/31")), VelkorAddress(0x18700000));
    }

    // The multi-effect's own start is no address of the instrument's: stored, never fetched or sent.
    EXPECT_TRUE(truss.sysexMap().count({fx}));
    EXPECT_FALSE(truss.fetchTransforms().count({fx}));
    EXPECT_EQ(midiOut(truss, {fx}), nullptr);
    // Two of the nine fixed rows drop out, the multi-effect and the device ID, which is a setting
    // of the editor. With 16 parts that leaves 7 + 32 = 39.
    EXPECT_EQ(truss.fetchTransforms().size(), 7u + 2 * static_cast<std::size_t>(m->parts));
    EXPECT_EQ(truss.midiOuts().size(), 7u + 2 * static_cast<std::size_t>(m->parts));
    EXPECT_NE(midiOut(truss, {part, rhythm, i(m->parts - 1)}), nullptr);

    // The voice and rhythm bank names go to the performance page.
    const auto& outs = truss.extraParamOuts();
    ASSERT_EQ(outs.size(), 2u);
    const std::pair<const char*, const char*> names[] = {{"bank/patch/0", "patch/name"}, {"bank/rhythm/0", "rhythm/name"}};
    for (std::size_t k = 0; k < 2; ++k) {
      EXPECT_EQ(outs[k].first, SynthPath{perf});
      const auto* bankNames = std::get_if<ParamOutTransform::BankNames>(&outs[k].second.kind);
      // Asserted rather than expected, because the pointer is dereferenced in the next lines.
      ASSERT_TRUE(bankNames);
      EXPECT_EQ(bankNames->bank, at(names[k].first));
      EXPECT_EQ(bankNames->param, at(names[k].second));
      EXPECT_FALSE(bankNames->nameBlock);
    }
    EXPECT_TRUE(truss.commandEffects().empty());
    EXPECT_TRUE(truss.setupCommands().empty());
  }
  // The XV-2020 and XV-5050 keep their system settings at 02 00 00 00: common and EQ, 273 bytes.
  EXPECT_EQ(firstRequest(*XV5050::editorTruss(), {global}, FakeEditor{}),
            (Bytes{0xF0, 0x41, 0x10, 0x00, 0x10, 0x11, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x11, 0x6B, 0xF7}));
}

TEST(XVEditor, DeviceChannelsPartPathsAndSlots) {
  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{{at("common/patch/channel"), 5}});
  // Part 31 is set for the 32-part model; the models with 16 parts are not asked for it.
  editor.setPatch({perf}, SynthPathInts{{at("part/3/channel"), 4}, {at("part/15/channel"), 9}, {at("part/31/channel"), 2}});
  for (const Model* m : models) {
    SCOPED_TRACE(m->name);
    const auto& truss = *m->truss();

    // One voice edit: device byte 10 (hex) until the settings hold 17.
    const auto send = [&](const FakeEditor& ed) {
      // The new level goes into the body as well as into the change: the command is given both,
      // and they have to agree.
      MultiBody body = m->voice->truss()->core.initBodyData;
      m->voice->truss()->setValue(body, at("common/level"), 100);
      SynthPathInts change;
      change.set(at("common/level"), 100);
      const auto command =
          midiCommand(*midiOut(truss, {patch}), PatchChange::paramsChange(change), SysexBodyData::multi(body), *m->voice->truss(), ed);
      const auto* multi = command ? std::get_if<RxMidi::Command::SendMulti>(&command->kind) : nullptr;
      // Throws unless the edit leads to exactly one message, as the callers look at the bytes of
      // the first one alone.
      if (!multi || multi->messages.size() != 1) throw std::runtime_error("not one message");
      return multi->messages[0].first.bytes();
    };
    // The address is the edited voice at 1F 00 00 00 plus 0E, the value 64 (hex) is 100. Checksum:
    // 1F + 0E + 64 = 91 (hex) or 145, which leaves 17 over 128, and 128 − 17 = 111 = 6F.
    EXPECT_EQ(send(editor), (Bytes{0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0x1F, 0x00, 0x00, 0x0E, 0x64, 0x6F, 0xF7}));
    FakeEditor device17 = editor;
    device17.setPatch({deviceId}, SynthPathInts{{{deviceId}, 17}});
    EXPECT_EQ(send(device17)[2], 0x11);
    EXPECT_EQ(firstRequest(truss, {perf}, device17)[2], 0x11);

    EXPECT_EQ(truss.channel({patch}, editor, 14), 5);
    EXPECT_EQ(truss.channel({rhythm}, editor, 14), 5);
    // The performance has no channel of its own here, so the fallback of 14 comes back, while the
    // voice and the rhythm set take 5 from the global settings.
    EXPECT_EQ(truss.channel({perf}, editor, 14), 14);
    EXPECT_EQ(truss.channel({part, i(3)}, editor, 14), 4);
    EXPECT_EQ(truss.channel({part, i(15)}, editor, 14), 9);
    EXPECT_EQ(truss.midiChannels().size(), 3u + static_cast<std::size_t>(m->parts));
    if (m->parts == 32) {
      EXPECT_EQ(truss.channel({part, i(31)}, editor, 14), 2);
    }

    const auto& transforms = truss.pathTransforms();
    ASSERT_EQ(transforms.size(), static_cast<std::size_t>(m->parts));
    for (int n : {0, 2, m->parts - 1}) {
      const auto& t = transforms.at({part, i(n)}).patchParam;
      EXPECT_EQ(t.patch, SynthPath{perf});
      EXPECT_EQ(t.param, (SynthPath{part, i(n), bank, hi}));
      // The values sit next to the borders: 86 and 88 lead to the rhythm set but 85, 87 and 89 to
      // the voice, and 120 still to the rhythm set but 121 to the voice.
      for (int msb : {86, 88, 92, 120}) EXPECT_EQ(t.fn(msb), (SynthPath{part, rhythm, i(n)})) << msb;
      for (int msb : {0, 85, 87, 89, 121, 127}) EXPECT_EQ(t.fn(msb), (SynthPath{part, patch, i(n)})) << msb;
    }

    for (const char* bankPath : {"bank/patch/0", "bank/perf/0", "bank/rhythm/0"}) {
      const auto& slots = truss.slotTransforms().at(at(bankPath));
      EXPECT_EQ(slots.slot(0), "US:001") << bankPath;
      EXPECT_EQ(slots.slot(9), "US:010") << bankPath;
      // The name follows from the number alone, counted from 1 and padded to three digits. Slot
      // 127 is therefore named for the performance bank too, although the backup test fills that
      // bank with 64.
      EXPECT_EQ(slots.slot(127), "US:128") << bankPath;
    }
    EXPECT_EQ(truss.slotTransforms().size(), 3u);
  }
}

TEST(XVEditor, BackupOfGlobalAndBanksRoundTrips) {
  for (const Model* m : {&xv2020(), &xv5080()}) {
    SCOPED_TRACE(m->name);
    const auto backupTruss = std::dynamic_pointer_cast<const BackupTruss>(m->truss()->compositeMap().at({backup}));
    ASSERT_TRUE(backupTruss);
    const auto& backup = *backupTruss;
    ASSERT_EQ(backup.trussMap().size(), 4u);
    const std::vector<SynthPath> parts{{global}, at("bank/patch/0"), at("bank/perf/0"), at("bank/rhythm/0")};
    // The order counts as well as the content, since the messages of the backup start with its
    // first entry.
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(backup.trussMap()[k].first, parts[k]);

    // Every patch of every bank its own seeded bytes.
    MultiSysex body{{{global}, SysexBodyData::multi(seededMulti(*m->global, 11))}};
    const auto bankOf = [](const VelkorMultiPatchTrussWerk& werk, int count, std::uint32_t seed) {
      SysexBodyData::Bank bank;
      // Items start 100 seeds apart: voice 2 starts at 1000 + 200 = 1200. The three banks use
      // ranges far from each other, the voices ending near 13700 and the performances starting at
      // 50000, so an item in the wrong bank or slot shows up in the comparison.
      for (int k = 0; k < count; ++k) bank.push_back(SysexBodyData::multi(seededMulti(werk, seed + 100 * static_cast<std::uint32_t>(k))));
      return SysexBodyData::bank(std::move(bank));
    };
    body[at("bank/patch/0")] = bankOf(*m->voice, 128, 1000);
    body[at("bank/perf/0")] = bankOf(*m->perf, 64, 50000);
    body[at("bank/rhythm/0")] = bankOf(*m->rhythm, 4, 90000);

    const MidiMessages messages = backup.toMidi(SysexBodyData::multiSysex(body), nullptr);
    EXPECT_EQ(deviceAddress(messages.front()), VelkorAddress(m->globalAddress));
    // Compares the whole body, so a lost block or one read into another slot fails here.
    EXPECT_EQ(backup.fromMidi(messages), SysexBodyData::multiSysex(body));
  }
}

TEST(XVFullPerfModels, SizesPathsAndSections) {
  for (const Model* m : models) {
    SCOPED_TRACE(m->name);
    const auto& truss = fullPerf(*m);
    EXPECT_EQ(truss.displayId(), "Full Perf");
    // Every part counted as a voice.
    EXPECT_EQ(truss.fileDataCount(), m->fullPerfFileSize);
    const auto& paths = truss.trussPaths();
    ASSERT_EQ(paths.size(), 1u + static_cast<std::size_t>(m->parts));
    EXPECT_EQ(paths.front(), SynthPath{perf});
    EXPECT_EQ(paths.back(), (SynthPath{part, i(m->parts - 1)}));
    ASSERT_EQ(truss.sections.size(), 2u);
    EXPECT_EQ(truss.sections[0].first, "Performance");
    EXPECT_EQ(truss.sections[0].second, std::vector<SynthPath>{SynthPath{perf}});
    EXPECT_EQ(truss.sections[1].first, "Parts");
    // The section must list the parts in the same order as the paths, without the performance in
    // front.
    EXPECT_EQ(truss.sections[1].second, std::vector<SynthPath>(paths.begin() + 1, paths.end()));
    EXPECT_EQ(truss.refTruss, m->perf->truss());
    EXPECT_EQ(truss.isos.size(), static_cast<std::size_t>(m->parts));
  }
}

TEST(XVFullPerfModels, PartsFollowTheirBankSelectAndRoundTrip) {
  const Model& m = xv5050();
  const auto& truss = fullPerf(m);
  const std::size_t perfMessages = m.perf->map().size();
  const std::size_t voiceMessages = m.voice->map().size();

  // Every part a voice: the performance, then 16 voices a part's stride apart.
  const MultiSysex voices = fullBody(m, seededPerf(m, 3, &allVoices));
  ASSERT_EQ(voices.size(), 17u);
  const MidiMessages all = truss.toMidiFn.call(voices, nullptr);
  // One message per block, which is what lets the loop below find the first message of part n by
  // counting.
  ASSERT_EQ(all.size(), perfMessages + 16 * voiceMessages);
  EXPECT_EQ(deviceAddress(all[0]), VelkorAddress(0x10000000));
  for (int n = 0; n < 16; ++n) {
    EXPECT_EQ(deviceAddress(all[perfMessages + static_cast<std::size_t>(n) * voiceMessages]),
              VelkorAddress(0x11000000) + VelkorAddress(0x00200000) * n)
        << n;
  }

  // Part 3 a rhythm set, part 7 a voice of another group: no editor, so device 16, and back.
  const MultiSysex mixed = fullBody(m, seededPerf(m, 5, [](int n) { return n == 3 ? 86 : n == 7 ? 127 : 87; }));
  const MidiMessages mixedMessages = truss.toMidiFn.call(mixed, nullptr);
  const auto sent = [](const MidiMessages& messages, std::int64_t address) {
    // Looks for the exact start address of a message, so it finds the first block of a part and
    // not just something inside the part's area.
    return std::any_of(messages.begin(), messages.end(), [&](const MidiMessage& m) { return deviceAddress(m) == VelkorAddress(address); });
  };
  // Part 3 starts at 11 60 00 00, and its rhythm set lies 00 10 00 00 higher. The voice's place
  // must stay empty, or the part would be sent twice.
  EXPECT_TRUE(sent(mixedMessages, 0x11700000));
  EXPECT_FALSE(sent(mixedMessages, 0x11600000));
  // Seven-bit digits: part 7 lies at 11 00 00 00 + 7 × 00 20 00 00.
  EXPECT_TRUE(sent(mixedMessages, 0x12600000));
  for (const auto& message : mixedMessages) ASSERT_EQ(message.bytes()[2], 0x10);
  // The parser gets nothing but the messages, so it has to learn from the performance among them
  // that part 3 is a rhythm set.
  EXPECT_EQ(truss.fromMidiFn.call(mixedMessages), mixed);

  // Without an MSB for part 2, part 3 keeps its own path and place.
  const MultiSysex gap = fullBody(m, seededPerf(m, 7, [](int n) { return n == 2 ? -1 : 87; }));
  ASSERT_FALSE(gap.contains({part, i(2)}));
  const MidiMessages gapMessages = truss.toMidiFn.call(gap, nullptr);
  EXPECT_FALSE(sent(gapMessages, 0x11400000));
  // The place comes from the part number, not from a count of the parts sent; counting would move
  // part 3 down to 11 40 00 00.
  EXPECT_TRUE(sent(gapMessages, 0x11600000));
  const auto parsedGap = truss.fromMidiFn.call(gapMessages);
  EXPECT_EQ(parsedGap.at({part, i(3)}), gap.at({part, i(3)}));
  EXPECT_FALSE(parsedGap.contains({part, i(2)}));

  // Turns the expected error into its text. Without an error it gives "no error", which then fails
  // the comparison; an exception of another type passes through and fails the test.
  const auto failure = [](const auto& call) -> std::string {
    try {
      call();
    } catch (const SysexTrussError& e) {
      return e.what();
    }
    return "no error";
  };
  // The performance comes first in the list, so cutting off its messages leaves the parts without
  // the data that says what they are.
  const MidiMessages partsOnly(all.begin() + static_cast<std::ptrdiff_t>(perfMessages), all.end());
  EXPECT_EQ(failure([&] { truss.fromMidiFn.call(partsOnly); }), "Unable to parse headData: XV Full Perf");
  MultiSysex headless = voices;
  headless.erase({perf});
  EXPECT_EQ(failure([&] { truss.toMidiFn.call(headless, nullptr); }), "Missing head data in XV Full Perf");
}

// The initial full performance holds for each part what the initial performance's bank select
// names: a part whose bank select says rhythm set holds the initial rhythm set, not a voice a
// reader would never find again. Saved and reopened, it is the one that was saved.
TEST(XVFullPerfModels, TheInitialFullPerformanceReadsBackAsWritten) {
  for (const Model* m : models) {
    SCOPED_TRACE(m->name);
    const auto& truss = fullPerf(*m);
    const SysexBodyData init = truss.initSysexBodyData();
    const auto* body = init.get<MultiSysex>();
    ASSERT_TRUE(body);
    // Picks a truss for each part from the body itself. Equal sizes and the contains() check below
    // together mean that both hold the same paths.
    const auto parts = truss.trussMap(init);
    ASSERT_TRUE(parts.has_value());
    ASSERT_EQ(parts->size(), body->size());
    int rhythmParts = 0;
    int expectedSize = 0;
    for (const auto& [path, partTruss] : *parts) {
      ASSERT_TRUE(body->contains(path)) << path.stringPath();
      EXPECT_EQ(body->at(path), partTruss->initSysexBodyData()) << path.stringPath();
      if (partTruss == m->rhythm->truss()) ++rhythmParts;
      // Added up from the trusses really chosen, because fileDataCount() of the full performance
      // counts its parts as voices.
      expectedSize += partTruss->fileDataCount();
    }
    // The initial performances play a rhythm set on some part.
    EXPECT_GT(rhythmParts, 0);

    const Bytes written = truss.fileData(init);
    EXPECT_EQ(static_cast<int>(written.size()), expectedSize);
    const SysexBodyData back = truss.parseAnyBodyData(written);
    EXPECT_EQ(back, init);
    // Writing the parsed body again must give the same bytes, so saving a reopened file does not
    // change it.
    EXPECT_EQ(truss.fileData(back), written);
  }
}

}  // namespace XVEditorTests
