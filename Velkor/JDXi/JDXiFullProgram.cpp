// The JD-Xi full program: a program with the tones its four sound parts play, and how a part's
// bank select and program number name the slot of its tone.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Velkor/JDXi/JDXiDrum.h"
#include "Velkor/JDXi/JDXiProgram.h"
#include "ZVAPI/AddressMap/VelkorMultiSysexTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::JDXi {
namespace {

using namespace zv;
using namespace zv::sp;

/// The bank select value a part stores to play the tones kept with its program.
constexpr int fullProgramOwnToneBank = 127;
constexpr int fullProgramBankSelects = 128;

/// Bank select value v to the slot path a part of kind `kind` plays from: user banks 0-3,
/// presets at 64 and 65, the program's own tone for every other value.
SynthPath fullProgramBankPath(SynthPathItem kind, int v) {
  if (v >= 0 && v <= 3) return {bank, kind, i(v)};
  if (v == 64 || v == 65) return {preset, kind, i(v - 64)};
  return {pgm};
}

std::vector<SynthPath> fullProgramPathMap(SynthPathItem kind) {
  std::vector<SynthPath> out;
  out.reserve(fullProgramBankSelects);
  for (int v = 0; v < fullProgramBankSelects; ++v) out.push_back(fullProgramBankPath(kind, v));
  return out;
}

/// The program bank index of a slot, or none for a slot in no program bank.
std::optional<int> fullProgramBankIndex(const MemSlot& own) {
  for (int b = 0; b < 2; ++b) {
    if (own.path == SynthPath{bank, perf, i(b)}) return b;
  }
  return std::nullopt;
}

FullRefTruss::Iso fullProgramPartIso(const SynthPath& partPath) {
  const SynthPath bankPath = partPath + SynthPath{bank, lo};
  const SynthPath programPath = partPath + SynthPath{pgm};
  FullRefTruss::Iso iso = FullRefTruss::Iso::basic(bankPath, programPath, fullProgramPathMap(partPath[0]));
  // The pseudo-bank of the program's own tones is many bank select values; the part itself
  // offers 127 for it, and any lower one would name a bank the instrument lacks.
  iso.values = [basicValues = std::move(iso.values), bankPath](const MemSlot& slot) {
    SynthPathInts out = basicValues(slot);
    if (slot.path == SynthPath{pgm}) out.set(bankPath, fullProgramOwnToneBank);
    return out;
  };
  iso.memSlot = [partPath, bankPath, programPath](const SynthPathInts& values, const MemSlot& own) {
    return jdxiPartToneSlot(partPath, values[bankPath], values[programPath], own);
  };
  return iso;
}

}  // namespace

std::optional<MemSlot> jdxiPartToneSlot(const SynthPath& partPath, std::optional<int> bankSelect, std::optional<int> program,
                                        const MemSlot& own) {
  if (partPath.empty()) return std::nullopt;
  const int v = bankSelect.value_or(0);
  if (v < 0 || v >= fullProgramBankSelects) return std::nullopt;
  MemSlot slot{fullProgramBankPath(partPath[0], v), program.value_or(0)};
  if (slot.path != SynthPath{pgm}) return slot;

  // The program's own tones lie in the user tone banks at its own place: two digital tones a
  // program, so each program bank fills two digital banks, and one analog tone and one kit.
  const auto b = fullProgramBankIndex(own);
  if (!b) return std::nullopt;
  const int l = own.location;
  if (partPath[0] == digital) {
    const auto j = static_cast<int>(partPath.endex());
    return MemSlot{{bank, digital, i(2 * *b + l / 64)}, 2 * (l % 64) + j};
  }
  return MemSlot{{bank, partPath[0], i(*b)}, l};
}

const std::shared_ptr<const FullRefTruss>& jdxiFullProgramTruss() {
  static const std::shared_ptr<const FullRefTruss> truss = [] {
    VelkorEditorAddressMap map{
        {{perf}, VelkorAddress(0x00000000), jdxiProgramWerk()},          {{digital, i(0)}, VelkorAddress(0x01010000), jdxiDigitalWerk()},
        {{digital, i(1)}, VelkorAddress(0x01210000), jdxiDigitalWerk()}, {{analog}, VelkorAddress(0x01420000), jdxiAnalogWerk()},
        {{rhythm}, VelkorAddress(0x01700000), jdxiDrumKitWerk()},
    };
    SynthPathMap<FullRefTruss::Iso> isos;
    for (const auto& partPath : jdxiProgramPartPaths()) isos.emplace(partPath, fullProgramPartIso(partPath));
    FullRefTruss::Sections sections{
        {"Program", {{perf}}},
        {"Digital", {{digital, i(0)}, {digital, i(1)}}},
        {"Analog", {{analog}}},
        {"Drums", {{rhythm}}},
    };
    return VelkorMultiSysexTrussWerk::createFullRefTruss(jdxiSysexWerk(), "Full Program", std::move(map), jdxiProgramWerk()->start(),
                                                         {.isos = std::move(isos), .refPath = {perf}, .sections = std::move(sections)});
  }();
  return truss;
}

}  // namespace Velkor::JDXi
