#pragma once

// The editors of the seven JV/XP models: one address map each (global, performance, patch,
// rhythm set, three banks and the patches of fifteen performance parts), the channel each
// path plays on, the values the performance hands to the part pages, and slot names.

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "Velkor/JV1080/JV1080.h"
#include "ZVAPI/AddressMap/AnyVelkorSysexTrussWerk.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"

namespace zv {
class EditorTruss;
}  // namespace zv

namespace Velkor::JV1080 {

using EditorTrussRef = std::shared_ptr<const zv::EditorTruss>;
using EditorMapEntry = zv::VelkorAddressMapEntry<std::shared_ptr<const zv::AnyVelkorSysexTrussWerk>>;

/// Part k of the fifteen that play patches (k = 0-14): performance part k below 9, k + 1 from
/// there, since the tenth part is the rhythm set. Its patch lies at 02 0n 00 00.
EditorMapEntry jv1080PartEntry(int k, const MultiWerkRef& voiceWerk);
/// The performance's effect source, handed to the page of part k (numbered as above).
std::pair<zv::SynthPath, zv::ParamOutTransform> jv1080PartFxSourceOut(int k);
/// [common, fx, src] of a performance change, carried as the parameter number of a `Parm` at
/// that path; nothing when the change does not give it.
zv::SynthPathMap<zv::Parm> jv1080FxSourceParms(const zv::PatchChange& change, const std::shared_ptr<zv::AnySysexPatch>& patch);
/// Adds the channel rule of performance part n (0-15): its patch (part 10: the rhythm set)
/// plays on the part's own receive channel.
void jv1080PartChannel(zv::SynthPathMap<zv::MidiChannelTransform>& channels, int n);

/// "US:" and the slot number, zero-padded to `digits`.
std::string jv1080UserSlotName(int index, int digits);
std::string jv1080PatchSlotName(int index);   // US:001 ... US:128
std::string jv1080PerfSlotName(int index);    // US:01 ... US:32
std::string jv1080RhythmSlotName(int index);  // US:1, US:2

const EditorTrussRef& xp80EditorTruss();
const EditorTrussRef& xp60EditorTruss();
const EditorTrussRef& xp50EditorTruss();
/// The XP-30 and JV-1010 always send and request with device byte 10 (hex), whatever the
/// settings at [deviceId] hold.
const EditorTrussRef& xp30EditorTruss();
const EditorTrussRef& jv1010EditorTruss();
const EditorTrussRef& jv2080EditorTruss();
const EditorTrussRef& jv1080EditorTruss();

}  // namespace Velkor::JV1080
