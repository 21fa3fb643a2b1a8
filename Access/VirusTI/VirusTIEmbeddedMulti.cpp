// The Virus TI embedded multi: the multi block with the singles of its parts as one object,
// how it is sent, fetched, parsed and edited, and the bank of 16.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Access/Rsrc.h"
#include "Access/Virus.h"
#include "Access/VirusC/VirusC.h"
#include "Access/VirusTI/VirusTIMulti.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Access::VirusTI {

using namespace zv;
using namespace zv::sp;
using TiMultiFn = MidiTransformFn<MultiPatchTruss>;

namespace {

constexpr int tiMultiWait = 10;
constexpr int tiMultiThrottle = 100;
constexpr int tiNameLength = 10;
// The multi's name is its parameters 04-0D; a single's, page B's 70-79.
constexpr int tiMultiNameParam = 0x04;
constexpr int tiSingleNameParam = 0x70;
constexpr std::size_t tiLocationByte = 8;
constexpr std::size_t tiBankByte = 7;
// Both dumps are the header, the device id and three command bytes, then page A and its
// checksum; a single's page B and its own checksum follow, then F7.
constexpr std::size_t tiPageSize = 256;
constexpr std::size_t tiPageA = 9;
constexpr std::size_t tiPageB = tiPageA + tiPageSize + 1;

std::uint8_t tiByte(int v) { return static_cast<std::uint8_t>(v); }

SynthPath tiPartPath(int k) { return {part, i(k)}; }

void tiAppend(TimedMessages& out, const MidiMessages& messages) {
  for (const auto& m : messages) out->emplace_back(m, tiMultiWait);
}

/// The dump a body entry is sent in and read from: 0 the multi's, 1 + k part k's single; -1
/// for a path that is neither.
int tiDumpIndex(const SynthPath& path, int parts) {
  if (path.size() == 1 && path[0] == sp::common) return 0;
  if (path.size() != 2 || path[0] != sp::part || !path[1].isIndex()) return -1;
  const auto k = path[1].index();
  return k >= 0 && k < parts ? static_cast<int>(k) + 1 : -1;
}

// ---- Writing ----

using TiCommand = std::array<std::uint8_t, 3>;

/// Appends the multi's dumps: the multi block to the edit buffer (11 00 00) or to multi slot s
/// (11 32 s), then part k's single (10 00 k or 10 20+s k). A part the body lacks is sent as
/// zeros.
void tiAppendDumps(MidiMessages& out, const MultiBody& body, const AnySynthEditor* editor, std::optional<int> location, int parts) {
  const std::uint8_t id = virusDeviceByte(editor);
  const int slot = location.value_or(0);
  const auto count = static_cast<std::size_t>(std::max(parts, 0));
  std::vector<const Bytes*> entries(1 + count, nullptr);
  for (const auto& [path, bytes] : body) {
    if (const int n = tiDumpIndex(path, parts); n >= 0) entries[static_cast<std::size_t>(n)] = &bytes;
  }
  static const Bytes none;
  const auto entry = [&](std::size_t n) -> const Bytes& { return entries[n] ? *entries[n] : none; };
  out.push_back(MidiMessage::sysex(virusDump(id, TiCommand{0x11, tiByte(location ? 0x32 : 0x00), tiByte(slot)}, entry(0), 1)));
  const std::uint8_t bank = tiByte(location ? multiSingleBankBase + slot : 0);
  for (std::size_t k = 0; k < count; ++k) {
    out.push_back(MidiMessage::sysex(virusDump(id, TiCommand{0x10, bank, tiByte(static_cast<int>(k) & 0x7F)}, entry(k + 1), 2)));
  }
}

/// The dumps a multi is sent in: its own block, and the singles of its parts.
std::vector<SysexMessageShape> tiMultiDumpKinds(const TrussRef& common, const TrussRef& voice) {
  return {virusDumpShape(0x11, common->fileDataCount()), virusDumpShape(0x10, voice->fileDataCount())};
}

/// The bank slot a dump of a bank's multi names: the multi's in its location byte, a part's
/// single in its bank byte. A single to the edit buffer names none of the bank's.
std::optional<int> tiBankSlotOf(ByteSpan dump, std::size_t) {
  constexpr std::size_t command = 6;
  if (dump.size() <= tiLocationByte + 1) return std::nullopt;
  if (dump[command] == 0x11) return dump[tiLocationByte];
  if (dump[command] == 0x10) return dump[tiBankByte] - multiSingleBankBase;
  return std::nullopt;
}

// ---- Reading ----

/// What a multi's dumps read into: each part the pages of the last dump that names it, as the
/// multi block's and the single's readers take them (bytes 9-264, and 266-521 of a single);
/// what no dump names keeps its truss's initial body. The trusses tell the dumps apart by
/// their sizes. Each read copies a body made once of the initial bodies and writes the pages
/// it got over its entries, which have the room: building the body anew made its paths again,
/// and reading a part through the single's reader copied the dump into a message list of its
/// own, joined it and cut its pages out, a copy each.
class TiMultiReader {
 public:
  TiMultiReader(TrussRef common, TrussRef voice, int parts)
      : common_(std::move(common)), voice_(std::move(voice)), parts_(std::max(parts, 0)) {
    blank_.emplace(SynthPath{sp::common}, common_->core.initBodyData);
    for (int k = 0; k < parts_; ++k) blank_.emplace(tiPartPath(k), voice_->core.initBodyData);
    for (const auto& entry : blank_) order_.push_back(static_cast<std::size_t>(tiDumpIndex(entry.first, parts_)));
  }

  /// One for the multi's dump, one for each part's.
  std::size_t dumpCount() const { return 1 + static_cast<std::size_t>(parts_); }
  bool isMulti(std::size_t size) const { return common_->isValidSize(static_cast<int>(size)); }
  bool isSingle(std::size_t size) const { return voice_->isValidSize(static_cast<int>(size)); }
  /// The dump index of the part a single names in its byte 8, or nothing for a byte past the
  /// parts.
  std::optional<std::size_t> singleIndex(const Bytes& dump) const {
    if (dump.size() <= tiLocationByte || dump[tiLocationByte] >= parts_) return std::nullopt;
    return 1 + static_cast<std::size_t>(dump[tiLocationByte]);
  }

  /// The body of the dumps by dump index, null where none came.
  MultiBody body(const std::vector<const Bytes*>& dumps, std::size_t first = 0) const {
    MultiBody body = blank_;
    auto entry = body.begin();
    for (const std::size_t n : order_) {
      if (const Bytes* dump = dumps[first + n]) readPages(entry->second, *dump, n == 0 ? 1 : 2);
      ++entry;
    }
    return body;
  }

 private:
  static void readPages(Bytes& body, const Bytes& dump, std::size_t pages) {
    body.assign(pages * tiPageSize, 0);
    for (std::size_t p = 0; p < pages; ++p) {
      const std::size_t from = p == 0 ? tiPageA : tiPageB;
      if (from >= dump.size()) break;
      std::copy_n(dump.begin() + static_cast<std::ptrdiff_t>(from), std::min(tiPageSize, dump.size() - from),
                  body.begin() + static_cast<std::ptrdiff_t>(p * tiPageSize));
    }
  }

  TrussRef common_;
  TrussRef voice_;
  int parts_;
  MultiBody blank_;
  /// The dump index of each entry of `blank_`, in its order.
  std::vector<std::size_t> order_;
};

}  // namespace

ToMidiFn<MultiBody> embeddedMultiToMidi(std::optional<int> location, int parts) {
  return ToMidiFn<MultiBody>::fn([location, parts](const MultiBody& body, const AnySynthEditor* editor) {
    MidiMessages out;
    out.reserve(1 + static_cast<std::size_t>(std::max(parts, 0)));
    tiAppendDumps(out, body, editor, location, parts);
    return out;
  });
}

// Dumps are sysex messages: any other message is three bytes at most, a size of neither dump.
FromMidiFn<MultiBody> embeddedMultiFromMidi(const TrussRef& common, const TrussRef& voice, int parts) {
  return FromMidiFn<MultiBody>::fn([reader = std::make_shared<const TiMultiReader>(common, voice, parts)](const MidiMessages& messages) {
    std::vector<const Bytes*> dumps(reader->dumpCount(), nullptr);
    for (const auto& m : messages) {
      const Bytes* bytes = m.sysexBytes();
      if (!bytes) continue;
      if (reader->isMulti(bytes->size())) {
        dumps[0] = bytes;
      } else if (reader->isSingle(bytes->size())) {
        if (const auto n = reader->singleIndex(*bytes)) dumps[*n] = bytes;
      }
    }
    return reader->body(dumps);
  });
}

FromMidiFn<std::vector<MultiBody>> embeddedMultiBankFromMidi(const MultiRef& embedded, const TrussRef& common, const TrussRef& voice,
                                                             int slots, int parts) {
  return FromMidiFn<std::vector<MultiBody>>::fn([embedded, reader = std::make_shared<const TiMultiReader>(common, voice, parts),
                                                 slots = static_cast<std::size_t>(std::max(slots, 0))](const MidiMessages& messages) {
    // Each slot's dumps side by side; a slot that any message names is read from its own, even
    // when none of them names a part of the multi.
    const std::size_t width = reader->dumpCount();
    std::vector<const Bytes*> dumps(slots * width, nullptr);
    std::vector<bool> named(slots, false);
    for (const auto& m : messages) {
      const Bytes* bytes = m.sysexBytes();
      if (!bytes) continue;
      if (reader->isMulti(bytes->size())) {
        if (bytes->size() <= tiLocationByte) continue;
        const std::size_t slot = (*bytes)[tiLocationByte];
        if (slot >= slots) continue;
        named[slot] = true;
        dumps[slot * width] = bytes;
      } else if (reader->isSingle(bytes->size())) {
        if (bytes->size() <= tiBankByte || (*bytes)[tiBankByte] < multiSingleBankBase) continue;
        const auto slot = static_cast<std::size_t>((*bytes)[tiBankByte] - multiSingleBankBase);
        if (slot >= slots) continue;
        named[slot] = true;
        if (const auto n = reader->singleIndex(*bytes)) dumps[slot * width + *n] = bytes;
      }
    }
    std::vector<MultiBody> bank;
    bank.reserve(slots);
    for (std::size_t s = 0; s < slots; ++s) {
      // Not one conditional expression: of a body and the const initial one it is a const body,
      // which is copied once more into the bank.
      if (named[s]) {
        bank.push_back(reader->body(dumps, s * width));
      } else {
        bank.push_back(embedded->core.initBodyData);
      }
    }
    return bank;
  });
}

std::vector<RxMidi::FetchCommand> embeddedMultiRequests(const AnySynthEditor* editor, int bank, int parts) {
  std::vector<RxMidi::FetchCommand> steps;
  const auto ask = [&steps, editor](const Bytes& request, int reply) {
    const auto messages = virusCmd(request).call({}, editor);
    if (!messages.empty()) steps.push_back(RxMidi::FetchCommand::requestMsg(messages.front(), RxMidi::FetchIntent::eq(reply)));
  };
  ask({0x31, tiByte(bank), 0x00}, multiFileCount);
  for (int k = 0; k < parts; ++k) ask({0x30, tiByte(bank), tiByte(k)}, voiceFileCount);
  return steps;
}

TiMultiFn::Params embeddedMultiParamMessages(const TrussRef& common, const TrussRef& voice) {
  return {[common, voice](const AnySynthEditor& editor, const MultiBody&, const SynthPathInts& changes) -> TimedMessages {
    TimedMessages out = std::vector<std::pair<MidiMessage, int>>{};
    for (const auto& [path, value] : changes) {
      if (path.empty()) continue;
      if (path[0] == sp::common) {
        const SynthPath sub = path.subpath(1);
        const Parm* parm = common->parm(sub);
        if (!parm || !parm->p) continue;
        const int k = static_cast<int>(sub.i(1).value_or(0));
        tiAppend(out, virusCmd({0x72, tiByte(k), tiByte(*parm->p), tiByte(value)}).call({}, &editor));
        continue;
      }
      const Parm* parm = voice->parm(path.subpath(2));
      if (!parm) continue;
      if (const auto message = VirusC::virusCParamMessage(parm, value, static_cast<int>(path.i(1).value_or(0)))) {
        tiAppend(out, message->first.call({}, &editor));
      }
    }
    return out;
  }};
}

TiMultiFn::Name embeddedMultiNameMessages() {
  return {[](const AnySynthEditor& editor, const MultiBody&, const SynthPath& path, const std::string& name) -> TimedMessages {
    // What is sent is what is stored: the name as the name field keeps it, so no character that
    // a sysex byte cannot carry goes out.
    const std::string stored = NamePackIso::filteredName(name, tiNameLength);
    const bool multi = path.empty();
    const int k = multi ? 0 : static_cast<int>(path.i(1).value_or(0));
    TimedMessages out = std::vector<std::pair<MidiMessage, int>>{};
    for (int c = 0; c < tiNameLength; ++c) {
      const std::uint8_t letter = c < static_cast<int>(stored.size()) ? static_cast<std::uint8_t>(stored[static_cast<std::size_t>(c)])
                                                                      : 0x20;
      const Bytes command = multi ? Bytes{0x72, 0x00, tiByte(tiMultiNameParam + c), letter}
                                  : Bytes{0x71, tiByte(k), tiByte(tiSingleNameParam + c), letter};
      tiAppend(out, virusCmd(command).call({}, &editor));
    }
    return out;
  }};
}

MultiRef embeddedMultiTrussFor(const TrussRef& common, const TrussRef& voice, int parts, const std::string& initFile) {
  TrussMap map{{{sp::common}, common}};
  for (int k = 0; k < parts; ++k) map.emplace_back(tiPartPath(k), voice);
  return std::make_shared<const MultiPatchTruss>(
      "Embedded Multi", std::move(map),
      MultiPatchTrussOptions{
          .namePath = SynthPath{sp::common},
          .fromMidi = embeddedMultiFromMidi(common, voice, parts),
          .toMidi = embeddedMultiToMidi(std::nullopt, parts),
          .initURL = Rsrc::syx(initFile),
          // The multi's dump and one single for each part.
          .valid = virusDumpsValidity(common->fileDataCount() + parts * voice->fileDataCount(), 1 + parts, tiMultiDumpKinds(common, voice)),
      });
}

const MultiRef& embeddedMultiTruss() {
  static const MultiRef truss = embeddedMultiTrussFor(multiCommonTruss(), voicePatchTruss(), multiParts, "virusti-embedded-multi");
  return truss;
}

namespace {

/// Each multi of the bank at its own location, all in one list.
ToMidiFn<std::vector<MultiBody>> embeddedMultiBankToMidi(int parts) {
  return ToMidiFn<std::vector<MultiBody>>::fn([parts](const std::vector<MultiBody>& bank, const AnySynthEditor* editor) {
    MidiMessages out;
    out.reserve(bank.size() * (1 + static_cast<std::size_t>(std::max(parts, 0))));
    for (std::size_t s = 0; s < bank.size(); ++s) tiAppendDumps(out, bank[s], editor, static_cast<int>(s), parts);
    return out;
  });
}

}  // namespace

MultiBankRef embeddedMultiBankTrussFor(const MultiRef& embedded, const TrussRef& common, const TrussRef& voice, int slots, int parts,
                                       const std::string& initFile) {
  return std::make_shared<const SomeBankTruss<MultiPatchTruss>>(
      embedded, slots,
      SomeBankTrussOptions<MultiPatchTruss>{
          .toMidi = embeddedMultiBankToMidi(parts),
          .fromMidi = embeddedMultiBankFromMidi(embedded, common, voice, slots, parts),
          .initURL = Rsrc::syx(initFile),
          // Multis and singles only, however many: the size says how many of each. A fetch is
          // whole only when each slot's multi and singles name it.
          .valid = validBundleWithSlots(
              validBundleWithShape(ValidBundle::size(slots * embedded->fileDataCount()), {.kinds = tiMultiDumpKinds(common, voice)}), slots,
              &tiBankSlotOf),
      });
}

namespace {

// The instrument's export of all its multis: the bank (each of the 16 multis with its singles)
// and then its other 112 multis, which have no singles of their own and no slot in the bank.
constexpr int tiBankFileCount = multiSlots * (multiFileCount + multiParts * voiceFileCount);
constexpr int tiPlainMultiCount = 112;
constexpr int tiAllMultisFileCount = tiBankFileCount + tiPlainMultiCount * multiFileCount;

SysexMessageShape tiDumpShape(std::uint8_t command, int size) {
  return {.header = {0xF0, 0x00, 0x20, 0x33, 0x01, SysexByte::anyData(), command, SysexByte::anyData(), SysexByte::anyData()},
          .sizes = {size}};
}

// The bank: each of its multis with its singles, and nothing else.
bool tiIsBankOfMultis(ByteSpan data) {
  static const SysexFileShape bank{.kinds = {tiDumpShape(0x11, multiFileCount), tiDumpShape(0x10, voiceFileCount)},
                                   .messageCounts = {multiSlots * (1 + multiParts)}};
  return data.size() == static_cast<std::size_t>(tiBankFileCount) && bank.matches(data);
}

// A fetched bank is whole only when each slot's multi and singles name it: a file is read by
// the slots it names, whatever they are.
bool tiIsFetchedBank(const Bytes& data) { return tiIsBankOfMultis(data) && namesEachSlotAlike(data, multiSlots, &tiBankSlotOf); }

bool tiIsAllMultisExport(const Bytes& data) {
  static const SysexFileShape plainMultis{.kinds = {tiDumpShape(0x11, multiFileCount)}, .messageCounts = {tiPlainMultiCount}};
  if (data.size() != static_cast<std::size_t>(tiAllMultisFileCount)) return false;
  const ByteSpan all(data);
  return tiIsBankOfMultis(all.first(tiBankFileCount)) && plainMultis.matches(all.subspan(tiBankFileCount));
}

/// The bank's own messages: of an export of all multis, those of its first bytes, so that no
/// multi past the bank's can take the place of one of the bank's.
MidiMessages tiBankPart(const MidiMessages& messages) {
  std::size_t total = 0;
  for (const auto& m : messages) total += m.count();
  if (total != static_cast<std::size_t>(tiAllMultisFileCount)) return messages;
  MidiMessages out;
  std::size_t taken = 0;
  for (const auto& m : messages) {
    taken += m.count();
    if (taken > static_cast<std::size_t>(tiBankFileCount)) break;
    out.push_back(m);
  }
  return out;
}

}  // namespace

const MultiBankRef& embeddedMultiBankTruss() {
  static const MultiBankRef truss = [] {
    const auto bankRead = embeddedMultiBankFromMidi(embeddedMultiTruss(), multiCommonTruss(), voicePatchTruss(), multiSlots, multiParts);
    // The bank's own file, made of the instrument's multi and single dumps; the export of all
    // multis only when it is laid out as the export lays it out. A fetch is the bank alone.
    ValidBundle valid{ValidSizeFn::sizes({tiBankFileCount, tiAllMultisFileCount}),
                      ValidDataFn::fn([](const Bytes& data) { return tiIsBankOfMultis(data) || tiIsAllMultisExport(data); }),
                      ValidDataFn::fn(&tiIsFetchedBank)};
    return std::make_shared<const SomeBankTruss<MultiPatchTruss>>(
        embeddedMultiTruss(), multiSlots,
        SomeBankTrussOptions<MultiPatchTruss>{
            .toMidi = embeddedMultiBankToMidi(multiParts),
            .fromMidi = FromMidiFn<std::vector<MultiBody>>::fn(
                [bankRead](const MidiMessages& messages) { return bankRead.call(tiBankPart(messages)); }),
            .initURL = Rsrc::syx("virusti-embedded-multi-bank"),
            .valid = std::move(valid),
        });
  }();
  return truss;
}

MidiTransform embeddedMultiTransformFor(const TrussRef& common, const TrussRef& voice, int parts) {
  return MidiTransform::multi(
      tiMultiThrottle,
      TiMultiFn::multiPatch(embeddedMultiParamMessages(common, voice),
                            TiMultiFn::Whole::patch(embeddedMultiToMidi(std::nullopt, parts), tiMultiWait), embeddedMultiNameMessages()));
}

const MidiTransform& embeddedMultiTransform() {
  static const MidiTransform transform = embeddedMultiTransformFor(multiCommonTruss(), voicePatchTruss(), multiParts);
  return transform;
}

MidiTransform embeddedMultiBankTransformFor(int parts) {
  return MidiTransform::multi(tiMultiThrottle, TiMultiFn::bank(TiMultiFn::BankPatch::location(
                                                   [parts](int s) { return embeddedMultiToMidi(s, parts); }, tiMultiWait)));
}

const MidiTransform& embeddedMultiBankTransform() {
  static const MidiTransform transform = embeddedMultiBankTransformFor(multiParts);
  return transform;
}

}  // namespace Access::VirusTI
