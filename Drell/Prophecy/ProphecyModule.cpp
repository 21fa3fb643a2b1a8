// The Prophecy as a module: what lives at which path (global settings, the edited voice, voice
// banks A and B, the ten arpeggiator patterns and one single pattern), how each is fetched and
// what an edit sends, the banks' slot names and the sidebar.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Drell/Prophecy/Prophecy.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Drell::Prophecy {

using namespace zv;
using namespace zv::sp;

namespace {

using ProphecySlotFn = MidiTransformFn<SinglePatchTruss>;
using ProphecyItem = ModuleTrussSection::Item;

// The request is a constant: the function bytes are moved into the transform, which then passes
// them through sysex(), so nothing of the edited patch enters it.
FetchTransform prophecyRequest(Bytes function) {
  return FetchTransform::singleFetch(ByteTransform::const_(std::move(function)) >> sysex());
}

/// Each changed slot written alone into bank `bank` (0 = A, 1 = B).
MidiTransform prophecySlotOut(int bank) {
  // The lambda runs after this function has returned, so it captures the bank number by value; a
  // reference to the parameter would dangle by then.
  return MidiTransform::single(50, ProphecySlotFn::bank(ProphecySlotFn::BankPatch::location(
                                       [bank](int location) { return Voice::slotToMidi(bank, location); }, paramChangePause)));
}

// The trusses, requests, outputs, slot names and sidebar items all take their bank key from here,
// which keeps them in step. The first word is written sp::bank because the parameter hides the
// plain name.
SynthPath prophecyBankPath(int bank) { return {sp::bank, patch, i(bank)}; }

}  // namespace

// The editor is filled in through a mutable pointer inside the lambda and handed out as const,
// built once on the first call. The maps are keyed by the paths of the truss list, so a path
// changed there must change in each map too.
const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  static const std::shared_ptr<const BasicEditorTruss> truss = [] {
    auto t = std::make_shared<BasicEditorTruss>("Prophecy", TrussList{
                                                                {{global}, Global::patchTruss()},
                                                                {{patch}, Voice::patchTruss()},
                                                                {prophecyBankPath(0), Voice::bankTruss()},
                                                                {prophecyBankPath(1), Voice::bankTruss()},
                                                                {{arp}, Arp::bankTruss()},
                                                                {{arp, oneShot}, Arp::patchTruss()},
                                                            });
    t->fetchTransforms()[{global}] = prophecyRequest({0x0E, 0x00});
    t->fetchTransforms()[{patch}] = prophecyRequest({0x10, 0x00});
    // The requests for the two banks differ only in their second byte, 0x10 for A and 0x11 for B.
    t->fetchTransforms()[prophecyBankPath(0)] = prophecyRequest({0x1C, 0x10, 0x00, 0x00});
    t->fetchTransforms()[prophecyBankPath(1)] = prophecyRequest({0x1C, 0x11, 0x00, 0x00});
    t->fetchTransforms()[{arp}] = prophecyRequest({0x34, 0x10, 0x00});
    // This assigns the whole map at once, so an output added before this statement would be
    // replaced.
    t->midiOuts() = {
        {{global}, Global::midiOut()},
        {{patch}, Voice::midiOut()},
        {{arp}, Arp::midiOut()},
        {prophecyBankPath(0), prophecySlotOut(0)},
        {prophecyBankPath(1), prophecySlotOut(1)},
    };
    t->midiChannels()[{patch}] = MidiChannelTransform::basic();
    // The pattern on show is picked on the instrument; the patterns are fetched again after it.
    t->extraValues()[{arp}] = SynthPathMap<int>{{{number}, 0}};
    // A change of the number at the arp path returns a fetch of the same path, which uses the
    // request registered for it above. The new value itself is not looked at, so any change
    // fetches again.
    t->commandEffects().push_back(EditorCommandEffect::patchParamChange(
        {arp}, {number}, [](int, bool, const AnySynthEditor&) { return EditorCommands{EditorCommand::fetch({arp})}; }));
    // The location goes into the name as it comes, without offset or padding: location 5 reads A5
    // here and B5 in the other bank.
    t->slotTransforms()[prophecyBankPath(0)] = MemSlot::Transform::user([](int location) { return "A" + std::to_string(location); });
    t->slotTransforms()[prophecyBankPath(1)] = MemSlot::Transform::user([](int location) { return "B" + std::to_string(location); });
    return t;
  }();
  return truss;
}

// The order matters outside this function: moduleTruss() picks its index path by position, and {0,
// 1} is the Voice item of the first section. Inserting an item before Voice would move that
// choice.
const std::vector<ModuleTrussSection>& sections() {
  static const std::vector<ModuleTrussSection> list{
      ModuleTrussSection::first({
          ProphecyItem::global(Global::controller(), "Global"),
          ProphecyItem::voice("Voice", {patch}, Voice::controller()),
          ProphecyItem::voice("Arp", {arp}, Arp::controller()),
      }),
      ModuleTrussSection::banks(
          {ProphecyItem::bank("Voice Bank A", prophecyBankPath(0)), ProphecyItem::bank("Voice Bank B", prophecyBankPath(1))}),
  };
  return list;
}

// The first call also builds the editor and the sections, as both are asked for in the
// initializer; later calls return the same pointer. The directory map names the pattern bank and
// the single pattern apart, since both paths start with arp.
const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = std::make_shared<const BasicModuleTruss>(
      editorTruss(), Manufacturer::Case::drell, "Prophecy", "prophecy",
      BasicModuleTrussOptions{
          .sections = sections(),
          .dirMap = SynthPathMap<std::string>{{{arp}, "Arp Bank"}, {{arp, oneShot}, "Arp"}},
          .colorGuide = {"#abc123", "#81ff6c", "#ff97ad", "#00fff9"},
          .indexPath = IndexPath{0, 1},
      });
  return truss;
}

}  // namespace Drell::Prophecy
