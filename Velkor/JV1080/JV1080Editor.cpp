// The editors of the seven JV/XP models. They share the whole address map and differ only in
// the werks at its places and in whether the device id can be chosen, so one builder makes all
// seven from a row of a table.

#include "Velkor/JV1080/JV1080Editor.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/AddressMap/VelkorEditorTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"

namespace Velkor::JV1080 {
namespace {

using namespace zv;
using namespace zv::sp;

// Builds one complete editor per synth model from a row of this struct, with helpers for part
// entries, channels and slot names. editorTruss() collects an address map, has editorWerk() turn
// it into a werk, then hands that werk's map, fetch transforms and MIDI outs to a BasicEditorTruss
// and adds bank names, channel rules and slot names. The accessors at the end each keep one result
// in a function-local static, so a model is built on first request and shared afterwards. The
// reference members are read only during the editorTruss() call that receives the row.
struct ModelWerks {
  const char* displayId;
  std::optional<EditorValueTransform> deviceId;
  const SingleWerkRef& global;
  const MultiWerkRef& perf;
  const MultiWerkRef& voice;
  const MultiBankWerkRef& voiceBank;
  const MultiBankWerkRef& perfBank;
};

/// The tenth performance part is the rhythm set, so the fifteen patch parts skip index 9.
int partIndex(int k) { return k < 9 ? k : k + 1; }

// The result is handed out as a pointer to const, so everything has to be filled in before the
// return; holders of an EditorTrussRef can only read it.
EditorTrussRef editorTruss(const ModelWerks& m) {
  std::vector<EditorMapEntry> map{
      {{global}, m.global->start(), m.global},
      {{perf}, m.perf->start(), m.perf},
      {{patch}, m.voice->start(), m.voice},
      {{rhythm}, jv1080RhythmWerk()->start(), jv1080RhythmWerk()},
      {{bank, patch, i(0)}, m.voiceBank->start(), m.voiceBank},
      {{bank, perf, i(0)}, m.perfBank->start(), m.perfBank},
      {{bank, rhythm, i(0)}, jv1080RhythmBankWerk()->start(), jv1080RhythmBankWerk()},
  };
  // Fifteen part entries follow the seven fixed ones, 22 in all. They have to be in place before
  // the map is moved into editorWerk() below.
  for (int k = 0; k < 15; ++k) map.push_back(jv1080PartEntry(k, m.voice));
  const VelkorEditorTrussWerk werk = jv1080SysexWerk().editorWerk(m.displayId, m.deviceId, std::move(map));

  TrussList trusses{{{deviceId}, VelkorDeviceIdSettingsTruss()}};
  for (auto& entry : werk.sysexMap()) trusses.push_back(std::move(entry));
  auto t = std::make_shared<BasicEditorTruss>(werk.displayId(), trusses);

  t->fetchTransforms() = werk.defaultFetchTransforms();
  // The assignment replaces the whole list, so the part entries are appended after it. Both
  // entries here have the key {perf}: one brings the patch names, the other the rhythm names.
  t->extraParamOuts() = {{{perf}, ParamOutTransform::bankNames({bank, patch, i(0)}, {patch, name})},
                         {{perf}, ParamOutTransform::bankNames({bank, rhythm, i(0)}, {rhythm, name})}};
  for (int k = 0; k < 15; ++k) t->extraParamOuts().push_back(jv1080PartFxSourceOut(k));
  t->midiOuts() = werk.midiOuts();

  SynthPathMap<MidiChannelTransform> channels{
      {{patch}, MidiChannelTransform::patch({global}, {patch, channel})},
      {{perf}, MidiChannelTransform::perf()},
  };
  // Sixteen rounds, not fifteen: index 9 adds the {rhythm} rule, which has no counterpart in the
  // part loops above.
  for (int n = 0; n < 16; ++n) jv1080PartChannel(channels, n);
  t->midiChannels() = std::move(channels);

  t->slotTransforms() = {
      {{bank, patch, i(0)}, MemSlot::Transform::user(&jv1080PatchSlotName)},
      {{bank, perf, i(0)}, MemSlot::Transform::user(&jv1080PerfSlotName)},
      {{bank, rhythm, i(0)}, MemSlot::Transform::user(&jv1080RhythmSlotName)},
  };
  return t;
}

// The XP-30 and JV-1010 listen on device byte 10 only, so the setting has no say there.
EditorValueTransform fixedDevice() { return EditorValueTransform::constant(16); }

}  // namespace

// For k = 9 the index n is 10, giving the address 02 0A 00 00. Path and address both come from n,
// so they stay in step.
EditorMapEntry jv1080PartEntry(int k, const MultiWerkRef& voiceWerk) {
  const int n = partIndex(k);
  return {{part, i(n)}, VelkorAddress(Bytes{0x02, static_cast<std::uint8_t>(n), 0x00, 0x00}), voiceWerk};
}

std::pair<SynthPath, ParamOutTransform> jv1080PartFxSourceOut(int k) {
  return {{part, i(partIndex(k))}, ParamOutTransform::patchOut({perf}, &jv1080FxSourceParms)};
}

SynthPathMap<Parm> jv1080FxSourceParms(const PatchChange& change, const std::shared_ptr<AnySysexPatch>&) {
  const SynthPath path{common, fx, src};
  const auto source = change.value(path);
  // Tests for presence, not for the number, so a source of 0 is still handed on.
  if (!source) return {};
  return {{path, Parm::makeNumbered(std::nullopt, path, *source, std::nullopt, {}, std::nullopt, ParmSpan::rng())}};
}

// For n = 9 only the key becomes {rhythm}; the channel is still read from part 9 of the
// performance.
void jv1080PartChannel(SynthPathMap<MidiChannelTransform>& channels, int n) {
  const SynthPath key = n == 9 ? SynthPath{rhythm} : SynthPath{part, i(n)};
  channels.insert_or_assign(key, MidiChannelTransform::patch({perf}, {part, i(n), channel}));
}

std::string jv1080UserSlotName(int index, int digits) {
  std::string number = std::to_string(index + 1);
  // Padding only widens: index 4 with 3 digits gives US:005, while index 99 with 2 digits gives
  // US:100. The subtraction runs only when digits is the larger number, so it cannot wrap.
  if (static_cast<int>(number.size()) < digits) number.insert(0, static_cast<std::size_t>(digits) - number.size(), '0');
  return "US:" + number;
}

std::string jv1080PatchSlotName(int index) { return jv1080UserSlotName(index, 3); }
std::string jv1080PerfSlotName(int index) { return jv1080UserSlotName(index, 2); }
std::string jv1080RhythmSlotName(int index) { return jv1080UserSlotName(index, 1); }

const EditorTrussRef& xp80EditorTruss() {
  static const EditorTrussRef truss = editorTruss(
      {"XP-80", std::nullopt, xp80GlobalWerk(), xpPerfWerk(), xp80VoiceWerk(), xp80VoiceBankWerk(), xpPerfBankWerk()});
  return truss;
}

// Same row as the XP-80 except for the name; the XP-50 below also swaps the global werk.
const EditorTrussRef& xp60EditorTruss() {
  static const EditorTrussRef truss = editorTruss(
      {"XP-60", std::nullopt, xp80GlobalWerk(), xpPerfWerk(), xp80VoiceWerk(), xp80VoiceBankWerk(), xpPerfBankWerk()});
  return truss;
}

const EditorTrussRef& xp50EditorTruss() {
  static const EditorTrussRef truss = editorTruss(
      {"XP-50", std::nullopt, xp50GlobalWerk(), xpPerfWerk(), xp80VoiceWerk(), xp80VoiceBankWerk(), xpPerfBankWerk()});
  return truss;
}

// Joins the XP performance werks to the JV-2080 voice werks. The JV-1010 row differs from this one
// in its name alone.
const EditorTrussRef& xp30EditorTruss() {
  static const EditorTrussRef truss = editorTruss(
      {"XP-30", fixedDevice(), jv1010GlobalWerk(), xpPerfWerk(), jv2080VoiceWerk(), jv2080VoiceBankWerk(), xpPerfBankWerk()});
  return truss;
}

const EditorTrussRef& jv1010EditorTruss() {
  static const EditorTrussRef truss = editorTruss(
      {"JV-1010", fixedDevice(), jv1010GlobalWerk(), xpPerfWerk(), jv2080VoiceWerk(), jv2080VoiceBankWerk(), xpPerfBankWerk()});
  return truss;
}

const EditorTrussRef& jv2080EditorTruss() {
  static const EditorTrussRef truss = editorTruss({"JV-2080", std::nullopt, jv2080GlobalWerk(), jv2080PerfWerk(), jv2080VoiceWerk(),
                                                   jv2080VoiceBankWerk(), jv2080PerfBankWerk()});
  return truss;
}

const EditorTrussRef& jv1080EditorTruss() {
  static const EditorTrussRef truss = editorTruss({"JV-1080", std::nullopt, jv1080GlobalWerk(), jv1080PerfWerk(), jv1080VoiceWerk(),
                                                   jv1080VoiceBankWerk(), jv1080PerfBankWerk()});
  return truss;
}

}  // namespace Velkor::JV1080
