// The Save to Synth sheet names each slot as the bank's window does: its slot name and the name
// of the patch in it, for every model and every bank the sheet offers, also where the model
// numbers its slots otherwise than 1, 2, 3 and the patches have no names of their own.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/SysexPatchBank.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Modules/ModuleSaveInfo.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/Librarian/BankController.h"
#include "ZVCore/UI/Librarian/SaveToSynth.h"
#include "ZVCore/UI/ZVLabel.h"
#include "Zorvane/ModuleProviders.h"

namespace SaveSheetSlotNameTests {

using namespace zv;

namespace {

const char* const uuid = "6B1D3F57-9A2C-4E8B-8D0F-2A4C6E8A0B13";

/// What the bank's window shows in each slot's cell: "slot: name".
std::map<int, std::string> windowNames(OmberlyFixtures::ModuleRun& run, const SynthPath& path) {
  BankController window;
  window.view()->resize(900, 700);
  window.set(run.module, path);
  const auto changes = run.editor().bankChangesOutput(path);
  if (!changes) return {};
  window.subscribe(*changes);
  std::map<int, std::string> out;
  for (int k = 0; k < window.collectionView()->numberOfItems(0); ++k) {
    const auto* cell = window.editorDelegate().cell(k);
    if (!cell) continue;
    out[k] = cell->numberLabel()->text().value_or("") + ": " + cell->nameLabel()->text().value_or("");
  }
  window.subscribe(std::nullopt);
  return out;
}

/// What the sheet lists for each slot of the bank at `path`, for a patch of its kind.
std::map<int, std::string> sheetNames(OmberlyFixtures::ModuleRun& run, const SynthPath& path, std::shared_ptr<AnySysexPatch> patch) {
  std::vector<SaveRow> rows{{.title = "Row", .srcPath = {sp::patch}, .patch = std::move(patch), .dest = {path, 0}}};
  const BasicSynthSaveDelegate sheet(run.module, std::move(rows));
  std::map<int, std::string> out;
  for (const auto& group : sheet.destOptionGroups(0)) {
    for (const auto& [title, slot] : group.slots) {
      if (slot.path == path) out[slot.location] = title;
    }
  }
  return out;
}

}  // namespace

// Every bank of every model the sheet offers, every slot's patch without a name (blank where the
// format keeps one): the sheet's title of each slot is the bank window's. The DW-8000's slots
// run 11 to 88, eight banks of eight: its 1st, 11th and 42nd slot are "11", "23" and "62".
TEST(SaveSheetSlotNames, EverySlotOfEveryOfferedBankIsNamedAsItsWindowNamesIt) {
  int banks = 0, renumbered = 0;
  bool dw8k = false;
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (!entry.accessor) continue;
    const auto truss = entry.accessor();
    std::vector<std::pair<SynthPath, std::shared_ptr<const BankTruss>>> offered;
    for (const auto& [path, sysex] : truss->editorTruss()->core().trussMap()) {
      const auto bankTruss = std::dynamic_pointer_cast<const BankTruss>(sysex);
      if (!bankTruss || !bankTruss->anyPatchTruss()) continue;
      const auto listed = bankInfo(*truss, *bankTruss->anyPatchTruss());
      if (std::none_of(listed.begin(), listed.end(), [&](const auto& bank) { return bank.first == path; })) continue;
      offered.emplace_back(path, bankTruss);
    }
    if (offered.empty()) continue;
    OmberlyFixtures::ModuleRun run(truss, uuid, 121);
    for (const auto& [path, bankTruss] : offered) {
      SCOPED_TRACE(std::string(entry.productId) + " " + path.stringPath());
      ++banks;
      auto bank = createBank(bankTruss);
      for (int k = 0; k < bank->patchCount(); ++k) {
        auto patch = bank->patch(k);
        patch->setName("");
        bank->setPatch(k, patch);
      }
      run.editor().changeBank(path, BankChange::replace(bank), false);
      const auto shown = windowNames(run, path);
      const auto listed = sheetNames(run, path, bank->patch(0));
      ASSERT_EQ(static_cast<int>(shown.size()), bank->patchCount()) << "the window shows no cell for some slot";
      ASSERT_EQ(listed.size(), shown.size()) << "the sheet lists another number of slots";
      // One line a bank: the first slot named otherwise, and how many are.
      int otherwise = 0;
      std::string first;
      for (const auto& [k, title] : shown) {
        if (listed.at(k) == title) continue;
        if (otherwise++ == 0) first = "the sheet lists \"" + listed.at(k) + "\" where the window shows \"" + title + "\"";
      }
      EXPECT_EQ(otherwise, 0) << first;
      if (shown.at(0).rfind("1: ", 0) != 0) ++renumbered;
      if (entry.productId == "drell.dw8k") {
        dw8k = true;
        EXPECT_EQ(listed.at(0), "11: Patch 11");
        EXPECT_EQ(listed.at(10), "23: Patch 23");
        EXPECT_EQ(listed.at(41), "62: Patch 62");
      }
    }
  }
  EXPECT_GT(banks, 100);
  EXPECT_GT(renumbered, 10);
  EXPECT_TRUE(dw8k);
}

// A window whose menu lists a bank's patches by slot (a performance's voice, a part's patch) names
// each slot as the bank's window does, its patches without a name of their own too.
TEST(SaveSheetSlotNames, EveryMenuOfABanksPatchesNamesItsSlotsAsTheBanksWindowDoes) {
  int menus = 0;
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (!entry.accessor) continue;
    const auto truss = entry.accessor();
    std::vector<std::pair<SynthPath, ParamOutTransform::BankNames>> outs;
    for (const auto& [forPath, transform] : truss->editorTruss()->extraParamOuts()) {
      const auto* names = std::get_if<ParamOutTransform::BankNames>(&transform.kind);
      // A menu that words its entries its own way says nothing of this.
      if (names && !names->nameBlock) outs.emplace_back(forPath, *names);
    }
    if (outs.empty()) continue;
    OmberlyFixtures::ModuleRun run(truss, uuid, 123);
    for (const auto& [forPath, names] : outs) {
      SCOPED_TRACE(std::string(entry.productId) + " " + forPath.stringPath() + " " + names.param.stringPath());
      const auto bankTruss = std::dynamic_pointer_cast<const BankTruss>(run.editor().truss(names.bank));
      ASSERT_TRUE(bankTruss);
      auto bank = createBank(bankTruss);
      for (int k = 0; k < bank->patchCount(); ++k) {
        auto patch = bank->patch(k);
        patch->setName("");
        bank->setPatch(k, patch);
      }
      run.editor().changeBank(names.bank, BankChange::replace(bank), false);
      const auto stream = run.editor().paramsOutput(forPath);
      ASSERT_TRUE(stream);
      std::optional<OptionMap> menu;
      auto watch = stream->subscribe([&](const ParmMap& parms) {
        if (auto found = parms.find(names.param); found != parms.end()) menu = found->second.span.options();
      });
      run.clock.advanceBy(std::chrono::milliseconds(100));
      watch.dispose();
      ASSERT_TRUE(menu) << "no menu published";
      const auto shown = windowNames(run, names.bank);
      ASSERT_EQ(menu->size(), shown.size());
      ++menus;
      int otherwise = 0;
      std::string first;
      for (const auto& [k, title] : shown) {
        if (menu->count(k) && menu->at(k) == title) continue;
        if (otherwise++ == 0)
          first = "the menu lists \"" + (menu->count(k) ? menu->at(k) : "") + "\" where the window shows \"" + title + "\"";
      }
      EXPECT_EQ(otherwise, 0) << first;
    }
  }
  EXPECT_GT(menus, 10);
}

}  // namespace SaveSheetSlotNameTests
