#pragma once

// The M1 and the M1R, one dialect: the message frame and its channel, the requests and mode
// messages, the parameter-change sender shared by programs and combinations with its per-mode
// numbering, the shared option lists, the global data with its four drum kits, and the effect
// section programs and combinations both carry. Every value is built once, on first use, and
// shared; any thread may read it.
//
// The instrument frames every message F0 42 3n 19 ... F7 (n the channel set at [global], 0
// where no editor is at hand, as in files) with no checksum.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace zv {
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
}  // namespace zv

namespace Drell::M1 {

// ---- Framing ----

/// The channel the messages carry: [channel] of the patch at [global], 0 without it.
const zv::EditorValueTransform& m1ChannelValue();
/// F0 42 3n 19, the given bytes, F7.
const zv::ToMidiFn<zv::Bytes>& m1SysexWrap();
/// The given bytes framed, whatever body it is handed.
zv::ToMidiFn<zv::Bytes> m1FixedMessage(zv::Bytes bytes);
/// F0 42 3n 19 4E 03 10 F7.
const zv::ToMidiFn<zv::Bytes>& m1ProgramModeMessage();
/// F0 42 3n 19 4E 01 10 F7.
const zv::ToMidiFn<zv::Bytes>& m1CombiModeMessage();
/// F0 42 3n 19 0E 00 F7.
const zv::ToMidiFn<zv::Bytes>& m1GlobalRequest();
/// F0 42 3n 19 10 F7.
const zv::ToMidiFn<zv::Bytes>& m1ProgramRequest();
/// F0 42 3n 19 19 F7.
const zv::ToMidiFn<zv::Bytes>& m1CombiRequest();
/// F0 42 3n 19 1C 00 F7.
const zv::ToMidiFn<zv::Bytes>& m1AllProgramsRequest();
/// F0 42 3n 19 1D 00 F7.
const zv::ToMidiFn<zv::Bytes>& m1AllCombisRequest();

/// 41, n, s (four bits), v as its low seven bits and then bits 7-13.
zv::Bytes m1ParamChangeBytes(int n, int s, int v);

using M1ModeFn = std::function<std::optional<int>(const zv::Bytes&, const zv::Parm&)>;
using M1ValueFn = std::function<std::optional<std::pair<int, int>>(const zv::Bytes&, const zv::Parm&, int)>;
using M1SingleFn = zv::MidiTransformFn<zv::SinglePatchTruss>;

/// One parameter change where the instrument can address the edit in the body's mode (10 ms
/// after it); the whole patch (50 ms after it) wherever it cannot.
M1SingleFn::Param m1ParamChange(M1ModeFn modeFn, zv::ToMidiFn<zv::Bytes> whole, M1ValueFn valueFn);

/// Parameter numbers by mode for up to eight paths; the path at position j takes sub-number 8 + j.
struct M1ModeNumbers {
  std::map<int, int> modes;
  std::vector<std::optional<zv::SynthPath>> paths;
};
/// The same for the two modes 0 and 1.
struct M1TwoModeNumbers {
  std::optional<int> mode0;
  std::optional<int> mode1;
  std::vector<std::optional<zv::SynthPath>> paths;
};

/// The list with the numbers attached: extra[m] the number in mode m, extra[m + 1000] its
/// sub-number there, `p` the sub-number of the last entry naming the path.
zv::Parms m1Parms(const zv::Parms& parms, const std::vector<M1ModeNumbers>& modeNumbers);
zv::Parms m1Parms(const zv::Parms& parms, const std::vector<M1TwoModeNumbers>& twoModeNumbers);

// ---- Shared option lists ----

const std::vector<std::string>& m1MultisoundOptions();
const std::vector<std::string>& m1CardSoundOptions();
const std::vector<std::string>& m1OscWaveOptions();
const std::vector<std::string>& m1DrumSoundOptions();
const std::vector<std::string>& m1DrumKitSoundOptions();
const std::vector<std::string>& m1DrumKitOptions();
const std::vector<std::string>& m1PanOptions();
const std::vector<std::string>& m1LfoWaveOptions();
/// Note names with 0 shown as "C-1".
const zv::Iso<float, std::string>& m1NoteNameIso();

// ---- Global data and drum kits ----

inline constexpr int m1GlobalBodyCount = 861;
inline constexpr int m1GlobalMessageCount = 991;

const std::vector<std::string>& m1PedalAssignOptions();
const std::vector<std::string>& m1ScaleTypeOptions();
const std::vector<std::string>& m1KeyOptions();
/// Common settings, the user scale, then four kits of 30 keys: 739 parameters.
const zv::Parms& m1GlobalParms();
/// F0 42 3n 19 51 00, the body packed seven to eight, F7.
const zv::ToMidiFn<zv::Bytes>& m1GlobalDump();
const zv::FromMidiFn<zv::Bytes>& m1GlobalParse();
/// "Global": read from exactly 991 bytes.
const std::shared_ptr<const zv::SinglePatchTruss>& m1GlobalTruss();
/// Every change sends the whole message, at most one every 100 ms.
const zv::MidiTransform& m1GlobalMidiTransform();

// ---- The effect section ----

inline constexpr int m1FxTypeCount = 33;
inline constexpr int m1FxSectionCount = 25;

/// Where a parameter of an effect lives among its eight slots: one slot, or a 16-bit word.
struct FxPos {
  enum class Kind { none, byte, word };
  Kind kind = Kind::none;
  int lo = 0;
  int hi = 0;

  static constexpr FxPos byte(int slot) { return {Kind::byte, slot, slot}; }
  static constexpr FxPos word(int lo, int hi) { return {Kind::word, lo, hi}; }
  constexpr bool operator==(const FxPos&) const = default;
};

/// One slot of a type's parameter set; no label where the slot holds no parameter of its own.
struct FxSlot {
  std::optional<std::string> label;
  std::optional<zv::Parm::Span> span;
};

const std::vector<std::string>& m1FxTypeNames();
/// "Thru", then the 33 type names: stored value v names type index v - 1.
const std::vector<std::string>& m1FxTypeOptions();
/// The type index of a stored type byte: none for "Thru" (0) and for anything past 33.
std::optional<int> m1FxTypeIndex(int storedType);
/// Eight slots per type index; empty outside 0...32.
const std::vector<FxSlot>& m1FxParamSet(int type);
/// Display order of a type's parameters; entry i is sent at sub-number 8 + i.
const std::vector<FxPos>& m1FxPositions(int type);
/// Balance left, balance right, slots 0-7; empty outside 0...32.
const std::vector<std::uint8_t>& m1FxDefaults(int type);
const std::vector<std::string>& m1FxBalanceOptions();
const std::vector<std::string>& m1FxPanOptions();
/// Five rows; rows 1 and 3 hold a second list for the balances.
const std::vector<std::vector<std::vector<std::optional<zv::SynthPath>>>>& m1FxLayout();

/// The 27 parameters of the section starting at byte `start`.
zv::Parms m1FxParms(int start);
std::optional<int> m1FxWordHigh(int type, int slot);
/// Whether slot `slot` of type index `type` is a wave switch kept in bit 0.
bool m1FxIsWaveSlot(int type, int slot);
std::optional<int> m1FxDefaultSlot(int type, int slot);
int m1FxDecode(int lo, int hi, int type, int slot);
/// The balances and slots effect `fx` takes when its type becomes type index `type`.
std::optional<zv::SynthPathInts> m1FxDefaultValues(int fx, int type);
bool m1FxIsParamByte(int start, int byte);
/// (sub-number, value) of a balance or slot edit; none where only the whole patch can say it.
std::optional<std::pair<int, int>> m1FxParamNumber(int start, const zv::Bytes& body, const zv::Parm& parm, int value);
/// The layout's entries with every number of `base` plus the row.
std::vector<M1ModeNumbers> m1FxModeNumbers(const std::map<int, int>& base);

// ---- Programs ----

inline constexpr int m1ProgramBodyCount = 143;
inline constexpr int m1ProgramMessageCount = 170;
inline constexpr int m1ProgramCount = 100;
inline constexpr int m1ProgramBankMessageCount = 16350;
/// Where the effect section starts in a program body.
inline constexpr int m1ProgramFxStart = 38;

using M1BankTrussRef = std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>;
/// A (Single group, Double group) pair of one oscillator entry; none where the mode has no group.
using M1GroupPair = std::pair<std::optional<int>, std::optional<int>>;

/// A modulation generator: wave in bits 0-1 of byte `b`, the switches to oscillators 0 and 1 in
/// bits 5 and 6, key sync in bit 7, then frequency, delay and intensity in the next three bytes.
zv::Parms m1LfoParms(zv::SynthPathItem word, int b);
/// The four segment switches of an envelope's time modulation in byte `b`, under `prefix`:
/// bit k says on, bit k + 4 negative.
zv::Parms m1EgTimeSwitchParms(const zv::SynthPath& prefix, int b);
/// The eight numbering entries of oscillator `osc`, entry k with the groups of `groups[k]`.
std::vector<M1TwoModeNumbers> m1OscModeNumbers(int osc, const std::array<M1GroupPair, 8>& groups);
/// The program's own numbering entries (the effect section's come after them).
const std::vector<M1TwoModeNumbers>& m1ProgramModeNumbers();
/// 166 parameters with their groups and positions.
const zv::Parms& m1ProgramParms();
/// F0 42 3n 19 40, the body packed seven to eight, F7: 170 bytes.
const zv::ToMidiFn<zv::Bytes>& m1ProgramDump();
const zv::FromMidiFn<zv::Bytes>& m1ProgramFromMidi();
/// F0 42 3n 19 4C 00, the 100 bodies joined and packed, F7: 16350 bytes.
const zv::ToMidiFn<zv::BankBody>& m1ProgramBankDump();
const zv::FromMidiFn<zv::BankBody>& m1ProgramBankFromMidi();
/// "Voice", read from exactly 170 bytes.
const std::shared_ptr<const zv::SinglePatchTruss>& m1ProgramTruss();
/// 100 programs, read from exactly 16350 bytes.
const M1BankTrussRef& m1ProgramBankTruss();
/// 1 for a Double program, 0 for Single, Drum or a short body.
int m1ProgramModeKey(const zv::Bytes& body, const zv::Parm& parm);
/// (position, value) of an edit, or none where only the whole program can say it.
std::optional<std::pair<int, int>> m1ProgramChangeValue(const zv::Bytes& body, const zv::Parm& parm, int value);
const zv::MidiTransform& m1ProgramMidiTransform();
const zv::MidiTransform& m1ProgramBankMidiTransform();
/// What a random program fixes or narrows over fully random values.
zv::SynthPathInts m1ProgramRandom();
/// Both effects of a program or combination on, of random types, each slot at its type's
/// default: a slot drawn over its own span would hold values the type's controls cannot show.
zv::SynthPathInts m1FxRandom();

// ---- Combinations ----

inline constexpr int m1CombiBodyCount = 124;
inline constexpr int m1CombiMessageCount = 148;
inline constexpr int m1CombiCount = 100;
inline constexpr int m1CombiBankMessageCount = 14179;
/// Where the effect section starts in a combination body.
inline constexpr int m1CombiFxStart = 11;
inline constexpr int m1CombiTimbreStart = 36;
inline constexpr int m1CombiTimbreCount = 8;
inline constexpr int m1CombiTimbreStride = 11;

const std::vector<std::string>& m1CombiTypeOptions();
/// 156 parameters: the type, the effect section, then eight timbres.
const zv::Parms& m1CombiParms();
const std::vector<M1ModeNumbers>& m1CombiModeNumbers();
/// F0 42 3n 19 49, the body packed seven to eight, F7: 148 bytes.
const zv::ToMidiFn<zv::Bytes>& m1CombiToMidi();
const zv::FromMidiFn<zv::Bytes>& m1CombiFromMidi();
/// F0 42 3n 19 4D 00, the 100 bodies joined and packed, F7: 14179 bytes.
const zv::ToMidiFn<zv::BankBody>& m1CombiBankToMidi();
const zv::FromMidiFn<zv::BankBody>& m1CombiBankFromMidi();
/// "Combi", read from exactly 148 bytes.
const std::shared_ptr<const zv::SinglePatchTruss>& m1CombiTruss();
/// 100 combinations, read from exactly 14179 bytes.
const M1BankTrussRef& m1CombiBankTruss();
/// The combination type (0-4) of a body; none past it or for a type the instrument lacks.
std::optional<int> m1CombiModeFn(const zv::Bytes& body, const zv::Parm& parm);
/// (sub-number, value) of an edit, or none where only the whole combination can say it.
std::optional<std::pair<int, int>> m1CombiValueFn(const zv::Bytes& body, const zv::Parm& parm, int value);
const zv::MidiTransform& m1CombiMidiTransform();
const zv::MidiTransform& m1CombiBankMidiTransform();

/// The bodies of a bank joined in slot order.
zv::Bytes m1JoinedBodies(const zv::BankBody& bank);

}  // namespace Drell::M1
