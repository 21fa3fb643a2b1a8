// The Virus C multi and module: the multi's bytes, displays and messages, its bank, its page,
// and what the editor keeps at which path with the sidebar around it.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "Access/Rsrc.h"
#include "Access/Virus.h"
#include "Access/VirusC/VirusC.h"
#include "Fixtures/AttrChangeText.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/FetchStepText.h"
#include "Fixtures/ParmText.h"
#include "Fixtures/SentMessages.h"
#include "Omberly/PageEffectsFixture.h"
#include "VirusTestData.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace VirusCModuleTests {

using namespace zv;
using namespace zv::sp;
namespace VC = Access::VirusC;
using zv::testing::FakeEditor;
using Strings = std::vector<std::string>;

namespace {

const SinglePatchTruss& multiTruss() { return *VC::virusCMultiTruss(); }
const BasicEditorTruss& editorTruss() { return *VC::virusCEditorTruss(); }

SynthPath p(std::string_view text) { return SynthPath::parsePath(text); }

// Equal seeds give equal bodies, so a test can build the expected body again instead of keeping a
// copy.
Bytes seeded(std::uint32_t seed) { return VirusTestData::seededSevenBit(VC::virusCBodyCount, seed); }

Bytes resource(std::string_view name) { return VirusTestData::syxResource(name); }

// Skips the six bytes up to and including the device byte and shows the next three: the command
// and the two bytes that address its target, such as "10 01 07". The message must have at least
// nine bytes.
std::string commandOf(const Bytes& message) { return hexString(Bytes(message.begin() + 6, message.begin() + 9)); }

// Runs the change through the multi's transform and joins each message's hex with its pause, so
// the expected strings end in " +10".
Strings sentHex(const PatchChange& change, const Bytes& body, const FakeEditor& editor) {
  Strings out;
  for (const auto& [bytes, pause] : zv::testing::sentMessages(VC::virusCMultiTransform(), change, body, multiTruss(), editor))
    out.push_back(hexString(bytes) + " +" + std::to_string(pause));
  return out;
}

// Dereferences the lookup unchecked, so the path must name a parameter of the multi.
const Parm& parm(std::string_view path) { return *multiTruss().parm(p(path)); }

}  // namespace

TEST(VirusCMulti, BytesDisplaysAndFile) {
  EXPECT_EQ(multiTruss().parms.size(), 282u);
  // A part's parameters lie in blocks of sixteen bytes, one byte for each part. The bank block
  // starts at 32, so part 15 has 32 + 15 = 47; pan starts at 208, and 240 + 15 = 255 is the last
  // byte of the body.
  EXPECT_EQ(parm("part/15/bank").b, 47);
  EXPECT_EQ(parm("part/0/pan").b, 208);
  EXPECT_EQ(parm("part/15/rcv/pgmChange").b, 255);
  // This switch takes bit 6 alone, so writing it must leave the other bits of byte 255 as they
  // were.
  EXPECT_EQ(parm("part/15/rcv/pgmChange").bits, (ClosedRange<int>{6, 6}));
  EXPECT_EQ(parm("delay/mode").b, 16);

  struct Shown {
    std::string_view path;
    int value;
    std::string text;
  };
  // Most numbers here are offsets: clock adds 63, transpose subtracts 64. Pan also subtracts 64,
  // but its 0 is kept for "Patch", so the scale starts at 1 with -63 and is even on both sides of
  // 64.
  const Shown shown[] = {
      {"clock", 0, "63"},          {"clock", 127, "190"},        {"part/0/transpose", 16, "-48"},   {"part/0/transpose", 112, "48"},
      {"part/0/pan", 0, "Patch"},  {"part/0/pan", 1, "-63"},     {"part/0/pan", 64, "0"},           {"part/0/pan", 127, "63"},
      {"part/0/key/lo", 0, "C-1"}, {"part/0/key/hi", 127, "G9"}, {"part/2/bank", 7, "H"},           {"part/0/innit/volume", 0, "Off"},
      {"delay/out", 0, "Out1 L"},  {"part/9/out", 14, "Aux2 R"}, {"delay/mode", 3, "Reverb+Fdbk1"},
  };
  for (const auto& s : shown) EXPECT_EQ(zv::testing::shown(parm(s.path).span, s.value), s.text) << s.path << " " << s.value;
  // 16 to 112 is 48 semitones either way from 64.
  EXPECT_EQ(parm("part/0/transpose").span.range(), (ClosedRange<int>{16, 112}));
  EXPECT_EQ(parm("delay/out").span.options().size(), 15u);
  EXPECT_EQ(parm("part/4/out").span.options().size(), 15u);

  // Our initial multi and a seeded one read and write back byte for byte; 266 or 268 bytes are
  // not a Virus C multi.
  const Bytes file = resource("virusc-multi");
  ASSERT_EQ(file.size(), 267u);
  EXPECT_TRUE(multiTruss().isValidFileData(file));
  // File to body to file must lose nothing; the seeded body below goes the other way, from body to
  // file to body.
  EXPECT_EQ(multiTruss().fileData(multiTruss().bodyData(file)), file);
  EXPECT_EQ(multiTruss().getName(multiTruss().bodyData(file)).value_or(""), "Init Multi");
  EXPECT_EQ(multiTruss().getValue(multiTruss().bodyData(file), p("part/5/channel")), 5);
  const Bytes written = multiTruss().fileData(seeded(182));
  EXPECT_EQ(multiTruss().bodyData(written), seeded(182));
  // Cutting the last byte and adding one both start from a valid file, so the length is what makes
  // these fail.
  EXPECT_FALSE(multiTruss().isValidFileData(Bytes(written.begin(), written.end() - 1)));
  Bytes longer = written;
  longer.push_back(0);
  EXPECT_FALSE(multiTruss().isValidFileData(longer));
  // The name keeps plain ASCII: every byte of the dump stays below 80.
  Bytes named = seeded(3);
  // The accented letter is two bytes in UTF-8, both above 7F, and both are dropped. The letters
  // around them close up, giving "Caf Pads".
  multiTruss().setName(named, "Caf\u00e9 Pads");
  EXPECT_EQ(multiTruss().getName(named).value_or(""), "Caf Pads");
}

TEST(VirusCMulti, EditsSendSingleOrMultiMessagesOrTheDump) {
  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{{{deviceId}, 2}});
  Bytes body = multiTruss().core.initBodyData;
  struct Case {
    std::string_view path;
    int value;
    std::string sent;
  };
  // The byte after 70 or 72 is the part, so part/15/on has 0F there and the settings common to all
  // parts have 00. Next come the parameter and the value, with 70 written as 46. The parameter
  // number can differ from the place in the body: pan is stored from byte 208 on but sent as 0A
  // with command 70, while bank is stored from 32 on and sent as 20 with command 72, the same
  // number.
  const Case cases[] = {
      {"part/3/pan", 70, "F0 00 20 33 01 02 70 03 0A 46 F7"}, {"part/3/volume", 70, "F0 00 20 33 01 02 72 03 27 46 F7"},
      {"part/3/fx", 64, "F0 00 20 33 01 02 70 03 71 40 F7"},  {"clock", 57, "F0 00 20 33 01 02 72 00 0F 39 F7"},
      {"delay/time", 30, "F0 00 20 33 01 02 72 00 11 1E F7"}, {"delay/out", 3, "F0 00 20 33 01 02 72 00 16 03 F7"},
      {"part/15/on", 0, "F0 00 20 33 01 02 72 0F 48 00 F7"},  {"part/2/bank", 5, "F0 00 20 33 01 02 72 02 20 05 F7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.value));
    // The edits pile up in one body, but each message must carry just the change that was passed
    // in.
    multiTruss().setValue(body, p(c.path), c.value);
    EXPECT_EQ(sentHex(PatchChange::paramsChange(SynthPathInts{{p(c.path), c.value}}), body, editor), (Strings{c.sent + " +10"}));
  }
  // Without a description the parameter byte is 0.
  EXPECT_EQ(hexString(joinedBytes(VC::virusCMultiParamMessage({}, nullptr, 9)->first.call({}, &editor))),
            "F0 00 20 33 01 02 72 00 00 09 F7");

  // A name fills ten characters, padded with spaces or cut. "Pads" goes out as four letters and
  // six spaces, so the spaces wipe what a longer earlier name left behind.
  for (const auto& [typed, stored] : {std::pair<std::string, std::string>{"Pads", "Pads      "}, {"Long Name Cut", "Long Name "}}) {
    multiTruss().setName(body, typed);
    const auto name = sentHex(PatchChange::nameChange({}, typed), body, editor);
    // A name change sends one message for each character, to parameters 4 to 13. Ten messages are
    // right here: the limit that turns eight parameter changes into a dump doesn't apply to names.
    ASSERT_EQ(name.size(), 10u);
    for (std::size_t k = 0; k < 10; ++k) {
      const Bytes expected{
          0xF0, 0x00, 0x20, 0x33, 0x01, 0x02, 0x72, 0x00, static_cast<std::uint8_t>(4 + k), static_cast<std::uint8_t>(stored[k]), 0xF7};
      EXPECT_EQ(name[k], hexString(expected) + " +10") << k;
    }
  }

  // The same parameter on eight different parts counts as eight changes and goes as one dump;
  // seven parts stay single messages.
  SynthPathInts eight, seven;
  for (int n = 0; n < 8; ++n) eight.set({part, i(n), volume}, 70);
  for (int n = 0; n < 7; ++n) seven.set({part, i(n), volume}, 70);
  const auto whole = sentHex(PatchChange::paramsChange(eight), body, editor);
  ASSERT_EQ(whole.size(), 1u);
  // The dump for an edit is addressed 00 00, unlike the bank's messages below, which name bank 01
  // and a slot.
  EXPECT_EQ(whole[0].substr(0, 26), "F0 00 20 33 01 02 11 00 00");
  EXPECT_EQ(sentHex(PatchChange::paramsChange(seven), body, editor).size(), 7u);
}

TEST(VirusCMulti, BankOfMultisBySlot) {
  const auto& bank = *VC::virusCMultiBankTruss();
  const Bytes file = resource("virusc-multi-bank");
  // 128 multis of 267 bytes each make 34176.
  ASSERT_EQ(file.size(), 34176u);
  EXPECT_TRUE(bank.isValidFileData(file));
  EXPECT_EQ(bank.fileData(bank.bodyData(file)), file);
  BankBody multis;
  // Each slot gets its own seed, so multis that end up in each other's slots make the comparison
  // fail.
  for (int k = 0; k < VC::virusCBankCount; ++k) multis.push_back(seeded(static_cast<std::uint32_t>(600 + k)));
  const Bytes written = bank.fileData(multis);
  // Steps over five whole messages and six header bytes to the sixth multi, whose slot byte must
  // be 05.
  EXPECT_EQ(hexString(Bytes(written.begin() + 5 * 267 + 6, written.begin() + 5 * 267 + 9)), "11 01 05");
  MidiMessages shuffled = SysexParser::midiMessages(written);
  // Reading the bank has to go by the slot number inside each message, not by the order of
  // arrival. The fixed seed keeps the shuffle the same for a given library.
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
  EXPECT_EQ(bank.bodyData(joinedBytes(shuffled)), multis);
}

TEST(VirusCMulti, PageColumnsAndPatchLists) {
  const auto* paged = VC::virusCMultiController().get<PatchController::Paged>();
  ASSERT_TRUE(paged);
  const auto* item =
      paged->builders.at(0).get<PatchControllerBuilder::Panel>()->items.at(0).items.at(0).get<PatchControllerPanelItem::Switcher>();
  ASSERT_TRUE(item);
  EXPECT_EQ(item->options, (Strings{"Parts 1\u20138", "Parts 9\u201316"}));
  const auto* row = paged->pages.page(1)->get<PatchController::Patch>();
  ASSERT_TRUE(row);
  const auto* columns = row->builders.at(0).get<PatchControllerBuilder::Children>();
  ASSERT_TRUE(columns);
  // The second page holds eight columns and starts at part 8: position 0 gives 8 + 0 = 8 and
  // position 7 gives 15.
  EXPECT_EQ(columns->childIndex(1, 0), 8);
  EXPECT_EQ(columns->childIndex(1, 7), 15);

  const auto& part = VC::virusCMultiPartController();
  // Indexes count from 0 and labels from 1, so index 8 is labelled "Part 9".
  EXPECT_EQ(PageEffects::onIndex(part, 8), (Strings{zv::testing::describe(PatchControllerAttrChange::setCtrlLabel(p("on"), "Part 9"))}));
  // Part 3 off dims its own column; bank "A" lists RAM bank 1's names.
  EXPECT_EQ(PageEffects::onStateText(part, PageEffects::replaced({{p("part/3/on"), 0}, {p("part/3/bank"), 0}}, p("part/3"), 3)),
            (Strings{zv::testing::describe(PatchControllerAttrChange::dimPanel(true, std::nullopt)),
                     zv::testing::describe(
                         PatchControllerAttrChange::configCtrl(p("pgm"), PatchControllerConfigParam::fullPath(p("patch/name/0"))))}));
  // Bank "E" lists the third preset bank's plain names; a bank beyond "H" the numbers.
  const auto spanFor = [](int bankValue) {
    // std::get throws when the parameter is of another kind, so this works for bank values that
    // give a span. Values 0 and 1 stand for the RAM banks, whose names come through a path, and
    // would throw.
    return std::get<PatchControllerConfigParam::Span>(VC::virusCPatchSelectParam(bankValue).kind).span;
  };
  EXPECT_EQ(spanFor(4).options().size(), 128u);
  // The two RAM banks come first, so a preset list's index is the bank value less 2: value 4 reads
  // list 2.
  EXPECT_EQ(zv::testing::shown(spanFor(4), 5), VC::virusCPresetNames()[2][5]);
  EXPECT_EQ(zv::testing::shown(spanFor(2), 127), "- START -");
  EXPECT_EQ(zv::testing::shown(spanFor(9), 0), "0");
  EXPECT_EQ(zv::testing::shown(spanFor(9), 127), "127");
  EXPECT_EQ(spanFor(9).range().hi, 127);
  // RAM names can change, so the control is pointed at the path that carries bank B's current
  // names rather than at a fixed list.
  EXPECT_EQ(std::get<PatchControllerConfigParam::FullPath>(VC::virusCPatchSelectParam(1).kind).path, p("patch/name/1"));
  // 128 names leave no program number without a text, and ten characters is the length of a stored
  // name.
  for (const auto& list : VC::virusCPresetNames()) {
    ASSERT_EQ(list.size(), 128u);
    for (const auto& name : list) EXPECT_LE(name.size(), 10u) << name;
  }

  // The common strip's delay has no send, and the room rules still reach it.
  const auto& delay = PageEffects::child(VC::virusCMultiCommonController(), "delay");
  EXPECT_EQ(PageEffects::rowsOf(PageEffects::builder(delay, "")).at(0).size(), 8u);
  // The expected changes come from calling the shared delay rules with the same mode and clock, so
  // this checks that the strip hands both values on, and a change to the rules themselves needs no
  // edit here.
  EXPECT_EQ(PageEffects::onStateText(delay, PageEffects::replaced({{p("delay/mode"), 2}, {p("delay/clock"), 0}}, p("delay"))),
            zv::testing::describeAll(VC::delayModeChanges(SynthPathInts{{{mode}, 2}, {{sp::clock}, 0}})));
}

TEST(VirusCModule, EditorFetchesOutputsAndNames) {
  Strings paths;
  for (const auto& path : editorTruss().paths()) paths.push_back(path.stringPath());
  // The comparison covers order as well as content. These six and the sixteen parts below make the
  // 22 entries of the truss map.
  Strings expected{"/global", "/patch", "/multi", "/multi/bank", "/bank/0", "/bank/1"};
  for (int n = 0; n < 16; ++n) expected.push_back("/part/" + std::to_string(n));
  EXPECT_EQ(paths, expected);
  EXPECT_EQ(editorTruss().displayId(), "Virus C");
  const auto& map = editorTruss().core().trussMap();
  EXPECT_EQ(map.size(), 22u);
  // A part and the single share one and the same truss, so a change to the voice's parameters
  // reaches both.
  EXPECT_EQ(map.at(p("part/0")), map.at(p("patch")));

  FakeEditor editor;
  editor.trusses = editorTruss().sysexMap();
  struct Fetch {
    std::string_view path;
    std::string step;
  };
  // The text after "=" is the number of reply bytes to wait for: 267 for one patch, 34176 for a
  // bank of 128. Bank paths count from 0 but requests from 1, so bank/1 asks for 02. The single
  // and the parts share command 30 and differ in the last byte: 40 for the single, the part's own
  // number for a part, such as 05.
  const Fetch fetches[] = {
      {"global", "request F0 00 20 33 01 10 35 F7 =267"},       {"patch", "request F0 00 20 33 01 10 30 00 40 F7 =267"},
      {"multi", "request F0 00 20 33 01 10 31 00 00 F7 =267"},  {"multi/bank", "request F0 00 20 33 01 10 33 01 F7 =34176"},
      {"bank/0", "request F0 00 20 33 01 10 32 01 F7 =34176"},  {"bank/1", "request F0 00 20 33 01 10 32 02 F7 =34176"},
      {"part/5", "request F0 00 20 33 01 10 30 00 05 F7 =267"},
  };
  for (const auto& f : fetches) {
    const auto steps = editorTruss().fetchSteps(p(f.path), editor);
    ASSERT_TRUE(steps) << f.path;
    ASSERT_EQ(steps->size(), 1u) << f.path;
    EXPECT_EQ(zv::testing::fetchStepText(steps->front()), f.step) << f.path;
  }
  EXPECT_EQ(editorTruss().compositeFetchWaitInterval(), 0);
  EXPECT_EQ(editorTruss().compositeSendWaitInterval(), 0);

  Strings outs;
  for (const auto& [path, transform] : editorTruss().midiOuts()) outs.push_back(path.stringPath());
  // This order isn't that of the paths above: "/multi/bank" comes after both voice banks. The slot
  // test below picks its transform by position and relies on it.
  Strings expectedOuts{"/global", "/patch", "/multi", "/bank/0", "/bank/1", "/multi/bank"};
  for (int n = 0; n < 16; ++n) expectedOuts.push_back("/part/" + std::to_string(n));
  EXPECT_EQ(outs, expectedOuts);
  // Slot 7 of bank A goes as its dump to RAM bank 1, then 10 ms.
  BankBody voices;
  for (int k = 0; k < 128; ++k) voices.push_back(seeded(static_cast<std::uint32_t>(k)));
  // Position 3 is "/bank/0" in the order just checked. The change names slot 7 and carries no
  // patch of its own, so the bank passed along is the source for the voice.
  const auto slot = zv::testing::sentMessages(editorTruss().midiOuts()[3].second, BankChange::patchChange({{7, nullptr}}), voices, editor);
  ASSERT_EQ(slot.size(), 1u);
  // Bank A is 01 in the message although its path ends in 0, while the slot keeps counting from 0.
  EXPECT_EQ(commandOf(slot[0].first), "10 01 07");
  EXPECT_EQ(slot[0].second, 10);

  // Every part plays on the editor's own channel, whatever the multi says.
  FakeEditor channels = editor;
  channels.setPatch({global}, SynthPathInts{{{channel}, 4}});
  // The part's channel of 11 is there to be ignored: part 3 must still answer 4, from the global.
  channels.setPatch({multi}, SynthPathInts{{p("part/3/channel"), 11}});
  EXPECT_EQ(editorTruss().channel(p("patch"), channels, 0), 4);
  EXPECT_EQ(editorTruss().channel(p("part/3"), channels, 0), 4);
  // The multi doesn't follow the global's channel of 4; it gives back the 6 passed in as the last
  // argument.
  EXPECT_EQ(editorTruss().channel(p("multi"), channels, 6), 6);

  const auto& slots = editorTruss().slotTransforms();
  // Slot labels count from 0 as well, so slot 5 is "A5", and the multi bank shows the bare number.
  EXPECT_EQ(slots.at(p("bank/0")).slot(5), "A5");
  EXPECT_EQ(slots.at(p("bank/1")).slot(3), "B3");
  EXPECT_EQ(slots.at(p("multi/bank")).slot(0), "0");
  EXPECT_EQ(slots.size(), 3u);
  const auto& extra = editorTruss().extraParamOuts();
  ASSERT_EQ(extra.size(), 2u);
  const auto* names = std::get_if<ParamOutTransform::BankNames>(&extra[1].second.kind);
  ASSERT_TRUE(names);
  // This is the same path the multi page asks for when a part's bank is "B". If the two drift
  // apart, the program list there finds no names.
  EXPECT_EQ(names->param, p("patch/name/1"));
  std::vector<std::string> list(128, "Init");
  list[3] = "Pad";
  // The shown text joins the slot label and the fetched name, here slot 3 of bank B and "Pad".
  EXPECT_EQ(zv::testing::shown(bankNamesParm(list, names->nameBlock, &slots.at(p("bank/1"))).span, 3), "B3: Pad");
}

TEST(VirusCModule, SidebarFoldersAndColours) {
  const auto& m = *VC::moduleTruss();
  EXPECT_EQ(m.productId(), "access.virusc");
  EXPECT_EQ(m.model(), "Virus C");
  EXPECT_EQ(m.colorGuide(), (Strings{"#e8bc29", "#ff783a", "#4d2dff", "#9bff28"}));
  EXPECT_EQ(m.title(m.defaultIndexPath()), "Single");
  const auto& sections = m.sections();
  ASSERT_EQ(sections.size(), 4u);
  std::vector<std::size_t> counts;
  for (const auto& section : sections) counts.push_back(section.items().size());
  // The second section has one item ahead of its sixteen parts, so item 16 is the last part: path
  // "part/15", title "Part 16".
  EXPECT_EQ(counts, (std::vector<std::size_t>{2, 17, 2, 1}));
  EXPECT_FALSE(sections[0].title());
  EXPECT_EQ(sections[3].title(), "Multi Bank");
  EXPECT_EQ(m.path({1, 16}), p("part/15"));
  EXPECT_EQ(m.title({1, 16}), "Part 16");
  EXPECT_EQ(m.path({2, 1}), p("bank/1"));
  EXPECT_EQ(m.title({2, 1}), "Bank B");
  // The single's editor keeps its delay; every part's starts with it dimmed.
  const auto fxSetup = [](const ModuleTrussSection::Item& item) {
    return PageEffects::onSetup(*item.controller.page()->get<PatchController::Paged>()->pages.page(1));
  };
  const auto dimmed = [](bool dim) { return Strings{zv::testing::describe(PatchControllerAttrChange::dimPanel(dim, "delay"))}; };
  EXPECT_EQ(fxSetup(sections[0].items()[1]), dimmed(false));
  // Starts at 1 to pass over the item that stands before the parts.
  for (std::size_t k = 1; k < 17; ++k) EXPECT_EQ(fxSetup(sections[1].items()[k]), dimmed(true)) << k;
  const auto folder = [&](std::string_view path) { return m.dirMap()->at(p(path)); };
  EXPECT_EQ(folder("multi"), "Multi*");
  EXPECT_EQ(folder("bank"), "Voice Bank");
  EXPECT_EQ(folder("multi/bank"), "Multi Bank");
  EXPECT_EQ(folder("part"), "Patch");
}

}  // namespace VirusCModuleTests
