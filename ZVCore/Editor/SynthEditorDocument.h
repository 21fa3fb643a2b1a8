#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVCore/Editor/SysexStateManager.h"
#include "ZVCore/Editor/UndoManager.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Executor.h"

namespace zv {

class BankStateManager;
class CompositeStateManager;
template <class T>
class PublishSubject;

/// The state of every editable path of one module: a state manager per patch, bank and
/// multi-part path of its editor truss, all sharing one undo manager. It starts from the
/// module's "state.json" and writes that file again, on the I/O executor, 500 ms after the last
/// change of a burst, and once more when it is destroyed or flushed while a change is unsaved.
/// A write that fails leaves the file as it was; the change is kept and written at the next
/// change or `saveRetryInterval` later, whichever comes first, until a write succeeds. Each
/// cause of failure is printed once. Once discarded, it writes nothing more. Created and used
/// on the main thread.
///
/// A state file that cannot be read or decoded is moved aside as
/// "state.json.unreadable-<date-time>" (one console line), and every path starts from its
/// initial object; the file is never written over. An entry that its truss cannot parse starts
/// that path from its initial object; a copy of the file is set aside before the first write
/// that drops the entry. Beside the objects the file keeps which objects the musician took into
/// each multi-part object, a file without them taking none in; and whether the instrument has
/// each bank, a file without it counting a bank other than the initial one as the instrument's.
class SynthEditorDocument final : public SynthDoc, public std::enable_shared_from_this<SynthEditorDocument> {
 public:
  struct Options {
    /// "state.json" in the module instance's folder.
    std::filesystem::path stateFile;
    std::shared_ptr<const EditorTruss> editorTruss;
    /// Where the managers, their timers and the debounce of saving run.
    Executor& mainExecutor;
    /// Where the state file is written, and a failed write tried again.
    Executor& ioExecutor;
    /// Hears, on the thread that wrote, the cause of a failed write whenever it is a new one,
    /// and none once a write succeeds after a failure.
    std::function<void(const std::optional<std::string>&)> saveFailureChanged = {};
  };

  static constexpr Duration saveDebounce = std::chrono::milliseconds(500);
  /// After a failed write, the next attempt: the change waits no longer than this once the
  /// file can be written again, even when no other change comes.
  static constexpr Duration saveRetryInterval = std::chrono::seconds(5);

  /// Throws when the initial object of a truss cannot be made, and `ZVError` "Bad sysex" when a
  /// truss makes an object of the wrong kind.
  static std::shared_ptr<SynthEditorDocument> create(const Options& options);
  /// Writes an unsaved change before it goes.
  ~SynthEditorDocument() override;
  SynthEditorDocument(const SynthEditorDocument&) = delete;
  SynthEditorDocument& operator=(const SynthEditorDocument&) = delete;

  const std::shared_ptr<const EditorTruss>& editorTruss() const { return editorTruss_; }
  /// The undo manager every manager of this document registers with.
  const std::shared_ptr<UndoManager>& undoManager() const { return undoManager_; }

  /// The manager of the path after the editor truss's path transforms; null when the mapped
  /// path is absent or has no manager.
  std::shared_ptr<SysexStateManager> sysexStateManager(const SynthPath& path) const override;
  /// The manager of one part of the multi-part object at `composite`. When a path transform
  /// selects that object by a setting's value, a part whose own transform follows the same
  /// setting is taken at that value, whatever the setting is now: each memory mode's backup
  /// holds that mode's bank. Any other part as `sysexStateManager`.
  std::shared_ptr<SysexStateManager> partStateManager(const SynthPath& composite, const SynthPath& part) const;
  /// The path of that manager; absent where the part leads nowhere.
  std::optional<SynthPath> partPath(const SynthPath& composite, const SynthPath& part) const;
  /// The same once `object` has replaced the multi-part object: a part led by a setting that
  /// the object holds follows the object's value of it. A part that is sent goes where the
  /// object's own setting sends it, not where the setting stands before it arrives.
  std::optional<SynthPath> partPath(const SynthPath& composite, const SynthPath& part, const AnyMultiZevudedov& object) const;
  /// The path a request really addresses: through the truss's `patchParam` transform of the
  /// path, by the current value of its controlling parameter (the path itself when the
  /// controlling patch or value is missing); absent when the transform gives no path.
  std::optional<SynthPath> map(const SynthPath& path) const;

  /// Writes the state file now, on the calling thread, if a change has not been written yet
  /// (the application calls it when it quits). Answers why a change is still not written, or
  /// none when every change is (or the file was discarded).
  std::optional<std::string> flush();
  /// The file's folder is going away with its module: nothing is written again, not even a
  /// change still waiting, and no failure is told. A write under way ends before this returns,
  /// so the folder leaves with the file whole. The managers go on as before.
  void discard();
  /// Its module ends: what is not yet written is written now, and later changes are neither
  /// followed nor written; no timer of it runs afterwards. The managers go on as before.
  void close();

 private:
  struct Saver;
  /// A setting at the value that selects a multi-part object.
  using Selector = EditorTruss::PathSelector;
  SynthEditorDocument(const Options& options);
  void build();
  std::optional<Selector> selectorOf(const SynthPath& composite) const;
  /// Takes in the parts' objects the state file names for the multi-part object, and keeps
  /// them in the file as they change; `marked` starts a write.
  void keepTaken(const SynthPath& composite, CompositeStateManager& manager, const std::map<std::string, Bytes>& saved,
                 const std::shared_ptr<PublishSubject<std::pair<SynthPath, std::shared_ptr<AnyZevudedov>>>>& marked);
  /// Restores whether the instrument has the bank from the state file, where a file without
  /// it counts a bank other than the initial one (`restored`: not started from its initial
  /// object) as the instrument's; and keeps it in the file as it changes.
  void keepInstruments(const SynthPath& path, const std::shared_ptr<BankStateManager>& manager, const std::map<std::string, Bytes>& saved,
                       bool restored, const std::shared_ptr<PublishSubject<std::pair<SynthPath, std::shared_ptr<AnyZevudedov>>>>& marked);

  std::shared_ptr<const EditorTruss> editorTruss_;
  std::shared_ptr<UndoManager> undoManager_;
  SynthPathMap<std::shared_ptr<SysexStateManager>> managers_;
  SynthPathMap<Selector> selectors_;
  /// What each multi-part manager sees as its document: its own parts.
  std::vector<std::shared_ptr<const SynthDoc>> partViews_;
  Executor& mainExecutor_;
  Executor& ioExecutor_;
  std::filesystem::path stateFile_;
  std::shared_ptr<Saver> saver_;
  DisposeBag disposeBag_;
};

}  // namespace zv
