// The Matrix-1000 as a module: the voice in its edit buffer, two banks of 100 that a bank
// select message chooses before every fetch and every write, the channel setting and the
// sidebar. Its folders and colours are the Matrix-6's.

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

namespace Talmund::Matrix1000 {

using namespace zv;
using namespace zv::sp;

namespace {

// Drives both loops in editorTruss(), while sections() names its two banks by hand, so a change
// here needs a matching sidebar entry.
constexpr int mx1000BankCount = 2;
constexpr int mx1000BankPause = 100;

}  // namespace

// The location request carries only a location 0-99, so the bank must be selected before it. For
// bank 1 this sends F0 10 06 0A 01 F7, then F0 10 06 0C F7, then F0 10 06 04 01, the location and
// F7 for each slot.
FetchTransform bankFetch(int bank) {
  return FetchTransform::sequence({
      FetchTransform::send(Matrix6::command({0x0A, static_cast<std::uint8_t>(bank)})),
      FetchTransform::send(Matrix6::command({0x0C})),
      FetchTransform::bankFetch(Matrix6::locationRequest(), mx1000BankPause),
  });
}

// Each slot written repeats the bank select ahead of its voice, so no write relies on the bank
// left by an earlier message.
MidiTransform bankOut(int bank) {
  using MxFn = MidiTransformFn<SinglePatchTruss>;
  // The lambda keeps its own copy of the bank because it runs after this call has returned.
  return MidiTransform::single(
      0, MxFn::bank(MxFn::BankPatch::location([bank](int location) { return bankPatchMessages(location, bank); }, mx1000BankPause)));
}

// Location 7 is shown as "7" in bank 0 and as "107" in bank 1, without padding.
std::string slotName(int location, int bank) { return std::to_string(location + 100 * bank); }

const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  static const std::shared_ptr<const BasicEditorTruss> truss = [] {
    TrussList trusses{{{global}, ChannelSettingsTruss()}, {{patch}, voiceTruss()}};
    // The banks share one truss object and differ only in path; the bank number enters through the
    // transforms below.
    for (int b = 0; b < mx1000BankCount; ++b) trusses.push_back({{bank, i(b)}, bankTruss()});
    auto t = std::make_shared<BasicEditorTruss>("Matrix-1000", trusses);
    t->fetchTransforms()[{patch}] = FetchTransform::singleFetch(Matrix6::command({0x04, 0x04, 0x00}));
    // This assignment replaces the whole list, so it has to stay ahead of the loop that appends
    // the bank outputs.
    t->midiOuts() = {{{patch}, voiceOut()}};
    for (int b = 0; b < mx1000BankCount; ++b) {
      t->fetchTransforms()[{bank, i(b)}] = bankFetch(b);
      t->midiOuts().push_back({{bank, i(b)}, bankOut(b)});
      t->slotTransforms()[{bank, i(b)}] = MemSlot::Transform::user([b](int location) { return slotName(location, b); });
    }
    t->midiChannels()[{patch}] = MidiChannelTransform::patch({global}, {channel});
    return t;
  }();
  return truss;
}

// The bank paths must equal those registered in editorTruss().
const std::vector<ModuleTrussSection>& sections() {
  static const std::vector<ModuleTrussSection> list{
      ModuleTrussSection::first({
          ModuleTrussSection::Item::channel("MIDI Channel", "Global"),
          ModuleTrussSection::Item::voice("Voice", {patch}, Matrix6::voiceController()),
      }),
      ModuleTrussSection::basic("Voice Bank", {ModuleTrussSection::Item::bank("Bank 0-99", {bank, i(0)}),
                                               ModuleTrussSection::Item::bank("Bank 100-199", {bank, i(1)})}),
  };
  return list;
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = std::make_shared<const BasicModuleTruss>(editorTruss(), Manufacturer::Case::talmund, "Matrix-1000",
                                                                     "matrix1000",
                                                                     BasicModuleTrussOptions{
                                                                         .sections = sections(),
                                                                         .dirMap = Matrix6::dirMap(),
                                                                         .colorGuide = Matrix6::colorGuide(),
                                                                     });
  return truss;
}

}  // namespace Talmund::Matrix1000
