// The editor every model of the family runs: its eleven stored objects, how each is fetched and
// sent, the channel of the edited preset, pattern and tuning table, the names of bank slots,
// the user names the pages' menus read, and the pattern and table being edited.

#include <utility>

#include "Sablo/P2K/P2K.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Sablo::P2K {

using namespace zv;
using namespace zv::sp;

// Position n is the path of bank n. The trusses, fetches, outputs and slot names of editorTruss
// all index this list, so they agree on which bank is which.
const std::vector<SynthPath>& bankPaths() {
  static const std::vector<SynthPath> paths = [] {
    std::vector<SynthPath> list;
    for (int n = 0; n < bankCount; ++n) list.push_back({bank, patch, i(n)});
    return list;
  }();
  return paths;
}

std::shared_ptr<BasicEditorTruss> editorTruss(const Model& model) {
  // The voice truss depends on the model's stock ROM. The same object serves the edited preset
  // and, through voiceBank, the banks.
  const auto voice = Voice::patchTruss(model.stockRomId);
  const auto voiceBank = Voice::bankTruss(voice);
  TrussList trusses{
      {{global}, Setup::patchTruss(model)},   {{patch}, voice},
      {{preset}, Map::patchTruss()},          {{arp}, ArpPattern::patchTruss()},
      {{bank, arp}, ArpPattern::bankTruss()}, {{tune}, Tuning::patchTruss()},
      {{bank, tune}, Tuning::bankTruss()},
  };
  // All banks share one truss object and differ only by path. Seven fixed objects and one per bank
  // give the eleven.
  for (const auto& path : bankPaths()) trusses.emplace_back(path, voiceBank);
  auto truss = std::make_shared<BasicEditorTruss>(std::string(model.name), trusses);

  // The expected answer differs by object: a least size for the setup, an exact size for the map,
  // and for the voice and the pattern a test that looks into the dump itself.
  truss->fetchTransforms() = {
      {{global}, FetchTransform::singleFetch(msg({Cmd::setupRequest}), RxMidi::FetchIntent::gtEq(headerCount + 15))},
      {{patch},
       FetchTransform::singleFetch(dumpRequest(editBufferPreset, Voice::requestRomId),
                                   RxMidi::FetchIntent::dynamic(Voice::dumpCount, Voice::isCompleteDump))},
      {{preset}, FetchTransform::singleFetch(msg({Cmd::mapRequest}), RxMidi::FetchIntent::eq(Map::dumpCount))},
      {{arp}, ArpPattern::fetchTransform()},
      {{bank, arp}, ArpPattern::bankFetchTransform()},
      {{tune}, Tuning::fetchTransform()},
      {{bank, tune}, Tuning::bankFetchTransform()},
  };
  for (int n = 0; n < bankCount; ++n)
    truss->fetchTransforms().insert_or_assign(bankPaths()[static_cast<std::size_t>(n)], Voice::fetchTransform(n));

  truss->midiOuts() = {
      {{global}, Setup::patchTransform()},     {{patch}, Voice::patchTransform()},         {{preset}, Map::patchTransform()},
      {{arp}, ArpPattern::patchTransform()},   {{bank, arp}, ArpPattern::bankTransform()}, {{tune}, Tuning::patchTransform()},
      {{bank, tune}, Tuning::bankTransform()},
  };
  for (int n = 0; n < bankCount; ++n) truss->midiOuts().emplace_back(bankPaths()[static_cast<std::size_t>(n)], Voice::bankTransform(n));

  // The 32-channel models' second port: its channels play on the first port's numbers.
  const auto folded = MidiChannelTransform::basic([](int channel) { return channel % 16; });
  // Channel 17 becomes 1 and channels 0 to 15 stay as they are.
  truss->midiChannels() = {{{patch}, folded}, {{arp}, folded}, {{tune}, folded}};

  // Patterns are labelled from 0 and tuning tables from 1, so slot 0 of the tables reads "User 1".
  truss->slotTransforms() = {
      {{bank, arp}, MemSlot::Transform::user([](int slot) { return Names::paddedNumber(slot); })},
      {{bank, tune}, MemSlot::Transform::user([](int slot) { return "User " + std::to_string(slot + 1); })},
  };
  for (int n = 0; n < bankCount; ++n) {
    // Preset numbers run on across the banks, so slot 0 of bank 1 is labelled from bankSize and
    // not from 0. The lambda copies n because it is called after the loop has ended.
    truss->slotTransforms().insert_or_assign(bankPaths()[static_cast<std::size_t>(n)],
                                             MemSlot::Transform::user([n](int slot) { return Names::numberLabel(n * bankSize + slot); }));
  }

  // Each of these three pages gets the names of every bank, one entry per bank.
  for (const SynthPath& page : {SynthPath{patch}, SynthPath{preset}, SynthPath{global}}) {
    for (int n = 0; n < bankCount; ++n) truss->extraParamOuts().emplace_back(page, Names::presetBankNames(n));
  }
  truss->extraParamOuts().emplace_back(SynthPath{patch}, Names::arpBankNames());
  truss->extraParamOuts().emplace_back(SynthPath{arp}, Names::arpBankNames());

  // Selections start at 0. The keys and paths have to match the ones the number transforms read:
  // ArpPattern::numberTransform looks under arp at this same numberPath().
  truss->extraValues() = {
      {{arp}, {{ArpPattern::numberPath(), 0}}},
      {{tune}, {{Tuning::numberPath(), 0}}},
  };
  return truss;
}

}  // namespace Sablo::P2K
