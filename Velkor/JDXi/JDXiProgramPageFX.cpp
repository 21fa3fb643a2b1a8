// The JD-Xi program's FX/Arp page: the two insert effects, whose slot knobs the effect type
// relabels, the delay and reverb, the vocal effect with its auto pitch and vocoder, and the
// arpeggio with its one-part selector.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/JDXi/JDXiProgramPages.h"
#include "Velkor/XV/XVFxPages.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::JDXi {

namespace programFXPageParts {

using namespace zv;
using namespace zv::sp;

using Item = PatchControllerPanelItem;
using RecKind = PanelItemRecord::Kind;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;
using ConfigParam = PatchControllerConfigParam;

// Relative to the panel's prefix, so slot 3 of effect 1 is `fx/0/param/3`. The knobs and the
// effects that hide them both get their path here, which keeps them on the same control.
SynthPath fxPageSlot(int n) { return {param, i(n)}; }

// The tempo-synced delay stores "Off" as 32768.
constexpr int fxPageDelaySyncOff = 32768;

// Under `delay`.
constexpr PanelItemRecord fxPageDelayRow[] = {
    {.kind = RecKind::checkbox, .label = "Delay", .path = {on}},
    {.kind = RecKind::switsch, .label = "Type", .path = {param, i(0)}},
    {.kind = RecKind::switsch, .label = "T Sync", .path = {param, i(1)}},
    {.label = "Time", .path = {param, i(2)}},
    {.label = "Sync Note", .path = {param, i(3)}},
    {.label = "Tap Time", .path = {param, i(4)}},
    {.label = "Feedbk", .path = {param, i(5)}},
    {.label = "HF Damp", .path = {param, i(6)}},
    {.label = "Level", .path = {param, i(7)}},
    {.label = "Reverb", .path = {reverb}},
};
// Under `reverb`.
constexpr PanelItemRecord fxPageReverbRow[] = {
    {.kind = RecKind::checkbox, .label = "Reverb", .path = {on}},
    {.kind = RecKind::select, .label = "Type", .path = {param, i(0)}},
    {.label = "Time", .path = {param, i(1)}},
    {.label = "HF Damp", .path = {param, i(2)}},
    {.label = "Level", .path = {param, i(3)}},
};
// The program's own vocal effect settings beside the vocal effect block's.
constexpr PanelItemRecord fxPageVocalRow[] = {
    {.kind = RecKind::switsch, .label = "Vocal FX", .path = {common, voice, fx}},
    {.kind = RecKind::switsch, .label = "Part", .path = {common, voice, fx, part}},
    {.label = "FX Number", .path = {common, voice, fx, number}},
    {.label = "Level", .path = {voice, fx, level}},
    {.label = "Pan", .path = {voice, fx, pan}},
    {.label = "Delay", .path = {voice, fx, delay}},
    {.label = "Reverb", .path = {voice, fx, reverb}},
    {.kind = RecKind::switsch, .label = "Out Assign", .path = {voice, fx, out, assign}},
};
// Under `voice/fx/auto/pitch`.
constexpr PanelItemRecord fxPageAutoPitchRow[] = {
    {.kind = RecKind::checkbox, .label = "AutoPitch", .path = {on}},
    {.kind = RecKind::switsch, .label = "Type", .path = {type}},
    {.kind = RecKind::switsch, .label = "Scale", .path = {scale}},
    {.label = "Key", .path = {key}},
    {.label = "Note", .path = {note}},
    {.label = "Gender", .path = {gender}},
    {.label = "Octave", .path = {octave}},
    {.label = "Balance", .path = {balance}},
};
// Under `voice/fx`.
constexpr PanelItemRecord fxPageVocoderRow[] = {
    {.kind = RecKind::switsch, .label = "Vocod Env", .path = {vocoder, env}},
    {.label = "Mic Sens", .path = {vocoder, mic, sens}},
    {.label = "Synth", .path = {vocoder, synth, level}},
    {.label = "Mic Mix", .path = {vocoder, mic, mix}},
    {.label = "Mic HPF", .path = {vocoder, mic, hi, pass}},
};
// "Arp" has an id and no path because no single parameter holds its value: it is worked out from
// `ctrl/on` and the four zone switches. The other items bind directly to parameters under `ctrl`.
constexpr PanelItemRecord fxPageArpRow[] = {
    {.kind = RecKind::select, .label = "Arp", .id = {arp}},
    {.kind = RecKind::select, .label = "Style", .path = {ctrl, style}},
    {.label = "Grid", .path = {ctrl, resolution}},
    {.label = "Duration", .path = {ctrl, length}},
    {.kind = RecKind::select, .label = "Motif", .path = {ctrl, motif}},
    {.label = "Velocity", .path = {ctrl, velo}},
    {.label = "Range", .path = {ctrl, octave, sp::range}},
    {.label = "Accent", .path = {ctrl, accent, rate}},
};

/// A page of one row under `prefix` (none: the program's own paths).
PatchController fxPageOneRow(std::optional<SynthPath> prefix, std::vector<Item> row, PatchControllerEffects effects = {}) {
  // Left empty when no prefix is given, so the row's paths count from the program's root. The
  // arpeggio page needs that, as its effects reach both `ctrl` and `zone`.
  std::optional<PatchControllerPrefix> pagePrefix;
  if (prefix) pagePrefix = PatchControllerPrefix::fixed(std::move(*prefix));
  return PatchController::patch(std::move(pagePrefix), std::nullopt, std::nullopt,
                                {Builder::grid(std::nullopt, std::nullopt, false, {row})}, std::move(effects), {});
}

/// Type, `count` slot knobs labelled by their index until a type names them, then the rest.
std::vector<Item> fxPageSlotRow(const std::string& typeLabel, int count, bool output) {
  // The order of the pushes is the order on the panel. Effect 1 gets 1 + 11 + 1 + 2 = 15 controls
  // and effect 2 gets 1 + 8 + 2 = 11.
  std::vector<Item> row{Item::select(typeLabel, SynthPath{type})};
  for (int n = 0; n < count; ++n) row.push_back(Item::knob(std::to_string(n), fxPageSlot(n)));
  // Effect 2's block stores no output choice, so its row must leave the switch out.
  if (output) row.push_back(Item::switsch("Output", SynthPath{out, assign}));
  row.push_back(Item::knob("Delay", SynthPath{delay}));
  row.push_back(Item::knob("Reverb", SynthPath{reverb}));
  return row;
}

// The same `count` goes to the row and to the effects, so each slot knob that is built is also one
// that a type change relabels or hides.
PatchController fxPageController(int index, const std::string& typeLabel, int count, bool output, const JDXiFXParamsByType& table) {
  return fxPageOneRow(SynthPath{fx, i(index)}, fxPageSlotRow(typeLabel, count, output), jdxiFXParamEffects(count, table));
}

// ---- The arpeggio's part selector ----

// Selector value k > 0 arpeggiates the zone k − 1 of this list; 0 arpeggiates none.
const std::vector<SynthPath>& fxPageArpZones() {
  // The order is tied to the selector's options "Digital 1", "Digital 2", "Drums", "Analog":
  // option k is entry k − 1. Changing one list means changing the other and the pairs in
  // fxPageArpShown.
  static const std::vector<SynthPath> paths{
      {zone, digital, i(0), arp},
      {zone, digital, i(1), arp},
      {zone, rhythm, arp},
      {zone, analog, arp},
  };
  return paths;
}
// The program-wide arpeggiator switch; a zone's own `arp` says whether that zone follows it.
const SynthPath fxPageArpSwitch{ctrl, on};
// No option has it, so the selector shows none: the arpeggiator runs but no zone follows it.
constexpr int fxPageArpNoZone = 5;

// Turns the selector's value into the five parameters behind it; fxPageArpShown is the way back.
// Value 3 sets `ctrl/on` to 1, the drum zone to 1 and the other three zones to 0.
std::optional<PatchChange> fxPageArpChange(const PatchControllerState&, const PatchControllerControls& controls) {
  const auto found = controls.find(SynthPath{arp});
  // With no value for the selector there is nothing to derive, so no patch change is made.
  if (found == controls.end()) return std::nullopt;
  const int x = found->second;
  SynthPathInts values{{fxPageArpSwitch, x == 0 ? 0 : 1}};
  const auto& zones = fxPageArpZones();
  // Writes the zeros as well as the one. Without them the part chosen before would go on
  // arpeggiating beside the new one. Value 0 matches no zone and clears all four.
  for (std::size_t k = 0; k < zones.size(); ++k) values.set(zones[k], x == static_cast<int>(k) + 1 ? 1 : 0);
  return PatchChange::paramsChange(std::move(values));
}

// Derives the selector's value from the patch. The main switch is tested first, so a program with
// its arpeggiator off shows "Off" even when zones are marked.
int fxPageArpShown(const SynthPathInts& values) {
  // A program that does not say counts as running its arpeggiator.
  if (values[fxPageArpSwitch].value_or(1) == 0) return 0;
  // Several zones may be on in a program from elsewhere; the first in this order wins.
  const auto& zones = fxPageArpZones();
  // Each number is the selector value of the zone beside it, not its rank. Analog is tried before
  // drums, so a program with both on shows 4, "Analog".
  const std::pair<const SynthPath*, int> order[] = {{&zones[0], 1}, {&zones[1], 2}, {&zones[3], 4}, {&zones[2], 3}};
  for (const auto& [path, shown] : order) {
    // A zone the program does not mention counts as off.
    if (values[*path].value_or(0) == 1) return shown;
  }
  return fxPageArpNoZone;
}

}  // namespace programFXPageParts

using namespace programFXPageParts;

// Adds one rule to the XV effect panels' behaviour: an entry that exists but has an empty label
// hides its knob. Everything else, a missing entry included, is passed on to the XV function.
PatchControllerAttrChanges jdxiFXParamChanges(int index, const JDXiFXParams& params, const PatchControllerState& state) {
  const auto found = params.find(index);
  if (found != params.end() && found->second.label.empty()) return {AttrChange::hideItem(true, fxPageSlot(index))};
  return XV::xvFXParamChanges(index, params, state);
}

// Reruns the whole labelling when the type changes. The callback takes the patch state too,
// because jdxiFXParamChanges needs it beside the type's list.
PatchControllerEffects jdxiFXParamEffects(int count, const JDXiFXParamsByType& table) {
  // The table is copied once into shared ownership, so the callback does not depend on the
  // caller's reference and its copies share one map.
  auto types = std::make_shared<const JDXiFXParamsByType>(table);
  return {
      Effect::patchChangeWithContext(
          SynthPath{type}, Effect::ValueContextFn([count, types](int t, const PatchControllerState& state, const PatchControllerControls&) {
            // A type no list has (any byte may come from a file or the instrument) names no slot.
            static const JDXiFXParams none;
            const auto found = types->find(t);
            // Binds to the shared table or to the static empty list, both of which outlast the
            // call, so no list is copied.
            const JDXiFXParams& params = found == types->end() ? none : found->second;
            AttrChanges out;
            // Runs over every knob rather than over the list's entries: a slot used by the
            // previous type but not by the new one has to be hidden too.
            for (int n = 0; n < count; ++n) {
              for (auto& change : jdxiFXParamChanges(n, params, state)) out.push_back(std::move(change));
            }
            return out;
          })),
      Effect::dimsOn(SynthPath{type}, std::optional<std::string>()),
  };
}

// Two effects act on this row: the switch fades it, and tempo sync decides which of two knobs sets
// the delay time. The row's "Reverb" knob is the delay's send at `delay/reverb`, not part of the
// reverb block.
const PatchController& jdxiDelayController() {
  static const PatchController page = fxPageOneRow(
      SynthPath{delay}, PanelItemRecord::items(fxPageDelayRow),
      {
          Effect::dimsOn(SynthPath{on}, std::optional<std::string>()),
          Effect::patchChange(fxPageSlot(1), Effect::ValueFn([](int v) -> AttrChanges {
                                // Compares the stored value, which starts at 32768 and not at 0.
                                // At 32768 "Time" (slot 2) shows and "Sync Note" (slot 3) hides;
                                // at 32769 it is the reverse. Setting both each time keeps exactly
                                // one of them in view.
                                const bool free = v == fxPageDelaySyncOff;
                                return {AttrChange::hideItem(!free, fxPageSlot(2)), AttrChange::hideItem(free, fxPageSlot(3))};
                              })),
      });
  return page;
}

const PatchController& jdxiReverbController() {
  static const PatchController page = fxPageOneRow(SynthPath{reverb}, PanelItemRecord::items(fxPageReverbRow),
                                                   {Effect::dimsOn(SynthPath{on}, std::optional<std::string>())});
  return page;
}

// Shows slots 0 to 10 of the block's 32. The index 0 makes the prefix `fx/0`, and the table has to
// be effect 1's, since the two effects number their types differently.
const PatchController& jdxiFX1Controller() {
  static const PatchController page = fxPageController(0, "FX 1", 11, true, fx1ParamsByType());
  return page;
}

// Type numbers 5 to 8 belong to this effect's table; looked up in effect 1's they would name no
// slots.
const PatchController& jdxiFX2Controller() {
  static const PatchController page = fxPageController(1, "FX 2", 8, false, fx2ParamsByType());
  return page;
}

const PatchController& jdxiArpController() {
  static const PatchController page = [] {
    // The selector's value depends on the main switch and on all four zones, so a change to any of
    // them must recompute it.
    std::vector<SynthPath> watched{fxPageArpSwitch};
    const auto& zones = fxPageArpZones();
    watched.insert(watched.end(), zones.begin(), zones.end());
    // Setup supplies the options, the control change writes a user's choice to the patch, and the
    // patch change brings the patch's state back to the selector. The two directions must agree:
    // choosing 4 writes the analog zone, which is read back as 4.
    PatchControllerEffects effects{
        Effect::setup({AttrChange::configCtrl(SynthPath{arp},
                                              ConfigParam::span(ParmSpan::opts({"Off", "Digital 1", "Digital 2", "Drums", "Analog"})))}),
        Effect::controlChange(SynthPath{arp}, Effect::PatchChangeFn(&fxPageArpChange)),
        Effect::patchChange(std::move(watched), Effect::TreeFn([](const SynthPathInts& values) -> AttrChanges {
                              return {AttrChange::setValue(SynthPath{arp}, fxPageArpShown(values))};
                            })),
    };
    return fxPageOneRow(std::nullopt, PanelItemRecord::items(fxPageArpRow), std::move(effects));
  }();
  return page;
}

// The long prefix lets the row use bare steps such as `on` and `type`, which here mean
// `voice/fx/auto/pitch/on` and so on.
const PatchController& jdxiAutoPitchController() {
  static const PatchController page = fxPageOneRow(SynthPath{voice, fx, auto_, pitch}, PanelItemRecord::items(fxPageAutoPitchRow));
  return page;
}

// Stops the prefix at `voice/fx` and keeps the `vocoder` step in the row's own paths.
const PatchController& jdxiVocoderController() {
  static const PatchController page = fxPageOneRow(SynthPath{voice, fx}, PanelItemRecord::items(fxPageVocoderRow));
  return page;
}

const PatchController& jdxiFXArpController() {
  static const PatchController page = [] {
    // Pointers are enough here, as each page is a function-local static that lives as long as the
    // program.
    const std::pair<const PatchController*, const char*> children[] = {
        {&jdxiDelayController(), "delay"},     {&jdxiReverbController(), "reverb"}, {&jdxiFX1Controller(), "fx1"},
        {&jdxiFX2Controller(), "fx2"},         {&jdxiArpController(), "arp"},       {&jdxiAutoPitchController(), "autoPitch"},
        {&jdxiVocoderController(), "vocoder"},
    };
    PatchControllerBuilders builders;
    for (const auto& [child, id] : children) builders.push_back(Builder::child(*child, id, 1, false));
    // This panel has no prefix because its row mixes two blocks: `common/voice/fx` in the
    // program's common settings and `voice/fx` in the effect's own.
    builders.push_back(Builder::panel("vocalFX", {}, 1, false, {PanelItemRecord::items(fxPageVocalRow)}));
    // The vocal effect's number and its block mean nothing while the program has none.
    PatchControllerEffects effects{Effect::patchChange(
        SynthPath{common, voice, fx}, Effect::ValueFn([](int v) -> AttrChanges {
          // Both items are dimmed, not hidden, because the panel also contains the switch that
          // turns the effect on again. Any value but 0 lifts the dimming.
          return {AttrChange::dimItem(v == 0, SynthPath{common, voice, fx, number}), AttrChange::dimPanel(v == 0, std::string("vocalFX"))};
        }))};
    // Weights are shares within a row: delay with its ten controls gets 10 against 5.5 for the
    // reverb's five. The names are the seven child ids plus the "vocalFX" panel, and they must
    // match those given above.
    return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), std::move(effects),
                                  {Constraint::simpleGrid({{{"fx1", 10.5}},
                                                           {{"fx2", 10.5}},
                                                           {{"delay", 10}, {"reverb", 5.5}},
                                                           {{"vocalFX", 8}, {"vocoder", 6}},
                                                           {{"autoPitch", 8}, {"arp", 9.5}}})});
  }();
  return page;
}

}  // namespace Velkor::JDXi
