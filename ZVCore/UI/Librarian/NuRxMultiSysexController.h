#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVCore/Kernel/Observable.h"

namespace zv {

class AnyMultiZevudedov;
class SynthModule;

/// A controller fed the changes of a multi-part object (a backup, a full reference) with the
/// object after each.
class NuRxMultiSysexController {
 public:
  using Element = std::pair<MultiSysexChange, std::shared_ptr<AnyMultiZevudedov>>;
  virtual ~NuRxMultiSysexController() = default;
  virtual void subscribe(Observable<Element> changes) = 0;
};

/// The changes of the multi-part object the module's editor keeps at the path, each with the
/// object after it; none without a module, a path, an editor or a keeper of that kind there.
std::optional<Observable<NuRxMultiSysexController::Element>> multiSysexChanges(const SynthModule* module,
                                                                              const std::optional<SynthPath>& path);

}  // namespace zv
