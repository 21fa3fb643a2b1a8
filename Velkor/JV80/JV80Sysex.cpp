// The one framing every JV-80 and JV-880 message is made with.

#include "Velkor/JV80/JV80.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"

namespace Velkor::JV80 {

const zv::VelkorSysexTrussWerk& jv80SysexWerk() {
  static const zv::VelkorSysexTrussWerk werk({0x46}, 4);
  return werk;
}

}  // namespace Velkor::JV80
