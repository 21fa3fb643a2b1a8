// The JD-Xi program page: the strip of tempo, program level and the parts' levels and outputs
// over a "Parts" page of four part strips and the "FX/Arp" page. A part strip chooses its
// sound by bank and program name.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Velkor/JDXi/JDXiProgramPages.h"
#include "ZVAPI/Pages/PanelItemRecord.h"

namespace Velkor::JDXi {

namespace programPageParts {

using namespace zv;
using namespace zv::sp;

using Item = PatchControllerPanelItem;
using RecKind = PanelItemRecord::Kind;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;
using ConfigParam = PatchControllerConfigParam;

// The program stores its tempo in hundredths: 500 ... 30000 for 5.00 ... 300.00.
constexpr int partPageTempoScale = 100;
// Knob units, in whole beats: the range handed to ctrlBlocks is already divided by the scale. Its
// ends agree with the stored range, 5 × 100 = 500 and 300 × 100 = 30000, so a change to one must
// be made to the other.
constexpr int partPageTempoLowest = 5;
constexpr int partPageTempoHighest = 300;

// The bank select that plays the tones stored with the program: no program number applies.
constexpr int partPageProgramBank = 127;
// The digital bank list names 64 and 65 "Preset 1" and "Preset 2"; the analog and drum list has 64
// alone. The randomizer in JDXiProgramParts.cpp tests the same two numbers as literals, so both
// places must change together.
constexpr int partPagePresetBank1 = 64;
constexpr int partPagePresetBank2 = 65;

// Both paths are relative to the part's prefix. The select items, the hiding effect and the
// selector all refer to the controls by these paths, so they must stay identical among them.
const SynthPath partPageBankPath{bank, lo};
const SynthPath partPageProgramPath{pgm};

// The tempo knob has an id in place of a path because its value is not the stored one; the
// ctrlBlocks call in jdxiProgramController joins the two under the same `common/tempo`. The other
// entries bind straight to their parameter, with full paths because this strip spans several
// parts.
constexpr PanelItemRecord partPageTempoRow[] = {
    {.label = "Tempo", .id = {common, tempo}},
    {.label = "Level", .path = {common, level}},
    {.label = "D1 Level", .path = {digital, i(0), level}},
    {.label = "D2 Level", .path = {digital, i(1), level}},
    {.label = "Drum Level", .path = {rhythm, level}},
    {.label = "Ana Level", .path = {analog, level}},
    {.kind = RecKind::switsch, .label = "D1 Out", .path = {digital, i(0), out, assign}},
    {.kind = RecKind::switsch, .label = "D2 Out", .path = {digital, i(1), out, assign}},
    {.kind = RecKind::switsch, .label = "Drum Out", .path = {rhythm, out, assign}},
    {.kind = RecKind::switsch, .label = "Ana Out", .path = {analog, out, assign}},
};

// A part strip's panels, under the part.
constexpr PanelItemRecord partPageLevelRow[] = {
    {.label = "Level", .path = {level}},
    {.label = "Delay", .path = {delay}},
    {.label = "Reverb", .path = {reverb}},
    {.kind = RecKind::select, .label = "Output", .path = {out, assign}},
};
constexpr PanelItemRecord partPageMuteRow[] = {
    {.label = "Channel", .path = {channel}},
    {.kind = RecKind::checkbox, .label = "Mute", .path = {mute}},
    {.kind = RecKind::switsch, .label = "Mono/Poly", .path = {poly}},
    {.kind = RecKind::switsch, .label = "Legato", .path = {legato}},
};
// `octave/shift` here is the part's own. The zone block has a parameter of the same name, which
// this row does not reach since the strip's prefix is the part.
constexpr PanelItemRecord partPagePitchRow[] = {
    {.label = "Octave", .path = {octave, shift}},
    {.label = "Coarse", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
    {.label = "Bend", .path = {bend}},
};
constexpr PanelItemRecord partPageFilterRow[] = {{.label = "Cutoff", .path = {cutoff}}, {.label = "Reson", .path = {reson}}};
// `porta` is both a value, the switch, and the parent of `porta/time`. The qualified `sp::time`
// avoids a clash with the C library's global `time`, which the using directives would otherwise
// make ambiguous.
constexpr PanelItemRecord partPagePortaRow[] = {
    {.kind = RecKind::switsch, .label = "Porta", .path = {porta}},
    {.label = "Time", .path = {porta, sp::time}},
};
// "Velo" is the value stored at `velo` itself; the row of ranges and fades further down uses the
// same step as its prefix, as in `velo/fade/lo`.
constexpr PanelItemRecord partPageEnvRow[] = {
    {.label = "Attack", .path = {attack}},
    {.label = "Decay", .path = {decay}},
    {.label = "Release", .path = {release}},
    {.label = "Velo", .path = {velo}},
};
// Under `vib`.
constexpr PanelItemRecord partPageVibRow[] = {
    {.label = "Vib Speed", .path = {rate}},
    {.label = "Depth", .path = {depth}},
    {.label = "Delay", .path = {delay}},
};
// Pan needs a panel of its own although the grid sets it beside the vibrato knobs: a panel's
// prefix applies to its whole row, so within that one it would become `vib/pan`.
constexpr PanelItemRecord partPagePanRow[] = {{.label = "Pan", .path = {pan}}};
// Under `velo`.
constexpr PanelItemRecord partPageVeloRow[] = {
    {.label = "Fade L", .path = {fade, lo}},
    {.label = "Velo Rng L", .path = {sp::range, lo}},
    {.label = "Velo Rng U", .path = {sp::range, hi}},
    {.label = "Fade U", .path = {fade, hi}},
};

// Wraps the row as the panel's only row and takes ownership of it and of the prefix.
Builder partPagePanel(const char* id, SynthPath prefix, std::vector<Item> row) {
  return Builder::panel(id, std::move(prefix), 2, false, {std::move(row)});
}
// Turns the constexpr records into items, then goes through the overload above, so hand-built and
// tabled rows get the same panel settings.
Builder partPagePanel(const char* id, SynthPath prefix, std::span<const PanelItemRecord> row) {
  return partPagePanel(id, std::move(prefix), PanelItemRecord::items(row));
}

// A name's position becomes its option value, and that value is the program number stored at
// `pgm`: the first name is 0. Reordering a list would therefore select different sounds.
ParmSpan partPageNames(std::span<const std::string_view> names) {
  return ParmSpan::opts(std::vector<std::string>(names.begin(), names.end()));
}

/// The program select's choices under bank v: a preset list at 64 and 65, else the names the
/// editor publishes for user bank v of the part's kind (none published: the select keeps what it
/// offers).
PatchControllerEffects partPageSelector(SynthPathItem kind, ParmSpan presets1, ParmSpan presets2) {
  // The callback outlives this call, so it has to own the lists. Holding them by shared pointer
  // lets copies of the callback share one list each.
  auto first = std::make_shared<const ParmSpan>(std::move(presets1));
  auto second = std::make_shared<const ParmSpan>(std::move(presets2));
  return PatchControllerEffects::patchSelector(partPageProgramPath, partPageBankPath, [kind, first, second](int v) -> ConfigParam {
    if (v == partPagePresetBank1) return ConfigParam::span(*first);
    if (v == partPagePresetBank2) return ConfigParam::span(*second);
    // Here `i(v)` counts banks, not parts: user bank 2 of the digital kind gives `digital/2/name`.
    // Bank 127 also comes this way, but jdxiPartController hides the program select for it.
    return ConfigParam::fullPath(SynthPath{kind, i(v), name});
  });
}

}  // namespace programPageParts

using namespace programPageParts;

// The template argument supplies the preset names and the run-time `kind` supplies the path of the
// user names, so a caller has to pass a matching pair, such as DrumPart with `rhythm`.
template <JDXiPartPatchBuilder Kind>
PatchControllerEffects jdxiProgramSelector(SynthPathItem kind) {
  // Both digital parts choose from either digital preset bank.
  if (kind == digital) {
    // The part's own `Kind` is not consulted here: bank 64 lists the first digital set and bank 65
    // the second, for Digital 1 and Digital 2 alike.
    return partPageSelector(kind, partPageNames(Program::Digital1Part::presetNames()), partPageNames(Program::Digital2Part::presetNames()));
  }
  // These kinds have one preset list and no 65 among their bank options. Passing the list twice
  // means that a stored 65 still shows names.
  const ParmSpan own = partPageNames(Kind::presetNames());
  return partPageSelector(kind, own, own);
}

// Every path below is relative to `prefix`, which is how one set of row tables serves `digital/0`,
// `rhythm` and `analog`. Only the label, the bank options and the program names differ from part
// to part.
template <JDXiPartPatchBuilder Kind>
PatchController jdxiPartController(const std::string& label, const SynthPath& prefix, SynthPathItem kind) {
  // The first row is built by hand because its label is a run-time argument. Its "Bank" select has
  // an id but no path; the ctrlBlocks effect below connects it to the stored value.
  PatchControllerBuilders builders{
      partPagePanel("on", {},
                    std::vector<Item>{Item::checkbox(label, SynthPath{on}), Item::select("Bank", std::nullopt, partPageBankPath),
                                      Item::select("Program", partPageProgramPath)}),
      partPagePanel("level", {}, partPageLevelRow),
      partPagePanel("mute", {}, partPageMuteRow),
      partPagePanel("pitch", {}, partPagePitchRow),
      partPagePanel("filter", {}, partPageFilterRow),
      partPagePanel("porta", {}, partPagePortaRow),
      partPagePanel("env", {}, partPageEnvRow),
      partPagePanel("vib", {vib}, partPageVibRow),
      partPagePanel("pan", {}, partPagePanRow),
      partPagePanel("velo", {velo}, partPageVeloRow),
  };
  // An empty optional names no single panel, so the dimming covers the whole strip while the part
  // is off.
  PatchControllerEffects effects{
      Effect::dimsOn(SynthPath{on}, std::optional<std::string>()),
      Effect::patchChange(partPageBankPath, Effect::ValueFn([](int v) -> AttrChanges {
                            // The change is returned for both outcomes, so the select comes back
                            // when the bank leaves 127: 127 gives true and hides it, 0 or 64 gives
                            // false and shows it.
                            return {AttrChange::hideItem(v == partPageProgramBank, partPageProgramPath)};
                          })),
  };
  // Null converters pass the bank through as stored, unlike the tempo's. The options come from a
  // value-to-label map because the bank numbers have gaps, as in 0, 1, 64, 127; a plain list would
  // number them 0 to 3.
  effects = std::move(effects) << PatchControllerEffects::ctrlBlocks(partPageBankPath, nullptr, nullptr,
                                                                     ConfigParam::span(ParmSpan::options(Kind::bankOptions())));
  effects = std::move(effects) << jdxiProgramSelector<Kind>(kind);
  // Each name must be the id of a panel built above. The weights of each row add up to 4, so
  // filter and porta share a row equally and the three vibrato knobs get three times the width of
  // pan.
  return PatchController::patch(PatchControllerPrefix::fixed(prefix), std::nullopt, std::nullopt, std::move(builders), std::move(effects),
                                {Constraint::simpleGrid({{{"on", 4}},
                                                         {{"level", 4}},
                                                         {{"mute", 4}},
                                                         {{"pitch", 4}},
                                                         {{"filter", 2}, {"porta", 2}},
                                                         {{"env", 4}},
                                                         {{"vib", 3}, {"pan", 1}},
                                                         {{"velo", 4}}})});
}

// The header only declares these templates and their bodies live here, so other source files can
// link only to the kinds instantiated in this list. A new part kind needs a line for each
// template.
template PatchControllerEffects jdxiProgramSelector<Program::Digital1Part>(SynthPathItem);
template PatchControllerEffects jdxiProgramSelector<Program::Digital2Part>(SynthPathItem);
template PatchControllerEffects jdxiProgramSelector<Program::AnalogPart>(SynthPathItem);
template PatchControllerEffects jdxiProgramSelector<Program::DrumPart>(SynthPathItem);
template PatchController jdxiPartController<Program::Digital1Part>(const std::string&, const SynthPath&, SynthPathItem);
template PatchController jdxiPartController<Program::Digital2Part>(const std::string&, const SynthPath&, SynthPathItem);
template PatchController jdxiPartController<Program::AnalogPart>(const std::string&, const SynthPath&, SynthPathItem);
template PatchController jdxiPartController<Program::DrumPart>(const std::string&, const SynthPath&, SynthPathItem);

// The label counts from 1 and the path from 0: n = 1 gives "Digital 2" under `digital/1`. n is not
// checked, and any value but 0 takes the Digital2Part kind, so callers must pass 0 or 1.
PatchController jdxiDigitalPartController(int n) {
  const std::string label = "Digital " + std::to_string(n + 1);
  const SynthPath prefix{digital, i(n)};
  if (n == 0) return jdxiPartController<Program::Digital1Part>(label, prefix, digital);
  return jdxiPartController<Program::Digital2Part>(label, prefix, digital);
}

const PatchController& jdxiPartsController() {
  static const PatchController page = [] {
    // No prefix is set at this level because each child carries its own. Drums come before analog,
    // the same order as in the arpeggio's part selector.
    PatchControllerBuilders builders{
        Builder::child(jdxiDigitalPartController(0), "p0"),
        Builder::child(jdxiDigitalPartController(1), "p1"),
        Builder::child(jdxiPartController<Program::DrumPart>("Drums", SynthPath{rhythm}, rhythm), "p2"),
        Builder::child(jdxiPartController<Program::AnalogPart>("Analog", SynthPath{analog}, analog), "p3"),
    };
    return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {},
                                  {Constraint::simpleGrid({{{"p0", 1}, {"p1", 1}, {"p2", 1}, {"p3", 1}}})});
  }();
  return page;
}

const PatchController& jdxiProgramController() {
  static const PatchController page = [] {
    // The tempo conversion below divides as integers: a stored 12345 shows as 123, and moving the
    // knob to 124 stores 12400.
    PatchControllerBuilders builders{
        Builder::switcher(std::nullopt, {"Parts", "FX/Arp"}, std::nullopt, 1),
        Builder::panel("tempo", {}, 1, false, {PanelItemRecord::items(partPageTempoRow)}),
    };
    // The knob shows whole beats; moving it drops the stored hundredths. The range is the
    // stored one's, so a slow program keeps its tempo until the knob is moved.
    auto effects = PatchControllerEffects::ctrlBlocks(
        SynthPath{common, tempo}, [](int v) { return v / partPageTempoScale; }, [](int x) { return x * partPageTempoScale; },
        ConfigParam::span(ParmSpan::rng(IntRange{partPageTempoLowest, partPageTempoHighest})));
    // The controllers must stand in the order of the switcher's labels, "Parts" first and "FX/Arp"
    // second. In the grid the switch and tempo strip share a row of height 1 over a page area of
    // height 8.
    return PatchController::paged(std::nullopt, std::nullopt, std::nullopt, std::move(builders), std::move(effects),
                                  {Constraint::grid({{{{"switch", 4}, {"tempo", 12}}, 1}, {{{"page", 8}}, 8}})},
                                  PatchControllerPageSetup::controllers({jdxiPartsController(), jdxiFXArpController()}));
  }();
  return page;
}

}  // namespace Velkor::JDXi
