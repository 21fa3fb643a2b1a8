#include "ZVCore/Midi/ZVMidiEngine.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/Kernel/ThreadExecutor.h"
#include "ZVCore/Midi/RtMidiService.h"
#include "ZVCore/Midi/SysexAccumulator.h"

namespace zv {

// ---------------------------------------------------------------------------------------------
// State

namespace {

template <class Map>
auto valueFor(const Map& map, const typename Map::key_type& key) -> const typename Map::mapped_type* {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

std::optional<std::string> nameIn(const std::vector<ZVMidiEngine::Endpoint>& endpoints, std::int32_t id) {
  for (const auto& endpoint : endpoints) {
    if (endpoint.id == id) return endpoint.name;
  }
  return std::nullopt;
}

std::string describeCurrentError() { return describeError(std::current_exception()); }

}  // namespace

std::optional<std::string> ZVMidiEngine::State::sourceName(std::int32_t id) const { return nameIn(sources, id); }

std::optional<std::string> ZVMidiEngine::State::destinationName(std::int32_t id) const {
  return nameIn(destinations, id);
}

std::optional<std::uint16_t> ZVMidiEngine::State::bytesPerSecond(std::int32_t midiOut) const {
  const auto* sender = valueFor(midiOuts, midiOut);
  if (!sender) return std::nullopt;
  return (*sender)->bytesPerSecond();
}

std::optional<std::uint16_t> ZVMidiEngine::State::chunkSize(std::int32_t midiOut) const {
  const auto* sender = valueFor(midiOuts, midiOut);
  if (!sender) return std::nullopt;
  return (*sender)->chunkSize();
}

std::optional<ZVMidiSendChannel> ZVMidiEngine::State::sendChannel(std::int32_t midiOut, const std::string& uuid) const {
  const auto* sender = valueFor(midiOuts, midiOut);
  if (!sender) return std::nullopt;
  return (*sender)->sendChannel(uuid.empty() ? 0 : connectionOwner(uuid));
}

std::uint64_t ZVMidiEngine::connectionOwner(const std::string& uuid) {
  // Never 0, which stands for every sender of a destination.
  return std::max<std::uint64_t>(1, std::hash<std::string>{}(uuid));
}

// ---------------------------------------------------------------------------------------------
// The machine

namespace {

/// What the reducer is fed: the engine's own bookkeeping and the actions of others.
struct InternalAction {
  struct ConnectSrc {
    ZVMidiEngine::Endpoint endpoint;
  };
  struct DisconnectSrc {
    MidiService::Ref ref;
  };
  struct ConnectDest {
    ZVMidiEngine::Endpoint endpoint;
  };
  struct DisconnectDest {
    MidiService::Ref ref;
  };
  struct SetOutputPort {
    MidiService::Ref port;
  };
  struct ProcessSrcData {
    MidiService::Ref ref;
    Bytes bytes;
  };
  struct ExtAction {
    ZVMidiEngine::Action action;
  };
  struct SetDestPref {
    ZVMidiDestPref pref;
  };
  struct SetSystemAvailable {
    bool available;
  };
  struct ClientFailed {
    std::string cause;
  };
  std::variant<ConnectSrc, DisconnectSrc, ConnectDest, DisconnectDest, SetOutputPort, ProcessSrcData, ExtAction, SetDestPref,
               SetSystemAvailable, ClientFailed>
      value;
};

void dispose(std::map<MidiService::Ref, std::shared_ptr<Disposable>>& subscriptions, MidiService::Ref ref) {
  auto it = subscriptions.find(ref);
  if (it == subscriptions.end()) return;
  it->second->dispose();
  subscriptions.erase(it);
}

std::int32_t firstID(const std::vector<ZVMidiEngine::Endpoint>& endpoints, MidiService::Ref ref) {
  for (const auto& endpoint : endpoints) {
    if (endpoint.ref == ref) return endpoint.id;
  }
  return -1;
}

bool listed(const std::vector<ZVMidiEngine::Endpoint>& endpoints, MidiService::Ref ref) {
  return std::any_of(endpoints.begin(), endpoints.end(), [ref](const auto& e) { return e.ref == ref; });
}

void removeAll(std::vector<ZVMidiEngine::Endpoint>& endpoints, MidiService::Ref ref) {
  std::erase_if(endpoints, [ref](const auto& e) { return e.ref == ref; });
}

}  // namespace

class ZVMidiEngine::Core : public std::enable_shared_from_this<Core> {
 public:
  Core(MidiService& service, Executor& executor, Executor& senderTimer)
      : service(service),
        executor(executor),
        senderTimer(senderTimer),
        actions(std::make_shared<PublishRelay<InternalAction>>()),
        latest(Output{State{}, Event::initialized()}) {}

  ~Core() {
    // No task holds the engine any more, so nothing else touches the state. Old copies of it
    // may live on with subscribers: cut what would still reach the service or the relays.
    for (auto& [ref, subscription] : state.midiOutSubs) subscription->dispose();
    for (auto& [ref, subscription] : state.midiInSubs) subscription->dispose();
    for (auto& [id, sender] : state.midiOuts) {
      if (sender) {
        sender->setQueuedCheck(nullptr);
        sender->setHoldCheck(nullptr);
      }
    }
  }

  void start(Observable<std::vector<ZVMidiDestPref>> destPrefs, Duration rescanInterval) {
    std::weak_ptr<Core> weak = weak_from_this();
    Executor* onExecutor = &executor;
    std::string clientError;
    try {
      client = service.createClient(clientName, [weak, onExecutor](const MidiService::Notification& notification) {
        onExecutor->post([weak, notification] {
          if (auto core = weak.lock()) core->whileRunning([&] { core->handleNotification(notification); });
        });
      });
    } catch (...) {
      clientError = describeCurrentError();
      print("Error creating MIDI client: " + clientError);
    }
    try {
      outputPort = service.createOutputPort(client, outputPortName);
    } catch (...) {
      print("Error creating MIDI output port: " + describeCurrentError());
    }

    // Settings first: a replayed batch of loaded settings is queued before the output port and
    // the first endpoints, so it is in the state before any destination's sender is made.
    Observable<InternalAction> prefActions([destPrefs](Observer<InternalAction> observer) {
      return destPrefs.subscribe([observer](const std::vector<ZVMidiDestPref>& prefs) {
        for (const auto& pref : prefs) observer(InternalAction{InternalAction::SetDestPref{pref}});
      });
    });
    pipeline = merge(actions->asObservable(), prefActions)
                   .observeOn(executor)
                   .subscribe([weak](const InternalAction& action) {
                     if (auto core = weak.lock()) core->whileRunning([&] { core->apply(action); });
                   });

    try {
      inputPort = service.createInputPort(client, inputPortName, [actions = actions](MidiService::Ref source, Bytes bytes) {
        if (source == 0) return;
        actions->onNext(InternalAction{InternalAction::ProcessSrcData{source, std::move(bytes)}});
      });
    } catch (...) {
      print("Error creating MIDI input port: " + describeCurrentError());
    }
    push(InternalAction{InternalAction::SetOutputPort{outputPort}});
    // Without a client there is no MIDI system to wait for: the windows say so from the start.
    // (Set before the first look at the system is posted, which is the first to read it.)
    if (client == 0) {
      systemAvailable = false;
      push(InternalAction{InternalAction::ClientFailed{clientError}});
    }

    auto rescan = [weak] {
      if (auto core = weak.lock()) core->whileRunning([&] { core->rescanEndpoints(); });
    };
    executor.post(rescan);
    rescans = executor.scheduleRepeating(rescanInterval, rescan);
  }

  void stop() {
    rescans.dispose();
    pipeline.dispose();
    service.dispose();
    if (executor.isCurrent()) {
      // Ended from inside one of the executor's tasks: nothing else can be running.
      stopped = true;
      return;
    }
    // Waits for a task that is running now: it may still be making a sender on the timer
    // executor, which the owner is free to end as soon as the engine is gone.
    std::lock_guard lock(runMutex);
    stopped = true;
  }

  /// Every task of the engine's executor runs through this: none starts once the engine has
  /// stopped, and stopping waits for the one running.
  template <class F>
  void whileRunning(F&& work) {
    std::lock_guard lock(runMutex);
    if (!stopped) work();
  }

  void push(InternalAction action) { actions->onNext(std::move(action)); }

  // -------------------------------------------------------------------------------------------
  // Endpoint bookkeeping, on the executor

  Endpoint endpoint(MidiService::Ref ref) {
    return Endpoint{service.uniqueID(ref).value_or(-1), service.displayName(ref).value_or("Unknown name"), ref};
  }

  void handleNotification(const MidiService::Notification& notification) {
    using Message = MidiService::Notification::Message;
    const bool isSource = notification.kind == MidiService::EndpointKind::source;
    if (notification.message == Message::added) {
      isSource ? connectSource(notification.endpoint) : addDestination(notification.endpoint);
    } else {
      isSource ? disconnectSource(notification.endpoint) : removeDestination(notification.endpoint);
    }
  }

  // An endpoint already known is left alone: recording it twice would give it two senders or
  // two parsers, and every message would go out or come in twice.
  void connectSource(MidiService::Ref ref) {
    if (sourceEndpoints.contains(ref)) return;
    Endpoint recorded = endpoint(ref);
    sourceEndpoints[ref] = recorded;
    try {
      service.connectSource(inputPort, ref);
    } catch (...) {
      // Each source is listened to through a port of its own, so this is where a port fails.
      print("Error creating MIDI input port: " + describeCurrentError());
    }
    push(InternalAction{InternalAction::ConnectSrc{std::move(recorded)}});
  }

  void disconnectSource(MidiService::Ref ref) {
    if (sourceEndpoints.erase(ref) == 0) return;
    try {
      service.disconnectSource(inputPort, ref);
    } catch (...) {
      // Gone already: nothing left to stop.
    }
    push(InternalAction{InternalAction::DisconnectSrc{ref}});
  }

  void addDestination(MidiService::Ref ref) {
    if (destinationEndpoints.contains(ref)) return;
    Endpoint recorded = endpoint(ref);
    destinationEndpoints[ref] = recorded;
    push(InternalAction{InternalAction::ConnectDest{std::move(recorded)}});
  }

  void removeDestination(MidiService::Ref ref) {
    if (destinationEndpoints.erase(ref) == 0) return;
    push(InternalAction{InternalAction::DisconnectDest{ref}});
  }

  // The endpoints gone first, then the new ones: a port that went and came back between two
  // scans is a new endpoint of the old identifier, and its sender or parser, keyed by that
  // identifier, must not go with the old endpoint.
  void rescanEndpoints() {
    const std::vector<MidiService::Ref> destinations = service.destinations();
    std::set<MidiService::Ref> goneDestinations;
    for (const auto& [ref, e] : destinationEndpoints) goneDestinations.insert(ref);
    for (MidiService::Ref ref : destinations) goneDestinations.erase(ref);
    for (MidiService::Ref ref : goneDestinations) removeDestination(ref);
    for (MidiService::Ref ref : destinations) addDestination(ref);

    const std::vector<MidiService::Ref> sources = service.sources();
    std::set<MidiService::Ref> goneSources;
    for (const auto& [ref, e] : sourceEndpoints) goneSources.insert(ref);
    for (MidiService::Ref ref : sources) goneSources.erase(ref);
    for (MidiService::Ref ref : goneSources) disconnectSource(ref);
    for (MidiService::Ref ref : sources) connectSource(ref);
    followSystem();
  }

  // A loss is told even when the system was back before this look: the endpoints went and came
  // back as new ones all the same.
  void followSystem() {
    const std::uint32_t losses = service.systemLosses();
    const bool available = client != 0 && service.isSystemAvailable();
    if ((losses != knownLosses || !available) && systemAvailable) {
      systemAvailable = false;
      push(InternalAction{InternalAction::SetSystemAvailable{false}});
    }
    knownLosses = losses;
    if (available && !systemAvailable) {
      systemAvailable = true;
      push(InternalAction{InternalAction::SetSystemAvailable{true}});
    }
  }

  // -------------------------------------------------------------------------------------------
  // The reducer, on the executor

  void apply(const InternalAction& action) {
    if (auto event = reduce(action)) latest.onNext(Output{state, std::move(*event)});
  }

  std::optional<Event> reduce(const InternalAction& action) {
    return std::visit(Overloaded{
                          [&](const InternalAction::ConnectSrc& a) { return connectSrc(a.endpoint); },
                          [&](const InternalAction::DisconnectSrc& a) { return disconnectSrc(a.ref); },
                          [&](const InternalAction::ConnectDest& a) { return connectDest(a.endpoint); },
                          [&](const InternalAction::DisconnectDest& a) { return disconnectDest(a.ref); },
                          [&](const InternalAction::SetOutputPort& a) -> std::optional<Event> {
                            state.outputPort = a.port;
                            return std::nullopt;
                          },
                          [&](const InternalAction::ProcessSrcData& a) -> std::optional<Event> {
                            if (const auto* relay = valueFor(state._midiIns, a.ref)) (*relay)->onNext(a.bytes);
                            return std::nullopt;
                          },
                          [&](const InternalAction::ExtAction& a) { return extAction(a.action); },
                          [&](const InternalAction::SetSystemAvailable& a) -> std::optional<Event> {
                            if (state.midiSystemAvailable == a.available) return std::nullopt;
                            state.midiSystemAvailable = a.available;
                            return a.available ? Event::midiSystemBack() : Event::midiSystemLost();
                          },
                          [&](const InternalAction::ClientFailed& a) -> std::optional<Event> {
                            state.midiClientError = a.cause;
                            state.midiSystemAvailable = false;
                            return Event::midiSystemLost();
                          },
                          [&](const InternalAction::SetDestPref& a) -> std::optional<Event> {
                            state.destPrefs[a.pref.midiOut] = a.pref;
                            if (const auto* sender = valueFor(state.midiOuts, a.pref.midiOut)) {
                              (*sender)->update(a.pref.bytesPerSecond, a.pref.chunkSize);
                            }
                            return std::nullopt;
                          },
                      },
                      action.value);
  }

  std::optional<Event> connectSrc(const Endpoint& endpoint) {
    if (listed(state.sources, endpoint.ref)) return std::nullopt;
    state.sources.push_back(endpoint);
    auto messages = std::make_shared<PublishRelay<MidiMessage>>();
    auto packets = std::make_shared<PublishRelay<Bytes>>();
    state.midiIns[endpoint.id] = messages;
    state._midiIns[endpoint.ref] = packets;
    // One accumulator per source, so that an open sysex of one never takes bytes of another.
    auto accumulator = std::make_shared<SysexAccumulator>();
    state.midiInSubs[endpoint.ref] =
        std::make_shared<Disposable>(packets->subscribe([accumulator, messages](const Bytes& bytes) {
          for (auto& message : accumulator->parse(bytes)) messages->onNext(std::move(message));
        }));
    return Event::srcAdded(endpoint);
  }

  std::optional<Event> disconnectSrc(MidiService::Ref ref) {
    const std::int32_t id = firstID(state.sources, ref);
    removeAll(state.sources, ref);
    state.midiIns.erase(id);
    state._midiIns.erase(ref);
    dispose(state.midiInSubs, ref);
    return Event::srcRemoved(id);
  }

  std::optional<Event> connectDest(const Endpoint& endpoint) {
    if (listed(state.destinations, endpoint.ref)) return std::nullopt;
    state.destinations.push_back(endpoint);
    auto sender = std::make_shared<ZVMidiDestination>(senderTimer);
    if (const auto* pref = valueFor(state.destPrefs, endpoint.id)) sender->update(pref->bytesPerSecond, pref->chunkSize);
    state.midiOuts[endpoint.id] = sender;
    sender->setQueuedCheck([&service = service, port = state.outputPort, ref = endpoint.ref] { return service.backlog(port, ref); });
    sender->setHoldCheck([&service = service, port = state.outputPort, ref = endpoint.ref] { return service.holding(port, ref); });
    // The port is taken now: a later change of it does not move this destination.
    state.midiOutSubs[endpoint.ref] = std::make_shared<Disposable>(
        sender->output().subscribe([&service = service, port = state.outputPort, ref = endpoint.ref,
                                    weak = std::weak_ptr<ZVMidiDestination>(sender)](const Bytes& chunk) {
          try {
            service.send(port, ref, chunk);
          } catch (...) {
            const std::string cause = describeCurrentError();
            print("Error sending MIDI: " + cause);
            // Nothing queued behind the chunk may follow it later: a message cut off here must
            // not be completed by its rest once the port takes bytes again.
            if (auto sender = weak.lock()) sender->fail(cause);
          }
        }));
    return Event::destAdded(endpoint);
  }

  std::optional<Event> disconnectDest(MidiService::Ref ref) {
    const std::int32_t id = firstID(state.destinations, ref);
    removeAll(state.destinations, ref);
    // A module's connection may hold the sender a while longer: what it queued there never
    // leaves, and its runner learns so before it learns that the destination has gone.
    if (const auto* sender = valueFor(state.midiOuts, id); sender && *sender) {
      (*sender)->close(service.goneCause(ref).value_or("the MIDI destination has gone"));
      (*sender)->setQueuedCheck(nullptr);
      (*sender)->setHoldCheck(nullptr);
    }
    state.midiOuts.erase(id);
    dispose(state.midiOutSubs, ref);
    return Event::destRemoved(id);
  }

  std::optional<Event> extAction(const Action& action) {
    return std::visit(Overloaded{
                          [&](const Action::SendToDest& a) -> std::optional<Event> {
                            if (const auto* sender = valueFor(state.midiOuts, a.id)) (*sender)->send(a.msg);
                            return std::nullopt;
                          },
                          [&](const Action::ConnectToDest& a) -> std::optional<Event> {
                            const auto* found = valueFor(state.midiOuts, a.id);
                            if (!found) return Event::destConnectFailed(a.id, a.uuid);
                            auto connection = std::make_shared<Disposable>(
                                a.msgs.subscribe([sender = *found, owner = connectionOwner(a.uuid)](const MidiMessage& message) {
                                  sender->send(message, owner);
                                }));
                            return Event::destConnected(a.id, std::move(connection), a.uuid);
                          },
                      },
                      action.value);
  }

  MidiService& service;
  Executor& executor;
  Executor& senderTimer;
  const std::shared_ptr<PublishRelay<InternalAction>> actions;
  BehaviorRelay<Output> latest;

  // Written once while starting; callbacks may already read them on the executor.
  std::atomic<MidiService::Ref> client{0};
  std::atomic<MidiService::Ref> inputPort{0};
  std::atomic<MidiService::Ref> outputPort{0};

  // Only on the executor.
  std::map<MidiService::Ref, Endpoint> sourceEndpoints;
  std::map<MidiService::Ref, Endpoint> destinationEndpoints;
  std::uint32_t knownLosses = 0;
  bool systemAvailable = true;
  State state;

  // Only on the thread that owns the engine.
  Disposable pipeline;
  Disposable rescans;

  std::mutex runMutex;
  std::atomic<bool> stopped{false};
};

// ---------------------------------------------------------------------------------------------

ZVMidiEngine::ZVMidiEngine(MidiService& service, Executor& actionExecutor, Executor& senderTimer,
                           Observable<std::vector<ZVMidiDestPref>> destPrefs, Duration rescanInterval)
    : core_(std::make_shared<Core>(service, actionExecutor, senderTimer)) {
  core_->start(std::move(destPrefs), rescanInterval);
}

ZVMidiEngine::~ZVMidiEngine() {
  core_->stop();
  // A task running on the executor may still hold the core; then it ends there.
  core_.reset();
}

Observable<ZVMidiEngine::Output> ZVMidiEngine::latest() const { return core_->latest.asObservable(); }

Duration ZVMidiEngine::timeToFinish() const {
  Duration longest = Duration::zero();
  for (const auto& [id, sender] : core_->latest.value().state.midiOuts) {
    if (sender) longest = std::max(longest, sender->timeToFinish());
  }
  return longest;
}

void ZVMidiEngine::handle(Action action) { core_->push(InternalAction{InternalAction::ExtAction{std::move(action)}}); }

Executor& ZVMidiEngine::executor() const { return core_->executor; }

std::shared_ptr<ZVMidiEngine> ZVMidiEngine::makeDefault(Observable<std::vector<ZVMidiDestPref>> destPrefs, MidiService* service) {
  // Members end in reverse order: the engine first, then the threads, then the MIDI system.
  struct Owned {
    explicit Owned(MidiService* given) : own(given ? nullptr : RtMidiService::fromEnvironment()), service(given ? *given : *own) {}
    std::unique_ptr<MidiService> own;
    MidiService& service;
    ThreadExecutor actions{"ZVMidiEngine.actions"};
    ThreadExecutor senderTimer{"ZVMidiDestination.timer"};
    std::unique_ptr<ZVMidiEngine> engine;
  };
  auto owned = std::make_shared<Owned>(service);
  owned->engine = std::make_unique<ZVMidiEngine>(owned->service, owned->actions, owned->senderTimer, std::move(destPrefs));
  return std::shared_ptr<ZVMidiEngine>(owned, owned->engine.get());
}

// ---- Defined here, so that the files using these types do not instantiate their variants ----

ZVMidiEngine::Event::Event(Case v) : value(std::move(v)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(ZVMidiEngine::Event, Event, value);

ZVMidiEngine::Action::Action(Case v) : value(std::move(v)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(ZVMidiEngine::Action, Action, value);

ZVMidiEngine::Action ZVMidiEngine::Action::sendToDest(std::int32_t id, MidiMessage msg) { return {SendToDest{id, std::move(msg)}}; }

ZVMidiEngine::Action ZVMidiEngine::Action::connectToDest(std::int32_t id, Observable<MidiMessage> msgs, std::string uuid) {
  return {ConnectToDest{id, std::move(msgs), std::move(uuid)}};
}

ZVMidiEngine::Event ZVMidiEngine::Event::srcAdded(Endpoint endpoint) { return {SrcAdded{std::move(endpoint)}}; }

ZVMidiEngine::Event ZVMidiEngine::Event::srcRemoved(std::int32_t id) { return {SrcRemoved{id}}; }

ZVMidiEngine::Event ZVMidiEngine::Event::destAdded(Endpoint endpoint) { return {DestAdded{std::move(endpoint)}}; }

ZVMidiEngine::Event ZVMidiEngine::Event::destRemoved(std::int32_t id) { return {DestRemoved{id}}; }

ZVMidiEngine::Event ZVMidiEngine::Event::destConnected(std::int32_t id, std::shared_ptr<Disposable> disposable, std::string uuid) {
  return {DestConnected{id, std::move(disposable), std::move(uuid)}};
}

ZVMidiEngine::Event ZVMidiEngine::Event::destConnectFailed(std::int32_t id, std::string uuid) {
  return {DestConnectFailed{id, std::move(uuid)}};
}

ZVMidiEngine::Event ZVMidiEngine::Event::initialized() { return {Initialized{}}; }

ZVMidiEngine::Event ZVMidiEngine::Event::midiSystemLost() { return {MidiSystemLost{}}; }

ZVMidiEngine::Event ZVMidiEngine::Event::midiSystemBack() { return {MidiSystemBack{}}; }

bool ZVMidiEngine::Event::operator==(const ZVMidiEngine::Event&) const = default;

}  // namespace zv
