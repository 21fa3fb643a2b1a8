// The FS1R system page: a plain grid of the system block's settings. Every control is bound
// by its path; ranges and option texts come from the block's own parameters.

#include <initializer_list>
#include <span>
#include <vector>

#include "Omberly/FS1R/FS1RPages.h"

namespace Omberly::FS1R {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using K = PanelItemRecord::Kind;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;

// Lays out the system page from constant rows of control records. systemPanel turns one or more
// rows into a panel under a short id, and systemController puts the panels on a page that is built
// once and shared. The layout constraints refer to panels by those ids alone, so an id has to be
// spelled the same in both places.
constexpr PanelItemRecord devRow[] = {
    {.label = "Device ID", .path = {deviceId}},
    {.label = "Note Shift", .path = {note, shift}},
    {.label = "Detune", .path = {detune}},
    {.kind = K::switsch, .label = "Dump Int", .path = {dump, interval}},
    {.kind = K::switsch, .label = "Pgm Ch Mode", .path = {pgmChange, mode}},
    {.kind = K::select, .label = "Perf Channel", .path = {perf, channel}},
    {.kind = K::switsch, .label = "Knob Mode", .path = {knob, mode}},
};
// `sp::select` and `sp::send` are qualified because platform headers can declare global functions
// with those names, which would make the bare names ambiguous.
constexpr PanelItemRecord curveRow[] = {
    {.kind = K::switsch, .label = "Breath Crv", .path = {breath, curve}},
    {.kind = K::switsch, .label = "Velo Crv", .path = {velo, curve}},
    {.kind = K::switsch, .label = "Note Rcv", .path = {rcv, note}},
    {.kind = K::checkbox, .label = "Bank Rcv", .path = {rcv, bank, sp::select}},
    {.kind = K::checkbox, .label = "Pgm Ch Rcv", .path = {rcv, pgmChange}},
    {.kind = K::checkbox, .label = "Knob Rcv", .path = {rcv, knob}},
    {.kind = K::checkbox, .label = "Knob Send", .path = {sp::send, knob}},
};
// In each numbered row only the first knob carries the whole label; the others show the digit.
constexpr PanelItemRecord knobCtrlRow[] = {
    {.label = "Knob 1", .path = {knob, ctrl, i(0), number}},
    {.label = "2", .path = {knob, ctrl, i(1), number}},
    {.label = "3", .path = {knob, ctrl, i(2), number}},
    {.label = "4", .path = {knob, ctrl, i(3), number}},
};
// Labels count from 1 and path indices from 0, so the knob marked 4 edits i(3).
constexpr PanelItemRecord mcRow[] = {
    {.label = "MC 1", .path = {midi, ctrl, i(0), number}},
    {.label = "2", .path = {midi, ctrl, i(1), number}},
    {.label = "3", .path = {midi, ctrl, i(2), number}},
    {.label = "4", .path = {midi, ctrl, i(3), number}},
};
// This row and footRow2 form the two lines of a single panel, "foot".
constexpr PanelItemRecord footRow1[] = {
    {.label = "Formant Ctrl", .path = {formant, ctrl, number}},
    {.label = "FM Ctrl", .path = {fm, ctrl, number}},
};
constexpr PanelItemRecord footRow2[] = {
    {.label = "Foot Ctrl", .path = {foot, ctrl, number}},
    {.label = "Breath Ctrl", .path = {breath, ctrl, number}},
};
// Stands directly above playRow2 in the "play" panel. Both rows list i(0) to i(3) in the same
// order, so each note sits over its own velocity.
constexpr PanelItemRecord playRow1[] = {
    {.label = "Play Note 1", .path = {preview, note, i(0)}},
    {.label = "2", .path = {preview, note, i(1)}},
    {.label = "3", .path = {preview, note, i(2)}},
    {.label = "4", .path = {preview, note, i(3)}},
};
constexpr PanelItemRecord playRow2[] = {
    {.label = "Play Velo 1", .path = {preview, velo, i(0)}},
    {.label = "2", .path = {preview, velo, i(1)}},
    {.label = "3", .path = {preview, velo, i(2)}},
    {.label = "4", .path = {preview, velo, i(3)}},
};

// Each span given becomes one line of the panel, in the order passed.
Builder systemPanel(const char* id, std::initializer_list<std::span<const PanelItemRecord>> records) {
  std::vector<std::vector<Item>> rows;
  for (auto r : records) rows.push_back(PanelItemRecord::items(r));
  return Builder::panel(id, {}, 1, false, rows);
}

}  // namespace

// Builds the page on the first call and returns the same one afterwards.
const PatchController& systemController() {
  static const PatchController page = [] {
    // Panels that share a row get the same top and bottom edges.
    const std::vector<Opt> topBottom{Opt::alignAllTop, Opt::alignAllBottom};
    // The weights follow the contents: "play" is twice as wide as "foot" because it has four knobs
    // across against two, and "foot" counts double in the column because it has two lines. "mc"
    // and "play" are left out of the column, since their rows already tie them to "knob" and
    // "foot".
    return PatchController::patch(std::nullopt, std::nullopt, std::nullopt,
                                  {systemPanel("dev", {devRow}), systemPanel("curve", {curveRow}), systemPanel("knob", {knobCtrlRow}),
                                   systemPanel("mc", {mcRow}), systemPanel("foot", {footRow1, footRow2}),
                                   systemPanel("play", {playRow1, playRow2})},
                                  {},
                                  {Constraint::row({{"dev", 1}}, topBottom), Constraint::row({{"curve", 1}}, topBottom),
                                   Constraint::row({{"knob", 1}, {"mc", 1}}, topBottom),
                                   Constraint::row({{"foot", 1}, {"play", 2}}, topBottom),
                                   Constraint::col({{"dev", 1}, {"curve", 1}, {"knob", 1}, {"foot", 2}}, {Opt::alignAllLeading})});
  }();
  return page;
}

}  // namespace Omberly::FS1R
