// The JV-80/JV-880 rhythm set editor: 61 keys that play their note and choose the note edited
// below, with the voice page's wave selector, envelopes and pan effects.

#include <span>
#include <string>
#include <vector>

#include "Velkor/JV80/JV80.h"
#include "Velkor/JV80/JV80Pages.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Velkor::JV80 {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Effect = PatchControllerEffect;
using Effects = PatchControllerEffects;
using AttrChange = PatchControllerAttrChange;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;
using Rows = std::vector<std::vector<Item>>;

std::vector<Item> rhythmItems(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

// Puts the envelope's display item first in the row, ahead of the knobs from the records. It uses
// just the `first` half of the pair. The `second` half is an effect, and the pitch and filter
// controllers hand it to `section` themselves, so a new caller has to pass on both halves.
std::vector<Item> envelopeRow(const JV80EnvItem& envelope, std::span<const PanelItemRecord> records) {
  std::vector<Item> out{envelope.first};
  for (auto& item : rhythmItems(records)) out.push_back(std::move(item));
  return out;
}

// Wraps the rows in one grid with no path prefix, so a section's paths stay relative to whatever
// holds it. Here that is the note controller, which supplies the note index.
PatchController section(int color, const Rows& rows, Effects effects) {
  return PatchController::patch(std::nullopt, color, std::nullopt, {Builder::grid(std::nullopt, std::nullopt, false, rows)},
                                std::move(effects));
}

// Must equal the number of notes in the rhythm set's map, since a key's index is also the note's
// index in that map. With the first key at 36, the last index, 60, plays MIDI note 96.
constexpr int keyCount = 61;
// Note 0 plays C2.
constexpr int firstKey = 36;

// Velocity acts on the envelope in two places: on its first time here, and on its depth in the
// next row.
constexpr PanelItemRecord pitchRow1[] = {
    {.label = "Coarse", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
    {.label = "Random Pitch", .path = {sp::random, pitch}},
    {.label = "Velo\u2192T1", .path = {pitch, env, velo, sp::time}},
};
constexpr PanelItemRecord pitchRow2[] = {
    {.label = "Env Depth", .path = {pitch, env, depth}},
    {.label = "Velo\u2192Env", .path = {pitch, env, velo, sens}},
};
// Labels count from 1 and path indices from 0, so T1 is `i(0)`. In the note's block times and
// levels alternate (0x0D is T1, 0x0E is L1), but here they form two rows of four, which puts each
// time directly above its own level.
constexpr PanelItemRecord rhythmPitchTimes[] = {
    {.label = "T1", .path = {pitch, env, sp::time, i(0)}},
    {.label = "T2", .path = {pitch, env, sp::time, i(1)}},
    {.label = "T3", .path = {pitch, env, sp::time, i(2)}},
    {.label = "T4", .path = {pitch, env, sp::time, i(3)}},
};
constexpr PanelItemRecord rhythmPitchLevels[] = {
    {.label = "L1", .path = {pitch, env, level, i(0)}},
    {.label = "L2", .path = {pitch, env, level, i(1)}},
    {.label = "L3", .path = {pitch, env, level, i(2)}},
    {.label = "L4", .path = {pitch, env, level, i(3)}},
};

// The filter type is also the path that the filter controller's dimming effect watches, so the two
// must name the same parameter.
constexpr PanelItemRecord filterRow1[] = {
    {.kind = Kind::switsch, .label = "Filter", .path = {filter, type}},
    {.label = "Cutoff", .path = {cutoff}},
    {.label = "Reson", .path = {reson}},
    {.kind = Kind::switsch, .label = "Reson Mode", .path = {reson, mode}},
    {.label = "Velo\u2192Time", .path = {filter, env, velo, sp::time}},
};
constexpr PanelItemRecord filterRow2[] = {
    {.label = "Env Depth", .path = {filter, env, depth}},
    {.label = "Velo\u2192Env", .path = {filter, env, velo, sens}},
};
constexpr PanelItemRecord rhythmFilterTimes[] = {
    {.label = "T1", .path = {filter, env, sp::time, i(0)}},
    {.label = "T2", .path = {filter, env, sp::time, i(1)}},
    {.label = "T3", .path = {filter, env, sp::time, i(2)}},
    {.label = "T4", .path = {filter, env, sp::time, i(3)}},
};
constexpr PanelItemRecord rhythmFilterLevels[] = {
    {.label = "L1", .path = {filter, env, level, i(0)}},
    {.label = "L2", .path = {filter, env, level, i(1)}},
    {.label = "L3", .path = {filter, env, level, i(2)}},
    {.label = "L4", .path = {filter, env, level, i(3)}},
};

// Pan and Random Pan carry an `id` instead of a `path` because one parameter stands behind both:
// `pan` holds positions 0 to 127, and 128 means random. A plain path binding would give two
// controls for the same value, so they are left to the effects from `jv80AmpEffects`.
constexpr PanelItemRecord ampRow1[] = {
    {.label = "Level", .path = {level}},
    {.label = "Pan", .id = {pan}},
    {.kind = Kind::checkbox, .label = "Random Pan", .id = {sp::random, pan}},
    {.label = "Velo\u2192Time", .path = {amp, env, velo, sp::time}},
};
// There is no depth knob as in the pitch and filter sections, because the note has no amplitude
// envelope depth.
constexpr PanelItemRecord ampRow2[] = {{.label = "Velo", .path = {amp, env, velo, sens}}};
constexpr PanelItemRecord rhythmAmpTimes[] = {
    {.label = "T1", .path = {amp, env, sp::time, i(0)}},
    {.label = "T2", .path = {amp, env, sp::time, i(1)}},
    {.label = "T3", .path = {amp, env, sp::time, i(2)}},
    {.label = "T4", .path = {amp, env, sp::time, i(3)}},
};
// Three levels: the amplitude always ends at zero.
constexpr PanelItemRecord ampLevels[] = {
    {.label = "L1", .path = {amp, env, level, i(0)}},
    {.label = "L2", .path = {amp, env, level, i(1)}},
    {.label = "L3", .path = {amp, env, level, i(2)}},
};

constexpr PanelItemRecord onRow[] = {{.kind = Kind::checkbox, .label = "On", .path = {on}}};
constexpr PanelItemRecord muteRow[] = {
    {.label = "Mute Group", .path = {mute, group}},
    {.kind = Kind::checkbox, .label = "Env Sustain", .path = {env, sustain}},
    {.label = "Bend", .path = {bend, range}},
};
// Both models share this row. The last item exists in the JV-880's note alone, and the note
// controller dims it when `hideOutput` is set.
constexpr PanelItemRecord rhythmOutsRow[] = {
    {.label = "Dry", .path = {out, level}},
    {.label = "Reverb", .path = {reverb}},
    {.label = "Chorus", .path = {chorus}},
    {.kind = Kind::switsch, .label = "Output", .path = {out, assign}},
};

/// Every JV-880 note path in list order, on both models, so a note copied on one pastes on
/// the other; the JV-80 has no [out, assign], and its value there is dropped.
const std::vector<SynthPath>& noteMenuPaths() {
  // Built on the first call and kept, so the returned reference stays valid. The parameter list it
  // reads is also a function-local static, so neither depends on the order in which source files
  // are initialised.
  static const std::vector<SynthPath> paths = [] {
    std::vector<SynthPath> out;
    for (const auto& p : jv880RhythmNoteParms()) out.push_back(p.path);
    return out;
  }();
  return paths;
}

// Key names run from C2 at index 0 through C3 at 12 to C7 at 60. The starting name here and
// `firstKey` state the same fact twice, so changing one without the other would label keys with
// notes they don't play.
std::vector<std::string> keyTexts() {
  const auto names = Miso::noteName("C2", true);
  std::vector<std::string> out;
  for (int n = 0; n < keyCount; ++n) out.push_back(names.forward(static_cast<float>(n)));
  return out;
}

// One key press does two things: it sounds the key and moves the editor to that note. Index 10,
// for example, plays MIDI note 46 and sets the index of the child called "note" to 10. That string
// has to match the child's id in `jv80RhythmController`.
PatchControllerAttrChanges keyChosen(int index) {
  return {AttrChange::midiNote(0, firstKey + index, 100, 500), AttrChange::setIndex("note", index)};
}

Builder rhythmRowPanel(const char* id, std::optional<int> color, std::span<const PanelItemRecord> records) {
  return Builder::panel(id, {}, color, false, {rhythmItems(records)});
}

}  // namespace

PatchController jv80RhythmPitchController() {
  return section(1,
                 {rhythmItems(pitchRow1), envelopeRow(jv80PitchEnvItem(), pitchRow2), rhythmItems(rhythmPitchTimes),
                  rhythmItems(rhythmPitchLevels)},
                 {jv80PitchEnvItem().second});
}

// Besides the envelope's own effect, the section's dimming follows the filter type, whose first
// option, 0, is Off.
PatchController jv80RhythmFilterController() {
  return section(2,
                 {rhythmItems(filterRow1), envelopeRow(jv80FilterEnvItem(), filterRow2), rhythmItems(rhythmFilterTimes),
                  rhythmItems(rhythmFilterLevels)},
                 {jv80FilterEnvItem().second, Effect::dimsOn(SynthPath{filter, type})});
}

PatchController jv80RhythmAmpController() {
  return section(1, {rhythmItems(ampRow1), envelopeRow(jv80AmpEnvItem(), ampRow2), rhythmItems(rhythmAmpTimes), rhythmItems(ampLevels)},
                 jv80AmpEffects());
}

// The prefix turns the sections' relative paths into those of one note: at index 10, `{cutoff}`
// addresses `{note, i(10), cutoff}`, the same form that `jv80RhythmNoteEntry` gives the set's map.
// The voice page's wave selector can be reused as it is because the notes keep their wave under
// paths relative to that prefix.
PatchController jv80RhythmNoteController(bool hideOutput) {
  PatchControllerBuilders builders{
      Builder::child(jv80WaveController(), "wave", std::nullopt, false),
      Builder::child(jv80RhythmPitchController(), "pitch", std::nullopt, false),
      Builder::child(jv80RhythmFilterController(), "filter", std::nullopt, false),
      Builder::child(jv80RhythmAmpController(), "amp", std::nullopt, false),
      rhythmRowPanel("on", 1, onRow),
      rhythmRowPanel("mute", 1, muteRow),
      rhythmRowPanel("outs", 1, rhythmOutsRow),
      Builder::button("Note", 1),
      Builder::panel("space", {}, std::nullopt, false, {{}}),
  };
  Effects effects{
      Effect::editMenu(SynthPath{button}, noteMenuPaths(), "JV880RhythmNote", std::nullopt, nullptr),
      // Hidden, not removed: the JV-80's note has no output assign.
      Effect::setup({AttrChange::dimItem(hideOutput, {out, assign}, 0.0)}),
  };
  // The ids must be those given to the builders above. Numbers are relative shares: in the second
  // row the filter gets 5 of 13. The column names just the first panel of each row, as the rows'
  // top and bottom alignment carries its height to the others. The empty "space" panel takes up
  // the last sixth of the height.
  PatchController::Layout layout{
      Constraint::row({{"on", 1}, {"wave", 2.5}, {"mute", 3}, {"outs", 4}, {"button", 2}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"pitch", 4}, {"filter", 5}, {"amp", 4}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"space", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"on", 1}, {"pitch", 4}, {"space", 1}}, {Opt::alignAllLeading}),
  };
  return PatchController::patch(PatchControllerPrefix::index({note}), std::nullopt, std::nullopt, std::move(builders), std::move(effects),
                                std::move(layout));
}

// No prefix at this level: the note index belongs to the child, and the key switcher reaches it
// through `keyChosen`. The switcher's labels are in note order, so the position chosen is the note
// index without conversion.
PatchController jv80RhythmController(bool hideOutput) {
  PatchControllerBuilders builders{
      Builder::child(jv80RhythmNoteController(hideOutput), "note", std::nullopt, false),
      Builder::switcher(std::string(), keyTexts(), 16, 1),
  };
  PatchController::Layout layout{
      Constraint::row({{"switch", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"note", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"switch", 3}, {"note", 6}}, {Opt::alignAllLeading}),
  };
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders),
                                {Effect::indexChange(Effect::IndexFn(&keyChosen))}, std::move(layout));
}

}  // namespace Velkor::JV80
