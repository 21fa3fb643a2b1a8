// The Virus A as a module: what its editor keeps at which path, how each path is asked for and
// sent, the channels and slot names, the backup, the multi page and the sidebar.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <variant>
#include <vector>

#include "Access/Virus.h"
#include "Access/VirusA/VirusA.h"
#include "Access/VirusC/VirusC.h"
#include "Fixtures/AttrChangeText.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/FetchStepText.h"
#include "Fixtures/ParmText.h"
#include "Fixtures/SentMessages.h"
#include "Omberly/PageEffectsFixture.h"
#include "VirusTestData.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Manufacturer.h"

// Names of this file stay its own where test files are compiled together.
namespace VirusAModuleTests {

using namespace zv;
using namespace zv::sp;
namespace VA = Access::VirusA;
using zv::testing::FakeEditor;
using Strings = std::vector<std::string>;

namespace {

const BasicEditorTruss& editorTruss() { return *VA::virusAEditorTruss(); }

SynthPath p(std::string_view text) { return SynthPath::parsePath(text); }

// The same seed gives the same body, so a sent voice can be compared with its source, and
// different seeds tell slots apart. The backup test makes global and multi bodies with it too,
// since their dumps have the same size.
Bytes seeded(std::uint32_t seed) { return VirusTestData::seededSevenBit(VA::voiceBodyCount, seed); }

// Bytes 6 to 8 of a dump are the command, the bank and the slot, as in "10 02 07" for slot 7 of
// bank 2. The message needs at least nine bytes.
std::string commandOf(const Bytes& message) { return hexString(Bytes(message.begin() + 6, message.begin() + 9)); }

// Holds the editor's own trusses but no patch yet; a test that needs a stored channel sets one.
FakeEditor liveEditor() {
  FakeEditor editor;
  editor.trusses = editorTruss().sysexMap();
  return editor;
}

}  // namespace

TEST(VirusAModule, EditorMapFetchesAndOutputs) {
  Strings paths;
  for (const auto& path : editorTruss().paths()) paths.push_back(path.stringPath());
  // The list is compared in order: six fixed paths, then the 16 parts, 22 together.
  Strings expected{"/global", "/patch", "/multi", "/multi/bank", "/bank/0", "/bank/1"};
  for (int n = 0; n < 16; ++n) expected.push_back("/part/" + std::to_string(n));
  EXPECT_EQ(paths, expected);
  // The two made of other trusses complete the 24.
  EXPECT_EQ(editorTruss().compositeMap().size(), 2u);
  EXPECT_TRUE(editorTruss().compositeMap().contains(p("extra/perf")));
  EXPECT_TRUE(editorTruss().compositeMap().contains(p("backup")));
  EXPECT_EQ(editorTruss().core().trussMap().size(), 24u);
  const auto& map = editorTruss().core().trussMap();
  // The map holds shared pointers, so equality here means the same truss object: a change to the
  // voice truss reaches the single and the parts alike.
  EXPECT_EQ(map.at(p("part/0")), map.at(p("patch")));
  EXPECT_EQ(map.at(p("part/15")), VA::virusAVoiceTruss());
  EXPECT_EQ(map.at(p("bank/0")), map.at(p("bank/1")));
  EXPECT_EQ(map.at(p("multi/bank")), VA::virusAMultiBankTruss());
  EXPECT_EQ(map.at(p("backup"))->displayId(), "Virus A.backup");
  // 385 dumps of 267 bytes: one of the global settings and 128 for each of three banks.
  EXPECT_EQ(map.at(p("backup"))->fileDataCount(), 102795);
  EXPECT_EQ(map.at(p("extra/perf"))->displayId(), "Full Multi");

  struct Fetch {
    std::string_view path;
    std::string step;
  };
  // The number after the equals sign is the length of the answer: 267 for one dump and 128 * 267 =
  // 34176 for a bank. Banks count from 1 in a request, so bank/0 asks for 01. A part uses the
  // single's command with its own number, 0F for part 15, where the edit buffer has 40.
  const Fetch fetches[] = {
      {"global", "request F0 00 20 33 01 10 35 F7 =267"},        {"patch", "request F0 00 20 33 01 10 30 00 40 F7 =267"},
      {"multi", "request F0 00 20 33 01 10 31 00 00 F7 =267"},   {"multi/bank", "request F0 00 20 33 01 10 33 01 F7 =34176"},
      {"bank/0", "request F0 00 20 33 01 10 32 01 F7 =34176"},   {"bank/1", "request F0 00 20 33 01 10 32 02 F7 =34176"},
      {"part/15", "request F0 00 20 33 01 10 30 00 0F F7 =267"}, {"part/0", "request F0 00 20 33 01 10 30 00 00 F7 =267"},
  };
  // No global patch is set here, and the device in the requests is then 10.
  const FakeEditor editor = liveEditor();
  for (const auto& f : fetches) {
    const auto steps = editorTruss().fetchSteps(p(f.path), editor);
    ASSERT_TRUE(steps) << f.path;
    ASSERT_EQ(steps->size(), 1u) << f.path;
    EXPECT_EQ(zv::testing::fetchStepText(steps->front()), f.step) << f.path;
  }
  EXPECT_EQ(editorTruss().compositeFetchWaitInterval(), 300);
  EXPECT_EQ(editorTruss().compositeSendWaitInterval(), 300);

  Strings outs;
  for (const auto& [path, transform] : editorTruss().midiOuts()) outs.push_back(path.stringPath());
  // The outputs come in the order of the paths. The steps below count on it: index 1 is patch, 5
  // is bank/1, and 9 is part/3, after the six fixed ones and three parts.
  Strings expectedOuts{"/global", "/patch", "/multi", "/multi/bank", "/bank/0", "/bank/1"};
  for (int n = 0; n < 16; ++n) expectedOuts.push_back("/part/" + std::to_string(n));
  EXPECT_EQ(outs, expectedOuts);

  // A slot of bank B goes as its dump to bank 2; a replaced bank as 128 of them.
  const auto& bankB = editorTruss().midiOuts()[5].second;
  BankBody voices;
  for (int k = 0; k < 128; ++k) voices.push_back(seeded(static_cast<std::uint32_t>(k)));
  // The change names slot 7 with no patch of its own; what goes out is taken from voices. There
  // slot k has seed k, so a dump of another slot would not match voices[7].
  const auto slot = zv::testing::sentMessages(bankB, BankChange::patchChange({{7, nullptr}}), voices, editor);
  ASSERT_EQ(slot.size(), 1u);
  EXPECT_EQ(commandOf(slot[0].first), "10 02 07");
  EXPECT_EQ(slot[0].second, 10);
  EXPECT_EQ(VA::virusAVoiceTruss()->bodyData(slot[0].first), voices[7]);
  // The single and the parts send to their own edit buffers.
  const Parm cutoff = *VA::virusAVoiceTruss()->parm(p("filter/0/cutoff"));
  for (const auto& [index, part] : {std::pair{std::size_t{1}, "40"}, std::pair{std::size_t{9}, "03"}}) {
    // In the expected text 40 is the single's edit buffer and 03 the part, 28 is the cutoff's
    // number and 09 the new value.
    const auto sent = zv::testing::sentMessages(editorTruss().midiOuts()[index].second,
                                                PatchChange::paramsChange(SynthPathInts{{cutoff.path, 9}}), seeded(1),
                                                *VA::virusAVoiceTruss(), editor);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(hexString(sent[0].first), std::string("F0 00 20 33 01 10 70 ") + part + " 28 09 F7");
  }

  FakeEditor channels = liveEditor();
  channels.setPatch({global}, SynthPathInts{{{channel}, 4}});
  channels.setPatch({multi}, SynthPathInts{{p("part/3/channel"), 11}});
  // The single takes the channel of the global settings, and a part takes that of its own entry in
  // the multi. For the multi the number passed in comes back. The other two calls pass 0, so their
  // 4 and 11 must come from the patches.
  EXPECT_EQ(editorTruss().channel(p("patch"), channels, 0), 4);
  EXPECT_EQ(editorTruss().channel(p("multi"), channels, 6), 6);
  EXPECT_EQ(editorTruss().channel(p("part/3"), channels, 0), 11);
}

TEST(VirusAModule, SlotAndBankNames) {
  const auto& slots = editorTruss().slotTransforms();
  // Slots count from 0 after the bank's letter, so the last of bank B is B127. The multi bank has
  // no letter, and the presets go on with C and D.
  EXPECT_EQ(slots.at(p("bank/0")).slot(5), "A5");
  EXPECT_EQ(slots.at(p("bank/1")).slot(127), "B127");
  EXPECT_EQ(slots.at(p("multi/bank")).slot(3), "3");
  const auto& presetD = slots.at(p("preset/1"));
  EXPECT_EQ(presetD.slot(0), "D0");
  // get_if gives null unless the transform is a preset, hence the check before its names are read.
  const auto* preset = std::get_if<MemSlot::Transform::Preset>(&presetD.kind);
  ASSERT_TRUE(preset);
  ASSERT_EQ(preset->names.size(), 128u);
  EXPECT_EQ(preset->names[0], (*VA::virusAPresetNames()[1])[0]);
  EXPECT_EQ(slots.at(p("preset/0")).slot(12), "C12");
  // The stand-in names fit the instrument's ten characters.
  for (const auto& list : VA::virusAPresetNames()) {
    ASSERT_TRUE(list);
    for (const auto& name : *list) EXPECT_LE(name.size(), 10u) << name;
  }

  // Bank A's names reach the multi's parts at patch/name/0, bank B's at patch/name/1.
  const auto& outs = editorTruss().extraParamOuts();
  ASSERT_EQ(outs.size(), 2u);
  // Three numbers must agree for entry n: its place in the list, the bank it reads and the last
  // step of patch/name/n. The part page points its program control at that path.
  for (std::size_t n = 0; n < 2; ++n) {
    EXPECT_EQ(outs[n].first, p("multi"));
    const auto* names = std::get_if<ParamOutTransform::BankNames>(&outs[n].second.kind);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->bank, (SynthPath{bank, i(static_cast<std::int64_t>(n))}));
    EXPECT_EQ(names->param, (SynthPath{patch, name, i(static_cast<std::int64_t>(n))}));
    // One name that differs from the rest, at index 3, shows that the number in the text is the
    // slot.
    std::vector<std::string> list(128, "Init");
    list[3] = "Pad";
    EXPECT_EQ(zv::testing::shown(bankNamesParm(list, names->nameBlock, nullptr).span, 3), "3: Pad");
  }
}

TEST(VirusAModule, BackupWritesAndReadsEachDumpWhereItBelongs) {
  // A body may hold just some of the backup's paths: the global settings alone give one dump.
  EXPECT_EQ(VA::virusABBackupToMidi({{p("global"), SysexBodyData::single(seeded(1))}}).size(), 1u);
  const auto global = VA::virusABBackupToMidi({{p("global"), SysexBodyData::single(seeded(1))}}).at(0).bytes();
  EXPECT_EQ(global.size(), 267u);
  EXPECT_EQ(hexString(Bytes(global.begin(), global.begin() + 9)), "F0 00 20 33 01 10 12 01 66");

  std::vector<SysexBodyData> bankB;
  for (int k = 0; k < 128; ++k) bankB.push_back(SysexBodyData::single(seeded(static_cast<std::uint32_t>(k))));
  const auto onlyB = VA::virusABBackupToMidi({{p("bank/1"), SysexBodyData::bank(bankB)}});
  ASSERT_EQ(onlyB.size(), 128u);
  // Byte 8 is the slot, so this checks that the 128 dumps leave in slot order, 00 to 7F.
  for (int k = 0; k < 128; ++k) EXPECT_EQ(onlyB[static_cast<std::size_t>(k)].bytes()[8], k);
  EXPECT_EQ(commandOf(onlyB.front().bytes()), "10 02 00");
  EXPECT_EQ(commandOf(onlyB.back().bytes()), "10 02 7F");

  struct Read {
    std::uint8_t command, bank;
    std::optional<SynthPath> path;
  };
  // Command and bank together decide where a dump belongs. Bank 3 of the singles and bank 0 of the
  // multis have no place in the backup, and 30 is the command of a request. For the global
  // settings another bank byte is accepted: 7F here, though 01 is what gets written.
  for (const Read& r :
       {Read{0x10, 0x02, p("bank/1")}, Read{0x10, 0x01, p("bank/0")}, Read{0x10, 0x03, std::nullopt}, Read{0x11, 0x01, p("multi/bank")},
        Read{0x11, 0x00, std::nullopt}, Read{0x12, 0x7F, p("global")}, Read{0x30, 0x00, std::nullopt}}) {
    const Bytes message = joinedBytes(Access::virusSyx(ByteTransform::const_({r.command, r.bank, 0x05})).call(seeded(2), nullptr));
    EXPECT_EQ(VA::virusABBackupPathForData(message), r.path) << hexString(Bytes(message.begin() + 6, message.begin() + 8));
  }
  // The command is 12, that of the global settings, but the message ends at byte 7, where the bank
  // would be, so it has no path.
  EXPECT_EQ(VA::virusABBackupPathForData(Bytes{0xF0, 0x00, 0x20, 0x33, 0x01, 0x10, 0x12, 0xF7}), std::nullopt);

  // A whole backup: 1 + 128 + 128 + 128 dumps, read back as written.
  const auto& backup = *std::dynamic_pointer_cast<const BackupTruss>(editorTruss().core().trussMap().at(p("backup")));
  // Seeds from 500 and from 900 keep these banks apart from bank B, which has 0 to 127, so a dump
  // put in the wrong bank is noticed.
  std::vector<SysexBodyData> bankA, multis;
  for (int k = 0; k < 128; ++k) {
    bankA.push_back(SysexBodyData::single(seeded(static_cast<std::uint32_t>(500 + k))));
    multis.push_back(SysexBodyData::single(seeded(static_cast<std::uint32_t>(900 + k))));
  }
  const BackupTruss::Body whole{{p("global"), SysexBodyData::single(seeded(3))},
                                {p("bank/0"), SysexBodyData::bank(bankA)},
                                {p("bank/1"), SysexBodyData::bank(bankB)},
                                {p("multi/bank"), SysexBodyData::bank(multis)}};
  const auto messages = backup.toMidiFn.call(whole, nullptr);
  EXPECT_EQ(messages.size(), 385u);
  const Bytes file = joinedBytes(messages);
  EXPECT_EQ(file.size(), 102795u);
  EXPECT_TRUE(backup.isValidFileData(file));
  // The file is read into a body and written again; equal bytes mean that no dump was lost,
  // changed or moved on the way.
  EXPECT_EQ(backup.fileData(backup.bodyData(file)), file);
  // One slot is also looked up directly, since reading and writing could misplace it in the same
  // way and still agree. The asterisks make this compare the bytes, not the pointers.
  EXPECT_EQ(*backup.bodyData(file).at(p("bank/1")).get<SysexBodyData::Bank>()->at(9).get<Bytes>(), *bankB[9].get<Bytes>());
}

TEST(VirusAModule, MultiPage) {
  const auto& page = VA::virusAMultiController();
  const auto* paged = page.get<PatchController::Paged>();
  ASSERT_TRUE(paged);
  const auto* switcher = paged->builders.at(0).get<PatchControllerBuilder::Panel>();
  ASSERT_TRUE(switcher);
  const auto* item = switcher->items.at(0).items.at(0).get<PatchControllerPanelItem::Switcher>();
  ASSERT_TRUE(item);
  EXPECT_EQ(item->options, (Strings{"Parts 1\u20138", "Parts 9\u201316"}));
  const auto* map = paged->pages.get<PatchControllerPageSetup::Map>();
  ASSERT_TRUE(map);
  EXPECT_EQ(map->keys, (std::vector<SynthPath>{p("part/0"), p("part/1")}));
  // Both keys lead to the same page object; the columns work out from the page number which parts
  // they show.
  EXPECT_EQ(paged->pages.page(1).get(), paged->pages.page(0).get());

  // Page 1's columns are parts 8-15, titled Part 9 to Part 16.
  const auto* row = VA::virusAMultiPartsRow().get<PatchController::Patch>();
  ASSERT_TRUE(row);
  const auto* columns = row->builders.at(0).get<PatchControllerBuilder::Children>();
  ASSERT_TRUE(columns);
  EXPECT_EQ(columns->count, 8);
  const auto& part = VA::virusAMultiPartController();
  for (int c : {0, 7}) {
    // The index is page * 8 + column: page 1 begins at 8 and ends at 15, while page 0 gives the
    // column itself, as the check after the loop shows with 3.
    const int index = columns->childIndex(1, c);
    EXPECT_EQ(index, 8 + c);
    // Indexes count from 0 and titles from 1, so index 8 is titled Part 9. Other changes made for
    // the index do not fail this check.
    EXPECT_TRUE(PageEffects::contains(PageEffects::onIndex(part, index), zv::testing::describe(PatchControllerAttrChange::setCtrlLabel(
                                                                             p("on"), "Part " + std::to_string(index + 1)))));
  }
  EXPECT_EQ(columns->childIndex(0, 3), 3);

  // Part 3 off dims its own column, nothing else.
  EXPECT_EQ(PageEffects::onStateText(part, PageEffects::replaced({{p("part/3/on"), 0}, {p("part/3/bank"), 0}}, p("part/3"), 3)),
            (Strings{zv::testing::describe(PatchControllerAttrChange::dimPanel(true, std::nullopt)),
                     zv::testing::describe(
                         PatchControllerAttrChange::configCtrl(p("pgm"), PatchControllerConfigParam::fullPath(p("patch/name/0"))))}));
  // Bank "C": the first preset list, 128 entries "k: name".
  const auto onC = PageEffects::onState(part, PageEffects::replaced({{p("part/3/on"), 1}, {p("part/3/bank"), 2}}, p("part/3"), 3));
  // The change to the panel comes first and the one to the program control second, so the config
  // is read at 1.
  ASSERT_EQ(onC.size(), 2u);
  const auto* config = std::get_if<PatchControllerAttrChange::ConfigCtrl>(&onC[1].kind);
  ASSERT_TRUE(config);
  // Here the names travel in the change itself as a span, where a part on bank 0 is pointed at
  // patch/name/0 instead.
  const auto* span = std::get_if<PatchControllerConfigParam::Span>(&config->param.kind);
  ASSERT_TRUE(span);
  EXPECT_EQ(span->span.options().size(), 128u);
  EXPECT_EQ(zv::testing::shown(span->span, 127), "127: " + (*VA::virusAPresetNames()[0])[127]);

  // The common strip's delay hides its time while it follows the clock.
  const auto& delay = PageEffects::child(VA::virusMultiCommonController(), "delay");
  EXPECT_EQ(PageEffects::onStateText(delay, PageEffects::replaced({{p("delay/clock"), 3}}, p("delay"))),
            (Strings{zv::testing::describe(PatchControllerAttrChange::hideItem(true, p("time")))}));
  EXPECT_EQ(PageEffects::rowsOf(PageEffects::builder(delay, "")).at(0).size(), 7u);
}

TEST(VirusAModule, SidebarFoldersAndColours) {
  const auto& m = *VA::moduleTruss();
  EXPECT_EQ(m.productId(), "access.virusa");
  EXPECT_EQ(m.model(), "Virus A");
  EXPECT_EQ(m.editorTruss().get(), VA::virusAEditorTruss().get());
  EXPECT_EQ(m.colorGuide(), (Strings{"#7A1A14", "#ff7a3d", "#c9a7ff", "#ffd84a"}));
  EXPECT_EQ(m.title(m.defaultIndexPath()), "Single");
  const auto& sections = m.sections();
  ASSERT_EQ(sections.size(), 5u);
  std::vector<std::size_t> counts;
  for (const auto& section : sections) counts.push_back(section.items().size());
  EXPECT_EQ(counts[0], 2u);
  // The 16 parts follow two other entries, so part n is item n + 2: item 17 below is part/15,
  // titled Part 16.
  EXPECT_EQ(counts[1], 18u);
  EXPECT_EQ(counts[2], 2u);
  EXPECT_EQ(counts[3], 1u);
  EXPECT_FALSE(sections[0].title());
  EXPECT_EQ(sections[1].title(), "Multi");
  EXPECT_EQ(sections[2].title(), "Patch Banks");
  EXPECT_EQ(sections[3].title(), "Multi Bank");
  EXPECT_EQ(m.path({1, 17}), p("part/15"));
  EXPECT_EQ(m.title({1, 17}), "Part 16");
  EXPECT_EQ(m.path({2, 1}), p("bank/1"));
  EXPECT_EQ(m.title({2, 1}), "Bank B");
  EXPECT_EQ(m.path({1, 0}), p("extra/perf"));

  // The single's effects page keeps its delay; every part's starts with it dimmed.
  const auto fxSetup = [](const ModuleTrussSection::Item& item) {
    const auto* tabs = item.controller.page()->get<PatchController::Paged>();
    // Gives the changes that the second tab, the effects page, makes when it is set up.
    return PageEffects::onSetup(*tabs->pages.page(1));
  };
  const auto dimmed = [](bool dim) { return Strings{zv::testing::describe(PatchControllerAttrChange::dimPanel(dim, "delay"))}; };
  // Not dimming is a change of its own: the single's setup gives a dimPanel with false, not an
  // empty list.
  EXPECT_EQ(fxSetup(sections[0].items()[1]), dimmed(false));
  for (std::size_t k = 2; k < 18; ++k) EXPECT_EQ(fxSetup(sections[1].items()[k]), dimmed(true)) << k;

  // The lookup takes the exact path, so multi/bank has its own name beside that of multi.
  const auto folder = [&](std::string_view path) { return m.dirMap()->at(p(path)); };
  EXPECT_EQ(folder("multi"), "Multi*");
  EXPECT_EQ(folder("bank"), "Voice Bank");
  EXPECT_EQ(folder("multi/bank"), "Multi Bank");
  EXPECT_EQ(folder("part"), "Patch");
  EXPECT_EQ(folder("extra/perf"), "Full Multi*");
}

}  // namespace VirusAModuleTests

namespace VirusAModuleTests {

TEST(VirusAModule, EachTrussTakesOnlyItsOwnKindOfDump) {
  const auto& trusses = editorTruss().core().trussMap();
  const auto at = [&trusses](std::string_view path) -> const SysexTruss& { return *trusses.at(p(path)); };
  // Writes a truss's init body as a file, so that each kind supplies the dump that the others are
  // offered.
  const auto fileOf = [](const SysexTruss& truss) { return truss.fileData(truss.initSysexBodyData()); };
  const auto& voice = at("part/0");
  const auto& multi = at("multi");
  const auto& global = at("global");
  const auto& voices = at("bank/0");
  const auto& multis = at("multi/bank");
  const auto& backup = at("backup");
  const auto& virusC = *Access::VirusC::virusCVoiceTruss();
  // Every one-page dump is 267 bytes: only its command byte says what it holds. Another maker's
  // message of that size is none of them.
  Bytes otherMaker = fileOf(voice);
  // Byte 3 is the last of the maker's three id bytes, 00 20 33. The length and the other bytes
  // stay as they were.
  otherMaker[3] = 0x29;
  Bytes fromDevice3 = fileOf(voice);
  // The device must not decide what a dump is. 03 is called device 4 in the table, as device ids
  // are shown from 1.
  fromDevice3[5] = 0x03;
  Bytes backupWithAVoiceLess = fileOf(backup);
  // The last dump is cut off and a message of the same size put in its place, so the total length
  // stays right and the refusal has to come from the content.
  backupWithAVoiceLess.resize(backupWithAVoiceLess.size() - VA::voiceFileCount);
  backupWithAVoiceLess.insert(backupWithAVoiceLess.end(), otherMaker.begin(), otherMaker.end());

  const struct {
    const char* what;
    const SysexTruss& truss;
    Bytes file;
    bool taken;
  } cases[] = {
      {"voice: its own", voice, fileOf(voice), true},
      {"voice: from device 4", voice, fromDevice3, true},
      {"voice: a multi", voice, fileOf(multi), false},
      {"voice: the global settings", voice, fileOf(global), false},
      {"voice: another maker's message of its size", voice, otherMaker, false},
      {"voice of the Virus C: the Virus A's single", virusC, fileOf(voice), true},
      {"voice of the Virus C: a multi", virusC, fileOf(multi), false},
      {"multi: its own", multi, fileOf(multi), true},
      {"multi: a voice", multi, fileOf(voice), false},
      {"global: its own", global, fileOf(global), true},
      {"global: a multi", global, fileOf(multi), false},
      {"voice bank: its own", voices, fileOf(voices), true},
      {"voice bank: a multi bank", voices, fileOf(multis), false},
      {"multi bank: its own", multis, fileOf(multis), true},
      {"multi bank: a voice bank", multis, fileOf(voices), false},
      {"backup: its own", backup, fileOf(backup), true},
      {"backup: its last dump another maker's", backup, backupWithAVoiceLess, false},
  };
  // The loop goes on after a failed case, so the text in what is needed to tell which one it was.
  for (const auto& c : cases) EXPECT_EQ(c.truss.isValidFileData(c.file), c.taken) << c.what;
}

}  // namespace VirusAModuleTests
