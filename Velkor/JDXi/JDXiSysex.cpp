// The JD-Xi's framing and the output choices its parts and effects share.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/JDXi/JDXi.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SysexShape.h"

namespace Velkor::JDXi {

const zv::VelkorSysexTrussWerk& jdxiSysexWerk() {
  static const zv::VelkorSysexTrussWerk werk({0x00, 0x00, 0x00, 0x0E}, 4);
  return werk;
}

const OptionMap& jdxiOutAssignOptions() {
  static const OptionMap map = zv::ParmSpan::makeOptions(std::vector<std::string>{"EFX1", "EFX2", "Delay", "Reverb", "Direct"});
  return map;
}

zv::ValidBundle jdxiFileOrDump(zv::ValidBundle file, int dumpSize, int messages, std::initializer_list<int> sizes) {
  // By its bytes, not by its length alone: another model's data sets or a few stray messages may
  // add up to the same count.
  return zv::validBundleOrShape(
      std::move(file), {dumpSize},
      zv::sysexFileShape({0xF0, 0x41, zv::SysexByte::anyData(), 0x00, 0x00, 0x00, 0x0E, 0x12}, {messages}, std::vector<int>(sizes)));
}

SingleWerkRef jdxiBlockWerk(std::string displayId, const zv::Parms& parms, zv::VelkorAddress size, zv::VelkorAddress start,
                            bool named) {
  zv::VelkorSinglePatchWerkOptions options{.size = size, .start = start};
  if (named) options.name = zv::NamePackIso::basic({0, 12});
  return std::make_shared<const zv::VelkorSinglePatchTrussWerk>(jdxiSysexWerk().singlePatchWerk(std::move(displayId), parms, std::move(options)));
}

}  // namespace Velkor::JDXi
