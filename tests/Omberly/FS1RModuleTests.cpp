// The FS1R module description; then the module running as the application runs it, against
// fake FS1Rs that answer requests, on virtual time.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ModuleRunFixture.h"
#include "Omberly/FS1R/FS1R.h"
#include "Omberly/FS1R/FS1RModule.h"
#include "Omberly/FS1R/FS1RPages.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVCore/Editor/CompositeStateManager.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Modules/SynthModule.h"

// Names of this file stay its own where test files are compiled together.
namespace FS1RModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
using Strings = std::vector<std::string>;
namespace FS1R = Omberly::FS1R;
using Controller = ModuleTrussController;

namespace {

Strings rowTitles(const BasicModuleTruss& t) {
  Strings out;
  for (int s = 0; s < t.numberOfSections(); ++s) {
    for (int r = 0; r < t.numberOfRows(s); ++r) out.push_back(t.title({s, r}));
    out.push_back("|");
  }
  return out;
}

/// The titles of the switcher a page begins with.
Strings switcherOf(const PatchController& page) {
  const auto* paged = page.pagedFields();
  if (!paged) return {};
  const auto* panel = paged->builders.at(0).get<PatchControllerBuilder::Panel>();
  const auto* switcher = panel ? panel->items.at(0).items.at(0).get<PatchControllerPanelItem::Switcher>() : nullptr;
  return switcher ? switcher->options : Strings{};
}

Strings panelIds(const PatchController& page) {
  Strings out;
  for (const auto& b : page.patchFields()->builders) {
    if (const auto* p = b.get<PatchControllerBuilder::Panel>()) out.push_back(p->id);
  }
  return out;
}

constexpr std::int32_t synthId = 1801;

/// An FS1R that hears only messages on its own device number: there it takes system
/// parameter changes and answers the system request; everything else it ignores.
struct ListeningFS1R {
  Bytes system = FS1R::globalTruss()->core.initBodyData;
  std::vector<Bytes> ignored;

  std::vector<Bytes> operator()(const Bytes& m) {
    if (m.size() < 8 || m[1] != 0x43 || m[3] != 0x5E || (m[2] & 0x0F) != system[73]) {
      ignored.push_back(m);
      return {};
    }
    if ((m[2] >> 4) == 1 && m.size() == 10 && m[4] == 0x00 && m[5] == 0x00 && m[6] < system.size()) {
      system[m[6]] = static_cast<std::uint8_t>((m[7] << 7) | m[8]);
    } else if ((m[2] >> 4) == 2 && m.size() == 8 && m[4] == 0x00 && m[5] == 0x00 && m[6] == 0x00) {
      Bytes dump = FS1R::globalTruss()->fileData(system);
      dump[2] = system[73];
      return {dump};
    }
    return {};
  }
};

std::shared_ptr<AnySysexPatchBank> voicesOf(const std::shared_ptr<CompositeStateManager>& backup) {
  return std::dynamic_pointer_cast<AnySysexPatchBank>(backup->multiSysex()->getZevudedov({bank, voice}));
}

}  // namespace

TEST(FS1RModule, IdentityColoursFoldersAndSelection) {
  const auto& t = *FS1R::Module::truss();
  EXPECT_EQ(&FS1R::Module::truss(), &FS1R::Module::truss());
  EXPECT_EQ(t.productId(), "omberly.fs1r");
  EXPECT_EQ(t.model(), "FS1R");
  // The module carries the one editor description, not a copy.
  EXPECT_EQ(t.editorTruss(), FS1R::editorTruss());
  EXPECT_EQ(t.colorGuide(), (Strings{"#009f63", "#ec421e", "#717efe", "#79f11e"}));
  EXPECT_EQ(t.defaultIndexPath(), (IndexPath{1, 0}));
  ASSERT_TRUE(t.dirMap());
  EXPECT_EQ(*t.dirMap(), (SynthPathMap<std::string>{{{part}, "Patch"}, {{bank, voice, extra}, "Voice Bank"}}));
  EXPECT_EQ(t.dirMap()->count({bank, voice}), 0u);
}

TEST(FS1RModule, SectionsItemsAndTheirPages) {
  const auto& t = *FS1R::Module::truss();
  EXPECT_EQ(rowTitles(t), (Strings{"Global", "Performance", "Fseq", "Full Perf", "|", "Part 1", "Part 2", "Part 3", "Part 4", "|",
                                   "Voice Bank", "Perf Bank", "Fseq Bank", "|", "Backup", "|"}));
  EXPECT_EQ(t.titleForHeader(0), std::nullopt);
  EXPECT_EQ(t.titleForHeader(1), "Parts");
  EXPECT_EQ(t.titleForHeader(2), "Banks");
  const std::vector<std::pair<IndexPath, SynthPath>> paths{
      {{0, 0}, {global}},      {{0, 1}, {perf}},        {{0, 2}, {fseq}},        {{0, 3}, {extra, perf}},
      {{1, 0}, {part, i(0)}},  {{1, 3}, {part, i(3)}},  {{2, 0}, {bank, voice}}, {{2, 1}, {bank, perf}},
      {{2, 2}, {bank, fseq}},  {{3, 0}, {backup}},
  };
  for (const auto& [at, path] : paths) EXPECT_EQ(t.synthPath(at), path) << at[0] << "," << at[1];

  const auto& global = t.item({0, 0})->controller;
  ASSERT_TRUE(std::get_if<Controller::Custom>(&global.kind));
  EXPECT_EQ(panelIds(*global.page()), (Strings{"dev", "curve", "knob", "mc", "foot", "play"}));

  const auto& performance = t.item({0, 1})->controller;
  ASSERT_TRUE(std::get_if<Controller::Perf>(&performance.kind));
  EXPECT_EQ(switcherOf(*performance.page()), switcherOf(FS1R::perfController()));
  EXPECT_EQ(switcherOf(*performance.page()).size(), 8u);

  // The sequence item opens an empty page.
  const auto& sequence = t.item({0, 2})->controller;
  ASSERT_TRUE(std::get_if<Controller::Voice>(&sequence.kind));
  const auto* empty = sequence.page()->patchFields();
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty->prefix);
  EXPECT_TRUE(empty->builders.empty());
  EXPECT_TRUE(empty->effects.empty());
  EXPECT_TRUE(empty->layout.empty());

  EXPECT_TRUE(std::get_if<Controller::FullRef>(&t.item({0, 3})->controller.kind));
  for (int n = 0; n < 4; ++n) {
    const auto& voice = t.item({1, n})->controller;
    ASSERT_TRUE(std::get_if<Controller::Voice>(&voice.kind)) << n;
    EXPECT_EQ(switcherOf(*voice.page()), FS1R::voicePageLabels()) << n;
  }
  for (int r = 0; r < 3; ++r) EXPECT_TRUE(std::get_if<Controller::Bank>(&t.item({2, r})->controller.kind)) << r;
  EXPECT_TRUE(std::get_if<Controller::Backup>(&t.item({3, 0})->controller.kind));
}

TEST(FS1RModuleRun, FetchesThePerformanceAndSendsAPartEdit) {
  OmberlyFixtures::ModuleRun run(FS1R::Module::truss(), "5F0C2B7A-1D3E-4A8B-9C6D-0E1F2A3B4C5D", synthId);
  const auto& truss = *FS1R::perfTruss();
  Bytes body = truss.core.initBodyData;
  ASSERT_EQ(body.size(), 400u);
  body[192 + 11] = 77;  // part 1's volume
  const Bytes file = truss.fileData(body);
  ASSERT_EQ(file.size(), 411u);
  run.answers[{0xF0, 0x43, 0x20, 0x5E, 0x10, 0x00, 0x00, 0xF7}] = file;

  run.editor().fetch({perf});
  run.play();
  const auto fetched = run.editor().patch({perf});
  ASSERT_TRUE(fetched);
  EXPECT_EQ(fetched->value({part, i(0), volume}), 77);

  const auto from = run.mark();
  run.module->changePatch({perf}, PatchChange::paramsChange(SynthPathInts{{{part, i(1), cutoff}, 70}}), true);
  run.play(500ms, 1ms);
  // Part 2's parameter 24, as its two data bytes.
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x5E, 0x31, 0x00, 0x18, 0x00, 0x46, 0xF7}}));
}

// A voice bank fetch asks for each voice and is done only when every one has come: the
// 128-voice bank holds the instrument's voice 128 after it, not an initial voice in its place
// because half a bank is a file the bank also opens. The 64-voice bank is done with its 64.
TEST(FS1RModuleRun, AVoiceBankFetchEndsWithEveryVoiceItAskedFor) {
  struct Case {
    int memory;
    int voices;
    SynthPath stored;
  };
  for (const auto& c : {Case{0, 128, {bank, voice}}, Case{1, 64, {bank, voice, extra}}}) {
    SCOPED_TRACE(c.voices);
    OmberlyFixtures::ModuleRun run(FS1R::Module::truss(), "5F0C2B7A-1D3E-4A8B-9C6D-0E1F2A3B4C60", synthId);
    run.module->changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{memory}, c.memory}}), false);
    int asked = 0;
    // Each voice the instrument holds is named after its slot.
    run.instrument = [&](const Bytes& m) -> std::vector<Bytes> {
      if (m.size() != 8 || m[1] != 0x43 || m[2] != 0x20 || m[3] != 0x5E || m[4] != 0x51 || m[5] != 0x00) return {};
      ++asked;
      Bytes body = FS1R::voiceTruss()->core.initBodyData;
      FS1R::voiceTruss()->setName(body, "Mine " + std::to_string(m[6] + 1));
      return {FS1R::voiceSlotToMidi(m[6]).call(body, nullptr).at(0).bytes()};
    };
    std::vector<RxMidi::Status> statuses;
    DisposeBag bag;
    run.editor().status().subscribe([&](const RxMidi::Status& s) { statuses.push_back(s); }).disposed(bag);
    run.editor().fetch({bank, voice});
    run.play(60000ms, 50ms);
    EXPECT_EQ(asked, c.voices);
    const auto fetched = run.editor().bank(c.stored);
    ASSERT_TRUE(fetched);
    ASSERT_EQ(fetched->patchCount(), c.voices);
    for (int slot : {0, 63, c.voices - 1}) EXPECT_EQ(fetched->patch(slot)->name(), "Mine " + std::to_string(slot + 1)) << slot;
    // The object came once, with the last voice.
    int objects = 0;
    for (const auto& s : statuses) {
      if (const auto* n = std::get_if<RxMidi::Status::Nufinished>(&s.kind); n && n->object) ++objects;
    }
    EXPECT_EQ(objects, 1);
    bag.dispose();
  }
}

// A full performance opened after one with a formant sequence, itself without one (a
// performance and its four voices, as the instrument dumps them), holds none, and its Send
// sends only the five messages it holds: no formant sequence left from the file before.
TEST(FS1RModuleRun, AFullPerformanceSendsOnlyThePartsItHolds) {
  OmberlyFixtures::ModuleRun run(FS1R::Module::truss(), "6A1D3C8B-2E4F-4B9C-8D7E-1F2A3B4C5D6E", synthId);
  const SynthPath full{extra, perf};
  const auto manager = run.editor().stateManager<CompositeStateManager>(full);
  ASSERT_TRUE(manager);
  const auto& truss = FS1R::fullPerfTruss();
  const auto split = [](const Bytes& data) {
    std::vector<Bytes> out;
    for (std::uint8_t byte : data) {
      if (byte == 0xF0 || out.empty()) out.push_back({});
      out.back().push_back(byte);
    }
    return out;
  };
  const auto byAddress = [](const std::vector<Bytes>& messages) {
    std::vector<int> out;
    // The dumps of the object's parts by address; the parameter changes and the system block
    // that a new performance brings aside.
    for (const Bytes& m : messages) {
      if (m.size() > 20 && m[6] >= 0x10) out.push_back(m[6]);
    }
    return out;
  };

  // The full object's own writer, over each part's initial data.
  FullRefTruss::Body parts;
  const auto map = truss->trussMap(MidiMessages{});
  ASSERT_TRUE(map);
  for (const auto& [path, partTruss] : *map) parts.insert_or_assign(path, partTruss->initSysexBodyData());
  const Bytes withFseq = truss->fileData(SysexBodyData::multiSysex(parts));
  ASSERT_EQ(byAddress(split(withFseq)), (std::vector<int>{0x10, 0x40, 0x41, 0x42, 0x43, 0x60}));
  Bytes withoutFseq;
  for (const Bytes& m : split(withFseq)) {
    if (m[6] != 0x60) withoutFseq.insert(withoutFseq.end(), m.begin(), m.end());
  }
  auto first = std::dynamic_pointer_cast<AnyMultiZevudedov>(createZevudedov(truss, withFseq));
  auto second = std::dynamic_pointer_cast<AnyMultiZevudedov>(createZevudedov(truss, withoutFseq));
  ASSERT_TRUE(first && second);

  auto from = run.mark();
  manager->input().onNext({MultiSysexChange::replace(first), true});
  run.play();
  EXPECT_EQ(byAddress(run.sent(from)), (std::vector<int>{0x10, 0x40, 0x41, 0x42, 0x43, 0x60}));

  from = run.mark();
  manager->input().onNext({MultiSysexChange::replace(second), true});
  run.play();
  EXPECT_EQ(byAddress(run.sent(from)), (std::vector<int>{0x10, 0x40, 0x41, 0x42, 0x43}));
  const auto holdsFseq = [&] {
    try {
      return manager->multiSysex()->getZevudedov({fseq}) != nullptr;
    } catch (const std::exception&) {
      return false;
    }
  };
  EXPECT_FALSE(holdsFseq()) << "the window holds a formant sequence the file has not";

  from = run.mark();
  manager->input().onNext({MultiSysexChange::push(), true});
  run.play();
  EXPECT_EQ(byAddress(run.sent(from)), (std::vector<int>{0x10, 0x40, 0x41, 0x42, 0x43})) << "Send sent what the window does not hold";
}

TEST(FS1RModuleRun, ANewDeviceNumberIsSentWhereTheInstrumentListensAndUsedAfterwards) {
  OmberlyFixtures::ModuleRun run(FS1R::Module::truss(), "5F0C2B7A-1D3E-4A8B-9C6D-0E1F2A3B4C5E", synthId);
  auto unit = std::make_shared<ListeningFS1R>();
  run.instrument = [unit](const Bytes& m) { return (*unit)(m); };
  ASSERT_EQ(unit->system[73], 0);
  ASSERT_EQ(run.editor().parameter({global}, {deviceId}), 0);

  auto from = run.mark();
  run.module->changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{deviceId}, 6}}), true);
  run.play(300ms, 1ms);
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x5E, 0x00, 0x00, 0x49, 0x00, 0x06, 0xF7}}));
  EXPECT_EQ(unit->system[73], 6);

  from = run.mark();
  run.module->changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{memory}, 1}}), true);
  run.play(300ms, 1ms);
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{{0xF0, 0x43, 0x16, 0x5E, 0x00, 0x00, 0x47, 0x00, 0x01, 0xF7}}));
  EXPECT_EQ(unit->system[71], 1);

  unit->system[72] = 1;
  run.editor().fetch({global});
  run.play(1000ms);
  const auto fetched = run.editor().patch({global});
  ASSERT_TRUE(fetched);
  const auto body = fetched->anyBodyData();
  ASSERT_TRUE(body.get<Bytes>());
  EXPECT_EQ(*body.get<Bytes>(), unit->system);
  EXPECT_TRUE(unit->ignored.empty()) << unit->ignored.size() << " messages went to another device number";
}

TEST(FS1RModuleRun, EachBackupHoldsTheVoiceBankOfItsOwnMemoryMode) {
  ConsoleCapture console;
  OmberlyFixtures::ModuleRun run(FS1R::Module::truss(), "5F0C2B7A-1D3E-4A8B-9C6D-0E1F2A3B4C5F", synthId);
  EXPECT_EQ(console.lines(), std::vector<std::string>{}) << "a module starts without a word";
  ASSERT_EQ(run.editor().parameter({global}, {memory}), 0);
  const auto voices128 = run.editor().stateManager<CompositeStateManager>({backup});
  const auto voices64 = run.editor().stateManager<CompositeStateManager>({backup, extra});
  ASSERT_TRUE(voices128 && voices64);
  ASSERT_NE(voices128, voices64);

  // Each backup's file reads back whole, with its own memory mode's bank.
  struct Case {
    std::shared_ptr<CompositeStateManager> backup;
    const BackupTruss& truss;
    SynthPath bankPath;
    int voices;
  };
  for (const auto& c : {Case{voices128, *FS1R::backupTruss(), {bank, voice}, 128}, Case{voices64, *FS1R::fseqBackupTruss(), {bank, voice, extra}, 64}}) {
    SCOPED_TRACE(c.voices);
    const auto object = c.backup->multiSysex();
    EXPECT_EQ(voicesOf(c.backup)->patchCount(), c.voices);
    EXPECT_EQ(object->bodyData().at({bank, voice}), run.editor().bank(c.bankPath)->anyBodyData());
    const Bytes file = object->fileData();
    EXPECT_EQ(SysexBodyData::multiSysex(c.truss.bodyData(file)), object->anyBodyData());
  }
  EXPECT_EQ(console.lines(), std::vector<std::string>{});

  // Each follows its own bank: an edit of the 128-voice bank shows in the first backup only;
  // with the memory switched, the same path edits the 64-voice bank, which the second shows.
  auto rename = [&](int slot, const std::string& name) {
    auto patch = run.editor().bank({bank, voice})->patch(slot);
    patch->setName(name);
    run.editor().changeBank({bank, voice}, BankChange::patchChange({{slot, patch}}), false);
  };
  rename(3, "Hundred");
  EXPECT_EQ(voicesOf(voices128)->patch(3)->name(), "Hundred");
  EXPECT_NE(voicesOf(voices64)->patch(3)->name(), "Hundred");

  run.module->changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{memory}, 1}}), false);
  EXPECT_EQ(run.editor().stateManager<CompositeStateManager>({backup}), voices64);
  rename(5, "Sixty");
  EXPECT_EQ(run.editor().bank({bank, voice, extra})->patch(5)->name(), "Sixty");
  EXPECT_EQ(voicesOf(voices64)->patch(5)->name(), "Sixty");
  EXPECT_NE(voicesOf(voices128)->patch(5)->name(), "Sixty");
  EXPECT_EQ(console.lines(), std::vector<std::string>{});
}

}  // namespace FS1RModuleTests
