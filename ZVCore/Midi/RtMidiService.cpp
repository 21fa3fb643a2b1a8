#include "ZVCore/Midi/RtMidiService.h"

#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

namespace zv {
namespace {

/// What RtMidi reports through an object's error callback. Once a callback is set, RtMidi
/// reports there instead of throwing or writing to standard error, so each call is followed
/// by a look at what it left here.
class ErrorLog {
 public:
  static void callback(RtMidiError::Type type, const std::string& text, void* log) {
    static_cast<ErrorLog*>(log)->add(type, text);
  }

  void clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }

  /// Throws the first failure logged since the last clear; warnings count when asked to, or
  /// when they are not `benign`.
  void check(bool warningsFail, std::string_view benign = {}) {
    std::lock_guard lock(mutex_);
    for (const auto& [type, text] : entries_) {
      const bool warning = type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING;
      if (warning && !warningsFail && (benign.empty() || text.find(benign) != std::string::npos)) continue;
      throw MidiServiceError(text);
    }
  }

 private:
  void add(RtMidiError::Type type, const std::string& text) {
    std::lock_guard lock(mutex_);
    entries_.emplace_back(type, text);
  }
  std::mutex mutex_;
  std::vector<std::pair<RtMidiError::Type, std::string>> entries_;
};

/// Runs an RtMidi call, turning whatever it throws or logs into MidiServiceError.
template <class F>
auto checked(ErrorLog& log, bool warningsFail, F&& call, std::string_view benign = {}) {
  log.clear();
  try {
    if constexpr (std::is_void_v<decltype(call())>) {
      call();
      log.check(warningsFail, benign);
    } else {
      auto result = call();
      log.check(warningsFail, benign);
      return result;
    }
  } catch (const MidiServiceError&) {
    throw;
  } catch (const std::exception& e) {
    throw MidiServiceError(e.what());
  }
}

/// Makes an RtMidi object, reporting to `log` from then on.
template <class T>
std::unique_ptr<T> makeRtMidi(RtMidi::Api api, const std::string& clientName, ErrorLog& log) {
  std::unique_ptr<T> object;
  try {
    object = std::make_unique<T>(api, clientName);
  } catch (const std::exception& e) {
    throw MidiServiceError(e.what());
  }
  object->setErrorCallback(&ErrorLog::callback, &log);
  return object;
}

template <class T>
std::vector<std::string> portNames(T& object, ErrorLog& log) {
  return checked(log, true, [&] {
    std::vector<std::string> names;
    const unsigned count = object.getPortCount();
    for (unsigned i = 0; i < count; ++i) names.push_back(object.getPortName(i));
    return names;
  });
}

/// Opens `object`'s port to the port named `fullName`, found in its own list, so that a list
/// that changed since the last scan cannot make it open another one.
template <class T>
void openPortTo(T& object, ErrorLog& log, const std::string& fullName, const std::string& portName) {
  const auto names = portNames(object, log);
  for (unsigned i = 0; i < names.size(); ++i) {
    if (names[i] == fullName) {
      checked(log, true, [&] { object.openPort(i, portName); });
      return;
    }
  }
  throw MidiServiceError("\"" + fullName + "\" is gone");
}

struct InputContext {
  std::shared_ptr<const MidiService::ReadHandler> read;
  MidiService::Ref source;
};

void onMessage(double, std::vector<unsigned char>* message, void* context) {
  if (!message || message->empty()) return;
  const auto* input = static_cast<const InputContext*>(context);
  (*input->read)(input->source, Bytes(message->begin(), message->end()));
}

}  // namespace

struct RtMidiService::Impl {
  struct Port {
    EndpointKind kind;
    std::string fullName;
    std::string displayName;
    std::int32_t id;
  };
  // Members in the order RtMidi needs: the log and context outlive the object reporting to them.
  struct OpenInput {
    std::unique_ptr<ErrorLog> log = std::make_unique<ErrorLog>();
    std::unique_ptr<InputContext> context;
    std::unique_ptr<RtMidiIn> in;
  };
  struct OpenOutput {
    std::unique_ptr<ErrorLog> log = std::make_unique<ErrorLog>();
    std::unique_ptr<RtMidiOut> out;
    /// Whether the last event sent here was a system exclusive message still going on.
    bool sysexOpen = false;
  };

  explicit Impl(Backend backend)
      : api(backend == Backend::jack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA),
        backendName(backend == Backend::jack ? "jack" : "alsa") {}

  bool isOurs(const std::string& fullName) const {
    const std::string client = fullName.substr(0, fullName.find(':'));
    if (client == clientName) return true;
    // A JACK server tells clients of one name apart by a numbered suffix.
    if (client.size() <= clientName.size() + 1 || client.compare(0, clientName.size(), clientName) != 0 ||
        client[clientName.size()] != '-') {
      return false;
    }
    for (std::size_t i = clientName.size() + 1; i < client.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(client[i]))) return false;
    }
    return true;
  }

  // Called with the lock held.
  std::vector<Ref> list(EndpointKind kind) {
    if (disposed || client == 0) return {};
    // A port that goes while the list is read fails the reading; one that fails twice keeps
    // the last list, rather than have every endpoint vanish and come back a second later.
    std::optional<std::vector<std::string>> names;
    for (int attempt = 0; attempt < 2 && !names; ++attempt) {
      try {
        names = kind == EndpointKind::source ? portNames(*sourceLister, listerLog)
                                             : portNames(*destinationLister, listerLog);
      } catch (const MidiServiceError&) {
      }
    }
    if (!names) {
      std::vector<Ref> known;
      for (const auto& [ref, port] : ports) {
        if (port.kind == kind) known.push_back(ref);
      }
      return known;
    }
    std::map<std::string, std::size_t> seen;
    std::vector<Ref> listed;
    std::map<Ref, Port> kept;
    for (const auto& fullName : *names) {
      if (isOurs(fullName)) continue;
      std::string display = portDisplayName(fullName);
      const std::int32_t id = stableEndpointID(backendName, display, seen[display]++);
      Ref ref = 0;
      for (const auto& [known, port] : ports) {
        if (port.kind == kind && port.id == id && port.fullName == fullName) ref = known;
      }
      // A port that went and came back since the last look has lost our connection to it: it
      // is a new endpoint, to be connected again.
      if (ref != 0 && lostConnection(kind, ref, fullName)) ref = 0;
      if (ref == 0) ref = nextRef++;
      kept[ref] = Port{kind, fullName, std::move(display), id};
      listed.push_back(ref);
    }
    for (auto it = ports.begin(); it != ports.end();) {
      if (it->second.kind == kind && !kept.contains(it->first)) {
        if (kind == EndpointKind::destination) retired.push_back(extract(outputs, it->first));
        it = ports.erase(it);
      } else {
        ++it;
      }
    }
    ports.merge(kept);
    return listed;
  }

  // Called with the lock held. Whether a port we hold open has no connection to any port of
  // ours any more: JACK ends the connections of a port that goes, and one that comes back under
  // its name comes back without them. Always false for ALSA, of whose connections RtMidi tells
  // nothing.
  bool lostConnection(EndpointKind kind, Ref ref, const std::string& fullName) const {
    if (!jack) return false;
    const bool open = kind == EndpointKind::destination ? outputs.contains(ref) : inputs.contains(ref);
    if (!open) return false;
    const jack_port_t* port = jack_port_by_name(jack, fullName.c_str());
    if (!port) return false;  // gone again: the next look finds out
    const char** connections = jack_port_get_all_connections(jack, port);
    bool ours = false;
    for (const char** name = connections; name && *name && !ours; ++name) ours = isOurs(*name);
    if (connections) jack_free(connections);
    return !ours;
  }

  template <class Map>
  static typename Map::mapped_type extract(Map& map, Ref ref) {
    auto node = map.extract(ref);
    return node ? std::move(node.mapped()) : typename Map::mapped_type{};
  }

  const Port* port(Ref ref, EndpointKind kind) const {
    auto it = ports.find(ref);
    return it == ports.end() || it->second.kind != kind ? nullptr : &it->second;
  }

  const RtMidi::Api api;
  const std::string backendName;

  std::mutex mutex;
  bool disposed = false;
  std::string clientName;
  Ref client = 0;
  Ref outputPort = 0;
  Ref inputPort = 0;
  std::string outputPortName;
  std::string inputPortName;
  std::shared_ptr<const ReadHandler> read;
  ErrorLog listerLog;
  /// A client of JACK's own beside RtMidi's, for the connections RtMidi does not tell of; none
  /// for ALSA.
  jack_client_t* jack = nullptr;
  std::unique_ptr<RtMidiIn> sourceLister;
  std::unique_ptr<RtMidiOut> destinationLister;
  Ref nextRef = 1;
  std::map<Ref, Port> ports;
  std::map<Ref, OpenInput> inputs;
  std::map<Ref, OpenOutput> outputs;
  /// Outputs of vanished destinations, closed once the lock is released.
  std::vector<OpenOutput> retired;
};

RtMidiService::RtMidiService(Backend backend) : impl_(std::make_unique<Impl>(backend)) {}

RtMidiService::~RtMidiService() { dispose(); }

RtMidiService::Backend RtMidiService::backendFromEnvironment() {
  const char* api = std::getenv("ZORVANE_MIDI_API");
  return api && std::string_view(api) == "jack" ? Backend::jack : Backend::alsa;
}

std::unique_ptr<RtMidiService> RtMidiService::fromEnvironment() {
  return std::make_unique<RtMidiService>(backendFromEnvironment());
}

std::string RtMidiService::portDisplayName(std::string_view systemName) {
  // "Client:Port 20:0" -> "Client:Port"
  auto digitsBefore = [&](std::size_t end) {
    std::size_t start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(systemName[start - 1]))) --start;
    return start;
  };
  const std::size_t portStart = digitsBefore(systemName.size());
  if (portStart == systemName.size() || portStart == 0 || systemName[portStart - 1] != ':') {
    return std::string(systemName);
  }
  const std::size_t clientStart = digitsBefore(portStart - 1);
  if (clientStart == portStart - 1 || clientStart == 0 || systemName[clientStart - 1] != ' ') {
    return std::string(systemName);
  }
  return std::string(systemName.substr(0, clientStart - 1));
}

MidiService::Ref RtMidiService::createClient(const std::string& name, NotificationHandler) {
  std::lock_guard lock(impl_->mutex);
  if (impl_->disposed) throw MidiServiceError("the MIDI service is closed");
  if (impl_->client != 0) return impl_->client;
  auto sources = makeRtMidi<RtMidiIn>(impl_->api, name, impl_->listerLog);
  auto destinations = makeRtMidi<RtMidiOut>(impl_->api, name, impl_->listerLog);
  // A JACK client without a server is made all the same; asking it for its ports tells.
  portNames(*sources, impl_->listerLog);
  portNames(*destinations, impl_->listerLog);
  impl_->sourceLister = std::move(sources);
  impl_->destinationLister = std::move(destinations);
  if (impl_->api == RtMidi::UNIX_JACK) {
    // Without it every port is known by its name alone, as under ALSA.
    impl_->jack = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
  }
  impl_->clientName = name;
  impl_->client = impl_->nextRef++;
  return impl_->client;
}

MidiService::Ref RtMidiService::createOutputPort(Ref client, const std::string& name) {
  std::lock_guard lock(impl_->mutex);
  if (client == 0 || client != impl_->client || impl_->disposed) throw MidiServiceError("no MIDI client");
  impl_->outputPortName = name;
  impl_->outputPort = impl_->nextRef++;
  return impl_->outputPort;
}

MidiService::Ref RtMidiService::createInputPort(Ref client, const std::string& name, ReadHandler read) {
  std::lock_guard lock(impl_->mutex);
  if (client == 0 || client != impl_->client || impl_->disposed) throw MidiServiceError("no MIDI client");
  impl_->inputPortName = name;
  impl_->read = std::make_shared<const ReadHandler>(std::move(read));
  impl_->inputPort = impl_->nextRef++;
  return impl_->inputPort;
}

void RtMidiService::dispose() {
  std::map<Ref, Impl::OpenInput> inputs;
  std::map<Ref, Impl::OpenOutput> outputs;
  std::vector<Impl::OpenOutput> retired;
  std::unique_ptr<RtMidiIn> sourceLister;
  std::unique_ptr<RtMidiOut> destinationLister;
  jack_client_t* jack = nullptr;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->disposed = true;
    jack = std::exchange(impl_->jack, nullptr);
    inputs.swap(impl_->inputs);
    outputs.swap(impl_->outputs);
    retired.swap(impl_->retired);
    sourceLister = std::move(impl_->sourceLister);
    destinationLister = std::move(impl_->destinationLister);
    impl_->ports.clear();
  }
  // Closing an input waits for its thread, which may be delivering a packet: not under the
  // lock, or a delivery that needed it could never end.
  if (jack) jack_client_close(jack);
}

std::vector<MidiService::Ref> RtMidiService::sources() {
  std::vector<Impl::OpenOutput> retired;
  std::lock_guard lock(impl_->mutex);
  auto refs = impl_->list(EndpointKind::source);
  retired.swap(impl_->retired);
  return refs;
}

std::vector<MidiService::Ref> RtMidiService::destinations() {
  std::vector<Impl::OpenOutput> retired;
  std::vector<Ref> refs;
  {
    std::lock_guard lock(impl_->mutex);
    refs = impl_->list(EndpointKind::destination);
    retired.swap(impl_->retired);
  }
  return refs;
}

std::optional<std::int32_t> RtMidiService::uniqueID(Ref endpoint) {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->ports.find(endpoint);
  if (it == impl_->ports.end()) return std::nullopt;
  return it->second.id;
}

std::optional<std::string> RtMidiService::displayName(Ref endpoint) {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->ports.find(endpoint);
  if (it == impl_->ports.end()) return std::nullopt;
  return it->second.displayName;
}

void RtMidiService::connectSource(Ref inputPort, Ref source) {
  std::lock_guard lock(impl_->mutex);
  if (impl_->disposed || inputPort == 0 || inputPort != impl_->inputPort) throw MidiServiceError("no MIDI input port");
  const auto* port = impl_->port(source, EndpointKind::source);
  if (!port) throw MidiServiceError("no such MIDI source");
  if (impl_->inputs.contains(source)) return;
  Impl::OpenInput input;
  input.context = std::make_unique<InputContext>(InputContext{impl_->read, source});
  input.in = makeRtMidi<RtMidiIn>(impl_->api, impl_->clientName, *input.log);
  // Everything passes: sysex, clock and active sensing are all parsed here, in order.
  input.in->ignoreTypes(false, false, false);
  input.in->setCallback(&onMessage, input.context.get());
  openPortTo(*input.in, *input.log, port->fullName, impl_->inputPortName);
  impl_->inputs.emplace(source, std::move(input));
}

void RtMidiService::disconnectSource(Ref, Ref source) {
  Impl::OpenInput closing;
  std::lock_guard lock(impl_->mutex);
  closing = Impl::extract(impl_->inputs, source);
}

void RtMidiService::send(Ref outputPort, Ref destination, const Bytes& packet) {
  std::lock_guard lock(impl_->mutex);
  if (impl_->disposed || packet.empty()) return;  // RtMidi refuses an empty message
  if (outputPort == 0 || outputPort != impl_->outputPort) throw MidiServiceError("no MIDI output port");
  auto it = impl_->outputs.find(destination);
  if (it == impl_->outputs.end()) {
    const auto* port = impl_->port(destination, EndpointKind::destination);
    if (!port) throw MidiServiceError("no such MIDI destination");
    Impl::OpenOutput output;
    output.out = makeRtMidi<RtMidiOut>(impl_->api, impl_->clientName, *output.log);
    openPortTo(*output.out, *output.log, port->fullName, impl_->outputPortName);
    it = impl_->outputs.emplace(destination, std::move(output)).first;
  }
  auto& output = it->second;
  for (const Bytes& event : events(packet, output.sysexOpen)) {
    // The ALSA backend calls a sysex that goes on in the next chunk incomplete; it is not lost.
    checked(
        *output.log, false, [&] { output.out->sendMessage(event.data(), event.size()); }, "incomplete message");
  }
}

std::vector<Bytes> RtMidiService::events(const Bytes& chunk, bool& sysexOpen) {
  // The data bytes a status byte takes, for those below F0.
  const auto dataCount = [](std::uint8_t status) -> std::size_t {
    switch (status & 0xF0) {
      case 0xC0:
      case 0xD0: return 1;
      default: return 2;
    }
  };
  std::vector<Bytes> out;
  std::size_t k = 0;
  const std::size_t size = chunk.size();
  while (k < size) {
    const std::uint8_t b = chunk[k];
    if (b >= 0xF8) {
      // Real-time: an event of its own, even between two pieces of a system exclusive message.
      out.push_back({b});
      ++k;
      continue;
    }
    if (sysexOpen && b >= 0x80 && b != 0xF7) sysexOpen = false;
    if (sysexOpen || b == 0xF0) {
      std::size_t end = sysexOpen ? k : k + 1;
      sysexOpen = true;
      while (end < size && chunk[end] < 0x80) ++end;
      if (end < size && chunk[end] == 0xF7) {
        ++end;
        sysexOpen = false;
      } else if (end < size && chunk[end] < 0xF8) {
        sysexOpen = false;  // cut off: what follows is a message of its own
      }
      out.emplace_back(chunk.begin() + static_cast<std::ptrdiff_t>(k), chunk.begin() + static_cast<std::ptrdiff_t>(end));
      k = end;
      continue;
    }
    std::size_t end = k + 1;
    if (b < 0x80) {
      // Data without a status byte: passed on as it came, in one event.
      while (end < size && chunk[end] < 0x80) ++end;
    } else {
      std::size_t wanted = 0;
      if (b < 0xF0) {
        wanted = dataCount(b);
      } else if (b == 0xF1 || b == 0xF3) {
        wanted = 1;
      } else if (b == 0xF2) {
        wanted = 2;
      }
      while (wanted > 0 && end < size && chunk[end] < 0x80) {
        ++end;
        --wanted;
      }
    }
    out.emplace_back(chunk.begin() + static_cast<std::ptrdiff_t>(k), chunk.begin() + static_cast<std::ptrdiff_t>(end));
    k = end;
  }
  return out;
}

}  // namespace zv
