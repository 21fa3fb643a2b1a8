// The page of one tone of a JV/XP voice: every parameter of the tone at once, under the index
// prefix [tone] that the voice page sets to the tone shown.

#include <span>
#include <string>
#include <vector>

#include "Velkor/JV1080/JV1080.h"
#include "Velkor/JV1080/JV1080Pages.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::JV1080 {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Effect = PatchControllerEffect;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;
using Rows = std::vector<std::vector<Item>>;

// Turns constant records into the items a grid takes. A record without a kind gets the record
// type's default.
std::vector<Item> toneItems(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

/// The envelope display first, then the row's knobs.
std::vector<Item> envelopeRow(const EnvItem& envelope, std::span<const PanelItemRecord> records) {
  // Copies the display, because the envelope is const and its other half is still needed by
  // section().
  std::vector<Item> out{envelope.first};
  // The item list is a temporary that the loop keeps alive until it ends, so moving out of its
  // elements is fine.
  for (auto& item : toneItems(records)) out.push_back(std::move(item));
  return out;
}

// Builds a page with no prefix and no colour of its own. Paths therefore stay relative to the
// tone, and the colour comes from the number that jv1080ToneController gives the child.
PatchController section(Rows rows, const EnvItem& envelope) {
  // The effect must belong to the same envelope whose display envelopeRow placed in the rows, so
  // callers pass one envelope's item to both.
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {Builder::grid(std::nullopt, std::nullopt, false, rows)},
                                {envelope.second});
}

// ---- Pitch ----

constexpr PanelItemRecord pitchRow1[] = {
    {.label = "Coarse", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
    {.label = "Random Amt", .path = {sp::random, pitch}},
    {.label = "Key\u2192Pitch", .path = {pitch, keyTrk}},
    {.label = "LFO 1", .path = {lfo, i(0), pitch}},
    {.label = "LFO 2", .path = {lfo, i(1), pitch}},
};
// Shown to the right of the envelope display, as envelopeRow puts the display first.
constexpr PanelItemRecord pitchRow2[] = {
    {.label = "Env\u2192Pitch", .path = {pitch, env, depth}},
    {.label = "Key\u2192Env Time", .path = {pitch, env, sp::time, keyTrk}},
    {.label = "Velo\u2192Env", .path = {pitch, env, velo, sens}},
};
// Labels count from one and paths from zero: "T4" is i(3). Only the first and last times have a
// velocity parameter, so "Velo→T1" stands here and "Velo→T4" ends the next row.
constexpr PanelItemRecord pitchRow3[] = {
    {.label = "T1", .path = {pitch, env, sp::time, i(0)}},
    {.label = "T2", .path = {pitch, env, sp::time, i(1)}},
    {.label = "T3", .path = {pitch, env, sp::time, i(2)}},
    {.label = "T4", .path = {pitch, env, sp::time, i(3)}},
    {.label = "Velo\u2192T1", .path = {pitch, env, velo, sp::time, i(0)}},
};
constexpr PanelItemRecord pitchRow4[] = {
    {.label = "L1", .path = {pitch, env, level, i(0)}},
    {.label = "L2", .path = {pitch, env, level, i(1)}},
    {.label = "L3", .path = {pitch, env, level, i(2)}},
    {.label = "L4", .path = {pitch, env, level, i(3)}},
    {.label = "Velo\u2192T4", .path = {pitch, env, velo, sp::time, i(3)}},
};

// ---- Filter ----

constexpr PanelItemRecord filterRow1[] = {
    {.kind = Kind::select, .label = "Filter", .path = {filter, type}},
    {.label = "Cutoff", .path = {cutoff}},
    {.label = "Reson", .path = {reson}},
    {.label = "LFO 1", .path = {lfo, i(0), filter}},
    {.label = "LFO 2", .path = {lfo, i(1), filter}},
};
// Key follow of the cutoff stands in this row and not beside the cutoff, since the first row is
// taken up by the two LFO depths.
constexpr PanelItemRecord filterRow2[] = {
    {.label = "Env\u2192Cutoff", .path = {filter, env, depth}},
    {.label = "Key\u2192Env Time", .path = {filter, env, sp::time, keyTrk}},
    {.label = "Velo\u2192Env", .path = {filter, env, velo, sens}},
    {.label = "Key\u2192Cutoff", .path = {cutoff, keyTrk}},
};
// The sixth item makes this the widest filter row, together with the fourth. The page layout gives
// the filter a width of 6 for them.
constexpr PanelItemRecord filterRow3[] = {
    {.label = "T1", .path = {filter, env, sp::time, i(0)}},
    {.label = "T2", .path = {filter, env, sp::time, i(1)}},
    {.label = "T3", .path = {filter, env, sp::time, i(2)}},
    {.label = "T4", .path = {filter, env, sp::time, i(3)}},
    {.label = "Velo\u2192T1", .path = {filter, env, velo, sp::time, i(0)}},
    {.label = "Velo\u2192Reson", .path = {reson, velo, sens}},
};
// Filter levels are plain raw values, whereas the pitch levels with the same labels run from -63
// to +63.
constexpr PanelItemRecord filterRow4[] = {
    {.label = "L1", .path = {filter, env, level, i(0)}},
    {.label = "L2", .path = {filter, env, level, i(1)}},
    {.label = "L3", .path = {filter, env, level, i(2)}},
    {.label = "L4", .path = {filter, env, level, i(3)}},
    {.label = "Velo\u2192T4", .path = {filter, env, velo, sp::time, i(3)}},
    {.label = "Env Velo Crv", .path = {filter, env, velo, curve}},
};

// ---- Amplitude ----

constexpr PanelItemRecord ampRow1[] = {
    {.kind = Kind::switsch, .label = "Bias Dir", .path = {bias, direction}},
    {.label = "Bias Pt", .path = {bias, pt}},
    {.label = "Bias Level", .path = {bias, level}},
    {.label = "LFO 1", .path = {lfo, i(0), amp}},
    {.label = "LFO 2", .path = {lfo, i(1), amp}},
};
// The amp envelope has no depth parameter, so the velocity curve takes the place that the depth
// has in the pitch and filter pages.
constexpr PanelItemRecord ampRow2[] = {
    {.label = "Env Velo Crv", .path = {amp, env, velo, curve}},
    {.label = "Key\u2192Env Time", .path = {amp, env, sp::time, keyTrk}},
    {.label = "Velo\u2192Env", .path = {amp, env, velo, sens}},
};
constexpr PanelItemRecord ampRow3[] = {
    {.label = "T1", .path = {amp, env, sp::time, i(0)}},
    {.label = "T2", .path = {amp, env, sp::time, i(1)}},
    {.label = "T3", .path = {amp, env, sp::time, i(2)}},
    {.label = "T4", .path = {amp, env, sp::time, i(3)}},
    {.label = "Velo\u2192T1", .path = {amp, env, velo, sp::time, i(0)}},
};
// The release always ends at zero, so the fourth place holds the tone's level.
constexpr PanelItemRecord ampRow4[] = {
    {.label = "L1", .path = {amp, env, level, i(0)}},
    {.label = "L2", .path = {amp, env, level, i(1)}},
    {.label = "L3", .path = {amp, env, level, i(2)}},
    {.label = "Tone Level", .path = {tone, level}},
    {.label = "Velo\u2192T4", .path = {amp, env, velo, sp::time, i(3)}},
};

// ---- LFO and controllers (under [lfo, i(k)] and [ctrl, i(k)]) ----

constexpr PanelItemRecord lfoRow1[] = {
    {.kind = Kind::select, .label = "Wave", .path = {wave}},
    {.label = "Rate", .path = {rate}},
    {.kind = Kind::checkbox, .label = "Key Trig", .path = {key, trigger}},
};
// These paths are completed by the switcher's prefix: [delay] here is [lfo, i(k), delay], a
// different parameter from the tone's own [delay, mode] and [delay, time].
constexpr PanelItemRecord lfoRow2[] = {
    {.label = "Delay", .path = {delay}},
    {.kind = Kind::select, .label = "Fade Mode", .path = {fade, mode}},
    {.label = "Fade Time", .path = {fade, sp::time}},
    {.kind = Kind::select, .label = "Level Offset", .path = {level, offset}},
    {.kind = Kind::switsch, .label = "Ext Sync", .path = {ext, sp::sync}},
};
// Destination and amount alternate as they do in the tone's memory, and i(0) to i(3) match the
// four repeats made in jv1080VoiceToneParms.
constexpr PanelItemRecord ctrlRow[] = {
    {.kind = Kind::select, .label = "Dest 1", .path = {dest, i(0)}},
    {.label = "Amt 1", .path = {depth, i(0)}},
    {.kind = Kind::select, .label = "Dest 2", .path = {dest, i(1)}},
    {.label = "Amt 2", .path = {depth, i(1)}},
    {.kind = Kind::select, .label = "Dest 3", .path = {dest, i(2)}},
    {.label = "Amt 3", .path = {depth, i(2)}},
    {.kind = Kind::select, .label = "Dest 4", .path = {dest, i(3)}},
    {.label = "Amt 4", .path = {depth, i(3)}},
};

// ---- The tone page's own panels ----

constexpr PanelItemRecord fxmRow[] = {
    {.kind = Kind::checkbox, .label = "FXM", .path = {fxm, on}},
    {.label = "Color", .path = {fxm, color}},
    {.label = "Depth", .path = {fxm, depth}},
};
constexpr PanelItemRecord delayRow[] = {
    {.kind = Kind::select, .label = "Delay", .path = {delay, mode}},
    {.label = "Time", .path = {delay, sp::time}},
};
// Velocity bounds have raw 1 as their lowest value, while the key bounds may go down to 0.
constexpr PanelItemRecord rangeRow[] = {
    {.label = "Velo X Depth", .path = {velo, fade, depth}},
    {.label = "Velo Range L", .path = {velo, range, lo}},
    {.label = "Velo Range U", .path = {velo, range, hi}},
    {.label = "Key Range L", .path = {key, range, lo}},
    {.label = "Key Range U", .path = {key, range, hi}},
};
constexpr PanelItemRecord rcvRow[] = {
    {.label = "Redamp Ctl", .path = {redamper, ctrl}},
    {.kind = Kind::checkbox, .label = "Volume Ctl", .path = {volume, ctrl}},
    {.kind = Kind::checkbox, .label = "Hold-1 Ctl", .path = {hold, ctrl}},
    {.kind = Kind::checkbox, .label = "Bender Ctl", .path = {bend, ctrl}},
    {.kind = Kind::checkbox, .label = "Pan Ctl", .path = {pan, ctrl}},
};
// The pan knobs are split over two rows of three to match the width of 3 and the two-row height
// that the layout gives this panel.
constexpr PanelItemRecord panRow1[] = {
    {.label = "Pan", .path = {pan}},
    {.label = "Key\u2192Pan", .path = {pan, keyTrk}},
    {.label = "Random Pan", .path = {sp::random, pan}},
};
constexpr PanelItemRecord panRow2[] = {
    {.label = "Alt Pan", .path = {alt, pan}},
    {.label = "LFO 1", .path = {lfo, i(0), pan}},
    {.label = "LFO 2", .path = {lfo, i(1), pan}},
};
constexpr PanelItemRecord outRow1[] = {
    {.kind = Kind::select, .label = "Output", .path = {out, assign}},
    {.label = "Level", .path = {out, level}},
};
constexpr PanelItemRecord outRow2[] = {
    {.label = "Chorus", .path = {chorus}},
    {.label = "Reverb", .path = {reverb}},
};

/// A sub-page under [word, i(k)] whose switcher chooses k.
PatchController switched(SynthPathItem word, Rows rows) {
  // The prefix comes from the page's switcher, so the rows must hold such an item; both callers
  // put one first in their first row.
  return PatchController::patch(PatchControllerPrefix::index({word}), std::nullopt, std::nullopt,
                                {Builder::grid(std::nullopt, std::nullopt, false, rows)});
}

// Gives 128 paths for 129 bytes, as the wave number is one parameter. They have no [tone, i(n)] in
// front, which is what lets a tone be pasted onto another one.
const std::vector<SynthPath>& jv1080ToneMenuPaths() {
  // In the tone list's order: the clipboard lays values over paths by position, so one order
  // everywhere makes a copied tone land on the same parameters.
  static const std::vector<SynthPath> paths = [] {
    std::vector<SynthPath> out;
    for (const auto& p : jv1080VoiceToneParms()) out.push_back(p.path);
    return out;
  }();
  return paths;
}

}  // namespace

// Four rows, which is the height of 4 that the tone page's layout gives to this section. A further
// row would need that number changed too.
PatchController jv1080TonePitchController() {
  return section({toneItems(pitchRow1), envelopeRow(jv1080PitchEnvItem(), pitchRow2), toneItems(pitchRow3), toneItems(pitchRow4)},
                 jv1080PitchEnvItem());
}

// Same shape as the pitch page. The envelope item is fetched twice, once for the display in the
// second row and once for its effect.
PatchController jv1080ToneFilterController() {
  return section({toneItems(filterRow1), envelopeRow(jv1080FilterEnvItem(), filterRow2), toneItems(filterRow3), toneItems(filterRow4)},
                 jv1080FilterEnvItem());
}

// The fourth row has a level that is not part of the envelope, so its knob isn't a point of the
// curve drawn above.
PatchController jv1080ToneAmpController() {
  return section({toneItems(ampRow1), envelopeRow(jv1080AmpEnvItem(), ampRow2), toneItems(ampRow3), toneItems(ampRow4)}, jv1080AmpEnvItem());
}

// Built on the first call and then shared by reference. Copies of it go into the pages that use it
// as a child.
const PatchController& jv1080ToneLFOController() {
  static const PatchController page = [] {
    // The two labels must match the two LFO blocks in the parameter list: label "1" stands for
    // i(0) and "2" for i(1). A third would lead to paths without a parameter.
    std::vector<Item> row1{Item::switcher("LFO", {"1", "2"})};
    for (auto& item : toneItems(lfoRow1)) row1.push_back(std::move(item));
    return switched(lfo, {row1, toneItems(lfoRow2)});
  }();
  return page;
}

// Works like the LFO page, with three choices for the three controller blocks. The eight
// destination and amount items follow the switcher in one row.
const PatchController& jv1080ToneCtrlController() {
  static const PatchController page = [] {
    std::vector<Item> row{Item::switcher("Controller", {"1", "2", "3"})};
    for (auto& item : toneItems(ctrlRow)) row.push_back(std::move(item));
    return switched(ctrl, {row});
  }();
  return page;
}

// Puts the sections and the small panels together under the [tone] index. The child pages get that
// prefix from here, so a path such as [lfo, i(0), pitch] ends up below the tone shown.
PatchController jv1080ToneController() {
  // The names are the keys that the layout below refers to, so renaming one here means renaming it
  // there. The button takes no name and is reached as "button". The numbers 1, 2 and 3 for pitch,
  // filter and amp are the colours the palettes use as well.
  PatchControllerBuilders builders{
      Builder::child(jvWaveController(), "wave", 1, false),
      Builder::child(jv1080TonePitchController(), "pitch", 1, false),
      Builder::child(jv1080ToneFilterController(), "filter", 2, false),
      Builder::child(jv1080ToneAmpController(), "amp", 3, false),
      Builder::child(jv1080ToneLFOController(), "lfo", 1, false),
      Builder::child(jv1080ToneCtrlController(), "ctrl", 1, false),
      Builder::panel("fxm", {}, 1, false, {toneItems(fxmRow)}),
      Builder::panel("delay", {}, 1, false, {toneItems(delayRow)}),
      Builder::button("Tone", 1),
      Builder::panel("range", {}, 1, false, {toneItems(rangeRow)}),
      Builder::panel("rcv", {}, 1, false, {toneItems(rcvRow)}),
      Builder::panel("pan", {}, 3, false, {toneItems(panRow1), toneItems(panRow2)}),
      Builder::panel("out", {}, 3, false, {toneItems(outRow1), toneItems(outRow2)}),
  };
  PatchControllerEffects effects{
      // The tone's on-switch sits on the voice page; off, the whole tone reads as dimmed.
      Effect::dimsOn(SynthPath{on}),
      Effect::editMenu(SynthPath{button}, jv1080ToneMenuPaths(), "JV1080Tone", std::nullopt, nullptr),
  };
  // Widths mostly follow the number of items in a row: fxm 3, delay 2, range 5, pan 3, out 2.
  // Heights in the first column follow the number of rows: pitch 4, lfo 2, ctrl 1. The third row
  // is aligned at the top only, because range is one row high and rcv sits below it. The last
  // constraint then lines up the bottoms of lfo, rcv, pan and out.
  PatchController::Layout layout{
      Constraint::row({{"wave", 5}, {"fxm", 3}, {"delay", 2}, {"button", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"pitch", 5}, {"filter", 6}, {"amp", 5}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"lfo", 5}, {"range", 5}, {"pan", 3}, {"out", 2}}, {Opt::alignAllTop}),
      Constraint::row({{"ctrl", 13}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"wave", 1}, {"pitch", 4}, {"lfo", 2}, {"ctrl", 1}}, {Opt::alignAllLeading}),
      Constraint::colPart({{"range", 1}, {"rcv", 1}}, {Opt::alignAllLeading, Opt::alignAllTrailing}),
      Constraint::eq({"lfo", "rcv", "pan", "out"}, Constraint::Attribute::bottom),
  };
  // The builders, effects and layout are moved in and must not be read after this call.
  return PatchController::patch(PatchControllerPrefix::index({tone}), std::nullopt, std::nullopt, std::move(builders), std::move(effects),
                                std::move(layout));
}

}  // namespace Velkor::JV1080
