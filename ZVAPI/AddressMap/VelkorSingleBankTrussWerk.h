#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ZVAPI/AddressMap/VelkorOffsetAddressIso.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace zv {

/// A bank of single blocks, slot n at start + iso.address(n), written slot by slot.
class VelkorSingleBankTrussWerk : public AnyVelkorSysexTrussWerk {
 public:
  using ParseBodyFn =
      std::function<BankBody(const MidiMessages&, const VelkorOffsetAddressIso&, const VelkorSinglePatchTrussWerk&, int patchCount)>;

  struct Options {
    VelkorAddress start;
    std::optional<InitURL> initURL;
    std::optional<std::string> defaultName;
    VelkorOffsetAddressIso iso;
    /// Absent: each message to the slot its address names.
    ParseBodyFn parseBodyFn;
    std::optional<ValidBundle> validBundle;
  };

  /// A slot count outside 1-256 is a broken description and stops the program.
  VelkorSingleBankTrussWerk(VelkorSinglePatchTrussWerk patchWerk, int patchCount, Options options);

  const std::shared_ptr<const SingleBankTruss>& truss() const { return truss_; }
  const VelkorOffsetAddressIso& iso() const { return iso_; }
  const VelkorSinglePatchTrussWerk& patchWerk() const { return patchWerk_; }

  static BankBody defaultParseBodyData(const MidiMessages& msgs, const VelkorOffsetAddressIso& iso,
                                       const VelkorSinglePatchTrussWerk& patchWerk, int patchCount);
  /// The messages laid into one image from the lowest address received, slots cut from it.
  static BankBody defaultParseCompactBodyData(const MidiMessages& msgs, const VelkorOffsetAddressIso& iso,
                                              const VelkorSinglePatchTrussWerk& patchWerk, int patchCount);
  static MidiMessages defaultSysexData(const BankBody& bodies, int deviceId, VelkorAddress address,
                                       const VelkorSinglePatchTrussWerk& patchWerk, const VelkorOffsetAddressIso& iso);

  /// Whether an offset from the bank's start lies inside the bank.
  bool containsOffset(VelkorAddress address) const { return address < size_; }

  std::shared_ptr<const SysexTruss> anyTruss() const override;
  VelkorAddress start() const override { return start_; }
  VelkorAddress size() const override { return size_; }
  const VelkorSysexTrussWerk& werk() const override { return patchWerk_.werk(); }
  MidiMessages anySysexData(const SysexBodyData& body, int deviceId, VelkorAddress address) const override;

 private:
  VelkorAddress start_;
  VelkorAddress size_;
  std::shared_ptr<const SingleBankTruss> truss_;
  VelkorSinglePatchTrussWerk patchWerk_;
  VelkorOffsetAddressIso iso_;
};

/// Stops the program for a slot count a bank cannot address (slots are numbered in one byte).
void velkorCheckPatchCount(int patchCount, const std::string& displayId);

/// Each message's bytes gathered under the slot its address names, slot 0 first; slots of
/// `patchCount` or above are dropped.
std::vector<MidiMessages> velkorMessagesBySlot(const MidiMessages& msgs, const VelkorOffsetAddressIso& iso,
                                               const VelkorSysexTrussWerk& werk, int patchCount);

/// A compact dump laid into one address image and cut back into one message per slot, each
/// holding the slot's `size` bytes, for the first `patchCount` slots (at most 256).
std::vector<MidiMessages> velkorCompactSlots(const MidiMessages& msgs, const VelkorOffsetAddressIso& iso,
                                             const VelkorSysexTrussWerk& werk, VelkorAddress size, int patchCount);

/// Each slot's messages parsed by the patch truss; a slot without messages gets its initial body.
template <class Body, class PatchTruss>
std::vector<Body> velkorParseSlots(const std::vector<MidiMessages>& slots, const PatchTruss& truss) {
  std::vector<Body> out;
  out.reserve(slots.size());
  for (const auto& slot : slots) out.push_back(slot.empty() ? truss.core.initBodyData : truss.fromMidiFn.call(slot));
  return out;
}

}  // namespace zv
