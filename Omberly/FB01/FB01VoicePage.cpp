// The FB-01 voice page: the algorithm diagram with a box per operator, the voice settings
// and the four operator editors. Operator i is operator 4 − i on the instrument's panel, so
// the editors stand right to left over the indexes.

#include <string>
#include <vector>

#include "Omberly/FB01/FB01.h"
#include "Omberly/FB01/FB01Pages.h"
#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Pages.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"

namespace Omberly::FB01::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Effect = PatchControllerEffect;
using Effects = PatchControllerEffects;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;
using ConfigParam = PatchControllerConfigParam;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using DisplayMap = PatchControllerDisplayMap;
using Opt = Constraint::FormatOption;

// The layout in controller() lists op0 to op3 by hand and the parameter table has four operator
// blocks, so all three must change together.
constexpr int operators = 4;

std::vector<Item> items(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

constexpr PanelItemRecord algoRow[] = {{.label = "Algorithm", .path = {algo}}};
constexpr PanelItemRecord feedbackMono[] = {{.label = "Feedback", .path = {feedback}}, {.kind = Kind::checkbox, .label = "Mono", .path = {poly}}};
constexpr PanelItemRecord transposeRow[] = {{.label = "Transpose", .path = {transpose}}};
constexpr PanelItemRecord bendRow[] = {{.label = "P Bend", .path = {bend}}};
constexpr PanelItemRecord portaRow[] = {{.label = "Porta Time", .path = {porta}}};
constexpr PanelItemRecord lfoRow1[] = {
    {.kind = Kind::checkbox, .label = "LFO Load", .path = {lfo, load}},
    {.kind = Kind::select, .label = "LFO Wave", .path = {lfo, wave}},
    {.label = "Speed", .path = {lfo, speed}},
};
constexpr PanelItemRecord lfoRow2[] = {
    {.kind = Kind::checkbox, .label = "Key Sync", .path = {lfo, sp::sync}},
    {.label = "Pitch Depth", .path = {pitch, mod, depth}},
    {.label = "Pitch Sens", .path = {pitch, mod, sens}},
};
constexpr PanelItemRecord lfoRow3[] = {
    {.kind = Kind::select, .label = "PMD Ctrl", .path = {pitch, mod, depth, ctrl}},
    {.label = "Amp Depth", .path = {amp, mod, depth}},
    {.label = "Amp Sens", .path = {amp, mod, sens}},
};

// Rows of the operator editor. Items with an id and no path are driven by the page's
// effects: the stored level and sustain run the other way from the knobs.
constexpr PanelItemRecord opRow1[] = {
    {.kind = Kind::switsch, .label = "Ratio", .id = {ratio}},
    {.label = "Coarse", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
    {.label = "Detune", .path = {detune}},
};
// Level has only an id, so its value arrives and leaves through the control blocks set up in
// opController, which address it by this same id.
constexpr PanelItemRecord opRow2[] = {
    {.label = "Level", .id = {level}},
    {.label = "Velocity", .path = {velo}},
    {.kind = Kind::checkbox, .label = "Amp Mod", .path = {amp, mod}},
    {.label = "L Adjust", .path = {level, adjust}},
};
constexpr PanelItemRecord opVeloA[] = {{.label = "Velo(A)", .path = {attack, velo}}};
constexpr PanelItemRecord opOn[] = {{.kind = Kind::checkbox, .label = "On", .path = {on}}};
constexpr PanelItemRecord opRow4[] = {
    {.label = "Attack", .path = {attack}},
    {.label = "Decay 1", .path = {decay, i(0)}},
    {.label = "Sustain", .id = {decay, level}},
    {.label = "Release", .path = {release}},
};
constexpr PanelItemRecord opRow5[] = {
    {.label = "L Scale", .path = {level, scale}},
    {.kind = Kind::switsch, .label = "LS Type", .path = {level, scale, type}},
    {.label = "Decay 2", .path = {decay, i(1)}},
    {.label = "R Scale", .path = {rate, scale}},
};

// Index 0 gives "4" and index 3 gives "1".
std::string operatorNumber(int index) { return std::to_string(operators - index); }

// Runs `fn` with the operator's coarse and fine once both are known.
Effect onRatio(AttrChanges (*fn)(const std::string&)) {
  // Both paths are watched, so a change to either one rebuilds the text from the pair. They are
  // relative to the operator that the owning controller's prefix selects.
  return Effect::patchChange(std::vector<SynthPath>{{coarse}, {fine}}, Effect::TreeFn([fn](const SynthPathInts& values) -> AttrChanges {
                               const auto c = values[SynthPath{coarse}];
                               const auto f = values[SynthPath{fine}];
                               // A missing value yields no changes, so the control keeps what it
                               // showed instead of a ratio worked out from half the pair.
                               if (!c || !f) return {};
                               return fn(ratioText(*c, *f));
                             }));
}

// Lists what the operator copy menu carries, taken from the parameter table so that a new operator
// record joins in by itself. Operator 0 can stand for all four because their blocks are made from
// the same records.
const std::vector<SynthPath>& opCopyPaths() {
  static const std::vector<SynthPath> paths = [] {
    const SynthPath first{op, i(0)};
    std::vector<SynthPath> out;
    for (const auto& parm : parms()) {
      // Dropping the first two parts, op and the index, makes the path relative, so {op, 0, decay,
      // 1} becomes {decay, 1} and fits any operator. The on switch sits in the table's head but
      // matches too, which gives 17 paths.
      if (parm.path.starts(first)) out.push_back(parm.path.subpath(2));
    }
    return out;
  }();
  return paths;
}

}  // namespace

const PatchControllerPanelItem& envItem() {
  static const Item item = [] {
    auto map = [](SynthPath path, double (*fn)(double)) { return DisplayMap::src(std::move(path), std::nullopt, fn); };
    // Each map brings a stored value to the range 0 to 1, and its divisor is the parameter's
    // maximum in the table; a changed span needs a changed divisor here. Level and sustain are
    // turned round as well: stored level 27 draws as 100/127, about 0.79, and stored sustain 3 as
    // 12/15, or 0.8.
    std::vector<DisplayMap> maps{
        map({attack}, [](double v) { return v / 31; }),
        map({decay, i(0)}, [](double v) { return v / 31; }),
        map({decay, i(1)}, [](double v) { return v / 31; }),
        map({decay, level}, [](double v) { return (15 - v) / 15; }),
        map({release}, [](double v) { return v / 15; }),
        map({level}, [](double v) { return (127 - v) / 127; }),
    };
    return Item::display(PatchControllerDisplay::env(Op4::envPathFn()), std::string(), std::move(maps), SynthPath{env});
  }();
  return item;
}

// The texts "?" and "x" are placeholders: the index effect replaces the first with the operator
// number, and onRatio the second with the frequency ratio. Both find their label by its id.
const PatchController& miniOpController() {
  static const PatchController page = [] {
    const Builder box = Builder::items(1, false,
                                       {{envItem(), "env"},
                                        {Item::label("?", ZVTextAlignment::leading, 11, true, SynthPath{op}), "op"},
                                        {Item::label("x", ZVTextAlignment::trailing, 11, false, SynthPath{osc, mode}), "freq"}});
    Effects effects{
        onRatio([](const std::string& text) -> AttrChanges { return {AttrChange::setCtrlLabel({osc, mode}, text)}; }),
        Effect::dimsOn(SynthPath{on}),
        Effect::editMenu(SynthPath{env}, opCopyPaths(), "FB01Op", std::nullopt, nullptr),
        Effect::indexChange(Effect::IndexFn([](int index) -> AttrChanges { return {AttrChange::setCtrlLabel({op}, operatorNumber(index))}; })),
    };
    // The prefix puts op and the operator's index ahead of the relative paths above. The layout
    // refers to items by the names given in the box, so a renamed item has to be renamed in these
    // rows too.
    return PatchController::patch(PatchControllerPrefix::index({op}), std::nullopt, std::nullopt, {box}, std::move(effects),
                                  {Constraint::row({{"op", 1}, {"freq", 4}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                                   Constraint::row({{"env", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                                   Constraint::colFixed({"op", "env"}, "op", 11, {Opt::alignAllLeading}, 2)});
  }();
  return page;
}

const PatchController& algoController() {
  static const PatchController page = PatchController::fm(Op4::algorithms(), miniOpController(), {algo}, false, false, std::nullopt);
  return page;
}

const PatchController& opController() {
  static const PatchController page = [] {
    const Builder grid = Builder::grid(std::nullopt, 1, false,
                                       {items(opRow1), items(opRow2),
                                        [] {
                                          // The shared envelope item is copied into the row,
                                          // between the velocity knob and the On box, so the
                                          // static one stays intact for the mini boxes.
                                          auto row = items(opVeloA);
                                          row.push_back(envItem());
                                          for (auto& item : items(opOn)) row.push_back(std::move(item));
                                          return row;
                                        }(),
                                        items(opRow4), items(opRow5)});
    Effects effects{
        Effect::dimsOn(SynthPath{on}),
        Effect::indexChange(Effect::IndexFn([](int index) -> AttrChanges { return {AttrChange::setCtrlLabel({env}, operatorNumber(index))}; })),
        onRatio([](const std::string& text) -> AttrChanges {
          // The ratio switch has no parameter of its own. Its options are replaced by a single one
          // holding the text, which makes it a read-out: "4.23" for coarse 3 and fine 1.
          return {AttrChange::configCtrl({ratio}, ConfigParam::span(ParmSpan::opts({text})))};
        }),
        Effect::editMenu(SynthPath{env}, std::vector<SynthPath>{{attack}, {decay, i(0)}, {decay, i(1)}, {decay, level}, {release}},
                         "FB01Envelope", std::nullopt, nullptr),
    };
    // Subtracting from 127 undoes itself, so the same formula serves in both directions: a stored
    // 27 shows as 100, and 100 is stored as 27.
    effects = std::move(effects) << Effects::ctrlBlocks({level}, [](int v) { return 127 - v; }, [](int v) { return 127 - v; });
    // Sustain has four bits, hence 15: stored 3 shows as 12.
    effects = std::move(effects) << Effects::ctrlBlocks({decay, level}, [](int v) { return 15 - v; }, [](int v) { return 15 - v; });
    return PatchController::patch(PatchControllerPrefix::index({op}), std::nullopt, std::nullopt, {grid}, std::move(effects));
  }();
  return page;
}

// The number in op0 to op3 is a place on the page, not an operator index. The mapping 3 - k puts
// index 3, labelled "1", at op0 and index 0, labelled "4", at op3, so the panel numbers rise from
// left to right.
const PatchController& controller() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {
          Builder::child(algoController(), "algo", 2, true),
          Builder::children(operators, "op", 1, false, opController(), [](int, int k) { return operators - 1 - k; }),
          Builder::panel("algoKnob", {}, 2, false, {items(algoRow), items(feedbackMono)}),
          Builder::panel("transpose", {}, 2, false, {items(transposeRow), items(bendRow), items(portaRow)}),
          Builder::panel("lfo", {}, 2, false, {items(lfoRow1), items(lfoRow2), items(lfoRow3)}),
      },
      {},
      {Constraint::row({{"algo", 5}, {"algoKnob", 2}, {"transpose", 1}, {"lfo", 4}}, {Opt::alignAllTop, Opt::alignAllBottom}),
       Constraint::row({{"op0", 1}, {"op1", 1}, {"op2", 1}, {"op3", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
       Constraint::col({{"algo", 3}, {"op0", 5}}, {Opt::alignAllLeading})});
  return page;
}

// Coarse 0 counts as one half and other values as themselves; fine then picks a factor. Coarse 3
// with fine 1 gives 3 x 1.41, or "4.23", and 0 with 0 gives "0.50".
std::string ratioText(int coarseValue, int fineValue) {
  // Single precision, as the instrument's own display computes it, so the second decimal
  // rounds the same way.
  constexpr float fineFactors[] = {1.0f, 1.41f, 1.57f, 1.73f};
  float ratio = coarseValue == 0 ? 0.5f : static_cast<float>(coarseValue);
  // A fine value outside 0 to 3 leaves the ratio unscaled; the test also keeps the lookup inside
  // the array.
  if (fineValue >= 0 && fineValue < 4) ratio *= fineFactors[fineValue];
  return formatNumber("%2.2f", static_cast<double>(ratio));
}

}  // namespace Omberly::FB01::Voice
