// The DX200's step-sequencer pages: the synth sequence and the three rhythm tracks, each a
// grid of sixteen steps whose gate is one knob over two bytes, whose mute box reads as "plays",
// and whose linked steps take an edit together.

#include <cstdio>
#include <string>
#include <vector>

#include "Omberly/DX200/DX200.h"
#include "Omberly/DX200/DX200Pages.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Omberly::DX200 {

using namespace zv;
using namespace zv::sp;

namespace {

using PC = PatchController;
using Item = PatchControllerPanelItem;
using Builder = PatchControllerBuilder;
using Effect = PatchControllerEffect;
using Effects = PatchControllerEffects;
using AttrChange = PatchControllerAttrChange;
using Changes = PatchControllerAttrChanges;
using ConfigParam = PatchControllerConfigParam;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;
using MenuItem = PatchControllerMenuItem;
using OptLabel = Item::OptLabel;
using OptPath = Item::OptPath;
using OptWidth = Item::OptWidth;

constexpr int steps = 16;
// How far the controls of a muted step fade.
constexpr double stepDimAlpha = 0.2;

// A control that has not been set yet counts as 0.
int controlValue(const PatchControllerControls& controls, const SynthPath& path) {
  auto it = controls.find(path);
  return it == controls.end() ? 0 : it->second;
}

// Names a control of the page, not a parameter of the patch. The two gate bytes are joined to it
// by the effects in seqStepEffects, and the mute box below works in the same way.
SynthPath gateCtrl(int n) { return {gate, ctrl, i(n)}; }
SynthPath muteCtrl(int n) { return {mute, ctrl, i(n)}; }

using ItemMaker = Item (*)(OptLabel, OptPath, OptPath, OptWidth);

// Makes sixteen controls that are bound straight to the step parameters. Paths count the steps
// from 0, labels from 1.
std::vector<Item> seqStepRow(SynthPathItem item, const std::string& label, ItemMaker kind) {
  std::vector<Item> row;
  for (int n = 0; n < steps; ++n) row.push_back(kind(label + std::to_string(n + 1), SynthPath{i(n), item}, std::nullopt, std::nullopt));
  return row;
}

// This wrapper and the two below give the item makers one signature, so that seqStepRow can take
// any of the three as a plain function pointer.
Item knobItem(OptLabel l, OptPath p, OptPath id, OptWidth w) { return Item::knob(std::move(l), std::move(p), std::move(id), w); }
Item selectItem(OptLabel l, OptPath p, OptPath id, OptWidth w) { return Item::select(std::move(l), std::move(p), std::move(id), w); }
Item sliderItem(OptLabel l, OptPath p, OptPath id, OptWidth w) { return Item::fullSlider(std::move(l), std::move(p), std::move(id), w); }

// These controls have an id but no parameter path, so moving one changes no patch value by itself;
// an effect has to carry the value over.
std::vector<Item> idRow(const std::string& label, SynthPath (*id)(int), bool checkbox) {
  std::vector<Item> row;
  for (int n = 0; n < steps; ++n) {
    std::string text = label + std::to_string(n + 1);
    row.push_back(checkbox ? Item::checkbox(std::move(text), std::nullopt, id(n)) : Item::knob(std::move(text), std::nullopt, id(n)));
  }
  return row;
}

// A link box belongs to the page as well, and no patch value stands behind it.
SynthPath linkCtrl(int n) { return {group, i(n)}; }

std::vector<Item> noteRow() { return seqStepRow(note, "Note ", knobItem); }
std::vector<Item> instRow() { return seqStepRow(voice, "Inst ", selectItem); }
std::vector<Item> veloRow() { return seqStepRow(velo, "Velo ", sliderItem); }
std::vector<Item> ctrlRow() { return seqStepRow(ctrl, "Ctrl ", knobItem); }
std::vector<Item> pitchRow() { return seqStepRow(pitch, "Pitch ", knobItem); }
std::vector<Item> gateRow() { return idRow("Gate ", gateCtrl, false); }
std::vector<Item> muteRow() { return idRow("", muteCtrl, true); }
std::vector<Item> linkRow() { return idRow("Link ", linkCtrl, true); }

// Lays out six rows of sixteen controls. The caller supplies the first and the fourth row, in
// which the synth and rhythm sequences differ, and the suffixes that name the step parameters
// bound directly.
PC stepsPage(PatchControllerPrefix prefix, std::vector<Item> first, std::string fourthId, std::vector<Item> fourth,
             const Suffixes& suffixes) {
  auto panel = [](std::string id, int color, std::vector<Item> row) { return Builder::panel(std::move(id), {}, color, false, {std::move(row)}); };
  std::vector<Constraint::GridRow> rows;
  // The ids must match those of the panels made below. The word "fourth" only holds a place until
  // the next line.
  for (const char* id : {"note", "velo", "gate", "fourth", "mute", "group"}) rows.push_back({{{id, 1}}, 1});
  // Index 3 is the position of that placeholder in the list above; moving the ids about means
  // changing it too.
  rows[3].row[0].first = fourthId;
  // The same suffixes are given twice, because the controls that fade with a mute are also the
  // ones whose edits spread to linked steps.
  return PC::patch(std::move(prefix), std::nullopt, std::nullopt,
                   {panel("note", 2, std::move(first)), panel("velo", 2, veloRow()), panel("gate", 2, gateRow()),
                    panel(fourthId, 2, std::move(fourth)), panel("mute", 2, muteRow()), panel("group", 3, linkRow())},
                   seqEffects(suffixes, suffixes), {Constraint::grid(std::move(rows))});
}

PC menu(PatchControllerPrefix prefix, const std::vector<SynthPath>& paths, const Werk& (*werk)()) {
  // The function pointer is kept and called when the entry is chosen, so each choice draws new
  // values. The change covers the werk's own parameters, under the prefix of this menu's page.
  MenuItem randomize = MenuItem::custom("Randomize", [werk](const SynthPathInts&, const PatchControllerState&,
                                                            const PatchControllerControls&) { return werkRandomizeChange(werk()); });
  return PC::patch(std::move(prefix), std::nullopt, std::nullopt, {Builder::button("Sequence", 2)},
                   {Effect::editMenu(SynthPath{button}, paths, "DX200Sequence", std::nullopt, nullptr, {std::move(randomize)})},
                   {Constraint::simpleGrid({{{"button", 1}}})});
}

// The synth voice's part shows three knobs. A rhythm track adds cutoff and resonance, which have
// their own bytes in its mix block.
PC partPanel(PatchControllerPrefix prefix, bool rhythm) {
  std::vector<Item> row{Item::knob("Volume", SynthPath{volume}), Item::knob("Pan", SynthPath{pan}),
                        Item::knob("FX Send", SynthPath{fx, sp::send})};
  if (rhythm) {
    row.push_back(Item::knob("Cutoff", SynthPath{cutoff}));
    row.push_back(Item::knob("Reson", SynthPath{reson}));
  }
  return PC::patch(std::move(prefix), std::nullopt, std::nullopt, {Builder::grid(std::nullopt, std::nullopt, false, {std::move(row)})});
}

// Joins the three pages under the ids "part", "seq" and "menu". An effect that addresses a child,
// as the rhythm page's index effect does, must use these same names. The empty panel takes 9 of
// the top row's 16 width units, and the grid is given six times the height of the part, one unit
// for each of its rows.
PC seqPage(PC part, PC stepGrid, PC seqMenu, Effects effects) {
  return PC::patch(std::nullopt, std::nullopt, std::nullopt,
                   {Builder::child(std::move(part), "part", 2), Builder::child(std::move(stepGrid), "seq"),
                    Builder::child(std::move(seqMenu), "menu", 2, true),
                    Builder::panel("space", {}, std::nullopt, false, {{Item::spacer(1)}})},
                   std::move(effects),
                   {Constraint::row({{"part", 5}, {"menu", 2}, {"space", 9}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                    Constraint::row({{"seq", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                    Constraint::col({{"part", 1}, {"seq", 6}}, {Opt::alignAllLeading})});
}

}  // namespace

// ---- Step editing ----

std::vector<int> groupedSteps(int step, const PatchControllerControls& controls) {
  // Finds the steps that an edit of one step must reach. With links on 0, 4 and 8, an edit of step
  // 4 gives 0, 4, 8, while an edit of step 5 gives 5 alone.
  std::vector<int> out;
  auto own = controls.find(linkCtrl(step));
  // The edited step's own box decides: an unlinked step does not touch the linked ones.
  if (own != controls.end() && own->second == 1) {
    for (int k = 0; k < steps; ++k) {
      auto it = controls.find(linkCtrl(k));
      if (it != controls.end() && it->second == 1) out.push_back(k);
    }
  }
  // Keeps the result from being empty, so callers can write to the steps without a check.
  if (out.empty()) out.push_back(step);
  return out;
}

// Reads the new value from the edited step's control and writes it to each step of the group, the
// edited one included. All go into one change, so the linked steps move together.
PatchControllerAttrChanges stepValueChange(const PatchControllerControls& controls, const SynthPath& path, int step,
                                           const SynthPath& suffix) {
  const int value = controlValue(controls, path);
  SynthPathInts values;
  for (int k : groupedSteps(step, controls)) values.set(SynthPath{i(k)} + suffix, value);
  return {AttrChange::paramsChange(std::move(values))};
}

void stepControlEffects(const Suffixes& suffixes, int step, PatchControllerEffects& into) {
  for (const auto& suffix : suffixes) {
    // The path serves as the control's name and as the parameter it changes, because these
    // controls are bound directly.
    const SynthPath path = SynthPath{i(step)} + suffix;
    into.push_back(Effect::controlChange(
        path, Effect::ChangeFn([path, step, suffix](const PatchControllerState&, const PatchControllerControls& controls) {
          return stepValueChange(controls, path, step, suffix);
        }),
        std::vector<SynthPath>{path}));
  }
}

// Adds to the caller's list, so the fading can travel in the same set of changes as the mute box.
void stepDimChanges(const Suffixes& suffixes, int step, bool dim, PatchControllerAttrChanges& into) {
  for (const auto& suffix : suffixes) into.push_back(AttrChange::dimItem(dim, SynthPath{i(step)} + suffix, stepDimAlpha));
}

// ---- Step sequencer pages ----

const ParmSpan& seqGateSpan() {
  static const ParmSpan span = [] {
    OptionMap map;
    // Ten bits of the gate are offered. Entry 0 reads 0.01, entry 64 reads 1.00, entry 65 reads
    // 66/64 = 1.03, and the last, 1023, reads 16.00, the length of the whole sequence.
    for (int n = 0; n < 1024; ++n) {
      // A gate of 65/64 steps cannot be set: past one step the entries skip it.
      const double x = n == 0 ? 0.01 : n <= 64 ? n / 64.0 : (n + 1) / 64.0;
      // The longest text is "16.00", which fits with room to spare.
      char text[16];
      std::snprintf(text, sizeof text, "%.2f", x);
      map.emplace(n, text);
    }
    return ParmSpan::options(std::move(map));
  }();
  return span;
}

// Gives 16 * 6 = 96 paths, step by step. Within a step they follow the order of the byte runs, and
// the two arguments fill the first and fourth places, where the synth and rhythm sequences differ.
std::vector<SynthPath> seqCopyPaths(SynthPathItem a, SynthPathItem b) {
  std::vector<SynthPath> out;
  for (int n = 0; n < steps; ++n) {
    for (const SynthPath& p : {SynthPath{a}, SynthPath{velo}, SynthPath{gate, lo}, SynthPath{b}, SynthPath{gate, hi}, SynthPath{mute}}) {
      out.push_back(SynthPath{i(n)} + p);
    }
  }
  return out;
}

// Built at first use and then kept, so the menu can take it by reference.
const std::vector<SynthPath>& synthSeqCopyPaths() {
  static const std::vector<SynthPath> paths = seqCopyPaths(note, ctrl);
  return paths;
}

const std::vector<SynthPath>& rhythmSeqCopyPaths() {
  static const std::vector<SynthPath> paths = seqCopyPaths(voice, pitch);
  return paths;
}

// Draws new values each time it is called, so the result must not be kept for a later choice.
PatchControllerAttrChanges werkRandomizeChange(const Werk& werk) { return {AttrChange::paramsChange(werk.randomize())}; }

// Ties one step's controls to its parameters in both directions. Patch changes set the gate knob
// and the mute box, and edits of those two go back to the patch for the step or its linked group.
// The directly bound controls are added at the end.
PatchControllerEffects seqStepEffects(int n, const Suffixes& dimSuffixes, const Suffixes& suffixes) {
  // This name and the next hide the path items lo and hi, which is why the code below has to write
  // sp::lo and sp::hi.
  const SynthPath lo{i(n), gate, sp::lo};
  const SynthPath hi{i(n), gate, sp::hi};
  const SynthPath muted{i(n), mute};
  Effects out{
      Effect::setup({AttrChange::configCtrl(gateCtrl(n), ConfigParam::span(seqGateSpan()))}),
      Effect::patchChange(std::vector<SynthPath>{lo, hi}, Effect::TreeFn([n, lo, hi](const SynthPathInts& values) -> Changes {
                            // Joins the two bytes into the knob's number: high 1 and low 72 give
                            // 200. A missing half counts as 0.
                            return {AttrChange::setValue(gateCtrl(n), values[hi].value_or(0) * 128 + values[lo].value_or(0))};
                          })),
      Effect::controlChange(gateCtrl(n), Effect::ChangeFn([n](const PatchControllerState&, const PatchControllerControls& controls) {
                              const int v = controlValue(controls, gateCtrl(n));
                              SynthPathInts values;
                              // Splits the knob's number again and writes both halves to each step
                              // of the group. Setting one half alone would leave a linked step
                              // with a mixed gate.
                              for (int k : groupedSteps(n, controls)) {
                                values.set({i(k), gate, sp::lo}, v & 0x7F);
                                values.set({i(k), gate, sp::hi}, v >> 7);
                              }
                              return Changes{AttrChange::paramsChange(std::move(values))};
                            }),
                            std::vector<SynthPath>{lo, hi}),
      // The box reads "the step plays"; a muted step's controls fade.
      Effect::patchChange(muted, Effect::ValueFn([n, dimSuffixes](int m) -> Changes {
                            // Box and parameter are opposites, so mute 0 ticks the box. The gate
                            // knob is faded here by its id, because it has no parameter path for
                            // the suffixes to reach.
                            Changes changes{AttrChange::setValue(muteCtrl(n), m == 0 ? 1 : 0),
                                            AttrChange::dimItem(m == 1, gateCtrl(n), stepDimAlpha)};
                            stepDimChanges(dimSuffixes, n, m == 1, changes);
                            return changes;
                          })),
      Effect::controlChange(muteCtrl(n), Effect::ChangeFn([n](const PatchControllerState&, const PatchControllerControls& controls) {
                              const int x = controlValue(controls, muteCtrl(n));
                              SynthPathInts values;
                              // Turns the box back into a mute: ticked, 1, stores 0. The linked
                              // steps take this same result and are not toggled one by one, so
                              // they end up alike even if they differed before.
                              for (int k : groupedSteps(n, controls)) values.set({i(k), mute}, 1 - x);
                              return Changes{AttrChange::paramsChange(std::move(values))};
                            }),
                            std::vector<SynthPath>{muted}),
      // A link box only keeps its value among the page's controls.
      Effect::controlChange(linkCtrl(n), Effect::ChangeFn([](const PatchControllerState&, const PatchControllerControls&) { return Changes{}; }),
                            std::vector<SynthPath>{}),
  };
  // Note, velocity and the like need no joining or inversion, so the general effect serves them.
  stepControlEffects(suffixes, n, out);
  return out;
}

// Collects the effects of the sixteen steps into one list. Each step answers for its own controls,
// and the group is looked up at the moment of an edit, so a changed link needs no new effects.
PatchControllerEffects seqEffects(const Suffixes& dimSuffixes, const Suffixes& suffixes) {
  Effects out;
  for (int n = 0; n < steps; ++n) out = std::move(out) << seqStepEffects(n, dimSuffixes, suffixes);
  return out;
}

const PatchController& synthSeqController() {
  static const PC page = [] {
    // Gate and mute are left out, for seqStepEffects deals with them itself; listing them here
    // would add a second effect for their parameters.
    const Suffixes suffixes{{note}, {velo}, {ctrl}};
    // The prefixes are fixed, since there is one synth sequence, and the page therefore needs no
    // effects of its own.
    return seqPage(partPanel(PatchControllerPrefix::fixed({part, voice}), false),
                   stepsPage(PatchControllerPrefix::fixed({voice, seq}), noteRow(), "ctrl", ctrlRow(), suffixes),
                   menu(PatchControllerPrefix::fixed({voice, seq}), synthSeqCopyPaths(), voiceSeqWerk), {});
  }();
  return page;
}

const PatchController& rhythmTrackController() {
  static const PC page = [] {
    // The first and third entries must match the rows given to the steps page below, or those
    // controls would neither fade nor follow their links.
    const Suffixes suffixes{{voice}, {velo}, {pitch}};
    Effects effects{Effect::indexChange(Effect::IndexFn([](int k) -> Changes {
      // Passes the chosen track on to the three children, whose prefixes depend on an index.
      // Leaving one out would let the mix, the steps and the menu point at different tracks.
      return {AttrChange::setIndex("part", k), AttrChange::setIndex("seq", k), AttrChange::setIndex("menu", k)};
    }))};
    return seqPage(partPanel(PatchControllerPrefix::index({part}), true),
                   stepsPage(PatchControllerPrefix::index({rhythm}), instRow(), "pitch", pitchRow(), suffixes),
                   menu(PatchControllerPrefix::index({rhythm}), rhythmSeqCopyPaths(), rhythmSeqWerk), std::move(effects));
  }();
  return page;
}

}  // namespace Omberly::DX200
