// The XV voice editor's Tone page: every parameter of one tone, its LFOs one at a time, and
// the tone's key and velocity ranges from the tone mix table. One page serves all four tones;
// its index is the tone.

#include <span>
#include <string>
#include <vector>

#include "Velkor/XV/XVPages.h"
#include "ZVAPI/Pages/PanelItemRecord.h"

namespace Velkor::XV {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;

// Turns constexpr record tables into panel items, items into panels, and panels with effects and
// constraints into nested controllers. The outermost controller has no prefix and owns two
// children, one for the tone block and one for that tone's entry in the mix table; it hands its
// index to both, so they show the same tone. Paths in the tables are relative, and the prefix of
// the controller that holds them completes them. Panel ids such as "wave" appear in builders and
// constraints alike, so a rename has to reach both.
std::vector<Item> toneItems(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

/// `head` followed by every list in `rest`.
std::vector<Item> row(std::vector<Item> head, std::initializer_list<std::vector<Item>> rest) {
  // The items are copied, since the elements of an initializer list are const. A drawing as `head`
  // plus the three items of tonePitchRow2 gives a row of four.
  for (const auto& more : rest) head.insert(head.end(), more.begin(), more.end());
  return head;
}

// The three selects have an `id` where the other items have a `path`, because xvWaveEffects drives
// them in both directions. It finds them by these same paths, so the ids here and the constants
// there have to change together.
constexpr PanelItemRecord waveRow[] = {
    {.kind = Kind::select, .label = "Wave Group", .id = {wave, group}},
    {.kind = Kind::select, .label = "Wave L", .id = {wave, number, i(0)}},
    {.kind = Kind::select, .label = "Wave R", .id = {wave, number, i(1)}},
    {.label = "Gain", .path = {wave, gain}},
    {.kind = Kind::checkbox, .label = "Tempo Sync", .path = {tempo, sp::sync}},
};
constexpr PanelItemRecord toneFxmRow[] = {
    {.kind = Kind::checkbox, .label = "FXM", .path = {fxm, on}},
    {.label = "Color", .path = {fxm, color}},
    {.label = "Depth", .path = {fxm, depth}},
};
// Chorus and Reverb are ids because each knob stands for one of two parameters; xvSendLevelEffects
// picks between them by the value of Out Assign.
constexpr PanelItemRecord sendRow[] = {
    {.label = "Dry", .path = {dry}},
    {.label = "Chorus", .id = {chorus}},
    {.label = "Reverb", .id = {reverb}},
    {.kind = Kind::select, .label = "Out Assign", .path = {out, assign}},
};

constexpr PanelItemRecord tonePitchRow1[] = {
    {.label = "Coarse", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
    {.label = "Random Pitch", .path = {sp::random, pitch}},
    {.label = "Key\u2192Pitch", .path = {pitch, keyTrk}},
    {.label = "Key\u2192Env T", .path = {pitch, env, sp::time, keyTrk}},
};
// Stands beside the envelope drawing in the pitch panel's second row. Stage indices count from
// zero, so T4 is i(3).
constexpr PanelItemRecord tonePitchRow2[] = {
    {.label = "Env Depth", .path = {pitch, env, depth}},
    {.label = "Velo\u2192Env", .path = {pitch, env, velo}},
    {.label = "Velo\u2192T4", .path = {pitch, env, velo, sp::time, i(3)}},
};
constexpr PanelItemRecord pitchVeloT1[] = {{.label = "Velo\u2192T1", .path = {pitch, env, velo, sp::time, i(0)}}};

constexpr PanelItemRecord toneFilterRow1[] = {
    {.kind = Kind::select, .label = "Type", .path = {filter, type}},
    {.label = "Cutoff", .path = {cutoff}},
    {.label = "\u2190 Key", .path = {cutoff, keyTrk}},
    {.label = "\u2190 Velo", .path = {cutoff, velo}},
    {.label = "Velo Curve", .path = {cutoff, velo, curve}},
    {.label = "Reson", .path = {reson}},
};
// The up arrow of the last item points at Reson, which closes the row above, so both have to stay
// last in their rows.
constexpr PanelItemRecord toneFilterRow2[] = {
    {.label = "Env Depth", .path = {filter, env, depth}},
    {.label = "Velo\u2192Env", .path = {filter, env, velo}},
    {.label = "Velo\u2192T4", .path = {filter, env, velo, sp::time, i(3)}},
    {.label = "Velo \u2191", .path = {reson, velo}},
};
constexpr PanelItemRecord filterVeloT1[] = {{.label = "Velo\u2192T1", .path = {filter, env, velo, sp::time, i(0)}}};
constexpr PanelItemRecord filterVeloCurve[] = {{.label = "Env Velo Crv", .path = {filter, env, velo, curve}}};
constexpr PanelItemRecord filterKeyTime[] = {{.label = "Key\u2192Env T", .path = {filter, env, sp::time, keyTrk}}};

constexpr PanelItemRecord toneAmpRow1[] = {
    {.label = "Level", .path = {level}},
    {.kind = Kind::switsch, .label = "Bias Dir", .path = {sp::bias, direction}},
    {.label = "Bias Pt", .path = {sp::bias, pt}},
    {.label = "Bias Level", .path = {sp::bias, level}},
};
constexpr PanelItemRecord toneAmpRow2[] = {
    {.label = "Velo", .path = {amp, env, velo}},
    {.label = "Velo Curve", .path = {amp, env, velo, curve}},
    {.label = "Velo\u2192T4", .path = {amp, env, velo, sp::time, i(3)}},
};
constexpr PanelItemRecord ampVeloT1[] = {{.label = "Velo\u2192T1", .path = {amp, env, velo, sp::time, i(0)}}};
constexpr PanelItemRecord ampKeyTime[] = {{.label = "Key\u2192Env T", .path = {amp, env, sp::time, keyTrk}}};

constexpr PanelItemRecord toneDelayRow[] = {
    {.kind = Kind::switsch, .label = "Delay", .path = {delay, mode}},
    {.label = "Time", .path = {delay, sp::time}},
};
constexpr PanelItemRecord rcvRow[] = {
    {.kind = Kind::checkbox, .label = "Rx Bend", .path = {rcv, bend}},
    {.kind = Kind::checkbox, .label = "Rx Express", .path = {rcv, expression}},
    {.kind = Kind::checkbox, .label = "Rx Hold-1", .path = {rcv, hold}},
    {.kind = Kind::checkbox, .label = "Rx Pan", .path = {rcv, pan}},
    {.kind = Kind::checkbox, .label = "Redamper", .path = {rcv, redamper}},
};
constexpr PanelItemRecord panRow[] = {
    {.label = "Pan", .path = {pan}},
    {.label = "Key\u2192Pan", .path = {pan, keyTrk}},
    {.label = "Random Pan", .path = {pan, sp::random}},
    {.label = "Alt Pan", .path = {pan, alt}},
};

// Paths are relative to one LFO, so {pitch} is the LFO's pitch depth and not the tone's pitch. For
// the second LFO it becomes {lfo, i(1), pitch} within the tone block.
constexpr PanelItemRecord lfoRow[] = {
    {.kind = Kind::select, .label = "Wave", .path = {wave}},
    {.label = "Rate", .path = {rate}},
    {.kind = Kind::switsch, .label = "Offset", .path = {offset}},
    {.label = "Rate Detune", .path = {rate, detune}},
    {.label = "Delay Time", .path = {delay}},
    {.label = "Delay Keyfollow", .path = {delay, keyTrk}},
    {.kind = Kind::switsch, .label = "Fade Mode", .path = {fade, mode}},
    {.label = "Fade Time", .path = {fade, sp::time}},
    {.kind = Kind::checkbox, .label = "Key Trigger", .path = {key, trigger}},
    {.label = "Pitch", .path = {pitch}},
    {.label = "Filter", .path = {filter}},
    {.label = "Amp", .path = {amp}},
    {.label = "Pan", .path = {pan}},
};

// Ordered as on the keyboard from left to right: the fade below the range, its two ends, then the
// fade above it.
constexpr PanelItemRecord toneKeyRange[] = {
    {.label = "Fade\u2192", .path = {key, fade, lo}},
    {.label = "Key Lo", .path = {key, lo}},
    {.label = "Key Hi", .path = {key, hi}},
    {.label = "\u2190Fade", .path = {key, fade, hi}},
};
constexpr PanelItemRecord toneVeloRange[] = {
    {.label = "Fade\u2192", .path = {velo, fade, lo}},
    {.label = "Velo Lo", .path = {velo, lo}},
    {.label = "Velo Hi", .path = {velo, hi}},
    {.label = "\u2190Fade", .path = {velo, fade, hi}},
};

Builder panel(const char* id, std::vector<std::vector<Item>> rows) { return Builder::panel(id, {}, 1, false, rows); }

}  // namespace

PatchController xvToneLFOController() {
  std::vector<Item> items14{Item::switcher("LFO", {"1", "2"})};
  // The range-for keeps the temporary vector alive for the whole loop, so its items can be moved
  // out. With the switcher in front the grid holds 14 items.
  for (auto& item : toneItems(lfoRow)) items14.push_back(std::move(item));
  return PatchController::patch(PatchControllerPrefix::index({lfo}), 2, std::nullopt, {Builder::grid({std::move(items14)})});
}

// A controller of its own because the ranges live under {mix, tone}, outside the tone block that
// xvToneMainController is prefixed with.
PatchController xvToneRangeController() {
  return PatchController::patch(PatchControllerPrefix::index({mix, tone}), 2, std::nullopt,
                                {Builder::panel("key", {toneItems(toneKeyRange)}), Builder::panel("velo", {toneItems(toneVeloRange)})}, {},
                                {Constraint::simpleGrid({{{"key", 4}, {"velo", 4}}})});
}

PatchController xvToneMainController(const OptionMap& waveGroupOptions, const std::vector<SynthPath>& copyPaths) {
  const XVEnvDisplay& pitchEnv = xvPitchEnvDisplay();
  const XVEnvDisplay& filterEnv = xvFilterEnvDisplay();
  const XVEnvDisplay& ampEnv = xvAmpEnvDisplay();
  // Rows three and four of the envelope panels pair up by position. For pitch, Velo→T1 and T1 to
  // T4 stand over L0 to L4, so T1 is above L1. The filter panel adds one closing item to each of
  // the two rows, making six. The amp envelope has no start level, so a spacer fills the slot of
  // L0.
  PatchControllerBuilders builders{
      Builder::child(xvToneLFOController(), "lfo"),
      panel("wave", {toneItems(waveRow)}),
      panel("fxm", {toneItems(toneFxmRow)}),
      panel("send", {toneItems(sendRow)}),
      panel("pitch", {toneItems(tonePitchRow1), row({pitchEnv.first}, {toneItems(tonePitchRow2)}),
                      row(toneItems(pitchVeloT1), {xvEnvTimeKnobs(pitch)}), xvEnvLevelFrom0Knobs(pitch)}),
      panel("filter", {toneItems(toneFilterRow1), row({filterEnv.first}, {toneItems(toneFilterRow2)}),
                       row(toneItems(filterVeloT1), {xvEnvTimeKnobs(filter), toneItems(filterVeloCurve)}),
                       row(xvEnvLevelFrom0Knobs(filter), {toneItems(filterKeyTime)})}),
      panel("amp", {toneItems(toneAmpRow1), row({ampEnv.first}, {toneItems(toneAmpRow2)}), row(toneItems(ampVeloT1), {xvEnvTimeKnobs(amp)}),
                    row({Item::spacer(2)}, {xvEnvLevelKnobs(amp, 3), toneItems(ampKeyTime)})}),
      panel("delay", {toneItems(toneDelayRow)}),
      panel("rcv", {toneItems(rcvRow)}),
      panel("pan", {toneItems(panRow)}),
      Builder::button("Tone"),
  };
  // Each envelope's menu effect comes from the same pair as its drawing, so one can't be used with
  // another section's paths. The filter panel's dimming follows the filter type.
  PatchControllerEffects effects{
      pitchEnv.second,
      filterEnv.second,
      ampEnv.second,
      Effect::editMenu(SynthPath{button}, copyPaths, "XV5050VoiceTone", std::nullopt, nullptr),
      Effect::dimsOn(SynthPath{filter, type}, std::optional<std::string>("filter")),
  };
  effects = std::move(effects) << xvWaveEffects(waveGroupOptions) << xvSendEffects();
  // Widths are relative within a row: the first two rows each add up to 16. The column names just
  // the first panel of each row, since the top and bottom alignment gives its neighbours the same
  // height. "pitch" weighs 4 because the envelope panels hold four rows of items, which makes 1 +
  // 4 + 1 + 1 = 7 in all.
  return PatchController::patch(PatchControllerPrefix::index({tone}), std::nullopt, std::nullopt, std::move(builders), std::move(effects),
                                {
                                    Constraint::row({{"wave", 6.5}, {"fxm", 3}, {"send", 4.5}, {"button", 2}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                                    Constraint::row({{"pitch", 5}, {"filter", 6}, {"amp", 5}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                                    Constraint::row({{"delay", 2.5}, {"rcv", 5}, {"pan", 4}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                                    Constraint::row({{"lfo", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                                    Constraint::col({{"wave", 1}, {"pitch", 4}, {"delay", 1}, {"lfo", 1}}, {Opt::alignAllLeading}),
                                });
}

PatchController xvVoiceToneController(const OptionMap& waveGroupOptions, const std::vector<SynthPath>& copyPaths) {
  // Both children need the same index, or the ranges shown would belong to another tone. With n =
  // 2 they edit {tone, i(2)} and {mix, tone, i(2)}. The dimming path is a full one, because the
  // tone's on switch sits in the mix table.
  PatchControllerEffects effects{
      Effect::indexChange(Effect::IndexFn([](int n) -> PatchControllerAttrChanges {
        return {AttrChange::setIndex("tone", n), AttrChange::setIndex("range", n)};
      })),
      Effect::dimsOnFullPath([](int n) { return SynthPath{mix, tone, i(n), on}; }),
  };
  // The heights 7 and 1 give the range row the same unit as a row of knobs inside the tone child.
  // The empty "space" panel takes 8 of the 16 width units, which keeps the ranges in the left
  // half.
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt,
                                {Builder::child(xvToneMainController(waveGroupOptions, copyPaths), "tone"),
                                 Builder::child(xvToneRangeController(), "range"), Builder::panel("space", {}, std::nullopt, false, {{}})},
                                std::move(effects), {Constraint::grid({{{{"tone", 1}}, 7}, {{{"range", 8}, {"space", 8}}, 1}})});
}

}  // namespace Velkor::XV
