/*
 * Builds ready-made lists of effects for recurring control patterns: rebound controls, bank-driven
 * selectors, value-converting controls and shared voice reserves. The builders mostly pair effects
 * that turn page state into control updates with effects that turn control moves into parameter
 * changes. The closures own copies of their paths and functions, so they outlive the call that
 * made them, and they read current values from the `State` and `Controls` handed in at each run.
 * Local paths go through `prefixTransform` or `prefixedValue` wherever they meet the full paths in
 * the state.
 */
#include <algorithm>
#include <climits>
#include <cstdint>

#include "ZVAPI/Pages/PatchControllerEffect.h"

namespace zv {

using Effect = PatchControllerEffect;
using Effects = PatchControllerEffects;
using AttrChange = PatchControllerAttrChange;
using Changes = PatchControllerAttrChanges;
using State = PatchControllerState;
using Controls = PatchControllerControls;
using ConfigParam = PatchControllerConfigParam;

namespace {


// Uses `find` so that a control without a value reads as 0.
int controlValueOrZero(const Controls& controls, const SynthPath& path) {
  auto it = controls.find(path);
  return it == controls.end() ? 0 : it->second;
}

}  // namespace

// Three effects share `bound`, which is asked afresh on each run, so display and edits agree on
// the current target. `bound` must return a local path, and one listed in `paths`, or value
// changes of the target will not reach the control.
Effects Effects::rebind(SynthPath id, std::vector<SynthPath> paths, std::vector<SynthPath> on,
                        std::optional<SynthPathMap<std::string>> labels, std::function<SynthPath(const State&)> bound) {
  auto rebinding = Effect::change([id, on = std::move(on), labels = std::move(labels), bound](const State& state,
                                                                                             const Controls&) -> Changes {
    bool rebinds = false;
    if (const auto* change = state.event.get<State::Event::ValuesChange>()) {
      // The event lists full paths while `on` holds local ones, hence the transform before
      // comparing.
      rebinds = std::any_of(on.begin(), on.end(),
                            [&](const SynthPath& o) { return listsPath(change->paths, state.prefixTransform(o)); });
    } else {
      rebinds = state.event.is<State::Event::Initialize>() || state.event.is<State::Event::PrefixChange>() ||
                state.event.is<State::Event::PatchReplace>();
    }
    if (!rebinds) return {};
    const auto target = bound(state);
    // The configuration is listed before the value, so the value meets a control already set up
    // for the new target. A target without a value shows 0.
    Changes out{AttrChange::configCtrl(id, ConfigParam::localPath(target)),
                AttrChange::setValue(id, state.prefixedValue(target).value_or(0))};
    if (labels) {
      // A target missing from `labels` adds no label change, so the control keeps the label it
      // had.
      if (auto it = labels->find(target); it != labels->end()) out.push_back(AttrChange::setCtrlLabel(id, it->second));
    }
    return out;
  });

  auto following = Effect::patchChange(
      paths, Effect::TreeContextFn([id, bound](const SynthPathInts& tree, const State& state, const Controls&) -> Changes {
        // An absent value leaves the control as it is, unlike the 0 used when rebinding.
        auto value = tree[bound(state)];
        if (!value) return {};
        return {AttrChange::setValue(id, *value)};
      }));

  // Declares all of `paths` as controlled, since the control may drive any of them over time,
  // though one move writes only the bound one. `paths` may be moved here because `following`
  // already took its copy. The explicit `ChangeFn` picks the overload; `PatchChangeFn` takes the
  // same arguments and differs only in its result.
  auto editing = Effect::controlChange(id,
                                       Effect::ChangeFn([id, bound](const State& state, const Controls& controls) -> Changes {
                                         return {AttrChange::paramsChange(
                                             SynthPathInts{{bound(state), controlValueOrZero(controls, id)}})};
                                       }),
                                       std::move(paths));

  return {std::move(rebinding), std::move(following), std::move(editing)};
}

Effects Effects::patchSelector(
    SynthPath id, std::vector<SynthPath> bankValues,
    std::function<ConfigParam(const SynthPathInts&, const State&, const Controls&)> paramMapWithContext) {
  auto watcher = Effect::patchChange(
      bankValues, Effect::TreeContextFn([id, paramMapWithContext](const SynthPathInts& tree, const State& state,
                                                                  const Controls& controls) -> Changes {
        return {AttrChange::configCtrl(id, paramMapWithContext(tree, state, controls))};
      }));
  // New descriptions anywhere (a bank's names, say) may change what the selector offers.
  auto onParams = Effect::change([id, bankValues, paramMapWithContext](const State& state, const Controls& controls) -> Changes {
    if (!state.event.is<State::Event::ParamsChange>()) return {};
    // A description event carries no bank values, so they are read from the state to give
    // `paramMapWithContext` the same kind of tree as the watcher does.
    return {AttrChange::configCtrl(id, paramMapWithContext(state.valuesForPaths(bankValues), state, controls))};
  });
  return {std::move(watcher), std::move(onParams)};
}

Effects Effects::patchSelector(SynthPath id, std::vector<SynthPath> bankValues,
                               std::function<ConfigParam(const SynthPathInts&)> paramMap) {
  return patchSelector(std::move(id), std::move(bankValues),
                       [paramMap = std::move(paramMap)](const SynthPathInts& tree, const State&, const Controls&) {
                         return paramMap(tree);
                       });
}

Effects Effects::patchSelector(SynthPath id, SynthPath bankValue, std::function<ConfigParam(int)> paramMap) {
  // The list must be built before `bankValue` is moved into the closure below. A bank without a
  // value maps as 0.
  std::vector<SynthPath> bankValues{bankValue};
  return patchSelector(std::move(id), std::move(bankValues),
                       [bankValue = std::move(bankValue), paramMap = std::move(paramMap)](
                           const SynthPathInts& tree, const State&, const Controls&) { return paramMap(tree[bankValue].value_or(0)); });
}

// `value` and `cc` should undo each other, or a sent value comes back looking different. With
// `value` adding 1 and `cc` subtracting 1, a stored 4 shows as 5, and moving the control to 6
// sends 5.
Effects Effects::ctrlBlocks(SynthPath id, std::function<int(int)> value, std::function<int(int)> cc,
                            std::optional<ConfigParam> param) {
  auto shows = Effect::patchChange(id, Effect::ValueFn([id, value = std::move(value)](int v) -> Changes {
                                     return {AttrChange::setValue(id, value ? value(v) : v)};
                                   }));
  // Unlike a basic control, nothing is sent when the control has no value yet.
  auto sends = Effect::controlChange(id, Effect::ChangeFn([id, cc = std::move(cc)](const State&, const Controls& controls) -> Changes {
                                       auto it = controls.find(id);
                                       if (it == controls.end()) return {};
                                       const int u = it->second;
                                       return {AttrChange::paramsChange(SynthPathInts{{id, cc ? cc(u) : u}})};
                                     }));
  const ConfigParam config = param ? *param : ConfigParam::localPath(id);
  // A span carries its own range, so configuring once at setup is enough. Other configurations are
  // applied again when the parameter's description changes or a new prefix makes `id` mean another
  // parameter.
  if (config.get<ConfigParam::Span>()) {
    return {std::move(shows), std::move(sends), Effect::setup({AttrChange::configCtrl(id, config)})};
  }
  auto configures = Effect::change([id, config](const State& state, const Controls&) -> Changes {
    const auto* params = state.event.get<State::Event::ParamsChange>();
    const bool concerned =
        (params && listsPath(params->paths, state.prefixTransform(id))) || state.event.is<State::Event::PrefixChange>();
    if (!concerned) return {};
    return {AttrChange::configCtrl(id, config)};
  });
  return {std::move(shows), std::move(sends), std::move(configures)};
}

// Any change to one reserve recomputes the limits of all `ctrls`, as each limit depends on the
// others. Every control's path must resolve to one of `paths`, because its own value is taken back
// out of the sum, and a path listed twice would count twice.
Effects Effects::voiceReserve(std::vector<SynthPath> paths, int total, std::vector<SynthPath> ctrls) {
  Effects out;
  out.push_back(Effect::change([paths, total, ctrls](const State& state, const Controls&) -> Changes {
    if (paths.empty()) return {};
    const auto changed = state.changedValuePaths();
    if (std::none_of(paths.begin(), paths.end(), [&](const SynthPath& p) { return listsPath(changed, p); })) return {};
    // 64-bit sums: stored values and the total come from outside and must not overflow.
    std::int64_t sum = 0;
    for (const auto& p : paths) sum += state.values[p].value_or(0);
    Changes changes;
    for (const auto& x : ctrls) {
      const int v = state.prefixedValue(x).value_or(0);
      // Parts that reserve more than there is between them (a random patch, a file) still show
      // what each reserves: a part may give voices back then, not take more.
      const std::int64_t upper = std::clamp<std::int64_t>(std::max<std::int64_t>(std::int64_t{total} - (sum - v), v), 0, INT_MAX);
      changes.push_back(AttrChange::configCtrl(x, ConfigParam::span(ParmSpan::rng(IntRange{0, static_cast<int>(upper)}, 0))));
      changes.push_back(AttrChange::setValue(x, v));
    }
    return changes;
  }));
  // The limits effect acts only when a reserve changes; these pairs give each control its ordinary
  // showing and sending.
  for (const auto& x : ctrls) {
    out.push_back(Effect::basicPatchChange(x));
    out.push_back(Effect::basicControlChange(x));
  }
  return out;
}

// Each effect gets its own copy of `fn`, which is not told which control moved and must work from
// the state and control values.
Effects Effects::controlChange(const std::vector<SynthPath>& ids, Effect::PatchChangeFn fn) {
  Effects out;
  for (const auto& id : ids) out.push_back(Effect::controlChange(id, fn));
  return out;
}

}  // namespace zv
