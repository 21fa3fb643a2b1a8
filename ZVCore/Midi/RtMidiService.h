#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZVCore/Midi/MidiService.h"

namespace zv {

/// The machine's MIDI system: the ALSA sequencer through RtMidi, or a JACK server.
///
/// Each connected source is listened to, and each destination sent to, through a port of its
/// own (named after the input or output port) in a client of the client's name: RtMidi gives
/// one port per RtMidi object, and under JACK each port is a client of its own made here, which
/// can be closed safely while other clients change the graph. Endpoints are known only by their
/// names, so their references are handed out here and their identifiers are `stableEndpointID`
/// of the name. Ports of clients with our client's name are never listed. Nothing tells when
/// endpoints come and go; the engine's rescans find out. A JACK server that stops ends our
/// clients; the next reading of the lists closes them, lists nothing while the server is away,
/// and opens a client again once it is back. One that is not running when the client is made
/// is away from the start, and found the same way when it starts.
///
/// A JACK server that is there but stopped (kill -STOP, a debugger) answers no opening or
/// closing of a client until it runs on. Those calls are made without the service's lock, so
/// that one waiting keeps no other call waiting: the client that lists the ports is opened by
/// the first reading of the lists, not by `createClient`, and a port's client as it is first
/// needed, by `connectSource` or `send`, on the calling thread.
class RtMidiService final : public MidiService {
 public:
  enum class Backend { alsa, jack };

  explicit RtMidiService(Backend backend);
  /// Closes everything, as `dispose` does.
  ~RtMidiService() override;
  RtMidiService(const RtMidiService&) = delete;
  RtMidiService& operator=(const RtMidiService&) = delete;

  /// JACK when ZORVANE_MIDI_API is "jack", the ALSA sequencer otherwise.
  static Backend backendFromEnvironment();
  static std::unique_ptr<RtMidiService> fromEnvironment();

  /// The name of the thread that hands on what a JACK input port takes, one for each source
  /// listened to (at most 15 characters, as the system keeps them).
  static constexpr const char* jackInputThreadName = "JACK MIDI in";

  /// A port's name as the user knows it: the system's name without the numeric
  /// "client:port" address that the ALSA sequencer appends, which changes from run to run.
  static std::string portDisplayName(std::string_view systemName);

  /// A chunk of the paced sender cut into the events the MIDI system gets: one message each,
  /// or one piece of a system exclusive message that goes on past the chunk. A JACK client
  /// takes every event for one message, and a bridge to hardware may drop the rest of one that
  /// holds more. `sysexOpen` carries a system exclusive message from one chunk of a
  /// destination to its next; a status byte other than F7 ends one whose rest never came.
  static std::vector<Bytes> events(const Bytes& chunk, bool& sysexOpen);

  Ref createClient(const std::string& name, NotificationHandler notify) override;
  Ref createOutputPort(Ref client, const std::string& name) override;
  Ref createInputPort(Ref client, const std::string& name, ReadHandler read) override;
  /// Calls the input port's handler no more from its start, then closes the clients one after
  /// another, on the calling thread, telling the bounded close it runs in (`BoundedClose`) of
  /// each: a JACK server takes a cycle or two for each, and one that is stopped keeps this
  /// waiting until it runs again.
  void dispose() override;
  std::vector<Ref> sources() override;
  std::vector<Ref> destinations() override;
  std::optional<std::int32_t> uniqueID(Ref endpoint) override;
  std::optional<std::string> displayName(Ref endpoint) override;
  void connectSource(Ref inputPort, Ref source) override;
  void disconnectSource(Ref inputPort, Ref source) override;
  void send(Ref outputPort, Ref destination, const Bytes& packet) override;
  /// Under JACK, what a port's process thread has not yet handed to the server, or handed in a
  /// cycle not yet known to have gone right; and what a cycle gone wrong leaves in doubt.
  Backlog backlog(Ref outputPort, Ref destination) override;
  bool holding(Ref outputPort, Ref destination) override;
  /// Under JACK, that the connection of a port that is still there was taken away.
  std::optional<std::string> goneCause(Ref destination) override;
  /// Under JACK, false from the first reading of the lists after the server went, or from the
  /// client's making without a server, until one that finds it; always true under ALSA.
  bool isSystemAvailable() override;
  std::uint32_t systemLosses() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zv
