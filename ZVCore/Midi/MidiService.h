#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Bytes.h"

namespace zv {

/// A failure reported by the MIDI system; its description is the system's own explanation.
class MidiServiceError : public Error {
 public:
  explicit MidiServiceError(std::string cause) : cause_(std::move(cause)) { setWhat(cause_); }
  std::string description() const override { return cause_; }

 private:
  std::string cause_;
};

/// The process's connection to the MIDI system: one client with one output port and one input
/// port, the endpoints the system offers, and sending and receiving bytes. Everything the MIDI
/// engine needs of the machine goes through this, so that the engine can be run against an
/// in-memory stand-in.
///
/// Every call may come from any thread; implementations serialise them. The handlers given to
/// the client and the input port are called on the service's own threads and must only hand
/// the work on; after `dispose()` returns they are never called again.
class MidiService {
 public:
  /// The service's handle of a client, port or endpoint; valid while that object exists, never
  /// reused for another object of the same run, and 0 for none.
  using Ref = std::uint32_t;

  enum class EndpointKind { source, destination };
  /// An endpoint appeared or vanished. Not every service tells: the engine also looks at the
  /// endpoint lists now and then.
  struct Notification {
    enum class Message { added, removed };
    Message message;
    EndpointKind kind;
    Ref endpoint;
  };
  using NotificationHandler = std::function<void(const Notification&)>;
  /// The bytes of one packet from a source connected to the input port, with that source's
  /// reference.
  using ReadHandler = std::function<void(Ref source, Bytes bytes)>;

  virtual ~MidiService() = default;

  /// Each throws MidiServiceError with the cause when the system refuses, and answers the
  /// reference of what it made otherwise. Ports need the client.
  virtual Ref createClient(const std::string& name, NotificationHandler notify) = 0;
  virtual Ref createOutputPort(Ref client, const std::string& name) = 0;
  virtual Ref createInputPort(Ref client, const std::string& name, ReadHandler read) = 0;
  /// Closes the ports and the client. Later sends are dropped silently and the lists are empty.
  /// A system that has stopped answering may keep this, as every call that needs its answer,
  /// waiting for as long as it does not answer; a program that must end regardless closes it
  /// within a `BoundedClose`, which a service that closes its parts one by one tells of each.
  virtual void dispose() = 0;

  /// The endpoints offered now, in the system's order; our own ports are never among them.
  virtual std::vector<Ref> sources() = 0;
  virtual std::vector<Ref> destinations() = 0;
  /// An endpoint's identifier: the same for the same port from one run to the next. Absent
  /// when it cannot be read (the endpoint has gone).
  virtual std::optional<std::int32_t> uniqueID(Ref endpoint) = 0;
  /// The name to show the user; absent when it cannot be read.
  virtual std::optional<std::string> displayName(Ref endpoint) = 0;

  /// Starts delivering a source's packets to the input port's handler. Throws
  /// MidiServiceError when that fails.
  virtual void connectSource(Ref inputPort, Ref source) = 0;
  virtual void disconnectSource(Ref inputPort, Ref source) = 0;
  /// Sends the bytes as one packet, to be delivered now. Throws MidiServiceError with the
  /// cause when they cannot be sent.
  virtual void send(Ref outputPort, Ref destination, const Bytes& packet) = 0;
  /// What the system still holds of the bytes sent to `destination`, as far as it can tell.
  struct Backlog {
    /// The latest bytes sent that are not yet known to have arrived: they may yet be lost.
    std::size_t unconfirmed = 0;
    /// The bytes sent just before those of which the system can no longer tell whether they
    /// arrived (a cycle the server missed while they were on their way). They still went on,
    /// and will never be confirmed; each is told once.
    std::size_t doubted = 0;
    /// How long, in all, the system kept what was sent from leaving while it held it (`holding`):
    /// a pause kept after a message that waited so ran while it waited, not after it.
    std::chrono::nanoseconds held{};
  };
  /// Throws MidiServiceError with the cause when the system found that what it held will not
  /// reach the destination (a port disconnected meanwhile, a server gone); that is dropped. A
  /// system that hands each packet on as it is sent holds nothing.
  virtual Backlog backlog(Ref /*outputPort*/, Ref /*destination*/) { return {}; }
  /// Whether the system keeps what is sent to `destination` now from leaving for a while (a JACK
  /// port waits out a stall of its server): what is sent meanwhile would leave at once when the
  /// wait ends, faster than the sender's pace. A system that hands each packet on as it is sent
  /// never holds.
  virtual bool holding(Ref /*outputPort*/, Ref /*destination*/) { return false; }
  /// Why the system took `destination` out of its lists, where it knows more than that the
  /// endpoint has gone (a JACK port whose connection to ours was taken away).
  virtual std::optional<std::string> goneCause(Ref /*destination*/) { return std::nullopt; }

  /// Whether the MIDI system is there now. A system that can go while the program runs (a
  /// JACK server that stops) lists no endpoints and refuses what is sent while it is away, and
  /// is looked for again at each reading of the lists; once it is back, its endpoints are
  /// listed as new ones.
  virtual bool isSystemAvailable() { return true; }
  /// How many times the MIDI system went away since the client was made, so that a loss is
  /// known even when the system was back before anyone asked.
  virtual std::uint32_t systemLosses() { return 0; }
};

/// The identifier of an endpoint that the system names only by text: a 31-bit hash of the
/// backend, the port's name and its position among ports of the same name, never 0 or -1, so
/// that modules and settings that name it keep finding it from one run to the next.
std::int32_t stableEndpointID(std::string_view backend, std::string_view portName, std::size_t ordinal);

}  // namespace zv
