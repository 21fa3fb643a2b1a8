/*
 * Turns an editor's address map into the messages that request its data and those that send its
 * edits. The constructor keeps the map twice: map_ in its given order for walks over every entry,
 * dict_ for lookups by path. Fetch methods build request messages ahead of time and leave only the
 * device id open; midiOuts picks a transform by the concrete type of each entry's werk. The
 * callbacks hold copies of what they need, so they don't depend on this object staying alive.
 * Addresses inside a multi patch or bank are offsets, added to the entry's own address.
 */
#include "ZVAPI/AddressMap/VelkorEditorTrussWerk.h"

#include <algorithm>
#include <set>
#include <string>

#include "ZVAPI/AddressMap/VelkorMultiBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiSysexTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSingleBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"

namespace zv {
namespace {

using VelkorEditorTimedList = VelkorEditorTrussWerk::Timed;
using VelkorEditorSingleFn = MidiTransformFn<SinglePatchTruss>;
using VelkorEditorMultiFn = MidiTransformFn<MultiPatchTruss>;

/// A patch edit may follow the previous one after this many milliseconds; a bank slot at once.
constexpr int velkorEditorPatchThrottle = 10;
constexpr int velkorEditorBankThrottle = 0;
/// From this many changed values on, a single block goes out whole.
constexpr int velkorEditorSingleCoalesce = 8;
/// From this many changed values of one sub-patch on, that sub-patch goes out whole: one
/// message then costs less than the parameter messages.
constexpr std::size_t velkorEditorMultiWholeCount = 9;

// Pairs each message with the same interval, keeping their order.
VelkorEditorTimedList velkorEditorTimed(const MidiMessages& messages) {
  VelkorEditorTimedList out;
  out.reserve(messages.size());
  for (const auto& m : messages) out.emplace_back(m, VelkorEditorTrussWerk::messageInterval);
  return out;
}

// Same pairing as velkorEditorTimed, but adds to a list that already holds the messages of earlier
// sub-patches.
void velkorEditorAppend(VelkorEditorTimedList& out, const MidiMessages& messages) {
  for (const auto& m : messages) out.emplace_back(m, VelkorEditorTrussWerk::messageInterval);
}

/// Slots are numbered in one byte; a location outside it has no address.
bool velkorEditorSlotFits(int location) { return location >= 0 && location <= 0xFF; }

/// The name's bytes of a body written at `address` + the name's first byte; nothing when the
/// body does not hold the whole name.
MidiMessages velkorEditorNameMessage(const VelkorSysexTrussWerk& framing, const NamePackIso& name, const Bytes& body,
                                     int deviceId, VelkorAddress address) {
  // range.hi is exclusive: a name at 0 to 12 needs a body of at least 12 bytes, and one of 11
  // bytes gives no message.
  const auto range = name.byteRange;
  if (range.lo < 0 || range.count() <= 0 || range.hi > static_cast<int>(body.size())) return {};
  const Bytes bytes(body.begin() + range.lo, body.begin() + range.hi);
  return {framing.sysexMsg(deviceId, address + VelkorAddress::fromInt(range.lo), bytes)};
}

}  // namespace

VelkorEditorTrussWerk::VelkorEditorTrussWerk(std::string displayId, Map map, EditorValueTransform deviceId,
                                             VelkorSysexTrussWerk sysexWerk)
    : displayId_(std::move(displayId)), map_(std::move(map)), deviceId_(std::move(deviceId)), sysexWerk_(std::move(sysexWerk)) {
  for (const auto& entry : map_) {
    // The other methods dereference entry.werk without a check, so a null has to be caught here.
    if (!entry.werk) fatal("Editor werk " + displayId_ + " has no werk at " + entry.path.stringPath());
    // When a path occurs twice the later entry wins in dict_, while map_ keeps both. Lookups by
    // path then see only the last one, but midiOuts and sysexMap still list each.
    dict_.insert_or_assign(entry.path, entry);
  }
}

std::vector<std::pair<SynthPath, std::shared_ptr<const SysexTruss>>> VelkorEditorTrussWerk::sysexMap() const {
  std::vector<std::pair<SynthPath, std::shared_ptr<const SysexTruss>>> out;
  out.reserve(map_.size());
  for (const auto& entry : map_) out.emplace_back(entry.path, entry.werk->anyTruss());
  return out;
}

// ---- Fetching ----

std::function<Bytes(int)> VelkorEditorTrussWerk::fetchBytes(VelkorAddress address, VelkorAddress size, int addressCount) const {
  // Everything after the device and model ids is the same for each request, so it is assembled
  // once, here, and the returned function only puts the head in front.
  Bytes tail;
  // Bytes inside a system exclusive message must stay below 0x80; the mask keeps the low seven
  // bits, since a set top bit would read as a status byte.
  for (const std::uint8_t b : address.sysexBytes(addressCount)) tail.push_back(b & 0x7F);
  const Bytes sizeBytes = size.sysexBytes(addressCount);
  for (const std::uint8_t b : sizeBytes) tail.push_back(b & 0x7F);
  tail.push_back(VelkorChecksum(address, sizeBytes, addressCount));
  tail.push_back(0xF7);
  // The model id and tail are copied into the function, which may be called long after this method
  // has returned.
  return [modelId = sysexWerk_.modelId, tail = std::move(tail)](int deviceId) {
    // The device id travels as a data byte: above 127 it would end the message as a status byte.
    if (deviceId < 0 || deviceId > 0x7F) throw APIError::error("Device id " + std::to_string(deviceId) + " is outside 0-127");
    // The finished order is 0xF0, 0x41, device id, model id, 0x11, address, size, checksum, 0xF7.
    // Device id 16, for example, starts the message with F0 41 10.
    Bytes out{0xF0, 0x41, static_cast<std::uint8_t>(deviceId)};
    out.insert(out.end(), modelId.begin(), modelId.end());
    out.push_back(0x11);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
  };
}

FetchTransform VelkorEditorTrussWerk::fetchTransform(VelkorAddress address, VelkorAddress size, int addressCount) const {
  return FetchTransform::truss(deviceId_, fetchBytes(address, size, addressCount));
}

// Uses the editor's own address width. The fetches made from map entries pass the width of the
// entry's werk instead, which may differ.
FetchTransform VelkorEditorTrussWerk::fetchTransform(VelkorAddress address, VelkorAddress size) const {
  return fetchTransform(address, size, sysexWerk_.addressCount);
}

SynthPathMap<FetchTransform> VelkorEditorTrussWerk::defaultFetchTransforms() const {
  SynthPathMap<FetchTransform> out;
  for (const auto& entry : map_) {
    // One request covers the entry's full size. For a repeated path the last entry's transform
    // replaces the earlier one, in line with dict_.
    out.insert_or_assign(entry.path, fetchTransform(entry.address, entry.werk->size(), entry.werk->werk().addressCount));
  }
  return out;
}

std::optional<FetchTransform> VelkorEditorTrussWerk::singleFetchTransform(const SynthPath& path) const {
  const auto found = dict_.find(path);
  if (found == dict_.end()) return std::nullopt;
  const auto& entry = found->second;
  return fetchTransform(entry.address, entry.werk->size(), entry.werk->werk().addressCount);
}

// Splits a fetch into one request per sub-patch. A multi patch gives one transform and a multi
// bank a sequence with one transform per slot; an unknown path or any other kind of werk gives
// nothing.
std::optional<FetchTransform> VelkorEditorTrussWerk::multiFetchTransform(const SynthPath& path) const {
  const auto found = dict_.find(path);
  if (found == dict_.end()) return std::nullopt;
  const auto& entry = found->second;
  if (const auto* multi = dynamic_cast<const VelkorMultiPatchTrussWerk*>(entry.werk.get())) {
    return multiFetchTransform(*multi, entry.address);
  }
  if (const auto* bank = dynamic_cast<const VelkorMultiBankTrussWerk*>(entry.werk.get())) {
    std::vector<FetchTransform> slots;
    // The slot index is cast to one byte below. Without the cap, slot 256 would wrap to 0 and
    // fetch the first slot again; a bank of 300 therefore yields slots 0 to 255.
    const int count = std::min(bank->truss()->patchCount(), 0x100);
    for (int i = 0; i < count; ++i) {
      slots.push_back(multiFetchTransform(bank->patchWerk(), entry.address + bank->iso().address(static_cast<std::uint8_t>(i))));
    }
    return FetchTransform::sequence(std::move(slots));
  }
  return std::nullopt;
}

// Requests go out in address order, whatever the order of the werk's map. `intents` can replace
// the expected reply for single sub-patches, by path; the others keep the default.
FetchTransform VelkorEditorTrussWerk::multiFetchTransform(const VelkorMultiPatchTrussWerk& multiWerk, VelkorAddress start,
                                                          std::optional<SynthPathMap<RxMidi::FetchIntent>> intents) const {
  struct Request {
    std::function<Bytes(int)> bytes;
    RxMidi::FetchIntent intent;
  };
  // Sorting pointers avoids copying the werks. They are used only within this call: the transform
  // returned below holds finished requests, not these pointers.
  std::vector<const VelkorMultiPatchTrussWerk::Map::value_type*> ordered;
  for (const auto& entry : multiWerk.map()) ordered.push_back(&entry);
  // A stable sort leaves sub-patches with equal addresses in map order, so the sequence is the
  // same each time.
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) { return a->address < b->address; });

  std::vector<Request> requests;
  requests.reserve(ordered.size());
  for (const auto* entry : ordered) {
    const auto& w = entry->werk;
    std::optional<RxMidi::FetchIntent> intent;
    if (intents) {
      if (auto it = intents->find(entry->path); it != intents->end()) intent = it->second;
    }
    // Sub-patch addresses are relative to the patch, hence the added start. The default intent is
    // built from the sub-patch truss's own data count.
    requests.push_back({fetchBytes(start + entry->address, w.size(), w.werk().addressCount),
                        intent.value_or(RxMidi::FetchIntent::eq(w.truss()->fileDataCount()))});
  }
  return FetchTransform::custom({deviceId_}, [deviceId = deviceId_, requests = std::move(requests)](
                                                 const EditorValueMap& values, const SynthPath&) -> std::optional<FetchSteps> {
    const auto found = values.find(deviceId);
    // With no value for the device id, or one that is not an int, the result is an empty list of
    // steps, so no request is made.
    if (found == values.end()) return FetchSteps{};
    const int* d = std::get_if<int>(&found->second);
    if (!d) return FetchSteps{};
    FetchSteps steps;
    steps.reserve(requests.size());
    // Only now is the device id filled in, so a changed id applies to the next fetch. An id
    // outside 0-127 makes r.bytes throw.
    for (const auto& r : requests) steps.push_back(RxMidi::FetchCommand::requestMsg(MidiMessage::sysex(r.bytes(*d)), r.intent));
    return steps;
  });
}

// ---- Sending edits ----

std::vector<std::pair<SynthPath, MidiTransform>> VelkorEditorTrussWerk::midiOuts() const {
  std::vector<std::pair<SynthPath, MidiTransform>> out;
  for (const auto& entry : map_) {
    // Entries whose werk has no transform are left out, so the result can be shorter than the map.
    if (auto transform = midiOut(entry)) out.emplace_back(entry.path, std::move(*transform));
  }
  return out;
}

// The werk's concrete type decides: single patch, multi patch, single bank, multi bank, tried in
// that order. Any other type gives nothing.
std::optional<MidiTransform> VelkorEditorTrussWerk::midiOut(const Entry& entry) const {
  const auto* werk = entry.werk.get();
  if (const auto* single = dynamic_cast<const VelkorSinglePatchTrussWerk*>(werk)) return singleBundle(*single, entry.address);
  if (const auto* multi = dynamic_cast<const VelkorMultiPatchTrussWerk*>(werk)) return multiBundle(*multi, entry.address);

  const auto address = entry.address;
  const auto deviceId = deviceId_;
  // Bank slots take the editor's device id like every other message, so a description that
  // fixes the id fixes it for its banks too.
  if (const auto* bank = dynamic_cast<const VelkorSingleBankTrussWerk*>(werk)) {
    return MidiTransform::single(
        velkorEditorBankThrottle,
        VelkorEditorSingleFn::bank({[patchWerk = bank->patchWerk(), iso = bank->iso(), address, deviceId](
                            const AnySynthEditor& editor, const Bytes& body, int location) -> TimedMessages {
                          // The check must come before the cast: location 256 would become 0 and
                          // the patch would be written over the first slot.
                          if (!velkorEditorSlotFits(location)) return VelkorEditorTimedList{};
                          // The map entry gives the bank's start and iso the slot's offset from
                          // it.
                          const auto slot = address + iso.address(static_cast<std::uint8_t>(location));
                          return velkorEditorTimed(patchWerk.sysexDataFn()(body, velkorDeviceId(deviceId, &editor), slot));
                        },
                        {},
                        {}}));
  }
  if (const auto* bank = dynamic_cast<const VelkorMultiBankTrussWerk*>(werk)) {
    return MidiTransform::multi(
        velkorEditorBankThrottle,
        VelkorEditorMultiFn::bank({[patchWerk = bank->patchWerk(), iso = bank->iso(), address, deviceId](
                           const AnySynthEditor& editor, const MultiBody& body, int location) -> TimedMessages {
                         if (!velkorEditorSlotFits(location)) return VelkorEditorTimedList{};
                         const auto slot = address + iso.address(static_cast<std::uint8_t>(location));
                         return velkorEditorTimed(patchWerk.sysexDataFn()(body, velkorDeviceId(deviceId, &editor), slot));
                       },
                       {},
                       {}}));
  }
  return std::nullopt;
}

// Builds three callbacks for one block: one changed parameter, the whole block, and its name. Each
// works out the device id when it runs, from the editor passed in.
MidiTransform VelkorEditorTrussWerk::singleBundle(const VelkorSinglePatchTrussWerk& werk, VelkorAddress address) const {
  // One shared copy of the werk serves all three callbacks and lives as long as any of them.
  const auto w = std::make_shared<const VelkorSinglePatchTrussWerk>(werk);
  const auto deviceId = deviceId_;
  VelkorEditorSingleFn::Param param{[w, deviceId, address](const AnySynthEditor& editor, const Bytes& body, const SynthPath&,
                                                 const Parm* parm, int) -> TimedMessages {
    // A path that matches no parameter sends nothing. The new value, the unnamed int, is not used:
    // the bytes come from `body`, which must already hold the edit.
    if (!parm) return VelkorEditorTimedList{};
    return velkorEditorTimed(w->werk().paramSetData(body, velkorDeviceId(deviceId, &editor), address, *parm));
  }};
  VelkorEditorSingleFn::Whole whole{[w, deviceId, address](const AnySynthEditor& editor, const Bytes& body) -> TimedMessages {
    return velkorEditorTimed(w->sysexDataFn()(body, velkorDeviceId(deviceId, &editor), address));
  }};
  // A renamed block sends its name bytes; a block without a name has nothing to send.
  VelkorEditorSingleFn::Name name{[w, deviceId, address](const AnySynthEditor& editor, const Bytes& body, const SynthPath& path,
                                               const std::string&) -> TimedMessages {
    const NamePackIso* iso = w->truss()->namePackIso(path);
    if (!iso) return std::nullopt;
    return velkorEditorTimed(velkorEditorNameMessage(w->werk(), *iso, body, velkorDeviceId(deviceId, &editor), address));
  }};
  return MidiTransform::single(velkorEditorPatchThrottle,
                               VelkorEditorSingleFn::patch(velkorEditorSingleCoalesce, std::move(param), std::move(whole), std::move(name)));
}

// Works like singleBundle, but spreads each edit over the sub-patches it touches and adds each
// one's offset to the patch address.
MidiTransform VelkorEditorTrussWerk::multiBundle(const VelkorMultiPatchTrussWerk& werk, VelkorAddress address) const {
  const auto w = std::make_shared<const VelkorMultiPatchTrussWerk>(werk);
  const auto deviceId = deviceId_;
  // Sub-patches in map order, so that one edit always sends its messages in one order.
  std::vector<SynthPath> paths;
  std::set<SynthPath> seen;
  for (const auto& entry : w->map()) {
    // insert reports false for a path already seen, so map paths A, B, A give the order A, B and
    // no sub-patch is sent twice for one edit.
    if (seen.insert(entry.path).second) paths.push_back(entry.path);
  }
  const auto order = std::make_shared<const std::vector<SynthPath>>(std::move(paths));
  VelkorEditorMultiFn::Params params{
      [w, order, deviceId, address](const AnySynthEditor& editor, const MultiBody& body, const SynthPathInts& changes) -> TimedMessages {
        const int d = velkorDeviceId(deviceId, &editor);
        // Read once: a performance has dozens of sub-patches, and an edit names a value or two.
        std::vector<SynthPathInts::Element> changed;
        for (const auto& entry : changes) changed.push_back(entry);
        VelkorEditorTimedList out;
        for (const auto& subPath : *order) {
          SynthPathInts sub;
          for (const auto& [leaf, value] : changed) {
            // Strips the sub-patch's path from the front, leaving the parameter's path within it:
            // a change five items long under a two-item sub-path becomes a three-item leaf.
            if (leaf.starts(subPath)) sub.set(leaf.subpath(static_cast<std::ptrdiff_t>(subPath.size())), value);
          }
          if (sub.count() == 0) continue;
          const auto bodyIt = body.find(subPath);
          const auto entryIt = w->dict().find(subPath);
          // A sub-patch missing from the body has no bytes to send. It is skipped and the
          // remaining ones still go out.
          if (bodyIt == body.end() || entryIt == w->dict().end()) continue;
          const auto& subWerk = entryIt->second.werk;
          const auto target = address + entryIt->second.address;
          // Counted for each sub-patch on its own: 8 changes in one and 9 in another send
          // parameter messages for the first and the whole block for the second. The continue
          // keeps the second from sending both.
          if (sub.count() >= velkorEditorMultiWholeCount) {
            velkorEditorAppend(out, subWerk.sysexDataFn()(bodyIt->second, d, target));
            continue;
          }
          for (const auto& [leaf, value] : sub) {
            const Parm* parm = subWerk.truss()->parm(leaf);
            // Changes that name no parameter are dropped one by one. As in singleBundle, the data
            // is read from the body and not from `value`.
            if (!parm) continue;
            velkorEditorAppend(out, subWerk.werk().paramSetData(bodyIt->second, d, target, *parm));
          }
        }
        return out;
      }};
  VelkorEditorMultiFn::Whole whole{[w, deviceId, address](const AnySynthEditor& editor, const MultiBody& body) -> TimedMessages {
    return velkorEditorTimed(w->sysexDataFn()(body, velkorDeviceId(deviceId, &editor), address));
  }};
  VelkorEditorMultiFn::Name name{[w, deviceId, address](const AnySynthEditor& editor, const MultiBody& body, const SynthPath& namePath,
                                              const std::string&) -> TimedMessages {
    // The sub-patch holding the name is the given path if there is one, else the truss's namePath,
    // else sp::common. An empty path therefore means the patch's own name.
    const SynthPath subPath = !namePath.empty() ? namePath : w->truss()->namePath.value_or(SynthPath{sp::common});
    const auto entryIt = w->dict().find(subPath);
    if (entryIt == w->dict().end()) return std::nullopt;
    const auto& subWerk = entryIt->second.werk;
    const NamePackIso* iso = subWerk.truss()->namePackIso();
    const auto bodyIt = body.find(subPath);
    // Returns no list at all when the sub-patch has no name or the body lacks it; a name reaching
    // past the body's end gives an empty list instead.
    if (!iso || bodyIt == body.end()) return std::nullopt;
    return velkorEditorTimed(velkorEditorNameMessage(subWerk.werk(), *iso, bodyIt->second, velkorDeviceId(deviceId, &editor),
                                                     address + entryIt->second.address));
  }};
  return MidiTransform::multi(velkorEditorPatchThrottle, VelkorEditorMultiFn::multiPatch(std::move(params), std::move(whole), std::move(name)));
}

// Each row becomes one sysex message of its own, followed by the same interval as other messages.
VelkorEditorTrussWerk::Timed VelkorEditorTrussWerk::mm(const std::vector<Bytes>& rows) {
  VelkorEditorTimedList out;
  out.reserve(rows.size());
  for (const auto& row : rows) out.emplace_back(MidiMessage::sysex(row), messageInterval);
  return out;
}

std::shared_ptr<const BackupTruss> VelkorEditorTrussWerk::backupTruss(const VelkorSysexTrussWerk& sysexWerk, VelkorAddress start,
                                                                      const std::vector<SynthPath>& paths,
                                                                      std::optional<std::vector<int>> otherValidSizes) const {
  // The set only answers whether a path was asked for. Entries keep the order of map_, not of
  // `paths`; paths the map lacks are ignored, and both entries of a repeated path are taken.
  const std::set<SynthPath> chosen(paths.begin(), paths.end());
  Map selected;
  for (const auto& entry : map_) {
    if (chosen.count(entry.path)) selected.push_back(entry);
  }
  // The framing and start address come from the caller, not from sysexWerk_, so a backup can use
  // others than the editor's. `selected` is a copy, which leaves map_ untouched when it is moved
  // from.
  return VelkorMultiSysexTrussWerk::createBackupTruss(sysexWerk, displayId_, std::move(selected), start, std::nullopt,
                                                      std::move(otherValidSizes));
}

}  // namespace zv
