// The twelve models of the family. They share every description and differ only in these
// values: what the module is called, its built-in sound ROM, its MIDI channels and whether it
// has a digital output.

#include "Sablo/P2K/P2K.h"

namespace {

using Sablo::P2K::Model;

// clang-format off
constexpr Model p2kB3{"B-3", "b3", 6, 16, false};
constexpr Model p2kB3Turbo{"B-3 Turbo", "b3turbo", 6, 32, true};
constexpr Model p2kMoPhatt{"Mo'Phatt", "mophatt", 13, 16, false};
constexpr Model p2kOrbit3{"Orbit-3", "orbit3", 65, 32, true};
constexpr Model p2kPlanetEarth{"Planet Earth", "planetearth", 9, 16, false};
constexpr Model p2kProteus1000{"Proteus 1000", "proteus1000", 4, 16, false};
constexpr Model p2kProteus2000{"Proteus 2000", "proteus2000", 4, 32, true};
constexpr Model p2kTurboPhatt{"Turbo Phatt", "turbophatt", 13, 32, true};
constexpr Model p2kVintagePro{"Vintage Pro", "vintagepro", 18, 32, true};
constexpr Model p2kVirtuoso2000{"Virtuoso 2000", "virtuoso2000", 10, 32, true};
constexpr Model p2kXL1Turbo{"XL-1 Turbo", "xl1turbo", 7, 32, true};
constexpr Model p2kXtremeLead1{"Xtreme Lead-1", "xtremelead1", 7, 16, false};
// clang-format on

}  // namespace

const Sablo::P2K::Model& Sablo::B3::model() { return p2kB3; }
const Sablo::P2K::Model& Sablo::B3Turbo::model() { return p2kB3Turbo; }
const Sablo::P2K::Model& Sablo::MoPhatt::model() { return p2kMoPhatt; }
const Sablo::P2K::Model& Sablo::Orbit3::model() { return p2kOrbit3; }
const Sablo::P2K::Model& Sablo::PlanetEarth::model() { return p2kPlanetEarth; }
const Sablo::P2K::Model& Sablo::Proteus1000::model() { return p2kProteus1000; }
const Sablo::P2K::Model& Sablo::Proteus2000::model() { return p2kProteus2000; }
const Sablo::P2K::Model& Sablo::TurboPhatt::model() { return p2kTurboPhatt; }
const Sablo::P2K::Model& Sablo::VintagePro::model() { return p2kVintagePro; }
const Sablo::P2K::Model& Sablo::Virtuoso2000::model() { return p2kVirtuoso2000; }
const Sablo::P2K::Model& Sablo::XL1Turbo::model() { return p2kXL1Turbo; }
const Sablo::P2K::Model& Sablo::XtremeLead1::model() { return p2kXtremeLead1; }
