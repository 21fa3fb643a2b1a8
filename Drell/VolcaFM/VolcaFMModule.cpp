// The volca FM as a module: what lives at which path, what an edit sends, and the sidebar.
// Nothing is ever asked of the instrument.

#include <memory>
#include <string>
#include <vector>

#include "Drell/VolcaFM/VolcaFM.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Drell::VolcaFM {

using namespace zv;
using namespace zv::sp;

namespace {

using VolcaFMFn = MidiTransformFn<SinglePatchTruss>;

// Each message waits this long before the next.
constexpr int volcaFMPause = 10;

}  // namespace

namespace Voice {

// No parameter messages: the instrument takes whole voices only, so every edit sends one.
const MidiTransform& midiTransform() {
  // sendToMidi gives the voice message followed by a note-off for note 64, so a value edit and a
  // rename both send that pair.
  static const auto transform = MidiTransform::single(300,
                                                      VolcaFMFn::patch(8, std::nullopt, VolcaFMFn::Whole::patch(sendToMidi(), volcaFMPause),
                                                                       VolcaFMFn::Name::patch(sendToMidi(), volcaFMPause)));
  return transform;
}

const MidiTransform& bankMidiTransform() {
  // Takes the bank's own message function and not sendToMidi, so the 32 voices go out in packed
  // form without the note-off that follows a single voice.
  static const auto transform = MidiTransform::single(
      std::nullopt, VolcaFMFn::wholeBank(VolcaFMFn::WholeBank::bank(bankTruss()->toMidiFn, volcaFMPause)));
  return transform;
}

}  // namespace Voice

const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  static const std::shared_ptr<const BasicEditorTruss> truss = [] {
    // Held through a non-const pointer at first, because the outputs and channels are filled in
    // after construction; the return turns it into a pointer to const.
    auto t = std::make_shared<BasicEditorTruss>(
        "Volca FM", TrussList{{{global}, ChannelSettingsTruss()}, {{patch}, Voice::patchTruss()}, {{bank}, Voice::bankTruss()}});
    // The keys have to match paths in the list above. {global} is given no output here, as it
    // holds the channel setting.
    t->midiOuts() = {{{patch}, Voice::midiTransform()}, {{bank}, Voice::bankMidiTransform()}};
    // The voice message carries a channel, so {patch} needs a transform; the bank message is
    // written with channel 0 fixed.
    t->midiChannels()[{patch}] = MidiChannelTransform::basic();
    return t;
  }();
  return truss;
}

const std::vector<ModuleTrussSection>& sections() {
  // Order matters here, because moduleTruss refers to an entry by its section and its position.
  static const std::vector<ModuleTrussSection> list{
      ModuleTrussSection::first({
          ModuleTrussSection::Item::channel("MIDI Channel", "Global"),
          ModuleTrussSection::Item::voice("Voice", {patch}, Voice::controller()),
      }),
      ModuleTrussSection::banks({ModuleTrussSection::Item::bank("Voice Bank", {bank})}),
  };
  return list;
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  // IndexPath{0, 1} is the second entry of the first section, the voice page; moving entries in
  // sections() changes what it points at. The {bank} key of dirMap is the bank's path in the
  // editor and has to stay the same as there.
  static const auto truss = std::make_shared<const BasicModuleTruss>(editorTruss(), Manufacturer::Case::drell, "Volca FM", "volcafm",
                                                                     BasicModuleTrussOptions{
                                                                         .sections = sections(),
                                                                         .dirMap = SynthPathMap<std::string>{{{bank}, "Voice Bank"}},
                                                                         .colorGuide = {"#6fadd6", "#d0a76c", "#fb948b"},
                                                                         .indexPath = IndexPath{0, 1},
                                                                     });
  return truss;
}

}  // namespace Drell::VolcaFM
