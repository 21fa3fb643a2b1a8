// The D-50 family's framing: model id 14 and three address bytes. The device byte is the
// module's basic channel; the editor supplies it with each message.

#include "Velkor/D50/D50.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"

namespace Velkor::D50 {

const zv::VelkorSysexTrussWerk& d50SysexWerk() {
  static const zv::VelkorSysexTrussWerk werk({0x14}, 3);
  return werk;
}

}  // namespace Velkor::D50
