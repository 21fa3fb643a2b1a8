// The pattern memory: 128 patterns as four voice banks plus every block at its own address.

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <utility>

#include "Omberly/DX200/DX200Pattern.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/DX7/TX802Midi.h"
#include "Omberly/OmberlySysex.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Trusses/ValidBundle.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"

namespace Omberly::DX200 {

using namespace zv;
using namespace zv::sp;

namespace {

// Converts between 128 pattern bodies and the messages of the whole pattern memory. Writing goes
// through wholeBlock and appendAll, which throw on a missing, wrongly sized or unbuildable part,
// so a bank comes out complete or not at all. Reading starts from 128 initial patterns and
// overwrites what the messages supply: the total byte count selects where the voice banks sit,
// while the other blocks are placed by their own addresses. Voices travel in four groups of 32,
// ACED bank before DX7 bank, and patternBankTruss joins both directions with the size and shape
// checks.
constexpr int patternCount = 128;
constexpr int groupSize = 32;
constexpr int groupCount = patternCount / groupSize;
// The form patternBankToMidi writes. It exceeds the fetched form by 80 bytes: a 7-byte and a
// 9-byte message ahead of each of the four voice groups and once more after them, 5 × 16.
constexpr int storedSize = 312208;
// Four groups of 1128 + 4104 bytes make 20928. The other 291200 are 128 × 2275, the fourteen block
// dumps of one pattern with their framing.
constexpr int fetchedSize = 312128;
// A DX7 voice bank alone.
constexpr int voiceBankSize = 4104;

// The bank map gives the high and middle bytes and the low byte stays 0: pattern 5 of the first
// scene block is {0x40, 0x05}, so 0x400500.
VelkorAddress memoryAddress(const WerkMapItem& item, int n) {
  const Bytes hm = item.bankMap(static_cast<std::uint8_t>(n));
  return VelkorAddress(static_cast<std::int64_t>(hm[0]) << 16 | static_cast<std::int64_t>(hm[1]) << 8);
}

// One builder per block kind and pattern, made once: a bank writes 1792 of them.
struct BlockWriter {
  SynthPath path;
  // Data bytes of the block alone, without the 11 bytes of framing.
  int size = 0;
  std::vector<ToMidiFn<Bytes>> byPattern;
};

const std::vector<BlockWriter>& blockWriters() {
  static const std::vector<BlockWriter> writers = [] {
    std::vector<BlockWriter> out;
    for (const auto& path : patternBankPaths()) {
      const auto it = patternWerkDict().find(path);
      if (it == patternWerkDict().end()) continue;
      BlockWriter w{path, it->second->werk->size, {}};
      // The push order makes the index in byPattern the pattern number, which patternBankToMidi
      // relies on.
      for (int n = 0; n < patternCount; ++n) w.byPattern.push_back(bulkToMidi(it->second->werk->model, memoryAddress(*it->second, n)));
      out.push_back(std::move(w));
    }
    return out;
  }();
  return writers;
}

// A slot past the end reads as an empty body, which wholeBlock then refuses: a bank of 100 slots
// fails at pattern 101. The empty body is static because a reference to it is returned.
const MultiBody& slotAt(const MultiBankBody& slots, std::size_t n) {
  static const MultiBody none;
  return n < slots.size() ? slots[n] : none;
}

// A missing block comes back as empty bytes, so wholeBlock's size test covers absence as well.
Bytes blockOf(const MultiBody& slot, const SynthPath& path) {
  const auto it = slot.find(path);
  return it == slot.end() ? Bytes{} : it->second;
}

// A block of another size would go out as data the instrument and our parser read wrongly.
Bytes wholeBlock(const MultiBody& slot, const SynthPath& path, std::size_t size, int n) {
  Bytes block = blockOf(slot, path);
  if (block.size() != size) {
    throw APIError::error("DX200 pattern bank: pattern " + std::to_string(n + 1) + " has no whole " + path.stringPath() + " block");
  }
  return block;
}

// Builders report failure by returning no messages, and this turns that into an error naming the
// part. The list is taken by value so that its messages can be moved out.
void appendAll(MidiMessages& out, MidiMessages part, const std::string& what) {
  if (part.empty()) throw APIError::error("DX200 pattern bank: " + what + " could not be built");
  out.insert(out.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
}

// Splits one group of parsed voices into the ACED and VCED blocks of patterns base to base + 31.
// If the messages do not parse, the group keeps what the bank already holds and the other groups
// still load. A shorter result fills only the patterns it reaches.
void loadVoiceGroup(MultiBankBody& bank, const MidiMessages& messages, int base) {
  MultiBankBody voices;
  try {
    voices = DX7ii::bankTruss()->fromMidiFn.call(messages);
  } catch (const std::exception&) {
    return;
  }
  for (int k = 0; k < groupSize && k < static_cast<int>(voices.size()) && base + k < patternCount; ++k) {
    auto& pattern = bank[static_cast<std::size_t>(base + k)];
    const auto& voice = voices[static_cast<std::size_t>(k)];
    if (auto it = voice.find(SynthPath{extra}); it != voice.end()) pattern[patternAcedPath()] = it->second;
    // The sp:: prefix is required, since the local variable voice hides the path item of that
    // name.
    if (auto it = voice.find(SynthPath{sp::voice}); it != voice.end()) pattern[patternVcedPath()] = it->second;
  }
}

// Stops at the end of the list, so a range that runs past it gives fewer messages or none.
MidiMessages slice(const MidiMessages& messages, std::size_t from, std::size_t count) {
  MidiMessages out;
  for (std::size_t k = from; k < from + count && k < messages.size(); ++k) out.push_back(messages[k]);
  return out;
}

/// The block a dump is, and the pattern whose it is, by its address; none for a dump of no block
/// of a pattern.
std::optional<std::pair<const WerkMapItem*, int>> blockOf(ByteSpan m) {
  if (m.size() <= 8) return std::nullopt;
  // The free EG spreads the pattern number over two bytes and needs its own decoding: 0x31 and
  // 0x10 give 1 × 8 + 1 = 9. The model byte is part of the test because the rhythm effect block
  // also uses high byte 0x30, with the plain pattern number in the middle byte.
  const bool freeEGArea = m[3] == 0x62 && m[6] >= 0x30 && m[6] <= 0x3F;
  const int n = freeEGArea ? (m[6] - 0x30) * 8 + (m[7] >> 4) : m[7];
  // Keeps the number inside the bank, which readBlockDumps indexes with it, and within the byte
  // passed to the bank maps.
  if (n >= patternCount) return std::nullopt;
  for (const auto& item : patternWerkMap()) {
    if (modelByte(item.werk->model) != m[3]) continue;
    // The address is built again from the number and compared in full. A free EG dump with middle
    // byte 0x15 decodes to pattern 1, whose address has 0x10 there, so it is rejected.
    const Bytes hm = item.bankMap(static_cast<std::uint8_t>(n));
    // A dump of another length would be read with its checksum and F7 inside the block, or
    // padded with zeros: either would replace a good block with a wrong one.
    if (hm[0] == m[6] && hm[1] == m[7]) {
      if (static_cast<int>(m.size()) != item.werk->size + 11) return std::nullopt;
      return std::make_pair(&item, n);
    }
  }
  return std::nullopt;
}

// Order does not matter, because each dump names its own place. When a block occurs twice the
// later one stays, and messages that are no block are skipped.
void readBlockDumps(MultiBankBody& bank, const MidiMessages& messages, std::size_t from) {
  for (std::size_t k = from; k < messages.size(); ++k) {
    const Bytes m = messages[k].bytes();
    const auto block = blockOf(m);
    if (!block) continue;
    const auto [found, n] = *block;
    try {
      // The parser runs before the assignment, so a dump that throws leaves the earlier block in
      // place.
      bank[static_cast<std::size_t>(n)][found->path] = patternTrussDict().at(found->path)->fromMidiFn.call({messages[k]});
    } catch (const std::exception&) {
      continue;
    }
  }
}

}  // namespace

const MultiBody& initPatternBody() {
  static const MultiBody body = [] {
    MultiBody b;
    for (const auto& [path, truss] : patternTrussMap()) b.emplace(path, truss->core.initBodyData);
    return b;
  }();
  return body;
}

const ToMidiFn<MultiBankBody>& patternBankToMidi() {
  static const ToMidiFn<MultiBankBody> fn = ToMidiFn<MultiBankBody>::fn([](const MultiBankBody& slots, const AnySynthEditor* editor) {
    const int ch = editor ? editor->basicChannel() : 0;
    MidiMessages out;
    // Four groups of four messages, the two that return to group 0, and 14 × 128 = 1792 blocks
    // make 1810.
    out.reserve(1810);
    for (int g = 0; g < groupCount; ++g) {
      // The flag and select messages must precede the two banks of their group, as the banks
      // themselves do not say which 32 patterns they are for. patternBankFromMidi counts on this
      // order of four.
      out.push_back(TX802::Voice::bankFlagSetData(ch, g));
      out.push_back(bankSelectMsg(ch, g));
      BankBody aced, vced;
      for (int k = 0; k < groupSize; ++k) {
        const int n = g * groupSize + k;
        const MultiBody& slot = slotAt(slots, static_cast<std::size_t>(n));
        aced.push_back(wholeBlock(slot, patternAcedPath(), DX7ii::acedTruss()->core.initBodyData.size(), n));
        vced.push_back(wholeBlock(slot, patternVcedPath(), DX7::Voice::patchTruss()->core.initBodyData.size(), n));
      }
      appendAll(out, DX7ii::acedBankTruss()->toMidiFn.call(aced, editor), "the ACED bank of group " + std::to_string(g + 1));
      appendAll(out, DX7::Voice::bankTruss()->toMidiFn.call(vced, editor), "the voice bank of group " + std::to_string(g + 1));
    }
    out.push_back(TX802::Voice::bankFlagSetData(ch, 0));
    out.push_back(bankSelectMsg(ch, 0));
    for (const auto& w : blockWriters()) {
      // Writes go kind by kind, while patternBankFetchCommands asks pattern by pattern. The reader
      // accepts either, since it goes by address.
      for (int n = 0; n < patternCount; ++n) {
        const Bytes block = wholeBlock(slotAt(slots, static_cast<std::size_t>(n)), w.path, static_cast<std::size_t>(w.size), n);
        appendAll(out, w.byPattern[static_cast<std::size_t>(n)].call(block, editor), "a block of pattern " + std::to_string(n + 1));
      }
    }
    return out;
  });
  return fn;
}

const FromMidiFn<MultiBankBody>& patternBankFromMidi() {
  static const FromMidiFn<MultiBankBody> fn = FromMidiFn<MultiBankBody>::fn([](const MidiMessages& messages) {
    // Every slot starts complete, so a file with only some patterns or blocks still gives a bank
    // that can be sent again.
    MultiBankBody bank(patternCount, initPatternBody());
    const std::size_t total = std::accumulate(messages.begin(), messages.end(), std::size_t{0},
                                              [](std::size_t sum, const MidiMessage& m) { return sum + m.bytes().size(); });
    // A lone voice bank, or an ACED and voice bank pair (1128 + 4104 = 5232), with or without 7
    // further bytes. These fill the first 32 patterns only.
    if (total == voiceBankSize || total == 5232 || total == 5239) {
      loadVoiceGroup(bank, messages, 0);
    } else if (total == fetchedSize) {
      // Fetched replies hold two messages per group: group 3 is messages 6 and 7, and the blocks
      // begin at 8.
      for (int g = 0; g < groupCount; ++g) loadVoiceGroup(bank, slice(messages, 2 * static_cast<std::size_t>(g), 2), g * groupSize);
      readBlockDumps(bank, messages, 8);
    } else if (total == storedSize) {
      // Stored groups hold four messages, the banks being the last two: group 1 is messages 6 and
      // 7. The closing flag and select are 16 and 17, so the blocks begin at 18.
      for (int g = 0; g < groupCount; ++g) loadVoiceGroup(bank, slice(messages, 4 * static_cast<std::size_t>(g) + 2, 2), g * groupSize);
      readBlockDumps(bank, messages, 18);
    } else {
      // Any other total is read for block dumps alone, and the voices stay at their initial data.
      readBlockDumps(bank, messages, 0);
    }
    return bank;
  });
  return fn;
}

std::vector<RxMidi::FetchCommand> patternBankFetchCommands(const EditorValueMap& values) {
  // Device 0 also stands in when the setting is absent or is not an integer.
  int d = 0;
  if (const auto it = values.find(deviceIdTransform()); it != values.end()) {
    if (const auto* v = std::get_if<int>(&it->second)) d = *v;
  }
  // The status byte holds four bits: any other setting asks as device 0, as every message does.
  if (d < 0 || d > 15) d = 0;
  std::vector<RxMidi::FetchCommand> out;
  out.reserve(1816);
  for (int g = 0; g < groupCount; ++g) {
    auto group = TX802::bankFetchCommands(static_cast<std::uint8_t>(d), g);
    out.insert(out.end(), group.begin(), group.end());
  }
  for (int n = 0; n < patternCount; ++n) {
    for (const auto& path : patternBankPaths()) {
      const auto item = patternWerkDict().find(path);
      const auto truss = patternTrussDict().find(path);
      if (item == patternWerkDict().end() || truss == patternTrussDict().end()) continue;
      const Bytes hm = item->second->bankMap(static_cast<std::uint8_t>(n));
      // The request carries the model byte and memory address that blockOf later looks for in the
      // reply, and the expected reply length comes from the block's truss.
      out.push_back(RxMidi::FetchCommand::requestMsg(
          MidiMessage::sysex(Bytes{0xF0, 0x43, static_cast<std::uint8_t>(0x20 + d), modelByte(item->second->werk->model), hm[0], hm[1], 0x00, 0xF7}),
          RxMidi::FetchIntent::eq(truss->second->fileDataCount())));
    }
  }
  return out;
}

const FetchTransform& patternBankFetch() {
  // The device ID is listed as an input because the request bytes depend on it.
  static const FetchTransform fetch = FetchTransform::custom(
      {deviceIdTransform()}, [](const EditorValueMap& values, const SynthPath&) -> std::optional<FetchSteps> { return patternBankFetchCommands(values); });
  return fetch;
}

const MidiTransform& patternBankMidiTransform() {
  using Fn = MidiTransformFn<MultiPatchTruss>;
  static const MidiTransform transform = MidiTransform::multi(std::nullopt, Fn::wholeBank(Fn::WholeBank::bank(patternBankToMidi(), patternPause)));
  return transform;
}

namespace {

// Every form is made of the voice groups' messages and the blocks' dumps, at any address of
// the pattern memory.
SysexFileShape patternBankShape() {
  // The counts are seven-bit pairs: 0x08 0x60 is 1024 + 96 = 1120 and 0x20 0x00 is 4096, each with
  // 8 bytes of framing.
  SysexFileShape shape{.kinds = {{.header = {0xF0, 0x43, SysexByte::highNibble(0x10), 0x19, 0x4D}, .sizes = {7}},
                                 {.header = {0xF0, 0x43, SysexByte::highNibble(0x10), 0x62, 0x00, 0x00, 0x0E}, .sizes = {9}},
                                 bulkDumpShape({0x06, 0x08, 0x60}, {1128}),
                                 bulkDumpShape({0x09, 0x20, 0x00}, {voiceBankSize})}};
  // No address is passed, so one shape per block covers its dumps for all the patterns.
  for (const auto& item : patternWerkMap()) shape.kinds.push_back(blockDumpShape(*item.werk));
  return shape;
}

}  // namespace

namespace {

// A fetch of the whole memory is whole only when its blocks name every pattern alike: each of
// its blocks once. The voice banks before them name no pattern. A file is read by the patterns
// its blocks name, whatever they are, as the bank reads it.
ValidDataFn everyPatternsBlocks(ValidDataFn own) {
  return ValidDataFn::fn([own = std::move(own)](const Bytes& data) {
    if (!own.check(data)) return false;
    // Only the two whole-memory sizes are held to the per-pattern test; other sizes rest on the
    // wrapped check alone.
    if (data.size() != static_cast<std::size_t>(fetchedSize) && data.size() != static_cast<std::size_t>(storedSize)) return true;
    return namesEachSlotAlike(data, patternCount, [](ByteSpan m, std::size_t) -> std::optional<int> {
      const auto block = blockOf(m);
      return block ? std::optional<int>(block->second) : std::nullopt;
    });
  });
}

}  // namespace

const MultiBankRef& patternBankTruss() {
  static const MultiBankRef truss = [] {
    const std::vector<int> sizes{fetchedSize, storedSize, 5232, 5239, voiceBankSize};
    return std::make_shared<const MultiBankTruss>(
        patternTruss(), patternCount,
        SomeBankTrussOptions<MultiPatchTruss>{
            .toMidi = patternBankToMidi(),
            .fromMidi = patternBankFromMidi(),
            .initURL = Rsrc::syx("dx200-pattern-bank"),
            .fileDataCount = storedSize,
            .valid =
                [&sizes] {
                  // Five sizes are accepted for files, but only the fetched size counts as a
                  // complete fetch.
                  ValidBundle valid = validBundleWithShape(
                      ValidBundle{ValidSizeFn::sizes(sizes), ValidDataFn::sizes(sizes), ValidDataFn::size(fetchedSize)},
                      patternBankShape());
                  // The existing check is moved into the wrapper, which runs it first, so the size
                  // and shape rules still apply.
                  valid.completeFetch = everyPatternsBlocks(std::move(valid.completeFetch));
                  return valid;
                }(),
        });
  }();
  return truss;
}

}  // namespace Omberly::DX200
