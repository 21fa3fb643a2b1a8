// The Virus TI as a module: what its editor keeps at which path, how each path is asked for and
// sent, the channels and slot names, the multi page and the sidebar; and a run of the real
// runtime against a fake instrument.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "Access/VirusTI/VirusTI.h"
#include "Access/VirusTI/VirusTIMulti.h"
#include "Fixtures/AttrChangeText.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/FetchStepText.h"
#include "Fixtures/SentMessages.h"
#include "Omberly/ModuleRunFixture.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVCore/Editor/TrussExtensions.h"

// Names of this file stay its own where test files are compiled together.
namespace VirusTIModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
namespace TI = Access::VirusTI;
using zv::testing::FakeEditor;
using Strings = std::vector<std::string>;

namespace {

SynthPath p(std::string_view text) { return SynthPath::parsePath(text); }

// The fetch steps for a path as texts, in order. No device id is set in the editor, so the
// requests carry 10 as their device byte. A path without any fetch and one whose fetch has no
// steps both come back as an empty list.
Strings stepsOf(std::string_view path) {
  FakeEditor editor;
  // The length after "=" in a request's text is the file size of the truss kept at that path, so
  // the editor has to know the trusses before the steps are made.
  editor.trusses = TI::editorTruss()->sysexMap();
  Strings out;
  const auto steps = TI::editorTruss()->fetchSteps(p(path), editor);
  if (steps) {
    for (const auto& step : *steps) out.push_back(zv::testing::fetchStepText(step));
  }
  return out;
}

constexpr std::int32_t virusTISynthId = 63;

}  // namespace

TEST(VirusTIModule, EditorFetchesOutputsAndNames) {
  const auto& t = *TI::editorTruss();
  Strings paths;
  for (const auto& path : t.paths()) paths.push_back(path.stringPath());
  EXPECT_EQ(paths, (Strings{"/global", "/patch", "/multi", "/multi/bank", "/bank/0", "/bank/1", "/bank/2", "/bank/3"}));
  EXPECT_TRUE(stepsOf("global").empty());
  // The reply to a single is 524 bytes: 9 up to the slot byte, two pages of 256 with a checksum
  // after each, and the closing F7. A multi has one page and one checksum, hence 267.
  EXPECT_EQ(stepsOf("patch"), (Strings{"request F0 00 20 33 01 10 30 00 40 F7 =524"}));
  // The multi, then its 16 parts in order, 100 ms apart.
  Strings multi;
  for (const auto& step : stepsOf("multi")) {
    if (step != "wait 100") multi.push_back(step);
  }
  ASSERT_EQ(multi.size(), 17u);
  EXPECT_EQ(multi.front(), "request F0 00 20 33 01 10 31 00 00 F7 =267");
  EXPECT_EQ(multi[1], "request F0 00 20 33 01 10 30 00 00 F7 =524");
  EXPECT_EQ(multi.back(), "request F0 00 20 33 01 10 30 00 0F F7 =524");
  // 34 steps with 17 requests among them leave 17 waits, so the last request is followed by a wait
  // as well.
  EXPECT_EQ(stepsOf("multi").size(), 17u * 2);
  const auto bank1 = stepsOf("bank/1");
  // The bank byte is the path's index plus one, as bank 0 addresses the edit buffers: bank/1 asks
  // for 02, with slots 00 to 7F.
  EXPECT_EQ(bank1.front(), "request F0 00 20 33 01 10 30 02 00 F7 =524");
  EXPECT_TRUE(PageEffects::contains(bank1, "request F0 00 20 33 01 10 30 02 7F F7 =524"));
  const auto multiBank = stepsOf("multi/bank");
  // Sixteen multis of 17 requests each, with no waits between them, unlike the fetch of a single
  // multi.
  ASSERT_EQ(multiBank.size(), 16u * 17u);
  // Step 15 * 17 = 255 opens the last multi. Its bank byte is 0x20 + 15 = 0x2F, and the same byte
  // stands in the requests for its parts.
  EXPECT_EQ(multiBank[15 * 17], "request F0 00 20 33 01 10 31 2F 00 F7 =267");
  EXPECT_EQ(multiBank.back(), "request F0 00 20 33 01 10 30 2F 0F F7 =524");

  // A slot of bank D goes out as its dump to bank 4.
  FakeEditor editor;
  BankBody voices(128, TI::voicePatchTruss()->core.initBodyData);
  Strings outs;
  for (const auto& [path, transform] : t.midiOuts()) outs.push_back(path.stringPath());
  // The order matters below, where an output is picked by its index. It is not the order of
  // paths(): the multi bank comes last here, which puts bank/3 at 5.
  EXPECT_EQ(outs, (Strings{"/patch", "/multi", "/bank/0", "/bank/1", "/bank/2", "/bank/3", "/multi/bank"}));
  // The change names slot 9 but brings no patch with it, so the bytes to send have to come from
  // the bank body passed beside it.
  const auto slot = zv::testing::sentMessages(t.midiOuts()[5].second, BankChange::patchChange({{9, nullptr}}), voices, editor);
  ASSERT_EQ(slot.size(), 1u);
  // Bytes 6 to 8 of a dump are its command, bank and slot: 10, then 3 + 1 = 4, then 9.
  EXPECT_EQ(hexString(Bytes(slot[0].first.begin() + 6, slot[0].first.begin() + 9)), "10 04 09");

  const auto& slots = t.slotTransforms();
  EXPECT_EQ(slots.at(p("bank/0")).slot(0), "A0");
  EXPECT_EQ(slots.at(p("bank/1")).slot(0), "B0");
  EXPECT_EQ(slots.at(p("bank/3")).slot(127), "D127");
  EXPECT_EQ(slots.at(p("multi/bank")).slot(3), "3");
  FakeEditor channels;
  channels.setPatch({global}, SynthPathInts{{{channel}, 4}});
  // A single plays on the channel the global patch holds, whatever the last argument is; in a
  // multi that argument, the part, is itself the channel.
  EXPECT_EQ(t.channel(p("patch"), channels, 0), 4);
  EXPECT_EQ(t.channel(p("multi"), channels, 6), 6);
}

TEST(VirusTIModule, SidebarAndMultiPage) {
  const auto& m = *TI::moduleTruss();
  EXPECT_EQ(m.productId(), "access.virusti");
  EXPECT_EQ(m.model(), "Virus TI");
  EXPECT_EQ(m.colorGuide(), (Strings{"#e8bc29", "#ff783a", "#4d2dff", "#9bff28"}));
  EXPECT_EQ(m.title(m.defaultIndexPath()), "Single");
  ASSERT_EQ(m.sections().size(), 3u);
  // An index path is the section and then the row within it, both from 0.
  EXPECT_EQ(m.title({0, 2}), "Multi");
  EXPECT_EQ(m.title({1, 3}), "Bank D");
  EXPECT_EQ(m.path({1, 3}), p("bank/3"));
  EXPECT_EQ(m.title({2, 0}), "Multi Bank");
  EXPECT_EQ(m.path({2, 0}), p("multi/bank"));
  EXPECT_EQ(m.dirMap()->at(p("multi/bank")), "Multi Bank");

  // get() gives null when the controller is of another kind, so each result is asserted before the
  // test reads on through it.
  const auto* paged = TI::multiController().get<PatchController::Paged>();
  ASSERT_TRUE(paged);
  const auto* item =
      paged->builders.at(0).get<PatchControllerBuilder::Panel>()->items.at(0).items.at(0).get<PatchControllerPanelItem::Switcher>();
  ASSERT_TRUE(item);
  // Two overview pages and sixteen parts. Part pages thus start at option 2: option 6 is part/4,
  // and its label counts from one, "5".
  ASSERT_EQ(item->options.size(), 18u);
  EXPECT_EQ(item->options[0], "1\u20138");
  EXPECT_EQ(item->options[6], "5");
  const auto* map = paged->pages.get<PatchControllerPageSetup::Map>();
  ASSERT_TRUE(map);
  EXPECT_EQ(map->keys.at(1), p("common/1"));
  EXPECT_EQ(map->keys.at(6), p("part/4"));
  // The second overview page's third strip edits part 10 of the multi block.
  const auto* strips = PageEffects::fields(TI::multiOverviewPage()).builders.at(0).get<PatchControllerBuilder::Children>();
  ASSERT_TRUE(strips);
  // A page holds eight strips, so page 1, strip 2 is 1 * 8 + 2 = 10. The strip's own prefix turns
  // that index into part/10, below the overview's common.
  EXPECT_EQ(strips->childIndex(1, 2), 10);
  EXPECT_EQ(PageEffects::fields(TI::multiPartStrip()).prefix->path(10), p("part/10"));
  // The page number does not enter the prefix: page 1 still edits under common, and only the child
  // index tells the pages apart.
  EXPECT_EQ(PageEffects::fields(TI::multiOverviewPage()).prefix->path(1), p("common"));
  // Part 3 off dims its strip.
  EXPECT_EQ(PageEffects::onStateText(TI::multiPartStrip(), PageEffects::replaced({{p("common/part/3/on"), 0}}, p("common/part/3"), 3)),
            (Strings{zv::testing::describe(PatchControllerAttrChange::dimPanel(true, std::nullopt))}));
  // The part page hosts the voice editor under part/n, with its "Patch" menu.
  EXPECT_EQ(PageEffects::fields(TI::multiPartPage()).prefix->path(4), p("part/4"));
  const auto* host = TI::multiVoiceHost().get<PatchController::Paged>();
  ASSERT_TRUE(host);
  const auto* menu = host->effects.at(0).get<PatchControllerEffect::EditMenu>();
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->pasteboardType(), "com.mrkwl.VirusTIVoicePatch");
  ASSERT_EQ(menu->items.size(), 1u);
  const auto* popover = std::get_if<PatchControllerMenuItem::FilePopover>(&menu->items[0].kind);
  ASSERT_TRUE(popover);
  EXPECT_EQ(popover->title, "Load/Save");
  // The menu must work on as many paths as the voice has parameters, so that a copied part is a
  // whole voice.
  EXPECT_EQ(menu->pathsFn(0).size(), TI::voicePatchTruss()->parms.size());
}

namespace {

// A run of the real runtime with a fake instrument that answers dump requests from initial bodies
// and counts its answers. The callback captures this, so a run must stay where it was built and
// not be copied or moved.
struct VirusTIRun : OmberlyFixtures::ModuleRun {
  int answers = 0;

  VirusTIRun() : OmberlyFixtures::ModuleRun(TI::moduleTruss(), "3C5D7E9F-2A4B-4C6D-8E0F-1A2B3C4D5E6F", virusTISynthId) {
    instrument = [this](const Bytes& message) -> std::vector<Bytes> {
      // A request is ten bytes long, with its command at 6, bank at 7 and slot at 8. The length is
      // tested first so that a shorter message is never read past its end; any other message gets
      // no reply and is not counted.
      if (message.size() != 10 || (message[6] != 0x30 && message[6] != 0x31)) return {};
      ++answers;
      const auto& voice = *TI::voicePatchTruss();
      if (message[6] == 0x31) return {TI::multiCommonTruss()->fileData(TI::multiCommonTruss()->core.initBodyData)};
      Bytes body = voice.core.initBodyData;
      // The name carries the slot asked for, so a test can tell from it that each reply was stored
      // in its own slot.
      voice.setName(body, "V" + std::to_string(message[8]));
      Bytes file = voice.fileData(body);
      // fileData() writes the dump with its own bank and slot bytes; they are replaced by those of
      // the request so that the reply answers what was asked.
      file[7] = message[7];
      file[8] = message[8];
      // The dump's checksums cover its bank and slot bytes; the reader does not check them.
      return {file};
    };
  }
};

}  // namespace

// A bank as the instrument's own software writes it: 32 named voices, and 96 whose names are ten
// spaces. Opened from its file, kept and sent, it is what the file holds, the blank names among
// it: the instrument gets back every byte it had.
TEST(VirusTIModuleRun, ABankWithBlankNamesIsSentAndKeptAsItsFileHoldsIt) {
  VirusTIRun run;
  const auto& voice = *TI::voicePatchTruss();
  BankBody voices;
  for (int k = 0; k < TI::voiceBankCount; ++k) {
    Bytes body = voice.core.initBodyData;
    if (k < 32) {
      voice.setName(body, "Lead " + std::to_string(k + 1));
    } else {
      // The name lies in body bytes 240 to 249. The spaces are written there directly, past
      // setName(), so that the bytes are exactly those of the case under test.
      std::fill(body.begin() + 240, body.begin() + 250, 0x20);
    }
    voices.push_back(std::move(body));
  }
  const Bytes file = TI::voiceBankTruss()->fileData(voices);
  const auto url = run.home.root() / "full-bank.syx";
  std::ofstream(url, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // The cast gives null if the file is recognised as something other than a bank.
  const auto opened = std::dynamic_pointer_cast<AnySysexPatchBank>(createZevudedov(TI::voiceBankTruss(), url));
  ASSERT_TRUE(opened);
  const SynthPath path{bank, i(0)};
  run.editor().changeBank(path, BankChange::replace(opened), false);
  run.play(500ms);
  // Trailing spaces are padding to the reader, so the name is empty although ten bytes are there.
  // The name alone cannot show whether they survived, which is why whole files are compared next.
  EXPECT_EQ(run.editor().bank(path)->patch(32)->name(), "");
  EXPECT_EQ(run.editor().bank(path)->patch(31)->name(), "Lead 32");
  // What a save writes, and the editor's state keeps.
  EXPECT_EQ(run.editor().zevudedov(path)->fileData(), file);

  // The mark is taken before the push, so that sent() returns just the messages the push causes.
  const auto from = run.mark();
  run.editor().changeBank(path, BankChange::push());
  // Time enough in the run for all 128 dumps to go out; a shorter play could end in the middle of
  // the bank.
  run.play(60000ms);
  const auto sent = run.sent(from);
  ASSERT_EQ(sent.size(), 128u);
  // Bank A's slots are the file's messages, byte for byte.
  Bytes joined;
  for (const auto& m : sent) joined.insert(joined.end(), m.begin(), m.end());
  EXPECT_EQ(joined, file);
  for (std::size_t k = 32; k < sent.size(); ++k) {
    ASSERT_EQ(sent[k].size(), 524u);
    // Nine bytes come before the body in a message, so the name at body byte 240 starts at 9 + 240
    // = 249. It lies within the first page, ahead of the checksum at 265.
    EXPECT_EQ(std::string(sent[k].begin() + 249, sent[k].begin() + 259), std::string(10, ' ')) << "slot " << k + 1;
  }
}

TEST(VirusTIModuleRun, MultiAndBankFetchedAndAPartEditSent) {
  VirusTIRun run;
  run.editor().fetch({multi});
  // The 17 waits of 100 ms alone take 1.7 seconds, so the play has to be longer than that.
  run.play(5000ms);
  EXPECT_EQ(run.answers, 17);
  const auto part5 = run.editor().patch({multi});
  ASSERT_TRUE(part5);
  run.editor().fetch({bank, i(0)});
  run.play(30000ms);
  const auto fetched = run.editor().bank({bank, i(0)});
  ASSERT_TRUE(fetched);
  // The counter runs on from the multi's 17 answers; the bank adds one for each slot, 145 in all.
  EXPECT_EQ(run.answers, 17 + 128);
  EXPECT_EQ(fetched->patch(0)->name(), "V0");
  EXPECT_EQ(fetched->patch(127)->name(), "V127");

  const auto from = run.mark();
  const auto* parm = [] {
    for (const auto& [path, parm] : TI::voicePatchTruss()->parms) {
      // A parameter at byte 130 is wanted because it lies beyond 127, the most one MIDI data byte
      // can hold, so its number cannot be sent as it stands.
      if (parm.b == 130) return &parm;
    }
    // The cast gives both returns the type const Parm*; with a bare nullptr the lambda's return
    // type could not be deduced.
    return static_cast<const Parm*>(nullptr);
  }();
  ASSERT_NE(parm, nullptr);
  // The voice parameter's path is put behind part/5, which is how the multi's body addresses a
  // parameter of one of its singles.
  run.module->changePatch({multi}, PatchChange::paramsChange(SynthPathInts{{SynthPath{part, i(5)} + parm->path, 3}}), true);
  run.play(500ms);
  const auto sent = run.sent(from);
  ASSERT_EQ(sent.size(), 1u);
  // One short message goes out and no dump: command 71, part 05, parameter 130 - 128 = 02, value
  // 03.
  EXPECT_EQ(hexString(Bytes(sent[0].begin() + 6, sent[0].end())), "71 05 02 03 F7");
}

}  // namespace VirusTIModuleTests

namespace VirusTIModuleTests {

namespace Snow = Access::VirusTISnow;

TEST(VirusTISnowModule, EditorNamesChannelsAndMulti) {
  const auto& m = *Snow::moduleTruss();
  EXPECT_EQ(m.productId(), "access.virustisnow");
  EXPECT_EQ(m.model(), "Virus TI Snow");
  // Each sidebar bank covers two RAM banks of 64 slots: index k holds RAM 2k + 1 and 2k + 2.
  EXPECT_EQ(m.title({1, 1}), "RAM 3 - 4");
  EXPECT_EQ(m.title({1, 3}), "RAM 7 - 8");
  EXPECT_EQ(m.title({2, 0}), "RAM");
  EXPECT_EQ(m.title(m.defaultIndexPath()), "Single");

  const auto& t = *Snow::editorTruss();
  const auto& slots = t.slotTransforms();
  // A slot's name is its RAM bank, then group and place in eights, all counted from one. Slot 9 of
  // bank/0 has 9 / 8 = 1 and 9 % 8 = 1, so "R1 2-2"; slot 64 of bank/1 passes into the second RAM
  // bank and starts again at "R4 1-1".
  EXPECT_EQ(slots.at(p("bank/1")).slot(0), "R3 1-1");
  EXPECT_EQ(slots.at(p("bank/1")).slot(63), "R3 8-8");
  EXPECT_EQ(slots.at(p("bank/1")).slot(64), "R4 1-1");
  EXPECT_EQ(slots.at(p("bank/1")).slot(127), "R4 8-8");
  EXPECT_EQ(slots.at(p("bank/0")).slot(9), "R1 2-2");
  EXPECT_EQ(slots.at(p("multi/bank")).slot(0), "1-1");
  EXPECT_EQ(slots.at(p("multi/bank")).slot(9), "2-2");
  EXPECT_EQ(slots.at(p("multi/bank")).slot(63), "8-8");
  FakeEditor channels;
  // Without a global patch the channel falls back to 0, not to the last argument.
  EXPECT_EQ(t.channel(p("patch"), channels, 9), 0);
  channels.setPatch({global}, SynthPathInts{{{channel}, 5}});
  EXPECT_EQ(t.channel(p("patch"), channels, 9), 5);

  FakeEditor editor;
  editor.trusses = t.sysexMap();
  Strings multi;
  const auto multiSteps = t.fetchSteps(p("multi"), editor);
  ASSERT_TRUE(multiSteps);
  for (const auto& step : *multiSteps) {
    const auto text = zv::testing::fetchStepText(step);
    if (text.starts_with("request")) multi.push_back(text);
  }
  // The Snow's multi has four parts, so five requests, the last for slot 03.
  EXPECT_EQ(multi.size(), 5u);
  EXPECT_EQ(multi.back(), "request F0 00 20 33 01 10 30 00 03 F7 =524");
  // The result is kept in a variable of its own because bankSteps refers into it.
  const auto bankFetch = t.fetchSteps(p("multi/bank"), editor);
  ASSERT_TRUE(bankFetch);
  const auto& bankSteps = *bankFetch;
  ASSERT_EQ(bankSteps.size(), 64u * 5u);
  // Multi 63 starts at step 63 * 5 = 315, and its bank byte is 0x20 + 63 = 0x5F.
  EXPECT_EQ(zv::testing::fetchStepText(bankSteps[63 * 5]), "request F0 00 20 33 01 10 31 5F 00 F7 =267");
  EXPECT_EQ(zv::testing::fetchStepText(bankSteps.back()), "request F0 00 20 33 01 10 30 5F 03 F7 =524");

  // The parts' outputs are the multi's three choices; a part's single keeps its own bytes
  // 176-191 (velocity amounts and knob settings), which no output row lies over.
  EXPECT_EQ(Snow::partTruss()->parms.size(), TI::voicePatchTruss()->parms.size());
  EXPECT_EQ(Snow::partTruss()->parm(p("part/15/out")), nullptr);
  EXPECT_EQ(Snow::partTruss()->parm(p("velo/pw"))->b, 177);
  const auto& embedded = *Snow::embeddedMultiTruss();
  auto body = embedded.core.initBodyData;
  const auto params = TI::embeddedMultiParamMessages(Snow::commonTruss(), Snow::partTruss());
  const auto timed = params.fn(editor, body, SynthPathInts{{p("common/part/2/out"), 2}});
  ASSERT_TRUE(timed);
  ASSERT_EQ(timed->size(), 1u);
  const Bytes outMessage = (*timed)[0].first.bytes();
  // Command 72, part 02, parameter 29, value 02: the order of part, parameter and value is that of
  // the voice edits, but the command is another.
  EXPECT_EQ(hexString(Bytes(outMessage.begin() + 6, outMessage.end())), "72 02 29 02 F7");
  EXPECT_EQ(Snow::commonTruss()->parm(p("part/0/out"))->span.options().size(), 3u);
  EXPECT_EQ(SysexParser::midiMessages(embedded.fileData(body)).size(), 5u);

  // Our files read and write back; dumps of parts 4 and 5 and of slot 64 are ignored.
  const Bytes file = embedded.fileData(embedded.core.initBodyData);
  // One multi dump and four singles: 267 + 4 * 524 = 2363 bytes. The bank below is 64 of these,
  // 151232 bytes.
  ASSERT_EQ(file.size(), 2363u);
  EXPECT_EQ(embedded.fileData(embedded.bodyData(file)), file);
  const auto& bank = *Snow::multiBankTruss();
  const Bytes bankFile = bank.fileData(bank.core.initBodyData);
  ASSERT_EQ(bankFile.size(), 151232u);
  EXPECT_EQ(bank.fileData(bank.bodyData(bankFile)), bankFile);
  MidiMessages withExtra = SysexParser::midiMessages(file);
  for (int k : {4, 5}) {
    Bytes extra = joinedBytes({withExtra[1]});
    extra[8] = static_cast<std::uint8_t>(k);
    // The slot byte alone would not show whether the dump was taken, since its body equals part
    // 0's. Byte 20, which is body byte 11, is changed so that a dump wrongly read in would alter
    // the result.
    extra[20] = 0x55;
    withExtra.push_back(SysexParser::midiMessages(extra).at(0));
  }
  EXPECT_EQ(embedded.bodyData(joinedBytes(withExtra)), embedded.bodyData(file));
  MidiMessages slots63 = SysexParser::midiMessages(bankFile);
  // Message 63 * 5 is the last multi's common dump, so the one after it is that multi's first
  // part.
  Bytes part63 = slots63[63 * 5 + 1].bytes();
  ASSERT_EQ(part63[7], 0x5F);
  Bytes slot64 = part63;
  // 0x60 is one past the last multi's 0x5F, the first bank byte that belongs to no slot.
  slot64[7] = 0x60;
  slot64[20] = 0x55;
  slots63.push_back(SysexParser::midiMessages(slot64).at(0));
  EXPECT_EQ(bank.bodyData(joinedBytes(slots63)), bank.bodyData(bankFile));

  // The page: "Common" and the four parts; the third strip edits part 2 of the multi block.
  const auto* paged = Snow::multiController().get<PatchController::Paged>();
  ASSERT_TRUE(paged);
  const auto* item =
      paged->builders.at(0).get<PatchControllerBuilder::Panel>()->items.at(0).items.at(0).get<PatchControllerPanelItem::Switcher>();
  ASSERT_TRUE(item);
  EXPECT_EQ(item->options, (Strings{"Common", "1", "2", "3", "4"}));
  // The strips are the second builder of this page; on the TI's overview page they are the first.
  const auto* strips = PageEffects::fields(Snow::commonPage()).builders.at(1).get<PatchControllerBuilder::Children>();
  ASSERT_TRUE(strips);
  EXPECT_EQ(strips->childIndex(0, 2), 2);
  EXPECT_EQ(PageEffects::fields(Snow::commonPage()).prefix->path(0), p("common"));
}

}  // namespace VirusTIModuleTests

namespace VirusTIModuleTests {

TEST(VirusTIModule, EachTrussTakesOnlyItsOwnDumps) {
  namespace Snow = Access::VirusTISnow;
  const auto fileOf = [](const SysexTruss& truss) { return truss.fileData(truss.initSysexBodyData()); };
  const auto& voice = *TI::voicePatchTruss();
  const auto& voices = *TI::voiceBankTruss();
  const auto& multi = *TI::embeddedMultiTruss();
  const auto& multis = *TI::embeddedMultiBankTruss();
  const auto& snowMulti = *Snow::embeddedMultiTruss();
  const auto& snowMultis = *Snow::multiBankTruss();
  // Another maker's messages at the same places: the maker's bytes of every message changed.
  const auto otherMaker = [](Bytes file) {
    // F0 can only open a message, as data bytes stay below 0x80, so no body byte is hit by chance.
    // The bound keeps k + 3 inside the file.
    for (std::size_t k = 0; k + 3 < file.size(); ++k) {
      if (file[k] == 0xF0) file[k + 3] = 0x29;
    }
    return file;
  };
  // A multi whose first single is sent as a multi dump's command: no longer a single.
  Bytes misnamed = fileOf(multi);
  // Six bytes into the message after the multi's own dump is the first single's command. The
  // file's length does not change, so only a look at the command can tell it from a valid one.
  misnamed[TI::multiFileCount + 6] = 0x11;

  const struct {
    const char* what;
    const SysexTruss& truss;
    Bytes file;
    bool taken;
  } cases[] = {
      {"single: its own", voice, fileOf(voice), true},
      {"single: another maker's of its size", voice, otherMaker(fileOf(voice)), false},
      {"single bank: its own", voices, fileOf(voices), true},
      {"single bank: another maker's", voices, otherMaker(fileOf(voices)), false},
      {"multi: its own", multi, fileOf(multi), true},
      {"multi: another maker's", multi, otherMaker(fileOf(multi)), false},
      {"multi: a single in a multi's place", multi, misnamed, false},
      {"multi bank: its own", multis, fileOf(multis), true},
      {"multi bank: another maker's", multis, otherMaker(fileOf(multis)), false},
      {"Snow multi: its own", snowMulti, fileOf(snowMulti), true},
      {"Snow multi: another maker's", snowMulti, otherMaker(fileOf(snowMulti)), false},
      {"Snow multi bank: its own", snowMultis, fileOf(snowMultis), true},
  };
  // The altered files are as long as the valid ones, so a truss that went by size alone would take
  // them and fail here.
  for (const auto& c : cases) EXPECT_EQ(c.truss.isValidFileData(c.file), c.taken) << c.what;
}

}  // namespace VirusTIModuleTests
