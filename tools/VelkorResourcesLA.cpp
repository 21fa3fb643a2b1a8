// The LA family's initial data among the Velkor library's files, our own values:
//   d10-system.syx  the keyboards' system: master tune 440.0 Hz, reverb "Hall 1" at time 4
//       and level 5; parts 1-8 on channels 2-9 with 3 partials reserved each, the rhythm part
//       on channel 10 with 8; every part at level 100 and centred; one data set at 10 00 00
//       for device 16 (60 bytes)

#include "VelkorResourcesLA.h"

#include "Velkor/LA/LA.h"
#include "VelkorResourceFile.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVAPI/VelkorSinglePatchTrussWerk.h"

namespace {

zv::Bytes laInitSystem() {
  using namespace zv::sp;
  const auto& truss = *Velkor::LA::laSystemWerk().truss();
  zv::Bytes body(50, 0);
  truss.setValue(body, {tune}, 64);
  truss.setValue(body, {reverb, type}, 2);
  truss.setValue(body, {reverb, zv::sp::time}, 3);
  truss.setValue(body, {reverb, level}, 5);
  for (int n = 0; n < 8; ++n) {
    truss.setValue(body, {part, i(n), reserve}, 3);
    truss.setValue(body, {part, i(n), channel}, n + 1);
    truss.setValue(body, {part, i(n), level}, 100);
    truss.setValue(body, {part, i(n), pan}, 7);
  }
  truss.setValue(body, {part, rhythm, reserve}, 8);
  truss.setValue(body, {part, rhythm, channel}, 9);
  truss.setValue(body, {part, rhythm, level}, 100);
  return body;
}

}  // namespace

bool writeLAResources(const std::filesystem::path& folder) {
  return writeVelkorResource(folder / "d10-system.syx", Velkor::LA::laSystemWerk().truss()->fileData(laInitSystem()));
}
