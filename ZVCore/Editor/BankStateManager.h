#pragma once

#include <memory>

#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SysexStateManager.h"
#include "ZVCore/Editor/UndoManager.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Kernel/Subject.h"

namespace zv {

/// The patch a slot holds, exactly as stored: unlike the bank's `patch(_:)`, no default name is
/// written into a blank one, so putting it back restores the slot byte for byte. Null outside
/// the bank.
std::shared_ptr<AnySysexPatch> storedSlotPatch(const AnySysexPatchBank& bank, int slot);

/// The state of one bank path: applies the changes pushed into `bankChangesInput`, registers
/// one undo step for each and publishes each applied change on `output`. Main thread only.
///
/// Patch changes and swaps name slots; a slot outside the bank is dropped, and a patch change
/// left with no slot, like an empty one, changes, registers and publishes nothing.
class BankStateManager final : public SysexStateManager {
 public:
  using Input = StateInput<BankChange>;
  using Output = StateOutput<BankChange>;

  /// Keeps a copy of `bank`. Publishes (noop, bank, false) at once.
  static std::shared_ptr<BankStateManager> create(const AnySysexPatchBank& bank, std::shared_ptr<UndoManager> undoManager);
  ~BankStateManager() override;

  std::shared_ptr<AnyZevudedov> zevudedov() const override { return bank(); }
  /// A copy of the current bank.
  std::shared_ptr<AnySysexPatchBank> bank() const;

  BehaviorSubject<Input>& bankChangesInput() { return *input_; }
  /// Every applied change with a copy of the bank after it, one copy per subscriber; a new
  /// subscriber first receives the latest one.
  const Observable<Output>& output() const { return output_; }

  const std::shared_ptr<UndoManager>& undoManager() const { return undoManager_; }
  /// Whether the bank has been replaced as a whole since the manager was made: fetched from
  /// the instrument, loaded from a file, or initialised.
  bool hasBeenReplaced() const;

 private:
  struct State;
  explicit BankStateManager(std::shared_ptr<State> state);

  std::shared_ptr<State> state_;
  std::shared_ptr<BehaviorSubject<Input>> input_;
  Observable<Output> output_;
  std::shared_ptr<UndoManager> undoManager_;
  DisposeBag disposeBag_;
};

}  // namespace zv
