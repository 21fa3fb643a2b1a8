/*
 * Holds a compile-time table of the models, one row each, and makes the module providers from it.
 * Library flags decide in the preprocessor whether a row becomes ZV_ENTRY, with an accessor, or
 * ZV_ABSENT, without one. lazyProviders goes through the table once, skips the rows without an
 * accessor and wraps the others; moduleProviders hands out the same objects under their base type,
 * and moduleDescriptionsBuilt counts those already built. Names, product ids and colours stand in
 * the table itself, so they can be read without calling an accessor.
 */
#include "Zorvane/ModuleProviders.h"

#include <algorithm>
#include <optional>
#include <string>

#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVCore/Modules/LazyModuleProvider.h"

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
// ZV_ENTRY is defined further down. That works because a macro's body is expanded where it is
// used, in the table, and both are known by then. One flag covers the library's headers and its
// rows, so a row cannot name an accessor whose header was left out.
#define ZV_ACCESS(model, name, productId, colours, accessorCall) ZV_ENTRY("Access", model, name, productId, colours, accessorCall)
#else
// The name, product id, colours and accessor call are dropped by the preprocessor, so
// Access::VirusTI::moduleTruss() need not be declared when the library is not built.
#define ZV_ACCESS(model, name, productId, colours, accessorCall) ZV_ABSENT("Access", model)
#endif

#ifdef ZV_HAS_SABLO
#include "Sablo/P2K/P2K.h"
#include "Sablo/Proteus/Proteus1.h"
#include "Sablo/Proteus/Proteus2.h"
// The library string must read the same in both branches: it becomes the provider's manufacturer,
// and the row keeps it when the model is absent.
#define ZV_SABLO(model, name, productId, colours, accessorCall) ZV_ENTRY("Sablo", model, name, productId, colours, accessorCall)
#else
#define ZV_SABLO(model, name, productId, colours, accessorCall) ZV_ABSENT("Sablo", model)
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

// The colours of each model's windows, as its description gives them: the picker and the module
// list show them before the description is built.
constexpr std::string_view virusTIColours[] = {"#e8bc29", "#ff783a", "#4d2dff", "#9bff28"};
constexpr std::string_view virusAColours[] = {"#7A1A14", "#ff7a3d", "#c9a7ff", "#ffd84a"};
// Four rows share this set: VirusB, VirusKB, VirusIndigo and VirusClassic. A colour changed for
// one changes for the others, so a model that comes to differ needs an array of its own.
constexpr std::string_view virusBColours[] = {"#7A1A14", "#ff5a4d", "#ffc93a", "#7cf2c8"};
constexpr std::string_view blofeldColours[] = {"#3975d7", "#e49031", "#e43190", "#34f190"};
constexpr std::string_view microQColours[] = {"#8F761E", "#dbb943", "#013c6e", "#5ADBC7"};
// The sets differ in length, from three colours to five. A row takes its array whole and is read
// from begin to end, so a shorter set needs no padding.
constexpr std::string_view volcaFMColours[] = {"#6fadd6", "#d0a76c", "#fb948b"};
// The first two colours are those of volcaFMColours; the third differs and a fourth is added.
constexpr std::string_view volcaFM2Colours[] = {"#6fadd6", "#d0a76c", "#3b44bb", "#eb0f32"};
constexpr std::string_view ms2kColours[] = {"#00ff31", "#f93048", "#3048f9", "#ff4499"};
// For MS2KB and MS2KBR. The last two colours equal those of ms2kColours and the first two do not,
// so the MS2K family needs both arrays.
constexpr std::string_view ms2kbColours[] = {"#b6c9f0", "#f90028", "#3048f9", "#ff4499"};
constexpr std::string_view microdrellColours[] = {"#85c8fa", "#efbb6d", "#fd8bef", "#2222d4"};
constexpr std::string_view minilogueColours[] = {"#eb2526", "#b4c5d9", "#94805d"};
constexpr std::string_view prophecyColours[] = {"#abc123", "#81ff6c", "#ff97ad", "#00fff9"};
constexpr std::string_view dw8kColours[] = {"#e99995", "#7bb1e5", "#a9b24e"};
constexpr std::string_view m1Colours[] = {"#2d7ad6", "#1aa0b0", "#4faf5c", "#e08a3a"};
constexpr std::string_view jdxiColours[] = {"#00c76f", "#f23518", "#1868f2", "#abe817"};
// Besides the XP-80, XP-60, XP-50 and XP-30, this set also serves the JV-2080, JV-1080 and
// JV-1010.
constexpr std::string_view xp80Colours[] = {"#093aba", "#a9dd36", "#0303fd", "#03ff0d"};
constexpr std::string_view xv5080Colours[] = {"#db8a2d", "#15a9e8", "#ec9a2c", "#0ba6ff"};
constexpr std::string_view jv880Colours[] = {"#43a6fb", "#ed1107", "#edc007"};
constexpr std::string_view d110Colours[] = {"#3975d7", "#e49031", "#3190e4"};
constexpr std::string_view jd990Colours[] = {"#8733ea", "#f5b63a", "#b222f5", "#00f57e"};
// Used by D05, D50 and D550, and also by JX8P, whose row stands apart at the end of the Velkor
// group; a change here reaches it as well.
constexpr std::string_view d05Colours[] = {"#77d6ff", "#eea147", "#6d85e5", "#ed6e5f"};
constexpr std::string_view jp8080Colours[] = {"#00c76f", "#f4a369", "#95626e", "#627095"};
constexpr std::string_view jd800Colours[] = {"#8adb2d", "#a915e8", "#9aec2c", "#a60bff"};
constexpr std::string_view alphaJunoColours[] = {"#f73a34", "#3a9fe3", "#dede21", "#e5592e"};
// Only the first colour differs from alphaJunoColours. The other three are written out again, so a
// change to them has to be made in both arrays if they are to stay alike.
constexpr std::string_view mks50Colours[] = {"#01b1cf", "#3a9fe3", "#dede21", "#e5592e"};
constexpr std::string_view tx81zColours[] = {"#a2cd50", "#f93d31", "#00d053"};
// Shared by DX100, DX11 and DX21, and by RefaceDX further down the table.
constexpr std::string_view dx100Colours[] = {"#ca5e07", "#07afca", "#fa925f"};
constexpr std::string_view fb01Colours[] = {"#10ed7d", "#ff260f", "#8afc38"};
constexpr std::string_view fs1rColours[] = {"#009f63", "#ec421e", "#717efe", "#79f11e"};
// Close to tx81zColours but not equal: the first two colours match, the third is #0050d3 here and
// #00d053 there.
constexpr std::string_view tg33Colours[] = {"#a2cd50", "#f93d31", "#0050d3"};
// Shared by five rows: DX7, TX7, TX816, TX802 and DX7ii.
constexpr std::string_view dx7Colours[] = {"#4acd7d", "#22bdff", "#fd4f45"};
constexpr std::string_view dx200Colours[] = {"#dfdfcf", "#0084e4", "#e53a37", "#c23d9e"};
constexpr std::string_view tg77Colours[] = {"#4158be", "#df7757", "#425bcd", "#a7e46f"};
constexpr std::string_view matrix1000Colours[] = {"#e8a833", "#1a7bf5", "#9aec2c", "#ff3ba6"};
constexpr std::string_view cz101Colours[] = {"#ad41ef", "#b5d029", "#7520f9", "#20f975"};
constexpr std::string_view proteus1Colours[] = {"#FDC63F", "#4080ff", "#a3e51e", "#ff4327"};
// The one set with five colours, used by twelve rows, from Proteus 2000 to Turbo Phatt. Code that
// reads a colour guide can count on neither exactly four colours nor more than three.
constexpr std::string_view proteus2000Colours[] = {"#A25DB8", "#5EB893", "#B89C5E", "#5F5363", "#2C3833"};
constexpr std::string_view bassStationIIColours[] = {"#5DE8E4", "#40d2ff", "#26ffba", "#809fff"};
constexpr std::string_view circuitColours[] = {"#8733ea", "#f59e33", "#30e5a3", "#4a74f0"};
constexpr std::string_view nordLead2Colours[] = {"#ed132e", "#ffcf58", "#3a84f5"};
constexpr std::string_view esqmColours[] = {"#b1bfd6", "#d9bf47", "#47bfd9"};
// Hex digits come in both cases across these arrays, as #D7F171 here and #a7e46f in tg77Colours,
// so comparing colours as text has to allow for that.
constexpr std::string_view k1Colours[] = {"#65524D", "#817E9F", "#7FC29B", "#D7F171"};

}  // namespace

// A present model: its accessor, with its name, product id and colours as its description gives
// them (the provider tests compare the two for every model). An absent one (its library not
// built, or not yet describing it, or the library not part of this system): no accessor. A
// library that is built switches its entries from ZV_ABSENT to ZV_ENTRY, under its
// ZV_HAS_<LIBRARY> flag.
#define ZV_ENTRY(library, model, name, productId, colours, accessorCall)                               \
  ModuleProviderEntry {                                                                                \
    library, model, +[]() -> TrussRef { return accessorCall; }, name, productId, colours, std::nullopt \
  }
// The null accessor is the mark of an absent row, and the one thing lazyProviders tests. Library
// and model stay filled, so the table still lists the model; name, product id and colours are
// empty and say nothing about it.
#define ZV_ABSENT(library, model) \
  ModuleProviderEntry { library, model, nullptr, {}, {}, {}, std::nullopt }

#ifdef ZV_HAS_OMBERLY
// ZV_ENTRY pastes the accessor call into the body of a captureless lambda, so the call does not
// run when the table is made. The leading + turns the lambda into the plain function pointer that
// the row stores.
#define ZV_OMBERLY(model, name, productId, colours, accessorCall) ZV_ENTRY("Omberly", model, name, productId, colours, accessorCall)
#else
// The row keeps its place: either branch yields one entry, so the number and order of the rows do
// not depend on the flags.
#define ZV_OMBERLY(model, name, productId, colours, accessorCall) ZV_ABSENT("Omberly", model)
#endif

#ifdef ZV_HAS_DRELL
// Macro arguments are split at commas outside parentheses, and angle brackets do not protect them.
// An accessor call such as f<A, B>() would need parentheses around it.
#define ZV_DRELL(model, name, productId, colours, accessorCall) ZV_ENTRY("Drell", model, name, productId, colours, accessorCall)
#else
#define ZV_DRELL(model, name, productId, colours, accessorCall) ZV_ABSENT("Drell", model)
#endif

#ifdef ZV_HAS_CORVALE
#define ZV_CORVALE(model, name, productId, colours, accessorCall) ZV_ENTRY("Corvale", model, name, productId, colours, accessorCall)
#else
#define ZV_CORVALE(model, name, productId, colours, accessorCall) ZV_ABSENT("Corvale", model)
#endif

#ifdef ZV_HAS_MISTREL
#define ZV_MISTREL(model, name, productId, colours, accessorCall) ZV_ENTRY("Mistrel", model, name, productId, colours, accessorCall)
#else
#define ZV_MISTREL(model, name, productId, colours, accessorCall) ZV_ABSENT("Mistrel", model)
#endif

#ifdef ZV_HAS_ZEPHRIN
// One flag turns on the whole library. To leave out a single model, its row has to be written with
// ZV_ABSENT, as the Orvix rows are.
#define ZV_ZEPHRIN(model, name, productId, colours, accessorCall) ZV_ENTRY("Zephrin", model, name, productId, colours, accessorCall)
#else
#define ZV_ZEPHRIN(model, name, productId, colours, accessorCall) ZV_ABSENT("Zephrin", model)
#endif

#ifdef ZV_HAS_GORRAN
// The same flag makes addLibraryImages add Gorran's image source, as the flags of Omberly, Velkor
// and Drell do for theirs, so the rows and images of these libraries come and go together.
#define ZV_GORRAN(model, name, productId, colours, accessorCall) ZV_ENTRY("Gorran", model, name, productId, colours, accessorCall)
#else
#define ZV_GORRAN(model, name, productId, colours, accessorCall) ZV_ABSENT("Gorran", model)
#endif

#ifdef ZV_HAS_FENNIX
#define ZV_FENNIX(model, name, productId, colours, accessorCall) ZV_ENTRY("Fennix", model, name, productId, colours, accessorCall)
#else
#define ZV_FENNIX(model, name, productId, colours, accessorCall) ZV_ABSENT("Fennix", model)
#endif

#ifdef ZV_HAS_VELKOR
// The accessor's spelling is free: the XP-80 row calls Module::truss(), the D-50 row
// moduleTruss(). What counts is that the result converts to TrussRef, the return type of the
// lambda in ZV_ENTRY.
#define ZV_VELKOR(model, name, productId, colours, accessorCall) ZV_ENTRY("Velkor", model, name, productId, colours, accessorCall)
#else
#define ZV_VELKOR(model, name, productId, colours, accessorCall) ZV_ABSENT("Velkor", model)
#endif

#ifdef ZV_HAS_TALMUND
#define ZV_TALMUND(model, name, productId, colours, accessorCall) ZV_ENTRY("Talmund", model, name, productId, colours, accessorCall)
#else
#define ZV_TALMUND(model, name, productId, colours, accessorCall) ZV_ABSENT("Talmund", model)
#endif

#ifdef ZV_HAS_PELLAN
// A further library needs its flag around its headers, a pair of macros like this one, its rows in
// the table, and moduleProviderCount raised by the number of those rows.
#define ZV_PELLAN(model, name, productId, colours, accessorCall) ZV_ENTRY("Pellan", model, name, productId, colours, accessorCall)
#else
#define ZV_PELLAN(model, name, productId, colours, accessorCall) ZV_ABSENT("Pellan", model)
#endif

// Absent models are in the table too, so a caller must test a row's accessor before calling it.
// With ZV_HAS_FENNIX as the only flag set, rows 8 and 9 counted from 0, Blofeld and MicroQ, have
// an accessor and every other row has none.
const std::array<ModuleProviderEntry, moduleProviderCount>& moduleProviderTable() {
  // static keeps the table alive after the return, and constexpr fills it at compile time, so it
  // does not depend on the order of initialisation. That holds while the rows consist of
  // constants: literals, the arrays above and captureless lambdas. The outer braces belong to
  // std::array, the inner ones to the array inside it; more rows than moduleProviderCount do not
  // compile.
  static constexpr std::array<ModuleProviderEntry, moduleProviderCount> table{{
      ZV_ACCESS("VirusTI", "Virus TI", "access.virusti", virusTIColours, Access::VirusTI::moduleTruss()),
      ZV_ACCESS("VirusTISnow", "Virus TI Snow", "access.virustisnow", virusTIColours, Access::VirusTISnow::moduleTruss()),
      ZV_ACCESS("VirusC", "Virus C", "access.virusc", virusTIColours, Access::VirusC::moduleTruss()),
      ZV_ACCESS("VirusA", "Virus A", "access.virusa", virusAColours, Access::VirusA::moduleTruss()),
      ZV_ACCESS("VirusB", "Virus B", "access.virusb", virusBColours, Access::VirusB::moduleTruss()),
      ZV_ACCESS("VirusKB", "Virus KB", "access.viruskb", virusBColours, Access::VirusKB::moduleTruss()),
      ZV_ACCESS("VirusIndigo", "Virus Indigo", "access.virusindigo", virusBColours, Access::VirusIndigo::moduleTruss()),
      ZV_ACCESS("VirusClassic", "Virus Classic", "access.virusclassic", virusBColours, Access::VirusClassic::moduleTruss()),

      ZV_FENNIX("Blofeld", "Blofeld", "fennix.blofeld", blofeldColours, Fennix::Blofeld::moduleTruss()),
      ZV_FENNIX("MicroQ", "Micro Q", "fennix.microq", microQColours, Fennix::MicroQ::moduleTruss()),

      ZV_DRELL("VolcaFM", "Volca FM", "drell.volcafm", volcaFMColours, Drell::VolcaFM::moduleTruss()),
      ZV_DRELL("VolcaFM2", "Volca FM2", "drell.volcafm2", volcaFM2Colours, Drell::VolcaFM2::Module::truss()),
      ZV_DRELL("MS2K", "MS2000", "drell.ms2k", ms2kColours, Drell::MS2K::moduleTruss()),
      ZV_DRELL("MS2KR", "MS2000R", "drell.ms2kr", ms2kColours, Drell::MS2KR::moduleTruss()),
      ZV_DRELL("MS2KB", "MS2000B", "drell.ms2kb", ms2kbColours, Drell::MS2KB::moduleTruss()),
      ZV_DRELL("MS2KBR", "MS2000BR", "drell.ms2kbr", ms2kbColours, Drell::MS2KBR::moduleTruss()),
      ZV_DRELL("Microdrell", "Microdrell", "drell.microdrell", microdrellColours, Drell::Microdrell::moduleTruss()),
      ZV_DRELL("Minilogue", "Minilogue", "drell.minilogue", minilogueColours, Drell::Minilogue::moduleTruss()),
      ZV_DRELL("Prophecy", "Prophecy", "drell.prophecy", prophecyColours, Drell::Prophecy::moduleTruss()),
      ZV_DRELL("DW8K", "DW-8000", "drell.dw8k", dw8kColours, Drell::DW8K::moduleTruss()),
      ZV_DRELL("EX8K", "EX-8000", "drell.ex8k", dw8kColours, Drell::EX8K::moduleTruss()),
      ZV_DRELL("M1", "M1", "drell.m1", m1Colours, Drell::M1::moduleTruss()),
      ZV_DRELL("M1R", "M1R", "drell.m1r", m1Colours, Drell::M1R::moduleTruss()),

      ZV_VELKOR("JDXi", "JD-Xi", "velkor.jdxi", jdxiColours, Velkor::JDXi::moduleTruss()),
      ZV_VELKOR("XP80", "XP-80", "velkor.xp80", xp80Colours, Velkor::XP80::Module::truss()),
      ZV_VELKOR("XP60", "XP-60", "velkor.xp60", xp80Colours, Velkor::XP60::Module::truss()),
      ZV_VELKOR("XP50", "XP-50", "velkor.xp50", xp80Colours, Velkor::XP50::Module::truss()),
      ZV_VELKOR("XP30", "XP-30", "velkor.xp30", xp80Colours, Velkor::XP30::Module::truss()),
      ZV_VELKOR("JV2080", "JV-2080", "velkor.jv2080", xp80Colours, Velkor::JV2080::Module::truss()),
      ZV_VELKOR("JV1080", "JV-1080", "velkor.jv1080", xp80Colours, Velkor::JV1080::Module::truss()),
      ZV_VELKOR("JV1010", "JV-1010", "velkor.jv1010", xp80Colours, Velkor::JV1010::Module::truss()),
      ZV_VELKOR("XV5080", "XV-5080", "velkor.xv5080", xv5080Colours, Velkor::XV5080::moduleTruss()),
      ZV_VELKOR("XV5050", "XV-5050", "velkor.xv5050", xv5080Colours, Velkor::XV5050::moduleTruss()),
      ZV_VELKOR("XV2020", "XV-2020", "velkor.xv2020", xv5080Colours, Velkor::XV2020::moduleTruss()),
      ZV_VELKOR("XV3080", "XV-3080", "velkor.xv3080", xv5080Colours, Velkor::XV3080::moduleTruss()),
      ZV_VELKOR("JV880", "JV-880", "velkor.jv880", jv880Colours, Velkor::JV880::moduleTruss()),
      ZV_VELKOR("JV80", "JV-80", "velkor.jv80", jv880Colours, Velkor::JV80::moduleTruss()),
      ZV_VELKOR("D110", "D-110", "velkor.d110", d110Colours, Velkor::D110::moduleTruss()),
      ZV_VELKOR("D10", "D-10", "velkor.d10", d110Colours, Velkor::D10::moduleTruss()),
      ZV_VELKOR("D5", "D-5", "velkor.d5", d110Colours, Velkor::D5::moduleTruss()),
      ZV_VELKOR("D20", "D-20", "velkor.d20", d110Colours, Velkor::D20::moduleTruss()),
      ZV_VELKOR("JD990", "JD-990", "velkor.jd990", jd990Colours, Velkor::JD990::moduleTruss()),
      ZV_VELKOR("D05", "D-05", "velkor.d05", d05Colours, Velkor::D05::moduleTruss()),
      ZV_VELKOR("D50", "D-50", "velkor.d50", d05Colours, Velkor::D50::moduleTruss()),
      ZV_VELKOR("D550", "D-550", "velkor.d550", d05Colours, Velkor::D550::moduleTruss()),
      ZV_VELKOR("JP8080", "JP-8080", "velkor.jp8080", jp8080Colours, Velkor::JP8080::moduleTruss()),
      ZV_VELKOR("JD800", "JD-800", "velkor.jd800", jd800Colours, Velkor::JD800::moduleTruss()),
      ZV_VELKOR("AlphaJuno", "Alpha Juno-1", "velkor.alphajuno1", alphaJunoColours, Velkor::AlphaJuno::moduleTruss()),
      ZV_VELKOR("AlphaJuno2", "Alpha Juno-2", "velkor.alphajuno2", alphaJunoColours, Velkor::AlphaJuno2::moduleTruss()),
      ZV_VELKOR("MKS50", "MKS-50", "velkor.mks50", mks50Colours, Velkor::MKS50::moduleTruss()),
      ZV_VELKOR("JX8P", "JX-8P", "velkor.jx8p", d05Colours, Velkor::JX8P::moduleTruss()),

      // The four-operator models and the FS1R reach their description through Module::truss().
      ZV_OMBERLY("TX81Z", "TX81Z", "omberly.tx81z", tx81zColours, Omberly::TX81Z::Module::truss()),
      ZV_OMBERLY("DX100", "DX100", "omberly.dx100", dx100Colours, Omberly::DX100::Module::truss()),
      ZV_OMBERLY("DX11", "DX11", "omberly.dx11", dx100Colours, Omberly::DX11::Module::truss()),
      ZV_OMBERLY("DX21", "DX21", "omberly.dx21", dx100Colours, Omberly::DX21::Module::truss()),
      ZV_OMBERLY("FB01", "FB-01", "omberly.fb01", fb01Colours, Omberly::FB01::moduleTruss()),
      ZV_OMBERLY("FS1R", "FS1R", "omberly.fs1r", fs1rColours, Omberly::FS1R::Module::truss()),
      ZV_OMBERLY("RefaceDX", "Reface DX", "omberly.refacedx", dx100Colours, Omberly::RefaceDX::moduleTruss()),
      ZV_OMBERLY("TG33", "TG33", "omberly.tg33", tg33Colours, Omberly::TG33::moduleTruss()),
      ZV_OMBERLY("DX7", "DX7", "omberly.dx7", dx7Colours, Omberly::DX7::moduleTruss()),
      ZV_OMBERLY("TX7", "TX7", "omberly.tx7", dx7Colours, Omberly::TX7::moduleTruss()),
      ZV_OMBERLY("TX816", "TX816", "omberly.tx816", dx7Colours, Omberly::TX816::moduleTruss()),
      ZV_OMBERLY("TX802", "TX802", "omberly.tx802", dx7Colours, Omberly::TX802::moduleTruss()),
      ZV_OMBERLY("DX7ii", "DX7II", "omberly.dx7ii", dx7Colours, Omberly::DX7ii::moduleTruss()),
      ZV_OMBERLY("DX200", "DX200", "omberly.dx200", dx200Colours, Omberly::DX200::moduleTruss()),
      ZV_OMBERLY("TG77", "TG77", "omberly.tg77", tg77Colours, Omberly::TG77::moduleTruss()),
      ZV_OMBERLY("SY77", "SY77", "omberly.sy77", tg77Colours, Omberly::SY77::moduleTruss()),

      ZV_TALMUND("Matrix1000", "Matrix-1000", "talmund.matrix1000", matrix1000Colours, Talmund::Matrix1000::moduleTruss()),
      ZV_TALMUND("Matrix6", "Matrix-6", "talmund.matrix6", matrix1000Colours, Talmund::Matrix6::moduleTruss()),
      ZV_TALMUND("Matrix6r", "Matrix-6r", "talmund.matrix6r", matrix1000Colours, Talmund::Matrix6r::moduleTruss()),

      ZV_GORRAN("CZ101", "CZ-101", "gorran.cz101", cz101Colours, Gorran::CZ101::moduleTruss()),
      ZV_GORRAN("CZ1", "CZ-1", "gorran.cz1", cz101Colours, Gorran::CZ1::moduleTruss()),
      ZV_GORRAN("CZ1000", "CZ-1000", "gorran.cz1000", cz101Colours, Gorran::CZ1000::moduleTruss()),
      ZV_GORRAN("CZ3000", "CZ-3000", "gorran.cz3000", cz101Colours, Gorran::CZ3000::moduleTruss()),
      ZV_GORRAN("CZ5000", "CZ-5000", "gorran.cz5000", cz101Colours, Gorran::CZ5000::moduleTruss()),

      ZV_SABLO("Proteus1", "Proteus/1", "sablo.proteus1", proteus1Colours, Sablo::Proteus1::moduleTruss()),
      ZV_SABLO("Proteus2", "Proteus/2", "sablo.proteus2", proteus1Colours, Sablo::Proteus2::moduleTruss()),
      ZV_SABLO("Proteus2000", "Proteus 2000", "sablo.proteus2000", proteus2000Colours, Sablo::Proteus2000::moduleTruss()),
      ZV_SABLO("Proteus1000", "Proteus 1000", "sablo.proteus1000", proteus2000Colours, Sablo::Proteus1000::moduleTruss()),
      ZV_SABLO("XtremeLead1", "Xtreme Lead-1", "sablo.xtremelead1", proteus2000Colours, Sablo::XtremeLead1::moduleTruss()),
      ZV_SABLO("MoPhatt", "Mo'Phatt", "sablo.mophatt", proteus2000Colours, Sablo::MoPhatt::moduleTruss()),
      ZV_SABLO("PlanetEarth", "Planet Earth", "sablo.planetearth", proteus2000Colours, Sablo::PlanetEarth::moduleTruss()),
      ZV_SABLO("Virtuoso2000", "Virtuoso 2000", "sablo.virtuoso2000", proteus2000Colours, Sablo::Virtuoso2000::moduleTruss()),
      ZV_SABLO("Orbit3", "Orbit-3", "sablo.orbit3", proteus2000Colours, Sablo::Orbit3::moduleTruss()),
      ZV_SABLO("VintagePro", "Vintage Pro", "sablo.vintagepro", proteus2000Colours, Sablo::VintagePro::moduleTruss()),
      ZV_SABLO("B3", "B-3", "sablo.b3", proteus2000Colours, Sablo::B3::moduleTruss()),
      ZV_SABLO("B3Turbo", "B-3 Turbo", "sablo.b3turbo", proteus2000Colours, Sablo::B3Turbo::moduleTruss()),
      ZV_SABLO("XL1Turbo", "XL-1 Turbo", "sablo.xl1turbo", proteus2000Colours, Sablo::XL1Turbo::moduleTruss()),
      ZV_SABLO("TurboPhatt", "Turbo Phatt", "sablo.turbophatt", proteus2000Colours, Sablo::TurboPhatt::moduleTruss()),

      // Outside libraries, not part of this system: always absent.
      ZV_ABSENT("Orvix", "Mopho"),
      ZV_ABSENT("Orvix", "MophoKey"),
      ZV_ABSENT("Orvix", "Tetra"),
      ZV_ABSENT("Orvix", "Evolver"),
      ZV_ABSENT("Orvix", "EvolverKey"),

      ZV_CORVALE("BassStationII", "Bass Station II", "corvale.bassstationii", bassStationIIColours, Corvale::BassStationII::moduleTruss()),
      ZV_CORVALE("Circuit", "Circuit", "corvale.circuit", circuitColours, Corvale::Circuit::moduleTruss()),

      ZV_MISTREL("NordLead2", "Nord Lead 2", "mistrel.nordlead2", nordLead2Colours, Mistrel::NordLead2::moduleTruss()),
      ZV_MISTREL("NordLead2X", "Nord Lead 2X", "mistrel.nordlead2x", nordLead2Colours, Mistrel::NordLead2X::moduleTruss()),

      ZV_ABSENT("Quarrow", "Micron"),
      ZV_ABSENT("Quarrow", "Miniak"),

      ZV_ABSENT("Brundel", "Deepmind12"),

      ZV_ZEPHRIN("ESQM", "ESQ-M", "zephrin.esqm", esqmColours, Zephrin::ESQM::moduleTruss()),
      ZV_ZEPHRIN("ESQ1", "ESQ-1", "zephrin.esq1", esqmColours, Zephrin::ESQ1::moduleTruss()),
      ZV_ZEPHRIN("SQ80", "SQ-80", "zephrin.sq80", esqmColours, Zephrin::SQ80::moduleTruss()),

      ZV_PELLAN("K1", "K1", "pellan.k1", k1Colours, Pellan::K1::moduleTruss()),
      ZV_PELLAN("K1r", "K1r", "pellan.k1r", k1Colours, Pellan::K1r::moduleTruss()),
      ZV_PELLAN("K1m", "K1m", "pellan.k1m", k1Colours, Pellan::K1m::moduleTruss()),
  }};
  return table;
}

namespace {

/// The providers as made, for counting what they built.
const std::vector<std::shared_ptr<const zv::LazyModuleProvider>>& lazyProviders() {
  // Function-local: made once, under the language's one-time initialisation. Making them builds
  // no description: that is most of what a start would otherwise cost.
  static const std::vector<std::shared_ptr<const zv::LazyModuleProvider>> providers = [] {
    std::vector<std::shared_ptr<const zv::LazyModuleProvider>> list;
    // The full count is an upper bound, since absent rows add nothing, so the list never has to
    // reallocate.
    list.reserve(moduleProviderCount);
    for (const auto& entry : moduleProviderTable()) {
      // Skipping makes positions differ from the table's: with Fennix as the only library, Blofeld
      // is row 8 of the table but provider 0. Anything that links the two has to go by product id,
      // not by index.
      if (!entry.accessor) continue;
      // The provider's model is the row's name, not its model key: for the MS2K row it is
      // "MS2000", with manufacturer "Drell" and product id "drell.ms2k".
      zv::LazyModuleProvider::Info info{.manufacturer = std::string(entry.library),
                                        .model = std::string(entry.name),
                                        .productId = std::string(entry.productId),
                                        .colorGuide = {entry.colorGuide.begin(), entry.colorGuide.end()}};
      // Both row macros pass std::nullopt, so with this table nothing is copied and the field
      // keeps its default. A row with a message needs an entry that is written out with one.
      if (entry.postAddMessage) info.postAddMessage = std::string(*entry.postAddMessage);
      // The accessor goes along as a pointer and is not called here. Moving info away is fine, as
      // each row makes its own.
      list.push_back(std::make_shared<const zv::LazyModuleProvider>(std::move(info), entry.accessor));
    }
    return list;
  }();
  return providers;
}

}  // namespace

// The same objects as in lazyProviders, under their base type: the pointers are copied, the
// providers are not. A description built through this list is therefore counted by
// moduleDescriptionsBuilt. The order is that of the table, without the absent rows.
const std::vector<std::shared_ptr<const zv::ModuleProvider>>& moduleProviders() {
  // Both calls return the same static vector, so begin and end belong together; if lazyProviders
  // returned by value, they would be iterators of two different vectors. The first call also makes
  // that list.
  static const std::vector<std::shared_ptr<const zv::ModuleProvider>> providers(lazyProviders().begin(), lazyProviders().end());
  return providers;
}

// Asks each provider anew at every call, so there is no counter to keep up to date. Called before
// anything else, it makes the providers itself, and since making them builds no description, the
// answer is then 0.
std::size_t moduleDescriptionsBuilt() {
  const auto& providers = lazyProviders();
  // count_if gives a signed number, which is never negative here, so the cast loses nothing.
  return static_cast<std::size_t>(
      std::count_if(providers.begin(), providers.end(), [](const auto& provider) { return provider->isBuilt(); }));
}

}  // namespace Zorvane
