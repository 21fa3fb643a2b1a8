// The one framing every JV-1080 family message is made with.

#include "Velkor/JV1080/JV1080.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"

namespace Velkor::JV1080 {

const zv::VelkorSysexTrussWerk& jvFamilySysexWerk() {
  static const zv::VelkorSysexTrussWerk werk({0x6A}, 4);
  return werk;
}

}  // namespace Velkor::JV1080
