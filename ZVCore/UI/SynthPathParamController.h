#pragma once

#include <memory>
#include <optional>

#include "ZVAPI/SynthPathItem.h"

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
  virtual void handleMidiCommand(const SynthPath& forPath, const RxMidi::Command& command) = 0;
  /// The truss of a path of the module's editor; none by default.
  virtual std::shared_ptr<const SysexTruss> truss(const SynthPath& /*path*/) const { return nullptr; }
  /// A new patch of the truss with its initial data; throws what making it throws.
  virtual std::shared_ptr<AnySysexPatch> createPatch(const std::shared_ptr<const PatchTruss>& truss) const;
};

/// A controller bound to a module and a path.
class SynthModuleController {
 public:
  virtual ~SynthModuleController() = default;
  virtual std::shared_ptr<SynthModuleEditing> synthModule() const = 0;
  virtual std::optional<SynthPath> synthPath() const = 0;
  virtual void set(std::shared_ptr<SynthModuleEditing> module, std::optional<SynthPath> synthPath) = 0;
};

/// Routes patch changes and MIDI commands to the module's editor: its own module and path
/// when it has both, else the nearest ancestor controller of this kind, else nowhere. Adopted
/// by view controllers only.
class SynthPathParamController : public SynthModuleController {
 public:
  /// The module is held weakly: a page does not keep its module alive.
  std::shared_ptr<SynthModuleEditing> synthModule() const override { return module_.lock(); }
  std::optional<SynthPath> synthPath() const override { return path_; }
  void set(std::shared_ptr<SynthModuleEditing> module, std::optional<SynthPath> synthPath) override {
    module_ = std::move(module);
    path_ = std::move(synthPath);
  }

  virtual void changePatch(const PatchChange& change);
  virtual void handleMidi(const RxMidi::Command& command);

 private:
  SynthPathParamController* ancestor() const;

  std::weak_ptr<SynthModuleEditing> module_;
  std::optional<SynthPath> path_;
};

}  // namespace zv
