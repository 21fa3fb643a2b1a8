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
///
/// Asked for its edit buffer it answers with `editBuffer` (its dumps as it sends them) and
/// keeps its switches: a request F0 43 2n, then a dump's format byte, F7 gets the dumps of that
/// format; one that also names a block's address (F0 43 2n 62 or 6D, three address bytes, F7)
/// the dump at that address; one that names a header (F0 43 2n 7E, ten header characters, F7)
/// the dump with that header and those after it, as a four-operator instrument sends a voice's
/// additional data and then its voice.
struct OperatorSwitches {
  int operators;
  int bits = (1 << operators) - 1;
  int switchMessages = 0;
  int refused = 0;
  /// Voice dumps taken, and requests answered.
  int voices = 0;
  int answered = 0;
  std::vector<zv::Bytes> editBuffer = {};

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
      ++voices;
      bits = (1 << operators) - 1;
    }
  }
  /// What it sends back for a message: the dumps a request asks for, nothing else.
  std::vector<zv::Bytes> answer(const zv::Bytes& m) {
    if (m.size() < 5 || m[0] != 0xF0 || m[1] != 0x43 || (m[2] & 0xF0) != 0x20) return {};
    if (m[2] != 0x20) {
      ++refused;
      return {};
    }
    std::vector<zv::Bytes> out;
    const auto header = [](const zv::Bytes& b, std::size_t from) { return zv::Bytes(b.begin() + from, b.begin() + from + 10); };
    for (const auto& dump : editBuffer) {
      if (dump.size() < 10) continue;
      const bool asked = m.size() == 5    ? dump[3] == m[3]
                         : m.size() == 8  ? dump[3] == m[3] && zv::Bytes{dump[6], dump[7], dump[8]} == zv::Bytes{m[4], m[5], m[6]}
                         : m.size() == 15 ? m[3] == 0x7E && dump[3] == 0x7E && dump.size() > 16 && header(dump, 6) == header(m, 4)
                                          : false;
      if (asked || (!out.empty() && m.size() == 15)) out.push_back(dump);
    }
    if (!out.empty()) ++answered;
    return out;
  }
  int on(int op) const { return (bits >> (operators - 1 - op)) & 1; }
};

/// A patch's data cut into its messages.
inline std::vector<zv::Bytes> messagesOf(const zv::Bytes& data) {
  std::vector<zv::Bytes> out;
  for (std::uint8_t byte : data) {
    if (byte == 0xF0 || out.empty()) out.push_back({});
    out.back().push_back(byte);
  }
  return out;
}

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
