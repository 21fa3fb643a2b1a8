// The JV-80/JV-880 voice editor: ten pages behind one switch (the common block, each tone,
// and each section of all four tones), the tones' on-switches beside it, the Common page and
// the one-tone page. One description serves the module's patch and every performance part's.

#include <span>
#include <string>
#include <vector>

#include "Velkor/JV80/JV80.h"
#include "Velkor/JV80/JV80Pages.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::JV80 {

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

// The rows in this file are compile-time records; a panel wants run-time items, so every table
// passes through here on its way to a builder.
std::vector<Item> voiceItems(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

// Makes a panel with a single row: the inner braces are the list of rows, and a second row would
// be a second element there. The id is the name the layouts place the panel by, so it has to match
// the string used in the constraints.
Builder rowPanel(const char* id, std::optional<int> color, std::span<const PanelItemRecord> records) {
  return Builder::panel(id, {}, color, false, {voiceItems(records)});
}

// The paths start at the root of the voice because this row sits on the outer controller, outside
// any tone page. Labels count from 1 and indexes from 0: the box marked 3 edits [tone, 2, on].
constexpr PanelItemRecord voiceOnRow[] = {
    {.kind = Kind::checkbox, .label = "1", .path = {tone, i(0), on}},
    {.kind = Kind::checkbox, .label = "2", .path = {tone, i(1), on}},
    {.kind = Kind::checkbox, .label = "3", .path = {tone, i(2), on}},
    {.kind = Kind::checkbox, .label = "4", .path = {tone, i(3), on}},
};

// ---- Common (under [common]) ----

constexpr PanelItemRecord veloRow[] = {
    {.kind = Kind::checkbox, .label = "Velo", .path = {velo}},
    {.label = "Analog Feel", .path = {analogFeel}},
    {.label = "Level", .path = {level}},
    {.label = "Pan", .path = {pan}},
    {.label = "Bend Down", .path = {bend, down}},
    {.label = "Bend Up", .path = {bend, up}},
    {.kind = Kind::checkbox, .label = "Mono", .path = {mono}},
    {.kind = Kind::checkbox, .label = "Legato", .path = {legato}},
};
// The Common page puts [common] in front of these paths, so [reverb, type] is [common, reverb,
// type] in the patch. Time is written sp::time in these tables because the C library also has a
// global function named time, and the bare name could be ambiguous.
constexpr PanelItemRecord reverbRow[] = {
    {.kind = Kind::select, .label = "Reverb", .path = {reverb, type}},
    {.label = "Level", .path = {reverb, level}},
    {.label = "Time", .path = {reverb, sp::time}},
    {.label = "Feedback", .path = {reverb, feedback}},
};
// [porta] is a value of its own and also the parent of the three paths after it. [porta, legato]
// is the portamento mode and is separate from the [legato] checkbox in the first row.
constexpr PanelItemRecord portaRow[] = {
    {.kind = Kind::checkbox, .label = "Porta", .path = {porta}},
    {.kind = Kind::switsch, .label = "Mode", .path = {porta, legato}},
    {.kind = Kind::switsch, .label = "Type", .path = {porta, type}},
    {.label = "Time", .path = {porta, sp::time}},
};
// [chorus, out, assign] belongs to the common chorus. It is not the tone's [out, assign], which
// has its own item on the one-tone page.
constexpr PanelItemRecord chorusRow[] = {
    {.kind = Kind::switsch, .label = "Chorus", .path = {chorus, type}},
    {.label = "Level", .path = {chorus, level}},
    {.label = "Depth", .path = {chorus, depth}},
    {.label = "Rate", .path = {chorus, rate}},
    {.label = "Feedback", .path = {chorus, feedback}},
    {.kind = Kind::switsch, .label = "Output", .path = {chorus, out, assign}},
};

// ---- The one-tone page's own panels ----

constexpr PanelItemRecord voiceFxmRow[] = {
    {.kind = Kind::checkbox, .label = "FXM", .path = {fxm, on}},
    {.label = "Depth", .path = {fxm, depth}},
};
// Paths from here on are relative to one tone: the tone page's prefix supplies [tone, index].
constexpr PanelItemRecord voiceRangeRow[] = {
    {.label = "Velo Lo", .path = {velo, range, lo}},
    {.label = "Velo Hi", .path = {velo, range, hi}},
};
constexpr PanelItemRecord voiceVolumeRow[] = {
    {.kind = Kind::checkbox, .label = "Volume", .path = {volume, ctrl}},
    {.kind = Kind::checkbox, .label = "Hold", .path = {hold, ctrl}},
};
constexpr PanelItemRecord voiceDelayRow[] = {
    {.kind = Kind::switsch, .label = "Delay Mode", .path = {delay, mode}},
    {.label = "Time", .path = {delay, sp::time}},
};
// [reverb] and [chorus] are single values of the tone here, unlike the groups of the same name
// under [common]. The path of the last item is also the one the tone page hides on the JV-80, so
// the two places must change together.
constexpr PanelItemRecord voiceOutsRow[] = {
    {.label = "Dry", .path = {out, level}},
    {.label = "Reverb", .path = {reverb}},
    {.label = "Chorus", .path = {chorus}},
    {.kind = Kind::switsch, .label = "Output", .path = {out, assign}},
};

/// Every JV-880 tone path in the tone list's order, also on the JV-80: the clipboard lays
/// values over paths by position, so one list lets a tone copied on one model paste on the
/// other. The JV-80 has no [out, assign]; its value finds no parameter there and is dropped.
const std::vector<SynthPath>& toneMenuPaths() {
  // Built on the first call and kept, so the returned reference stays valid. Inside the lambda the
  // local vector hides the path element that is also called out.
  static const std::vector<SynthPath> paths = [] {
    std::vector<SynthPath> out;
    // Takes the parameters in the order of the list, with none skipped: leaving one out would
    // shift all later values of a copied tone by one place.
    for (const auto& p : jv880VoiceToneParms()) out.push_back(p.path);
    return out;
  }();
  return paths;
}

// Repeats one column for the four tones, [tone, 0] to [tone, 3]. The paste type differs from
// section to section and from the whole tone's "JV880Tone", which keeps filter settings, for
// example, apart from amp settings on the clipboard.
PatchController palette(PatchController column, const char* pasteType) {
  return PatchController::palettes(std::move(column), 4, SynthPath{tone}, "Tone", pasteType, {});
}

}  // namespace

// forPart changes nothing but the dimming: the panels, paths and layout are the same for a patch
// and for a performance part.
PatchController jv80VoiceCommonController(bool forPart) {
  PatchControllerBuilders builders{
      rowPanel("velo", std::nullopt, veloRow),
      rowPanel("reverb", std::nullopt, reverbRow),
      rowPanel("porta", std::nullopt, portaRow),
      rowPanel("chorus", std::nullopt, chorusRow),
  };
  PatchControllerEffects effects;
  // A part plays through the performance's chorus and reverb, not the patch's.
  if (forPart) effects.push_back(Effect::setup({AttrChange::dimPanel(true, std::string("chorus")), AttrChange::dimPanel(true, std::string("reverb"))}));
  // Velo, reverb and chorus begin the three rows, so they alone are in the column that sets
  // heights and the leading edge. Porta takes its place from the row it shares with reverb, with 4
  // of that row's 8.5 parts of the width.
  PatchController::Layout layout{
      Constraint::row({{"velo", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"reverb", 4.5}, {"porta", 4}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"chorus", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"velo", 1}, {"reverb", 1}, {"chorus", 1}}, {Opt::alignAllLeading}),
  };
  return PatchController::patch(PatchControllerPrefix::fixed({common}), 1, std::nullopt, std::move(builders), std::move(effects),
                                std::move(layout));
}

// Joins the section controllers, which are the same for both models, with the small panels defined
// above. The flag decides just one thing, whether the output assign is hidden. The LFO controller
// is used twice, and its copies are laid out as lfo0 and lfo1.
PatchController jv80VoiceToneController(bool jv80) {
  PatchControllerBuilders builders{
      Builder::child(jv80WaveController(), "wave", 1, false),
      Builder::child(jv80TonePitchController(), "pitch", 1, false),
      Builder::child(jv80ToneFilterController(), "filter", 2, false),
      Builder::child(jv80ToneAmpController(), "amp", 1, false),
      Builder::children(2, "lfo", 1, false, jv80ToneLFOController()),
      Builder::child(jv80ToneCtrlController(), "ctrl", 1, false),
      rowPanel("fxm", 1, voiceFxmRow),
      rowPanel("range", 1, voiceRangeRow),
      rowPanel("volume", 1, voiceVolumeRow),
      rowPanel("delay", 1, voiceDelayRow),
      rowPanel("outs", 1, voiceOutsRow),
      Builder::button("Tone", 1),
      Builder::panel("space", {}, std::nullopt, false, {{}}),
  };
  // The menu hangs on the Tone button and uses the JV-880 path list for both models. The last
  // effect ties the page to the tone's [on], which has no item here: it is the checkbox beside the
  // switch on the outer controller.
  PatchControllerEffects effects{
      Effect::editMenu(SynthPath{button}, toneMenuPaths(), "JV880Tone", std::nullopt, nullptr),
      // Hidden, not removed: the JV-80's tone has no output assign.
      Effect::setup({AttrChange::dimItem(jv80, {out, assign}, 0.0)}),
      Effect::dimsOn(SynthPath{on}),
  };
  // The column weights add up to 8, so the pitch, filter and amp row gets half the height. The row
  // of lfo0 and ctrl is aligned at the top alone, because ctrl runs down past lfo1 to the bottom
  // of the empty space panel; aligning its bottom with lfo0 as well would contradict that.
  PatchController::Layout layout{
      Constraint::row({{"wave", 2.5}, {"fxm", 2}, {"range", 2}, {"volume", 2}, {"delay", 2}, {"outs", 4}, {"button", 2}},
                      {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"pitch", 5}, {"filter", 6}, {"amp", 5}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"lfo0", 11}, {"ctrl", 5}}, {Opt::alignAllTop}),
      Constraint::col({{"wave", 1}, {"pitch", 4}, {"lfo0", 1}, {"lfo1", 1}, {"space", 1}}, {Opt::alignAllLeading}),
      Constraint::eq({"lfo0", "lfo1", "space"}, Constraint::Attribute::trailing),
      Constraint::eq({"ctrl", "space"}, Constraint::Attribute::bottom),
  };
  // The prefix is completed by the index the page is shown with: at index 2, [fxm, on] means
  // [tone, 2, fxm, on].
  return PatchController::patch(PatchControllerPrefix::index({tone}), std::nullopt, std::nullopt, std::move(builders), std::move(effects),
                                std::move(layout));
}

// The ten switch labels and the ten keys below correspond by position, so a segment added or moved
// needs the same change in both. forPart matters to the Common page alone, jv80 to the tone page
// and the FX/Other page.
PatchController jv80VoiceController(bool forPart, bool jv80) {
  PatchControllerBuilders builders{
      Builder::switcher(std::nullopt, {"Common", "1", "2", "3", "4", "Pitch", "Filter", "Amp", "LFO", "FX/Other"}, std::nullopt, 1),
      Builder::panel("on", {}, 1, false, {voiceItems(voiceOnRow)}),
  };
  PatchController::Layout layout{
      Constraint::row({{"switch", 12}, {"on", 4}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"page", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"switch", 1}, {"page", 8}}, {Opt::alignAllLeading}),
  };
  // The four tone segments share one page, shown with the tone's index.
  std::vector<SynthPath> keys{{common}, {tone, i(0)}, {tone, i(1)}, {tone, i(2)}, {tone, i(3)}, {pitch}, {filter}, {amp}, {lfo}, {extra}};
  // Seven pages serve ten keys: [tone, 0] to [tone, 3] have no entries of their own and share the
  // one under [tone]. The other six keys each need an entry spelled exactly as in the key list.
  SynthPathMap<PatchController> pages{
      {{common}, jv80VoiceCommonController(forPart)},
      {{tone}, jv80VoiceToneController(jv80)},
      {{pitch}, palette(jv80PaletteWavePitchController(), "JV8XPitch")},
      {{filter}, palette(jv80PaletteFilterController(), "JV8XFilter")},
      {{amp}, palette(jv80PaletteAmpController(), "JV8XAmp")},
      {{lfo}, palette(jv80PaletteLFOController(), "JV8XLFO")},
      {{extra}, palette(jv80PaletteExtraController(jv80), "JV8XExtra")},
  };
  return PatchController::paged(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {}, std::move(layout),
                                PatchControllerPageSetup::map(std::move(keys), std::move(pages)));
}

}  // namespace Velkor::JV80
