// The arpeggiator's settings and its 16-step pattern editor. The lanes only mean something for
// the user pattern, so they show only while it is chosen, and the steps past the pattern length
// fade to a quarter.

#include "Fennix/MicroQ/MicroQPanels.h"
#include "ZVAPI/Pages/PanelItemRecord.h"

namespace Fennix::MicroQ {

using namespace zv;
using namespace zv::sp;

namespace {

using ArpItem = PatchControllerPanelItem;
using ArpControl = PatchControllerControl;
using ArpAttr = PatchControllerAttrChange;
using ArpEffect = PatchControllerEffect;
using ArpKind = PanelItemRecord::Kind;

// Steps are numbered 0...15 in paths and 1...16 on screen.
constexpr int arpStepCount = 16;

// clang-format off
constexpr PanelItemRecord arpModeRow[] = {
    {.kind = ArpKind::switsch, .label = "Arp Mode", .path = {mode}},
    {.label = "Pattern", .path = {pattern}},
    {.label = "Max Notes", .path = {note}},
    {.label = "Clock", .path = {sp::clock}},
    {.label = "Length", .path = {length}},
    {.label = "Octave", .path = {octave}},
    {.kind = ArpKind::switsch, .label = "Direction", .path = {direction}},
    {.kind = ArpKind::select, .label = "Sort Order", .path = {sortOrder}},
    {.kind = ArpKind::switsch, .label = "Velocity", .path = {velo}},
    {.label = "Timing Factor", .path = {timingFactor}},
    {.kind = ArpKind::checkbox, .label = "Same Note Over", .path = {legato}},
    {.kind = ArpKind::checkbox, .label = "Pattern Reset", .path = {pattern, reset}},
    {.label = "Pattern Length", .path = {pattern, length}},
    {.label = "Tempo", .path = {tempo}},
};
// clang-format on

struct ArpLane {
  // Names the lane's panel. arpPatternEffect finds the panel by this text, so it must also appear
  // in arpLaneIds; note "time" for the lane whose path item is timing.
  const char* id;
  const char* label;
  // The last part of each step's path. It must also be in arpLaneItems, or the lane would not fade
  // past the pattern length.
  SynthPathItem item;
  ArpControl control;
};

const std::vector<ArpLane>& arpLanes() {
  static const std::vector<ArpLane> lanes{
      {"step", "Step", step, ArpControl::select()},      {"length", "Length", length, ArpControl::knob()},
      {"time", "Timing", timing, ArpControl::knob()},    {"accent", "Accent", accent, ArpControl::knob()},
      {"glide", "Glide", glide, ArpControl::checkbox()},
  };
  return lanes;
}

// The order differs from arpLanes without harm, because fading addresses each control by its path.
const std::vector<SynthPathItem>& arpLaneItems() {
  static const std::vector<SynthPathItem> items{step, length, timing, accent, glide};
  return items;
}

}  // namespace

const std::vector<std::string>& arpLaneIds() {
  static const std::vector<std::string> ids{"step", "length", "time", "accent", "glide"};
  return ids;
}

// Only the kind of control is read, and anything but a checkbox or a select becomes a knob.
PatchControllerPanelItem arpStepItem(int s, const std::string& label, SynthPathItem item, PatchControllerControl control) {
  // The lane's name stands on its first step only: "Accent 1", then "2" up to "16".
  const std::string text = s == 0 ? label + " 1" : std::to_string(s + 1);
  const SynthPath path{i(s), item};
  if (control.get<ArpControl::Checkbox>()) return ArpItem::checkbox(text, path);
  if (control.get<ArpControl::Select>()) return ArpItem::select(text, path);
  return ArpItem::knob(text, path);
}

// Makes one change per item of step s, using the same path as arpStepItem. Steps within the length
// get an entry too, with a false condition, so they are restored when the pattern grows. With a
// stored length of 7, step 7 stays bright and step 8 fades.
PatchControllerAttrChanges arpStepDims(int s, const std::vector<SynthPathItem>& items, int length) {
  PatchControllerAttrChanges out;
  for (const SynthPathItem item : items) out.push_back(ArpAttr::dimItem(length < s, {i(s), item}, 0.25));
  return out;
}

PatchControllerEffect arpLengthEffect() {
  // The stored length 0...15 is the number of steps less one.
  return ArpEffect::patchChange(SynthPath{arp, pattern, length}, ArpEffect::ValueFn([](int length) {
                                  // Inside this function length is the changed value, hiding the
                                  // path item of that name used just above.
                                  PatchControllerAttrChanges out;
                                  for (int s = 0; s < arpStepCount; ++s) {
                                    const auto dims = arpStepDims(s, arpLaneItems(), length);
                                    out.insert(out.end(), dims.begin(), dims.end());
                                  }
                                  return out;
                                }));
}

// Value 1 is the user pattern; any other value, 0 for off included, hides all five lanes.
PatchControllerEffect arpPatternEffect() {
  return ArpEffect::patchChange(SynthPath{arp, pattern}, ArpEffect::ValueFn([](int pattern) {
                                  PatchControllerAttrChanges out;
                                  for (const auto& id : arpLaneIds()) out.push_back(ArpAttr::hidePanel(pattern != 1, id));
                                  return out;
                                }));
}

// One panel per lane, each a single row of 16 controls. The paths inside are relative to the arp
// prefix given to the panel.
PatchControllerBuilders arpLanePanels(int color) {
  PatchControllerBuilders out;
  for (const ArpLane& lane : arpLanes()) {
    std::vector<ArpItem> row;
    for (int s = 0; s < arpStepCount; ++s) row.push_back(arpStepItem(s, lane.label, lane.item, lane.control));
    out.push_back(PatchControllerBuilder::panel(lane.id, {arp}, color, false, {row}));
  }
  return out;
}

// The "mode" panel comes first, and its id is not in arpLaneIds, so it stays visible for every
// pattern and the user pattern can always be chosen again.
PatchControllerBuilders arpPanels(int color) {
  return PatchControllerBuilders{PatchControllerBuilder::panel("mode", {arp}, color, false, {PanelItemRecord::items(arpModeRow)})}
         << arpLanePanels(color);
}

}  // namespace Fennix::MicroQ
