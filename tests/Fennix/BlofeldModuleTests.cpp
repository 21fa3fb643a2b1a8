// The Blofeld module: its editor's paths, requests, what edits send, MIDI channels, slot and bank
// names, the sidebar, the backup, and the global and multi pages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BlofeldAllBanks.h"
#include "Fennix/Blofeld/Blofeld.h"
#include "Fennix/Blofeld/BlofeldPages.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/SentMessages.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace BlofeldModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
namespace Blofeld = Fennix::Blofeld;
using zv::testing::FakeEditor;
using zv::testing::SentMessages;

namespace {

// Both getters return references into the shared editor truss, so the tests here read one and the
// same object and must leave it unchanged.
const BasicEditorTruss& editorOf() { return *Blofeld::editorTruss(); }

/// The requests of a fetch, each as its bytes, and each wait as its milliseconds.
std::vector<std::pair<Bytes, int>> blofeldFetch(const SynthPath& path, const FakeEditor& editor) {
  // Requests and waits share one list so that their order can be checked: a request is stored with
  // -1 in place of a time, a wait with no bytes. Steps of another kind are dropped, and a path
  // that has no fetch gives an empty list. value_or returns the list by value, and the loop keeps
  // it alive until it ends.
  std::vector<std::pair<Bytes, int>> out;
  for (const auto& s : editorOf().fetchSteps(path, editor).value_or(FetchSteps{})) {
    // A wait is held in seconds. Adding 0.5 before the cast rounds it to the nearest millisecond,
    // so a product of 99.99 reads as 100 where a bare cast would cut it to 99.
    if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&s.kind)) out.emplace_back(r->message.bytes(), -1);
    else if (const auto* w = std::get_if<RxMidi::FetchCommand::Wait>(&s.kind))
      out.emplace_back(Bytes{}, static_cast<int>(w->seconds * 1000 + 0.5));
  }
  return out;
}

// Knows the trusses of the editor's paths but is given no patch. A test adds with setPatch just
// the patches its case depends on, and what it leaves out counts as not at hand.
FakeEditor blofeldEditor() {
  FakeEditor editor;
  editor.trusses = editorOf().sysexMap();
  return editor;
}

// An output that is missing throws, as there is no transform to refer to; the test then fails with
// the path in its message.
const MidiTransform& outputOf(const SynthPath& path) {
  for (const auto& [p, t] : editorOf().midiOuts()) {
    if (p == path) return t;
  }
  throw std::logic_error("no output " + path.stringPath());
}

// Builds an expected message from its parts: the three opening bytes, the head (device, dump type
// and address), the body, then a fixed 7F and the closing F7. The 7F does not depend on the body.
// With a head of four bytes a multi body of 416 becomes 3 + 4 + 416 + 2 = 425 bytes.
Bytes framed(std::initializer_list<std::uint8_t> head, const Bytes& body) {
  Bytes out{0xF0, 0x3E, 0x13};
  out.insert(out.end(), head.begin(), head.end());
  out.insert(out.end(), body.begin(), body.end());
  out.push_back(0x7F);
  out.push_back(0xF7);
  return out;
}

}  // namespace

TEST(BlofeldModule, EditorPathsAndTheRequestsOfEach) {
  // The backup and the Full Multi are composites of the other paths, kept apart from them.
  std::vector<SynthPath> paths{{global}, {voice}, {perf}, {perf, bank}};
  for (int n = 0; n < 16; ++n) paths.push_back({part, i(n)});
  for (int b = 0; b < 8; ++b) paths.push_back({bank, i(b)});
  // The comparison is of ordered lists, so the order counts as well as the content: four single
  // paths, then 16 parts, then 8 banks, 28 in all.
  EXPECT_EQ(editorOf().paths(), paths);
  ASSERT_EQ(editorOf().compositeMap().size(), 2u);
  EXPECT_EQ(editorOf().compositeMap().at({backup}), Blofeld::backupTruss());
  EXPECT_EQ(editorOf().compositeMap().at({extra, perf}), Blofeld::fullMultiTruss());
  EXPECT_EQ(editorOf().compositeFetchWaitInterval(), 100);
  EXPECT_EQ(editorOf().compositeSendWaitInterval(), 300);

  // Without global settings the device byte is 7F; with them, their device ID.
  const FakeEditor none = blofeldEditor();
  using Steps = std::vector<std::pair<Bytes, int>>;
  // The global request has nothing after its type byte 04. The others go on with a bank and a
  // slot: type 00 asks for a sound and 01 for a multi, 7F as the bank means the edit buffer, and
  // part 9 puts its own index 09 in the slot byte.
  EXPECT_EQ(blofeldFetch({global}, none), (Steps{{{0xF0, 0x3E, 0x13, 0x7F, 0x04, 0xF7}, -1}}));
  EXPECT_EQ(blofeldFetch({voice}, none), (Steps{{{0xF0, 0x3E, 0x13, 0x7F, 0x00, 0x7F, 0x00, 0xF7}, -1}}));
  EXPECT_EQ(blofeldFetch({perf}, none), (Steps{{{0xF0, 0x3E, 0x13, 0x7F, 0x01, 0x7F, 0x00, 0xF7}, -1}}));
  EXPECT_EQ(blofeldFetch({part, i(9)}, none), (Steps{{{0xF0, 0x3E, 0x13, 0x7F, 0x00, 0x7F, 0x09, 0xF7}, -1}}));
  // Device ID 0 is a real setting and must not be taken for a missing one: the fourth byte has to
  // become 00, not fall back to 7F.
  FakeEditor zero = blofeldEditor();
  zero.setPatch({global}, SynthPathInts{{{deviceId}, 0}});
  EXPECT_EQ(blofeldFetch({voice}, zero), (Steps{{{0xF0, 0x3E, 0x13, 0x00, 0x00, 0x7F, 0x00, 0xF7}, -1}}));

  // Each slot gives two steps, its request at 2 * s and the wait after it at 2 * s + 1, so 128
  // slots make 256 steps. Slot 127 is at 254 and 255, which means that the last request is
  // followed by a wait too. Unlike the edit buffer requests, these carry a 7F before the F7.
  const auto sounds = blofeldFetch({bank, i(2)}, zero);
  ASSERT_EQ(sounds.size(), 256u);
  for (int s : {0, 1, 127}) {
    EXPECT_EQ(sounds[2 * s].first, (Bytes{0xF0, 0x3E, 0x13, 0x00, 0x00, 0x02, static_cast<std::uint8_t>(s), 0x7F, 0xF7})) << s;
    EXPECT_EQ(sounds[2 * s + 1].second, 100) << s;
  }
  // The multis are laid out in the same pairs, with type 01 and bank 00, so the request for slot 5
  // is step 10.
  const auto multis = blofeldFetch({perf, bank}, zero);
  ASSERT_EQ(multis.size(), 256u);
  EXPECT_EQ(multis[2 * 5].first, (Bytes{0xF0, 0x3E, 0x13, 0x00, 0x01, 0x00, 0x05, 0x7F, 0xF7}));
}

TEST(BlofeldModule, WhatEditsSend) {
  FakeEditor editor = blofeldEditor();
  // Device 3 puts 03 in the fourth byte of every message expected below. An output that passed
  // over the editor's global settings would send 7F there and fail.
  editor.setPatch({global}, SynthPathInts{{{deviceId}, 3}});
  // This local hides the path key of the same name for the rest of the test, which is why the
  // paths below spell out sp::global.
  const auto& global = *Blofeld::globalTruss();
  Bytes settings = global.core.initBodyData;
  // The output is handed the change together with the body as it stands after the edit, so the 90
  // has to be in the body before the call; the expected message is framed from that same body.
  global.setValue(settings, {contrast}, 90);
  // Any global edit: the whole settings in the form with two address bytes, then 10 ms.
  EXPECT_EQ(zv::testing::sentMessages(outputOf({sp::global}), PatchChange::paramsChange(SynthPathInts{{{contrast}, 90}}), settings, global,
                                      editor),
            (SentMessages{{framed({0x03, 0x14, 0x00, 0x00}, settings), 10}}));
  // std::get throws when the output is of another kind, so this line also checks that the output
  // is a Single.
  EXPECT_EQ(std::get<MidiTransform::Single>(outputOf({sp::global}).kind).throttle, 400);

  // Any multi edit or rename: the whole multi to its edit buffer.
  const auto& multi = *Blofeld::multiTruss();
  // The body is never edited here, although the changes below name tempo 3 and the name Live. That
  // both give this same message shows that it is built from the body and not from the change.
  const Bytes m = multi.core.initBodyData;
  const SentMessages whole{{framed({0x03, 0x11, 0x7F, 0x00}, m), 10}};
  EXPECT_EQ(zv::testing::sentMessages(outputOf({perf}), PatchChange::paramsChange(SynthPathInts{{{tempo}, 3}}), m, multi, editor), whole);
  EXPECT_EQ(zv::testing::sentMessages(outputOf({perf}), PatchChange::nameChange({}, "Live"), m, multi, editor), whole);
  EXPECT_EQ(std::get<MidiTransform::Single>(outputOf({perf}).kind).throttle, 400);

  // A changed slot of a bank: its own dump, then 200 ms.
  const Bytes sound = Blofeld::soundTruss()->core.initBodyData;
  // The change names slot 5 with a null patch, so the bytes that go out come from the bank body.
  // The address is type 10, bank 03 and slot 05, each index written as it is.
  const BankBody sounds(128, sound);
  EXPECT_EQ(zv::testing::sentMessages(outputOf({bank, i(3)}), BankChange::patchChange({{5, nullptr}}), sounds, editor),
            (SentMessages{{framed({0x03, 0x10, 0x03, 0x05}, sound), 200}}));
  // There is a single multi bank, so its bank byte is 00 and the slot alone tells the dumps apart.
  const BankBody multis(128, m);
  EXPECT_EQ(zv::testing::sentMessages(outputOf({perf, bank}), BankChange::patchChange({{7, nullptr}}), multis, editor),
            (SentMessages{{framed({0x03, 0x11, 0x00, 0x07}, m), 200}}));

  // The sound of part 6 is addressed at location 05.
  const auto sent = zv::testing::sentMessages(outputOf({part, i(5)}), PatchChange::paramsChange(SynthPathInts{{{osc, i(0), octave}, 40}}),
                                              sound, *Blofeld::soundTruss(), editor);
  ASSERT_EQ(sent.size(), 1u);
  // Just the address is compared here: the opening bytes, device 03, type 20 and location 05. The
  // bytes that name the parameter and its value follow after these six.
  EXPECT_EQ(Bytes(sent[0].first.begin(), sent[0].first.begin() + 6), (Bytes{0xF0, 0x3E, 0x13, 0x03, 0x20, 0x05}));
}

TEST(BlofeldModule, ChannelsSlotNamesAndBankNames) {
  // In each case p is the channel stored in part 7, g the global channel, and channel the expected
  // result counted from 0. A p of 0 follows the global channel, so g = 5 gives 4. A p from 2 to 17
  // is a channel of its own, less 2, so 17 gives 15 whatever g says. Omni (1) and the out-of-range
  // 126 give 0.
  struct Case {
    int p;
    std::optional<int> g;
    int channel;
  };
  // g absent: no global settings at hand.
  for (const Case& c : std::vector<Case>{{0, 0, 0},
                                         {0, 5, 4},
                                         {1, std::nullopt, 0},
                                         {1, 9, 0},
                                         {2, std::nullopt, 0},
                                         {17, std::nullopt, 15},
                                         {17, 3, 15},
                                         {126, std::nullopt, 0}}) {
    // Each case needs a new editor: global settings left over from the case before would be found
    // by a case whose g is absent.
    FakeEditor editor = blofeldEditor();
    editor.setPatch({perf}, SynthPathInts{{{part, i(6), sp::channel}, c.p}});
    if (c.g) editor.setPatch({global}, SynthPathInts{{{sp::channel}, *c.g}});
    EXPECT_EQ(editorOf().channel({part, i(6)}, editor, 0), c.channel) << c.p << " " << c.g.value_or(-1);
  }
  FakeEditor editor = blofeldEditor();
  // The single voice has no channel of its own and takes the global one, 16, which counted from 0
  // is 15.
  editor.setPatch({global}, SynthPathInts{{{sp::channel}, 16}});
  EXPECT_EQ(editorOf().channel({voice}, editor, 0), 15);

  // The slot comes first and the bank second, both counted from 0: slot 0 of bank 7 is H1. A bank
  // past H shows a question mark in place of its letter and still keeps the slot number.
  EXPECT_EQ(Blofeld::slotName(0, 7), "H1");
  EXPECT_EQ(Blofeld::slotName(127, 0), "A128");
  EXPECT_EQ(Blofeld::slotName(3, 8), "?4");
  const auto& slots = editorOf().slotTransforms();
  // get_if gives null for a slot transform of another kind, so the pointer is checked before its
  // function is called. That function takes just the slot; the bank letter C is already fixed in
  // it.
  const auto* user = std::get_if<MemSlot::Transform::User>(&slots.at({bank, i(2)}).kind);
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->fn(0), "C1");

  // The multi needs the names of every sound bank, so all eight outputs hang on the perf path.
  // Output b reads bank b and publishes its names at patch/name/b, which is where the Sound list
  // of the multi page looks for them.
  ASSERT_EQ(editorOf().extraParamOuts().size(), 8u);
  for (int b = 0; b < 8; ++b) {
    EXPECT_EQ(editorOf().extraParamOuts()[b].first, (SynthPath{perf}));
    const auto* names = std::get_if<ParamOutTransform::BankNames>(&editorOf().extraParamOuts()[b].second.kind);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->bank, (SynthPath{bank, i(b)}));
    EXPECT_EQ(names->param, (SynthPath{patch, name, i(b)}));
  }
}

TEST(BlofeldModule, SidebarFoldersAndColours) {
  const auto& m = *Blofeld::moduleTruss();
  EXPECT_EQ(m.productId(), "fennix.blofeld");
  EXPECT_EQ(m.model(), "Blofeld");
  // The whole sidebar is flattened into one string, each section as its title in brackets and each
  // item as title@path. A single comparison then catches a wrong title, path or order, and a
  // section without a title reads as empty brackets.
  std::string sidebar;
  for (const auto& section : m.sections()) {
    sidebar += "[" + section.title().value_or("") + "]";
    for (const auto& item : section.items()) sidebar += " " + item.title + "@" + item.path.stringPath();
  }
  std::string expected = "[] Global@/global Temp Voice@/voice[Multi Mode] Full Multi@/extra/perf Multi@/perf";
  // Titles count from 1 and paths from 0, so Part 16 leads to /part/15.
  for (int n = 0; n < 16; ++n) expected += " Part " + std::to_string(n + 1) + "@/part/" + std::to_string(n);
  expected += "[Banks]";
  for (int b = 0; b < 8; ++b) expected += " Bank " + std::string(1, static_cast<char>('A' + b)) + "@/bank/" + std::to_string(b);
  expected += " Multi Bank@/perf/bank[Backup] Backup@/backup";
  EXPECT_EQ(sidebar, expected);
  EXPECT_TRUE(std::holds_alternative<ModuleTrussSection::Backup>(m.sections().back().kind));
  EXPECT_EQ(m.colorGuide(), (std::vector<std::string>{"#3975d7", "#e49031", "#e43190", "#34f190"}));
  // The lookup answers with nothing for a key the map lacks and leaves it to directory() to settle
  // the folder. This is how a path with an index, such as part/3, is tested as well as a plain
  // one.
  const auto folder = [&m](const SynthPath& path) {
    return path.directory([&m](const SynthPath& key) -> std::optional<std::string> {
      const auto found = m.dirMap()->find(key);
      return found == m.dirMap()->end() ? std::nullopt : std::optional<std::string>(found->second);
    });
  };
  // The folder is spelled without a space, unlike the sidebar's section title Multi Mode; the two
  // strings are separate and must not be made to match.
  EXPECT_EQ(folder({perf}), "MultiMode");
  EXPECT_EQ(folder({perf, bank}), "Multi Banks");
  EXPECT_EQ(folder({part, i(3)}), "Patches");
  EXPECT_EQ(folder({bank, i(3)}), "Voice Banks");
}

TEST(BlofeldModule, BackupOfGlobalEightSoundBanksAndTheMultiBank) {
  const auto& backup = *Blofeld::backupTruss();
  EXPECT_EQ(backup.core.displayId, "Blofeld.backup");
  // The size is the sum of the dumps: 80 for the global settings, 1,024 sounds of 392 bytes
  // (401,408) and 128 multis of 425 (54,400).
  EXPECT_EQ(backup.core.fileDataCount, 455888);
  EXPECT_TRUE(backup.isValidSize(455888));
  EXPECT_FALSE(backup.isValidSize(455887));

  // 1,024 seeded sounds, each named after its bank and slot, and a multi bank.
  const auto seeded = zv::testing::seeded(201);
  const auto& sound = *Blofeld::soundTruss();
  // The empty body already holds an entry for each member, so the banks below go in with
  // insert_or_assign; a plain insert would keep the initial bank. The global settings and the
  // multis stay at their initial values.
  BackupTruss::Body body = backup.createEmptyBodyData();
  for (int b = 0; b < 8; ++b) {
    SysexBodyData::Bank slots;
    for (int s = 0; s < 128; ++s) {
      Bytes one = sound.core.initBodyData;
      // Data bytes inside a sysex message must stay below 128, hence the bound. The name is set
      // after these bytes so that none of them can land on it.
      for (int k : {1, 8, 57, 200, 311}) one[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(seeded(128));
      sound.setName(one, Blofeld::slotName(s, b));
      slots.push_back(SysexBodyData::single(one));
    }
    body.insert_or_assign(SynthPath{bank, i(b)}, SysexBodyData::bank(slots));
  }
  const Bytes file = backup.fileData(body);
  ASSERT_EQ(file.size(), 455888u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 1u + 8u * 128u + 128u);
  // Byte 4 is the dump type: 14 for the global settings, 10 for a sound and 11 for a multi. The
  // global dump comes first.
  EXPECT_EQ(messages[0].bytes()[4], 0x14);
  for (int b = 0; b < 8; ++b) {
    // Message 0 is the global dump, so bank b starts at 1 + 128 * b, which is 897 for the last
    // bank. The three bytes compared are type, bank and slot.
    const auto& first = messages[static_cast<std::size_t>(1 + 128 * b)].bytes();
    EXPECT_EQ(Bytes(first.begin() + 4, first.begin() + 7), (Bytes{0x10, static_cast<std::uint8_t>(b), 0x00})) << b;
  }
  const auto& lastMulti = messages.back().bytes();
  EXPECT_EQ(Bytes(lastMulti.begin() + 4, lastMulti.begin() + 7), (Bytes{0x11, 0x00, 0x7F}));
  // The file is read and written again, then the body is compared as well: the first check alone
  // would not show a value that reading had changed and writing had changed back.
  EXPECT_EQ(backup.fileData(backup.bodyData(file)), file);
  EXPECT_EQ(backup.bodyData(file), body);

  // A global dump alone: every bank as it starts. A sound to the edit buffer belongs to no bank.
  Bytes some = Blofeld::globalTruss()->fileData(Blofeld::globalTruss()->core.initBodyData);
  const Bytes edited = sound.fileData(sound.core.initBodyData);
  some.insert(some.end(), edited.begin(), edited.end());
  const auto read = backup.bodyData(some);
  // A file with a global dump in it is filled up to a whole backup with initial banks. The sound
  // adds nothing, because its address is the edit buffer and not one of the banks.
  EXPECT_EQ(read, backup.createEmptyBodyData());
  EXPECT_FALSE(Blofeld::backupPath(edited));
  // The opening bytes are enough to find the path: type 10 with bank byte 06 gives bank 6,
  // although this message has no body and no F7. The six-byte message after it names no path, even
  // with the global type 14 in it.
  EXPECT_EQ(Blofeld::backupPath(Bytes{0xF0, 0x3E, 0x13, 0x00, 0x10, 0x06, 0x01}), (SynthPath{bank, i(6)}));
  EXPECT_FALSE(Blofeld::backupPath(Bytes{0xF0, 0x3E, 0x13, 0x00, 0x14, 0xF7}));
}

// A file of the eight sound banks alone opens as a backup of those banks: the global settings and
// the multis, which it does not hold, are left out, so nothing is written or sent for them.
TEST(BlofeldModule, AFileOfTheSoundBanksAloneIsABackupOfThoseBanks) {
  const auto& backup = *Blofeld::backupTruss();
  const auto banks = BlofeldAllBanks::namedSounds(91);
  const Bytes file = BlofeldAllBanks::asSent(banks);
  // 8 banks of 128 sounds at 392 bytes each come to 401,408 bytes, a second size that is accepted
  // beside that of the whole backup.
  EXPECT_TRUE(backup.isValidSize(401408));
  EXPECT_TRUE(backup.isValidFileData(file));
  const BackupTruss::Body body = backup.bodyData(file);
  // Here the members that are missing are not filled in, unlike with the file that holds a global
  // dump: the body has the eight banks and no other key.
  ASSERT_EQ(body.size(), 8u);
  for (int b = 0; b < 8; ++b) {
    const auto* slots = body.at({bank, i(b)}).get<SysexBodyData::Bank>();
    ASSERT_TRUE(slots) << b;
    ASSERT_EQ(slots->size(), 128u);
    for (int s : {0, 127}) EXPECT_EQ((*slots)[static_cast<std::size_t>(s)], SysexBodyData::single(banks[b][s])) << b << " " << s;
  }
  EXPECT_FALSE(body.contains({global}));
  EXPECT_FALSE(body.contains({perf, bank}));
  // Written, it is the eight banks as the program writes them, and reads back the same.
  const Bytes written = backup.fileData(body);
  ASSERT_EQ(written.size(), 401408u);
  const auto messages = SysexParser::midiMessages(written);
  ASSERT_EQ(messages.size(), 1024u);
  for (const auto& m : messages) EXPECT_EQ(m.bytes()[4], 0x10);
  EXPECT_EQ(backup.bodyData(written), body);

  // Of that size, only the eight banks; of the whole backup's size, only the instrument's dumps.
  Bytes twice = file;
  // The seventh message starts at 392 * 6, and its slot byte is 6 further on. With the slots in
  // order, a 5 there names slot 5 twice and leaves slot 6 out, while the file keeps its right
  // size.
  twice[392 * 6 + 6] = 5;
  EXPECT_FALSE(backup.isValidFileData(twice));
  EXPECT_FALSE(backup.isValidFileData(Bytes(401408, 0)));
  EXPECT_FALSE(backup.isValidFileData(Bytes(455888, 0)));
  // A file that may be opened is not yet a finished fetch: a fetch also has to bring in the global
  // settings and the multis before it counts as complete.
  EXPECT_FALSE(backup.isCompleteFetch(file));
}

TEST(BlofeldPages, GlobalAndMultiPages) {
  const auto& global = Blofeld::globalController();
  EXPECT_EQ(builderIds(global), (Strings{"device", "tune", "ctrl"}));
  EXPECT_EQ(fields(global).color, 1);
  EXPECT_EQ(rowsOf(builder(global, "tune")),
            (std::vector<Strings>{{"Master Tune@_tune", "Transpose@_transpose", "Clock@_clock", "Velo Curve@_velo_curve"}}));

  const auto* multi = Blofeld::multiController().pagedFields();
  ASSERT_NE(multi, nullptr);
  EXPECT_EQ(multi->builders[0].get<PatchControllerBuilder::Panel>()->items[0].items[0].get<PatchControllerPanelItem::Switcher>()->options,
            (Strings{"Main 1–8", "Main 9–16", "Receive"}));
  ASSERT_EQ(multi->pages.count(), 3u);
  // "Main 9–16": column 3 edits part 10, and its mute switch reads 11.
  const auto& main = *multi->pages.page(1);
  const auto& columns = *fields(main).builders[0].get<PatchControllerBuilder::Children>();
  EXPECT_EQ(columns.count, 8);
  // The index from above and the column's place make the part: with eight columns to a page, page
  // 1 and place 2 give 8 * 1 + 2 = 10.
  const int index = columns.childIndex(1, 2);
  EXPECT_EQ(index, 10);
  const auto& column = *columns.child;
  EXPECT_EQ(fields(column).prefix->path(index), (SynthPath{part, i(10)}));
  EXPECT_EQ(onIndex(column, index), (Strings{"setCtrlLabel(_mute, 11)"}));
  // Both states are checked because a dimmed column has to light up again: the change is sent with
  // false when mute goes back to 0, not just with true when it is set.
  EXPECT_EQ(onStateText(column, replaced({{{part, i(10), mute}, 1}}, SynthPath{part, i(10)}, 10))[0], "dimPanel(true, -, -)");
  EXPECT_EQ(onStateText(column, replaced({{{part, i(10), mute}, 0}}, SynthPath{part, i(10)}, 10))[0], "dimPanel(false, -, -)");
  // The Sound list follows the bank: bank C lists the names published for bank C.
  EXPECT_TRUE(contains(onStateText(column, replaced({{{part, i(10), bank}, 2}}, SynthPath{part, i(10)}, 10)),
                       "configCtrl(_sound, full _patch_name_2)"));

  const auto& receive = *multi->pages.page(2);
  // All 16 parts fit on this page, so the index is the part itself and its label is one more:
  // index 15 shows 16.
  const auto& receivers = *fields(receive).builders[0].get<PatchControllerBuilder::Children>();
  EXPECT_EQ(receivers.count, 16);
  EXPECT_EQ(onIndex(*receivers.child, 15), (Strings{"setCtrlLabel(_part, 16)"}));
  const auto rows = rowsOf(builder(*receivers.child, ""));
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[0], (Strings{"?#_part"}));
  EXPECT_EQ(rows[9], (Strings{"Pgm Ch@_pgmChange"}));
}

}  // namespace BlofeldModuleTests
