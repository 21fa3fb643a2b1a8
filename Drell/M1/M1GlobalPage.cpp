// The M1 global page: a "Global" page with the master settings and the scale, and eight half
// pages of drum-kit keys, two to a kit, with a menu that copies, initialises and randomizes the
// whole kit whichever half it is opened from.

#include <string>
#include <vector>

#include "Drell/M1/M1Pages.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Drell::M1 {

using namespace zv;
using namespace zv::sp;

namespace {

using M1GlItem = PatchControllerPanelItem;
using M1GlBuilder = PatchControllerBuilder;
using M1GlConstraint = PatchControllerConstraint;
using M1GlOpt = M1GlConstraint::FormatOption;
using M1GlKind = PanelItemRecord::Kind;

// Half a kit. m1DrumKitController relies on two pages making exactly one kit when it divides the
// page number by two.
constexpr int m1GlKeysPerPage = 15;
constexpr int m1GlKeysPerKit = 30;

// Paths are relative to a single key. m1DrumKeyController adds the kit and key numbers in front.
constexpr PanelItemRecord m1GlKeyRow1[] = {
    {.kind = M1GlKind::select, .label = "Sound", .path = {number}},
    {.label = "Key", .path = {note}},
    {.label = "Pan", .path = {pan}},
};
constexpr PanelItemRecord m1GlKeyRow2[] = {
    {.label = "Tune", .path = {tune}},
    {.label = "Decay", .path = {decay}},
    {.label = "Level", .path = {level}},
};

}  // namespace

// Builds the page of master settings and scale. The damper flag only decides whether the polarity
// switch is shown; the parameter itself is part of the global data either way.
PatchController m1GlobalCommonController(bool damper) {
  std::vector<M1GlItem> master{M1GlItem::knob("Tune", SynthPath{tune}), M1GlItem::knob("Transpose", SynthPath{transpose})};
  // Has to come between the knobs and the pedals, since the items appear in the order they are
  // pushed.
  if (damper) master.push_back(M1GlItem::switsch("Damper", SynthPath{sustain, polarity}));
  master.push_back(M1GlItem::select("Pedal 1", SynthPath{pedal, i(0)}));
  master.push_back(M1GlItem::select("Pedal 2", SynthPath{pedal, i(1)}));
  std::vector<M1GlItem> scaleRow{M1GlItem::select("Scale", SynthPath{scale, type}), M1GlItem::select("Key", SynthPath{scale, key})};
  // The note number serves as caption index and as path, so knob n edits scale note n: 1 is "C#".
  for (int n = 0; n < 12; ++n) scaleRow.push_back(M1GlItem::knob(m1KeyOptions()[static_cast<std::size_t>(n)], SynthPath{scale, i(n)}));
  // The empty "space" panel takes five of the seven height shares, which keeps the two real rows
  // from stretching over the page.
  return PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {M1GlBuilder::panel("master", {}, 1, false, {master}), M1GlBuilder::panel("scale", {}, 1, false, {scaleRow}),
       M1GlBuilder::panel("space", {}, std::nullopt, true, {{}})},
      {PatchControllerEffect::patchChange(SynthPath{scale, type},
                                          [](int type) {
                                            // The user scale sounds only while "User Program" is chosen.
                                            PatchControllerAttrChanges out;
                                            // Dims the knobs without hiding them or touching their
                                            // values, so a user scale is still there when "User
                                            // Program" is chosen again.
                                            for (int n = 0; n < 12; ++n)
                                              out.push_back(PatchControllerAttrChange::dimItem(type != 4, {scale, i(n)}));
                                            return out;
                                          })},
      {M1GlConstraint::grid({{{{"master", 1}}, 1}, {{{"scale", 1}}, 1}, {{{"space", 1}}, 5}})});
}

// This order is a contract: the kit's paths, initial values and random values are all laid out by
// it and matched up by position. It follows the byte order of a key, with level before decay, not
// the order on screen.
const std::vector<SynthPath>& m1DrumKeyParamPaths() {
  static const std::vector<SynthPath> paths{{number}, {note}, {pan}, {tune}, {level}, {decay}};
  return paths;
}

// Full paths of one key's six parameters. Both numbers count from zero.
std::vector<SynthPath> m1DrumKeyPaths(int keyIndex, int kit) {
  std::vector<SynthPath> out;
  for (const auto& p : m1DrumKeyParamPaths()) out.push_back(SynthPath{rhythm, i(kit), key, i(keyIndex)} + p);
  return out;
}

// 30 keys of six parameters give 180 paths, key by key. Parameter j of key k is at 6 * k + j, so
// the level of key 2 is entry 16.
std::vector<SynthPath> m1DrumKitPaths(int kit) {
  std::vector<SynthPath> out;
  for (int k = 0; k < m1GlKeysPerKit; ++k) {
    const auto keyPaths = m1DrumKeyPaths(k, kit);
    out.insert(out.end(), keyPaths.begin(), keyPaths.end());
  }
  return out;
}

// Read once from the first kit of the truss's starting body and then used for whichever kit is
// initialised. A path without a value still adds a 0, so the list stays as long as the path list.
const std::vector<int>& m1DrumKitInitValues() {
  static const auto values = [] {
    const auto& truss = *m1GlobalTruss();
    std::vector<int> out;
    for (const auto& p : m1DrumKitPaths(0)) out.push_back(truss.getValue(truss.core.initBodyData, p).value_or(0));
    return out;
  }();
  return values;
}

// Returns one value per entry of m1DrumKitPaths, in the same order. Kit 0's paths serve for every
// kit, because the kit number changes neither the order nor the spans.
std::vector<int> m1DrumKitRandom() {
  const auto& truss = *m1GlobalTruss();
  const auto paths = m1DrumKitPaths(0);
  std::vector<int> out;
  for (std::size_t k = 0; k < paths.size(); ++k) {
    // The last path element tells which of the six parameters this is.
    const auto last = paths[k].back();
    // The key's note is kept at its initial value, so randomizing changes how the keys sound and
    // not which notes they answer to.
    if (last == note) {
      out.push_back(m1DrumKitInitValues()[k]);
    } else if (last == number) {
      // A ROM drum sound: never "Off", never a card that may not be in the slot.
      out.push_back(1 + static_cast<int>(randomUniform(44)));
    } else {
      const Parm* parm = truss.parm(paths[k]);
      // The parameter's own span sets the limits. The 0 for a missing parameter keeps the later
      // values in step with their paths.
      out.push_back(parm ? parm->span.randomize() : 0);
    }
  }
  return out;
}

// One controller serves every key of every kit. Its index runs through all of them, 0 to 119, and
// is split into kit and key.
const PatchController& m1DrumKeyController() {
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::indexFn([](int k) {
        // Index 47 gives kit 1 and key 17, both from zero.
        return SynthPath{rhythm, i(k / m1GlKeysPerKit), key, i(k % m1GlKeysPerKit)};
      }),
      std::nullopt, std::nullopt,
      {M1GlBuilder::grid(std::nullopt, std::nullopt, false, {PanelItemRecord::items(m1GlKeyRow1), PanelItemRecord::items(m1GlKeyRow2)})},
      {PatchControllerEffect::indexChange([](int k) {
        // The caption counts within the kit and from one, so index 47 reads "Sound 18".
        return PatchControllerAttrChanges{
            PatchControllerAttrChange::setCtrlLabel({number}, "Sound " + std::to_string(k % m1GlKeysPerKit + 1))};
      })});
  return page;
}

// Shows one half of a kit, with the page number as its index: pages 0 and 1 are the first kit, 2
// and 3 the second. Child n on page p edits key 15 * p + n, so child 2 on page 3 is index 47. The
// button and the fifteen keys fill the grid of four by four.
const PatchController& m1DrumKitController() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {M1GlBuilder::children(m1GlKeysPerPage, "drum", 1, false, m1DrumKeyController(),
                             [](int p, int n) { return m1GlKeysPerPage * p + n; }),
       M1GlBuilder::button("Kit", 1)},
      {
          PatchControllerEffect::indexChange([](int p) {
            // Integer division gives both halves the same number: pages 2 and 3 both read "Kit 2".
            return PatchControllerAttrChanges{PatchControllerAttrChange::setCtrlLabel({button}, "Kit " + std::to_string(p / 2 + 1))};
          }),
          // The menu works on the whole kit, whichever half page it is opened from.
          PatchControllerEffect::editMenu(
              SynthPath{button}, [](int p) { return m1DrumKitPaths(p / 2); }, "M1DrumKit", [](int) { return m1DrumKitInitValues(); },
              [](int) { return m1DrumKitRandom(); }, nullptr, {}),
      },
      {M1GlConstraint::simpleGrid({
          {{"button", 1}, {"drum0", 1}, {"drum1", 1}, {"drum2", 1}},
          {{"drum3", 1}, {"drum4", 1}, {"drum5", 1}, {"drum6", 1}},
          {{"drum7", 1}, {"drum8", 1}, {"drum9", 1}, {"drum10", 1}},
          {{"drum11", 1}, {"drum12", 1}, {"drum13", 1}, {"drum14", 1}},
      })});
  return page;
}

// Puts the common page and the eight half pages behind one switch. The flag picks between two
// finished controllers, which differ in the damper switch alone.
const PatchController& m1GlobalController(bool damper) {
  const auto make = [](bool withDamper) {
    // names and keys must stay parallel, nine entries each: the switch shows the names and the key
    // at the same place selects the page. "Kit 2B" is entry 4 and leads to page 3.
    std::vector<std::string> names{"Global"};
    std::vector<SynthPath> keys{{common}};
    for (int kit = 1; kit <= 4; ++kit) {
      for (const char* half : {"A", "B"}) names.push_back("Kit " + std::to_string(kit) + half);
    }
    // The eight keys differ in their last element alone, so the single map entry for rhythm covers
    // them and m1DrumKitController is told apart by its index.
    for (int p = 0; p < 8; ++p) keys.push_back({rhythm, i(p)});
    return PatchController::paged(
        std::nullopt, std::nullopt, std::nullopt, {M1GlBuilder::switcher(std::nullopt, names, std::nullopt, 1)}, {},
        {
            M1GlConstraint::row({{"switch", 1}}, {M1GlOpt::alignAllTop, M1GlOpt::alignAllBottom}),
            M1GlConstraint::row({{"page", 1}}, {M1GlOpt::alignAllTop, M1GlOpt::alignAllBottom}),
            M1GlConstraint::col({{"switch", 1}, {"page", 8}}, {M1GlOpt::alignAllLeading}),
        },
        PatchControllerPageSetup::map(keys, {{{common}, m1GlobalCommonController(withDamper)}, {{rhythm}, m1DrumKitController()}}));
  };
  // Both versions are built on the first call, whichever is asked for, because a single static
  // would stay fixed to the first caller's flag.
  static const PatchController withDamper = make(true);
  static const PatchController withoutDamper = make(false);
  return damper ? withDamper : withoutDamper;
}

}  // namespace Drell::M1
