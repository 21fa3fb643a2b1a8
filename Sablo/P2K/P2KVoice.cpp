// The preset (the voice): read from a dump and parameter edits, written as a dump, edited in the
// instrument's edit buffer, randomised; and the four user banks of 128, fetched preset by
// preset and sent slot by slot.

#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

#include "Sablo/P2K/P2K.h"
#include "Sablo/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Trusses/ValidBundle.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Sablo::P2K::Voice {

using namespace zv;

namespace {

// Converts presets between a flat body and the instrument's messages. A body holds the name, the
// preset's parameters and then one block for each layer, two bytes per parameter. Reading clears
// the body, unpacks the dump by the counts in its header and lays parameter edits over it; writing
// builds a matching header and splits the body into dump messages. Banks reuse both paths, cutting
// the message list at each dump header and finding the slot from the preset number. The trusses
// and transforms tie this to files, fetches and live edits.
constexpr int p2kVoicePause = 10;
constexpr int p2kBankPause = 150;

// Both ends of a range belong to it, so lo 10 and hi 14 make 5 parameters.
int p2kRangeCount(const ParmRange& r) { return r.hi - r.lo + 1; }

/// Copies 2 × min(expected, declared) bytes of data at `pos` to the body at `to` when both hold
/// them; moves `pos` on by the declared count.
void p2kSection(ByteSpan data, std::size_t& pos, int expected, int declared, Bytes& body, int to) {
  // Each parameter takes two bytes. With 10 expected and 12 declared, 20 bytes are copied and pos
  // moves on by 24, so the next range still starts in the right place.
  const std::size_t n = static_cast<std::size_t>(2 * std::min(expected, declared));
  if (n > 0 && pos + n <= data.size() && static_cast<std::size_t>(to) + n <= body.size()) {
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(pos), n, body.begin() + to);
  }
  // This also happens when nothing was copied. Data that ends inside a range therefore leaves that
  // range and those after it as they were in the body.
  pos += static_cast<std::size_t>(2 * declared);
}

}  // namespace

// Layout after the two command bytes: preset number, 28-bit byte count, a count for each preset
// range, the layer count, a count for each layer range, and final. unpackDump reads the same order
// at fixed offsets, so both have to change together. The array is filled without a bounds check,
// so dumpHeaderSize has to equal the sum of these fields.
std::array<std::uint8_t, dumpHeaderSize> dumpHeader(int preset, int final) {
  std::array<std::uint8_t, dumpHeaderSize> header{Cmd::dump, DumpSub::openHeader};
  std::size_t at = 2;
  const auto put14 = [&header, &at](int value) {
    for (const auto b : bytes14(value)) header[at++] = b;
  };
  put14(preset);
  for (const auto b : bytes28(bodyByteCount)) header[at++] = b;
  for (const auto& r : presetParmRanges) put14(p2kRangeCount(r));
  put14(layerCount);
  for (const auto& r : layerParmRanges) put14(p2kRangeCount(r));
  put14(final);
  return header;
}

// The preset number and final are fixed when the function is made; the device is read from the
// editor on each call.
ToMidiFn<Bytes> dumpToMidi(int preset, int final) {
  return ToMidiFn<Bytes>::fn([preset, final](const Bytes& body, const AnySynthEditor* editor) {
    const auto header = dumpHeader(preset, final);
    return presetDumpMsgs(ByteSpan(header), body, deviceIdTransform().call(editor));
  });
}

const ToMidiFn<Bytes>& toMidi() {
  static const ToMidiFn<Bytes> fn = dumpToMidi(editBufferPreset, 0);
  return fn;
}

const ToMidiFn<Bytes>& nameToMidi() {
  static const ToMidiFn<Bytes> fn = ToMidiFn<Bytes>::fn([](const Bytes& body, const AnySynthEditor* editor) {
    // The edit buffer is selected first, so that the name parameters after it apply there.
    ParmValuePairs pairs{{presetSelectParm, editBufferPreset}};
    for (int k = 0; k < nameCount; ++k) {
      const std::size_t b = static_cast<std::size_t>(k);
      // Character k goes to parameter firstNameParm + k, the mapping that applyParamEdit undoes.
      // Where the body is too short a space is sent, so the name goes out at full length.
      pairs.emplace_back(firstNameParm + k, b < body.size() ? body[b] : 0x20);
    }
    return P2K::paramEditMsg(pairs).call(body, editor);
  });
  return fn;
}

bool isDumpHeader(const MidiMessage& message) {
  if (cmdByte(message) != Cmd::dump) return false;
  const auto sub = subCmdByte(message);
  return sub == DumpSub::openHeader || sub == DumpSub::closedHeader;
}

// An open header is preferred even if a closed one comes earlier. The result points into the
// caller's messages and lasts only as long as they do.
const MidiMessage* dumpHeaderIn(std::span<const MidiMessage> messages) {
  if (const auto* open = firstMessage(Cmd::dump, DumpSub::openHeader, messages)) return open;
  return firstMessage(Cmd::dump, DumpSub::closedHeader, messages);
}

// The count follows the 14-bit preset number, as four 7-bit bytes, lowest first: 10, 12, 0, 0 mean
// 10 + 12 × 128 = 1546.
std::optional<int> declaredByteCount(const MidiMessage& header) {
  const ByteSpan p = payloadView(header, 2);
  if (p.size() < 6) return std::nullopt;
  return (p[2] & 0x7F) | ((p[3] & 0x7F) << 7) | ((p[4] & 0x7F) << 14) | ((p[5] & 0x7F) << 21);
}

// h is the header's payload after its two command bytes. Two positions run side by side: pos
// follows the counts the dump declares, and to follows the body's own layout, so a dump with other
// counts still puts each range where the editor expects it.
void unpackDump(ByteSpan h, ByteSpan data, Bytes& body) {
  // Without a whole name nothing is read, and the body stays as the caller prepared it.
  if (data.size() < static_cast<std::size_t>(nameCount)) return;
  std::copy_n(data.begin(), std::min<std::size_t>(nameCount, body.size()), body.begin());
  // Each range's first byte follows the ranges before it (presetByte and layerByte of its first number).
  std::size_t pos = nameCount;
  // Offsets 0 to 5 hold the preset number and byte count. Four range counts follow at 6, 8, 10 and
  // 12, which puts the layer count at 14 and the first layer range at 16.
  int at = 6;
  int to = nameCount;
  for (const auto& r : presetParmRanges) {
    p2kSection(data, pos, p2kRangeCount(r), value14(h, at), body, to);
    at += 2;
    to += 2 * p2kRangeCount(r);
  }
  // A layer past the fourth lands nowhere, and nothing is read after it.
  const int layers = std::min(value14(h, 14), layerCount);
  for (int layer = 0; layer < layers; ++layer) {
    // The header gives the layer ranges once for all layers, so reading its counts starts again at
    // 16 for each layer, while pos runs on through the data.
    at = 16;
    to = presetByteCount + layerByteCount * layer;
    for (const auto& r : layerParmRanges) {
      p2kSection(data, pos, p2kRangeCount(r), value14(h, at), body, to);
      at += 2;
      to += 2 * p2kRangeCount(r);
    }
  }
}

// Applies each parameter and value pair in the message. The layer is passed by reference because a
// layer selection stays in force for the pairs after it, also in later messages.
void applyParamEdit(const MidiMessage& message, int& layer, Bytes& body) {
  if (cmdByte(message) != Cmd::paramEdit) return;
  const ByteSpan p = payloadView(message, 1);
  if (p.size() < 5) return;
  // Pairs of four bytes start at index 1. The condition asks for a pair's last byte, so a cut-off
  // pair at the end is ignored: 9 bytes hold two pairs, 8 only one.
  for (std::size_t k = 0; 4 + 4 * k < p.size(); ++k) {
    const int parm = value14(p, static_cast<int>(1 + 4 * k));
    const int value = signedValue14(p[3 + 4 * k], p[4 + 4 * k]);
    if (parm == layerSelectParm) {
      // A negative selection counts as the first layer, which keeps the offset below from going
      // before the layer blocks.
      layer = std::max(value, 0);
    } else if (parm >= firstNameParm && parm < firstNameParm + nameCount) {
      const std::size_t b = static_cast<std::size_t>(parm - firstNameParm);
      if (b < body.size()) body[b] = static_cast<std::uint8_t>(value & 0x7F);
    } else if (const auto b = presetByte(parm)) {
      // Preset parameters ignore the selected layer. Layer parameters are dropped while a layer
      // past the last is selected, since their bytes would lie outside the body.
      setValue14(body, *b, value);
    } else if (const auto lb = layerByte(parm); lb && layer < layerCount) {
      setValue14(body, presetByteCount + layerByteCount * layer + *lb, value);
    }
  }
}

// Each batch starts at layer 0, so edits sent before any layer selection go to the first layer.
// Message order matters, since later values replace earlier ones.
void applyParamEdits(std::span<const MidiMessage> messages, Bytes& body) {
  int layer = 0;
  for (const auto& m : messages) applyParamEdit(m, layer, body);
}

void readPreset(std::span<const MidiMessage> messages, Bytes& body) {
  // The buffer may hold an earlier preset or the blank one, and a dump can have fewer layers or
  // parameters than the body, so old bytes are cleared first.
  std::fill(body.begin(), body.end(), 0);
  if (const auto* header = dumpHeaderIn(messages)) unpackDump(payloadView(*header, 2), presetBody(messages), body);
  // Edits come after the dump so that they change its values; before it, they would be
  // overwritten.
  applyParamEdits(messages, body);
}

const FromMidiFn<Bytes>& fromMidi() {
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::fn([](const MidiMessages& messages) {
    // readPreset never resizes the body, so the full size is set here. With no messages the result
    // is all zeros.
    Bytes body(bodyByteCount, 0);
    readPreset(messages, body);
    return body;
  });
  return fn;
}

// Compares the data received with the byte count the header declares. Parameter edits alone never
// count as complete, though fromMidi can read them.
bool isComplete(const MidiMessages& messages) {
  const auto* header = dumpHeaderIn(messages);
  if (!header) return false;
  const auto declared = declaredByteCount(*header);
  return declared && static_cast<int>(presetBody(messages).size()) >= *declared;
}

bool isCompleteDump(const Bytes& bytes) { return isComplete(SysexParser::midiMessages(bytes)); }

/// A preset is its dump's messages and parameter edits, nothing of another instrument's between
/// them.
const SysexFileShape& p2kPresetShape() {
  static const SysexFileShape shape{.kinds = {messageShape(Cmd::dump), messageShape(Cmd::paramEdit)}};
  return shape;
}

const ValidBundle& valid() {
  static const ValidBundle bundle{ValidSizeFn::fn([](int size) { return size > headerCount; }),
                                  validDataWithShape(ValidDataFn::fn(isCompleteDump), p2kPresetShape()), ValidDataFn::fn(isCompleteDump)};
  return bundle;
}

// Builds values for one random preset playing instruments from the given ROM. random(k) gives 0 to
// k - 1, so random(21) - 10 runs from -10 to 10.
SynthPathInts randomTree(int rom) {
  using namespace zv::sp;
  const auto random = [](int k) { return static_cast<int>(randomUniform(static_cast<std::uint32_t>(k))); };
  const int instruments = static_cast<int>(Names::names(Names::Category::instrument, rom).size());
  SynthPathInts tree;
  for (int n = 0; n < layerCount; ++n) {
    const auto set = [&tree, n](const SynthPath& path, int value) {
      SynthPath full{layer, i(n)};
      full.append(path);
      tree.set(full, value);
    };
    set({instr, bank}, rom);
    set({instr}, instruments >= 3 ? random(instruments - 1) + 1 : 1);
    set({volume}, random(21) - 10);
    // These stay neutral so that the layers start together, untransposed, with none soloed.
    for (const auto item : {mix, solo, group, start, transpose}) set({item}, 0);
    set({delay}, random(11));
    set({coarse}, random(25) - 12);
    set({filter, freq}, random(128) + 128);
    for (int k = 0; k < 24; ++k) set({mtrx, i(k), amt}, 0);
    // Full key, velocity and crossfade windows without fades, so that no layer is limited to part
    // of the keyboard or of the velocities.
    for (const auto range : {key, velo, cross}) {
      set({range, lo}, 0);
      set({range, hi}, 127);
      set({range, lo, fade}, 0);
      set({range, hi, fade}, 0);
    }
    set({env, i(0), attack, i(0), rate}, random(21));
    set({env, i(0), attack, i(0), level}, random(41) + 60);
    set({env, i(0), attack, i(1), level}, random(61) + 40);
    set({env, i(0), decay, i(0), level}, random(61) + 40);
    set({env, i(0), decay, i(1), level}, random(61) + 40);
    set({env, i(0), release, i(1), level}, 0);
  }
  // The preset cords' amounts read up to 255 so that a file keeps what it holds; the
  // instrument's own run -100 to +100.
  for (int k = 0; k < 12; ++k) tree.set({mtrx, i(k), amt}, random(201) - 100);
  tree.set({arp, on}, 0);
  // A pattern the chosen ROM has: the user bank holds 100 of the 300 numbers.
  const int arpRom = romSpan().randomize();
  // The pattern number below is drawn from the count for this same ROM, so bank and pattern have
  // to be set as a pair.
  tree.set({arp, pattern, bank}, arpRom);
  tree.set({arp, pattern}, random(Names::arpCount(arpRom)));
  // Both links are switched off, so the random preset does not bring in other presets.
  tree.set({sp::link, i(0), preset}, offValue);
  tree.set({sp::link, i(1), preset}, offValue);
  return tree;
}

// Makes a new truss on each call, because the randomiser keeps its own copy of the ROM number.
TrussRef patchTruss(int rom) {
  return std::make_shared<const SinglePatchTruss>("Voice", parms(),
                                                  SinglePatchTrussOptions{
                                                      .fromMidi = fromMidi(),
                                                      .toMidi = toMidi(),
                                                      .name = NamePackIso::basic({0, nameCount}),
                                                      .initURL = Rsrc::syx("proteus2000-voice"),
                                                      .pack = packFn(),
                                                      .unpack = unpackFn(),
                                                      .valid = valid(),
                                                      .randomize = Randomizer::all([rom] { return randomTree(rom); }),
                                                  });
}

const MidiTransform& patchTransform() {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  static const MidiTransform t = MidiTransform::single(
      50, Fn::patch(8,
                    Fn::Param::midiFn([](const AnySynthEditor&, const Bytes&, const SynthPath& path, const Parm* parm,
                                         int value) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
                      // A parameter without an instrument number cannot be sent as an edit, so no
                      // message is made for it.
                      if (!parm || !parm->p) return std::nullopt;
                      return std::make_pair(paramEditMsg(layerIndex(path), *parm->p, value), p2kVoicePause);
                    }),
                    Fn::Whole::patch(toMidi(), p2kVoicePause), Fn::Name::nameParms({nameToMidi()}, p2kVoicePause)));
  return t;
}

ToMidiFn<Bytes> requestToMidi(int preset) { return dumpRequest(preset, requestRomId); }

std::optional<RxMidi::FetchCommand> requestCommand(int preset, const AnySynthEditor& editor) {
  const auto messages = requestToMidi(preset).call({}, &editor);
  if (messages.empty()) return std::nullopt;
  // The dump's real length is known only from its header, so isCompleteDump decides when the reply
  // is whole, with dumpCount as the expected size.
  return RxMidi::FetchCommand::requestMsg(messages.front(), RxMidi::FetchIntent::dynamic(dumpCount, isCompleteDump));
}

// Presets are numbered through all the banks: bank 2 covers 256 up to, but not including, 384.
FetchSteps bankFetchCommands(int bank, const AnySynthEditor& editor) {
  return fetchCommands([&editor](int preset) { return requestCommand(preset, editor); }, bank * bankSize, (bank + 1) * bankSize);
}

FetchTransform fetchTransform(int bank) {
  return FetchTransform::fn(
      [bank](const AnySynthEditor& editor, const SynthPath&) -> std::optional<FetchSteps> { return bankFetchCommands(bank, editor); });
}

// Numbers a bank's presets from 0, whichever bank they came from; addBankDump keeps only the
// remainder, so the slots come out the same.
ToMidiFn<Bytes> bankSlotToMidi(int slot) { return dumpToMidi(slot, 0); }

void addBankDump(std::span<const MidiMessage> group, BankBody& bodies) {
  // A group without a dump header, such as edits ahead of the first dump, is ignored.
  const auto found = std::find_if(group.begin(), group.end(), isDumpHeader);
  if (found == group.end() || bodies.empty()) return;
  const int preset = value14(payloadView(*found, 2), 0);
  // The first remainder drops the bank: preset 389 is slot 5, since 389 = 3 × 128 + 5. The second
  // keeps the index valid if there are fewer bodies than bankSize.
  Bytes& body = bodies[static_cast<std::size_t>(preset % bankSize) % bodies.size()];
  // The slot's own buffer: every slot of a bank body holds a preset's bytes.
  body.resize(bodyByteCount);
  readPreset(group, body);
}

FromMidiFn<BankBody> bankFromMidi(const Bytes& blank) {
  return FromMidiFn<BankBody>::fn([blank](const MidiMessages& messages) {
    // A slot no dump fills holds the initial preset, which plays, not zeros outside the spans.
    BankBody bodies(bankSize, blank);
    // Each header and what follows it up to the next: read where the messages are.
    std::size_t start = 0;
    for (std::size_t k = 0; k < messages.size(); ++k) {
      // A header closes the group before it. The second test matters only for a header at index 0,
      // where there is no earlier group to close.
      if (isDumpHeader(messages[k]) && k > start) {
        addBankDump(std::span(messages).subspan(start, k - start), bodies);
        start = k;
      }
    }
    // No header follows the last preset, so the loop leaves it open and it is read here.
    addBankDump(std::span(messages).subspan(start), bodies);
    return bodies;
  });
}

bool isCompleteBank(const Bytes& bytes) {
  // A quick length test that avoids parsing while far too little has arrived. It asks for only
  // half of dumpCount per preset, as dumps vary in length.
  if (static_cast<int>(bytes.size()) < dumpCount / 2 * bankSize) return false;
  int headers = 0;
  // Each slot's preset once, as the bank places them: the instrument asked for a preset that
  // answered with another would leave the slot asked for as it was.
  std::vector<bool> named(bankSize, false);
  MidiMessages group;
  for (const auto& m : SysexParser::midiMessages(bytes)) {
    if (isDumpHeader(m)) {
      ++headers;
      // The group restarts at each header, so after the loop it holds the last preset alone.
      group.clear();
      const auto slot = static_cast<std::size_t>(value14(payloadView(m, 2), 0) % bankSize);
      if (named[slot]) return false;
      named[slot] = true;
    }
    group.push_back(m);
  }
  // Slots cannot repeat, so bankSize headers fill each slot once; the last preset's byte count
  // then shows whether its data has arrived.
  return headers == bankSize && isComplete(group);
}

const ValidBundle& bankValid() {
  static const ValidBundle bundle{valid().validSize, validDataWithShape(ValidDataFn::fn(isCompleteDump), p2kPresetShape()),
                                  ValidDataFn::fn(isCompleteBank)};
  return bundle;
}

BankRef bankTruss(const TrussRef& voice) {
  return std::make_shared<const SomeBankTruss<SinglePatchTruss>>(voice, bankSize,
                                                                 SomeBankTrussOptions<SinglePatchTruss>{
                                                                     .toMidi = ToMidiFn<BankBody>::basic(bankSlotToMidi),
                                                                     .fromMidi = bankFromMidi(voice->core.initBodyData),
                                                                     .valid = bankValid(),
                                                                 });
}

// Unlike bankSlotToMidi, this adds the bank, so slot 5 of bank 3 is sent as preset 389.
MidiTransform bankTransform(int bank) {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  return MidiTransform::single(
      100, Fn::bank(Fn::BankPatch::location([bank](int slot) { return dumpToMidi(bank * bankSize + slot, 0); }, p2kBankPause)));
}

}  // namespace Sablo::P2K::Voice
