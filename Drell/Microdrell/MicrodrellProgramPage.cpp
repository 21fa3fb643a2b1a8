// The microDrell program page: voice mode, modulation effect, delay and EQ with the arpeggiator
// across the top, and below them the timbre page, or the vocoder page in Vocoder mode. The mode,
// effect and EQ panels are the MS2000's too.

#include <string>
#include <vector>

#include "Drell/Microdrell/Microdrell.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Drell::Microdrell {

using namespace zv;
using namespace zv::sp;

namespace {

using MdppBuilder = PatchControllerBuilder;
using MdppConstraint = PatchControllerConstraint;
using MdppOpt = MdppConstraint::FormatOption;
using MdppAttr = PatchControllerAttrChange;
using MdppEffect = PatchControllerEffect;
using MdppKind = PanelItemRecord::Kind;

constexpr int mdppVocoderMode = 3;

// clang-format off
constexpr PanelItemRecord mdppModeRow[] = {{.kind = MdppKind::switsch, .label = "Mode", .path = {voice, mode}}};
constexpr PanelItemRecord mdppFxRow[] = {
    {.kind = MdppKind::switsch, .label = "Mod FX", .path = {mod, type}},
    {.label = "Speed", .path = {mod, speed}},
    {.label = "Depth", .path = {mod, depth}},
};
constexpr PanelItemRecord mdppDelayRow[] = {
    {.kind = MdppKind::switsch, .label = "Delay FX", .path = {delay, type}},
    {.kind = MdppKind::checkbox, .label = "Sync", .path = {delay, tempo, sp::sync}},
    {.label = "Time", .path = {delay, sp::time}},
    {.label = "Note", .path = {delay, sp::sync, note}},
    {.label = "Depth", .path = {delay, depth}},
};
constexpr PanelItemRecord mdppEqRow[] = {
    {.label = "Lo Freq", .path = {lo, freq}},
    {.label = "Lo Gain", .path = {lo, gain}},
    {.label = "Hi Freq", .path = {hi, freq}},
    {.label = "Hi Gain", .path = {hi, gain}},
};
// clang-format on

MdppBuilder mdppPanel(const std::string& id, std::span<const PanelItemRecord> row) {
  return MdppBuilder::panel(id, {}, 1, false, {PanelItemRecord::items(row)});
}

}  // namespace

const PatchControllerBuilders& fxBuilders() {
  static const PatchControllerBuilders list{mdppPanel("mode", mdppModeRow), mdppPanel("fx", mdppFxRow), mdppPanel("delay", mdppDelayRow),
                                            mdppPanel("eq", mdppEqRow)};
  return list;
}

const PatchControllerEffects& fxEffects() {
  static const PatchControllerEffects list{
      // Synced to the tempo the delay runs at a note value instead of a time.
      MdppEffect::patchChange(SynthPath{delay, tempo, sp::sync}, MdppEffect::ValueFn([](int v) -> PatchControllerAttrChanges {
                                return {MdppAttr::hideItem(v == 1, {delay, sp::time}), MdppAttr::hideItem(v == 0, {delay, sp::sync, note})};
                              })),
      // Any mode but Vocoder (including a stored 1, which the switch does not offer) plays the timbres.
      MdppEffect::patchChange(SynthPath{voice, mode}, MdppEffect::ValueFn([](int v) -> PatchControllerAttrChanges {
                                return {MdppAttr::setIndex("page", v == mdppVocoderMode ? 1 : 0)};
                              })),
  };
  return list;
}

const PatchController& modePages() {
  static const PatchController page = PatchController::paged(
      std::nullopt, std::nullopt, 1, {}, {}, {MdppConstraint::simpleGrid({{{"page", 1}}})},
      PatchControllerPageSetup::controllers({timbreController(), vocoderController()}));
  return page;
}

const PatchController& voiceController() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      PatchControllerBuilders{MdppBuilder::child(arpController(), "arp"), MdppBuilder::child(modePages(), "page")} << fxBuilders(),
      fxEffects(),
      {
          MdppConstraint::row({{"mode", 2}, {"delay", 5}, {"arp", 9}}, {MdppOpt::alignAllTop}),
          MdppConstraint::rowPart({{"eq", 4}, {"fx", 3}}, {MdppOpt::alignAllTop, MdppOpt::alignAllBottom}),
          MdppConstraint::row({{"page", 1}}, {MdppOpt::alignAllTop, MdppOpt::alignAllBottom}),
          MdppConstraint::col({{"mode", 1}, {"eq", 1}, {"page", 6}}, {MdppOpt::alignAllLeading}),
          MdppConstraint::eq({"mode", "delay"}, MdppConstraint::Attribute::bottom),
          MdppConstraint::eq({"fx", "arp"}, MdppConstraint::Attribute::bottom),
          MdppConstraint::eq({"delay", "fx"}, MdppConstraint::Attribute::trailing),
      });
  return page;
}

}  // namespace Drell::Microdrell
