// The performance editor of the JV/XP models: a switch over the Common page and two rows of
// eight part columns, beside the performance-wide settings. One description serves all seven
// models; the flags hide what a model lacks, the part configuration names the patches.

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/JV1080/JV1080.h"
#include "Velkor/JV1080/JV1080Pages.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/PatchChange.h"

namespace Velkor::JV1080 {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Effect = PatchControllerEffect;
using Effects = PatchControllerEffects;
using AttrChange = PatchControllerAttrChange;
using ConfigParam = PatchControllerConfigParam;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;

constexpr int partCount = 16;
// Two pages of eight cover the sixteen parts. Another count needs matching switcher labels and
// page map entries in jv1080PerfController.
constexpr int columnsPerPage = 8;
// The tenth part plays the performance's rhythm set.
constexpr int rhythmPart = 9;
constexpr int totalVoices = 64;
// Internal patch groups are stored as group type 0 and shown 100 below their id, so they never
// meet a board's id among the group choices.
constexpr int internalOffset = 100;
constexpr int userGroup = 1;

const std::vector<Opt> rowOpts{Opt::alignAllTop, Opt::alignAllBottom};
const std::vector<Opt> colOpts{Opt::alignAllLeading};

// These paths are relative to one part and serve twice, as a parameter's path and as the id of a
// control. The two values can differ: under groupPath the parameter may hold type 0 while the
// control shows -99.
const SynthPath groupPath{patch, group};
const SynthPath groupIdPath{patch, group, id};
const SynthPath numberPath{patch, number};
const SynthPath assignPath{out, assign};
const SynthPath selectPath{out, sp::select};

constexpr PanelItemRecord chorusRow[] = {
    {.label = "Chorus", .path = {level}},
    {.label = "Rate", .path = {rate}},
    {.label = "Depth", .path = {depth}},
    {.label = "Pre-Delay", .path = {predelay}},
    {.label = "Feedback", .path = {feedback}},
    {.kind = Kind::switsch, .label = "Output", .path = {out, assign}},
};
constexpr PanelItemRecord reverbRow[] = {
    {.kind = Kind::select, .label = "Reverb", .path = {type}},
    {.label = "Level", .path = {level}},
    {.label = "Time", .path = {sp::time}},
    {.kind = Kind::select, .label = "HF Damp", .path = {hfdamp}},
    {.label = "Feedback", .path = {feedback}},
};

// A select with an id and no path is not tied to a parameter here; the effects in
// jv1080PerfPartController set its options and carry its value both ways.
constexpr PanelItemRecord partRow1[] = {
    {.kind = Kind::label, .label = "Part", .id = {part}, .width = 1, .align = ZVTextAlignment::center, .size = 13, .bold = true},
    {.kind = Kind::select, .label = "Patch Group", .id = {patch, group}},
};
constexpr PanelItemRecord partRow2[] = {{.kind = Kind::select, .label = "Patch", .id = {patch, number}}};
constexpr PanelItemRecord partRow3[] = {{.label = "Level", .path = {level}}, {.label = "Pan", .path = {pan}}};
constexpr PanelItemRecord partRow4[] = {{.label = "Tune", .path = {coarse}}, {.label = "Fine", .path = {fine}}};
constexpr PanelItemRecord partRow5[] = {
    {.kind = Kind::select, .label = "Out Assign", .id = {out, assign}},
    {.label = "Out Level", .path = {out, level}},
};
constexpr PanelItemRecord partRow6[] = {{.label = "Chorus", .path = {chorus}}, {.label = "Reverb", .path = {reverb}}};
constexpr PanelItemRecord partRow7[] = {
    {.kind = Kind::checkbox, .label = "Pgm Change", .path = {rcv, pgmChange}},
    {.kind = Kind::checkbox, .label = "Volume", .path = {rcv, volume}},
};
constexpr PanelItemRecord partRow8[] = {{.kind = Kind::checkbox, .label = "Hold", .path = {rcv, hold}}};
constexpr std::span<const PanelItemRecord> partRows[] = {partRow1, partRow2, partRow3, partRow4, partRow5, partRow6, partRow7, partRow8};

// The choices of a part's output where it can go to any of the three effect processors, and
// the (assign, select) pair each one stores.
const std::vector<std::string> outChoices{"Mix", "EFX A", "EFX B", "EFX C", "Dir 1", "Dir 2", "Patch A", "Patch B", "Patch C"};
struct OutPair {
  int assign;
  int select;
};
// Indexed by position in outChoices: choice 3, "EFX C", stores {1, 2} and choice 5, "Dir 2",
// stores {3, 0}. The entry count has to equal firstPatchOut, because jv1080PartOutChange looks up
// each choice below that here and computes the rest.
constexpr std::array<OutPair, 6> outPairs{{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {3, 0}}};
constexpr int firstPatchOut = 6;

std::string partNumber(int n) { return std::to_string(n + 1); }

/// One row of 16 items on [i(n)] + `path`, the first labelled `first`, the others by number.
std::vector<Item> partsRow(Item (*make)(Item::OptLabel, Item::OptPath, Item::OptPath, Item::OptWidth), const std::string& first,
                           const SynthPath& path) {
  std::vector<Item> out;
  for (int n = 0; n < partCount; ++n) out.push_back(make(n == 0 ? first : partNumber(n), SynthPath{i(n)} + path, std::nullopt, std::nullopt));
  return out;
}

// Wraps Item::knob so that partsRow can take it through a function pointer: a call through a
// pointer has to pass all four arguments, whereas direct calls may leave the later ones out.
Item knobItem(Item::OptLabel l, Item::OptPath p, Item::OptPath d, Item::OptWidth w) { return Item::knob(std::move(l), std::move(p), std::move(d), w); }
Item checkboxItem(Item::OptLabel l, Item::OptPath p, Item::OptPath d, Item::OptWidth w) {
  return Item::checkbox(std::move(l), std::move(p), std::move(d), w);
}

std::optional<int> controlValue(const PatchControllerControls& controls, const SynthPath& path) {
  const auto it = controls.find(path);
  if (it == controls.end()) return std::nullopt;
  return it->second;
}

PatchController fxHolder() {
  // The performance's own effect: the voice page's panel under [common].
  return PatchController::patch(PatchControllerPrefix::fixed({common}), std::nullopt, std::nullopt,
                                {Builder::child(jvFxController(), "p", std::nullopt, false)}, {},
                                {Constraint::simpleGrid({{{"p", 1}}})});
}

}  // namespace

// Reads all sources at once because no single one decides: 3, 0 and 5 leave the panel lit, 3, 1
// and 5 dim it. The change is returned with the flag false as well as true, so the panel lights up
// again when a source goes back to 0. With no values at all, all_of yields true.
PatchControllerAttrChanges jv1080FxDimChanges(const SynthPathInts& sources) {
  // Only while every source names a part does no source use the performance's own effect.
  const auto values = sources.values();
  const bool allParts = std::all_of(values.begin(), values.end(), [](int v) { return v > 0; });
  return {AttrChange::dimPanel(allParts, std::string("fx"))};
}

// Folds the stored pair into one menu choice: type 0 with id 3 gives 3 - 100 = -97, type 2 with id
// 3 gives plain 3. Nothing changes until both values are known. What is set is the control's
// value, not the group type.
PatchControllerAttrChanges jv1080PatchGroupValue(const SynthPathInts& values) {
  const auto type = values[groupPath];
  const auto groupId = values[groupIdPath];
  if (!type || !groupId) return {};
  return {AttrChange::setValue(groupPath, *type == 0 ? *groupId - internalOffset : *groupId)};
}

// The inverse of jv1080PatchGroupValue: -97 becomes type 0 with id 3, and 3 becomes type 2 with id
// 3. Both go out as one change, because either alone would name a different group.
std::optional<PatchChange> jv1080PatchGroupChange(const PatchControllerControls& controls) {
  const int choice = controlValue(controls, groupPath).value_or(0);
  // Every choice at 0 or above is an expansion board, stored as group type 2.
  if (choice < 0) return PatchChange::paramsChange(SynthPathInts{{groupPath, 0}, {groupIdPath, choice + internalOffset}});
  return PatchChange::paramsChange(SynthPathInts{{groupPath, 2}, {groupIdPath, choice}});
}

// Decides which names the number select offers. The type is tested before the id because ids
// repeat between types: id 1 is the user group only under type 0. For known boards, the user group
// and presets alike, the rhythm part gets rhythm set names and the other parts get patch names.
PatchControllerConfigParam jv1080PartPatchParam(const SynthPathInts& values, const PatchControllerState& state, const PerfPartConfig& config) {
  const auto type = values[groupPath];
  const auto groupId = values[groupIdPath];
  // Not known yet: the empty path names no parameter, so the select keeps what it offers.
  if (!type || !groupId) return ConfigParam::fullPath({});
  const bool rhythms = state.index == rhythmPart;
  if (*type != 0) {
    const auto& boards = SRJVBoard::boards();
    const auto board = boards.find(*groupId);
    // A board id that SRJVBoard does not list falls back to the configured number list, the same
    // one for the rhythm part as for the others.
    if (board == boards.end()) return ConfigParam::span(ParmSpan::options(*config.patchNumberOptions));
    return ConfigParam::span(ParmSpan::options(rhythms ? board->second.rhythmOptions() : board->second.patchOptions()));
  }
  if (*groupId == userGroup) return ConfigParam::fullPath(rhythms ? SynthPath{rhythm, name} : SynthPath{patch, name});
  // Both tables are keyed by the group id as stored, without the offset of 100. They are
  // dereferenced unchecked, so the config must have them set. An id without a table leaves the
  // select empty.
  const auto& presets = rhythms ? *config.rhythmPresets : *config.voicePresets;
  const auto found = presets.find(*groupId);
  return ConfigParam::span(ParmSpan::options(found == presets.end() ? OptionMap{} : found->second));
}

// Folds assign and select into a position in outChoices: {1, 2} gives 3, "EFX C"; {3, 0} gives 5,
// "Dir 2"; {4, 1} gives 7, "Patch B". Assign 0 is "Mix" whatever select holds.
PatchControllerAttrChanges jv1080PartOutValue(const SynthPathInts& values) {
  const auto a = values[assignPath];
  const auto s = values[selectPath];
  if (!a || !s) return {};
  int v = 0;
  if (*a == 1) v = 1 + *s;
  else if (*a == 2 || *a == 3) v = *a + 2;
  else if (*a >= 4) v = firstPatchOut + *s;
  return {AttrChange::setValue(assignPath, v)};
}

// The inverse of jv1080PartOutValue. Select is written even where it has no meaning, so going from
// "EFX C" to "Dir 1" stores {2, 0} and leaves no old select behind. A missing or negative choice
// stores {0, 0}, "Mix".
std::optional<PatchChange> jv1080PartOutChange(const PatchControllerControls& controls) {
  OutPair pair{0, 0};
  if (const auto v = controlValue(controls, assignPath)) {
    if (*v >= firstPatchOut) pair = {4, *v - firstPatchOut};
    else if (*v >= 0) pair = outPairs[static_cast<std::size_t>(*v)];
  }
  return PatchChange::paramsChange(SynthPathInts{{assignPath, pair.assign}, {selectPath, pair.select}});
}

// The knobs, parameter paths and control ids are built in step, so the nth entry of each belongs
// to part n; the voice reserve effect pairs them by that order.
PatchController jv1080VoiceReserveController() {
  std::vector<Item> knobs;
  std::vector<SynthPath> paths, ctrls;
  for (int n = 0; n < partCount; ++n) {
    const SynthPath ctrl{i(n), voice, reserve};
    // The parameter path is nullopt because the knob has no link of its own: the voice reserve
    // effect, which is given the total of 64, connects it to its parameter.
    knobs.push_back(Item::knob(n == 0 ? std::string("Voice Resrv") : partNumber(n), std::nullopt, ctrl));
    paths.push_back(SynthPath{common, part} + ctrl);
    ctrls.push_back(ctrl);
  }
  return PatchController::patch(PatchControllerPrefix::fixed({common, part}), 1, std::nullopt, {Builder::grid(std::nullopt, std::nullopt, false, {knobs})},
                                Effects::voiceReserve(std::move(paths), totalVoices, std::move(ctrls)));
}

// The builder ids, such as "fx" and "range", are also the names that the effects dim and the
// layout places, so a renamed panel has to change in all three.
PatchController jv1080PerfCommonController(bool threeFX) {
  PatchControllerBuilders builders{
      Builder::child(fxHolder(), "fx", std::nullopt, false),
      Builder::child(jv1080VoiceReserveController(), "reserve", std::nullopt, false),
      Builder::panel("chorus", {common, chorus}, 1, false, {PanelItemRecord::items(chorusRow)}),
      Builder::panel("reverb", {common, reverb}, 1, false, {PanelItemRecord::items(reverbRow)}),
      Builder::panel("range", {part}, 1, false, {partsRow(&knobItem, "Key Lo", {key, range, lo}), partsRow(&knobItem, "Key Hi", {key, range, hi})}),
      Builder::panel("midi", {part}, 1, false, {partsRow(&knobItem, "Midi Ch", {channel}), partsRow(&checkboxItem, "Midi Rcv", {midi, rcv})}),
  };
  PatchControllerEffects effects{Effect::dimsOn(SynthPath{common, key, range}, std::string("range"))};
  // Three sources have to be read together, since one of them at 0 is enough to keep the panel
  // lit. With a single source the same test, above 0, needs just that one parameter.
  if (threeFX) {
    effects.push_back(Effect::patchChange(std::vector<SynthPath>{{common, fx, src}, {common, fx, i(1), src}, {common, fx, i(2), src}},
                                          Effect::TreeFn(&jv1080FxDimChanges)));
  } else {
    effects.push_back(Effect::dimsOn(SynthPath{common, fx, src}, std::string("fx"), std::nullopt, [](int v) { return v > 0; }));
  }
  // The column names the first panel of each row. Reverb has no entry there and takes its height
  // from chorus, because rowOpts aligns the tops and bottoms within a row.
  PatchController::Layout layout{
      Constraint::row({{"fx", 1}}, rowOpts),
      Constraint::row({{"chorus", 1}, {"reverb", 1}}, rowOpts),
      Constraint::row({{"reserve", 1}}, rowOpts),
      Constraint::row({{"range", 1}}, rowOpts),
      Constraint::row({{"midi", 1}}, rowOpts),
      Constraint::col({{"fx", 2}, {"chorus", 1}, {"reserve", 1}, {"range", 2}, {"midi", 2}}, colOpts),
  };
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), std::move(effects), std::move(layout));
}

// One description serves all sixteen part columns; the index supplies the part. The group select
// needs three effects: one sets its options, one turns parameters into a choice and one turns the
// choice back into parameters.
PatchController jv1080PerfPartController(const PerfPartConfig& config) {
  PatchControllerEffects effects{
      Effect::setup({AttrChange::configCtrl(groupPath, ConfigParam::span(ParmSpan::options(*config.patchGroupOptions)))}),
      Effect::patchChange(std::vector<SynthPath>{groupPath, groupIdPath}, Effect::TreeFn(&jv1080PatchGroupValue)),
      Effect::controlChange(groupPath, Effect::PatchChangeFn([](const PatchControllerState&, const PatchControllerControls& controls) {
                              return jv1080PatchGroupChange(controls);
                            })),
      Effect::basicPatchChange(numberPath),
      Effect::basicControlChange(numberPath),
  };
  // The names on offer depend on two other parameters, so they are chosen again from group type
  // and id. The lambda copies config, since it runs after this function has returned, when the
  // reference may no longer be valid.
  effects = std::move(effects) << Effects::patchSelector(
                numberPath, std::vector<SynthPath>{groupPath, groupIdPath},
                [config](const SynthPathInts& values, const PatchControllerState& state, const PatchControllerControls&) {
                  return jv1080PartPatchParam(values, state, config);
                });
  // Here one menu choice stands for two parameters. A direct link would store the menu position as
  // assign, so "Dir 1" would write 4 where 2 is meant. Otherwise assign alone holds the output and
  // the control is tied straight to it.
  if (config.multiFxOutAssign) {
    effects.push_back(Effect::setup({AttrChange::configCtrl(assignPath, ConfigParam::span(ParmSpan::opts(outChoices)))}));
    effects.push_back(Effect::patchChange(std::vector<SynthPath>{assignPath, selectPath}, Effect::TreeFn(&jv1080PartOutValue)));
    effects.push_back(Effect::controlChange(assignPath, Effect::PatchChangeFn([](const PatchControllerState&, const PatchControllerControls& controls) {
                                              return jv1080PartOutChange(controls);
                                            })));
  } else {
    effects = std::move(effects) << Effects::ctrlBlocks(assignPath);
  }
  return PatchController::index({part}, {part}, &partNumber, 1, std::nullopt, {Builder::gridRecords(partRows)}, std::move(effects));
}

// The switcher and the tempo row stay in place while the page below them changes. keyModeShown and
// threeFX act on the common settings; the parts' output menu follows config.multiFxOutAssign
// instead.
PatchController jv1080PerfController(bool keyModeShown, bool threeFX, const PerfPartConfig& config) {
  std::vector<Item> tempoRow{
      Item::knob("Tempo", SynthPath{tempo}),
      Item::checkbox("Key Range", SynthPath{key, range}),
      Item::switsch("Key Mode", SynthPath{key, mode}),
      Item::switsch("Clock Src", SynthPath{sp::clock, src}),
      Item::select(threeFX ? "FX A Src" : "FX Src", SynthPath{fx, src}),
      Item::select("FX B Src", SynthPath{fx, i(1), src}),
      Item::select("FX C Src", SynthPath{fx, i(2), src}),
  };
  // Hidden rather than left out: every model's panel keeps the same places.
  PatchControllerAttrChanges hidden;
  // One flag covers both items. They are addressed as in tempoRow, without the common step that
  // the panel adds.
  if (!keyModeShown) {
    hidden.push_back(AttrChange::dimItem(true, {key, mode}, 0.0));
    hidden.push_back(AttrChange::dimItem(true, {sp::clock, src}, 0.0));
  }
  if (!threeFX) {
    hidden.push_back(AttrChange::dimItem(true, {fx, i(1), src}, 0.0));
    hidden.push_back(AttrChange::dimItem(true, {fx, i(2), src}, 0.0));
  }
  // The labels follow the order of the page map below: the first opens [common], the other two
  // open [part, 0] and [part, 1].
  PatchControllerBuilders builders{
      Builder::switcher(std::nullopt, {"Common", "Parts 1\u20138", "Parts 9\u201316"}, std::nullopt, 1),
      Builder::panel("tempo", {common}, 1, false, {tempoRow}),
  };
  PatchController::Layout layout{
      Constraint::row({{"switch", 8}, {"tempo", 8}}, rowOpts),
      Constraint::row({{"page", 1}}, rowOpts),
      Constraint::col({{"switch", 1}, {"page", 8}}, colOpts),
  };
  // The single controller under [part] serves both part pages. Page and column give the part's
  // index: page 1, column 1 is 8 + 1 = 9, the rhythm part, shown as "10".
  SynthPathMap<PatchController> pages{
      {{common}, jv1080PerfCommonController(threeFX)},
      {{part}, PatchController::oneRow(std::nullopt, columnsPerPage, jv1080PerfPartController(config),
                                       [](int page, int column) { return page * columnsPerPage + column; })},
  };
  return PatchController::paged(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {Effect::setup(std::move(hidden))},
                                std::move(layout),
                                PatchControllerPageSetup::map({{common}, {part, i(0)}, {part, i(1)}}, std::move(pages)));
}

}  // namespace Velkor::JV1080
