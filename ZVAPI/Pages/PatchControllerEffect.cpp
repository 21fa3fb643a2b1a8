/*
 * Builds a page's effects, mostly closures that take the current state and controls and return the
 * attribute changes to make. The watchers wrap a general change function in a test that returns no
 * changes when the event does not concern them, and otherwise hand the value, tree or description
 * to the callback. Dimming and hiding are built on the value watchers, control effects turn
 * control values into patch changes, and edit menus bundle copying, initial values, random values
 * and extra items. The closures own their paths and callbacks, so an effect does not depend on the
 * arguments it was built from.
 */
#include "ZVAPI/Pages/PatchControllerEffect.h"

#include <algorithm>
#include <cstdint>

#include "ZVAPI/Pages/EditMenuEntries.h"
#include "ZVAPI/Vocabulary/Overloaded.h"

namespace zv {

using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using Changes = PatchControllerAttrChanges;
using State = PatchControllerState;
using Controls = PatchControllerControls;

namespace {


// The test used for dimming when the caller gives none.
bool isZero(int v) { return v == 0; }

// Keeps a control with no entry apart from one whose value is 0; the caller picks the default.
std::optional<int> controlValue(const Controls& controls, const SynthPath& path) {
  auto it = controls.find(path);
  if (it == controls.end()) return std::nullopt;
  return it->second;
}

}  // namespace

// ---- Menu items ----

const std::string& PatchControllerMenuItem::title() const {
  // The explicit return type matters: without it the lambda would return a copy, and the reference
  // handed out would dangle. Each kind of item must have a title field for this to compile.
  return std::visit([](const auto& c) -> const std::string& { return c.title; }, kind);
}

// ---- Edit menus ----

std::vector<EditMenuEntry> editMenuEntries(bool copies, bool initializes, bool randomizes, const std::vector<std::string>& extraTitles) {
  // Sets the one order in which menu entries appear, and pairs each title with its action name.
  std::vector<EditMenuEntry> out;
  if (copies) {
    out.push_back({"Copy", "copy:"});
    out.push_back({"Paste", "paste:"});
  }
  if (initializes) out.push_back({"Init", "initialize:"});
  if (randomizes) out.push_back({"Randomize", "randomize:"});
  // Extra titles beyond the maximum are dropped. An action's number is the item's position, so the
  // third extra item gets "customAction2:" and reordering the items changes their actions.
  const auto extras = std::min(extraTitles.size(), maxEditMenuExtraItems);
  for (std::size_t k = 0; k < extras; ++k) out.push_back({extraTitles[k], "customAction" + std::to_string(k) + ":"});
  return out;
}

// Derives the titles from the shared entry list, so order and limit agree with it. A non-empty
// type stands for copy and paste, and a set function for Init or Randomize.
std::vector<std::string> Effect::EditMenu::entries() const {
  std::vector<std::string> titles;
  for (const auto& item : items) titles.push_back(item.title());
  std::vector<std::string> out;
  for (auto& entry : editMenuEntries(!type.empty(), bool(init), bool(rand), titles)) out.push_back(std::move(entry.title));
  return out;
}

// Keeps one slot per path, empty where the state has no value, so that positions still match the
// paths when copiedValuesTree pairs them again.
std::vector<std::optional<int>> Effect::EditMenu::copyValues(const std::vector<SynthPath>& paths, const State& state) {
  std::vector<std::optional<int>> out;
  out.reserve(paths.size());
  for (const auto& path : paths) out.push_back(state.prefixedValue(path));
  return out;
}

SynthPathInts Effect::EditMenu::copiedValuesTree(const std::vector<SynthPath>& paths, const std::vector<std::optional<int>>& values) {
  SynthPathInts out;
  // Lists of different lengths are paired up to the shorter one.
  const auto n = std::min(paths.size(), values.size());
  for (std::size_t k = 0; k < n; ++k) {
    // An empty slot leaves its path out of the tree instead of writing 0: values 5 and none for
    // two paths set just the first.
    if (values[k]) out.set(paths[k], *values[k]);
  }
  return out;
}

SynthPathInts Effect::EditMenu::valuesTree(const std::vector<SynthPath>& paths, const std::vector<int>& values) {
  // Uses the pairing of paths and values that PatchChange has, instead of repeating it here. The
  // tree is returned by value because the change it is read from is a temporary.
  return PatchChange::params(paths, values).get<PatchChange::ParamsChange>()->values;
}

SynthPathInts Effect::EditMenu::pasted(const SynthPathInts& values, const State& state, const Controls& controls) const {
  // Without a transform the values are pasted as they are.
  return pasteTransform ? pasteTransform(values, state, controls) : values;
}

// ---- Watching values ----

Effect Effect::patchChange(std::vector<SynthPath> paths, TreeContextFn fn) {
  // The base for watching values by the page's own paths. The callback does not run when the state
  // reports no updated values for them, so it can count on having a tree.
  return change([paths = std::move(paths), fn = std::move(fn)](const State& state, const Controls& controls) -> Changes {
    auto tree = state.updatedValues(paths);
    if (!tree) return {};
    return fn(*tree, state, controls);
  });
}

Effect Effect::patchChange(std::vector<SynthPath> paths, TreeFn fn) {
  // Adapts a callback that needs just the tree; naming TreeContextFn picks the overload above.
  return patchChange(std::move(paths),
                     TreeContextFn([fn = std::move(fn)](const SynthPathInts& tree, const State&, const Controls&) { return fn(tree); }));
}

Effect Effect::patchChangeWithContext(SynthPath path, ValueContextFn fn) {
  return change([path = std::move(path), fn = std::move(fn)](const State& state, const Controls& controls) -> Changes {
    auto tree = state.updatedValues({path});
    if (!tree) return {};
    auto value = (*tree)[path];
    // A second test, since a tree can be present without holding a value at this path.
    if (!value) return {};
    return fn(*value, state, controls);
  });
}

Effect Effect::patchChange(SynthPath path, ValueFn fn) {
  return patchChangeWithContext(std::move(path),
                                [fn = std::move(fn)](int value, const State&, const Controls&) { return fn(value); });
}

Effect Effect::basicPatchChange(SynthPath path) {
  // The path is copied, not moved, because both the watcher and the callback need it and the order
  // in which arguments are evaluated is not fixed.
  return patchChange(path, ValueFn([path](int value) -> Changes { return {AttrChange::setValue(path, value)}; }));
}

// The counterpart of patchChange for full paths, with the same rule that no tree means no changes.
Effect Effect::patchChangeFullPaths(std::vector<SynthPath> fullPaths, TreeContextFn fn) {
  return change([paths = std::move(fullPaths), fn = std::move(fn)](const State& state, const Controls& controls) -> Changes {
    auto tree = state.updatedValuesForFullPaths(paths);
    if (!tree) return {};
    return fn(*tree, state, controls);
  });
}

Effect Effect::patchChangeFullPaths(std::vector<SynthPath> fullPaths, TreeFn fn) {
  return patchChangeFullPaths(
      std::move(fullPaths),
      TreeContextFn([fn = std::move(fn)](const SynthPathInts& tree, const State&, const Controls&) { return fn(tree); }));
}

Effect Effect::patchChangeFullPath(SynthPath fullPath, ValueContextFn fn) {
  return change([path = std::move(fullPath), fn = std::move(fn)](const State& state, const Controls& controls) -> Changes {
    auto tree = state.updatedValuesForFullPaths({path});
    if (!tree) return {};
    // The tree is keyed by the full path here, so the lookup uses the path as it was asked for.
    auto value = (*tree)[path];
    if (!value) return {};
    return fn(*value, state, controls);
  });
}

Effect Effect::patchChangeFullPath(SynthPath fullPath, ValueFn fn) {
  return patchChangeFullPath(std::move(fullPath),
                             ValueContextFn([fn = std::move(fn)](int value, const State&, const Controls&) { return fn(value); }));
}

Effect Effect::valueChange(std::function<SynthPath(int)> fullPath, ValueFn fn) {
  return change([fullPath = std::move(fullPath), fn = std::move(fn)](const State& state, const Controls&) -> Changes {
    // Worked out on each run, so the watched path follows the state's index.
    const auto path = fullPath(state.index);
    if (!listsPath(state.changedValuePaths(), path)) return {};
    // A path listed as changed but without a value reads as 0 and the callback still runs, whereas
    // the patchChange watchers return no changes.
    return fn(state.values[path].value_or(0));
  });
}

Effect Effect::indexChange(ChangeFn fn) {
  return change([fn = std::move(fn)](const State& state, const Controls& controls) -> Changes {
    // Lets only prefix changes through; value and description events return no changes.
    if (!state.event.is<State::Event::PrefixChange>()) return {};
    return fn(state, controls);
  });
}

// ---- Parameter descriptions ----

namespace {

// The description at the full path `key(state)`, when the state's event concerns it.
Effect paramWatcher(std::function<SynthPath(const State&)> key, Effect::ParmContextFn fn) {
  return Effect::change([key = std::move(key), fn = std::move(fn)](const State& state, const Controls& controls) -> Changes {
    // Worked out from the state on each run, so a key that depends on the prefix is current when
    // it is compared and looked up.
    const auto k = key(state);
    const auto* params = state.event.get<State::Event::ParamsChange>();
    // A description event counts only if it lists this path. A prefix change counts in any case,
    // because the key may now lead to a different description although none was edited.
    const bool concerned = (params && listsPath(params->paths, k)) || state.event.is<State::Event::PrefixChange>();
    if (!concerned) return {};
    auto it = state.params.find(k);
    // No description at the path means no changes, so the callback can rely on getting one.
    if (it == state.params.end()) return {};
    return fn(it->second, state, controls);
  });
}

Effect::ParmContextFn withoutContext(Effect::ParmFn fn) {
  return [fn = std::move(fn)](const Parm& parm, const State&, const Controls&) { return fn(parm); };
}

}  // namespace

Effect Effect::paramChange(SynthPath fullPath, ParmContextFn fnWithContext) {
  // The key ignores the state, so a prefix change runs the callback again with the description at
  // the same path.
  return paramWatcher([path = std::move(fullPath)](const State&) { return path; }, std::move(fnWithContext));
}

Effect Effect::paramChange(SynthPath fullPath, ParmFn fn) { return paramChange(std::move(fullPath), withoutContext(std::move(fn))); }

Effect Effect::paramChangeLocalPath(SynthPath localPath, ParmContextFn fnWithContext) {
  // The prefix is applied inside the closure, not when the effect is built; otherwise the watcher
  // would stay with the first prefix.
  return paramWatcher([path = std::move(localPath)](const State& state) { return state.prefixTransform(path); },
                      std::move(fnWithContext));
}

Effect Effect::paramChangeLocalPath(SynthPath localPath, ParmFn fn) {
  return paramChangeLocalPath(std::move(localPath), withoutContext(std::move(fn)));
}

// ---- Dimming and hiding ----

Effect Effect::dimsOn(SynthPath path, SynthPath id, std::optional<double> dimAlpha, DimWhen dimWhen) {
  // Settled before the closure is built, because calling an empty std::function throws.
  if (!dimWhen) dimWhen = isZero;
  return patchChange(std::move(path), ValueFn([id = std::move(id), dimAlpha, dimWhen = std::move(dimWhen)](int v) -> Changes {
                       // A change is returned for either outcome, with false when the test fails,
                       // so that a later value can undo the dimming.
                       return {AttrChange::dimItem(dimWhen(v), id, dimAlpha)};
                     }));
}

Effect Effect::dimsOn(SynthPath path, std::optional<std::string> id, std::optional<double> dimAlpha, DimWhen dimWhen) {
  if (!dimWhen) dimWhen = isZero;
  return patchChange(std::move(path), ValueFn([id = std::move(id), dimAlpha, dimWhen = std::move(dimWhen)](int v) -> Changes {
                       return {AttrChange::dimPanel(dimWhen(v), id, dimAlpha)};
                     }));
}

Effect Effect::dimsOn(std::vector<SynthPath> paths, std::optional<std::string> id, std::optional<double> dimAlpha) {
  return patchChange(std::move(paths), TreeFn([id = std::move(id), dimAlpha](const SynthPathInts& tree) -> Changes {
                       // Wide enough that no number of stored values can overflow it.
                       std::int64_t sum = 0;
                       for (int v : tree.values()) sum += v;
                       // One test on the total: values 0 and 0 dim the panel, 0 and 2 do not.
                       return {AttrChange::dimPanel(sum == 0, id, dimAlpha)};
                     }));
}

Effect Effect::dimsOnFullPath(std::function<SynthPath(int)> fullPath, std::optional<std::string> id,
                              std::optional<double> dimAlpha, DimWhen dimWhen) {
  if (!dimWhen) dimWhen = isZero;
  // Goes through valueChange, so a missing value counts as 0 and dims the panel under the default
  // test.
  return valueChange(std::move(fullPath), [id = std::move(id), dimAlpha, dimWhen = std::move(dimWhen)](int v) -> Changes {
    return {AttrChange::dimPanel(dimWhen(v), id, dimAlpha)};
  });
}

Effect Effect::hidesOn(SynthPath path, SynthPath id, DimWhen dimWhen) {
  // Hiding is dimming with an alpha of 0. An empty test passes through and is replaced in dimsOn,
  // so by default a value of 0 hides the item.
  return dimsOn(std::move(path), std::move(id), 0.0, std::move(dimWhen));
}

Effect Effect::hidesOn(SynthPath path, std::optional<std::string> id, DimWhen dimWhen) {
  return dimsOn(std::move(path), std::move(id), 0.0, std::move(dimWhen));
}

// ---- Controls ----

Effect Effect::controlChange(SynthPath path, PatchChangeFn fn, std::optional<std::vector<SynthPath>> controlledPaths) {
  return controlChange(std::move(path),
                       ChangeFn([fn = std::move(fn)](const State& state, const Controls& controls) -> Changes {
                         auto change = fn(state, controls);
                         // The callback may decline by returning nothing; the control then causes
                         // no change.
                         if (!change) return {};
                         return {AttrChange::patchChange(std::move(*change))};
                       }),
                       std::move(controlledPaths));
}

// With no destination the control and the parameter share one path, and the value goes over
// unchanged.
Effect Effect::basicControlChange(SynthPath path) { return ccXform(std::move(path), std::nullopt, [](int v) { return v; }); }

Effect Effect::ccXform(SynthPath path, std::optional<SynthPath> dest, std::function<int(int)> fn) {
  // The target is fixed here once and used both for the change and for the list of controlled
  // paths, so the two cannot disagree.
  SynthPath target = dest ? *dest : path;
  std::vector<SynthPath> controlled{target};
  return controlChange(path,
                       ChangeFn([path, target, fn = std::move(fn)](const State&, const Controls& controls) -> Changes {
                         // A control without a value counts as 0, so fn(0) is what gets written.
                         // With an fn that doubles, a control at 3 writes 6 to the target.
                         const int v = controlValue(controls, path).value_or(0);
                         return {AttrChange::paramsChange(SynthPathInts{{target, fn(v)}})};
                       }),
                       std::move(controlled));
}

// Wraps fixed lists in functions that ignore their argument, then calls the general form. What the
// caller leaves out stays an empty function, and entries() takes an empty init or rand as a reason
// to leave that entry out. The null passed as the paste transform makes pasted() return its input.
Effect Effect::editMenu(std::optional<SynthPath> path, std::optional<std::vector<SynthPath>> paths, std::string type,
                        std::optional<std::vector<int>> init, std::function<std::vector<int>()> rand,
                        std::vector<MenuItem> items) {
  decltype(EditMenu::pathsFn) pathsFn;
  if (paths) pathsFn = [paths = std::move(*paths)](int) { return paths; };
  decltype(EditMenu::init) initFn;
  if (init) initFn = [init = std::move(*init)](int) { return init; };
  decltype(EditMenu::rand) randFn;
  // The test is essential: a wrapper around an empty function would itself count as set, so the
  // menu would offer Randomize and running it would throw. The function is called anew each time,
  // whereas the initial values are one stored list.
  if (rand) randFn = [rand = std::move(rand)](int) { return rand(); };
  return editMenu(std::move(path), std::move(pathsFn), std::move(type), std::move(initFn), std::move(randFn), nullptr,
                  std::move(items));
}

// ---- Lists ----

PatchControllerEffects operator<<(PatchControllerEffects a, const std::vector<PatchControllerEffect>& b) {
  // The left list is a copy of its own, so a temporary can be moved in and extended, and chained
  // uses add their effects in reading order.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// ---- Defined here, so that the files using these types do not instantiate their variants ----

PatchControllerEffect::PatchControllerEffect(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(PatchControllerEffect, PatchControllerEffect, kind);

PatchControllerMenuItem::PatchControllerMenuItem(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(PatchControllerMenuItem, PatchControllerMenuItem, kind);

PatchControllerMenuItem PatchControllerMenuItem::filePopover(std::string title, SynthPath path, SynthPathInts loaded) {
  return {FilePopover{std::move(title), std::move(path), std::move(loaded)}};
}

PatchControllerMenuItem PatchControllerMenuItem::custom(std::string title, decltype(Custom::fn) fn) {
  return {Custom{std::move(title), std::move(fn)}};
}

// The braced return turns the alternative into a Kind and then into an effect, which needs the
// constructor to be non-explicit.
PatchControllerEffect PatchControllerEffect::change(ChangeFn fn) { return {Change{std::move(fn)}}; }

// Stores an IndexChange of its own, unlike the overload that takes a ChangeFn and filters the
// events of a general change.
PatchControllerEffect PatchControllerEffect::indexChange(IndexFn fn) { return {IndexChange{std::move(fn)}}; }

PatchControllerEffect PatchControllerEffect::controlChange(SynthPath path, ChangeFn fn,
                                                           std::optional<std::vector<SynthPath>> controlledPaths) {
  return {ControlChange{std::move(path), std::move(fn), std::move(controlledPaths)}};
}

PatchControllerEffect PatchControllerEffect::controlCommand(SynthPath path, std::vector<SynthPath> latestValues,
                                                            decltype(ControlCommand::fn) fn) {
  return {ControlCommand{std::move(path), std::move(latestValues), std::move(fn)}};
}

PatchControllerEffect PatchControllerEffect::editMenu(std::optional<SynthPath> path, decltype(EditMenu::pathsFn) pathsFn, std::string type,
                                                      decltype(EditMenu::init) init, decltype(EditMenu::rand) rand,
                                                      decltype(EditMenu::pasteTransform) pasteTransform, std::vector<MenuItem> items) {
  return {EditMenu{std::move(path), std::move(pathsFn), std::move(type), std::move(init), std::move(rand), std::move(pasteTransform),
                   std::move(items)}};
}

PatchControllerEffect PatchControllerEffect::setup(Changes changes) { return {Setup{std::move(changes)}}; }

PatchControllerEffect PatchControllerEffect::click(std::optional<SynthPath> path, ChangeFn fn) {
  return {Click{std::move(path), std::move(fn)}};
}

PatchControllerEffect PatchControllerEffect::listen(SynthPath path, ChangeFn fn) { return {Listen{std::move(path), std::move(fn)}}; }

PatchControllerEffect PatchControllerEffect::midiNoteForIndex(std::function<int(int)> fn) { return {MidiNoteForIndex{std::move(fn)}}; }

PatchControllerEffect PatchControllerEffect::dimsOn(std::initializer_list<SynthPath> paths, std::optional<std::string> id,
                                                    std::optional<double> dimAlpha) {
  // Copies the paths into a vector the effect can own, as the list's array need not outlive the
  // call. The explicit vector also selects the other overload instead of calling this one again.
  return dimsOn(std::vector<SynthPath>(paths), std::move(id), dimAlpha);
}

}  // namespace zv
