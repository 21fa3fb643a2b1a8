// What both Proteus models are as modules: the editor (where each stored object lives, how it is
// fetched and sent, the user bank's slot numbers, the preset list the links choose from) and the
// sidebar. The models differ only in the values they hand in.

#include <memory>
#include <string>
#include <vector>

#include "Sablo/Proteus/Proteus.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Sablo::Proteus {

using namespace zv;
using namespace zv::sp;

namespace {

using ProteusModuleFn = MidiTransformFn<SinglePatchTruss>;
using ProteusItem = ModuleTrussSection::Item;

// One value serves both the bank's transform and its per-slot sender below, so the two pauses stay
// equal.
constexpr int proteusBankPause = 10;
// All 64 user presets at once.
constexpr std::uint8_t proteusBankRequest[] = {presetRequestCommand, 0x7F, 0x7F};

}  // namespace

// Slot 0 reads "64" and slot 63 reads "127", the numbers these presets have in the 192-entry list.
std::string userSlotLabel(int slot) { return std::to_string(slot + Voice::firstUserPreset); }

// Builds the menu the links choose from: `names` is this call's own copy of the preset list, and
// the user bank's current names are laid over it. A patch called Pad in slot 5 replaces entry 69
// and reads "69: Pad". The result is one parameter at patch/name that carries the whole list; a
// null bank gives an empty result.
SynthPathMap<Parm> presetOptionsOut(const std::shared_ptr<AnySysexPatchBank>& bank, std::vector<std::string> names) {
  if (!bank) return {};
  for (int slot = 0; slot < bank->patchCount(); ++slot) {
    const auto index = static_cast<std::size_t>(slot + Voice::firstUserPreset);
    const auto patch = bank->patch(slot);
    // A slot without a patch keeps the name the list came with, and the index check stops a short
    // list from being written past its end.
    if (index < names.size() && patch) names[index] = patch->name();
  }
  std::vector<std::string> entries;
  entries.reserve(names.size());
  for (std::size_t k = 0; k < names.size(); ++k) entries.push_back(std::to_string(k) + ": " + names[k]);
  auto options = ParmSpan::makeOptions(entries);
  // A link stores -1 for no preset: its range in the voice table runs from -1 to 191.
  options.emplace(-1, "Off");
  // The loop's own `patch` is out of scope here, so the name means the path item again.
  const SynthPath path{patch, name};
  return {{path, Parm{.path = path, .span = ParmSpan::options(std::move(options))}}};
}

// The maps filled below are keyed by the paths of this truss list, so a path changed here must
// change in them too. The bank's path is written sp::bank because the parameter `bank` hides the
// item.
std::shared_ptr<const BasicEditorTruss> editorTruss(const std::string& displayName, const Voice::TrussRef& voice,
                                                    const Voice::BankRef& bank, std::span<const std::string_view> presetNames) {
  auto t = std::make_shared<BasicEditorTruss>(displayName, TrussList{{{global}, Global::patchTruss()},
                                                                     {{tune}, Tuning::patchTruss()},
                                                                     {{preset}, Proteus1::Map::patchTruss()},
                                                                     {{patch}, voice},
                                                                     {{sp::bank}, bank}});
  t->fetchTransforms()[{global}] = Global::fetch();
  t->fetchTransforms()[{tune}] = FetchTransform::singleFetch(request(Tuning::requestCommand));
  t->fetchTransforms()[{preset}] = FetchTransform::singleFetch(request(Proteus1::Map::requestCommand));
  // Both ends count, so this asks for numbers 0 to parmCount - 1 one by one; Voice::fromMidi puts
  // the replies together by the number each one carries.
  t->fetchTransforms()[{patch}] = paramRangeFetch(0, Voice::parmCount - 1);
  t->fetchTransforms()[{sp::bank}] = FetchTransform::singleFetch(
      ToMidiFn<Bytes>::bt(ByteTransform::const_(Bytes(std::begin(proteusBankRequest), std::end(proteusBankRequest))) >> sysexWrapBytes()));
  // The bank goes out slot by slot as preset dumps: slot 3 is sent as preset 67.
  t->midiOuts() = {
      {{global}, Global::midiOut()},
      {{tune}, Tuning::midiOut()},
      {{preset}, Proteus1::Map::midiTransform()},
      {{patch}, Voice::midiTransform()},
      {{sp::bank},
       MidiTransform::single(proteusBankPause,
                             ProteusModuleFn::bank(ProteusModuleFn::BankPatch::location(
                                 [](int slot) { return Voice::presetDump(slot + Voice::firstUserPreset); }, proteusBankPause)))},
  };
  // Owned strings, because the closure below outlives this call. It hands a fresh copy to each
  // bank change, so a name from an earlier bank does not linger in the list.
  const std::vector<std::string> names(presetNames.begin(), presetNames.end());
  t->extraParamOuts() = {
      {{patch}, ParamOutTransform::bankOut({sp::bank}, [names](const BankChange&, const std::shared_ptr<AnySysexPatchBank>& b) {
         return presetOptionsOut(b, names);
       })}};
  t->slotTransforms()[{sp::bank}] = MemSlot::Transform::user(&userSlotLabel);
  return t;
}

std::shared_ptr<const BasicModuleTruss> moduleTruss(const std::shared_ptr<const BasicEditorTruss>& editor, const std::string& subid,
                                                    int chorusMax) {
  // The order matters: the index path below, 0 then 1, points at the Voice item of the first
  // section.
  std::vector<ModuleTrussSection> sections{
      ModuleTrussSection::first({
          ProteusItem::global(Global::Controller::controller(), "Global"),
          ProteusItem::voice("Voice", {patch}, Voice::Controller::controller(chorusMax)),
          ProteusItem::perf("Tuning", {tune}, Tuning::Controller::controller()),
          ProteusItem::custom("Preset Map", {preset}, Proteus1::Map::Controller::controller()),
      }),
      ModuleTrussSection::banks({ProteusItem::bank("Bank", {sp::bank})}),
  };
  return std::make_shared<const BasicModuleTruss>(editor, Manufacturer::Case::sablo, editor->displayId(), subid,
                                                  BasicModuleTrussOptions{
                                                      .sections = std::move(sections),
                                                      .dirMap = SynthPathMap<std::string>{{{tune}, "Tuning*"}, {{sp::bank}, "Banks*"}},
                                                      .colorGuide = {"#FDC63F", "#4080ff", "#a3e51e", "#ff4327"},
                                                      .indexPath = IndexPath{0, 1},
                                                  });
}

}  // namespace Sablo::Proteus
