/*
 * Makes the patch, bank and editor werks by translating the caller's options into each
 * constructor's own. The compact variants hand over a different body parser than their plain
 * counterparts and otherwise pass nearly the same settings. Patch and editor werks are given this
 * framing directly; the bank factories take a patch werk instead and use this object just for
 * `defaultIso`, when the options bring no slot layout.
 */
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"

#include <utility>

namespace zv {

VelkorSinglePatchTrussWerk VelkorSysexTrussWerk::singlePatchWerk(std::string displayId, const Parms& parms,
                                                                 VelkorSinglePatchWerkOptions options) const {
  return VelkorSinglePatchTrussWerk(*this, std::move(displayId), parms, std::move(options));
}

VelkorSingleBankTrussWerk VelkorSysexTrussWerk::singleBankWerk(const VelkorSinglePatchTrussWerk& patchWerk, int patchCount,
                                                               VelkorBankWerkOptions o) const {
  // The options were taken by value, so moving out of them leaves the caller's copy alone.
  // `defaultIso` is called only when `iso` is absent. No body parser is named here, which leaves
  // that entry at the constructor options' own default.
  return VelkorSingleBankTrussWerk(patchWerk, patchCount,
                                   {.start = o.start,
                                    .initURL = std::move(o.initURL),
                                    .iso = o.iso ? std::move(*o.iso) : defaultIso(),
                                    .validBundle = std::move(o.valid)});
}

VelkorSingleBankTrussWerk VelkorSysexTrussWerk::compactSingleBankWerk(const VelkorSinglePatchTrussWerk& patchWerk, int patchCount,
                                                                      VelkorCompactBankWerkOptions o) const {
  // Differs from `singleBankWerk` in two entries: the compact parser, and a default name, which
  // the plain bank's options do not have.
  return VelkorSingleBankTrussWerk(patchWerk, patchCount,
                                   {.start = o.start,
                                    .initURL = std::move(o.initURL),
                                    .defaultName = std::move(o.defaultName),
                                    .iso = o.iso ? std::move(*o.iso) : defaultIso(),
                                    .parseBodyFn = &VelkorSingleBankTrussWerk::defaultParseCompactBodyData,
                                    .validBundle = std::move(o.valid)});
}

VelkorMultiPatchTrussWerk VelkorSysexTrussWerk::multiPatchWerk(std::string displayId,
                                                               std::vector<VelkorAddressMapEntry<VelkorSinglePatchTrussWerk>> map,
                                                               VelkorMultiPatchWerkOptions o) const {
  // Designated initializers must follow the order in which the target struct declares its members,
  // so an entry added here has to go in its declared place.
  return VelkorMultiPatchTrussWerk(*this, std::move(displayId), std::move(map),
                                   {.start = o.start,
                                    .initURL = std::move(o.initURL),
                                    .sysexDataFn = std::move(o.sysexDataFn),
                                    .validBundle = std::move(o.valid),
                                    .defaultName = std::move(o.defaultName)});
}

VelkorMultiPatchTrussWerk VelkorSysexTrussWerk::compactMultiPatchWerk(
    std::string displayId, std::vector<VelkorAddressMapEntry<VelkorSinglePatchTrussWerk>> map, VelkorMultiPatchWerkOptions o) const {
  // The same entries as in `multiPatchWerk` plus the compact parser. `sysexDataFn` is passed on in
  // both, so choosing the compact form changes how a body is read and not which function is given
  // for sending it.
  return VelkorMultiPatchTrussWerk(*this, std::move(displayId), std::move(map),
                                   {.start = o.start,
                                    .initURL = std::move(o.initURL),
                                    .parseBodyFn = &VelkorMultiPatchTrussWerk::defaultParseCompactBodyData,
                                    .sysexDataFn = std::move(o.sysexDataFn),
                                    .validBundle = std::move(o.valid),
                                    .defaultName = std::move(o.defaultName)});
}

VelkorMultiBankTrussWerk VelkorSysexTrussWerk::multiBankWerk(const VelkorMultiPatchTrussWerk& patchWerk, int patchCount,
                                                             VelkorBankWerkOptions o) const {
  // Unlike the single bank, both the file writer and the body parser are named explicitly here.
  return VelkorMultiBankTrussWerk(patchWerk, patchCount,
                                  {.start = o.start,
                                   .initURL = std::move(o.initURL),
                                   .iso = o.iso ? std::move(*o.iso) : defaultIso(),
                                   .createFileFn = &VelkorMultiBankTrussWerk::defaultCreateFileData,
                                   .parseBodyFn = &VelkorMultiBankTrussWerk::defaultParseBodyData,
                                   .validBundle = std::move(o.valid)});
}

VelkorMultiBankTrussWerk VelkorSysexTrussWerk::compactMultiBankWerk(const VelkorMultiPatchTrussWerk& patchWerk, int patchCount,
                                                                    VelkorBankWerkOptions o) const {
  // The file writer is the one `multiBankWerk` uses, so the two kinds of bank differ in reading
  // alone.
  return VelkorMultiBankTrussWerk(patchWerk, patchCount,
                                  {.start = o.start,
                                   .initURL = std::move(o.initURL),
                                   .iso = o.iso ? std::move(*o.iso) : defaultIso(),
                                   .createFileFn = &VelkorMultiBankTrussWerk::defaultCreateFileData,
                                   .parseBodyFn = &VelkorMultiBankTrussWerk::defaultParseCompactBodyData,
                                   .validBundle = std::move(o.valid)});
}

VelkorEditorTrussWerk VelkorSysexTrussWerk::editorWerk(
    std::string displayId, std::optional<EditorValueTransform> deviceId,
    std::vector<VelkorAddressMapEntry<std::shared_ptr<const AnyVelkorSysexTrussWerk>>> map) const {
  // A given transform is used as it is. Otherwise the editor's value at the device id path is
  // looked up on each call, with `VelkorDefaultDeviceId` as its fallback when there is no editor.
  return VelkorEditorTrussWerk(std::move(displayId), std::move(map),
                               deviceId ? std::move(*deviceId)
                                        : EditorValueTransform::value({sp::deviceId}, {sp::deviceId}, VelkorDefaultDeviceId),
                               *this);
}

VelkorOffsetAddressIso VelkorSysexTrussWerk::defaultIso() const {
  // The two functions undo each other when addresses have four bytes: slot 5 becomes 0x050000,
  // whose bytes are 00 05 00 00, and the second byte reads back as 5. The address count is
  // captured by value, so the returned iso does not refer to this werk.
  return {[](std::uint8_t location) { return VelkorAddress(static_cast<std::int64_t>(location) << 16); },
          [addressCount = addressCount](VelkorAddress address) -> std::uint8_t {
            const Bytes bytes = address.sysexBytes(addressCount);
            // The other address bytes are ignored, so 10 05 02 00 is slot 5 as well. An address of
            // fewer than two bytes reads as slot 0 instead of indexing past the end.
            return bytes.size() >= 2 ? bytes[1] : 0;
          }};
}

}  // namespace zv
