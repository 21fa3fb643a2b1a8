// How long an editor page takes: 200 bound knobs in 10 panels built from a description, laid
// out and shown; then one replaced patch through it, and one refresh of the learn display.
//
//   page-benchmark [rounds]

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ToolMain.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/UI/Pages/PageContainers.h"

// Names of this file stay its own where the tools are compiled together.
namespace PageBenchmark {

using WallClock = std::chrono::steady_clock;
using namespace zv;
using namespace zv::sp;

// Both handlers do nothing, so no module work gets into the timings.
struct NoModule : SynthModuleEditing {
  void changePatch(const SynthPath&, const PatchChange&, bool) override {}
  void handleMidiCommand(const SynthPath&, const RxMidi::Command&) override {}
};

// Ten panels of two rows of ten knobs, placed two to a layout row. The knob paths must match those
// the main function fills in its state, or the replaced patch would miss the knobs.
PatchController description() {
  using Item = PatchControllerPanelItem;
  PatchControllerBuilders builders;
  std::vector<PatchControllerConstraint::GridRow> layout;
  for (int p = 0; p < 10; ++p) {
    std::vector<std::vector<Item>> rows(2);
    for (int k = 0; k < 20; ++k) rows[static_cast<std::size_t>(k / 10)].push_back(Item::knob(SynthPath{part, i(p), level, i(k)}));
    const std::string id = "p" + std::to_string(p);
    builders.push_back(PatchControllerBuilder::panel(id, {}, p % 3, false, rows));
    // An even panel opens a new layout row, so back() is valid from the first pass on; panels 4
    // and 5, for example, share the third row.
    if (p % 2 == 0) layout.push_back({{}, 1});
    layout.back().row.emplace_back(id, 1);
  }
  return PatchController::patch(std::nullopt, 1, std::nullopt, builders, {}, {PatchControllerConstraint::grid(layout)});
}

double ms(WallClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace PageBenchmark

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace PageBenchmark;
  // The final 0 keeps a platform already set in the environment. This has to come before
  // QApplication is constructed, since that is when Qt picks its platform.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  // atoi gives 0 for text that is not a number, which max raises to one round.
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const auto page = description();
  auto module = std::make_shared<NoModule>();
  {
    // The controls alone, for comparison.
    const auto start = WallClock::now();
    // The time is read before this vector goes out of scope, so destroying the knobs is not
    // counted.
    std::vector<std::unique_ptr<QWidget>> knobs;
    for (int k = 0; k < 200; ++k) knobs.emplace_back(PatchEditorController::makeControl(PatchControllerControl::knob()));
    std::printf("200 knobs made alone: %.2f ms\n", ms(WallClock::now() - start));
  }
  for (int round = 0; round < rounds; ++round) {
    auto maker = std::make_shared<DescriptionPageMaker>(module);
    BehaviorSubject<PatchEditorFlowValue> flow({PatchEditorState::initial(), PatchEditorEvent::initialized()});

    const auto buildStart = WallClock::now();
    std::unique_ptr<PatchEditorController> root(maker->makeViewController(page));
    const double made = ms(WallClock::now() - buildStart);
    root->set(module, SynthPath{voice});
    addRxPatchChild(*root, flow.asObservable());
    root->apply(ColorGuide());
    const double connected = ms(WallClock::now() - buildStart);
    root->view()->resize(1400, 900);
    root->view()->show();
    // Handles the events that resizing and showing have queued, so that they count towards the
    // built figure.
    QApplication::processEvents();
    const double built = ms(WallClock::now() - buildStart);

    auto state = std::make_shared<PatchControllerState>();
    state->event = PatchControllerState::Event::patchReplace();
    for (int p = 0; p < 10; ++p) {
      // The remainder keeps values within 0 to 127: panel 7, knob 3 in round 0 gives 143, stored
      // as 15.
      for (int k = 0; k < 20; ++k) state->values.set({part, i(p), level, i(k)}, (p * 20 + k + round) % 128);
    }
    // As many parameter descriptions as a large instrument has.
    for (int k = 0; k < 3000; ++k) {
      // Parts run from 0 to 149 here, and only the first 200 paths belong to knobs on the page.
      const SynthPath path{part, i(k / 20), level, i(k % 20)};
      state->params.insert_or_assign(path, Parm::make("Level", path, k, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(127)));
    }
    // The clock starts once the state is filled, so preparing it is left out.
    const auto replaceStart = WallClock::now();
    flow.onNext({PatchEditorState{state, PatchEditorState::initial().midiMapSetup}, PatchEditorEvent::ctrlStateChanged()});
    const double replaced = ms(WallClock::now() - replaceStart);

    // Starts at false, so the timed onNext(true) is a real change; subscribing happens before the
    // clock starts.
    BehaviorSubject<bool> learn(false);
    root->subscribeToMidiLearn(learn.asObservable());
    const auto learnStart = WallClock::now();
    learn.onNext(true);
    const double learned = ms(WallClock::now() - learnStart);

    // The built figure is the total and includes both figures in brackets, as both clocks start at
    // buildStart.
    std::printf("round %d: built, laid out and shown %.2f ms (made %.2f, connected and coloured %.2f); patch replace %.3f ms; "
                "learn refresh %.3f ms\n",
                round + 1, built, made, connected - made, replaced, learned);
  }
  return 0;
}
