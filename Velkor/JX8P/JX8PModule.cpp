// The JX-8P as a module: what lives at which path, how it is fetched and sent, and the sidebar.

#include <memory>
#include <string>
#include <vector>

#include "Velkor/JX8P/JX8P.h"
#include "Velkor/JX8P/JX8PTone.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Velkor::JX8P {

using namespace zv;
using namespace zv::sp;

namespace {

// The instrument answers no request: the empty message only starts the wait for the dump the
// musician sends from the instrument.
FetchTransform jx8pDumpFetch(int replyCount) {
  // The count is in bytes. The wait ends at that many or more, so a dump followed by further
  // messages still completes the fetch.
  return FetchTransform::singleFetch(ToMidiFn<Bytes>::bt(ByteTransform::const_({0xF0, 0xF7})), RxMidi::FetchIntent::gtEq(replyCount));
}

}  // namespace

// The three paths chosen here are the keys for the maps filled in below and for the sidebar items,
// so renaming one means changing all of them.
const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  static const std::shared_ptr<const BasicEditorTruss> truss = [] {
    auto t = std::make_shared<BasicEditorTruss>(
        "JX-8P", TrussList{{{global}, ChannelSettingsTruss()}, {{tone}, JX8PTone::patchTruss()}, {{bank}, JX8PTone::bankTruss()}});
    // Waits for one tone dump. The patch message is not waited for, and its settings read as 0
    // when it does not arrive.
    t->fetchTransforms()[{tone}] = jx8pDumpFetch(JX8PTone::dumpCount);
    t->fetchTransforms()[{bank}] = jx8pDumpFetch(JX8PTone::bankFileCount);
    // [global] has no entry, as the channel settings are not sent to the instrument.
    t->midiOuts() = {{{tone}, JX8PTone::patchTransform()}, {{bank}, JX8PTone::bankTransform()}};
    t->midiChannels()[{tone}] = MidiChannelTransform::basic();
    // The bank code counts slots from 0; the offset makes the first one 1.
    t->slotTransforms()[{bank}] = MemSlot::Transform::offset(1);
    return t;
  }();
  return truss;
}

// The order matters to the module below, which points into this list by section and item number.
const std::vector<ModuleTrussSection>& sections() {
  static const std::vector<ModuleTrussSection> list{
      ModuleTrussSection::first({
          ModuleTrussSection::Item::channel("MIDI Channel", "Global"),
          ModuleTrussSection::Item::voice("Tone", {tone}, jx8pToneController()),
      }),
      ModuleTrussSection::banks({ModuleTrussSection::Item::bank("Tone Bank", {bank})}),
  };
  return list;
}

// Index path {0, 1} is the first section's second item, the Tone page. An item placed before it
// would make the path point elsewhere.
const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = std::make_shared<const BasicModuleTruss>(
      editorTruss(), Manufacturer::Case::velkor, "JX-8P", "jx8p",
      BasicModuleTrussOptions{
          .sections = sections(),
          .dirMap = SynthPathMap<std::string>{{{tone}, "Tone"}, {{bank}, "Tone Bank"}},
          .colorGuide = {"#77d6ff", "#eea147", "#6d85e5", "#ed6e5f"},
          .indexPath = IndexPath{0, 1},
      });
  return truss;
}

}  // namespace Velkor::JX8P
