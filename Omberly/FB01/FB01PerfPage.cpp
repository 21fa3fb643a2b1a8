// The FB-01's performance page: a column of each instrument's settings, their program select
// following the chosen bank, and the settings all instruments share.

#include <span>
#include <string>
#include <vector>

#include "Omberly/FB01/FB01.h"
#include "Omberly/FB01/FB01Pages.h"
#include "ZVAPI/Pages/PanelItemRecord.h"

namespace Omberly::FB01::Perf {

using namespace zv;
using namespace zv::sp;

namespace {

using Kind = PanelItemRecord::Kind;
using Effects = PatchControllerEffects;
using ConfigParam = PatchControllerConfigParam;
using Constraint = PatchControllerConstraint;
using Builder = PatchControllerBuilder;
using Opt = Constraint::FormatOption;

constexpr int instruments = 8;
constexpr int voicesPerBank = 48;
constexpr int userBanks = 2;

constexpr PanelItemRecord row1[] = {{.label = "MIDI Ch", .path = {channel}}, {.label = "Note Rsrv", .path = {voice, reserve}}};
constexpr PanelItemRecord row2[] = {{.label = "Low N", .path = {key, lo}}, {.label = "Hi N", .path = {key, hi}}};
constexpr PanelItemRecord row3[] = {{.kind = Kind::select, .path = {bank}}, {.kind = Kind::select, .path = {pgm}, .width = 5}};
constexpr PanelItemRecord row4[] = {{.path = {octave}}, {.path = {detune}}};
constexpr PanelItemRecord row5[] = {{.path = {level}}, {.kind = Kind::switsch, .path = {pan}}};
constexpr PanelItemRecord row6[] = {{.kind = Kind::checkbox, .label = "LFO", .path = {lfo, on}}, {.path = {porta}}};
constexpr PanelItemRecord row7[] = {{.path = {bend}}, {.kind = Kind::checkbox, .path = {mono}}};
constexpr PanelItemRecord row8[] = {
    {.kind = Kind::select, .label = "Pitch Ctrl", .path = {pitch, mod, depth, ctrl}},
    {.kind = Kind::label, .label = "?", .id = {part}, .width = 1, .size = 13, .bold = true},
};
constexpr std::span<const PanelItemRecord> partRows[] = {row1, row2, row3, row4, row5, row6, row7, row8};

constexpr PanelItemRecord voiceRow[] = {
    {.kind = Kind::checkbox, .label = "Voice F Combi", .path = {voice, load, mode}},
    {.kind = Kind::switsch, .label = "Key Rcv", .path = {key, rcv, mode}},
};
constexpr PanelItemRecord lfoRow[] = {
    {.kind = Kind::select, .label = "LFO Wave", .path = {lfo, wave}},
    {.label = "Speed", .path = {lfo, speed}},
    {.label = "AMD", .path = {amp, mod, depth}},
    {.label = "PMD", .path = {pitch, mod, depth}},
};

}  // namespace

ConfigParam voiceOptions(int bankValue) {
  if (bankValue >= 0 && bankValue < userBanks) return ConfigParam::fullPath({patch, name, i(bankValue)});
  const auto& presets = presetVoiceNames();
  const int preset = bankValue - userBanks;
  if (preset >= 0 && preset < static_cast<int>(presets.size())) return ConfigParam::span(ParmSpan::opts(presets[static_cast<std::size_t>(preset)]));
  // A received performance may name a bank the instrument has no list for; the program
  // number still holds, so it is offered as a bare number rather than an empty list.
  std::vector<std::string> numbers;
  for (int k = 0; k < voicesPerBank; ++k) numbers.push_back(std::to_string(k + 1));
  return ConfigParam::span(ParmSpan::opts(numbers));
}

const PatchController& partController() {
  static const PatchController page = PatchController::index(
      {part}, {part}, [](int index) { return std::to_string(index + 1); }, 2, std::nullopt,
      {Builder::gridRecords(partRows)}, Effects::patchSelector({pgm}, {bank}, voiceOptions));
  return page;
}

const PatchController& controller() {
  static const PatchController page = [] {
    std::vector<LayoutKeyWeight> columns;
    for (int k = 0; k < instruments; ++k) columns.push_back({"p" + std::to_string(k), 1});
    PatchController::Layout layout{
        Constraint::row({{"voice", 3}, {"lfo", 5}}, {Opt::alignAllTop, Opt::alignAllBottom}),
        Constraint::row(std::move(columns), {Opt::alignAllTop, Opt::alignAllBottom}),
        Constraint::col({{"voice", 1}, {"p0", 8}}, {Opt::alignAllLeading}),
    };
    return PatchController::patch(std::nullopt, std::nullopt, std::nullopt,
                                  {Builder::children(instruments, "p", std::nullopt, false, partController()),
                                   Builder::panel("voice", {}, 1, false, {PanelItemRecord::items(voiceRow)}),
                                   Builder::panel("lfo", {}, 1, false, {PanelItemRecord::items(lfoRow)})},
                                  {}, std::move(layout));
  }();
  return page;
}

}  // namespace Omberly::FB01::Perf
