// The DX11's editor: the TX81Z's layout over the DX11's three-part voice, its performances
// and its backup.

#include <memory>

#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Werk.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Omberly::DX11 {

using namespace zv;
using namespace zv::sp;
using SingleFn = Op4::SingleFn;

namespace {

constexpr int perfBankThrottle = 30;
constexpr int bankPause = 100;

}  // namespace

// Built on the first call and kept for the rest of the program, so it does not depend on the order
// in which source files are initialised.
const TX81Z::EditorWerk& editorWerk() {
  static const TX81Z::EditorWerk werk(voiceTruss(), voiceBankTruss());
  return werk;
}

const std::shared_ptr<const BackupTruss>& backupTruss() {
  static const auto truss = TX81Z::makeBackup("DX11", voiceBankTruss(), perfBankTruss());
  return truss;
}

const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  static const std::shared_ptr<const BasicEditorTruss> truss = [] {
    // A copy, because the entries added below belong to this editor's map and the shared werk must
    // keep its own.
    TrussList map = editorWerk().coreSysexMap;
    for (const auto& [path, micro] : Op4::microTrussMap()) map.emplace_back(path, micro);
    map.emplace_back(SynthPath{perf}, perfWerk().truss);
    map.emplace_back(SynthPath{bank, perf}, perfBankTruss());
    map.emplace_back(SynthPath{backup}, backupTruss());
    auto t = std::make_shared<BasicEditorTruss>("DX11", map);

    // The DX11 answers the TX81Z's requests but for the voice, which has a third part.
    t->fetchTransforms() = TX81Z::editorTruss()->fetchTransforms();
    // This must follow the assignment above, which replaces the whole table. insert_or_assign
    // overwrites the {patch} entry taken from the TX81Z, where a plain insert would leave the old
    // request in place.
    t->fetchTransforms().insert_or_assign(SynthPath{patch}, Op4::fetchTransform("8023AE"));

    // The performance bank's patch count is read from its truss, so the bank message below follows
    // the bank's size.
    const auto& perfBank = *perfBankTruss();
    t->midiOuts() = {
        {{patch}, Op4::voiceTransform(voiceWerks())},
        {{perf}, perfMidiTransform()},
        {{micro, octave}, TX81Z::microTransform(Op4::Micro::octaveWerk())},
        {{micro, key}, TX81Z::microTransform(Op4::Micro::fullWerk())},
        {{bank}, voiceBankTransform()},
        {{bank, perf},
         MidiTransform::single(perfBankThrottle,
                               SingleFn::wholeBank(SingleFn::WholeBank::bank(
                                   Op4::compactBankToMidi(perfWerk(), perfBank.patchCount(), {0x7E, 0x13, 0x0A}, "LM  8976PM"),
                                   bankPause)))},
    };
    TX81Z::setSharedValues(*t);
    // The truss can be changed only inside this lambda. It is returned as a pointer to const, so
    // its maps and transforms have to be complete by here.
    return t;
  }();
  return truss;
}

}  // namespace Omberly::DX11
