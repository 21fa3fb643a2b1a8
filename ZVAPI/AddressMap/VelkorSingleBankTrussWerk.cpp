/*
 * Maps a list of patch bodies to and from messages slot by slot, leaving the content of each patch
 * to the single-patch werk. The constructor builds the truss from closures over the parse and
 * write functions, so the truss and `anySysexData` write through the same code. Incoming messages
 * are either gathered by the slot their address names, which is the default, or laid into one
 * image that is cut at the slot offsets. Both ways end in the patch truss's parser, except that
 * the default gives a slot without messages its initial body.
 */
#include "ZVAPI/AddressMap/VelkorSingleBankTrussWerk.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ZVAPI/AddressMap/VelkorWerkData.h"
#include "ZVAPI/Vocabulary/APIError.h"

namespace zv {

// Slot numbers are cast to one byte: a count of 0 would make the last slot, -1, into 255, and slot
// 256 would wrap to 0.
void velkorCheckPatchCount(int patchCount, const std::string& displayId) {
  if (patchCount < 1 || patchCount > 256) {
    fatal("Bank of " + displayId + " has " + std::to_string(patchCount) + " slots; a bank holds 1 to 256");
  }
}

std::vector<MidiMessages> velkorMessagesBySlot(const MidiMessages& msgs, const VelkorOffsetAddressIso& iso,
                                               const VelkorSysexTrussWerk& werk, int patchCount) {
  std::vector<Bytes> collected(static_cast<std::size_t>(patchCount));
  for (const auto& message : msgs) {
    const Bytes bytes = message.bytes();
    // The iso returns one byte, so a slot is never negative and only the upper bound needs a test;
    // without it a message beyond a short bank would index past `collected`.
    const int slot = iso.location(werk.address(bytes));
    if (slot >= patchCount) continue;
    auto& into = collected[static_cast<std::size_t>(slot)];
    // Several messages for one slot are joined in arrival order, so a patch sent in pieces reaches
    // its parser as a whole.
    into.insert(into.end(), bytes.begin(), bytes.end());
  }
  std::vector<MidiMessages> out(collected.size());
  for (std::size_t i = 0; i < collected.size(); ++i) {
    if (!collected[i].empty()) out[i] = SysexParser::midiMessages(collected[i]);
  }
  return out;
}

VelkorSingleBankTrussWerk::VelkorSingleBankTrussWerk(VelkorSinglePatchTrussWerk patchWerk, int patchCount, Options o)
    : start_(o.start), patchWerk_(std::move(patchWerk)), iso_(std::move(o.iso)) {
  velkorCheckPatchCount(patchCount, patchWerk_.truss()->displayId());
  // The extent ends where the last slot ends: with 64 slots it is the offset of slot 63 plus one
  // patch size. Gaps between slots therefore count as inside the bank. The member is read because
  // the parameter has been moved from.
  size_ = iso_.address(static_cast<std::uint8_t>(patchCount - 1)) + patchWerk_.size();
  ParseBodyFn parse = o.parseBodyFn ? std::move(o.parseBodyFn) : ParseBodyFn(&defaultParseBodyData);
  SomeBankTrussOptions<SinglePatchTruss> options{
      // The bank's own file data is the bank at its own addresses for device 16, whatever
      // the editor holds.
      .toMidi = ToMidiFn<BankBody>::b([start = start_, patchWerk = patchWerk_, iso = iso_](const BankBody& bodies) {
        return defaultSysexData(bodies, VelkorDefaultDeviceId, start, patchWerk, iso);
      }),
      .fromMidi = FromMidiFn<BankBody>::fn([parse, iso = iso_, patchWerk = patchWerk_, patchCount](const MidiMessages& msgs) {
        return parse(msgs, iso, patchWerk, patchCount);
      }),
      .initURL = std::move(o.initURL),
      .defaultName = std::move(o.defaultName),
      .valid = std::move(o.validBundle),
  };
  SingleBankTruss truss(patchWerk_.truss(), patchCount, std::move(options));
  // Reworks the sizes the finished bank truss holds, so it has to follow construction and precede
  // the move into a shared pointer to const.
  truss.core.valid = patchWerk_.werk().distinctDataSets(patchWerk_.werk().validDataSets(std::move(truss.core.valid)));
  truss_ = std::make_shared<const SingleBankTruss>(std::move(truss));
}

BankBody VelkorSingleBankTrussWerk::defaultParseBodyData(const MidiMessages& msgs, const VelkorOffsetAddressIso& iso,
                                                         const VelkorSinglePatchTrussWerk& patchWerk, int patchCount) {
  return velkorParseSlots<Bytes>(velkorMessagesBySlot(msgs, iso, patchWerk.werk(), patchCount), *patchWerk.truss());
}

BankBody VelkorSingleBankTrussWerk::defaultParseCompactBodyData(const MidiMessages& msgs, const VelkorOffsetAddressIso& iso,
                                                                const VelkorSinglePatchTrussWerk& patchWerk, int patchCount) {
  BankBody out;
  // Every slot comes back with one message, so each is parsed and none falls back to the initial
  // body.
  for (const auto& slot : velkorCompactSlots(msgs, iso, patchWerk.werk(), patchWerk.size(), patchCount)) {
    out.push_back(patchWerk.truss()->fromMidiFn.call(slot));
  }
  return out;
}

std::vector<MidiMessages> velkorCompactSlots(const MidiMessages& msgs, const VelkorOffsetAddressIso& iso,
                                             const VelkorSysexTrussWerk& werk, VelkorAddress size, int patchCount) {
  std::vector<Bytes> sysexData;
  sysexData.reserve(msgs.size());
  for (const auto& message : msgs) sysexData.push_back(message.bytes());
  const auto rData = VelkorWerkData::fromSysexData(sysexData, werk);
  std::vector<MidiMessages> out;
  for (int i = 0; i < std::min(patchCount, 256); ++i) {
    // The offset is used without the bank's start, since the image begins at the lowest address
    // received.
    out.push_back({werk.dummySysex(rData.bytes(iso.address(static_cast<std::uint8_t>(i)), size))});
  }
  return out;
}

MidiMessages VelkorSingleBankTrussWerk::defaultSysexData(const BankBody& bodies, int deviceId, VelkorAddress address,
                                                         const VelkorSinglePatchTrussWerk& patchWerk,
                                                         const VelkorOffsetAddressIso& iso) {
  MidiMessages out;
  // Slots are numbered in one byte: a longer list has no address for the rest.
  const std::size_t count = std::min<std::size_t>(bodies.size(), 256);
  for (std::size_t i = 0; i < count; ++i) {
    // A patch may produce more than one message, so the results are appended and `out` can be
    // longer than the bank.
    auto slot = patchWerk.sysexDataFn()(bodies[i], deviceId, address + iso.address(static_cast<std::uint8_t>(i)));
    out.insert(out.end(), std::make_move_iterator(slot.begin()), std::make_move_iterator(slot.end()));
  }
  return out;
}

std::shared_ptr<const SysexTruss> VelkorSingleBankTrussWerk::anyTruss() const { return truss_; }

// The given address replaces `start_`, which lets a container write the bank at another place.
MidiMessages VelkorSingleBankTrussWerk::anySysexData(const SysexBodyData& body, int deviceId, VelkorAddress address) const {
  return defaultSysexData(bodyDataCheck<BankBody>(body), deviceId, address, patchWerk_, iso_);
}

}  // namespace zv
