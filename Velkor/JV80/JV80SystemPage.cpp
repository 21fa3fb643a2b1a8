// The JV-80 and JV-880 system pages. The JV-80's shows every parameter of its global block;
// the JV-880's shows its own subset and the scale tunes of the patch and the eight parts.

#include <span>
#include <vector>

#include "Velkor/JV80/JV80Pages.h"

namespace Velkor::JV80 {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;

std::vector<Item> systemItems(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

// A panel of a single row. The id is the name by which the page's layout places the panel, so the
// two strings have to agree.
Builder rowPanel(const char* id, std::span<const PanelItemRecord> records) {
  return Builder::panel(id, {}, std::nullopt, false, {systemItems(records)});
}

// Two transpose controls with similar paths: `{key, transpose}` is the amount, and `{transpose}`
// alone is the switch.
constexpr PanelItemRecord jv80Mode[] = {
    {.kind = Kind::switsch, .label = "Mode", .path = {mode}},
    {.label = "Tune", .path = {tune}},
    {.label = "Key Transpose", .path = {key, transpose}},
    {.kind = Kind::checkbox, .label = "Transpose", .path = {transpose}},
};
constexpr PanelItemRecord fx[] = {
    {.kind = Kind::checkbox, .label = "Reverb", .path = {reverb}},
    {.kind = Kind::checkbox, .label = "Chorus", .path = {chorus}},
};
// The trailing underscore keeps the array from hiding the path word `hold`, which its own
// initialiser uses. `ctrl_` below is named so for the same reason.
constexpr PanelItemRecord hold_[] = {{.kind = Kind::switsch, .label = "Hold Pol", .path = {hold, polarity}}};
// Pedal indices count from 0, so the panel labelled Pedal 1 edits `{pedal, i(0)}` and Pedal 2
// edits `{pedal, i(1)}`.
constexpr PanelItemRecord pedal1[] = {
    {.kind = Kind::switsch, .label = "Pedal 1 Pol", .path = {pedal, i(0), polarity}},
    {.kind = Kind::switsch, .label = "Mode", .path = {pedal, i(0), mode}},
    {.kind = Kind::select, .label = "Assign", .path = {pedal, i(0), assign}},
};
constexpr PanelItemRecord pedal2[] = {
    {.kind = Kind::switsch, .label = "Pedal 2 Pol", .path = {pedal, i(1), polarity}},
    {.kind = Kind::switsch, .label = "Mode", .path = {pedal, i(1), mode}},
    {.kind = Kind::select, .label = "Assign", .path = {pedal, i(1), assign}},
};
constexpr PanelItemRecord ctrl_[] = {
    {.kind = Kind::switsch, .label = "C1 Mode", .path = {ctrl, mode}},
    {.kind = Kind::select, .label = "Assign", .path = {ctrl, assign}},
};
constexpr PanelItemRecord after[] = {{.label = "Aftert Thresh", .path = {aftertouch, threshold}}};
// Both models' pages use this row, so a change here shows on each. `sp::select` is qualified
// because a system function of the same name may be visible as well, which would make the bare
// word ambiguous; `sp::send` in the transmit row is the same case. The last item is a channel
// number, not a receive switch, and so lies outside `rcv`.
constexpr PanelItemRecord rx[] = {
    {.kind = Kind::checkbox, .label = "RX Volume", .path = {rcv, volume}},
    {.kind = Kind::checkbox, .label = "CC", .path = {rcv, ctrl, change}},
    {.kind = Kind::checkbox, .label = "Ch Press", .path = {rcv, aftertouch}},
    {.kind = Kind::checkbox, .label = "Mod", .path = {rcv, mod}},
    {.kind = Kind::checkbox, .label = "Bend", .path = {rcv, bend}},
    {.kind = Kind::checkbox, .label = "Pgm Ch", .path = {rcv, pgmChange}},
    {.kind = Kind::checkbox, .label = "Bank Sel", .path = {rcv, bank, sp::select}},
    {.label = "Patch Channel", .path = {patch, channel}},
};
constexpr PanelItemRecord jv80Etc[] = {{.label = "Ctrl Chan", .path = {ctrl, channel}}};
// Follows the receive row item by item with `send` in place of `rcv`, and ends in the transmit
// channel. The JV-80's page alone shows it.
constexpr PanelItemRecord tx[] = {
    {.kind = Kind::checkbox, .label = "TX Volume", .path = {sp::send, volume}},
    {.kind = Kind::checkbox, .label = "CC", .path = {sp::send, ctrl, change}},
    {.kind = Kind::checkbox, .label = "Ch Press", .path = {sp::send, aftertouch}},
    {.kind = Kind::checkbox, .label = "Mod", .path = {sp::send, mod}},
    {.kind = Kind::checkbox, .label = "Bend", .path = {sp::send, bend}},
    {.kind = Kind::checkbox, .label = "Pgm Ch", .path = {sp::send, pgmChange}},
    {.kind = Kind::checkbox, .label = "Bank Sel", .path = {sp::send, bank, sp::select}},
    {.label = "TX Patch Channel", .path = {patch, sp::send, channel}},
};

constexpr PanelItemRecord jv880Mode[] = {
    {.kind = Kind::switsch, .label = "Mode", .path = {mode}},
    {.label = "Tune", .path = {tune}},
};
// Goes into a panel called "etc", as `jv80Etc` does on the other page.
constexpr PanelItemRecord jv880Etc[] = {
    {.label = "Ctrl Chan", .path = {ctrl, channel}},
    {.kind = Kind::switsch, .label = "Out Mode", .path = {out, mode}},
    {.kind = Kind::switsch, .label = "Rhythm Edit K", .path = {rhythm, edit, key}},
};
// Kept out of the scale tune controller on purpose: that controller puts a prefix before its
// paths, while this switch is the one parameter `{scale, tune}` for the whole page.
constexpr PanelItemRecord scaleSwitch[] = {{.kind = Kind::checkbox, .label = "Scale Tune", .path = {scale, tune}}};

// The index is the number of semitones above C, 0 to 11. The paths are completed by the prefix of
// the part on show: with part 3 chosen, A is `{scale, tune, i(2), note, i(9)}`.
constexpr PanelItemRecord noteKnobs[] = {
    {.label = "C", .path = {note, i(0)}},  {.label = "C#", .path = {note, i(1)}},  {.label = "D", .path = {note, i(2)}},
    {.label = "D#", .path = {note, i(3)}}, {.label = "E", .path = {note, i(4)}},   {.label = "F", .path = {note, i(5)}},
    {.label = "F#", .path = {note, i(6)}}, {.label = "G", .path = {note, i(7)}},   {.label = "G#", .path = {note, i(8)}},
    {.label = "A", .path = {note, i(9)}},  {.label = "A#", .path = {note, i(10)}}, {.label = "B", .path = {note, i(11)}},
};

/// The patch's tunes at index 0, part k - 1's at index k.
SynthPath scaleTunePrefix(int index) { return index == 0 ? SynthPath{scale, tune, patch} : SynthPath{scale, tune, i(index - 1)}; }

}  // namespace

// One set of twelve knobs serves nine tunings: the switcher's position goes through
// `scaleTunePrefix`, which points the knobs at another part. The labels must therefore stay in the
// order that function expects, Patch at position 0 and then parts 1 to 8, whose path indices are 0
// to 7.
PatchController jv880ScaleTuneController() {
  std::vector<Item> switcher{Item::switcher("Scale Part", {"Patch", "1", "2", "3", "4", "5", "6", "7", "8"})};
  return PatchController::patch(PatchControllerPrefix::indexFn(&scaleTunePrefix), std::nullopt, std::nullopt,
                                {Builder::grid(std::nullopt, std::nullopt, false, {switcher, systemItems(noteKnobs)})});
}

// The page takes no arguments, so it is built once, on the first call, and callers share it by
// reference.
const PatchController& jv80GlobalController() {
  static const PatchController page = [] {
    PatchControllerBuilders builders{
        rowPanel("mode", jv80Mode), rowPanel("fx", fx),       rowPanel("hold", hold_), rowPanel("pedal1", pedal1), rowPanel("pedal2", pedal2),
        rowPanel("ctrl", ctrl_),    rowPanel("after", after), rowPanel("rx", rx),      rowPanel("etc", jv80Etc),   rowPanel("tx", tx),
    };
    // Most shares equal the number of controls in the panel, which keeps controls about equally
    // wide: 8 for the receive row, 3 for a pedal. "etc" is the exception. It holds one control but
    // takes 3, so its row adds up to 11 like the receive row above it. A control added to a panel
    // calls for a larger share here.
    PatchController::Layout layout{
        Constraint::row({{"mode", 4}, {"fx", 2}, {"hold", 1}, {"pedal1", 3}, {"pedal2", 3}}, {Opt::alignAllTop, Opt::alignAllBottom}),
        Constraint::row({{"rx", 8}, {"ctrl", 2}, {"after", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
        Constraint::row({{"tx", 8}, {"etc", 3}}, {Opt::alignAllTop, Opt::alignAllBottom}),
        Constraint::col({{"mode", 1}, {"rx", 1}, {"tx", 1}}, {Opt::alignAllLeading}),
    };
    return PatchController::patch(std::nullopt, 1, std::nullopt, std::move(builders), {}, std::move(layout));
  }();
  return page;
}

// Shares the effect and receive rows with the JV-80's page, but has its own mode and "etc" rows
// and no pedal, hold or transmit panels.
const PatchController& jv880GlobalController() {
  static const PatchController page = [] {
    PatchControllerBuilders builders{
        Builder::child(jv880ScaleTuneController(), "scale", std::nullopt, false),
        rowPanel("mode", jv880Mode),
        rowPanel("fx", fx),
        rowPanel("rx", rx),
        rowPanel("etc", jv880Etc),
        rowPanel("scaleSwitch", scaleSwitch),
    };
    // The last row gets twice the height of the others because the scale tune child has two rows
    // of its own, the part switcher above the knobs. Its share of 12 matches the twelve knobs,
    // next to 1 for the single switch.
    PatchController::Layout layout{
        Constraint::row({{"mode", 4}, {"fx", 2}, {"etc", 3}}, {Opt::alignAllTop, Opt::alignAllBottom}),
        Constraint::row({{"rx", 8}}, {Opt::alignAllTop, Opt::alignAllBottom}),
        Constraint::row({{"scaleSwitch", 1}, {"scale", 12}}, {Opt::alignAllTop, Opt::alignAllBottom}),
        Constraint::col({{"mode", 1}, {"rx", 1}, {"scaleSwitch", 2}}, {Opt::alignAllLeading}),
    };
    return PatchController::patch(std::nullopt, 1, std::nullopt, std::move(builders), {}, std::move(layout));
  }();
  return page;
}

}  // namespace Velkor::JV80
