// The effects and EQ page of the FS1R performance, its Fseq playback page and its controller
// sets. The effect blocks relabel and re-range their sixteen slot knobs by effect type; the
// Fseq page shows the playback speed as a MIDI ratio or as a percentage in two knobs.

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "Omberly/FS1R/FS1RFx.h"
#include "Omberly/FS1R/FS1RPages.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"

namespace Omberly::FS1R {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using K = PanelItemRecord::Kind;
using Builder = PatchControllerBuilder;
using Effect = PatchControllerEffect;
using Effects = PatchControllerEffects;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;
using ConfigParam = PatchControllerConfigParam;
using Controls = PatchControllerControls;
using State = PatchControllerState;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;
using Attr = Constraint::Attribute;

// The knobs of an effect block, keys 0 to 15. fxBlock divides them between its two rows, and
// fxSlotChanges visits each of them, so a slot the new type does not name is dimmed instead of
// staying as the last type left it.
constexpr int slotCount = 16;

// A panel of a single row. The color may be absent, as it is for the label panel of the controller
// sets.
Builder recordPanel(const char* id, std::optional<int> color, std::span<const PanelItemRecord> row) {
  return Builder::panel(id, {}, color, false, {PanelItemRecord::items(row)});
}

// The range is half-open: two calls that meet at one number, as in fxBlock, neither repeat a slot
// nor drop one.
std::vector<Item> slotKnobs(int from, int to) {
  std::vector<Item> out;
  for (int s = from; s < to; ++s) out.push_back(fxSlotKnob(s));
  return out;
}

// A block under `prefix`: its type select and fixed knobs, then the slots from `firstRowSlots`
// on in the second row.
PatchController fxBlock(SynthPathItem prefix, std::span<const PanelItemRecord> fixed, int firstRowSlots, const FxTypeTable& table) {
  // Reverb has 3 fixed controls and 6 slots beside them, which leaves 10 for the second row;
  // insert has 5 and 5, which leaves 11.
  std::vector<Item> row1 = PanelItemRecord::items(fixed);
  for (auto& knob : slotKnobs(0, firstRowSlots)) row1.push_back(std::move(knob));
  // The effect's function keeps this pointer for as long as the page lives, and the pages are
  // statics. The table therefore has to live as long as the program; a temporary passed here would
  // leave the pointer dangling.
  const FxTypeTable* lists = &table;
  // The prefix makes the paths relative to the block, so {type} and the slots {0} to {15} can be
  // written alike for all three blocks.
  return PatchController::patch(
      PatchControllerPrefix::fixed({prefix}), std::nullopt, std::nullopt,
      {Builder::grid(std::nullopt, std::nullopt, false, {std::move(row1), slotKnobs(firstRowSlots, slotCount)})},
      {Effect::patchChange(SynthPath{type}, Effect::ValueFn([lists](int t) { return fxSlotChanges(t, *lists); }))});
}

constexpr PanelItemRecord reverbFixed[] = {
    {.kind = K::select, .label = "Reverb", .path = {type}},
    {.label = "Pan", .path = {pan}},
    {.label = "Return", .path = {level}},
};
// One fixed control more than the reverb block, the "> Verb" send, so one slot fewer sits beside
// them: 4 + 5 makes the same nine items as 3 + 6.
constexpr PanelItemRecord variationFixed[] = {
    {.kind = K::select, .label = "Variation", .path = {type}},
    {.label = "Pan", .path = {pan}},
    {.label = "Return", .path = {level}},
    {.label = "> Verb", .path = {reverb}},
};
constexpr PanelItemRecord insertFixed[] = {
    {.kind = K::select, .label = "Insert", .path = {type}},
    {.label = "Pan", .path = {pan}},
    {.label = "Return", .path = {level}},
    {.label = "> Verb", .path = {reverb}},
    {.label = "> Vari", .path = {vary}},
};

// The EQ rows are not built by fxBlock and get no prefix: fxController puts them straight into its
// own panel, so these paths start at the band.
constexpr PanelItemRecord eqLo[] = {
    {.label = "Lo Gain", .path = {lo, gain}},
    {.label = "Lo Freq", .path = {lo, freq}},
    {.label = "Lo Q", .path = {lo, q}},
    {.kind = K::switsch, .label = "Lo Shape", .path = {lo, shape}},
};
// The middle band has no shape switch, so this row is one control shorter than those of the low
// and high bands.
constexpr PanelItemRecord eqMid[] = {
    {.label = "Mid Gain", .path = {mid, gain}},
    {.label = "Mid Freq", .path = {mid, freq}},
    {.label = "Mid Q", .path = {mid, q}},
};
constexpr PanelItemRecord eqHi[] = {
    {.label = "Hi Gain", .path = {hi, gain}},
    {.label = "Hi Freq", .path = {hi, freq}},
    {.label = "Hi Q", .path = {hi, q}},
    {.kind = K::switsch, .label = "Hi Shape", .path = {hi, shape}},
};

// ---- Fseq ----

// The speed controls have no path: effects show the stored speed in them and write it back.
constexpr PanelItemRecord fseqPartRow[] = {
    {.kind = K::switsch, .label = "Fseq Part", .path = {part}},
    {.kind = K::switsch, .label = "Bank", .path = {bank}},
    {.kind = K::select, .label = "Number", .path = {number}},
};
// Two controls are labelled "Speed". The select, {speed, type}, chooses a ratio or "%"; the
// switch, {speed}, is a readout whose single option is the text fseqSpeedDisplay writes. No effect
// of the page listens to the readout.
constexpr PanelItemRecord fseqSpeedRow[] = {
    {.kind = K::select, .label = "Speed", .id = {speed, type}},
    {.label = "Coarse", .id = {coarse}},
    {.label = "Fine", .id = {fine}},
    {.kind = K::switsch, .label = "Speed", .id = {speed}},
    {.label = "Velo > Speed", .path = {speed, velo}},
};
constexpr PanelItemRecord fseqDelayRow[] = {
    {.label = "Delay", .path = {formant, seq, delay}},
    {.label = "Start", .path = {start}},
    {.label = "Loop St", .path = {loop, start}},
    {.label = "Loop End", .path = {loop, end}},
    {.kind = K::switsch, .label = "Lp Mode", .path = {loop}},
};
constexpr PanelItemRecord fseqModeRow[] = {
    {.kind = K::switsch, .label = "Play Mode", .path = {mode}},
    {.kind = K::switsch, .label = "Fmt Pitch", .path = {formant, pitch}},
    {.kind = K::switsch, .label = "Trigger", .path = {trigger}},
    {.label = "Velo > Level", .path = {level, velo}},
};

// Speeds 0-4 are MIDI clock ratios; "%" is the type past them.
constexpr int ratioCount = 5;
// Also the index of "%" in speedTypeSpan, which holds if midiRatioNames gives exactly ratioCount
// names.
constexpr int percentType = ratioCount;
// The coarse knob counts whole percents and the stored speed tenths of one, so 10 here is a stored
// 100. That is far enough above the ratios 0 to 4 that the two meanings of the number cannot meet.
constexpr int leastCoarse = 10;
constexpr int mostCoarse = 500;
// In tenths of a percent: 500.0%. The top of both knobs, 500 and 9, would give 5009, so
// fseqSpeedEntry cuts the sum off here.
constexpr int fastest = 5000;

// A control that has no value yet is not in the map. It counts as 0, which fseqSpeedEntry then
// raises to the least value for the coarse knob.
int controlOrZero(const Controls& controls, const SynthPath& path) {
  const auto it = controls.find(path);
  return it == controls.end() ? 0 : it->second;
}

// The ratio names come first so that a stored speed of 0 to 4 is also its index in the select; "%"
// has to stay last.
const ParmSpan& speedTypeSpan() {
  static const ParmSpan span = [] {
    std::vector<std::string> names;
    for (auto n : midiRatioNames()) names.emplace_back(n);
    names.emplace_back("%");
    return ParmSpan::opts(names);
  }();
  return span;
}

// The numbered choices for the banks other than 0; the selector in fseqController shows names for
// bank 0.
const ParmSpan& fseqNumberSpan() {
  static const ParmSpan span = ParmSpan::options(fseqNumberOptions());
  return span;
}

// ---- Controller sets ----

constexpr PanelItemRecord ctrlPartRow[] = {
    {.kind = K::checkbox, .label = "Part 1", .path = {part, i(0)}},
    {.kind = K::checkbox, .label = "2", .path = {part, i(1)}},
    {.kind = K::checkbox, .label = "3", .path = {part, i(2)}},
    {.kind = K::checkbox, .label = "4", .path = {part, i(3)}},
};
// The "?" is a placeholder. Its id is the {part} that ctrlController hands to
// PatchController::index along with the function that makes the "VC" texts.
constexpr PanelItemRecord ctrlLabelRow[] = {
    {.kind = K::label, .label = "?", .id = {part}, .align = ZVTextAlignment::center, .size = 15, .bold = true},
};
constexpr PanelItemRecord ctrlDestRow[] = {
    {.kind = K::select, .label = "Destination", .path = {dest}},
    {.label = "Depth", .path = {depth}},
};
// Each source has a checkbox and a path of its own, so several can be on at once. The first label
// names the row and the others give just their number, counted from 1 where the path counts from
// 0.
constexpr PanelItemRecord ctrlKnobRow[] = {
    {.kind = K::checkbox, .label = "Knob 1", .path = {knob, i(0)}},
    {.kind = K::checkbox, .label = "2", .path = {knob, i(1)}},
    {.kind = K::checkbox, .label = "3", .path = {knob, i(2)}},
    {.kind = K::checkbox, .label = "4", .path = {knob, i(3)}},
};
constexpr PanelItemRecord ctrlMCRow[] = {
    {.kind = K::checkbox, .label = "MC 1", .path = {midi, ctrl, i(0)}},
    {.kind = K::checkbox, .label = "2", .path = {midi, ctrl, i(1)}},
    {.kind = K::checkbox, .label = "3", .path = {midi, ctrl, i(2)}},
    {.kind = K::checkbox, .label = "4", .path = {midi, ctrl, i(3)}},
};
constexpr PanelItemRecord ctrlFootRow[] = {
    {.kind = K::checkbox, .label = "Foot", .path = {foot}},
    {.kind = K::checkbox, .label = "Breath", .path = {breath}},
    {.kind = K::checkbox, .label = "Mod Wh", .path = {modWheel}},
};
constexpr PanelItemRecord ctrlAfterRow[] = {
    {.kind = K::checkbox, .label = "Chan Aftert", .path = {channel, aftertouch}},
    {.kind = K::checkbox, .label = "Poly Aftert", .path = {poly, aftertouch}},
    {.kind = K::checkbox, .label = "P Bend", .path = {bend}},
};

}  // namespace

// ---- Effects ----

PatchControllerPanelItem fxSlotKnob(int slot) { return Item::knob(std::to_string(slot), SynthPath{i(slot)}); }

// A type outside the table changes nothing, and the knobs keep their last look. A type inside it
// accounts for all sixteen slots: symphonic names seven, which makes 7 × 3 changes and 9 dimmings,
// 30 in all.
PatchControllerAttrChanges fxSlotChanges(int type, const FxTypeTable& lists) {
  if (type < 0 || type >= static_cast<int>(lists.size())) return {};
  const FxParamsRef& list = lists[static_cast<std::size_t>(type)];
  AttrChanges out;
  for (int s = 0; s < slotCount; ++s) {
    const SynthPath slot{i(s)};
    const FxParam* entry = nullptr;
    // A type may have no list at all. Its reference is then null, no slot finds an entry, and the
    // whole set of knobs is dimmed.
    if (list) {
      if (const auto it = list->find(s); it != list->end()) entry = &it->second;
    }
    if (entry) {
      out.push_back(AttrChange::setCtrlLabel(slot, entry->label));
      out.push_back(AttrChange::configCtrl(slot, ConfigParam::span(entry->span), std::nullopt));
      // The type before may have dimmed this slot, so a named slot has to be lit again explicitly.
      out.push_back(AttrChange::dimItem(false, slot));
    } else {
      // The label and span stay as they were; the next type to name this slot sets both before
      // lighting it.
      out.push_back(AttrChange::dimItem(true, slot, 0.0));
    }
  }
  return out;
}

const PatchController& reverbController() {
  static const PatchController page = fxBlock(reverb, reverbFixed, 6, reverbTypeParams());
  return page;
}

const PatchController& variationController() {
  static const PatchController page = fxBlock(vary, variationFixed, 5, variationTypeParams());
  return page;
}

const PatchController& insertController() {
  static const PatchController page = fxBlock(insert, insertFixed, 5, insertTypeParams());
  return page;
}

const PatchController& fxController() {
  static const PatchController page = [] {
    // One panel with a row for each band, in the order low, mid, high.
    std::vector<std::vector<Item>> eqRows{PanelItemRecord::items(eqLo), PanelItemRecord::items(eqMid), PanelItemRecord::items(eqHi)};
    // The three blocks stand in a column with the EQ to the right of the first. The EQ starts
    // level with the top of the reverb and ends with the bottom of the variation, so it is two
    // blocks high.
    return PatchController::patch(std::nullopt, std::nullopt, std::nullopt,
                                  {Builder::child(reverbController(), "reverb", 3, false), Builder::child(variationController(), "vary", 3, false),
                                   Builder::child(insertController(), "insert", 3, false), Builder::panel("eq", {}, 3, false, eqRows)},
                                  {},
                                  {Constraint::row({{"reverb", 12}, {"eq", 4}}, {Opt::alignAllTop}),
                                   Constraint::col({{"reverb", 2}, {"vary", 2}, {"insert", 2}}, {Opt::alignAllLeading}),
                                   Constraint::eq({"reverb", "vary", "insert"}, Attr::trailing), Constraint::eq({"vary", "eq"}, Attr::bottom)});
  }();
  return page;
}

// ---- Fseq ----

PatchControllerAttrChanges fseqSpeedDisplay(int v) {
  // The stored speed spread over the controls. 3 selects the fourth ratio and dims the percentage
  // controls; 1234 selects "%", sets coarse to 123 and fine to 4, and reads "123.4%". A ratio
  // leaves the values of coarse and fine alone.
  AttrChanges out;
  const bool ratio = v < ratioCount;
  if (ratio) {
    out.push_back(AttrChange::setValue({speed, type}, v, std::nullopt));
  } else {
    out.push_back(AttrChange::setValue({speed, type}, percentType, std::nullopt));
    // Stored values 5 to 99 are neither a ratio nor a percentage the knob can show. They appear as
    // the least one: 57 gives 5, raised to 10.
    out.push_back(AttrChange::setValue({coarse}, std::max(v / 10, leastCoarse), std::nullopt));
    // Below 100 the last digit is dropped as well, so that the knobs agree with the "10%" of the
    // readout instead of adding the 7 of 57 to it.
    out.push_back(AttrChange::setValue({fine}, v >= 100 ? v % 10 : 0, std::nullopt));
    // Always one decimal, whatever the process locale: 5000 reads "500.0%", not "500%".
    static const NumberFormat tenths("%.1f");
    const std::string text = v >= 100 ? tenths.format(static_cast<double>(static_cast<float>(v) / 10.0f)) + "%" : "10%";
    // The readout changes by getting a new span of one option, not a new value.
    out.push_back(AttrChange::configCtrl({speed}, ConfigParam::span(ParmSpan::opts({text}))));
  }
  // The three are dimmed and lit together: a ratio has no use for them, and a return to "%" has to
  // bring them all back.
  for (const SynthPath& p : {SynthPath{coarse}, SynthPath{fine}, SynthPath{speed}}) out.push_back(AttrChange::dimItem(ratio, p, 0.0));
  return out;
}

int fseqSpeedEntry(const PatchControllerControls& controls) {
  // The reverse of fseqSpeedDisplay. A ratio is its own number and the knobs are ignored; for "%",
  // 123 and 4 give 1234 again.
  const int t = controlOrZero(controls, {speed, type});
  if (t < ratioCount) return t;
  // A coarse knob that shows nothing yet (as while a ratio was chosen) counts as its least
  // value: a percentage is never written as a ratio's number.
  const int k = std::max(controlOrZero(controls, {coarse}), leastCoarse);
  // Choosing "%" before the knobs have values gives 10 * 10 + 0 = 100, which reads "10.0%".
  return std::min(k * 10 + controlOrZero(controls, {fine}), fastest);
}

const PatchController& fseqController() {
  static const PatchController page = [] {
    // Shared by the type select and both knobs, since each alone holds just a part of the speed.
    // It reads all three and writes one value, {speed}, the same parameter the patchChange effect
    // below turns back into a display.
    const auto entry = Effect::ChangeFn([](const State&, const Controls& controls) -> AttrChanges {
      return {AttrChange::paramsChange(SynthPathInts{{{speed}, fseqSpeedEntry(controls)}})};
    });
    // The speed controls have no parameter to take a range from, so the setup effect gives them
    // theirs.
    Effects effects{
        Effect::patchChange(SynthPath{speed}, Effect::ValueFn(fseqSpeedDisplay)),
        Effect::dimsOn(SynthPath{part}),
        Effect::controlChange({speed, type}, entry),
        Effect::controlChange({coarse}, entry),
        Effect::controlChange({fine}, entry),
        Effect::setup({AttrChange::configCtrl({speed, type}, ConfigParam::span(speedTypeSpan()), std::nullopt),
                       AttrChange::configCtrl({coarse}, ConfigParam::span(ParmSpan::rng(IntRange{leastCoarse, mostCoarse}, 0)), std::nullopt),
                       AttrChange::configCtrl({fine}, ConfigParam::span(ParmSpan::rng(IntRange{0, 9}, 0)), std::nullopt)}),
    };
    // The internal bank offers the names of the module's own sequences.
    effects = std::move(effects) << Effects::patchSelector({number}, SynthPath{bank}, std::function<ConfigParam(int)>([](int b) {
                                                             // Bank 0 takes its choices from a path to names, the
                                                             // others from the fixed list. The selector watches
                                                             // {bank}, so the choices follow when the bank is
                                                             // switched.
                                                             return b == 0 ? ConfigParam::fullPath({fseq, name}) : ConfigParam::span(fseqNumberSpan());
                                                           }));
    return PatchController::patch(PatchControllerPrefix::fixed({fseq}), std::nullopt, std::nullopt,
                                  {recordPanel("part", 1, fseqPartRow), recordPanel("speed", 1, fseqSpeedRow),
                                   recordPanel("delay", 1, fseqDelayRow), recordPanel("mode", 1, fseqModeRow)},
                                  std::move(effects),
                                  {Constraint::simpleGrid({{{"part", 3.5}, {"speed", 5.5}}, {{"delay", 5}, {"mode", 4}}})});
  }();
  return page;
}

// ---- Controller sets ----

const PatchController& ctrlController() {
  // One page serves every controller set: the index goes into the paths under {ctrl}. It counts
  // from 0 and the title from 1, so index 0 is shown as "VC 1".
  static const PatchController page = PatchController::index(
      {ctrl}, {part}, [](int n) { return "VC " + std::to_string(n + 1); }, std::nullopt, std::nullopt,
      {recordPanel("part", 1, ctrlPartRow), recordPanel("label", std::nullopt, ctrlLabelRow), recordPanel("dest", 1, ctrlDestRow),
       recordPanel("knob", 1, ctrlKnobRow), recordPanel("mc", 1, ctrlMCRow), recordPanel("foot", 1, ctrlFootRow),
       recordPanel("after", 1, ctrlAfterRow)},
      {},
      {Constraint::simpleGrid({{{"part", 1}}, {{"label", 3}, {"dest", 5}}, {{"knob", 1}}, {{"mc", 1}}, {{"foot", 1}}, {{"after", 1}}})});
  return page;
}

}  // namespace Omberly::FS1R
