// A module's menu of windows, a bank's names as text, and the rows of the save-to-instrument
// sheet with the memory slots that full-reference data uses.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/SysexPatchBank.h"
#include "ZVCore/EditorStateFixture.h"
#include "ZVCore/ModuleManagerFixture.h"
#include "ZVCore/Modules/ModuleSaveInfo.h"
#include "ZVCore/Modules/ModuleWindowResponder.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/StoredObjectFixture.h"

// Names of this file stay its own where test files are compiled together.
namespace ModuleMenuAndSaveInfoTests {

using namespace zv;
using namespace zv::sp;
using namespace zv::testing;
using namespace std::chrono_literals;
using Item = ModuleTrussSection::Item;
using Entry = ModuleMenu::Entry;

namespace {

// One fixed id for the modules and the expected rows, so that whole entries can be compared.
const std::string uuidA = "0F8C1A52-3B7E-4D2A-9C61-5E0B7A9D4F13";
const SynthPath patchPath{patch};
const SynthPath globalPath{global};
const SynthPath perfPath{perf};
const SynthPath perfBankPath{perf, bank};
const SynthPath fullRefPath{extra, perf};
const SynthPath voiceBank0{bank, i(0)};
const SynthPath voiceBank1{bank, i(1)};
const SynthPath hiddenBank{extra, bank};

// The menu tests keep the default trusses and vary only the sections; the saving tests pass
// trusses for their banks too.
std::shared_ptr<const BasicModuleTruss> moduleWith(std::vector<ModuleTrussSection> sections, TrussList trusses = {{patchPath, fixtureVoiceTruss()}}) {
  auto editor = std::make_shared<BasicEditorTruss>("menu-module", trusses);
  return std::make_shared<const BasicModuleTruss>(editor, Manufacturer::Case::omberly, "Menus", "menus",
                                                  BasicModuleTrussOptions{.sections = std::move(sections)});
}

const PatchController& page() {
  static const auto p = PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {});
  return p;
}

// An expected menu row; section and row both count from 0.
Entry item(std::string title, int section, int row) { return ModuleSubmenuItem{std::move(title), uuidA, IndexPath{section, row}}; }

/// The performance: its level names a voice slot. Its first part refers to location level − 1,
/// its second to location level, both in the first voice bank; level 0 refers to nothing, and a level of 99
/// is a reference the slot function cannot follow.
std::shared_ptr<const FullRefTruss> fullRefTruss() {
  static const auto truss = [] {
    const auto perfTruss = smallTruss("perf", true);
    // Makes one reference rule per part. The offset is captured by value because the function is
    // kept in the truss long after this call.
    auto slotOf = [](int offset) {
      FullRefTruss::Iso iso;
      iso.paramPaths = {{level}};
      iso.memSlot = [offset](const SynthPathInts& values, const MemSlot&) -> std::optional<MemSlot> {
        // A performance without a level counts as level 0, that is, as one without a reference.
        const int v = values[SynthPath{level}].value_or(0);
        if (v == 99) throw ZVError::error("broken reference");
        if (v == 0) return std::nullopt;
        // Level 3 gives slot 2 for the first part (offset 0) and slot 3 for the second (offset 1).
        return MemSlot{voiceBank0, v - 1 + offset};
      };
      return iso;
    };
    const FullRefTruss::AnyTrussMap parts{{perfPath, perfTruss}, {{part, i(0)}, fixtureVoiceTruss()}};
    return std::make_shared<const FullRefTruss>(
        "full-ref", parts,
        FullRefTruss::SortedOptions{.refPath = perfPath,
                                    .isos = {{{part, i(0)}, slotOf(0)}, {{part, i(1)}, slotOf(1)}},
                                    .toMidi = FullRefTruss::defaultToMidi(parts),
                                    .pathForData = [](const Bytes&) -> std::optional<SynthPath> { return std::nullopt; }});
  }();
  return truss;
}

/// Two voice banks, the second first in the sidebar; a performance with a 32-slot bank and a
/// full reference; settings whose bank the sidebar does not show.
std::shared_ptr<const BasicModuleTruss> savingModule(bool withFullRef) {
  // hiddenBank gets a truss here but no row in the sections below; that difference is what the
  // settings case tests.
  TrussList trusses{{patchPath, fixtureVoiceTruss()},
                    {voiceBank0, fixtureVoiceBankTruss()},
                    {voiceBank1, fixtureVoiceBankTruss()},
                    {globalPath, strictSettingsTruss()},
                    {hiddenBank, perMessageBank(strictSettingsTruss(), 4)}};
  // Only the trusses depend on the flag. The sidebar lists the performance and its bank either
  // way.
  if (withFullRef) {
    trusses.push_back({perfPath, fullRefTruss()->refTruss});
    // The same performance truss serves the single patch, its bank and the full reference. The
    // bank helper wants a single-patch truss, hence the cast, which would give null for any other
    // kind.
    trusses.push_back({perfBankPath, perMessageBank(std::dynamic_pointer_cast<const SinglePatchTruss>(fullRefTruss()->refTruss), 32)});
    trusses.push_back({fullRefPath, fullRefTruss()});
  }
  // The order of the bank rows matters: Bank B comes before Bank A although its path is the higher
  // one, so a choice by sidebar order differs from one by path order.
  return moduleWith({ModuleTrussSection::first({Item::voice("Voice", patchPath, page()), Item::custom("Settings", globalPath, page()),
                                                Item::perf("Performance", perfPath, page())}),
                     ModuleTrussSection::banks({Item::bank("Bank B", voiceBank1), Item::bank("Bank A", voiceBank0),
                                                Item::bank("Perf Bank", perfBankPath)})},
                    trusses);
}

}  // namespace

// ---- The menu ----

TEST(ModuleMenu, ListsTheRowsOfEachSectionWithOneSeparatorBetween) {
  // The channel row is expected under its second text, "Global". The banks have no truss in this
  // module, so the rows come from the sections alone.
  const auto truss = moduleWith({ModuleTrussSection::first({Item::voice("Voice", patchPath, page()), Item::channel("Channel", "Global"),
                                                            Item::voice("Other", patchPath, page())}),
                                 ModuleTrussSection::banks({Item::bank("Bank 1", voiceBank0), Item::bank("Bank 2", voiceBank1)})});
  const ModuleMenu m = menu(*truss, uuidA, "My DX");
  EXPECT_EQ(m.title, "My DX");
  EXPECT_EQ(m.entries, (std::vector<Entry>{item("Voice", 0, 0), item("Global", 0, 1), item("Other", 0, 2), ModuleMenu::Separator{},
                                           item("Bank 1", 1, 0), item("Bank 2", 1, 1)}));
  // Rows restart at 0 in each section and the separator takes no index, so entry 4 of the list is
  // row 0 of section 1.
  EXPECT_EQ(std::get<ModuleSubmenuItem>(m.entries[2]).indexPath, (IndexPath{0, 2})) << "section 0, item 2";
  EXPECT_STREQ(ModuleSubmenuItem::action, "showModuleWindow:");

  // A backup section has no items of its own but still gives one row.
  EXPECT_EQ(menu(*moduleWith({ModuleTrussSection::backup()}), uuidA, "B").entries, std::vector<Entry>{item("Backup", 0, 0)});
  EXPECT_EQ(menu(*moduleWith({}), uuidA, "Empty"), (ModuleMenu{"Empty", {}}));
  // An empty section still parts its neighbours.
  EXPECT_EQ(menu(*moduleWith({ModuleTrussSection::first({}), ModuleTrussSection::first({}), ModuleTrussSection::backup()}), uuidA, "S").entries,
            (std::vector<Entry>{ModuleMenu::Separator{}, ModuleMenu::Separator{}, item("Backup", 2, 0)}));
}

TEST(ModuleMenu, CopiesABanksNamesOneALine) {
  // A file that cannot be opened leaves raw empty, and the size check below stops the test before
  // anything is cut from it.
  std::ifstream in("/usr/share/hexter/dx7_roms.dx7", std::ios::binary);
  const Bytes raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(raw.size(), 4096u) << "the DX7 voices of the hexter package";
  // 32 voices of 128 bytes each.
  const Bytes voices(raw.begin(), raw.begin() + 4096);
  Bytes dump{0xF0, 0x43, 0x00, 0x09, 0x20, 0x00};
  dump.insert(dump.end(), voices.begin(), voices.end());
  // The checksum covers the voice bytes only, not the header in front of them.
  dump.push_back(ToMidiFn<Bytes>::ombChecksum(voices));
  dump.push_back(0xF7);
  const auto voiceBank = SysexPatchBank::fromFileData(fixtureVoiceBankTruss(), dump);
  ASSERT_EQ(voiceBank.patchCount(), 32);

  std::string expected;
  // Builds the expected text from the packed bytes directly, not through the bank: voice k lies at
  // bytes k * 128 to k * 128 + 127. A voice with an empty name becomes "Patch" and its number
  // counted from 1, so the first would be "Patch 1".
  for (int k = 0; k < 32; ++k) {
    const Bytes packed(voices.begin() + k * 128, voices.begin() + (k + 1) * 128);
    const auto held = fixturePackedVoiceTruss()->getName(packed);
    ASSERT_TRUE(held.has_value());
    // The line break goes before each name but the first, which gives 31 breaks for 32 names and
    // none at the end.
    expected += (k ? "\n" : "") + (held->empty() ? "Patch " + std::to_string(k + 1) : *held);
  }
  const std::string text = patchNamesText(voiceBank);
  EXPECT_EQ(text, expected);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 31);
  EXPECT_NE(text.back(), '\n');
}

// ---- Saving to the instrument ----

struct SaveInfoFixture : ModuleManagerFixture {
  std::shared_ptr<SynthModule> make(std::shared_ptr<const BasicModuleTruss> truss) {
    auto module = SynthModule::create(
        uuidA, std::move(truss),
        {.midiEngine = *engine, .patchManager = *patchManager, .mainExecutor = main, .ioExecutor = io, .commandExecutor = &cmd});
    // Runs the loading that creation has queued; until then the editor answers null for its banks.
    clock.advanceBy(0s);
    return module;
  }

  /// Sets the performance level of bank locations.
  static void setLevels(SynthEditor& editor, const std::map<int, int>& levels) {
    // Needs an editor that has loaded, as after make(). The assertion leaves only this helper on
    // failure, not the calling test.
    auto perfs = editor.bank(perfBankPath);
    ASSERT_NE(perfs, nullptr);
    std::map<int, std::shared_ptr<AnySysexPatch>> changed;
    for (const auto& [location, value] : levels) {
      // The locations have to exist in the bank, 0 to 31 here, since the patch is used without a
      // check.
      auto p = perfs->patch(location);
      p->setValue(SynthPath{level}, value);
      changed[location] = p;
    }
    // All locations go in as one change; those not named keep their level.
    editor.changeBank(perfBankPath, BankChange::patchChange(changed), false);
  }
};

// The module has two voice banks that could take the patch, so the row shows which one is chosen.
TEST_F(SaveInfoFixture, ARowNamesTheFirstSidebarBankOfItsKind) {
  auto module = make(savingModule(false));
  const SynthPath level0{op, i(0), level};
  // Gives the patch a value of its own, so the row can be seen to carry the edited patch.
  module->synthEditor()->changePatch(patchPath, PatchChange::paramsChange(SynthPathMap<int>{{level0, 42}}), false);
  const auto rows = module->bankSlots(patchPath);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].title, "Voice");
  EXPECT_EQ(rows[0].srcPath, patchPath);
  ASSERT_NE(rows[0].patch, nullptr);
  EXPECT_EQ(rows[0].patch->value(level0), 42) << "the editor's current patch";
  EXPECT_EQ(rows[0].dest, (MemSlot{voiceBank1, 0})) << "the bank shown first, not the first path";
  EXPECT_EQ(rows[0].saveOrder, 0);
  EXPECT_TRUE(rows[0].options.empty()) << "no full references";

  // Where there is nothing to save or nowhere to put it, the answer is an empty list, not an error
  // or a row without a destination.
  EXPECT_TRUE(module->bankSlots(globalPath).empty()) << "its bank is not in the sidebar";
  EXPECT_TRUE(module->bankSlots(voiceBank0).empty()) << "a bank is no patch";
  EXPECT_TRUE(module->bankSlots(SynthPath{voice}).empty()) << "no such path";
}

TEST_F(SaveInfoFixture, FullReferenceBanksTellTheSlotsEachLocationUses) {
  auto module = make(savingModule(true));
  auto& editor = *module->synthEditor();
  // Location 0 gets level 3 and so uses voice slots 2 and 3; location 5 gets level 8 and uses 7
  // and 8.
  setLevels(editor, {{0, 3}, {5, 8}});

  const auto rows = module->bankSlots(patchPath);
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_EQ(rows[0].options.size(), 1u);
  const auto* used = rows[0].options[0].as<InfoSaveOption::UsedSlots>();
  ASSERT_NE(used, nullptr);
  EXPECT_EQ(used->bank, perfBankPath);
  // There is an entry for each of the 32 locations, used or not, so the list can be indexed by
  // location. Checked first because the lines below index into it.
  ASSERT_EQ(used->slots.size(), 32u);
  EXPECT_EQ(used->slots[0], (std::vector<MemSlot>{{voiceBank0, 2}, {voiceBank0, 3}}));
  EXPECT_EQ(used->slots[5], (std::vector<MemSlot>{{voiceBank0, 7}, {voiceBank0, 8}}));
  // Locations left alone have level 0: neither part refers to anything, and their entries are
  // empty.
  for (int k : {1, 4, 6, 31}) EXPECT_TRUE(used->slots[static_cast<std::size_t>(k)].empty()) << k;

  // One location that cannot be followed fails the whole request: bankSlots passes the error on,
  // and bankSlotsOrEmpty answers no rows at all, even though locations 0 and 5 are still sound.
  setLevels(editor, {{9, 99}});
  EXPECT_THROW((void)module->bankSlots(patchPath), ZVError);
  EXPECT_TRUE(module->bankSlotsOrEmpty(patchPath).empty());
}

TEST_F(SaveInfoFixture, ABankTheEditorHasNotLoadedAddsNothing) {
  const auto truss = savingModule(true);
  // Created directly and not by make(), which would advance the clock and load the banks at once.
  auto module = SynthModule::create(
      uuidA, truss,
      {.midiEngine = *engine, .patchManager = *patchManager, .mainExecutor = main, .ioExecutor = io, .commandExecutor = &cmd});
  ASSERT_EQ(module->synthEditor()->bank(perfBankPath), nullptr) << "not loaded yet";
  EXPECT_TRUE(pathsUsedByRefs(*truss, *module->synthEditor(), *fullRefTruss()).empty());
  // The same call now finds the performance bank and gives its one option.
  clock.advanceBy(0s);
  EXPECT_EQ(pathsUsedByRefs(*truss, *module->synthEditor(), *fullRefTruss()).size(), 1u);
}

TEST_F(SaveInfoFixture, ARunningModulesMenuIsTitledByMakerAndModel) {
  auto module = make(savingModule(false));
  // Takes no title, unlike the free function used above: it is put together from the maker's name
  // and the model name given in moduleWith.
  const ModuleMenu m = module->menu();
  EXPECT_EQ(m.title, "Omberly Menus");
  ASSERT_FALSE(m.entries.empty());
  EXPECT_EQ(m.entries[0], item("Voice", 0, 0));
}

}  // namespace ModuleMenuAndSaveInfoTests
