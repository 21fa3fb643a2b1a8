// The JP-8080 voice common page: the whole voice but its amp on one page, under `patch` + the
// part's index, with the filter page embedded and every mode knob following the morph edit
// mode.

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/JP8080/JP8080VoicePages.h"
#include "ZVAPI/Pages/PanelItemRecord.h"

namespace Velkor::JP8080 {

namespace jp80CommonPageParts {

using namespace zv;
using zv::sp::i;

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Builder = PatchControllerBuilder;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;
using Edge = Constraint::Attribute;

constexpr Kind jp80CommonMk = Kind::modeKnob;
constexpr int jp80CommonModes = Voice::Controller::morphModeCount;

// In these tables a mode knob only gets its look and its three modes. To follow the morph edit
// mode its path must also be bound, through `jp80CommonBound` or, like the porta time, by a call
// of its own.
constexpr PanelItemRecord jp80CommonPitchRow1[] = {
    {.kind = jp80CommonMk, .label = "Pitch Env", .path = {sp::pitch, sp::env, sp::depth}, .count = jp80CommonModes},
    {.kind = jp80CommonMk, .label = "A", .path = {sp::pitch, sp::env, sp::attack}, .count = jp80CommonModes},
    {.kind = jp80CommonMk, .label = "D", .path = {sp::pitch, sp::env, sp::decay}, .count = jp80CommonModes},
};
// Labels count from 1 and paths from 0, so "LFO 2" is `lfo/1`. The bend ranges are ordinary
// controls without morph amounts, so they stay out of the bound list.
constexpr PanelItemRecord jp80CommonPitchRow2[] = {
    {.kind = jp80CommonMk, .label = "LFO 2", .path = {sp::pitch, sp::lfo, i(1), sp::depth}, .count = jp80CommonModes},
    {.label = "Bend Up", .path = {sp::bend, sp::up}},
    {.label = "Down", .path = {sp::bend, sp::down}},
};
constexpr PanelItemRecord jp80CommonFxRow[] = {
    {.kind = Kind::select, .label = "FX", .path = {sp::fx, sp::type}},
    {.kind = jp80CommonMk, .label = "Level", .path = {sp::fx, sp::level}, .count = jp80CommonModes},
};
constexpr PanelItemRecord jp80CommonDelayRow[] = {
    {.kind = Kind::switsch, .label = "Delay", .path = {sp::delay, sp::type}},
    {.kind = jp80CommonMk, .label = "Time", .path = {sp::delay, sp::time}, .count = jp80CommonModes},
    {.kind = jp80CommonMk, .label = "Feedback", .path = {sp::delay, sp::feedback}, .count = jp80CommonModes},
    {.kind = jp80CommonMk, .label = "Level", .path = {sp::delay, sp::level}, .count = jp80CommonModes},
};
// The time knob looks like the other mode knobs but is missing from `jp80CommonBound` on purpose;
// `jp80CommonEffects` binds it separately.
constexpr PanelItemRecord jp80CommonPortaRow[] = {
    {.kind = Kind::checkbox, .label = "Porta", .path = {sp::porta, sp::on}},
    {.kind = jp80CommonMk, .label = "Time", .path = {sp::porta, sp::time}, .count = jp80CommonModes},
};
constexpr PanelItemRecord jp80CommonMonoRow[] = {
    {.kind = Kind::checkbox, .label = "Mono", .path = {sp::mono}},
    {.kind = Kind::checkbox, .label = "Legato", .path = {sp::legato}},
};
// `morph/bend` is a value of the voice and takes the page prefix, unlike the editor's
// `morph/mode`, which is read by its full path.
constexpr PanelItemRecord jp80CommonMorphRow[] = {
    {.kind = Kind::checkbox, .label = "Bend\u2192Morph", .path = {sp::morph, sp::bend}},
    {.kind = Kind::checkbox, .label = "Velo", .path = {sp::velo, sp::on}},
};
// "Ext→Osc 2" belongs to oscillator 2 (`osc/1`), whose labels and dimmed controls follow the
// external input through `oscEffects`. The arrow in "←Dest" points back at "Ext Trig", so these
// two records must stay neighbours in this order.
constexpr PanelItemRecord jp80CommonSoloRow[] = {
    {.kind = Kind::switsch, .label = "Solo Env Type", .path = {sp::solo, sp::env, sp::type}},
    {.kind = Kind::checkbox, .label = "Ext\u2192Osc 2", .path = {sp::osc, i(1), sp::ext}},
    {.kind = Kind::checkbox, .label = "V Mod Send", .path = {sp::voice, sp::mod, sp::send}},
    {.kind = Kind::checkbox, .label = "Ext Trig", .path = {sp::ext, sp::trigger, sp::on}},
    {.kind = Kind::switsch, .label = "\u2190Dest", .path = {sp::ext, sp::trigger, sp::dest}},
};
constexpr PanelItemRecord jp80CommonUnisonRow[] = {
    {.kind = Kind::checkbox, .label = "Unison", .path = {sp::unison, sp::on}},
    {.label = "Uni Detune", .path = {sp::unison, sp::detune}},
};

// The bound mode knobs, in the order their bindings are listed. The porta time knob is bound
// after them: its morph amounts do not follow the path rule.
constexpr PathRecord jp80CommonBound[] = {
    {sp::pitch, sp::env, sp::depth},
    {sp::pitch, sp::env, sp::attack},
    {sp::pitch, sp::env, sp::decay},
    {sp::pitch, sp::lfo, i(1), sp::depth},
    {sp::fx, sp::level},
    {sp::delay, sp::time},
    {sp::delay, sp::feedback},
    {sp::delay, sp::level},
    {sp::osc, i(0), sp::ctrl, i(0)},
    {sp::osc, i(0), sp::ctrl, i(1)},
    {sp::osc, i(1), sp::ctrl, i(0)},
    {sp::osc, i(1), sp::ctrl, i(1)},
    {sp::osc, i(1), sp::range},
    {sp::osc, i(1), sp::fine},
    {sp::osc, sp::balance},
    {sp::cross},
    {sp::pitch, sp::lfo, i(0), sp::depth},
    {sp::lfo, i(0), sp::rate},
    {sp::lfo, i(0), sp::fade},
    {sp::lfo, i(1), sp::rate},
    {sp::eq, sp::lo},
    {sp::eq, sp::hi},
};

// The span lets tables of different lengths share this one conversion from constant records to
// panel items.
std::vector<Item> jp80CommonRow(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

// The id is the name by which `jp80CommonLayout` places the panel, so a renamed panel has to be
// renamed there too.
Builder jp80CommonPanel(std::string id, const std::vector<std::vector<Item>>& rows) {
  return Builder::panel(std::move(id), {}, std::nullopt, false, rows);
}

// The name field starts with the label "?" and gets its real one from the index effect. The pitch
// panel is this page's own two-row form; `pitchPanel()` has the same id, so it can only replace
// this one, not join it.
PatchControllerBuilders jp80CommonBuilders() {
  PatchControllerBuilders out{
      Builder::child(Voice::Controller::filter(), "filter"),
      jp80CommonPanel("name", {{Item::name("?", {}, SynthPath{sp::name})}}),
      jp80CommonPanel("pitch", {jp80CommonRow(jp80CommonPitchRow1), jp80CommonRow(jp80CommonPitchRow2)}),
      Voice::Controller::eqPanel(),
      jp80CommonPanel("fx", {jp80CommonRow(jp80CommonFxRow)}),
      jp80CommonPanel("delay", {jp80CommonRow(jp80CommonDelayRow)}),
      jp80CommonPanel("porta", {jp80CommonRow(jp80CommonPortaRow)}),
      jp80CommonPanel("mono", {jp80CommonRow(jp80CommonMonoRow)}),
      jp80CommonPanel("morph", {jp80CommonRow(jp80CommonMorphRow)}),
      jp80CommonPanel("solo", {jp80CommonRow(jp80CommonSoloRow)}),
      jp80CommonPanel("unison", {jp80CommonRow(jp80CommonUnisonRow)}),
  };
  // The LFO and oscillator panels bring their own ids ("lfo0", "lfo1", "osc0", "osc1", "osc"),
  // which the layout also relies on.
  return std::move(out) << Voice::Controller::lfoBuilders() << Voice::Controller::oscBuilders();
}

// The oscillator and mode knob effects address controls by path, so they also serve the knobs in
// the shared oscillator, LFO and EQ panels. With six effects per path, the 22 listed knobs yield
// 132, and the porta time adds its own.
PatchControllerEffects jp80CommonEffects() {
  PatchControllerEffects out{Effect::indexChange(
      Effect::IndexFn([](int index) -> AttrChanges { return {AttrChange::setCtrlLabel({sp::name}, index == 0 ? "Upper" : "Lower")}; }))};
  out = std::move(out) << Voice::Controller::oscEffects();
  out = std::move(out) << Voice::Controller::modeKnobEffects(Voice::Controller::commonModeKnobPaths());
  const SynthPath porta{sp::porta, sp::time};
  // The velocity amount follows the usual rule at `porta/time/velo`, but the control amount has
  // `ctrl` in front: `ctrl/porta/time`. The list form would look for it at `porta/time/ctrl`,
  // hence the form with explicit paths.
  return std::move(out) << Voice::Controller::modeKnobEffects(porta, porta + SynthPath{sp::velo}, SynthPath{sp::ctrl} + porta);
}

// Widths are relative within a row. "eq", "osc0" and "osc1" take 3 + 2 + 3 = 8 units and "filter"
// 4; the partial row below also adds up to 8 and its "pitch" ends level with "osc1", which leaves
// the space under "filter" free for it to extend down.
PatchController::Layout jp80CommonLayout() {
  // The column on the left sets six equal heights, and the bottom edges stretch the taller panels
  // over them: "osc0" and "osc1" run from "eq" to "lfo0", "osc" and "pitch" from "lfo1" to
  // "porta", and "filter" over all four of these.
  return {
      Constraint::row({{"name", 3}, {"fx", 2.5}, {"delay", 4}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"eq", 3}, {"osc0", 2}, {"osc1", 3}, {"filter", 4}}, {Opt::alignAllTop}),
      Constraint::rowPart({{"lfo1", 2}, {"osc", 3}, {"pitch", 3}}, {Opt::alignAllTop}),
      Constraint::row({{"mono", 2}, {"unison", 2}, {"morph", 2}, {"solo", 5}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"name", 1}, {"eq", 1}, {"lfo0", 1}, {"lfo1", 1}, {"porta", 1}, {"mono", 1}}, {Opt::alignAllLeading}),
      Constraint::eq({"eq", "lfo0"}, Edge::trailing),
      Constraint::eq({"lfo0", "osc0", "osc1"}, Edge::bottom),
      Constraint::eq({"lfo1", "porta"}, Edge::trailing),
      Constraint::eq({"porta", "osc", "pitch", "filter"}, Edge::bottom),
      Constraint::eq({"osc1", "pitch"}, Edge::trailing),
  };
}

}  // namespace jp80CommonPageParts

namespace Voice::Controller {

// The list covers more than this file's own tables: the oscillator, LFO and EQ knobs sit in shared
// panels but are bound by this page. The filter's knobs are not in it, as the filter is embedded
// as a page of its own.
const std::vector<zv::SynthPath>& commonModeKnobPaths() {
  static const std::vector<zv::SynthPath> paths = [] {
    std::vector<zv::SynthPath> out;
    // The table holds constant records; each is turned into a real path once, and the table's
    // order is kept as the binding order.
    for (const auto& p : jp80CommonPageParts::jp80CommonBound) out.push_back(p.path());
    return out;
  }();
  return paths;
}

const zv::PatchController& common() {
  using namespace jp80CommonPageParts;
  // With index 1 the relative path `fx/level` becomes `patch/1/fx/level`. The page is shared, so
  // the holder chooses the part by setting the index, not by building a second page.
  static const PatchController page = PatchController::patch(PatchControllerPrefix::index({sp::patch}), 3, std::nullopt,
                                                             jp80CommonBuilders(), jp80CommonEffects(), jp80CommonLayout());
  return page;
}

}  // namespace Voice::Controller

}  // namespace Velkor::JP8080
