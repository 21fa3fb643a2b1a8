// The microQ module: its editor's 57 paths, the requests of each fetch, what edits of banks and
// of the sounds of parts and drum instruments send, the bank names it publishes, slot names, the
// sidebar, folders and colours; and the module run against a fake instrument.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Fennix/MicroQ/MicroQ.h"
#include "Fennix/MicroQ/MicroQPages.h"
#include "Fennix/MicroQFixture.h"
#include "Fixtures/SentMessages.h"
#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace MicroQModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
namespace MicroQ = Fennix::MicroQ;
using zv::testing::FakeEditor;
using zv::testing::SentMessages;

namespace {

const BasicEditorTruss& editorOf() { return *MicroQ::editorTruss(); }
const BasicModuleTruss& moduleOf() { return *MicroQ::moduleTruss(); }

/// An editor that holds the module's paths, with device ID 5 unless `device` says otherwise.
FakeEditor microQEditor(std::optional<int> device = 5) {
  FakeEditor editor;
  editor.trusses = editorOf().sysexMap();
  // Requests take their device byte from the global patch. With nullopt no such patch is set, and
  // they carry device 0 instead, as the paths test expects.
  if (device) editor.setPatch({global}, SynthPathInts{{{deviceId}, *device}});
  return editor;
}

/// The requests of a fetch, each as its bytes, and each wait as its milliseconds.
std::vector<std::pair<Bytes, int>> fetchOf(const SynthPath& path, const FakeEditor& editor) {
  std::vector<std::pair<Bytes, int>> out;
  for (const auto& s : editorOf().fetchSteps(path, editor).value_or(FetchSteps{})) {
    if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&s.kind)) {
      out.emplace_back(r->message.bytes(), -1);
    } else if (const auto* w = std::get_if<RxMidi::FetchCommand::Wait>(&s.kind)) {
      // Adding 0.5 before the cast rounds to the nearest millisecond. The cast alone cuts off, so
      // a product that came out as 99.9999 would read as 99.
      out.emplace_back(Bytes{}, static_cast<int>(w->seconds * 1000 + 0.5));
    }
  }
  return out;
}

const MidiTransform& outputOf(const SynthPath& path) {
  for (const auto& [p, t] : editorOf().midiOuts()) {
    if (p == path) return t;
  }
  throw std::logic_error("no output " + path.stringPath());
}

Bytes request(std::initializer_list<std::uint8_t> payload, std::uint8_t device = 0x05) {
  // The payload goes between the four header bytes and F7, with no checksum. {0x04} for device 5
  // becomes F0 3E 10 05 04 F7; a three-byte payload of kind, bank and slot makes 8 bytes, the size
  // by which MicroQRun below knows a request.
  Bytes out{0xF0, 0x3E, 0x10, device};
  out.insert(out.end(), payload.begin(), payload.end());
  out.push_back(0xF7);
  return out;
}

}  // namespace

TEST(MicroQModule, EditorPathsAndRequests) {
  EXPECT_EQ(editorOf().displayId(), "Micro Q");
  // The comparison is by order as well as content: 4 patches and 5 banks, then the 16 part sounds,
  // then the 32 drum sounds, 9 + 16 + 32 = 57.
  std::vector<SynthPath> paths{{global},     {patch},      {multi},       {rhythm, perf}, {bank, i(0)},
                               {bank, i(1)}, {bank, i(2)}, {bank, multi}, {bank, rhythm}};
  for (int n = 0; n < 16; ++n) paths.push_back({part, i(n)});
  for (int n = 0; n < 32; ++n) paths.push_back({rhythm, i(n)});
  ASSERT_EQ(paths.size(), 57u);
  EXPECT_EQ(editorOf().paths(), paths);
  EXPECT_TRUE(editorOf().compositeMap().empty());

  const FakeEditor editor = microQEditor();
  using Steps = std::vector<std::pair<Bytes, int>>;
  EXPECT_EQ(fetchOf({global}, editor), (Steps{{request({0x04}), -1}}));
  // The first payload byte is the kind of data, 00 a sound, 01 a multi and 02 a drum map; the
  // other two are its location. 20 00 is the one being played, 30 and a number the sound of a part
  // or drum instrument.
  EXPECT_EQ(fetchOf({patch}, editor), (Steps{{request({0x00, 0x20, 0x00}), -1}}));
  EXPECT_EQ(fetchOf({multi}, editor), (Steps{{request({0x01, 0x20, 0x00}), -1}}));
  EXPECT_EQ(fetchOf({rhythm, perf}, editor), (Steps{{request({0x02, 0x20, 0x00}), -1}}));
  EXPECT_EQ(fetchOf({part, i(15)}, editor), (Steps{{request({0x00, 0x30, 0x0F}), -1}}));
  // Drum instruments follow the 16 parts, so instrument 31 is at 16 + 31 = 47, or 2F.
  EXPECT_EQ(fetchOf({rhythm, i(31)}, editor), (Steps{{request({0x00, 0x30, 0x2F}), -1}}));
  EXPECT_EQ(fetchOf({global}, microQEditor(std::nullopt)), (Steps{{request({0x04}, 0x00), -1}}));

  // A bank slot by slot, 100 ms after each reply.
  const auto sounds = fetchOf({bank, i(2)}, editor);
  // Each of the 100 slots takes a request and a wait, so slot s has its request at index 2s and
  // its wait at 2s + 1.
  ASSERT_EQ(sounds.size(), 200u);
  for (std::uint8_t s : {0, 1, 99}) {
    EXPECT_EQ(sounds[2 * s].first, request({0x00, 0x02, s})) << int(s);
    EXPECT_EQ(sounds[2 * s + 1].second, 100) << int(s);
  }
  EXPECT_EQ(fetchOf({bank, multi}, editor).size(), 200u);
  // Index 14 is the request of slot 7. Banks of multis and drum maps have 00 where sound banks
  // have their number.
  EXPECT_EQ(fetchOf({bank, multi}, editor)[14].first, request({0x01, 0x00, 0x07}));
  const auto drums = fetchOf({bank, rhythm}, editor);
  ASSERT_EQ(drums.size(), 40u);
  EXPECT_EQ(drums[38].first, request({0x02, 0x00, 0x13}));
}

TEST(MicroQModule, WhatEditsOfBanksPartsAndDrumsSend) {
  const FakeEditor editor = MicroQFixture::deviceFiveEditor();
  const Bytes sound = MicroQFixture::seededBody(383, 40);
  // All 100 slots hold the same sound, so only the header can show that slot 9 was sent. The
  // change carries nullptr; the bytes come from this bank body.
  const BankBody sounds(100, sound);
  EXPECT_EQ(zv::testing::sentMessages(outputOf({bank, i(1)}), BankChange::patchChange({{9, nullptr}}), sounds, editor),
            (SentMessages{{MicroQFixture::dump({0x10, 0x01, 0x09}, sound, 0x05), 10}}));
  // One 384-byte body serves for a multi and a drum map, whose dumps differ in their header, 11
  // and 12. The number beside the message is 100 for the multi bank and 10 for the others.
  const Bytes m = MicroQFixture::seededBody(384, 41);
  EXPECT_EQ(zv::testing::sentMessages(outputOf({bank, multi}), BankChange::patchChange({{3, nullptr}}), BankBody(100, m), editor),
            (SentMessages{{MicroQFixture::dump({0x11, 0x00, 0x03}, m, 0x05), 100}}));
  EXPECT_EQ(zv::testing::sentMessages(outputOf({bank, rhythm}), BankChange::patchChange({{19, nullptr}}), BankBody(20, m), editor),
            (SentMessages{{MicroQFixture::dump({0x12, 0x00, 0x13}, m, 0x05), 10}}));

  // The sound of part i is at location i, of drum instrument i at 16 + i.
  struct Case {
    SynthPath path;
    std::uint8_t location;
  };
  // The sound being played and part 0 share location 00 here. Their fetches differ, 20 00 against
  // 30 00, but a single edited value goes out the same for both.
  for (const auto& c :
       std::vector<Case>{{{patch}, 0x00}, {{part, i(0)}, 0x00}, {{part, i(15)}, 0x0F}, {{rhythm, i(0)}, 0x10}, {{rhythm, i(31)}, 0x2F}}) {
    const auto out = zv::testing::sentMessages(outputOf(c.path), PatchChange::paramsChange(SynthPathInts{{{volume}, 3}}), sound,
                                               *MicroQ::soundTruss(), editor);
    ASSERT_EQ(out.size(), 1u) << c.path.stringPath();
    // The parameter is sent as its byte in the sound, 121 as 00 79. Its value is read from the
    // body at that byte, not from the change, so the 3 above plays no part in the message.
    EXPECT_EQ(out[0].first, (Bytes{0xF0, 0x3E, 0x10, 0x05, 0x20, c.location, 0x00, 0x79, sound[121], 0xF7})) << c.path.stringPath();
  }
}

TEST(MicroQModule, BankNamesSlotNamesSidebarAndFolders) {
  std::vector<std::string> outs;
  for (const auto& [path, out] : editorOf().extraParamOuts()) {
    const auto* names = std::get_if<ParamOutTransform::BankNames>(&out.kind);
    ASSERT_NE(names, nullptr);
    outs.push_back(path.stringPath() + ":" + names->bank.stringPath() + ">" + names->param.stringPath());
  }
  std::vector<std::string> expected;
  for (const char* path : {"/multi", "/rhythm/perf"}) {
    for (const char* pair : {"/bank/0>/patch/0/name", "/bank/1>/patch/1/name", "/bank/2>/patch/2/name", "/bank/rhythm>/rhythm/name"}) {
      expected.push_back(std::string(path) + ":" + pair);
    }
  }
  EXPECT_EQ(outs, expected);

  struct Slot {
    SynthPath bank;
    int slot;
    std::string name;
  };
  // Slots count from 0 and names from 1, so slot 99 of the first bank is A100. Sound banks put
  // their letter in front; multis and drum maps have the number alone.
  for (const auto& s : std::vector<Slot>{{{bank, i(2)}, 0, "C1"},
                                         {{bank, i(0)}, 99, "A100"},
                                         {{bank, i(1)}, 4, "B5"},
                                         {{bank, multi}, 0, "1"},
                                         {{bank, rhythm}, 19, "20"}}) {
    EXPECT_EQ(editorOf().slotTransforms().at(s.bank).slot(s.slot), s.name) << s.bank.stringPath();
  }

  EXPECT_EQ(moduleOf().productId(), "fennix.microq");
  EXPECT_EQ(moduleOf().model(), "Micro Q");
  EXPECT_EQ(moduleOf().colorGuide(), (std::vector<std::string>{"#8F761E", "#dbb943", "#013c6e", "#5ADBC7"}));
  std::string sidebar;
  for (const auto& section : moduleOf().sections()) {
    // An untitled section gives "[]", and each item adds a space and its title, so the one string
    // compared below checks sections, items and their order together.
    sidebar += "[" + section.title().value_or("") + "]";
    for (const auto& item : section.items()) sidebar += " " + item.title;
  }
  std::string parts, drums;
  for (int n = 1; n <= 16; ++n) parts += " Part " + std::to_string(n);
  for (int n = 1; n <= 32; ++n) drums += " Drum " + std::to_string(n);
  EXPECT_EQ(sidebar,
            "[] Global Voice[Banks] Bank A Bank B Bank C Multi Bank Drum Bank[Multi Mode] Multi" + parts + "[Drum Map] Drum Map" + drums);
  for (const auto& section : moduleOf().sections()) EXPECT_FALSE(std::holds_alternative<ModuleTrussSection::Backup>(section.kind));
  EXPECT_EQ(moduleOf().title(moduleOf().defaultIndexPath()), "Voice");

  struct Folder {
    SynthPath path;
    std::string folder;
  };
  const auto& dirs = *moduleOf().dirMap();
  const auto folderOf = [&](const SynthPath& path) {
    return path.directory([&](const SynthPath& key) -> std::optional<std::string> {
      const auto found = dirs.find(key);
      return found == dirs.end() ? std::nullopt : std::optional<std::string>(found->second);
    });
  };
  for (const auto& f : std::vector<Folder>{{{part, i(3)}, "Patches"},
                                           {{rhythm, i(20)}, "Patches"},
                                           {{patch}, "Patches"},
                                           {{rhythm, perf}, "Drum Maps"},
                                           {{multi}, "Multis"},
                                           {{bank, i(1)}, "Banks"},
                                           {{bank, multi}, "Multi Banks"},
                                           {{bank, rhythm}, "Drum Banks"}}) {
    EXPECT_EQ(folderOf(f.path), f.folder) << f.path.stringPath();
  }
}

namespace {

constexpr std::int32_t microQSynthId = 61;

/// A microQ that answers each sound, drum map and global request with a dump; the n-th sound it
/// sends has its cutoff at n, the drum map in slot n its first instrument's volume at n.
struct MicroQRun : OmberlyFixtures::ModuleRun {
  int soundRequests = 0;
  std::vector<int> drumSlots;
  /// When each drum map was asked for.
  std::vector<std::chrono::milliseconds> drumTimes;

  MicroQRun() : OmberlyFixtures::ModuleRun(MicroQ::moduleTruss(), "5E0C2A41-93B7-4D6A-A1F2-7C8B3D9E0F16", microQSynthId) {
    // The handler keeps a pointer to this run and counts in its fields, so the run must stay where
    // it was built. A test may put its own handler in its place, as the last one here does.
    instrument = [this](const Bytes& message) -> std::vector<Bytes> {
      if (message.size() == 8 && message[4] == 0x00) {
        Bytes body = MicroQ::soundTruss()->core.initBodyData;
        // The count is read before it goes up, so the first sound has cutoff 0. The run test
        // fetches once and expects that 0.
        MicroQ::soundTruss()->setValue(body, {filter, i(0), cutoff}, soundRequests++);
        return {MicroQ::soundTruss()->fileData(body)};
      }
      // Index 5 is 00 for a bank slot and 20 for the drum map being played, so requests for the
      // latter are not recorded here.
      if (message.size() == 8 && message[4] == 0x02 && message[5] == 0x00) {
        drumSlots.push_back(message[6]);
        drumTimes.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(clock.elapsed()));
        Bytes body = MicroQ::drumTruss()->core.initBodyData;
        MicroQ::drumTruss()->setValue(body, {part, i(0), volume}, message[6]);
        Bytes dump = MicroQ::drumTruss()->fileData(body);
        // Bytes 5 and 6 of a dump are its location. They are set to the slot asked for, so that
        // the reply names the slot it belongs to.
        dump[5] = 0x00;
        dump[6] = message[6];
        return {dump};
      }
      return {};
    };
  }
};

}  // namespace

TEST(MicroQModuleRun, EveryItemOpensAndSoundsAndDrumMapsComeAndGo) {
  MicroQRun run;
  // Every sidebar item has its data in the editor, and every page item a page.
  for (const auto& section : moduleOf().sections()) {
    for (const auto& item : section.items()) {
      if (item.path[0] == bank) {
        EXPECT_TRUE(run.editor().bank(item.path)) << item.title;
      } else {
        EXPECT_TRUE(run.editor().patch(item.path)) << item.title;
        EXPECT_NE(item.controller.page(), nullptr) << item.title;
      }
    }
  }

  run.editor().fetch({patch});
  run.play(1000ms);
  ASSERT_EQ(run.soundRequests, 1);
  EXPECT_EQ(run.editor().patch({patch})->value({filter, i(0), cutoff}), 0);

  auto from = run.mark();
  run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{{filter, i(0), cutoff}, 77}}), true);
  run.play(500ms);
  // The cutoff is byte 78 of the sound, sent as 00 4E. One changed value goes out as this one
  // message, not as a dump.
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{{0xF0, 0x3E, 0x10, 0x00, 0x20, 0x00, 0x00, 0x4E, 77, 0xF7}}));

  // 20 drum maps, each asked for 100 ms after the last arrived.
  from = run.mark();
  run.editor().fetch({bank, rhythm});
  // 20 waits of 100 ms take 2 s, so 5 s leaves 150 ms for each map to cross the wire.
  run.play(5000ms);
  std::vector<int> slots;
  for (int n = 0; n < 20; ++n) slots.push_back(n);
  EXPECT_EQ(run.drumSlots, slots);
  // The instrument answers at once: each request follows the last reply by the 100 ms wait (and
  // the time the reply takes on the wire).
  for (std::size_t n = 1; n < run.drumTimes.size(); ++n) {
    const auto gap = run.drumTimes[n] - run.drumTimes[n - 1];
    EXPECT_GE(gap, 100ms) << n;
    EXPECT_LE(gap, 300ms) << n;
  }
  const auto fetched = run.editor().bank({bank, rhythm});
  ASSERT_TRUE(fetched);
  // Each map was sent with its slot as this volume, so a map stored in the wrong slot shows here.
  for (int n : {0, 7, 19}) EXPECT_EQ(fetched->patch(n)->value({part, i(0), volume}), n) << n;
}

// The sound being played is fetched from the edit buffer (20 00) and goes back there whole; the
// sound of multi part 1 is another sound, at 30 00.
TEST(MicroQModuleRun, TheSoundBeingPlayedGoesBackToTheEditBuffer) {
  MicroQRun run;
  const auto& truss = *MicroQ::soundTruss();
  // Both sounds start from the same data and differ in name alone, so the name tells which
  // location was read or written.
  Bytes editBuffer = truss.core.initBodyData;
  truss.setName(editBuffer, "Edit Buffer");
  Bytes partOne = truss.core.initBodyData;
  truss.setName(partOne, "Part One");
  run.instrument = [&](const Bytes& m) -> std::vector<Bytes> {
    if (m == Bytes{0xF0, 0x3E, 0x10, 0x00, 0x00, 0x20, 0x00, 0xF7}) return {truss.fileData(editBuffer)};
    // Only whole dumps change the two bodies. An edit sent as parameter messages would leave the
    // old name in place and fail the checks below.
    if (m.size() == MicroQ::soundDumpCount && m[4] == 0x10) {
      const Bytes body(m.begin() + MicroQ::soundBodyStart, m.begin() + MicroQ::soundBodyStart + 383);
      if (m[5] == 0x20 && m[6] == 0x00) editBuffer = body;
      if (m[5] == 0x30 && m[6] == 0x00) partOne = body;
    }
    return {};
  };
  run.editor().fetch({patch});
  run.play(1000ms);
  ASSERT_EQ(run.editor().patch({patch})->name(), "Edit Buffer");

  // The name is changed in the editor first; the push then sends the whole sound, which must land
  // at 20 00 and leave 30 00 alone.
  run.editor().changePatch({patch}, PatchChange::nameChange({}, "Sent Whole"), false);
  run.editor().changePatch({patch}, PatchChange::push(), true);
  run.play(500ms);
  EXPECT_EQ(truss.getName(editBuffer), "Sent Whole");
  EXPECT_EQ(truss.getName(partOne), "Part One");

  // The other way round: a push of part 1 reaches 30 00, and the sound being played keeps the name
  // it got above.
  run.editor().changePatch({part, i(0)}, PatchChange::nameChange({}, "Part Sent"), false);
  run.editor().changePatch({part, i(0)}, PatchChange::push(), true);
  run.play(500ms);
  EXPECT_EQ(truss.getName(partOne), "Part Sent");
  EXPECT_EQ(truss.getName(editBuffer), "Sent Whole");
}

}  // namespace MicroQModuleTests
