// An instrument that answers, for trying fetches by hand: a JACK client with one MIDI in and one
// MIDI out port that answers each request a table names with the .syx files the table gives,
// paced as a MIDI cable paces an instrument's dump, and logs every message it receives and sends
// with its time.
//
//   zorvane-answering-instrument [--name NAME] [--rate BYTES] [--log FILE] TABLE
//
// It joins the server JACK_DEFAULT_SERVER names (the default server without it) as NAME
// ("instrument"), with the ports NAME:in and NAME:out. Each line of TABLE is
//
//   PATTERN = FILE...
//
// a request as hex bytes, "??" for a byte of any value (a device id, a channel, a checksum),
// and the files to answer it with, named from TABLE's folder, their messages sent in order.
// No file after "=" takes the request and answers nothing. The first line that matches a
// request answers it; '#' starts a comment. SIGHUP reads the table again (a table that cannot
// be read keeps the one before), SIGTERM or SIGINT stops: the message on its way is finished,
// nothing more is sent.
//
// The answer leaves at BYTES a second (3125, a MIDI cable's rate), a cycle's share of it in each
// JACK cycle, as one event per message or per part of one; a message is never sent in the same
// event as another, and nothing but the files' whole sysex messages is sent. The log has a line
// per message received, each answer chosen, and each message once its last byte is out:
//
//      1.204 in 8: F0 43 75 00 28 00 00 F7
//      1.204 answer (line 2): voice.syx, 1 message, 139 bytes
//      1.650 out 139: F0 43 75 00 08 …
//
// with seconds since the start. A received message cut short by a status byte is logged as
// "in (cut off)", bytes outside any message as "in (stray)".

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "MessagePattern.h"
#include "ToolMain.h"

// Names of this file stay its own where the tools are compiled together.
namespace AnsweringInstrument {

using MessagePattern::Bytes;
using MessagePattern::hex;

std::atomic<bool> stopAsked{false};
std::atomic<bool> reloadAsked{false};

void onSignal(int number) {
  if (number == SIGHUP) reloadAsked = true;
  else stopAsked = true;
}

// ---- the table ----

struct Answer {
  MessagePattern::Pattern pattern;
  int line = 0;
  std::vector<std::string> files;
  std::vector<Bytes> messages;
  std::size_t bytes = 0;
};

/// The table's entries, or nothing with the reason in `why`.
std::optional<std::vector<Answer>> readTable(const std::filesystem::path& path, std::string& why) {
  std::ifstream in(path);
  if (!in) {
    why = "cannot read " + path.string();
    return std::nullopt;
  }
  std::vector<Answer> out;
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    if (const auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    const auto equals = text.find('=');
    const std::string where = path.filename().string() + ":" + std::to_string(line) + ": ";
    if (equals == std::string::npos) {
      why = where + "no \"=\" between the request and the files";
      return std::nullopt;
    }
    std::string patternWhy;
    auto pattern = MessagePattern::parsePattern(text.substr(0, equals), patternWhy);
    if (!pattern) {
      why = where + patternWhy;
      return std::nullopt;
    }
    Answer answer{std::move(*pattern), line, {}, {}, 0};
    std::istringstream files(text.substr(equals + 1));
    for (std::string name; files >> name;) {
      const std::filesystem::path file = path.parent_path() / name;
      std::ifstream data(file, std::ios::binary);
      if (!data) {
        why = where + "cannot read " + file.string();
        return std::nullopt;
      }
      const Bytes bytes{std::istreambuf_iterator<char>(data), std::istreambuf_iterator<char>()};
      std::size_t skipped = 0;
      const auto messages = MessagePattern::sysexMessages(bytes, skipped);
      if (messages.empty()) {
        why = where + file.string() + " holds no whole sysex message";
        return std::nullopt;
      }
      for (const auto& m : messages) answer.bytes += m.size();
      answer.messages.insert(answer.messages.end(), messages.begin(), messages.end());
      answer.files.push_back(name);
    }
    out.push_back(std::move(answer));
  }
  return out;
}

// ---- what the process callback shares with the main thread ----

struct Shared {
  jack_client_t* client = nullptr;
  jack_port_t* in = nullptr;
  jack_port_t* out = nullptr;
  /// Received events: the time in microseconds, the size, the bytes.
  jack_ringbuffer_t* received = nullptr;
  /// Messages to send: the size, then the bytes, which may come in later than the size.
  jack_ringbuffer_t* sending = nullptr;
  /// What each cycle sent: the time in microseconds, the number of bytes.
  jack_ringbuffer_t* sent = nullptr;
  double bytesPerFrame = 0;
  // The process callback's own state.
  double credit = 0;
  std::uint32_t left = 0;
  std::uint32_t untold = 0;
  // Set by the main thread: start no new message.
  std::atomic<bool> closing{false};
  // Set by the process callback: no message is on its way.
  std::atomic<bool> idle{true};
  std::atomic<std::uint32_t> lostEvents{0};
};

int process(jack_nframes_t frames, void* arg) {
  auto& s = *static_cast<Shared*>(arg);
  const jack_nframes_t cycleStart = jack_last_frame_time(s.client);

  void* inBuffer = jack_port_get_buffer(s.in, frames);
  const std::uint32_t count = jack_midi_get_event_count(inBuffer);
  for (std::uint32_t k = 0; k < count; ++k) {
    jack_midi_event_t event;
    if (jack_midi_event_get(&event, inBuffer, k) != 0) continue;
    const std::uint64_t when = jack_frames_to_time(s.client, cycleStart + event.time);
    const auto size = static_cast<std::uint32_t>(event.size);
    if (jack_ringbuffer_write_space(s.received) < sizeof when + sizeof size + size) {
      s.lostEvents.fetch_add(1);
      continue;
    }
    jack_ringbuffer_write(s.received, reinterpret_cast<const char*>(&when), sizeof when);
    jack_ringbuffer_write(s.received, reinterpret_cast<const char*>(&size), sizeof size);
    jack_ringbuffer_write(s.received, reinterpret_cast<const char*>(event.buffer), size);
  }

  void* outBuffer = jack_port_get_buffer(s.out, frames);
  jack_midi_clear_buffer(outBuffer);
  const double share = s.bytesPerFrame * frames;
  s.credit += share;
  std::uint32_t sentNow = 0;
  jack_nframes_t at = 0;
  while (s.credit >= 1) {
    if (s.left == 0) {
      if (s.closing || jack_ringbuffer_read_space(s.sending) < sizeof s.left) break;
      jack_ringbuffer_read(s.sending, reinterpret_cast<char*>(&s.left), sizeof s.left);
    }
    std::size_t chunk = std::min<std::size_t>(
        {static_cast<std::size_t>(s.credit), s.left, jack_ringbuffer_read_space(s.sending), jack_midi_max_event_size(outBuffer)});
    if (chunk == 0) break;
    // Later parts of the cycle's share go later in the cycle, as a cable would deliver them.
    const auto frame = std::min<jack_nframes_t>(frames - 1, std::max(at, static_cast<jack_nframes_t>(sentNow / s.bytesPerFrame)));
    jack_midi_data_t* room = jack_midi_event_reserve(outBuffer, frame, chunk);
    if (!room) break;
    at = frame;
    jack_ringbuffer_read(s.sending, reinterpret_cast<char*>(room), chunk);
    s.left -= static_cast<std::uint32_t>(chunk);
    s.credit -= static_cast<double>(chunk);
    sentNow += static_cast<std::uint32_t>(chunk);
  }
  // Nothing to send: no credit is saved up for a burst later.
  if (s.left == 0 && jack_ringbuffer_read_space(s.sending) == 0) s.credit = 0;
  s.idle = s.left == 0;
  // Told in a later cycle should the main thread fall behind, so that every byte is told.
  s.untold += sentNow;
  const std::uint64_t when = jack_frames_to_time(s.client, cycleStart);
  if (s.untold > 0 && jack_ringbuffer_write_space(s.sent) >= sizeof when + sizeof s.untold) {
    jack_ringbuffer_write(s.sent, reinterpret_cast<const char*>(&when), sizeof when);
    jack_ringbuffer_write(s.sent, reinterpret_cast<const char*>(&s.untold), sizeof s.untold);
    s.untold = 0;
  }
  return 0;
}

void onShutdown(void*) { stopAsked = true; }

// ---- the main thread ----

class Log {
 public:
  Log(std::FILE* file, std::uint64_t start) : file_(file), start_(start) {}
  void line(std::uint64_t when, const std::string& text) {
    const double seconds = when > start_ ? static_cast<double>(when - start_) / 1e6 : 0.0;
    std::fprintf(file_, "%10.3f %s\n", seconds, text.c_str());
    std::fflush(file_);
  }

 private:
  std::FILE* file_;
  std::uint64_t start_;
};

/// Received bytes cut into whole messages, however the events divide them: a sysex message
/// from F0 to F7, a channel message with its data bytes (running status kept), a real-time
/// byte on its own, wherever it comes.
class Reader {
 public:
  struct Message {
    Bytes bytes;
    const char* note;  // "" for a whole message
  };

  std::vector<Message> feed(const std::uint8_t* data, std::size_t size) {
    std::vector<Message> out;
    for (std::size_t k = 0; k < size; ++k) {
      const std::uint8_t b = data[k];
      if (b >= 0xF8) {
        out.push_back({{b}, ""});
      } else if (b == 0xF7 && sysex_) {
        current_.push_back(b);
        out.push_back({std::move(current_), ""});
        current_.clear();
        sysex_ = false;
      } else if (b >= 0x80) {
        if (!current_.empty()) out.push_back({std::move(current_), " (cut off)"});
        current_.clear();
        sysex_ = b == 0xF0;
        running_ = b < 0xF0 ? b : 0;
        if (b == 0xF7) {
          out.push_back({{b}, " (stray)"});
        } else {
          current_.push_back(b);
          if (!sysex_ && dataCount(b) == 0) {
            out.push_back({std::move(current_), ""});
            current_.clear();
          }
        }
      } else if (sysex_ || !current_.empty()) {
        current_.push_back(b);
        if (!sysex_ && current_.size() == 1 + dataCount(current_[0])) {
          out.push_back({std::move(current_), ""});
          current_.clear();
        }
      } else if (running_) {
        current_ = {running_, b};
        if (current_.size() == 1 + dataCount(running_)) {
          out.push_back({std::move(current_), ""});
          current_.clear();
        }
      } else {
        out.push_back({{b}, " (stray)"});
      }
    }
    return out;
  }

 private:
  static std::size_t dataCount(std::uint8_t status) {
    if (status < 0xF0) return (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
    if (status == 0xF1 || status == 0xF3) return 1;
    if (status == 0xF2) return 2;
    return 0;
  }

  Bytes current_;
  bool sysex_ = false;
  std::uint8_t running_ = 0;
};

struct Options {
  std::string name = "instrument";
  double rate = 3125;
  std::string log;
  std::string table;
};

std::optional<Options> parseOptions(int argc, char** argv) {
  Options o;
  for (int k = 1; k < argc; ++k) {
    const std::string word = argv[k];
    if ((word == "--name" || word == "--rate" || word == "--log") && k + 1 < argc) {
      const std::string value = argv[++k];
      if (word == "--name") o.name = value;
      if (word == "--log") o.log = value;
      if (word == "--rate") {
        o.rate = std::atof(value.c_str());
        if (o.rate < 1) return std::nullopt;
      }
    } else if (o.table.empty() && !word.empty() && word[0] != '-') {
      o.table = word;
    } else {
      return std::nullopt;
    }
  }
  if (o.table.empty()) return std::nullopt;
  return o;
}

int run(int argc, char** argv) {
  const auto options = parseOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: %s [--name NAME] [--rate BYTES] [--log FILE] TABLE\n", argv[0]);
    return 2;
  }
  std::string why;
  auto table = readTable(options->table, why);
  if (!table) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 2;
  }
  std::FILE* logFile = stdout;
  if (!options->log.empty()) {
    logFile = std::fopen(options->log.c_str(), "w");
    if (!logFile) {
      std::fprintf(stderr, "cannot write %s: %s\n", options->log.c_str(), std::strerror(errno));
      return 2;
    }
  }

  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  for (const int number : {SIGTERM, SIGINT, SIGHUP}) sigaction(number, &action, nullptr);

  Shared s;
  jack_status_t status;
  s.client = jack_client_open(options->name.c_str(), JackNoStartServer, &status);
  if (!s.client) {
    std::fprintf(stderr, "cannot join the JACK server (status %#x)\n", static_cast<unsigned>(status));
    return 1;
  }
  s.in = jack_port_register(s.client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
  s.out = jack_port_register(s.client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
  s.received = jack_ringbuffer_create(1 << 20);
  s.sending = jack_ringbuffer_create(1 << 20);
  s.sent = jack_ringbuffer_create(1 << 16);
  s.bytesPerFrame = options->rate / jack_get_sample_rate(s.client);
  if (!s.in || !s.out || !s.received || !s.sending || !s.sent) {
    std::fprintf(stderr, "cannot make the ports\n");
    jack_client_close(s.client);
    return 1;
  }
  jack_set_process_callback(s.client, process, &s);
  jack_on_shutdown(s.client, onShutdown, nullptr);
  if (jack_activate(s.client) != 0) {
    std::fprintf(stderr, "cannot activate the JACK client\n");
    jack_client_close(s.client);
    return 1;
  }

  Log log(logFile, jack_get_time());
  log.line(jack_get_time(), "ready as " + std::string(jack_get_client_name(s.client)) + ": " + std::to_string(table->size()) +
                                " answers, " + std::to_string(static_cast<int>(options->rate)) + " bytes a second");
  Reader reader;
  // Messages not yet handed to the process callback, and the part of the first one handed.
  std::deque<Bytes> waiting;
  std::size_t handed = 0;
  bool sizeHanded = false;
  // Messages handed, with how much of each has gone out.
  struct Going {
    Bytes bytes;
    std::size_t out = 0;
  };
  std::deque<Going> going;
  std::uint32_t lostBefore = 0;

  // What went out, a line for each message once its last byte is out.
  const auto logSent = [&] {
    while (jack_ringbuffer_read_space(s.sent) >= sizeof(std::uint64_t) + sizeof(std::uint32_t)) {
      std::uint64_t when = 0;
      std::uint32_t count = 0;
      jack_ringbuffer_read(s.sent, reinterpret_cast<char*>(&when), sizeof when);
      jack_ringbuffer_read(s.sent, reinterpret_cast<char*>(&count), sizeof count);
      while (count > 0 && !going.empty()) {
        Going& g = going.front();
        const std::size_t part = std::min<std::size_t>(count, g.bytes.size() - g.out);
        g.out += part;
        count -= static_cast<std::uint32_t>(part);
        if (g.out == g.bytes.size()) {
          log.line(when, "out " + std::to_string(g.bytes.size()) + ": " + hex(g.bytes));
          going.pop_front();
        }
      }
    }
  };

  while (!stopAsked) {
    if (reloadAsked.exchange(false)) {
      if (auto again = readTable(options->table, why)) {
        table = std::move(again);
        log.line(jack_get_time(), "table read again: " + std::to_string(table->size()) + " answers");
      } else {
        log.line(jack_get_time(), "table not read again, the old one stays: " + why);
      }
    }

    // What came in, as whole messages, each answered from the table.
    // An event is taken once all of it is in: the callback writes its head before its bytes.
    for (char head[sizeof(std::uint64_t) + sizeof(std::uint32_t)]; jack_ringbuffer_peek(s.received, head, sizeof head) == sizeof head;) {
      std::uint64_t when = 0;
      std::uint32_t size = 0;
      std::memcpy(&when, head, sizeof when);
      std::memcpy(&size, head + sizeof when, sizeof size);
      if (jack_ringbuffer_read_space(s.received) < sizeof head + size) break;
      jack_ringbuffer_read_advance(s.received, sizeof head);
      Bytes event(size);
      jack_ringbuffer_read(s.received, reinterpret_cast<char*>(event.data()), size);
      for (const auto& message : reader.feed(event.data(), event.size())) {
        log.line(when, std::string("in") + message.note + " " + std::to_string(message.bytes.size()) + ": " + hex(message.bytes));
        if (*message.note) continue;
        const auto answer = std::find_if(table->begin(), table->end(), [&](const Answer& a) { return a.pattern.matches(message.bytes); });
        if (answer == table->end()) {
          if (message.bytes[0] == 0xF0) log.line(when, "no answer: no line of the table matches");
          continue;
        }
        if (answer->messages.empty()) {
          log.line(when, "no answer (line " + std::to_string(answer->line) + ")");
          continue;
        }
        std::string files;
        for (const auto& f : answer->files) files += (files.empty() ? "" : " ") + f;
        log.line(when, "answer (line " + std::to_string(answer->line) + "): " + files + ", " + std::to_string(answer->messages.size()) +
                           (answer->messages.size() == 1 ? " message, " : " messages, ") + std::to_string(answer->bytes) + " bytes");
        waiting.insert(waiting.end(), answer->messages.begin(), answer->messages.end());
      }
    }
    if (const auto lost = s.lostEvents.load(); lost != lostBefore) {
      log.line(jack_get_time(), "lost " + std::to_string(lost - lostBefore) + " received events: the log fell behind");
      lostBefore = lost;
    }

    // Handed on as the ring has room: the size first, then the bytes.
    while (!waiting.empty()) {
      Bytes& next = waiting.front();
      if (!sizeHanded) {
        const auto size = static_cast<std::uint32_t>(next.size());
        if (jack_ringbuffer_write_space(s.sending) < sizeof size) break;
        jack_ringbuffer_write(s.sending, reinterpret_cast<const char*>(&size), sizeof size);
        sizeHanded = true;
        going.push_back({next, 0});
      }
      const std::size_t room = jack_ringbuffer_write_space(s.sending);
      const std::size_t part = std::min(room, next.size() - handed);
      if (part == 0) break;
      jack_ringbuffer_write(s.sending, reinterpret_cast<const char*>(next.data() + handed), part);
      handed += part;
      if (handed < next.size()) break;
      waiting.pop_front();
      handed = 0;
      sizeHanded = false;
    }

    logSent();
    ::usleep(2000);
  }

  // The message on its way is finished, for at most a few seconds; nothing else is started.
  s.closing = true;
  for (int k = 0; k < 1500 && !s.idle; ++k) ::usleep(2000);
  jack_deactivate(s.client);
  logSent();
  // The first one waiting, once its size is handed, is counted among those going.
  std::size_t unsent = waiting.size() - (sizeHanded ? 1 : 0);
  for (const auto& g : going) unsent += g.out == 0 ? 1 : 0;
  if (!going.empty() && going.front().out > 0) {
    log.line(jack_get_time(), "stopped in the middle of a message: " + std::to_string(going.front().out) + " of " +
                                  std::to_string(going.front().bytes.size()) + " bytes out");
  }
  log.line(jack_get_time(), "stopped" + (unsent ? ", " + std::to_string(unsent) + " messages not sent" : std::string()));
  jack_client_close(s.client);
  jack_ringbuffer_free(s.received);
  jack_ringbuffer_free(s.sending);
  jack_ringbuffer_free(s.sent);
  if (logFile != stdout) std::fclose(logFile);
  return 0;
}

}  // namespace AnsweringInstrument

int ZV_TOOL_MAIN(int argc, char** argv) { return AnsweringInstrument::run(argc, argv); }
