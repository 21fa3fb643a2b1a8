#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorOffsetAddressIso.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"

namespace zv {

/// A bank of multi patches, slot n at start + iso.address(n); its file data may be written by
/// a function of the description's own.
class VelkorMultiBankTrussWerk : public AnyVelkorSysexTrussWerk {
 public:
  using CreateFileFn = std::function<MidiMessages(const MultiBankBody&, int deviceId, VelkorAddress address,
                                                  const VelkorMultiPatchTrussWerk&, const VelkorOffsetAddressIso&)>;
  using ParseBodyFn = std::function<MultiBankBody(const MidiMessages&, const VelkorOffsetAddressIso&,
                                                  const VelkorMultiPatchTrussWerk&, int patchCount)>;

  struct Options {
    VelkorAddress start;
    std::optional<InitURL> initURL;
    VelkorOffsetAddressIso iso;
    /// Absent: each slot with the multi werk's writer.
    CreateFileFn createFileFn;
    /// Absent: each message to the slot its address names.
    ParseBodyFn parseBodyFn;
    std::optional<ValidBundle> validBundle;
    /// Elements a body carries after its slots that are no patch (the bank truss's option).
    int trailingElements = 0;
  };

  /// A slot count outside 1-256 is a broken description and stops the program.
  VelkorMultiBankTrussWerk(VelkorMultiPatchTrussWerk patchWerk, int patchCount, Options options);

  const std::shared_ptr<const MultiBankTruss>& truss() const { return truss_; }
  const VelkorOffsetAddressIso& iso() const { return iso_; }
  const VelkorMultiPatchTrussWerk& patchWerk() const { return patchWerk_; }

  static MultiBankBody defaultParseBodyData(const MidiMessages& msgs, const VelkorOffsetAddressIso& iso,
                                            const VelkorMultiPatchTrussWerk& patchWerk, int patchCount);
  /// The messages laid into one image from the lowest address received, slots cut from it.
  static MultiBankBody defaultParseCompactBodyData(const MidiMessages& msgs, const VelkorOffsetAddressIso& iso,
                                                   const VelkorMultiPatchTrussWerk& patchWerk, int patchCount);
  static MidiMessages defaultCreateFileData(const MultiBankBody& bodies, int deviceId, VelkorAddress address,
                                            const VelkorMultiPatchTrussWerk& patchWerk, const VelkorOffsetAddressIso& iso);

  bool containsOffset(VelkorAddress address) const { return address < size_; }

  std::shared_ptr<const SysexTruss> anyTruss() const override;
  VelkorAddress start() const override { return start_; }
  VelkorAddress size() const override { return size_; }
  const VelkorSysexTrussWerk& werk() const override { return patchWerk_.werk(); }
  /// Always slot by slot with the multi werk's writer, whatever writes the file data.
  MidiMessages anySysexData(const SysexBodyData& body, int deviceId, VelkorAddress address) const override;

 private:
  VelkorAddress start_;
  VelkorAddress size_;
  std::shared_ptr<const MultiBankTruss> truss_;
  VelkorMultiPatchTrussWerk patchWerk_;
  VelkorOffsetAddressIso iso_;
};

}  // namespace zv
