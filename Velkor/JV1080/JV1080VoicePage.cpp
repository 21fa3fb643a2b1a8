// The voice editor of the JV/XP models: ten pages behind one switch (the common block, each
// tone, and each section of all four tones), the tones' on-switches beside it, and the Common
// page. One description serves the module's own patch and the patch of every performance part.

#include <optional>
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
using AttrChange = PatchControllerAttrChange;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;

// Builds the voice editor as a tree of page controllers. The constant tables name a control and
// its parameter path, and this helper turns each table into a panel row.
// jv1080VoiceCommonController gathers the rows into named panels, lays them out and dims what does
// not apply to a performance part. jv1080VoiceController makes that the first of the switch's
// pages, beside the shared tone page and the four-column palettes. The clock, category, part and
// patch arguments pass through it to the Common page alone.
std::vector<Item> voicePageItems(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

// Paths count tones from 0 and labels from 1, so "Tone 1" is index 0. These paths start at the
// voice and not at the common block, because the panel belongs to the outer controller, which sets
// no prefix.
constexpr PanelItemRecord onRow[] = {
    {.kind = Kind::checkbox, .label = "Tone 1", .path = {tone, i(0), on}},
    {.kind = Kind::checkbox, .label = "2", .path = {tone, i(1), on}},
    {.kind = Kind::checkbox, .label = "3", .path = {tone, i(2), on}},
    {.kind = Kind::checkbox, .label = "4", .path = {tone, i(3), on}},
};

// Rows that name no kind take the record's default control. The paths are relative to the common
// block, whose prefix the controller adds, and must match those in the parameter list.
constexpr PanelItemRecord tempoRow1[] = {
    {.label = "Tempo", .path = {tempo}},
    {.label = "Level", .path = {level}},
    {.label = "Pan", .path = {pan}},
    {.kind = Kind::checkbox, .label = "Mono", .path = {mono}},
    {.kind = Kind::checkbox, .label = "Legato", .path = {legato}},
    {.label = "Analog Feel", .path = {analogFeel}},
};
constexpr PanelItemRecord tempoRow2[] = {
    {.label = "Oct Shift", .path = {octave, shift}},
    {.label = "Stretch Tune", .path = {stretchTune}},
    {.kind = Kind::switsch, .label = "Voice Priority", .path = {voice, priority}},
    {.kind = Kind::checkbox, .label = "Velo Range", .path = {velo, range, on}},
    {.label = "Bend Up", .path = {bend, up}},
    {.label = "Bend Down", .path = {bend, down}},
};
constexpr PanelItemRecord portaRow1[] = {
    {.kind = Kind::checkbox, .label = "Porta", .path = {porta}},
    {.label = "Time", .path = {porta, sp::time}},
    {.kind = Kind::checkbox, .label = "Legato", .path = {porta, legato}},
};
constexpr PanelItemRecord portaRow2[] = {
    {.kind = Kind::switsch, .label = "Type", .path = {porta, type}},
    {.kind = Kind::switsch, .label = "Start", .path = {porta, start}},
};
// The label counts from 1 and the path from 0, so "Ctrl Src 2" edits index 1. The common block
// holds sources for indexes 1 and 2 and none for index 0, hence no "Ctrl Src 1" here.
constexpr PanelItemRecord ctrlRow1[] = {{.kind = Kind::select, .label = "Ctrl Src 2", .path = {patch, ctrl, src, i(1)}}};
constexpr PanelItemRecord ctrlRow2[] = {{.kind = Kind::select, .label = "Ctrl Src 3", .path = {patch, ctrl, src, i(2)}}};
// The first item is a bold caption without a path, so it edits nothing.
constexpr PanelItemRecord holdRow1[] = {
    {.kind = Kind::label, .label = "Hold/Peak", .align = ZVTextAlignment::center, .size = 13, .bold = true},
    {.kind = Kind::switsch, .label = "FX Ctrl", .path = {fx, ctrl, holdPeak}},
};
constexpr PanelItemRecord holdRow2[] = {
    {.kind = Kind::switsch, .label = "Ctrl 1", .path = {ctrl, i(0), holdPeak}},
    {.kind = Kind::switsch, .label = "Ctrl 2", .path = {ctrl, i(1), holdPeak}},
    {.kind = Kind::switsch, .label = "Ctrl 3", .path = {ctrl, i(2), holdPeak}},
};
// The picture list comes from the parameter's span, which holds the structure images. Structure 0
// and booster 0 serve tones 1 and 2, and index 1 serves tones 3 and 4.
constexpr PanelItemRecord structRow1[] = {
    {.kind = Kind::imgSelect, .label = "Structure 1/2", .path = {structure, i(0)}, .w = 200, .h = 70},
    {.label = "Boost 1/2", .path = {booster, i(0)}},
};
constexpr PanelItemRecord structRow2[] = {
    {.kind = Kind::imgSelect, .label = "Structure 3/4", .path = {structure, i(1)}, .w = 200, .h = 70},
    {.label = "Boost 3/4", .path = {booster, i(1)}},
};
constexpr PanelItemRecord chorusRow[] = {
    {.label = "Chorus Level", .path = {chorus, level}},
    {.label = "Rate", .path = {chorus, rate}},
    {.label = "Depth", .path = {chorus, depth}},
    {.label = "Pre-Delay", .path = {chorus, predelay}},
    {.label = "Feedback", .path = {chorus, feedback}},
    {.kind = Kind::switsch, .label = "Output", .path = {chorus, out, assign}},
};
constexpr PanelItemRecord reverbRow[] = {
    {.kind = Kind::select, .label = "Reverb", .path = {reverb, type}},
    {.label = "Level", .path = {reverb, level}},
    {.label = "Time", .path = {reverb, sp::time}},
    {.kind = Kind::select, .label = "HF Damp", .path = {reverb, hfdamp}},
    {.label = "Feedback", .path = {reverb, feedback}},
};
// Of the three common lists, the JV-2080's is the one with a category, so this item is added on
// request.
constexpr PanelItemRecord categoryItem[] = {{.kind = Kind::select, .label = "Category", .path = {category}}};
constexpr PanelItemRecord clockItem[] = {{.kind = Kind::switsch, .label = "Clock Src", .path = {sp::clock, src}}};

/// The part index an effect source value selects; none for the performance's own effect.
std::optional<int> sourcePart(int source) {
  // Sources 1 to 9 count from one: 1 gives index 0 and 9 gives index 8.
  if (source >= 1 && source <= 9) return source - 1;
  // From 10 on, source and index are equal, because index 9, the rhythm part, is skipped: source 9
  // gives 8 but source 10 gives 10.
  if (source >= 10 && source <= 15) return source;
  // Reached by 0 and by values outside 1 to 15. An empty result equals no index, so the caller
  // then dims every part's effect.
  return std::nullopt;
}

// Repeats one column for the four tones, side by side, with the tone index added under the tone
// path.
PatchController palette(PatchController column, const char* pasteType) {
  return PatchController::palettes(std::move(column), 4, SynthPath{tone}, "Tone", pasteType);
}

}  // namespace

// Compares the part that the performance's effect source selects with this page's part. Source 3
// selects index 2, so part 2 keeps its effect panel lit and the others dim theirs. A missing value
// counts as source 0, which dims the panel.
PatchControllerAttrChanges fxPanelDimChanges(const Parm& value, int index) {
  // The rhythm part (index 9) is never a source, so its page is always dimmed.
  return {AttrChange::dimPanel(sourcePart(value.p.value_or(0)) != index, std::string("fx"))};
}

// The part index matters when isPatch is false. For the module's own patch no effect dims the
// chorus, reverb or effect panels.
PatchController jv1080VoiceCommonController(bool clockShown, bool categoryShown, int part, bool isPatch) {
  // Category goes in front of the clock switch, in the same panel. Hiding that panel through
  // clockShown therefore hides the category as well.
  std::vector<Item> clockRow = categoryShown ? voicePageItems(categoryItem) : std::vector<Item>{};
  for (auto& item : voicePageItems(clockItem)) clockRow.push_back(std::move(item));
  // The panel names are keys: the layout and the dimming effects below refer to them as text, so a
  // renamed panel must be renamed there too.
  PatchControllerBuilders builders{
      Builder::child(jvFxController(), "fx", std::nullopt, false),
      Builder::panel("tempo", {}, 1, false, {voicePageItems(tempoRow1), voicePageItems(tempoRow2)}),
      Builder::panel("porta", {}, 1, false, {voicePageItems(portaRow1), voicePageItems(portaRow2)}),
      Builder::panel("ctrl", {}, 1, false, {voicePageItems(ctrlRow1), voicePageItems(ctrlRow2)}),
      Builder::panel("hold", {}, 1, false, {voicePageItems(holdRow1), voicePageItems(holdRow2)}),
      Builder::panel("struct", {}, 1, false, {voicePageItems(structRow1), voicePageItems(structRow2)}),
      Builder::panel("chorus", {}, 1, false, {voicePageItems(chorusRow)}),
      Builder::panel("reverb", {}, 1, false, {voicePageItems(reverbRow)}),
      Builder::panel("clock", {}, 1, false, {clockRow}),
  };
  PatchControllerEffects effects;
  // Hidden, not removed: the panel keeps its place in the layout.
  if (!clockShown) effects.push_back(Effect::setup({AttrChange::dimPanel(true, std::string("clock"), 0.0)}));
  if (!isPatch) {
    // A part plays through the performance's chorus and reverb, and through its own effect
    // only when the performance takes the effect from this part.
    effects.push_back(Effect::setup({AttrChange::dimPanel(true, std::string("chorus")), AttrChange::dimPanel(true, std::string("reverb"))}));
    // The handler captures the part by value, because it runs on later parameter changes, long
    // after this function has returned.
    effects.push_back(Effect::paramChange(SynthPath{common, fx, src},
                                          Effect::ParmContextFn([part](const Parm& parm, const PatchControllerState&, const PatchControllerControls&) {
                                            return fxPanelDimChanges(parm, part);
                                          })));
  }
  // The struct panel spans two rows: its top lines up with fx and its bottom with reverb. The
  // third row is a partial one that ends at the right edge of fx, which leaves the space beneath
  // struct free. The row with fx does not align its bottoms, since that would hold struct to the
  // height of fx.
  PatchController::Layout layout{
      Constraint::row({{"tempo", 6}, {"porta", 3}, {"ctrl", 1}, {"hold", 5}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"fx", 12}, {"struct", 4}}, {Opt::alignAllTop}),
      Constraint::rowPart({{"clock", 3}, {"chorus", 6}, {"reverb", 5}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"tempo", 2}, {"fx", 2}, {"clock", 1}}, {Opt::alignAllLeading}),
      Constraint::eq({"reverb", "struct"}, Constraint::Attribute::bottom),
      Constraint::eq({"fx", "reverb"}, Constraint::Attribute::trailing),
  };
  // The fixed prefix puts the common block in front of the panels' paths, so {tempo} edits
  // {common, tempo}.
  return PatchController::patch(PatchControllerPrefix::fixed({common}), std::nullopt, std::nullopt, std::move(builders), std::move(effects),
                                std::move(layout));
}

PatchController jv1080VoiceController(bool clockShown, bool categoryShown, int part, bool isPatch) {
  // These ten labels must stay in the order of the keys below, as the switch position picks the
  // key: position 5, "Pitch", goes with the sixth key.
  PatchControllerBuilders builders{
      Builder::switcher(std::nullopt, {"Common", "1", "2", "3", "4", "Pitch", "Filter", "Amp", "LFO", "Pan/Out"}, std::nullopt, 1),
      Builder::panel("on", {}, 1, false, {voicePageItems(onRow)}),
  };
  // The "page" slot takes whichever page the switch selects, and gets eight parts of the height to
  // the switch row's one.
  PatchController::Layout layout{
      Constraint::row({{"switch", 12}, {"on", 4}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"page", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"switch", 1}, {"page", 8}}, {Opt::alignAllLeading}),
  };
  // The four tone entries share one page, shown with the tone's index.
  std::vector<SynthPath> keys{{common}, {tone, i(0)}, {tone, i(1)}, {tone, i(2)}, {tone, i(3)}, {pitch}, {filter}, {amp}, {lfo}, {pan}};
  // Ten keys share seven pages. A new section needs a label, a key and a page here.
  SynthPathMap<PatchController> pages{
      {{common}, jv1080VoiceCommonController(clockShown, categoryShown, part, isPatch)},
      {{tone}, jv1080ToneController()},
      {{pitch}, palette(jv1080PitchPaletteController(), "JVPitch")},
      {{filter}, palette(jv1080FilterPaletteController(), "JVFilter")},
      {{amp}, palette(jv1080AmpPaletteController(), "JVAmp")},
      {{lfo}, palette(jv1080LFOPaletteController(), "JVLFO")},
      {{pan}, palette(jv1080PanPaletteController(), "JVPan")},
  };
  return PatchController::paged(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {}, std::move(layout),
                                PatchControllerPageSetup::map(std::move(keys), std::move(pages)));
}

}  // namespace Velkor::JV1080
