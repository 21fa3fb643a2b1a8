// The CZ voice page over page states: the line titles, the steps past the end point dimmed,
// the sustain label, the line select dimming whole lines, the envelope menu and its paste
// between lines, the CZ-1's extra knobs, and the step-envelope drawing.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Gorran/CZ/CZ.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"

// Names of this file stay its own where test files are compiled together.
namespace CZVoicePageTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;
namespace CZ = Gorran::CZ101;

namespace {

/// The line page a children builder of the voice page shows ("dco", "dcw", "dca").
const PatchController& linePage(const PatchController& voice, const std::string& id) {
  for (const auto& b : fields(voice).builders) {
    if (const auto* c = b.get<PatchControllerBuilder::Children>(); c && c->id == id) return *c->child;
  }
  throw std::logic_error("no line " + id);
}

SynthPath envStep(SynthPathItem kind, int n) { return SynthPath{env, kind, i(n)}; }

/// What the page answers to a voice replaced by `values` (line-relative paths) for the line at `index`.
Strings lineState(const PatchController& page, SynthPathItem word, int index, const SynthPathInts& local, const SynthPathInts& full = {}) {
  const SynthPath prefix{word, i(index)};
  return onStateText(page, replaced(local.prefixed(prefix).merging(full), prefix, index));
}

std::vector<DisplayPoint> points(const DisplayValues& values) {
  std::vector<DisplayPoint> out;
  for (const auto& c : CZ::envelopeDisplay().commands(values)) {
    if (const auto* m = c.get<PatchControllerDisplay::PathCommand::Move>()) out.push_back(m->to);
    if (const auto* l = c.get<PatchControllerDisplay::PathCommand::AddLine>()) out.push_back(l->to);
  }
  return out;
}

}  // namespace

TEST(CZVoicePage, LinePagesOverPageStates) {
  const PatchController voice = CZ::voiceController(false);
  EXPECT_EQ(builderIds(voice), (Strings{"dco*2", "dcw*2", "dca*2", "mods"}));
  struct Line {
    const char* id;
    SynthPathItem word;
    const char* title;
  };
  for (const Line& line : {Line{"dco", osc, "DCO"}, Line{"dcw", filter, "DCW"}, Line{"dca", amp, "DCA"}}) {
    const PatchController& page = linePage(voice, line.id);
    SCOPED_TRACE(line.id);
    EXPECT_EQ(onIndex(page, 0), (Strings{"setCtrlLabel(" + keyOf({env}) + ", " + line.title + "1)"}));
    EXPECT_EQ(onIndex(page, 1), (Strings{"setCtrlLabel(" + keyOf({env}) + ", " + line.title + "2)"}));

    // End point 3: rates 4-7 and levels 3-7 dim.
    const Strings ended = lineState(page, line.word, 0, SynthPathInts{{{env, end}, 3}});
    for (int n = 0; n < 8; ++n) {
      EXPECT_TRUE(contains(ended, "dimItem(" + std::string(n > 3 ? "true" : "false") + ", " + keyOf(envStep(rate, n)) + ", 0.25)")) << n;
      EXPECT_TRUE(contains(ended, "dimItem(" + std::string(n >= 3 ? "true" : "false") + ", " + keyOf(envStep(level, n)) + ", 0.25)")) << n;
    }

    // The sustain point before the end point is labelled; at the end point it is not reached.
    const std::string sus2 = "setCtrlLabel(" + keyOf(envStep(level, 2)) + ", Sus)";
    EXPECT_TRUE(contains(lineState(page, line.word, 1, SynthPathInts{{{env, sustain}, 2}, {{env, end}, 5}}), sus2));
    const Strings atEnd = lineState(page, line.word, 1, SynthPathInts{{{env, sustain}, 2}, {{env, end}, 2}});
    EXPECT_FALSE(contains(atEnd, sus2));
    EXPECT_TRUE(contains(atEnd, "setCtrlLabel(" + keyOf(envStep(level, 2)) + ", )"));
    // No sustain value: the labels are left alone.
    for (const auto& s : lineState(page, line.word, 0, SynthPathInts{{{env, end}, 5}}))
      EXPECT_EQ(s.find("setCtrlLabel"), std::string::npos);

    // Line select "1", "2", "1+1'", "1+2'": which line's pages dim.
    const bool dims[4][2] = {{false, true}, {true, false}, {false, true}, {false, false}};
    for (int s = 0; s < 4; ++s) {
      for (int index = 0; index < 2; ++index) {
        const Strings st = lineState(page, line.word, index, {}, SynthPathInts{{{sp::select}, s}});
        EXPECT_TRUE(contains(st, "dimPanel(" + std::string(dims[s][index] ? "true" : "false") + ", -, -)")) << s << " line " << index;
      }
    }
  }
}

TEST(CZVoicePage, EnvelopeMenuInitAndPasteBetweenLines) {
  const PatchController voice = CZ::voiceController(false);
  const auto& dcw = menu(linePage(voice, "dcw"), "CZEnvelope");
  const auto& dco = menu(linePage(voice, "dco"), "CZEnvelope");
  ASSERT_EQ(dco.pathsFn(0).size(), 18u);
  EXPECT_EQ(dco.pathsFn(0)[8], envStep(level, 0));
  EXPECT_EQ(dco.pathsFn(0)[17], (SynthPath{env, end}));
  std::vector<int> init(8, 99);
  init.insert(init.end(), 8, 0);
  init.push_back(7);
  init.push_back(0);
  EXPECT_EQ(dco.init(0), init);
  const auto r = dco.rand(0);
  ASSERT_EQ(r.size(), 18u);
  for (std::size_t k = 0; k < 18; ++k) {
    EXPECT_GE(r[k], 0);
    EXPECT_LE(r[k], k < 16 ? 99 : 7);
  }

  SynthPathInts values;
  for (int n = 0; n < 8; ++n) {
    values.set(envStep(rate, n), 10 + n);
    values.set(envStep(level, n), 50 + n);
  }
  values.set(SynthPath{env, sustain}, 3);
  values.set(SynthPath{env, end}, 6);
  const SynthPathInts pasted = copyPaste(dcw, replaced(values.prefixed(SynthPath{filter, i(1)}), SynthPath{filter, i(1)}, 1), dco);
  EXPECT_EQ(pasted.count(), 18u);
  EXPECT_EQ(pasted, values);
}

TEST(CZVoicePage, TheCZ1AddsVelocityAndLevel) {
  for (const bool cz1 : {false, true}) {
    const PatchController voice = CZ::voiceController(cz1);
    for (const char* id : {"dco", "dcw", "dca"}) {
      const auto left = rowsOf(builder(linePage(voice, id), "left"));
      const Strings expected = cz1 ? Strings{"Sus Pt@" + keyOf({env, sustain}), "End Pt@" + keyOf({env, end}), "Velocity@" + keyOf({velo})}
                                   : Strings{"Sus Pt@" + keyOf({env, sustain}), "End Pt@" + keyOf({env, end})};
      EXPECT_EQ(left, std::vector<Strings>{expected}) << id << cz1;
    }
    const auto ampRight = rowsOf(builder(linePage(voice, "dca"), "right"));
    EXPECT_EQ(ampRight[0].size(), cz1 ? 2u : 1u);
    EXPECT_EQ(rowsOf(builder(linePage(voice, "dcw"), "right"))[0], (Strings{"Key Follow@" + keyOf({keyTrk})}));
  }
  // Both wave selects show the waveform pictures of their parameters.
  const auto waves = rowsOf(builder(linePage(CZ::voiceController(false), "dco"), "right"));
  EXPECT_EQ(waves[0], (Strings{"Wave 1@" + keyOf({wave, i(0)}), "Wave 2@" + keyOf({wave, i(1)})}));
  EXPECT_EQ(rowsOf(builder(CZ::modsController(), "oct"))[0].size(), 3u);
}

TEST(CZVoicePage, StepEnvelopeDrawing) {
  const PatchController voice = CZ::voiceController(false);
  const auto& row = rowsOf(builder(linePage(voice, "dca"), "env"));
  ASSERT_EQ(row[0], (Strings{"display"}));
  const auto* item = std::get_if<PatchControllerPanelItem::DisplayItem>(
      &builder(linePage(voice, "dca"), "env").get<PatchControllerBuilder::Panel>()->items[0].items[0].kind);
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->maps.size(), 18u);
  EXPECT_DOUBLE_EQ(item->maps[0].map(99), 0.0);  // rate 99: no time
  EXPECT_DOUBLE_EQ(item->maps[0].map(0), 1.0);
  EXPECT_DOUBLE_EQ(item->maps[1].map(99), 1.0);

  // Sustain 2, end 5; every rate 0 (the full step), every level 1.
  DisplayValues v;
  for (int n = 0; n < 8; ++n) {
    v[SynthPath{rate, i(n)}] = 1.0;
    v[SynthPath{level, i(n)}] = 1.0;
  }
  v[SynthPath{sustain}] = 2;
  v[SynthPath{end}] = 5;
  const auto p = points(v);
  ASSERT_EQ(p.size(), 2u + 8 + 1 + 2);
  EXPECT_EQ(p[0], (DisplayPoint{-0.05, -0.05}));
  EXPECT_EQ(p[1], (DisplayPoint{0, 0}));
  EXPECT_NEAR(p[4].x, 3.0 / 9, 1e-12);  // step 2
  EXPECT_NEAR(p[5].x, 4.0 / 9, 1e-12);  // the flat sustain step
  EXPECT_DOUBLE_EQ(p[5].y, p[4].y);
  EXPECT_DOUBLE_EQ(p[6].y, 1.0);  // step 3 (before the end)
  EXPECT_DOUBLE_EQ(p[7].y, 1.0);  // step 4
  EXPECT_DOUBLE_EQ(p[8].y, 0.0);  // step 5: past the end
  EXPECT_EQ(p[11], (DisplayPoint{1.0, 0.0}));
  EXPECT_EQ(p[12], (DisplayPoint{1.05, -0.05}));

  // A rate of 99 (display 0) is a vertical step; no sustain value: steps of 1/8.
  v.erase(SynthPath{sustain});
  v[SynthPath{rate, i(1)}] = 0.0;
  const auto q = points(v);
  ASSERT_EQ(q.size(), 2u + 8 + 2);
  EXPECT_NEAR(q[2].x, 1.0 / 8, 1e-12);
  EXPECT_NEAR(q[3].x, 1.0 / 8, 1e-12);
  EXPECT_NEAR(q[9].x, 7.0 / 8, 1e-12);
}

}  // namespace CZVoicePageTests
