#pragma once

#include <memory>
#include <vector>

#include "ZVAPI/Vocabulary/SynthPathItem.h"

namespace zv {

struct PatchChange;
class AnySysexPatch;
class PatchTruss;
class SysexTruss;
namespace RxMidi {
struct Command;
}

/// What a controller bound to a module reaches of it: its editor's entry points for patch
/// changes and MIDI commands of a path. The module implements it.
class SynthModuleEditing {
 public:
  virtual ~SynthModuleEditing() = default;
  virtual void changePatch(const SynthPath& forPath, const PatchChange& change, bool transmit) = 0;
  /// Changes that make one edit: one undo step, sent as one. By default one after the other.
  virtual void changePatchAsOne(const SynthPath& forPath, const std::vector<PatchChange>& changes, bool transmit);
  virtual void handleMidiCommand(const SynthPath& forPath, const RxMidi::Command& command) = 0;
  /// The truss of a path of the module's editor; none by default.
  virtual std::shared_ptr<const SysexTruss> truss(const SynthPath& /*path*/) const { return nullptr; }
  /// A new patch of the truss with its initial data; throws what making it throws.
  virtual std::shared_ptr<AnySysexPatch> createPatch(const std::shared_ptr<const PatchTruss>& truss) const;
};

}  // namespace zv
