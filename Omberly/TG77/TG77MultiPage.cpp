// The SY77/TG77 multi page: two pages of eight part columns, the effects and, on the TG77,
// the voice assignment of the Multi Extra. On the TG77 the multi is two pieces, so the pages
// reach its parameters under `common` and `extra`.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Omberly/TG77/TG77Fx.h"
#include "Omberly/TG77/TG77Multi.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Omberly::TG77::Multi {

using namespace zv;
using namespace zv::sp;

namespace {

using PC = PatchController;
using Item = PatchControllerPanelItem;
using Builder = PatchControllerBuilder;
using Effect = PatchControllerEffect;
using Effects = PatchControllerEffects;
using AttrChange = PatchControllerAttrChange;
using Changes = PatchControllerAttrChanges;
using ConfigParam = PatchControllerConfigParam;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;
using K = PanelItemRecord::Kind;

// ---- A part column ----

constexpr PanelItemRecord onRow[] = {{.kind = K::checkbox, .path = {on}}, {.kind = K::switsch, .label = "Bank", .path = {voice, bank}}};
// The voice select has no path: effects bind it and fill it from the bank.
constexpr PanelItemRecord voiceRow[] = {{.kind = K::select, .label = "Voice", .id = {voice, number}}};
// The setup effect in `partController` hides "Indiv Out" on the SY77, finding it by this path.
constexpr PanelItemRecord volumeRow[] = {{.kind = K::knob, .label = "Volume", .path = {volume}},
                                         {.kind = K::knob, .label = "Indiv Out", .path = {out, sp::select}}};
constexpr PanelItemRecord groupRow[] = {{.kind = K::checkbox, .label = "Grp 1", .path = {out, i(0)}},
                                        {.kind = K::checkbox, .label = "Grp 2", .path = {out, i(1)}}};
constexpr PanelItemRecord tuneRow[] = {{.kind = K::knob, .label = "Note Shift", .path = {note, shift}},
                                       {.kind = K::knob, .label = "Fine", .path = {fine}}};
// Pan 0 means "as the voice has it"; 1-63 a fixed place. One stored value, two controls.
constexpr PanelItemRecord panRow[] = {{.kind = K::switsch, .label = "Pan Mode", .id = {pan, mode}},
                                      {.kind = K::knob, .label = "Pan", .id = {pan}}};
constexpr std::span<const PanelItemRecord> partRows[] = {onRow, voiceRow, volumeRow, groupRow, tuneRow, panRow};

// The knob at its middle, shown 0, when the part had no fixed place to switch from.
constexpr int centre = 32;

// Takes 0 or 1 for the two preset banks; `at` throws for any other index. The spans are built
// once, so the returned reference stays valid.
const ParmSpan& presetSpan(int bank) {
  static const std::vector<ParmSpan> spans = [] {
    std::vector<ParmSpan> out;
    for (const auto* names : {&preset1VoiceNames, &preset2VoiceNames}) out.push_back(ParmSpan::opts(std::vector<std::string>(names->begin(), names->end())));
    return out;
  }();
  return spans.at(static_cast<std::size_t>(bank));
}

// The case numbers are the stored bank values: Int 0, P1 1, P2 2, Card 3. The preset spans count
// from 0, so bank 1 takes span 0 and bank 2 span 1.
ConfigParam voiceOptions(int bank) {
  switch (bank) {
    // The names of the voice bank, which the editor hands the page.
    case 0: return ConfigParam::fullPath({patch, name});
    case 1: return ConfigParam::span(presetSpan(0));
    case 2: return ConfigParam::span(presetSpan(1));
    // The card bank, and any value out of range, lists plain voice numbers.
    default: {
      static const ParmSpan numbers = ParmSpan::opts(voiceNumberNames());
      return ConfigParam::span(numbers);
    }
  }
}

// Spreads the one stored value over both controls. A stored 40 sets the switch to "Static" and the
// knob to 40, which its -32 offset shows as 8; a stored 0 sets "Voice" and hides the knob.
Changes panPatchChange(int v) {
  Changes out{AttrChange::setValue({pan, mode}, v == 0 ? 0 : 1), AttrChange::hideItem(v == 0, {pan})};
  // At 0 the knob is left alone, so it keeps its last place for `panModeChange` to return to.
  if (v > 0) out.push_back(AttrChange::setValue({pan}, v));
  return out;
}

// The way back from the switch to the stored value. "Voice" stores 0 whatever the knob holds; a
// switch missing from the controls counts as "Voice".
Changes panModeChange(const PatchControllerState&, const PatchControllerControls& controls) {
  const auto modeIt = controls.find({pan, mode});
  const bool fixed = modeIt != controls.end() && modeIt->second != 0;
  const auto knobIt = controls.find({pan});
  // With "Static" chosen, a knob at 45 stores 45, while a knob that is missing or still at 0
  // stores 32. Storing 0 there would put the part straight back to "Voice".
  const int v = !fixed ? 0 : knobIt != controls.end() && knobIt->second > 0 ? knobIt->second : centre;
  return {AttrChange::paramsChange(SynthPathInts{{{pan}, v}})};
}

PC partController(bool isSY77) {
  Effects effects{
      Effect::setup({AttrChange::hideItem(isSY77, {out, sp::select}),
                     AttrChange::configCtrl({pan, mode}, ConfigParam::span(ParmSpan::opts({"Voice", "Static"}))),
                     AttrChange::configCtrl({pan}, ConfigParam::span(ParmSpan::rng(IntRange{1, 63}, -32)))}),
      Effect::patchChange(SynthPath{pan}, Effect::ValueFn(&panPatchChange)),
      Effect::controlChange({pan, mode}, Effect::ChangeFn(&panModeChange), std::vector<SynthPath>{{pan}}),
      Effect::basicControlChange({pan}),
      Effect::dimsOn(SynthPath{on}),
  };
  // The bank decides which names the voice select lists, through `voiceOptions`. The two effects
  // added after it tie the select's own value to the stored voice number, since its record has
  // only an id.
  effects = std::move(effects) << Effects::patchSelector({voice, number}, {voice, bank}, std::function<ConfigParam(int)>(&voiceOptions));
  effects = std::move(effects) << Effects{Effect::basicPatchChange({voice, number}), Effect::basicControlChange({voice, number})};
  // The on checkbox has no label in its record; it takes the part's number from here, so index 8
  // reads "9".
  return PC::index({}, {on}, [](int n) { return std::to_string(n + 1); }, std::nullopt, std::nullopt,
                   {Builder::gridRecords(partRows, std::nullopt, 1, false)}, std::move(effects));
}

// The SY77's multi is the common part alone, so its paths need no prefix; the TG77's are reached
// below `item`.
PC::Prefix piece(bool isSY77, SynthPathItem item) { return PC::Prefix::fixed(isSY77 ? SynthPath{} : SynthPath{item}); }

PC partsController(bool isSY77) { return PC::oneRow(piece(isSY77, common), 8, partController(isSY77), &partIndex); }

// ---- Effects ----

Changes fxDims(int mode) {
  // These ids are the names that `fxController` gives its child panels, prefix plus index, and
  // must change with them. Mode 0 dims all four blocks; any other mode lights them all.
  Changes out;
  for (const char* id : {"chorus0", "reverb0", "chorus1", "reverb1"}) out.push_back(AttrChange::dimPanel(mode == 0, std::string(id)));
  return out;
}

PC fxController(bool isSY77) {
  const std::vector<std::vector<Item>> fxRow{{
      Item::imgSelect("FX Mode", SynthPath{fx, mode}, 280, 60, std::nullopt, 12),
      Item::checkbox("St Mix 1", SynthPath{fx, mix, i(0)}),
      Item::checkbox("St Mix 2", SynthPath{fx, mix, i(1)}),
  }};
  // The prefix covers the chorus and reverb children too, so one layout serves both models.
  return PC::patch(piece(isSY77, common), std::nullopt, std::nullopt,
                   {Builder::children(2, "chorus", std::nullopt, false, chorusController()),
                    Builder::children(2, "reverb", std::nullopt, false, reverbController()), Builder::panel("fx", {}, 1, false, fxRow)},
                   {Effect::patchChange(SynthPath{fx, mode}, Effect::ValueFn(&fxDims))},
                   {Constraint::row({{"fx", 1}}, {Opt::alignAllTop}),
                    Constraint::col({{"fx", 1}, {"chorus0", 1}, {"chorus1", 1}, {"reverb0", 1}, {"reverb1", 1}},
                                    {Opt::alignAllLeading, Opt::alignAllTrailing})});
}

// ---- Voice assignment (TG77) ----

constexpr PanelItemRecord partLabelRow[] = {{.kind = K::label, .id = {text}, .align = ZVTextAlignment::center, .size = 13, .bold = true}};
constexpr PanelItemRecord fmRow[] = {{.kind = K::knob, .label = "AFM Max", .path = {fm}}};
constexpr PanelItemRecord waveRow[] = {{.kind = K::knob, .label = "AWM Max", .path = {wave}}};
constexpr std::span<const PanelItemRecord> extraPartRows[] = {partLabelRow, fmRow, waveRow};

// One panel for each part of the Multi Extra: the panel's index becomes the first item of the
// `n/fm` and `n/wave` paths, so it must stay within 0-15.
constexpr int partPanelCount = 16;

// The label has no text of its own; index 0 fills it with "Part 1".
PC extraPartController() {
  return PC::index({}, {text}, [](int n) { return "Part " + std::to_string(n + 1); }, std::nullopt, std::nullopt,
                   {Builder::gridRecords(extraPartRows, std::nullopt, 1, false)});
}

// Mode 0 is "Dynamic", where the per-part maximums are dimmed; "Static" makes them active. The
// names "p0" to "p15" must match the children built in `extraController`.
Changes partDim(int mode) {
  Changes out;
  for (int k = 0; k < partPanelCount; ++k) out.push_back(AttrChange::dimPanel(mode == 0, "p" + std::to_string(k)));
  return out;
}

PC extraController() {
  // Sixteen equal columns. The row above them weighs 2 + 14 = 16 as well, so the mode switch is as
  // wide as two parts.
  std::vector<LayoutKeyWeight> parts;
  for (int k = 0; k < partPanelCount; ++k) parts.push_back({"p" + std::to_string(k), 1});
  // The prefix is fixed to `extra` without asking for the model, because `page` adds this
  // controller for the TG77 only.
  return PC::patch(PC::Prefix::fixed({extra}), std::nullopt, std::nullopt,
                   {Builder::children(partPanelCount, "p", std::nullopt, false, extraPartController()),
                    Builder::panel("mode", {}, 1, false, {{Item::switsch("Assign Mode", SynthPath{mode})}}),
                    Builder::panel("space", {}, std::nullopt, false, {{}})},
                   {Effect::patchChange(SynthPath{mode}, Effect::ValueFn(&partDim))},
                   {Constraint::row({{"mode", 2}, {"space", 14}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                    Constraint::row(parts, {Opt::alignAllTop, Opt::alignAllBottom}),
                    Constraint::col({{"mode", 1}, {"p0", 3}}, {Opt::alignAllLeading})});
}

// ---- The page ----

PC page(bool isSY77) {
  // `items` and `keys` run in parallel: the label at a position opens the page whose key stands at
  // the same position, so both must be extended together.
  std::vector<std::string> items{"Parts 1\u20138", "9\u201316", "FX"};
  // Both part keys lead to the single controller stored under `part`; their last item is the page
  // number that `partIndex` receives.
  std::vector<SynthPath> keys{{part, i(0)}, {part, i(1)}, {fx}};
  SynthPathMap<PC> pages{{{part}, partsController(isSY77)}, {{fx}, fxController(isSY77)}};
  // A further tab needs all three entries: its label, its key and its page.
  if (!isSY77) {
    items.push_back("Assign Mode");
    keys.push_back({extra});
    pages.emplace(SynthPath{extra}, extraController());
  }
  // The switcher takes 8 of 12 shares of the top row, the empty panel the rest; the page below
  // gets 8 of 9 shares of the height.
  return PC::paged(std::nullopt, std::nullopt, std::nullopt,
                   {Builder::switcher(std::nullopt, std::move(items), std::nullopt, 1), Builder::panel("space", {}, std::nullopt, false, {{}})},
                   {},
                   {Constraint::row({{"switch", 8}, {"space", 4}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                    Constraint::row({{"page", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                    Constraint::col({{"switch", 1}, {"page", 8}}, {Opt::alignAllLeading})},
                   PC::PageSetup::map(std::move(keys), std::move(pages)));
}

}  // namespace

// With pages 0-1 and columns 0-7 this covers parts 0-15 once each: page 1, column 2 is part 10,
// labelled "11".
int partIndex(int page, int column) { return 8 * page + column; }

// The first call builds both models' pages, whichever is asked for; later calls return references
// to the same two values.
const PatchController& controller(bool isSY77) {
  static const PC sy77 = page(true);
  static const PC tg77 = page(false);
  return isSY77 ? sy77 : tg77;
}

}  // namespace Omberly::TG77::Multi
