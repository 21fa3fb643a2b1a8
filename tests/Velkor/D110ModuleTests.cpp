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
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/LA/D110.h"
#include "Velkor/LA/LA.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"

// Names of this file stay its own where test files are compiled together.
namespace D110ModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::D110;
using namespace PageEffects;
using zv::testing::FakeEditor;

namespace {

const BasicEditorTruss& editorTruss() { return *d110EditorTruss(); }

/// What a fetch of `path` sends and how much it waits for, in order.
std::vector<std::pair<Bytes, int>> fetchRequests(const SynthPath& path, FakeEditor editor = {}) {
  editor.trusses = editorTruss().sysexMap();
  const auto steps = editorTruss().fetchSteps(path, editor);
  if (!steps) throw std::runtime_error("no fetch for " + path.stringPath());
  std::vector<std::pair<Bytes, int>> out;
  for (const auto& step : *steps) {
    if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind)) {
      out.emplace_back(r->message.bytes(), r->intent ? r->intent->count() : -1);
    }
  }
  return out;
}

const MidiTransform& midiOut(const SynthPath& path) {
  for (const auto& [p, transform] : editorTruss().midiOuts()) {
    if (p == path) return transform;
  }
  throw std::runtime_error("no MIDI output for " + path.stringPath());
}

/// The messages of a command with their pauses in milliseconds.
std::vector<std::pair<Bytes, int>> sent(const std::optional<RxMidi::Command>& command) {
  std::vector<std::pair<Bytes, int>> out;
  if (!command) return out;
  for (const auto& [message, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) {
    out.emplace_back(message.bytes(), static_cast<int>(pause * 1000 + 0.5));
  }
  return out;
}

/// Every control of a page and of the pages it embeds, as rowsOf writes them.
Strings allControls(const PatchController& page) {
  Strings out;
  for (const auto& b : fields(page).builders) {
    if (const auto* c = b.get<PatchControllerBuilder::Child>()) {
      for (auto& s : allControls(*c->child)) out.push_back(s);
      continue;
    }
    if (const auto* cs = b.get<PatchControllerBuilder::Children>()) {
      for (auto& s : allControls(*cs->child)) out.push_back(s);
      continue;
    }
    for (const auto& row : rowsOf(b)) out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace

TEST(D110PatchPage, ColumnsChannelsReverbAndRhythm) {
  const PatchController& page = d110PatchController();
  EXPECT_EQ(builderIds(page), (Strings{"reverb", "rhythm", "timbres", "extras"}));
  const auto* reverbPanel = builder(page, "reverb").get<PatchControllerBuilder::Panel>();
  ASSERT_TRUE(reverbPanel);
  EXPECT_EQ(reverbPanel->prefix, (SynthPath{common, reverb}));
  EXPECT_EQ(rowsOf(builder(page, "reverb")), (std::vector<Strings>{{"Reverb@_type", "Time@_time", "Level@_level"}}));
  // The rhythm part's channel and reserve are the common block's, its level its timbre's.
  EXPECT_EQ(rowsOf(builder(page, "rhythm")),
            (std::vector<Strings>{
                {"R Chan@_common_part_rhythm_channel", "R Rsrv@_common_part_rhythm_reserve", "R Out Lvl@_part_rhythm_out_level"}}));

  const auto* grid = fields(page).layout.at(0).get<PatchControllerConstraint::Grid>();
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->rows.size(), 3u);
  EXPECT_EQ(grid->rows[0].row, (std::vector<LayoutKeyWeight>{{"timbres", 1}}));
  EXPECT_EQ(grid->rows[0].height, 7);
  EXPECT_EQ(grid->rows[1].row, (std::vector<LayoutKeyWeight>{{"extras", 1}}));
  EXPECT_EQ(grid->rows[1].height, 1);
  EXPECT_EQ(grid->rows[2].row, (std::vector<LayoutKeyWeight>{{"reverb", 3.5}, {"rhythm", 3}}));
  EXPECT_EQ(grid->rows[2].height, 1);

  EXPECT_EQ(builderIds(child(page, "timbres")), (Strings{"p*8"}));
  EXPECT_EQ(builderIds(child(page, "extras")), (Strings{"p*8"}));
  EXPECT_EQ(rowsOf(builder(d110PartController(), "")), (std::vector<Strings>{{"Tone Group@_tone_group"},
                                                                             {"Tone Number#_tone_number"},
                                                                             {"Level@_out_level", "Pan@_pan"},
                                                                             {"Key Shift@_tune", "Fine Tune@_fine"},
                                                                             {"Lo Key@_key_lo", "Hi Key@_key_hi"},
                                                                             {"Bend Range@_bend", "Assign Mode@_assign_mode"},
                                                                             {"Out Assign@_out_assign"}}));
  EXPECT_EQ(rowsOf(builder(d110PartSetupController(), "")), (std::vector<Strings>{{"Chan@_channel", "Rsrv@_reserve"}}));

  // The name is the common block's and edited from the sidebar, not here.
  for (const auto& control : allControls(page)) EXPECT_EQ(control.find("name"), std::string::npos) << control;

  // Choosing a tone number writes the part's number; "Int" lists what the editor publishes.
  PatchControllerControls controls;
  controls.emplace(SynthPath{tone, number}, 9);
  EXPECT_EQ(onControl(d110PartController(), {tone, number}, replaced({}), controls), (Strings{"patchChange(params _tone_number=9)"}));
  bool listsBank = false;
  for (const auto& a : onState(d110PartController(), stateOf(PatchControllerState::Event::valuesChange({{tone, group}}),
                                                             {{{tone, group}, 2}, {{tone, number}, 0}}))) {
    const auto* config = a.get<PatchControllerAttrChange::ConfigCtrl>();
    if (!config) continue;
    const auto* full = config->param.get<PatchControllerConfigParam::FullPath>();
    listsBank = listsBank || (full && full->path == SynthPath{tone, zv::sp::name});
  }
  EXPECT_TRUE(listsBank);
}

TEST(D110Editor, StoredKindsAndFetches) {
  std::vector<SynthPath> paths{{deviceId}, {global}, {perf}, {bank, tone}, {bank, perf}};
  for (int n = 0; n < 8; ++n) paths.push_back({tone, i(n)});
  EXPECT_EQ(editorTruss().paths(), paths);
  EXPECT_EQ(editorTruss().displayId(), "D-110");

  // The temporary tones, 01 76 apart.
  const Bytes toneAddresses[] = {{0x04, 0x00, 0x00}, {0x04, 0x01, 0x76}, {0x04, 0x03, 0x6C}, {0x04, 0x05, 0x62},
                                 {0x04, 0x07, 0x58}, {0x04, 0x09, 0x4E}, {0x04, 0x0B, 0x44}, {0x04, 0x0D, 0x3A}};
  for (int n = 0; n < 8; ++n) {
    const auto requests = fetchRequests({tone, i(n)});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(Bytes(requests[0].first.begin() + 5, requests[0].first.begin() + 8), toneAddresses[n]) << n;
  }

  EXPECT_EQ(fetchRequests({global}),
            (std::vector<std::pair<Bytes, int>>{{{0xF0, 0x41, 0x10, 0x16, 0x11, 0x10, 0x00, 0x00, 0x00, 0x00, 0x01, 0x6F, 0xF7}, 11}}));

  // The patch part by part: eight parts and the rhythm part, then the common block.
  const auto patch = fetchRequests({perf});
  ASSERT_EQ(patch.size(), 10u);
  for (int n = 0; n < 8; ++n) {
    EXPECT_EQ(Bytes(patch[n].first.begin() + 5, patch[n].first.begin() + 11),
              (Bytes{0x03, 0x00, static_cast<std::uint8_t>(0x10 * n), 0x00, 0x00, 0x10}))
        << n;
    EXPECT_EQ(patch[n].second, 26) << n;
  }
  EXPECT_EQ(patch[0].first, (Bytes{0xF0, 0x41, 0x10, 0x16, 0x11, 0x03, 0x00, 0x00, 0x00, 0x00, 0x10, 0x6D, 0xF7}));
  EXPECT_EQ(patch[8].first, (Bytes{0xF0, 0x41, 0x10, 0x16, 0x11, 0x03, 0x01, 0x00, 0x00, 0x00, 0x10, 0x6C, 0xF7}));
  EXPECT_EQ(patch[9].first, (Bytes{0xF0, 0x41, 0x10, 0x16, 0x11, 0x10, 0x00, 0x01, 0x00, 0x00, 0x20, 0x4F, 0xF7}));
  EXPECT_EQ(patch[9].second, 42);

  // The bank asks the patch memory alone, and waits for the 32 data sets of 256 the
  // instrument answers with, a size the bank reads.
  const auto memory = fetchRequests({bank, perf});
  ASSERT_EQ(memory.size(), 1u);
  EXPECT_EQ(memory[0].first, (Bytes{0xF0, 0x41, 0x10, 0x16, 0x11, 0x06, 0x00, 0x00, 0x00, 0x40, 0x00, 0x3A, 0xF7}));
  EXPECT_EQ(memory[0].second, 8512);
  EXPECT_TRUE(editorTruss().sysexMap().at({bank, perf})->isValidSize(memory[0].second));

  // A device setting reaches every request.
  FakeEditor unit;
  unit.setPatch({deviceId}, SynthPathInts{{{deviceId}, 0x11}});
  for (const auto& path : {SynthPath{global}, SynthPath{perf}, SynthPath{bank, perf}, SynthPath{tone, i(3)}}) {
    for (const auto& [bytes, count] : fetchRequests(path, unit)) EXPECT_EQ(bytes[2], 0x11) << path.stringPath();
  }
}

TEST(D110Editor, EditsRenamesAndPatchBankSlots) {
  FakeEditor editor;
  const auto& patchTruss = *Velkor::LA::d110PatchWerk().truss();
  MultiBody patch = patchTruss.core.initBodyData;

  // Part 8's level: byte 8 of the timbre at 03 00 70.
  patchTruss.setValue(patch, {part, i(7), out, level}, 90);
  const auto levelSet = sent(midiCommand(midiOut({perf}), PatchChange::paramsChange(SynthPathInts{{{part, i(7), out, level}, 90}}),
                                         SysexBodyData::multi(patch), patchTruss, editor));
  ASSERT_EQ(levelSet.size(), 1u);
  EXPECT_EQ(levelSet[0].first, (Bytes{0xF0, 0x41, 0x10, 0x16, 0x12, 0x03, 0x00, 0x78, 90, 0x2B, 0xF7}));

  // A new name: its ten bytes at 10 00 17 in one data set.
  patchTruss.setName(patch, "Strings 2");
  const auto renamed = sent(
      midiCommand(midiOut({perf}), PatchChange::nameChange({}, "Strings 2"), SysexBodyData::multi(patch), patchTruss, editor));
  ASSERT_EQ(renamed.size(), 1u);
  const Bytes& nameSet = renamed[0].first;
  ASSERT_EQ(nameSet.size(), 20u);
  EXPECT_EQ(Bytes(nameSet.begin(), nameSet.begin() + 8), (Bytes{0xF0, 0x41, 0x10, 0x16, 0x12, 0x10, 0x00, 0x17}));
  EXPECT_EQ(std::string(nameSet.begin() + 8, nameSet.begin() + 18), "Strings 2 ");

  // The patch bank goes out last, slot by slot, as the memory keeps a patch.
  const auto& outs = editorTruss().midiOuts();
  ASSERT_FALSE(outs.empty());
  EXPECT_EQ(outs.back().first, (SynthPath{bank, perf}));
  EXPECT_EQ(outs.back().second.throttle(), 0);
  EXPECT_EQ(std::count_if(outs.begin(), outs.end(), [](const auto& o) { return o.first == SynthPath{bank, perf}; }), 1);

  SysexBodyData::Bank slots(64, SysexBodyData::multi(patchTruss.core.initBodyData));
  MultiBody fifth = patchTruss.core.initBodyData;
  patchTruss.setName(fifth, "Fifth");
  patchTruss.setValue(fifth, {part, i(0), tone, number}, 12);
  slots[5] = SysexBodyData::multi(fifth);
  const auto written = sent(midiCommand(outs.back().second, BankChange::patchChange({{5, nullptr}}), SysexBodyData::bank(slots), editor));
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].second, 30);
  const Bytes& slotSet = written[0].first;
  ASSERT_EQ(slotSet.size(), 138u);
  EXPECT_EQ(Bytes(slotSet.begin(), slotSet.begin() + 8), (Bytes{0xF0, 0x41, 0x10, 0x16, 0x12, 0x06, 0x05, 0x00}));
  EXPECT_EQ(Bytes(slotSet.begin() + 8, slotSet.end() - 2), Velkor::LA::patchToMemPatch(fifth));
  EXPECT_EQ(std::string(slotSet.begin() + 8, slotSet.begin() + 18), "Fifth     ");

  editor.setPatch({deviceId}, SynthPathInts{{{deviceId}, 0x13}});
  const auto direct = d110PatchSlotMessages(editor, fifth, 63);
  ASSERT_TRUE(direct);
  ASSERT_EQ(direct->size(), 1u);
  const Bytes lastSlot = direct->at(0).first.bytes();
  EXPECT_EQ(Bytes(lastSlot.begin() + 2, lastSlot.begin() + 8), (Bytes{0x13, 0x16, 0x12, 0x06, 0x3F, 0x00}));
  EXPECT_EQ(direct->at(0).second, 30);
  // No slot past the memory, and no message with a device ID that is no data byte.
  EXPECT_TRUE(d110PatchSlotMessages(editor, fifth, 64)->empty());
  editor.setPatch({deviceId}, SynthPathInts{{{deviceId}, 200}});
  EXPECT_THROW(d110PatchSlotMessages(editor, fifth, 0), APIError);
}

TEST(D110Editor, ChannelsSlotNamesAndToneNames) {
  FakeEditor editor;
  editor.setPatch({perf}, SynthPathInts{{{common, part, i(3), channel}, 5}, {{common, part, i(0), channel}, 16}});
  EXPECT_EQ(editorTruss().channel({perf}, editor, 11), 11);
  EXPECT_EQ(editorTruss().channel({tone, i(3)}, editor, 11), 5);
  // A part set to "Off" leaves its tone on the last channel.
  EXPECT_EQ(editorTruss().channel({tone, i(0)}, editor, 11), 15);

  const auto& slots = editorTruss().slotTransforms();
  EXPECT_EQ(slots.at({bank, tone}).slot(9), "i10");
  const std::pair<int, const char*> patchSlots[] = {{0, "I-11"}, {7, "I-18"}, {8, "I-21"}, {63, "I-88"}};
  for (const auto& [slot, name] : patchSlots) {
    EXPECT_EQ(d110PatchSlotName(slot), name);
    EXPECT_EQ(slots.at({bank, perf}).slot(slot), name);
  }

  // The patch's Tone Number menus list the tone bank.
  const auto& outs = editorTruss().extraParamOuts();
  ASSERT_EQ(outs.size(), 1u);
  EXPECT_EQ(outs[0].first, SynthPath{perf});
  const auto* names = std::get_if<ParamOutTransform::BankNames>(&outs[0].second.kind);
  ASSERT_TRUE(names);
  EXPECT_EQ(names->bank, (SynthPath{bank, tone}));
  EXPECT_EQ(names->param, (SynthPath{tone, zv::sp::name}));
}

TEST(D110Module, Description) {
  const auto& truss = *moduleTruss();
  EXPECT_EQ(moduleTruss().get(), moduleTruss().get());
  EXPECT_EQ(truss.productId(), "velkor.d110");
  EXPECT_EQ(truss.model(), "D-110");
  EXPECT_EQ(truss.editorTruss().get(), d110EditorTruss().get());
  EXPECT_EQ(truss.colorGuide(), (std::vector<std::string>{"#3975d7", "#e49031", "#3190e4"}));
  EXPECT_EQ(truss.defaultIndexPath(), (IndexPath{1, 0}));
  EXPECT_EQ(truss.title(truss.defaultIndexPath()), "Tone 1");

  const auto& sections = truss.sections();
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_FALSE(sections[0].title());
  EXPECT_EQ(sections[1].title(), "Tones");
  EXPECT_EQ(sections[2].title(), "Banks");
  std::vector<Strings> rows;
  for (const auto& s : sections) {
    Strings row;
    for (const auto& item : s.items()) row.push_back(item.title + "|" + item.path.stringPath());
    rows.push_back(row);
  }
  EXPECT_EQ(rows[0], (Strings{"Exclu Unit #|/deviceId", "System|/global", "Patch|/perf"}));
  ASSERT_EQ(rows[1].size(), 8u);
  EXPECT_EQ(rows[1][0], "Tone 1|/tone/0");
  EXPECT_EQ(rows[1][7], "Tone 8|/tone/7");
  EXPECT_EQ(rows[2], (Strings{"Tone Bank|/bank/tone", "Patch Bank|/bank/perf"}));
  ASSERT_NE(sections[0].items()[2].controller.page(), nullptr);
  EXPECT_EQ(builderIds(*sections[0].items()[2].controller.page()), builderIds(d110PatchController()));

  const auto folder = [&truss](const SynthPath& p) {
    return p.directory([&truss](const SynthPath& key) -> std::optional<std::string> {
      const auto found = truss.dirMap()->find(key);
      return found == truss.dirMap()->end() ? std::nullopt : std::optional<std::string>(found->second);
    });
  };
  EXPECT_EQ(folder({global}), "System");
  EXPECT_EQ(folder({tone, i(4)}), "Patches");
  EXPECT_EQ(folder({perf}), "PatchPatches");
  EXPECT_EQ(folder({bank, tone}), "Tone Banks");
  EXPECT_EQ(folder({bank, perf}), "Patch Banks");
}

}  // namespace D110ModuleTests
