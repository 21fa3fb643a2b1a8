/*
 * Answers what a page's effects ask about an event: which parameter values it renewed, and what
 * they are now. Local paths are joined to the prefix for lookup in tables keyed by full path, and
 * value trees asked for by local path come back with the prefix removed. Single and list queries
 * follow one rule for what counts as updated; at a values change they compare paths in place
 * first, before building joined ones. The parameter table clones itself before a write if another
 * copy shares it.
 */
#include "ZVAPI/Pages/PatchControllerState.h"

#include <algorithm>

namespace zv {

// One empty map for all tables, so that a table never written to can hand out a reference without
// allocating.
const ParmTable::Map& ParmTable::emptyMap() {
  static const Map empty;
  return empty;
}

ParmTable::Map& ParmTable::mutableMap() {
  // Writers must get the map here. One shared with another copy is cloned, so the write stays out
  // of the other states. With two copies sharing, the count is 2: the first to write gets its own
  // map, and the other then finds a count of 1 and writes in place.
  if (!map_) {
    map_ = std::make_shared<Map>();
  } else if (map_.use_count() > 1) {
    map_ = std::make_shared<Map>(*map_);
  }
  return *map_;
}

// The index is not taken here and starts at 0.
PatchControllerState::PatchControllerState(Event event, std::optional<SynthPath> prefix, SynthPathMap<Parm> params,
                                           SynthPathInts values, SynthPathMap<std::string> names,
                                           PatchControllerControls controls)
    : event(std::move(event)),
      prefix(std::move(prefix)),
      params(std::move(params)),
      values(std::move(values)),
      names(std::move(names)),
      controls(std::move(controls)) {}

SynthPath PatchControllerState::prefixTransform(const SynthPath& path) const { return prefix ? *prefix + path : path; }

std::optional<int> PatchControllerState::prefixedValue(const SynthPath& path) const { return values[prefixTransform(path)]; }

std::optional<std::string> PatchControllerState::name(const SynthPath& path) const {
  auto it = names.find(prefixTransform(path));
  if (it == names.end()) return std::nullopt;
  return it->second;
}

std::vector<SynthPath> PatchControllerState::changedValuePaths() const {
  if (const auto* change = event.get<Event::ValuesChange>()) return change->paths;
  // Initialize gives an empty list here, although countsAsUpdated accepts it.
  if (event.is<Event::PrefixChange>() || event.is<Event::PatchReplace>()) return values.keys();
  return {};
}

bool PatchControllerState::countsAsUpdated(const SynthPath& fullPath) const {
  // Checked first, so a path the event lists but which holds no value is not updated.
  if (!values[fullPath]) return false;
  if (const auto* change = event.get<Event::ValuesChange>()) return listsPath(change->paths, fullPath);
  return event.is<Event::Initialize>() || event.is<Event::PrefixChange>() || event.is<Event::PatchReplace>();
}

std::optional<int> PatchControllerState::updatedValueForFullPath(const SynthPath& fullPath) const {
  if (!countsAsUpdated(fullPath)) return std::nullopt;
  return values[fullPath];
}

namespace {

/// Whether a full path is the prefix followed by a local path, without joining the two.
bool joins(const SynthPath& full, const std::optional<SynthPath>& prefix, const SynthPath& local) {
  const std::size_t lead = prefix ? prefix->size() : 0;
  // Must precede the comparisons, which read from full without checking its end. With a prefix of
  // 2 items and a local path of 1, only a full path of 3 items goes on.
  if (full.size() != lead + local.size()) return false;
  if (prefix && !std::equal(prefix->begin(), prefix->end(), full.begin())) return false;
  return std::equal(local.begin(), local.end(), full.begin() + static_cast<std::ptrdiff_t>(lead));
}

}  // namespace

std::optional<int> PatchControllerState::updatedValue(const SynthPath& path) const {
  // Every control of a page asks at every change, and a change names a path or two: the
  // others are turned away before anything is built.
  if (const auto* change = event.get<Event::ValuesChange>()) {
    for (const auto& full : change->paths) {
      if (joins(full, prefix, path)) return values[full];
    }
    return std::nullopt;
  }
  return updatedValueForFullPath(prefixTransform(path));
}

SynthPathInts PatchControllerState::valuesForFullPaths(const std::vector<SynthPath>& fullPaths) const {
  SynthPathInts out;
  for (const auto& path : fullPaths) {
    if (auto v = values[path]) out.set(path, v);
  }
  return out;
}

SynthPathInts PatchControllerState::valuesForPaths(const std::vector<SynthPath>& paths) const {
  return valuesForFullPaths(zv::prefixed(paths, prefix)).filtered(prefix);
}

std::optional<SynthPathInts> PatchControllerState::updatedValuesForFullPaths(const std::vector<SynthPath>& fullPaths) const {
  // An empty list has no updated path, so it gives nothing even at initialize.
  if (std::none_of(fullPaths.begin(), fullPaths.end(), [&](const SynthPath& p) { return countsAsUpdated(p); })) {
    return std::nullopt;
  }
  return valuesForFullPaths(fullPaths);
}

std::optional<SynthPathInts> PatchControllerState::updatedValues(const std::vector<SynthPath>& paths) const {
  if (const auto* change = event.get<Event::ValuesChange>()) {
    // The same test as countsAsUpdated, made without joining paths. The prefixed list is built
    // only once a changed path that holds a value matches.
    const bool named = std::any_of(change->paths.begin(), change->paths.end(), [&](const SynthPath& full) {
      return values[full] && std::any_of(paths.begin(), paths.end(), [&](const SynthPath& path) { return joins(full, prefix, path); });
    });
    if (!named) return std::nullopt;
  }
  auto tree = updatedValuesForFullPaths(zv::prefixed(paths, prefix));
  if (!tree) return std::nullopt;
  return tree->filtered(prefix);
}

// ---- Defined here, so that the files using these types do not instantiate their variants ----

PatchControllerState::Event::Event(Kind v) : kind(std::move(v)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(PatchControllerState::Event, Event, kind);

PatchControllerState::Event PatchControllerState::Event::nameChange(SynthPath path) { return {NameChange{std::move(path)}}; }

PatchControllerState::Event PatchControllerState::Event::valuesChange(std::vector<SynthPath> paths) {
  return {ValuesChange{std::move(paths)}};
}

PatchControllerState::Event PatchControllerState::Event::paramsChange(std::vector<SynthPath> paths) {
  return {ParamsChange{std::move(paths)}};
}

PatchControllerState::Event PatchControllerState::Event::initialize() { return {Initialize{}}; }

PatchControllerState::Event PatchControllerState::Event::prefixChange() { return {PrefixChange{}}; }

PatchControllerState::Event PatchControllerState::Event::patchReplace() { return {PatchReplace{}}; }

}  // namespace zv
