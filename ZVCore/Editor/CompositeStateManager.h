#pragma once

#include <memory>
#include <vector>

#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SysexStateManager.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Kernel/Subject.h"

namespace zv {

/// The state of a multi-part path (a backup, a full-reference object) whose parts are paths of
/// the same document with managers of their own. The composite mirrors every change of a part
/// into its object and republishes it as `patch(part, change)` or `bank(part, change)`; changes
/// pushed into it are forwarded to the parts, which register the undo steps: the composite has
/// none of its own. Main thread only.
///
/// A part follows the manager its document names for it now: where that depends on another
/// part (a performance part plays a voice or a rhythm set by its bank select), a change of that
/// part that leads the first to another manager makes it that manager's current object before
/// the change is published. Taking it in is no change of the part itself. While a whole
/// replace is on its way, a part not yet handed to its manager stays the replacement's.
///
/// A part is taken into the object (offered for saving) once the musician has edited what
/// it holds, a replace, rename or change of its values that its manager publishes, or has
/// taken it in by hand. That belongs to the object the part holds, kept by the path of its
/// manager: a part led to another object and back (a performance's part made a rhythm set,
/// then a voice again) holds its edited object again, taken in. The objects a whole replace
/// hands to the parts are the replacement's, taken in by nobody.
///
/// A whole replace or push goes out part by part, in the multi truss's part order, one part
/// per `compositeSendWaitInterval` on the main executor, the first at once; the job ends one
/// interval after the last part. A part whose document is gone by its turn is skipped. When it
/// is sent, every part carries one send job (the change's own, or a new one), so that a cancel
/// of any part's command ends the whole send; the parts after a cancel still reach their
/// managers, and nothing of them leaves.
class CompositeStateManager final : public SysexStateManager {
 public:
  using Input = StateInput<MultiSysexChange>;
  using Output = StateOutput<MultiSysexChange>;

  /// Keeps a copy of `multiSysex`, publishes (replace(it), it, false), then follows the part
  /// managers `document` has for the truss's part paths (each part's current object is copied
  /// in at once, and published as a change of that part). `compositeSendWaitInterval` is in
  /// milliseconds.
  static std::shared_ptr<CompositeStateManager> create(const AnyMultiZevudedov& multiSysex, std::weak_ptr<const SynthDoc> document,
                                                       int compositeSendWaitInterval, Executor& mainExecutor);
  ~CompositeStateManager() override;

  std::shared_ptr<AnyZevudedov> zevudedov() const override { return multiSysex(); }
  /// A copy of the current object.
  std::shared_ptr<AnyMultiZevudedov> multiSysex() const;

  BehaviorSubject<Input>& input() { return *input_; }
  /// Every change with a copy of the object after it, one copy per subscriber; a new
  /// subscriber first receives the latest one.
  const Observable<Output>& output() const { return output_; }

  /// A whole replace or push that is sent, announced before its first part goes: its job and
  /// the object it sends part by part (the replacement, or for a push the object as it is
  /// sent, whose parts that it does not hold are not sent).
  struct WholeSend {
    std::uint64_t job = 0;
    std::shared_ptr<const AnyMultiZevudedov> replacement;  // null for a push
    std::shared_ptr<const AnyMultiZevudedov> pushed;       // null for a replace
  };
  Observable<WholeSend> wholeSends() const;

  /// Whether the object the part holds now is taken in.
  bool isTaken(const SynthPath& part) const;
  /// Takes in or leaves out the object the part holds now, as a click on its tile does.
  void setTaken(const SynthPath& part, bool taken);
  /// The paths of the managers whose objects are taken in, for the editor's state; and those
  /// read back from it.
  std::vector<SynthPath> takenPaths() const;
  void restoreTaken(const std::vector<SynthPath>& paths);
  /// The paths taken in, after each change of them.
  Observable<std::vector<SynthPath>> takenChanges() const;

 private:
  struct State;
  explicit CompositeStateManager(std::shared_ptr<State> state);

  std::shared_ptr<State> state_;
  std::shared_ptr<BehaviorSubject<Input>> input_;
  Observable<Output> output_;
  DisposeBag disposeBag_;
};

}  // namespace zv
