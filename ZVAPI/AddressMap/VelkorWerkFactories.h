#pragma once

// What a family description needs to make its werks with the factories of its
// `VelkorSysexTrussWerk`: the werk types and the factories' options.

#include <optional>
#include <string>

#include "ZVAPI/AddressMap/VelkorEditorTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorOffsetAddressIso.h"
#include "ZVAPI/AddressMap/VelkorSingleBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"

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
