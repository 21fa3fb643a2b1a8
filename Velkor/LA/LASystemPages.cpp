// The LA system pages. The keyboards share one page of tune, reverb and the parts' reserve,
// channel, level and pan rows; each model hides what it lacks. The D-110's system is one knob.

#include <string>
#include <utility>
#include <vector>

#include "Velkor/LA/LAKeyboard.h"

namespace Velkor::LA {

using namespace zv;
using namespace zv::sp;

namespace {

using LASysItem = PatchControllerPanelItem;
using LASysBuilder = PatchControllerBuilder;
using LASysConstraint = PatchControllerConstraint;
using LASysOpt = LASysConstraint::FormatOption;

/// Parts 1-8 and the rhythm part: the first knob carries the row's title, the rhythm part "R".
std::vector<LASysItem> laPartRow(const std::string& title, SynthPathItem what, bool rhythmKnob) {
  std::vector<LASysItem> row;
  // Nine cells: indexes 0-7 are the parts, and 8 is the rhythm part or the gap in its place.
  for (int n = 0; n < 9; ++n) {
    if (n == 8) {
      // The pan row has no rhythm knob because the parameter list holds no rhythm pan. The spacer
      // keeps that row at nine items like the others.
      row.push_back(rhythmKnob ? LASysItem::knob("R", SynthPath{part, rhythm, what}) : LASysItem::spacer(2));
      continue;
    }
    // Labels count from 1 and paths from 0: the knob "2" edits part index 1. The first knob shows
    // the title where "1" would be.
    row.push_back(LASysItem::knob(n == 0 ? title : std::to_string(n + 1), SynthPath{part, i(n), what}));
  }
  return row;
}

// The id is the key by which layouts and the hidden list find the panel, so a changed id must
// change there too. An empty row makes a blank panel, used as filler beside the tune.
LASysBuilder laSysPanel(std::string id, std::vector<LASysItem> row) {
  return LASysBuilder::panel(std::move(id), {}, std::nullopt, false, {std::move(row)});
}

LASysConstraint laSysRow(std::vector<LayoutKeyWeight> items) {
  return LASysConstraint::row(std::move(items), {LASysOpt::alignAllTop, LASysOpt::alignAllBottom});
}

}  // namespace

// Every panel is built for each model. A caller that hides one must both name it in `hidden` and
// leave it out of its layout, as the two pages below do.
PatchController laSystemPage(const std::vector<std::string>& hidden, PatchController::Layout layout) {
  PatchControllerBuilders builders{
      laSysPanel("tune", {LASysItem::knob("Tune", SynthPath{tune})}),
      laSysPanel("reverb", {LASysItem::select("Reverb", SynthPath{reverb, type}), LASysItem::knob("Time", SynthPath{reverb, zv::sp::time}),
                            LASysItem::knob("Level", SynthPath{reverb, level})}),
      laSysPanel("reserve", laPartRow("P Reserve", reserve, true)),
      laSysPanel("channel", laPartRow("MIDI Ch", channel, true)),
      laSysPanel("out", laPartRow("Out Level", level, true)),
      laSysPanel("pan", laPartRow("Pan", pan, false)),
      laSysPanel("space", {}),
  };
  PatchControllerAttrChanges hide;
  // Hiding is a dim to opacity 0 applied at setup; the panel and its knobs still exist in the
  // page.
  for (const auto& id : hidden) hide.push_back(PatchControllerAttrChange::dimPanel(true, id, 0.0));
  return PatchController::patch(std::nullopt, 1, std::nullopt, std::move(builders), {PatchControllerEffect::setup(std::move(hide))},
                                std::move(layout));
}

const PatchController& laKeyboardSystemPage() {
  // Weights are shares within one row: tune 3, reverb 6 and space 3 make a quarter, a half and a
  // quarter. A row with a single panel has nothing to share with, so its number makes no
  // difference there.
  static const PatchController page = laSystemPage(
      {"channel"}, {
                       laSysRow({{"tune", 3}, {"reverb", 6}, {"space", 3}}),
                       laSysRow({{"reserve", 3}}),
                       laSysRow({{"out", 3}}),
                       laSysRow({{"pan", 3}}),
                       LASysConstraint::col({{"tune", 1}, {"reserve", 1}, {"out", 1}, {"pan", 1}}, {LASysOpt::alignAllLeading}),
                   });
  return page;
}

const PatchController& laNoReverbSystemPage() {
  // Without the reverb the filler grows to 4 against the tune's 1, leaving the knob a fifth of the
  // row. The channel row is shown here, so the column lists five rows where the keyboard page has
  // four.
  static const PatchController page = laSystemPage(
      {"reverb"},
      {
          laSysRow({{"tune", 1}, {"space", 4}}),
          laSysRow({{"channel", 1}}),
          laSysRow({{"reserve", 3}}),
          laSysRow({{"out", 3}}),
          laSysRow({{"pan", 3}}),
          LASysConstraint::col({{"tune", 1}, {"channel", 1}, {"reserve", 1}, {"out", 1}, {"pan", 1}}, {LASysOpt::alignAllLeading}),
      });
  return page;
}

const PatchController& d110SystemPage() {
  // Does not go through laSystemPage, whose other panels would point at parameters that
  // d110SystemWerk does not carry.
  static const PatchController page = PatchController::patch(
      std::nullopt, 1, std::nullopt, {LASysBuilder::grid(std::nullopt, std::nullopt, false, {{LASysItem::knob("Tune", SynthPath{tune})}})});
  return page;
}

}  // namespace Velkor::LA
