// The Proteus/1 and Proteus/2 as modules: the editor both share (paths, fetches, what the bank
// sends, slot labels, the preset list the links choose from), the sidebar, each model's own
// lists, and a whole run against an instrument that answers parameter by parameter.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/FetchStepText.h"
#include "Omberly/ModuleRunFixture.h"
#include "Sablo/Proteus/Proteus1.h"
#include "Sablo/Proteus/Proteus2.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/SysexPatchBank.h"
#include "ZVCore/Editor/TrussExtensions.h"

// Names of this file stay its own where test files are compiled together.
namespace ProteusModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
namespace Proteus = Sablo::Proteus;
namespace P1 = Sablo::Proteus1;
namespace P2 = Sablo::Proteus2;
using zv::testing::FakeEditor;

namespace {

// Renders the fetch steps of a path as text. The live editor gets the trusses first, because a
// request without a size of its own waits for the size its truss gives, shown after "=". A path
// without steps yields an empty list.
std::vector<std::string> proteusFetchText(const BasicEditorTruss& editor, const SynthPath& path) {
  FakeEditor live;
  live.trusses = editor.sysexMap();
  const auto steps = editor.fetchSteps(path, live);
  std::vector<std::string> out;
  if (steps) {
    for (const auto& s : *steps) out.push_back(zv::testing::fetchStepText(s));
  }
  return out;
}

// The cast is to a reference, so an editor of another class throws instead of giving a null to
// check.
const BasicEditorTruss& proteusEditorOf(const BasicModuleTruss& module) {
  return dynamic_cast<const BasicEditorTruss&>(*module.editorTruss());
}

/// A bank whose slot s is named "User s".
std::shared_ptr<AnySysexPatchBank> proteusNamedBank(const Proteus::Voice::TrussRef& voice, const Proteus::Voice::BankRef& bank) {
  // Each slot starts from the initial voice and differs only in its name; the bank is then made
  // from file data, the way a received one would be.
  BankBody slots;
  for (int s = 0; s < Proteus::Voice::bankCount; ++s) {
    Bytes body = voice->core.initBodyData;
    voice->setName(body, "User " + std::to_string(s));
    slots.push_back(body);
  }
  return createBank(bank, bank->fileData(slots));
}

std::string proteusOption(const SynthPathMap<Parm>& out, int key) {
  const auto it = out.find({patch, name});
  if (it == out.end() || !it->second.span.isOptions()) return "<none>";
  const auto& options = it->second.span.options();
  const auto found = options.find(key);
  return found == options.end() ? "<absent>" : found->second;
}

}  // namespace

TEST(ProteusModule, EditorPathsFetchesAndSlots) {
  const auto& editor = proteusEditorOf(*P1::moduleTruss());
  EXPECT_EQ(editor.displayId(), "Proteus/1");
  EXPECT_EQ(editor.paths(), (std::vector<SynthPath>{{global}, {tune}, {preset}, {patch}, {bank}}));
  // The module must hand out the very trusses that the model's own functions return, not equal
  // copies.
  EXPECT_EQ(editor.sysexMap().at({patch}), P1::Voice::patchTruss());
  EXPECT_EQ(editor.sysexMap().at({bank}), P1::Voice::bankTruss());

  EXPECT_EQ(proteusFetchText(editor, {tune}), (std::vector<std::string>{"request F0 18 04 00 04 F7 =262"}));
  EXPECT_EQ(proteusFetchText(editor, {preset}), (std::vector<std::string>{"request F0 18 04 00 06 F7 =262"}));
  // 16960 is 64 dumps of 265 bytes, the whole answer to a single request.
  EXPECT_EQ(proteusFetchText(editor, {bank}), (std::vector<std::string>{"request F0 18 04 00 00 7F 7F F7 =16960"}));
  // The requests carry no size of their own: they await what the truss holds, the whole bank.
  const Bytes whole = P1::Voice::bankTruss()->fileData(BankBody(64, P1::Voice::patchTruss()->core.initBodyData));
  ASSERT_EQ(whole.size(), 16960u);
  EXPECT_TRUE(P1::Voice::bankTruss()->isCompleteFetch(whole));
  // A single missing dump of 265 bytes keeps the fetch waiting.
  EXPECT_FALSE(P1::Voice::bankTruss()->isCompleteFetch(Bytes(whole.begin(), whole.end() - 265)));
  // Voice and global settings are fetched one parameter at a time, with the number in two 7-bit
  // bytes, low first. 00 02 is 256 and 2F 03 is 3 * 128 + 47 = 431. The answer expected has 10
  // bytes: the frame, the number and a value of two bytes.
  for (const auto& [path, first, last, count] : std::vector<std::tuple<SynthPath, std::string, std::string, std::size_t>>{
           {{patch}, "request F0 18 04 00 02 00 00 F7 =10", "request F0 18 04 00 02 7F 00 F7 =10", 128},
           // The global settings: the 67 numbers that name a setting, 256-274 and 384-431.
           {{global}, "request F0 18 04 00 02 00 02 F7 =10", "request F0 18 04 00 02 2F 03 F7 =10", 67},
       }) {
    std::vector<std::string> requests;
    // Keeps the steps whose text begins with "request", so other kinds of step do not enter the
    // count.
    for (const auto& step : proteusFetchText(editor, path))
      if (step.rfind("request", 0) == 0) requests.push_back(step);
    ASSERT_EQ(requests.size(), count) << path.stringPath();
    EXPECT_EQ(requests.front(), first);
    EXPECT_EQ(requests.back(), last);
  }

  std::vector<SynthPath> outs;
  for (const auto& [path, transform] : editor.midiOuts()) outs.push_back(path);
  // The order matters to the next lines, which pick the bank's transform by its index 4.
  EXPECT_EQ(outs, (std::vector<SynthPath>{{global}, {tune}, {preset}, {patch}, {bank}}));
  const auto& bankOut = editor.midiOuts()[4].second;
  EXPECT_EQ(bankOut.throttle(), 10);
  // Slot 0 goes as the dump of preset 64, 10 ms after it.
  BankBody slots(64, P1::Voice::patchTruss()->core.initBodyData);
  std::vector<SysexBodyData> entries;
  for (const auto& body : slots) entries.push_back(SysexBodyData::single(body));
  FakeEditor live;
  // The change names slot 0 but carries no patch, so the bytes of the dump can only come from the
  // bank body passed beside it.
  const auto command = midiCommand(bankOut, BankChange::patchChange({{0, nullptr}}), SysexBodyData::bank(entries), live);
  ASSERT_TRUE(command);
  const auto& messages = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
  ASSERT_EQ(messages.size(), 1u);
  const Bytes& dump = messages[0].first.bytes();
  ASSERT_EQ(dump.size(), 265u);
  // 01 opens a preset dump and 40 00 is preset 64, the number of the first user slot.
  EXPECT_EQ(Bytes(dump.begin(), dump.begin() + 7), (Bytes{0xF0, 0x18, 0x04, 0x00, 0x01, 0x40, 0x00}));
  // The pause is in seconds here, where throttle() counts milliseconds.
  EXPECT_DOUBLE_EQ(messages[0].second, 0.01);

  const auto& labels = editor.slotTransforms().at({bank});
  // The label is the preset number the instrument uses, slot + 64, so the 64 slots show 64 to 127.
  EXPECT_EQ(labels.slot(0), "64");
  EXPECT_EQ(labels.slot(63), "127");
  ASSERT_EQ(editor.extraParamOuts().size(), 1u);
  EXPECT_EQ(editor.extraParamOuts()[0].first, (SynthPath{patch}));
}

TEST(ProteusModule, PresetOptions) {
  // Without a bank there are no options at all, not even the names passed in.
  EXPECT_TRUE(Proteus::presetOptionsOut(nullptr, {"a", "b"}).empty());
  for (const auto& [module, voice, bank, first, last] :
       std::vector<std::tuple<std::shared_ptr<const BasicModuleTruss>, Proteus::Voice::TrussRef, Proteus::Voice::BankRef, std::string,
                              std::string>>{
           {P1::moduleTruss(), P1::Voice::patchTruss(), P1::Voice::bankTruss(), "0: Stereo Piano", "191: Default Patch"},
           {P2::moduleTruss(), P2::Voice::patchTruss(), P2::Voice::bankTruss(), "0: Solo Cello", "191: Default"},
       }) {
    SCOPED_TRACE(module->model());
    const auto* out = std::get_if<ParamOutTransform::BankOut>(&proteusEditorOf(*module).extraParamOuts()[0].second.kind);
    ASSERT_TRUE(out);
    // Written sp::bank because the loop's own variable bank hides the path element of that name.
    EXPECT_EQ(out->bank, (SynthPath{sp::bank}));
    // The published function behaves the same way: as long as no bank exists it publishes nothing.
    EXPECT_TRUE(out->fn(BankChange::patchChange({}), nullptr).empty());
    const auto options = out->fn(BankChange::patchChange({}), proteusNamedBank(voice, bank));
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options.begin()->second.path, (SynthPath{patch, name}));
    // Presets 0 to 191 and "Off" at -1 make 193.
    EXPECT_EQ(options.begin()->second.span.options().size(), 193u);
    EXPECT_EQ(proteusOption(options, -1), "Off");
    EXPECT_EQ(proteusOption(options, 0), first);
    // The user bank replaces the names of 64 to 127, slot s showing as 64 + s. The numbers on both
    // sides of it, checked here at 0 and 191, keep the names of the model's own list.
    EXPECT_EQ(proteusOption(options, 64), "64: User 0");
    EXPECT_EQ(proteusOption(options, 127), "127: User 63");
    EXPECT_EQ(proteusOption(options, 191), last);
  }
}

TEST(ProteusModule, TwoModelsOneSidebar) {
  for (const auto& [module, model, id, chorusKnob] :
       std::vector<std::tuple<std::shared_ptr<const BasicModuleTruss>, std::string, std::string, bool>>{
           {P1::moduleTruss(), "Proteus/1", "sablo.proteus1", false},
           {P2::moduleTruss(), "Proteus/2", "sablo.proteus2", true},
       }) {
    SCOPED_TRACE(model);
    EXPECT_EQ(module->model(), model);
    EXPECT_EQ(module->productId(), id);
    // Collects sections and items in one string, so a single comparison covers titles, paths and
    // their order.
    std::string sidebar;
    for (const auto& section : module->sections()) {
      sidebar += "[" + section.title().value_or("") + "]";
      for (const auto& item : section.items()) sidebar += " " + item.title + "@" + item.path.stringPath();
    }
    EXPECT_EQ(sidebar, "[] Global@/global Voice@/patch Tuning@/tune Preset Map@/preset[Banks] Bank@/bank");
    EXPECT_EQ(module->colorGuide(), (std::vector<std::string>{"#FDC63F", "#4080ff", "#a3e51e", "#ff4327"}));
    // Section 0, item 1: the voice page opens first, not the global one.
    EXPECT_EQ(module->defaultIndexPath(), (IndexPath{0, 1}));
    EXPECT_EQ(module->title(module->defaultIndexPath()), "Voice");
    ASSERT_TRUE(module->dirMap());
    EXPECT_EQ(module->dirMap()->at({tune}), "Tuning*");
    EXPECT_EQ(module->dirMap()->at({bank}), "Banks*");
    // The voice page's chorus follows the model.
    const auto items = module->sections()[0].items();
    // The pointer leads into items, a copy that has to stay alive while the page is examined.
    const auto* voicePage = items.at(1).controller.page();
    ASSERT_TRUE(voicePage && voicePage->patchFields());
    // Walks down to the first grid on the page. std::get throws if a builder is of another kind,
    // so a changed page layout shows up here as an exception.
    const auto& inst = std::get<PatchControllerBuilder::Children>(voicePage->patchFields()->builders[0].kind);
    const auto& grid = std::get<PatchControllerBuilder::Grid>(inst.child->patchFields()->builders[0].kind);
    // The eighth control of the first row is a knob only on the Proteus/2. Its chorus goes up to
    // 15, while that of the Proteus/1 only goes to 1.
    EXPECT_EQ(grid.items[0].items[7].get<PatchControllerPanelItem::Basic>()->control.get<PatchControllerControl::Knob>() != nullptr,
              chorusKnob);
  }
}

TEST(ProteusModule, InstrumentListsAndNames) {
  const auto p1 = P1::Voice::instruments();
  ASSERT_EQ(p1.size(), 126u);
  EXPECT_EQ(p1[0].name, "None");
  EXPECT_EQ(p1[125].name, "Mallet 2");
  // These names end in a space that belongs to them; trimming the list would break this check.
  for (int k : {16, 18, 45}) EXPECT_EQ(p1[static_cast<std::size_t>(k)].name.back(), ' ') << k;
  const auto names1 = P1::presetNames();
  ASSERT_EQ(names1.size(), 192u);
  EXPECT_EQ(names1[57], "QF\u2019s Wine");
  // Two neighbouring presets share a name, so a name alone does not identify a preset. The option
  // texts put the number in front.
  EXPECT_EQ(names1[87], "Jet Boom");
  EXPECT_EQ(names1[88], "Jet Boom");
  ASSERT_EQ(P2::presetNames().size(), 192u);
  EXPECT_EQ(P2::presetNames()[113], "<*>");
  ASSERT_EQ(P2::Voice::instruments().size(), 145u);

  // On the Proteus/1 a wave stores its position; 126 names no instrument.
  const auto& v1 = *P1::Voice::patchTruss();
  // The wave of the first part is the 14-bit value at byte 23 of the body, which the checks below
  // read and write directly.
  const SynthPath wave0{i(0), wave};
  Bytes body = v1.core.initBodyData;
  v1.setValue(body, wave0, 125);
  EXPECT_EQ(Proteus::unpack14(body, 23), 125);
  // Writes the raw value past the parameter's own setter, the way foreign data could hold it; 125
  // is the last of the 126 instruments.
  Proteus::pack14(body, 23, 126);
  // Accepts either form of "no value", an empty optional or noValue itself.
  EXPECT_EQ(v1.getValue(body, wave0).value_or(noValue), noValue);

  // On the Proteus/2 it stores number | ROM << 8.
  const auto& v2 = *P2::Voice::patchTruss();
  Bytes body2 = v2.core.initBodyData;
  v2.setValue(body2, wave0, 15);
  // 513 is 2 * 256 + 1: number 1 of ROM 2, found at position 15 of the list.
  EXPECT_EQ(Proteus::unpack14(body2, 23), 513);
  // Position and stored value are unrelated numbers, so reading needs a search in the list. 257 is
  // number 1 of ROM 1 and gives position 1. A stored 1 would be ROM 0 and 769 ROM 3; neither is in
  // the list, so both give no value.
  for (const auto& [stored, position] : std::vector<std::pair<int, int>>{{513, 15}, {257, 1}, {1, noValue}, {3 * 256 + 1, noValue}}) {
    Proteus::pack14(body2, 23, stored);
    EXPECT_EQ(v2.getValue(body2, wave0).value_or(noValue), position) << stored;
  }
  EXPECT_EQ(v2.parm({i(0), chorus})->span.range().hi, 15);
  EXPECT_EQ(v1.parm({i(0), chorus})->span.range().hi, 1);
  // The initial files: the Proteus/2's plays its first instrument, "Arco Basses".
  EXPECT_EQ(v2.getValue(v2.core.initBodyData, wave0).value_or(noValue), 1);
  // Position 1 in both models, since position 0 of the Proteus/1 list is "None".
  EXPECT_EQ(v1.getValue(v1.core.initBodyData, wave0).value_or(noValue), 1);
  const auto& initialBank = P2::Voice::bankTruss()->core.initBodyData;
  ASSERT_EQ(initialBank.size(), 64u);
  EXPECT_EQ(v2.getValue(initialBank[63], wave0).value_or(noValue), 1);
  // The same instrument as stored in the bank's last slot: 257, number 1 of ROM 1.
  EXPECT_EQ(Proteus::unpack14(initialBank[63], 23), 257);
}

namespace {

/// A Proteus/1 that answers each parameter request with its value and the bank request with
/// its 64 user presets.
struct ProteusRun : OmberlyFixtures::ModuleRun {
  // What the instrument holds: parameter p lies at bytes 2p and 2p + 1, in the form in which it is
  // sent.
  Bytes voice;
  ProteusRun() : OmberlyFixtures::ModuleRun(P1::moduleTruss(), "5B2D7C10-8E3F-4A61-9C0B-2F6E1D4A7B39", 71) {
    const auto& truss = *P1::Voice::patchTruss();
    voice = truss.core.initBodyData;
    truss.setName(voice, "Fetched");
    truss.setValue(voice, {i(0), volume}, 99);
    truss.setValue(voice, {i(1), coarse}, -7);
    // The answers read this object's voice at the time of the request, through the captured this,
    // so the object has to stay where it was built.
    instrument = [this](const Bytes& message) -> std::vector<Bytes> {
      if (message.size() == 8 && message[4] == 0x02) {
        const std::size_t p = message[5] | (message[6] << 7);
        // A number beyond the end of the voice gets no answer instead of a read past the buffer.
        if (2 * p + 1 >= voice.size()) return {};
        // The reply repeats the two number bytes of the request, followed by the value's two
        // bytes: 10 bytes, the length the fetch waits for.
        return {{0xF0, 0x18, 0x04, 0x00, 0x03, message[5], message[6], voice[2 * p], voice[2 * p + 1], 0xF7}};
      }
      // 7F 7F in place of a preset number asks for the whole user bank, which comes back as one
      // block of 64 dumps.
      if (message == Bytes{0xF0, 0x18, 0x04, 0x00, 0x00, 0x7F, 0x7F, 0xF7}) {
        const auto bank = proteusNamedBank(P1::Voice::patchTruss(), P1::Voice::bankTruss());
        return {bank->fileData()};
      }
      // Other messages, the edits among them, get no reply.
      return {};
    };
  }
};

}  // namespace

TEST(ProteusModuleRun, FetchEditAndBankNames) {
  ProteusRun run;
  run.editor().fetch({patch});
  // The voice takes 128 requests, each with its own answer, so it is given more time than the
  // single request for a bank further down.
  run.play(4000ms);
  const auto fetched = run.editor().patch({patch});
  ASSERT_TRUE(fetched);
  EXPECT_EQ(fetched->name(), "Fetched");
  EXPECT_EQ(fetched->value({i(0), volume}), 99);
  EXPECT_EQ(fetched->value({i(1), coarse}), -7);

  // Remembers the place in the log, so that the check sees only what the edit sends and not the
  // requests before it.
  const auto from = run.mark();
  run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{{i(1), coarse}, -12}}), true);
  run.play(500ms);
  // One changed value sends one message. Number 2B is 43, and -12 becomes 16384 - 12 = 16372 = 127
  // * 128 + 116, or 74 7F with the low bits first.
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{{0xF0, 0x18, 0x04, 0x00, 0x03, 0x2B, 0x00, 0x74, 0x7F, 0xF7}}));

  // A link switched off, or set to a ROM preset past 127, is stored and sent as chosen.
  const auto linkFrom = run.mark();
  // -1 is sent as 7F 7F and 150 = 128 + 22 as 16 01. The links are numbers 12 and 14, and each
  // value has a message of its own.
  run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{{sp::link, i(0)}, -1}, {{sp::link, i(2)}, 150}}), true);
  run.play(500ms);
  EXPECT_EQ(run.editor().patch({patch})->value({sp::link, i(0)}), -1);
  EXPECT_EQ(run.editor().patch({patch})->value({sp::link, i(2)}), 150);
  EXPECT_EQ(run.sent(linkFrom), (std::vector<Bytes>{{0xF0, 0x18, 0x04, 0x00, 0x03, 0x0C, 0x00, 0x7F, 0x7F, 0xF7},
                                                    {0xF0, 0x18, 0x04, 0x00, 0x03, 0x0E, 0x00, 0x16, 0x01, 0xF7}}));

  // Gathers what is published over time, a later list replacing an earlier one for the same path.
  // The subscription is made before the fetch so that nothing sent meanwhile is missed.
  ParmMap held;
  auto subscription = run.editor().paramsOutput({patch})->subscribe([&held](const ParmMap& parms) {
    for (const auto& [path, parm] : parms) held.insert_or_assign(path, parm);
  });
  run.editor().fetch({bank});
  run.play(2000ms);
  const auto fetchedBank = run.editor().bank({bank});
  ASSERT_TRUE(fetchedBank);
  ASSERT_EQ(fetchedBank->patchCount(), 64);
  EXPECT_EQ(fetchedBank->patch(63)->name(), "User 63");
  // Slot 0 of the fetched bank names preset 64, while preset 0 keeps the name from the ROM list.
  EXPECT_EQ(proteusOption(held, 64), "64: User 0");
  EXPECT_EQ(proteusOption(held, 0), "0: Stereo Piano");
  subscription.dispose();
}

// A Proteus answers the numbers its settings have (256-274 and 384-431) and says nothing to
// the unused 275-383: the global fetch still completes, with the instrument's settings.
TEST(ProteusModuleRun, TheGlobalFetchAsksOnlyForNumbersTheInstrumentAnswers) {
  ProteusRun run;
  // The instrument's settings differ from the initial ones in a few values, so the checks at the
  // end can tell fetched settings from untouched defaults.
  const auto& truss = *Proteus::Global::patchTruss();
  Bytes settings = truss.core.initBodyData;
  truss.setValue(settings, {tune}, -20);
  truss.setValue(settings, {i(7), mix}, 2);
  // The settings include the device id; 0 agrees with the 00 that the requests and replies carry
  // in their frame.
  truss.setValue(settings, {sp::deviceId}, 0);
  std::vector<int> unanswered;
  // Replaces the voice answers installed by the constructor. Settings and list are captured by
  // reference, so the test can look at the list after the run.
  run.instrument = [&](const Bytes& m) -> std::vector<Bytes> {
    if (m.size() != 8 || m[4] != 0x02) return {};
    const int p = m[5] | (m[6] << 7);
    if (p < 256 || p > 431) return {};
    if (p > 274 && p < 384) {
      // Notes a request for a number the instrument does not know and stays silent, as the
      // instrument would; the list must be empty in the end.
      unanswered.push_back(p);
      return {};
    }
    // The settings lie from number 256 on, two bytes each, with the unused numbers keeping their
    // room: 274 is at byte 36, and 384, the next one in use, at byte 256.
    const auto k = static_cast<std::size_t>(2 * (p - 256));
    return {{0xF0, 0x18, 0x04, 0x00, 0x03, m[5], m[6], settings[k], settings[k + 1], 0xF7}};
  };
  run.editor().fetch({global});
  run.play(5000ms);
  // Checked before the fetched patch, so that a stalled fetch is explained by the number of
  // requests left without an answer.
  EXPECT_TRUE(unanswered.empty()) << unanswered.size() << " requests the instrument does not answer";
  const auto fetched = run.editor().patch({global});
  ASSERT_TRUE(fetched);
  // -20 and the 2 of the last part's mix lie on different sides of the unused numbers or at least
  // far apart in the order of requests, so both arriving shows more than a first answer.
  EXPECT_EQ(fetched->value({tune}), -20);
  EXPECT_EQ(fetched->value({i(7), mix}), 2);
}

}  // namespace ProteusModuleTests
