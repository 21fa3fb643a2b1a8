// The Virus TI's global settings: the channel and device id the program keeps, and their page.

#include <memory>
#include <string>

#include "Access/Rsrc.h"
#include "Access/VirusA/VirusA.h"
#include "Access/VirusTI/VirusTIMulti.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Access::VirusTI {

using namespace zv;
using namespace zv::sp;

namespace {

constexpr SpanRecord tiDeviceIdSpan() {
  SpanRecord s = VirusA::virusShownRecord(&deviceIdIso);
  s.lo = 0;
  s.hi = 16;
  return s;
}

constexpr ParmRecord tiGlobalRows[] = {
    {.path = {channel}, .b = 0, .span = maxRecord(15, 1)},
    {.path = {deviceId}, .b = 1, .span = tiDeviceIdSpan()},
};

constexpr PanelItemRecord tiGlobalRow[] = {
    {.label = "Global Channel", .path = {channel}},
    {.label = "Device ID", .path = {deviceId}},
};

}  // namespace

const TextIso& deviceIdIso() {
  static const TextIso iso = Miso::switcher({Miso::SwitcherCheck<std::string>::int_(16, "Omni")}, Miso::a(1) >> Miso::str("%g"));
  return iso;
}

const Parms& globalParms() {
  static const Parms list = parmsFromRecords(tiGlobalRows);
  return list;
}

const std::shared_ptr<const JSONPatchTruss>& globalTruss() {
  // Starts from what every message carries while the settings hold none (device id Omni), so
  // the page shows what is sent.
  static const auto truss = std::make_shared<const JSONPatchTruss>("Global", globalParms().parms(), Rsrc::syx("virusti-global"));
  return truss;
}

const PatchController& globalController() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {PatchControllerBuilder::panel("glob", {}, 1, false, {PanelItemRecord::items(tiGlobalRow)})}, {},
      {PatchControllerConstraint::simpleGrid({{{"glob", 1}}})});
  return page;
}

}  // namespace Access::VirusTI
