// The pattern's blocks, their addresses, and how a whole pattern is sent, parsed and fetched.

#include "Omberly/DX200/DX200Pattern.h"

#include <algorithm>

#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/OmberlySysex.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Omberly::DX200 {

using namespace zv;
using namespace zv::sp;

// Ties each block path of a pattern to the truss that holds its data, the werk that gives its
// model byte and size, and its addresses in the edit buffer and in pattern memory. Two tables,
// patternTrussMap and patternWerkMap, feed the dictionaries, builders, parser, fetch and validity
// check, and patternTruss gathers the results. The two DX7 voice dumps carry no address and are
// known by their model byte, so they appear in the first table alone. Each table is a
// function-local static, so it is built before whatever derives from it, no matter which function
// is called first.
const SynthPath& patternVcedPath() {
  static const SynthPath p{voice, voice, voice};
  return p;
}

const SynthPath& patternAcedPath() {
  static const SynthPath p{voice, voice, extra};
  return p;
}

// The order here is the order patternToMidi sends the blocks in, and the entry count is the
// message count patternValidity expects. Apart from the two voice paths, each entry needs a
// partner of the same path in patternWerkMap, or patternToMidi throws when it looks up the
// builder.
const TrussMap& patternTrussMap() {
  static const TrussMap map{
      {{scene, i(0)}, voiceSceneTruss()},
      {{scene, i(1)}, voiceSceneTruss()},
      {{common, extra}, voiceCommon2Truss()},
      {{voice, common}, voiceCommon1Truss()},
      {patternAcedPath(), DX7ii::acedTruss()},
      {patternVcedPath(), DX7::Voice::patchTruss()},
      {{voice, env}, voiceFreeEGTruss()},
      {{voice, seq}, voiceSeqTruss()},
      {{voice, fx}, rhythmFXTruss()},
      {{part, i(0)}, rhythmPartTruss()},
      {{part, i(1)}, rhythmPartTruss()},
      {{part, i(2)}, rhythmPartTruss()},
      {{part, voice}, rhythmPartTruss()},
      {{rhythm, i(0)}, rhythmSeqTruss()},
      {{rhythm, i(1)}, rhythmSeqTruss()},
      {{rhythm, i(2)}, rhythmSeqTruss()},
  };
  return map;
}

const SynthPathMap<SingleTrussRef>& patternTrussDict() {
  static const SynthPathMap<SingleTrussRef> dict(patternTrussMap().begin(), patternTrussMap().end());
  return dict;
}

// The arguments come in the reverse of the byte order: bankAddress(5, 0x40) gives {0x40, 0x05}.
Bytes bankAddress(std::uint8_t n, std::uint8_t high) { return {high, n}; }

namespace {

// Captures the high byte by value, so the returned function stays valid in the static table after
// this call ends.
std::function<Bytes(std::uint8_t)> at(std::uint8_t high) {
  return [high](std::uint8_t n) { return bankAddress(n, high); };
}

// Each pattern's free EG owns 16 middle-byte steps: eight patterns share a high byte.
Bytes freeEGBankAddress(std::uint8_t n) {
  // Pattern 9 gives 0x30 + 1 = 0x31 and 144 & 0x70 = 0x10. The mask keeps the middle byte within
  // seven bits and makes it start again at 0 for every eighth pattern; pattern 127 ends the area
  // at {0x3F, 0x70}.
  return {static_cast<std::uint8_t>(0x30 + n / 8), static_cast<std::uint8_t>((n * 16) & 0x70)};
}

}  // namespace

// Each row holds the path, the edit-buffer address, the werk and the function from pattern number
// to memory address. Addresses repeat between rows: {voice, common} and {rhythm, i(0)} both start
// at 0x100000, and a scene and a part both use high byte 0x40. A lookup by address must therefore
// compare the model byte too.
const std::vector<WerkMapItem>& patternWerkMap() {
  static const std::vector<WerkMapItem> map{
      {{scene, i(0)}, VelkorAddress(0x100300), &voiceSceneWerk(), at(0x40)},
      {{scene, i(1)}, VelkorAddress(0x100400), &voiceSceneWerk(), at(0x41)},
      {{common, extra}, VelkorAddress(0x100100), &voiceCommon2Werk(), at(0x21)},
      {{voice, common}, VelkorAddress(0x100000), &voiceCommon1Werk(), at(0x20)},
      {{voice, env}, VelkorAddress(0x100200), &voiceFreeEGWerk(), freeEGBankAddress},
      {{voice, seq}, VelkorAddress(0x104000), &voiceSeqWerk(), at(0x50)},
      {{voice, fx}, VelkorAddress(0x020100), &rhythmFXWerk(), at(0x30)},
      {{part, i(0)}, VelkorAddress(0x080000), &rhythmPartWerk(), at(0x40)},
      {{part, i(1)}, VelkorAddress(0x080100), &rhythmPartWerk(), at(0x41)},
      {{part, i(2)}, VelkorAddress(0x080200), &rhythmPartWerk(), at(0x42)},
      {{part, voice}, VelkorAddress(0x080800), &rhythmPartWerk(), at(0x48)},
      {{rhythm, i(0)}, VelkorAddress(0x100000), &rhythmSeqWerk(), at(0x20)},
      {{rhythm, i(1)}, VelkorAddress(0x100100), &rhythmSeqWerk(), at(0x21)},
      {{rhythm, i(2)}, VelkorAddress(0x100200), &rhythmSeqWerk(), at(0x22)},
  };
  return map;
}

const SynthPathMap<const WerkMapItem*>& patternWerkDict() {
  static const SynthPathMap<const WerkMapItem*> dict = [] {
    SynthPathMap<const WerkMapItem*> d;
    // The loop variable has to be a reference: the stored pointers lead into the static vector of
    // patternWerkMap, which never changes after it is built, so they stay valid.
    for (const auto& item : patternWerkMap()) d.emplace(item.path, &item);
    return d;
  }();
  return dict;
}

const std::vector<SynthPath>& patternBankPaths() {
  static const std::vector<SynthPath> paths{
      {voice, common}, {common, extra}, {voice, env},   {scene, i(0)},  {scene, i(1)}, {voice, seq},  {rhythm, i(0)},
      {rhythm, i(1)},  {rhythm, i(2)},  {voice, fx},    {part, voice},  {part, i(0)},  {part, i(1)}, {part, i(2)},
  };
  return paths;
}

SysexMessageShape blockDumpShape(const Werk& werk, const std::optional<VelkorAddress>& address) {
  // The 11 bytes around the data are six up to the byte count, three of address, the checksum and
  // F7.
  SysexMessageShape shape = bulkDumpShape({modelByte(werk.model), countHigh(werk.size), countLow(werk.size)}, {werk.size + 11});
  if (address) {
    const Bytes digits = address->sysexBytes(3);
    // Only two of the three address bytes are pinned: 0x100300 adds 0x10 and 0x03 to the header,
    // and the low byte may be anything.
    shape.header.insert(shape.header.end(), {digits[0], digits[1]});
  }
  return shape;
}

const SynthPathMap<ToMidiFn<Bytes>>& patternBlockToMidi() {
  static const SynthPathMap<ToMidiFn<Bytes>> dict = [] {
    SynthPathMap<ToMidiFn<Bytes>> d;
    for (const auto& [path, truss] : patternTrussMap()) {
      // The voice dumps have no werk row, so they keep the builder of their own truss.
      if (path == patternAcedPath() || path == patternVcedPath()) {
        d.emplace(path, truss->toMidiFn);
      } else if (auto it = patternWerkDict().find(path); it != patternWerkDict().end()) {
        // The werk's own builder would put every scene, part and track at the werk's address.
        d.emplace(path, bulkToMidi(it->second->werk->model, it->second->start));
      }
    }
    return d;
  }();
  return dict;
}

const ToMidiFn<MultiBody>& patternToMidi() {
  static const ToMidiFn<MultiBody> fn = [] {
    std::vector<std::pair<SynthPath, ToMidiFn<Bytes>>> list;
    // at() throws for a path without a builder, so a block missing from patternWerkMap shows up on
    // first use instead of being dropped from the transfer.
    for (const auto& [path, truss] : patternTrussMap()) list.emplace_back(path, patternBlockToMidi().at(path));
    return ToMidiFn<MultiBody>::concatFn(std::move(list));
  }();
  return fn;
}

std::optional<SynthPath> patternBlockPath(const Bytes& m) {
  // Bytes 3, 6 and 7 are read below, so anything too short to hold a full address is turned away
  // first.
  if (m.size() < 9) return std::nullopt;
  // The voice dumps must be picked out before the address is read: their data starts at byte 6,
  // where the other blocks have their high address byte.
  if (m[3] == 0x05) return patternAcedPath();
  if (m[3] == 0x00) return patternVcedPath();
  // The low address byte is an offset inside a block, so it does not tell blocks apart.
  const VelkorAddress address(static_cast<std::int64_t>(m[6]) << 16 | static_cast<std::int64_t>(m[7]) << 8);
  for (const auto& item : patternWerkMap()) {
    // Both tests are needed, as blocks of different models share start addresses. A dump with 0x08
    // and 0x01 at bytes 6 and 7 gives 0x080100 and matches {part, i(1)} if its model byte agrees.
    if (item.start == address && modelByte(item.werk->model) == m[3]) return item.path;
  }
  return std::nullopt;
}

const FromMidiFn<MultiBody>& patternFromMidi() {
  // Each block's truss still checks the message's length, so a dump cut short (its F7 inside
  // the block's bytes) leaves that block as it was.
  static const FromMidiFn<MultiBody> fn = FromMidiFn<MultiBody>::from(patternTrussMap(), patternBlockPath);
  return fn;
}

const FetchTransform& patternFetch() {
  static const FetchTransform fetch = [] {
    // The model bytes asked for here, 0x05 and 0x00, are the ones patternBlockPath recognises in
    // the replies.
    std::vector<std::pair<SynthPath, ToMidiFn<Bytes>>> items{
        {patternAcedPath(), ToMidiFn<Bytes>::ombFetch(deviceByte(), ByteTransform::const_({0x05}))},
        {patternVcedPath(), ToMidiFn<Bytes>::ombFetch(deviceByte(), ByteTransform::const_({0x00}))},
    };
    for (const auto& item : patternWerkMap()) items.emplace_back(item.path, dumpRequest(item.werk->model, item.start));
    return FetchTransform::multiFetch(std::move(items), 100);
  }();
  return fetch;
}

namespace {

// The two dumps of the voice and each block at its own edit-buffer address, one of each.
ValidBundle patternValidity() {
  // The byte counts are in seven-bit halves: 0x00 0x31 is 49 and 0x01 0x1B is 128 + 27 = 155.
  // Eight bytes of framing make 57 and 163.
  SysexFileShape shape{.kinds = {bulkDumpShape({0x05, 0x00, 0x31}, {57}), bulkDumpShape({0x00, 0x01, 0x1B}, {163})},
                       .messageCounts = {static_cast<int>(patternTrussMap().size())}};
  // The total has to grow together with the kinds, so a changed werk size carries through to the
  // accepted file size by itself.
  int size = 57 + 163;
  for (const auto& item : patternWerkMap()) {
    shape.kinds.push_back(blockDumpShape(*item.werk, item.start));
    size += item.werk->size + 11;
  }
  return validBundleWithShape(ValidBundle::size(size), shape);
}

}  // namespace

const MultiTrussRef& patternTruss() {
  static const MultiTrussRef truss = std::make_shared<const MultiPatchTruss>("Pattern", patternTrussMap(),
                                                                             MultiPatchTrussOptions{
                                                                                 .namePath = patternVcedPath(),
                                                                                 .fromMidi = patternFromMidi(),
                                                                                 .toMidi = patternToMidi(),
                                                                                 .initURL = Rsrc::syx("dx200-pattern"),
                                                                                 .valid = patternValidity(),
                                                                             });
  return truss;
}

}  // namespace Omberly::DX200
