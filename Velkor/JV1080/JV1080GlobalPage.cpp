// The system page every JV/XP model shows as "Global". It names only JV-1080 global paths,
// which every longer global block begins with, so one page serves them all.

#include <vector>

#include "Velkor/JV1080/JV1080Pages.h"

namespace Velkor::JV1080 {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;

}  // namespace

// Lays out the global page as four panels, one above the other: general modes and switches,
// controller sources and channels, receive switches, and the preview notes. Each item ties a
// control to a path of the global parameter list, so a path changed there must be changed here
// too. The page has 35 controls for the 39 JV-1080 parameters; the performance number and the
// patch's group, group id and number have none. No effects are passed, so no control on this page
// renames, dims or reconfigures another.
PatchController jv1080GlobalController() {
  // Items without a label show the one made from their path.
  PatchControllerBuilders builders{
      Builder::panel("modes", {}, std::nullopt, false,
                     {{Item::switsch(SynthPath{mode}), Item::knob(SynthPath{tune}), Item::checkbox(SynthPath{scale, tune}),
                       Item::checkbox("FX", SynthPath{fx}), Item::checkbox(SynthPath{chorus}), Item::checkbox(SynthPath{reverb}),
                       Item::checkbox(SynthPath{patch, remain}), Item::switsch("Clock Src", SynthPath{sp::clock}),
                       Item::switsch(SynthPath{rhythm, edit})}}),
      Builder::panel("src", {}, std::nullopt, false,
                     {{Item::select("Tap Ctrl", SynthPath{tap}), Item::select("Hold Ctrl", SynthPath{hold}),
                       Item::select("Peak Ctrl", SynthPath{peak}), Item::switsch("Vol Ctrl", SynthPath{volume}),
                       Item::switsch("Aftert Ctrl", SynthPath{aftertouch}), Item::knob("Ctrl 1", SynthPath{ctrl, i(0)}),
                       Item::knob("Ctrl 2", SynthPath{ctrl, i(1)}), Item::knob(SynthPath{ctrl, channel}),
                       Item::knob(SynthPath{patch, channel})}}),
      Builder::panel("rcv", {}, std::nullopt, false,
                     {{Item::checkbox("Rcv PgmCh", SynthPath{rcv, pgmChange}), Item::checkbox("Rcv Bank Sel", SynthPath{rcv, bank, sp::select}),
                       Item::checkbox("Rcv Ctrl Ch", SynthPath{rcv, ctrl, change}), Item::checkbox(SynthPath{rcv, mod}),
                       Item::checkbox("Rcv Vol", SynthPath{rcv, volume}), Item::checkbox(SynthPath{rcv, hold}),
                       Item::checkbox(SynthPath{rcv, bend}), Item::checkbox("Rcv After", SynthPath{rcv, aftertouch})}}),
      Builder::panel("prev", {}, std::nullopt, false,
                     {{Item::switsch("Preview", SynthPath{preview, mode}), Item::knob("Key 1", SynthPath{preview, key, i(0)}),
                       Item::knob("Velo 1", SynthPath{preview, velo, i(0)}), Item::knob("Key 2", SynthPath{preview, key, i(1)}),
                       Item::knob("Velo 2", SynthPath{preview, velo, i(1)}), Item::knob("Key 3", SynthPath{preview, key, i(2)}),
                       Item::knob("Velo 3", SynthPath{preview, velo, i(2)}), Item::knob("Key 4", SynthPath{preview, key, i(3)}),
                       Item::knob("Velo 4", SynthPath{preview, velo, i(3)})}}),
  };
  // Each inner list is a row, and each row holds a single panel. The names must match those given
  // to Builder::panel above, so renaming a panel means changing both places.
  PatchController::Layout layout{Constraint::simpleGrid({{{"modes", 1}}, {{"src", 1}}, {{"rcv", 1}}, {{"prev", 1}}})};
  // The first argument is empty because the items already carry full paths from the top of the
  // global block; the effects page, by contrast, passes a fixed prefix and uses shorter paths. The
  // builders and the layout are moved from, so neither may be used after this call.
  return PatchController::patch(std::nullopt, 1, std::nullopt, std::move(builders), {}, std::move(layout));
}

}  // namespace Velkor::JV1080
