// The voice page of the ESQ-1 family: the three oscillators beside their amplifiers in a column
// at the left, the modes, filter, final amplifier and split/layer panels in the middle, the LFOs
// at the right and the four envelopes across the bottom. Controls whose setting has no effect
// are dimmed; the Sync/AM switch edits two bits; the program selects list the bank's voices.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "Zephrin/ESQ1/ESQ1.h"

namespace Zephrin::ESQ1 {

using namespace zv;
using namespace zv::sp;

namespace {

using EsqItem = PatchControllerPanelItem;
using EsqBuilder = PatchControllerBuilder;
using EsqEffect = PatchControllerEffect;
using EsqAttr = PatchControllerAttrChange;
using EsqConstraint = PatchControllerConstraint;
using EsqOpt = EsqConstraint::FormatOption;
using EsqRows = std::vector<std::vector<EsqItem>>;

// Names a control that stands for two parameters at once, so no single parameter has this path.
// The builder, the setup effect and both sync effects in voiceController must all use this same
// id, or the switch loses its options or its link to the bits.
const SynthPath esqSyncAm{sp::sync, am};

/// "Osc 1" for instance 0.
std::function<std::string(int)> esqTitle(const std::string& word) {
  // The word is captured by copy, since the returned function is called after the reference
  // parameter may be gone.
  return [word](int n) { return word + " " + std::to_string(n + 1); };
}

/// One page of a block: its grid, with the title on the control at `label`.
PatchController esqIndexPage(SynthPathItem prefix, SynthPath label, const std::string& word, EsqRows rows, std::vector<EsqEffect> effects) {
  // Paths in the rows and effects are written relative to the prefix, so one page serves each
  // instance: the oscillator page says {wave}, with neither osc nor a number.
  return PatchController::index({prefix}, std::move(label), esqTitle(word), std::nullopt, std::nullopt,
                                {EsqBuilder::grid(std::nullopt, std::nullopt, false, rows)}, std::move(effects));
}

/// A modulation slot's source select and amount knob.
std::vector<EsqItem> esqModItems(const std::string& label, const SynthPath& slot) {
  // Builds the same two paths as modDims does from the same slot: {mod, 0} gives {mod, 0, src} and
  // {mod, 0, amt}. If one changes, the other must follow, or the dimming misses these controls.
  return {EsqItem::select(label, slot + src), EsqItem::knob("←Amt", slot + amt)};
}

// Puts b's items after a's in one row. The first list is taken by value, so it can be extended and
// returned without touching the caller's.
std::vector<EsqItem> esqJoined(std::vector<EsqItem> a, const std::vector<EsqItem>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Both ends are included, hence the + 1: -63 to 63 asks for 127 values, 0 to 63 for 64. hi must
// not be below lo, as the cast would turn a negative count into a huge one.
int esqRandom(int lo, int hi) { return lo + static_cast<int>(randomUniform(static_cast<std::uint32_t>(hi - lo + 1))); }

// The id is the name by which the layout constraints in voiceController find the panel, so the two
// must be changed together.
EsqBuilder esqPanel(const std::string& id, int color, const EsqRows& rows) { return EsqBuilder::panel(id, {}, color, false, rows); }

}  // namespace

// Dims a slot's source and amount together, whenever either one makes the modulation do nothing.
// The slot may be relative to an index page, as in {mod, 0}, or a full path on the voice page, as
// in {pan, mod}.
PatchControllerEffect modDims(const SynthPath& slot) {
  const SynthPath source = slot + src;
  const SynthPath amount = slot + amt;
  // Both paths are watched because the result depends on both. They are captured by copy, as the
  // function outlives this call.
  return EsqEffect::patchChange(std::vector<SynthPath>{source, amount}, EsqEffect::TreeFn([source, amount](const SynthPathInts& values) {
                                  const auto a = values[amount];
                                  // A value that is absent counts as off or as zero, so it dims. A
                                  // chosen source with amount 0 dims both controls; with amount -5
                                  // both stay lit, since only zero has no effect.
                                  const bool dim = values[source].value_or(modSourceOff) == modSourceOff || a.value_or(0) == 0;
                                  return PatchControllerAttrChanges{EsqAttr::dimItem(dim, source), EsqAttr::dimItem(dim, amount)};
                                }));
}

// Built on the first call and kept for the program's life, so the reference stays valid.
// voiceController repeats this one page for its three oscillators.
const PatchController& oscController() {
  static const PatchController page = esqIndexPage(osc, {wave}, "Osc",
                                                   {{EsqItem::select("Osc", SynthPath{wave}), EsqItem::knob("Octave", SynthPath{octave}),
                                                     EsqItem::knob("Semi", SynthPath{semitone}), EsqItem::knob("Fine", SynthPath{fine})},
                                                    esqJoined(esqModItems("Mod 1", {mod, i(0)}), esqModItems("Mod 2", {mod, i(1)}))},
                                                   {modDims({mod, i(0)}), modDims({mod, i(1)})});
  return page;
}

const PatchController& ampController() {
  // The checkbox has no label of its own: the page title, "Amp 1" for the first, goes on it
  // because {on} is the label path.
  static const PatchController page = esqIndexPage(
      amp, {on}, "Amp",
      {esqJoined({EsqItem::checkbox(std::nullopt, SynthPath{on})}, esqModItems("Mod 1", {mod, i(0)})),
       esqJoined({EsqItem::knob("Level", SynthPath{level})}, esqModItems("Mod 2", {mod, i(1)}))},
      // An amplifier that is off silences its oscillator: the whole page dims.
      {EsqEffect::dimsOn(SynthPath{on}, std::optional<std::string>{}), modDims({mod, i(0)}), modDims({mod, i(1)})});
  return page;
}

// The page has no dimming effects: its modulation is a source select alone, without the amount
// that modDims needs.
const PatchController& lfoController() {
  static const PatchController page = esqIndexPage(
      lfo, {wave}, "LFO",
      {{EsqItem::switsch(std::nullopt, SynthPath{wave}), EsqItem::knob("Freq", SynthPath{freq}),
        EsqItem::checkbox("Reset", SynthPath{reset}), EsqItem::checkbox("Humanize", SynthPath{analogFeel})},
       {EsqItem::knob("Level 1", SynthPath{level, i(0)}), EsqItem::knob("Delay", SynthPath{delay}),
        EsqItem::knob("Level 2", SynthPath{level, i(1)}), EsqItem::select("Mod Source", SynthPath{mod, src})}},
      {});
  return page;
}

const PatchController& envController() {
  static const PatchController page = [] {
    // This order, three levels and then four times, is the contract of the edit menu below: the
    // fixed values and the random ones are lists without names, matched to these paths by
    // position.
    const std::vector<SynthPath> menuPaths{{level, i(0)},    {level, i(1)},    {level, i(2)},   {sp::time, i(0)},
                                           {sp::time, i(1)}, {sp::time, i(2)}, {sp::time, i(3)}};
    // Times 0-63 draw as 0-1, levels -63...63 as -1...1 around the middle line.
    std::vector<PatchControllerDisplayMap> maps;
    for (const SynthPath& p : {SynthPath{sp::time, i(0)}, SynthPath{sp::time, i(1)}, SynthPath{sp::time, i(2)}, SynthPath{sp::time, i(3)},
                               SynthPath{level, i(0)}, SynthPath{level, i(1)}, SynthPath{level, i(2)}}) {
      maps.push_back(PatchControllerDisplayMap::unit(p, std::nullopt, 63));
    }
    // The display takes {env} as its id, and the page title and the edit menu below use that path
    // to reach it.
    const EsqItem display = EsqItem::display(PatchControllerDisplay::timeLevelEnv(4, 1000, true), std::nullopt, std::move(maps),
                                             SynthPath{env});
    EsqRows rows{
        {display, EsqItem::knob("T1 Velo", SynthPath{sp::time, i(0), velo}), EsqItem::knob("T Key", SynthPath{sp::time, key})},
        {EsqItem::knob("L1", SynthPath{level, i(0)}), EsqItem::knob("L2", SynthPath{level, i(1)}),
         EsqItem::knob("L3", SynthPath{level, i(2)}), EsqItem::knob("L Velo", SynthPath{level, velo})},
        {EsqItem::knob("T1", SynthPath{sp::time, i(0)}), EsqItem::knob("T2", SynthPath{sp::time, i(1)}),
         EsqItem::knob("T3", SynthPath{sp::time, i(2)}), EsqItem::knob("T4", SynthPath{sp::time, i(3)})},
    };
    const auto randomEnvelope = [] {
      // Three levels, which may be negative, then four times, which may not, in the order of
      // menuPaths.
      return std::vector<int>{esqRandom(-63, 63), esqRandom(-63, 63), esqRandom(-63, 63), esqRandom(0, 63),
                              esqRandom(0, 63),   esqRandom(0, 63),   esqRandom(0, 63)};
    };
    // Read against menuPaths, the fixed values set L1, L2 and L3 to 63, T1 to 0, T2 to 63, and T3
    // and T4 to 0.
    return esqIndexPage(
        env, {env}, "Env", std::move(rows),
        {EsqEffect::editMenu(SynthPath{env}, menuPaths, "ESQEnvelope", std::vector<int>{63, 63, 63, 0, 63, 0, 0}, randomEnvelope)});
  }();
  return page;
}

// Assembles the whole page once: first the child pages and panels, then the effects that link
// them, then the layout that places them by id.
const PatchController& voiceController() {
  static const PatchController page = [] {
    // Children get their number added to their name, so "osc" with a count of 3 appears in the
    // layout as osc0, osc1 and osc2. That keeps the single "amp" panel apart from amp0 to amp2.
    std::vector<EsqBuilder> builders{
        EsqBuilder::children(3, "osc", 1, false, oscController()),
        EsqBuilder::children(3, "amp", 1, false, ampController()),
        esqPanel("mods", 1,
                 {{EsqItem::knob("Glide", SynthPath{glide}), EsqItem::switsch("Sync/AM", std::nullopt, esqSyncAm),
                   EsqItem::checkbox("Rotate", SynthPath{rotate})},
                  {EsqItem::checkbox("Wave Reset", SynthPath{wave, reset}), EsqItem::checkbox("Cycle", SynthPath{cycle}),
                   EsqItem::checkbox("Env Reset", SynthPath{env, reset})}}),
        esqPanel("filter", 0,
                 {esqJoined({EsqItem::label("Filter", ZVTextAlignment::center, 13, true, std::nullopt, 2),
                             EsqItem::knob("Cutoff", SynthPath{cutoff})},
                            esqModItems("Mod 1", {filter, mod, i(0)})),
                  esqJoined({EsqItem::knob("Reson", SynthPath{reson}), EsqItem::knob("Key Track", SynthPath{filter, mod, i(2), amt})},
                            esqModItems("Mod 2", {filter, mod, i(1)}))}),
        esqPanel("amp", 1,
                 {{EsqItem::knob("Env 4 → Amp 4", SynthPath{amp, i(3), mod, amt}), EsqItem::knob("Pan", SynthPath{pan}),
                   EsqItem::checkbox("Mono", SynthPath{mono})},
                  esqModItems("Pan Mod", {pan, mod})}),
        esqPanel("splits", 1,
                 {{EsqItem::checkbox("Split/Layer", SynthPath{split, layer})},
                  {EsqItem::select("S/L Pgm", std::nullopt, SynthPath{split, layer, pgm})},
                  {EsqItem::checkbox("Layer", SynthPath{layer})},
                  {EsqItem::select("Layer Pgm", std::nullopt, SynthPath{layer, pgm})},
                  {EsqItem::switsch("Split", SynthPath{split, direction})},
                  {EsqItem::select("Split Pgm", std::nullopt, SynthPath{split, pgm})},
                  {EsqItem::knob("Split Key", SynthPath{split, pt})}}),
        EsqBuilder::children(3, "lfo", 2, false, lfoController()),
        EsqBuilder::children(4, "env", 2, false, envController()),
    };

    // These slots lie outside the index pages, so their dimming is set up here with full paths.
    // The oscillator and amplifier pages bring their own.
    PatchControllerEffects effects{modDims({filter, mod, i(0)}), modDims({filter, mod, i(1)}), modDims({pan, mod}),
                                   // A program select means nothing while its split or layer is off.
                                   EsqEffect::dimsOn(SynthPath{split, layer}, SynthPath{split, layer, pgm}),
                                   EsqEffect::dimsOn(SynthPath{layer}, SynthPath{layer, pgm}),
                                   EsqEffect::dimsOn(SynthPath{split, direction}, SynthPath{split, pgm})};
    // The program selects edit their parameters and list the names of the bank's voices.
    for (const SynthPath& id : {SynthPath{split, layer, pgm}, SynthPath{layer, pgm}, SynthPath{split, pgm}}) {
      // The operator yields a new set of effects, so the result is assigned back on each turn;
      // without that the earlier selects would lose theirs.
      effects = std::move(effects) << PatchControllerEffects::ctrlBlocks(id, nullptr, nullptr,
                                                                         PatchControllerConfigParam::fullPath({patch, name}));
    }
    // The option order matters: Off is 0, Sync is 1 and AM is 2, the numbers that the two effects
    // below compute and take apart.
    effects = std::move(effects) << std::vector<EsqEffect>{
                  EsqEffect::setup(
                      {EsqAttr::configCtrl(esqSyncAm, PatchControllerConfigParam::span(ParmSpan::opts({"Off", "Sync", "AM"})))}),
                  // Both bits set show as 3, which the switch does not name.
                  EsqEffect::patchChange(std::vector<SynthPath>{{sp::sync}, {am}}, EsqEffect::TreeFn([](const SynthPathInts& values) {
                                           // Sync counts 1 and AM counts 2, so AM alone gives 2
                                           // and picks the third option. A missing bit counts as
                                           // clear.
                                           const int v = values[SynthPath{sp::sync}].value_or(0) + 2 * values[SynthPath{am}].value_or(0);
                                           return PatchControllerAttrChanges{EsqAttr::setValue(esqSyncAm, v)};
                                         })),
                  EsqEffect::controlChange(
                      esqSyncAm,
                      EsqEffect::PatchChangeFn(
                          [](const PatchControllerState&, const PatchControllerControls& controls) -> std::optional<PatchChange> {
                            // The switch may be absent from the controls; it then reads as 0,
                            // which clears both bits.
                            const auto found = controls.find(esqSyncAm);
                            const int v = found == controls.end() ? 0 : found->second;
                            // Reverses the sum above: 1 becomes sync 1 and am 0, while 2 becomes
                            // sync 0 and am 1. Both bits go in one change, so moving from Sync to
                            // AM never leaves the old bit set.
                            return PatchChange::paramsChange(SynthPathInts{{{sp::sync}, v % 2}, {{am}, v / 2}});
                          }),
                      std::vector<SynthPath>{{sp::sync}, {am}}),
              };

    // The numbers are relative sizes within their own row or column. The first row aligns only
    // tops, because splits stands in it but reaches down to the bottom of amp and lfo2; the
    // bottoms of osc0, amp0 and mods are therefore tied separately. The partial rows leave out
    // splits and the LFOs, which the later constraints place.
    const std::vector<PatchControllerConstraint> layout{
        EsqConstraint::row({{"osc0", 9}, {"amp0", 7}, {"mods", 8}, {"splits", 3}, {"lfo0", 8}}, {EsqOpt::alignAllTop}),
        EsqConstraint::rowPart({{"osc1", 9}, {"amp1", 7}, {"filter", 8}}, {EsqOpt::alignAllTop, EsqOpt::alignAllBottom}),
        EsqConstraint::rowPart({{"osc2", 9}, {"amp2", 7}, {"amp", 8}}, {EsqOpt::alignAllTop, EsqOpt::alignAllBottom}),
        EsqConstraint::row({{"env0", 8}, {"env1", 8}, {"env2", 8}, {"env3", 8}}, {EsqOpt::alignAllTop, EsqOpt::alignAllBottom}),
        EsqConstraint::col({{"osc0", 2}, {"osc1", 2}, {"osc2", 2}, {"env0", 3}}, {EsqOpt::alignAllLeading}),
        EsqConstraint::colPart({{"lfo0", 2}, {"lfo1", 2}, {"lfo2", 2}, {"env3", 3}}, {EsqOpt::alignAllTrailing}),
        EsqConstraint::eq({"osc0", "amp0", "mods"}, EsqConstraint::Attribute::bottom),
        EsqConstraint::eq({"mods", "filter", "amp"}, EsqConstraint::Attribute::trailing),
        EsqConstraint::eq({"lfo0", "lfo1", "lfo2"}, EsqConstraint::Attribute::leading),
        EsqConstraint::eq({"amp", "splits", "lfo2"}, EsqConstraint::Attribute::bottom),
    };
    return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), std::move(effects), layout);
  }();
  return page;
}

}  // namespace Zephrin::ESQ1
