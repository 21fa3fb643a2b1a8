#pragma once

// The JV-1080 family's descriptions that its models, the other families and the application
// use. Every value is built once, on first use, and shared; any thread may read it.
//
// Only forward declarations here: the parameter tables include this header, and a table unit
// must stay cheap to compile. An effect table's entries are defined in JV1080Efx.h.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zv {
struct Parm;
struct Parms;
struct ParmSpan;
struct VelkorSysexTrussWerk;
}  // namespace zv

namespace Velkor::JV1080 {

using OptionMap = std::map<int, std::string>;

// ---- Framing ----

/// Model id 6A, four address bytes: F0 41 dev 6A 12, address, data, checksum, F7; requests
/// with 11 and four size bytes. Every werk of the family is made by its factories.
const zv::VelkorSysexTrussWerk& jvFamilySysexWerk();
/// The same werk under the name the JV/XP editors know it by.
inline const zv::VelkorSysexTrussWerk& jv1080SysexWerk() { return jvFamilySysexWerk(); }

// ---- Voice common ----
//
// 72 bytes: the name (0x00-0x0B), then one byte per parameter, except the tempo, which takes
// the low nibbles of 0x2C and 0x2D.

/// The 59 parameters after the name, in address order.
const zv::Parms& jv1080VoiceCommonParms();

const OptionMap& jv1080EfxCtrlSrcOptions();
/// The effect control sources, then the LFOs, velocity, key follow and playmate.
const OptionMap& jv1080PatchCtrlSrcOptions();
const OptionMap& jv1080ChorusOutOptions();
const OptionMap& jv1080ReverbTypeOptions();
const OptionMap& jv1080ReverbHFDampOptions();
const OptionMap& jv1080HoldPeakOptions();
const OptionMap& jv1080BoosterOptions();
/// "xv-struct-1.pdf" ... "xv-struct-10.pdf": the picture of each structure type among the
/// library's files.
const OptionMap& jv1080StructureImageOptions();

// ---- Effects ----
//
// The twelve effect parameters are plain bytes whatever the type; the type decides what each
// slot is called and how its value reads. A slot a type's table does not name is unused.

struct EfxParam;
using EfxParams = std::map<int, EfxParam>;
using EfxParamsRef = std::shared_ptr<const EfxParams>;

/// The 40 type names, "Stereo-eq" ... "Chorus/Flanger".
const OptionMap& jv1080EfxTypeOptions();
/// One table per type, position = type. Types that share a display share the one table.
const std::vector<EfxParamsRef>& jv1080EfxParams();
/// The table of a type; null for a number that is no type (a byte from a file may hold
/// anything up to 127).
EfxParamsRef jv1080EfxParams(int type);

// The shared displays.
const zv::ParmSpan& jv1080EfxGainSpan();       // 0-30 shown -15...+15
const zv::ParmSpan& jv1080EfxPanSpan();        // 0-127 shown -64...+63
const zv::ParmSpan& jv1080EfxCoarseSpan();     // 0-36 shown -24...+12
const zv::ParmSpan& jv1080EfxEqFreqSpan();     // "200" ... "8000"
const zv::ParmSpan& jv1080EfxEqQSpan();        // "0.5" ... "9.0"
const zv::ParmSpan& jv1080EfxAmpTypeSpan();
const zv::ParmSpan& jv1080EfxHFDampSpan();     // the reverb's damping texts
const zv::ParmSpan& jv1080EfxRateSpan();       // "0.05" ... "10.0"
const zv::ParmSpan& jv1080EfxFineSpan();       // -100, -98 ... 100
const zv::ParmSpan& jv1080EfxFeedbackSpan();   // -98, -96 ... 98
const zv::ParmSpan& jv1080EfxBalanceSpan();    // "D100:0E" ... "D0:100E"
const zv::ParmSpan& jv1080EfxDelayTimeSpan();  // "0.0" ... "500.0"
const zv::ParmSpan& jv1080EfxPreDelaySpan();   // "0.0" ... "100.0"
const zv::ParmSpan& jv1080EfxTapDelaySpan();   // 200 ... 1000, then note values
const zv::ParmSpan& jv1080EfxLongDelaySpan();  // 200 ... 1000

}  // namespace Velkor::JV1080
