#pragma once

#include <memory>
#include <utility>

#include "ZVAPI/PatchChange.h"
#include "ZVCore/Kernel/Observable.h"

namespace zv {

class AnyMultiZevudedov;

/// A controller fed the changes of a multi-part object (a backup, a full reference) with the
/// object after each.
class NuRxMultiSysexController {
 public:
  using Element = std::pair<MultiSysexChange, std::shared_ptr<AnyMultiZevudedov>>;
  virtual ~NuRxMultiSysexController() = default;
  virtual void subscribe(Observable<Element> changes) = 0;
};

}  // namespace zv
