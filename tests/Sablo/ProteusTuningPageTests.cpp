// The tuning page: one key's note and detune as its one value, the octave menu over a page
// state of our own, and the keyboard layout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Fixtures/SeededRandom.h"
#include "Sablo/Proteus/Proteus.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerConstraint.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace ProteusTuningPageTests {

using namespace zv;
using namespace zv::sp;
namespace Tuning = Sablo::Proteus::Tuning;
using Effect = PatchControllerEffect;
using State = PatchControllerState;
using zv::testing::answer;
using zv::testing::describe;
using zv::testing::describeAll;

namespace {

// Throws instead of returning null, so a page of another kind ends the test with a clear error.
// The result is a reference, so callers keep the page in a local for as long as they use its
// fields.
const PatchController::Patch& tuningFields(const PatchController& page) {
  const auto* fields = page.patchFields();
  if (!fields) throw std::runtime_error("not a patch page");
  return *fields;
}

// Gathers pointers to the effects of kind T in page order. They point into the page's own list, so
// the page must outlive the result.
template <class T>
std::vector<const T*> tuningEffects(const PatchController& page) {
  std::vector<const T*> out;
  // Taken by reference: a pointer got from a copy of e would dangle once the loop moved on.
  for (const auto& e : tuningFields(page).effects)
    if (const auto* t = e.get<T>()) out.push_back(t);
  return out;
}

// A state as the page would see it at one index. The index is set after construction because it is
// not among the arguments passed to the constructor here.
State tuningState(State::Event event, int index, SynthPath prefix, SynthPathInts values = {}) {
  State state(std::move(event), std::move(prefix), {}, std::move(values), {}, {});
  state.index = index;
  return state;
}

// Files values[k] under note/k with no octave in the path, the shape the octave menu copies:
// {3840, 3904} becomes note/0 = 3840 and note/1 = 3904.
SynthPathInts octaveTree(const std::vector<int>& values) {
  SynthPathInts out;
  for (std::size_t k = 0; k < values.size(); ++k) out.set({note, i(static_cast<int>(k))}, values[k]);
  return out;
}

}  // namespace

TEST(ProteusTuningPage, KeyWritesAndShowsNoteAndDetune) {
  const auto key = Tuning::Controller::keyController();
  const auto& effects = tuningFields(key).effects;
  // The effects are read by position below: 0 sets up the knobs, 1 and 2 write, 3 shows values, 4
  // labels. The assert stops the test before a shorter list is indexed past its end.
  ASSERT_EQ(effects.size(), 5u);
  // Octave index 5, key 1 is key 5 * 12 + 1 = 61, the note used in the rest of the test.
  const SynthPath at{octave, i(5), note, i(1)};

  EXPECT_EQ(answer(effects[0], State{}),
            (std::vector<std::string>{"configCtrl(_note, span 0...127+0)", "configCtrl(_detune, span 0...63+0)"}));
  const auto& noteSpan = std::get<PatchControllerConfigParam::Span>(
                             std::get<PatchControllerAttrChange::ConfigCtrl>(effects[0].get<Effect::Setup>()->changes[0].kind).param.kind)
                             .span;
  const auto* noteNames = std::get_if<ParmSpan::IsoS>(&noteSpan.kind);
  ASSERT_TRUE(noteNames);
  // 61 is octave index 5, and octaves count from -2, so the name ends in 3.
  EXPECT_EQ(noteNames->iso.forward(61.0f), "C#3");

  // Either knob writes the pair to the key's own path; a knob without a value counts 0.
  const std::string written = describe(PatchControllerAttrChange::paramsChange(SynthPathInts{{SynthPath{}, 3914}}));
  // The value packs as note * 64 + detune: 61 * 64 + 10 = 3914. Both knobs get the same pair and
  // must produce the same write, whichever of them moved.
  for (std::size_t k : {1u, 2u}) {
    ASSERT_TRUE(effects[k].get<Effect::ControlChange>());
    EXPECT_EQ(answer(effects[k], State{}, {{{note}, 61}, {{detune}, 10}}), std::vector<std::string>{written});
  }
  // With the detune missing the write is 61 * 64 + 0 = 3904.
  EXPECT_EQ(answer(effects[2], State{}, {{{note}, 61}}),
            std::vector<std::string>{describe(PatchControllerAttrChange::paramsChange(SynthPathInts{{SynthPath{}, 3904}}))});

  // The way back: 3914 / 64 is 61 with 10 left over. The value sits under the key's full path,
  // which is also the state's prefix.
  EXPECT_EQ(answer(effects[3], tuningState(State::Event::valuesChange({at}), 1, at, {{at, 3914}})),
            (std::vector<std::string>{"setValue(_note, 61)", "setValue(_detune, 10)"}));

  // The label names key 12o + k, counted from C-2.
  for (const auto& [path, label] : std::vector<std::pair<SynthPath, std::string>>{
           {{octave, i(5), note, i(0)}, "setCtrlLabel(_note, C3 →)"},
           {{octave, i(0), note, i(0)}, "setCtrlLabel(_note, C-2 →)"},
           {{octave, i(10), note, i(7)}, "setCtrlLabel(_note, G8 →)"},
       }) {
    // Key 0 of index 5 is 60, or C3, and key 7 of index 10 is 127, or G8, the highest key there
    // is.
    EXPECT_EQ(answer(effects[4], tuningState(State::Event::prefixChange(), static_cast<int>(path.endex()), path)),
              std::vector<std::string>{label});
  }
}

TEST(ProteusTuningPage, KeyboardLayout) {
  const auto page = Tuning::Controller::controller();
  const auto& fields = tuningFields(page);
  ASSERT_TRUE(fields.prefix && fields.prefix->get<PatchControllerPrefix::Index>());
  // The page index chooses the octave that the twelve key children edit.
  EXPECT_EQ(fields.prefix->path(3), (SynthPath{octave, i(3)}));
  ASSERT_EQ(fields.builders.size(), 6u);
  const auto* switchPanel = std::get_if<PatchControllerBuilder::Panel>(&fields.builders[0].kind);
  // The order of the tests matters: the pointer comes first, then the sizes, because
  // items[0].items[0] is read right after.
  ASSERT_TRUE(switchPanel && switchPanel->items.size() == 1 && switchPanel->items[0].items.size() == 1);
  EXPECT_EQ(switchPanel->id, "switch");
  const auto* switcher = switchPanel->items[0].items[0].get<PatchControllerPanelItem::Switcher>();
  ASSERT_TRUE(switcher);
  EXPECT_EQ(switcher->label, "Octave");
  // Eleven options for indexes 0 to 10; the text is the index less 2.
  EXPECT_EQ(switcher->options, (std::vector<std::string>{"-2", "-1", "0", "1", "2", "3", "4", "5", "6", "7", "8"}));
  const auto* buttonPanel = std::get_if<PatchControllerBuilder::Panel>(&fields.builders[1].kind);
  ASSERT_TRUE(buttonPanel);
  EXPECT_EQ(buttonPanel->id, "button");
  const auto* children = std::get_if<PatchControllerBuilder::Children>(&fields.builders[2].kind);
  ASSERT_TRUE(children);
  EXPECT_EQ(children->count, 12);
  // The layout rows below refer to the children by these ids, so the ids and the rows have to
  // change together.
  EXPECT_EQ(children->childId(11), "key11");
  for (std::size_t b = 3; b < 6; ++b) {
    const auto* spacer = std::get_if<PatchControllerBuilder::Panel>(&fields.builders[b].kind);
    ASSERT_TRUE(spacer);
    EXPECT_EQ(spacer->id, "space" + std::to_string(b - 3));
  }

  ASSERT_EQ(fields.layout.size(), 4u);
  // Both key rows weigh 14 in total, which lines them up. key1 spans 1 to 3, centred on the border
  // at 2 between key0 and key2; space1 spans 5 to 7, over the border of key4 and key5, where no
  // black key belongs.
  const auto* black = std::get_if<PatchControllerConstraint::Row>(&fields.layout[1].kind);
  ASSERT_TRUE(black);
  EXPECT_EQ(black->items,
            (std::vector<LayoutKeyWeight>{
                {"space0", 1}, {"key1", 2}, {"key3", 2}, {"space1", 2}, {"key6", 2}, {"key8", 2}, {"key10", 2}, {"space2", 1}}));
  const auto* white = std::get_if<PatchControllerConstraint::Row>(&fields.layout[2].kind);
  ASSERT_TRUE(white);
  EXPECT_EQ(white->items,
            (std::vector<LayoutKeyWeight>{{"key0", 2}, {"key2", 2}, {"key4", 2}, {"key5", 2}, {"key7", 2}, {"key9", 2}, {"key11", 2}}));

  // The top octave stops at key 127 (G8): its last four keys hide, and show again elsewhere.
  const auto index = tuningEffects<Effect::IndexChange>(page);
  ASSERT_EQ(index.size(), 1u);
  // Index 10 starts at key 120, so key7 is 127 and key8 would be 128.
  EXPECT_EQ(describeAll(index[0]->fn(10)), (std::vector<std::string>{"dimPanel(true, key8, 0)", "dimPanel(true, key9, 0)",
                                                                     "dimPanel(true, key10, 0)", "dimPanel(true, key11, 0)"}));
  // The effect has to answer false here too. If it stayed silent, the four keys would remain
  // hidden after leaving the top octave.
  EXPECT_EQ(describeAll(index[0]->fn(9)), (std::vector<std::string>{"dimPanel(false, key8, 0)", "dimPanel(false, key9, 0)",
                                                                    "dimPanel(false, key10, 0)", "dimPanel(false, key11, 0)"}));
  // The parameter table ends at the same key as the panels: 10 * 12 + 7 = 127 exists, 128 does
  // not.
  EXPECT_TRUE(Tuning::patchTruss()->parm({octave, i(10), note, i(7)}));
  EXPECT_FALSE(Tuning::patchTruss()->parm({octave, i(10), note, i(8)}));
}

TEST(ProteusTuningPage, OctaveMenu) {
  const auto page = Tuning::Controller::controller();
  const auto menus = tuningEffects<Effect::EditMenu>(page);
  ASSERT_EQ(menus.size(), 1u);
  const auto& menu = *menus[0];
  EXPECT_EQ(menu.path, (SynthPath{button}));
  EXPECT_EQ(menu.pasteboardType(), "com.mrkwl.ProteusOctave");
  EXPECT_EQ(menu.entries(), (std::vector<std::string>{"Copy", "Paste", "Init", "Randomize", "Paste to All Octaves"}));
  // The paths leave out the octave, so a copied octave can be pasted at another index.
  const auto paths = menu.pathsFn(5);
  ASSERT_EQ(paths.size(), 12u);
  EXPECT_EQ(paths[11], (SynthPath{note, i(11)}));

  // Init: equal temperament for the octave; the top octave still gives twelve values.
  EXPECT_EQ(menu.init(5), (std::vector<int>{3840, 3904, 3968, 4032, 4096, 4160, 4224, 4288, 4352, 4416, 4480, 4544}));
  EXPECT_EQ(menu.init(10).size(), 12u);
  // Entry 7 of the top octave is key 127 with no detune, 8128.
  EXPECT_EQ(menu.init(10)[7], 127 * 64);

  // Randomize: each key within 63 steps of its equal-tempered value, both ways reached.
  {
    // A fixed seed makes the draws repeat from run to run; the braces end the source's life before
    // the paste checks.
    ScopedRandomSource source(zv::testing::seeded(189));
    // The range checks alone would pass if nothing were ever retuned; these flags prove that the
    // draws move.
    bool below = false, above = false, negative = false;
    for (int round = 0; round < 40; ++round) {
      // Octave 0 is needed for the negative case: its key 0 has a base of 0, while key 1 already
      // starts at 64 and cannot fall below 1.
      for (int o : {0, 4}) {
        const auto values = menu.rand(o);
        ASSERT_EQ(values.size(), 12u);
        for (int k = 0; k < 12; ++k) {
          // An octave is 12 * 64 = 768 steps, so this is the distance from the key's
          // equal-tempered value.
          const int offset = values[static_cast<std::size_t>(k)] - (768 * o + 64 * k);
          EXPECT_GE(offset, -63);
          EXPECT_LE(offset, 63);
          below |= offset < 0;
          above |= offset > 0;
          negative |= values[static_cast<std::size_t>(k)] < 0;
        }
      }
    }
    EXPECT_TRUE(below && above);
    // Kept as the instrument's own range allows: the lowest key may go below 0.
    EXPECT_TRUE(negative);
  }

  // Paste: an octave copied at index 2 lands at index 7, note and fine kept.
  std::vector<int> copied;
  // Octave index 2 begins at 2 * 768 = 1536. Key 4 carries the largest detune, 63, where one step
  // more would already be the next note.
  for (int k = 0; k < 12; ++k) copied.push_back(1536 + 64 * k + (k == 4 ? 63 : k));
  State at7 = tuningState(State::Event::initialize(), 7, {octave, i(7)});
  const auto pasted = menu.pasted(octaveTree(copied), at7, {});
  ASSERT_EQ(pasted.count(), 12u);
  // The shift is (7 - 2) * 768 = 3840. Key 4 goes from 1855 to 5695, which is note 88 with detune
  // 63 intact.
  for (int k = 0; k < 12; ++k) EXPECT_EQ((pasted[SynthPath{note, i(k)}]), copied[static_cast<std::size_t>(k)] + 3840) << k;

  // Paste to All Octaves: the octave's retuning repeated over all 128 keys as one change of
  // full paths; a key the pasted octave lacks is put back to its octave's C.
  const auto* all = menu.items.at(0).get<PatchControllerMenuItem::Custom>();
  ASSERT_TRUE(all);
  std::vector<int> retuned;
  for (int k = 0; k < 12; ++k) retuned.push_back(1536 + 64 * k + 5);
  auto lacking3 = octaveTree(retuned);
  // Takes key 3 out to exercise the fallback for a missing key.
  lacking3.removeValue({note, i(3)});
  const auto changes = all->fn(lacking3, at7, {});
  ASSERT_EQ(changes.size(), 1u);
  const auto* unprefixed = std::get_if<PatchControllerAttrChange::UnprefixedPatchChange>(&changes[0].kind);
  ASSERT_TRUE(unprefixed);
  const auto* values = std::get_if<PatchChange::ParamsChange>(&unprefixed->change.kind);
  ASSERT_TRUE(values);
  // Eleven octaves of twelve would be 132; the four keys past 127 must not be written.
  EXPECT_EQ(values->values.count(), 128u);
  for (int n = 0; n < 128; ++n) {
    const int o = n / 12, k = n % 12;
    // Key 15 is key 3 of octave 1, so it gets 768, the C of that octave; key 16 gets 64 * 16 + 5 =
    // 1029.
    EXPECT_EQ(values->values[Tuning::keyPath(n)], k == 3 ? 768 * o : 64 * n + 5) << n;
  }
}

}  // namespace ProteusTuningPageTests
