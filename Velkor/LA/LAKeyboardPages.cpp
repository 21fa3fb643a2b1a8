// The keyboard patch and timbre pages, and the Tone Number menu that lists the presets of the
// chosen group or the tones in the instrument's memory.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Velkor/LA/LAKeyboard.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::LA {

using namespace zv;
using namespace zv::sp;

namespace {

using LAKbdItem = PatchControllerPanelItem;
using LAKbdBuilder = PatchControllerBuilder;
using LAKbdEffect = PatchControllerEffect;

// clang-format off
constexpr std::array<std::string_view, 64> laToneNamesA{
    "1. AcouPiano1", "2. AcouPiano2", "3. AcouPiano3", "4. Honky-Tonk", "5. ElecPiano1", "6. ElecPiano2", "7. ElecPiano3",
    "8. ElecPiano4", "9. ElecOrgan1", "10. ElecOrgan2", "11. ElecOrgan3", "12. ElecOrgan4", "13. PipeOrgan1", "14. PipeOrgan2",
    "15. PipeOrgan3", "16. Accordion", "17. Harpsi 1", "18. Harpsi 2", "19. Harpsi 3", "20. Clav 1", "21. Clav 2", "22. Clav 3",
    "23. Celesta 1", "24. Celesta 2", "25. Violin 1", "26. Violin 2", "27. Cello 1", "28. Cello 2", "29. Contrabass",
    "30. Pizzicato", "31. Harp 1", "32. Harp 2", "33. Strings 1", "34. Strings 2", "35. Strings 3", "36. Strings 4",
    "37. Brass 1", "38. Brass 2", "39. Brass 3", "40. Brass 4", "41. Trumpet 1", "42. Trumpet 2", "43. Trombone 1",
    "44. Trombone 2", "45. Horn", "46. Fr Horn", "47. Engl Horn", "48. Tuba", "49. Flute 1", "50. Flute 2", "51. Piccolo",
    "52. Recorder", "53. Pan Pipes", "54. Bottleblow", "55. Breathpipe", "56. Whistle", "57. Sax 1", "58. Sax 2", "59. Sax 3",
    "60. Clarinet 1", "61. Clarinet 2", "62. Oboe", "63. Bassoon", "64. Harmonica"};
// The position in the array stands for the tone number: index 0 is "1. Fantasy" and index 63 is
// "64. JungleTune", so the printed number runs one ahead. Reordering or dropping a name would
// shift the names after it onto other tones.
constexpr std::array<std::string_view, 64> laToneNamesB{
    "1. Fantasy", "2. Harmo Pan", "3. Chorale", "4. Glasses", "5. Soundtrack", "6. Atmosphere", "7. Warm Bell",
    "8. Space Horn", "9. Echo Bell", "10. Ice Rains", "11. Oboe 2002", "12. Echo Pan", "13. Bell Swing", "14. Reso Synth",
    "15. Steam Pad", "16. VibeString", "17. Syn Lead 1", "18. Syn Lead 2", "19. Syn Lead 3", "20. Syn Lead 4",
    "21. Syn Bass 1", "22. Syn Bass 2", "23. Syn Bass 3", "24. Syn Bass 4", "25. AcouBass 1", "26. AcouBass 2",
    "27. ElecBass 1", "28. ElecBass 2", "29. SlapBass 1", "30. SlapBass 2", "31. Fretless 1", "32. Fretless 2", "33. Vibe",
    "34. Glock", "35. Marimba", "36. Xylophone", "37. Guitar 1", "38. Guitar 2", "39. Elec Gtr 1", "40. Elec Gtr 2",
    "41. Koto", "42. Shamisen", "43. Jamisen", "44. Sho", "45. Shakuhachi", "46. WadaikoSet", "47. Sitar", "48. Steel Drum",
    "49. Tech Snare", "50. Elec Tom", "51. Revrse Cym", "52. Ethno Hit", "53. Timpani", "54. Triangle", "55. Wind Bell",
    "56. Tube Bell", "57. Orche Hit", "58. Bird Tweet", "59. OneNoteJam", "60. Telephone", "61. Typewriter", "62. Insect",
    "63. WaterBells", "64. JungleTune"};
// The last entry, "Off", brings this list to the same 64 as the two tone groups, the size that
// laNamesConfig demands through its parameter type.
constexpr std::array<std::string_view, 64> laRhythmToneNames{
    "1. Cl HighHat 1", "2. Cl HighHat 2", "3. Op HighHat 1", "4. Op HighHat 2", "5. Crash Cymbal", "6. Crash (short)",
    "7. Crash (mute)", "8. Ride Cymbal", "9. Ride (short)", "10. Ride (mute)", "11. Cup", "12. Cup (mute)",
    "13. China Cymbal", "14. Splash Cymbal", "15. Bass Drum 1", "16. Bass Drum 2", "17. Bass Drum 3", "18. Bass Drum 4",
    "19. Snare Drum 1", "20. Snare Drum 2", "21. Snare Drum 3", "22. Snare Drum 4", "23. Snare Drum 5", "24. Snare Drum 6",
    "25. Rim Shot", "26. Brush 1", "27. Brush 2", "28. High Tom 1", "29. Mid Tom 1", "30. Low Tom 1", "31. High Tom 2",
    "32. Mid Tom 2", "33. Low Tom 2", "34. High Tom 3", "35. Mid Tom 3", "36. Low Tom 3", "37. Hi Pitch Tom 1",
    "38. Hi Pitch Tom 2", "39. Hand Clap", "40. Tambourine", "41. Cowbell", "42. High Bongo", "43. Low Bongo",
    "44. High Conga (mute)", "45. High Conga", "46. Low Conga", "47. High Timbale", "48. Low Timbale", "49. High Agogo",
    "50. Low Agogo", "51. Cabasa", "52. Maracas", "53. Short Whistle", "54. Long Whistle", "55. Quijada", "56. Claves",
    "57. Castanets", "58. Triangle", "59. Wood Block", "60. Bell", "61. Native Drum 1", "62. Native Drum 2",
    "63. Native Drum 3", "64. Off"};
// clang-format on

PatchControllerConfigParam laNamesConfig(const std::array<std::string_view, 64>& names) {
  // The iterator-pair constructor turns each view into an owned string, a conversion that
  // std::string allows only explicitly.
  return PatchControllerConfigParam::span(ParmSpan::opts(std::vector<std::string>(names.begin(), names.end())));
}

// Builds the one page that serves both tones of a keyboard patch. Its controls name paths without
// lo or hi, and the page's index, 0 or 1, supplies that missing first step.
PatchController laMakePerformanceTone() {
  const std::vector<std::vector<LAKbdItem>> rows{
      {LAKbdItem::switsch("Tone Group", SynthPath{tone, group})},
      {laToneNumberSelect()},
      {LAKbdItem::knob("Key Shift", SynthPath{tune}), LAKbdItem::knob("Fine Tune", SynthPath{fine})},
      {LAKbdItem::knob("Bend Range", SynthPath{bend}), LAKbdItem::switsch("Assign Mode", SynthPath{assign, mode})},
      {LAKbdItem::checkbox("Reverb", SynthPath{out, assign})},
  };
  // This effect depends on the page index, so it goes in through the optional argument of
  // laToneNumberEffects. There it lands after the two [tone, number] effects and before the group
  // selector.
  PatchControllerEffects effects = laToneNumberEffects(LAKbdEffect::indexChange([](int index) {
    // Replaces the "Tone Group" caption with the name of the tone on show. The path has to be the
    // one the switch has in the rows above.
    return PatchControllerAttrChanges{PatchControllerAttrChange::setCtrlLabel(SynthPath{tone, group}, index == 0 ? "Lower" : "Upper")};
  }));
  // At index 1 the prefix is hi, so the knob on {tune} edits {hi, tune}, which laKbdPatchRecords
  // keeps at byte 7; at index 0 it edits {lo, tune} at byte 6. This order must stay in step with
  // the Lower and Upper captions.
  return PatchController::patch(PatchControllerPrefix::indexFn([](int index) { return SynthPath{index == 0 ? lo : hi}; }), 2, std::nullopt,
                                {LAKbdBuilder::grid(std::nullopt, std::nullopt, false, rows)}, std::move(effects));
}

}  // namespace

// The Tone Number menu has no parameter of its own: its options follow the group, and two
// effects tie it to [tone, number].
PatchControllerEffects laToneNumberEffects(std::optional<PatchControllerEffect> beforeSelector) {
  // One effect covers a choice made in the menu, the other a change that comes from the patch.
  // Both name the path that laToneNumberSelect gives the menu as its id, so the three must change
  // together.
  PatchControllerEffects effects{PatchControllerEffect::basicControlChange(SynthPath{tone, number}),
                                 PatchControllerEffect::basicPatchChange(SynthPath{tone, number})};
  // The caller's effect has to go in ahead of the selector, hence the push before the append
  // below. It is moved out because the optional is a by-value parameter that is not read again.
  if (beforeSelector) effects.push_back(std::move(*beforeSelector));
  // The selector gets laToneNumberConfig as a function, to be called with the value at {tone,
  // group}: group 1 yields the laToneNamesB list, group 2 the names held in the tone memory.
  return std::move(effects) << PatchControllerEffects::patchSelector(SynthPath{tone, number}, SynthPath{tone, group}, &laToneNumberConfig);
}

// The nullopt stands where a parameter path would go, and {tone, number} is the id. A page that
// shows this item also needs laToneNumberEffects, as both pages here do, or nothing fills the
// menu.
PatchControllerPanelItem laToneNumberSelect() {
  return PatchControllerPanelItem::select("Tone Number", std::nullopt, SynthPath{tone, number});
}

// Picks the option list for a group value. The fixed lists are function-local statics, so each is
// built on the first request for its group, and later calls return a copy of it.
PatchControllerConfigParam laToneNumberConfig(int group) {
  switch (group) {
    case 0: {
      static const PatchControllerConfigParam a = laNamesConfig(laToneNamesA);
      return a;
    }
    case 1: {
      static const PatchControllerConfigParam b = laNamesConfig(laToneNamesB);
      return b;
    }
    // The tone memory: the names the editor publishes from its tone bank.
    case 2: return PatchControllerConfigParam::fullPath(SynthPath{tone, name});
    default: {
      // The rhythm tones, and so any value the instrument does not define.
      static const PatchControllerConfigParam rhythmList = laNamesConfig(laRhythmToneNames);
      return rhythmList;
    }
  }
}

// The static is built on first use, so the returned reference stays valid for later callers. One
// page object is enough for both tones because the index decides between them.
const PatchController& laPerformanceToneController() {
  static const PatchController page = laMakePerformanceTone();
  return page;
}

PatchController laPerformanceController(bool noReverb) {
  // The two children under the stem "t" are the t0 and t1 that the layout below refers to. The
  // reverb panel has the prefix {reverb}, so its {level} is {reverb, level} and does not clash
  // with the patch's own {level} in the mode panel.
  PatchControllerBuilders builders{
      LAKbdBuilder::children(2, "t", std::nullopt, false, laPerformanceToneController()),
      LAKbdBuilder::panel("mode", {}, 1, false,
                          {{LAKbdItem::switsch("Key Mode", SynthPath{key, mode}), LAKbdItem::knob("Split Pt", SynthPath{split, pt}),
                            LAKbdItem::knob("Balance", SynthPath{balance}), LAKbdItem::knob("Level", SynthPath{level})}}),
      LAKbdBuilder::panel("reverb", {reverb}, 1, false,
                          {{LAKbdItem::select("Reverb", SynthPath{type}), LAKbdItem::knob("Time", SynthPath{zv::sp::time}),
                            LAKbdItem::knob("Level", SynthPath{level})}}),
  };
  PatchControllerEffects effects;
  // The panel is dimmed, not left out, so the layout below can name it whether or not noReverb is
  // set. The string must equal the name given to the panel builder.
  if (noReverb) effects.push_back(LAKbdEffect::setup({PatchControllerAttrChange::dimPanel(true, std::string("reverb"), 0.0)}));
  PatchController::Layout layout{PatchControllerConstraint::grid({
      {.row = {{"mode", 4}, {"reverb", 3.5}}, .height = 1},
      {.row = {{"t0", 2}, {"t1", 2}}, .height = 5},
  })};
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), std::move(effects), std::move(layout));
}

// The page for a single timbre. It has no prefix, so its paths start at the timbre itself, with no
// lo or hi step in front.
PatchController laTimbreController(bool noReverb) {
  // With noReverb a spacer takes the place of the checkbox, so the grid keeps its six rows in
  // either case.
  const std::vector<std::vector<LAKbdItem>> rows{
      {LAKbdItem::switsch("Tone Group", SynthPath{tone, group})},
      {laToneNumberSelect()},
      {LAKbdItem::knob("Key Shift", SynthPath{tune}), LAKbdItem::knob("Fine Tune", SynthPath{fine})},
      {LAKbdItem::knob("Bend Range", SynthPath{bend})},
      {LAKbdItem::switsch("Assign Mode", SynthPath{assign, mode})},
      {noReverb ? LAKbdItem::spacer(2) : LAKbdItem::checkbox("Reverb", SynthPath{out, assign})},
  };
  // No extra effect is passed, as there is no index to follow here, and the group switch keeps its
  // "Tone Group" caption.
  return PatchController::patch(std::nullopt, 1, std::nullopt, {LAKbdBuilder::grid(std::nullopt, std::nullopt, false, rows)},
                                laToneNumberEffects(std::nullopt));
}

}  // namespace Velkor::LA
