// The JP-8080's framing and the packing of its 8-bit values over two 7-bit bytes.

#include "Velkor/JP8080/JP8080.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/Parameters/PackIso.h"

namespace Velkor::JP8080 {

const zv::VelkorSysexTrussWerk& jp8080SysexWerk() {
  static const zv::VelkorSysexTrussWerk werk({0x00, 0x06}, 4);
  return werk;
}

const zv::PackIso& jp8080SplitPack() {
  using Bytter = zv::PackIso::Bytter;
  // Offsets in address digits: a value at 00 7F has its second byte at 01 00.
  static const zv::PackIso iso = zv::PackIso::velRelSplit({
      Bytter::b(0, zv::IntRange{0, 0}, zv::IntRange{7, 7}),
      Bytter::b(1, zv::IntRange{0, 6}, zv::IntRange{0, 6}),
  });
  return iso;
}

}  // namespace Velkor::JP8080
