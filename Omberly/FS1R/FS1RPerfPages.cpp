// The FS1R performance editor: a switcher over the four part pages, the Fseq page, the
// effects page and two pages of controller sets, beside the performance's common strip; and
// the part page that all four parts share.

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "Omberly/FS1R/FS1RPages.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/ItemIndexPath.h"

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
using Constraint = PatchControllerConstraint;

// These paths have no part prefix, because perfController passes none, so [volume] here is the
// performance's own. The same path in sendRow belongs to the part page and resolves under [part,
// i(n)], so the rows can't be swapped between the two pages.
constexpr PanelItemRecord catRow[] = {
    {.kind = K::select, .label = "Category", .path = {category}},
    {.label = "Volume", .path = {volume}},
    {.label = "Pan", .path = {pan}},
    {.label = "Note Shift", .path = {note, shift}},
    {.kind = K::switsch, .label = "Indiv Out", .path = {part, out}},
};

// "Chan Max" and "Porta" have no path: effects bind them (below).
constexpr PanelItemRecord reserveRow[] = {
    {.kind = K::select, .label = "Bank", .path = {bank}},
    {.kind = K::select, .label = "Program", .path = {pgm}},
    {.kind = K::select, .label = "Chan", .path = {channel}},
    {.kind = K::select, .label = "Chan Max", .id = {channel, hi}},
    {.label = "Note Reserve", .path = {note, reserve}},
    {.kind = K::switsch, .label = "Mono", .path = {poly}},
    {.kind = K::switsch, .label = "Priority", .path = {mono, priority}},
    {.label = "Note Shift", .path = {note, shift}},
    {.label = "Detune", .path = {detune}},
    {.label = "V/N Balance", .path = {voiced, unvoiced}},
};
constexpr PanelItemRecord veloRow[] = {
    {.label = "Velo Depth", .path = {velo, depth}},
    {.label = "Velo Offset", .path = {velo, offset}},
};
constexpr PanelItemRecord panRow[] = {
    {.label = "Pan", .path = {pan}},
    {.label = "LFO Depth", .path = {pan, lfo, depth}},
    {.label = "Pan Scale", .path = {pan, scale}},
};
constexpr PanelItemRecord bendRow[] = {
    {.label = "Bend Lo", .path = {bend, lo}},
    {.label = "Bend Hi", .path = {bend, hi}},
};
// Insert is bound like the other items, but partPage also watches it and dims Dry, Variation and
// Reverb while it is on. Volume stays lit either way.
constexpr PanelItemRecord sendRow[] = {
    {.label = "Volume", .path = {volume}},
    {.label = "Dry", .path = {level}},
    {.label = "Variation", .path = {vary}},
    {.label = "Reverb", .path = {reverb}},
    {.kind = K::checkbox, .label = "Insert", .path = {insert}},
};
// The checkbox switches the other three items: partPage dims them by these same paths, so a
// changed path here must be changed in that effect too.
constexpr PanelItemRecord filterRow[] = {
    {.kind = K::checkbox, .label = "Filter", .path = {filter, on}},
    {.label = "Cutoff", .path = {cutoff}},
    {.label = "Reson", .path = {reson}},
    {.label = "Filter Env", .path = {filter, env, depth}},
};
// Labels count from 1 and paths from 0, so LFO 1 is [lfo, i(0)] and LFO2 is [lfo, i(1)].
constexpr PanelItemRecord lfo1Row[] = {
    {.label = "LFO 1 Rate", .path = {lfo, i(0), rate}},
    {.label = "Delay", .path = {lfo, i(0), delay}},
    {.label = "Pitch Mod", .path = {lfo, i(0), pitch, mod}},
};
constexpr PanelItemRecord lfo2Row[] = {
    {.label = "LFO2 Rate", .path = {lfo, i(1), rate}},
    {.label = "LFO2 Depth", .path = {lfo, i(1), depth}},
};
constexpr PanelItemRecord envRow[] = {
    {.label = "Attack", .path = {env, attack}},
    {.label = "Decay", .path = {env, decay}},
    {.label = "Release", .path = {env, release}},
};
constexpr PanelItemRecord knobRow[] = {
    {.label = "Formant", .path = {formant}},
    {.label = "FM", .path = {fm}},
};
// The last path writes sp::time in full because a bare time could also mean the C library's
// function of that name, which would make the name ambiguous.
constexpr PanelItemRecord pitchRow[] = {
    {.label = "Pitch Env Init", .path = {pitch, env, innit}},
    {.label = "Attack", .path = {pitch, env, attack}},
    {.label = "Release L", .path = {pitch, env, release, level}},
    {.label = "Rel Time", .path = {pitch, env, release, sp::time}},
};
constexpr PanelItemRecord portaRow[] = {
    {.kind = K::switsch, .label = "Porta", .id = {porta}},
    {.label = "Time", .path = {porta, sp::time}},
};
constexpr PanelItemRecord limitRow[] = {
    {.label = "Note Lo", .path = {note, lo}},
    {.label = "Note Hi", .path = {note, hi}},
    {.label = "Velo Lo", .path = {velo, lo}},
    {.label = "Velo Hi", .path = {velo, hi}},
    {.label = "Expr Lo Limit", .path = {pedal, lo}},
    {.kind = K::checkbox, .label = "Rx Sustain", .path = {sustain, rcv}},
};

// Wraps one row of records in a panel of its own. The id is the name by which the layout grid
// places the panel, so it must match the grid's entry exactly.
Builder onePanel(const char* id, int color, std::span<const PanelItemRecord> row) {
  return Builder::panel(id, {}, color, false, {PanelItemRecord::items(row)});
}

// Values of a part's [bank]: 0 is off, 1 the internal voices, and 2 upward the preset lists.
// partVoiceIso lists its banks in the same order: an empty path, the voice bank, then the presets.
constexpr int bankOff = 0;
constexpr int bankInternal = 1;
constexpr int firstPresetBank = 2;
// Stored channels 0 to 15 are single receive channels. The comparisons below rely on both special
// values, 16 and 127, lying above them.
constexpr int channelPerformance = 16;

// A part plays nothing while its bank is off, or while it listens to no channel: "Pfm" (16)
// still plays, "Off" (127) does not.
AttrChanges partActivity(const SynthPathInts& values) {
  // Either value can be absent. An absent bank compares unequal to 0 and an absent channel is
  // tested before it is read, so missing data leaves the part lit.
  const auto bankValue = values[{bank}];
  const auto channelValue = values[{channel}];
  const bool off = bankValue == bankOff;
  // The comparison is strict so that 16 stays lit: bank 3 with channel 16 is active, while bank 3
  // with channel 127 dims the panel.
  const bool silent = off || (channelValue && *channelValue > channelPerformance);
  // Only the bank decides about the program select. A part silenced by its channel still shows its
  // program, so it can be chosen beforehand.
  return {AttrChange::dimPanel(silent, std::nullopt), AttrChange::dimItem(off, {pgm}, 0.0)};
}

// Returns a reference into a table built on the first call and kept for the program's life, so
// callers may hold on to it. The list number counts from 0 at the first preset bank.
const ParmSpan& presetVoiceSpan(std::size_t list) {
  static const std::vector<ParmSpan> spans = [] {
    std::vector<ParmSpan> out;
    for (const auto& names : presetVoiceNames()) out.push_back(ParmSpan::opts(names));
    return out;
  }();
  // A number past the last list gets the last list instead of making at() throw. This presumes at
  // least one list, since size() - 1 wraps round when there are none.
  return spans.at(std::min(list, spans.size() - 1));
}

// The internal bank offers the names of the module's voice bank; the preset banks their own
// lists. Bank 0 ("Off") hides the select and shows the first list behind it.
ConfigParam programOptions(int bankValue) {
  if (bankValue == bankInternal) return ConfigParam::fullPath({patch, name});
  // Bank 5 gives list 3, the fourth. Bank 0 would give -2, which wraps to a huge number as size_t
  // and would be clamped to the last list; max keeps it at the first.
  return ConfigParam::span(presetVoiceSpan(static_cast<std::size_t>(std::max(0, bankValue - firstPresetBank))));
}

// Builds the one page that serves all four parts. The index prefix puts every relative path under
// [part, i(n)], so nothing here may name a fixed part; only the index effect needs n itself.
PatchController partPage() {
  // Within this list each item is dimmed by one effect only, so the effects can't undo one
  // another. [channel] is watched twice, but partActivity dims the panel and the program while the
  // other effect dims only the upper channel.
  Effects effects{
      Effect::patchChange(std::vector<SynthPath>{{bank}, {channel}}, Effect::TreeFn(partActivity)),
      Effect::patchChange(SynthPath{filter, on}, Effect::ValueFn([](int v) -> AttrChanges {
                            const bool off = v == 0;
                            return {AttrChange::dimItem(off, {cutoff}), AttrChange::dimItem(off, {reson}),
                                    AttrChange::dimItem(off, {filter, env, depth})};
                          })),
      // Through the insertion effect the part's own sends do not apply.
      Effect::patchChange(SynthPath{insert}, Effect::ValueFn([](int v) -> AttrChanges {
                            const bool inserted = v != 0;
                            return {AttrChange::dimItem(inserted, {level}), AttrChange::dimItem(inserted, {vary}),
                                    AttrChange::dimItem(inserted, {reverb})};
                          })),
      // An upper channel means something only for a single receive channel.
      Effect::patchChange(SynthPath{channel}, Effect::ValueFn([](int v) -> AttrChanges {
                            // Unlike partActivity, this includes 16: at "Pfm" the part still
                            // plays, but the upper channel disappears.
                            return {AttrChange::dimItem(v >= channelPerformance, {channel, hi}, 0.0)};
                          })),
      Effect::editMenu(SynthPath{button}, partPaths(), "FS1RPart", std::nullopt, nullptr),
      Effect::indexChange(Effect::IndexFn([](int n) -> AttrChanges {
        // The index counts from 0, so n = 2 shows "Part 3" and sets the navigation path to [part,
        // i(2)]. The nav button is built with an empty path and depends on this effect for its
        // target.
        return {AttrChange::setCtrlLabel({button}, "Part " + std::to_string(n + 1)),
                AttrChange::setNavPath(std::nullopt, itemIndexPath(part, n))};
      })),
  };
  // Portamento 2 has no option of its own and reads as off.
  effects = std::move(effects) << Effects::ctrlBlocks({porta}, [](int v) { return v == 2 ? 0 : v; });
  // Every upper channel past 16 reads as "Off".
  effects = std::move(effects) << Effects::ctrlBlocks({channel, hi}, [](int v) { return v < 16 ? v : 127; });
  // The program's choices follow the bank, so one stored program number reads as a different voice
  // name when the bank changes.
  effects = std::move(effects) << Effects::patchSelector({pgm}, SynthPath{bank}, std::function<ConfigParam(int)>(programOptions));

  // Each id in the grid names a panel or button from the list above it. In the lower three rows a
  // panel's width equals its number of controls, such as 5 for send, so a row that gains a control
  // needs a larger width to keep the sizes even.
  return PatchController::patch(
      PatchControllerPrefix::index({part}), std::nullopt, std::nullopt,
      {Builder::button("Part", 2), Builder::nav("Edit Voice", {}, 2), onePanel("reserve", 2, reserveRow), onePanel("velo", 2, veloRow),
       onePanel("pan", 2, panRow), onePanel("bend", 2, bendRow), onePanel("send", 2, sendRow), onePanel("filter", 2, filterRow),
       onePanel("lfo1", 2, lfo1Row), onePanel("lfo2", 2, lfo2Row), onePanel("env", 2, envRow), onePanel("knob", 2, knobRow),
       onePanel("pitch", 2, pitchRow), onePanel("porta", 2, portaRow), onePanel("limit", 2, limitRow)},
      std::move(effects),
      {Constraint::simpleGrid({{{"button", 2}, {"reserve", 12}, {"nav", 2}},
                               {{"send", 5}, {"velo", 2}, {"pan", 3}, {"bend", 2}},
                               {{"filter", 4}, {"lfo1", 3}, {"lfo2", 2}, {"env", 3}, {"knob", 2}},
                               {{"pitch", 4}, {"porta", 2}, {"limit", 6}}})});
}

}  // namespace

const std::vector<SynthPath>& partPaths() {
  static const std::vector<SynthPath> paths = [] {
    // Part 0 stands for all four: its parameters are picked out and their first two path items
    // dropped, so [part, i(0), note, shift] becomes [note, shift]. The part page's edit menu needs
    // them in this relative form to work for whichever part is shown.
    const SynthPath first = itemIndexPath(part, 0);
    std::vector<SynthPath> out;
    for (const auto& p : perfParms()) {
      if (p.path.starts(first)) out.push_back(p.path.subpath(2));
    }
    return out;
  }();
  return paths;
}

const PatchController& partController() {
  static const PatchController page = partPage();
  return page;
}

const PatchController& perfController() {
  static const PatchController page = [] {
    // The keys must stand in the order of the switcher's labels, since position ties them
    // together: the fifth key, [fseq], answers to "Fseq". Adding or moving a page means changing
    // both lists.
    std::vector<SynthPath> keys;
    for (int n = 0; n < 4; ++n) keys.push_back(itemIndexPath(part, n));
    keys.push_back({fseq});
    keys.push_back({fx});
    for (int n = 0; n < 2; ++n) keys.push_back(itemIndexPath(ctrl, n));
    // Pages are stored under the key without its index, so the four part keys share one controller
    // and the two ctrl keys another. The order of entries in this map does not matter.
    SynthPathMap<PatchController> pages{
        {{part}, partController()},
        {{fx}, fxController()},
        {{fseq}, fseqController()},
        // Page p shows the sets 4p to 4p + 3.
        {{ctrl}, PatchController::oneRow(std::nullopt, 4, ctrlController(), [](int page, int k) { return 4 * page + k; })},
    };
    // The switcher and the common strip share the top row, and the chosen page fills the row below
    // at six times the height.
    return PatchController::paged(
        std::nullopt, std::nullopt, std::nullopt,
        {Builder::switcher(std::nullopt, {"Part 1", "Part 2", "Part 3", "Part 4", "Fseq", "FX/EQ", "Ctrl 1-4", "Ctrl 5-8"}, std::nullopt, 1),
         onePanel("cat", 1, catRow)},
        {},
        {Constraint::grid({{{{"switch", 10.5}, {"cat", 5.5}}, 1.0}, {{{"page", 1}}, 6.0}})},
        PatchControllerPageSetup::map(std::move(keys), std::move(pages)));
  }();
  return page;
}

}  // namespace Omberly::FS1R
