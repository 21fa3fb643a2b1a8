// The Alpha Juno-1 and -2 as modules: what lives at which path, how it is fetched and sent,
// and the sidebar.

#include <memory>
#include <string>
#include <vector>

#include "Velkor/AlphaJuno/AlphaJuno.h"
#include "Velkor/AlphaJuno/AlphaJunoTone.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Velkor {

namespace AlphaJuno {

using namespace zv;
using namespace zv::sp;

namespace {

// The instrument has no request message: an empty sysex message asks for nothing, and the
// fetch waits for a dump sent from the instrument itself.
FetchTransform manualDumpFetch(int replyCount) {
  // The reply count is in bytes, and the fetch is satisfied once at least that many have arrived.
  return FetchTransform::singleFetch(ToMidiFn<Bytes>::bt(ByteTransform::const_({0xF0, 0xF7})), RxMidi::FetchIntent::gtEq(replyCount));
}

}  // namespace
}  // namespace AlphaJuno

// Builds a new truss on each call and fills it in before handing it out as const. The tone and
// bank trusses inside it are shared statics. The using directive also brings in the zv names,
// because the AlphaJuno namespace itself uses them.
std::shared_ptr<const zv::BasicEditorTruss> alphaJunoEditorTruss(const std::string& model) {
  using namespace AlphaJuno;
  auto t = std::make_shared<BasicEditorTruss>(model, TrussList{{{global}, ChannelSettingsTruss()},
                                                               {{tone}, AlphaJunoTone::patchTruss()},
                                                               {{bank, tone}, AlphaJunoTone::bankTruss()}});
  // One tone message; the bank's 16 messages of 266 bytes.
  t->fetchTransforms()[{tone}] = manualDumpFetch(54);
  // The count is 16 × 266 = 4256. The 54 for a tone is the message with its name, so the 44-byte
  // form without one is too short to end a fetch.
  t->fetchTransforms()[{bank, tone}] = manualDumpFetch(4256);
  // The channel settings get no entry, so editing them sends nothing.
  t->midiOuts() = {{{tone}, AlphaJunoTone::patchTransform()}, {{bank, tone}, AlphaJunoTone::bankTransform()}};
  // Only the tone is listed, because the bank's transform reads the channel from the editor itself
  // when it builds its messages.
  t->midiChannels()[{tone}] = MidiChannelTransform::basic();
  t->slotTransforms()[{bank, tone}] = MemSlot::Transform::user(&alphaJunoSlotName);
  return t;
}

// The order matters to alphaJunoModuleTruss, which points at an item by its position.
const std::vector<zv::ModuleTrussSection>& alphaJunoSections() {
  using namespace AlphaJuno;
  static const std::vector<ModuleTrussSection> list{
      ModuleTrussSection::first({
          ModuleTrussSection::Item::channel("MIDI Channel", "Global"),
          ModuleTrussSection::Item::voice("Tone", {tone}, alphaJunoToneController()),
      }),
      ModuleTrussSection::banks({ModuleTrussSection::Item::bank("Tone Bank", {bank, tone})}),
  };
  return list;
}

std::shared_ptr<const zv::BasicModuleTruss> alphaJunoModuleTruss(const std::string& model, const std::string& subid) {
  using namespace AlphaJuno;
  // The index path {0, 1} is the second item of the first section, the Tone page; moving items in
  // alphaJunoSections changes what it selects. The directory keys repeat the paths of the editor
  // truss.
  return std::make_shared<const BasicModuleTruss>(alphaJunoEditorTruss(model), Manufacturer::Case::velkor, model, subid,
                                                  BasicModuleTrussOptions{
                                                      .sections = alphaJunoSections(),
                                                      .dirMap = SynthPathMap<std::string>{{{tone}, "Tone"}, {{bank, tone}, "Tone Bank"}},
                                                      .colorGuide = {"#f73a34", "#3a9fe3", "#dede21", "#e5592e"},
                                                      .indexPath = IndexPath{0, 1},
                                                  });
}

const std::shared_ptr<const zv::BasicModuleTruss>& AlphaJuno::moduleTruss() {
  // Built on the first call and then shared, so repeated calls return the same module and editor
  // truss.
  static const auto truss = alphaJunoModuleTruss("Alpha Juno-1", "alphajuno1");
  return truss;
}

const std::shared_ptr<const zv::BasicModuleTruss>& AlphaJuno2::moduleTruss() {
  static const auto truss = alphaJunoModuleTruss("Alpha Juno-2", "alphajuno2");
  return truss;
}

}  // namespace Velkor
