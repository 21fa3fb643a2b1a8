#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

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
  /// The current bank itself, for reading on the main thread while nothing changes it: what
  /// asks after every slot in turn would otherwise copy the whole bank once per slot.
  const AnySysexPatchBank& currentBank() const;

  BehaviorSubject<Input>& bankChangesInput() { return *input_; }
  /// Every applied change with a copy of the bank after it, one copy per subscriber; a new
  /// subscriber first receives the latest one.
  const Observable<Output>& output() const { return output_; }

  const std::shared_ptr<UndoManager>& undoManager() const { return undoManager_; }
  /// Whether the bank has been replaced as a whole since the manager was made: fetched from
  /// the instrument, loaded from a file, or initialised.
  bool hasBeenReplaced() const;
  /// What the undo steps of this bank's changes touch (`UndoManager::nextStepTouches`).
  const void* undoTag() const;

  /// A change the musician makes in the bank's window (a drop, a swap, its name): sent only
  /// while the instrument holds this bank and no question about overwriting it is open.
  /// Otherwise it stays here until the bank is sent; its undo and redo follow the same rule
  /// when they come.
  void changeInWindow(const BankChange& change);
  /// What the module knows of whether the instrument has the bank, and why it may not.
  enum class Mark {
    /// It came from the instrument or reached it whole (`isInstrumentsBank`).
    instruments,
    /// Since it changed here (loaded, dropped, initialised, edited from the initial data) it was
    /// neither fetched nor sent whole.
    changed,
    /// A write into it was cut off after part of it reached the instrument (`markWriteCut`).
    writeCut,
    /// A send of it ended cut off or in doubt after part of it may have arrived (`markSendCut`).
    sendCut,
    /// An undo gave it back after something sent into the instrument's bank since it was
    /// replaced ended cut off or in doubt: the instrument may hold part of that.
    undoneAfterCut,
    /// It comes from a saved state written before the module kept the mark.
    olderState,
    /// What a write into it sent went out with no word whether it arrived, and none of it is
    /// known to have (`markWriteCut`).
    writeInDoubt,
    /// An undo gave it back while something this module sent into the instrument's bank was on
    /// its way, and some of that may have arrived after.
    undoneDuringSend,
  };
  /// The bank just stored came from the instrument: it holds it, and it is the instrument's
  /// (`isInstrumentsBank`).
  void markHeldByInstrument();
  /// Whether the instrument has this bank, but for edits of its slots made here since: it came
  /// from the instrument or reached it whole, and has not been replaced here since, nor a write
  /// into it cut off on its way (`markWriteCut`). Only such a bank may go whole with one slot
  /// changed: any other would put what this module holds into every other slot of the
  /// instrument's. A replace that is not sent, undone, gives back what the bank was, when
  /// nothing of this module may have reached the instrument meanwhile.
  bool isInstrumentsBank() const;
  Mark mark() const;
  /// The mark at once, then each change of it.
  Observable<Mark> markChanges() const;
  /// The bank came from the instrument or reached it whole: the one of `replacement` (see
  /// `replacements`), or the current one. A bank replaced since is not the one that arrived.
  void markInstrumentsBank(std::optional<std::uint64_t> replacement = std::nullopt);
  /// How often the bank has been replaced whole: which bank a whole send carried.
  std::uint64_t replacements() const;
  /// A write into the bank was cut off after part of it reached the instrument, or it went out
  /// and whether it arrived is not known (`inDoubt`: none of it is known to have), and this bank
  /// does not hold it: the instrument's bank is no longer this one (`isInstrumentsBank`) until it
  /// is fetched or sent whole.
  void markWriteCut(bool inDoubt = false);
  /// A whole send of the bank of `replacement` ended cut off or in doubt after part of it may
  /// have reached the instrument. The instrument's bank stays this one where it was (the module
  /// holds what went), and becomes no other: an undo of a replace made before gives no mark back.
  void markSendCut(std::uint64_t replacement);
  /// The mark as the saved state has it, before anything happens to the bank.
  void restoreMark(Mark mark);
  /// Tells whether something sent into the instrument's bank is still on its way: while it is,
  /// an undo gives no mark back, since what arrives after it goes over the bank given back.
  void followSends(std::function<bool()> onTheirWay);
  /// A send into the instrument's bank has ended: an undo made while it was on its way gives the
  /// mark back now if nothing of it arrived, or if what arrived whole is the bank given back.
  void sendOver();
  /// While the returned token lives, changes in the window are not sent; one held back then
  /// leaves the instrument's bank behind the window's, so it is no longer held.
  std::shared_ptr<void> holdWindowSends();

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
