// The "FX" page of the Virus TI voice editor: the effect panels, EQ and input follower.

#include <vector>

#include "Access/VirusTI/VirusTI.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Access::VirusTI {

using namespace zv;
using namespace zv::sp;

namespace {

using TiFxPageKind = PanelItemRecord::Kind;
using TiFxPageOpt = PatchControllerConstraint::FormatOption;

// clang-format off
constexpr PanelItemRecord tiEqRow1[] = {
    {.label = "Lo Freq", .path = {eq, lo, freq}},
    {.label = "Mid Freq", .path = {eq, mid, freq}},
    {.label = "Mid Q", .path = {eq, mid, q}},
    {.label = "Hi Freq", .path = {eq, hi, freq}},
};
// The gains keep the band order of the row above, low, mid, high. This row is one control shorter
// because the mid band's Q has no gain to go with it.
constexpr PanelItemRecord tiEqRow2[] = {
    {.label = "Lo Gain", .path = {eq, lo, gain}},
    {.label = "Mid Gain", .path = {eq, mid, gain}},
    {.label = "Hi Gain", .path = {eq, hi, gain}},
};
// The follower has no times of its own: it takes the filter envelope's.
constexpr PanelItemRecord tiInputRow[] = {
    {.kind = TiFxPageKind::switsch, .label = "In Fol", .path = {input, follow}},
    {.label = "Attack", .path = {filter, env, attack}},
    {.label = "Release", .path = {filter, env, release}},
    {.label = "Sens", .path = {filter, env, sustain}},
};
// clang-format on

}  // namespace

// Puts ten panels on one page: eight are controllers made elsewhere, and the EQ and input panels
// are built in place from records with full paths. The page has no effects of its own, so dimming
// and hiding stay with each child controller.
const PatchController& fxPage() {
  using B = PatchControllerBuilder;
  using L = PatchControllerConstraint;
  // The short names given to the panels are the keys that the layout below uses, so renaming a
  // panel means changing its row, and the column too if it stands first in its row. Each panel
  // appears in exactly one row. The column lists the first panel of each row from top to bottom,
  // which sets the order on screen; the order of the panel list does not, as "fBank" comes before
  // "eq" there but sits in the last row. The row numbers add up differently, 14.5 for the phaser
  // row and 12 for the EQ row, so a width should be weighed only against its neighbours in the
  // same row.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {
          B::child(chorusController(), "chorus", 1),
          B::child(phaserController(), "phasor", 1),
          B::child(distortionController(), "distort", 1),
          B::child(vocoderController(), "vocoder", 1),
          B::child(characterController(), "char", 1),
          B::child(delayController(), "delay", 2),
          B::child(reverbController(), "reverb", 2),
          B::child(filterBankController(), "fBank", 2),
          B::panel("eq", {}, 2, false, {PanelItemRecord::items(tiEqRow1), PanelItemRecord::items(tiEqRow2)}),
          B::panel("input", {}, 2, false, {PanelItemRecord::items(tiInputRow)}),
      },
      {},
      {
          L::row({{"chorus", 1}}, {TiFxPageOpt::alignAllTop, TiFxPageOpt::alignAllBottom}),
          L::row({{"phasor", 7}, {"distort", 7.5}}, {TiFxPageOpt::alignAllTop, TiFxPageOpt::alignAllBottom}),
          L::row({{"vocoder", 10.5}, {"char", 3.5}}, {TiFxPageOpt::alignAllTop, TiFxPageOpt::alignAllBottom}),
          L::row({{"eq", 4}, {"delay", 8}}, {TiFxPageOpt::alignAllTop, TiFxPageOpt::alignAllBottom}),
          L::row({{"reverb", 9}, {"input", 4}}, {TiFxPageOpt::alignAllTop, TiFxPageOpt::alignAllBottom}),
          L::row({{"fBank", 1}}, {TiFxPageOpt::alignAllTop, TiFxPageOpt::alignAllBottom}),
          L::col({{"chorus", 1}, {"phasor", 1}, {"vocoder", 1}, {"eq", 2}, {"reverb", 1}, {"fBank", 1}}, {TiFxPageOpt::alignAllLeading}),
      });
  // The first call also builds the eight child controllers, since each is a function static that
  // is created when it is first asked for.
  return page;
}

}  // namespace Access::VirusTI
