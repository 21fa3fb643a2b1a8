// Every fetch of every offered model, run as the program runs it: a module on the fake MIDI
// system and virtual time, a fake instrument at the other end. Asked for a window's data, the
// instrument answers either with that data as it frames it, and the window then holds it, or
// with other data of the same module (what an instrument in another mode, or a sibling model,
// would send), and the fetch then ends within its time with a message in the transfer sheet
// that says what came, the window keeping what it had. A bank's fetch is answered a third way,
// every slot with what the instrument holds in its first, each dump of the kind and size asked
// for but naming the first slot: that fetch too ends so. In no case does the sheet count past
// its total, and it counts the window's own data up to its total. Banks whose dumps name no
// slot are listed, since nothing tells their slots' answers apart. One case per library.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/MidiCommViewController.h"
#include "ZVCore/UI/ZVLabel.h"
#include "Zorvane/ModuleProviders.h"

namespace FetchConformanceTests {

using namespace zv;
using namespace std::chrono_literals;
using RxMidi::Command;
using RxMidi::FetchCommand;
using RxMidi::FetchIntent;
using RxMidi::Status;

namespace {

/// A path of a model whose fetch breaks the row today, and why.
struct KnownFetchFault {
  std::string_view model;
  std::string_view path;
  std::string_view reason;
};

const std::vector<KnownFetchFault>& knownFetchFaults() {
  static const std::vector<KnownFetchFault> list{
#include "Zorvane/FetchConformanceKnownFaults.inc"
  };
  return list;
}

struct Model {
  std::string name;
  std::shared_ptr<const BasicModuleTruss> truss;
  std::string library;
};

std::vector<Model> modelsOf(const std::string& library) {
  std::vector<Model> out;
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (entry.accessor && entry.library == library) out.push_back({std::string(entry.model), entry.accessor(), std::string(entry.library)});
  }
  return out;
}

std::string hexOf(const Bytes& bytes, std::size_t most) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (std::size_t k = 0; k < bytes.size() && k < most; ++k) {
    if (k) out += ' ';
    out += digits[bytes[k] >> 4];
    out += digits[bytes[k] & 0x0F];
  }
  return out;
}

std::vector<Bytes> messagesOf(const Bytes& file) {
  std::vector<Bytes> out;
  for (const auto& message : SysexParser::midiMessages(file)) out.push_back(message.bytes());
  return out;
}

bool isSysexFile(const Bytes& file) { return !file.empty() && file.front() == 0xF0; }

/// One request of a fetch as it goes out, with what it awaits; plain sends get no answer.
struct Request {
  Bytes message;
  std::optional<FetchIntent> intent;
};

/// The requests of each part of a fetch, in the order they go out (one part for a `nufetch`).
std::vector<std::pair<SynthPath, std::vector<Request>>> requestsOf(const Command& command) {
  std::vector<std::pair<SynthPath, std::vector<Request>>> out;
  const auto add = [&](const SynthPath& part, const std::vector<FetchCommand>& steps) {
    auto& list = out.emplace_back(part, std::vector<Request>{}).second;
    for (const auto& step : steps) {
      if (const auto* r = std::get_if<FetchCommand::RequestMsg>(&step.kind)) list.push_back({r->message.bytes(), r->intent});
    }
  };
  if (const auto* n = std::get_if<Command::Nufetch>(&command.kind)) add(n->path, n->steps.items());
  if (const auto* c = std::get_if<Command::CompositeFetch>(&command.kind)) {
    for (const auto& [part, steps] : c->parts) add(part, steps);
  }
  return out;
}

/// What the instrument sends back for one request.
struct Reply {
  Bytes request;
  std::vector<Bytes> messages;
};

/// Where the command byte (11) of a request by address and size stands: F0 41, a device number,
/// the model's bytes, 11, the address and the size in as many digits, a checksum, F7.
std::optional<std::size_t> addressRequestCommand(const Bytes& request) {
  if (request.size() < 8 || request[0] != 0xF0 || request[1] != 0x41 || request.back() != 0xF7) return std::nullopt;
  for (std::size_t at = 3; at + 4 < request.size(); ++at) {
    const std::size_t rest = request.size() - at - 3;  // command, checksum, F7
    if (request[at] == 0x11 && rest % 2 == 0 && rest >= 6 && rest <= 8) return at;
  }
  return std::nullopt;
}

/// `messages` cut into the answers of `requests`: each request takes a run of messages not yet
/// sent that is what it awaits (as many bytes as it names, or what its test takes), the first
/// such run after the last one taken, else the first from the start (a pattern whose parts are
/// asked for in another order than its file keeps them); a message that repeats the request
/// but for its command byte first of all, then the dump at the address a request names. An
/// instrument asked by address that holds less than a
/// request awaits sends what it holds there. A message no request takes is one the
/// program writes and the instrument does not send in reply (a bank select before a bank, say).
/// The last request gets all that is left when nothing answers it as it awaits: the instrument
/// sends what it holds. Absent, with the reason, when an earlier request finds no such run.
std::optional<std::vector<Reply>> sliced(const std::vector<Request>& requests, const std::vector<Bytes>& messages, std::string& why) {
  std::vector<Reply> out;
  // Bytes, not bits: a bit vector is slow to index in an unoptimised build.
  std::vector<std::uint8_t> sent(messages.size(), 0);
  // The messages of each size, in order: a reply that repeats a request is at most four bytes
  // longer than it, and a file of thousands of messages is not gone through for every request.
  std::map<std::size_t, std::vector<std::size_t>> bySize;
  for (std::size_t k = 0; k < messages.size(); ++k) bySize[messages[k].size()].push_back(k);
  std::size_t next = 0;
  for (const auto& request : requests) {
    // The end of the run of unsent messages from `first` that answers the request, if any.
    const auto* dynamic = request.intent ? std::get_if<FetchIntent::Dynamic>(&request.intent->kind) : nullptr;
    const auto runFrom = [&](std::size_t first) -> std::optional<std::size_t> {
      Bytes awaited;
      std::size_t size = 0;
      for (std::size_t k = first; k < messages.size() && !sent[k]; ++k) {
        size += messages[k].size();
        if (!request.intent) return k + 1;
        if (dynamic) {
          awaited.insert(awaited.end(), messages[k].begin(), messages[k].end());
          if (dynamic->isComplete && dynamic->isComplete(awaited)) return k + 1;
          continue;
        }
        const auto count = static_cast<std::size_t>(std::max(0, request.intent->count()));
        // A reply of at least some size is all the instrument has, the rest of its dump too.
        if (!request.intent->isExact() && size >= count && (&request != &requests.back() || k + 1 == messages.size())) return k + 1;
        if (size == count && request.intent->isExact()) return k + 1;
        if (size > count) return std::nullopt;
      }
      return std::nullopt;
    };
    // A short reply that repeats the whole request but its command byte, and adds a value,
    // answers it before any other (a setting asked for by its number).
    const auto repeats = [&](const Bytes& m) {
      const Bytes& r = request.message;
      if (m.size() < r.size() || m.size() > r.size() + 4 || r.size() < 4) return false;
      int differ = 0;
      for (std::size_t b = 0; b + 1 < r.size() && differ < 2; ++b) differ += m[b] != r[b];
      return differ == 1;
    };
    // An instrument asked for the dump at an address (F0 43 2n, the model byte, three address
    // bytes, F7) sends the dump it keeps there (F0 43 0n, the model byte, two count bytes, the
    // same address), whatever order its file writes its dumps in.
    const Bytes& r = request.message;
    const bool byAddress = r.size() == 8 && r[0] == 0xF0 && r[1] == 0x43 && (r[2] & 0xF0) == 0x20 && r[7] == 0xF7;
    const auto atAddress = [&](const Bytes& m) {
      return m.size() > 11 && m[0] == 0xF0 && m[1] == 0x43 && (m[2] & 0xF0) == 0x00 && m[3] == r[3] &&
             std::equal(r.begin() + 4, r.begin() + 7, m.begin() + 6);
    };
    std::optional<std::pair<std::size_t, std::size_t>> run;
    if (r.size() >= 4) {
      std::vector<std::size_t> sized;
      for (auto at = bySize.lower_bound(r.size()); at != bySize.end() && at->first <= r.size() + 4; ++at) {
        sized.insert(sized.end(), at->second.begin(), at->second.end());
      }
      std::sort(sized.begin(), sized.end());
      for (std::size_t n = 0; n < sized.size() && !run; ++n) {
        const std::size_t k = sized[n];
        if (sent[k] || !repeats(messages[k])) continue;
        if (const auto end = runFrom(k)) run = std::make_pair(k, *end);
      }
    }
    for (std::size_t k = 0; byAddress && k < messages.size() && !run; ++k) {
      if (sent[k] || !atAddress(messages[k])) continue;
      if (const auto end = runFrom(k)) run = std::make_pair(k, *end);
    }
    for (std::size_t tried = 0; tried < messages.size() && !run; ++tried) {
      const std::size_t first = (next + tried) % messages.size();
      if (sent[first]) continue;
      if (const auto end = runFrom(first)) run = std::make_pair(first, *end);
    }
    if (const auto command = addressRequestCommand(request.message); !run && command) {
      // An instrument asked by address sends what it holds there, however much the request
      // awaits: the data sets whose address lies in the range asked for.
      const std::size_t digits = (request.message.size() - *command - 3) / 2;
      const auto number = [&](const Bytes& m, std::size_t at) {
        std::uint64_t out = 0;
        for (std::size_t k = 0; k < digits; ++k) out = out * 128 + m[at + k];
        return out;
      };
      const std::uint64_t from = number(request.message, *command + 1);
      const std::uint64_t to = from + number(request.message, *command + 1 + digits);
      const auto there = [&](std::size_t k) {
        const Bytes& m = messages[k];
        if (sent[k] || m.size() < *command + digits + 3 || m[*command] != 0x12) return false;
        const std::uint64_t address = number(m, *command + 1);
        return address >= from && address < to;
      };
      std::size_t first = 0;
      while (first < messages.size() && !there(first)) ++first;
      std::size_t end = first;
      while (end < messages.size() && there(end)) ++end;
      if (end > first) run = std::make_pair(first, end);
    }
    if (!run && &request == &requests.back()) {
      // The instrument sends all it holds for the last request, even if that is not what
      // the request awaits.
      Reply rest{request.message, {}};
      for (std::size_t k = 0; k < messages.size(); ++k) {
        if (!sent[k]) rest.messages.push_back(messages[k]);
      }
      if (rest.messages.empty()) break;
      out.push_back(std::move(rest));
      return out;
    }
    if (!run) {
      why = "no messages answer request " + std::to_string(out.size() + 1) + " of " + std::to_string(requests.size()) + " (" +
            (request.intent ? std::to_string(request.intent->count()) + " bytes" : std::string("one message")) + ")";
      return std::nullopt;
    }
    Reply reply{request.message, {}};
    for (std::size_t k = run->first; k < run->second; ++k) {
      reply.messages.push_back(messages[k]);
      sent[k] = 1;
    }
    out.push_back(std::move(reply));
    next = run->second;
  }
  if (out.size() != requests.size()) {
    why = "its data runs out at request " + std::to_string(out.size() + 1) + " of " + std::to_string(requests.size());
    return std::nullopt;
  }
  return out;
}

/// The instrument's own framing of data the program writes in its own, where they differ.
/// The JD-Xi sends a synth tone without the program's 145-byte block at `02 00`, whose
/// parameters are none: a SuperNATURAL tone as five data sets (the two digital parts at 19 01
/// and 19 21, the user banks at 60-63 pp), an analog tone as its common block alone (the
/// analog part at 19 42, the user banks at 70-71 pp); and a program without the vocal effect
/// switch the program sends once more after the common block. A CZ answers a
/// request for a voice without its location byte. A D-50 ends its bank dump with the reverb
/// data of the whole bank, which the initial bank does not hold. A Bass Station II
/// overlay bank is fetched key by key: the select and end messages around each overlay of its
/// file are the answer to none of the requests. A Bass Station II voice bank and a Circuit bank
/// are fetched as the current sound after a program change: each slot comes as the edit
/// buffer's dump, not as the dump to its memory location the bank's file holds. An SY77 or
/// TG77 writes its system block with 2n after the maker's id, where the program writes 0n; a
/// TG77 asked for a multi of its bank sends its common dump and its Multi Extra dump together,
/// where the bank's file holds all the commons first.
std::vector<Bytes> instrumentFraming(const std::string& model, const SysexTruss& truss, std::vector<Bytes> messages) {
  if (model == "JDXi") {
    // F0 41 dev 00 00 00 0E 12, four address bytes, the data, checksum, F7.
    const auto isDataSet = [](const Bytes& m) { return m.size() > 14 && m[1] == 0x41 && m[7] == 0x12; };
    const auto address = [](const Bytes& m) { return ((m[8] * 128u + m[9]) * 128u + m[10]) * 128u + m[11]; };
    std::vector<Bytes> own;
    for (auto& m : messages) {
      if (isDataSet(m) && m.size() == 14 + 145 && m[10] == 0x02 && m[11] == 0x00 &&
          ((m[8] == 0x19 && (m[9] == 0x01 || m[9] == 0x21 || m[9] == 0x42)) || (m[8] >= 0x60 && m[8] <= 0x63) || m[8] == 0x70 ||
           m[8] == 0x71)) {
        continue;
      }
      // One byte again that the data set before it already set.
      if (isDataSet(m) && m.size() == 15 && !own.empty() && isDataSet(own.back()) && address(m) >= address(own.back()) &&
          address(m) < address(own.back()) + (own.back().size() - 14)) {
        continue;
      }
      own.push_back(std::move(m));
    }
    messages = std::move(own);
  }
  if ((model == "D50" || model == "D550" || model == "D05") && dynamic_cast<const BankTruss*>(&truss) && !messages.empty()) {
    // F0 41 dev 14 12, the address 03 60 00, 156 bytes of reverb data (here all 0), checksum, F7.
    Bytes reverb{0xF0, 0x41, messages.front()[2], 0x14, 0x12, 0x03, 0x60, 0x00};
    reverb.resize(reverb.size() + 156, 0x00);
    reverb.push_back(static_cast<std::uint8_t>((128 - (0x03 + 0x60) % 128) % 128));
    reverb.push_back(0xF7);
    messages.push_back(std::move(reverb));
  }
  if (model == "SY77" || model == "TG77") {
    for (auto& m : messages) {
      if (m.size() == 98 && m[1] == 0x43 && m[3] == 0x7A && std::string(m.begin() + 6, m.begin() + 16) == "LM  8101SY") m[2] |= 0x20;
    }
  }
  const auto classified = [](const Bytes& m, std::string_view header) {
    return m.size() > 16 && m[1] == 0x43 && m[3] == 0x7A && std::string_view(reinterpret_cast<const char*>(m.data()) + 6, 10) == header;
  };
  if (model == "TG77" && dynamic_cast<const BankTruss*>(&truss) && messages.size() % 2 == 0 &&
      std::all_of(messages.begin(), messages.begin() + static_cast<std::ptrdiff_t>(messages.size() / 2),
                  [&](const Bytes& m) { return classified(m, "LM  8101MU"); })) {
    std::vector<Bytes> together;
    const std::size_t half = messages.size() / 2;
    for (std::size_t k = 0; k < half; ++k) {
      together.push_back(std::move(messages[k]));
      together.push_back(std::move(messages[half + k]));
    }
    messages = std::move(together);
  }
  if (model.rfind("CZ", 0) == 0) {
    // F0 44 00 00 7n 20 (21 on the CZ-1), the location, the body, F7: the reply to a request
    // has no location.
    for (auto& m : messages) {
      if (m.size() > 7 && m[1] == 0x44 && (m[5] == 0x20 || m[5] == 0x21)) m.erase(m.begin() + 6);
    }
  }
  if (model == "BassStationII" && truss.displayId() == "Voice.bank") {
    // F0 00 20 29 00 33 00, the kind (01 a memory location, 00 the current voice), the location.
    for (auto& m : messages) {
      if (m.size() > 9 && m[7] == 0x01) m[7] = m[8] = 0x00;
    }
  }
  if (model == "Circuit" && truss.displayId() == "Synth.bank") {
    // F0 00 20 29 01 60, the command (01 a memory location, 00 a synth part), the location.
    for (auto& m : messages) {
      if (m.size() > 8 && m[6] == 0x01) m[6] = m[7] = 0x00;
    }
  }
  if (model == "BassStationII" && truss.displayId().find("Overlay") != std::string::npos && dynamic_cast<const BankTruss*>(&truss)) {
    // F0 00 20 29 00 33 00, then the command: 50 n selects an overlay, 4A ends it.
    std::erase_if(messages, [](const Bytes& m) { return (m.size() == 10 && m[7] == 0x50) || (m.size() == 9 && m[7] == 0x4A); });
  }
  return messages;
}

/// An instrument asked by address: a request (RQ1, command 11) names an address and a size in
/// as many seven-bit digits, the answer is a data set (DT1, 12) of what lies there. Its memory
/// is laid out as its own file writes it, and a request gets all it asks for in one data set,
/// however the file cuts the same bytes (a part of a performance that the file writes with the
/// others).
class AddressMemory {
 public:
  /// Absent unless the request is one of an address and a size.
  static std::optional<AddressMemory> forRequest(const Bytes& request) {
    const auto at = addressRequestCommand(request);
    if (!at) return std::nullopt;
    return AddressMemory(Bytes(request.begin(), request.begin() + static_cast<std::ptrdiff_t>(*at)), (request.size() - *at - 3) / 2);
  }

  bool fits(const Bytes& request) const {
    return request.size() == head_.size() + 3 + 2 * digits_ && std::equal(head_.begin(), head_.end(), request.begin()) &&
           request[head_.size()] == 0x11;
  }

  /// Takes in the data sets of a file.
  void store(const std::vector<Bytes>& messages) {
    for (const auto& m : messages) {
      const std::size_t start = head_.size() + 1 + digits_;
      if (m.size() < start + 2 || m[head_.size()] != 0x12 || !std::equal(head_.begin() + 2, head_.end(), m.begin() + 2)) continue;
      std::uint64_t address = number(m, head_.size() + 1);
      for (std::size_t k = start; k + 2 < m.size(); ++k) bytes_[address++] = m[k];
    }
  }

  /// The first address the memory holds, and the one a request asks for.
  std::optional<std::uint64_t> lowest() const { return bytes_.empty() ? std::nullopt : std::optional(bytes_.begin()->first); }
  std::uint64_t addressOf(const Bytes& request) const { return number(request, head_.size() + 1); }
  /// The same bytes from another address on: a bank's file written where its first bank lies.
  void moveTo(std::uint64_t first) {
    const auto from = lowest();
    if (!from) return;
    std::map<std::uint64_t, std::uint8_t> moved;
    for (const auto& [address, byte] : bytes_) moved.emplace(address - *from + first, byte);
    bytes_ = std::move(moved);
  }

  /// The data set that answers a request, if all it asks for is there.
  std::optional<Bytes> answer(const Bytes& request) const {
    if (!fits(request)) return std::nullopt;
    const std::uint64_t address = number(request, head_.size() + 1);
    const std::uint64_t size = number(request, head_.size() + 1 + digits_);
    Bytes out(head_);
    out.push_back(0x12);
    out.insert(out.end(), request.begin() + static_cast<std::ptrdiff_t>(head_.size() + 1),
               request.begin() + static_cast<std::ptrdiff_t>(head_.size() + 1 + digits_));
    for (std::uint64_t k = 0; k < size; ++k) {
      const auto found = bytes_.find(address + k);
      if (found == bytes_.end()) return std::nullopt;
      out.push_back(found->second);
    }
    int sum = 0;
    for (std::size_t k = head_.size() + 1; k < out.size(); ++k) sum += out[k];
    out.push_back(static_cast<std::uint8_t>((128 - sum % 128) % 128));
    out.push_back(0xF7);
    return out;
  }

 private:
  AddressMemory(Bytes head, std::size_t digits) : head_(std::move(head)), digits_(digits) {}
  std::uint64_t number(const Bytes& m, std::size_t at) const {
    std::uint64_t out = 0;
    for (std::size_t k = 0; k < digits_; ++k) out = out * 128 + m[at + k];
    return out;
  }

  Bytes head_;
  std::size_t digits_;
  std::map<std::uint64_t, std::uint8_t> bytes_;
};

/// The answers of an instrument asked by address that holds `messages`, or absent.
std::optional<std::vector<Reply>> addressReplies(const std::vector<Request>& requests, const std::vector<Bytes>& messages) {
  if (requests.empty()) return std::nullopt;
  auto memory = AddressMemory::forRequest(requests.front().message);
  if (!memory) return std::nullopt;
  memory->store(messages);
  // A bank other than the first is written where the first lies; the instrument keeps it in
  // its own place.
  if (!memory->answer(requests.front().message) && memory->lowest()) memory->moveTo(memory->addressOf(requests.front().message));
  std::vector<Reply> out;
  for (const auto& request : requests) {
    auto answer = memory->answer(request.message);
    if (!answer) return std::nullopt;
    out.push_back({request.message, {std::move(*answer)}});
  }
  return out;
}

/// What the window holds of a file fetched whole: the object the fetch makes of it, its names as
/// the data holds them (a blank one too).
SysexBodyData fetchedBody(const std::shared_ptr<const SysexTruss>& truss, const Bytes& file) {
  auto object = createZevudedov(truss, file);
  if (!object) return truss->parseAnyBodyData(file);
  return object->anyBodyData();
}

/// A part's data sets moved to where a request by address asks for them: a part's own file
/// writes it where its truss starts (the first of two digital parts), the instrument keeps it in
/// the part's own place. Other messages are as they were.
std::vector<Bytes> relocated(std::vector<Bytes> messages, const Bytes& request) {
  const auto command = addressRequestCommand(request);
  if (!command) return messages;
  const std::size_t digits = (request.size() - *command - 3) / 2;
  const auto number = [&](const Bytes& m) {
    std::uint64_t out = 0;
    for (std::size_t k = 0; k < digits; ++k) out = out * 128 + m[*command + 1 + k];
    return out;
  };
  const auto isDataSet = [&](const Bytes& m) { return m.size() >= *command + digits + 3 && m[*command] == 0x12; };
  std::optional<std::uint64_t> lowest;
  for (const auto& m : messages) {
    if (isDataSet(m)) lowest = std::min(lowest.value_or(number(m)), number(m));
  }
  if (!lowest) return messages;
  const std::uint64_t first = number(request);
  for (auto& m : messages) {
    if (!isDataSet(m)) continue;
    std::uint64_t address = number(m) - *lowest + first;
    for (std::size_t k = digits; k-- > 0;) {
      m[*command + 1 + k] = static_cast<std::uint8_t>(address % 128);
      address /= 128;
    }
    int sum = 0;
    for (std::size_t k = *command + 1; k + 2 < m.size(); ++k) sum += m[k];
    m[m.size() - 2] = static_cast<std::uint8_t>((128 - sum % 128) % 128);
  }
  return messages;
}

/// The answers of a fetch by an instrument that holds `truss`'s initial data: each request gets
/// its part. A bank whose file does not come apart by its requests is asked for slot by slot,
/// and each slot comes as the bank's patch truss writes it. A multi-part object answers each
/// part's requests from that part's own data.
/// What the window should hold once a fetch is stored, by path (each part of a multi-part
/// object), with the truss that reads it.
using Expected = std::map<SynthPath, std::pair<SysexBodyData, std::shared_ptr<const SysexTruss>>>;

std::optional<std::vector<Reply>> ownReplies(const std::string& model, const SynthPath& path,
                                             const std::shared_ptr<const SysexTruss>& truss, const Command& command, Expected& held,
                                             std::string& why, const std::optional<SysexBodyData>& data) {
  const auto requests = requestsOf(command);
  std::vector<Reply> out;
  if (const auto* multi = dynamic_cast<const MultiSysexTruss*>(truss.get())) {
    SysexBodyData body = data.value_or(multi->initSysexBodyData());
    auto trusses = multi->trussMap(body);
    const auto* fullRef = dynamic_cast<const FullRefTruss*>(multi);
    if (!trusses && fullRef && fullRef->refTruss) {
      // A full reference that starts empty: its reference part's initial data tells the
      // parts, and each holds its own initial data.
      SysexBodyData::MultiSysex made{{fullRef->refPath, fullRef->refTruss->initSysexBodyData()}};
      trusses = fullRef->trussMapFn(made.at(fullRef->refPath));
      for (const auto& [path, part] : trusses.value_or(FullRefTruss::AnyTrussMap{})) {
        if (part && !made.count(path)) made.emplace(path, part->initSysexBodyData());
      }
      body = SysexBodyData::multiSysex(std::move(made));
    }
    const auto* parts = body.get<SysexBodyData::MultiSysex>();
    if (!parts || !trusses) {
      why = "its initial data tells no parts";
      return std::nullopt;
    }
    // The object's own file, where its parts come in the order they are asked for: the parts
    // as the object frames them (a part of a multi is a dump to that part).
    const Bytes file = multi->fileData(body);
    std::vector<Request> all;
    for (const auto& [part, partRequests] : requests) all.insert(all.end(), partRequests.begin(), partRequests.end());
    std::string wholeWhy;
    if (auto replies = sliced(all, instrumentFraming(model, *multi, messagesOf(file)), wholeWhy)) {
      const SysexBodyData back = multi->parseAnyBodyData(file);
      if (const auto* backParts = back.get<SysexBodyData::MultiSysex>()) {
        for (const auto& [part, body] : *backParts) {
          const auto found = std::find_if(trusses->begin(), trusses->end(), [&](const auto& entry) { return entry.first == part; });
          held.emplace(part, std::make_pair(body, found == trusses->end() ? nullptr : found->second));
        }
      }
      return replies;
    }
    for (const auto& [part, partRequests] : requests) {
      const auto truss = std::find_if(trusses->begin(), trusses->end(), [&](const auto& entry) { return entry.first == part; });
      const auto data = parts->find(part);
      if (truss == trusses->end() || data == parts->end()) {
        if (partRequests.empty()) continue;
        why = "its initial data holds no part " + part.stringPath();
        return std::nullopt;
      }
      auto messages = instrumentFraming(model, *truss->second, messagesOf(truss->second->fileData(data->second)));
      if (!partRequests.empty()) messages = relocated(std::move(messages), partRequests.front().message);
      std::string partWhy;
      auto replies = sliced(partRequests, messages, partWhy);
      if (!replies) {
        why = "part " + part.stringPath() + ": " + partWhy;
        return std::nullopt;
      }
      out.insert(out.end(), replies->begin(), replies->end());
      held.emplace(part, std::make_pair(truss->second->parseAnyBodyData(truss->second->fileData(data->second)), truss->second));
    }
    return out;
  }
  const SysexBodyData body = data.value_or(truss->initSysexBodyData());
  const Bytes file = truss->fileData(body);
  held.emplace(path, std::make_pair(fetchedBody(truss, file), truss));
  const std::vector<Request>& list = requests.front().second;
  if (auto replies = sliced(list, instrumentFraming(model, *truss, messagesOf(file)), why)) return replies;
  const auto* bank = dynamic_cast<const BankTruss*>(truss.get());
  const auto patchTruss = bank ? bank->anyPatchTruss() : nullptr;
  const auto* slots = body.get<SysexBodyData::Bank>();
  if (!patchTruss || !slots || static_cast<int>(list.size()) != bank->patchCount()) return std::nullopt;
  std::vector<Bytes> messages;
  for (int k = 0; k < bank->patchCount(); ++k) {
    for (auto& m : instrumentFraming(model, *patchTruss, messagesOf(patchTruss->fileData((*slots)[static_cast<std::size_t>(k)])))) {
      messages.push_back(std::move(m));
    }
  }
  std::string slotWhy;
  auto replies = sliced(list, messages, slotWhy);
  if (!replies) why += "; slot by slot " + slotWhy;
  return replies;
}

/// The answers of `ownReplies`, or of an instrument asked by address that holds the same data.
std::optional<std::vector<Reply>> instrumentReplies(const std::string& model, const SynthPath& path,
                                                    const std::shared_ptr<const SysexTruss>& truss, const Command& command, Expected& held,
                                                    std::string& why, const std::optional<SysexBodyData>& data = std::nullopt) {
  if (auto replies = ownReplies(model, path, truss, command, held, why, data)) return replies;
  std::vector<Request> all;
  for (const auto& [part, requests] : requestsOf(command)) all.insert(all.end(), requests.begin(), requests.end());
  auto replies = addressReplies(all,
                                instrumentFraming(model, *truss, messagesOf(truss->fileData(data.value_or(truss->initSysexBodyData())))));
  if (replies) why.clear();
  return replies;
}

/// Every request answered with the same messages.
std::vector<Reply> sameReplies(const Command& command, const std::vector<Bytes>& messages) {
  std::vector<Reply> out;
  for (const auto& [part, requests] : requestsOf(command)) {
    for (const auto& request : requests) out.push_back({request.message, messages});
  }
  return out;
}

/// Whether a truss takes a file, or the first messages of it (a bank of patch dumps, where
/// each dump is also the patch's own data).
bool takesSome(const SysexTruss& truss, const Bytes& file) {
  if (truss.isValidFileData(file)) return true;
  Bytes prefix;
  for (const auto& message : messagesOf(file)) {
    prefix.insert(prefix.end(), message.begin(), message.end());
    if (prefix.size() > 2 * static_cast<std::size_t>(std::max(truss.fileDataCount(), 1))) return false;
    if (truss.isValidFileData(prefix)) return true;
  }
  return false;
}

/// A truss of the module whose data may answer another window's fetch: its initial file.
struct Candidate {
  std::shared_ptr<const SysexTruss> truss;
  Bytes file;
};

/// Every truss of the module but the multi-part ones, once each, smallest file first.
std::vector<Candidate> candidatesOf(const BasicEditorTruss& editor) {
  std::vector<Candidate> out;
  std::set<std::string> seen;
  for (const auto& [path, truss] : editor.core().trussMap()) {
    if (!truss || dynamic_cast<const MultiSysexTruss*>(truss.get()) || !seen.insert(truss->displayId()).second) continue;
    Bytes file = truss->fileData(truss->initSysexBodyData());
    if (isSysexFile(file)) out.push_back({truss, std::move(file)});
  }
  std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.file.size() < b.file.size(); });
  return out;
}

/// Another truss of the module whose data the path's truss must not take: not its own, not a
/// patch of its bank or a part of it; the smallest such file, as an instrument in another mode
/// would answer with its current patch.
const Candidate* otherTruss(const std::vector<Candidate>& candidates, const SysexTruss& truss, std::size_t requests) {
  std::set<std::string> related{truss.displayId()};
  if (const auto* bank = dynamic_cast<const BankTruss*>(&truss); bank && bank->anyPatchTruss()) {
    related.insert(bank->anyPatchTruss()->displayId());
  }
  if (const auto* multi = dynamic_cast<const MultiSysexTruss*>(&truss)) {
    if (const auto parts = multi->trussMap(multi->initSysexBodyData())) {
      for (const auto& [path, part] : *parts) {
        if (part) related.insert(part->displayId());
      }
    }
  }
  for (const auto& candidate : candidates) {
    if (related.count(candidate.truss->displayId()) || takesSome(truss, candidate.file)) continue;
    // A whole made of one such part for each request (a bank of pans, asked for pan by pan) is
    // the path's own data.
    Bytes repeated;
    for (std::size_t k = 0; k < requests && repeated.size() < (std::size_t{1} << 22); ++k) {
      repeated.insert(repeated.end(), candidate.file.begin(), candidate.file.end());
    }
    if (requests > 1 && truss.isValidFileData(repeated)) continue;
    return &candidate;
  }
  return nullptr;
}

/// The longest a fetch may take by the runner's rule: each reply may keep silent for the
/// runner's patience and then take the time its bytes need at MIDI speed; after the last
/// request the runner waits as long again for what is late.
Duration timeLimit(const Command& command) {
  double seconds = 1;
  const auto patience = std::chrono::duration<double>(RxMidiCommunicator::replyPatience).count();
  const auto add = [&](const std::vector<FetchCommand>& steps) {
    for (const auto& step : steps) {
      if (const auto* w = std::get_if<FetchCommand::Wait>(&step.kind)) seconds += w->seconds;
      if (const auto* r = std::get_if<FetchCommand::RequestMsg>(&step.kind)) {
        seconds += patience +
                   static_cast<double>(r->message.count() + (r->intent ? r->intent->count() : 0)) / RxMidiCommunicator::midiBytesPerSecond;
      }
    }
  };
  if (const auto* n = std::get_if<Command::Nufetch>(&command.kind)) add(n->steps.items());
  if (const auto* c = std::get_if<Command::CompositeFetch>(&command.kind)) {
    for (const auto& [part, steps] : c->parts) add(steps);
  }
  if (command.asksNothing()) seconds += std::chrono::duration<double>(RxMidiCommunicator::manualDumpPatience).count();
  return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds + patience));
}

/// A running model whose instrument answers the requests of the fetch in progress.
struct FetchRun : OmberlyFixtures::ModuleRun {
  std::vector<Reply> replies;
  std::size_t nextReply = 0;
  std::vector<Status> statuses;
  /// Whether the fetch in progress has ended, one way or another.
  bool ended = false;
  DisposeBag bag;
  /// The fetched path's window, one for each fetch, showing its transfer sheet as the musician
  /// sees it: the window they work in.
  std::unique_ptr<EditorShellController> window;
  /// What its sheet read last while it was shown.
  std::string lastSeen;
  /// What the sheet showed once the fetch had ended and settled, or had run out of time.
  std::string shown;

  explicit FetchRun(std::shared_ptr<const BasicModuleTruss> truss)
      : OmberlyFixtures::ModuleRun(std::move(truss), "3F6A2D1E-8B4C-4E7A-9D05-6C2B1A0E7F38", 62) {
    instrument = [this](const Bytes& message) -> std::vector<Bytes> {
      if (nextReply >= replies.size() || replies[nextReply].request != message) return {};
      return replies[nextReply++].messages;
    };
    editor().status().subscribe([this](const Status& s) { record(s); }).disposed(bag);
  }
  ~FetchRun() { bag.dispose(); }

  /// A dump the musician starts on the instrument: nothing asks for it.
  void startManualDumps() {
    while (nextReply < replies.size() && RxMidi::isEmptySysex(MidiMessage::sysex(replies[nextReply].request))) {
      for (const auto& m : replies[nextReply].messages) (void)fake.receive(synthOut, m);
      ++nextReply;
    }
  }

  /// Lets time pass until the fetch has ended and what it brought has settled, or `limit` has
  /// passed; answers what the instrument is asked on the way. Whether it ended.
  bool runFetch(const SynthPath& path, std::vector<Reply> answers, Duration limit, Duration settle, Duration& took) {
    replies = std::move(answers);
    nextReply = 0;
    statuses.clear();
    ended = false;
    window = std::make_unique<EditorShellController>(main);
    window->setIsKeyWindow([] { return true; });
    window->view();
    window->set(module, path);
    lastSeen.clear();
    const Duration start = clock.elapsed();
    editor().fetch(path);
    std::optional<Duration> endedAt;
    // Short steps while the instrument is asked, longer ones while it is quiet.
    Duration step = 20ms;
    while (clock.elapsed() - start < limit + 10s) {
      clock.advanceBy(step);
      if (window->transferSheet()) lastSeen = sheetText();
      startManualDumps();
      const std::size_t before = seen;
      for (const auto& packet : fake.sentPackets(seen)) {
        ++seen;
        if (packet.destination == synthIn) hear(packet.bytes);
      }
      step = seen != before ? Duration(20ms) : std::min<Duration>(step * 2, 320ms);
      if (!endedAt && ended) endedAt = clock.elapsed();
      if (endedAt && clock.elapsed() - *endedAt >= settle) break;
    }
    took = (endedAt ? *endedAt : clock.elapsed()) - start;
    QApplication::processEvents();
    // What the musician sees before pressing Cancel, for a fetch that has not ended.
    shown = sheetText();
    if (!endedAt) {
      // As the musician would: what follows must not wait behind it.
      editor().cancel();
      clock.advanceBy(1s);
    }
    return endedAt.has_value();
  }

  void record(const Status& s) {
    statuses.push_back(s);
    if (const auto* n = std::get_if<Status::Nufinished>(&s.kind); n && n->command.isFetch() && n->remaining == 0) ended = true;
    if (std::holds_alternative<Status::Failed>(s.kind) || std::holds_alternative<Status::Error>(s.kind) ||
        std::holds_alternative<Status::Canceled>(s.kind)) {
      ended = true;
    }
  }

  /// Whether the fetch ended with an object for the window.
  bool fetched() const {
    return std::any_of(statuses.begin(), statuses.end(), [](const Status& s) {
      const auto* n = std::get_if<Status::Nufinished>(&s.kind);
      return n && n->object && n->command.isFetch();
    });
  }

  std::optional<std::string> countPastTotal() const {
    for (const auto& s : statuses) {
      const auto* p = std::get_if<Status::Progressed>(&s.kind);
      if (p && p->progress.completed > p->progress.total) {
        return "the sheet counts " + std::to_string(p->progress.completed) + " of " + std::to_string(p->progress.total);
      }
    }
    return std::nullopt;
  }

  /// The sheet counts what can be the window's data: its own data, however the instrument
  /// frames it, moves the count.
  std::optional<std::string> countOfNothing() const {
    int most = 0, total = 0;
    for (const auto& s : statuses) {
      const auto* p = std::get_if<Status::Progressed>(&s.kind);
      if (p && p->command.isFetch()) {
        most = std::max(most, p->progress.completed);
        total = p->progress.total;
      }
    }
    if (most > 0 || total == 0) return std::nullopt;
    return "the sheet counts none of it (0 of " + std::to_string(total) + ")";
  }

  /// A fetch answered with the window's own data ends with its count at its total: the total
  /// is what the instrument sends, and every byte of it is counted.
  std::optional<std::string> countShortOfTotal() const {
    const Status::Progressed* last = nullptr;
    for (const auto& s : statuses) {
      if (const auto* p = std::get_if<Status::Progressed>(&s.kind); p && p->command.isFetch()) last = p;
    }
    if (!last || last->progress.completed == last->progress.total) return std::nullopt;
    return "the sheet's count ends at " + std::to_string(last->progress.completed) + " of " + std::to_string(last->progress.total);
  }

  /// The sheet's status line, and the reason of a failure under it.
  std::string sheetText() const {
    const MidiCommViewController* sheet = window ? window->transferSheet() : nullptr;
    if (!sheet) return lastSeen;
    const std::string detail = sheet->detailLabel()->isHidden() ? "" : " " + sheet->detailLabel()->text().toStdString();
    return sheet->statusLabel()->text().value_or("") + detail;
  }

  /// The window's data: the body at the path, part by part for a multi-part one.
  std::map<SynthPath, SysexBodyData> held(const SynthPath& path, const SysexTruss& truss) const {
    std::map<SynthPath, SysexBodyData> out;
    if (dynamic_cast<const MultiSysexTruss*>(&truss)) {
      const auto object = editor().zevudedov(path);
      const SysexBodyData body = object ? object->anyBodyData() : SysexBodyData{};
      if (const auto* parts = body.get<SysexBodyData::MultiSysex>()) out.insert(parts->begin(), parts->end());
      return out;
    }
    if (auto object = editor().zevudedov(path)) out.emplace(path, object->anyBodyData());
    return out;
  }
  const SynthEditor& editor() const { return *module->synthEditor(); }
  SynthEditor& editor() { return *module->synthEditor(); }

  /// Turns the window's data into something else, so that a fetch of the initial data shows:
  /// one value of the patch, or of the bank's first slot, moved.
  void scramble(const SynthPath& path, const SysexTruss& truss) {
    const auto moved = [](AnySysexPatch& patch) {
      const auto patchTruss = patch.patchTruss();
      if (!patchTruss) return false;
      for (const auto& key : patchTruss->parmKeys(nullptr)) {
        const Parm* parm = patchTruss->parm(key);
        const auto value = patch.value(key);
        if (!parm || !value) continue;
        const auto range = parm->span.range();
        if (range.hi <= range.lo) continue;
        patch.setValue(key, *value == range.lo ? range.lo + 1 : range.lo);
        return true;
      }
      return false;
    };
    const auto scrambleAt = [&](const SynthPath& at) {
      if (auto patch = editor().patch(at)) {
        if (moved(*patch)) editor().changePatch(at, PatchChange::replace(patch), false);
      } else if (auto bank = editor().bank(at)) {
        if (bank->patchCount() < 1) return;
        auto slot = bank->patch(0);
        if (slot && moved(*slot)) editor().changeBank(at, BankChange::patchChange({{0, slot}}), false);
      }
    };
    if (const auto* multi = dynamic_cast<const MultiSysexTruss*>(&truss)) {
      for (const auto& part : multi->trussPaths()) scrambleAt(part);
    } else {
      scrambleAt(path);
    }
    clock.advanceBy(100ms);
  }
};

/// Whether two bodies of a truss hold the same data as the window shows it: the same bytes, or
/// the same values and names (a format may keep bytes that no parameter reads, and a fetch that
/// asks for each setting alone brings only those).
bool sameData(const SysexTruss* truss, const SysexBodyData& a, const SysexBodyData& b) {
  if (a == b) return true;
  if (const auto* patch = dynamic_cast<const PatchTruss*>(truss)) {
    return patch->allValues(a) == patch->allValues(b) && patch->getName(a) == patch->getName(b);
  }
  const auto* bank = dynamic_cast<const BankTruss*>(truss);
  const auto* slotsA = a.get<SysexBodyData::Bank>();
  const auto* slotsB = b.get<SysexBodyData::Bank>();
  // Elements after the slots are data the format carries beside its patches.
  const auto slots = static_cast<std::size_t>(bank ? bank->patchCount() : 0);
  if (!bank || !bank->anyPatchTruss() || !slotsA || !slotsB || slotsA->size() < slots || slotsB->size() < slots) return false;
  for (std::size_t k = 0; k < slots; ++k) {
    if (!sameData(bank->anyPatchTruss().get(), (*slotsA)[k], (*slotsB)[k])) return false;
  }
  return true;
}

/// The window's data and what it should be: the first part that differs.
std::optional<std::string> heldFault(const std::map<SynthPath, SysexBodyData>& held, const Expected& expected) {
  for (const auto& [path, want] : expected) {
    const auto at = held.find(path);
    if (at == held.end()) return path.stringPath() + " holds nothing";
    if (!sameData(want.second.get(), at->second, want.first)) return path.stringPath() + " holds other values";
  }
  return std::nullopt;
}

/// The window's data is as it was: every part the same, byte for byte.
std::optional<std::string> changedFault(const std::map<SynthPath, SysexBodyData>& held, const std::map<SynthPath, SysexBodyData>& before) {
  if (held == before) return std::nullopt;
  for (const auto& [path, body] : before) {
    const auto at = held.find(path);
    if (at == held.end() || !(at->second == body)) return path.stringPath() + " changed";
  }
  return "it holds more parts";
}

/// A bank's initial data with its first slot in every slot; what the format carries beside
/// the slots stays.
SysexBodyData sameInEverySlot(const BankTruss& bank) {
  SysexBodyData body = bank.initSysexBodyData();
  if (const auto* slots = body.get<SysexBodyData::Bank>(); slots && !slots->empty()) {
    SysexBodyData::Bank same = *slots;
    for (std::size_t k = 1; k < same.size() && k < static_cast<std::size_t>(bank.patchCount()); ++k) same[k] = same[0];
    body = SysexBodyData::bank(std::move(same));
  }
  return body;
}

/// A multi-part object's initial data with each of its banks so.
SysexBodyData sameInEveryBanksSlots(const MultiSysexTruss& multi) {
  const SysexBodyData body = multi.initSysexBodyData();
  const auto* parts = body.get<SysexBodyData::MultiSysex>();
  const auto trusses = multi.trussMap(body);
  if (!parts || !trusses) return body;
  SysexBodyData::MultiSysex out = *parts;
  for (const auto& [path, part] : *trusses) {
    if (const auto* bank = dynamic_cast<const BankTruss*>(part.get()); bank && out.count(path)) out.at(path) = sameInEverySlot(*bank);
  }
  return SysexBodyData::multiSysex(std::move(out));
}

/// The same run of things once for each of `slots`, after those the slots do not account for:
/// what comes for the first slot, again in place of each other slot's. Absent where that is
/// what came already, or where there is no run for each slot.
template <typename T>
std::optional<std::vector<T>> firstRunEverywhere(const std::vector<T>& items, int slots, bool (*same)(const T&, const T&),
                                                 bool slotsShare) {
  const std::size_t count = static_cast<std::size_t>(slots);
  std::size_t lead = items.size() % count;
  std::size_t run = items.size() / count;
  // Fewer messages than slots: each holds a few slots, and names them, or nothing does.
  if (slotsShare && run == 0 && items.size() > 1 && count % items.size() == 0) lead = 0, run = 1;
  if (run == 0) return std::nullopt;
  std::vector<T> out = items;
  bool differs = false;
  for (std::size_t k = lead + run; k < items.size(); ++k) {
    out[k] = items[lead + (k - lead) % run];
    differs = differs || !same(out[k], items[k]);
  }
  if (!differs) return std::nullopt;
  return out;
}

/// The instrument's answers to a bank's fetch as it gives them when it answers every slot as
/// its first: asked slot by slot, the answers for the first slot to each slot's requests; asked
/// once, its dump's messages for the first slot in place of each slot's. Absent where the
/// answers name no slot.
std::optional<std::vector<Reply>> firstSlotEverywhere(const std::vector<Reply>& own, int slots) {
  if (own.size() > 1) {
    auto answers = firstRunEverywhere<Reply>(
        own, slots, [](const Reply& a, const Reply& b) { return a.messages == b.messages; }, false);
    if (!answers) return std::nullopt;
    // Each request keeps its own message: the instrument answers what it is asked.
    for (std::size_t k = 0; k < answers->size(); ++k) (*answers)[k].request = own[k].request;
    return answers;
  }
  if (own.empty()) return std::nullopt;
  auto messages = firstRunEverywhere<Bytes>(
      own.front().messages, slots, [](const Bytes& a, const Bytes& b) { return a == b; }, true);
  if (!messages) return std::nullopt;
  return std::vector<Reply>{{own.front().request, std::move(*messages)}};
}

/// The same for every bank of a multi-part object, each answered so where its part's requests
/// are, the other parts as they are. Absent where no bank's answers name a slot.
std::optional<std::vector<Reply>> banksFirstSlotEverywhere(const MultiSysexTruss& multi, const Command& command,
                                                           const std::vector<Reply>& own) {
  const auto trusses = multi.trussMap(multi.initSysexBodyData());
  if (!trusses) return std::nullopt;
  std::vector<Reply> out = own;
  bool changed = false;
  std::size_t at = 0;
  for (const auto& [part, requests] : requestsOf(command)) {
    const auto found = std::find_if(trusses->begin(), trusses->end(), [&part = part](const auto& entry) { return entry.first == part; });
    const auto* bank = found == trusses->end() ? nullptr : dynamic_cast<const BankTruss*>(found->second.get());
    if (bank && bank->patchCount() > 1 && !requests.empty() && at + requests.size() <= own.size()) {
      const std::vector<Reply> its(own.begin() + static_cast<std::ptrdiff_t>(at),
                                   own.begin() + static_cast<std::ptrdiff_t>(at + requests.size()));
      if (const auto first = firstSlotEverywhere(its, bank->patchCount())) {
        for (std::size_t k = 0; k < its.size(); ++k) out[at + k].messages = (*first)[k].messages;
        changed = true;
      }
    }
    at += requests.size();
  }
  if (!changed) return std::nullopt;
  return out;
}

/// What went wrong with every fetch of one model, by path.
struct ModelCount {
  int paths = 0;
  int own = 0;
  int other = 0;
  int firstSlot = 0;
  /// Banks whose answers name no slot: every slot's answer is the same.
  std::vector<std::string> slotless;
};

/// A path of a model that has a fetch, with its truss.
struct FetchPath {
  SynthPath path;
  std::shared_ptr<const SysexTruss> truss;
  /// How long a multi-part object takes to reach its parts, one at a time, a wait apart.
  Duration settle;
};

std::map<std::string, std::vector<std::string>> fetchFaults(const Model& model, ModelCount& count) {
  std::map<std::string, std::vector<std::string>> faults;
  FetchRun run(model.truss);
  const auto& editorTruss = dynamic_cast<const BasicEditorTruss&>(*model.truss->editorTruss());
  const auto candidates = candidatesOf(editorTruss);
  // The requests carry what the editor holds at the time (a device ID, a channel).
  const auto commandNow = [&](const SynthPath& path) { return editorTruss.fetchCommand(path, run.editor()); };
  std::vector<FetchPath> paths;
  for (const auto& [path, unused] : editorTruss.core().trussMap()) {
    if (!run.editor().canFetch(path)) continue;
    const auto truss = run.editor().truss(path);
    if (!truss || !commandNow(path)) continue;
    const auto* multi = dynamic_cast<const MultiSysexTruss*>(truss.get());
    const Duration settle = 300ms + (multi ? std::chrono::milliseconds(editorTruss.compositeSendWaitInterval() + 20) *
                                                 static_cast<int>(multi->trussPaths().size() + 1)
                                           : Duration::zero());
    paths.push_back({path, truss, settle});
    ++count.paths;
  }

  // (b) first, while the windows hold their initial data: the instrument answers every request
  // with data of another kind.
  for (const auto& [path, truss, settle] : paths) {
    auto& fault = faults[path.stringPath()];
    const Command first = *commandNow(path);
    std::vector<std::pair<std::string, std::vector<Bytes>>> others;
    std::size_t requests = 0;
    for (const auto& [part, list] : requestsOf(first)) requests += list.size();
    if (const auto* other = otherTruss(candidates, *truss, requests)) {
      others.emplace_back(other->truss->displayId(), instrumentFraming(model.name, *other->truss, messagesOf(other->file)));
    }
    if (model.name == "Circuit") {
      // A Circuit Tracks patch: the Circuit's own synth dump under product 64 hex.
      const auto synth = run.editor().truss({sp::patch, sp::i(0)});
      auto tracks = messagesOf(synth->fileData(synth->initSysexBodyData()));
      tracks.front()[5] = 0x64;
      others.emplace_back("a Circuit Tracks patch", std::move(tracks));
    }
    for (const auto& [name, messages] : others) {
      ++count.other;
      const auto before = run.held(path, *truss);
      Duration took{};
      const Command command = *commandNow(path);
      const Duration limit = timeLimit(command);
      const bool ended = run.runFetch(path, sameReplies(command, messages), limit, settle, took);
      const std::string seenAs = "answered with " + name + " (" + hexOf(messages.front(), 8) + " …)";
      const std::string text = run.shown;
      if (!ended) {
        fault.push_back(seenAs + ": the fetch has not ended; the sheet shows \"" + text + "\"");
      } else if (took > limit) {
        fault.push_back(seenAs + ": the fetch ended after " + std::to_string(std::chrono::duration<double>(took).count()) +
                        " s, past its " + std::to_string(std::chrono::duration<double>(limit).count()) + " s");
      }
      if (ended && text.find(hexOf(messages.front(), 8)) == std::string::npos) {
        fault.push_back(seenAs + ": the sheet does not say what came: \"" + text + "\"");
      }
      if (const auto wrong = changedFault(run.held(path, *truss), before))
        fault.push_back(seenAs + ": the window's data changed: " + *wrong);
      if (const auto past = run.countPastTotal()) fault.push_back(seenAs + ": " + *past);
    }
  }

  // (a) The instrument holds each truss's own initial data; the window holds something else.
  // One after another without a pause, so that the editor saves its state seldom.
  for (const auto& [path, truss, settle] : paths) {
    auto& fault = faults[path.stringPath()];
    run.scramble(path, *truss);
    const Command own = *commandNow(path);
    std::string why;
    Expected expected;
    auto replies = instrumentReplies(model.name, path, truss, own, expected, why);
    if (!replies) {
      fault.push_back("the row cannot answer with its own data: " + why);
      continue;
    }
    ++count.own;
    Duration took{};
    const bool ended = run.runFetch(path, std::move(*replies), timeLimit(own), settle, took);
    if (!ended) {
      fault.push_back("its own data: the fetch has not ended after " +
                      std::to_string(std::chrono::duration_cast<std::chrono::seconds>(took).count()) + " s; the sheet shows \"" +
                      run.shown + "\"");
    } else if (!run.fetched()) {
      fault.push_back("its own data: the fetch ended without it: \"" + run.shown + "\"");
    } else if (const auto wrong = heldFault(run.held(path, *truss), expected)) {
      fault.push_back("its own data: the fetch ended (\"" + run.shown + "\") and " + *wrong);
    }
    if (const auto past = run.countPastTotal()) fault.push_back("its own data: " + *past);
    if (const auto none = run.countOfNothing()) fault.push_back("its own data: " + *none);
    if (const auto shortOf = run.countShortOfTotal(); shortOf && run.fetched()) fault.push_back("its own data: " + *shortOf);
  }
  // (c) A bank whose every slot the instrument answers as it would its first: each answer, or
  // each message of the dump, is of the kind and size asked for, but names the first slot. The
  // bank holds one patch in every slot, so that only what names the slot tells the answers
  // apart; a bank whose answers are then the same names no slot, and cannot tell.
  // A backup's banks are answered so too, each where its requests are.
  for (const auto& [path, truss, settle] : paths) {
    const auto* bank = dynamic_cast<const BankTruss*>(truss.get());
    const auto* multi = dynamic_cast<const MultiSysexTruss*>(truss.get());
    if ((!bank || bank->patchCount() < 2) && !multi) continue;
    auto& fault = faults[path.stringPath()];
    const Command command = *commandNow(path);
    std::string why;
    Expected unused;
    auto own = instrumentReplies(model.name, path, truss, command, unused, why,
                                 bank ? sameInEverySlot(*bank) : sameInEveryBanksSlots(*multi));
    if (!own) continue;  // (a) says why
    auto replies = bank ? firstSlotEverywhere(*own, bank->patchCount()) : banksFirstSlotEverywhere(*multi, command, *own);
    if (!replies) {
      if (bank) count.slotless.push_back(model.name + " " + path.stringPath());
      continue;
    }
    ++count.firstSlot;
    run.scramble(path, *truss);
    const auto before = run.held(path, *truss);
    // The sheet names the first message that came.
    const Bytes first = replies->front().messages.front();
    const std::string seenAs = "every slot answered as the first (" + hexOf(first, 8) + " …)";
    Duration took{};
    const Duration limit = timeLimit(command);
    const bool ended = run.runFetch(path, std::move(*replies), limit, settle, took);
    if (!ended) {
      fault.push_back(seenAs + ": the fetch has not ended; the sheet shows \"" + run.shown + "\"");
    } else if (took > limit) {
      fault.push_back(seenAs + ": the fetch ended after " + std::to_string(std::chrono::duration<double>(took).count()) + " s, past its " +
                      std::to_string(std::chrono::duration<double>(limit).count()) + " s");
    }
    if (run.fetched()) fault.push_back(seenAs + ": the fetch ended taking what came: \"" + run.shown + "\"");
    if (ended && run.shown.find(hexOf(first, 8)) == std::string::npos) {
      fault.push_back(seenAs + ": the sheet does not say what came: \"" + run.shown + "\"");
    }
    if (const auto wrong = changedFault(run.held(path, *truss), before)) fault.push_back(seenAs + ": the window's data changed: " + *wrong);
    if (const auto past = run.countPastTotal()) fault.push_back(seenAs + ": " + *past);
  }
  for (auto it = faults.begin(); it != faults.end();) it = it->second.empty() ? faults.erase(it) : std::next(it);
  return faults;
}

std::string joined(const std::vector<std::string>& lines) {
  std::ostringstream out;
  for (const auto& line : lines) out << "\n    " << line;
  return out.str();
}

}  // namespace

/// One library at a time: each runs every one of its models as a module.
class ModuleFetches : public ::testing::TestWithParam<std::string> {};

TEST_P(ModuleFetches, EveryFetchEndsWithTheWindowsDataOrAWordOfWhatCame) {
  const auto started = std::chrono::steady_clock::now();
  const auto models = modelsOf(GetParam());
  ASSERT_FALSE(models.empty());
  std::map<std::pair<std::string, std::string>, std::vector<std::string>> failures;
  ModelCount count;
  // The slowest models, so that a row that grows slow says where.
  std::vector<std::pair<double, std::string>> slow;
  for (const auto& model : models) {
    const auto modelStarted = std::chrono::steady_clock::now();
    for (auto& [path, details] : fetchFaults(model, count)) failures[{model.name, path}] = std::move(details);
    slow.emplace_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - modelStarted).count(), model.name);
  }
  std::sort(slow.rbegin(), slow.rend());
  slow.resize(std::min<std::size_t>(slow.size(), 3));

  std::set<std::pair<std::string, std::string>> listed;
  std::set<std::string> offered;
  for (const auto& model : models) offered.insert(model.name);
  for (const auto& fault : knownFetchFaults()) {
    if (offered.count(std::string(fault.model))) listed.insert({std::string(fault.model), std::string(fault.path)});
  }
  std::vector<std::string> unlisted;
  for (const auto& [key, details] : failures) {
    if (listed.count(key)) {
      std::cout << "[ known fault ] fetch " << key.first << " " << key.second << ": " << details.front() << "\n";
      continue;
    }
    unlisted.push_back(key.first + " " + key.second + ":" + joined(details));
  }
  std::vector<std::string> mended;
  for (const auto& key : listed) {
    if (!failures.count(key)) mended.push_back(key.first + " " + key.second);
  }
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "[ conformance ] fetches of " << GetParam() << ": " << models.size() << " models, " << count.paths << " paths, " << count.own
            << " answered with their own data, " << count.other << " with other data, " << count.firstSlot
            << " with every slot of a bank answered as the first; " << failures.size() << " paths fail, " << seconds << " s (slowest:";
  for (const auto& [time, name] : slow) std::cout << " " << name << " " << time << " s";
  std::cout << ")\n";
  if (!count.slotless.empty()) std::cout << "[ conformance ] banks whose answers name no slot:" << joined(count.slotless) << "\n";
  EXPECT_TRUE(unlisted.empty()) << unlisted.size() << " paths break the row and are not among its known faults:\n  " << [&] {
    std::string all;
    for (const auto& line : unlisted) all += line + "\n  ";
    return all;
  }();
  EXPECT_TRUE(mended.empty()) << mended.size() << " paths listed as known faults pass now; remove their lines:" << joined(mended);
}

INSTANTIATE_TEST_SUITE_P(ModuleConformance, ModuleFetches, ::testing::ValuesIn([] {
                           std::set<std::string> libraries;
                           for (const auto& entry : Zorvane::moduleProviderTable()) {
                             if (entry.accessor) libraries.insert(std::string(entry.library));
                           }
                           return std::vector<std::string>(libraries.begin(), libraries.end());
                         }()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace FetchConformanceTests
