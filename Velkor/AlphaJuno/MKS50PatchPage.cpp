// The MKS-50 patch page: tone, key range, portamento and key assign over key shift, bender and
// levels, over the MIDI reception switches. The sysex switch has no control: turning it off
// from here would leave the editor unable to reach the instrument.

#include <span>
#include <string>
#include <vector>

#include "Velkor/AlphaJuno/MKS50.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"

namespace Velkor {

namespace MKS50Page {

using namespace zv;
using namespace zv::sp;

namespace {

using Kind = PanelItemRecord::Kind;
using MKS50Item = PatchControllerPanelItem;
using MKS50Builder = PatchControllerBuilder;
using MKS50Constraint = PatchControllerConstraint;
using MKS50Opt = MKS50Constraint::FormatOption;
using MKS50Effect = PatchControllerEffect;
using MKS50Change = PatchControllerAttrChange;

// The key assign value that plays the chord memory.
constexpr int chordAssign = 2;
// Tone bank b's tones follow bank a's 64.
constexpr int toneBankSize = 64;

// The choices of this menu are replaced at run time by toneNameOptions; until then it shows the
// numbers 1 to 128 from the parameter table.
constexpr PanelItemRecord mks50Tone[] = {{.kind = Kind::select, .label = "Tone", .path = {tone}}};
constexpr PanelItemRecord mks50Key[] = {{.label = "Key Lo", .path = {key, lo}}, {.label = "Key Hi", .path = {key, hi}}};
constexpr PanelItemRecord mks50Porta[] = {
    {.kind = Kind::checkbox, .label = "Porta", .path = {porta}},
    {.label = "Time", .path = {porta, sp::time}},
};
constexpr PanelItemRecord mks50Assign[] = {{.kind = Kind::switsch, .label = "Key Assign", .path = {key, assign}}};
constexpr PanelItemRecord mks50Transpose[] = {{.label = "Key Shift", .path = {transpose}}, {.label = "Detune", .path = {detune}}};
// "Chord Mem" is in the panel permanently but visible only in the Chord key assign mode;
// chordMemEffect hides and shows it.
constexpr PanelItemRecord mks50Bend[] = {
    {.label = "Mono Bend", .path = {bend}},
    {.label = "Mod Sens", .path = {mod, amt}},
    {.label = "Volume", .path = {volume}},
    {.label = "Chord Mem", .path = {chord}},
};
// A checked box means the instrument receives that message. The inversion of the stored bits
// happens in the patch's pack and unpack, so nothing on the page has to allow for it.
constexpr PanelItemRecord mks50Ctrl[] = {
    {.kind = Kind::checkbox, .label = "MIDI After", .path = {aftertouch}},
    {.kind = Kind::checkbox, .label = "MIDI Bend", .path = {bend, ctrl}},
    {.kind = Kind::checkbox, .label = "MIDI Hold", .path = {hold}},
    {.kind = Kind::checkbox, .label = "MIDI Mod Wh", .path = {modWheel}},
    {.kind = Kind::checkbox, .label = "MIDI Volume", .path = {volume, ctrl}},
    {.kind = Kind::checkbox, .label = "MIDI Porta", .path = {porta, ctrl}},
};

// Puts the records into a single row. The id is the name the layout constraints use for the panel,
// so the two must be spelled alike.
MKS50Builder mks50Panel(const std::string& id, std::span<const PanelItemRecord> records) {
  return MKS50Builder::panel(id, {}, 1, false, std::vector<std::vector<MKS50Item>>{PanelItemRecord::items(records)});
}

MKS50Effect chordMemEffect() {
  return MKS50Effect::patchChange(SynthPath{key, assign}, MKS50Effect::ValueFn([](int v) -> PatchControllerAttrChanges {
                                    // The argument is whether to hide: Poly, 0, and Mono, 3, give
                                    // true, and Chord, 2, gives false.
                                    return {MKS50Change::hideItem(v != chordAssign, {chord})};
                                  }));
}

/// The tone numbers with the names of the tone banks the editor knows put in their place.
PatchControllerAttrChanges toneNameOptions(const PatchControllerState& state, const PatchControllerControls&) {
  const SynthPath tonePath{tone}, namesA{tone, name, i(0)}, namesB{tone, name, i(1)};
  // The effect is called for events of many kinds, so it first decides whether this one matters. A
  // prefix change does; a parameter change does when it lists the tone itself or the names of
  // either bank.
  bool counts = state.event.is<PatchControllerState::Event::PrefixChange>();
  if (const auto* change = state.event.get<PatchControllerState::Event::ParamsChange>()) {
    counts = listsPath(change->paths, tonePath) || listsPath(change->paths, namesA) || listsPath(change->paths, namesB);
  }
  // An empty list of changes leaves the menu as it is and avoids rebuilding 128 entries for
  // unrelated edits.
  if (!counts) return {};
  OptionMap options;
  // The numbered options go in first as a base, so a bank whose names aren't known yet still shows
  // its numbers.
  if (const auto found = state.params.find(tonePath); found != state.params.end()) options = found->second.span.options();
  if (const auto found = state.params.find(namesA); found != state.params.end()) {
    // insert_or_assign is needed because the keys are already taken by the numbers; a plain insert
    // would keep those.
    for (const auto& [k, text] : found->second.span.options()) options.insert_or_assign(k, text);
  }
  if (const auto found = state.params.find(namesB); found != state.params.end()) {
    // Slot 5 of bank b becomes option 69, the value the patch stores for that tone. Without the
    // offset, bank b's names would overwrite those of bank a.
    for (const auto& [k, text] : found->second.span.options()) options.insert_or_assign(k + toneBankSize, text);
  }
  // Only the control's list of choices changes; the tone number in the patch stays as it was.
  return {MKS50Change::configCtrl(tonePath, PatchControllerConfigParam::span(ParmSpan::options(std::move(options))))};
}

}  // namespace
}  // namespace MKS50Page

const zv::PatchController& mks50PatchController() {
  using namespace MKS50Page;
  // The rows set panel widths in proportion: "bend" gets 4.5 parts to 2 for "transpose", as it
  // holds four controls against two. The column then stacks the first panel of each row, and the
  // others follow through their row's top and bottom alignment. A new panel has to be added to the
  // list and to a row.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {
          mks50Panel("tone", mks50Tone),
          mks50Panel("key", mks50Key),
          mks50Panel("porta", mks50Porta),
          mks50Panel("assign", mks50Assign),
          mks50Panel("transpose", mks50Transpose),
          mks50Panel("bend", mks50Bend),
          mks50Panel("ctrl", mks50Ctrl),
      },
      {chordMemEffect(), MKS50Effect::change(&toneNameOptions)},
      {
          MKS50Constraint::row({{"tone", 1.5}, {"key", 2}, {"porta", 2}, {"assign", 1}}, {MKS50Opt::alignAllTop, MKS50Opt::alignAllBottom}),
          MKS50Constraint::row({{"transpose", 2}, {"bend", 4.5}}, {MKS50Opt::alignAllTop, MKS50Opt::alignAllBottom}),
          MKS50Constraint::row({{"ctrl", 1}}, {MKS50Opt::alignAllTop, MKS50Opt::alignAllBottom}),
          MKS50Constraint::col({{"tone", 1}, {"transpose", 1}, {"ctrl", 1}}, {MKS50Opt::alignAllLeading}),
      });
  return page;
}

}  // namespace Velkor
