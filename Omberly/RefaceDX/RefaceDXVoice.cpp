// The reface DX voice and bank: the address blocks a voice travels in, reading them back in
// whatever order they arrive, and the messages an edit, a rename, a whole voice or a whole
// bank becomes.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Omberly/RefaceDX/RefaceDX.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/AnyZevudedov.h"
#include "ZVAPI/FromMidiFn.h"
#include "ZVAPI/MidiTransform.h"
#include "ZVAPI/MultiPatchTruss.h"
#include "ZVAPI/NamePackIso.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVAPI/SomeBankTruss.h"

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
// A header or a footer: F0 43 0n 7F 1C 00 04 05 address(3) checksum F7.
constexpr std::size_t frameLength = 13;
constexpr std::size_t addressByte = 8;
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

bool isFrame(const Bytes& b, std::uint8_t address) { return b.size() == frameLength && b[addressByte] == address; }

// The basic channel as a status nibble: a number the status byte cannot hold would turn the
// message into another one.
std::uint8_t channelOf(const AnySynthEditor* editor) {
  const int ch = editor ? editor->basicChannel() : 0;
  return static_cast<std::uint8_t>(ch >= 0 && ch <= 15 ? ch : 0);
}

Voice::SingleTrussRef blockTruss(const std::string& id, const Parms& parms, int size, ToMidiFn<Bytes> writer, std::optional<NamePackIso> name) {
  return std::make_shared<const SinglePatchTruss>(id, parms,
                                                  SinglePatchTrussOptions{
                                                      .fromMidi = FromMidiFn<Bytes>::bt(T::bytesRange(11, 11 + size - 1)),
                                                      .toMidi = std::move(writer),
                                                      .name = std::move(name),
                                                  });
}

}  // namespace

ToMidiFn<Bytes> bulkToMidi(std::uint8_t count, const Bytes& address) {
  return ToMidiFn<Bytes>::ombCmd(T::chan(0) + T::const_({0x7F, 0x1C, 0x00, count}), T::const_(concatBytes({model}, address)) + T::ident());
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
  using M = ToMidiFn<MultiBody>;
  std::vector<M> parts{
      M::fromSingle(bulkToMidi(frameCount, {headerAddress, location1, location2})),
      M::subpatch({common}, bulkToMidi(commonCount, {commonAddress, 0x00, 0x00})),
  };
  for (int n = 0; n < opBlocks; ++n) {
    parts.push_back(M::subpatch(opPart(n), bulkToMidi(opCount, {opAddress, static_cast<std::uint8_t>(n), 0x00})));
  }
  parts.push_back(M::fromSingle(bulkToMidi(frameCount, {footerAddress, location1, location2})));
  return M::concat(std::move(parts));
}

namespace {

// A bank write and a bank send dump all 32 slots, and each slot's dump is a chain of seven
// block writers: built once, not on every write.
MidiMessages slotDump(const MultiBody& voice, std::size_t slot, const AnySynthEditor* editor) {
  static const std::vector<ToMidiFn<MultiBody>> slots = [] {
    std::vector<ToMidiFn<MultiBody>> out;
    for (int k = 0; k < bankSize; ++k) out.push_back(toMidi(0x00, static_cast<std::uint8_t>(k)));
    return out;
  }();
  if (slot < slots.size()) return slots[slot].call(voice, editor);
  return toMidi(0x00, static_cast<std::uint8_t>(slot)).call(voice, editor);
}

MidiMessages bankToMidi(const MultiBankBody& bank, const AnySynthEditor* editor) {
  MidiMessages out;
  for (std::size_t k = 0; k < bank.size(); ++k) {
    auto dump = slotDump(bank[k], k, editor);
    out.insert(out.end(), std::make_move_iterator(dump.begin()), std::make_move_iterator(dump.end()));
  }
  return out;
}

}  // namespace

MultiBody fromMidi(const MidiMessages& messages) {
  const auto& commonBlock = *commonTruss();
  const auto& opBlock = *opTruss();
  MultiBody body;
  for (const auto& message : messages) {
    const Bytes bytes = message.bytes();
    if (commonBlock.isValidFileData(bytes)) {
      body.insert_or_assign(SynthPath{common}, commonBlock.fromMidiFn.call({message}));
    } else if (opBlock.isValidFileData(bytes)) {
      // The instrument has four operators: a block for any other is not part of a voice.
      const int k = bytes[opIndexByte];
      if (k < opBlocks) body.insert_or_assign(opPart(k), opBlock.fromMidiFn.call({message}));
    }
  }
  for (const auto& [path, truss] : trussMap()) {
    if (!body.contains(path)) body.emplace(path, truss->core.initBodyData);
  }
  return body;
}

MultiBankBody bankFromMidi(const MidiMessages& messages) {
  const auto& voice = *patchTruss();
  MultiBankBody voices;
  MidiMessages group;
  Bytes buffer;
  bool collecting = false;
  for (const auto& message : messages) {
    // The instrument holds 32 voices; groups past them have no slot to go to.
    if (voices.size() >= static_cast<std::size_t>(bankSize)) break;
    Bytes bytes = message.bytes();
    if (!collecting) {
      if (!isFrame(bytes, headerAddress)) continue;
      collecting = true;
    }
    const bool footer = isFrame(bytes, footerAddress);
    buffer.insert(buffer.end(), bytes.begin(), bytes.end());
    group.push_back(message);
    if (!footer) continue;
    if (voice.isValidFileData(buffer)) voices.push_back(fromMidi(group));
    buffer.clear();
    group.clear();
    collecting = false;
  }
  voices.resize(std::max(voices.size(), static_cast<std::size_t>(bankSize)), voice.core.initBodyData);
  return voices;
}

const PatchTrussRef& patchTruss() {
  static const auto truss = std::make_shared<const MultiPatchTruss>("refacedx.voice", trussMap(),
                                                                    MultiPatchTrussOptions{
                                                                        .namePath = SynthPath{common},
                                                                        .fromMidi = FromMidiFn<MultiBody>::fn(fromMidi),
                                                                        .toMidi = toMidi(0x0F, 0x00),
                                                                        .initURL = Rsrc::syx("refacedx-voice"),
                                                                    });
  return truss;
}

const BankTrussRef& bankTruss() {
  static const auto truss = std::make_shared<const SomeBankTruss<MultiPatchTruss>>(
      patchTruss(), bankSize,
      SomeBankTrussOptions<MultiPatchTruss>{
          .toMidi = ToMidiFn<MultiBankBody>::fn(bankToMidi),
          .fromMidi = FromMidiFn<MultiBankBody>::fn(bankFromMidi),
          .initURL = Rsrc::syx("refacedx-voice-bank"),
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
