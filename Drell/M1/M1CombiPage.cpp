// The M1 combination page: the type over a Timbres page of eight columns, each naming its
// program from the program bank, and an FX page with both effects side by side over the routing.

#include <string>
#include <vector>

#include "Drell/M1/M1Pages.h"
#include "ZVAPI/Vocabulary/Bytes.h"

namespace Drell::M1 {

using namespace zv;
using namespace zv::sp;

namespace {

using M1CbBuilder = PatchControllerBuilder;
using M1CbConstraint = PatchControllerConstraint;
using M1CbOpt = M1CbConstraint::FormatOption;
using M1CbKind = PanelItemRecord::Kind;
using M1CbAttr = PatchControllerAttrChange;

// Paths in the timbre rows are relative to one timbre; m1CombiTimbreController supplies the part
// index in front, so one set of rows serves all eight columns.
constexpr PanelItemRecord m1CbRow1[] = {{.kind = M1CbKind::select, .label = "Program", .path = {number}}};
constexpr PanelItemRecord m1CbRow2[] = {{.kind = M1CbKind::checkbox, .label = "Mute", .path = {mute}},
                                        {.label = "Channel", .path = {channel}}};
constexpr PanelItemRecord m1CbRow3[] = {{.label = "Level", .path = {level}}, {.label = "Pan", .path = {pan}}};
constexpr PanelItemRecord m1CbRow4[] = {{.label = "Transpose", .path = {transpose}}, {.label = "Detune", .path = {detune}}};
constexpr PanelItemRecord m1CbRow5[] = {{.label = "Key Lo", .path = {zone, key, lo}}, {.label = "Key Hi", .path = {zone, key, hi}}};
constexpr PanelItemRecord m1CbRow6[] = {{.label = "Vel Lo", .path = {zone, velo, lo}}, {.label = "Vel Hi", .path = {zone, velo, hi}}};
constexpr PanelItemRecord m1CbRow7[] = {{.kind = M1CbKind::checkbox, .label = "Prog Chg", .path = {pgmChange, rcv}},
                                        {.kind = M1CbKind::checkbox, .label = "Damper", .path = {pedal, rcv}}};
constexpr PanelItemRecord m1CbRow8[] = {{.kind = M1CbKind::checkbox, .label = "AfterT", .path = {aftertouch, rcv}},
                                        {.kind = M1CbKind::checkbox, .label = "Control", .path = {ctrl, rcv}}};
// Unlike the timbre rows, this path is used as it stands, because the type belongs to the whole
// combination.
constexpr PanelItemRecord m1CbTypeRow[] = {{.kind = M1CbKind::select, .label = "Type", .path = {type}}};

std::string m1CbNumbered(char letter, int n) { return letter + zPad(n, 2); }

/// A pan that reads "SND" whatever its value: an instrument timbre takes the sound's own pan.
const Parm::Span& m1CombiSndPanSpan() {
  // There is one label per pan option, so each stored pan value still finds a text to show.
  static const auto span = Parm::Span::opts(std::vector<std::string>(m1PanOptions().size(), "SND"));
  return span;
}

}  // namespace

// Builds the program menu from the bank's names. Values 0 to 99 show the bank's name, or a
// numbered label where it has none; 100 to 199 get numbered labels, so value 107 becomes "C07".
PatchControllerAttrChanges m1CombiProgramOptions(const Parm& names) {
  const auto bankNames = names.span.options();
  OptionMap options;
  for (int k = 0; k < 100; ++k) {
    // The options are looked up by key, so a gap in the names affects just that one entry.
    const auto found = bankNames.find(k);
    options[k] = found != bankNames.end() ? found->second : m1CbNumbered('I', k);
    options[k + 100] = m1CbNumbered('C', k);
  }
  return {M1CbAttr::configCtrl({number}, PatchControllerConfigParam::span(Parm::Span::options(std::move(options))))};
}

// Mode 1 is "Inst" in the timbre's mode options. Both outcomes are spelled out because the same
// control is reused when the mode changes back: mode 0 restores the normal pan options and lifts
// the dimming. The stored pan value is not written here.
PatchControllerAttrChanges m1CombiTimbreModeEffect(int mode) {
  const bool inst = mode == 1;
  return {M1CbAttr::configCtrl({pan},
                               inst ? PatchControllerConfigParam::span(m1CombiSndPanSpan()) : PatchControllerConfigParam::localPath({pan})),
          M1CbAttr::dimItem(inst, {pan})};
}

// One controller describes a single timbre and is repeated by m1CombiController. Its three effects
// dim a muted timbre, rebuild the program menu when the names at part, name arrive, and switch the
// pan display with the mode. The caption adds 1, so index 0 reads "Program 1".
const PatchController& m1CombiTimbreController() {
  static const PatchController page = PatchController::index(
      {part}, {number}, [](int n) { return "Program " + std::to_string(n + 1); }, 1, std::nullopt,
      {M1CbBuilder::grid(std::nullopt, std::nullopt, false,
                         {PanelItemRecord::items(m1CbRow1), PanelItemRecord::items(m1CbRow2), PanelItemRecord::items(m1CbRow3),
                          PanelItemRecord::items(m1CbRow4), PanelItemRecord::items(m1CbRow5), PanelItemRecord::items(m1CbRow6),
                          PanelItemRecord::items(m1CbRow7), PanelItemRecord::items(m1CbRow8)})},
      {
          PatchControllerEffect::dimsOn(SynthPath{mute}, std::nullopt, 0.4, [](int v) { return v == 1; }),
          PatchControllerEffect::paramChange(SynthPath{part, name}, &m1CombiProgramOptions),
          PatchControllerEffect::patchChange(SynthPath{mode}, &m1CombiTimbreModeEffect),
      });
  return page;
}

// The two children made under "fx" are addressed as "fx0" and "fx1" in the constraints, so the
// prefix and those names must change together. The empty "spaceBottom" panel takes three of the
// six height shares, which keeps the effects and the routing in the upper half.
const PatchController& m1CombiFxPage() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {M1CbBuilder::children(2, "fx", std::nullopt, false, m1CombiFxPanelItem()), m1FxRoutingPanel(),
       M1CbBuilder::panel("spaceBottom", {}, std::nullopt, false, {{}})},
      {},
      {
          M1CbConstraint::row({{"fx0", 1}, {"fx1", 1}}, {M1CbOpt::alignAllTop, M1CbOpt::alignAllBottom}),
          M1CbConstraint::row({{"routing", 1}}, {M1CbOpt::alignAllTop, M1CbOpt::alignAllBottom}),
          M1CbConstraint::row({{"spaceBottom", 1}}, {M1CbOpt::alignAllTop, M1CbOpt::alignAllBottom}),
          M1CbConstraint::col({{"fx0", 2}, {"routing", 1}, {"spaceBottom", 3}}, {M1CbOpt::alignAllLeading}),
      });
  return page;
}

// The switcher's labels and the controllers pair up by order: "Timbres" opens the row of eight
// columns and "FX" the effect page, so a new page needs an entry in the same place in both lists.
// The top row's widths, 14.5 and 1.5, add up to 16.
const PatchController& m1CombiController() {
  static const PatchController page = PatchController::paged(
      std::nullopt, std::nullopt, std::nullopt,
      {M1CbBuilder::switcher(std::nullopt, {"Timbres", "FX"}, std::nullopt, 1),
       M1CbBuilder::panel("common", {}, 1, false, {PanelItemRecord::items(m1CbTypeRow)})},
      {},
      {
          M1CbConstraint::row({{"switch", 14.5}, {"common", 1.5}}, {M1CbOpt::alignAllTop, M1CbOpt::alignAllBottom}),
          M1CbConstraint::row({{"page", 1}}, {M1CbOpt::alignAllTop, M1CbOpt::alignAllBottom}),
          M1CbConstraint::col({{"switch", 1}, {"page", 8}}, {M1CbOpt::alignAllLeading}),
      },
      PatchControllerPageSetup::controllers({PatchController::oneRow(std::nullopt, 8, m1CombiTimbreController()), m1CombiFxPage()}));
  return page;
}

}  // namespace Drell::M1
