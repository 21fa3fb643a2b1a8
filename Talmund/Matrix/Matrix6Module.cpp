// The Matrix-6 and Matrix-6R as modules: one editor, "Matrix-6", that shares the edited voice
// with the instrument through the temp patch memory (fetched from it, then selected with a
// program change; edits are written back to it), a bank of 100, the sidebar and the colours.
// The two modules differ in their names alone.

#include <memory>
#include <string>
#include <vector>

#include "Talmund/Matrix/Matrix.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Talmund::Matrix6 {

using namespace zv;
using namespace zv::sp;

namespace {

/// After each voice of a bank fetch, before the next request.
constexpr int mxBankFetchWait = 100;

// Each call builds a new module around the one shared editor truss, so callers keep the result in
// a static.
std::shared_ptr<const BasicModuleTruss> mxModuleTruss(const std::string& model, const std::string& id) {
  return std::make_shared<const BasicModuleTruss>(editorTruss(), Manufacturer::Case::talmund, model, id,
                                                  BasicModuleTrussOptions{
                                                      .sections = sections(),
                                                      .dirMap = dirMap(),
                                                      .colorGuide = colorGuide(),
                                                  });
}

}  // namespace

// The temp patch is read from the editor each time the request is built, so this static function
// follows a changed setting. With temp patch 12 it yields F0 10 06 04 01 0C F7.
const ToMidiFn<Bytes>& tempPatchRequest() {
  static const ToMidiFn<Bytes> fn = (ByteTransform::const_({0x04, 0x01}) + ByteTransform::e(tempPatch())) >> sysex();
  return fn;
}

// Temp patch 12 gives program change 12 on the editor's channel; the setting's range of 0-99 keeps
// the number within a program change's 0-127.
std::optional<std::vector<RxMidi::FetchCommand>> selectTempPatch(const AnySynthEditor& editor, const SynthPath&) {
  const int channel = EditorValueTransform::basicChannel(0).call(&editor);
  const int program = tempPatch().call(&editor);
  return std::vector<RxMidi::FetchCommand>{
      RxMidi::FetchCommand::sendMsg(MidiMessage::pgmChange(static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(program)))};
}

const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  static const std::shared_ptr<const BasicEditorTruss> truss = [] {
    auto t = std::make_shared<BasicEditorTruss>("Matrix-6",
                                                TrussList{{{global}, globalTruss()}, {{patch}, voiceTruss()}, {{bank}, bankTruss()}});
    // The order is fetch, then select. Single parameter messages name no location, so the program
    // change is what puts the instrument on the voice just fetched.
    t->fetchTransforms()[{patch}] = FetchTransform::sequence(
        {FetchTransform::singleFetch(tempPatchRequest()), FetchTransform::fn(&selectTempPatch)});
    // Slot 42 is asked for with F0 10 06 04 01 2A F7.
    t->fetchTransforms()[{bank}] = FetchTransform::bankFetch(locationRequest(), mxBankFetchWait);
    // Both outputs write to the same 100 locations. With temp patch 12, a whole voice sent by an
    // edit lands in the memory that bank slot 12 writes to.
    t->midiOuts() = {{{patch}, voiceOut()}, {{bank}, bankOut()}};
    t->midiChannels()[{patch}] = MidiChannelTransform::basic();
    t->slotTransforms()[{bank}] = MemSlot::Transform::user(&slotName);
    return t;
  }();
  return truss;
}

std::string slotName(int location) { return std::to_string(location); }

// Paths here must match those given to editorTruss(): {bank} has no index, as there is one bank.
const std::vector<ModuleTrussSection>& sections() {
  static const std::vector<ModuleTrussSection> list{
      ModuleTrussSection::first({
          ModuleTrussSection::Item::global(globalController(), "Global"),
          ModuleTrussSection::Item::voice("Voice", {patch}, voiceController()),
      }),
      ModuleTrussSection::basic("Voice Bank", {ModuleTrussSection::Item::bank("Bank 0-99", {bank})}),
  };
  return list;
}

// The Matrix-1000 module reads this list too, so a change recolours all three modules.
const std::vector<std::string>& colorGuide() {
  static const std::vector<std::string> list{"#e8a833", "#1a7bf5", "#9aec2c", "#ff3ba6"};
  return list;
}

const SynthPathMap<std::string>& dirMap() {
  static const SynthPathMap<std::string> map{{{bank}, "Bank"}};
  return map;
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = mxModuleTruss("Matrix-6", "matrix6");
  return truss;
}

}  // namespace Talmund::Matrix6

namespace Talmund::Matrix6r {

// Reaches mxModuleTruss() in Matrix6's unnamed namespace, which works only within this source
// file.
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  static const auto truss = Matrix6::mxModuleTruss("Matrix-6r", "matrix6r");
  return truss;
}

}  // namespace Talmund::Matrix6r
