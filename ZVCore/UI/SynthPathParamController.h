#pragma once

#include <memory>
#include <optional>

#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVCore/Modules/SynthModuleEditing.h"

namespace zv {

struct PatchChange;
namespace RxMidi {
struct Command;
}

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
  /// Changes that make one edit (a file loaded into a part): one undo step, sent as one.
  void changePatchAsOne(const std::vector<PatchChange>& changes);
  virtual void handleMidi(const RxMidi::Command& command);

 private:
  SynthPathParamController* ancestor() const;

  std::weak_ptr<SynthModuleEditing> module_;
  std::optional<SynthPath> path_;
};

}  // namespace zv
