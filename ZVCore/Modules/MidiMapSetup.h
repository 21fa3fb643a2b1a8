#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <utility>
#include <variant>
#include <vector>

#include "ZVAPI/Vocabulary/OutOfLineMembers.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Midi/MidiControl.h"
#include "ZVCore/Modules/MidiMap.h"

namespace zv {

/// The maps and the on/off switch, a value. Every map is held twice: in the set of its
/// control and under its path.
struct MidiMapSetupState {
  std::map<MidiControl, std::set<MidiMap>> ctrlMaps;
  std::map<SynthPath, MidiMap> mappedPaths;
  /// Whether the maps act on incoming control events.
  bool enabled = false;

  /// Both tables empty, disabled.
  static MidiMapSetupState init();

  /// Every map of every control's set, one control after another.
  std::vector<MidiMap> allMaps() const;
  /// Forgets the path's map; true when it was also found and removed in its control's set.
  /// A control keeps its (maybe empty) set.
  bool removeMap(const SynthPath& path);
  /// The changes one event makes: absent when its control has no maps. A map whose ranges or
  /// values leave the arithmetic's bounds (an input range without width, a payload of 32768
  /// or more, a result that does not fit) makes no change.
  std::optional<std::vector<MidiMap::Change>> changes(const MidiControlEvent& event) const;

  bool operator==(const MidiMapSetupState&) const = default;
};

/// The MIDI-learn maps of one editor path.
struct MidiMapSetup {
  using State = MidiMapSetupState;

  struct Action {
    struct Load {
      State state;
    };
    struct AddMap {
      MidiMap map;
    };
    struct RemoveMap {
      MidiControl midiCtrl;
      SynthPath path;
    };
    struct SetEnabled {
      bool value;
    };
    using Case = std::variant<Load, AddMap, RemoveMap, SetEnabled>;
    Case value;

    Action(Case value);
    ZV_OUT_OF_LINE_MEMBERS(Action);

    static Action load(State state);
    static Action addMap(MidiMap map);
    static Action removeMap(MidiControl midiCtrl, SynthPath path);
    static Action setEnabled(bool value);
  };

  struct Event {
    struct MapAdded {
      MidiMap map;
      bool operator==(const MapAdded&) const = default;
    };
    struct MapRemoved {
      MidiControl midiCtrl;
      SynthPath path;
      bool operator==(const MapRemoved&) const = default;
    };
    struct EnabledChanged {
      bool value;
      bool operator==(const EnabledChanged&) const = default;
    };
    struct Initialized {
      bool operator==(const Initialized&) const = default;
    };
    struct Loaded {
      bool operator==(const Loaded&) const = default;
    };
    using Case = std::variant<MapAdded, MapRemoved, EnabledChanged, Initialized, Loaded>;
    Case value;

    Event(Case value);
    ZV_OUT_OF_LINE_MEMBERS(Event);

    static Event mapAdded(MidiMap map);
    static Event mapRemoved(MidiControl midiCtrl, SynthPath path);
    static Event enabledChanged(bool value);
    static Event initialized();
    static Event loaded();
    bool operator==(const Event&) const;
  };

  /// The state after the last action and what that action reported.
  struct Output {
    State state;
    std::vector<Event> events;
    bool operator==(const Output&) const = default;
  };

  /// The empty state, reporting `initialized`; every pushed action is reduced at once.
  MidiMapSetup();
  MidiMapSetup(const MidiMapSetup&) = delete;
  MidiMapSetup& operator=(const MidiMapSetup&) = delete;

  /// Reduces the action on the calling thread; subscribers have the new pair when it returns.
  /// One thread at a time.
  void handle(Action action);
  /// The current pair at once, then one pair per action.
  Observable<Output> output() const;
  State state() const;

  /// The pair that follows `current` once `action` is applied. Each action reports only its
  /// own events; `addMap` replaces the map of its path, reporting the removal under the new
  /// map's control, and `removeMap` reports a removal even when the path held nothing.
  static Output reduce(const Output& current, const Action& action);

  // Made in the constructor, so that a file that includes this one does not build the streams.
  std::shared_ptr<PublishRelay<Action>> actions;
  std::shared_ptr<BehaviorRelay<Output>> _output;
  DisposeBag disposeBag;
};

/// {"ctrlMaps": [control, [map, …], …], "mappedPaths": [path, map, …], "enabled": bool}.
/// Reading needs both tables; a missing "enabled" reads false.
void to_json(nlohmann::json& j, const MidiMapSetup::State& state);
void from_json(const nlohmann::json& j, MidiMapSetup::State& state);

}  // namespace zv
