/*
 * Checks the special setup's editing page: a common page and 61 keys, shown in groups of twelve. A
 * group and the selector's position within it give a key index, 12 * group + position, and that
 * index steers the tone and name pages, which share one description for all keys. The tests call
 * the rules directly and compare the changes as text, then confirm that the page has them wired
 * in. One test follows an edited value through the editor's MIDI output down to the bytes sent,
 * and the last covers the key menu.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Fixtures/FakeEditor.h"
#include "Omberly/PageEffectsFixture.h"
#include "Velkor/JD800/JD800.h"
#include "Velkor/JD800/JD800Pages.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JD800SpecialSetupPageTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JD800;
using namespace PageEffects;
using zv::testing::describeAll;

namespace {

/// The key page shown for group g, with the selector at `selected` (none when negative).
Strings showGroup(int group, int selected) {
  // Only the event and the index matter to these tests; the other parts of the state stay empty.
  PatchControllerState state(PatchControllerState::Event::prefixChange(), std::nullopt, {}, {}, {}, {});
  state.index = group;
  PatchControllerControls controls;
  // With a negative number the controls stay empty, which stands for a selector that has no value
  // yet.
  if (selected >= 0) controls[{note, ctrl}] = selected;
  return describeAll(keyGroupIndexChanges(state, controls));
}

Strings labelsOf(int group) {
  PatchControllerState state(PatchControllerState::Event::prefixChange(), std::nullopt, {}, {}, {}, {});
  state.index = group;
  const auto changes = keyGroupIndexChanges(state, {});
  // The selector's new configuration has to be the first change and has to hold a span; the
  // expected rows in KeyGroups check that order.
  const auto* config = changes.at(0).get<PatchControllerAttrChange::ConfigCtrl>();
  const auto* span = std::get_if<PatchControllerConfigParam::Span>(&config->param.kind);
  Strings out;
  for (const auto& [k, text] : span->span.options()) out.push_back(text);
  return out;
}

}  // namespace

TEST(JD800SpecialSetupPage, CommonPageAndSixKeyGroups) {
  const PatchController page = specialSetupController();
  const auto* paged = page.get<PatchController::Paged>();
  ASSERT_TRUE(paged);
  const auto* switcher = paged->builders.at(0).get<PatchControllerBuilder::Panel>()->items.at(0).items.at(0).get<PatchControllerPanelItem::Switcher>();
  ASSERT_TRUE(switcher);
  // Keys 36 to 96 are 61 notes: five groups of twelve and a last one holding 96 alone.
  EXPECT_EQ(switcher->options, (std::vector<std::string>{"Common", "36–47", "48–59", "60–71", "72–83", "84–95", "96"}));
  EXPECT_EQ(rowsOf(paged->builders.at(1)),
            (std::vector<Strings>{{"Bend Down@_common_bend_down", "Bend Up@_common_bend_up", "Aftertouch@_common_aftertouch_bend"}}));
  const auto* map = paged->pages.get<PatchControllerPageSetup::Map>();
  ASSERT_EQ(map->keys.size(), 7u);
  EXPECT_EQ(map->keys[0], SynthPath{common});
  // Key 0 of the map is the common page, so group g sits at g + 1.
  for (int g = 0; g < 6; ++g) EXPECT_EQ(map->keys[g + 1], (SynthPath{note, i(g)}));
  // Seven switch positions but two descriptions: the six groups share one page, which is told its
  // group by index.
  EXPECT_EQ(map->pages.size(), 2u);
  const auto& eq = builder(specialSetupCommonController(), "eq");
  ASSERT_EQ(rowsOf(eq).size(), 2u);
  EXPECT_EQ(rowsOf(eq)[0].size(), 3u);
  EXPECT_EQ(rowsOf(eq)[1].size(), 4u);
  EXPECT_EQ(rowsOf(eq)[1][0], "Lo Freq@_common_lo_freq");
}

TEST(JD800SpecialSetupPage, KeyGroups) {
  const Strings group0 = labelsOf(0);
  ASSERT_EQ(group0.size(), 12u);
  EXPECT_EQ(group0.front(), "C2 (36)");
  EXPECT_EQ(group0.back(), "B2 (47)");
  EXPECT_EQ(labelsOf(5), (Strings{"C7 (96)"}));

  struct Row {
    int group, selected;
    Strings expected;
  };
  const Row rows[] = {
      {0, -1, {"configCtrl(_note_ctrl, span options)", "setValue(_note_ctrl, 0)", "setIndex(tone, 0)", "setIndex(name, 0)"}},
      // The last group has one key: whatever was chosen, it is key 60.
      {5, 9, {"configCtrl(_note_ctrl, span options)", "setValue(_note_ctrl, 0)", "setIndex(tone, 60)", "setIndex(name, 60)"}},
      // The eighth key stays chosen from one group to the next.
      {1, 7, {"configCtrl(_note_ctrl, span options)", "setValue(_note_ctrl, 7)", "setIndex(tone, 19)", "setIndex(name, 19)"}},
  };
  for (const auto& row : rows) EXPECT_EQ(showGroup(row.group, row.selected), row.expected) << row.group;
  // The label shows the MIDI note, 36 above the key index: 36 + 19 = 55.
  EXPECT_EQ(labelsOf(1).at(7), "G3 (55)");

  // Choosing the third key of "60–71" shows key 26 and plays it.
  EXPECT_EQ(describeAll(keySelectChanges(2, {}, 2)), (Strings{"setIndex(tone, 26)", "setIndex(name, 26)", "midiNote(0, 62, 100, 500)"}));
  // The page wires both rules.
  const auto& keys = specialSetupKeysController();
  bool command = false, index = false;
  for (const auto& e : fields(keys).effects) {
    if (const auto* c = e.get<PatchControllerEffect::ControlCommand>()) {
      // The path is compared first, so the function runs only for the selector's own command; the
      // note has to be the last of its changes, after the pages have moved.
      command = c->path == SynthPath{note, ctrl} && describeAll(c->fn(2, {}, 2)).back() == "midiNote(0, 62, 100, 500)";
    }
    if (e.get<PatchControllerEffect::Change>()) index = true;
  }
  EXPECT_TRUE(command);
  EXPECT_TRUE(index);
  EXPECT_EQ(builderIds(keys), (Strings{"tone", "name", "switch"}));
}

TEST(JD800SpecialSetupPage, AKeysToneIsEditedAtItsOwnBytes) {
  const auto& tonePage = keyToneController();
  EXPECT_EQ(builderIds(tonePage), (Strings{"pitch", "filter", "amp", "lfo*2", "velo", "group", "button"}));
  EXPECT_EQ(fields(tonePage).prefix->get<PatchControllerPrefix::Index>()->path, SynthPath{note});
  const auto key26 = replaced({}, SynthPath{note, i(26)}, 26);
  // The page's own paths name a parameter within a key; the prefix puts note and the key index in
  // front, which makes them paths of the whole setup.
  EXPECT_EQ(key26.prefixTransform({pitch, env, sp::time, i(0)}), (SynthPath{note, i(26), pitch, env, sp::time, i(0)}));
  EXPECT_EQ(specialSetupKeyWerk()->truss()->parm({pitch, env, sp::time, i(0)})->b, 47);

  // T1 of key 26 set to 50: one message at 01 00 00 + key 26 + byte 47.
  zv::testing::FakeEditor editor;
  const auto& werk = specialSetupWerk();
  MultiBody body = werk->truss()->core.initBodyData;
  const SynthPath t1{note, i(26), pitch, env, sp::time, i(0)};
  // The body and the change below carry the same value, 50.
  werk->truss()->setValue(body, t1, 50);
  const MidiTransform* out = nullptr;
  for (const auto& [path, transform] : editorTruss()->midiOuts()) {
    if (path == SynthPath{rhythm}) out = &transform;
  }
  ASSERT_TRUE(out);
  const auto command = midiCommand(*out, PatchChange::paramsChange(SynthPathInts{{t1, 50}}), SysexBodyData::multi(body), *werk->truss(), editor);
  ASSERT_TRUE(command);
  const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind);
  ASSERT_TRUE(multi);
  ASSERT_EQ(multi->messages.size(), 1u);
  // The setup has 10 common bytes and 88 for each key, so this byte is at 10 + 26 * 88 + 47 =
  // 2345. Address bytes hold 7 bits: 2345 = 18 * 128 + 41, hence 12 29 after the 01. The value 50
  // is 0x32. The checksum brings address and data to a multiple of 128: 1 + 18 + 41 + 50 = 110,
  // and 128 - 110 = 18, or 0x12.
  EXPECT_EQ(multi->messages[0].first.bytes(), (Bytes{0xF0, 0x41, 0x10, 0x3D, 0x12, 0x01, 0x12, 0x29, 0x32, 0x12, 0xF7}));

  EXPECT_EQ(rowsOf(builder(tonePage, "group")),
            (std::vector<Strings>{{"Mute Group@_mute_group", "Env Mode@_env_mode", "Pan@_pan"}, {"FX Mode@_fx_mode", "FX Level@_fx_level"}}));
  const auto& name = keyNameController();
  const auto* nameItem = fields(name).builders.at(0).get<PatchControllerBuilder::Grid>()->items.at(0).items.at(0).get<PatchControllerPanelItem::Name>();
  ASSERT_TRUE(nameItem);
  EXPECT_EQ(nameItem->label, "Key Name");
  // An empty path means the name of the block itself, just as setName is called with an empty path
  // on a key's body.
  EXPECT_TRUE(nameItem->path.empty());
}

TEST(JD800SpecialSetupPage, KeyMenuCopiesTheWholeKeyAndDrawsNoRandomValues) {
  const auto& m = menu(keyToneController(), "JD800SpecialSetupKey");
  EXPECT_EQ(m.path, SynthPath{button});
  const auto paths = m.pathsFn(0);
  EXPECT_EQ(paths.size(), 76u);
  // The order matters as well as the count, because the initial values below are matched to the
  // paths by position.
  EXPECT_EQ(paths, specialSetupKeyPaths());
  ASSERT_TRUE(m.init);
  const auto init = m.init(0);
  ASSERT_EQ(init.size(), 76u);
  const auto truths = specialSetupKeyWerk()->truss()->allInitValues();
  // A path without an initial value of its own must give 0, so that the list keeps one value for
  // each path.
  for (std::size_t k = 0; k < paths.size(); ++k) EXPECT_EQ(init[k], truths[paths[k]].value_or(0)) << paths[k].stringPath();
  // Without a random function the menu has no entry for it, as the list below shows.
  EXPECT_FALSE(m.rand);
  EXPECT_EQ(m.entries(), (std::vector<std::string>{"Copy", "Paste", "Init"}));
}

}  // namespace JD800SpecialSetupPageTests
