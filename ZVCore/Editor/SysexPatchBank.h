#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ZVAPI/Midi/MemSlot.h"
#include "ZVCore/Editor/SysexPatch.h"

namespace zv {

/// What a slot without a name is called: the patch truss's default name (or "Patch"), a space
/// and the slot counted from 1. A name to show, never written into the slot.
std::string defaultSlotName(const BankTruss& truss, int location);

/// The name a slot's patch is shown under, in every window that names the slot. A patch without
/// a name of its own is shown by the bank's default ("Patch 1" in slot 0, counted from 1), as is
/// one whose name is blank; where the module names its slots otherwise ("A0", "1.P0", "11"),
/// that count would be off against the slot's own name, so the default carries the slot's name
/// instead ("Patch A0"). Other names are kept.
std::string slotPatchName(const std::string& name, int index, const std::optional<std::string>& defaultName,
                          const MemSlot::Transform& transform);

/// A bank of patches of one patch truss: one body per slot, slot 0 first, and a name of its
/// own that is never read from or written into the bodies.
///
/// Slots run from 0 to the number of bodies held minus one (after creation at least the bank
/// truss's `patchCount`); a slot outside them reads as null and is never written.
class SysexPatchBank final : public Zevudedov<AnySysexPatchBank> {
 public:
  using Bodies = SysexBodyData::Bank;

  /// The bodies as given (not filled up); an absent name is "Untitled". Throws
  /// `SysexTrussError::incorrectSysexType` when a body is not of the patch truss's kind.
  SysexPatchBank(std::shared_ptr<const BankTruss> truss, Bodies bodyData, const std::optional<std::string>& name = std::nullopt);

  /// A bank from the bytes of a `.syx` file: split into messages and parsed by the bank truss;
  /// the truss's initial bodies when there are no bytes. A shorter list is filled up to
  /// `patchCount` with the patch truss's initial body; a longer one is kept whole. A parse
  /// failure is passed on and nothing is built.
  static SysexPatchBank fromFileData(std::shared_ptr<const BankTruss> truss, const std::optional<Bytes>& fileData,
                                     const std::optional<std::string>& name = std::nullopt);

  const std::shared_ptr<const BankTruss>& truss() const noexcept { return truss_; }
  const Bodies& bodyData() const noexcept { return bodies_; }

  // ---- Stored object ----
  std::shared_ptr<const SysexTruss> anyTruss() const override { return truss_; }
  SysexBodyData anyBodyData() const override { return SysexBodyData::bank(bodies_); }
  std::string name() const override { return name_; }
  void setName(const std::string& name) override { name_ = name; }
  std::shared_ptr<AnySysexPatchBank> clone() const override { return std::make_shared<SysexPatchBank>(*this); }
  /// A `bank` body whose every element is of the patch truss's kind.
  void setAnyBodyData(const SysexBodyData& body) override;

  // ---- Bank ----
  std::shared_ptr<const BankTruss> bankTruss() const override { return truss_; }
  /// The patch in a slot, a copy. A patch of a format without a name field is named by the
  /// default slot name ("Patch 5"); one whose name field is blank keeps it blank, so that what
  /// leaves the bank is what it holds. Null outside the slots.
  std::shared_ptr<AnySysexPatch> patch(int location) const override;
  /// The same, as its concrete type; absent outside the slots.
  std::optional<SysexPatch> slotPatch(int location) const;
  /// Stores the patch's body in a slot (its name travels only inside the body). A patch of
  /// another body kind, a null patch or a slot outside the bank changes nothing.
  void setPatch(int location, std::shared_ptr<AnySysexPatch> patch) override;
  /// Exchanges the bodies of two slots; nothing when either is outside the bank.
  void swap(int a, int b) override;

 private:
  bool holds(int location) const noexcept { return location >= 0 && static_cast<std::size_t>(location) < bodies_.size(); }

  std::shared_ptr<const BankTruss> truss_;
  std::string name_;
  Bodies bodies_;
};

}  // namespace zv
