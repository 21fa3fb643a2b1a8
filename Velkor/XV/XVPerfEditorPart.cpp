// One part of an XV performance: whether and what it plays, its tuning, envelope, sends and key
// range, its receive switches and scale tunings. The part's sound is stored as bank select MSB,
// LSB and program number; the page shows them as type, group and program and turns each choice
// back into those three numbers.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/XV/XVPerf.h"
#include "Velkor/XV/XVPerfEditor.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SysexTruss.h"

namespace Velkor::XV {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Effect = PatchControllerEffect;
using Effects = PatchControllerEffects;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;
using ConfigParam = PatchControllerConfigParam;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;

// Translates between the three stored bytes that select a part's sound and the type, group and
// program on the page, and builds the panels around them. A change in the patch runs through
// typeValue, groupValue and programValue to set the controls; a user's choice runs back through
// typeChange, groupChange and programChange as a parameter change. The paths here name both the
// stored parameter and the control on screen, whose values differ: where MSB 86 is stored, the
// Type control holds 1. xvPerfPartController joins the core page to the receive switches and any
// scale tunings and hands them the part index.
const SynthPath msbPath{bank, hi};
const SynthPath lsbPath{bank, lo};
const SynthPath programPath{pgm, number};

// The group "---" is stored as MSB 127 for either kind: a patch's usual MSB + 1 would be 128,
// which no data byte can carry.
constexpr int noGroupMSB = 127;

// The MSB alone decides the type, by exact match. Any other value counts as a patch, including 127
// for the group "---" and the 0 that callers use when the MSB is not known.
bool isRhythmMSB(int msb) { return msb == 86 || msb == 88 || msb == 92 || msb == 120; }

/// The first LSB of the group the MSB and LSB select.
int groupFirstLSB(int msb, int lsb) { return xvPartBankSelect(xvPartGroupPath(msb, lsb)).second; }

// A MIDI data byte carries seven bits. The change functions test their computed bytes with this
// and make no change at all if one does not fit.
bool isDataByte(int v) { return v >= 0 && v <= 127; }

// Keeps a control that has no value yet apart from one that holds 0. The three change functions
// then choose 0 themselves, the first entry of their select.
std::optional<int> controlValue(const PatchControllerControls& controls, const SynthPath& path) {
  const auto it = controls.find(path);
  if (it == controls.end()) return std::nullopt;
  return it->second;
}

/// "1: name", "2: name", ... keeping each option's key.
OptionMap numberedNames(const OptionMap& names) {
  OptionMap out;
  for (const auto& [k, name] : names) out.emplace(k, std::to_string(k + 1) + ": " + name);
  return out;
}

ConfigParam options(const OptionMap& map) { return ConfigParam::span(ParmSpan::options(map)); }

// Looks up the names on an expansion board, where `group` is the board family followed by the
// board's index. A path without an index falls back to board 0.
template <class Board>
ConfigParam boardParam(const SynthPath& group, bool rhythm) {
  const auto& boards = Board::boards();
  const auto board = boards.find(group.size() > 1 ? group.i(1).value_or(0) : 0);
  // For a board that is not in the table the empty path names no parameter, so the select keeps
  // its present list instead of being emptied.
  if (board == boards.end()) return ConfigParam::fullPath({});
  return options(numberedNames(rhythm ? board->second.rhythmOptions() : board->second.patchOptions()));
}

// These tables hold the rows that are the same on every model. Their paths are relative to the
// part, since the core controller adds the `part` prefix and the index.
constexpr PanelItemRecord polyRow[] = {
    {.kind = Kind::switsch, .label = "Poly", .path = {poly}},
    {.kind = Kind::checkbox, .label = "Legato", .path = {legato}},
    {.kind = Kind::switsch, .label = "Porta", .path = {porta}},
    {.label = "Porta T", .path = {porta, sp::time}},
    {.label = "Pan", .path = {pan}},
};
constexpr PanelItemRecord octRow[] = {
    {.label = "Octave", .path = {octave, shift}},
    {.label = "Coarse", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
};
constexpr PanelItemRecord partVeloRow[] = {{.label = "Velo", .path = {velo}}, {.label = "Bend", .path = {bend}}};
constexpr PanelItemRecord filterRow[] = {{.label = "Cutoff", .path = {cutoff}}, {.label = "Reson", .path = {reson}}};
constexpr PanelItemRecord outRow[] = {
    {.label = "Dry", .path = {dry}},
    {.label = "Chorus", .path = {chorus}},
    {.label = "Reverb", .path = {reverb}},
    {.kind = Kind::switsch, .label = "MFX", .path = {out, fx}},
    {.kind = Kind::select, .label = "Out Assign", .path = {out, assign}},
};
constexpr PanelItemRecord keyRow[] = {
    {.label = "Fade\u2192", .path = {key, fade, lo}},
    {.label = "Key Lo", .path = {key, lo}},
    {.label = "Key Hi", .path = {key, hi}},
    {.label = "\u2190Fade", .path = {key, fade, hi}},
};
// Shown only on models whose parts have a decay parameter, the same test that adds the Decay knob.
constexpr PanelItemRecord vibRow[] = {
    {.label = "Vib Rate", .path = {vib, rate}},
    {.label = "Vib Depth", .path = {vib, depth}},
    {.label = "Vib Delay", .path = {vib, delay}},
};
constexpr PanelItemRecord rcvRow1[] = {
    {.kind = Kind::checkbox, .label = "Pgm Ch", .path = {rcv, pgmChange}},
    {.kind = Kind::checkbox, .label = "Bank Select", .path = {rcv, bank}},
    {.kind = Kind::checkbox, .label = "Bend", .path = {rcv, bend}},
    {.kind = Kind::checkbox, .label = "Poly Key Press", .path = {rcv, poly, pressure}},
};
constexpr PanelItemRecord rcvRow2[] = {
    {.kind = Kind::checkbox, .label = "Ch Press", .path = {rcv, channel, pressure}},
    {.kind = Kind::checkbox, .label = "Mod", .path = {rcv, mod}},
    {.kind = Kind::checkbox, .label = "Volume", .path = {rcv, volume}},
    {.kind = Kind::checkbox, .label = "Pan", .path = {rcv, pan}},
};
// The last two entries lie outside `rcv` in the path but belong to the same `midi` block, so they
// share this page's prefix.
constexpr PanelItemRecord rcvRow3[] = {
    {.kind = Kind::checkbox, .label = "Expr", .path = {rcv, expression}},
    {.kind = Kind::checkbox, .label = "Hold-1", .path = {rcv, hold}},
    {.kind = Kind::checkbox, .label = "Phase Lock", .path = {phase, lock}},
    {.kind = Kind::switsch, .label = "Velo Crv", .path = {velo, curve}},
};
// Spans refer to the row arrays without copying them, so the rows need static storage and must be
// declared before this list.
constexpr std::span<const PanelItemRecord> rcvRows[] = {rcvRow1, rcvRow2, rcvRow3};

// The id passed here is the key that the core controller's grid uses to place the panel. This
// overload takes rows put together at run time, the next one takes the constant tables.
Builder corePanel(const char* id, std::vector<Item> row) { return Builder::panel(id, {}, 2, false, {std::move(row)}); }
Builder corePanel(const char* id, std::span<const PanelItemRecord> row) { return corePanel(id, PanelItemRecord::items(row)); }

// Part 0 answers for every part, as the parts share one layout. Without a performance truss the
// result is false, and the page leaves out Decay and the vibrato panel.
bool hasPartDecay(const CtrlConfig& config) { return config.perfTruss && config.perfTruss->parm({part, i(0), decay}); }

// ---- The patch selection ----

AttrChanges typeValue(int msb, const Perf::Part::Config& parts) {
  const bool rhythm = isRhythmMSB(msb);
  // The control receives 0 or 1 rather than the MSB. The group list is replaced in the same step,
  // because rhythm sets and patches have different groups to choose from.
  return {AttrChange::setValue(msbPath, rhythm ? 1 : 0),
          AttrChange::configCtrl(lsbPath, options(rhythm ? parts.rhythmPartGroups : parts.voicePartGroups))};
}

// Moves the stored MSB to the other member of its pair and leaves LSB and program number alone.
// With 87 stored, choosing Rhythm (t = 1) gives 86 - 1 + 1 = 86; with 86 stored, choosing Patch (t
// = 0) gives 86 - 0 + 1 = 87.
std::optional<PatchChange> typeChange(const PatchControllerState& state, const PatchControllerControls& controls) {
  const int t = controlValue(controls, msbPath).value_or(0);
  const int m = state.prefixedValue(msbPath).value_or(0);
  // The MSBs come in pairs, rhythm set even and patch odd.
  const int msb = (m - m % 2) - t + 1;
  // A stored MSB and a choice of 0 or 1 give a valid byte, so this catches values from outside
  // those ranges, such as t = 2 on MSB 0, which gives -1.
  if (!isDataByte(msb)) return std::nullopt;
  return PatchChange::paramsChange(SynthPathInts{{msbPath, msb}});
}

// The control's value comes from the group's path and not from the LSB itself, so an LSB in a
// later bank of a large group still shows that group.
AttrChanges groupValue(const SynthPathInts& values) {
  const auto msb = values[msbPath];
  const auto lsb = values[lsbPath];
  // Both bytes are needed to name a group. Until both are known the control is left as it is.
  if (!msb || !lsb) return {};
  return {AttrChange::setValue(lsbPath, xvPartGroupValue(xvPartGroupPath(*msb, *lsb)))};
}

// Turns the chosen group into the bank select of its first bank. The program number is not part of
// the change, so the part keeps its number within the new bank.
std::optional<PatchChange> groupChange(const PatchControllerState& state, const PatchControllerControls& controls) {
  const int g = controlValue(controls, lsbPath).value_or(0);
  const auto [m0, l0] = xvPartBankSelect(xvPartGroupPath(g));
  // The type is read from the stored MSB, not from the Type control, which holds 0 or 1 under the
  // same path.
  const bool rhythm = isRhythmMSB(state.prefixedValue(msbPath).value_or(0));
  // xvPartBankSelect gives the rhythm set's MSB, and the patch MSB is one higher: 86 stays 86 for
  // a rhythm set and becomes 87 for a patch.
  const int msb = rhythm || m0 == noGroupMSB ? m0 : m0 + 1;
  return PatchChange::paramsChange(SynthPathInts{{msbPath, msb}, {lsbPath, l0}});
}

// Counts programs through the whole group, with 128 to a bank. Program number 5 in the group's
// second bank gives 1 * 128 + 5 = 133, the key the Program select uses.
AttrChanges programValue(const SynthPathInts& values) {
  const auto msb = values[msbPath];
  const auto lsb = values[lsbPath];
  const auto number = values[programPath];
  if (!msb || !lsb || !number) return {};
  return {AttrChange::setValue(programPath, (*lsb - groupFirstLSB(*msb, *lsb)) * 128 + *number)};
}

// Undoes programValue: choice 133 becomes program number 5 with an LSB one above the group's
// first. Both go into one change, because either alone would select a different sound.
std::optional<PatchChange> programChange(const PatchControllerState& state, const PatchControllerControls& controls) {
  const int v = controlValue(controls, programPath).value_or(0);
  const int l0 = groupFirstLSB(state.prefixedValue(msbPath).value_or(0), state.prefixedValue(lsbPath).value_or(0));
  // A value past the group's last bank would need an LSB no data byte can carry.
  const int lsb = l0 + v / 128;
  // The sign needs its own test. Division rounds toward zero, so -1 / 128 is 0 and the LSB would
  // pass, while -1 % 128 would yield program number -1.
  if (v < 0 || !isDataByte(lsb)) return std::nullopt;
  return PatchChange::paramsChange(SynthPathInts{{programPath, v % 128}, {lsbPath, lsb}});
}

}  // namespace

ConfigParam xvPerfPartProgramParam(const SynthPathInts& values, const CtrlConfig& config) {
  const auto msb = values[msbPath];
  const auto lsb = values[lsbPath];
  // Not known yet: the empty path names no parameter, so the select keeps what it offers.
  if (!msb || !lsb) return ConfigParam::fullPath({});
  const bool rhythmPart = isRhythmMSB(*msb);
  const SynthPath group = xvPartGroupPath(*msb, *lsb);
  // This has to come before front() and subpath(1), which need at least one element. A group that
  // is not recognized gets an empty list, unlike the unknown bytes above, which leave the list
  // standing.
  if (group.empty()) return options({});
  const SynthPath rest = group.subpath(1);
  if (group.front() == int_) {
    // User programs can be renamed, so the select is pointed at the name parameter. The presets
    // below have a fixed list instead.
    if (rest == SynthPath{user}) return ConfigParam::fullPath(rhythmPart ? SynthPath{rhythm, name} : SynthPath{patch, name});
    const auto& presets = rhythmPart ? config.partConfig.rhythmPresets : config.partConfig.voicePresets;
    const auto found = presets.find(rest);
    return options(found == presets.end() ? OptionMap{} : numberedNames(found->second));
  }
  if (group.front() == srjv) return boardParam<SRJVBoard>(group, rhythmPart);
  if (group.front() == srx) return boardParam<SRXBoard>(group, rhythmPart);
  return options({});
}

PatchController xvPerfPartCoreController(const CtrlConfig& config) {
  // One flag governs the Decay knob, the vibrato panel and its place in the layout. These must
  // agree, or the layout would name a panel that was not built.
  const bool decays = hasPartDecay(config);
  std::vector<Item> envItems{Item::knob("Attack", SynthPath{attack})};
  if (decays) envItems.push_back(Item::knob("Decay", SynthPath{decay}));
  envItems.push_back(Item::knob("Release", SynthPath{release}));

  // Type, Group and Program are given no parameter path, just a control id. Bound directly, they
  // would show and send raw bytes; the effects below do the conversion instead.
  PatchControllerBuilders builders{
      corePanel("on", std::vector<Item>{Item::checkbox("On", SynthPath{on}), Item::switsch("Type", std::nullopt, msbPath),
                                        Item::select("Group", std::nullopt, lsbPath), Item::select("Program", std::nullopt, programPath),
                                        Item::knob("Channel", SynthPath{channel}), Item::knob("Level", SynthPath{level}),
                                        Item::checkbox("Mute", SynthPath{mute})}),
      corePanel("poly", polyRow),
      corePanel("oct", octRow),
      corePanel("attack", std::move(envItems)),
      corePanel("velo", partVeloRow),
      corePanel("filter", filterRow),
      corePanel("out", outRow),
      corePanel("key", keyRow),
      Builder::nav("Edit", {}, 2),
  };
  if (decays) builders.push_back(corePanel("vib", vibRow));

  // The weights are relative: with vibrato the row divides 3, 3, 2, without it 3, 2 over the full
  // width.
  std::vector<LayoutKeyWeight> envRow{{"attack", 3}};
  if (decays) envRow.push_back({"vib", 3});
  envRow.push_back({"velo", 2});

  // The effects outlive this call, while `config` is only a reference. The lambdas therefore hold
  // shared copies.
  const auto parts = std::make_shared<const Perf::Part::Config>(config.partConfig);
  const auto whole = std::make_shared<const CtrlConfig>(config);
  // Type, Group and Program each have a pair of effects, a patchChange that sets the control from
  // the stored bytes and a controlChange that goes the other way. Altering the arithmetic of one
  // means altering its partner.
  Effects effects{
      Effect::indexChange(Effect::IndexFn([](int n) -> AttrChanges {
        // The index counts from 0 and the label from 1: n = 0 reads "Edit Part 1" and leads to
        // part/0.
        return {AttrChange::setCtrlLabel({nav}, "Edit Part " + std::to_string(n + 1)), AttrChange::setNavPath(SynthPath{nav}, {part, i(n)})};
      })),
      Effect::setup({AttrChange::configCtrl(msbPath, options({{0, "Patch"}, {1, "Rhythm"}}))}),
      Effect::patchChange(msbPath, Effect::ValueFn([parts](int m) { return typeValue(m, *parts); })),
      Effect::controlChange(msbPath, Effect::PatchChangeFn(&typeChange)),
      Effect::patchChange(std::vector<SynthPath>{msbPath, lsbPath}, Effect::TreeFn(&groupValue)),
      Effect::controlChange(lsbPath, Effect::PatchChangeFn(&groupChange)),
      Effect::patchChange(std::vector<SynthPath>{msbPath, lsbPath, programPath}, Effect::TreeFn(&programValue)),
      Effect::controlChange(programPath, Effect::PatchChangeFn(&programChange)),
      Effect::dimsOn(SynthPath{on}, std::optional<std::string>()),
  };
  // Renews the list of programs from MSB and LSB. The program number is not among the paths, since
  // it does not affect which names are on offer.
  effects = std::move(effects) << Effects::patchSelector(
                programPath, std::vector<SynthPath>{msbPath, lsbPath},
                [whole](const SynthPathInts& values, const PatchControllerState&, const PatchControllerControls&) {
                  return xvPerfPartProgramParam(values, *whole);
                });

  return PatchController::index({part}, {on}, [](int n) { return "Part " + std::to_string(n + 1); }, std::nullopt, std::nullopt,
                                std::move(builders), std::move(effects),
                                {Constraint::simpleGrid({
                                    {{"on", 8}},
                                    {{"poly", 5}, {"oct", 3}},
                                    envRow,
                                    {{"filter", 2}, {"out", 5.5}},
                                    {{"key", 4}, {"nav", 4}},
                                })});
}

// The part index selects a block under `midi` here, while the core and scale pages use it under
// `part`. That is why each child needs its own index.
PatchController xvPerfPartRcvController() {
  return PatchController::patch(PatchControllerPrefix::index({midi}), 3, std::nullopt, {Builder::gridRecords(rcvRows)});
}

PatchController xvPerfPartScaleTuneController() {
  static const char* const notes[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  std::vector<std::vector<Item>> rows(3);
  // Four notes go to a row: k = 5, "F", lands in row 1. The path is just the note's index, as the
  // grid supplies `scale/tune`.
  for (int k = 0; k < 12; ++k) rows[static_cast<std::size_t>(k / 4)].push_back(Item::knob(notes[k], SynthPath{i(k)}));
  return PatchController::patch(PatchControllerPrefix::index({part}), 2, std::nullopt,
                                {Builder::grid(SynthPath{scale, tune}, std::nullopt, false, rows)});
}

// The names used here are the child ids given in xvPerfPartController. Indexes count from 0, so 15
// is the last part with receive switches in view and 16 the first without.
AttrChanges xvPerfPartIndexChanges(int index, const CtrlConfig& config) {
  // The performance has receive blocks for its first 16 parts only.
  AttrChanges out{AttrChange::setIndex(std::string("core"), index), AttrChange::setIndex(std::string("rcv"), index),
                  AttrChange::dimPanel(index >= 16, std::string("rcv"), 0.0)};
  // Sent only where "scale" is a child controller; on other models that id belongs to an empty
  // panel, which has no index to set.
  if (config.hasPartScaleTune()) out.push_back(AttrChange::setIndex(std::string("scale"), index));
  return out;
}

PatchController xvPerfPartController(const CtrlConfig& config) {
  const bool scaleTune = config.hasPartScaleTune();
  const auto whole = std::make_shared<const CtrlConfig>(config);
  PatchControllerBuilders builders{
      Builder::child(xvPerfPartCoreController(config), "core"),
      Builder::child(xvPerfPartRcvController(), "rcv"),
      // An empty panel keeps the layout's place where the model has no scale tunings.
      scaleTune ? Builder::child(xvPerfPartScaleTuneController(), "scale") : Builder::panel("scale", {}, std::nullopt, false, {{}}),
  };
  const std::vector<Opt> rowOpts{Opt::alignAllTop, Opt::alignAllBottom};
  // The column places "core" above "scale" at 5 to 3, and "rcv" gets its height from sharing a row
  // with "scale". The layout therefore needs a "scale" panel even when it is empty.
  return PatchController::patch(
      std::nullopt, std::nullopt, 1, std::move(builders),
      {Effect::indexChange(Effect::IndexFn([whole](int n) { return xvPerfPartIndexChanges(n, *whole); }))},
      {Constraint::row({{"core", 1}}, rowOpts), Constraint::row({{"scale", 4}, {"rcv", 4}}, rowOpts),
       Constraint::col({{"core", 5}, {"scale", 3}}, {Opt::alignAllLeading})});
}

}  // namespace Velkor::XV
