#pragma once

// The minilogue: the program with its 16-step sequencer and four motion slots (448 bytes), the
// bank of 200 programs, and the global settings with their page. Every value is built once, on
// first use, and shared; any thread may read it.
//
// The instrument frames every message F0 42 3n 00 01 2C ... F7 (n the basic channel, 0 where no
// editor is at hand, as in files); dumps carry their bodies packed seven bytes to eight.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/Iso.h"

namespace zv {
struct MidiTransform;
struct FetchTransform;
struct PatchController;
class BasicEditorTruss;
class BasicModuleTruss;
struct ModuleTrussSection;
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
}  // namespace zv

namespace Drell::Minilogue {

/// F0 42 3n 00 01 2C, the given bytes, F7.
const zv::ToMidiFn<zv::Bytes>& sysexHeader();

namespace Voice {

inline constexpr int bodyCount = 448;
inline constexpr int programCount = 200;
/// F0 42 3n 00 01 2C 40, 512 packed bytes, F7.
inline constexpr int editBufferDumpCount = 520;
/// F0 42 3n 00 01 2C 4C L H, 512 packed bytes, F7.
inline constexpr int programDumpCount = 522;
inline constexpr int bankFileCount = programCount * programDumpCount;

// ---- Value lists and displays, shared by the table and the pages ----

const std::vector<std::string>& chordOptions();
const std::vector<std::string>& delayTimeOptions();
const std::vector<std::string>& arpTypeOptions();
/// "Off", then the times 0-127 at values 1-128.
const zv::OptionMap& portamentoOptions();
/// 1024 texts, "-100%" ... "100%", with a flat middle.
const zv::OptionMap& cutoffEgIntOptions();
/// 1024 texts in cents, "-4800" ... "4800", with a flat middle.
const zv::OptionMap& pitchEgIntOptions();
const zv::OptionMap& motionDestOptions();
/// The oscillators' pitch in cents, -1200 ... 1200, flat around the middle.
const zv::Iso<float, float>& pitchIso();
/// 0-72 as a percentage of the step, 73 and above "Tie".
const zv::Iso<float, std::string>& gateTimeIso();
/// Note names with 0 as "C-1".
const zv::Iso<float, std::string>& noteIso();
zv::ParmSpan gateTimeSpan();
zv::ParmSpan noteSpan();

/// The 533 parameters: 57 fixed, 16 step switches, 4 lanes of 16 steps, 4 motion slots.
const zv::Parms& parms();

// ---- Messages and data ----

/// F0 42 3n 00 01 2C, the command bytes, the body packed seven to eight, F7.
zv::ToMidiFn<zv::Bytes> dump(zv::Bytes command);
/// The numbered dump of a program number 0-199: command 4C, its low seven bits, its bit 7.
zv::ToMidiFn<zv::Bytes> programDump(int location);

/// A value from the body: ten-bit values from their byte and two low bits elsewhere, the tempo
/// from bytes 100 and 101, everything else the usual way.
std::optional<int> unpack(const zv::Bytes& body, const zv::Parm& parm);
void pack(zv::Bytes& body, const zv::Parm& parm, int value);

/// "Voice": read from the edit-buffer (520 bytes) or numbered (522) dump, written as the
/// edit-buffer dump.
const std::shared_ptr<const zv::SinglePatchTruss>& patchTruss();
/// 200 programs, each as its numbered dump (104,400 bytes).
const std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>& bankTruss();

// ---- Sending ----

/// One control change on the basic channel for a parameter with a controller number (ten-bit
/// values scaled to 0-127, others to the middle of their share of 128), else the edit-buffer
/// dump; 10 ms after either.
std::optional<std::pair<zv::ToMidiFn<zv::Bytes>, int>> paramMessage(const zv::SynthPath& path, const zv::Parm* parm, int value);
/// Within 100 ms; up to 7 values as control changes, else, and for a rename, the dump.
const zv::MidiTransform& midiTransform();
/// Each changed slot as its numbered dump, 10 ms after each.
const zv::MidiTransform& bankMidiTransform();

// ---- The program editor ----

/// The depth control's range in a voice mode (0-7; anything else counts as Mono).
zv::IntRange voiceModeDepthRange(int mode);
const zv::PatchController& mainController();
/// Step s's column of the note or velocity page: one knob per lane, then the step switch.
zv::PatchController stepColumn(int s, zv::SynthPathItem quantity);
/// Step s's column of the gate page, whose knobs end in "Tie".
zv::PatchController gateStepColumn(int s);
/// The 32 data values of a motion slot, two to a step.
const zv::PatchController& motionDataController();
/// One motion slot, chosen by the page's index.
const zv::PatchController& motionController();
/// The paged editor: Main, Note Seq, Velo Seq, Gate Seq and four motion pages.
const zv::PatchController& controller();

}  // namespace Voice

namespace Global {

inline constexpr int bodyCount = 96;
inline constexpr int dumpCount = 118;

const zv::Parms& parms();
/// F0 42 3n 00 01 2C 51, the 96 bytes packed, F7.
const zv::ToMidiFn<zv::Bytes>& dump();
/// "Global": one 118-byte dump.
const std::shared_ptr<const zv::SinglePatchTruss>& patchTruss();
/// Any change sends the whole dump, 10 ms after it, at most every 300 ms.
const zv::MidiTransform& midiTransform();
/// The page; its favourites list the bank's names from the parameter at [patch, name].
const zv::PatchController& controller();

}  // namespace Global

// ---- The module ----

/// The 200 numbered requests, each awaiting its 522-byte dump, 100 ms apart.
const zv::FetchTransform& bankFetch();
/// Global at [global], the program at [patch], the bank at [bank].
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
/// Global and Voice; Banks: Voice Bank.
const std::vector<zv::ModuleTrussSection>& sections();
/// "Minilogue", identifier "minilogue".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Drell::Minilogue
