// The one framing every XV message is made with, and what the editor configuration reads off a
// model's performance.

#include "Velkor/XV/XV.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/Trusses/SysexTruss.h"

namespace Velkor::XV {

using namespace zv::sp;

const zv::VelkorSysexTrussWerk& sysexWerk() {
  static const zv::VelkorSysexTrussWerk werk({0x00, 0x10}, 4);
  return werk;
}

bool CtrlConfig::hasPartOutAssign() const { return perfTruss && perfTruss->parm({part, i(30), out, assign}); }

bool CtrlConfig::hasPartScaleTune() const { return perfTruss && perfTruss->parm({part, i(0), scale, tune, i(0)}); }

}  // namespace Velkor::XV
