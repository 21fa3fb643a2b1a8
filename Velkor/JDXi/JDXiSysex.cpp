// The JD-Xi's framing and the output choices its parts and effects share.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/JDXi/JDXi.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::JDXi {

const zv::VelkorSysexTrussWerk& jdxiSysexWerk() {
  static const zv::VelkorSysexTrussWerk werk({0x00, 0x00, 0x00, 0x0E}, 4);
  return werk;
}

const OptionMap& jdxiOutAssignOptions() {
  static const OptionMap map = zv::ParmSpan::makeOptions(std::vector<std::string>{"EFX1", "EFX2", "Delay", "Reverb", "Direct"});
  return map;
}

SingleWerkRef jdxiBlockWerk(std::string displayId, const zv::Parms& parms, zv::VelkorAddress size, zv::VelkorAddress start,
                            bool named) {
  zv::VelkorSinglePatchWerkOptions options{.size = size, .start = start};
  if (named) options.name = zv::NamePackIso::basic({0, 12});
  return std::make_shared<const zv::VelkorSinglePatchTrussWerk>(jdxiSysexWerk().singlePatchWerk(std::move(displayId), parms, std::move(options)));
}

}  // namespace Velkor::JDXi
