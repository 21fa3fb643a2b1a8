// The Virus TI Snow: the four-part Virus TI. Its single, banks, voice editor and global page are
// the Virus TI's; its multi has 4 parts and three outputs, its multi bank 64 slots, its RAM
// banks are named by RAM bank and group, and its single plays on the global channel.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Access/Rsrc.h"
#include "Access/Virus.h"
#include "Access/VirusTI/VirusTI.h"
#include "Access/VirusTI/VirusTIMulti.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Access::VirusTISnow {

using namespace zv;
using namespace zv::sp;
using namespace Access::VirusTI;

namespace {

using SnowFn = MidiTransformFn<SinglePatchTruss>;
using SnowOpt = PatchControllerConstraint::FormatOption;
using SnowConstraint = PatchControllerConstraint;

// Drives the fetches, the transforms and the loops over parts. The switcher labels in
// multiController and the ids "part0" to "part3" in commonPage are written out by hand and must be
// changed along with it.
constexpr int snowParts = 4;
constexpr int snowSlots = 64;
// Each of these banks covers two numbered RAM banks in the names shown, so four banks read as RAM
// 1 to 8.
constexpr int snowBanks = 4;
constexpr int snowThrottle = 100;
constexpr int snowWait = 10;
constexpr int snowFetchWait = 100;
// Both the slots in a group and the groups in a RAM bank, hence 8 * 8 = 64 slots to a RAM bank.
constexpr int snowGroup = 8;

// Makes the conversion from int explicit, since a braced list of bytes rejects a non-constant int
// as narrowing. Values above 255 would wrap.
std::uint8_t snowByte(int v) { return static_cast<std::uint8_t>(v); }

// No common step here: commonPage already fixes that prefix.
constexpr PanelItemRecord snowClock[] = {{.label = "Clock", .path = {sp::clock}}};

// Group and slot, both counted from 1. The second % starts the groups again after 64 slots:
// location 77 gives 77 / 8 = 9, 9 % 8 + 1 = 2 and 77 % 8 + 1 = 6, so "2-6".
std::string snowGroupSlot(int location) {
  return std::to_string(location / snowGroup % snowGroup + 1) + "-" + std::to_string(location % snowGroup + 1);
}

// Fills one table after another, all keyed by the same paths: the trusses, how each is fetched,
// how it is sent, its channel and its slot names. A path added to the first table needs its
// entries in the others.
std::shared_ptr<const BasicEditorTruss> snowEditorTruss() {
  TrussList trusses{
      {{sp::global}, globalTruss()}, {{patch}, voicePatchTruss()}, {{multi}, embeddedMultiTruss()}, {{multi, bank}, multiBankTruss()}};
  for (int n = 0; n < snowBanks; ++n) trusses.emplace_back(SynthPath{bank, i(n)}, voiceBankTruss());
  auto t = std::make_shared<BasicEditorTruss>("Virus TI Snow", trusses);

  auto& fetches = t->fetchTransforms();
  fetches[{patch}] = virusFetch({0x30, 0x00, 0x40});
  // The multi is fetched as a sequence, the common data first and then one request per part, with
  // the part index as the last byte.
  std::vector<std::pair<SynthPath, ToMidiFn<Bytes>>> multiItems{{{common}, virusCmd({0x31, 0x00, 0x00})}};
  for (int k = 0; k < snowParts; ++k) multiItems.emplace_back(SynthPath{part, i(k)}, virusCmd({0x30, 0x00, snowByte(k)}));
  fetches[{multi}] = FetchTransform::multiFetch(multiItems, snowFetchWait);
  for (int n = 0; n < snowBanks; ++n) {
    // The request is 0x30, the bank number counted from 1, then the input passed through by ident,
    // all put in the sysex wrapper. For n = 0 the second byte is 1; the part requests above have 0
    // there.
    fetches[{bank, i(n)}] = FetchTransform::bankFetch(
        ToMidiFn<Bytes>::bt((ByteTransform::const_({0x30, snowByte(n + 1)}) + ByteTransform::ident()) >> virusSysexWrapper()),
        snowFetchWait);
  }
  // A multi slot takes several requests, so the steps for all slots are joined into one list, slot
  // by slot. It is built when the fetch is asked for, as the requests need the editor. Slot 3 asks
  // with multiSingleBankBase + 3.
  fetches[{multi, bank}] = FetchTransform::fn([](const AnySynthEditor& editor, const SynthPath&) -> std::optional<FetchSteps> {
    FetchSteps steps;
    for (int s = 0; s < snowSlots; ++s) {
      const auto slot = embeddedMultiRequests(&editor, multiSingleBankBase + s, snowParts);
      steps.insert(steps.end(), slot.begin(), slot.end());
    }
    return steps;
  });

  // Assigns the whole list, so it has to come before the emplace_back calls below, whose entries
  // it would otherwise discard.
  t->midiOuts() = {{{patch}, voiceTransform()}, {{multi}, embeddedMultiTransformFor(commonTruss(), partTruss(), snowParts)}};
  for (int n = 0; n < snowBanks; ++n) {
    // n is captured by value because the function is called after the loop has ended. n + 1 is the
    // same bank number the fetch uses.
    t->midiOuts().emplace_back(
        SynthPath{bank, i(n)},
        MidiTransform::single(
            snowThrottle, SnowFn::bank(SnowFn::BankPatch::location([n](int location) { return bankSlotSyx(n + 1, location); }, snowWait))));
  }
  t->midiOuts().emplace_back(SynthPath{multi, bank}, embeddedMultiBankTransformFor(snowParts));

  // The single plays on the channel of the global settings, 0 while none is held.
  t->midiChannels()[{patch}] = MidiChannelTransform::e(EditorValueTransform::value({sp::global}, {channel}, 0));
  // Unlike the single, the multi takes no channel from the global settings.
  t->midiChannels()[{multi}] = MidiChannelTransform::perf();
  for (int a = 0; a < snowBanks; ++a) {
    // The lower 64 locations belong to the odd RAM bank and the rest to the even one. With a = 1,
    // location 10 reads "R3 2-3" and location 70 reads "R4 1-7".
    t->slotTransforms()[{bank, i(a)}] = MemSlot::Transform::user([a](int location) {
      return "R" + std::to_string(2 * a + (location < snowGroup * snowGroup ? 1 : 2)) + " " + snowGroupSlot(location);
    });
  }
  // With 64 slots the group never wraps, so the names run from "1-1" to "8-8" and need no RAM
  // number.
  t->slotTransforms()[{multi, bank}] = MemSlot::Transform::user(&snowGroupSlot);
  return t;
}

// Uses the numbering of the slot names: k = 1 gives "RAM 3 - 4", whose slots begin with R3 or R4.
std::string snowBankTitle(int k) { return "RAM " + std::to_string(2 * k + 1) + " - " + std::to_string(2 * k + 2); }

}  // namespace

// The parameters are the shared global ones; only the initial data is the Snow's.
const std::shared_ptr<const JSONPatchTruss>& globalTruss() {
  static const auto truss = std::make_shared<const JSONPatchTruss>("Global", globalParms().parms(), Rsrc::syx("virusti-snow-global"));
  return truss;
}

// The shared multi parameters, built with the Snow's own list of outputs.
const TrussRef& commonTruss() {
  static const TrussRef truss = multiTruss(multiParms(snowMultiOutputs()));
  return truss;
}

const TrussRef& partTruss() {
  // A part's single is a single like any other. The parts' outputs are the multi's (its
  // part/k/out): bytes 176-191 of a single hold its velocity amounts and knob settings, which
  // output values (0-2) written there would turn to their extremes.
  static const TrussRef truss = voiceTruss(voiceParms());
  return truss;
}

// Made from the same common and part trusses as the bank and the outgoing transform, so all three
// agree on the layout of a multi.
const MultiRef& embeddedMultiTruss() {
  static const MultiRef truss = embeddedMultiTrussFor(commonTruss(), partTruss(), snowParts, "virusti-snow-embedded-multi");
  return truss;
}

const MultiBankRef& multiBankTruss() {
  static const MultiBankRef truss = embeddedMultiBankTrussFor(embeddedMultiTruss(), commonTruss(), partTruss(), snowSlots, snowParts,
                                                              "virusti-snow-embedded-multi-bank");
  return truss;
}

// The clock sits in a narrow column beside the four strips. The empty "space" panel takes up the
// height below it, and the last constraint lines up its bottom edge with the strips.
const PatchController& commonPage() {
  static const PatchController page = [] {
    using B = PatchControllerBuilder;
    // The clock has weight 1 and each strip 2, so the clock gets one ninth of the width.
    std::vector<std::pair<std::string, double>> row{{"clock", 1}};
    for (int k = 0; k < snowParts; ++k) row.emplace_back("part" + std::to_string(k), 2);
    return PatchController::patch(
        PatchControllerPrefix::fixed({common}), std::nullopt, std::nullopt,
        {B::panel("clock", {}, 2, false, {PanelItemRecord::items(snowClock)}), B::children(snowParts, "part", 1, false, multiPartStrip()),
         B::panel("space", {}, std::nullopt, false, {{}})},
        {},
        {SnowConstraint::row(row, {SnowOpt::alignAllTop}), SnowConstraint::col({{"clock", 1}, {"space", 6}}, {SnowOpt::alignAllLeading}),
         SnowConstraint::eq({"space", "part0", "part1", "part2", "part3"}, PatchControllerConstraint::Attribute::bottom)});
  }();
  return page;
}

// Hides the function of the same name in Access::VirusTI: a name declared in this namespace is
// found before one brought in by the using directive. Names not declared here, such as
// multiPartPage, still come from there.
const PatchController& multiController() {
  static const PatchController page = [] {
    // Must follow the order of the switcher labels: position 0 is the common page, position k + 1
    // is part k.
    std::vector<SynthPath> pages{{common}};
    for (int k = 0; k < snowParts; ++k) pages.push_back({part, i(k)});
    return PatchController::paged(std::nullopt, std::nullopt, std::nullopt,
                                  {PatchControllerBuilder::switcher(std::nullopt, {"Common", "1", "2", "3", "4"}, std::nullopt, 2)}, {},
                                  {SnowConstraint::row({{"switch", 4}}, {SnowOpt::alignAllTop, SnowOpt::alignAllBottom}),
                                   SnowConstraint::row({{"page", 1}}, {SnowOpt::alignAllTop, SnowOpt::alignAllBottom}),
                                   SnowConstraint::col({{"switch", 1}, {"page", 8}}, {SnowOpt::alignAllLeading})},
                                  PatchControllerPageSetup::map(pages, {{{common}, commonPage()}, {{part}, multiPartPage()}}));
  }();
  return page;
}

// The editor is assembled on the first call and shared afterwards; moduleTruss relies on getting
// this same object.
const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  static const std::shared_ptr<const BasicEditorTruss> truss = snowEditorTruss();
  return truss;
}

// Ties the pages to the editor's paths, so {patch}, {multi}, {bank} and {multi, bank} must be
// those set up in snowEditorTruss. globalController and voiceController are the shared pages,
// while multiController is the one above. The index path, read as section then item from zero,
// points at "Single".
const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  using Item = ModuleTrussSection::Item;
  static const auto truss = std::make_shared<const BasicModuleTruss>(
      editorTruss(), Manufacturer::Case::access, "Virus TI Snow", "virustisnow",
      BasicModuleTrussOptions{
          .sections =
              {
                  ModuleTrussSection::first({Item::global(globalController(), "Global"), Item::voice("Single", {patch}, voiceController()),
                                             Item::perf("Multi", {multi}, multiController())}),
                  ModuleTrussSection::basic("Patch Banks", Item::banks(snowBanks, &snowBankTitle, {bank})),
                  ModuleTrussSection::basic("Multi Bank", {Item::bank("RAM", {multi, bank})}),
              },
          .dirMap = virusDirMap(),
          .colorGuide = {"#e8bc29", "#ff783a", "#4d2dff", "#9bff28"},
          .indexPath = IndexPath{0, 1},
      });
  return truss;
}

}  // namespace Access::VirusTISnow
