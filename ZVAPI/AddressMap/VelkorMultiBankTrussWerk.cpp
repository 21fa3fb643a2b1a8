#include "ZVAPI/AddressMap/VelkorMultiBankTrussWerk.h"

#include <algorithm>
#include <vector>

#include "ZVAPI/AddressMap/VelkorSingleBankTrussWerk.h"

namespace zv {

VelkorMultiBankTrussWerk::VelkorMultiBankTrussWerk(VelkorMultiPatchTrussWerk patchWerk, int patchCount, Options o)
    : start_(o.start), patchWerk_(std::move(patchWerk)), iso_(std::move(o.iso)) {
  velkorCheckPatchCount(patchCount, patchWerk_.truss()->displayId());
  size_ = iso_.address(static_cast<std::uint8_t>(patchCount - 1)) + patchWerk_.size();
  ParseBodyFn parse = o.parseBodyFn ? std::move(o.parseBodyFn) : ParseBodyFn(&defaultParseBodyData);
  CreateFileFn write = o.createFileFn ? std::move(o.createFileFn) : CreateFileFn(&defaultCreateFileData);
  SomeBankTrussOptions<MultiPatchTruss> options{
      .toMidi = ToMidiFn<MultiBankBody>::b([write, start = start_, patchWerk = patchWerk_, iso = iso_](const MultiBankBody& bodies) {
        return write(bodies, VelkorDefaultDeviceId, start, patchWerk, iso);
      }),
      .fromMidi = FromMidiFn<MultiBankBody>::fn([parse, iso = iso_, patchWerk = patchWerk_, patchCount](const MidiMessages& msgs) {
        return parse(msgs, iso, patchWerk, patchCount);
      }),
      .initURL = std::move(o.initURL),
      .valid = std::move(o.validBundle),
      .trailingElements = o.trailingElements,
  };
  MultiBankTruss truss(patchWerk_.truss(), patchCount, std::move(options));
  truss.core.valid = patchWerk_.werk().distinctDataSets(patchWerk_.werk().validDataSets(std::move(truss.core.valid)));
  truss_ = std::make_shared<const MultiBankTruss>(std::move(truss));
}

MultiBankBody VelkorMultiBankTrussWerk::defaultParseBodyData(const MidiMessages& msgs, const VelkorOffsetAddressIso& iso,
                                                             const VelkorMultiPatchTrussWerk& patchWerk, int patchCount) {
  return velkorParseSlots<MultiBody>(velkorMessagesBySlot(msgs, iso, patchWerk.werk(), patchCount), *patchWerk.truss());
}

MultiBankBody VelkorMultiBankTrussWerk::defaultParseCompactBodyData(const MidiMessages& msgs, const VelkorOffsetAddressIso& iso,
                                                                    const VelkorMultiPatchTrussWerk& patchWerk, int patchCount) {
  const auto& werk = patchWerk.werk();
  MultiBankBody out;
  for (const auto& slot : velkorCompactSlots(msgs, iso, werk, patchWerk.size(), patchCount)) {
    // The default parse matches whole parts at their own offsets, and the slot arrives as one
    // message: it would find none and fall back to initial bodies. Cut the parts out instead.
    out.push_back(patchWerk.parsesByDefault()
                      ? VelkorMultiPatchTrussWerk::defaultParseCompactBodyData(slot, werk, patchWerk.map())
                      : patchWerk.truss()->fromMidiFn.call(slot));
  }
  return out;
}

MidiMessages VelkorMultiBankTrussWerk::defaultCreateFileData(const MultiBankBody& bodies, int deviceId, VelkorAddress address,
                                                             const VelkorMultiPatchTrussWerk& patchWerk,
                                                             const VelkorOffsetAddressIso& iso) {
  MidiMessages out;
  // Slots are numbered in one byte: a longer list has no address for the rest.
  const std::size_t count = std::min<std::size_t>(bodies.size(), 256);
  for (std::size_t i = 0; i < count; ++i) {
    auto slot = patchWerk.sysexDataFn()(bodies[i], deviceId, address + iso.address(static_cast<std::uint8_t>(i)));
    out.insert(out.end(), std::make_move_iterator(slot.begin()), std::make_move_iterator(slot.end()));
  }
  return out;
}

std::shared_ptr<const SysexTruss> VelkorMultiBankTrussWerk::anyTruss() const { return truss_; }

MidiMessages VelkorMultiBankTrussWerk::anySysexData(const SysexBodyData& body, int deviceId, VelkorAddress address) const {
  return defaultCreateFileData(bodyDataCheck<MultiBankBody>(body), deviceId, address, patchWerk_, iso_);
}

}  // namespace zv
