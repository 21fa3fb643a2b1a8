#pragma once

// What the Blofeld tests share: the instrument's 1,024 sounds as one file of its eight banks.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "Fennix/Blofeld/Blofeld.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Bytes.h"

namespace BlofeldAllBanks {

/// Eight banks of seeded 7-bit sounds, each named after its bank and slot ("A1" ... "H128").
inline std::vector<zv::BankBody> namedSounds(unsigned seed) {
  namespace Blofeld = Fennix::Blofeld;
  std::mt19937 rng(seed);
  std::vector<zv::BankBody> banks(Blofeld::soundBanks);
  for (int b = 0; b < Blofeld::soundBanks; ++b) {
    for (int s = 0; s < Blofeld::soundBankCount; ++s) {
      zv::Bytes body(Blofeld::soundBodyCount);
      for (auto& byte : body) byte = static_cast<std::uint8_t>(rng() & 0x7F);
      Blofeld::soundTruss()->setName(body, Blofeld::slotName(s, b));
      banks[static_cast<std::size_t>(b)].push_back(std::move(body));
    }
  }
  return banks;
}

/// The eight banks as the instrument sends them: each sound the program's dump to its own bank
/// and slot, with the instrument's device id 00 and a checksum byte in place of the 7F. Bank by
/// bank, or all in the reverse order.
inline zv::Bytes asSent(const std::vector<zv::BankBody>& banks, bool reversed = false) {
  namespace Blofeld = Fennix::Blofeld;
  std::vector<zv::Bytes> dumps;
  for (std::size_t b = 0; b < banks.size(); ++b) {
    for (std::size_t s = 0; s < banks[b].size(); ++s) {
      zv::Bytes d = zv::joinedBytes(Blofeld::sysexData(0x10, static_cast<int>(b), static_cast<int>(s)).call(banks[b][s], nullptr));
      d[3] = 0x00;
      d[390] = static_cast<std::uint8_t>((b * 16 + s) & 0x7F);
      dumps.push_back(std::move(d));
    }
  }
  if (reversed) std::reverse(dumps.begin(), dumps.end());
  zv::Bytes file;
  for (const auto& d : dumps) file.insert(file.end(), d.begin(), d.end());
  return file;
}

}  // namespace BlofeldAllBanks
