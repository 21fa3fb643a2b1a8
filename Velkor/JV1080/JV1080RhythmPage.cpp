// The rhythm note page: one key of a rhythm set at a time, auditioned as it is chosen.

#include <string>
#include <vector>

#include "Velkor/JV1080/JV1080.h"
#include "Velkor/JV1080/JV1080Pages.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

namespace Velkor::JV1080 {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;
using Constraint = PatchControllerConstraint;
using Builder = PatchControllerBuilder;
using Opt = Constraint::FormatOption;

// Note 0 is key 35: the set starts at the lowest key of the general drum map.
constexpr int firstKey = 35;
// Has to match the number of note blocks in jv1080RhythmWerk; together with firstKey it spans keys
// 35 to 98.
constexpr int noteCount = 64;

// T0 ... T3 and L0 ... L3: the instrument's own point numbering starts at 0.
std::vector<Item> pointKnobs(SynthPathItem section, SynthPathItem kind, int count) {
  std::vector<Item> out;
  // A kind other than time is labelled as a level, so callers pass one of those two:
  // pointKnobs(filter, level, 4) gives L0 to L3 on [filter, env, level, 0] to [filter, env, level,
  // 3].
  const std::string letter = kind == sp::time ? "T" : "L";
  for (int n = 0; n < count; ++n) out.push_back(Item::knob(letter + std::to_string(n), SynthPath{section, env, kind, i(n)}));
  return out;
}

// An envelope item is a pair: the caller puts the first half, the display, among the rows, and the
// second half, its effect, is added here. Both have to come from the same envelope function. There
// is no prefix, so the paths count from the note that the parent page selects.
PatchController subPage(std::vector<std::vector<Item>> rows, const EnvItem& envelope) {
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {Builder::grid(std::nullopt, std::nullopt, false, rows)},
                                {envelope.second});
}

// The position in this list is the note index, so the order has to stay ascending; the entry at
// index 63 ends in ": 98".
std::vector<std::string> keyTexts() {
  std::vector<std::string> out;
  for (int n = 0; n < noteCount; ++n) out.push_back(ParmSpan::noteName(firstKey + n) + ": " + std::to_string(firstKey + n));
  return out;
}

// Taken from the truss and not listed by hand, so a parameter added to the note table joins the
// edit menu as well.
std::vector<SynthPath> notePaths() {
  std::vector<SynthPath> out;
  for (const auto& [path, parm] : jv1080RhythmNoteWerk()->truss()->parms) out.push_back(path);
  return out;
}

}  // namespace

const PatchController& jv1080RhythmNotePitchController() {
  static const PatchController page = subPage(
      {{Item::knob("Key", SynthPath{src, key}), Item::knob("Fine", SynthPath{fine}), Item::knob("Random", SynthPath{sp::random, pitch}),
        Item::knob("Velo\u2192Env Time", SynthPath{pitch, env, velo, sp::time})},
       {jv1080PitchEnvItem().first, Item::knob("Env\u2192Pitch", SynthPath{pitch, env, depth}),
        Item::knob("Velo\u2192Env D", SynthPath{pitch, env, velo, sens})},
       pointKnobs(pitch, sp::time, 4), pointKnobs(pitch, level, 4)},
      jv1080PitchEnvItem());
  return page;
}

const PatchController& jv1080RhythmNoteFilterController() {
  static const PatchController page = subPage(
      {{Item::select("Filter", SynthPath{filter, type}), Item::knob("Cutoff", SynthPath{cutoff}), Item::knob("Reson", SynthPath{reson}),
        Item::knob("Velo\u2192Reson", SynthPath{reson, velo, sens})},
       {jv1080FilterEnvItem().first, Item::knob("Env\u2192Cutoff", SynthPath{filter, env, depth}),
        Item::knob("Velo\u2192Env D", SynthPath{filter, env, velo, sens}),
        Item::knob("Velo\u2192Env Time", SynthPath{filter, env, velo, sp::time})},
       pointKnobs(filter, sp::time, 4), pointKnobs(filter, level, 4)},
      jv1080FilterEnvItem());
  return page;
}

// The levels take a count of 3 because the amp envelope's table has no [level, 3]. Tone level and
// the pans sit here too, although their paths lie outside [amp, env].
const PatchController& jv1080RhythmNoteAmpController() {
  static const PatchController page = subPage(
      {{Item::knob("Level", SynthPath{tone, level}), Item::knob("Pan", SynthPath{pan}), Item::knob("Random Pan", SynthPath{sp::random, pan}),
        Item::knob("Alt Pan", SynthPath{alt, pan})},
       {jv1080AmpEnvItem().first, Item::knob("Velo\u2192Env D", SynthPath{amp, env, velo, sens}),
        Item::knob("Velo\u2192Env Time", SynthPath{amp, env, velo, sp::time})},
       pointKnobs(amp, sp::time, 4), pointKnobs(amp, level, 3)},
      jv1080AmpEnvItem());
  return page;
}

// Built on the first call and shared after that. The switcher's position is the index, and the
// [note] prefix turns it into the block being edited: index 5 is [note, 5], which is key 40.
const PatchController& jv1080RhythmNoteController() {
  static const PatchController page = [] {
    PatchControllerBuilders builders{
        Builder::child(jvWaveController(), "wave", 1, false),
        Builder::child(jv1080RhythmNotePitchController(), "pitch", 1, false),
        Builder::child(jv1080RhythmNoteFilterController(), "filter", 2, false),
        Builder::child(jv1080RhythmNoteAmpController(), "amp", 3, false),
        Builder::switcher(std::string(), keyTexts(), 12, 1),
        Builder::panel("ctrl", {}, 1, false,
                       {{Item::knob("Bend Range", SynthPath{bend, range}), Item::knob("Mute Group", SynthPath{mute, group}),
                         Item::checkbox("Env Sustain", SynthPath{env, sustain}), Item::checkbox("Vol Ctrl", SynthPath{volume, ctrl}),
                         Item::checkbox("Hold-1 Ctrl", SynthPath{hold, ctrl}), Item::switsch("Pan Ctrl", SynthPath{pan, ctrl})}}),
        Builder::button("Note", 1),
        Builder::panel("output", {}, 3, false,
                       {{Item::select("Output", SynthPath{out, assign}), Item::knob("Level", SynthPath{out, level}),
                         Item::knob("Chorus", SynthPath{chorus}), Item::knob("Reverb", SynthPath{reverb})}}),
    };
    // The key played on an index change and the key reported for an index use the same sum, 35 +
    // index, so the note heard is the one on the page. Change one together with the other.
    PatchControllerEffects effects{
        Effect::editMenu(SynthPath{button}, notePaths(), "JV1080RhythmNote", std::nullopt, nullptr),
        Effect::indexChange(Effect::IndexFn([](int index) -> AttrChanges { return {AttrChange::midiNote(0, firstKey + index, 100, 500)}; })),
        Effect::midiNoteForIndex([](int index) { return firstKey + index; }),
    };
    // The column names the first panel of each row; ctrl, button, filter, amp and output take
    // their heights from it through the top and bottom alignment of the rows.
    PatchController::Layout layout{
        Constraint::row({{"switch", 1.0}}, {Opt::alignAllTop, Opt::alignAllBottom}),
        Constraint::row({{"wave", 5.0}, {"ctrl", 6.5}, {"button", 1.5}}, {Opt::alignAllTop, Opt::alignAllBottom}),
        Constraint::row({{"pitch", 4.0}, {"filter", 5.0}, {"amp", 4.0}, {"output", 1.5}}, {Opt::alignAllTop, Opt::alignAllBottom}),
        Constraint::col({{"switch", 4.0}, {"wave", 1.0}, {"pitch", 4.0}}, {Opt::alignAllLeading}),
    };
    return PatchController::patch(PatchControllerPrefix::index({note}), std::nullopt, std::nullopt, std::move(builders),
                                  std::move(effects), std::move(layout));
  }();
  return page;
}

}  // namespace Velkor::JV1080
