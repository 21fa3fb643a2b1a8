// The frame and panels both sound editors share. A row builder hands back its items and the
// effect that dims them; a page that wants the items never to dim leaves the effect out.

#include <memory>

#include "Fennix/Blofeld/Blofeld.h"
#include "Fennix/MicroQ/MicroQPanels.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Fennix::MicroQ {

using namespace zv;
using namespace zv::sp;

namespace {

using SharedItem = PatchControllerPanelItem;
using SharedBuilder = PatchControllerBuilder;
using SharedAttr = PatchControllerAttrChange;
using SharedEffect = PatchControllerEffect;
using SharedKind = PanelItemRecord::Kind;

// clang-format off
constexpr PanelItemRecord sharedGlideRow[] = {
    {.kind = SharedKind::checkbox, .label = "Glide", .path = {on}},
    {.kind = SharedKind::switsch, .path = {mode}},
    {.path = {rate}},
};
constexpr PanelItemRecord sharedMonoRow[] = {
    {.kind = SharedKind::checkbox, .path = {mono}},
    {.path = {unison}},
    {.label = "Detune", .path = {unison, detune}},
};
// The order matters: soundMainPage picks these items by position, 0 for the attack level up to 6
// for the release, and spreads them over two panels. Inserting or moving an entry would put the
// wrong knob in those places.
constexpr PanelItemRecord sharedEnvKnobs[] = {
    {.label = "AL", .path = {attack, level}},
    {.label = "A", .path = {attack}},
    {.label = "D1", .path = {decay}},
    {.label = "S1", .path = {sustain}},
    {.label = "D2", .path = {decay2}},
    {.label = "S2", .path = {sustain2}},
    {.label = "R", .path = {release}},
};
// Two of these controls are changed by effects in lfoPanel: the speed's range follows the Clocked
// checkbox, and the phase dims with the sync checkbox of the second row.
constexpr PanelItemRecord sharedLfoRow[] = {
    {.path = {speed}},
    {.kind = SharedKind::checkbox, .label = "Clocked", .path = {sp::clock}},
    {.label = "Key Track", .path = {keyTrk}},
    {.path = {phase}},
    {.path = {delay}},
    {.path = {fade}},
};
// clang-format on

/// The envelope's stages in the order the edit menu copies them, with their initial values.
const std::vector<std::pair<SynthPath, int>>& sharedEnvMenuPaths() {
  // Mode comes first, then seven stages. The random values made in envDisplay follow the same
  // order and count, so a change here needs the same change there.
  static const std::vector<std::pair<SynthPath, int>> list{
      {{mode}, 0}, {{attack}, 0}, {{attack, level}, 64}, {{decay}, 0}, {{sustain}, 127}, {{decay2}, 64}, {{sustain2}, 64}, {{release}, 0},
  };
  return list;
}

}  // namespace

// Builds its items with the full prefix in their paths, so a panel that hosts them must not add
// the prefix again. That is why the "amp" and "pitch" panels have empty prefixes.
ItemsAndEffect modSrcRow(const std::string& label, const SynthPath& prefix) {
  const SynthPath amount = prefix + amt;
  const SynthPath source = prefix + src;
  // The effect keeps its own copies of both paths, because it runs long after this call has
  // returned. The same paths serve to watch the values and to name the controls to dim.
  return {{SharedItem::knob(label, amount), SharedItem::select("← " + label + " Src", source)},
          SharedEffect::patchChange(std::vector<SynthPath>{amount, source},
                                    SharedEffect::TreeFn([amount, source](const SynthPathInts& values) -> PatchControllerAttrChanges {
                                      const auto a = values[amount];
                                      const auto s = values[source];
                                      // Both values are needed to decide. While one is missing the
                                      // controls keep their present look.
                                      if (!a || !s) return {};
                                      // Nothing modulates: no source, or a centred amount.
                                      const bool off = *s == 0 || *a == 64;
                                      // The two controls dim and light up together: source 3 with
                                      // amount 64 dims both, and moving the amount to 65 lights
                                      // both again.
                                      return {SharedAttr::dimItem(off, amount), SharedAttr::dimItem(off, source)};
                                    }))};
}

// Watches the source alone, so unlike modSrcRow an amount setting never dims the pair.
const ItemsAndEffect& fmRow() {
  static const ItemsAndEffect row{
      {SharedItem::knob("FM", SynthPath{fm, amt}), SharedItem::select("← FM Src", SynthPath{fm, src})},
      SharedEffect::patchChange(SynthPath{fm, src}, SharedEffect::ValueFn([](int v) -> PatchControllerAttrChanges {
                                  return {SharedAttr::dimItem(v == 0, {fm, amt}), SharedAttr::dimItem(v == 0, {fm, src})};
                                }))};
  return row;
}

// The knobs keep bare paths such as `decay`, because the panel that holds them supplies the
// prefix. The watched mode path does carry the prefix: soundMainPage passes env/0 for a page
// without one, and envPanel passes nothing because its own prefix already leads to the envelope.
ItemsAndEffect envKnobs(const SynthPath& prefix) {
  return {PanelItemRecord::items(sharedEnvKnobs),
          SharedEffect::patchChange(prefix + mode, SharedEffect::ValueFn([](int m) -> PatchControllerAttrChanges {
                                      // Modes 0 and 2 have one decay to one sustain and no attack level.
                                      const bool shortForm = m == 0 || m == 2;
                                      // These name the controls by their bare paths. Both labels
                                      // and all three hide flags are set on each mode change, so
                                      // going from mode 0 to mode 1 restores "D1", "S1" and the
                                      // hidden knobs.
                                      return {SharedAttr::setCtrlLabel({decay}, shortForm ? "D" : "D1"),
                                              SharedAttr::setCtrlLabel({sustain}, shortForm ? "S" : "S1"),
                                              SharedAttr::hideItem(shortForm, {attack, level}), SharedAttr::hideItem(shortForm, {decay2}),
                                              SharedAttr::hideItem(shortForm, {sustain2})};
                                    }))};
}

// Draws from left to right with x as the running pen position; each stage adds its own width to
// it, so the order of the blocks is the order of the stages. In mode 1, with attack and decay at
// 0.5 and second decay and release at 1, x goes 0.1, 0.2, 0.4, then 0.6 for the plateau and 0.8 at
// the end.
std::vector<PatchControllerDisplay::PathCommand> envPath(const DisplayValues& values) {
  using Cmd = PatchControllerDisplay::PathCommand;
  // A value that has not arrived counts as 0, so the outline can be drawn from an incomplete set.
  const auto value = [&values](const SynthPath& key) {
    const auto found = values.find(key);
    return found == values.end() ? 0.0 : found->second;
  };
  int m = static_cast<int>(value({mode}));
  // A mode outside 0 to 4 is drawn in the full form with five segments.
  if (m < 0 || m > 4) m = 1;
  const bool shortForm = m == 0 || m == 2;
  // Counts the stages drawn below: attack, decay, second decay, plateau and release for mode 1;
  // attack, decay and release for mode 2. Mode 0 swaps the second decay for a plateau, and modes 3
  // and 4 leave the plateau out, which makes four. A stage added below must be counted here too,
  // or the outline could run past 1.
  const int segments = m == 1 ? 5 : (m == 2 ? 3 : 4);
  // Each timed stage takes at most one segment's width and a plateau exactly one: the outline
  // never passes the right edge.
  const double q = 1.0 / segments;
  std::vector<Cmd> out{Cmd::move({0, 0})};
  double x = value({attack}) * q;
  // The short forms have no attack level, so their attack rises to the full height.
  out.push_back(Cmd::addLine({x, shortForm ? 1.0 : value({attack, level})}));
  x += value({decay}) * q;
  out.push_back(Cmd::addWeightedCurve({x, value({sustain})}, 0));
  // Mode 0 holds at the sustain level for one full segment, whatever the other values are.
  if (m == 0) {
    x += q;
    out.push_back(Cmd::addLine({x, value({sustain})}));
  }
  if (!shortForm) {
    x += value({decay2}) * q;
    out.push_back(Cmd::addLine({x, value({sustain2})}));
  }
  // Mode 1 has its plateau at the second sustain, after the second decay, so this must come after
  // the block above.
  if (m == 1) {
    x += q;
    out.push_back(Cmd::addLine({x, value({sustain2})}));
  }
  x += value({release}) * q;
  // The release falls to zero from wherever x and the last level ended up. Short times therefore
  // leave the right part of the square empty.
  out.push_back(Cmd::addWeightedCurve({x, 0}, m == 2 ? 0.5 : 0));
  return out;
}

std::pair<PatchControllerPanelItem, PatchControllerEffect> envDisplay(std::optional<std::string> label, const SynthPath& prefix,
                                                                      const SynthPath& id, double width) {
  // Mode is passed through unscaled because envPath compares it with whole numbers. The stages
  // below are scaled by 127, so a stored 64 arrives as about 0.5.
  std::vector<PatchControllerDisplayMap> maps{PatchControllerDisplayMap::ident({mode}).srcPrefix(prefix)};
  for (const SynthPath& stage : std::vector<SynthPath>{{attack, level}, {attack}, {decay}, {sustain}, {decay2}, {sustain2}, {release}}) {
    maps.push_back(PatchControllerDisplayMap::unit(stage, std::nullopt, 127).srcPrefix(prefix));
  }
  std::vector<SynthPath> paths;
  std::vector<int> init;
  // Splits the list into paths and start values that match by position, and adds the prefix so
  // that the menu edits the same envelope the drawing reads.
  for (const auto& [path, value] : sharedEnvMenuPaths()) {
    paths.push_back(prefix + path);
    init.push_back(value);
  }
  return {SharedItem::display(PatchControllerDisplay::env(&envPath), std::move(label), std::move(maps), id, width),
          SharedEffect::editMenu(id, std::move(paths), "MicroQEnvelope", std::move(init), [] {
            // One value for the mode, then seven for the stages, in the order of
            // sharedEnvMenuPaths. Drawing the mode from the stages' range would give numbers that
            // are no envelope mode.
            std::vector<int> values{static_cast<int>(randomUniform(5))};
            for (int k = 0; k < 7; ++k) values.push_back(static_cast<int>(randomUniform(128)));
            return values;
          })};
}

// The prefix function moves the whole panel from one envelope to another, so knobs, drawing and
// effects use paths without a prefix. With `all` false, index 0 becomes env/1 and is titled "Amp";
// with `all` true, index 0 is env/0, "Filter".
PatchController envPanel(bool all) {
  const auto knobs = envKnobs({});
  // Each stage takes a quarter of the drawing at most: at a display's usual share of its row,
  // beside the switcher, the Mode select and the Trigger switch, a short envelope was a sliver.
  const auto display = envDisplay(std::nullopt, {}, {env}, 9);
  std::vector<SharedItem> second{
      SharedItem::switcher("Envelope",
                           all ? std::vector<std::string>{"Filter", "Amp", "3", "4"} : std::vector<std::string>{"Amp", "3", "4"},
                           std::nullopt, all ? 7.0 : 5.0),
      SharedItem::select("Mode", SynthPath{mode}),
      display.first,
      SharedItem::switsch("Trigger", SynthPath{sp::trigger}),
  };
  const std::vector<std::string> names = all ? std::vector<std::string>{"Filter", "Amp", "Env 3", "Env 4"}
                                             : std::vector<std::string>{"Amp", "Env 3", "Env 4"};
  // Without the filter envelope the panel's first envelope is env/1.
  const int first = all ? 0 : 1;
  return PatchController::patch(
      PatchControllerPrefix::indexFn([first](int index) {
        return SynthPath{env, i(index + first)};
      }),
      std::nullopt, std::nullopt, {SharedBuilder::grid(std::nullopt, std::nullopt, false, {knobs.first, second})},
      {knobs.second, display.second, SharedEffect::indexChange(SharedEffect::IndexFn([names](int index) -> PatchControllerAttrChanges {
         // Brings any index into the range of the names, including a negative one, for which %
         // alone would give a negative result. With three names, -1 becomes 2 and 3 becomes 0.
         const int n = static_cast<int>(names.size());
         return {SharedAttr::setCtrlLabel({env}, names[((index % n) + n) % n])};
       }))});
}

const PatchController& lfoPanel() {
  // The switcher's position becomes the index in lfo/index, and the index effect shows it on the
  // Wave select, as "LFO 2" for index 1.
  static const PatchController panel = PatchController::patch(
      PatchControllerPrefix::index({lfo}), std::nullopt, std::nullopt,
      {SharedBuilder::grid(std::nullopt, std::nullopt, false,
                           {PanelItemRecord::items(sharedLfoRow),
                            {SharedItem::switcher("LFO", {"1", "2", "3"}), SharedItem::select("Wave", SynthPath{shape}),
                             SharedItem::checkbox(SynthPath{sp::sync})}})},
      {SharedEffect::indexChange(SharedEffect::IndexFn([](int index) { return indexLabel(index, shape, "LFO "); })),
       SharedEffect::patchChange(
           SynthPath{sp::clock}, SharedEffect::ValueFn([](int clocked) -> PatchControllerAttrChanges {
             // The same stored speed is read in two ways: while clocked, the knob shows it through
             // the Blofeld speed format, otherwise over the plain default range. The change
             // touches the display configuration and leaves the value alone.
             return {SharedAttr::configCtrl(
                 {speed}, PatchControllerConfigParam::span(clocked != 0 ? ParmSpan::iso(Blofeld::lfoSpeedIso()) : ParmSpan::rng()))};
           })),
       SharedEffect::dimsOn(SynthPath{sp::sync}, SynthPath{phase})});
  return panel;
}

std::string filterLabel(int index) { return "Filter " + std::to_string(index + 1); }

// Panels and constraints are tied together by their id strings, so a renamed panel has to be
// renamed in each constraint that mentions it. `parts.oscs` must hold at least three entries, as
// `at` throws for a missing one.
PatchController soundMainPage(const MainPageParts& parts) {
  using Constraint = PatchControllerConstraint;
  using Opt = Constraint::FormatOption;
  using Attribute = Constraint::Attribute;
  const SynthPath env0{env, i(0)};
  // The page has no prefix of its own, so the effects get the full env/0 path. The two panels that
  // hold the knobs add the same env/0 to the bare knob paths.
  const auto knobs = envKnobs(env0);
  const auto& k = knobs.first;  // AL, A, D1, S1, D2, S2, R
  // The filter envelope's drawing shares its narrow row with the Mode select alone: it takes
  // all of the row the select leaves.
  const auto display = envDisplay("Filter", env0, env0, 6);
  const auto pitchMod = modSrcRow("Pitch Mod", {pitch});
  PatchControllerEffects effects{knobs.second, display.second};
  // Without this the pitch pair still appears in its panel but never dims, because the items and
  // their effect are handed over separately.
  if (parts.pitchDims) effects.insert(effects.begin(), pitchMod.second);
  const auto panel = [](const char* id, SynthPath prefix, int color, const std::vector<std::vector<SharedItem>>& rows) {
    return SharedBuilder::panel(id, std::move(prefix), color, false, rows);
  };
  // The filter envelope has its own panels here, so the "env" child is built with envPanel(false)
  // and starts at the amplifier envelope. The empty "fEnvCon" comes first in the list, ahead of
  // the panels it backs. Its edges are pinned to the top and leading side of "fEnv" and to the
  // bottom and trailing side of "fEnvX", so it spans both.
  return PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {
          // One coloured ground under the filter envelope's two panels.
          panel("fEnvCon", {}, 2, {{}}),
          SharedBuilder::child(parts.oscs.at(0), "osc0", 1),
          SharedBuilder::child(parts.oscs.at(1), "osc1", 1),
          SharedBuilder::child(parts.oscs.at(2), "osc2", 1),
          SharedBuilder::children(2, "filter", 2, false, parts.filter),
          SharedBuilder::child(envPanel(false), "env", 3),
          SharedBuilder::child(lfoPanel(), "lfo", 3),
          panel("mix", {}, 1, parts.mixRows),
          panel("noise", {}, 1, {parts.noiseRow}),
          panel("pitch", {}, 1, {pitchMod.first}),
          panel("route", {}, 2, {{SharedItem::switsch("Routing", SynthPath{filter, routing})}}),
          panel("fEnv", env0, 2,
                {{k[1], k[2], k[3]},
                 {k[0], SharedItem::switsch("Trigger", SynthPath{sp::trigger}), k[6]},
                 {SharedItem::select("Mode", SynthPath{mode}), display.first}}),
          panel("fEnvX", env0, 2, {{k[4], k[5]}}),
      },
      std::move(effects),
      {
          Constraint::row({{"mix", 2}, {"osc0", parts.oscWeight}}, {Opt::alignAllTop}),
          Constraint::rowPart({{"noise", parts.noiseWeight}, {"route", 1}, {"filter0", 5.5}, {"filter1", 5.5}}, {Opt::alignAllTop}),
          Constraint::rowPart({{"fEnv", 3}, {"fEnvX", 2}}, {Opt::alignAllTop}),
          Constraint::rowPart({{"env", 7}, {"lfo", 6}}, {Opt::alignAllTop, Opt::alignAllBottom}),
          Constraint::col({{"mix", 5}, {"fEnv", 3}}, {Opt::alignAllLeading}),
          Constraint::col({{"osc0", 1}, {"osc1", 1}, {"osc2", 1}, {"filter1", 3}, {"lfo", 2}}, {Opt::alignAllTrailing}),
          Constraint::colPart({{"noise", 1}, {"pitch", 1}}, {Opt::alignAllLeading}),
          Constraint::eq({"osc0", "osc1", "osc2", "noise", "pitch"}, Attribute::leading),
          Constraint::eq({"route", "pitch", "fEnvX"}, Attribute::trailing),
          Constraint::eq({"mix", "pitch"}, Attribute::bottom),
          Constraint::eq({"noise", "route"}, Attribute::bottom),
          Constraint::eq({"fEnvX", "filter0", "filter1"}, Attribute::bottom),
          Constraint::eq({"fEnvX", "env"}, Attribute::leading),
          Constraint::eq({"fEnvCon", "fEnv"}, Attribute::top),
          Constraint::eq({"fEnvCon", "fEnv"}, Attribute::leading),
          Constraint::eq({"fEnvCon", "fEnvX"}, Attribute::bottom),
          Constraint::eq({"fEnvCon", "fEnvX"}, Attribute::trailing),
      });
}

// Holds the controls that stay in view while the switcher changes the page below. The top strip
// takes one share of the height and the page eight.
PatchController commonPanel(const PatchController& main, const PatchController& mods, const PatchController& fxArp) {
  const auto ampMod = modSrcRow("Amp Mod", {amp, mod});
  std::vector<SharedItem> ampRow{SharedItem::knob(SynthPath{volume}), SharedItem::knob("Velo", SynthPath{amp, velo})};
  // The modulation pair joins the volume and velocity knobs in one row. Its effect has to be
  // passed to the page separately, or the pair would never dim.
  ampRow.insert(ampRow.end(), ampMod.first.begin(), ampMod.first.end());
  // The three controllers at the end must stand in the order of the switcher titles, since nothing
  // but position links them.
  return PatchController::paged(std::nullopt, std::nullopt, std::nullopt,
                                {
                                    SharedBuilder::switcher(std::nullopt, {"Main", "Mods", "FX/Arp"}, std::nullopt, 1),
                                    SharedBuilder::panel("glide", {glide}, 1, false, {PanelItemRecord::items(sharedGlideRow)}),
                                    SharedBuilder::panel("mono", {}, 1, false, {PanelItemRecord::items(sharedMonoRow)}),
                                    SharedBuilder::panel("amp", {}, 1, false, {ampRow}),
                                    SharedBuilder::panel("tempo", {}, 2, false, {{SharedItem::knob("Tempo", SynthPath{arp, tempo})}}),
                                },
                                {ampMod.second},
                                {PatchControllerConstraint::grid(
                                    {{{{"switch", 4.5}, {"glide", 3}, {"mono", 3}, {"amp", 4.5}, {"tempo", 1}}, 1}, {{{"page", 1}}, 8}})},
                                PatchControllerPageSetup::controllers({main, mods, fxArp}));
}

}  // namespace Fennix::MicroQ
