#pragma once

// What an SY77 or TG77 holds beside its voices: the multi (its common part and the TG77's
// Multi Extra) with their banks, the 32 pans, the system settings, their editor pages, and the
// request and parameter-change framing every kind of the instrument's data shares. Every value
// is built once, on first use, and shared; any thread may read it.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Omberly/TG77/TG77Voice.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Trusses/SysexShape.h"

namespace zv {
struct PatchController;
struct PatchControllerDisplay;
class MultiPatchTruss;
}  // namespace zv

namespace Omberly::TG77 {

using MultiTrussRef = std::shared_ptr<const zv::MultiPatchTruss>;
using MultiBankRef = std::shared_ptr<const zv::SomeBankTruss<zv::MultiPatchTruss>>;

// ---- Framing of requests, stored dumps and parameter changes ----

/// The classified dump of a body to stored location `location` (0-255): the header's ten
/// characters, 14 zeros, 00, the location, the body.
zv::ToMidiFn<zv::Bytes> bulkToMidi(int location, const std::string& header);
/// F0 43 2n 7A, the header, 14 zeros, the memory bytes (7F 00 for the edit buffer, else 00
/// and the location), F7. The body is not read.
zv::ToMidiFn<zv::Bytes> fetchRequest(const std::string& header, int location, bool editBuffer);
/// Every slot of a bank requested in turn, 200 ms apart; the request for slot k ends 00 k F7.
zv::FetchTransform bankFetch(const std::string& header, std::optional<zv::RxMidi::FetchIntent> patchFetchIntent);
/// F0 43 1n 34, the parameter's number and its extra value 0 (two 8-bit halves each), the
/// body byte at the parameter's index as bit 7 and bits 0-6 (or the two bytes there as
/// stored, for a parameter marked wide), F7; then 10 ms. The value bytes are read from the
/// body when the message is built: an index past the body fails then.
std::optional<std::pair<zv::ToMidiFn<zv::Bytes>, int>> paramChange(const zv::SynthPath& path, const zv::Parm* parm, int value);
/// The classified dump of a body to the edit buffer: the header, 14 zeros, 7F 00, the body.
zv::ToMidiFn<zv::Bytes> editBufferDump(std::string_view header);
/// What a classified dump of `bodyCount` bytes looks like, to any memory: F0 43 0d 7A (the
/// system block also 2d, as the instrument writes it), its count, the header, 14 zeros; 34
/// bytes longer than its body.
zv::SysexMessageShape dumpShape(std::string_view header, int bodyCount);
/// Data of one such dump and nothing else.
zv::ValidBundle oneDumpValidity(std::string_view header, int bodyCount);
/// `paramChange` as the parameter function of a single-patch output.
const zv::MidiTransformFn<zv::SinglePatchTruss>::Param& paramOut();

// ---- The multi ----

namespace Multi {

inline constexpr std::string_view commonHeader = "LM  8101MU";
inline constexpr std::string_view extraHeader = "LM  8104MU";

namespace Common {
/// Mode, two choruses, two reverbs, the two mixes, then the 16 parts (189 in all).
const zv::Parms& parms();
/// "Multi": 170 bytes, one 204-byte dump. The SY77's whole multi.
const SingleTrussRef& patchTruss();
/// 16 multis, one dump each to its memory number.
const SingleBankRef& bankTruss();
const zv::MidiTransform& patchTransform();
const zv::MidiTransform& bankTransform();
/// The common dump of a bank entry, to memory number `location`.
zv::ToMidiFn<zv::Bytes> bankSlotToMidi(int location);
}  // namespace Common

namespace Extra {
/// `mode`, then per part `n/fm` and `n/wave` (33 in all).
const zv::Parms& parms();
/// "Multi Extra": 34 bytes, one 68-byte dump, no name.
const SingleTrussRef& patchTruss();
const SingleBankRef& bankTruss();
zv::ToMidiFn<zv::Bytes> bankSlotToMidi(int location);
}  // namespace Extra

/// The TG77's multi: the common part at `common`, the Multi Extra at `extra`.
const MultiTrussRef& patchTruss();
const MultiBankRef& bankTruss();
const zv::MidiTransform& patchTransform();
const zv::MidiTransform& bankTransform();
/// Slot n of a TG77 multi bank: the common dump then the extra dump, both to memory n.
zv::ToMidiFn<zv::MultiBody> bankSlotToMidi(int location);

/// The multi page: two pages of part columns, the effects and (TG77 only) voice assignment.
const zv::PatchController& controller(bool isSY77);
/// Column k of part page p edits part 8p + k.
int partIndex(int page, int column);

}  // namespace Multi

// ---- The pans ----

/// The 64 preset pans, which voice editors offer after the 32 user pans.
extern const std::array<std::string_view, 64> presetPanNames;

namespace Pan {

inline constexpr std::string_view header = "LM  8101PN";

/// The 17 parameters of a pan, in byte order.
const zv::Parms& parms();
/// "Pan": 27 bytes, one 61-byte dump to the edit buffer.
const SingleTrussRef& patchTruss();
/// "Pan Bank": the 32 pans as parts `0` ... `31`, one dump each to its memory number.
const MultiTrussRef& bankTruss();
/// The 32 pans as an ordinary bank; the editor takes its size to fetch the Pan Bank.
const SingleBankRef& someBankTruss();
/// Within 100 ms: a pan's values one by one, 8 or more of one pan as that pan's dump, a rename
/// as its ten name characters; the 32 dumps only for the whole bank.
const zv::MidiTransform& bankTransform();
/// Part n's path and the dump of its pan to memory number n.
std::pair<zv::SynthPath, zv::ToMidiFn<zv::Bytes>> bankSlotToMidi(int n);
/// F0 43 1n 34 0A, the pan, the parameter's extra value 0 (two bytes), the value (two 7-bit
/// bytes), F7; then 10 ms.
std::pair<zv::ToMidiFn<zv::Bytes>, int> paramChange(const zv::Parm* parm, int value, int pan);

/// The drawing of a pan's envelope: a hold, four rate/level points and two release points,
/// levels -1...1, with the sustain marker on the loop point.
const zv::PatchControllerDisplay& envDisplay();
/// The "Hold Time" knob shows 63 for a stored 0: the instrument counts it down.
int holdTimeControlValue(int stored);
int holdTimeParamValue(int shown);
/// The Pan Bank page: four pans at a time with their envelope drawings.
const zv::PatchController& controller();
/// Panel k of switcher page p edits pan 4p + k.
int pageIndex(int page, int panel);

}  // namespace Pan

// ---- The system settings ----

namespace System {

inline constexpr std::string_view header = "LM  8101SY";

/// The 14 settings of bytes 40-53, in byte order.
const zv::Parms& parms();
/// "System": 64 bytes, one 98-byte dump; two greeting lines `hi` and `lo`, no patch name.
const SingleTrussRef& patchTruss();
const zv::MidiTransform& patchTransform();
/// The global page: the two greeting lines and the settings.
const zv::PatchController& controller();

}  // namespace System

}  // namespace Omberly::TG77
