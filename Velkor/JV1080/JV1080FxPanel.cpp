// The multi-effect panel of the JV/XP voice and performance pages. Its twelve parameter knobs
// mean nothing by themselves: the effect type names them, gives their ranges and hides the
// ones it does not use.

#include <span>
#include <string>
#include <vector>

#include "Velkor/JV1080/JV1080.h"
#include "Velkor/JV1080/JV1080Efx.h"
#include "Velkor/JV1080/JV1080Pages.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::JV1080 {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using ConfigParam = PatchControllerConfigParam;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;

constexpr int paramCount = 12;

constexpr PanelItemRecord outRow1[] = {
    {.kind = Kind::switsch, .label = "FX Output", .path = {out, assign}},
    {.label = "FX Level", .path = {out, level}},
    {.label = "\u2192Chorus", .path = {chorus}},
    {.label = "\u2192Reverb", .path = {reverb}},
};
constexpr PanelItemRecord outRow2[] = {
    {.kind = Kind::select, .label = "Ctrl Src 1", .path = {ctrl, src, i(0)}},
    {.label = "Amt 1", .path = {ctrl, depth, i(0)}},
    {.kind = Kind::select, .label = "Ctrl Src 2", .path = {ctrl, src, i(1)}},
    {.label = "Amt 2", .path = {ctrl, depth, i(1)}},
};

SynthPath paramPath(int n) { return {param, i(n)}; }

/// Knobs `from` to `to` - 1, labelled with their index until a type names them.
std::vector<Item> paramKnobs(int from, int to) {
  std::vector<Item> out;
  for (int n = from; n < to; ++n) out.push_back(Item::knob(std::to_string(n), std::nullopt, paramPath(n)));
  return out;
}

}  // namespace

PatchControllerAttrChanges fxParamConfigChanges(int index, const EfxParams& params) {
  const SynthPath path = paramPath(index);
  const auto found = params.find(index);
  if (found == params.end()) return {AttrChange::dimItem(true, path, 0.0)};
  return {
      AttrChange::setCtrlLabel(path, found->second.label),
      AttrChange::configCtrl(path, ConfigParam::span(found->second.span)),
      AttrChange::dimItem(false, path),
  };
}

PatchControllerAttrChanges jvFxTypeChanges(int type) {
  // A type byte from a file or a dump can hold any value; one that names no type leaves no
  // knob meaning anything.
  static const EfxParams none;
  const EfxParamsRef table = jv1080EfxParams(type);
  PatchControllerAttrChanges out;
  for (int n = 0; n < paramCount; ++n) {
    for (auto& change : fxParamConfigChanges(n, table ? *table : none)) out.push_back(std::move(change));
  }
  return out;
}

PatchController jvFxController() {
  std::vector<Item> row1{Item::select("FX Type", SynthPath{type})};
  for (auto& knob : paramKnobs(0, 5)) row1.push_back(std::move(knob));
  PatchControllerEffects effects;
  for (int n = 0; n < paramCount; ++n) {
    effects.push_back(Effect::basicControlChange(paramPath(n)));
    effects.push_back(Effect::basicPatchChange(paramPath(n)));
  }
  effects.push_back(Effect::patchChange(SynthPath{type}, Effect::ValueFn(&jvFxTypeChanges)));
  return PatchController::patch(
      PatchControllerPrefix::fixed({fx}), 2, std::nullopt,
      {Builder::panel("fx", {}, std::nullopt, false, {row1, paramKnobs(5, paramCount)}),
       Builder::panel("fxOut", {}, std::nullopt, false, {PanelItemRecord::items(outRow1), PanelItemRecord::items(outRow2)})},
      std::move(effects), {Constraint::simpleGrid({{{"fx", 7}, {"fxOut", 5}}})});
}

}  // namespace Velkor::JV1080
