#include "ZVAPI/AddressMap/VelkorMsbMultiPackIso.h"

#include <vector>

namespace zv {

PackIso VelkorMsbMultiPackIso::operator()(VelkorAddress address) const {
  std::vector<PackIso::Bytter> list;
  list.reserve(static_cast<std::size_t>(nibbles));
  for (int i = 0; i < nibbles; ++i) list.push_back(piece(address, i, nibbles));
  return PackIso::split(std::move(list));
}

}  // namespace zv
