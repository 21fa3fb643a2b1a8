// The voice editor's layer panels: instrument and LFOs, filter and zones, tuning and voice, the
// three envelopes with their displays and copy menus, the layer's cords; the layer cords page;
// and the columns of the Pitch, Filter and Amp palettes. Every path is relative to the layer.

#include <string>
#include <vector>

#include "Sablo/P2K/P2K.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

// The records live outside the namespace of the pages, whose names (env, layer, ...) would hide
// the path words.
namespace Sablo::P2K::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

using LKind = PanelItemRecord::Kind;

// A width of -1 is stored when the caller gives none. The label is passed as a view; the tables
// below use string literals, which last as long as the program.
constexpr PanelItemRecord p2kLItem(LKind kind, std::string_view label, PathRecord path, double width = -1) {
  PanelItemRecord r;
  r.kind = kind;
  r.label = label;
  r.path = path;
  r.width = width;
  return r;
}
constexpr PanelItemRecord p2kLKnob(std::string_view label, PathRecord path) { return p2kLItem(LKind::knob, label, path); }
constexpr PanelItemRecord p2kLSelect(std::string_view label, PathRecord path, double width = -1) {
  return p2kLItem(LKind::select, label, path, width);
}
constexpr PanelItemRecord p2kLSwitch(std::string_view label, PathRecord path) { return p2kLItem(LKind::switsch, label, path); }
constexpr PanelItemRecord p2kLCheck(std::string_view label, PathRecord path) { return p2kLItem(LKind::checkbox, label, path); }
// A spacer has no label and an empty path, so it stands for no parameter and just takes up width.
constexpr PanelItemRecord p2kLSpacer(double width) { return p2kLItem(LKind::spacer, "", {}, width); }

// clang-format off
constexpr PanelItemRecord p2kInstRow[] = {
    p2kLSelect("ROM →", {instr, bank}), p2kLSelect("Instrument", {instr}, 4), p2kLKnob("Volume", {volume}), p2kLKnob("Pan", {pan}),
    p2kLSwitch("Mix Output", {mix})};
// Relative to one LFO: layerLfo() supplies {lfo} and the index, and replaces the label "Shape"
// with a numbered one.
constexpr PanelItemRecord p2kLfoRow[] = {
    p2kLSelect("Shape", {shape}), p2kLKnob("Rate", {freq}), p2kLKnob("Delay", {delay}), p2kLKnob("Variation", {vary}),
    p2kLSwitch("Sync", {sp::sync})};
// Three tables of one item each, because each table becomes a row. Stacked, they match the three
// rows of the zone panel beside them.
constexpr PanelItemRecord p2kFilterType[] = {p2kLSelect("Filter", {filter, type})};
constexpr PanelItemRecord p2kFilterFreq[] = {p2kLKnob("Freq", {filter, freq})};
constexpr PanelItemRecord p2kFilterQ[] = {p2kLKnob("Q", {filter, q})};
// {key, lo} is a parameter and also the stem of its fade, {key, lo, fade}. The velocity and
// realtime rows are built alike.
constexpr PanelItemRecord p2kKeyRow[] = {
    p2kLKnob("Key Low", {key, lo}), p2kLKnob("Low Fade", {key, lo, fade}), p2kLKnob("Key High", {key, hi}), p2kLKnob("High Fade", {key, hi, fade})};
constexpr PanelItemRecord p2kVeloRow[] = {
    p2kLKnob("Velo Low", {velo, lo}), p2kLKnob("Low Fade", {velo, lo, fade}), p2kLKnob("Velo High", {velo, hi}), p2kLKnob("High Fade", {velo, hi, fade})};
constexpr PanelItemRecord p2kRealtimeRow[] = {
    p2kLKnob("RT Low", {cross, lo}), p2kLKnob("Low Fade", {cross, lo, fade}), p2kLKnob("RT High", {cross, hi}), p2kLKnob("High Fade", {cross, hi, fade})};
constexpr PanelItemRecord p2kTuneRow0[] = {p2kLKnob("Coarse", {coarse}), p2kLKnob("Fine", {fine})};
constexpr PanelItemRecord p2kTuneRow1[] = {p2kLKnob("Transpose", {transpose}), p2kLCheck("Non-Transpose", {transpose, off})};
constexpr PanelItemRecord p2kTuneRow2[] = {p2kLKnob("Bend", {bend}), p2kLKnob("Chorus", {chorus}), p2kLKnob("Width", {chorus, amt})};
constexpr PanelItemRecord p2kVoiceRow0[] = {p2kLSelect("Solo", {solo}), p2kLSelect("Group", {group})};
constexpr PanelItemRecord p2kVoiceRow1[] = {p2kLKnob("Glide Rate", {glide}), p2kLSelect("Glide Curve", {glide, curve})};
constexpr PanelItemRecord p2kVoiceRow2[] = {p2kLCheck("Loop", {loop}), p2kLKnob("Start Delay", {delay}), p2kLKnob("Start Offset", {start})};
// The order of the columns has to follow envSegments(), since paletteEnv() cuts the first four
// from this table, from the rates and from the segment list alike.
constexpr PanelItemRecord p2kEnvLevels[] = {
    p2kLKnob("Atk 1", {attack, i(0), level}), p2kLKnob("Atk 2", {attack, i(1), level}), p2kLKnob("Dcy 1", {decay, i(0), level}),
    p2kLKnob("Dcy 2", {decay, i(1), level}), p2kLKnob("Rel 1", {release, i(0), level}), p2kLKnob("Rel 2", {release, i(1), level})};
// The knobs all read "Rate" and are told apart by the level knob above them, so both tables need
// the same order and length.
constexpr PanelItemRecord p2kEnvRates[] = {
    p2kLKnob("Rate", {attack, i(0), rate}), p2kLKnob("Rate", {attack, i(1), rate}), p2kLKnob("Rate", {decay, i(0), rate}),
    p2kLKnob("Rate", {decay, i(1), rate}), p2kLKnob("Rate", {release, i(0), rate}), p2kLKnob("Rate", {release, i(1), rate})};
// The same controls as the last two columns of the envelope tables. The palettes show them in a
// panel of their own, apart from the four attack and decay columns.
constexpr PanelItemRecord p2kRelLevels[] = {p2kLKnob("Rel 1", {release, i(0), level}), p2kLKnob("Rel 2", {release, i(1), level})};
constexpr PanelItemRecord p2kRelRates[] = {p2kLKnob("Rate", {release, i(0), rate}), p2kLKnob("Rate", {release, i(1), rate})};
constexpr PanelItemRecord p2kSpacer2[] = {p2kLSpacer(2)};
constexpr PanelItemRecord p2kPalInstRow[] = {p2kLSelect("ROM →", {instr, bank}), p2kLSelect("Instrument", {instr}, 2)};
constexpr PanelItemRecord p2kPalTuneRow0[] = {
    p2kLKnob("Coarse", {coarse}), p2kLKnob("Fine", {fine}), p2kLKnob("Transp.", {transpose}), p2kLCheck("Non-Transp.", {transpose, off})};
constexpr PanelItemRecord p2kPalTuneRow1[] = {
    p2kLKnob("Bend", {bend}), p2kLCheck("Loop", {loop}), p2kLKnob("Start Delay", {delay}), p2kLKnob("Start Offset", {start})};
constexpr PanelItemRecord p2kPalTuneRow2[] = {p2kLKnob("Glide Rate", {glide}), p2kLSelect("Glide Curve", {glide, curve}), p2kLSelect("Solo", {solo})};
constexpr PanelItemRecord p2kPalLfoRow1[] = {p2kLKnob("Rate", {freq}), p2kLKnob("Delay", {delay})};
constexpr PanelItemRecord p2kPalLfoRow2[] = {p2kLKnob("Variation", {vary}), p2kLSwitch("Sync", {sp::sync})};
constexpr PanelItemRecord p2kPalFilterTop[] = {p2kLSelect("Filter", {filter, type}), p2kLKnob("Freq", {filter, freq}), p2kLKnob("Q", {filter, q})};
constexpr PanelItemRecord p2kPalAmpTop[] = {p2kLKnob("Volume", {volume}), p2kLKnob("Pan", {pan}), p2kLSwitch("Mix Output", {mix})};
// clang-format on

using LRows = std::vector<std::vector<PatchControllerPanelItem>>;
LRows p2kLRows(std::initializer_list<std::span<const PanelItemRecord>> rows) {
  LRows out;
  for (const auto row : rows) out.push_back(PanelItemRecord::items(row));
  return out;
}

PatchControllerBuilder p2kLPanel(const std::string& id, int color, std::initializer_list<std::span<const PanelItemRecord>> rows) {
  return PatchControllerBuilder::panel(id, {}, color, false, p2kLRows(rows));
}

// Works on a copy, so the segment passed in stays as it was: {attack, i(0)} joined with rate gives
// {attack, i(0), rate}.
SynthPath p2kJoined(const SynthPath& a, SynthPathItem b) {
  SynthPath out = a;
  out.append(SynthPath{b});
  return out;
}

/// The first row of an envelope panel: its mode, its display, "Repeat" or a spacer.
std::vector<PatchControllerPanelItem> p2kEnvHead(const std::string& label, bool repeat, bool bipolar) {
  using Item = PatchControllerPanelItem;
  // The display has six segments, as many as envSegments(), even in a palette that has knobs for
  // just four of them. Its path {env} is the handle by which envModeChanges() hides it and
  // p2kEnvMenu() attaches the menu. Without "Repeat" a spacer takes the third place, so the row
  // keeps three items.
  return {Item::switsch(label, SynthPath{mode}),
          Item::display(PatchControllerDisplay::timeLevelEnv(6, 3, bipolar), std::nullopt, Controller::envDisplayMaps(), SynthPath{env}, 4),
          repeat ? Item::checkbox("Repeat", SynthPath{rrepeat}) : Item::spacer(1)};
}

// The menu covers the mode and twelve segment values, 13 paths, or 14 with repeat. The callers
// here pass repeat and bipolar with equal values, so each paste type stands for one fixed list of
// paths. If the two flags were to differ, one type name would cover lists of different lengths.
PatchControllerEffect p2kEnvMenu(bool repeat, bool bipolar) {
  std::vector<SynthPath> paths = Controller::envCopyPaths();
  if (repeat) paths.push_back({rrepeat});
  // The lambda holds its own copy of the list, since the local one ends with this function.
  return PatchControllerEffect::editMenu(SynthPath{env}, [paths](int) { return paths; }, bipolar ? "P2KEnvelope" : "P2KVolEnvelope",
                                         nullptr, nullptr, nullptr, {});
}

// Puts head, levels and rates in three rows under the fixed prefix {env, i(n)}. Items and effects
// therefore use paths such as {mode} that don't name the envelope.
PatchController p2kEnvPanel(int n, std::vector<PatchControllerPanelItem> head, std::span<const PanelItemRecord> levels,
                            std::span<const PanelItemRecord> rates, PatchControllerEffects effects) {
  LRows rows{std::move(head), PanelItemRecord::items(levels), PanelItemRecord::items(rates)};
  return PatchController::patch(PatchControllerPrefix::fixed({env, i(n)}), std::nullopt, std::nullopt,
                                {PatchControllerBuilder::grid(std::nullopt, 1, false, rows)}, std::move(effects));
}

}  // namespace

}  // namespace Sablo::P2K::Voice

namespace Sablo::P2K::Voice::Controller {

// The position in this list carries meaning. envDisplayMaps() uses it as the display index, and
// the palettes split the list at 4 into attack and decay on one side and release on the other. A
// new order has to be carried into the knob tables as well.
const std::vector<SynthPath>& envSegments() {
  static const std::vector<SynthPath> list{{attack, i(0)}, {attack, i(1)}, {decay, i(0)}, {decay, i(1)}, {release, i(0)}, {release, i(1)}};
  return list;
}

// Two paths for each of the six segments, rate before level, twelve in all.
const std::vector<SynthPath>& envSegmentParams() {
  static const std::vector<SynthPath> list = [] {
    std::vector<SynthPath> l;
    for (const auto& s : envSegments()) {
      l.push_back(p2kJoined(s, rate));
      l.push_back(p2kJoined(s, level));
    }
    return l;
  }();
  return list;
}

const std::vector<SynthPath>& envCopyPaths() {
  static const std::vector<SynthPath> list = [] {
    std::vector<SynthPath> l{{mode}};
    l.insert(l.end(), envSegmentParams().begin(), envSegmentParams().end());
    return l;
  }();
  return list;
}

// Maps the stage and number of a segment to one running index: for k = 2, {decay, i(0), rate}
// feeds {time, i(2)} and {decay, i(0), level} feeds {level, i(2)}. Rates are mapped with 127 and
// levels with 100.
const std::vector<PatchControllerDisplayMap>& envDisplayMaps() {
  static const std::vector<PatchControllerDisplayMap> maps = [] {
    std::vector<PatchControllerDisplayMap> m;
    for (std::size_t k = 0; k < envSegments().size(); ++k) {
      m.push_back(PatchControllerDisplayMap::unit(p2kJoined(envSegments()[k], rate), SynthPath{sp::time, i(static_cast<int>(k))}, 127));
    }
    for (std::size_t k = 0; k < envSegments().size(); ++k) {
      m.push_back(PatchControllerDisplayMap::unit(p2kJoined(envSegments()[k], level), SynthPath{level, i(static_cast<int>(k))}, 100));
    }
    return m;
  }();
  return maps;
}

// Works out the changes from its arguments alone. In factory mode the rates and levels of the
// given segments are hidden; in the other modes they are shown. For all six segments with the
// display that makes 1 + 12 + 6 = 19 changes, for the two release segments without it 4 + 2 = 6.
PatchControllerAttrChanges envModeChanges(int modeValue, bool hidesDisplay, const std::vector<SynthPath>& segments) {
  using Attr = PatchControllerAttrChange;
  const bool factory = modeValue == Isos::envModeFactory;
  // Tempo mode has a rate span of its own. Any other mode, factory included, gets the time span.
  const ParmSpan& span = modeValue == Isos::envModeTempo ? Isos::envTempoRateSpan() : Isos::envTimeRateSpan();
  PatchControllerAttrChanges changes;
  // The flag is sent when false too, which brings the display back once the mode leaves factory.
  if (hidesDisplay) changes.push_back(Attr::hideItem(factory, {sp::env}));
  for (const auto& s : segments) {
    changes.push_back(Attr::hideItem(factory, p2kJoined(s, rate)));
    changes.push_back(Attr::hideItem(factory, p2kJoined(s, level)));
  }
  for (const auto& s : segments) changes.push_back(Attr::configCtrl(p2kJoined(s, rate), PatchControllerConfigParam::span(span)));
  return changes;
}

// The segments are captured by value because paletteEnv() and paletteRelease() pass local vectors
// that are gone by the time the effect runs.
PatchControllerEffect envModeEffect(const std::vector<SynthPath>& segments, bool hidesDisplay) {
  return PatchControllerEffect::patchChange(SynthPath{mode},
                                            [segments, hidesDisplay](int value) { return envModeChanges(value, hidesDisplay, segments); });
}

// Spans, labels and dimming all come from the category, so filter types of one category present
// the two knobs alike. When the filter is off, the knobs still get a span and a label from that
// category and are dimmed on top.
PatchControllerAttrChanges filterTypeChanges(int filterType) {
  using Attr = PatchControllerAttrChange;
  const auto category = Isos::filterCategory(filterType);
  // This local hides the path word off for the rest of the function.
  const bool off = category == Isos::FilterCategory::off;
  return {Attr::configCtrl({filter, freq}, PatchControllerConfigParam::span(Isos::freqSpan(category))),
          Attr::configCtrl({filter, q}, PatchControllerConfigParam::span(Isos::resSpan(category))),
          Attr::setCtrlLabel({filter, freq}, std::string(Isos::freqLabel(category))),
          Attr::setCtrlLabel({filter, q}, std::string(Isos::resLabel(category))),
          Attr::dimItem(off, {filter, freq}),
          Attr::dimItem(off, {filter, q})};
}

// Shared by the filter panel of the layer page and by the Filter palette. Both have to hold
// controls at {filter, freq} and {filter, q}, which the changes address.
const PatchControllerEffect& filterTypeEffect() {
  static const PatchControllerEffect effect = PatchControllerEffect::patchChange(SynthPath{filter, type}, filterTypeChanges);
  return effect;
}

PatchController env(int n, const std::string& label, bool repeat, bool bipolar) {
  return p2kEnvPanel(n, p2kEnvHead(label, repeat, bipolar), p2kEnvLevels, p2kEnvRates,
                     {envModeEffect(envSegments(), true), p2kEnvMenu(repeat, bipolar)});
}

// The narrow form of env(): four columns of knobs, with the release left to paletteRelease().
PatchController paletteEnv(int n, const std::string& label, bool repeat, bool bipolar) {
  // The effect gets the same four segments as the knob rows, so it addresses just the controls
  // this panel has. The menu still takes the whole list of paths, release included.
  const std::vector<SynthPath> firstFour(envSegments().begin(), envSegments().begin() + 4);
  return p2kEnvPanel(n, p2kEnvHead(label, repeat, bipolar), std::span(p2kEnvLevels).first(4), std::span(p2kEnvRates).first(4),
                     {envModeEffect(firstFour, true), p2kEnvMenu(repeat, bipolar)});
}

PatchController paletteRelease(int n) {
  // From position 4 on, the list holds the two release segments. The effect follows the same
  // {mode} as the envelope panel, and false tells it that there is no display here to hide. The
  // spacer row brings this panel to three rows, like the LFO panel next to it.
  const std::vector<SynthPath> lastTwo(envSegments().begin() + 4, envSegments().end());
  return PatchController::patch(PatchControllerPrefix::fixed({sp::env, i(n)}), std::nullopt, std::nullopt,
                                {PatchControllerBuilder::grid(std::nullopt, 1, false, p2kLRows({p2kRelLevels, p2kRelRates, p2kSpacer2}))},
                                {envModeEffect(lastTwo, false)});
}

PatchController paletteLfo(int n) {
  using Item = PatchControllerPanelItem;
  // The number is fixed when the panel is built, so the label can be written at once and needs no
  // index effect as in layerLfo(): n = 1 gives "LFO 2 Shape".
  LRows rows{{Item::select("LFO " + std::to_string(n + 1) + " Shape", SynthPath{shape}, std::nullopt, 2)},
             PanelItemRecord::items(p2kPalLfoRow1),
             PanelItemRecord::items(p2kPalLfoRow2)};
  return PatchController::patch(PatchControllerPrefix::fixed({lfo, i(n)}), std::nullopt, std::nullopt,
                                {PatchControllerBuilder::grid(std::nullopt, 2, false, rows)});
}

// The panel passed as top must have the id "top", because the grid places it by that key. Envelope
// and release get the same index, so both edit one envelope, while the LFO is fixed at index 1,
// the second. The weights 1, 3 and 3 are the row counts of the panels.
PatchController palettePage(PatchControllerBuilder top, int envIndex, const std::string& label, bool repeat, bool bipolar,
                            PatchControllerEffects effects) {
  return PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {std::move(top), PatchControllerBuilder::child(paletteEnv(envIndex, label, repeat, bipolar), "env"),
       PatchControllerBuilder::child(paletteRelease(envIndex), "rel"), PatchControllerBuilder::child(paletteLfo(1), "lfo")},
      std::move(effects), {PatchControllerConstraint::grid({{{{"top", 1}}, 1}, {{{"env", 1}}, 3}, {{{"rel", 1}, {"lfo", 1}}, 3}})});
}

const PatchController& layerLfo() {
  // Both LFOs share this panel and differ by index, so the label is set when the index is known: 0
  // gives "LFO 1 Shape".
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::index({lfo}), std::nullopt, std::nullopt, {PatchControllerBuilder::grid(p2kLRows({p2kLfoRow}))},
      {PatchControllerEffect::indexChange([](int k) {
        return PatchControllerAttrChanges{PatchControllerAttrChange::setCtrlLabel({shape}, "LFO " + std::to_string(k + 1) + " Shape")};
      })});
  return page;
}

const PatchController& layerTopLeft() {
  // The instrument names depend on the bank as well, so the effect gets both paths. They match
  // those in p2kInstRow.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {p2kLPanel("inst", 1, {p2kInstRow}), PatchControllerBuilder::children(2, "lfo", 2, false, layerLfo())},
      {instrumentNameOptionsEffect({instr}, {instr, bank})},
      {PatchControllerConstraint::simpleGrid({{{"inst", 1}}, {{"lfo0", 1}}, {{"lfo1", 1}}})});
  return page;
}

const PatchController& layerTopMiddle() {
  // The filter panel is one knob wide and the zones are four, so weights of 1 and 3 leave the
  // filter a little more room per control.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {p2kLPanel("filter", 4, {p2kFilterType, p2kFilterFreq, p2kFilterQ}), p2kLPanel("zone", 2, {p2kKeyRow, p2kVeloRow, p2kRealtimeRow})},
      {filterTypeEffect()}, {PatchControllerConstraint::simpleGrid({{{"filter", 1}, {"zone", 3}}})});
  return page;
}

const PatchController& layerTopRight() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {p2kLPanel("tune", 3, {p2kTuneRow0, p2kTuneRow1, p2kTuneRow2}), p2kLPanel("voice", 3, {p2kVoiceRow0, p2kVoiceRow1, p2kVoiceRow2})},
      {}, {PatchControllerConstraint::simpleGrid({{{"tune", 1}, {"voice", 1}}})});
  return page;
}

const PatchController& envs() {
  // The numbers are the envelope indices in the patch, and the palettes use the same ones: 0 for
  // volume and 1 for filter. The volume envelope alone has neither "Repeat" nor a bipolar display.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {PatchControllerBuilder::child(env(0, "Vol Env", false, false), "env0"),
       PatchControllerBuilder::child(env(1, "Filter Env", true, true), "env1"),
       PatchControllerBuilder::child(env(2, "Aux Env", true, true), "env2")},
      {}, {PatchControllerConstraint::simpleGrid({{{"env0", 1}, {"env1", 1}, {"env2", 1}}})});
  return page;
}

const PatchController& layerCords() {
  using Opt = PatchControllerConstraint::FormatOption;
  using At = PatchControllerConstraint::Attribute;
  using C = PatchControllerConstraint;
  // Six panels show 24 cords. With button s and panel k the cord is 6 * s + k: the third button, s
  // = 2, and panel 3 give index 15, labelled "Cord 16", within "13–18". The switch stands left of
  // both rows, its bottom tied to that of cord5. The second row therefore starts below cord0 and
  // not at the edge, and equal leading and trailing edges hold its columns in line with the first.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {PatchControllerBuilder::switcher(std::nullopt, {"1–6", "7–12", "13–18", "19–24"}, 2, 2),
       PatchControllerBuilder::children(6, "cord", 2, false, cord("Cord"), [](int s, int k) { return 6 * s + k; })},
      {},
      {C::row({{"switch", 2}, {"cord0", 3}, {"cord1", 3}, {"cord2", 3}}, {Opt::alignAllTop}),
       C::rowPart({{"cord3", 3}, {"cord4", 3}, {"cord5", 3}}, {Opt::alignAllTop, Opt::alignAllBottom}),
       C::col({{"cord0", 1}, {"cord3", 1}}, {Opt::alignAllLeading}), C::eq({"cord0", "cord1", "cord2"}, At::bottom),
       C::eq({"cord3", "cord4", "cord5"}, At::top), C::eq({"cord1", "cord4"}, At::leading), C::eq({"cord1", "cord4"}, At::trailing),
       C::eq({"cord2", "cord5"}, At::leading), C::eq({"cord2", "cord5"}, At::trailing), C::eq({"switch", "cord5"}, At::bottom)});
  return page;
}

// All 24 cords of a layer at once, so no button has to be mapped to an index. Unlike layerCords(),
// which sits inside layer() and gets the layer from there, this page stands alone and brings the
// {layer} index prefix itself.
const PatchController& layerCordsPage() {
  static const PatchController page = [] {
    std::vector<std::vector<LayoutKeyWeight>> rows;
    for (int r = 0; r < 6; ++r) {
      std::vector<LayoutKeyWeight> row;
      // Numbers the keys row by row: r = 2 and c = 3 give 4 * 2 + 3 = 11, "cord11". Six rows of
      // four have to add up to the 24 children created below.
      for (int c = 0; c < 4; ++c) row.push_back({"cord" + std::to_string(4 * r + c), 1});
      rows.push_back(std::move(row));
    }
    return PatchController::patch(PatchControllerPrefix::index({sp::layer}), std::nullopt, std::nullopt,
                                  {PatchControllerBuilder::children(24, "cord", 2, false, cord("Cord"))}, {},
                                  {PatchControllerConstraint::simpleGrid(rows)});
  }();
  return page;
}

const PatchController& pitchPalette() {
  // The paths carry no layer, because palettes() repeats this column for each one. The zone rows
  // stand in another order than on the layer page, with realtime before velocity. The weights 1, 3
  // and 3 are row counts.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {p2kLPanel("inst", 1, {p2kPalInstRow}), p2kLPanel("tune", 3, {p2kPalTuneRow0, p2kPalTuneRow1, p2kPalTuneRow2}),
       p2kLPanel("zone", 2, {p2kKeyRow, p2kRealtimeRow, p2kVeloRow})},
      {instrumentNameOptionsEffect({instr}, {instr, bank})},
      {PatchControllerConstraint::grid({{{{"inst", 1}}, 1}, {{{"tune", 1}}, 3}, {{{"zone", 1}}, 3}})});
  return page;
}

const PatchController& filterPalette() {
  // Index 1 is the filter envelope, as in envs(). The type effect goes along because the top panel
  // holds the frequency and Q knobs it changes.
  static const PatchController page = palettePage(p2kLPanel("top", 4, {p2kPalFilterTop}), 1, "Filter Env", true, true,
                                                  PatchControllerEffects{filterTypeEffect()});
  return page;
}

const PatchController& ampPalette() {
  // Index 0 is the volume envelope, and both flags are false as in envs(), which keeps its paste
  // type the same here and on the layer page.
  static const PatchController page = palettePage(p2kLPanel("top", 1, {p2kPalAmpTop}), 0, "Vol Env", false, false, {});
  return page;
}

}  // namespace Sablo::P2K::Voice::Controller
