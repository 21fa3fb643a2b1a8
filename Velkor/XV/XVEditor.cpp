// The editors of the four XV models. One builder makes all four from a model's werks: they
// share the address space and differ in where the global block lies, in their part count and
// in the werks at each place.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/JD990/JD990.h"
#include "Velkor/JV1080/JV1080Editor.h"
#include "Velkor/XV/XVFullPerf.h"
#include "Velkor/XV/XVGlobal.h"
#include "Velkor/XV/XVModels.h"
#include "Velkor/XV/XVModule.h"
#include "Velkor/XV/XVRhythm.h"
#include "ZVAPI/AddressMap/VelkorEditorTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"

namespace Velkor::XV {

using namespace zv;
using namespace zv::sp;

// Builds an editor from a model's werks: an address map yields the trusses, transfers and backup,
// and rules for channels, parts and slot names are then laid over them. The order matters, since
// the map must be complete before the editor werk is made from it, and the defaults must be in
// place before the multi-effect is taken out of them. A part's path depends on its bank select, so
// the same part leads to a voice or to a rhythm set. Each model's accessor at the end runs the
// builder once and keeps the result.
SynthPath xvPartPatchPath(int msb, int n) {
  return {part, xvRhythmBankSelect(msb) ? rhythm : patch, i(n)};
}

std::string xvUserSlotName(int slot) { return JV1080::jv1080UserSlotName(slot, 3); }

// Several neighbouring arguments have the same type, voice and rhythm werks as well as the three
// banks, so the compiler will not notice two of them swapped. The werk refs are dereferenced
// without a check and must not be null.
EditorTrussRef editorTruss(const std::string& displayId, const AnyWerkRef& globalWerk, const MultiWerkRef& perfWerk, int partCount,
                           const MultiWerkRef& voiceWerk, const MultiWerkRef& rhythmWerk, const AnyWerkRef& voiceBank,
                           const AnyWerkRef& perfBank, const AnyWerkRef& rhythmBank, const AnyWerkRef& fxWerk) {
  const SynthPath fxPath{fx};
  VelkorEditorAddressMap map{
      {{global}, globalWerk->start(), globalWerk},
      {{perf}, perfWerk->start(), perfWerk},
      {{patch}, voiceWerk->start(), voiceWerk},
      {{rhythm}, rhythmWerk->start(), rhythmWerk},
      {{bank, patch, i(0)}, voiceBank->start(), voiceBank},
      {{bank, perf, i(0)}, perfBank->start(), perfBank},
      {{bank, rhythm, i(0)}, rhythmBank->start(), rhythmBank},
      {fxPath, fxWerk->start(), fxWerk},
  };
  // Each part adds its own voice and rhythm entries, so the map grows with partCount. This has to
  // come before the map is moved into the editor werk.
  for (int n = 0; n < partCount; ++n) {
    for (auto& entry : xvFullPerfPartEntries(n, voiceWerk, rhythmWerk)) map.push_back(std::move(entry));
  }
  const VelkorEditorTrussWerk werk = sysexWerk().editorWerk(displayId, std::nullopt, std::move(map));

  // Uses the same start and part count as the address map above, so that the full performance and
  // the single entries agree on where things lie.
  const FullPerfWerks fullPerf{.count = partCount, .perf = perfWerk, .voice = voiceWerk, .rhythm = rhythmWerk, .base = perfWerk->start()};
  TrussList trusses{{{deviceId}, VelkorDeviceIdSettingsTruss()}};
  for (auto& entry : werk.sysexMap()) trusses.push_back(std::move(entry));
  trusses.emplace_back(SynthPath{extra, perf}, xvFullPerfTruss(fullPerf));
  // The backup takes the global block and the three user banks. The single performance, voice and
  // rhythm entries are left out, as is the multi-effect.
  trusses.emplace_back(SynthPath{backup}, werk.backupTruss(sysexWerk(), VelkorAddress(0),
                                                           {{global}, {bank, patch, i(0)}, {bank, perf, i(0)}, {bank, rhythm, i(0)}}));
  auto t = std::make_shared<BasicEditorTruss>(werk.displayId(), trusses);

  // The multi-effect's start is its place inside a voice, not an address of the instrument's
  // own: there lies the system EQ on some models, which a fetch would read and a send would
  // overwrite. Its files are kept at `fx`, but it is never fetched or sent on its own.
  t->fetchTransforms() = werk.defaultFetchTransforms();
  // Must follow the assignment above, which would otherwise put the entry back.
  t->fetchTransforms().erase(fxPath);
  // Both entries hang on the performance: one brings in the names of the user voice bank, the
  // other those of the user rhythm bank, each under its own path.
  t->extraParamOuts() = {{{perf}, ParamOutTransform::bankNames({bank, patch, i(0)}, {patch, name})},
                         {{perf}, ParamOutTransform::bankNames({bank, rhythm, i(0)}, {rhythm, name})}};
  for (auto& [path, out] : werk.midiOuts()) {
    if (path != fxPath) t->midiOuts().emplace_back(path, std::move(out));
  }

  // Voice and rhythm read the same global parameter, so changing that channel moves both.
  SynthPathMap<MidiChannelTransform> channels{
      {{patch}, MidiChannelTransform::patch({global}, {common, patch, channel})},
      {{rhythm}, MidiChannelTransform::patch({global}, {common, patch, channel})},
      {{perf}, MidiChannelTransform::perf()},
  };
  // insert_or_assign lets a part's rule replace one already held at the same path.
  for (int n = 0; n < partCount; ++n) {
    auto [path, rule] = velkorPartChannelEntry(n);
    channels.insert_or_assign(std::move(path), std::move(rule));
  }
  t->midiChannels() = std::move(channels);

  for (int n = 0; n < partCount; ++n) {
    // n is captured by value because the function is kept and called after the loop has ended. For
    // part 3, the path {part, 3} becomes {part, rhythm, 3} when the bank select's high byte names
    // a rhythm bank, and {part, patch, 3} otherwise.
    t->pathTransforms().emplace(SynthPath{part, i(n)},
                                EditorPathTransform::make({perf}, {part, i(n), bank, hi}, [n](int msb) { return xvPartPatchPath(msb, n); }));
  }
  for (const SynthPath& path : {SynthPath{bank, patch, i(0)}, SynthPath{bank, perf, i(0)}, SynthPath{bank, rhythm, i(0)}}) {
    t->slotTransforms().insert_or_assign(path, MemSlot::Transform::user(&xvUserSlotName));
  }
  return t;
}

}  // namespace Velkor::XV

namespace Velkor::XV2020 {

const XV::MultiBankWerkRef& rhythmBankWerk() {
  static const XV::MultiBankWerkRef werk = XV::xvRhythmBankWerk(*rhythmWerk());
  return werk;
}

const XV::EditorTrussRef& editorTruss() {
  // The calls without a prefix pick this namespace's werks, while XV::editorTruss needs its prefix
  // to reach the shared builder and not this function.
  static const XV::EditorTrussRef truss = XV::editorTruss("XV-2020", globalWerk(), perfWerk(), 16, voiceWerk(), rhythmWerk(), voiceBankWerk(),
                                                          perfBankWerk(), rhythmBankWerk(), fxWerk());
  return truss;
}

}  // namespace Velkor::XV2020

namespace Velkor::XV3080 {

const XV::MultiBankWerkRef& rhythmBankWerk() {
  static const XV::MultiBankWerkRef werk = XV::xvRhythmBankWerk(*rhythmWerk());
  return werk;
}

const XV::EditorTrussRef& editorTruss() {
  static const XV::EditorTrussRef truss = XV::editorTruss("XV-3080", globalWerk(), perfWerk(), 16, voiceWerk(), rhythmWerk(), voiceBankWerk(),
                                                          perfBankWerk(), rhythmBankWerk(), fxWerk());
  return truss;
}

}  // namespace Velkor::XV3080

namespace Velkor::XV5050 {

const XV::MultiBankWerkRef& rhythmBankWerk() {
  static const XV::MultiBankWerkRef werk = XV::xvRhythmBankWerk(*rhythmWerk());
  return werk;
}

const XV::EditorTrussRef& editorTruss() {
  // The 16 must match the part count that perfWerk was built with.
  static const XV::EditorTrussRef truss = XV::editorTruss("XV-5050", globalWerk(), perfWerk(), 16, voiceWerk(), rhythmWerk(), voiceBankWerk(),
                                                          perfBankWerk(), rhythmBankWerk(), fxWerk());
  return truss;
}

}  // namespace Velkor::XV5050

namespace Velkor::XV5080 {

// These two forward to XV, where this model's werks live, so that callers find them under the same
// names as in the other models.
const XV::MultiWerkRef& rhythmWerk() { return XV::xv5080RhythmWerk(); }
const XV::MultiBankWerkRef& rhythmBankWerk() { return XV::xv5080RhythmBankWerk(); }

const XV::EditorTrussRef& editorTruss() {
  // With 32 parts, the loops over parts in the builder run from 0 to 31.
  static const XV::EditorTrussRef truss =
      XV::editorTruss("XV-5080", XV::xv5080GlobalWerk(), XV::xv5080PerfWerk(), 32, XV::xv5080VoiceWerk(), rhythmWerk(),
                      XV::xv5080VoiceBankWerk(), XV::xv5080PerfBankWerk(), rhythmBankWerk(), XV::xv5080FXWerk());
  return truss;
}

}  // namespace Velkor::XV5080
