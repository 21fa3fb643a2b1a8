#include "Zorvane/ModuleProviders.h"

#include <optional>

#include "ZVAPI/AnyZevudedov.h"
#include "ZVAPI/BasicModuleTruss.h"

#ifdef ZV_HAS_OMBERLY
#include "Omberly/DX200/DX200Pages.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/FB01/FB01.h"
#include "Omberly/FS1R/FS1RModule.h"
#include "Omberly/Op4/Op4.h"
#include "Omberly/RefaceDX/RefaceDX.h"
#include "Omberly/TG33/TG33.h"
#include "Omberly/TG77/TG77Module.h"
#endif
#ifdef ZV_HAS_ACCESS
#define ZV_ACCESS(model, accessorCall) ZV_ENTRY("Access", model, accessorCall)
#else
#define ZV_ACCESS(model, accessorCall) ZV_ABSENT("Access", model)
#endif

#ifdef ZV_HAS_SABLO
#include "Sablo/P2K/P2K.h"
#include "Sablo/Proteus/Proteus1.h"
#include "Sablo/Proteus/Proteus2.h"
#define ZV_SABLO(model, accessorCall) ZV_ENTRY("Sablo", model, accessorCall)
#else
#define ZV_SABLO(model, accessorCall) ZV_ABSENT("Sablo", model)
#endif

#ifdef ZV_HAS_VELKOR
#include "Velkor/AlphaJuno/AlphaJuno.h"
#include "Velkor/AlphaJuno/MKS50.h"
#include "Velkor/D50/D50Module.h"
#include "Velkor/JD800/JD800Module.h"
#include "Velkor/JD990/JD990Module.h"
#include "Velkor/JDXi/JDXiModule.h"
#include "Velkor/JP8080/JP8080Module.h"
#include "Velkor/JV1080/JV1080.h"
#include "Velkor/JV80/JV80Module.h"
#include "Velkor/JX8P/JX8P.h"
#include "Velkor/LA/D110.h"
#include "Velkor/LA/LAKeyboard.h"
#include "Velkor/XV/XVModule.h"
#endif
#ifdef ZV_HAS_FENNIX
#include "Fennix/Blofeld/Blofeld.h"
#include "Fennix/MicroQ/MicroQ.h"
#endif
#ifdef ZV_HAS_ACCESS
#include "Access/VirusA/VirusA.h"
#include "Access/VirusB/VirusB.h"
#include "Access/VirusC/VirusC.h"
#include "Access/VirusTI/VirusTIMulti.h"
#endif
#ifdef ZV_HAS_DRELL
#include "Drell/DW8000/DW8000.h"
#include "Drell/M1/M1Module.h"
#include "Drell/MS2K/MS2K.h"
#include "Drell/Microdrell/Microdrell.h"
#include "Drell/Minilogue/Minilogue.h"
#include "Drell/Prophecy/Prophecy.h"
#include "Drell/VolcaFM/VolcaFM.h"
#include "Drell/VolcaFM/VolcaFM2.h"
#endif
#ifdef ZV_HAS_MISTREL
#include "Mistrel/NordLead2/NordLead2.h"
#endif
#ifdef ZV_HAS_GORRAN
#include "Gorran/CZ/CZ.h"
#endif
#ifdef ZV_HAS_ZEPHRIN
#include "Zephrin/ESQ1/ESQ1.h"
#endif
#ifdef ZV_HAS_TALMUND
#include "Talmund/Matrix/Matrix.h"
#endif
#ifdef ZV_HAS_CORVALE
#include "Corvale/BassStationII/BassStationII.h"
#include "Corvale/Circuit/Circuit.h"
#endif
#ifdef ZV_HAS_PELLAN
#include "Pellan/K1/K1.h"
#endif

namespace Zorvane {

namespace {

using TrussRef = std::shared_ptr<const zv::BasicModuleTruss>;


}  // namespace

// A present model: its accessor. An absent one (its library not built, or not yet describing
// it, or the library not part of this system): no accessor. A library that is built switches
// its entries from ZV_ABSENT to ZV_ENTRY, under its ZV_HAS_<LIBRARY> flag.
#define ZV_ENTRY(library, model, accessorCall) \
  ModuleProviderEntry { library, model, +[]() -> TrussRef { return accessorCall; } }
#define ZV_ABSENT(library, model) \
  ModuleProviderEntry { library, model, nullptr }

#ifdef ZV_HAS_OMBERLY
#define ZV_OMBERLY(model, accessorCall) ZV_ENTRY("Omberly", model, accessorCall)
#else
#define ZV_OMBERLY(model, accessorCall) ZV_ABSENT("Omberly", model)
#endif

#ifdef ZV_HAS_DRELL
#define ZV_DRELL(model, accessorCall) ZV_ENTRY("Drell", model, accessorCall)
#else
#define ZV_DRELL(model, accessorCall) ZV_ABSENT("Drell", model)
#endif

#ifdef ZV_HAS_CORVALE
#define ZV_CORVALE(model, accessorCall) ZV_ENTRY("Corvale", model, accessorCall)
#else
#define ZV_CORVALE(model, accessorCall) ZV_ABSENT("Corvale", model)
#endif

#ifdef ZV_HAS_MISTREL
#define ZV_MISTREL(model, accessorCall) ZV_ENTRY("Mistrel", model, accessorCall)
#else
#define ZV_MISTREL(model, accessorCall) ZV_ABSENT("Mistrel", model)
#endif

#ifdef ZV_HAS_ZEPHRIN
#define ZV_ZEPHRIN(model, accessorCall) ZV_ENTRY("Zephrin", model, accessorCall)
#else
#define ZV_ZEPHRIN(model, accessorCall) ZV_ABSENT("Zephrin", model)
#endif

#ifdef ZV_HAS_GORRAN
#define ZV_GORRAN(model, accessorCall) ZV_ENTRY("Gorran", model, accessorCall)
#else
#define ZV_GORRAN(model, accessorCall) ZV_ABSENT("Gorran", model)
#endif

#ifdef ZV_HAS_FENNIX
#define ZV_FENNIX(model, accessorCall) ZV_ENTRY("Fennix", model, accessorCall)
#else
#define ZV_FENNIX(model, accessorCall) ZV_ABSENT("Fennix", model)
#endif

#ifdef ZV_HAS_VELKOR
#define ZV_VELKOR(model, accessorCall) ZV_ENTRY("Velkor", model, accessorCall)
#else
#define ZV_VELKOR(model, accessorCall) ZV_ABSENT("Velkor", model)
#endif

#ifdef ZV_HAS_TALMUND
#define ZV_TALMUND(model, accessorCall) ZV_ENTRY("Talmund", model, accessorCall)
#else
#define ZV_TALMUND(model, accessorCall) ZV_ABSENT("Talmund", model)
#endif

#ifdef ZV_HAS_PELLAN
#define ZV_PELLAN(model, accessorCall) ZV_ENTRY("Pellan", model, accessorCall)
#else
#define ZV_PELLAN(model, accessorCall) ZV_ABSENT("Pellan", model)
#endif

const std::array<ModuleProviderEntry, moduleProviderCount>& moduleProviderTable() {
  static constexpr std::array<ModuleProviderEntry, moduleProviderCount> table{{
      ZV_ACCESS("VirusTI", Access::VirusTI::moduleTruss()),
      ZV_ACCESS("VirusTISnow", Access::VirusTISnow::moduleTruss()),
      ZV_ACCESS("VirusC", Access::VirusC::moduleTruss()),
      ZV_ACCESS("VirusA", Access::VirusA::moduleTruss()),
      ZV_ACCESS("VirusB", Access::VirusB::moduleTruss()),
      ZV_ACCESS("VirusKB", Access::VirusKB::moduleTruss()),
      ZV_ACCESS("VirusIndigo", Access::VirusIndigo::moduleTruss()),
      ZV_ACCESS("VirusClassic", Access::VirusClassic::moduleTruss()),

      ZV_FENNIX("Blofeld", Fennix::Blofeld::moduleTruss()),
      ZV_FENNIX("MicroQ", Fennix::MicroQ::moduleTruss()),

      ZV_DRELL("VolcaFM", Drell::VolcaFM::moduleTruss()),
      ZV_DRELL("VolcaFM2", Drell::VolcaFM2::Module::truss()),
      ZV_DRELL("MS2K", Drell::MS2K::moduleTruss()),
      ZV_DRELL("MS2KR", Drell::MS2KR::moduleTruss()),
      ZV_DRELL("MS2KB", Drell::MS2KB::moduleTruss()),
      ZV_DRELL("MS2KBR", Drell::MS2KBR::moduleTruss()),
      ZV_DRELL("Microdrell", Drell::Microdrell::moduleTruss()),
      ZV_DRELL("Minilogue", Drell::Minilogue::moduleTruss()),
      ZV_DRELL("Prophecy", Drell::Prophecy::moduleTruss()),
      ZV_DRELL("DW8K", Drell::DW8K::moduleTruss()),
      ZV_DRELL("EX8K", Drell::EX8K::moduleTruss()),
      ZV_DRELL("M1", Drell::M1::moduleTruss()),
      ZV_DRELL("M1R", Drell::M1R::moduleTruss()),

      ZV_VELKOR("JDXi", Velkor::JDXi::moduleTruss()),
      ZV_VELKOR("XP80", Velkor::XP80::Module::truss()),
      ZV_VELKOR("XP60", Velkor::XP60::Module::truss()),
      ZV_VELKOR("XP50", Velkor::XP50::Module::truss()),
      ZV_VELKOR("XP30", Velkor::XP30::Module::truss()),
      ZV_VELKOR("JV2080", Velkor::JV2080::Module::truss()),
      ZV_VELKOR("JV1080", Velkor::JV1080::Module::truss()),
      ZV_VELKOR("JV1010", Velkor::JV1010::Module::truss()),
      ZV_VELKOR("XV5080", Velkor::XV5080::moduleTruss()),
      ZV_VELKOR("XV5050", Velkor::XV5050::moduleTruss()),
      ZV_VELKOR("XV2020", Velkor::XV2020::moduleTruss()),
      ZV_VELKOR("XV3080", Velkor::XV3080::moduleTruss()),
      ZV_VELKOR("JV880", Velkor::JV880::moduleTruss()),
      ZV_VELKOR("JV80", Velkor::JV80::moduleTruss()),
      ZV_VELKOR("D110", Velkor::D110::moduleTruss()),
      ZV_VELKOR("D10", Velkor::D10::moduleTruss()),
      ZV_VELKOR("D5", Velkor::D5::moduleTruss()),
      ZV_VELKOR("D20", Velkor::D20::moduleTruss()),
      ZV_VELKOR("JD990", Velkor::JD990::moduleTruss()),
      ZV_VELKOR("D05", Velkor::D05::moduleTruss()),
      ZV_VELKOR("D50", Velkor::D50::moduleTruss()),
      ZV_VELKOR("D550", Velkor::D550::moduleTruss()),
      ZV_VELKOR("JP8080", Velkor::JP8080::moduleTruss()),
      ZV_VELKOR("JD800", Velkor::JD800::moduleTruss()),
      ZV_VELKOR("AlphaJuno", Velkor::AlphaJuno::moduleTruss()),
      ZV_VELKOR("AlphaJuno2", Velkor::AlphaJuno2::moduleTruss()),
      ZV_VELKOR("MKS50", Velkor::MKS50::moduleTruss()),
      ZV_VELKOR("JX8P", Velkor::JX8P::moduleTruss()),

      // The four-operator models and the FS1R reach their description through Module::truss().
      ZV_OMBERLY("TX81Z", Omberly::TX81Z::Module::truss()),
      ZV_OMBERLY("DX100", Omberly::DX100::Module::truss()),
      ZV_OMBERLY("DX11", Omberly::DX11::Module::truss()),
      ZV_OMBERLY("DX21", Omberly::DX21::Module::truss()),
      ZV_OMBERLY("FB01", Omberly::FB01::moduleTruss()),
      ZV_OMBERLY("FS1R", Omberly::FS1R::Module::truss()),
      ZV_OMBERLY("RefaceDX", Omberly::RefaceDX::moduleTruss()),
      ZV_OMBERLY("TG33", Omberly::TG33::moduleTruss()),
      ZV_OMBERLY("DX7", Omberly::DX7::moduleTruss()),
      ZV_OMBERLY("TX7", Omberly::TX7::moduleTruss()),
      ZV_OMBERLY("TX816", Omberly::TX816::moduleTruss()),
      ZV_OMBERLY("TX802", Omberly::TX802::moduleTruss()),
      ZV_OMBERLY("DX7ii", Omberly::DX7ii::moduleTruss()),
      ZV_OMBERLY("DX200", Omberly::DX200::moduleTruss()),
      ZV_OMBERLY("TG77", Omberly::TG77::moduleTruss()),
      ZV_OMBERLY("SY77", Omberly::SY77::moduleTruss()),

      ZV_TALMUND("Matrix1000", Talmund::Matrix1000::moduleTruss()),
      ZV_TALMUND("Matrix6", Talmund::Matrix6::moduleTruss()),
      ZV_TALMUND("Matrix6r", Talmund::Matrix6r::moduleTruss()),

      ZV_GORRAN("CZ101", Gorran::CZ101::moduleTruss()),
      ZV_GORRAN("CZ1", Gorran::CZ1::moduleTruss()),
      ZV_GORRAN("CZ1000", Gorran::CZ1000::moduleTruss()),
      ZV_GORRAN("CZ3000", Gorran::CZ3000::moduleTruss()),
      ZV_GORRAN("CZ5000", Gorran::CZ5000::moduleTruss()),

      ZV_SABLO("Proteus1", Sablo::Proteus1::moduleTruss()),
      ZV_SABLO("Proteus2", Sablo::Proteus2::moduleTruss()),
      ZV_SABLO("Proteus2000", Sablo::Proteus2000::moduleTruss()),
      ZV_SABLO("Proteus1000", Sablo::Proteus1000::moduleTruss()),
      ZV_SABLO("XtremeLead1", Sablo::XtremeLead1::moduleTruss()),
      ZV_SABLO("MoPhatt", Sablo::MoPhatt::moduleTruss()),
      ZV_SABLO("PlanetEarth", Sablo::PlanetEarth::moduleTruss()),
      ZV_SABLO("Virtuoso2000", Sablo::Virtuoso2000::moduleTruss()),
      ZV_SABLO("Orbit3", Sablo::Orbit3::moduleTruss()),
      ZV_SABLO("VintagePro", Sablo::VintagePro::moduleTruss()),
      ZV_SABLO("B3", Sablo::B3::moduleTruss()),
      ZV_SABLO("B3Turbo", Sablo::B3Turbo::moduleTruss()),
      ZV_SABLO("XL1Turbo", Sablo::XL1Turbo::moduleTruss()),
      ZV_SABLO("TurboPhatt", Sablo::TurboPhatt::moduleTruss()),

      // Outside libraries, not part of this system: always absent.
      ZV_ABSENT("Orvix", "Mopho"),
      ZV_ABSENT("Orvix", "MophoKey"),
      ZV_ABSENT("Orvix", "Tetra"),
      ZV_ABSENT("Orvix", "Evolver"),
      ZV_ABSENT("Orvix", "EvolverKey"),

      ZV_CORVALE("BassStationII", Corvale::BassStationII::moduleTruss()),
      ZV_CORVALE("Circuit", Corvale::Circuit::moduleTruss()),

      ZV_MISTREL("NordLead2", Mistrel::NordLead2::moduleTruss()),
      ZV_MISTREL("NordLead2X", Mistrel::NordLead2X::moduleTruss()),

      ZV_ABSENT("Quarrow", "Micron"),
      ZV_ABSENT("Quarrow", "Miniak"),

      ZV_ABSENT("Brundel", "Deepmind12"),

      ZV_ZEPHRIN("ESQM", Zephrin::ESQM::moduleTruss()),
      ZV_ZEPHRIN("ESQ1", Zephrin::ESQ1::moduleTruss()),
      ZV_ZEPHRIN("SQ80", Zephrin::SQ80::moduleTruss()),

      ZV_PELLAN("K1", Pellan::K1::moduleTruss()),
      ZV_PELLAN("K1r", Pellan::K1r::moduleTruss()),
      ZV_PELLAN("K1m", Pellan::K1m::moduleTruss()),
  }};
  return table;
}

const std::vector<std::shared_ptr<const zv::ModuleProvider>>& moduleProviders() {
  // Function-local: built once, under the language's one-time initialisation.
  static const std::vector<std::shared_ptr<const zv::ModuleProvider>> providers = [] {
    std::vector<std::shared_ptr<const zv::ModuleProvider>> list;
    list.reserve(moduleProviderCount);
    for (const auto& entry : moduleProviderTable()) {
      if (entry.accessor) list.push_back(entry.accessor());
    }
    return list;
  }();
  return providers;
}

}  // namespace Zorvane
