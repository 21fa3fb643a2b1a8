// The editors of the DX100 and DX21: a voice and a voice bank. Both speak the same messages,
// so the DX21 sends and fetches exactly as the DX100 does.

#include <cstdint>
#include <memory>

#include "Omberly/OmberlySysex.h"
#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Werk.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Omberly::DX100 {

using namespace zv;
using namespace zv::sp;

namespace {

FetchTransform plainFetch(std::uint8_t cmdByte) {
  return FetchTransform::truss(Op4::channelValue(), [cmdByte](int channel) { return fetchRequestBytes(channel, {cmdByte}); });
}

constexpr int bankPause = 100;

// Written by slot rather than through the DX100's 24-voice bank: the DX21 sends its 32 voices
// through this same output, and every one of them must reach the instrument.
MidiTransform bankOut() {
  using MultiFn = MidiTransformFn<MultiPatchTruss>;
  return MidiTransform::multi(0, MultiFn::wholeBank(MultiFn::WholeBank::bank(Op4::bankToMidi(Voice::werks()), bankPause)));
}

}  // namespace

const TX81Z::EditorWerk& editorWerk() {
  static const TX81Z::EditorWerk werk(Voice::patchTruss(), Voice::bankTruss());
  return werk;
}

const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  static const std::shared_ptr<const BasicEditorTruss> truss = [] {
    auto t = std::make_shared<BasicEditorTruss>("DX100", editorWerk().coreSysexMap);
    t->fetchTransforms() = {{{patch}, plainFetch(0x03)}, {{bank}, plainFetch(0x04)}};
    t->midiOuts() = {{{patch}, Op4::voiceTransform(Voice::werks())}, {{bank}, bankOut()}};
    TX81Z::setSharedValues(*t);
    return t;
  }();
  return truss;
}

}  // namespace Omberly::DX100

namespace Omberly::DX21 {

using namespace zv;

const TX81Z::EditorWerk& editorWerk() {
  static const TX81Z::EditorWerk werk(voiceTruss(), voiceBankTruss());
  return werk;
}

const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  static const std::shared_ptr<const BasicEditorTruss> truss = [] {
    auto t = std::make_shared<BasicEditorTruss>("DX21", editorWerk().coreSysexMap);
    const auto& dx100 = *DX100::editorTruss();
    t->fetchTransforms() = dx100.fetchTransforms();
    t->midiOuts() = dx100.midiOuts();
    TX81Z::setSharedValues(*t);
    return t;
  }();
  return truss;
}

}  // namespace Omberly::DX21
