// The K1 multi page: the volume, then eight part pages side by side, each choosing a single by
// block and name. The K1m and K1r page leaves out each part's "Mode" switch.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Pellan/K1/K1.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Pellan::K1 {

using namespace zv;
using namespace zv::sp;

namespace {

using K1MultiItem = PatchControllerPanelItem;
using K1MultiConstraint = PatchControllerConstraint;
using K1MultiOpt = K1MultiConstraint::FormatOption;

/// Poly "0" (value 1): the part plays no voice, so its page fades.
constexpr int k1SilentPoly = 1;

// Makes the page for one part with paths relative to that part, so the same page can be repeated
// for all eight. The parent places it, and the index controller supplies the part number.
PatchController k1MakePart(bool withMode) {
  std::vector<std::vector<K1MultiItem>> rows{
      {K1MultiItem::select("Single", SynthPath{number})},
      {K1MultiItem::switsch("Block", SynthPath{bank}), K1MultiItem::knob("Level", SynthPath{level})},
      {K1MultiItem::knob("Zone Lo", SynthPath{zone, key, lo}), K1MultiItem::knob("Zone Hi", SynthPath{zone, key, hi})},
      {K1MultiItem::switsch("Vel Sw", SynthPath{velo}), K1MultiItem::select("Poly", SynthPath{poly})},
      {K1MultiItem::knob("Rcv Ch", SynthPath{sp::channel}), K1MultiItem::switsch("Output", SynthPath{out})},
      {K1MultiItem::knob("Transpose", SynthPath{transpose}), K1MultiItem::knob("Tune", SynthPath{tune})},
  };
  // The row is added last, so the rows above keep their order with or without it.
  if (withMode) rows.push_back({K1MultiItem::switsch("Mode", SynthPath{mode})});
  PatchControllerEffects effects{
      PatchControllerEffect::dimsOn(SynthPath{poly}, std::optional<std::string>(), 0.4, [](int v) { return v == k1SilentPoly; })};
  // Ties the number and the block together for the "Single" menu: partNameParam turns the chosen
  // block into the path of that block's names, so switching the block also switches the names
  // offered.
  effects = std::move(effects) << PatchControllerEffects::patchSelector(SynthPath{number}, SynthPath{bank}, &partNameParam);
  return PatchController::index(SynthPath{part}, SynthPath{number}, &partLabel, 3, std::nullopt,
                                {PatchControllerBuilder::grid(std::nullopt, std::nullopt, false, rows)}, std::move(effects));
}

// Places the volume above a row of eight copies of the part page. The empty "space" panel takes 14
// of the 16 width units, which keeps the volume panel at 2 instead of stretching across the page.
// In height, the volume row has 1 unit and the parts 7.
PatchController k1MakeMultiPage(const PatchController& partPage) {
  PatchControllerBuilders builders{
      PatchControllerBuilder::panel("common", {}, 1, false, {{K1MultiItem::knob("Volume", SynthPath{volume})}}),
      PatchControllerBuilder::panel("space", {}, std::nullopt, false, {{}}),
      PatchControllerBuilder::child(PatchController::oneRow(std::nullopt, 8, partPage), "parts"),
  };
  PatchController::Layout layout{
      K1MultiConstraint::row({{"common", 2}, {"space", 14}}, {K1MultiOpt::alignAllTop, K1MultiOpt::alignAllBottom}),
      K1MultiConstraint::row({{"parts", 1}}, {K1MultiOpt::alignAllTop, K1MultiOpt::alignAllBottom}),
      K1MultiConstraint::col({{"common", 1}, {"parts", 7}}, {K1MultiOpt::alignAllLeading}),
  };
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {}, std::move(layout));
}

}  // namespace

std::string partLabel(int index) { return "Single " + std::to_string(index + 1); }

// A full path is needed because the names are published beside the parts and not inside one; a
// path relative to the part would not reach them.
PatchControllerConfigParam partNameParam(int block) {
  return PatchControllerConfigParam::fullPath(SynthPath{sp::patch, sp::name, i(block)});
}

// Two statics are needed because a static is built only once: a single one made from the flag
// would keep the first caller's choice for everyone. Both are built on the first call, whichever
// is asked for.
const PatchController& partController(bool withMode) {
  static const PatchController withModePage = k1MakePart(true);
  static const PatchController noModePage = k1MakePart(false);
  return withMode ? withModePage : noModePage;
}

const PatchController& multiController() {
  static const PatchController page = k1MakeMultiPage(partController(true));
  return page;
}

const PatchController& multiControllerNoMode() {
  static const PatchController page = k1MakeMultiPage(partController(false));
  return page;
}

}  // namespace Pellan::K1
