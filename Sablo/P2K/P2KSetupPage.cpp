// The setup page, built for one model: "Main" with the master, MIDI, controller and effect
// settings, then one page per eight MIDI channels, a row per part. How many channel pages there
// are, what the channels are called and whether the output format shows follow the model.

#include <string>
#include <vector>

#include "Sablo/P2K/P2K.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerConstraint.h"

// The records live outside the page namespace, whose function names (common, part) would hide
// the path words.
namespace Sablo::P2K::Setup {

using namespace zv;
using namespace zv::sp;

namespace {

using SetupKind = PanelItemRecord::Kind;

// Every control of the page starts here as plain constexpr data; setupRows later turns the records
// into panel items. The path must be one that parms() defines, as it ties the control to its
// setting. In a part's row it is relative to the part.
constexpr PanelItemRecord setupPageItem(SetupKind kind, std::string_view label, PathRecord path) {
  PanelItemRecord r;
  r.kind = kind;
  r.label = label;
  r.path = path;
  return r;
}
constexpr PanelItemRecord setupKnob(std::string_view label, PathRecord path) { return setupPageItem(SetupKind::knob, label, path); }
constexpr PanelItemRecord setupSelect(std::string_view label, PathRecord path) { return setupPageItem(SetupKind::select, label, path); }
constexpr PanelItemRecord setupSwitch(std::string_view label, PathRecord path) { return setupPageItem(SetupKind::switsch, label, path); }
constexpr PanelItemRecord setupCheck(std::string_view label, PathRecord path) { return setupPageItem(SetupKind::checkbox, label, path); }

// clang-format off
constexpr PanelItemRecord setupMasterRow0[] = {
    setupKnob("Tempo", {tempo}), setupKnob("Transpose", {transpose}), setupKnob("Tune", {tune}), setupKnob("Bend Range", {bend}),
    setupSelect("Velocity Curve", {velo, curve}), setupSwitch("Output Format", {out, form})};
// Every setting in this row runs from 0 to 1, hence the checkboxes.
constexpr PanelItemRecord setupMasterRow1[] = {
    setupCheck("FX Bypass", {fx, off}), setupCheck("Knob Quick Edit", {knob, edit}), setupCheck("Deep Edit", {edit, ext}),
    setupCheck("Edit All Layers", {edit, layer})};
// The MIDI channel's choices are replaced by commonEffect with those of the model, so its record's
// 32 entries aren't what the user sees on a smaller one.
constexpr PanelItemRecord setupMidiRow0[] = {
    setupSwitch("MIDI Mode", {midi, mode}), setupCheck("Mode Change", {midi, mode, change}), setupKnob("MIDI Channel", {channel}),
    setupKnob("Device ID", {deviceId}), setupKnob("SysEx Delay", {sp::sysex, delay}), setupCheck("Knob Out", {knob, out})};
// The two channel controls also get their choices from commonEffect. The footswitches count from 1
// in their labels and from 0 in their paths.
constexpr PanelItemRecord setupMidiRow1[] = {
    setupSelect("FX Control Chan", {fx, channel}), setupKnob("Tempo Control Chan", {tempo, channel}),
    setupSelect("Tempo Ctrl Up", {tempo, up}), setupSelect("Tempo Ctrl Down", {tempo, down}),
    setupKnob("Footswitch 1", {foot, i(0)}), setupKnob("Footswitch 2", {foot, i(1)}), setupKnob("Footswitch 3", {foot, i(2)})};
// Letters stand for indices from 0: "Ctrl A" is {ctrl, 0}, parameter 391, and "Ctrl F" is {ctrl,
// 5}, parameter 396.
constexpr PanelItemRecord setupCtrlRow0[] = {
    setupKnob("Ctrl A", {ctrl, i(0)}), setupKnob("Ctrl B", {ctrl, i(1)}), setupKnob("Ctrl C", {ctrl, i(2)}),
    setupKnob("Ctrl D", {ctrl, i(3)}), setupKnob("Ctrl E", {ctrl, i(4)}), setupKnob("Ctrl F", {ctrl, i(5)})};
constexpr PanelItemRecord setupCtrlRow1[] = {
    setupKnob("Ctrl G", {ctrl, i(6)}), setupKnob("Ctrl H", {ctrl, i(7)}), setupKnob("Ctrl I", {ctrl, i(8)}),
    setupKnob("Ctrl J", {ctrl, i(9)}), setupKnob("Ctrl K", {ctrl, i(10)}), setupKnob("Ctrl L", {ctrl, i(11)})};
// "Send 1" to "Send 4" are mix 0 to 3 of effect 0.
constexpr PanelItemRecord setupFxARow[] = {
    setupSelect("FX A", {fx, i(0), type}), setupKnob("Decay", {fx, i(0), decay}), setupKnob("HF Damp", {fx, i(0), hfdamp}),
    setupKnob("B to A", {fx, i(0), send}), setupKnob("Send 1", {fx, i(0), mix, i(0)}), setupKnob("Send 2", {fx, i(0), mix, i(1)}),
    setupKnob("Send 3", {fx, i(0), mix, i(2)}), setupKnob("Send 4", {fx, i(0), mix, i(3)})};
// The same layout for effect 1, with its own middle controls: feedback, LFO rate and delay in
// place of decay, damping and the send to the other effect.
constexpr PanelItemRecord setupFxBRow[] = {
    setupSelect("FX B", {fx, i(1), type}), setupKnob("Feedback", {fx, i(1), feedback}), setupKnob("LFO Rate", {fx, i(1), lfo, freq}),
    setupKnob("Delay", {fx, i(1), delay}), setupKnob("Send 1", {fx, i(1), mix, i(0)}), setupKnob("Send 2", {fx, i(1), mix, i(1)}),
    setupKnob("Send 3", {fx, i(1), mix, i(2)}), setupKnob("Send 4", {fx, i(1), mix, i(3)})};
// The part's bank mode has no control here.
constexpr PanelItemRecord setupPartRow[] = {
    setupCheck("Enable", {on}), setupSelect("Preset", {preset}), setupSelect("← ROM", {preset, bank}),
    setupKnob("Volume", {volume}), setupKnob("Pan", {pan}), setupSwitch("Mix Output", {mix}), setupSwitch("Arp", {arp}),
    setupCheck("Rcv Pgm Change", {pgmChange, on})};
// clang-format on

using SetupRows = std::vector<std::vector<PatchControllerPanelItem>>;
// Takes views of the constant arrays above, so rows of different lengths can stand in one list.
// The items are made here, and the result keeps no view of the list.
SetupRows setupRows(std::initializer_list<std::span<const PanelItemRecord>> rows) {
  SetupRows out;
  for (const auto row : rows) out.push_back(PanelItemRecord::items(row));
  return out;
}

// The id is the name by which the grid in common() places the panel, so the two have to be changed
// together.
PatchControllerBuilder setupPanel(std::string id, int color, std::initializer_list<std::span<const PanelItemRecord>> rows) {
  return PatchControllerBuilder::panel(std::move(id), {}, color, false, setupRows(rows));
}

// True when the page is set up, moves to another prefix or gets a new patch. Edits of single
// values give false, which spares the controls from being configured again at each turn of a knob.
bool setupPageRenews(const PatchControllerState::Event& event) {
  using Event = PatchControllerState::Event;
  return event.is<Event::Initialize>() || event.is<Event::PrefixChange>() || event.is<Event::PatchReplace>();
}

}  // namespace

namespace Controller {

// Names the first and last channel of a page. With eight parts per page, page 1 is "Chan 9–16" on
// a model with one port and "Chan 9A–16A" on one with two, where page 2 is "Chan 1B–8B".
std::string pageLabel(const Model& model, int page) {
  const bool twoPorts = model.has32Channels();
  return "Chan " + channelName(partsPerPage * page, twoPorts) + "–" + channelName(partsPerPage * page + partsPerPage - 1, twoPorts);
}

// The part's index arrives only when it changes, so the label is made then: index 8 gives "9
// Preset", or "9A Preset" with two ports. Only the flag is captured, not the model.
PatchControllerEffect presetLabelEffect(const Model& model) {
  const bool twoPorts = model.has32Channels();
  return PatchControllerEffect::indexChange([twoPorts](int n) {
    return PatchControllerAttrChanges{PatchControllerAttrChange::setCtrlLabel({preset}, channelName(n, twoPorts) + " Preset")};
  });
}

// The option maps are made once, when the page is built, and copied into the effect, which may
// then run after the model reference is gone.
PatchControllerEffect commonEffect(const Model& model) {
  const OptionMap channels = channelOptions(model);
  OptionMap fxChannels = channels;
  // Adds the choice that only the effects' channel has; the MIDI and tempo channels keep the plain
  // map.
  fxChannels.emplace(-1, "Master FX");
  const bool digitalOut = model.digitalOut;
  return PatchControllerEffect::change(
      [channels, fxChannels, digitalOut](const PatchControllerState& state, const PatchControllerControls&) -> PatchControllerAttrChanges {
        // An empty list of changes leaves the controls as they are.
        if (!setupPageRenews(state.event)) return {};
        const auto span = [](const OptionMap& options) { return PatchControllerConfigParam::span(ParmSpan::options(options)); };
        return {
            PatchControllerAttrChange::configCtrl({channel}, span(channels)),
            PatchControllerAttrChange::configCtrl({fx, channel}, span(fxChannels)),
            PatchControllerAttrChange::configCtrl({tempo, channel}, span(channels)),
            PatchControllerAttrChange::hideItem(!digitalOut, {out, form}),
        };
      });
}

// One row for one part, built without knowing which. The index prefix supplies the part, so
// {volume} here means that part's volume. The effects dim the row by its enable switch, name the
// preset after its channel, and tie the preset's names to the ROM chosen beside it.
PatchController part(const Model& model) {
  return PatchController::patch(PatchControllerPrefix::index({sp::part}), std::nullopt, std::nullopt,
                                {PatchControllerBuilder::grid(std::nullopt, std::nullopt, false, setupRows({setupPartRow}))},
                                {
                                    PatchControllerEffect::dimsOn(SynthPath{on}),
                                    presetLabelEffect(model),
                                    presetNameOptionsEffect({preset}, {preset, bank}, false),
                                });
}

// Eight copies of the part row, one below the other. A copy's part is worked out from the page and
// its place on it: copy 3 on page 2 is part 8 * 2 + 3 = 19.
PatchController parts(const Model& model) {
  std::vector<std::vector<LayoutKeyWeight>> rows;
  // The ids "ch0" to "ch7" have to match the "ch" prefix given to the children below, as the grid
  // finds the rows by them.
  for (int j = 0; j < partsPerPage; ++j) rows.push_back({{"ch" + std::to_string(j), 1}});
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt,
                                {PatchControllerBuilder::children(partsPerPage, "ch", 1, false, part(model),
                                                                  [](int page, int j) { return partsPerPage * page + j; })},
                                {}, {PatchControllerConstraint::simpleGrid(rows)});
}

// The grid's weights follow the panels' rows: master, midi and ctrl have two rows of controls and
// weight 2, and the effect panels one row and weight 1. A panel that gains a row needs its weight
// raised too.
PatchController common(const Model& model) {
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt,
                                {
                                    setupPanel("master", 1, {setupMasterRow0, setupMasterRow1}),
                                    setupPanel("midi", 1, {setupMidiRow0, setupMidiRow1}),
                                    setupPanel("ctrl", 2, {setupCtrlRow0, setupCtrlRow1}),
                                    setupPanel("fxa", 4, {setupFxARow}),
                                    setupPanel("fxb", 4, {setupFxBRow}),
                                },
                                {commonEffect(model)},
                                {PatchControllerConstraint::grid({
                                    {{{"master", 1}}, 2},
                                    {{{"midi", 1}}, 2},
                                    {{{"ctrl", 1}}, 2},
                                    {{{"fxa", 1}}, 1},
                                    {{{"fxb", 1}}, 1},
                                })});
}

// Joins the settings page and the channel pages under one switcher. Both kinds of page are given
// as builders for a key's beginning, so a single parts() controller serves all channel pages.
PatchController controller(const Model& model) {
  // 16 channels give two pages and 32 give four. The division drops a remainder, so the count has
  // to be a multiple of partsPerPage for every channel to have a row.
  const int pageCount = model.channelCount / partsPerPage;
  std::vector<std::string> buttons{"Main"};
  std::vector<SynthPath> keys{{sp::common}};
  // Buttons and keys grow together and must stay in step: button 0 is "Main" with the common key,
  // and button k + 1 belongs to {part, k}.
  for (int k = 0; k < pageCount; ++k) {
    buttons.push_back(pageLabel(model, k));
    keys.push_back({sp::part, i(k)});
  }
  return PatchController::paged(
      std::nullopt, std::nullopt, std::nullopt, {PatchControllerBuilder::switcher(std::nullopt, std::move(buttons), std::nullopt, 1)}, {},
      {PatchControllerConstraint::grid({{{{"switch", 1}}, 1}, {{{"page", 1}}, 8}})},
      PatchControllerPageSetup::map(std::move(keys), {{{sp::common}, common(model)}, {{sp::part}, parts(model)}}));
}

}  // namespace Controller

}  // namespace Sablo::P2K::Setup
