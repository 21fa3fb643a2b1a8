#pragma once

// The Virus TI's global settings, the multi's own block and the embedded multi (the multi with
// the singles its parts play) with its bank. Every value without arguments is built once, on
// first use, and shared.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Access/VirusTI/VirusTI.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"

namespace Access::VirusTI {

// ---- Global settings ----
//
// The channel and the device id, kept by the program only: never fetched, never sent.

/// 16 "Omni", otherwise the id plus one.
const TextIso& deviceIdIso();
const zv::Parms& globalParms();
const std::shared_ptr<const zv::JSONPatchTruss>& globalTruss();
/// One panel "glob": "Global Channel" and "Device ID".
const zv::PatchController& globalController();

// ---- The multi block and the embedded multi ----
//
// A multi travels with the singles its parts play: the multi dump (11 bank slot) and one
// single dump per part (10 bank part). The builders take the part count and the trusses, so
// the Snow (4 parts, 64 slots, 3 outputs) makes its own from them.

using MultiRef = std::shared_ptr<const zv::MultiPatchTruss>;
using MultiBankRef = std::shared_ptr<const zv::SomeBankTruss<zv::MultiPatchTruss>>;

inline constexpr int multiFileCount = 267;
inline constexpr int multiParts = 16;
inline constexpr int multiSlots = 16;
/// The bank byte of multi slot 0's singles; slot s uses this plus s.
inline constexpr int multiSingleBankBase = 0x20;

const TextList& multiOutputs();
const TextList& snowMultiOutputs();
/// The clock and 16 part strips (channel, keys, transpose, detune, volumes, output, pan, switches).
zv::Parms multiParms(const TextList& outputs);
/// "Multi": the 256-byte block in one 267-byte dump to the edit buffer (11 00 00).
TrussRef multiTruss(const zv::Parms& parms);
const TrussRef& multiCommonTruss();

/// The multi dump then each part's single dump: to the edit buffer (11 00 00, 10 00 k) without
/// a location, else to multi slot s (11 32 s, 10 20+s k).
zv::ToMidiFn<zv::MultiBody> embeddedMultiToMidi(std::optional<int> location, int parts);
/// The multi dump to `common`, each single dump to the part its byte 8 names (the last dump of
/// each wins); what is missing keeps its truss's initial body. The trusses tell the dumps apart
/// by their sizes (the TI's multi block and single, or trusses of the same dumps, as the
/// Snow's); the bodies are the dumps' pages, bytes 9-264 of the multi's, 9-264 and 266-521 of
/// a single's, as those trusses' own readers take them.
zv::FromMidiFn<zv::MultiBody> embeddedMultiFromMidi(const TrussRef& common, const TrussRef& voice, int parts);
/// Messages sorted into slots by the multi's byte 8 or the single's bank byte 7, each slot parsed
/// as one embedded multi; empty slots hold the initial one.
zv::FromMidiFn<std::vector<zv::MultiBody>> embeddedMultiBankFromMidi(const MultiRef& embedded, const TrussRef& common,
                                                                     const TrussRef& voice, int slots, int parts);
/// The multi request (31 bank 00) then each part's single request (30 bank k).
std::vector<zv::RxMidi::FetchCommand> embeddedMultiRequests(const zv::AnySynthEditor* editor, int bank, int parts);
/// Multi parameters as 72 part number value, single parameters on their page as 70/71/6E/6F
/// part index value; 10 ms after each.
zv::MidiTransformFn<zv::MultiPatchTruss>::Params embeddedMultiParamMessages(const TrussRef& common, const TrussRef& voice);
/// The ten name characters of the multi (72 00 04+i) or of a part's single (71 k 70+i), from the
/// name as it is stored.
zv::MidiTransformFn<zv::MultiPatchTruss>::Name embeddedMultiNameMessages();
/// "Embedded Multi": `common` and `part/k` over the given trusses.
MultiRef embeddedMultiTrussFor(const TrussRef& common, const TrussRef& voice, int parts, const std::string& initFile);
const MultiRef& embeddedMultiTruss();
const MultiBankRef& embeddedMultiBankTruss();
const zv::MidiTransform& embeddedMultiTransform();
const zv::MidiTransform& embeddedMultiBankTransform();
/// The same for other counts of parts and slots: the Snow's 4 parts and 64 slots.
MultiBankRef embeddedMultiBankTrussFor(const MultiRef& embedded, const TrussRef& common, const TrussRef& voice, int slots, int parts,
                                       const std::string& initFile);
zv::MidiTransform embeddedMultiTransformFor(const TrussRef& common, const TrussRef& voice, int parts);
zv::MidiTransform embeddedMultiBankTransformFor(int parts);

// ---- The multi page ----

/// One part's strip, by index, under part/n: on, channel, keys, tuning, levels, output, switches.
const zv::PatchController& multiPartStrip();
/// The voice editor with the single's name and a "Patch" menu (copy, paste, load and save).
const zv::PatchController& multiVoiceHost();
/// One part's single, by index, under part/n.
const zv::PatchController& multiPartPage();
/// Eight strips under common: page 0 parts 1-8, page 1 parts 9-16.
const zv::PatchController& multiOverviewPage();
/// "1–8", "9–16" and "1" ... "16", the clock beside them.
const zv::PatchController& multiController();

// ---- The module ----

/// "Virus TI": 8 paths (global, patch, multi, multi/bank, bank/0-3); the global never fetched.
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
const std::vector<zv::ModuleTrussSection>& sections();
/// access.virusti, "Virus TI".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Access::VirusTI

// ---- The Virus TI Snow ----

namespace Access::VirusTISnow {

/// The channel and the device id, with an initial file of its own.
const std::shared_ptr<const zv::JSONPatchTruss>& globalTruss();
/// The multi block with the outputs "Out1 L", "Out1 L+R", "Out1 R".
const VirusTI::TrussRef& commonTruss();
/// A part's single: the voice, its own truss; the part's output is the multi block's.
const VirusTI::TrussRef& partTruss();
/// The multi with its 4 part singles.
const VirusTI::MultiRef& embeddedMultiTruss();
/// 64 such multis.
const VirusTI::MultiBankRef& multiBankTruss();
/// The clock and the four part strips.
const zv::PatchController& commonPage();
/// "Common", "1" ... "4".
const zv::PatchController& multiController();
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
/// access.virustisnow, "Virus TI Snow".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Access::VirusTISnow
