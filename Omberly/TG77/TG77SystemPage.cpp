// The SY77/TG77 global page: the two greeting lines above the instrument-wide settings.

#include <span>
#include <string>

#include "Omberly/TG77/TG77Multi.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Omberly::TG77::System {

using namespace zv;
using namespace zv::sp;

namespace {

using PC = PatchController;
using Item = PatchControllerPanelItem;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;
using Attr = Constraint::Attribute;
using K = PanelItemRecord::Kind;

// The paths are those of System::parms(). The checkboxes, here and in the second row, are the
// settings with a range of 0 to 1; a path that matched no setting would leave its control without
// one.
constexpr PanelItemRecord firstRow[] = {
    {.kind = K::knob, .label = "Note Shift", .path = {note, shift}},
    {.kind = K::knob, .label = "Fine Tune", .path = {fine}},
    {.kind = K::knob, .label = "Fixed Velo", .path = {fixed, velo}},
    {.kind = K::knob, .label = "Velo Curve", .path = {velo, curve}},
    {.kind = K::knob, .label = "Mod Wheel 2", .path = {modWheel}},
    {.kind = K::knob, .label = "Foot Switch", .path = {foot}},
    {.kind = K::checkbox, .label = "Edit Confirm", .path = {edit}},
};
// Settings with named choices vary in their control: three choices for the notes fit a switch,
// four program change modes a select, while the longer channel and device lists use knobs.
constexpr PanelItemRecord secondRow[] = {
    {.kind = K::knob, .label = "Transmit Channel", .path = {sp::send, channel}},
    {.kind = K::knob, .label = "Receive Channel", .path = {rcv, channel}},
    {.kind = K::checkbox, .label = "Local Switch", .path = {local}},
    {.kind = K::knob, .label = "Device ID", .path = {deviceId}},
    {.kind = K::switsch, .label = "Even/Odd Note", .path = {note, sp::select}},
    {.kind = K::checkbox, .label = "Bulk Protect", .path = {protect}},
    {.kind = K::select, .label = "Pgm Ch Mode", .path = {pgm, mode}},
};

/// One greeting line as a page of its own.
PC greetingController(SynthPath path, std::string label) {
  // The path is a name path of the system truss and not a parameter: hi covers bytes 0 to 19 and
  // lo bytes 20 to 39. Both arguments are taken by value and can be moved on.
  return PC::patch(std::nullopt, 1, std::nullopt, {Builder::grid(std::nullopt, 1, false, {{Item::name(std::move(label), std::move(path))}})});
}

// The empty "space" panel only takes up room beside the greetings, at 5 to 2 in width. Its bottom
// is tied to the lower greeting and the two greetings share a right edge, so it fills the area
// next to both lines. The settings below run the full width and get half the height, 2 parts of 4.
// The names in the constraints must match those given to the builders.
PC page() {
  return PC::patch(std::nullopt, std::nullopt, std::nullopt,
                   {Builder::child(greetingController({hi}, "Upper Greeting"), "upper"),
                    Builder::child(greetingController({lo}, "Lower Greeting"), "lower"),
                    Builder::panel("main", {}, 1, false, {PanelItemRecord::items(firstRow), PanelItemRecord::items(secondRow)}),
                    Builder::panel("space", {}, std::nullopt, false, {{}})},
                   {},
                   {Constraint::row({{"upper", 5}, {"space", 2}}, {Opt::alignAllTop}),
                    Constraint::row({{"main", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                    Constraint::col({{"upper", 1}, {"lower", 1}, {"main", 2}}, {Opt::alignAllLeading}),
                    Constraint::eq({"upper", "lower"}, Attr::trailing), Constraint::eq({"lower", "space"}, Attr::bottom)});
}

}  // namespace

const PatchController& controller() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid.
  static const PC description = page();
  return description;
}

}  // namespace Omberly::TG77::System
