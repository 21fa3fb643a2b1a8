// The Virus C voice editor's child pages for the sound sources and their movement: the two
// oscillators, oscillator 3, filter 2 and the filter routing, the envelopes, the modulation
// slots, the LFO strips and full LFO pages, and the arpeggiator.

#include <span>
#include <string>
#include <vector>

#include "Access/Virus.h"
#include "Access/VirusA/VirusA.h"
#include "Access/VirusB/VirusB.h"
#include "Access/VirusC/VirusC.h"
#include "Access/VirusTI/VirusTI.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Access::VirusC {

using namespace zv;
using namespace zv::sp;

namespace {

using VcpnKind = PanelItemRecord::Kind;

// clang-format off
constexpr PanelItemRecord vcpnOscRow[] = {
    {.path = {shape}},
    {.label = "\u2190 Velo", .path = {shape, velo}},
    {.kind = VcpnKind::select, .label = "Wave Select", .path = {wave}},
    {.label = "PW", .path = {pw}},
    {.label = "Semitone", .path = {semitone}},
    {.label = "Keyfollow", .path = {keyTrk}},
};
// These paths are written out in full because filterKeyController sets no prefix. The rows for the
// envelopes, strips and arpeggiator hold only the part after their page's prefix.
constexpr PanelItemRecord vcpnFilterKeyRow[] = {
    {.kind = VcpnKind::checkbox, .label = "Cutoff Link", .path = {filter, cutoff, sp::link}},
    {.kind = VcpnKind::switsch, .label = "Filter Sel", .path = {filter, sp::select}},
    {.kind = VcpnKind::switsch, .label = "Routing", .path = {filter, routing}},
    {.label = "KeyFolBase", .path = {filter, keyTrk, start}},
    {.label = "Balance", .path = {filter, balance}},
    {.kind = VcpnKind::select, .label = "Saturation", .path = {saturation, type}},
};
// Serves both envelopes: under the prefix {filter, env} the item {sustain, slop} is {filter, env,
// sustain, slop}, and under {amp, env} it is the amplifier's.
constexpr PanelItemRecord vcpnEnvRow[] = {
    {.label = "Attack", .path = {attack}},
    {.label = "Decay", .path = {decay}},
    {.label = "Sustain", .path = {sustain}},
    {.label = "Sus Time", .path = {sustain, slop}},
    {.label = "Release", .path = {release}},
};
// Under {lfo, i(0)} the path {osc} by itself is the amount for oscillator 1, and {osc, i(1)} the
// one for oscillator 2. Strip 2 does the same with {cutoff} and {cutoff, i(1)}.
constexpr PanelItemRecord vcpnStrip1Row[] = {
    {.kind = VcpnKind::select, .label = "LFO 1 Shape", .path = {shape}},
    {.label = "Clock", .path = {sp::clock}},
    {.label = "Rate", .path = {rate}},
    {.label = "O1 Ptch", .path = {osc}},
    {.label = "O2 Ptch", .path = {osc, i(1)}},
    {.label = "PW", .path = {pw}},
};
constexpr PanelItemRecord vcpnStrip2Row[] = {
    {.kind = VcpnKind::select, .label = "LFO 2 Shape", .path = {shape}},
    {.label = "Clock", .path = {sp::clock}},
    {.label = "Rate", .path = {rate}},
    {.label = "Cutoff 1", .path = {cutoff}},
    {.label = "Cutoff 2", .path = {cutoff, i(1)}},
    {.label = "Osc Shape 1/2", .path = {osc, shape}},
};
constexpr PanelItemRecord vcpnArpRow1[] = {
    {.kind = VcpnKind::select, .label = "Arp Mode", .path = {mode}},
    {.label = "Octaves", .path = {range}},
    {.label = "Pattern", .path = {pattern}},
};
constexpr PanelItemRecord vcpnArpRow2[] = {
    {.kind = VcpnKind::select, .label = "Resolution", .path = {sp::clock}},
    {.label = "Note Len", .path = {note, length}},
    {.label = "Swing", .path = {swing}},
    {.kind = VcpnKind::checkbox, .label = "Hold", .path = {hold}},
};
// clang-format on

// The pulse width only matters once the shape has turned from the wave towards the pulse.
constexpr int vcpnFirstPulseShape = 64;
// The main page takes slots 0 to 2 and the effects page 3 to 5.
constexpr int vcpnSlotCount = 6;

// The vector copies the spans, not the records. That is enough because the rows passed in are
// constexpr arrays at namespace scope, which last as long as the program.
PatchControllerBuilder vcpnGrid(std::initializer_list<std::span<const PanelItemRecord>> rows) {
  return PatchControllerBuilder::gridRecords(std::vector<std::span<const PanelItemRecord>>(rows));
}

// The prefix goes in front of the paths of both the controls and the effects, so effects passed
// here name their parameters relative to it, for instance {shape} and not {osc, i(2), shape}.
PatchController vcpnPage(SynthPath prefix, std::optional<int> color, PatchControllerBuilder builder, PatchControllerEffects effects = {}) {
  return PatchController::patch(PatchControllerPrefix::fixed(std::move(prefix)), color, std::nullopt, {std::move(builder)},
                                std::move(effects));
}

PatchController vcpnFixed(SynthPath prefix, std::optional<int> color, std::initializer_list<std::span<const PanelItemRecord>> rows,
                          PatchControllerEffects effects = {}) {
  return vcpnPage(std::move(prefix), color, vcpnGrid(rows), std::move(effects));
}

// The Virus TI grew out of the Virus C: where a Virus TI panel holds the same controls, its grid
// is taken as it stands.
const PatchControllerBuilder& vcpnTiGrid(const PatchController& tiPage) { return tiPage.get<PatchController::Patch>()->builders.front(); }

// Its items in one row.
std::vector<PatchControllerPanelItem> vcpnTiItems(const PatchController& tiPage) {
  // Row breaks are lost here but the order stays, row after row. vcpnSlotPage relies on that order
  // when it picks items by position.
  std::vector<PatchControllerPanelItem> out;
  for (const auto& row : vcpnTiGrid(tiPage).get<PatchControllerBuilder::Grid>()->items)
    out.insert(out.end(), row.items.begin(), row.items.end());
  return out;
}

// Slots 1 and 2 carry a second destination, slot 2 a third.
int vcpnSlotDestinationCount(int slot) { return slot == 2 ? 3 : slot == 1 ? 2 : 1; }

// Slots are numbered from zero in the code and from one on screen, so slot 2, the one with three
// destinations, is labelled "Mod 3 Src".
PatchController vcpnSlotPage(int n) {
  // The Virus TI slot: its source, then three pairs of destination and amount.
  const auto tiSlot = vcpnTiItems(VirusTI::modSlotController());
  std::vector<PatchControllerPanelItem> row{PatchControllerPanelItem::select("Mod " + std::to_string(n + 1) + " Src", SynthPath{src})};
  // Item 0, the Virus TI's source, is replaced by the select above, so copying starts at 1 and
  // takes two items per destination: items 1 and 2 for slot 0, 1 to 4 for slot 1, 1 to 6 for slot
  // 2. A Virus TI slot that changed its order or put another control between the pairs would break
  // this.
  row.insert(row.end(), tiSlot.begin() + 1, tiSlot.begin() + 1 + 2 * vcpnSlotDestinationCount(n));
  PatchControllerEffects effects{PatchControllerEffect::patchChange(SynthPath{src}, &VirusTI::modSlotSourceChanges)};
  for (int d = 0; d < 3; ++d) effects.push_back(modDestDims(d));
  // Built from the slot's own number: the page sits under a plain child, whose index says
  // nothing of the slot.
  effects.push_back(PatchControllerEffect::indexChange([n](int) { return modSlotIndexChanges(n); }));
  return vcpnPage({mod, i(n)}, 1, PatchControllerBuilder::grid(std::nullopt, std::nullopt, false, {row}), std::move(effects));
}

// The clock effect is common to the three LFOs. LFO 3 passes false, so its destination is not
// dimmed when it is 0.
PatchControllerEffects vcpnLfoEffects(bool dimsDestination) {
  PatchControllerEffects effects{PatchControllerEffect::patchChange(SynthPath{sp::clock}, &VirusB::hideRateIfPositive)};
  if (dimsDestination) effects.push_back(PatchControllerEffect::patchChange(SynthPath{dest}, &lfoDestDims));
  return effects;
}

}  // namespace

// The shape has no label in its row, because the title is made from the index: 0 gives "Osc 1
// Shape". Wave select and pulse width take turns, so exactly one is visible: at 63 the wave shows,
// at 64 the pulse width. Both changes are sent each time, since showing one again matters as much
// as hiding the other.
const PatchController& oscController() {
  static const PatchController page = PatchController::index(
      {osc}, {shape}, [](int index) { return "Osc " + std::to_string(index + 1) + " Shape"; }, 1, std::nullopt, {vcpnGrid({vcpnOscRow})},
      {PatchControllerEffect::patchChange(SynthPath{shape}, [](int v) {
        return PatchControllerAttrChanges{PatchControllerAttrChange::hideItem(v < vcpnFirstPulseShape, {pw}),
                                          PatchControllerAttrChange::hideItem(v >= vcpnFirstPulseShape, {wave})};
      })});
  return page;
}

// Only the grid comes over from the Virus TI's page, not its effects, so the effect that follows
// the mode has to be attached again here.
const PatchController& osc3Controller() {
  static const PatchController page = vcpnPage({osc, i(2)}, std::nullopt, vcpnTiGrid(VirusTI::osc3Controller()),
                                               {PatchControllerEffect::patchChange(SynthPath{mode}, &VirusTI::osc3ModeChanges)});
  return page;
}

// There is no prefix, so the paths are complete. With the link on, filter 2's cutoff is labelled
// "Offset"; the label is set for both states, so it returns to "Cutoff" when the link goes off.
const PatchController& filter2Controller() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt, {vcpnTiGrid(VirusTI::filter2Controller())},
      {PatchControllerEffect::patchChange(SynthPath{filter, cutoff, sp::link}, [](int v) {
        return PatchControllerAttrChanges{PatchControllerAttrChange::setCtrlLabel({filter, i(1), cutoff}, v != 0 ? "Offset" : "Cutoff")};
      })});
  return page;
}

const PatchController& filterKeyController() {
  static const PatchController page = PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {vcpnGrid({vcpnFilterKeyRow})});
  return page;
}

// Returns a new page per call, since the prefix differs; the caller keeps the copy.
PatchController envController(const SynthPath& prefix) { return vcpnFixed(prefix, std::nullopt, {vcpnEnvRow}); }

// Watches the source and destination d together, because a change of either can alter the outcome.
// There are three: source 0 hides the pair, a source with destination 0 dims it, and with both set
// it shows normally. A value that is missing counts as 0. The paths are captured by value, as the
// effect outlives this call.
PatchControllerEffect modDestDims(int d) {
  const SynthPath destination{dest, i(d)}, amount{amt, i(d)};
  // A destination of 0 leaves its amount nothing to do: both dimmed, still at hand. Without a
  // source the pair stays hidden with the rest of the slot; a plain dim would show it again.
  return PatchControllerEffect::patchChange(std::vector<SynthPath>{{src}, destination}, [destination, amount](const SynthPathInts& values) {
    if (values[SynthPath{src}].value_or(0) == 0)
      return PatchControllerAttrChanges{PatchControllerAttrChange::hideItem(true, destination),
                                        PatchControllerAttrChange::hideItem(true, amount)};
    const bool off = values[destination].value_or(0) == 0;
    return PatchControllerAttrChanges{PatchControllerAttrChange::dimItem(off, destination),
                                      PatchControllerAttrChange::dimItem(off, amount)};
  });
}

// Slot 0 has one pair, so the pairs 1 and 2 are hidden with four changes. Slot 2 has three, so the
// loop does not run and the result is empty.
PatchControllerAttrChanges modSlotIndexChanges(int slot) {
  // Only hides what the slot lacks: showing the pairs it has would undo the source's hiding of
  // a slot without a source.
  PatchControllerAttrChanges out;
  for (int d = vcpnSlotDestinationCount(slot); d < 3; ++d) {
    out.push_back(PatchControllerAttrChange::hideItem(true, {dest, i(d)}));
    out.push_back(PatchControllerAttrChange::hideItem(true, {amt, i(d)}));
  }
  return out;
}

// The six pages are built together on the first call, and each keeps its own slot number. An n
// outside 0 to 5 throws std::out_of_range from at; a negative one does too, as the cast makes it a
// huge index.
const PatchController& modSlotController(int n) {
  static const std::vector<PatchController> pages = [] {
    std::vector<PatchController> out;
    for (int k = 0; k < vcpnSlotCount; ++k) out.push_back(vcpnSlotPage(k));
    return out;
  }();
  return pages.at(static_cast<std::size_t>(n));
}

// The strip and lfo1Controller show the same parameters under {lfo, i(0)}, so on the effects page
// some of them appear twice.
const PatchController& lfoStrip1() {
  static const PatchController page = vcpnFixed({lfo, i(0)}, std::nullopt, {vcpnStrip1Row});
  return page;
}

const PatchController& lfoStrip2() {
  static const PatchController page = vcpnFixed({lfo, i(1)}, std::nullopt, {vcpnStrip2Row});
  return page;
}

// Dims the destination select along with its amount, and lifts the dimming from both as soon as
// the destination is not 0.
PatchControllerAttrChanges lfoDestDims(int destination) {
  const bool off = destination == 0;
  return {PatchControllerAttrChange::dimItem(off, {dest}), PatchControllerAttrChange::dimItem(off, {dest, amt})};
}

const PatchController& lfo1Controller() {
  static const PatchController page = vcpnPage({lfo, i(0)}, std::nullopt, vcpnTiGrid(VirusTI::lfo1Controller()), vcpnLfoEffects(true));
  return page;
}

const PatchController& lfo2Controller() {
  static const PatchController page = vcpnPage({lfo, i(1)}, std::nullopt, vcpnTiGrid(VirusTI::lfo2Controller()), vcpnLfoEffects(true));
  return page;
}

// LFO 3's controls are put in a single row, unlike those of LFOs 1 and 2, which keep the rows of
// the Virus TI's grid.
const PatchController& lfo3Controller() {
  static const PatchController page = vcpnPage(
      {lfo, i(2)}, std::nullopt, PatchControllerBuilder::grid(std::nullopt, std::nullopt, false, {vcpnTiItems(VirusTI::lfo3Controller())}),
      vcpnLfoEffects(false));
  return page;
}

const PatchController& arpController() {
  static const PatchController page = vcpnFixed(
      {arp}, std::nullopt, {vcpnArpRow1, vcpnArpRow2}, {PatchControllerEffect::patchChange(SynthPath{mode}, [](int v) {
        PatchControllerAttrChanges out;
        // The list names the six controls other than the mode itself, which has to stay visible to
        // switch the arpeggiator on again. Any mode but 0 sends the same changes with false and
        // brings them back. A control added to the two rows needs its path here too, or it would
        // stay visible at mode 0.
        for (const SynthPath& path : std::vector<SynthPath>{{range}, {pattern}, {sp::clock}, {note, length}, {swing}, {hold}})
          out.push_back(PatchControllerAttrChange::hideItem(v == 0, path));
        return out;
      })});
  return page;
}

}  // namespace Access::VirusC
