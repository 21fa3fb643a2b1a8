// The JD-990's configuration page: which instrument it talks to and what is plugged into it.

#include "Velkor/JD990/JD990ConfigPage.h"

#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Velkor::JD990 {
namespace {

using namespace zv;
using namespace zv::sp;
using Kind = PanelItemRecord::Kind;

constexpr PanelItemRecord configItems[] = {
    {.kind = Kind::knob, .label = "Device ID", .path = {deviceId}},
    {.kind = Kind::select, .label = "PCM Card", .path = {pcm}},
    {.kind = Kind::select, .label = "Exp Board", .path = {extra}},
};

}  // namespace

const PatchController& jd990ConfigController() {
  static const PatchController page = PatchController::patch(
      std::nullopt, 1, std::nullopt, {PatchControllerBuilder::grid(std::nullopt, std::nullopt, false, {PanelItemRecord::items(configItems)})});
  return page;
}

}  // namespace Velkor::JD990
