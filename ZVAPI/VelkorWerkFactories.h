#pragma once

// What a family description needs to make its werks with the factories of its
// `VelkorSysexTrussWerk`: the werk types and the factories' options.

#include <optional>
#include <string>

#include "ZVAPI/VelkorEditorTrussWerk.h"
#include "ZVAPI/VelkorMultiBankTrussWerk.h"
#include "ZVAPI/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/VelkorOffsetAddressIso.h"
#include "ZVAPI/VelkorSingleBankTrussWerk.h"
#include "ZVAPI/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/VelkorSysexTrussWerk.h"

namespace zv {

struct VelkorMultiPatchWerkOptions {
  VelkorAddress start;
  std::optional<InitURL> initURL;
  /// Absent: each sub-patch at its offset, in map order.
  VelkorMultiPatchTrussWerk::SysexDataFn sysexDataFn;
  std::optional<ValidBundle> valid;
  std::optional<std::string> defaultName;
};

struct VelkorBankWerkOptions {
  VelkorAddress start;
  std::optional<InitURL> initURL;
  /// Absent: the framing's default iso.
  std::optional<VelkorOffsetAddressIso> iso;
  std::optional<ValidBundle> valid;
};

struct VelkorCompactBankWerkOptions {
  VelkorAddress start;
  std::optional<InitURL> initURL;
  std::optional<std::string> defaultName;
  /// Absent: the framing's default iso.
  std::optional<VelkorOffsetAddressIso> iso;
  std::optional<ValidBundle> valid;
};

}  // namespace zv
