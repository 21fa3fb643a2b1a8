// The JD-990 system page: one panel a row, but channels and equaliser side by side.

#include <vector>

#include "Velkor/JD990/JD990.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Velkor::JD990 {
namespace {

using namespace zv;
using namespace zv::sp;
using Kind = PanelItemRecord::Kind;

// Every path in these tables has to match one in jd990SystemParms, since the path is what ties a
// control to its parameter. The six tables together show all 38 system parameters, each once; this
// one covers bytes 0x00 to 0x06.
constexpr PanelItemRecord modeItems[] = {
    {.kind = Kind::switsch, .label = "Mode", .path = {mode}},
    {.kind = Kind::knob, .label = "Tune", .path = {tune}},
    {.kind = Kind::knob, .label = "Contrast", .path = {contrast}},
    {.kind = Kind::switsch, .label = "Text Style", .path = {text, style}},
    {.kind = Kind::switsch, .label = "Rhythm Out", .path = {rhythm, out}},
    {.kind = Kind::checkbox, .label = "Patch Remain", .path = {patch, remain}},
    {.kind = Kind::switsch, .label = "Start Mode", .path = {start, mode}},
};
// These are knobs although their upper values are words: the parameter's own map supplies the
// text, so the top of "Ctrl Ch" reads "Off".
constexpr PanelItemRecord channelItems[] = {
    {.kind = Kind::knob, .label = "Patch Ch", .path = {patch, channel}},
    {.kind = Kind::knob, .label = "Rhythm Ch", .path = {rhythm, channel}},
    {.kind = Kind::knob, .label = "Ctrl Ch", .path = {ctrl, channel}},
};
// Shown from low to high, the reverse of the record, which stores high at 0x1A, mid at 0x1B and
// low at 0x1C. The path decides the byte, so the order here is free.
constexpr PanelItemRecord eqItems[] = {
    {.kind = Kind::knob, .label = "EQ Low", .path = {eq, lo}},
    {.kind = Kind::knob, .label = "Mid", .path = {eq, mid}},
    {.kind = Kind::knob, .label = "High", .path = {eq, hi}},
};
// Labels count from 1 and paths from 0: "Note 1" is note 0, at byte 30, and "Velo 4" is velocity
// 3, at byte 37.
constexpr PanelItemRecord previewItems[] = {
    {.kind = Kind::switsch, .label = "Preview", .path = {preview, mode}},
    {.kind = Kind::knob, .label = "Note 1", .path = {preview, note, i(0)}},
    {.kind = Kind::knob, .label = "Note 2", .path = {preview, note, i(1)}},
    {.kind = Kind::knob, .label = "Note 3", .path = {preview, note, i(2)}},
    {.kind = Kind::knob, .label = "Note 4", .path = {preview, note, i(3)}},
    {.kind = Kind::knob, .label = "Velo 1", .path = {preview, velo, i(0)}},
    {.kind = Kind::knob, .label = "Velo 2", .path = {preview, velo, i(1)}},
    {.kind = Kind::knob, .label = "Velo 3", .path = {preview, velo, i(2)}},
    {.kind = Kind::knob, .label = "Velo 4", .path = {preview, velo, i(3)}},
};
// The items follow bytes 0x07 to 0x0E. "FX A" is the effect with index 0, which has a number in
// its path where its three neighbours have a name.
constexpr PanelItemRecord ctrlItems[] = {
    {.kind = Kind::checkbox, .label = "Tone Ctrl 1", .path = {tone, ctrl, src, i(0)}},
    {.kind = Kind::checkbox, .label = "Tone Ctrl 2", .path = {tone, ctrl, src, i(1)}},
    {.kind = Kind::checkbox, .label = "FX Ctrl 1", .path = {fx, ctrl, src, i(0)}},
    {.kind = Kind::checkbox, .label = "FX Ctrl 2", .path = {fx, ctrl, src, i(1)}},
    {.kind = Kind::checkbox, .label = "Chorus", .path = {fx, chorus, on}},
    {.kind = Kind::checkbox, .label = "Delay", .path = {fx, delay, on}},
    {.kind = Kind::checkbox, .label = "Reverb", .path = {fx, reverb, on}},
    {.kind = Kind::checkbox, .label = "FX A", .path = {fx, i(0), on}},
};
constexpr PanelItemRecord rxItems[] = {
    {.kind = Kind::checkbox, .label = "Rx Pgm Ch", .path = {rcv, pgmChange}},
    {.kind = Kind::checkbox, .label = "Rx Vol", .path = {rcv, volume}},
    {.kind = Kind::checkbox, .label = "Rx Bend", .path = {rcv, bend}},
    {.kind = Kind::checkbox, .label = "Rx After", .path = {rcv, aftertouch}},
    {.kind = Kind::checkbox, .label = "Rx Mod", .path = {rcv, mod}},
    {.kind = Kind::checkbox, .label = "Rx Breath", .path = {rcv, breath}},
    {.kind = Kind::checkbox, .label = "Rx Expr", .path = {rcv, expression}},
    {.kind = Kind::checkbox, .label = "Rx Foot", .path = {rcv, foot}},
};

// The whole table becomes a single row of the panel, so a longer table makes a more crowded row,
// not a second one.
PatchControllerBuilder onePanel(std::string id, std::span<const PanelItemRecord> items) {
  return PatchControllerBuilder::panel(std::move(id), {}, std::nullopt, false, {PanelItemRecord::items(items)});
}

}  // namespace

const PatchController& jd990SystemController() {
  static const PatchController page = [] {
    // The ids given here are the names the grid below places. A panel renamed in one spot only
    // would no longer be matched by the layout.
    PatchControllerBuilders builders{
        onePanel("mode", modeItems), onePanel("channel", channelItems), onePanel("eq", eqItems),
        onePanel("prev", previewItems), onePanel("ctrl", ctrlItems),   onePanel("rx", rxItems),
    };
    // Five rows hold the six panels. The numbers are widths relative to the others in the same
    // row: channels and equaliser have three knobs each and weigh 3 each, so they split their row
    // in half, while a panel alone in its row fills it with any weight.
    PatchController::Layout layout{PatchControllerConstraint::simpleGrid(
        {{{"mode", 1.0}}, {{"channel", 3.0}, {"eq", 3.0}}, {{"prev", 1.0}}, {{"ctrl", 1.0}}, {{"rx", 1.0}}})};
    return PatchController::patch(std::nullopt, 1, std::nullopt, std::move(builders), {}, std::move(layout));
  }();
  return page;
}

}  // namespace Velkor::JD990
