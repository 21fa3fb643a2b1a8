#pragma once

// The JD-Xi's descriptions: its framing and the synth tones with their banks. Every value is
// built once, on first use, and shared; any thread may read it.
//
// Only light headers here: the parameter tables include this one and must stay cheap to compile.

#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "ZVAPI/Vocabulary/VelkorAddress.h"

namespace zv {
struct Parms;
struct ValidBundle;
struct VelkorSysexTrussWerk;
class VelkorSinglePatchTrussWerk;
class VelkorMultiPatchTrussWerk;
class VelkorMultiBankTrussWerk;
}  // namespace zv

namespace Velkor::JDXi {

using OptionMap = std::map<int, std::string>;
using SingleWerkRef = std::shared_ptr<const zv::VelkorSinglePatchTrussWerk>;
using MultiWerkRef = std::shared_ptr<const zv::VelkorMultiPatchTrussWerk>;
using MultiBankWerkRef = std::shared_ptr<const zv::VelkorMultiBankTrussWerk>;

// ---- Framing ----

/// Model id 00 00 00 0E, four address bytes: F0 41 dev 00 00 00 0E 12, address, data,
/// checksum, F7 (14 bytes around the data); requests with 11 and four size bytes. Every JD-Xi
/// werk is made by its factories.
const zv::VelkorSysexTrussWerk& jdxiSysexWerk();

/// Our own files of a tone or a bank of tones, as `file` takes them, or what the instrument sends
/// in their place: `messages` data sets of the `sizes` given, `dumpSize` bytes in all, the blocks
/// it does not hold left out. Those the instrument leaves out stay initial.
zv::ValidBundle jdxiFileOrDump(zv::ValidBundle file, int dumpSize, int messages, std::initializer_list<int> sizes);

/// A block of `size` bytes on that framing, sent whole as one data set; named by its first 12
/// bytes when `named`.
SingleWerkRef jdxiBlockWerk(std::string displayId, const zv::Parms& parms, zv::VelkorAddress size, zv::VelkorAddress start,
                            bool named);

/// Where a part's or an effect's sound goes: "EFX1", "EFX2", "Delay", "Reverb", "Direct".
const OptionMap& jdxiOutAssignOptions();

// ---- Digital synth partial ----
//
// 61 bytes, one value a byte except the PCM wave number: four bytes from 0x35, a nibble in the
// low half of each, the most significant first.

/// "Triangle", "Sine", "Saw", "Square", "S&H", "Random": both LFOs of a partial show these.
const OptionMap& jdxiLfoShapeOptions();
/// The 20 note values of a synced rate, "16" ... "1/32"; both LFOs of a partial show these.
const OptionMap& jdxiSyncNoteOptions();
/// The 54 parameters, oscillator to amp key follow.
const zv::Parms& jdxiDigitalPartialParms();

// ---- Digital synth tone ----
//
// A 64-byte common block named by its first 12 bytes, a 145-byte block the tone carries without
// naming anything in it, three partials and a 37-byte modify block.

/// What the instrument sends of a digital tone: common, the three partials and modify, five data
/// sets of 78, 75, 75, 75 and 51 bytes. It holds no block at 02 00.
inline constexpr int jdxiDigitalDumpSize = 354;

/// 0 "None", 9 "Key", 21 "Bass", 26 "Brass", 34 "Lead", 36 "Str/Pad", 39 "FX/Other", 40 "Seq".
const OptionMap& jdxiToneCategoryOptions();
/// The 21 parameters of the common block after its name.
const zv::Parms& jdxiDigitalCommonParms();
/// The 6 parameters of the modify block.
const zv::Parms& jdxiDigitalModifyParms();
/// "Digital Common": 64 bytes, named by its first 12.
const SingleWerkRef& jdxiDigitalCommonWerk();
/// "Digital Extra": 145 bytes with no parameters, kept and sent as they come.
const SingleWerkRef& jdxiDigitalExtraWerk();
/// "Digital Partial": 61 bytes; the three partials share it.
const SingleWerkRef& jdxiDigitalPartialWerk();
/// "Digital Modify": 37 bytes.
const SingleWerkRef& jdxiDigitalModifyWerk();
/// "Digital" at 19 01 00 00: common, extra, partials 1-3 at 00 00 20 00 + n × 00 00 01 00, then
/// modify at 00 00 50 00; a message per block (513 bytes).
const MultiWerkRef& jdxiDigitalWerk();
/// 128 tones, tone n at 60 nn 00 00.
const MultiBankWerkRef& jdxiDigitalBankWerk();

// ---- Analog synth tone ----
//
// A 64-byte common block that holds the whole voice, named by its first 12 bytes, and a
// 145-byte block carried as it is.

/// What the instrument sends of an analog tone: the common block alone, one data set of 78
/// bytes. It holds no block at 02 00.
inline constexpr int jdxiAnalogDumpSize = 78;

/// The 46 parameters of the common block after its name.
const zv::Parms& jdxiAnalogCommonParms();
/// "Analog Common": 64 bytes, named by its first 12.
const SingleWerkRef& jdxiAnalogCommonWerk();
/// "Analog Extra": 145 bytes with no parameters.
const SingleWerkRef& jdxiAnalogExtraWerk();
/// "Analog" at 19 42 00 00: common, then extra at 00 00 02 00 (237 bytes). It has no initial
/// file: a new tone is its blocks' initial bodies.
const MultiWerkRef& jdxiAnalogWerk();
/// 128 tones, tone n at 70 nn 00 00.
const MultiBankWerkRef& jdxiAnalogBankWerk();

}  // namespace Velkor::JDXi
