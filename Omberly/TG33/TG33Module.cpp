// The TG33 module: its sidebar, folders and colours, and the editor description that ties the
// voice, the multi and their banks to their requests, outputs and channels.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Omberly/TG33/TG33.h"
#include "Omberly/TG33/TG33Pages.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Bytes.h"

namespace Omberly::TG33 {

using namespace zv;
using namespace zv::sp;

namespace {

// F0 43 2n 7E, the ten characters naming the data, F7: fifteen bytes.
FetchTransform request(const char* text) {
  // The lambda copies the pointer, not the characters, and reads them each time it runs. The text
  // must therefore outlive the transform, as the string literals passed below do.
  return FetchTransform::truss(EditorValueTransform::basicChannel(0), [text](int channel) {
    // The channel is added to 0x20, so 2 gives 0x22. Only 0 to 15 keep the high digit at 2.
    Bytes bytes{0xF0, 0x43, static_cast<std::uint8_t>(0x20 + channel), 0x7E};
    const Bytes name = sysexBytes(text);
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.push_back(0xF7);
    return bytes;
  });
}

}  // namespace

const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  // Built in a lambda because the maps and lists below can be filled only while the object is not
  // const. The returned pointer is to const, so every setting has to be made before the return.
  static const std::shared_ptr<const BasicEditorTruss> truss = [] {
    // The multi bank's path has two elements, which keeps it apart from {bank}, the voice bank.
    // The same path keys its truss, request, output and slot numbering, so they must change
    // together.
    const SynthPath multiBank{multi, bank};
    auto t = std::make_shared<BasicEditorTruss>("TG33", TrussList{{{global}, ChannelSettingsTruss()},
                                                                  {{patch}, Voice::patchTruss()},
                                                                  {{bank}, Voice::bankTruss()},
                                                                  {{multi}, Multi::patchTruss()},
                                                                  {multiBank, Multi::bankTruss()}});
    // Both spaces after LM count towards the ten characters. The multi requests carry the same
    // text as the dumps built in Multi::sysexData and Multi::bankSysexData.
    t->fetchTransforms()[{patch}] = request("LM  0012VE");
    t->fetchTransforms()[{bank}] = request("LM  0012VC");
    t->fetchTransforms()[{multi}] = request("LM  0012ME");
    t->fetchTransforms()[multiBank] = request("LM  0012MU");

    // This assigns the whole list, so an output added earlier would be lost.
    t->midiOuts() = {{{patch}, Voice::midiTransform()},
                     {{bank}, Voice::bankMidiTransform()},
                     {{multi}, Multi::midiTransform()},
                     {multiBank, Multi::bankMidiTransform()}};

    t->midiChannels()[{patch}] = MidiChannelTransform::basic();
    // The multi is the TG33's performance: it plays on the performance channel.
    t->midiChannels()[{multi}] = MidiChannelTransform::perf();

    // The multi page offers the voice bank's voices by name.
    t->extraParamOuts().push_back({{multi}, ParamOutTransform::bankNames({bank}, {patch, name})});

    t->slotTransforms()[{bank}] = MemSlot::Transform::offset(1);
    t->slotTransforms()[multiBank] = MemSlot::Transform::offset(1);
    return t;
  }();
  return truss;
}

const std::vector<ModuleTrussSection>& sections() {
  using Item = ModuleTrussSection::Item;
  // Order matters: IndexPath{0, 1} in moduleTruss, counted from zero, lands on Voice. An item put
  // before it shifts that position.
  static const std::vector<ModuleTrussSection> list{
      ModuleTrussSection::first({Item::channel("MIDI Channel", "Global"), Item::voice("Voice", {patch}, voiceController()),
                                 Item::perf("Multi", {multi}, Multi::controller())}),
      ModuleTrussSection::banks({Item::bank("Voice Bank", {bank}), Item::bank("Multi Bank", {multi, bank})}),
  };
  return list;
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  // The first call also builds the editor and the sections. Neither may call moduleTruss in turn,
  // since re-entering a static's initialisation is undefined behaviour.
  static const auto truss = std::make_shared<const BasicModuleTruss>(
      editorTruss(), Manufacturer::Case::omberly, "TG33", "tg33",
      BasicModuleTrussOptions{
          .sections = sections(),
          .dirMap = SynthPathMap<std::string>{{{multi}, "Multi"}, {{bank}, "Voice Bank"}},
          .colorGuide = {"#a2cd50", "#f93d31", "#0050d3"},
          .indexPath = IndexPath{0, 1},
      });
  return truss;
}

}  // namespace Omberly::TG33
