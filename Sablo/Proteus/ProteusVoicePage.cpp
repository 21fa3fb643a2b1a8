// The Proteus voice page: both instruments, their crossfade, the voice's own settings, the three
// links with their key ranges, six key/velocity and eight realtime routings, two LFOs and the
// auxiliary envelope, packed into one dense page.

#include <string>
#include <vector>

#include "Sablo/Proteus/Proteus.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerConstraint.h"

namespace Sablo::Proteus::Voice::Controller {

using namespace zv;
using namespace zv::sp;

namespace {

using VoicePageKind = PanelItemRecord::Kind;
using VoicePageBuilder = PatchControllerBuilder;
using VoicePageEffect = PatchControllerEffect;
using VoicePageChange = PatchControllerAttrChange;
using VoicePageChanges = PatchControllerAttrChanges;
using VoicePageConstraint = PatchControllerConstraint;
using VoicePageOpt = VoicePageConstraint::FormatOption;
using VoicePageEdge = VoicePageConstraint::Attribute;

// This count only drives the loop that hands out the preset names. The link panels and the three
// voicePageLinkDim calls are written out one by one, so a different count means changing them too.
constexpr int voicePageLinkCount = 3;

// clang-format off
constexpr PanelItemRecord voicePageXfade[] = {
    {.kind = VoicePageKind::switsch, .label = "XFade", .path = {cross, mode}},
    {.kind = VoicePageKind::switsch, .label = "Dir", .path = {cross, direction}},
    {.label = "Balance", .path = {cross, balance}},
    {.label = "Amount", .path = {cross, amt}},
    {.label = "Switch Pt", .path = {cross, pt}},
};
constexpr PanelItemRecord voicePageBend[] = {
    {.label = "Bend", .path = {bend}},
    {.label = "Pressure", .path = {pressure, amt}},
    {.kind = VoicePageKind::select, .label = "Tuning", .path = {tune}},
};
// The labels match those in the link panels; the last path element alone tells the ranges apart, 0
// here and 1 to 3 for the links.
constexpr PanelItemRecord voicePageKey[] = {
    {.label = "Key Lo", .path = {key, lo, i(0)}},
    {.label = "Key Hi", .path = {key, hi, i(0)}},
};
// Kept apart from voicePageMix because each array becomes a row of its own: the "velo" panel
// stacks the curve above the mix output.
constexpr PanelItemRecord voicePageVeloCurve[] = {{.label = "Velo Crv", .path = {velo, curve}}};
constexpr PanelItemRecord voicePageMix[] = {{.kind = VoicePageKind::switsch, .label = "Mix Out", .path = {mix}}};
constexpr PanelItemRecord voicePageCenter[] = {{.label = "Key Center", .path = {key, mid}}};
// A/B and C/D are two arrays so that "ctrl" gets two rows of two, which fits the height of 2 it is
// given in its column.
constexpr PanelItemRecord voicePageCtrlAB[] = {
    {.label = "Ctrl A", .path = {ctrl, i(0), amt}},
    {.label = "Ctrl B", .path = {ctrl, i(1), amt}},
};
constexpr PanelItemRecord voicePageCtrlCD[] = {
    {.label = "Ctrl C", .path = {ctrl, i(2), amt}},
    {.label = "Ctrl D", .path = {ctrl, i(3), amt}},
};
constexpr PanelItemRecord voicePageFoot[] = {
    {.kind = VoicePageKind::select, .label = "Foot 1", .path = {foot, i(0), dest}},
    {.kind = VoicePageKind::select, .label = "Foot 2", .path = {foot, i(1), dest}},
    {.kind = VoicePageKind::select, .label = "Foot 3", .path = {foot, i(2), dest}},
};
// Link n has key range n + 1; range 0 is the voice's own.
constexpr PanelItemRecord voicePageLink1[] = {
    {.kind = VoicePageKind::select, .label = "Link 1", .path = {sp::link, i(0)}},
    {.label = "Key Lo", .path = {key, lo, i(1)}},
    {.label = "Key Hi", .path = {key, hi, i(1)}},
};
constexpr PanelItemRecord voicePageLink2[] = {
    {.kind = VoicePageKind::select, .label = "Link 2", .path = {sp::link, i(1)}},
    {.label = "Key Lo", .path = {key, lo, i(2)}},
    {.label = "Key Hi", .path = {key, hi, i(2)}},
};
// Link index 2 pairs with range 3, the highest key range the page uses.
constexpr PanelItemRecord voicePageLink3[] = {
    {.kind = VoicePageKind::select, .label = "Link 3", .path = {sp::link, i(2)}},
    {.label = "Key Lo", .path = {key, lo, i(3)}},
    {.label = "Key Hi", .path = {key, hi, i(3)}},
};
// clang-format on

VoicePageBuilder voicePagePanel(const std::string& id, int color, std::initializer_list<std::span<const PanelItemRecord>> rows) {
  // One inner vector per row, in the order given: {voicePageXfade} makes a single row of five
  // controls, while the three link arrays make three rows of three.
  std::vector<std::vector<PatchControllerPanelItem>> items;
  for (auto row : rows) items.push_back(PanelItemRecord::items(row));
  // The id is how controller() finds the panel again: the constraints place it by that name, and
  // "xfade" is also the target of a dimming effect. A renamed id has to change in all those
  // places.
  return VoicePageBuilder::panel(id, {}, color, false, items);
}

// A link that is off (-1) greys its select and its key range; they stay usable.
VoicePageEffect voicePageLinkDim(int n) {
  // The lambda runs long after this call has returned, so n is captured by value.
  return VoicePageEffect::patchChange(SynthPath{sp::link, i(n)}, VoicePageEffect::ValueFn([n](int v) -> VoicePageChanges {
                                        // Only -1 counts as off; 0 is a preset like any other.
                                        // With n = 1 and v = -1, the items at link 1, key lo 2 and
                                        // key hi 2 are dimmed.
                                        const bool off = v == -1;
                                        // All three changes go out for either outcome. With `off`
                                        // false they undo the dimming, so picking a preset again
                                        // restores the select and its range together.
                                        return {VoicePageChange::dimItem(off, {sp::link, i(n)}),
                                                VoicePageChange::dimItem(off, {key, lo, i(n + 1)}),
                                                VoicePageChange::dimItem(off, {key, hi, i(n + 1)})};
                                      }));
}

}  // namespace

// Assembles the page in three parts that are tied together by id: the child pages and panels, the
// effects between them, and the constraints that place them. Numbered children get the id plus a
// zero-based index, so 6 of "kv" are kv0 to kv5 and 8 of "mod" are mod0 to mod7; a change of count
// needs matching constraints. `chorusMax` matters only to the two instrument pages, which choose
// their chorus control by it.
PatchController controller(int chorusMax) {
  // For rows whose members differ in height and so share only their top edge: in the third row
  // "link" reaches down to the bottom of "center", while "inst1" and "velo" end higher.
  const std::vector<VoicePageOpt> top{VoicePageOpt::alignAllTop};
  // For rows whose members are equally high, such as mod0 to mod3. Pinning both edges lets one
  // member, placed by its column, set the height of the whole row.
  const std::vector<VoicePageOpt> topBottom{VoicePageOpt::alignAllTop, VoicePageOpt::alignAllBottom};
  // For columns. The left column's weights are 2, 2, 1, 1, 1, 1, 1; beside its last four entries,
  // kv3 to foot, stands a column of "ctrl" 2, mod0 1 and mod4 1, so both add up to 4 and the top
  // and bottom edges can be tied.
  const std::vector<VoicePageOpt> leading{VoicePageOpt::alignAllLeading};
  // The widths in the constraints are shares of one unit: the first row is 10.5 + 5.5 = 16 and the
  // third 10.5 + 2 + 3.5 = 16, while "bend" 3.5 and "key" 2 fill the 5.5 under "xfade". The "ctrl"
  // row and both "mod" rows add up to 12. Widening one member means taking the same amount from a
  // neighbour.
  return PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {
          VoicePageBuilder::children(2, "inst", 1, false, instrumentController(chorusMax)),
          VoicePageBuilder::children(6, "kv", 3, false, keyVeloController()),
          VoicePageBuilder::children(8, "mod", 2, false, realtimeController()),
          VoicePageBuilder::children(2, "lfo", 2, false, lfoController()),
          VoicePageBuilder::child(auxEnvController(), "extra", 2, false),
          voicePagePanel("xfade", 1, {voicePageXfade}),
          voicePagePanel("bend", 1, {voicePageBend}),
          voicePagePanel("key", 1, {voicePageKey}),
          voicePagePanel("velo", 1, {voicePageVeloCurve, voicePageMix}),
          voicePagePanel("center", 3, {voicePageCenter}),
          voicePagePanel("ctrl", 2, {voicePageCtrlAB, voicePageCtrlCD}),
          voicePagePanel("foot", 1, {voicePageFoot}),
          voicePagePanel("link", 1, {voicePageLink1, voicePageLink2, voicePageLink3}),
      },
      {
          VoicePageEffect::dimsOn(SynthPath{cross, mode}, std::optional<std::string>{"xfade"}),
          // The editor names every preset at patch/name: the links choose among them.
          VoicePageEffect::paramChange(
              SynthPath{patch, name}, VoicePageEffect::ParmFn([](const Parm& presets) -> VoicePageChanges {
                // Runs when the parameter at patch/name changes and gives the link selects their
                // options from its span. Until then they have only what their records say.
                VoicePageChanges out;
                // The same span goes to each link, so all three offer the same list; only the
                // control addressed differs, link 0, 1 and 2.
                for (int n = 0; n < voicePageLinkCount; ++n)
                  out.push_back(VoicePageChange::configCtrl({sp::link, i(n)}, PatchControllerConfigParam::span(presets.span)));
                return out;
              })),
          voicePageLinkDim(0),
          voicePageLinkDim(1),
          voicePageLinkDim(2),
      },
      {
          VoicePageConstraint::row({{"inst0", 10.5}, {"xfade", 5.5}}, top),
          VoicePageConstraint::rowPart({{"bend", 3.5}, {"key", 2}}, topBottom),
          VoicePageConstraint::row({{"inst1", 10.5}, {"velo", 2}, {"link", 3.5}}, top),
          VoicePageConstraint::rowPart({{"kv0", 3.5}, {"kv1", 3.5}, {"kv2", 3.5}, {"center", 1}}, topBottom),
          VoicePageConstraint::rowPart({{"ctrl", 2}, {"lfo0", 5}, {"extra", 5}}, top),
          VoicePageConstraint::rowPart({{"mod0", 3}, {"mod1", 3}, {"mod2", 3}, {"mod3", 3}}, topBottom),
          VoicePageConstraint::rowPart({{"mod4", 3}, {"mod5", 3}, {"mod6", 3}, {"mod7", 3}}, topBottom),
          VoicePageConstraint::col({{"inst0", 2}, {"inst1", 2}, {"kv0", 1}, {"kv3", 1}, {"kv4", 1}, {"kv5", 1}, {"foot", 1}}, leading),
          VoicePageConstraint::colPart({{"xfade", 1}, {"bend", 1}}, leading),
          VoicePageConstraint::colPart({{"lfo0", 1}, {"lfo1", 1}}, {VoicePageOpt::alignAllLeading, VoicePageOpt::alignAllTrailing}),
          VoicePageConstraint::colPart({{"ctrl", 2}, {"mod0", 1}, {"mod4", 1}}, leading),
          VoicePageConstraint::eq({"xfade", "key", "extra", "mod3", "mod7"}, VoicePageEdge::trailing),
          VoicePageConstraint::eq({"inst0", "bend"}, VoicePageEdge::bottom),
          VoicePageConstraint::eq({"inst1", "velo"}, VoicePageEdge::bottom),
          VoicePageConstraint::eq({"center", "link"}, VoicePageEdge::bottom),
          VoicePageConstraint::eq({"velo", "center"}, VoicePageEdge::trailing),
          VoicePageConstraint::eq({"ctrl", "lfo1", "extra"}, VoicePageEdge::bottom),
          VoicePageConstraint::eq({"kv0", "kv3", "kv4", "kv5", "foot"}, VoicePageEdge::trailing),
          VoicePageConstraint::eq({"foot", "mod4"}, VoicePageEdge::bottom),
          VoicePageConstraint::eq({"kv1", "ctrl"}, VoicePageEdge::leading),
          VoicePageConstraint::eq({"kv3", "ctrl"}, VoicePageEdge::top),
      });
}

}  // namespace Sablo::Proteus::Voice::Controller
