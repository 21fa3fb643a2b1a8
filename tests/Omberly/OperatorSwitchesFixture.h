#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Omberly/DX200/DX200Pages.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/Op4/Op4.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

// The models whose voice keeps its operators' switches beside it, with no byte for them in the
// voice, and the instrument's switches as it keeps them.
namespace OmberlyFixtures {

/// The instrument's operator switches: the message that sets them all (F0 43 1n, 01 1B on a
/// six-operator voice or 12 5D on a four-operator one, the switches as bits with operator 1
/// highest, F7) sets them; a voice dump (F0 43 0n 00 on six operators, 03 on four) puts a voice in
/// its edit buffer with every operator on. Only its own channel n (0) counts.
struct OperatorSwitches {
  int operators;
  int bits = (1 << operators) - 1;
  int switchMessages = 0;
  int refused = 0;

  void take(const zv::Bytes& m) {
    if (m.size() < 7 || m[0] != 0xF0 || m[1] != 0x43) return;
    const bool six = operators == 6;
    if (m.size() == 7 && zv::Bytes{m[3], m[4]} == (six ? zv::Bytes{0x01, 0x1B} : zv::Bytes{0x12, 0x5D})) {
      if (m[2] != 0x10) {
        ++refused;
        return;
      }
      ++switchMessages;
      bits = m[5];
    } else if (m[2] == 0x00 && m[3] == (six ? 0x00 : 0x03)) {
      bits = (1 << operators) - 1;
    }
  }
  int on(int op) const { return (bits >> (operators - 1 - op)) & 1; }
};

struct OperatorSwitchModel {
  const char* model;
  std::shared_ptr<const zv::BasicModuleTruss> truss;
  /// Where the voice lies in the patch at [patch].
  zv::SynthPath voice;
  int operators;
};

inline std::vector<OperatorSwitchModel> operatorSwitchModels() {
  using zv::sp::voice;
  return {
      {"DX7", Omberly::DX7::moduleTruss(), {}, 6},
      {"TX7", Omberly::TX7::moduleTruss(), {}, 6},
      {"TX816", Omberly::TX816::moduleTruss(), {}, 6},
      {"TX802", Omberly::TX802::moduleTruss(), {voice}, 6},
      {"DX7II", Omberly::DX7ii::moduleTruss(), {voice}, 6},
      {"DX200", Omberly::DX200::moduleTruss(), {voice, voice, voice}, 6},
      {"TX81Z", Omberly::TX81Z::Module::truss(), {voice}, 4},
      {"DX11", Omberly::DX11::Module::truss(), {voice}, 4},
      {"DX100", Omberly::DX100::Module::truss(), {voice}, 4},
      {"DX21", Omberly::DX21::Module::truss(), {voice}, 4},
  };
}

}  // namespace OmberlyFixtures
