// Section controllers and the page states they are fed from a running DX7, and the pages made
// from fm, data and coloured descriptions.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Omberly/DX7/DX7.h"
#include "Omberly/ModuleRunFixture.h"
#include "Omberly/OmberlySysex.h"
#include "PageFixture.h"
#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Modules/MidiMapSetup.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/ColorGuide.h"
#include "ZVCore/UI/FMAlgorithmControl.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/Windows/SectionControllers.h"
#include "ZVCore/UI/ZVArrayControl.h"
#include "ZVCore/UI/ZVGridSelectControl.h"

namespace SectionPagesTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using PageFixtures::Page;
using CtrlEvent = PatchControllerState::Event;
using Item = PatchControllerPanelItem;
using B = PatchControllerBuilder;

namespace {

// Reads the first voice of a ROM file that a hexter installation provides. The first 4096 bytes,
// the DX7's 32 packed voices of 128 bytes, are wrapped as a sysex dump because the bank is built
// from one. A missing file reads as no bytes and gives null like one that is too short, so callers
// must check the result.
std::shared_ptr<AnySysexPatch> brass() {
  std::ifstream in(fs::path(ZV_HEXTER_DIR) / "dx7_roms.dx7", std::ios::binary);
  const Bytes packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (packed.size() < 4096) return nullptr;
  auto bank = createBank(Omberly::DX7::Voice::bankTruss(), Omberly::sysexData(0, {0x09, 0x20, 0x00}, Bytes(packed.begin(), packed.begin() + 4096)));
  return bank->patch(0);
}

// Runs a DX7 module and collects the page states it sends. The order of the members matters: they
// are destroyed from last to first, so the bag ends the subscription before the list it writes to
// goes away.
struct DX7Run {
  OmberlyFixtures::ModuleRun run{Omberly::DX7::moduleTruss(), "1B7E3D9A-4C2F-4A86-B0D1-9E5F2C7A3B64", 41};
  std::vector<PatchEditorFlowValue> seen;
  DisposeBag bag;

  void follow() {
    const auto flow = patchPageStates(run.module, SynthPath{patch});
    // A failed assertion leaves follow alone and not the test that called it, so the list may
    // still be empty afterwards.
    ASSERT_TRUE(flow);
    // The subscription holds a plain pointer to the list, so this object must stay where it is
    // while the subscription lives.
    flow->subscribe([list = &seen](const PatchEditorFlowValue& v) { list->push_back(v); }).disposed(bag);
  }
  // Needs at least one state. The reference points into the list and may dangle once another state
  // arrives, so a caller that goes on changing the module should keep a copy.
  const PatchControllerState& latest() const { return seen.back().first.ctrl(); }
};

}  // namespace

TEST(SectionPages, APageOpenedAfterLoadingShowsThePatchWithItsExtraValuesWinning) {
  const auto voice = brass();
  ASSERT_TRUE(voice) << "hexter is not installed";
  DX7Run r;
  // Loaded before anyone follows, so the state checked below is the one a new subscriber is given.
  r.run.editor().changePatch(SynthPath{patch}, PatchChange::replace(voice), false);
  // The algorithm is given twice, in the voice and here as an extra value, to see that 9 wins. The
  // second path shows that an extra value also gets through by itself.
  r.run.editor().extraValues()[(SynthPath{patch})] = {{SynthPath{algo}, 9}, {SynthPath{extra, level}, 42}};
  r.follow();
  ASSERT_FALSE(r.seen.empty());
  const auto& state = r.latest();
  EXPECT_EQ(state.values[(SynthPath{algo})], 9);
  EXPECT_EQ(state.values[(SynthPath{extra, level})], 42);
  // A path without an extra value still shows the voice's own.
  EXPECT_EQ(state.values[(SynthPath{op, i(0), level})], voice->value((SynthPath{op, i(0), level})));
  EXPECT_EQ(state.names, voice->allNames());
  EXPECT_FALSE(state.params.empty());
}

TEST(SectionPages, ANameChangeTouchesOnlyThatName) {
  const auto voice = brass();
  ASSERT_TRUE(voice) << "hexter is not installed";
  DX7Run r;
  r.run.editor().changePatch(SynthPath{patch}, PatchChange::replace(voice), false);
  r.follow();
  // A copy, since the name change below adds a state and may move the list's contents.
  const auto before = r.latest();
  ASSERT_FALSE(before.names.empty());
  const SynthPath namePath = before.names.begin()->first;
  r.run.editor().changePatch(SynthPath{patch}, PatchChange::nameChange(namePath, "HORNS"), false);
  const auto& after = r.latest();
  ASSERT_TRUE(after.event.is<CtrlEvent::NameChange>());
  EXPECT_EQ(after.event.get<CtrlEvent::NameChange>()->path, namePath);
  EXPECT_EQ(after.names.at(namePath), "HORNS");
  EXPECT_EQ(after.names.size(), before.names.size());
  EXPECT_EQ(after.values[(SynthPath{algo})], before.values[(SynthPath{algo})]);
}

TEST(SectionPages, AParameterUpdateKeepsTheOtherDescriptions) {
  const Parm a = Parm::make(std::nullopt, {level}, 0, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(99));
  const Parm b = Parm::make(std::nullopt, {rate}, 0, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(99));
  const Parm b2 = Parm::make(std::nullopt, {rate}, 0, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(7));
  PatchControllerState soFar;
  soFar.params.insert_or_assign({level}, a);
  soFar.params.insert_or_assign({rate}, b);
  soFar.values.set({level}, 5);
  PatchControllerState update;
  // The event names just the rate, and the update holds neither the level's description nor any
  // value. Whatever the folded state has of those must come from the state so far.
  update.event = CtrlEvent::paramsChange({{rate}});
  update.params.insert_or_assign({rate}, b2);
  const auto folded = foldedPageState(soFar, update);
  EXPECT_TRUE(folded.event.is<CtrlEvent::ParamsChange>());
  ASSERT_EQ(folded.params.size(), 2u);
  // The rate's range shrinks from 99 to 7, while the level keeps 99 and its value 5.
  EXPECT_EQ(folded.params.at({rate}).span.range().hi, 7);
  EXPECT_EQ(folded.params.at({level}).span.range().hi, 99);
  EXPECT_EQ(folded.values[(SynthPath{level})], 5);
}

TEST(SectionPages, EachEventOfAMidiMapStepIsAPageState) {
  DX7Run r;
  r.follow();
  // Following already produced a state, so the count starts after it.
  const std::size_t from = r.seen.size();
  auto setup = r.run.module->midiMapSetup(SynthPath{patch});
  ASSERT_TRUE(setup);
  MidiMapSetupState state = MidiMapSetupState::init();
  state.enabled = true;
  const std::vector<MidiMapSetup::Event> events{MidiMapSetup::Event::enabledChanged(true), MidiMapSetup::Event::loaded(),
                                                MidiMapSetup::Event::initialized()};
  // One step carries three events, which must come out as three page states in the same order,
  // each with the setup already enabled.
  setup->_output->accept({state, events});
  ASSERT_EQ(r.seen.size(), from + 3);
  for (std::size_t k = 0; k < 3; ++k) {
    const auto& [pageState, event] = r.seen[from + k];
    ASSERT_TRUE(event.is<PatchEditorEvent::MidiMapChanged>());
    EXPECT_EQ(std::get<PatchEditorEvent::MidiMapChanged>(event.kind).event, events[k]);
    EXPECT_TRUE(pageState.midiMapSetup->enabled);
  }
}

TEST(SectionPages, TwoCallsGiveTwoControllersOnTheSameStreams) {
  const auto voice = brass();
  ASSERT_TRUE(voice) << "hexter is not installed";
  DX7Run r;
  r.run.editor().changePatch(SynthPath{patch}, PatchChange::replace(voice), false);
  // Both controllers get the same engine and main scheduler, those of the running module.
  const SectionControllerOptions options{.engine = *r.run.engine, .main = r.run.main};
  std::unique_ptr<ViewController> one(sectionViewController(r.run.module, SynthPath{patch}, {0, 1}, options));
  std::unique_ptr<ViewController> two(sectionViewController(r.run.module, SynthPath{patch}, {0, 1}, options));
  ASSERT_TRUE(one && two);
  EXPECT_NE(one.get(), two.get());
  // Changed after both controllers exist, so the 3 on each knob came over the stream and not from
  // the time they were built.
  r.run.editor().changePatch(SynthPath{patch}, PatchChange::paramsChange(SynthPathInts{{{algo}, 3}}), false);
  for (auto* c : {one.get(), two.get()}) {
    auto pages = c->firstTypedChildren<PatchEditorController>();
    ASSERT_FALSE(pages.empty());
    auto* knob = dynamic_cast<ZVLabeledControl*>(pages.front()->item({algo}));
    ASSERT_TRUE(knob);
    EXPECT_EQ(knob->value(), 3);
    // Bound to the module: a page's edits reach the editor.
    EXPECT_EQ(pages.front()->synthModule(), std::static_pointer_cast<SynthModuleEditing>(r.run.module));
  }
}

// ---- Pages of fm and data descriptions ----

namespace {

// The index prefix puts each copy of this page under its own operator, so copy 2 shows the level
// at op 2.
PatchController opPage() {
  return PatchController::patch(PatchControllerPrefix::index({op}), std::nullopt, std::nullopt, {B::grid({{Item::knob(SynthPath{level})}})});
}

}  // namespace

TEST(SectionPages, AnFmPageHoldsItsOperatorsInOrderAndFramesTheSelectedOne) {
  Page page(PatchController::fm(Omberly::DX7::algorithms(), opPage(), SynthPath{algo}, false, true));
  auto* graph = page.item<FMAlgorithmControl>({algo});
  ASSERT_TRUE(graph);
  // The TG77 control passes the cast above as well, being a kind of FMAlgorithmControl, so this
  // makes sure the plain one was made.
  EXPECT_FALSE(dynamic_cast<TG77AlgorithmControl*>(graph));
  ASSERT_EQ(graph->opContainers().size(), 6u);
  for (int k = 0; k < 6; ++k) {
    auto* child = page.root->child("op" + std::to_string(k));
    ASSERT_TRUE(child) << k;
    EXPECT_EQ(child->index(), k);
    // Each operator page sits in the graph's container of the same number, so the order holds for
    // the views as well as the names.
    EXPECT_EQ(child->view()->parentWidget(), graph->opContainers()[static_cast<std::size_t>(k)]);
  }
  page.root->setIndex(2);
  // Exactly the chosen container has a border of one; the others must have none.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(borderWidth(graph->opContainers()[static_cast<std::size_t>(k)]), k == 2 ? 1 : 0) << k;
}

TEST(SectionPages, ATG77DestinationOfZeroChangesNoFeedback) {
  Page page(PatchController::fm(Omberly::DX7::algorithms(), opPage(), SynthPath{algo}, false, false, std::vector<PatchController::DisplayMap>{}));
  auto* graph = page.item<TG77AlgorithmControl>({algo});
  ASSERT_TRUE(graph);
  const auto before = graph->feedbackSources();
  // Destinations count from one and zero means none. Taken as an operator it would give index -1,
  // so the feedback must stay as it was.
  page.flow.values(SynthPathInts{{{op, i(3), dest}, 0}});
  EXPECT_EQ(graph->feedbackSources(), before);
  page.flow.values(SynthPathInts{{{op, i(3), dest}, 2}, {{op, i(4), src, i(1)}, 7}, {{op, i(4), src, i(1), shift}, 5}});
  // Destination 2 is the second entry, at index 1, and it now holds the sending operator's index,
  // 3.
  EXPECT_EQ(graph->feedbackSources()[1], 3);
  // The source and its shift share the path down to input 1 of operator 4, yet one sets what feeds
  // the input and the other its level.
  EXPECT_EQ(graph->input(4, 1), 7);
  EXPECT_EQ(graph->level(4, 1), 5);
}

TEST(SectionPages, ADataPageShowsAndSendsValuesAroundItsOffset) {
  // The offset of 64 lies between stored and shown values: a stored 64 shows as 0, a stored 95 as
  // 31. The function gives the path of each of the 32 values.
  Page page(PatchController::data(32, ParmSpan::max(127), 64, [](int k) { return SynthPath{wave, i(k)}; }));
  auto* array = page.item<ZVArrayControl>({data, ctrl});
  auto* select = page.item<ZVGridSelectControl>({data, mode});
  ASSERT_TRUE(array && select);
  EXPECT_EQ(array->count(), 32);
  EXPECT_EQ(select->options().size(), 7u);
  // Every label is a symbol of the font the program draws with, not an emoji.
  const QFontMetrics metrics(QFont("DejaVu Sans"));
  for (const auto& [raw, label] : select->options()) {
    // Goes by whole code points, so a character beyond the basic plane is looked up as one and not
    // as two halves.
    for (const uint code : QString::fromStdString(label).toUcs4()) EXPECT_TRUE(metrics.inFontUcs4(code)) << raw << " " << code;
  }

  SynthPathInts stored;
  for (int k = 0; k < 32; ++k) stored.set({wave, i(k)}, 64 + k);
  page.flow.replace(stored);
  EXPECT_EQ((*array)[0], 0);
  EXPECT_EQ((*array)[31], 31);

  // Setting the value and then sending the action stands in for a user's pick of the last of the
  // seven modes.
  select->setValue(6);
  select->sendAction();
  EXPECT_EQ(array->mode(), ZVArrayControl::Mode::scaleY);

  for (int k = 0; k < 32; ++k) array->setValueAt(k, 0);
  array->sendAction();
  const auto sent = page.module->paramValues();
  ASSERT_FALSE(sent.empty());
  // The edit goes out as one change with all 32 values. The shown zeros get the offset back and
  // are sent as 64.
  EXPECT_EQ(sent.back().keys().size(), 32u);
  EXPECT_EQ(sent.back()[(SynthPath{wave, i(0)})], 64);
  EXPECT_EQ(sent.back()[(SynthPath{wave, i(31)})], 64);
}

TEST(SectionPages, APageColoursItsPanelsOrElseItself) {
  const ColorGuide guide(std::vector<std::string>{"0x3080C0", "0xC03030", "0x30C030"}, false);
  // This page has a colour number and a panel, so the colour goes to the panel and the page's own
  // background stays free of it.
  Page panels(PatchController::patch(std::nullopt, 1, std::nullopt, {B::panel("p", {{Item::knob(SynthPath{level})}})}));
  panels.root->apply(guide);
  EXPECT_EQ(backgroundColor(panels.root->panel("p")), guide.panelBackgroundColor(1));
  EXPECT_NE(backgroundColor(panels.root->view()), guide.panelBackgroundColor(1));

  Page bare(PatchController::patch(std::nullopt, 1, std::nullopt, {B::grid({{Item::knob(SynthPath{level})}})}));
  bare.root->apply(guide);
  // A grid without a panel counts as none, and the page's own view takes the colour instead.
  EXPECT_EQ(bare.root->panelCount(), 0);
  EXPECT_EQ(backgroundColor(bare.root->view()), guide.panelBackgroundColor(1));

  // Without a colour number the page is left as it was, with neither the background nor rounded
  // corners.
  Page plain(PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {B::grid({{Item::knob(SynthPath{level})}})}));
  plain.root->apply(guide);
  EXPECT_NE(backgroundColor(plain.root->view()), guide.panelBackgroundColor(1));
  EXPECT_EQ(cornerRadius(plain.root->view()), 0);
}

}  // namespace SectionPagesTests
