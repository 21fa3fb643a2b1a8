// The MKS-50 as a module: what lives at which path, how it is fetched and sent, the tone
// names the patch page shows, and the sidebar.

#include <memory>
#include <string>
#include <vector>

#include "Velkor/AlphaJuno/AlphaJuno.h"
#include "Velkor/AlphaJuno/AlphaJunoTone.h"
#include "Velkor/AlphaJuno/MKS50.h"
#include "Velkor/AlphaJuno/MKS50Patch.h"
#include "Velkor/JD990/ChordNotesPage.h"
#include "Velkor/JD990/JD990.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Velkor::MKS50 {

using namespace zv;
using namespace zv::sp;

namespace {

// The instrument answers no request: the empty message only starts the wait for the dump the
// musician sends from the instrument.
const ToMidiFn<Bytes>& mks50NoRequest() {
  // Built on the first call and handed out by reference, so the dump fetches and the chord fetch
  // below share one transform.
  static const auto fn = ToMidiFn<Bytes>::bt(ByteTransform::const_({0xF0, 0xF7}));
  return fn;
}

// The count is in bytes over the whole dump, not in messages. With 4256 the wait goes on through
// sixteen messages of 266 bytes, while a single patch is complete at 31. A count set too high
// would leave the fetch waiting for bytes that don't come; one set too low would end it with part
// of a bank.
FetchTransform mks50DumpFetch(int replyCount) {
  return FetchTransform::singleFetch(mks50NoRequest(), RxMidi::FetchIntent::gtEq(replyCount));
}

// The instrument may send its patch before the chord: the chord is there only once a whole
// chord message has arrived, alone or after the patch.
FetchTransform mks50ChordFetch() {
  return FetchTransform::singleFetch(mks50NoRequest(), RxMidi::FetchIntent::dynamic(chordMessageCount, [](const Bytes& data) {
                                       // Both sizes are matched exactly instead of as a minimum,
                                       // so a total that is neither a chord alone nor a patch with
                                       // its chord leaves the condition false and the wait open.
                                       return data.size() == static_cast<std::size_t>(chordMessageCount) ||
                                              data.size() == static_cast<std::size_t>(patchAndChordCount);
                                     }));
}

// Publishes the names of one tone bank for another page to read. The bank at {bank, tone, i(n)} is
// the source and {tone, name, i(n)} the place the names appear, which is where toneNameOptions on
// the patch page looks them up. Changing either path here without changing the page leaves its
// menu with bare numbers.
ParamOutTransform toneNamesOut(int bankIndex, std::string letter) {
  // The letter is moved into the lambda because the transform outlives this call; a captured
  // reference would dangle.
  return ParamOutTransform::bankNames(
      SynthPath{bank, tone, i(bankIndex)}, SynthPath{tone, name, i(bankIndex)},
      [letter = std::move(letter)](int slot, const std::string& toneName) { return toneBankName(slot, toneName, letter); });
}

}  // namespace

// Shares the JD-990's slot naming, with the bank letter passed through as given. toneNamesOut
// calls it with a small "a" or "b", so the patch page's tone names carry the same letters as the
// tone banks in the sidebar.
std::string toneBankName(int slot, const std::string& name, const std::string& letter) {
  return JD990::jd990BankSlotName(letter, true, slot, name);
}

const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  // The lambda fills a mutable truss and the result is then held as pointer to const, so the
  // tables below can be changed only here, before the first caller sees them.
  static const std::shared_ptr<const BasicEditorTruss> truss = [] {
    // These paths are the keys for everything that follows: fetches, MIDI outs, channels and slot
    // names are looked up by the same path, and sections() and the module's folders use them too.
    // A new kind of data needs its path spelled alike in each table it takes part in.
    auto t = std::make_shared<BasicEditorTruss>("MKS-50", TrussList{
                                                              {{global}, ChannelSettingsTruss()},
                                                              {{tone}, AlphaJunoTone::patchTruss()},
                                                              {{bank, tone, i(0)}, AlphaJunoTone::bankTruss()},
                                                              {{bank, tone, i(1)}, AlphaJunoTone::bankTruss()},
                                                              {{patch}, MKS50Patch::patchTruss()},
                                                              {{bank, patch, i(0)}, MKS50Patch::bankTruss()},
                                                              {{bank, patch, i(1)}, MKS50Patch::bankTruss()},
                                                              {{chord}, chordTruss()},
                                                              {{bank, chord}, chordBankTruss()},
                                                          });
    // One tone message; a bank's 16 messages of 266 bytes; one patch message; the chord bank's
    // one message.
    t->fetchTransforms()[{tone}] = mks50DumpFetch(54);
    // 16 × 266 = 4256, the same total as a patch bank. The byte count therefore can't tell the two
    // kinds of dump apart; the header bytes checked by the bank's validity rule do that.
    t->fetchTransforms()[{bank, tone, i(0)}] = mks50DumpFetch(4256);
    t->fetchTransforms()[{bank, tone, i(1)}] = mks50DumpFetch(4256);
    t->fetchTransforms()[{patch}] = mks50DumpFetch(MKS50Patch::patchMessageCount);
    t->fetchTransforms()[{bank, patch, i(0)}] = mks50DumpFetch(MKS50Patch::bankFileCount);
    t->fetchTransforms()[{bank, patch, i(1)}] = mks50DumpFetch(MKS50Patch::bankFileCount);
    // The chord needs its own rule because a plain minimum could be reached by the bytes of a
    // patch that comes first.
    t->fetchTransforms()[{chord}] = mks50ChordFetch();
    t->fetchTransforms()[{bank, chord}] = mks50DumpFetch(chordBankCount);
    // {global} has an entry neither here nor among the fetches: this table sends nothing for the
    // channel settings. The other eight paths each have one sender.
    t->midiOuts() = {
        {{tone}, AlphaJunoTone::patchTransform()},
        {{patch}, MKS50Patch::patchTransform()},
        {{chord}, chordTransform()},
        {{bank, tone, i(0)}, AlphaJunoTone::bankTransform()},
        {{bank, tone, i(1)}, AlphaJunoTone::bankTransform()},
        {{bank, patch, i(0)}, MKS50Patch::bankTransform()},
        {{bank, patch, i(1)}, MKS50Patch::bankTransform()},
        {{bank, chord}, chordBankTransform()},
    };
    for (const SynthPathItem kind : {tone, patch, chord}) t->midiChannels()[{kind}] = MidiChannelTransform::basic();
    // The patch page names the tones of both banks.
    t->extraParamOuts() = {{{patch}, toneNamesOut(0, "a")}, {{patch}, toneNamesOut(1, "b")}};
    // Two kinds times two banks gives four entries, which share one slot naming function. The
    // chord bank is a single bank without an index, so it is set apart below.
    for (const SynthPathItem kind : {tone, patch}) {
      for (int b = 0; b < 2; ++b) t->slotTransforms()[{bank, kind, i(b)}] = MemSlot::Transform::user(&alphaJunoSlotName);
    }
    t->slotTransforms()[{bank, chord}] = MemSlot::Transform::offset(1);
    return t;
  }();
  return truss;
}

// Each path must be one the editor truss lists. The order matters as well: moduleTruss points at
// an entry by its position in this list.
const std::vector<ModuleTrussSection>& sections() {
  static const std::vector<ModuleTrussSection> list{
      ModuleTrussSection::first({
          ModuleTrussSection::Item::channel("MIDI Channel", "Global"),
          ModuleTrussSection::Item::voice("Tone", {tone}, alphaJunoToneController()),
          ModuleTrussSection::Item::voice("Patch", {patch}, mks50PatchController()),
          ModuleTrussSection::Item::drum("Chord", {chord}, JD990::mks50ChordController()),
      }),
      // Tone banks carry a small letter, patch banks a capital, as the instrument names them.
      ModuleTrussSection::banks({
          ModuleTrussSection::Item::bank("Tone Bank a", {bank, tone, i(0)}),
          ModuleTrussSection::Item::bank("Tone Bank b", {bank, tone, i(1)}),
          ModuleTrussSection::Item::bank("Patch Bank A", {bank, patch, i(0)}),
          ModuleTrussSection::Item::bank("Patch Bank B", {bank, patch, i(1)}),
          ModuleTrussSection::Item::bank("Chord Bank", {bank, chord}),
      }),
  };
  return list;
}

// Building this also builds the editor truss and the sections, since both are arguments of the
// constructor. Banks are filed under a path without their index, so banks a and b share the folder
// "Tone Bank". The index path {0, 1} counts from zero: first section, second item, which is
// "Tone". An item put in front of it would shift what the path points at.
const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = std::make_shared<const BasicModuleTruss>(editorTruss(), Manufacturer::Case::velkor, "MKS-50", "mks50",
                                                                     BasicModuleTrussOptions{
                                                                         .sections = sections(),
                                                                         .dirMap = SynthPathMap<std::string>{{{tone}, "Tone"},
                                                                                                             {{bank, tone}, "Tone Bank"},
                                                                                                             {{patch}, "Patch"},
                                                                                                             {{bank, patch}, "Patch Bank"},
                                                                                                             {{chord}, "Chord"},
                                                                                                             {{bank, chord}, "Chord Bank"}},
                                                                         .colorGuide = {"#01b1cf", "#3a9fe3", "#dede21", "#e5592e"},
                                                                         .indexPath = IndexPath{0, 1},
                                                                     });
  return truss;
}

}  // namespace Velkor::MKS50
