// The three Zephrin modules: their editors (paths, fetches, outputs, the bank names for the
// voice page) and the one sidebar, folder map and colours they share.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Manufacturer.h"
#include "Zephrin/ESQ1/ESQ1.h"

// Names of this file stay its own where test files are compiled together.
namespace ESQ1ModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace Zephrin;
using zv::testing::FakeEditor;

namespace {

// One row of expectations for a model. The bare module pointer owns nothing, so the module must be
// kept alive elsewhere, while voice holds a share of its truss.
struct Model {
  const BasicModuleTruss* module;
  std::string name, id;
  std::shared_ptr<const SinglePatchTruss> voice;
};

// The second row pairs its own module with ESQ1's voice truss, and the third brings a voice truss
// of its own, so a change to ESQ1's voice shows in two rows.
std::vector<Model> models() {
  return {{ESQ1::moduleTruss().get(), "ESQ-1", "zephrin.esq1", ESQ1::voiceTruss()},
          {ESQM::moduleTruss().get(), "ESQ-M", "zephrin.esqm", ESQ1::voiceTruss()},
          {SQ80::moduleTruss().get(), "SQ-80", "zephrin.sq80", SQ80::voiceTruss()}};
}

std::string hex(const Bytes& bytes) {
  std::string out;
  static const char* digits = "0123456789ABCDEF";
  // The high four bits come first, so 0xF0 prints as "F0", and the space is left out only before
  // the first byte. Without the std::string around the separator, adding a char would move a
  // pointer instead of joining text.
  for (auto b : bytes) out += std::string(out.empty() ? "" : " ") + digits[b >> 4] + digits[b & 0x0F];
  return out;
}

/// The one fetch step of a path as "request <hex> =<count>".
std::vector<std::string> fetchText(const BasicModuleTruss& m, const SynthPath& path, int channel) {
  FakeEditor editor;
  editor.channel = channel;
  editor.trusses = m.editorTruss()->sysexMap();
  std::vector<std::string> out;
  // A path without fetch steps leaves the list empty, which is how the test below sees that
  // {global} is never requested.
  if (const auto steps = m.editorTruss()->fetchSteps(path, editor)) {
    for (const auto& step : *steps) {
      const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind);
      // A request without an intent ends in " ?" and a step of another kind reads "other", so
      // either one fails the comparison instead of being skipped.
      out.push_back(r ? "request " + hex(r->message.bytes()) + (r->intent ? " =" + std::to_string(r->intent->count()) : " ?") : "other");
    }
  }
  return out;
}

std::string sidebarOf(const BasicModuleTruss& m) {
  std::string out;
  for (const auto& section : m.sections()) {
    // A section without a title prints as "[]", the same as one with an empty title.
    out += "[" + section.title().value_or("") + "]";
    for (const auto& item : section.items()) out += " " + item.title + "@" + item.path.stringPath();
  }
  return out;
}

}  // namespace

TEST(ESQ1Module, ThreeModelsOneShape) {
  for (const auto& model : models()) {
    SCOPED_TRACE(model.name);
    const BasicModuleTruss& m = *model.module;
    EXPECT_EQ(m.productId(), model.id);
    EXPECT_EQ(m.model(), model.name);
    EXPECT_EQ(m.editorTruss()->displayId(), model.name);
    EXPECT_EQ(sidebarOf(m), "[] Global@/global Voice@/patch[Banks] Voice Bank@/bank");
    EXPECT_EQ(m.colorGuide(), (std::vector<std::string>{"#b1bfd6", "#d9bf47", "#47bfd9"}));
    // Section 0, item 1: the second entry of the untitled section in the sidebar text above, after
    // Global.
    EXPECT_EQ(m.defaultIndexPath(), (IndexPath{0, 1}));
    EXPECT_EQ(m.title(m.defaultIndexPath()), "Voice");
    // Fatal on failure, because the lookup below dereferences the map.
    ASSERT_TRUE(m.dirMap());
    EXPECT_EQ(SynthPath{bank}.directory([&m](const SynthPath& key) -> std::optional<std::string> {
      const auto found = m.dirMap()->find(key);
      return found == m.dirMap()->end() ? std::nullopt : std::optional<std::string>(found->second);
    }),
              "Bank");
    EXPECT_TRUE(m.core().configPaths.empty());
    EXPECT_FALSE(m.postAddMessage());

    const auto& editor = *m.editorTruss();
    EXPECT_EQ(editor.paths(), (std::vector<SynthPath>{{global}, {patch}, {bank}}));
    EXPECT_EQ(editor.sysexMap().at({global}), ChannelSettingsTruss());
    EXPECT_EQ(editor.sysexMap().at({patch}), model.voice);
    // Fatal as well, since the next two lines index the list; they also fix the order, patch
    // before bank.
    ASSERT_EQ(editor.midiOuts().size(), 2u);
    EXPECT_EQ(editor.midiOuts()[0].first, (SynthPath{patch}));
    EXPECT_EQ(editor.midiOuts()[1].first, (SynthPath{bank}));
    EXPECT_TRUE(editor.slotTransforms().empty());
    // The voice page's program selects list the bank's voice names.
    ASSERT_EQ(editor.extraParamOuts().size(), 1u);
    EXPECT_EQ(editor.extraParamOuts()[0].first, (SynthPath{patch}));
    // std::get throws if the transform is of another kind, so this line checks the kind too.
    const auto& names = std::get<ParamOutTransform::BankNames>(editor.extraParamOuts()[0].second.kind);
    EXPECT_EQ(names.bank, (SynthPath{bank}));
    EXPECT_EQ(names.param, (SynthPath{patch, sp::name}));
    EXPECT_FALSE(names.nameBlock);

    // The basic channel rides in every request; the channel itself is never fetched or sent.
    EXPECT_EQ(fetchText(m, {patch}, 0), (std::vector<std::string>{"request F0 0F 02 00 09 F7 =210"}));
    EXPECT_EQ(fetchText(m, {bank}, 0), (std::vector<std::string>{"request F0 0F 02 00 0A F7 =8166"}));
    // Channel 5 changes only the fourth byte, from 00 to 05; the expected count stays 210.
    EXPECT_EQ(fetchText(m, {patch}, 5), (std::vector<std::string>{"request F0 0F 02 05 09 F7 =210"}));
    EXPECT_TRUE(fetchText(m, {global}, 0).empty());
    // Here the channel is stored as a value of the global patch, where fetchText sets the fake's
    // own field.
    FakeEditor live;
    live.setPatch({global}, SynthPathInts{{{channel}, 5}});
    EXPECT_EQ(editor.channel({patch}, live, 0), 5);
    for (const auto& [path, transform] : editor.midiOuts()) EXPECT_NE(path, (SynthPath{global}));
  }
  // Compares pointers: repeated calls must hand out the same module, not an equal copy.
  EXPECT_EQ(ESQ1::moduleTruss(), ESQ1::moduleTruss());
  EXPECT_EQ(ESQ1::bankTruss()->core.initBodyData.size(), 40u);
}

TEST(ESQ1Module, TheBankNamesBecomeFortyOptions) {
  const auto& bank = *ESQ1::bankTruss();
  // A copy, so renaming the last voice leaves the truss's initial bank as it was.
  BankBody voices = bank.core.initBodyData;
  ESQ1::voiceTruss()->setName(voices[39], "LAST");
  std::vector<std::string> names;
  // A voice without a name adds an empty string, which keeps each name at its voice's index.
  for (const auto& v : voices) names.push_back(ESQ1::voiceTruss()->getName(v).value_or(""));
  // Options are keyed from 0 but labelled from 1, so the voice at index 39 reads "40: LAST".
  const auto options = bankNameOptions(names, {}, nullptr);
  ASSERT_EQ(options.size(), 40u);
  EXPECT_EQ(options.at(0), "1: INIT");
  EXPECT_EQ(options.at(39), "40: LAST");
}

}  // namespace ESQ1ModuleTests
