// The D-110 patch page: the whole multi-timbral set-up on one page, eight part columns side by
// side with their channels and partial reserves under them, then the reverb and the rhythm part.

#include <string>
#include <utility>
#include <vector>

#include "Velkor/LA/D110.h"
#include "Velkor/LA/LAKeyboard.h"

namespace Velkor::D110 {

using namespace zv;
using namespace zv::sp;

namespace {

using D110Item = PatchControllerPanelItem;
using D110Builder = PatchControllerBuilder;

// Builds the D-110 patch page from two smaller part controllers and hands out shared objects. Each
// accessor at the end fills a function-local static from its maker, and the page's maker calls the
// other two accessors, so the part controllers are finished while the page is being built. A part
// needs two controllers because its timbre values lie under [part, n], but its channel and reserve
// under [common, part, n]. The page repeats both eight times, and the layout places them by
// builder name.
constexpr int d110PartCount = 8;

PatchController d110MakePart() {
  const std::vector<std::vector<D110Item>> rows{
      {D110Item::switsch("Tone Group", SynthPath{tone, group})},
      {LA::laToneNumberSelect()},
      {D110Item::knob("Level", SynthPath{out, level}), D110Item::knob("Pan", SynthPath{pan})},
      {D110Item::knob("Key Shift", SynthPath{tune}), D110Item::knob("Fine Tune", SynthPath{fine})},
      {D110Item::knob("Lo Key", SynthPath{key, lo}), D110Item::knob("Hi Key", SynthPath{key, hi})},
      {D110Item::knob("Bend Range", SynthPath{bend}), D110Item::switsch("Assign Mode", SynthPath{assign, mode})},
      {D110Item::select("Out Assign", SynthPath{out, assign})},
  };
  // The Tone Number select carries no parameter, so these effects tie it to [tone, number] and
  // swap its menu when [tone, group] changes; nullopt puts nothing between the two.
  return PatchController::patch(PatchControllerPrefix::index(SynthPath{part}), 1, std::nullopt,
                                {D110Builder::grid(std::nullopt, std::nullopt, false, rows)}, LA::laToneNumberEffects(std::nullopt));
}

PatchController d110MakePartSetup() {
  return PatchController::patch(
      PatchControllerPrefix::index(SynthPath{common, part}), 1, std::nullopt,
      {D110Builder::grid(std::nullopt, std::nullopt, false,
                         {{D110Item::knob("Chan", SynthPath{channel}), D110Item::knob("Rsrv", SynthPath{reserve})}})});
}

PatchController d110MakePatch() {
  PatchControllerBuilders builders{
      D110Builder::panel("reverb", {common, reverb}, 2, false,
                         {{D110Item::select("Reverb", SynthPath{type}), D110Item::knob("Time", SynthPath{zv::sp::time}),
                           D110Item::knob("Level", SynthPath{level})}}),
      // The rhythm part's channel and reserve live in the common block, its level in its timbre.
      D110Builder::panel("rhythm", SynthPath{}, 1, false,
                         {{D110Item::knob("R Chan", SynthPath{common, part, rhythm, channel}),
                           D110Item::knob("R Rsrv", SynthPath{common, part, rhythm, reserve}),
                           D110Item::knob("R Out Lvl", SynthPath{part, rhythm, out, level})}}),
      D110Builder::child(PatchController::oneRow(std::nullopt, d110PartCount, d110PartController()), "timbres"),
      D110Builder::child(PatchController::oneRow(std::nullopt, d110PartCount, d110PartSetupController()), "extras"),
  };
  // Rows refer to the builders by name, so a name changed there must change here too. The timbres'
  // height of 7 matches the seven control rows of `d110MakePart`; the other rows hold one line of
  // controls each.
  PatchController::Layout layout{PatchControllerConstraint::grid({
      {.row = {{"timbres", 1}}, .height = 7},
      {.row = {{"extras", 1}}, .height = 1},
      {.row = {{"reverb", 3.5}, {"rhythm", 3}}, .height = 1},
  })};
  // The page has no prefix, so the builders' paths start at the patch's root.
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {}, std::move(layout));
}

}  // namespace

const PatchController& d110PartController() {
  static const PatchController page = d110MakePart();
  return page;
}

const PatchController& d110PartSetupController() {
  static const PatchController page = d110MakePartSetup();
  return page;
}

const PatchController& d110PatchController() {
  // `d110MakePatch` must not reach this accessor again, even indirectly: re-entering a static's
  // initialisation is undefined behaviour.
  static const PatchController page = d110MakePatch();
  return page;
}

}  // namespace Velkor::D110
