/*
 * Holds the MIDI-learn maps of one editor path and turns incoming control events into parameter
 * changes. An action pushed through `handle` reaches the subscription made in the constructor,
 * which reduces it with the current output and publishes the new pair of state and events. The
 * state keeps each map by control, for looking up events, and by path, for replacing and removing,
 * so an edit has to touch both tables. The JSON functions write and read both tables as flat
 * arrays of alternating keys and values.
 */
#include "ZVCore/Modules/MidiMapSetup.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "ZVAPI/Vocabulary/Overloaded.h"

namespace zv {

namespace {

using Value = MidiControlEvent::Value;
using Encoding = MidiMap::Input::Encoding;

/// The input number a map reads from a value, if the value acts on it.
std::optional<std::int64_t> inputNumber(const MidiMap& map, const MidiControlEvent& event) {
  // The value holds one kind at a time, so at most one of these pointers is set.
  const auto* coarse = event.value.as<Value::Coarse>();
  const auto* fine = event.value.as<Value::Fine>();
  // A plain controller's number is used as it comes, whatever encoding the map names.
  if (event.ctrl.isCC()) {
    if (!coarse) return std::nullopt;
    return coarse->value;
  }
  switch (map.input.encoding) {
    case Encoding::absCoarse:
      if (!coarse) return std::nullopt;
      // Drops the low seven bits, which brings a 14-bit value down to 0 to 127: 8192 reads as 64.
      return coarse->value / 128;
    case Encoding::absFine:
      if (coarse) return coarse->value;
      if (fine) return fine->value;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

/// outLo + round((outHi − outLo) · (x − lo) / (hi − lo)), in the widths the rule names; nothing
/// where those widths do not hold the numbers.
std::optional<std::int64_t> scaled(const MidiMap& map, std::int64_t x) {
  constexpr std::int64_t min16 = std::numeric_limits<std::int16_t>::min();
  constexpr std::int64_t max16 = std::numeric_limits<std::int16_t>::max();
  const std::int64_t lo = map.input.range.lo;
  const std::int64_t hi = map.input.range.hi;
  // An input range without width must be turned away here, as it would make the division below
  // divide by zero.
  if (x > max16 || hi <= lo) return std::nullopt;
  const std::int64_t dx = x - lo;
  const std::int64_t dr = hi - lo;
  // The difference of two 16-bit numbers can need 17 bits: a range from -32768 to 32767 has a
  // width of 65535 and so makes no change.
  if (dx < min16 || dx > max16 || dr > max16) return std::nullopt;
  // With an input range of 0 to 127, an output range of 0 to 10 and x = 64, the fraction is about
  // 0.504, the delta rounds from 5.04 to 5 and the result is 5.
  const float fraction = static_cast<float>(dx) / static_cast<float>(dr);
  std::int64_t outSpan = 0;
  // The builtin returns true on overflow, as for an output range that spans all of int64.
  if (__builtin_sub_overflow(map.outputRange.hi, map.outputRange.lo, &outSpan)) return std::nullopt;
  const float delta = std::round(static_cast<float>(outSpan) * fraction);
  // 2^63 is exact in float; anything at or beyond it does not fit.
  constexpr float limit = 9223372036854775808.0f;
  // Has to come before the cast below, because converting a float that does not fit to an integer
  // is undefined. -2^63 itself fits and is let through.
  if (!std::isfinite(delta) || delta >= limit || delta < -limit) return std::nullopt;
  std::int64_t result = 0;
  if (__builtin_add_overflow(map.outputRange.lo, static_cast<std::int64_t>(delta), &result)) return std::nullopt;
  return result;
}

using nlohmann::json;

/// A flat array of even length: key, value, key, value.
template <class K, class V, class F>
void readPairs(const json& j, F add) {
  // The even length is what makes `j[k + 1]` valid in the last round of the loop.
  if (!j.is_array() || j.size() % 2 != 0) throw ZVError::error("A table is an array of key and value pairs: " + j.dump());
  for (std::size_t k = 0; k < j.size(); k += 2) add(j[k].get<K>(), j[k + 1].get<V>());
}

}  // namespace

MidiMapSetupState MidiMapSetupState::init() { return MidiMapSetupState(); }

std::vector<MidiMap> MidiMapSetup::State::allMaps() const {
  std::vector<MidiMap> all;
  for (const auto& [ctrl, maps] : ctrlMaps) all.insert(all.end(), maps.begin(), maps.end());
  return all;
}

bool MidiMapSetup::State::removeMap(const SynthPath& path) {
  auto mapped = mappedPaths.find(path);
  if (mapped == mappedPaths.end()) return false;
  // Taken out before the entry is erased, because its control is the key to the set with the
  // second copy.
  const MidiMap removed = std::move(mapped->second);
  mappedPaths.erase(mapped);
  auto entry = ctrlMaps.find(removed.input.midiCtrl);
  // The path's entry is already gone at this point, so false does not mean that nothing changed.
  if (entry == ctrlMaps.end()) return false;
  auto& maps = entry->second;
  for (auto it = maps.begin(); it != maps.end(); ++it) {
    // Matches on control and path only, so the copy is found even if its encoding or ranges
    // differ.
    if (it->input.midiCtrl == removed.input.midiCtrl && it->path == path) {
      maps.erase(it);
      return true;
    }
  }
  return false;
}

// Does not consult `enabled`. A control whose last map was removed keeps an empty set and so gives
// an empty list, not an absent one.
std::optional<std::vector<MidiMap::Change>> MidiMapSetup::State::changes(const MidiControlEvent& event) const {
  auto entry = ctrlMaps.find(event.ctrl);
  if (entry == ctrlMaps.end()) return std::nullopt;
  std::vector<MidiMap::Change> result;
  for (const auto& map : entry->second) {
    const auto x = inputNumber(map, event);
    // Tests whether there is a number, not whether it is zero: a controller at 0 still makes its
    // change.
    if (!x) continue;
    if (auto value = scaled(map, *x)) result.push_back({map.path, MidiMap::Change::Value::abs(*value)});
  }
  return result;
}

MidiMapSetup::MidiMapSetup()
    : actions(std::make_shared<PublishRelay<Action>>()),
      _output(std::make_shared<BehaviorRelay<Output>>(Output{State::init(), {Event::initialized()}})) {
  // Captures the output relay and not `this`, so the subscription holds no pointer to the setup.
  // Reading the current pair and publishing the next are separate steps, which is why actions must
  // not overlap.
  actions->asObservable()
      .subscribe([output = _output](const Action& action) { output->accept(reduce(output->value(), action)); })
      .disposed(disposeBag);
}

void MidiMapSetup::handle(Action action) { actions->accept(std::move(action)); }

Observable<MidiMapSetup::Output> MidiMapSetup::output() const { return _output->asObservable(); }

MidiMapSetup::State MidiMapSetup::state() const { return _output->value().state; }

MidiMapSetup::Output MidiMapSetup::reduce(const Output& current, const Action& action) {
  // Works on a copy with an empty event list, so `current` stays as it was and events of earlier
  // actions are not repeated.
  Output next{current.state, {}};
  State& state = next.state;
  std::visit(Overloaded{
                 [&](const Action::Load& a) {
                   // Replaces everything, the on/off flag included; nothing is merged with the
                   // maps already there.
                   state = a.state;
                   next.events.push_back(Event::loaded());
                 },
                 [&](const Action::AddMap& a) {
                   const MidiMap& map = a.map;
                   // The old map goes first, so a path never has two maps, even when the new one
                   // belongs to another control. Subscribers see the removal before the addition.
                   if (state.removeMap(map.path)) next.events.push_back(Event::mapRemoved(map.input.midiCtrl, map.path));
                   state.ctrlMaps[map.input.midiCtrl].insert(map);
                   state.mappedPaths.insert_or_assign(map.path, map);
                   next.events.push_back(Event::mapAdded(map));
                 },
                 [&](const Action::RemoveMap& a) {
                   // The map is found by its path alone; the action's control only goes into the
                   // event.
                   state.removeMap(a.path);
                   next.events.push_back(Event::mapRemoved(a.midiCtrl, a.path));
                 },
                 [&](const Action::SetEnabled& a) {
                   state.enabled = a.value;
                   next.events.push_back(Event::enabledChanged(a.value));
                 },
             },
             action.value);
  return next;
}

// Two controls with maps give a `ctrlMaps` array of four elements: control, set, control, set.
void to_json(json& j, const MidiMapSetup::State& state) {
  json ctrlMaps = json::array();
  for (const auto& [ctrl, maps] : state.ctrlMaps) {
    ctrlMaps.push_back(ctrl);
    json set = json::array();
    for (const auto& map : maps) set.push_back(map);
    ctrlMaps.push_back(std::move(set));
  }
  json mappedPaths = json::array();
  for (const auto& [path, map] : state.mappedPaths) {
    mappedPaths.push_back(path);
    mappedPaths.push_back(map);
  }
  j = json{{"ctrlMaps", std::move(ctrlMaps)}, {"mappedPaths", std::move(mappedPaths)}, {"enabled", state.enabled}};
}

void from_json(const json& j, MidiMapSetup::State& state) {
  // Filled separately and moved over at the end, so a throw halfway leaves the caller's state
  // untouched.
  MidiMapSetup::State read;
  readPairs<MidiControl, std::vector<MidiMap>>(j.at("ctrlMaps"), [&](MidiControl ctrl, std::vector<MidiMap> maps) {
    // A control that occurs twice has its maps joined in one set, while for a path that occurs
    // twice the last map wins.
    read.ctrlMaps[ctrl].insert(maps.begin(), maps.end());
  });
  readPairs<SynthPath, MidiMap>(j.at("mappedPaths"), [&](SynthPath path, MidiMap map) {
    read.mappedPaths.insert_or_assign(std::move(path), std::move(map));
  });
  if (auto it = j.find("enabled"); it != j.end()) read.enabled = it->get<bool>();
  state = std::move(read);
}

// ---- Defined here, so that the files using these types do not instantiate their variants ----

MidiMapSetup::Event::Event(Case v) : value(std::move(v)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(MidiMapSetup::Event, Event, value);

MidiMapSetup::Action::Action(Case v) : value(std::move(v)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(MidiMapSetup::Action, Action, value);

MidiMapSetup::Action MidiMapSetup::Action::load(State state) { return {Load{std::move(state)}}; }

MidiMapSetup::Action MidiMapSetup::Action::addMap(MidiMap map) { return {AddMap{std::move(map)}}; }

MidiMapSetup::Action MidiMapSetup::Action::removeMap(MidiControl midiCtrl, SynthPath path) {
  return {RemoveMap{midiCtrl, std::move(path)}};
}

MidiMapSetup::Action MidiMapSetup::Action::setEnabled(bool value) { return {SetEnabled{value}}; }

MidiMapSetup::Event MidiMapSetup::Event::mapAdded(MidiMap map) { return {MapAdded{std::move(map)}}; }

MidiMapSetup::Event MidiMapSetup::Event::mapRemoved(MidiControl midiCtrl, SynthPath path) {
  return {MapRemoved{midiCtrl, std::move(path)}};
}

MidiMapSetup::Event MidiMapSetup::Event::enabledChanged(bool value) { return {EnabledChanged{value}}; }

// Comes only with the first output, made in the constructor. `MidiMapSetupDocument` does not write
// its file for this event or for `loaded`.
MidiMapSetup::Event MidiMapSetup::Event::initialized() { return {Initialized{}}; }

MidiMapSetup::Event MidiMapSetup::Event::loaded() { return {Loaded{}}; }

bool MidiMapSetup::Event::operator==(const MidiMapSetup::Event&) const = default;

}  // namespace zv
