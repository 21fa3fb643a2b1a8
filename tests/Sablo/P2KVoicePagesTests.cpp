// The Proteus 2000 family's voice editor as described: labels, what dims what, the name menus,
// the filter knobs by filter type, the envelope modes, the copy menus, the cord groups, the
// twelve pages and the envelope display. Effects are answered as text on page states.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Sablo/P2K/P2K.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerDisplay.h"

// Names of this file stay its own where test files are compiled together.
namespace P2KVoicePagesTests {

using namespace zv;
using namespace zv::sp;
namespace Ctl = Sablo::P2K::Voice::Controller;
using Event = PatchControllerState::Event;
using Texts = std::vector<std::string>;
using zv::testing::answer;
using zv::testing::describeAll;

namespace {

// Throws std::bad_variant_access for a paged controller. The reference points into c, so c has to
// outlive it.
const PatchController::Patch& patchOf(const PatchController& c) { return std::get<PatchController::Patch>(c.kind); }

/// The labels of a named panel's items, row by row.
std::vector<Texts> panelLabels(const PatchController& page, const std::string& id) {
  for (const auto& builder : patchOf(page).builders) {
    const auto* panel = std::get_if<PatchControllerBuilder::Panel>(&builder.kind);
    // The first panel with the id wins; other kinds of builder are passed over.
    if (!panel || panel->id != id) continue;
    std::vector<Texts> rows;
    for (const auto& row : panel->items) {
      Texts labels;
      for (const auto& item : row.items) {
        const auto* basic = std::get_if<PatchControllerPanelItem::Basic>(&item.kind);
        // An item without a label, or of another kind, still adds an empty text, so the columns
        // keep their places.
        labels.push_back(basic && basic->label ? *basic->label : "");
      }
      rows.push_back(labels);
    }
    return rows;
  }
  // No such panel gives no rows, which cannot equal an expected list that has some.
  return {};
}

// Fills in just what the effects here look at: the event, the prefix and the stored values. The
// other parts of the page state stay empty.
PatchControllerState state(Event event, std::optional<SynthPath> prefix, SynthPathInts values) {
  return PatchControllerState(std::move(event), std::move(prefix), {}, std::move(values), {}, {});
}

// Calls the page's first index effect directly with a zero-based index, without a page state. If
// there is none, the text returned makes the comparison fail with a readable reason.
Texts indexAnswer(const PatchController& c, int index) {
  for (const auto& effect : patchOf(c).effects) {
    if (const auto* e = effect.get<PatchControllerEffect::IndexChange>()) return describeAll(e->fn(index));
  }
  return {"<no index effect>"};
}

// Returns a reference into the controller, so callers keep the controller in a variable. With a
// reference there is no empty answer to give, hence the throw when no menu is found.
const PatchControllerEffect::EditMenu& menuOf(const PatchController& c) {
  for (const auto& effect : patchOf(c).effects) {
    if (const auto* e = effect.get<PatchControllerEffect::EditMenu>()) return *e;
  }
  throw std::runtime_error("no edit menu");
}

}  // namespace

TEST(P2KVoicePages, CommonPageLabels) {
  // Without a prefix the page's paths are taken as they stand, from the top of the patch.
  EXPECT_FALSE(patchOf(Ctl::common()).prefix);
  EXPECT_EQ(panelLabels(Ctl::general(), "general"), (std::vector<Texts>{{"Keyboard Tuning", "Tempo Offset", "ROM →", "Riff"}}));
  EXPECT_EQ(panelLabels(Ctl::general(), "ctrl"), (std::vector<Texts>{{"Ctrl A", "Ctrl B", "Ctrl C", "Ctrl D"},
                                                                     {"Ctrl E", "Ctrl F", "Ctrl G", "Ctrl H"},
                                                                     {"Ctrl I", "Ctrl J", "Ctrl K", "Ctrl L"}}));
  // The index counts from 0 and the label from 1: index 0 reads Link 1, index 11 reads Cord 12.
  EXPECT_EQ(indexAnswer(Ctl::link(), 0), Texts{"setCtrlLabel(_preset, Link 1 Preset)"});
  EXPECT_EQ(indexAnswer(Ctl::link(), 1), Texts{"setCtrlLabel(_preset, Link 2 Preset)"});
  EXPECT_EQ(indexAnswer(Ctl::cord("Cord"), 11), Texts{"setCtrlLabel(_src, Cord 12)"});
  // The children of the Common page: twelve cords under [mtrx], two links under [link].
  const auto& cordsPage = patchOf(Ctl::cords());
  const auto& cordCopies = std::get<PatchControllerBuilder::Children>(cordsPage.builders.front().kind);
  EXPECT_EQ(cordCopies.count, 12);
  // Arguments are the page's index and the child's place. At index 0 a child's place is its cord,
  // so place 2 gives cord 2.
  EXPECT_EQ(cordCopies.childIndex(0, 2), 2);
}

TEST(P2KVoicePages, Dimming) {
  const PatchController linkPanel = Ctl::link();
  const PatchController cordPanel = Ctl::cord("Cord");
  // Effects are picked by their place in the page's list, here and in the tests below. Adding or
  // moving an effect in a page shifts these numbers.
  const auto linkDim = patchOf(linkPanel).effects[2];
  const auto cordDim = patchOf(cordPanel).effects[1];
  const auto arpDim = patchOf(Ctl::arp()).effects[1];
  const auto& layerDim = Ctl::instrumentDimEffect();
  const SynthPath linkPrefix{sp::link, i(1)};
  const SynthPath cordPrefix{mtrx, i(4)};
  const SynthPath layerPrefix{layer, i(2)};
  // Stored values are keyed by the full path, so the panel's prefix goes in front: {preset} on the
  // second link becomes {link, 1, preset}. The prefix is copied first because append changes the
  // path it is called on.
  const auto prefixed = [](const SynthPath& prefix, SynthPath path) {
    SynthPath full = prefix;
    full.append(path);
    return full;
  };
  struct Case {
    const char* what;
    PatchControllerEffect effect;
    PatchControllerState state;
    Texts answer;
  };
  // A link is dimmed at preset -1, while 0 is a real preset. A cord is dimmed when either end is
  // 0. A layer is dimmed when its instrument is 0, unless the ROM is 0, where instrument 0 is a
  // real one. A missing ROM does not count as 0, so that case is dimmed.
  const Case cases[] = {
      {"link preset -1", linkDim, state(Event::initialize(), linkPrefix, {{prefixed(linkPrefix, {preset}), -1}}), {"dimPanel(true, -, -)"}},
      {"link preset 0", linkDim, state(Event::initialize(), linkPrefix, {{prefixed(linkPrefix, {preset}), 0}}), {"dimPanel(false, -, -)"}},
      {"cord source 0",
       cordDim,
       state(Event::initialize(), cordPrefix, {{prefixed(cordPrefix, {src}), 0}, {prefixed(cordPrefix, {dest}), 3}}),
       {"dimPanel(true, -, -)"}},
      {"cord 5 to 0",
       cordDim,
       state(Event::initialize(), cordPrefix, {{prefixed(cordPrefix, {src}), 5}, {prefixed(cordPrefix, {dest}), 0}}),
       {"dimPanel(true, -, -)"}},
      {"cord 5 to 3",
       cordDim,
       state(Event::initialize(), cordPrefix, {{prefixed(cordPrefix, {src}), 5}, {prefixed(cordPrefix, {dest}), 3}}),
       {"dimPanel(false, -, -)"}},
      // Nothing stored: no update, the panel stays as built, not dimmed.
      {"cord with nothing stored", cordDim, state(Event::initialize(), cordPrefix, {}), {}},
      {"arpeggiator off", arpDim, state(Event::initialize(), std::nullopt, {{{arp, on}, 0}}), {"dimPanel(true, arp, -)"}},
      {"arpeggiator on", arpDim, state(Event::initialize(), std::nullopt, {{{arp, on}, 1}}), {"dimPanel(false, arp, -)"}},
      {"instrument 0 of ROM 2",
       layerDim,
       state(Event::initialize(), layerPrefix, {{prefixed(layerPrefix, {instr}), 0}, {prefixed(layerPrefix, {instr, bank}), 2}}),
       {"dimPanel(true, -, -)"}},
      {"instrument 0 of the user ROM",
       layerDim,
       state(Event::initialize(), layerPrefix, {{prefixed(layerPrefix, {instr}), 0}, {prefixed(layerPrefix, {instr, bank}), 0}}),
       {"dimPanel(false, -, -)"}},
      {"instrument 0 without a ROM",
       layerDim,
       state(Event::initialize(), layerPrefix, {{prefixed(layerPrefix, {instr}), 0}}),
       {"dimPanel(true, -, -)"}},
      {"instrument 12",
       layerDim,
       state(Event::initialize(), layerPrefix, {{prefixed(layerPrefix, {instr}), 12}, {prefixed(layerPrefix, {instr, bank}), 2}}),
       {"dimPanel(false, -, -)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(answer(c.effect, c.state), c.answer);
  }
}

TEST(P2KVoicePages, NameMenusFollowTheirROM) {
  struct Case {
    const char* what;
    PatchControllerEffect effect;
    SynthPath rom;
    SynthPath other;
    const char* configured;
  };
  // rom is the path whose change must refill the menu, other the path of the menu's own value,
  // which must not.
  const Case cases[] = {
      {"riff", patchOf(Ctl::general()).effects[0], {seq, bank}, {seq}, "configCtrl(_seq, span options)"},
      {"pattern", patchOf(Ctl::arp()).effects[0], {arp, pattern, bank}, {arp, pattern}, "configCtrl(_arp_pattern, span options)"},
      {"link preset", patchOf(Ctl::link()).effects[1], {bank}, {preset}, "configCtrl(_preset, span options)"},
      {"instrument", patchOf(Ctl::layerTopLeft()).effects[0], {instr, bank}, {instr}, "configCtrl(_instr, span options)"},
      {"palette instrument", patchOf(Ctl::pitchPalette()).effects[0], {instr, bank}, {instr}, "configCtrl(_instr, span options)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The ROM is both the changed path and a stored value. The answer text names the control and
    // the kind of setup but not the entries, so this shows that the menu is refilled, not with
    // which names.
    EXPECT_EQ(answer(c.effect, state(Event::valuesChange({c.rom}), std::nullopt, {{c.rom, 4}})), Texts{c.configured});
    // The same stored ROM with a change of the menu's own value: choosing a name must not set the
    // menu up again.
    EXPECT_TRUE(answer(c.effect, state(Event::valuesChange({c.other}), std::nullopt, {{c.rom, 4}})).empty());
  }
}

TEST(P2KVoicePages, FilterKnobsByType) {
  struct Case {
    int type;
    const char* freqLabel;
    const char* qLabel;
    bool dimmed;
    const char* freqTop;  // the Freq knob's text at 255, "" for a plain range
  };
  // 127 dims the knobs but keeps the plain labels. 33 turns Q into Gain and ends Freq at 10000 Hz,
  // where type 0 ends at 20000 Hz. 80 renames both knobs and shows bare numbers for Freq.
  const Case cases[] = {{127, "Freq", "Q", true, ""},
                        {33, "Freq", "Gain", false, "10000 Hz"},
                        {80, "Morph", "Body Size", false, ""},
                        {0, "Freq", "Q", false, "20000 Hz"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const auto changes = Ctl::filterTypeChanges(c.type);
    const Texts text = describeAll(changes);
    // The checks below go by place: 0 sets up the Freq knob, 2 and 3 set the labels, 4 dims. The
    // count is checked first so that those places exist.
    ASSERT_EQ(text.size(), 6u);
    EXPECT_EQ(text[2], std::string("setCtrlLabel(_filter_freq, ") + c.freqLabel + ")");
    EXPECT_EQ(text[3], std::string("setCtrlLabel(_filter_q, ") + c.qLabel + ")");
    const std::string dim = c.dimmed ? "true" : "false";
    // "dimItem(" is 8 characters long, so the cut takes in the flag and leaves out which item it
    // is: 12 characters for true, 13 for false.
    EXPECT_EQ(text[4].substr(0, 8 + dim.size()), "dimItem(" + dim);
    const auto* config = std::get_if<PatchControllerAttrChange::ConfigCtrl>(&changes[0].kind);
    ASSERT_NE(config, nullptr);
    const auto options = config->param.get<PatchControllerConfigParam::Span>()->span.options();
    // No options means a plain range and is compared as "". Otherwise the text for 255 must exist,
    // or at() throws.
    EXPECT_EQ(options.empty() ? "" : options.at(255), c.freqTop);
  }
  // The same effect on the layer page and on the filter palette.
  const auto onPage = answer(patchOf(Ctl::layerTopMiddle()).effects[0], state(Event::initialize(), std::nullopt, {{{filter, type}, 33}}));
  const auto onPalette = answer(patchOf(Ctl::filterPalette()).effects[0], state(Event::initialize(), std::nullopt, {{{filter, type}, 33}}));
  EXPECT_EQ(onPage, describeAll(Ctl::filterTypeChanges(33)));
  EXPECT_EQ(onPalette, onPage);
}

TEST(P2KVoicePages, EnvelopeModes) {
  const auto& segments = Ctl::envSegments();
  const Texts factory = describeAll(Ctl::envModeChanges(0, true, segments));
  // One change for the display, twelve for the rate and level of each of six segments, then six
  // that set up the rate knobs. The loop below relies on this order.
  ASSERT_EQ(factory.size(), 1u + 12u + 6u);
  EXPECT_EQ(factory[0], "dimItem(true, _env, 0)");
  for (std::size_t k = 1; k <= 12; ++k) EXPECT_EQ(factory[k].substr(0, 13), "dimItem(true,") << factory[k];
  const auto time = Ctl::envModeChanges(1, true, segments);
  // Any change of mode has to undo the dimming of mode 0: in mode 1 the display gets an explicit
  // false rather than no change at all.
  EXPECT_EQ(describeAll(time)[0], "dimItem(false, _env, 0)");
  // Reads the last change, which has to be the setup of a rate knob; std::get throws if it is
  // something else.
  const auto rateSpan = [](const PatchControllerAttrChanges& changes) {
    return std::get<PatchControllerAttrChange::ConfigCtrl>(changes.back().kind).param.get<PatchControllerConfigParam::Span>()->span;
  };
  // Mode 1 shows rates as bare numbers up to 127. Mode 2 shows them as note lengths, 7 reading
  // 1/64, so the same knob must be set up again when the mode changes.
  EXPECT_TRUE(rateSpan(time).options().empty());
  EXPECT_EQ(rateSpan(time).range().hi, 127);
  EXPECT_EQ(rateSpan(Ctl::envModeChanges(2, true, segments)).options().at(7), "1/64");

  // The mode switch and "Repeat" are never among what the mode hides.
  for (const auto& t : factory) {
    EXPECT_EQ(t.find("_mode"), std::string::npos);
    EXPECT_EQ(t.find("rrepeat"), std::string::npos);
  }
  // On the filter palette: the display and eight knobs in "env", four knobs in "rel".
  const PatchController filterEnv = Ctl::paletteEnv(1, "Filter Env", true, true);
  const PatchController filterRelease = Ctl::paletteRelease(1);
  // The prefix is the second envelope and the mode is stored under its full path. The effect has
  // to find it through the prefix.
  const auto paletteEnv = answer(patchOf(filterEnv).effects[0], state(Event::initialize(), SynthPath{env, i(1)}, {{{env, i(1), mode}, 0}}));
  const auto paletteRel = answer(patchOf(filterRelease).effects[0],
                                 state(Event::initialize(), SynthPath{env, i(1)}, {{{env, i(1), mode}, 0}}));
  // The display, rate and level of four segments, and the setup of those four rates.
  EXPECT_EQ(paletteEnv.size(), 1u + 8u + 4u);
  EXPECT_EQ(paletteEnv[0], "dimItem(true, _env, 0)");
  // The remaining two segments: four knobs and two rate setups, with no display. Together with the
  // panel above that makes the twelve knobs and six setups of a whole envelope.
  EXPECT_EQ(paletteRel.size(), 4u + 2u);
  EXPECT_EQ(paletteRel[0], "dimItem(true, _release_0_rate, 0)");
}

TEST(P2KVoicePages, CopyMenusAndCords) {
  // Kept in variables because menuOf hands out references into them.
  const PatchController volPanel = Ctl::env(0, "Vol Env", false, false);
  const PatchController filterPanel = Ctl::env(1, "Filter Env", true, true);
  const PatchController auxPalette = Ctl::paletteEnv(2, "Aux Env", true, true);
  const auto& vol = menuOf(volPanel);
  const auto& filt = menuOf(filterPanel);
  EXPECT_EQ(vol.type, "P2KVolEnvelope");
  // The volume envelope has no repeat path, so its menu copies 13 values against 14 for the
  // others. The two lists do not match, and the menus carry different types.
  EXPECT_EQ(vol.pathsFn(0).size(), 13u);
  EXPECT_EQ(filt.type, "P2KEnvelope");
  EXPECT_EQ(filt.pathsFn(0).size(), 14u);
  // rrepeat comes last, after the paths the two kinds have in common in number, and it is relative
  // to the envelope: the prefix is not part of it.
  EXPECT_EQ(filt.pathsFn(0).back(), SynthPath{rrepeat});
  // The palette's panel shows fewer knobs than the envelope has, yet its menu still copies the
  // whole envelope.
  EXPECT_EQ(menuOf(auxPalette).pathsFn(0).size(), 14u);

  // Button "19–24" shows cords 18...23, labelled 19...24.
  const auto& cordRow = patchOf(Ctl::layerCords());
  const auto& copies = std::get<PatchControllerBuilder::Children>(cordRow.builders[1].kind);
  Texts labels;
  for (int k = 0; k < 6; ++k) {
    // Button index times six plus the place in the row: button 3, place 0 gives 18, and place 5
    // gives 23.
    const int index = copies.childIndex(3, k);
    EXPECT_EQ(index, 18 + k);
    labels.push_back(indexAnswer(Ctl::cord("Cord"), index).front());
  }
  EXPECT_EQ(labels.front(), "setCtrlLabel(_src, Cord 19)");
  EXPECT_EQ(labels.back(), "setCtrlLabel(_src, Cord 24)");
  // The separate cords page shows all 24 at once, without buttons.
  EXPECT_EQ(std::get<PatchControllerBuilder::Children>(patchOf(Ctl::layerCordsPage()).builders[0].kind).count, 24);
  const PatchController lfo2 = Ctl::paletteLfo(1);
  // The palette is tied to one LFO by a fixed prefix, index 1 being the second.
  EXPECT_EQ(patchOf(lfo2).prefix->get<PatchControllerPrefix::Fixed>()->path, (SynthPath{lfo, i(1)}));
}

TEST(P2KVoicePages, TwelvePages) {
  const auto& paged = std::get<PatchController::Paged>(Ctl::controller().kind);
  const auto* switcher = std::get_if<PatchControllerBuilder::Panel>(&paged.builders.front().kind);
  ASSERT_NE(switcher, nullptr);
  const auto* item = std::get_if<PatchControllerPanelItem::Switcher>(&switcher->items.front().items.front().kind);
  ASSERT_NE(item, nullptr);
  // The switcher's options and the pages go by the same index, so their order and number must
  // agree: option 5, Pitch, is page 5.
  EXPECT_EQ(item->options, (Texts{"Common", "Layer 1", "Layer 2", "Layer 3", "Layer 4", "Pitch", "Filter", "Amp", "L1 Cords", "L2 Cords",
                                  "L3 Cords", "L4 Cords"}));
  // Checked before the pages are fetched by number, the highest being 11.
  ASSERT_EQ(paged.pages.count(), 12u);
  // The four layers share one page, the four cord pages another.
  EXPECT_EQ(paged.pages.page(1), paged.pages.page(3));
  EXPECT_EQ(paged.pages.page(8), paged.pages.page(11));
  EXPECT_NE(paged.pages.page(1), paged.pages.page(8));
  // A page that serves four layers cannot carry a fixed layer. Its prefix is {layer} with an index
  // to be filled in, unlike the fixed prefix of the LFO palette.
  EXPECT_EQ(patchOf(*paged.pages.page(3)).prefix->get<PatchControllerPrefix::Index>()->path, SynthPath{layer});
}

TEST(P2KVoicePages, EnvelopeDisplay) {
  // Six rates 0, levels 100, 90, 80, 70, 60, 50 of a volume envelope.
  SynthPathMap<double> display;
  const int levels[] = {100, 90, 80, 70, 60, 50};
  // Plays the part of the page: each map turns a stored value into a display value under its own
  // target path.
  for (const auto& map : Ctl::envDisplayMaps()) {
    const auto& src = std::get<PatchControllerDisplayMap::Src>(map.kind);
    // The last item of the path tells a level from a rate.
    const bool isLevel = src.path[src.path.size() - 1] == level;
    // The first two items name the segment, and its place in envSegments picks the level. Each
    // level's path therefore has to begin with one of those segments, as k indexes the six levels.
    const int k = static_cast<int>(
        std::find(Ctl::envSegments().begin(), Ctl::envSegments().end(), SynthPath(std::span<const SynthPathItem>(&src.path[0], 2))) -
        Ctl::envSegments().begin());
    // The map's function scales a level to the display's height, 100 becoming 1 and 90 becoming
    // 0.9. The rates are all 0, which makes the segments upright.
    display[*src.dest] = src.fn(isLevel ? levels[k] : 0);
  }
  // Six segments with the sustain after segment 3, counted from 0, so the line runs flat at that
  // segment's level, 70.
  const auto commands = PatchControllerDisplay::timeLevelEnv(6, 3, false).commands(display);
  std::vector<DisplayPoint> points;
  for (const auto& c : commands) {
    // Just the line commands give points; other drawing commands are passed over.
    if (const auto* line = std::get_if<PatchControllerDisplay::PathCommand::AddLine>(&c.kind)) points.push_back(line->to);
  }
  // The width is shared by six segments and the sustain, a seventh each.
  const double w = 1.0 / 7;
  // The rates of 0 put the first four levels at x = 0. The sustain moves the line to 1/7 at 0.7,
  // the last two levels drop there to 0.6 and 0.5, and the line runs level to the right edge. The
  // final point lies outside the unit square, past the right edge and below the bottom.
  const std::vector<DisplayPoint> expected{{0, 0},   {0, 1},   {0, 0.9}, {0, 0.8}, {0, 0.7},
                                           {w, 0.7}, {w, 0.6}, {w, 0.5}, {1, 0.5}, {1.05, -0.05}};
  ASSERT_EQ(points.size(), expected.size());
  for (std::size_t k = 0; k < points.size(); ++k) {
    // Compared with a tolerance, since 1/7 and the scaled levels are not exact in binary.
    EXPECT_NEAR(points[k].x, expected[k].x, 1e-9) << k;
    EXPECT_NEAR(points[k].y, expected[k].y, 1e-9) << k;
  }
}

}  // namespace P2KVoicePagesTests
