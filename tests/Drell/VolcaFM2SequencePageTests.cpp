// The volca FM2 sequence page, by running its effects on page states as the page interpreter
// would: what motion values show, the note editor's relabelling and dimming, the Motion page's
// kinds, the note grids' labels and copy menus, and the Program select.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Drell/VolcaFM/VolcaFM2.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"

// Names of this file stay its own where test files are compiled together.
namespace VolcaFM2SequencePageTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
namespace Seq = Drell::VolcaFM2::Sequence;

namespace {

const PatchController::Paged& pagedOf(const PatchController& page) {
  const auto* p = page.get<PatchController::Paged>();
  if (!p) throw std::logic_error("not a paged page");
  return *p;
}

const PatchController& subPage(const PatchController& page, std::size_t k) {
  return *pagedOf(page).pages.get<PatchControllerPageSetup::Controllers>()->pages.at(k);
}

const PatchController& mainPage() { return subPage(Seq::controller(), 0); }
const PatchController& motionPage() { return subPage(Seq::controller(), 1); }
const PatchController& notePages() { return child(subPage(Seq::controller(), 2), "sub"); }

// What a span shows for a stored value: a number or a text.
std::string shown(const ParmSpan& span, int value) {
  if (const auto* f = std::get_if<ParmSpan::IsoF>(&span.kind))
    return std::to_string(static_cast<int>(f->iso.forward(static_cast<float>(value))));
  if (const auto* s = std::get_if<ParmSpan::IsoS>(&span.kind)) return s->iso.forward(static_cast<float>(value));
  if (std::get_if<ParmSpan::Rng>(&span.kind)) return std::to_string(value);
  return "?";
}

// The span the Motion page's data control is given for a kind, with "Xpos Note" as given.
std::optional<ParmSpan> motionSpan(int kind, std::optional<int> xposNote) {
  const auto* d = child(motionPage(), "array").get<PatchController::Data>();
  if (!d) throw std::logic_error("not a data page");
  SynthPathInts values;
  if (xposNote) values.set({transpose, note}, *xposNote);
  const auto state = stateOf(PatchControllerState::Event::prefixChange(), values, std::nullopt, kind);
  for (const auto& e : d->effects) {
    const auto* c = e.get<PatchControllerEffect::Change>();
    if (!c) continue;
    for (const auto& change : c->fn(state, {})) {
      const auto* cfg = change.get<PatchControllerAttrChange::ConfigCtrl>();
      if (!cfg || cfg->path != SynthPath{data, ctrl}) continue;
      if (const auto* span = cfg->param.get<PatchControllerConfigParam::Span>()) return span->span;
    }
  }
  return std::nullopt;
}

struct Dim {
  bool dim;
  std::optional<double> alpha;
};

std::optional<Dim> dimOf(const PatchControllerAttrChanges& changes, const SynthPath& path) {
  std::optional<Dim> out;
  for (const auto& c : changes) {
    if (const auto* d = c.get<PatchControllerAttrChange::DimItem>(); d && d->path == path) out = Dim{d->dim, d->dimAlpha};
  }
  return out;
}

}  // namespace

TEST(VolcaFM2SequencePage, MotionValuesShowInTheirKindsScale) {
  struct Case {
    int kind;
    std::optional<int> xposNote;
    int value;
    std::string text;
  };
  const Case cases[] = {
      {1, std::nullopt, 0, "-63"},
      {1, std::nullopt, 1, "-63"},
      {1, std::nullopt, 64, "0"},
      {3, std::nullopt, 127, "63"},
      {2, std::nullopt, 0, "1"},
      {2, std::nullopt, 127, "32"},
      {7, std::nullopt, 127, "99"},
      {9, std::nullopt, 64, "Fall 2"},
      {10, std::nullopt, 127, "4/1"},
      // Transpose follows "Xpos Note": off or unknown -2...2, on -36...36.
      {0, 0, 0, "-2"},
      {0, 0, 64, "0"},
      {0, 0, 127, "2"},
      {0, std::nullopt, 127, "2"},
      {0, 1, 0, "-36"},
      {0, 1, 127, "36"},
      // Chorus and reverb show their stored values, not the scale of the kind before them.
      {11, std::nullopt, 90, "90"},
      {12, std::nullopt, 127, "127"},
  };
  for (const auto& c : cases) {
    const auto span = motionSpan(c.kind, c.xposNote);
    ASSERT_TRUE(span) << c.kind;
    EXPECT_EQ(shown(*span, c.value), c.text) << "kind " << c.kind << " value " << c.value;
  }
}

TEST(VolcaFM2SequencePage, TheNoteEditorShowsOneNoteAndDimsSilentSteps) {
  const auto& editor = child(mainPage(), "sub");
  EXPECT_TRUE(contains(onIndex(editor, 3), "setCtrlLabel(" + keyOf({button}) + ", Note 4)"));
  EXPECT_EQ(fields(editor).prefix->path(3), (SynthPath{note, i(3)}));
  const auto rows = rowsOf(builder(editor, "notes"));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0][0], "Note 1@" + keyOf({pitch, i(0)}));
  EXPECT_EQ(rows[0][15], "Note 16@" + keyOf({pitch, i(15)}));

  // Step 2 of note 4 (shown), on and active, silent; step 5 off; step 9 without its active flag.
  const auto stepValues = [](bool withStep9Active) {
    SynthPathInts v;
    for (int s = 0; s < 16; ++s) {
      v.set({i(s), on}, s == 5 ? 0 : 1);
      if (s != 9 || withStep9Active) v.set({i(s), active}, 1);
      v.set({note, i(3), velo, i(s)}, s == 2 ? 0 : 100);
    }
    return v;
  };
  const SynthPathInts values = stepValues(true);
  const auto changes = onState(editor, replaced(values, SynthPath{note, i(3)}, 3));
  for (const auto& item : Seq::noteItems()) {
    const auto silent = dimOf(changes, item + SynthPath{i(2)});
    ASSERT_TRUE(silent);
    EXPECT_TRUE(silent->dim);
    EXPECT_EQ(silent->alpha, 0.2);
    const auto off = dimOf(changes, item + SynthPath{i(5)});
    ASSERT_TRUE(off);
    EXPECT_EQ(off->alpha, 0.0);
    EXPECT_FALSE(dimOf(changes, item + SynthPath{i(7)})->dim);
  }
  // A step with a value missing leaves its controls as they were.
  EXPECT_TRUE(dimOf(changes, {pitch, i(9)}));
  EXPECT_FALSE(dimOf(onState(editor, replaced(stepValues(false), SynthPath{note, i(3)}, 3)), {pitch, i(9)}));

  const auto& m = menu(editor, "VolcaFM2NoteSeq");
  const auto paths = m.pathsFn(0);
  ASSERT_EQ(paths.size(), 64u);
  EXPECT_EQ(paths[16], (SynthPath{velo, i(0)}));
  EXPECT_EQ(paths[63], (SynthPath{trigger, i(15)}));
  for (int round = 0; round < 20; ++round) {
    const auto r = m.rand(0);
    ASSERT_EQ(r.size(), 64u);
    for (int s = 32; s < 48; ++s) EXPECT_LT(r[static_cast<std::size_t>(s)], 73);
    for (int s = 48; s < 64; ++s) EXPECT_LT(r[static_cast<std::size_t>(s)], 2);
  }
}

TEST(VolcaFM2SequencePage, TheMotionPageFollowsTheChosenKind) {
  EXPECT_EQ(fields(motionPage()).prefix->path(3), (SynthPath{mod, attack}));
  const auto changes = onIndex(motionPage(), 3);
  EXPECT_TRUE(contains(changes, "setCtrlLabel(" + keyOf({on}) + ", Mod A)"));
  const auto rows = rowsOf(builder(motionPage(), "steps"));
  ASSERT_EQ(rows[0].size(), 17u);
  EXPECT_EQ(rows[0][0], "?@" + keyOf({on}));
  EXPECT_EQ(rows[0][16], "16@" + keyOf({i(15)}));
  const auto* values = child(motionPage(), "array").get<PatchController::Data>();
  ASSERT_TRUE(values);
  EXPECT_EQ(values->count, 80);
  EXPECT_EQ(values->path(0), (SynthPath{step, i(0), data, i(0)}));
  EXPECT_EQ(values->path(79), (SynthPath{step, i(15), data, i(4)}));
  EXPECT_EQ(shown(*motionSpan(3, std::nullopt), 0), "-63");
  EXPECT_EQ(shown(*motionSpan(3, std::nullopt), 127), "63");
}

TEST(VolcaFM2SequencePage, NoteGridsAndTheirCopyMenus) {
  const auto& gatePage = subPage(notePages(), 2);
  const auto rows = rowsOf(builder(gatePage, ""));
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[1][2], "3-2@" + keyOf({note, i(1), gate, i(2)}));
  EXPECT_EQ(rows[5][15], "16-6@" + keyOf({note, i(5), gate, i(15)}));

  const auto& m = *std::find_if(pagedOf(notePages()).effects.begin(), pagedOf(notePages()).effects.end(), [](const auto& e) {
                     return e.template get<PatchControllerEffect::EditMenu>() != nullptr;
                   })->template get<PatchControllerEffect::EditMenu>();
  EXPECT_EQ(m.type, "VolcaFM2NoteSeqPanel");
  const auto gates = m.pathsFn(2);
  ASSERT_EQ(gates.size(), 96u);
  EXPECT_EQ(gates[0], (SynthPath{note, i(0), gate, i(0)}));
  EXPECT_EQ(gates[17], (SynthPath{note, i(1), gate, i(1)}));
  EXPECT_EQ(gates[95], (SynthPath{note, i(5), gate, i(15)}));
  for (int round = 0; round < 20; ++round) {
    for (const int g : m.rand(2)) EXPECT_LT(g, 73);
  }
  // A silent step dims its gate on the grid; a step turned off hides all six notes' values.
  SynthPathInts values{{{i(4), on}, 1}, {{i(4), active}, 1}, {{note, i(1), velo, i(4)}, 0}};
  EXPECT_EQ(dimOf(onState(gatePage, replaced(values)), {note, i(1), gate, i(4)})->alpha, 0.2);
  values.set({i(4), on}, 0);
  const auto hidden = onState(subPage(Seq::controller(), 2), replaced(values));
  EXPECT_EQ(dimOf(hidden, {note, i(5), trigger, i(4)})->alpha, 0.0);
}

TEST(VolcaFM2SequencePage, TheProgramListsTheVoiceBanksNames) {
  // The select takes its options from the names the editor publishes at [patch, name].
  const auto state = stateOf(PatchControllerState::Event::prefixChange(), {});
  int configured = 0;
  for (const auto& e : pagedOf(Seq::controller()).effects) {
    const auto* c = e.get<PatchControllerEffect::Change>();
    if (!c) continue;
    for (const auto& change : c->fn(state, {})) {
      const auto* cfg = change.get<PatchControllerAttrChange::ConfigCtrl>();
      if (!cfg || cfg->path != SynthPath{pgm}) continue;
      const auto* full = cfg->param.get<PatchControllerConfigParam::FullPath>();
      ASSERT_TRUE(full);
      EXPECT_EQ(full->path, (SynthPath{patch, name}));
      ++configured;
    }
  }
  EXPECT_EQ(configured, 1);
  EXPECT_EQ(rowsOf(builder(mainPage(), "step"))[0][0], "Active 1@" + keyOf({i(0), active}));
}

}  // namespace VolcaFM2SequencePageTests
