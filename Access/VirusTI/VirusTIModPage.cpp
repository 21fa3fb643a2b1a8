// The "Mod" page of the Virus TI voice editor: modulation slots, LFOs, envelopes 3 and 4 and the
// soft knobs.

#include <span>
#include <vector>

#include "Access/VirusTI/VirusTI.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Access::VirusTI {

using namespace zv;
using namespace zv::sp;

namespace {

using TiModKind = PanelItemRecord::Kind;
using TiModOpt = PatchControllerConstraint::FormatOption;
using TiModEdge = PatchControllerConstraint::Attribute;

// clang-format off
constexpr PanelItemRecord tiKnobFuncRow[] = {
    {.kind = TiModKind::select, .label = "Knob 1 Func", .path = {knob, i(0), dest}},
    {.kind = TiModKind::select, .label = "Knob 2 Func", .path = {knob, i(1), dest}},
    {.kind = TiModKind::select, .label = "Knob 3 Func", .path = {knob, i(2), dest}},
};
// Same knob order as the row above, so each name selector sits under the function selector of its
// knob. Knob 1 has index 0 in the path.
constexpr PanelItemRecord tiKnobNameRow[] = {
    {.kind = TiModKind::select, .label = "Knob 1 Name", .path = {knob, i(0), name}},
    {.kind = TiModKind::select, .label = "Knob 2 Name", .path = {knob, i(1), name}},
    {.kind = TiModKind::select, .label = "Knob 3 Name", .path = {knob, i(2), name}},
};
// clang-format on

}  // namespace

// Puts together controllers built elsewhere; only the "knob" panel is made from rows in this file.
const PatchController& modPage() {
  using B = PatchControllerBuilder;
  using L = PatchControllerConstraint;
  // children(6, "mod") supplies mod0 to mod5, placed as two columns of three: mod0 beside mod3,
  // mod1 beside mod4, mod2 beside mod5. env3 stands below env2 and takes its right edge from it.
  // lfo2 and knob share their top with env2 and their bottom with env3, so they span both envelope
  // rows. Envelopes count from 0 in paths, so env/2 is "Env 3"; each envelope's edit menu needs
  // the same path as its panel.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {
          B::children(6, "mod", 1, false, modSlotController()),
          B::child(lfo1Controller(), "lfo0", 3),
          B::child(lfo2Controller(), "lfo1", 3),
          B::child(lfo3Controller(), "lfo2", 3),
          B::child(envController({env, i(2)}, "Env 3"), "env2", 2),
          B::child(envController({env, i(3)}, "Env 4"), "env3", 2),
          B::panel("knob", {}, 2, false, {PanelItemRecord::items(tiKnobFuncRow), PanelItemRecord::items(tiKnobNameRow)}),
      },
      {envEditMenu({env, i(2)}), envEditMenu({env, i(3)})},
      {
          L::row({{"lfo0", 8}, {"lfo1", 8}}, {TiModOpt::alignAllTop, TiModOpt::alignAllBottom}),
          L::row({{"env2", 7}, {"lfo2", 4.5}, {"knob", 4}}, {TiModOpt::alignAllTop}),
          L::row({{"mod0", 2.5}, {"mod3", 2.5}}, {TiModOpt::alignAllTop, TiModOpt::alignAllBottom}),
          L::row({{"mod1", 2.5}, {"mod4", 2.5}}, {TiModOpt::alignAllTop, TiModOpt::alignAllBottom}),
          L::row({{"mod2", 2.5}, {"mod5", 2.5}}, {TiModOpt::alignAllTop, TiModOpt::alignAllBottom}),
          L::col({{"lfo0", 2}, {"env2", 1}, {"env3", 1}, {"mod0", 1}, {"mod1", 1}, {"mod2", 1}}, {TiModOpt::alignAllLeading}),
          L::eq({"env2", "env3"}, TiModEdge::trailing),
          L::eq({"env3", "lfo2", "knob"}, TiModEdge::bottom),
      });
  return page;
}

}  // namespace Access::VirusTI
