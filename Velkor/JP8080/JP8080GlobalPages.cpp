// The JP-8080 global pages: the instrument-wide settings, the motion and pattern settings, and
// the Tx/Rx page with the controller that each voice setting answers to. No control here needs
// an effect: each edits its own byte and takes its range and texts from the parameter.

#include <string>
#include <utility>
#include <vector>

#include "Velkor/JP8080/JP8080Module.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Velkor::JP8080 {

namespace {

using namespace zv;
using namespace zv::sp;

using GlobItem = PatchControllerPanelItem;
using GlobBuilder = PatchControllerBuilder;
using GlobConstraint = PatchControllerConstraint;
using GlobOpt = GlobConstraint::FormatOption;
using GlobEdge = GlobConstraint::Attribute;

// The panels of the Tx/Rx page differ in id, prefix and rows alone; the color is left unset for
// each of them.
GlobBuilder jp80TxRxPanel(std::string id, SynthPath prefix, const std::vector<std::vector<GlobItem>>& rows) {
  return GlobBuilder::panel(std::move(id), std::move(prefix), std::nullopt, false, rows);
}

GlobItem jp80TxRxKnob(std::string label, SynthPath path) { return GlobItem::knob(std::move(label), std::move(path)); }

/// Set index 0 is A, 1 is B; motions count from 1.
std::string jp80LoopLabel(int set, int motionIndex) {
  // Set 1 with motion 0 gives "B1 Loop". The letter is counted up from 'A', so the set must be a
  // small index from 0.
  return std::string(1, static_cast<char>('A' + set)) + std::to_string(motionIndex + 1) + " Loop";
}

// The path matches a record of the motion block once the panel adds `motion`: set 1, motion 0 is
// `motion/1/0/length`, stored in byte 2 of that block.
GlobItem jp80LoopKnob(int set, int motionIndex) {
  return GlobItem::knob(jp80LoopLabel(set, motionIndex), SynthPath{i(set), i(motionIndex), length});
}

// A title has no path, so it edits nothing.
GlobItem jp80GlobTitle(std::string text) { return GlobItem::label(std::move(text), ZVTextAlignment::center, 13, true, std::nullopt, 3); }

}  // namespace

// Holds one knob for each of the 42 bytes of the Tx/Rx block. A path is put together from the
// page's `rcv`, the panel's prefix and the knob's own part: `rcv`, `filter` and `env/attack` lead
// to byte 22.
const PatchController& jp8080TxRxController() {
  static const PatchController page = [] {
    // A pointer to the function keeps its parameter types, so a braced list such as {env, attack}
    // turns into a path. A lambda with auto parameters could not take one.
    const auto k = &jp80TxRxKnob;
    // Some panels group controls from different branches, such as "osc" with `osc/balance`,
    // `cross` and `pitch/lfo/0/depth`. Those have an empty prefix and spell out each path in full.
    // Labels count LFOs and oscillators from 1, paths from 0.
    PatchControllerBuilders builders{
        jp80TxRxPanel("morph", {morph, ctrl}, {{k("Ctrl Up", {up}), k("Ctrl Down", {down})}}),
        jp80TxRxPanel("lfo0", {lfo, i(0)}, {{k("LFO 1 Rate", {rate}), k("Fade", {fade})}}),
        jp80TxRxPanel("lfo1", {}, {{k("LFO 2 Rate", {lfo, i(1), rate})}}),
        jp80TxRxPanel("osc0", {osc, i(0)}, {{k("Osc 1 Ctrl 1", {ctrl, i(0)}), k("Ctrl 2", {ctrl, i(1)})}}),
        jp80TxRxPanel("osc1", {osc, i(1)},
                      {{k("Osc 2 Ctrl 1", {ctrl, i(0)}), k("Ctrl 2", {ctrl, i(1)}), k("Range", {range}), k("Fine", {fine})}}),
        jp80TxRxPanel("osc", {}, {{k("Osc Bal", {osc, balance}), k("X-Mod", {cross}), k("LFO1 Depth", {pitch, lfo, i(0), depth})}}),
        jp80TxRxPanel("pitch", {},
                      {{k("Pitch Env", {pitch, env, depth}), k("A", {pitch, env, attack}), k("D", {pitch, env, decay}),
                        k("LFO 2", {pitch, lfo, i(1), depth})}}),
        jp80TxRxPanel("filter", {filter},
                      {{k("Filter Cutoff", {cutoff}), k("Reson", {reson}), k("Key Follow", {key, trk})},
                       {k("Env Depth", {env, depth}), k("LFO 1", {lfo, i(0), depth}), k("LFO 2", {lfo, i(1), depth})},
                       {k("A", {env, attack}), k("D", {env, decay}), k("S", {env, sustain}), k("R", {env, release})}}),
        jp80TxRxPanel("amp", {amp},
                      {{k("Amp Level", {level}), k("LFO 1", {lfo, i(0), depth}), k("LFO 2", {lfo, i(1), depth})},
                       {k("A", {env, attack}), k("D", {env, decay}), k("S", {env, sustain}), k("R", {env, release})}}),
        jp80TxRxPanel("eq", {eq}, {{k("Bass", {lo}), k("Treble", {hi})}}),
        jp80TxRxPanel("fx", {fx}, {{k("FX Level", {level})}}),
        jp80TxRxPanel("delay", {delay}, {{k("Delay Time", {time}), k("Feedback", {feedback}), k("Level", {level})}}),
        jp80TxRxPanel("porta", {porta}, {{k("Porta Time", {time})}}),
    };
    // The top two rows both add up to 12, so "filter" starts a third of the way across. "porta"
    // and "osc" fill the same third below, which the shared trailing edge with "osc0" fixes. The
    // left column makes four equal rows; "filter" covers the lower three, and "pitch" and "amp"
    // split the same height 1:2. The second row aligns tops alone because its panels differ in
    // height.
    PatchController::Layout layout{
        GlobConstraint::row({{"lfo0", 2}, {"eq", 2}, {"fx", 1}, {"delay", 3}, {"morph", 4}},
                            {GlobOpt::alignAllTop, GlobOpt::alignAllBottom}),
        GlobConstraint::row({{"lfo1", 2}, {"osc0", 2}, {"filter", 4}, {"pitch", 4}}, {GlobOpt::alignAllTop}),
        GlobConstraint::rowPart({{"porta", 1}, {"osc", 3}}, {GlobOpt::alignAllTop, GlobOpt::alignAllBottom}),
        GlobConstraint::col({{"lfo0", 1}, {"lfo1", 1}, {"osc1", 1}, {"porta", 1}}, {GlobOpt::alignAllLeading}),
        GlobConstraint::colPart({{"pitch", 1}, {"amp", 2}}, {GlobOpt::alignAllLeading, GlobOpt::alignAllTrailing}),
        GlobConstraint::eq({"osc0", "osc1", "osc"}, GlobEdge::trailing),
        GlobConstraint::eq({"porta", "filter", "amp"}, GlobEdge::bottom),
        GlobConstraint::eq({"lfo1", "osc0"}, GlobEdge::bottom),
    };
    // `rcv` must be the word under which jp8080GlobalWerk holds this block, or no knob finds its
    // value.
    return PatchController::patch(PatchController::Prefix::fixed({rcv}), 2, std::nullopt, std::move(builders), {}, std::move(layout));
  }();
  return page;
}

// The page has no prefix, so each panel names its block itself and the child page brings its own.
// The performance bank, number and group of the Parameter block have no control here.
const PatchController& jp8080GlobalController() {
  static const PatchController page = [] {
    const PatchController& txrx = jp8080TxRxController();
    // The "motion" and "loop" panels belong to different blocks: the first edits
    // `param/motion/...` in the Parameter block, the second `motion/...` with the loop lengths.
    // The loop knobs run A1, B1, A2, B2, as the set is the first argument.
    PatchControllerBuilders builders{
        GlobBuilder::child(txrx, "txrx"),
        GlobBuilder::panel(
            "channel", {param}, 1, false,
            {{GlobItem::knob("Perf Ctrl Ch", SynthPath{perf, ctrl, channel}), GlobItem::switsch("PwrUp Mode", SynthPath{on, mode}),
              GlobItem::checkbox("Local", SynthPath{local}), GlobItem::knob("Tune", SynthPath{tune}),
              GlobItem::knob("Remote Kbd Ch", SynthPath{ext, key, channel}), GlobItem::switsch("MIDI Sync", SynthPath{midi, sync})}}),
        GlobBuilder::panel("txrxEdit", {param, send, rcv}, 2, false,
                           {{GlobItem::checkbox("Tx/Rx Edit", SynthPath{edit, on}), GlobItem::switsch("Edit Mode", SynthPath{edit, mode}),
                             GlobItem::switsch("Pgm Ch", SynthPath{pgmChange, mode})}}),
        GlobBuilder::panel("motion", {param, motion}, 3, false,
                           {{jp80GlobTitle("Motion"), GlobItem::checkbox("Restart", SynthPath{reset}),
                             GlobItem::switsch("Preset", SynthPath{preset}), GlobItem::knob("Metronome", SynthPath{metro})}}),
        GlobBuilder::panel("loop", {motion}, 3, false, {{jp80LoopKnob(0, 0), jp80LoopKnob(1, 0), jp80LoopKnob(0, 1), jp80LoopKnob(1, 1)}}),
        GlobBuilder::panel(
            "ptn", {param}, 1, false,
            {{jp80GlobTitle("Pattern"), GlobItem::switsch("Trig Qtz", SynthPath{pattern, trigger, quantize}),
              GlobItem::select("Quantize", SynthPath{input, quantize}), GlobItem::select("Gate Time", SynthPath{gate, time, ratio}),
              GlobItem::knob("Metronome", SynthPath{pattern, metro})}}),
    };
    // Widths are shares within their own row, so the rows need not add up to the same number. The
    // heights 1:1:4 give the Tx/Rx page four sixths, and its four inner rows come out about as
    // high as the two rows above.
    PatchController::Layout layout{GlobConstraint::grid({
        {.row = {{"channel", 6}, {"ptn", 6.5}}, .height = 1},
        {.row = {{"txrxEdit", 3}, {"motion", 4.5}, {"loop", 4}}, .height = 1},
        {.row = {{"txrx", 14}}, .height = 4},
    })};
    return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {}, std::move(layout));
  }();
  return page;
}

}  // namespace Velkor::JP8080
