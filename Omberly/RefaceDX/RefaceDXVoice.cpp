// The reface DX voice and bank: the address blocks a voice travels in, reading them back in
// whatever order they arrive, and the messages an edit, a rename, a whole voice or a whole
// bank becomes.

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Omberly/RefaceDX/RefaceDX.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"

namespace Omberly::RefaceDX {

using namespace zv;
using namespace zv::sp;
using T = ByteTransform;
using MultiFn = MidiTransformFn<MultiPatchTruss>;

namespace {

constexpr std::uint8_t model = 0x05;
constexpr std::uint8_t headerAddress = 0x0E, footerAddress = 0x0F;
constexpr std::uint8_t commonAddress = 0x30, opAddress = 0x31;
constexpr std::uint8_t commonCount = 0x2A, opCount = 0x20, frameCount = 0x04;
constexpr int commonSize = 38, opSize = 28;
constexpr int opBlocks = 4;
constexpr int bankSize = 32;
// Header and footer of 13 bytes, the common block of 51 and four operator blocks of 41.
constexpr int voiceFileSize = 2 * 13 + 51 + 4 * 41;
// A header or a footer: F0 43 0n 7F 1C 00 04 05 address(3) checksum F7.
constexpr std::size_t frameLength = 13;
constexpr std::size_t addressByte = 8;
// A block's body follows its three address bytes.
constexpr std::size_t bodyStart = 11;
// A header, the common block, four operator blocks and a footer.
constexpr std::size_t voiceBlocks = 2 + 1 + opBlocks;
// The operator number is the second address byte of an operator block.
constexpr std::size_t opIndexByte = 9;
constexpr int throttle = 100;
constexpr int coalesce = 5;
constexpr int pause = 50;

Bytes concatBytes(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

SynthPath opPart(int n) { return {op, i(n)}; }

// The bytes of one message, where they are held.
using MessageBytes = std::span<const std::uint8_t>;

bool isFrame(MessageBytes b, std::uint8_t address) { return b.size() == frameLength && b[addressByte] == address; }

// The basic channel as a status nibble: a number the status byte cannot hold would turn the
// message into another one.
std::uint8_t channelOf(const AnySynthEditor* editor) {
  const int ch = editor ? editor->basicChannel() : 0;
  return static_cast<std::uint8_t>(ch >= 0 && ch <= 15 ? ch : 0);
}

// A bulk block: F0 43 0n 7F 1C 00, its count, the model, then the address's first bytes.
SysexMessageShape blockDump(std::uint8_t count, std::initializer_list<SysexByte> address) {
  std::vector<SysexByte> header{0xF0, 0x43, SysexByte::highNibble(0x00), 0x7F, 0x1C, 0x00, count, model};
  header.insert(header.end(), address.begin(), address.end());
  // The count is of the bytes from the model to the last data byte.
  return {.header = std::move(header), .sizes = {count + 9}};
}

const SysexMessageShape& commonDump() {
  static const auto shape = blockDump(commonCount, {commonAddress, 0x00, 0x00});
  return shape;
}

const SysexMessageShape& opDump() {
  static const auto shape = blockDump(opCount, {opAddress, SysexByte::masked(0x00, 0x7C), 0x00});
  return shape;
}

// A voice's file is its header, its five blocks and its footer; a bank's is 32 of them. Of
// the same length, no other file is a voice. The readers still judge a voice between a header
// and a footer by its length: the file it came in was judged whole.
SysexFileShape voiceFileShape(int voices) {
  return {.kinds = {blockDump(frameCount, {headerAddress}), commonDump(), opDump(), blockDump(frameCount, {footerAddress})},
          .messageCounts = {voices * static_cast<int>(2 + 1 + opBlocks)}};
}

// A bank fetched voice by voice is read in the order its voices came. Each comes with the
// memory it was asked for in its header, 00 and the slot: a fetch is whole only when the
// headers name the slots one after another, or an answer for another slot would stand in the
// slot asked for. A file is read in order whatever its headers say (a bank made of voices to
// the edit buffer is one), so this holds for a fetch alone.
bool headersNameEverySlotInTurn(ByteSpan data) {
  std::size_t next = 0;
  for (const ByteSpan m : sysexMessageViews(data)) {
    if (!isFrame(m, headerAddress)) continue;
    if (m[addressByte + 1] != 0x00 || m[addressByte + 2] != next) return false;
    ++next;
  }
  return next == static_cast<std::size_t>(bankSize);
}

// The blocks are parts of a voice only: the readers take them by their length, where they lie.
Voice::SingleTrussRef blockTruss(const std::string& id, const Parms& parms, int size, ToMidiFn<Bytes> writer, std::optional<NamePackIso> name) {
  return std::make_shared<const SinglePatchTruss>(id, parms,
                                                  SinglePatchTrussOptions{
                                                      .fromMidi = FromMidiFn<Bytes>::bt(T::bytesRange(bodyStart, bodyStart + size - 1)),
                                                      .toMidi = std::move(writer),
                                                      .name = std::move(name),
                                                  });
}

// The channel nibble of a bulk block: the editor's basic channel (0 without an editor), which
// must fit a byte, then its low nibble, so that no channel carries into the sub-status.
std::uint8_t bulkChannel(const AnySynthEditor* editor) {
  const int ch = editor ? editor->basicChannel() : 0;
  if (ch < 0 || ch > 255) throw APIError::error("Editor value out of byte range: " + std::to_string(ch));
  return static_cast<std::uint8_t>(ch & 0x0F);
}

// One bulk block framed in a buffer of its size: a bank write is 224 of them, and joined byte
// transforms built each one from five copies. The body goes in as held; the ToMidiFn call that
// hands the messages out cuts every data byte to seven bits, and the checksum, taken mod 128,
// is the same before and after.
MidiMessage bulkBlock(std::uint8_t channel, std::uint8_t count, std::span<const std::uint8_t> address, const Bytes& body) {
  const std::uint8_t head[] = {0xF0, 0x43, channel, 0x7F, 0x1C, 0x00, count, model};
  unsigned sum = model;
  for (const auto b : address) sum += b;
  Bytes out(sizeof head + address.size() + body.size() + 2);
  auto* at = std::copy(std::begin(head), std::end(head), out.data());
  at = std::copy(address.begin(), address.end(), at);
  at = std::copy(body.begin(), body.end(), at);
  // The checksum is over the model byte, the address and the body.
  at[0] = static_cast<std::uint8_t>((zv::ombChecksum(body) - sum) & 0x7F);
  at[1] = 0xF7;
  return MidiMessage::sysex(std::move(out));
}

struct PartBlock {
  SynthPath path;
  std::uint8_t count;
  std::array<std::uint8_t, 3> address;
};

// The blocks of a voice's parts, in the order they are sent.
const std::array<PartBlock, 1 + opBlocks>& partBlocks() {
  static const std::array<PartBlock, 1 + opBlocks> blocks = [] {
    std::array<PartBlock, 1 + opBlocks> out;
    out[0] = {{common}, commonCount, {commonAddress, 0x00, 0x00}};
    for (int n = 0; n < opBlocks; ++n) out[1 + n] = {opPart(n), opCount, {opAddress, static_cast<std::uint8_t>(n), 0x00}};
    return out;
  }();
  return blocks;
}

// Where each block's part stands in a map of the five parts: the rank of its path.
const std::array<std::size_t, 1 + opBlocks>& partPlaces() {
  static const std::array<std::size_t, 1 + opBlocks> places = [] {
    std::array<std::size_t, 1 + opBlocks> out{};
    const auto& blocks = partBlocks();
    for (std::size_t k = 0; k < blocks.size(); ++k) {
      out[k] = static_cast<std::size_t>(
          std::count_if(blocks.begin(), blocks.end(), [&](const PartBlock& b) { return b.path < blocks[k].path; }));
    }
    return out;
  }();
  return places;
}

// The part a voice holds for each block, or none. A voice read or made here holds the five
// parts and nothing else, and each stands at its place; only another voice is searched.
std::array<const Bytes*, 1 + opBlocks> heldParts(const MultiBody& voice) {
  const auto& blocks = partBlocks();
  std::array<const Bytes*, 1 + opBlocks> out{};
  if (voice.size() == blocks.size()) {
    const auto& places = partPlaces();
    std::array<const MultiBody::value_type*, 1 + opBlocks> inOrder{};
    std::size_t k = 0;
    for (const auto& entry : voice) inOrder[k++] = &entry;
    bool atPlaces = true;
    for (std::size_t b = 0; b < blocks.size() && atPlaces; ++b) {
      const auto* entry = inOrder[places[b]];
      atPlaces = entry->first == blocks[b].path;
      out[b] = &entry->second;
    }
    if (atPlaces) return out;
  }
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const auto it = voice.find(blocks[b].path);
    out[b] = it == voice.end() ? nullptr : &it->second;
  }
  return out;
}

// A voice's header, the blocks of the parts it holds, and its footer.
void appendVoice(MidiMessages& out, const MultiBody& voice, std::uint8_t channel, std::uint8_t location1, std::uint8_t location2) {
  static const Bytes noBody;
  const std::array<std::uint8_t, 3> header{headerAddress, location1, location2}, footer{footerAddress, location1, location2};
  const auto& blocks = partBlocks();
  const auto parts = heldParts(voice);
  out.push_back(bulkBlock(channel, frameCount, header, noBody));
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    if (parts[b]) out.push_back(bulkBlock(channel, blocks[b].count, blocks[b].address, *parts[b]));
  }
  out.push_back(bulkBlock(channel, frameCount, footer, noBody));
}

}  // namespace

ToMidiFn<Bytes> bulkToMidi(std::uint8_t count, const Bytes& address) {
  return ToMidiFn<Bytes>::fn([count, address](const Bytes& body, const AnySynthEditor* editor) {
    return MidiMessages{bulkBlock(bulkChannel(editor), count, address, body)};
  });
}

// Short messages carry only the channel in their header; the group, model and address are
// their data.
ToMidiFn<Bytes> paramToMidi(const Bytes& address, ByteTransform value) {
  return ToMidiFn<Bytes>::ombParm(T::chan(0), T::const_(concatBytes({0x7F, 0x1C, model}, address)) + std::move(value));
}

ToMidiFn<Bytes> editBufferRequest() {
  return ToMidiFn<Bytes>::ombFetch(T::chan(0), T::const_({0x7F, 0x1C, model, headerAddress, 0x0F, 0x00}));
}

ToMidiFn<Bytes> bankVoiceRequest() {
  return ToMidiFn<Bytes>::ombFetch(T::chan(0), T::const_({0x7F, 0x1C, model, headerAddress, 0x00}) + T::ident());
}

std::string slotName(int slot) { return std::to_string(slot / 8 + 1) + "-" + std::to_string(slot % 8 + 1); }

namespace Voice {

const SingleTrussRef& commonTruss() {
  static const auto truss =
      blockTruss("refacedx.voice.common", commonParms(), commonSize, bulkToMidi(commonCount, {commonAddress, 0x00, 0x00}), NamePackIso::basic({0, 10}));
  return truss;
}

const SingleTrussRef& opTruss() {
  static const auto truss = blockTruss("refacedx.voice.op", opParms(), opSize, bulkToMidi(opCount, {opAddress, 0x00, 0x00}), std::nullopt);
  return truss;
}

const PartTrusses& trussMap() {
  static const PartTrusses map = [] {
    PartTrusses out{{{common}, commonTruss()}};
    for (int n = 0; n < opBlocks; ++n) out.emplace_back(opPart(n), opTruss());
    return out;
  }();
  return map;
}

ToMidiFn<MultiBody> toMidi(std::uint8_t location1, std::uint8_t location2) {
  return ToMidiFn<MultiBody>::fn([location1, location2](const MultiBody& body, const AnySynthEditor* editor) {
    MidiMessages out;
    out.reserve(voiceBlocks);
    appendVoice(out, body, bulkChannel(editor), location1, location2);
    return out;
  });
}

namespace {

// Every voice at its memory, the slot's number as the location; data bytes as held, for the
// caller to cut to seven bits.
MidiMessages bankToMidi(const MultiBankBody& bank, const AnySynthEditor* editor) {
  MidiMessages out;
  if (bank.empty()) return out;
  const std::uint8_t channel = bulkChannel(editor);
  out.reserve(bank.size() * voiceBlocks);
  for (std::size_t k = 0; k < bank.size(); ++k) appendVoice(out, bank[k], channel, 0x00, static_cast<std::uint8_t>(k));
  return out;
}

// Every part with its initial body: a voice read starts from a copy and overwrites the parts
// that arrive in place, in the buffers the copy already holds.
const MultiBody& blankVoice() {
  static const MultiBody blank = [] {
    MultiBody out;
    for (const auto& [path, truss] : trussMap()) out.emplace(path, truss->core.initBodyData);
    return out;
  }();
  return blank;
}

using PartBuffers = std::array<Bytes*, 1 + opBlocks>;

// The buffers of a copy of the blank voice, by block, found at their places.
PartBuffers partBuffers(MultiBody& copy) {
  const auto& places = partPlaces();
  PartBuffers inOrder{};
  std::size_t k = 0;
  for (auto& [path, bytes] : copy) inOrder[k++] = &bytes;
  PartBuffers out{};
  for (std::size_t b = 0; b < out.size(); ++b) out[b] = inOrder[places[b]];
  return out;
}

// A block's body as its truss reads it: `size` bytes from the body's start, zeros past the
// message's end.
void readBlock(Bytes& into, MessageBytes message, int size) {
  const auto n = static_cast<std::size_t>(size);
  into.resize(n);
  if (message.size() >= bodyStart + n) {
    std::memcpy(into.data(), message.data() + bodyStart, n);
    return;
  }
  const auto body = message.size() > bodyStart ? message.subspan(bodyStart) : MessageBytes{};
  std::fill(std::copy(body.begin(), body.end(), into.begin()), into.end(), 0);
}

// Whether a message or a group of messages of `count` bytes in all is data of a truss. The
// blocks' and the voice's data checks count bytes only, so the bytes are judged where they
// are, without being copied or joined.
bool fits(const SysexTruss& truss, std::size_t count) {
  return count <= static_cast<std::size_t>(INT_MAX) && truss.isValidSize(static_cast<int>(count));
}

// The messages of a list: a sysex message where it is held, any other as its bytes (valid
// until the next message is asked for).
class ListBytes {
 public:
  explicit ListBytes(const MidiMessages& messages) : messages_(messages) {}
  std::size_t size() const { return messages_.size(); }
  MessageBytes operator[](std::size_t k) {
    if (const Bytes* held = messages_[k].sysexBytes()) return *held;
    other_ = messages_[k].bytes();
    return other_;
  }

 private:
  const MidiMessages& messages_;
  Bytes other_;
};

// The voice in messages [from, to).
template <class Messages>
MultiBody voiceFrom(Messages& messages, std::size_t from, std::size_t to) {
  const auto& commonBlock = *commonTruss();
  const auto& opBlock = *opTruss();
  MultiBody body = blankVoice();
  const PartBuffers parts = partBuffers(body);
  for (std::size_t k = from; k < to; ++k) {
    const MessageBytes bytes = messages[k];
    if (fits(commonBlock, bytes.size())) {
      readBlock(*parts[0], bytes, commonSize);
    } else if (fits(opBlock, bytes.size()) && bytes.size() > opIndexByte) {
      // The instrument has four operators: a block for any other is not part of a voice.
      const int n = bytes[opIndexByte];
      if (n < opBlocks) readBlock(*parts[1 + static_cast<std::size_t>(n)], bytes, opSize);
    }
  }
  return body;
}

template <class Messages>
MultiBankBody bankFrom(Messages& messages) {
  const auto& voice = *patchTruss();
  MultiBankBody voices;
  voices.reserve(bankSize);
  // A group is the messages from a header to its footer.
  std::size_t first = 0, count = 0;
  bool collecting = false;
  for (std::size_t k = 0; k < messages.size(); ++k) {
    // The instrument holds 32 voices; groups past them have no slot to go to.
    if (voices.size() >= static_cast<std::size_t>(bankSize)) break;
    const MessageBytes bytes = messages[k];
    if (!collecting) {
      if (!isFrame(bytes, headerAddress)) continue;
      collecting = true;
      first = k;
      count = 0;
    }
    count += bytes.size();
    if (!isFrame(bytes, footerAddress)) continue;
    if (fits(voice, count)) voices.push_back(voiceFrom(messages, first, k + 1));
    collecting = false;
  }
  // One copy each, not through the temporary copy a resize makes of its value.
  while (voices.size() < static_cast<std::size_t>(bankSize)) voices.push_back(voice.core.initBodyData);
  return voices;
}

// The voice and the bank read a file where it lies, as their readers read its messages: the
// file's parser would copy out every message first, and a bank's file is 224 of them. Neither
// truss checks checksums, and the bank reader gives the 32 slots the bank counts, so the
// readers are all a truss would run on the messages.
class VoiceTruss final : public MultiPatchTruss {
 public:
  using MultiPatchTruss::MultiPatchTruss;
  MultiBody bodyData(const Bytes& fileData) const override {
    auto messages = sysexMessageViews(fileData);
    return voiceFrom(messages, 0, messages.size());
  }
};

class VoiceBankTruss final : public SomeBankTruss<MultiPatchTruss> {
 public:
  using SomeBankTruss::SomeBankTruss;
  MultiBankBody bodyData(const Bytes& fileData) const override {
    auto messages = sysexMessageViews(fileData);
    return bankFrom(messages);
  }
};

}  // namespace

MultiBody fromMidi(const MidiMessages& messages) {
  ListBytes bytes(messages);
  return voiceFrom(bytes, 0, bytes.size());
}

MultiBankBody bankFromMidi(const MidiMessages& messages) {
  ListBytes bytes(messages);
  return bankFrom(bytes);
}

const PatchTrussRef& patchTruss() {
  static const PatchTrussRef truss = std::make_shared<const VoiceTruss>(
      "refacedx.voice", trussMap(),
      MultiPatchTrussOptions{
          .namePath = SynthPath{common},
          .fromMidi = FromMidiFn<MultiBody>::fn(fromMidi),
          .toMidi = toMidi(0x0F, 0x00),
          .initURL = Rsrc::syx("refacedx-voice"),
          .valid = validBundleWithShape(ValidBundle::size(voiceFileSize), voiceFileShape(1)),
      });
  return truss;
}

const BankTrussRef& bankTruss() {
  static const BankTrussRef truss = std::make_shared<const VoiceBankTruss>(
      patchTruss(), bankSize,
      SomeBankTrussOptions<MultiPatchTruss>{
          .toMidi = ToMidiFn<MultiBankBody>::fn(bankToMidi),
          .fromMidi = FromMidiFn<MultiBankBody>::fn(bankFromMidi),
          .initURL = Rsrc::syx("refacedx-voice-bank"),
          .valid =
              [] {
                ValidBundle valid = validBundleWithShape(ValidBundle::size(bankSize * voiceFileSize), voiceFileShape(bankSize));
                valid.completeFetch = ValidDataFn::fn([shaped = std::move(valid.completeFetch)](const Bytes& data) {
                  return shaped.check(data) && headersNameEverySlotInTurn(data);
                });
                return valid;
              }(),
      });
  return truss;
}

std::optional<std::pair<ToMidiFn<MultiBody>, int>> paramMessage(const SynthPath& path, const Parm* parm, int value) {
  if (path.empty() || !parm || !parm->b || *parm->b < 0 || *parm->b > 0x7F) return std::nullopt;
  // A stored value comes from outside data; one a data byte cannot carry is not sent rather
  // than sent cut to seven bits.
  if (value < 0 || value > 0x7F) return std::nullopt;
  const auto b = static_cast<std::uint8_t>(*parm->b);
  Bytes address;
  if (path[0] == common) {
    address = {commonAddress, 0x00, b};
  } else if (path[0] == op) {
    if (path.size() < 2 || !path[1].isIndex() || path[1].index() < 0 || path[1].index() > 0x7F) return std::nullopt;
    address = {opAddress, static_cast<std::uint8_t>(path[1].index()), b};
  } else {
    return std::nullopt;
  }
  return std::pair{ToMidiFn<MultiBody>::fromSingle(paramToMidi(address, T::const_({static_cast<std::uint8_t>(value)}))), pause};
}

MidiMessages bankSendMessages(const MultiBankBody& bank, const AnySynthEditor* editor) {
  const auto& voice = *patchTruss();
  const SynthPath bendPath{common, bend};
  const Parm* bendParm = voice.parm(bendPath);
  if (!bendParm || !bendParm->b || bank.empty()) return {};
  const int v = voice.getValue(bank.front(), bendPath).value_or(0);
  const int lo = bendParm->span.range().lo;
  // The first voice goes into its memory with a pitch-bend range other than its own; the
  // program changes then load a voice into the edit buffer (replacing what was there), and
  // the voice's own range is set there last.
  MultiBankBody copy = bank;
  voice.setValue(copy.front(), bendPath, v == lo ? v + 1 : lo);

  MidiMessages out = bankToMidi(copy, editor);
  keepSysexDataSevenBit(out);
  const std::uint8_t channel = channelOf(editor);
  for (std::uint8_t program : {0, 1, 0}) out.push_back(MidiMessage::pgmChange(channel, program));
  auto bendChange = paramToMidi({commonAddress, 0x00, static_cast<std::uint8_t>(*bendParm->b)}, T::const_({static_cast<std::uint8_t>(v)}))
                        .call({}, editor);
  out.insert(out.end(), bendChange.begin(), bendChange.end());
  return out;
}

const MidiTransform& patchTransform() {
  static const MidiTransform transform = [] {
    std::vector<ToMidiFn<MultiBody>> characters;
    for (std::uint8_t k = 0; k < 10; ++k) {
      characters.push_back(ToMidiFn<MultiBody>::subpatch({common}, paramToMidi({commonAddress, 0x00, k}, T::byte(k))));
    }
    return MidiTransform::multi(throttle, MultiFn::patch(coalesce, MultiFn::Param::ppv(paramMessage), MultiFn::Whole::patch(toMidi(0x0F, 0x00), pause),
                                                         MultiFn::Name::nameParms(std::move(characters), pause)));
  }();
  return transform;
}

const MidiTransform& bankTransform() {
  static const MidiTransform transform =
      MidiTransform::multi(throttle, MultiFn::wholeBank(MultiFn::WholeBank::bank(ToMidiFn<MultiBankBody>::fn(bankSendMessages), pause)));
  return transform;
}

}  // namespace Voice

}  // namespace Omberly::RefaceDX
