// The microDrell as a module: the names of its program slots.

#include <string>

#include "Drell/Microdrell/Microdrell.h"

namespace Drell::Microdrell {

std::string userSlotName(int location) {
  // Two banks of 64 (A, B), each eight banks of eight programs, counted from 1 as the panel shows.
  const int inBank = location % 64;
  return std::string(location < 64 ? "A" : "B") + std::to_string(inBank / 8 + 1) + std::to_string(inBank % 8 + 1);
}

}  // namespace Drell::Microdrell
