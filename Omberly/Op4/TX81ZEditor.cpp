// The TX81Z's editor: where each kind of data lives, how it is fetched and sent, and the
// backup of its four banks. The other four-operator models start from the same pieces.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Omberly/OmberlySysex.h"
#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Werk.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Omberly::TX81Z {

using namespace zv;
using namespace zv::sp;
using SingleFn = Op4::SingleFn;

namespace {

// First argument of MidiTransform::single for both tuning tables; the performance bank passes
// perfBankThrottle in the same place.
constexpr int microThrottle = 100;
// The number of changed values in one edit from which the whole tuning table is sent in place of
// messages per key.
constexpr int microCoalesce = 10;
constexpr int perfBankThrottle = 30;
constexpr int bankPause = 100;

// Every backup part is one message whose length no other part shares.
constexpr int octaveTableLength = 42;
constexpr int fullTableLength = 274;
constexpr int perfBankLength = 2450;
constexpr int voiceBankLength = 4104;

}  // namespace

// The lengths in backupPath are fixed, so both banks passed in must produce messages of exactly
// those lengths, 4104 for the voices and 2450 for the performances, or their parts are not
// recognised. The paths in the map and the paths backupPath returns are the same four and have to
// change together.
std::shared_ptr<const BackupTruss> makeBackup(const std::string& name, const Op4::MultiBankRef& voiceBank,
                                              const Op4::SingleBankRef& perfBank) {
  auto truss = std::make_shared<BackupTruss>(name,
                                             BackupTruss::AnyTrussMap{
                                                 {{micro, octave}, Op4::Micro::octaveWerk().patchWerk.truss},
                                                 {{micro, key}, Op4::Micro::fullWerk().patchWerk.truss},
                                                 {{bank}, voiceBank},
                                                 {{bank, perf}, perfBank},
                                             },
                                             backupPath);
  // The right side reads the validity check set by the constructor before the assignment replaces
  // it, so the new check is built from the old one. This has to happen while the truss is still
  // mutable, as the function returns it as const.
  truss->core.valid = BackupTruss::validByParts(truss->core.valid, truss->trussMap(), backupPath);
  return truss;
}

EditorWerk::EditorWerk(Op4::MultiTrussRef voice, Op4::MultiBankRef voiceBank)
    : voiceTruss(std::move(voice)), voiceBankTruss(std::move(voiceBank)) {
  // Built from the members, because the arguments were moved from in the initialiser list.
  coreSysexMap = {{{global}, ChannelSettingsTruss()}, {{patch}, voiceTruss}, {{bank}, voiceBankTruss}};
}

const EditorWerk& editorWerk() {
  static const EditorWerk werk(Voice::patchTruss(), Voice::bankTruss());
  return werk;
}

// The length alone decides and the content is not looked at: 4104 bytes give [bank], 4103 give
// nothing. A new backup part therefore needs a length of its own.
std::optional<SynthPath> backupPath(const Bytes& message) {
  switch (message.size()) {
    case octaveTableLength: return SynthPath{micro, octave};
    case fullTableLength: return SynthPath{micro, key};
    case perfBankLength: return SynthPath{bank, perf};
    case voiceBankLength: return SynthPath{bank};
    default: return std::nullopt;
  }
}

// The lambda holds copies of the parameter function and of the whole-table transform, so it does
// not depend on the werk reference after this call returns.
MidiTransform microTransform(const Op4::Micro::Werk& werk) {
  // Each key's message carries its note and its fine together: a change of both (the pages
  // store both for one turn of a knob) is one message for the key, not one per value.
  SingleFn::Params perKey{[param = werk.paramMsg(), whole = werk.patchWerk.patchTransform](const AnySynthEditor& editor, const Bytes& body,
                                                                                           const SynthPathInts& values) -> TimedMessages {
    // Nine changed values still go out key by key; ten, for instance the note and fine of five
    // keys, go out as one whole table.
    if (static_cast<int>(values.count()) >= microCoalesce) return whole.fn(editor, body);
    std::vector<std::pair<MidiMessage, int>> out;
    std::set<std::int64_t> keys;
    for (const auto& [path, value] : values) {
      // The index at the front of the path is the key. With changes at [3, note] and [3, fine],
      // the first inserts 3 and is sent, and the second finds 3 present and is skipped; nothing is
      // lost, since the message is built from the full body. A path without a leading index is not
      // filtered.
      if (!path.empty() && path.front().isIndex() && !keys.insert(path.front().index()).second) continue;
      if (const auto messages = param.fn(editor, body, path, nullptr, value)) out.insert(out.end(), messages->begin(), messages->end());
    }
    return out;
  }};
  return MidiTransform::single(microThrottle, SingleFn::multiPatch(std::move(perKey), werk.patchWerk.patchTransform));
}

void setSharedValues(BasicEditorTruss& t) {
  t.extraParamOuts() = Op4::extraParamOuts();
  // Has to precede the loop below, which reads these values back from the truss.
  t.extraValues() = Op4::extraValues();
  // A switch turned is an edit of the voice, undone with it.
  for (const auto& [path, values] : t.extraValues()) {
    // Only the parameter is recorded, not its value. The lists are appended to, so a second call
    // on the same truss would enter each parameter twice.
    for (const auto& [param, value] : values) t.undoableExtraValues()[path].push_back(param);
  }
  t.commandEffects() = Op4::commandEffects();
  t.midiChannels() = Op4::midiChannels();
}

const std::shared_ptr<const BackupTruss>& backupTruss() {
  static const auto truss = makeBackup("TX81Z", Voice::bankTruss(), perfBankTruss());
  return truss;
}

const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  static const std::shared_ptr<const BasicEditorTruss> truss = [] {
    // A copy, so the entries added below do not reach the shared werk.
    TrussList map = editorWerk().coreSysexMap;
    // Inside this loop micro is the truss of the entry and hides the path word of the same name.
    for (const auto& [path, micro] : Op4::microTrussMap()) map.emplace_back(path, micro);
    map.emplace_back(SynthPath{perf}, perfWerk().truss);
    map.emplace_back(SynthPath{bank, perf}, perfBankTruss());
    map.emplace_back(SynthPath{backup}, backupTruss());
    auto t = std::make_shared<BasicEditorTruss>("TX81Z", map);

    // Fetches and sends cover the same six paths; [global] and [backup] appear in the truss list
    // but have neither.
    t->fetchTransforms() = {
        {{patch}, Op4::fetchTransform("8976AE")},
        {{perf}, Op4::fetchTransform("8976PE")},
        {{micro, octave}, Op4::fetchTransform("MCRTE0")},
        {{micro, key}, Op4::fetchTransform("MCRTE1")},
        {{bank}, FetchTransform::truss(Op4::channelValue(), [](int channel) { return fetchRequestBytes(channel, {0x04}); })},
        {{bank, perf}, Op4::fetchTransform("8976PM")},
    };

    const auto& perfBank = *perfBankTruss();
    t->midiOuts() = {
        {{patch}, Op4::voiceTransform(Voice::werks())},
        {{perf}, perfMidiTransform()},
        {{micro, octave}, microTransform(Op4::Micro::octaveWerk())},
        {{micro, key}, microTransform(Op4::Micro::fullWerk())},
        {{bank}, Voice::bankTransform()},
        {{bank, perf},
         MidiTransform::single(perfBankThrottle,
                               SingleFn::wholeBank(SingleFn::WholeBank::bank(
                                   Op4::compactBankToMidi(perfWerk(), perfBank.patchCount(), {0x7E, 0x13, 0x0A}, "LM  8976PM"),
                                   bankPause)))},
    };
    setSharedValues(*t);
    return t;
  }();
  return truss;
}

}  // namespace Omberly::TX81Z
