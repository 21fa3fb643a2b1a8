#pragma once

// The MS2000 family (MS2000, MS2000R, MS2000B, MS2000BR): one program format, the microDrell's
// 254-byte body and its messages, placed by a parameter list of its own in which every entry has
// the number its parameter-change message sends. Every value is built once, on first use, and
// shared; any thread may read it.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace zv {
class BasicEditorTruss;
class BasicModuleTruss;
struct MidiTransform;
struct ModuleTrussSection;
struct PatchController;
struct PatchControllerAttrChange;
struct PatchControllerBuilderRow;
struct PatchControllerPanelItem;
struct PatchControllerState;
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
}  // namespace zv

namespace Drell::MS2K {

/// A MIDI channel: -1 "Global", 0-15 shown 1-16.
const zv::ParmSpan& channelSpan();
/// "Last", "Low", "High".
const zv::ParmSpan& prioritySpan();
/// The eight sources of a virtual patch and of the vocoder filter's modulation.
const zv::ParmSpan& patchSourceSpan();

/// The list value the timbre and vocoder tables leave to a shared span, found by the path
/// inside the block (before `tone/t` or `vocoder` is put in front); none for the others.
const zv::ParmSpan* blockSharedSpan(const zv::SynthPath& path);

namespace Voice {

/// The 27 parameters of bytes 16-36: voice mode, scale, split point, effects, arpeggiator, EQ.
const zv::Parms& commonParms();
/// Both timbres, 125 parameters each: tone/0 at bytes 38-145 (numbers 64-189), tone/1 at
/// bytes 146-253 (208-333).
const zv::Parms& timbreParms();
/// The vocoder over bytes 38-115 (numbers 352-463): 52 parameters and 16 bands of level and pan.
const zv::Parms& vocoderParms();
/// Common, both timbres, vocoder: 361 parameters.
const zv::Parms& parms();

/// Single or Dual, every timbre value at random, both timbres on the global channel at full
/// level and centred; the name, the rest of the common block and the vocoder unchanged.
zv::SynthPathInts randomizer();
/// "Voice": the microDrell's 297-byte dump, read and built by the same functions.
const std::shared_ptr<const zv::SinglePatchTruss>& patchTruss();
/// 128 programs in the microDrell's bank message.
const std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>& bankTruss();

/// F0 42 3n 58 41, p in two 7-bit bytes, v in two (14-bit two's complement), F7.
zv::ToMidiFn<zv::Bytes> paramMessage(int p, int v);
/// The message of one changed parameter, bipolar values sent around 0, and its pause; the whole
/// program for a path with no parameter number.
std::optional<std::pair<zv::ToMidiFn<zv::Bytes>, int>> paramChange(const zv::SynthPath& path, const zv::Parm* parm, int value);
/// Name character i (body byte i) as a parameter change of number i.
zv::ToMidiFn<zv::Bytes> nameCharMessage(int i);
/// One message per changed parameter, the dump for eight or more, twelve after a rename;
/// at most every 100 ms.
const zv::MidiTransform& midiTransform();

}  // namespace Voice

// ---- The program editor ----

/// Assign, MIDI channel, priority, trigger and detune: the assign row of the timbre and vocoder
/// pages.
std::vector<zv::PatchControllerPanelItem> assignRow();
/// Virtual patch n's source, amount and destination without labels, a row of height 1.
zv::PatchControllerBuilderRow modRow(int n);
/// The slider of motion step n at step/n, laid out as "step<n>".
std::pair<zv::PatchControllerPanelItem, std::string> stepSlider(int n);
/// The "Sequence" switch's value as the motion page's index (0 without one).
std::vector<zv::PatchControllerAttrChange> seqIndexChange(const zv::PatchControllerState& state, const zv::SynthPathMap<int>& controls);
/// One motion track under seq/<index>: its knob, motion type and 16 steps.
const zv::PatchController& seqController();
/// Every timbre parameter relative to its timbre: what the "MS2KTimbre" menu copies.
const std::vector<zv::SynthPath>& timbreMenuPaths();
/// One timbre under tone/<index>.
const zv::PatchController& timbreController();
/// The vocoder block under vocoder.
const zv::PatchController& vocoderController();
/// The paged area: the timbre page, then the vocoder page.
const zv::PatchController& modePages();
/// The program editor.
const zv::PatchController& voiceController();

// ---- The modules ----

/// Slot 0-127: "A01" ... "A16", "B01" ... "H16".
std::string userSlotName(int location);
/// The editor of a module of this name: the channel settings, program and bank.
std::shared_ptr<const zv::BasicEditorTruss> editorTruss(const std::string& name);
/// "Global" (MIDI channel) and "Voice"; "Banks": "Voice Bank". Shared by the four models.
const std::vector<zv::ModuleTrussSection>& sections();
/// A module of the family; `blue` gives the B models' colours.
std::shared_ptr<const zv::BasicModuleTruss> ms2kModuleTruss(const std::string& name, const std::string& id, bool blue);
/// "MS2000", identifier "ms2k".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Drell::MS2K

namespace Drell::MS2KR {
/// "MS2000R", identifier "ms2kr".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}  // namespace Drell::MS2KR

namespace Drell::MS2KB {
/// "MS2000B", identifier "ms2kb".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}  // namespace Drell::MS2KB

namespace Drell::MS2KBR {
/// "MS2000BR", identifier "ms2kbr".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}  // namespace Drell::MS2KBR
