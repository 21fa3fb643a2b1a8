#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ZVCore/Midi/MidiService.h"

namespace zv {

/// A MIDI system in memory, for tests: endpoints come and go when the test says, packets
/// arrive when the test delivers them, and what is sent is recorded. Callbacks run on the
/// thread of the test call that causes them.
class FakeMidiService final : public MidiService {
 public:
  struct SentPacket {
    Ref port;
    Ref destination;
    Bytes bytes;
    bool operator==(const SentPacket&) const = default;
  };

  FakeMidiService() = default;

  // What the system does.

  /// A new endpoint; `uniqueID` or `name` absent stand for a property that cannot be read.
  Ref addSource(std::optional<std::string> name, std::optional<std::int32_t> uniqueID);
  Ref addDestination(std::optional<std::string> name, std::optional<std::int32_t> uniqueID);
  /// Takes an endpoint out of the lists.
  void remove(Ref endpoint);
  /// Our connection to a destination is taken away while the destination stays, as a patchbay
  /// takes it under JACK: from the next look on, the destination is listed under a new
  /// reference, which it answers; sends to the old one, and looks at what it holds, fail with
  /// `cause`, which `goneCause` tells of it.
  Ref loseConnection(Ref destination, std::string cause);
  /// Calls the client's notification handler, if there is a client.
  void notify(const Notification& notification);
  /// Delivers one packet from a source, if that source is connected to the input port.
  /// Answers whether it was delivered.
  bool receive(Ref source, Bytes bytes);
  /// Makes the next calls of a kind fail with `cause` (or succeed again, with nullopt).
  void failClientCreation(std::optional<std::string> cause);
  void failSends(std::optional<std::string> cause);
  /// Sends go on for `bytes` more bytes; the packet that goes past them arrives only up to
  /// there, and it and every later send fail with `cause`, as a port that breaks in the
  /// middle of a packet, until `failSends(std::nullopt)`.
  void failSendsAfter(std::size_t bytes, std::string cause);
  /// From now on (or no longer) the system cannot tell whether what it hands on arrives: each
  /// look at a backlog tells every byte sent since the one before as in doubt, as a JACK server
  /// that misses every cycle does. What is sent still reaches its destination.
  void doubtSends(bool doubt);
  /// The MIDI system goes away (no endpoints listed, sends refused, sources disconnected) or
  /// comes back with every endpoint it had under a new reference, as a restarted server does.
  void setSystemAvailable(bool available);
  /// Calls of a kind wait from now on, as they do on a MIDI system that has stopped answering
  /// (a JACK server stopped with kill -STOP), until `answerAgain` or at most `atMost`: closing
  /// (`dispose`), or looking at the endpoints (`sources`, `destinations`), which is where a
  /// system that has no client open yet opens one.
  enum class Call { close, look };
  void stopAnswering(Call call, std::chrono::milliseconds atMost = std::chrono::seconds(30));
  void answerAgain();
  /// From now on `dispose` closes a port of ours for each source connected and each destination
  /// sent to, one after another, each taking this long, as a JACK server takes a cycle or two
  /// for each client of ours; it tells a bounded close it runs in of each (`BoundedClose`).
  void setPortCloseTime(std::chrono::milliseconds each);
  /// What is sent from now on stays with the system and is never known to have arrived, as at a
  /// JACK server stopped while the bytes were on their way; `false` lets what it holds arrive.
  void holdSends(bool hold);
  /// From now on (or no longer) the output waits, as a JACK port waits out a stall of its
  /// server: `holding` says so, and what is sent meanwhile reaches its destination only when the
  /// wait ends, all at once.
  void stallOutput(bool stall);
  /// Called with each packet as it reaches its destination (at once, or when a stall of the
  /// output ends), under the service's lock: it must not call the service.
  void onDelivered(std::function<void(const SentPacket&)> delivered);

  // What the test looks at.

  std::vector<SentPacket> sentPackets() const;
  /// The packets sent from the `from`-th on: a test that answers as it goes copies only what is
  /// new, not every packet again each step.
  std::vector<SentPacket> sentPackets(std::size_t from) const;
  /// How many packets were sent, without copying them: for tests that wait for a send to end.
  std::size_t sentPacketCount() const;
  /// The sources connected to the input port now.
  std::set<Ref> connectedSources() const;
  bool isDisposed() const;
  /// How many ports `dispose` has closed, when they take time to close.
  std::size_t closedPorts() const;
  /// How many calls are waiting for the system to answer now.
  int waitingCalls() const;

  // The service.

  Ref createClient(const std::string& name, NotificationHandler notify) override;
  Ref createOutputPort(Ref client, const std::string& name) override;
  Ref createInputPort(Ref client, const std::string& name, ReadHandler read) override;
  void dispose() override;
  std::vector<Ref> sources() override;
  std::vector<Ref> destinations() override;
  std::optional<std::int32_t> uniqueID(Ref endpoint) override;
  std::optional<std::string> displayName(Ref endpoint) override;
  void connectSource(Ref inputPort, Ref source) override;
  void disconnectSource(Ref inputPort, Ref source) override;
  void send(Ref outputPort, Ref destination, const Bytes& packet) override;
  Backlog backlog(Ref outputPort, Ref destination) override;
  bool holding(Ref outputPort, Ref destination) override;
  std::optional<std::string> goneCause(Ref destination) override;
  bool isSystemAvailable() override;
  std::uint32_t systemLosses() override;

 private:
  struct Endpoint {
    EndpointKind kind;
    std::optional<std::string> name;
    std::optional<std::int32_t> uniqueID;
  };
  /// Waits while calls of the kind get no answer.
  void waitForAnswer(Call call) const;
  Ref add(EndpointKind kind, std::optional<std::string> name, std::optional<std::int32_t> uniqueID);
  std::vector<Ref> list(EndpointKind kind) const;
  // Called with the lock held.
  void deliver(SentPacket packet);

  mutable std::mutex mutex_;
  Ref nextRef_ = 1;
  Ref client_ = 0;
  Ref outputPort_ = 0;
  Ref inputPort_ = 0;
  bool disposed_ = false;
  NotificationHandler notify_;
  ReadHandler read_;
  std::map<Ref, Endpoint> endpoints_;
  std::set<Ref> connected_;
  /// Why destinations no longer listed under their old references take nothing.
  std::map<Ref, std::string> goneCauses_;
  std::vector<SentPacket> sent_;
  bool outputStalled_ = false;
  /// Sent while the output waits.
  std::vector<SentPacket> stalled_;
  std::function<void(const SentPacket&)> delivered_;
  std::optional<std::string> clientFailure_;
  std::optional<std::string> sendFailure_;
  /// The bytes sends may still carry before they fail with `sendFailure_`.
  std::optional<std::size_t> sendBudget_;
  bool holding_ = false;
  /// Per destination: the bytes sent that the system holds.
  std::map<Ref, std::size_t> held_;
  bool available_ = true;
  bool doubting_ = false;
  /// The bytes sent while in doubt, and how many of them a backlog has told.
  std::size_t doubtedSent_ = 0;
  std::size_t doubtedTold_ = 0;
  std::uint32_t losses_ = 0;
  std::optional<std::chrono::milliseconds> portCloseTime_;
  std::size_t closedPorts_ = 0;
  /// Apart from the rest: a call that waits holds nothing else.
  mutable std::mutex answerMutex_;
  mutable std::condition_variable answered_;
  std::set<Call> unanswered_;
  std::chrono::steady_clock::time_point answerBy_;
  mutable int waiting_ = 0;
};

}  // namespace zv
