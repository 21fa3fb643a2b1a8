#pragma once

// The JD-Xi's editor: where each kind of data lies in the instrument, how it is fetched and sent,
// the channel each part plays on, the names of memory slots, and the backup of the whole
// instrument. Every value is built once, on first use, and shared; any thread may read it.

#include <memory>
#include <string>

#include "Velkor/JDXi/JDXi.h"
#include "ZVAPI/AddressMap/AnyVelkorSysexTrussWerk.h"

namespace zv {
class BackupTruss;
class EditorTruss;
class VelkorEditorTrussWerk;
}  // namespace zv

namespace Velkor::JDXi {

/// The 17 places: global, program, the two digital tones (19 01 and 19 21), the analog tone, the
/// drum kit and one drum partial, then the program banks (30, 31), digital tone banks (60-63),
/// analog tone banks (70, 71) and drum kit banks (50, 54).
const zv::VelkorEditorAddressMap& jdxiAddressMap();
/// "JD-Xi" over that map; every message carries device byte 10, whatever the editor holds.
const zv::VelkorEditorTrussWerk& jdxiEditorWerk();
/// "JD-Xi": the map's trusses, the full program at `extra/perf` and the backup at `backup`.
const std::shared_ptr<const zv::EditorTruss>& jdxiEditorTruss();
/// Global and every user bank, in that order: 3,114,553 bytes as we write it; a dump of the
/// instrument's own 55-message programs, 3,110,713 bytes, is one too.
const std::shared_ptr<const zv::BackupTruss>& jdxiBackupTruss();

/// Program bank 0 names its slots E1-E64 then F1-F64, bank 1 G1-G64 then H1-H64.
std::string jdxiProgramSlotName(int bank, int location);
/// The number the instrument shows for a user tone or kit: 301 + 128 × bank + location.
int jdxiUserToneNumber(int bank, int location);
/// "431: Name": a user tone offered by its number and name.
std::string jdxiUserToneLabel(int bank, int location, const std::string& name);

}  // namespace Velkor::JDXi
