// The voice editor's Common page: tuning, riff and the twelve controller knobs, the arpeggiator
// and the two links, the twelve preset cords and the two effects; and the patch cord panel the
// layer pages share.

#include <string>
#include <vector>

#include "Sablo/P2K/P2K.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

// The records live outside the namespace of the pages, whose names (arp, fx, link, ...) would
// hide the path words.
namespace Sablo::P2K::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

using Kind = PanelItemRecord::Kind;

// Starts from a default record and sets four fields, so anything else a record holds keeps its
// default. The width stays at -1 unless the caller gives one. Being constexpr, it lets the row
// tables below be compile-time constants.
constexpr PanelItemRecord p2kItem(Kind kind, std::string_view label, PathRecord path, double width = -1) {
  PanelItemRecord r;
  r.kind = kind;
  r.label = label;
  r.path = path;
  r.width = width;
  return r;
}
constexpr PanelItemRecord p2kKnob(std::string_view label, PathRecord path) { return p2kItem(Kind::knob, label, path); }
constexpr PanelItemRecord p2kSelect(std::string_view label, PathRecord path, double width = -1) {
  return p2kItem(Kind::select, label, path, width);
}
constexpr PanelItemRecord p2kSwitch(std::string_view label, PathRecord path) { return p2kItem(Kind::switsch, label, path); }
constexpr PanelItemRecord p2kCheck(std::string_view label, PathRecord path) { return p2kItem(Kind::checkbox, label, path); }

// clang-format off
constexpr PanelItemRecord p2kGeneralRow[] = {
    p2kSelect("Keyboard Tuning", {tune}), p2kSwitch("Tempo Offset", {tempo, offset}), p2kSelect("ROM →", {seq, bank}),
    p2kSelect("Riff", {seq})};
// The index runs on through the three rows, four knobs to a row, and follows the letters: Ctrl A
// is 0, Ctrl G is 6, Ctrl L is 11.
constexpr PanelItemRecord p2kCtrlRow0[] = {
    p2kKnob("Ctrl A", {ctrl, i(0)}), p2kKnob("Ctrl B", {ctrl, i(1)}), p2kKnob("Ctrl C", {ctrl, i(2)}), p2kKnob("Ctrl D", {ctrl, i(3)})};
constexpr PanelItemRecord p2kCtrlRow1[] = {
    p2kKnob("Ctrl E", {ctrl, i(4)}), p2kKnob("Ctrl F", {ctrl, i(5)}), p2kKnob("Ctrl G", {ctrl, i(6)}), p2kKnob("Ctrl H", {ctrl, i(7)})};
constexpr PanelItemRecord p2kCtrlRow2[] = {
    p2kKnob("Ctrl I", {ctrl, i(8)}), p2kKnob("Ctrl J", {ctrl, i(9)}), p2kKnob("Ctrl K", {ctrl, i(10)}), p2kKnob("Ctrl L", {ctrl, i(11)})};
// {arp, pattern} is a parameter itself and also the stem of {arp, pattern, bank} and {arp,
// pattern, speed}. The name options effect in arp() repeats the pattern and bank paths, so a
// change here has to be made there too.
constexpr PanelItemRecord p2kArpRow0[] = {
    p2kCheck("Arp", {arp, on}), p2kSelect("Mode", {arp, mode}), p2kSelect("ROM →", {arp, pattern, bank}),
    p2kSelect("Pattern", {arp, pattern}, 2), p2kSwitch("Pattern Speed", {arp, pattern, speed}), p2kKnob("Note", {arp, note}),
    p2kKnob("Velocity", {arp, velo}), p2kKnob("Gate", {arp, gate}), p2kKnob("Key Low", {arp, key, lo})};
constexpr PanelItemRecord p2kArpRow1[] = {
    p2kKnob("Ext Count", {arp, ext, amt}), p2kKnob("Ext Interval", {arp, ext, interval}), p2kSwitch("Sync", {arp, sp::sync}),
    p2kKnob("Pre Delay", {arp, pre, delay}), p2kKnob("Post Delay", {arp, post, delay}), p2kKnob("Duration", {arp, length}),
    p2kSwitch("Recycle", {arp, cycle}), p2kCheck("Kbd Thru", {arp, thru}), p2kCheck("Latch", {arp, latch}),
    p2kKnob("Key High", {arp, key, hi})};
// These paths start below one link; link() adds the {link} prefix, and its effects find the preset
// and bank controls by the same short paths.
constexpr PanelItemRecord p2kLinkRow[] = {
    p2kSelect("ROM →", {bank}), p2kSelect("Preset", {preset}), p2kKnob("Volume", {volume}), p2kKnob("Pan", {pan}),
    p2kKnob("Transpose", {transpose}), p2kKnob("Delay", {delay}), p2kKnob("Key Low", {key, lo}), p2kKnob("Key High", {key, hi}),
    p2kKnob("Velo Low", {velo, lo}), p2kKnob("Velo High", {velo, hi})};
constexpr PanelItemRecord p2kCordRow[] = {p2kSelect("Source", {src}), p2kKnob("Amount", {amt}), p2kSelect("Dest", {dest})};
constexpr PanelItemRecord p2kFxARow0[] = {
    p2kSelect("FX A", {fx, i(0), type}), p2kKnob("Decay", {fx, i(0), decay}), p2kKnob("HF Damp", {fx, i(0), hfdamp}),
    p2kKnob("B to A", {fx, i(0), send})};
constexpr PanelItemRecord p2kFxARow1[] = {
    p2kKnob("1", {fx, i(0), mix, i(0)}), p2kKnob("2", {fx, i(0), mix, i(1)}), p2kKnob("3", {fx, i(0), mix, i(2)}), p2kKnob("4", {fx, i(0), mix, i(3)})};
constexpr PanelItemRecord p2kFxBRow0[] = {
    p2kSelect("FX B", {fx, i(1), type}), p2kKnob("Feedback", {fx, i(1), feedback}), p2kKnob("LFO Rate", {fx, i(1), lfo, freq}),
    p2kKnob("Delay", {fx, i(1), delay})};
constexpr PanelItemRecord p2kFxBRow1[] = {
    p2kKnob("1", {fx, i(1), mix, i(0)}), p2kKnob("2", {fx, i(1), mix, i(1)}), p2kKnob("3", {fx, i(1), mix, i(2)}), p2kKnob("4", {fx, i(1), mix, i(3)})};
// clang-format on

using Rows = std::vector<std::vector<PatchControllerPanelItem>>;
// Keeps the order of the rows. A span carries the length of its table, so rows may differ in
// length.
Rows p2kRows(std::initializer_list<std::span<const PanelItemRecord>> rows) {
  Rows out;
  for (const auto row : rows) out.push_back(PanelItemRecord::items(row));
  return out;
}

// The id is the key by which a page's constraints place the panel, so the two have to match, as
// "ctrl" does in general().
PatchControllerBuilder p2kPanel(const std::string& id, int color, std::initializer_list<std::span<const PanelItemRecord>> rows) {
  return PatchControllerBuilder::panel(id, {}, color, false, p2kRows(rows));
}

}  // namespace

}  // namespace Sablo::P2K::Voice

namespace Sablo::P2K::Voice::Controller {

// Builds the panel for one patch cord, with paths relative to {mtrx} and an index that comes from
// the page holding it. That is why the same panel serves both the preset cords and the cords of a
// layer.
PatchController cord(const std::string& label) {
  return PatchController::patch(
      PatchControllerPrefix::index({mtrx}), std::nullopt, std::nullopt, {PatchControllerBuilder::grid(p2kRows({p2kCordRow}))},
      {PatchControllerEffect::indexChange([label](int index) {
         // The label is captured by value because the effect can run after cord() has returned,
         // when its reference argument may be gone. Indices start at zero: index 0 shows "Cord 1"
         // on the source control, index 11 "Cord 12".
         return PatchControllerAttrChanges{PatchControllerAttrChange::setCtrlLabel({src}, label + " " + std::to_string(index + 1))};
       }),
       PatchControllerEffect::patchChange(std::vector<SynthPath>{{src}, {dest}}, [](const SynthPathInts& values) {
         const auto src0 = values[{src}];
         const auto dest0 = values[{dest}];
         // Zero at either end dims the panel, while a missing value does not count as zero: source
         // 5 with dest 0 dims, a missing source with dest 3 does not.
         const bool dim = (src0 && *src0 == 0) || (dest0 && *dest0 == 0);
         return PatchControllerAttrChanges{PatchControllerAttrChange::dimPanel(dim, std::nullopt)};
       })});
}

// The preset is compared with offValue here, not with a literal zero as in cord(). sp::link needs
// its qualifier, since plain link would name this function.
PatchController link() {
  return PatchController::patch(
      PatchControllerPrefix::index({sp::link}), std::nullopt, std::nullopt, {PatchControllerBuilder::grid(p2kRows({p2kLinkRow}))},
      {PatchControllerEffect::indexChange([](int index) {
         // Replaces the plain "Preset" of the row table, so that the two links can be told apart:
         // index 0 gives "Link 1 Preset".
         return PatchControllerAttrChanges{
             PatchControllerAttrChange::setCtrlLabel({preset}, "Link " + std::to_string(index + 1) + " Preset")};
       }),
       presetNameOptionsEffect({preset}, {bank}, true),
       PatchControllerEffect::dimsOn(SynthPath{preset}, std::nullopt, std::nullopt, [](int v) { return v == offValue; })});
}

// The page is a function-local static, built once at the first call and shared by reference
// afterwards. It therefore doesn't depend on the order in which static objects of different files
// are set up. The other page functions here work the same way.
const PatchController& general() {
  // The weights 1 and 3 match the number of rows in the two panels, which gives all four rows
  // about the same height.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {p2kPanel("general", 1, {p2kGeneralRow}), p2kPanel("ctrl", 2, {p2kCtrlRow0, p2kCtrlRow1, p2kCtrlRow2})},
      {riffNameOptionsEffect({seq}, {seq, bank})}, {PatchControllerConstraint::grid({{{{"general", 1}}, 1}, {{{"ctrl", 1}}, 3}})});
  return page;
}

const PatchController& arp() {
  // The two link panels go by the keys link0 and link1 in the grid, and the weights 2, 1 and 1 are
  // row counts again. The dimming on {arp, on} names the "arp" panel, which leaves the links out
  // of it.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {p2kPanel("arp", 3, {p2kArpRow0, p2kArpRow1}), PatchControllerBuilder::children(2, "link", 1, false, link())},
      {arpNameOptionsEffect({sp::arp, pattern}, {sp::arp, pattern, bank}), PatchControllerEffect::dimsOn(SynthPath{sp::arp, on}, "arp")},
      {PatchControllerConstraint::grid({{{{"arp", 1}}, 2}, {{{"link0", 1}}, 1}, {{{"link1", 1}}, 1}})});
  return page;
}

const PatchController& cords() {
  // One cord() panel is handed over with a count of twelve, and the grid places the copies by the
  // keys cord0 to cord11. The count and the four rows of three have to change together.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt, {PatchControllerBuilder::children(12, "cord", 2, false, cord("Cord"))}, {},
      {PatchControllerConstraint::simpleGrid({{{"cord0", 1}, {"cord1", 1}, {"cord2", 1}},
                                              {{"cord3", 1}, {"cord4", 1}, {"cord5", 1}},
                                              {{"cord6", 1}, {"cord7", 1}, {"cord8", 1}},
                                              {{"cord9", 1}, {"cord10", 1}, {"cord11", 1}}})});
  return page;
}

const PatchController& fx() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {p2kPanel("fxa", 4, {p2kFxARow0, p2kFxARow1}), p2kPanel("fxb", 4, {p2kFxBRow0, p2kFxBRow1})}, {},
      {PatchControllerConstraint::grid({{{{"fxa", 1}}, 1}, {{{"fxb", 1}}, 1}})});
  return page;
}

const PatchController& bottom() {
  // With three cords side by side in the cords page, the weights 3 and 1 make a cord and an effect
  // panel about equally wide.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {PatchControllerBuilder::child(cords(), "cords"), PatchControllerBuilder::child(fx(), "fx")}, {},
      {PatchControllerConstraint::simpleGrid({{{"cords", 3}, {"fx", 1}}})});
  return page;
}

const PatchController& common() {
  using Opt = PatchControllerConstraint::FormatOption;
  // The first row sets tl and tr side by side, 6 to 10 in width, with tops and bottoms aligned.
  // The column names just tl and bot, 5 to 4 in height; tr gets its height through its alignment
  // with tl.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {PatchControllerBuilder::child(general(), "tl"), PatchControllerBuilder::child(arp(), "tr"),
       PatchControllerBuilder::child(bottom(), "bot")},
      {},
      {PatchControllerConstraint::row({{"tl", 6}, {"tr", 10}}, {Opt::alignAllTop, Opt::alignAllBottom}),
       PatchControllerConstraint::row({{"bot", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
       PatchControllerConstraint::col({{"tl", 5}, {"bot", 4}}, {Opt::alignAllLeading})});
  return page;
}

}  // namespace Sablo::P2K::Voice::Controller
