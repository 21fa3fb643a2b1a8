// The K1 single page: the common settings, vibrato and auto bend, then the four sources. Sources
// 3 and 4 disappear while the single has two sources, a muted source fades, and the coarse
// control becomes a fixed key while its source does not follow the keyboard.

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Pellan/K1/K1.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Bytes.h"

namespace Pellan::K1 {

using namespace zv;
using namespace zv::sp;

namespace {

using K1SingleItem = PatchControllerPanelItem;
using K1SingleEffect = PatchControllerEffect;
using K1SingleConstraint = PatchControllerConstraint;
using K1SingleOpt = K1SingleConstraint::FormatOption;

/// One value a source's copy menu carries: its path, its initial value and its random rule.
struct K1SourceCopyItem {
  // Relative to the source, so one list serves all four sources.
  SynthPath path;
  int init;
  // A function and not a value, so each randomizing draws afresh.
  int (*random)();
};

// The value 84 fills three of the six entries, so half the choices are unison. The others lie 12
// below, 7 above and 12 above it.
int k1RandomCoarse() {
  static constexpr int coarses[] = {72, 84, 84, 84, 91, 96};
  return rand(coarses);
}
// Both ends are included, hence the + 1: for 45 and 55 it adds one of 0 to 10 to 45.
template <int Lo, int Hi>
int k1RandomIn() {
  return Lo + rand(Hi - Lo + 1);
}
// Gives a constant the same function type as the random rules, so the table can pin a value. A
// randomized source is never muted and follows the keyboard, which makes its coarse value a pitch
// offset and not a fixed key.
template <int V>
int k1Fixed() {
  return V;
}

// The single table behind the source menu's paths, initial values and random values. All three are
// matched by position, so keeping them in one row means a new parameter cannot put them out of
// step.
const std::vector<K1SourceCopyItem>& k1SourceCopyItems() {
  static const std::vector<K1SourceCopyItem> items{
      {{mute}, 0, &k1Fixed<0>},
      {{keyTrk}, 1, &k1Fixed<1>},
      {{coarse}, 84, &k1RandomCoarse},
      {{fine}, 50, &k1RandomIn<45, 55>},
      {{wave}, 13, &k1RandomIn<0, 255>},
      {{vib}, 1, &k1RandomIn<0, 1>},
      {{pressure}, 0, &k1RandomIn<0, 1>},
      {{freq, keyTrk}, 50, &k1RandomIn<40, 60>},
      {{velo, curve}, 0, &k1RandomIn<0, 7>},
      {{level}, 100, &k1RandomIn<60, 100>},
      {{delay}, 0, &k1RandomIn<0, 20>},
      {{attack}, 0, &k1RandomIn<0, 100>},
      {{decay}, 50, &k1RandomIn<0, 100>},
      {{sustain}, 100, &k1RandomIn<0, 100>},
      {{release}, 20, &k1RandomIn<0, 100>},
      {{level, velo}, 50, &k1RandomIn<0, 100>},
      {{level, pressure}, 50, &k1RandomIn<0, 100>},
      {{level, keyTrk}, 50, &k1RandomIn<0, 100>},
      {{sp::time, velo}, 50, &k1RandomIn<0, 100>},
      {{sp::time, keyTrk}, 50, &k1RandomIn<0, 100>},
  };
  return items;
}

// Changes the label and the range together, because the same stored byte is a coarse pitch when
// tracking is 1 and a fixed key otherwise. singleParamMessage makes the matching choice of
// parameter number when the value is sent.
PatchControllerAttrChanges k1CoarseLabelChange(int keyTracking) {
  const bool tracks = keyTracking == 1;
  return {
      PatchControllerAttrChange::setCtrlLabel(SynthPath{coarse}, tracks ? "Coarse" : "Fixed Key"),
      PatchControllerAttrChange::configCtrl(SynthPath{coarse}, PatchControllerConfigParam::span(tracks ? coarseSpan() : fixedKeySpan()))};
}

// Makes the page for one source; its paths leave out the source index, which the index controller
// at the end adds.
PatchController k1MakeSource() {
  std::vector<PatchControllerDisplayMap> envMaps;
  // The divisor 100 brings each stored value into the display's unit range, so a sustain of 50 is
  // drawn at half height.
  for (const auto& path : envelopePaths()) envMaps.push_back(PatchControllerDisplayMap::unit(path, std::nullopt, 100));
  const std::vector<std::vector<K1SingleItem>> rows{
      {K1SingleItem::select("Wave", SynthPath{wave}, std::nullopt, 2), K1SingleItem::button("Source")},
      {K1SingleItem::knob("Coarse", SynthPath{coarse}), K1SingleItem::knob("Fine", SynthPath{fine}),
       K1SingleItem::checkbox("Mute", SynthPath{mute}), K1SingleItem::knob("Level", SynthPath{level})},
      {K1SingleItem::checkbox("Key Trk", SynthPath{keyTrk}), K1SingleItem::knob("Key→Frq", SynthPath{freq, keyTrk}),
       K1SingleItem::checkbox("Press→Frq", SynthPath{pressure}), K1SingleItem::checkbox("Vib/A.Bend", SynthPath{vib})},
      {K1SingleItem::knob("Delay", SynthPath{delay}),
       K1SingleItem::display(PatchControllerDisplay::dadsrEnv(), std::nullopt, std::move(envMaps), SynthPath{env}, 6)},
      {K1SingleItem::knob("Attack", SynthPath{attack}), K1SingleItem::knob("Decay", SynthPath{decay}),
       K1SingleItem::knob("Sustain", SynthPath{sustain}), K1SingleItem::knob("Release", SynthPath{release})},
      {K1SingleItem::knob("Vel→Lvl", SynthPath{level, velo}), K1SingleItem::knob("Press→Lvl", SynthPath{level, pressure}),
       K1SingleItem::knob("Key→Lvl", SynthPath{level, keyTrk})},
      {K1SingleItem::knob("Vel→Time", SynthPath{sp::time, velo}), K1SingleItem::knob("Vel Curve", SynthPath{velo, curve}),
       K1SingleItem::knob("Key→Time", SynthPath{sp::time, keyTrk})},
  };
  // The menu wants paths and initial values as separate lists, so the table is split here in one
  // pass that keeps both in the same order.
  std::vector<SynthPath> copyPaths;
  std::vector<int> copyInit;
  for (const auto& item : k1SourceCopyItems()) {
    copyPaths.push_back(item.path);
    copyInit.push_back(item.init);
  }
  // The envelope menu's numbers follow the order of envelopePaths: delay 0, attack 0, decay 50,
  // sustain 100, release 20. They are the same values k1SourceCopyItems gives these paths.
  PatchControllerEffects effects{
      K1SingleEffect::editMenu(SynthPath{env}, envelopePaths(), "K1Envelope", std::vector<int>{0, 0, 50, 100, 20},
                               [] {
                                 // The same order again: the delay stays within 0 to 20, so a
                                 // random envelope does not start too late, while the other four
                                 // use 0 to 100.
                                 return std::vector<int>{rand(21), rand(101), rand(101), rand(101), rand(101)};
                               }),
      K1SingleEffect::editMenu(SynthPath{button}, copyPaths, "K1Source", copyInit,
                               [] {
                                 // Draws in table order, so the value at each position belongs to
                                 // the path at that position in copyPaths.
                                 std::vector<int> out;
                                 for (const auto& item : k1SourceCopyItems()) out.push_back(item.random());
                                 return out;
                               }),
      K1SingleEffect::patchChange(SynthPath{keyTrk}, K1SingleEffect::ValueFn(&k1CoarseLabelChange)),
  };
  return PatchController::index(SynthPath{src}, SynthPath{button}, &sourceLabel, 2, std::nullopt,
                                {PatchControllerBuilder::grid(std::nullopt, std::nullopt, false, rows)}, std::move(effects));
}

// Builds the whole page: three panels of settings, four copies of the source page, the effect that
// hides or fades sources, and the layout.
PatchController k1MakeSingle() {
  // Keeps the two section titles alike in font, alignment and width.
  const auto title = [](const char* text) { return K1SingleItem::label(text, ZVTextAlignment::center, 13, true, std::nullopt, 2); };
  // The panel names are keys as well: the layout refers to them, and the four children made under
  // "src" are addressed as "src0" to "src3" here and in sourcePanelChanges.
  PatchControllerBuilders builders{
      PatchControllerBuilder::panel(
          "common", {}, 1, false,
          {{K1SingleItem::knob("Volume", SynthPath{volume}), K1SingleItem::switsch("Poly Mode", SynthPath{poly}),
            K1SingleItem::switsch("Sources", SynthPath{structure}), K1SingleItem::switsch("AM S1/S2", SynthPath{am, i(0)}),
            K1SingleItem::switsch("AM S3/S4", SynthPath{am, i(1)}), K1SingleItem::knob("Bend Range", SynthPath{bend}),
            K1SingleItem::knob("Press→Frq", SynthPath{pressure, freq}), K1SingleItem::knob("Key Sc Crv", SynthPath{key, scale, curve})}}),
      PatchControllerBuilder::panel(
          "vib", {}, 1, false,
          {{title("Vibrato"), K1SingleItem::knob("Depth", SynthPath{vib, depth}), K1SingleItem::knob("Speed", SynthPath{vib, speed}),
            K1SingleItem::switsch("Shape", SynthPath{vib, shape}), K1SingleItem::knob("Press→Depth", SynthPath{vib, pressure}),
            K1SingleItem::switsch("Wheel", SynthPath{vib, modWheel})}}),
      PatchControllerBuilder::panel(
          "bend", {}, 1, false,
          {{title("Auto Bend"), K1SingleItem::knob("Depth", SynthPath{auto_, bend, depth}),
            K1SingleItem::knob("Time", SynthPath{auto_, bend, sp::time}), K1SingleItem::knob("Vel→Depth", SynthPath{auto_, bend, velo}),
            K1SingleItem::knob("Key→Time", SynthPath{auto_, bend, keyTrk})}}),
      PatchControllerBuilder::children(4, "src", 2, false, sourceController()),
  };
  // The effect watches the structure and all four mutes together, because sourcePanelChanges needs
  // them at once to decide between hiding and fading. These are exactly the paths it reads.
  std::vector<SynthPath> watched{{structure}};
  for (int n = 0; n < 4; ++n) watched.push_back({src, i(n), mute});
  // The column names only the first panel of each row, which sets the row's height. With 1, 1 and
  // 7 units, the sources take seven ninths of the page.
  PatchController::Layout layout{
      K1SingleConstraint::row({{"common", 1}}, {K1SingleOpt::alignAllTop, K1SingleOpt::alignAllBottom}),
      K1SingleConstraint::row({{"vib", 6}, {"bend", 5}}, {K1SingleOpt::alignAllTop, K1SingleOpt::alignAllBottom}),
      K1SingleConstraint::row({{"src0", 1}, {"src1", 1}, {"src2", 1}, {"src3", 1}},
                              {K1SingleOpt::alignAllTop, K1SingleOpt::alignAllBottom}),
      K1SingleConstraint::col({{"common", 1}, {"vib", 1}, {"src0", 7}}, {K1SingleOpt::alignAllLeading}),
  };
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders),
                                {K1SingleEffect::patchChange(watched, K1SingleEffect::TreeFn(&sourcePanelChanges))}, std::move(layout));
}

}  // namespace

// The order is a contract: the envelope display takes its maps in this order, and the envelope
// menu's initial and random lists are matched to it by position.
const std::vector<SynthPath>& envelopePaths() {
  static const std::vector<SynthPath> paths{{delay}, {attack}, {decay}, {sustain}, {release}};
  return paths;
}

// The index counts from zero, so 0 reads "Source 1".
std::string sourceLabel(int index) { return "Source " + std::to_string(index + 1); }

// Decides the look of each source panel from the structure and the mutes. With structure 0 and
// source 2 muted, "src0" is shown normally, "src1" fades, and "src2" and "src3" are hidden
// whatever their mutes say.
PatchControllerAttrChanges sourcePanelChanges(const SynthPathInts& values) {
  const auto structureValue = values[{structure}];
  // Without a structure value there is nothing to decide, so the panels are left as they are.
  if (!structureValue) return {};
  PatchControllerAttrChanges out;
  for (int n = 0; n < 4; ++n) {
    const std::string panel = "src" + std::to_string(n);
    if (*structureValue != 0 || n < 2) {
      // A mute that is absent from the values does not equal 1, so its panel is shown unfaded.
      out.push_back(PatchControllerAttrChange::dimPanel(values[SynthPath{src, i(n), mute}] == 1, panel));
    } else {
      out.push_back(PatchControllerAttrChange::hidePanel(true, panel));
    }
  }
  return out;
}

// One shared page for all four sources; k1MakeSingle asks for it while building the single page,
// so it is created during that first call at the latest.
const PatchController& sourceController() {
  static const PatchController page = k1MakeSource();
  return page;
}

const PatchController& singleController() {
  static const PatchController page = k1MakeSingle();
  return page;
}

}  // namespace Pellan::K1
