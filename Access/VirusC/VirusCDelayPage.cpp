// The Virus C delay page: the delay modes and the room modes, which turn four of the delay's
// knobs into the room's type, damping, time and predelay. The voice editor and the multi page
// wrap their own delay controls in it.

#include <span>
#include <vector>

#include "Access/VirusC/VirusC.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

namespace Access::VirusC {

using namespace zv;
using namespace zv::sp;

namespace {

using VcdlKind = PanelItemRecord::Kind;

// clang-format off
constexpr PanelItemRecord vcdlRow1[] = {
    {.kind = VcdlKind::select, .label = "Delay", .path = {mode}},
    {.label = "Send", .path = {sp::send}},
    {.label = "Clock", .path = {sp::clock}},
    {.label = "Time", .path = {sp::time}},
    {.label = "Feedbk", .path = {feedback}},
};
// The wave is a knob: its value space follows the mode.
constexpr PanelItemRecord vcdlRow2[] = {
    {.label = "Color", .path = {color}},
    {.label = "LFO Wave", .path = {shape}},
    {.label = "Rate", .path = {rate}},
    {.label = "Depth", .path = {depth}},
};
// clang-format on

// Modes 2 to 4 are rooms; from 9 on the delay keeps its own timing and follows no clock.
constexpr int vcdlFirstRoom = 2, vcdlLastRoom = 4, vcdlLastClocked = 8;

}  // namespace

PatchControllerAttrChanges delayModeChanges(const SynthPathInts& values) {
  using A = PatchControllerAttrChange;
  using C = PatchControllerConfigParam;
  const int m = values[SynthPath{mode}].value_or(0);
  const bool clocked = values[SynthPath{sp::clock}].value_or(0) > 0;
  const bool off = m == 0, room = m >= vcdlFirstRoom && m <= vcdlLastRoom, unclocked = m > vcdlLastClocked;
  static const std::vector<std::string> rooms{"Ambi", "Sml Rm", "Lrg Rm", "Hall"};
  const Parm::Span plain = Parm::Span::rng();
  return {
      A::hideItem(off || m == vcdlFirstRoom, {feedback}),
      A::hideItem(off || unclocked, {sp::clock}),
      A::hideItem(off || unclocked || clocked, {sp::time}),
      A::hideItem(off, {sp::send}),
      A::hideItem(off, {color}),
      A::hideItem(off, {rate}),
      A::hideItem(off, {shape}),
      A::hideItem(off, {depth}),
      A::setCtrlLabel({depth}, room ? "Type" : "Depth"),
      A::setCtrlLabel({shape}, room ? "Damping" : "LFO Wave"),
      A::setCtrlLabel({rate}, room ? "Time" : "Rate"),
      A::setCtrlLabel({sp::time}, room ? "Predelay" : "Time"),
      A::configCtrl({depth}, C::span(room ? Parm::Span::opts(rooms) : plain)),
      A::configCtrl({shape}, C::span(room ? plain : virusCVoiceTruss()->parms.at(SynthPath{delay, shape}).span)),
  };
}

PatchController delayController(const PatchControllerBuilder& builder) {
  return PatchController::patch(
      PatchControllerPrefix::fixed({delay}), std::nullopt, std::nullopt, {builder},
      {PatchControllerEffect::patchChange(std::vector<SynthPath>{{mode}, {sp::clock}}, PatchControllerEffect::TreeFn(&delayModeChanges))});
}

const PatchController& voiceDelayController() {
  static const PatchController page = delayController(
      PatchControllerBuilder::gridRecords(std::vector<std::span<const PanelItemRecord>>{vcdlRow1, vcdlRow2}));
  return page;
}

}  // namespace Access::VirusC
