// Every offered model's rename, over the provider list, made as a patch window makes it: a new
// name reaches the instrument, and so do its undo and its redo; a rename made together with a
// value reaches it with the value, each sent once. The instrument at the other end reads what it
// is sent the way its format lays it out: the name characters of parameter messages by their
// parameter numbers, a data set into its memory at its address, a dump by its place, each
// addressed to it (its maker's and model's header, its channel or device number as the Send
// used them) and, where the format has one, with a right checksum.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/UndoManager.h"
#include "ZVCore/Editor/Zevudedov.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCoreUI/ModuleWindowsRun.h"
#include "Zorvane/OfferedModels.h"

namespace RenameConformanceTests {

using namespace zv;
using namespace std::chrono_literals;

namespace {

std::string hexOf(const Bytes& bytes, std::size_t most = 12) {
  const std::string shown = hexString(ByteSpan(bytes.data(), std::min(bytes.size(), most)));
  return bytes.size() > most ? shown + " … (" + std::to_string(bytes.size()) + " bytes)" : shown;
}

/// The MIDI messages of a byte stream: sysex messages whole, channel messages by their status
/// (running status too).
std::vector<Bytes> midiMessagesOf(const Bytes& bytes) {
  std::vector<Bytes> out;
  std::uint8_t status = 0;
  for (std::size_t k = 0; k < bytes.size();) {
    const std::uint8_t b = bytes[k];
    if (b == 0xF0) {
      const std::size_t end = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(k), bytes.end(), std::uint8_t{0xF7}) - bytes.begin();
      out.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(k),
                       bytes.begin() + static_cast<std::ptrdiff_t>(std::min(end + 1, bytes.size())));
      k = end + 1;
      continue;
    }
    if (b >= 0xF8) {  // real time: alone
      ++k;
      continue;
    }
    Bytes m;
    if (b & 0x80) {
      status = b;
      m.push_back(b);
      ++k;
    } else if (status) {
      m.push_back(status);
    } else {
      ++k;
      continue;
    }
    const std::size_t data = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
    for (std::size_t d = 0; d < data && k < bytes.size() && !(bytes[k] & 0x80); ++d) m.push_back(bytes[k++]);
    out.push_back(std::move(m));
  }
  return out;
}

// ---- Where a name goes in a parameter message ----

/// One byte of a name message as its format lays it out after the instrument's number: a fixed
/// byte, or a character of the name (whole, or its low or high nibble).
struct Cell {
  enum Kind { fixed, whole, lowNibble, highNibble } kind;
  int value;  // the fixed byte, or the character's index in the name
};
Cell F(int byte) { return {Cell::fixed, byte}; }
Cell C(int index) { return {Cell::whole, index}; }

/// The name of a patch as the model sends it in parameter messages: what follows the
/// instrument's number in each message (the messages of a name may come in any order).
struct NameMessages {
  int length = 0;
  std::vector<std::vector<Cell>> messages;
};

/// One message per character k: `cells(k)`.
template <class Cells>
NameMessages perCharacter(int length, Cells cells) {
  NameMessages out{length, {}};
  for (int k = 0; k < length; ++k) out.messages.push_back(cells(k));
  return out;
}

/// A 14-bit number as two 7-bit bytes, low first.
std::vector<Cell> low14(int n) { return {F(n & 0x7F), F((n >> 7) & 0x7F)}; }

/// A parameter-edit message of pairs (number, value), both 14-bit low first, after its command
/// bytes and its count: the selection pairs, then one pair a character.
NameMessages pairsMessage(std::vector<Cell> command, std::vector<std::pair<int, int>> selects, int firstNumber, int length) {
  std::vector<Cell> cells = std::move(command);
  cells.push_back(F(2 * static_cast<int>(selects.size() + static_cast<std::size_t>(length))));
  for (const auto& [number, value] : selects) {
    for (const auto& c : low14(number)) cells.push_back(c);
    for (const auto& c : low14(value)) cells.push_back(c);
  }
  for (int k = 0; k < length; ++k) {
    for (const auto& c : low14(firstNumber + k)) cells.push_back(c);
    cells.push_back(C(k));
    cells.push_back(F(0));
  }
  return {length, {cells}};
}

/// The parameter messages that carry the name of the patch at `path` of `model`, as the
/// model's format numbers them; none where the name goes in a dump or a data set.
std::optional<NameMessages> nameMessages(const std::string& library, const std::string& model, const SynthPath& path,
                                         const std::string& displayId) {
  const auto part = path.size() > 1 && path.i(1) ? static_cast<int>(*path.i(1)) : 0;
  if (library == "Access") {
    // 71 part 70+k: page B of the single; the edit buffer is part 40. A multi's name is
    // parameters 5-14 of page 72 on the Virus A and B, 4-13 on the Virus C and TI.
    if (displayId == "Voice")
      return perCharacter(10, [&](int k) {
        return std::vector<Cell>{F(0x71), F(path == SynthPath{sp::patch} ? 0x40 : part), F(0x70 + k), C(k)};
      });
    const int first = model == "VirusC" || model.rfind("VirusTI", 0) == 0 ? 4 : 5;
    return perCharacter(10, [&](int k) { return std::vector<Cell>{F(0x72), F(0x00), F(first + k), C(k)}; });
  }
  if (library == "Fennix") {
    // A sound's name is bytes 363-378, addressed 02 6B …; a microQ multi's is parameters 10-1F.
    if (displayId == "Voice" || displayId == "blofeld.Voice") {
      return perCharacter(16, [](int k) { return std::vector<Cell>{F(0x20), F(0x00), F((363 + k) >> 7), F((363 + k) & 0x7F), C(k)}; });
    }
    if (model == "MicroQ" && displayId == "Multi")
      return perCharacter(16, [](int k) { return std::vector<Cell>{F(0x21), F(0x00), F(0x10 + k), C(k)}; });
    return std::nullopt;
  }
  if (library == "Drell" && model.rfind("MS2K", 0) == 0) {
    // Parameter change 41: parameters 0-11 are the name, values 14-bit low first.
    return perCharacter(12, [](int k) { return std::vector<Cell>{F(0x30), F(0x58), F(0x41), F(k), F(0x00), C(k), F(0x00)}; });
  }
  if (library == "Omberly") {
    // After F0 43, the status nibble 1 (parameter change) with the channel.
    if (model == "FB01" && displayId == "Voice") {
      // F0 43 75 ss, 18+i, 40+b, the body byte in nibbles, low first: the name is bytes 0-6.
      return perCharacter(7, [&](int k) {
        return std::vector<Cell>{F(0x18 + part), F(0x40 + k), {Cell::lowNibble, k}, {Cell::highNibble, k}};
      });
    }
    if (displayId == "Voice" && (model == "TG77" || model == "SY77")) {
      // Record 02 00 (voice common), numbers 1-10, the byte as bit 7 and bits 0-6.
      return perCharacter(10,
                          [](int k) { return std::vector<Cell>{F(0x10), F(0x34), F(0x02), F(0x00), F(0x00), F(k + 1), F(0x00), C(k)}; });
    }
    if (model == "FS1R") {
      // Address 10 00 i (performance), 40+p 00 i (voice of part p), 70 00 i (Fseq); data 00 v.
      const int high = displayId == "Perf" ? 0x10 : displayId == "Fseq" ? 0x70 : 0x40 + part;
      const int length = displayId == "Perf" ? 12 : displayId == "Fseq" ? 8 : 10;
      return perCharacter(length, [&](int k) { return std::vector<Cell>{F(0x10), F(0x5E), F(high), F(0x00), F(k), F(0x00), C(k)}; });
    }
    if (model == "RefaceDX")
      return perCharacter(10, [](int k) { return std::vector<Cell>{F(0x10), F(0x7F), F(0x1C), F(0x05), F(0x30), F(0x00), F(k), C(k)}; });
    if (displayId == "TX81Z.perf") return perCharacter(10, [](int k) { return std::vector<Cell>{F(0x10), F(0x10), F(100 + k), C(k)}; });
    if (displayId.find(".voice") != std::string::npos) {
      // Four-operator voices: VCED parameters 77-86.
      return perCharacter(10, [](int k) { return std::vector<Cell>{F(0x10), F(0x12), F(77 + k), C(k)}; });
    }
    if ((displayId == "Voice" && (model.rfind("DX7", 0) == 0 || model.rfind("TX8", 0) == 0 || model == "TX7")) || model == "DX200") {
      // DX7 voice parameters 145-154: group 1, numbers 11-1A.
      return perCharacter(10, [](int k) { return std::vector<Cell>{F(0x10), F(0x01), F(0x11 + k), C(k)}; });
    }
    return std::nullopt;
  }
  if (library == "Velkor" && model == "JX8P") {
    // One parameter message (36) of pairs (i, character i) at group 20.
    std::vector<Cell> cells{F(0x36), F(0x00), F(0x21), F(0x20), F(0x01)};
    for (int k = 0; k < 10; ++k) {
      cells.push_back(F(k));
      cells.push_back(C(k));
    }
    return NameMessages{10, {cells}};
  }
  if (library == "Sablo") {
    if (model == "Proteus1" || model == "Proteus2") {
      // Parameter value 03: parameters 0-11 are the name, number and value 14-bit low first.
      return perCharacter(12, [](int k) { return std::vector<Cell>{F(0x03), F(k), F(0x00), C(k), F(0x00)}; });
    }
    // One parameter-edit message (55 01): the setup's name is parameters 142-157; a preset's
    // 899-914 after the pair (897, -1) that selects the edit buffer; an arpeggio pattern's
    // 771-782 after the pair (769, n) that selects the pattern.
    if (displayId == "Setup") return pairsMessage({F(0x55), F(0x01)}, {}, 142, 16);
    if (displayId == "Voice") return pairsMessage({F(0x55), F(0x01)}, {{897, 0x3FFF}}, 899, 16);
    return pairsMessage({F(0x55), F(0x01)}, {{769, 0}}, 771, 12);
  }
  if (library == "Pellan" && displayId != "Multi") {
    // Function 10 (parameter), group 00, 03: parameters 4-13 are the name.
    return perCharacter(10, [](int k) { return std::vector<Cell>{F(0x00), F(0x10), F(0x00), F(0x03), F(4 + k), F(0x00), C(k)}; });
  }
  return std::nullopt;
}

// ---- How a maker addresses its instrument ----

/// Where a message names the instrument it is for: the byte and the bits of it that hold the
/// channel or device number; none in a format without one.
struct Addressing {
  std::size_t header = 0;  // bytes after F0 that name the maker (and model) and are the same in every message
  std::optional<std::size_t> at;
  std::uint8_t mask = 0x7F;
};

/// The bytes after the header up to F7, without the instrument's number: a byte that is the
/// number is left out, one that holds it in some bits keeps its other bits.
Bytes payloadOf(const Bytes& m, const Addressing& a) {
  Bytes out;
  for (std::size_t k = 1 + a.header; k + 1 < m.size(); ++k) {
    if (a.at && k == *a.at) {
      if (a.mask != 0x7F) out.push_back(static_cast<std::uint8_t>(m[k] & ~a.mask));
      continue;
    }
    out.push_back(m[k]);
  }
  return out;
}

std::optional<Addressing> addressingOf(const Bytes& m) {
  if (m.size() < 4 || m.front() != 0xF0 || m.back() != 0xF7) return std::nullopt;
  const auto starts = [&](std::initializer_list<std::uint8_t> head) {
    return m.size() > head.size() && std::equal(head.begin(), head.end(), m.begin() + 1);
  };
  if (starts({0x43, 0x75})) return Addressing{2, 3, 0x7F};                              // FB-01: system channel
  if (starts({0x43})) return Addressing{1, 2, 0x0F};                                    // status nibble, channel
  if (starts({0x41}) && (m[2] == 0x35 || m[2] == 0x36)) return Addressing{1, 3, 0x0F};  // tone or parameter, channel
  if (starts({0x41})) return Addressing{1, 2, 0x7F};                                    // device number
  if (starts({0x42})) return Addressing{1, 2, 0x0F};                                    // 3n
  if (starts({0x3E}) && m.size() > 4) return Addressing{2, 3, 0x7F};                    // model, device
  if (starts({0x00, 0x20, 0x33, 0x01})) return Addressing{4, 5, 0x7F};                  // device
  if (starts({0x00, 0x20, 0x29})) return Addressing{3, std::nullopt};                   // product bytes follow
  if (starts({0x10, 0x06})) return Addressing{2, std::nullopt};
  if (starts({0x44, 0x00, 0x00})) return Addressing{3, 4, 0x0F};  // 7n
  if (starts({0x18})) return Addressing{2, 3, 0x7F};              // product, device
  if (starts({0x0F, 0x02})) return Addressing{2, 3, 0x0F};
  if (starts({0x40})) return Addressing{1, 2, 0x0F};
  return std::nullopt;
}

// ---- Checksums of dumps ----

/// The wrong checksum of a dump, if any, by its model's format; none where the format has none.
std::optional<std::string> checksumFault(const std::string& library, const Bytes& m) {
  const auto sum = [&](std::size_t from, std::size_t to) {
    int s = 0;
    for (std::size_t k = from; k < to && k < m.size(); ++k) s += m[k];
    return s;
  };
  // Two count bytes, the data, the checksum (−Σ data) & 7F, then F7. (The count of a TX802
  // performance leaves out the ten characters of its header; the checksum does not.)
  const auto packet = [&](std::size_t count) -> std::optional<std::string> {
    if (m.size() < count + 4) return "no room for a count";
    if (sum(count + 2, m.size() - 1) % 128 != 0) return "a wrong checksum";
    return std::nullopt;
  };
  if (library == "Omberly" && m[1] == 0x43) return packet(m[2] == 0x75 ? 7 : 4);
  if (library == "Talmund" && m.size() == 275) {
    // 134 bytes as 268 nibbles, low first, from byte 5; the checksum is their sum & 7F.
    int s = 0;
    for (std::size_t k = 5; k + 1 < 273; k += 2) s += m[k] | (m[k + 1] << 4);
    if ((s & 0x7F) != m[273]) return "a wrong checksum";
  }
  if (library == "Pellan" && m.size() > 10) {
    // The patch's last byte is A5 plus the sum of the others, & 7F.
    const std::size_t last = m.size() - 2;
    if ((0xA5 + sum(8, last)) % 128 != m[last]) return "a wrong checksum";
  }
  return std::nullopt;
}

// ---- The instrument ----

/// A data set: F0 41, device, model, 12, the address, the data, the checksum, F7.
struct DataSet {
  std::size_t command = 0;  // index of the 12
  std::size_t width = 4;
  std::uint32_t address = 0;
};

std::optional<DataSet> dataSetOf(const Bytes& m) {
  if (m.size() < 9 || m[1] != 0x41 || m[2] == 0x35 || m[2] == 0x36) return std::nullopt;
  for (std::size_t k = 3; k < 8 && k < m.size(); ++k) {
    if (m[k] != 0x12) continue;
    // The D-50, the D-110 family and the JD-800 address with three bytes, the others with four.
    const Bytes model(m.begin() + 3, m.begin() + static_cast<std::ptrdiff_t>(k));
    const std::size_t width = model == Bytes{0x14} || model == Bytes{0x16} || model == Bytes{0x3D} ? 3 : 4;
    if (m.size() < k + width + 3) return std::nullopt;
    std::uint32_t address = 0;
    for (std::size_t d = 0; d < width; ++d) address = address * 128 + m[k + 1 + d];
    return DataSet{k, width, address};
  }
  return std::nullopt;
}

/// What one step of the row sent, as the instrument took it.
struct Heard {
  std::vector<Bytes> messages;
  /// Index of the first message that was a dump, if any.
  std::optional<std::size_t> firstDump;
  /// Messages the instrument took as parts of the name.
  std::size_t nameMessages = 0;
  /// Data sets that a later one of the same step wrote over whole.
  std::vector<std::string> overwritten;
};

class Instrument {
 public:
  Instrument(std::string library, std::shared_ptr<const PatchTruss> truss, std::optional<NameMessages> names, int midiChannel)
      : library_(std::move(library)), truss_(std::move(truss)), names_(std::move(names)), midiChannel_(midiChannel) {}

  /// The Send that brings the instrument to the window's patch: whom it addresses, and for an
  /// instrument written by address, which blocks its patch holds.
  void takeSend(const std::vector<Bytes>& messages, std::vector<std::string>& problems) {
    for (const auto& m : messages) {
      if (m.front() != 0xF0) continue;
      const auto addressing = addressingOf(m);
      if (!addressing) {
        problems.push_back("the Send holds a message of no known maker: " + hexOf(m));
        continue;
      }
      if (!header_) {
        header_ = Bytes(m.begin(), m.begin() + 1 + static_cast<std::ptrdiff_t>(addressing->header));
        if (addressing->at) number_ = m[*addressing->at] & addressing->mask;
      }
      if (const auto set = dataSetOf(m)) {
        if (!dataSetHeader_) dataSetHeader_ = Bytes(m.begin(), m.begin() + static_cast<std::ptrdiff_t>(set->command + 1));
        blocks_.push_back(m);
        write(m, *set);
      } else if (isDump(m)) {
        sentDumps_.push_back(m);
      }
    }
    if (!header_) problems.push_back("the Send sends nothing the instrument takes");
    body_ = readImage();
  }

  /// Takes one step's messages in order.
  Heard hear(const std::vector<Bytes>& messages, std::vector<std::string>& problems) {
    Heard heard{messages, std::nullopt, 0, {}};
    std::vector<std::optional<std::uint8_t>> characters(static_cast<std::size_t>(names_ ? names_->length : 0));
    std::vector<int> told(characters.size());  // how many messages carried each character
    std::vector<std::size_t> dumpsAt;
    // Runs of the instrument's messages that are no data set, name message or dump of one
    // message, each from its first message to its last: a dump of several messages is one.
    struct Run {
      std::size_t first = 0, last = 0;
      Bytes bytes;
    };
    std::vector<Run> others;
    Bytes dumps;
    bool dataSets = false;
    std::optional<std::size_t> lastName;  // the message that last carried a whole name
    std::optional<std::size_t> lastDump;
    std::vector<std::pair<std::size_t, std::pair<std::uint32_t, std::uint32_t>>> written;  // data sets: message, [from, to)
    for (std::size_t n = 0; n < messages.size(); ++n) {
      const Bytes& m = messages[n];
      if (m.empty()) continue;
      if (m.front() != 0xF0) {
        // A channel message goes on the patch's channel.
        if ((m.front() & 0xF0) != 0xF0 && (m.front() & 0x0F) != midiChannel_) {
          problems.push_back("message " + std::to_string(n + 1) + " goes on channel " + std::to_string((m.front() & 0x0F) + 1) + ": " +
                             hexOf(m));
        }
        continue;
      }
      const auto addressing = addressingOf(m);
      if (!addressing || !header_ || !std::equal(header_->begin(), header_->end(), m.begin()) ||
          (addressing->at && (m[*addressing->at] & addressing->mask) != number_)) {
        problems.push_back("message " + std::to_string(n + 1) + " is not addressed to the instrument the Send went to: " + hexOf(m));
        continue;
      }
      if (const auto set = dataSetOf(m)) {
        if (!dataSetHeader_ || !std::equal(dataSetHeader_->begin(), dataSetHeader_->end(), m.begin())) {
          problems.push_back("data set " + std::to_string(n + 1) + " is for another model than the Send's: " + hexOf(m));
          continue;
        }
        if (const auto fault = dataSetFault(m, *set)) {
          problems.push_back("data set " + std::to_string(n + 1) + " has " + *fault + ": " + hexOf(m));
          continue;
        }
        const std::uint32_t size = static_cast<std::uint32_t>(m.size() - set->command - set->width - 3);
        for (const auto& [earlier, range] : written) {
          if (range.first >= set->address && range.second <= set->address + size) {
            heard.overwritten.push_back("data set " + std::to_string(earlier + 1) + " (" + hexOf(messages[earlier]) +
                                        ") is written over by data set " + std::to_string(n + 1));
          }
        }
        written.push_back({n, {set->address, set->address + size}});
        write(m, *set);
        dataSets = true;
        continue;
      }
      const Bytes rest = payloadOf(m, *addressing);
      if (takeName(rest, characters, told)) {
        ++heard.nameMessages;
        if (std::all_of(characters.begin(), characters.end(), [](const auto& c) { return c.has_value(); })) lastName = n;
        continue;
      }
      if (isDump(m)) {
        if (const auto fault = checksumFault(library_, m))
          problems.push_back("dump " + std::to_string(n + 1) + " has " + *fault + ": " + hexOf(m));
        if (const auto fault = placeFault(m)) problems.push_back("dump " + std::to_string(n + 1) + " " + *fault + ": " + hexOf(m));
        if (!heard.firstDump) heard.firstDump = n;
        dumpsAt.push_back(n);
        dumps.insert(dumps.end(), m.begin(), m.end());
        lastDump = n;
        continue;
      }
      if (others.empty() || others.back().last + 1 != n) others.push_back({n, n, {}});
      others.back().last = n;
      others.back().bytes.insert(others.back().bytes.end(), m.begin(), m.end());
    }
    if (dataSets) body_ = readImage();
    if (heard.firstDump) body_ = truss_->parseAnyBodyData(dumps);
    const bool someCharacters = std::any_of(characters.begin(), characters.end(), [](const auto& c) { return c.has_value(); });
    if (someCharacters && !lastName) problems.push_back("the name's characters came in part");
    // The instrument hears the name once in a step: each character in one message, and not in
    // its messages and a dump besides.
    for (std::size_t k = 0; k < told.size(); ++k) {
      if (told[k] > 1) {
        problems.push_back("character " + std::to_string(k + 1) + " of the name went " + std::to_string(told[k]) + " times");
        break;
      }
    }
    if (heard.nameMessages > 0) {
      std::optional<std::size_t> named;
      for (const std::size_t n : dumpsAt) {
        if (!named && carriesName(messages[n])) named = n;
      }
      for (const auto& run : others) {
        if (!named && run.last > run.first && carriesName(run.bytes)) named = run.first;
      }
      if (named) {
        problems.push_back("the name went twice: in " + std::to_string(heard.nameMessages) +
                           " name messages and in the dump from message " + std::to_string(*named + 1) + ": " + hexOf(messages[*named]));
      }
    }
    if (lastName && (!lastDump || *lastName > *lastDump)) {
      std::string name;
      for (const auto& c : characters) name += static_cast<char>(*c);
      name_ = name;
    } else if (body_ && (heard.firstDump || dataSets)) {
      name_ = truss_->getName(*body_);
    }
    return heard;
  }

  std::optional<std::string> name() const { return name_; }
  std::optional<int> value(const SynthPath& param) const { return body_ ? truss_->getValue(*body_, param) : std::nullopt; }
  /// Whether the instrument keeps the patch in a form it can read values from (a dump or its memory by address).
  bool readsValues(const Heard& heard) const { return body_ && (heard.firstDump || !blocks_.empty()); }

 private:
  /// Takes a message that carries characters of the name, counting in `told` each character it
  /// carries; false for any other.
  bool takeName(const Bytes& rest, std::vector<std::optional<std::uint8_t>>& characters, std::vector<int>& told) const {
    if (!names_) return false;
    for (const auto& cells : names_->messages) {
      if (cells.size() != rest.size()) continue;
      std::map<int, int> low, high, whole;
      bool fits = true;
      for (std::size_t k = 0; k < cells.size() && fits; ++k) {
        const auto& cell = cells[k];
        if (cell.kind == Cell::fixed) {
          fits = rest[k] == cell.value;
        } else if (cell.kind == Cell::whole) {
          whole[cell.value] = rest[k];
        } else {
          fits = rest[k] < 16;
          (cell.kind == Cell::lowNibble ? low : high)[cell.value] = rest[k];
        }
      }
      if (!fits) continue;
      for (const auto& [k, c] : whole) characters[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(c);
      for (const auto& [k, c] : low) characters[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(c | (high[k] << 4));
      for (const auto& [k, c] : whole) ++told[static_cast<std::size_t>(k)];
      for (const auto& [k, c] : low) ++told[static_cast<std::size_t>(k)];
      return true;
    }
    return false;
  }

  /// A message that holds the patch, or one of its parts, whole.
  bool isDump(const Bytes& m) const {
    if (truss_->isValidFileData(m)) return true;
    if (const auto* multi = dynamic_cast<const MultiPatchTruss*>(truss_.get())) {
      return std::any_of(multi->trussMap.begin(), multi->trussMap.end(), [&](const auto& part) { return part.second->isValidFileData(m); });
    }
    return false;
  }

  /// A dump (one message or several) that holds the name: the whole patch, or the part of it
  /// that keeps the name.
  bool carriesName(const Bytes& m) const {
    if (const auto* multi = dynamic_cast<const MultiPatchTruss*>(truss_.get())) {
      const auto part = multi->namePath ? multi->trussDict.find(*multi->namePath) : multi->trussDict.end();
      if (part != multi->trussDict.end() && part->second->isValidFileData(m)) return true;
    }
    return truss_->isValidFileData(m) && truss_->getName(truss_->parseAnyBodyData(m)).has_value();
  }

  /// Where a dump goes (its command, its memory or part bytes) is where the Send's dump of the
  /// same kind went: the bytes before its data are the same.
  std::optional<std::string> placeFault(const Bytes& m) const {
    const auto sent = std::find_if(sentDumps_.begin(), sentDumps_.end(), [&](const Bytes& s) { return s.size() == m.size(); });
    if (sent == sentDumps_.end()) return "is of a kind the Send did not send";
    const std::size_t data = std::min(dataOffset(m), m.size());
    if (!std::equal(m.begin(), m.begin() + static_cast<std::ptrdiff_t>(data), sent->begin())) {
      return "goes elsewhere than the Send's (" + hexOf(Bytes(sent->begin(), sent->begin() + static_cast<std::ptrdiff_t>(data)), data) +
             ")";
    }
    return std::nullopt;
  }

  /// Where the data of a dump of this size begins: the first byte in which the dumps of two
  /// bodies that differ in every byte differ.
  std::size_t dataOffset(const Bytes& m) const {
    const auto offsetOf = [](const SinglePatchTruss& truss) -> std::optional<std::pair<std::size_t, std::size_t>> {
      const Bytes a = truss.core.initBodyData;
      Bytes b = a;
      for (auto& x : b) x = static_cast<std::uint8_t>((x + 1) & 0x7F);
      const Bytes fa = truss.fileData(SysexBodyData::single(a));
      const Bytes fb = truss.fileData(SysexBodyData::single(b));
      const auto differ = std::mismatch(fa.begin(), fa.end(), fb.begin(), fb.end());
      return std::make_pair(fa.size(), static_cast<std::size_t>(differ.first - fa.begin()));
    };
    std::vector<const SinglePatchTruss*> trusses;
    if (const auto* single = dynamic_cast<const SinglePatchTruss*>(truss_.get())) trusses.push_back(single);
    if (const auto* multi = dynamic_cast<const MultiPatchTruss*>(truss_.get())) {
      for (const auto& part : multi->trussMap) trusses.push_back(part.second.get());
    }
    for (const auto* truss : trusses) {
      const auto offset = offsetOf(*truss);
      if (offset && offset->first == m.size()) return offset->second;
    }
    return 0;
  }

  static std::optional<std::string> dataSetFault(const Bytes& m, const DataSet& set) {
    int sum = 0;
    for (std::size_t k = set.command + 1; k + 1 < m.size(); ++k) sum += m[k];
    if (sum % 128 != 0) return std::string("a wrong checksum");
    return std::nullopt;
  }

  void write(const Bytes& m, const DataSet& set) {
    const std::size_t data = set.command + 1 + set.width;
    for (std::size_t k = data; k + 2 < m.size(); ++k) image_[address(set.address, k - data)] = m[k];
  }

  /// An address `offset` bytes on (an address is read as one number of 7-bit digits, so the
  /// digits carry as they do in the instrument).
  static std::uint32_t address(std::uint32_t base, std::size_t offset) { return base + static_cast<std::uint32_t>(offset); }

  /// The patch as the instrument holds it in its memory: its blocks as a fetch would bring them.
  std::optional<SysexBodyData> readImage() const {
    if (blocks_.empty()) return body_;
    Bytes all;
    for (Bytes block : blocks_) {
      const auto set = dataSetOf(block);
      const std::size_t data = set->command + 1 + set->width;
      int sum = 0;
      for (std::size_t k = set->command + 1; k < data; ++k) sum += block[k];
      for (std::size_t k = data; k + 2 < block.size(); ++k) {
        block[k] = image_.at(address(set->address, k - data));
        sum += block[k];
      }
      block[block.size() - 2] = static_cast<std::uint8_t>((128 - sum % 128) % 128);
      all.insert(all.end(), block.begin(), block.end());
    }
    return truss_->parseAnyBodyData(all);
  }

  std::string library_;
  std::shared_ptr<const PatchTruss> truss_;
  std::optional<NameMessages> names_;
  int midiChannel_ = 0;
  std::optional<Bytes> header_;
  std::optional<Bytes> dataSetHeader_;
  std::uint8_t number_ = 0;
  std::vector<Bytes> blocks_;
  std::vector<Bytes> sentDumps_;
  std::map<std::uint32_t, std::uint8_t> image_;
  std::optional<SysexBodyData> body_;
  std::optional<std::string> name_;
};

// ---- The rows ----

/// A patch window with a name field: a sidebar item whose page edits a named patch that the
/// model sends.
struct Window {
  std::string title;
  SynthPath path;
};

std::vector<Window> namedWindows(OmberlyFixtures::ModuleRun& run) {
  std::vector<Window> out;
  std::set<std::string> seen;
  auto& editor = run.editor();
  for (const auto& section : run.module->truss().sections()) {
    for (const auto& item : section.items()) {
      if (!item.controller.page()) continue;
      const auto truss = std::dynamic_pointer_cast<const PatchTruss>(editor.truss(item.path));
      const auto patch = editor.patch(item.path);
      if (!truss || !patch || !patch->name(SynthPath())) continue;
      const auto mapped = editor.map(item.path).value_or(item.path);
      const auto& outs = editor.editorTruss()->midiOuts();
      if (std::none_of(outs.begin(), outs.end(), [&](const auto& out) { return out.first == mapped; })) continue;
      // Parts that share a description are one row.
      if (!seen.insert(truss->displayId()).second) continue;
      out.push_back({item.title, item.path});
    }
  }
  return out;
}

std::vector<Bytes> sentSince(OmberlyFixtures::ModuleRun& run, std::size_t mark) {
  Bytes bytes;
  for (const auto& packet : run.fake.sentPackets(mark)) {
    if (packet.destination == run.synthIn) bytes.insert(bytes.end(), packet.bytes.begin(), packet.bytes.end());
  }
  return midiMessagesOf(bytes);
}

/// A value of the patch to change with a rename, and a value it does not hold: the first whose
/// own message is not the whole patch (so that a dump sent with it would repeat it), else the
/// first there is. Not one that lays the patch out anew (a voice mode with more elements).
struct ValueChange {
  SynthPath param;
  int value = 0;
  /// Whether the value alone sends a message.
  bool sends = false;
};

std::optional<ValueChange> valueToChange(const SynthEditor& editor, const SynthPath& path) {
  const auto patch = editor.patch(path);
  const auto truss = patch ? patch->patchTruss() : nullptr;
  const auto mapped = editor.map(path).value_or(path);
  const MidiTransform* transform = nullptr;
  for (const auto& [out, t] : editor.editorTruss()->midiOuts()) {
    if (out == mapped) transform = &t;
  }
  if (!truss || !transform) return std::nullopt;
  const auto whole = midiCommand(*transform, PatchChange::push(), patch->anyBodyData(), *truss, editor);
  const auto wholeBytes = whole ? whole->totalBytes() : 0;
  std::optional<ValueChange> first;
  for (const auto& param : truss->allParmKeys()) {
    const Parm* parm = truss->parm(param);
    const auto now = patch->value(param);
    if (!parm || !now) continue;
    const auto range = parm->span.range();
    const int other = *now < range.hi ? *now + 1 : *now - 1;
    if (other < range.lo || other > range.hi) continue;
    auto changed = clone(*patch);
    changed->setValue(param, other);
    if (changed->value(param) != other) continue;
    const auto own = midiCommand(*transform, PatchChange::paramsChange(SynthPathInts{{param, other}}), changed->anyBodyData(), *truss,
                                 editor);
    const bool sends = own && own->totalBytes() > 0;
    if (first && !(sends && own->totalBytes() < wholeBytes)) continue;
    const auto changedWhole = midiCommand(*transform, PatchChange::push(), changed->anyBodyData(), *truss, editor);
    if ((changedWhole ? changedWhole->totalBytes() : 0) != wholeBytes) continue;
    if (sends && own->totalBytes() < wholeBytes) return ValueChange{param, other, true};
    first = ValueChange{param, other, sends};
  }
  return first;
}

/// Lets time pass until the program has sent nothing for a while: the whole of what it sends
/// for one step, pauses and all.
void playUntilQuiet(OmberlyFixtures::ModuleRun& run) {
  run.play(500ms);
  for (int tries = 0; tries < 60; ++tries) {
    const auto mark = run.mark();
    run.play(500ms);
    if (run.mark() == mark) return;
  }
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string joined(const std::vector<std::string>& lines, std::size_t most = 8) {
  std::ostringstream out;
  for (std::size_t k = 0; k < lines.size() && k < most; ++k) out << "\n    " << lines[k];
  if (lines.size() > most) out << "\n    … " << lines.size() - most << " more";
  return out.str();
}

/// One patch window of a model, renamed four ways; what went wrong.
std::vector<std::string> renameProblems(OmberlyFixtures::ModuleRun& run, const std::string& library, const std::string& model,
                                        const Window& window) {
  std::vector<std::string> problems;
  auto& editor = run.editor();
  const SynthPath& path = window.path;
  const auto truss = std::dynamic_pointer_cast<const PatchTruss>(editor.truss(path));
  Instrument instrument(library, truss, nameMessages(library, model, path, truss->displayId()), editor.midiChannel(path));
  const auto step = [&](const std::string& what, const std::function<void()>& act) {
    const auto mark = run.mark();
    act();
    playUntilQuiet(run);
    std::vector<std::string> found;
    const Heard heard = instrument.hear(sentSince(run, mark), found);
    const std::string kept = editor.patch(path)->name();
    if (instrument.name() != kept && (!instrument.name() || trimmed(*instrument.name()) != trimmed(kept))) {
      found.push_back("the instrument's name is " + (instrument.name() ? "\"" + *instrument.name() + "\"" : std::string("none it read")) +
                      ", the window's \"" + kept + "\" (" + std::to_string(heard.messages.size()) + " messages sent)");
    }
    found.insert(found.end(), heard.overwritten.begin(), heard.overwritten.end());
    for (const auto& f : found) problems.push_back(what + ": " + f);
    return heard;
  };

  {
    const auto mark = run.mark();
    editor.changePatch(path, PatchChange::push(), true);
    playUntilQuiet(run);
    instrument.takeSend(sentSince(run, mark), problems);
  }
  const std::string before = editor.patch(path)->name();
  const Heard alone = step("renamed",
                           [&] { editor.changePatch(path, PatchChange::nameChange({}, before == "Kwob 1" ? "Vedr 1" : "Kwob 1"), true); });
  if (editor.patch(path)->name() == before) problems.push_back("the rename changed nothing in the window");
  const auto undo = editor.undoManager(path);
  if (!undo) {
    problems.push_back("no undo for the window");
  } else {
    step("undone", [&] { undo->undo(); });
    if (editor.patch(path)->name() != before) problems.push_back("undo left the name \"" + editor.patch(path)->name() + "\"");
    step("redone", [&] { undo->redo(); });
  }

  const auto value = valueToChange(editor, path);
  if (!value) {
    problems.push_back("no value to change with a rename");
    return problems;
  }
  const Heard both = step("renamed with " + value->param.stringPath(), [&] {
    editor.changePatchAsOne(
        path, {PatchChange::nameChange({}, "Vedr 2"), PatchChange::paramsChange(SynthPathInts{{value->param, value->value}})}, true);
  });
  const std::string with = "renamed with " + value->param.stringPath();
  if (editor.patch(path)->value(value->param) != value->value) problems.push_back(with + ": the window did not take the value");
  if (both.firstDump) {
    // The dump carries the name and the value: nothing goes before it that the rename alone
    // does not send before its own.
    const std::size_t before = alone.firstDump.value_or(0);
    if (*both.firstDump != before) {
      std::vector<std::string> lead;
      for (std::size_t k = 0; k < *both.firstDump; ++k) lead.push_back(hexOf(both.messages[k]));
      problems.push_back(with + ": " + std::to_string(*both.firstDump) + " messages go before the dump that carries them, " +
                         std::to_string(before) + " before the rename's own:" + joined(lead));
    }
  } else if (value->sends && both.messages.size() <= both.nameMessages) {
    problems.push_back(with + ": nothing but the name went out");
  }
  if (instrument.readsValues(both) && instrument.value(value->param) != value->value) {
    problems.push_back(with + ": the instrument holds " +
                       (instrument.value(value->param) ? std::to_string(*instrument.value(value->param)) : std::string("no value")) +
                       ", the window " + std::to_string(value->value));
  }
  return problems;
}

}  // namespace

// Every named patch window of every offered model: renamed, undone, redone, renamed with a value.
TEST(RenameConformance, EveryRenameReachesTheInstrumentOnceWithItsValue) {
  const auto started = std::chrono::steady_clock::now();
  const auto models = Zorvane::testing::offeredModels();
  ASSERT_FALSE(models.empty());
  std::vector<std::string> failures;
  int windows = 0;
  for (const auto& model : models) {
    OmberlyFixtures::ModuleRun run(model.truss, "7C3E9A15-2D4B-4E81-9F60-B1A2C3D4E5F6", 91);
    run.play(1000ms);
    for (const auto& window : namedWindows(run)) {
      ++windows;
      const auto problems = renameProblems(run, model.library, model.name, window);
      if (!problems.empty()) failures.push_back(model.name + " " + window.title + " " + window.path.stringPath() + ":" + joined(problems));
    }
  }
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "[ renames ] " << models.size() << " models, " << windows << " named windows, " << failures.size() << " fail, " << seconds
            << " s\n";
  EXPECT_GT(windows, 100);
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << windows << " windows:\n" << joined(failures, 400);
}

// The TX802's and the DX7II's Voice window: a name typed into the window's name field and left
// by Return, by Tab or by a click elsewhere in the window reaches the instrument; so do Undo and
// Redo of the last of them.
TEST(RenameConformance, TheTX802AndDX7IIVoiceWindowsSendWhatTheirNameFieldTakes) {
  const auto offered = Zorvane::testing::offeredModels();
  for (const auto& [model, uuid] : std::vector<std::pair<std::string, std::string>>{{"TX802", "3F8B2C61-9D4E-4A07-B5C3-E2F1A0D9C8B1"},
                                                                                    {"DX7ii", "3F8B2C61-9D4E-4A07-B5C3-E2F1A0D9C8B2"}}) {
    SCOPED_TRACE(model);
    const auto found = std::find_if(offered.begin(), offered.end(), [&](const auto& m) { return m.name == model; });
    ASSERT_NE(found, offered.end());
    zv::testing::ModuleWindowsRun w(found->truss, uuid, 92);
    const SynthPath path{sp::patch};
    auto& editor = w.run.editor();
    const auto truss = std::dynamic_pointer_cast<const PatchTruss>(editor.truss(path));
    ASSERT_TRUE(truss);
    Instrument instrument("Omberly", truss, nameMessages("Omberly", model, path, truss->displayId()), editor.midiChannel(path));
    std::vector<std::string> problems;
    auto mark = w.run.mark();
    editor.changePatch(path, PatchChange::push(), true);
    w.pass(1500ms);
    instrument.takeSend(sentSince(w.run, mark), problems);

    EditorWindowController& window = w.open(path);
    QLineEdit* field = window.nameTextField();
    ASSERT_TRUE(field);
    const std::vector<std::pair<std::string, std::function<void()>>> leaves{
        {"Return", [&] { QTest::keyClick(field, Qt::Key_Return); }},
        {"Tab", [&] { QTest::keyClick(field, Qt::Key_Tab); }},
        {"a click elsewhere", [&] { zv::testing::click(window.window(), window.shellController()->view(), QPoint(4, 4)); }},
    };
    int n = 0;
    for (const auto& [how, leave] : leaves) {
      SCOPED_TRACE(how);
      const std::string typed = "Horn " + std::to_string(++n);
      mark = w.run.mark();
      zv::testing::click(field);
      QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(field, QString::fromStdString(typed));
      leave();
      w.pass(1500ms);
      ASSERT_FALSE(field->hasFocus());
      instrument.hear(sentSince(w.run, mark), problems);
      EXPECT_EQ(editor.patch(path)->name(), typed);
      EXPECT_EQ(instrument.name().value_or("(none)"), typed + std::string(10 - typed.size(), ' '));
    }
    const auto undo = editor.undoManager(path);
    ASSERT_TRUE(undo);
    for (const auto& [act, name] : std::vector<std::pair<std::function<bool()>, std::string>>{{[&] { return undo->undo(); }, "Horn 2"},
                                                                                              {[&] { return undo->redo(); }, "Horn 3"}}) {
      mark = w.run.mark();
      ASSERT_TRUE(act());
      w.pass(1500ms);
      instrument.hear(sentSince(w.run, mark), problems);
      EXPECT_EQ(field->text().toStdString(), name);
      EXPECT_EQ(instrument.name().value_or("(none)"), name + std::string(10 - name.size(), ' '));
    }
    EXPECT_TRUE(problems.empty()) << joined(problems);
    window.window()->close();
  }
}

}  // namespace RenameConformanceTests
