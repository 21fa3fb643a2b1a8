// The microQ module: what lives at which of its 57 paths (global settings, the sound, multi and
// drum map being played, three sound banks, the multi and drum map banks, the sounds of the 16
// multi parts and of the 32 drum instruments), how each is fetched and sent, and the sidebar.

#include <memory>
#include <string>
#include <vector>

#include "Fennix/MicroQ/MicroQ.h"
#include "Fennix/MicroQ/MicroQPages.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Fennix::MicroQ {

using namespace zv;
using namespace zv::sp;

namespace {

using ModuleFn = MidiTransformFn<SinglePatchTruss>;
using ModuleItem = ModuleTrussSection::Item;

// Parts and drum instruments share one numbering in the messages: parts take 0 to 15 and drums 16
// to 47. Changing this count would therefore shift every drum sound as well.
constexpr int microQPartCount = 16;
constexpr int microQDrumCount = 32;
constexpr int microQSoundBanks = 3;
constexpr int microQBankFetchWait = 100;

/// F0 3E 10 dev, these bytes, then (for a bank fetch) the slot, F7.
ToMidiFn<Bytes> microQRequest(Bytes head, bool slotted) {
  // The fixed bytes come first and ident() then passes the input, the slot number, through behind
  // them. The wrapper goes around the joined result, so the slot ends up inside the message.
  std::vector<ByteTransform> parts{ByteTransform::const_(std::move(head))};
  if (slotted) parts.push_back(ByteTransform::ident());
  return ByteTransform::concat(std::move(parts)) >> sysexWrapper();
}

// Counts from 'A' for bank 0, which holds for the three sound banks here.
std::string bankLetter(int bank) { return std::string(1, static_cast<char>('A' + bank)); }

// Builds the sidebar. Every path used here must also be in the list of editorTruss, which supplies
// the data format, the fetch request and the outgoing messages for it.
std::vector<ModuleTrussSection> microQSections() {
  std::vector<ModuleItem> banks;
  for (int k = 0; k < microQSoundBanks; ++k) banks.push_back(ModuleItem::bank(bankTitle(k), {bank, i(k)}));
  banks.push_back(ModuleItem::bank("Multi Bank", {bank, multi}));
  banks.push_back(ModuleItem::bank("Drum Bank", {bank, rhythm}));

  // The multi comes first, followed by its 16 parts. Each part is a complete sound of its own,
  // edited with the same controller as the single voice.
  std::vector<ModuleItem> multiMode{ModuleItem::perf("Multi", {multi}, multiController())};
  const auto parts = ModuleItem::perfParts(
      microQPartCount, [](int n) { return numberedName(n, "Part "); }, {part}, soundController());
  multiMode.insert(multiMode.end(), parts.begin(), parts.end());

  // The map itself lies at {rhythm, perf}, beside the instruments at {rhythm, 0} to {rhythm, 31},
  // so the two never collide.
  std::vector<ModuleItem> drums{ModuleItem::drum("Drum Map", {rhythm, perf}, drumMapController())};
  for (int n = 0; n < microQDrumCount; ++n) drums.push_back(drumSoundItem(n));

  return {
      ModuleTrussSection::first({ModuleItem::global(globalController(), "Global"), ModuleItem::voice("Voice", {patch}, soundController())}),
      ModuleTrussSection::banks(std::move(banks)),
      ModuleTrussSection::basic("Multi Mode", std::move(multiMode)),
      ModuleTrussSection::basic("Drum Map", std::move(drums)),
  };
}

}  // namespace

// Indexes count from 0 and names from 1: 0 with "Part " gives "Part 1". Slot names use it too,
// with a bank letter as the prefix.
std::string numberedName(int index, const std::string& prefix) { return prefix + std::to_string(index + 1); }

std::string bankTitle(int bank) { return "Bank " + bankLetter(bank); }

ModuleTrussSection::Item drumSoundItem(int n) { return ModuleItem::voice(numberedName(n, "Drum "), {rhythm, i(n)}, soundController()); }

// Supplies the bank names a sound choice can show: three sound banks, told apart by the number in
// {patch, k, name}, and the drum map bank under {rhythm, name}. All four entries have the same
// source path, so the result is a list of pairs and not a map.
std::vector<std::pair<SynthPath, ParamOutTransform>> bankNameOuts(const SynthPath& path) {
  std::vector<std::pair<SynthPath, ParamOutTransform>> outs;
  for (int k = 0; k < microQSoundBanks; ++k) outs.push_back({path, ParamOutTransform::bankNames({bank, i(k)}, {patch, i(k), name})});
  outs.push_back({path, ParamOutTransform::bankNames({bank, rhythm}, {rhythm, name})});
  return outs;
}

// Fills a modifiable object inside the lambda and hands it out as const, so it can't change once
// built. The parts below are keyed by the same paths, and a path added to the list needs its
// entries in the later steps as well.
const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  static const std::shared_ptr<const BasicEditorTruss> truss = [] {
    TrussList list{
        {{global}, globalTruss()},
        {{patch}, soundTruss()},
        {{multi}, multiTruss()},
        {{rhythm, perf}, drumTruss()},
    };
    for (int k = 0; k < microQSoundBanks; ++k) list.push_back({{bank, i(k)}, soundBankTruss()});
    list.push_back({{bank, multi}, multiBankTruss()});
    list.push_back({{bank, rhythm}, drumBankTruss()});
    // Part and drum sounds use the same format as the single voice, so one truss serves all 49
    // paths.
    for (int n = 0; n < microQPartCount; ++n) list.push_back({{part, i(n)}, soundTruss()});
    for (int n = 0; n < microQDrumCount; ++n) list.push_back({{rhythm, i(n)}, soundTruss()});
    auto t = std::make_shared<BasicEditorTruss>("Micro Q", list);

    auto& fetches = t->fetchTransforms();
    // The first byte of a request selects the kind of data: 0x04 global, 0x00 sound, 0x01 multi,
    // 0x02 drum map. Apart from global, two location bytes follow, and 0x20 0x00 is the pair
    // multiToMidi also writes into its dump.
    fetches[{global}] = FetchTransform::singleFetch(microQRequest({0x04}, false));
    fetches[{patch}] = FetchTransform::singleFetch(microQRequest({0x00, 0x20, 0x00}, false));
    fetches[{multi}] = FetchTransform::singleFetch(microQRequest({0x01, 0x20, 0x00}, false));
    fetches[{rhythm, perf}] = FetchTransform::singleFetch(microQRequest({0x02, 0x20, 0x00}, false));
    for (int n = 0; n < microQPartCount; ++n) {
      fetches[{part, i(n)}] = FetchTransform::singleFetch(microQRequest({0x00, 0x30, static_cast<std::uint8_t>(n)}, false));
    }
    // Drum sounds continue after the parts, so drum 0 asks for number 16 and drum 31 for number
    // 47.
    for (int n = 0; n < microQDrumCount; ++n) {
      fetches[{rhythm, i(n)}] = FetchTransform::singleFetch(
          microQRequest({0x00, 0x30, static_cast<std::uint8_t>(microQPartCount + n)}, false));
    }
    // Only the bank goes into the fixed bytes; the slot is appended for each request. Slot 5 of
    // the second bank gives 0x00 0x01 0x05.
    for (int k = 0; k < microQSoundBanks; ++k) {
      fetches[{bank, i(k)}] = FetchTransform::bankFetch(microQRequest({0x00, static_cast<std::uint8_t>(k)}, true), microQBankFetchWait);
    }
    fetches[{bank, multi}] = FetchTransform::bankFetch(microQRequest({0x01, 0x00}, true), microQBankFetchWait);
    fetches[{bank, rhythm}] = FetchTransform::bankFetch(microQRequest({0x02, 0x00}, true), microQBankFetchWait);

    auto& outs = t->midiOuts();
    // This assignment replaces the whole list, so it must come before the push_back calls below.
    outs = {{{global}, globalTransform()},
            {{patch}, editBufferSoundTransform()},
            {{multi}, multiTransform()},
            {{rhythm, perf}, drumTransform()}};
    for (int k = 0; k < microQSoundBanks; ++k) {
      // The lambda copies k because it is called after the loop has ended, when a reference would
      // dangle.
      outs.push_back({{bank, i(k)},
                      MidiTransform::single(
                          100, ModuleFn::bank(ModuleFn::BankPatch::location([k](int slot) { return soundBankSlotMsg(k, slot); }, 10)))});
    }
    outs.push_back({{bank, multi}, multiBankTransform()});
    outs.push_back({{bank, rhythm}, drumBankTransform()});
    for (int n = 0; n < microQPartCount; ++n) outs.push_back({{part, i(n)}, soundTransform(n)});
    // Has to use the same offset as the fetch above; without it, edits to a drum sound would go to
    // one of the parts.
    for (int n = 0; n < microQDrumCount; ++n) outs.push_back({{rhythm, i(n)}, soundTransform(microQPartCount + n)});

    // The multi and the drum map both get the sound and drum bank names. They are appended, so
    // entries already present are kept.
    for (const auto& path : {SynthPath{multi}, SynthPath{rhythm, perf}}) {
      const auto named = bankNameOuts(path);
      t->extraParamOuts().insert(t->extraParamOuts().end(), named.begin(), named.end());
    }

    // Sound slots are named by letter and number, so slot 0 of the first bank is "A1". The multi
    // and drum map banks below have no letter and only count from 1.
    for (int k = 0; k < microQSoundBanks; ++k) {
      t->slotTransforms()[{bank, i(k)}] = MemSlot::Transform::user([k](int slot) { return numberedName(slot, bankLetter(k)); });
    }
    t->slotTransforms()[{bank, multi}] = MemSlot::Transform::offset(1);
    t->slotTransforms()[{bank, rhythm}] = MemSlot::Transform::offset(1);
    return t;
  }();
  return truss;
}

// The directory map sends voices, parts and drum instruments to the same "Patch" directory, since
// they share one format. The drum map needs its own entry because its path begins with {rhythm} as
// well.
const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = std::make_shared<const BasicModuleTruss>(editorTruss(), Manufacturer::Case::fennix, "Micro Q", "microq",
                                                                     BasicModuleTrussOptions{
                                                                         .sections = microQSections(),
                                                                         .dirMap = SynthPathMap<std::string>{{{patch}, "Patch"},
                                                                                                             {{part}, "Patch"},
                                                                                                             {{rhythm}, "Patch"},
                                                                                                             {{multi}, "Multi"},
                                                                                                             {{rhythm, perf}, "Drum Map"},
                                                                                                             {{bank}, "Bank"},
                                                                                                             {{bank, multi}, "Multi Bank"},
                                                                                                             {{bank, rhythm}, "Drum Bank"}},
                                                                         .colorGuide = {"#8F761E", "#dbb943", "#013c6e", "#5ADBC7"},
                                                                     });
  return truss;
}

}  // namespace Fennix::MicroQ
