// The TG33 multi's page: a strip of eight controls for each part, eight strips at a time with
// a switch between parts 1-8 and 9-16, and a panel of the effect and group settings.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Omberly/TG33/TG33.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Omberly::TG33::Multi {
namespace {

using namespace zv;
using namespace zv::sp;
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

constexpr PanelItemRecord memoryRow[] = {{.kind = K::switsch, .label = "Memory", .path = {bank}}};
// The voice select and the volume knob have no path: effects bind them (below).
constexpr PanelItemRecord voiceRow[] = {{.kind = K::select, .label = "Voice", .id = {number}}};
constexpr PanelItemRecord volumeRow[] = {{.kind = K::knob, .label = "Volume", .id = {volume}}};
constexpr PanelItemRecord panRow[] = {{.kind = K::select, .label = "Pan", .path = {pan}}};
constexpr PanelItemRecord shiftRow[] = {{.kind = K::knob, .label = "Note Shift", .path = {note, shift}}};
constexpr PanelItemRecord detuneRow[] = {{.kind = K::knob, .label = "Detune", .path = {detune}}};
constexpr PanelItemRecord groupRow[] = {{.kind = K::switsch, .label = "Group", .path = {group}}};
constexpr PanelItemRecord onRow[] = {{.kind = K::switsch, .label = "On", .path = {on}}};
constexpr std::span<const PanelItemRecord> stripRows[] = {memoryRow, voiceRow,  volumeRow, panRow,
                                                          shiftRow,  detuneRow, groupRow,  onRow};

const ParmSpan& presetSpan(std::size_t list) {
  static const std::vector<ParmSpan> spans = [] {
    std::vector<ParmSpan> out;
    for (const auto& names : presetVoiceNames()) out.push_back(ParmSpan::opts(names));
    return out;
  }();
  return spans.at(list);
}

// A memory with no list of names of its own (received data can hold one) offers the numbers.
const ParmSpan& numberSpan() {
  static const ParmSpan span = ParmSpan::formatter([](int k) { return std::to_string(k + 1); }, 63);
  return span;
}

ConfigParam voiceOptions(int memory) {
  switch (memory) {
    // The names of the voice bank, which the editor hands the page.
    case 0: return ConfigParam::fullPath({patch, name});
    case 1: return ConfigParam::span(presetSpan(0));
    case 2: return ConfigParam::span(presetSpan(1));
    default: return ConfigParam::span(numberSpan());
  }
}

// The instrument stores attenuation; the knob reads as level.
int inverted(int x) { return 127 - x; }

PC strip() {
  Effects effects{
      Effect::dimsOn(SynthPath{on}),
      Effect::basicPatchChange({number}),
      Effect::basicControlChange({number}),
      // With every note in group 1 a part's group means nothing.
      Effect::patchChangeFullPath(SynthPath{common, assign},
                                  Effect::ValueFn([](int v) -> Changes { return {AttrChange::dimItem(v == 0, {group})}; })),
  };
  effects = std::move(effects) << Effects::ctrlBlocks({volume}, inverted, inverted);
  effects = std::move(effects) << Effects::patchSelector({number}, SynthPath{bank}, std::function<ConfigParam(int)>(voiceOptions));
  return PC::index({part}, {on}, [](int i) { return std::to_string(i + 1); }, 1, std::nullopt, {Builder::gridRecords(stripRows)},
                   std::move(effects));
}

PC page() {
  const PC row = PC::oneRow(std::nullopt, 8, strip(), [](int page, int position) { return 8 * page + position; });
  const std::vector<std::vector<Item>> fxRow = {{
      Item::select("Effect", SynthPath{common, fx, type}),
      Item::knob("Balance", SynthPath{common, fx, balance}),
      Item::knob("G1 > FX", SynthPath{common, fx, sp::send, i(0)}),
      Item::knob("G2 > FX", SynthPath{common, fx, sp::send, i(1)}),
      Item::switsch("Group 1", SynthPath{common, out, i(0)}),
      Item::switsch("Group 2", SynthPath{common, out, i(1)}),
      Item::switsch("Assign", SynthPath{common, assign}),
  }};
  Effects effects{
      Effect::indexChange(Effect::IndexFn([](int index) -> Changes { return {AttrChange::setIndex("parts", index)}; })),
      // "32/0" leaves group 2 without notes.
      Effect::patchChange(SynthPath{common, assign}, Effect::ValueFn([](int v) -> Changes {
                            return {AttrChange::dimItem(v == 0, {common, out, i(1)}), AttrChange::dimItem(v == 0, {common, fx, sp::send, i(1)})};
                          })),
  };
  const PC::Layout layout = {
      Constraint::row({{"switch", 4}, {"fx", 12}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"parts", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"switch", 1}, {"parts", 8}}, {Opt::alignAllLeading}),
  };
  return PC::patch(std::nullopt, std::nullopt, std::nullopt,
                   {Builder::child(row, "parts"), Builder::switcher(std::nullopt, {"1-8", "9-16"}, std::nullopt, 1),
                    Builder::panel("fx", {}, 1, false, fxRow)},
                   std::move(effects), layout);
}

}  // namespace

const zv::PatchController& controller() {
  static const PC description = page();
  return description;
}

}  // namespace Omberly::TG33::Multi
