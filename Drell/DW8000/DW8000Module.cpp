// The DW-8000 and EX-8000 as modules: what lives at which path, how it is fetched and sent, the
// bank's slot names and the sidebar. The two differ in their names alone.

#include <memory>
#include <string>
#include <vector>

#include "Drell/DW8000/DW8000.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Drell::DW8K {

using namespace zv;
using namespace zv::sp;

namespace {

using DW8KFn = MidiTransformFn<SinglePatchTruss>;

}  // namespace

// An edit can go out in two forms: paramChange makes the short message for one parameter, and
// voiceDump carries the whole voice.
const MidiTransform& voiceTransform() {
  static const auto transform = MidiTransform::single(
      100, DW8KFn::patch(8, DW8KFn::Param::ppv(&paramChange), DW8KFn::Whole::patch(voiceDump(), 10)));
  return transform;
}

// Each slot goes through writeVoice, which puts a write request with the slot's number behind the
// dump; a dump alone names no slot.
const MidiTransform& bankTransform() {
  static const auto transform = MidiTransform::single(0, DW8KFn::bank(DW8KFn::BankPatch::location(&writeVoice, 100)));
  return transform;
}

// The dump request carries no slot number, so the program change has to select the slot first.
// With the two swapped, the reply would hold whatever voice was selected before. The ident
// transform passes the location on as the program number.
const FetchTransform& bankFetch() {
  static const auto fetch = FetchTransform::bankFetch(
      ToMidiFn<Bytes>::pgmChange(EditorValueTransform::basicChannel(0), ByteTransform::ident()) + dumpRequest(), 100);
  return fetch;
}

// Both digits count from 1 in groups of eight: location 0 is "11", location 10 is "23" (10 / 8 + 1
// = 2, 10 % 8 + 1 = 3) and location 63, the last, is "88".
std::string slotName(int location) { return std::to_string(location / 8 + 1) + std::to_string(location % 8 + 1); }

// The paths used as keys here must be the ones in the truss list. The global entry holds channel
// settings only, so it gets neither a fetch nor a MIDI out.
std::shared_ptr<const BasicEditorTruss> dw8kEditorTruss(const std::string& name) {
  auto t = std::make_shared<BasicEditorTruss>(
      name, TrussList{{{global}, ChannelSettingsTruss()}, {{patch}, voiceTruss()}, {{bank}, voiceBankTruss()}});
  t->fetchTransforms()[{patch}] = FetchTransform::singleFetch(dumpRequest());
  t->fetchTransforms()[{bank}] = bankFetch();
  t->midiOuts() = {{{patch}, voiceTransform()}, {{bank}, bankTransform()}};
  t->midiChannels()[{patch}] = MidiChannelTransform::basic();
  t->slotTransforms()[{bank}] = MemSlot::Transform::user(&slotName);
  return t;
}

// The voice and bank items open the editor's entries by path, so these paths have to stay equal to
// the keys in dw8kEditorTruss.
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

// Each call builds a new module and editor. The callers keep the result in a static, which gives
// each model one shared instance.
std::shared_ptr<const BasicModuleTruss> dw8kModuleTruss(const std::string& name, const std::string& id) {
  return std::make_shared<const BasicModuleTruss>(dw8kEditorTruss(name), Manufacturer::Case::drell, name, id,
                                                  BasicModuleTrussOptions{
                                                      .sections = sections(),
                                                      .dirMap = SynthPathMap<std::string>{{{bank}, "Voice Bank"}},
                                                      .colorGuide = {"#e99995", "#7bb1e5", "#a9b24e"},
                                                      .indexPath = IndexPath{0, 1},
                                                  });
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = dw8kModuleTruss("DW-8000", "dw8k");
  return truss;
}

}  // namespace Drell::DW8K

namespace Drell::EX8K {

// Only the name and id are passed, so a change to the DW-8000 messages, paths or sections reaches
// this model too.
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  static const auto truss = DW8K::dw8kModuleTruss("EX-8000", "ex8k");
  return truss;
}

}  // namespace Drell::EX8K
