#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/DX7VoiceMidi.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/DX7/TX802Midi.h"
#include "Omberly/OmberlySysex.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Trusses/ValidBundle.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"

namespace Omberly::TX802::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

constexpr int pause = 10;
constexpr int coalesce = 8;

// A part the body lacks is written from its truss's initial body: an empty body would make a
// dump with no data, which no reader (this one included) takes back.
ToMidiFn<MultiBody> partsInOrder(TrussMap map) {
  return ToMidiFn<MultiBody>::fn([map = std::move(map)](const MultiBody& body, const AnySynthEditor* editor) {
    MidiMessages out;
    for (const auto& [path, truss] : map) {
      auto it = body.find(path);
      auto part = truss->toMidiFn.call(it == body.end() ? truss->core.initBodyData : it->second, editor);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  });
}

std::vector<std::pair<SynthPath, SingleBankRef>> bankMap() {
  return {{{extra}, ACED::bankTruss()}, {{voice}, DX7::Voice::bankTruss()}};
}

// The bank's files: both dumps, with or without the bank flag, or a DX7 bank alone.
constexpr int bankSizes[] = {5232, 5239, 4104};
constexpr std::size_t voiceBankSize = 4104;
constexpr std::size_t acedBankSize = 1128;

bool isBankSize(int n) { return std::find(std::begin(bankSizes), std::end(bankSizes), n) != std::end(bankSizes); }

// The bank flag, the bank of additional data and the voice bank: the file's sizes leave one way
// to make each of them out of these.
const SysexFileShape& bankShape() {
  static const SysexFileShape shape{.kinds = {{.header = {0xF0, 0x43, SysexByte::highNibble(0x10), 0x19, 0x4D}, .sizes = {7}},
                                              bulkDumpShape({0x06, 0x08, 0x60}, {static_cast<int>(acedBankSize)}),
                                              bulkDumpShape({0x09, 0x20, 0x00}, {static_cast<int>(voiceBankSize)})},
                                    .messageCounts = {1, 2, 3}};
  return shape;
}

const SysexMessageShape& bankFlagKind() {
  static const SysexMessageShape kind{.header = {0xF0, 0x43, SysexByte::highNibble(0x10), 0x19, 0x4D}, .sizes = {7}};
  return kind;
}

/// Every message the bank flag or one of this maker's bulk dumps, and nothing between them.
const SysexFileShape& instrumentDumps() {
  static const SysexFileShape dumps{.kinds = {bankFlagKind(), {.header = {0xF0, 0x43, SysexByte::highNibble(0x00)}}}};
  return dumps;
}

bool isBankSized(ByteSpan message) { return message.size() == voiceBankSize || message.size() == acedBankSize; }

struct BankCount {
  int voices = 0;
  int additional = 0;
  /// Every message of either bank's size is that bank.
  bool ofTheirKind = true;
};

BankCount countBanks(const std::vector<ByteSpan>& messages) {
  static const SysexMessageShape voices{.header = {0xF0, 0x43, SysexByte::highNibble(0x00), 0x09, 0x20, 0x00}};
  static const SysexMessageShape additional{.header = {0xF0, 0x43, SysexByte::highNibble(0x00), 0x06, 0x08, 0x60}};
  BankCount out;
  for (const ByteSpan message : messages) {
    if (message.size() == voiceBankSize) {
      out.ofTheirKind = out.ofTheirKind && voices.matches(message);
      ++out.voices;
    } else if (message.size() == acedBankSize) {
      out.ofTheirKind = out.ofTheirKind && additional.matches(message);
      ++out.additional;
    }
  }
  return out;
}

/// One DX7 bank among the messages and at most one bank of additional data. The halves are
/// picked out by their sizes when the bank is read, so every message of either size must be that
/// half: a second voice bank, or another bank of the same length, would take the place of the
/// voices.
bool holdsOneBank(const std::vector<ByteSpan>& messages) {
  const BankCount count = countBanks(messages);
  return count.ofTheirKind && count.voices == 1 && count.additional <= 1;
}

/// The bank among other dumps of the instrument, as its own librarian saves it.
bool holdsTheBankAmongOtherDumps(const Bytes& data) { return instrumentDumps().matches(data) && holdsOneBank(sysexMessageViews(data)); }

constexpr int voiceMemoryCount = 2;
using MemoryMessages = std::array<std::vector<std::size_t>, voiceMemoryCount>;

/// The messages of each voice memory in a dump of both: what follows the memory's bank flag up
/// to the next flag (the dumps after the second memory, performances and system, fall in with
/// it and are passed over). Nothing when the messages are not such a dump: each flag must name
/// a memory, once, and no bank may stand before the first flag, where no memory claims it.
std::optional<MemoryMessages> memoryMessages(const std::vector<ByteSpan>& messages) {
  MemoryMessages out;
  std::array<bool, voiceMemoryCount> flagged{};
  int current = -1;
  for (std::size_t k = 0; k < messages.size(); ++k) {
    const ByteSpan message = messages[k];
    if (bankFlagKind().matches(message)) {
      const int memory = message[5];
      if (memory >= voiceMemoryCount || flagged[static_cast<std::size_t>(memory)]) return std::nullopt;
      flagged[static_cast<std::size_t>(memory)] = true;
      current = memory;
    } else if (current >= 0) {
      out[static_cast<std::size_t>(current)].push_back(k);
    } else if (isBankSized(message)) {
      return std::nullopt;
    }
  }
  if (!flagged[0] || !flagged[1]) return std::nullopt;
  return out;
}

std::vector<ByteSpan> messagesAt(const std::vector<ByteSpan>& messages, const std::vector<std::size_t>& indexes) {
  std::vector<ByteSpan> out;
  out.reserve(indexes.size());
  for (std::size_t k : indexes) out.push_back(messages[k]);
  return out;
}

ValidBundle bankValidity() {
  const std::vector<int> sizes(std::begin(bankSizes), std::end(bankSizes));
  // A file of the bank's own sizes is taken as before; a longer one when its messages say so.
  // What the instrument sends when asked for the bank is the bank alone.
  return {ValidSizeFn::fn([](int n) { return n >= static_cast<int>(voiceBankSize); }), ValidDataFn::fn([](const Bytes& data) {
            const bool bankSize = data.size() <= voiceBankSize + acedBankSize + 7 && isBankSize(static_cast<int>(data.size()));
            return (bankSize && bankShape().matches(data)) || holdsTheBankAmongOtherDumps(data);
          }),
          validDataWithShape(ValidDataFn::sizes(sizes), bankShape())};
}

/// A memory's window: of a dump of both memories its own memory alone, any other file as the
/// bank reads it.
ValidBundle memoryBankValidity(int memory) {
  ValidBundle own = bankValidity();
  ValidDataFn data = ValidDataFn::fn([ownData = own.validData, memory](const Bytes& bytes) {
    if (!instrumentDumps().matches(bytes)) return ownData.check(bytes);
    const std::vector<ByteSpan> messages = sysexMessageViews(bytes);
    const auto memories = memoryMessages(messages);
    if (!memories) return ownData.check(bytes);
    // Each memory holds at most one bank of each half, this one its voices: the other memory's
    // bank must not make up for a part that lacks its own.
    for (std::size_t m = 0; m < memories->size(); ++m) {
      const BankCount count = countBanks(messagesAt(messages, (*memories)[m]));
      if (!count.ofTheirKind || count.voices > 1 || count.additional > 1) return false;
      if (static_cast<int>(m) == memory && count.voices != 1) return false;
    }
    return true;
  });
  return {std::move(own.validSize), std::move(data), std::move(own.completeFetch)};
}

FromMidiFn<MultiBankBody> memoryFromMidi(int memory) {
  return FromMidiFn<MultiBankBody>::fn([memory, whole = FromMidiFn<MultiBankBody>::from(bankMap())](const MidiMessages& messages) {
    std::vector<Bytes> bytes;
    bytes.reserve(messages.size());
    for (const auto& m : messages) bytes.push_back(m.bytes());
    const std::vector<ByteSpan> views(bytes.begin(), bytes.end());
    const auto memories = memoryMessages(views);
    if (!memories) return whole.call(messages);
    MidiMessages own;
    for (std::size_t k : (*memories)[static_cast<std::size_t>(memory)]) own.push_back(messages[k]);
    return whole.call(own);
  });
}

}  // namespace

MultiTrussRef createPatchTruss(const SingleTrussRef& aced) {
  TrussMap map{{{extra}, aced}, {{voice}, DX7::Voice::patchTruss()}};
  return std::make_shared<const MultiPatchTruss>(
      "Voice", map,
      MultiPatchTrussOptions{
          .namePath = SynthPath{voice},
          .fromMidi = FromMidiFn<MultiBody>::from(map),
          .toMidi = partsInOrder(map),
          .initURL = Rsrc::syx("tx802-voice"),
          // Both dumps, or a DX7 voice alone.
          .valid = validBundleWithShape(
              ValidBundle::fileDataCount({aced.get(), DX7::Voice::patchTruss().get()}, {163}),
              {.kinds = {bulkDumpShape({0x05, 0x00, 0x31}, {57}), bulkDumpShape({0x00, 0x01, 0x1B}, {163})}, .messageCounts = {1, 2}}),
      });
}

const MultiTrussRef& patchTruss() {
  static const MultiTrussRef truss = createPatchTruss(ACED::patchTruss());
  return truss;
}

MidiMessage bankFlagSetData(int channel, int bank) {
  return MidiMessage::sysex(Bytes{0xF0, 0x43, static_cast<std::uint8_t>(0x10 + (channel & 0x0F)), 0x19, 0x4D,
                                  static_cast<std::uint8_t>(bank & 0x7F), 0xF7});
}

ToMidiFn<MultiBankBody> bankToMidi(int bank) {
  return ToMidiFn<MultiBankBody>::fn([bank](const MultiBankBody& slots, const AnySynthEditor* editor) {
    MidiMessages out{bankFlagSetData(editor ? editor->basicChannel() : 0, bank)};
    for (const auto& [path, bankTruss] : bankMap()) {
      const Bytes& init = bankTruss->patchTruss->core.initBodyData;
      BankBody part;
      part.reserve(slots.size());
      for (const auto& slot : slots) {
        auto it = slot.find(path);
        part.push_back(it == slot.end() ? init : it->second);
      }
      auto messages = bankTruss->toMidiFn.call(part, editor);
      out.insert(out.end(), messages.begin(), messages.end());
    }
    return out;
  });
}

MultiBankRef createBankTruss(const MultiTrussRef& truss) {
  return std::make_shared<const MultiBankTruss>(truss, 32,
                                                SomeBankTrussOptions<MultiPatchTruss>{
                                                    .toMidi = bankToMidi(0),
                                                    .fromMidi = FromMidiFn<MultiBankBody>::from(bankMap()),
                                                    .initURL = Rsrc::syx("tx802-voice-bank"),
                                                    .fileDataCount = 5232,
                                                    .valid = bankValidity(),
                                                });
}

const MultiBankRef& bankTruss() {
  static const MultiBankRef truss = createBankTruss(patchTruss());
  return truss;
}

MultiBankRef createMemoryBankTruss(const MultiTrussRef& truss, int memory) {
  if (memory < 0 || memory >= voiceMemoryCount) fatal("Voice memory " + std::to_string(memory) + " does not exist");
  return std::make_shared<const MultiBankTruss>(truss, 32,
                                                SomeBankTrussOptions<MultiPatchTruss>{
                                                    .toMidi = bankToMidi(0),
                                                    .fromMidi = memoryFromMidi(memory),
                                                    .initURL = Rsrc::syx("tx802-voice-bank"),
                                                    .fileDataCount = 5232,
                                                    .valid = memoryBankValidity(memory),
                                                });
}

const MidiTransform& midiTransform() {
  using Fn = MidiTransformFn<MultiPatchTruss>;
  static const MidiTransform transform = [] {
    // The voice's dumps, then the switches of the operators left off, which the voice turned on.
    Fn::Whole whole{[](const AnySynthEditor& editor, const MultiBody& body) -> TimedMessages {
      std::vector<std::pair<MidiMessage, int>> out;
      for (auto& m : patchTruss()->toMidiFn.call(body, &editor)) out.emplace_back(std::move(m), pause);
      const auto switches = DX7::Voice::switchesAfterVoice(editor, {voice});
      out.insert(out.end(), switches->begin(), switches->end());
      return out;
    }};
    return MidiTransform::multi(
        std::nullopt,
        Fn::patch(coalesce, splitParam({{{extra}, ACED::paramTransform()}, {{voice}, DX7::Voice::makeParamTransform({voice})}}),
                  std::move(whole), splitName({{{voice}, DX7::Voice::nameTransform()}}, SynthPath{voice})));
  }();
  return transform;
}

}  // namespace Omberly::TX802::Voice

namespace Omberly::DX7ii {

const TX802::MultiTrussRef& voiceTruss() {
  static const TX802::MultiTrussRef truss = TX802::Voice::createPatchTruss(acedTruss());
  return truss;
}

const TX802::MultiBankRef& bankTruss() {
  static const TX802::MultiBankRef truss = TX802::Voice::createBankTruss(voiceTruss());
  return truss;
}

const TX802::MultiBankRef& memoryBankTruss(int memory) {
  static const std::array<TX802::MultiBankRef, 2> trusses{TX802::Voice::createMemoryBankTruss(voiceTruss(), 0),
                                                          TX802::Voice::createMemoryBankTruss(voiceTruss(), 1)};
  if (memory < 0 || memory >= static_cast<int>(trusses.size()))
    zv::fatal("DX7II voice memory " + std::to_string(memory) + " does not exist");
  return trusses[static_cast<std::size_t>(memory)];
}

}  // namespace Omberly::DX7ii
