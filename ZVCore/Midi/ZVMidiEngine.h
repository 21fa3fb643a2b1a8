#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/OutOfLineMembers.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Midi/MidiService.h"
#include "ZVCore/Midi/ZVMidiDestPref.h"
#include "ZVCore/Midi/ZVMidiDestination.h"

namespace zv {

/// The one owner of the process's MIDI connection. It keeps track of every source and
/// destination the MIDI service offers, turns each source's bytes into its own stream of
/// messages, keeps a paced sender per destination with the user's transmit settings, and
/// connects a module's outgoing messages to a destination.
///
/// A state machine: actions are reduced one at a time on the engine's executor, which is the
/// only place its state and its endpoint bookkeeping are touched; each action that changes
/// something visible publishes one (state, event) pair. The MIDI service's callbacks only hand
/// their work to that executor. The service offers no change notifications on every system,
/// so the engine also compares the endpoint lists with what it knows once per rescan interval.
class ZVMidiEngine {
 public:
  static constexpr const char* clientName = "Zorvane MIDI Client";
  static constexpr const char* outputPortName = "Zorvane Output Port";
  static constexpr const char* inputPortName = "Zorvane Input Port";

  struct Endpoint {
    /// Stable from one run to the next; modules and settings name endpoints by it. -1 when it
    /// cannot be read.
    std::int32_t id;
    /// Read once, when the endpoint is first seen; "Unknown name" when it cannot be read.
    std::string name;
    /// The service's handle, valid while the endpoint exists.
    MidiService::Ref ref;

    bool operator==(const Endpoint&) const = default;
  };

  /// A snapshot. Senders and relays are shared by every copy, so what is read through a
  /// sender is its current value even in an older copy.
  struct State {
    /// In the order they were connected.
    std::vector<Endpoint> sources;
    /// In the order they were added.
    std::vector<Endpoint> destinations;
    /// Per source id: its parsed incoming messages, delivered on the engine's executor.
    std::map<std::int32_t, std::shared_ptr<PublishRelay<MidiMessage>>> midiIns;
    /// Per destination id: the latest transmit settings received.
    std::map<std::int32_t, ZVMidiDestPref> destPrefs;
    MidiService::Ref outputPort = 0;
    /// Per source reference: the bytes of each received packet.
    std::map<MidiService::Ref, std::shared_ptr<PublishRelay<Bytes>>> _midiIns;
    /// Per source reference: the parsing from its entry of `_midiIns` into its entry of
    /// `midiIns`.
    std::map<MidiService::Ref, std::shared_ptr<Disposable>> midiInSubs;
    /// Per destination id: the paced sender.
    std::map<std::int32_t, std::shared_ptr<ZVMidiDestination>> midiOuts;
    /// Per destination reference: the hand-over of the sender's chunks to the service.
    std::map<MidiService::Ref, std::shared_ptr<Disposable>> midiOutSubs;
    /// False while the MIDI system has gone away (a JACK server stopped), and for good when
    /// the client could not be made: no endpoints then.
    bool midiSystemAvailable = true;
    /// Why the MIDI client could not be made (no ALSA sequencer); empty when it was.
    std::string midiClientError;

    /// The name of the first source with that id.
    std::optional<std::string> sourceName(std::int32_t id) const;
    std::optional<std::string> destinationName(std::int32_t id) const;
    std::optional<std::uint16_t> bytesPerSecond(std::int32_t midiOut) const;
    std::optional<std::uint16_t> chunkSize(std::int32_t midiOut) const;
    /// The channel of the module `uuid`'s connection to the destination: its flush drops what
    /// that module queued, never another's. Without a uuid it drops all that waits.
    std::optional<ZVMidiSendChannel> sendChannel(std::int32_t midiOut, const std::string& uuid = {}) const;
  };

  /// What others may ask of the engine.
  struct Action {
    /// Queues one message on the sender of destination `id`; ignored when there is none.
    struct SendToDest {
      std::int32_t id;
      MidiMessage msg;
    };
    /// Feeds every message of `msgs` to the sender of destination `id`, for the module `uuid`.
    struct ConnectToDest {
      std::int32_t id;
      Observable<MidiMessage> msgs;
      std::string uuid;
    };
    using Case = std::variant<SendToDest, ConnectToDest>;
    Case value;

    Action(Case value);
    ZV_OUT_OF_LINE_MEMBERS(Action);

    static Action sendToDest(std::int32_t id, MidiMessage msg);
    static Action connectToDest(std::int32_t id, Observable<MidiMessage> msgs, std::string uuid);
  };

  struct Event {
    struct SrcAdded {
      Endpoint endpoint;
      bool operator==(const SrcAdded&) const = default;
    };
    struct SrcRemoved {
      std::int32_t id;
      bool operator==(const SrcRemoved&) const = default;
    };
    struct DestAdded {
      Endpoint endpoint;
      bool operator==(const DestAdded&) const = default;
    };
    struct DestRemoved {
      std::int32_t id;
      bool operator==(const DestRemoved&) const = default;
    };
    /// The connection asked for by `connectToDest`. It lasts until the asking module disposes
    /// `disposable`, or until every copy of the handle is gone, so the module keeps one.
    struct DestConnected {
      std::int32_t id;
      std::shared_ptr<Disposable> disposable;
      std::string uuid;
      bool operator==(const DestConnected&) const = default;
    };
    /// There is no sender for that id.
    struct DestConnectFailed {
      std::int32_t id;
      std::string uuid;
      bool operator==(const DestConnectFailed&) const = default;
    };
    /// Only the first value of `latest`.
    struct Initialized {
      bool operator==(const Initialized&) const = default;
    };
    /// The MIDI system went away, once per time it goes; its endpoints were removed before.
    struct MidiSystemLost {
      bool operator==(const MidiSystemLost&) const = default;
    };
    /// The MIDI system is back; its endpoints are added again, under their old identifiers,
    /// as they are found.
    struct MidiSystemBack {
      bool operator==(const MidiSystemBack&) const = default;
    };
    using Case = std::variant<SrcAdded, SrcRemoved, DestAdded, DestRemoved, DestConnected, DestConnectFailed, Initialized, MidiSystemLost,
                              MidiSystemBack>;
    Case value;

    Event(Case value);
    ZV_OUT_OF_LINE_MEMBERS(Event);

    static Event srcAdded(Endpoint endpoint);
    static Event srcRemoved(std::int32_t id);
    static Event destAdded(Endpoint endpoint);
    static Event destRemoved(std::int32_t id);
    static Event destConnected(std::int32_t id, std::shared_ptr<Disposable> disposable, std::string uuid);
    static Event destConnectFailed(std::int32_t id, std::string uuid);
    static Event initialized();
    static Event midiSystemLost();
    static Event midiSystemBack();

    template <class Case>
    const Case* as() const {
      return std::get_if<Case>(&value);
    }
    bool operator==(const Event&) const;
  };

  /// One published change.
  struct Output {
    State state;
    Event event;
  };

  /// Opens the MIDI client and its ports on `service` (a failure is printed, and the engine
  /// goes on without what failed) and starts the engine. Actions are reduced on
  /// `actionExecutor`; the senders' clocks run on `senderTimer`. `destPrefs` delivers batches
  /// of transmit settings: all of them when the preferences are loaded (replayed to a new
  /// subscriber), then one whenever one changes. The service and both executors must outlive
  /// the engine.
  ZVMidiEngine(MidiService& service, Executor& actionExecutor, Executor& senderTimer,
               Observable<std::vector<ZVMidiDestPref>> destPrefs = {},
               Duration rescanInterval = std::chrono::seconds(1));
  /// Closes the ports and the client; nothing more reaches the service from the engine's own
  /// subscriptions. Waits for the engine's task running at that moment, if any, so that the
  /// executors may be ended right after. Connections handed to modules hold their senders
  /// until disposed.
  ~ZVMidiEngine();
  ZVMidiEngine(const ZVMidiEngine&) = delete;
  ZVMidiEngine& operator=(const ZVMidiEngine&) = delete;

  /// The current (state, event) pair at once, then one per event, delivered on the engine's
  /// executor. Starts with the empty state and `initialized`.
  Observable<Output> latest() const;
  /// Queues the action and returns at once; it is reduced later on the engine's executor.
  void handle(Action action);
  /// How long the senders need for what they still hold, the longest of them: the program
  /// waits that long before it quits, so that no message leaves without its end.
  Duration timeToFinish() const;

  /// The executor the engine reduces on and delivers `latest` on.
  Executor& executor() const;

  /// The engine of the running program: over `service`, or without one the MIDI system chosen
  /// by ZORVANE_MIDI_API ("jack", else the ALSA sequencer), on the serial executor
  /// "ZVMidiEngine.actions" and a thread for the senders' clocks, all owned by the returned
  /// handle and ended with it, the engine first (a given service must outlive the handle).
  static std::shared_ptr<ZVMidiEngine> makeDefault(Observable<std::vector<ZVMidiDestPref>> destPrefs, MidiService* service = nullptr);

  /// What a connection asked for by the module `uuid` is queued as.
  static std::uint64_t connectionOwner(const std::string& uuid);

 private:
  class Core;
  std::shared_ptr<Core> core_;
};

}  // namespace zv
