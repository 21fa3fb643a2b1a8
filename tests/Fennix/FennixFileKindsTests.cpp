// Which file is which kind of data: the Blofeld's and the microQ's dumps share their lengths
// (a sound is 392 bytes on both, a microQ multi and drum map 393), so a file is taken only by
// the kind whose maker, model and command bytes it carries.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Fennix/Blofeld/Blofeld.h"
#include "Fennix/MicroQ/MicroQ.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace FennixFileKindsTests {

using namespace zv;
namespace Blofeld = Fennix::Blofeld;
namespace MicroQ = Fennix::MicroQ;

namespace {

Bytes initialFile(const SysexTruss& truss) { return truss.fileData(truss.initSysexBodyData()); }

Bytes withByte(Bytes file, std::size_t at, std::uint8_t value) {
  file.at(at) = value;
  return file;
}

/// The same dump `count` times over, with its slot byte counting up.
Bytes slotted(const Bytes& dump, int count) {
  Bytes out;
  for (int k = 0; k < count; ++k) {
    Bytes one = withByte(dump, 6, static_cast<std::uint8_t>(k));
    out.insert(out.end(), one.begin(), one.end());
  }
  return out;
}

}  // namespace

TEST(FennixFileKinds, EachKindTakesOnlyItsOwnInstrumentsDumps) {
  const SysexTruss& blofeldSound = *Blofeld::soundTruss();
  const SysexTruss& blofeldBank = *Blofeld::soundBankTruss();
  const SysexTruss& blofeldMulti = *Blofeld::multiTruss();
  const SysexTruss& blofeldMultiBank = *Blofeld::multiBankTruss();
  const SysexTruss& blofeldGlobal = *Blofeld::globalTruss();
  const SysexTruss& blofeldBackup = *Blofeld::backupTruss();
  const SysexTruss& qSound = *MicroQ::soundTruss();
  const SysexTruss& qBank = *MicroQ::soundBankTruss();
  const SysexTruss& qMulti = *MicroQ::multiTruss();
  const SysexTruss& qMultiBank = *MicroQ::multiBankTruss();
  const SysexTruss& qDrum = *MicroQ::drumTruss();
  const SysexTruss& qDrumBank = *MicroQ::drumBankTruss();
  const SysexTruss& qGlobal = *MicroQ::globalTruss();

  const Bytes blofeldSoundFile = initialFile(blofeldSound);
  const Bytes qSoundFile = initialFile(qSound);
  const Bytes qMultiFile = initialFile(qMulti);
  const Bytes qDrumFile = initialFile(qDrum);
  ASSERT_EQ(blofeldSoundFile.size(), qSoundFile.size());
  ASSERT_EQ(qMultiFile.size(), qDrumFile.size());
  // A backup whose global dump is 80 bytes of something else.
  Bytes brokenBackup = initialFile(blofeldBackup);
  std::fill(brokenBackup.begin(), brokenBackup.begin() + Blofeld::globalDumpCount, 0x00);

  struct Case {
    std::string what;
    const SysexTruss* truss;
    Bytes file;
    bool taken;
  };
  const Case cases[] = {
      // What the instruments send: any device ID, any bank and slot.
      {"a Blofeld sound from bank C, slot 13, device 00", &blofeldSound,
       withByte(withByte(withByte(blofeldSoundFile, 3, 0x00), 5, 0x02), 6, 0x0C), true},
      {"a Blofeld bank whose dumps name bank E", &blofeldBank, slotted(withByte(blofeldSoundFile, 5, 0x04), 128), true},
      {"a microQ sound from bank B, slot 8, device 05", &qSound, withByte(withByte(withByte(qSoundFile, 3, 0x05), 5, 0x01), 6, 0x07), true},
      {"a microQ bank fetched from the instrument", &qBank, slotted(withByte(qSoundFile, 5, 0x00), 100), true},
      {"a microQ multi bank", &qMultiBank, slotted(withByte(qMultiFile, 5, 0x40), 100), true},
      {"a microQ drum bank", &qDrumBank, slotted(withByte(qDrumFile, 5, 0x40), 20), true},

      // Each other's data of the same length.
      {"a microQ sound as a Blofeld sound", &blofeldSound, qSoundFile, false},
      {"a Blofeld sound as a microQ sound", &qSound, blofeldSoundFile, false},
      {"128 microQ sounds as a Blofeld bank", &blofeldBank, slotted(qSoundFile, 128), false},
      {"100 Blofeld sounds as a microQ bank", &qBank, slotted(blofeldSoundFile, 100), false},
      {"a drum map as a multi", &qMulti, qDrumFile, false},
      {"a multi as a drum map", &qDrum, qMultiFile, false},
      {"20 multis as a drum bank", &qDrumBank, slotted(qMultiFile, 20), false},
      {"a Blofeld multi that says it is a sound", &blofeldMulti, withByte(initialFile(blofeldMulti), 4, 0x10), false},

      // Bytes of the right length that are no dumps at all.
      {"392 zero bytes as a Blofeld sound", &blofeldSound, Bytes(392, 0), false},
      {"54,400 zero bytes as a Blofeld multi bank", &blofeldMultiBank, Bytes(Blofeld::multiBankFileCount, 0), false},
      {"80 zero bytes as the Blofeld's global settings", &blofeldGlobal, Bytes(80, 0), false},
      {"a Blofeld backup without its global dump", &blofeldBackup, brokenBackup, false},
      {"207 zero bytes as the microQ's global settings", &qGlobal, Bytes(207, 0), false},
      {"another maker's dump of the microQ global's length", &qGlobal, withByte(initialFile(qGlobal), 1, 0x43), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.truss->isValidFileData(c.file), c.taken) << c.what;
    EXPECT_EQ(c.truss->isCompleteFetch(c.file), c.taken) << c.what;
  }
}

}  // namespace FennixFileKindsTests
