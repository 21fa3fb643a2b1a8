// The TX81Z's and DX11's performance page: eight instrument columns and the settings they
// share beneath them.

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Omberly/Op4/Op4Pages.h"

namespace Omberly::TX81Z {

using namespace zv;
using namespace zv::sp;

namespace {

using Kind = PanelItemRecord::Kind;
using Effect = PatchControllerEffect;
using Effects = PatchControllerEffects;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;
using ConfigParam = PatchControllerConfigParam;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;

constexpr int instruments = 8;
// The preset voices follow the 32 voices of the internal bank in the voice number.
constexpr int firstPreset = 32;

// Paths in the rows up to partRows are relative to one instrument, so a single set of records
// serves the eight columns.
constexpr PanelItemRecord voiceRow[] = {{.kind = Kind::select, .label = "Inst", .path = {voice, number}}};
constexpr PanelItemRecord channelRow[] = {{.kind = Kind::select, .path = {channel}}, {.label = "Max Notes", .path = {voice, reserve}}};
// sp::select is written out because the system's socket function of that name would make the bare
// word ambiguous.
constexpr PanelItemRecord volumeRow[] = {{.path = {volume}}, {.kind = Kind::switsch, .label = "Out Assign", .path = {out, sp::select}}};
constexpr PanelItemRecord noteRow[] = {{.label = "Low Note", .path = {note, lo}}, {.label = "High Note", .path = {note, hi}}};
constexpr PanelItemRecord shiftRow[] = {{.path = {note, shift}}, {.path = {detune}}};
constexpr PanelItemRecord lfoRow[] = {
    {.kind = Kind::switsch, .label = "LFO Select", .path = {lfo}},
    {.kind = Kind::checkbox, .label = "Microtune", .path = {micro}},
};
// The spans refer to the row arrays above without copying them, so those must stay at namespace
// scope.
constexpr std::span<const PanelItemRecord> partRows[] = {voiceRow, channelRow, volumeRow, noteRow, shiftRow, lfoRow};

// These paths carry no part and belong to the performance as a whole. {micro, scale} picks the
// tuning for everyone, while {micro} in lfoRow turns it on for one instrument.
constexpr PanelItemRecord otherRow[] = {
    {.kind = Kind::switsch, .label = "Assign Mode", .path = {assign}},
    {.kind = Kind::select, .label = "Effect", .path = {fx}},
    {.kind = Kind::select, .label = "Microtune", .path = {micro, scale}},
    {.kind = Kind::select, .label = "Key", .path = {micro, key}},
};

}  // namespace

// Starts from a copy of the bank's names, so the parameter passed in is unchanged, and adds the
// presets from 32 on. The first preset becomes 32 and a 128th would be 159, the highest voice
// number the parameter table allows. A bank entry already at such a number is replaced.
PatchControllerConfigParam perfVoiceOptions(const Parm& bankNames, std::span<const std::string_view> presetNames) {
  OptionMap options = bankNames.span.options();
  for (std::size_t k = 0; k < presetNames.size(); ++k) options[firstPreset + static_cast<int>(k)] = std::string(presetNames[k]);
  return ConfigParam::span(ParmSpan::options(std::move(options)));
}

// Builds the column that is repeated for the eight instruments. Its voice menu is rebuilt when
// {patch, name} changes, because the first 32 entries are the bank's names, and its dimming
// follows Max Notes.
PatchController perfPartController(std::span<const std::string_view> presetNames) {
  // The effect runs long after this call, so it shares ownership of a copied list instead of
  // keeping the caller's span. The copy holds views: the characters still belong to the caller and
  // must outlive the page.
  auto names = std::make_shared<const std::vector<std::string_view>>(presetNames.begin(), presetNames.end());
  Effects effects{
      Effect::paramChange(SynthPath{patch, name}, Effect::ParmFn([names](const Parm& bankNames) -> AttrChanges {
                            return {AttrChange::configCtrl({voice, number}, perfVoiceOptions(bankNames, *names))};
                          })),
      Effect::dimsOn(SynthPath{voice, reserve}),
  };
  // Full paths of the reserves of all eight instruments, since the notes are shared and one
  // column's limit depends on the others. The last argument below names the column's own control
  // by its relative path.
  std::vector<SynthPath> reserves;
  for (int k = 0; k < instruments; ++k) reserves.push_back({part, i(k), voice, reserve});
  effects = std::move(effects) << Effects::voiceReserve(std::move(reserves), instruments, {{voice, reserve}});
  // Indexes count from 0 and titles from 1, so the first column reads "Inst 1".
  return PatchController::index({part}, {voice, number}, [](int index) { return "Inst " + std::to_string(index + 1); }, 2, std::nullopt,
                                {Builder::gridRecords(partRows)}, std::move(effects));
}

PatchController perfController(std::span<const std::string_view> presetNames) {
  std::vector<LayoutKeyWeight> columns;
  // The names must be "part" plus the index, matching the prefix given to the children below; the
  // layout finds the columns by them.
  for (int k = 0; k < instruments; ++k) columns.push_back({"part" + std::to_string(k), 1});
  // The columns get six parts of the height and the shared settings one. "space" is an empty panel
  // that takes 9 of the 16 parts of the lower row, keeping the four settings from stretching
  // across the page.
  PatchController::Layout layout{
      Constraint::row(std::move(columns), {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"other", 7}, {"space", 9}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"part0", 6}, {"other", 1}}, {Opt::alignAllLeading}),
  };
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt,
                                {Builder::children(instruments, "part", std::nullopt, false, perfPartController(presetNames)),
                                 Builder::panel("other", {}, 1, false, {PanelItemRecord::items(otherRow)}),
                                 Builder::panel("space", {}, std::nullopt, false, {{}})},
                                {}, std::move(layout));
}

}  // namespace Omberly::TX81Z
