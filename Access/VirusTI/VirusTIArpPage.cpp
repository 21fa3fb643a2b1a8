// The "Arp" page of the Virus TI voice editor: the arpeggiator settings and its 32-step pattern.

#include <string>
#include <vector>

#include "Access/VirusTI/VirusTI.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Access::VirusTI {

using namespace zv;
using namespace zv::sp;

namespace {

using TiArpKind = PanelItemRecord::Kind;
using TiArpOpt = PatchControllerConstraint::FormatOption;
using TiArpItem = PatchControllerPanelItem;

// The panels, the edit menu's paths, its initial values and its random values are all sized by
// this count, so they stay in step with one another.
constexpr int tiSteps = 32;
// "Arp>Matrix": the arpeggiator only feeds the modulation matrix.
constexpr int tiArpToMatrix = 7;
// Passed for a step that is switched on but lies past the pattern's end; a step that is switched
// off gets 0 instead.
constexpr double tiPastPatternAlpha = 0.4;

// clang-format off
constexpr PanelItemRecord tiArpModeRow[] = {
    {.kind = TiArpKind::select, .label = "Arp Mode", .path = {mode}},
    {.label = "Octaves", .path = {range}},
    {.label = "Pattern", .path = {pattern}},
    {.kind = TiArpKind::select, .label = "Resolution", .path = {sp::clock}},
    {.label = "Note Len", .path = {note, length}},
    {.label = "Swing", .path = {swing}},
    {.kind = TiArpKind::checkbox, .label = "Hold", .path = {hold}},
    {.label = "Pattern Length", .path = {pattern, length}},
};
// clang-format on

// Two staggered rows of sixteen steps: the odd-numbered steps above, the even ones below, one
// spacer apart.
std::vector<std::vector<TiArpItem>> tiStaggered(bool switches, SynthPathItem item) {
  // The lower row starts with a spacer and the upper row ends with one, so both hold sixteen steps
  // plus one spacer and the even steps sit shifted against the odd ones.
  std::vector<TiArpItem> upper, lower{TiArpItem::spacer(1)};
  for (int s = 0; s < tiSteps; ++s) {
    // Labels count from 1 and paths from 0: s = 0 is labelled "1" and goes to the upper row, s = 1
    // is labelled "2" and goes to the lower.
    const std::string label = std::to_string(s + 1);
    const SynthPath path{i(s), item};
    (s % 2 == 0 ? upper : lower).push_back(switches ? TiArpItem::checkbox(label, path) : TiArpItem::knob(label, path));
  }
  upper.push_back(TiArpItem::spacer(1));
  return {upper, lower};
}

// The order is all 32 switches, then all 32 velocities, then all 32 lengths. The initial and the
// random values in tiArpEffects are matched to these paths by position, so a change of order here
// must be made there too.
std::vector<SynthPath> tiStepPaths() {
  std::vector<SynthPath> paths;
  for (const SynthPathItem item : {on, velo, length}) {
    for (int s = 0; s < tiSteps; ++s) paths.push_back({i(s), item});
  }
  return paths;
}

PatchControllerEffects tiArpEffects() {
  using A = PatchControllerAttrChange;
  PatchControllerEffects out;
  for (int s = 0; s < tiSteps; ++s) {
    // Each step watches its own switch and the shared pattern length, because its velocity and
    // length controls depend on both.
    out.push_back(PatchControllerEffect::patchChange(
        std::vector<SynthPath>{{i(s), on}, {pattern, length}}, PatchControllerEffect::TreeFn([s](const SynthPathInts& values) {
          // The local name hides the path item of the same name, even inside its own initializer,
          // so the item has to be written sp::on.
          const bool on = values[SynthPath{i(s), sp::on}].value_or(0) != 0;
          // The stored length is the index of the last step, counted from 0: at 15, steps 0 to 15
          // belong to the pattern and step 16 is the first one past it.
          const auto last = values[SynthPath{pattern, length}];
          // Without a length only the first step belongs to the pattern.
          const bool past = last ? *last < s : s > 0;
          const bool dim = !on || past;
          const double alpha = on ? tiPastPatternAlpha : 0.0;
          return PatchControllerAttrChanges{A::dimItem(dim, {i(s), velo}, alpha), A::dimItem(dim, {i(s), length}, alpha)};
        })));
  }
  // Any mode but 7 shows the three controls again, since the same changes are returned with false.
  out.push_back(PatchControllerEffect::patchChange(SynthPath{mode}, [](int v) {
    const bool matrix = v == tiArpToMatrix;
    return PatchControllerAttrChanges{A::hideItem(matrix, {range}), A::hideItem(matrix, {note, length}), A::hideItem(matrix, {hold})};
  }));
  // The names must match the panel names given in arpPage.
  out.push_back(PatchControllerEffect::patchChange(SynthPath{pattern}, [](int v) {
    // A preset pattern plays; the user steps wait, still editable.
    return PatchControllerAttrChanges{A::dimPanel(v != 0, "checks"), A::dimPanel(v != 0, "velo"), A::dimPanel(v != 0, "len")};
  }));
  // Values in the order of tiStepPaths: switches alternating 1 and 0, then 32 velocities of 100,
  // then 32 lengths of 64.
  std::vector<int> init;
  for (int s = 0; s < tiSteps; ++s) init.push_back(s % 2 == 0 ? 1 : 0);
  init.insert(init.end(), tiSteps, 100);
  init.insert(init.end(), tiSteps, 64);
  out.push_back(PatchControllerEffect::editMenu(SynthPath{button}, tiStepPaths(), "VirusTIArp", std::move(init), [] {
    std::vector<int> values;
    // The first 32 values are switches and are drawn with a bound of 2; the other 64 are
    // velocities and lengths with a bound of 128.
    for (int k = 0; k < 3 * tiSteps; ++k) values.push_back(static_cast<int>(randomUniform(k < tiSteps ? 2 : 128)));
    return values;
  }));
  // The switches dim by the pattern length alone. A step that is off but inside the pattern keeps
  // its switch undimmed, so it can be turned on.
  out.push_back(PatchControllerEffect::patchChange(SynthPath{pattern, length}, [](int last) {
    PatchControllerAttrChanges changes;
    for (int s = 0; s < tiSteps; ++s) changes.push_back(A::dimItem(last < s, {i(s), on}));
    return changes;
  }));
  return out;
}

}  // namespace

const PatchController& arpPage() {
  using B = PatchControllerBuilder;
  using L = PatchControllerConstraint;
  static const PatchController page = [] {
    std::vector<TiArpItem> velocities;
    // Velocities form one row of 32 sliders, not the two staggered rows of the other step panels.
    for (int s = 0; s < tiSteps; ++s) velocities.push_back(TiArpItem::fullSlider(std::to_string(s + 1), SynthPath{i(s), velo}));
    return PatchController::patch(PatchControllerPrefix::fixed({arp}), std::nullopt, std::nullopt,
                                  {
                                      B::panel("mode", {}, 1, false, {PanelItemRecord::items(tiArpModeRow)}),
                                      B::button("Arp", 1),
                                      B::panel("checks", {}, 2, false, tiStaggered(true, on)),
                                      B::panel("velo", {}, 2, false, {velocities}),
                                      B::panel("len", {}, 2, false, tiStaggered(false, length)),
                                  },
                                  tiArpEffects(),
                                  {
                                      L::row({{"mode", 13}, {"button", 3}}, {TiArpOpt::alignAllTop, TiArpOpt::alignAllBottom}),
                                      L::row({{"checks", 1}}, {TiArpOpt::alignAllTop, TiArpOpt::alignAllBottom}),
                                      L::row({{"velo", 1}}, {TiArpOpt::alignAllTop, TiArpOpt::alignAllBottom}),
                                      L::row({{"len", 1}}, {TiArpOpt::alignAllTop, TiArpOpt::alignAllBottom}),
                                      L::col({{"mode", 1}, {"checks", 2}, {"velo", 2}, {"len", 2}}, {TiArpOpt::alignAllLeading}),
                                  });
  }();
  return page;
}

}  // namespace Access::VirusTI
