// The MS2000, MS2000R, MS2000B and MS2000BR as modules: one builder, the same sections, trusses
// and pages, told apart by name, identifier and colours. The module keeps its MIDI channel itself;
// the program and bank travel in the microDrell's messages.

#include <memory>
#include <string>
#include <vector>

#include "Drell/MS2K/MS2K.h"
#include "Drell/Microdrell/Microdrell.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Drell::MS2K {

using namespace zv;
using namespace zv::sp;

namespace {

// Assembles an editor and a module for each of the four models. Each moduleTruss() calls
// ms2kModuleTruss once and keeps the result in a function-local static; that call builds a fresh
// editor through editorTruss and joins it to the shared sections and a colour list. The keys patch
// and bank tie the parts together: trusses, fetches, outgoing transforms and section items have to
// use the same ones. Request bytes go through mkmMessage, which applies the microDrell's sysex
// header.
ToMidiFn<Bytes> mkmMessage(Bytes bytes) { return ByteTransform::const_(std::move(bytes)) >> Microdrell::sysexHeader(); }

const std::vector<std::string>& mkmColours() {
  static const std::vector<std::string> colours{"#00ff31", "#f93048", "#3048f9", "#ff4499"};
  return colours;
}

// The B models' own panel colours.
const std::vector<std::string>& mkmBlueColours() {
  static const std::vector<std::string> colours{"#b6c9f0", "#f90028", "#3048f9", "#ff4499"};
  return colours;
}

}  // namespace

// Location 37 gives 37 / 16 = 2, hence 'C', and 37 % 16 + 1 = 6, hence "C06". The % 8 wraps the
// letter, so 128 would read "A01" again; a negative location has no meaningful name.
std::string userSlotName(int location) {
  // Eight banks A-H of 16 programs, numbered from 01.
  return std::string(1, static_cast<char>('A' + (location / 16) % 8)) + zPad(location % 16 + 1, 2);
}

// The editor is filled in while still mutable and becomes const on return, so all its transforms
// have to be set here.
std::shared_ptr<const BasicEditorTruss> editorTruss(const std::string& name) {
  auto t = std::make_shared<BasicEditorTruss>(
      name, TrussList{{{global}, ChannelSettingsTruss()}, {{patch}, Voice::patchTruss()}, {{bank}, Voice::bankTruss()}});
  // After the program arrives the instrument is told 4E 01 00; nothing answers it.
  t->fetchTransforms()[{patch}] = FetchTransform::sequence(
      {FetchTransform::singleFetch(mkmMessage({0x10})), FetchTransform::send(mkmMessage({0x4E, 0x01, 0x00}))});
  // One request brings the whole bank, with no follow-up message as the program fetch has.
  t->fetchTransforms()[{bank}] = FetchTransform::singleFetch(mkmMessage({0x1C}));
  // This assigns the whole map, so an entry added before this line would be lost. A program edit
  // and a bank write take different transforms.
  t->midiOuts() = {{{patch}, Voice::midiTransform()}, {{bank}, Microdrell::Voice::bankMidiTransform()}};
  t->midiChannels()[{patch}] = MidiChannelTransform::basic();
  t->slotTransforms()[{bank}] = MemSlot::Transform::user(&userSlotName);
  return t;
}

// The list is built on first call, which also builds voiceController() and its child pages;
// nothing here depends on the order in which source files initialise their globals.
const std::vector<ModuleTrussSection>& sections() {
  static const std::vector<ModuleTrussSection> list{
      ModuleTrussSection::first({
          ModuleTrussSection::Item::channel("MIDI Channel", "Global"),
          ModuleTrussSection::Item::voice("Voice", {patch}, voiceController()),
      }),
      ModuleTrussSection::banks({ModuleTrussSection::Item::bank("Voice Bank", {bank})}),
  };
  return list;
}

// Every call makes a new editor and module, so callers keep the result, as the moduleTruss()
// functions do.
std::shared_ptr<const BasicModuleTruss> ms2kModuleTruss(const std::string& name, const std::string& id, bool blue) {
  return std::make_shared<const BasicModuleTruss>(editorTruss(name), Manufacturer::Case::drell, name, id,
                                                  BasicModuleTrussOptions{
                                                      .sections = sections(),
                                                      .dirMap = SynthPathMap<std::string>{{{bank}, "Bank"}},
                                                      .colorGuide = blue ? mkmBlueColours() : mkmColours(),
                                                      .indexPath = IndexPath{0, 1},
                                                  });
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = ms2kModuleTruss("MS2000", "ms2k", false);
  return truss;
}

}  // namespace Drell::MS2K

namespace Drell::MS2KR {

const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  static const auto truss = MS2K::ms2kModuleTruss("MS2000R", "ms2kr", false);
  return truss;
}

}  // namespace Drell::MS2KR

namespace Drell::MS2KB {

const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  static const auto truss = MS2K::ms2kModuleTruss("MS2000B", "ms2kb", true);
  return truss;
}

}  // namespace Drell::MS2KB

namespace Drell::MS2KBR {

const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  static const auto truss = MS2K::ms2kModuleTruss("MS2000BR", "ms2kbr", true);
  return truss;
}

}  // namespace Drell::MS2KBR
