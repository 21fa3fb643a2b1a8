#pragma once

#include <memory>
#include <optional>

#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

namespace zv {

/// One change pushed into a state manager, with whether it is to be sent to the instrument.
/// The managers never read the flag; they carry it into their output, their undo steps and the
/// changes they forward, so an undone or redone change is sent exactly when the change it
/// reverses was. A patch replaced as a whole is the exception: its undo and redo are always
/// sent, since the instrument's patch must be what the window shows again.
template <class C>
struct StateInput {
  C change;
  bool transmit = false;
  /// The change has reached the instrument already (a slot written by a save): it is not sent
  /// again, and its undo and redo are sent as those of a sent change. Only banks take it so; a
  /// multi-part object replaced so came from the instrument (a fetch), and its banks are the
  /// instrument's as they arrive in their managers, with their undo and redo as a fetch's.
  bool alreadySent = false;
  /// Values kept beside the object that the change sets with it: the undo or redo of a whole
  /// patch puts back those of its step. Only patches take them.
  SynthPathInts side = {};
};

/// One applied change as a state manager publishes it: the change, a copy of the object after
/// it (editing the copy changes nothing in the manager) and the transmit flag.
template <class C>
struct StateOutput {
  C change;
  std::shared_ptr<typename C::Sysex> object;
  bool transmit = false;
};

/// The keeper of the current object of one editable path of a module. Main thread only.
class SysexStateManager {
 public:
  virtual ~SysexStateManager() = default;
  /// A copy of the current object.
  virtual std::shared_ptr<AnyZevudedov> zevudedov() const = 0;
};

/// What a multi-part manager needs of its document: the managers of its parts.
class SynthDoc {
 public:
  virtual ~SynthDoc() = default;
  /// The manager of a path, after the editor's path transforms; null when there is none.
  virtual std::shared_ptr<SysexStateManager> sysexStateManager(const SynthPath& path) const = 0;
  /// The path that manager keeps its object at; the path itself where the document does not
  /// say.
  virtual std::optional<SynthPath> statePath(const SynthPath& path) const { return path; }
};

}  // namespace zv
