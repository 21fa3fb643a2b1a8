// The TG33 voice page as a module window shows it: the two pairs of elements and the common
// page beside the levels and pans, with the voice's parameters given and the initial voice
// loaded.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "Omberly/TG33/TG33.h"
#include "Omberly/TG33/TG33Pages.h"
#include "PageFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerDisplay.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVEnvelopeDisplay.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabeledControl.h"

// Names of this file stay its own where test files are compiled together.
namespace TG33VoicePageTests {

using namespace zv;
using namespace zv::sp;
using namespace PageFixtures;
namespace TG33 = Omberly::TG33;
using PC = PatchController;
using Builder = PatchControllerBuilder;
using Item = PatchControllerPanelItem;

namespace {

// Puts a path under one element: at(2, {volume}) is element/2/volume. With an empty path it gives
// the bare element prefix, which the tests compare with ownPrefix.
SynthPath at(int element, const SynthPath& path) { return SynthPath{sp::element, i(element)} + path; }

/// The initial voice's values, every parameter of the list.
SynthPathInts initialValues() {
  const auto& truss = *TG33::Voice::patchTruss();
  SynthPathInts values;
  // A parameter the initial body gives no value for is set to 0, so the result holds an entry for
  // every path in the list.
  for (const auto& parm : TG33::Voice::parms()) values.set(parm.path, truss.getValue(truss.core.initBodyData, parm.path).value_or(0));
  return values;
}

// Stands in for a module's window: a page built from the voice controller, fed with parameters,
// values and three colours. Edits made through its controls collect in page.module, where sent()
// reads them back.
struct VoicePage {
  Page page{TG33::voiceController()};
  std::shared_ptr<RxColorManager> colors = std::make_shared<RxColorManager>(std::vector<std::string>{"#a2cd50", "#f93d31", "#0050d3"});

  VoicePage() {
    page.flow.params(TG33::Voice::parms().parms());
    // Loads a full set of values at the start, so a test can later pass flow.values just the paths
    // it is about.
    page.flow.replace(initialValues());
    static_cast<RxColorController&>(*page.root).set(colors);
  }

  // Casts to a reference, so a root that is not a paged editor throws std::bad_cast instead of
  // yielding a null pointer.
  PagedEditorController& paged() const { return dynamic_cast<PagedEditorController&>(*page.root); }
  // Null if the page that is up is not a patch editor, and half() dereferences it unchecked. Tests
  // pick a page with setIndex first.
  PatchEditorController* shown() const { return dynamic_cast<PatchEditorController*>(paged().pageController().viewController()); }
  // Looks the child up afresh on every call, so "pcm" means element A while page 0 is up and
  // element C while page 1 is.
  PatchEditorController* half(const std::string& id) const { return shown()->child(id); }
  std::string buttonText(PatchEditorController* element) const {
    auto* found = page.item<QAbstractButton>({sp::button}, element);
    // A missing button reads as an empty text, so the comparison in the test fails instead of the
    // test crashing.
    return found ? found->text().toStdString() : "";
  }
  // Returns a copy taken at the time of the call, newest change last. back() on it needs at least
  // one earlier edit, because it is undefined on an empty vector.
  const std::vector<SynthPathInts> sent() const { return page.module->paramValues(); }
  void copy(PatchEditorController* on, const SynthPath& item) const {
    // The menu has to be opened on the item first, since that choice decides what "copy:" then
    // acts on.
    on->showMenu(on->item(item), MenuTrigger{});
    on->performAction("copy:", nullptr);
  }
};

/// Every basic item of a description's panels, by panel id.
std::vector<std::pair<std::string, const Item::Basic*>> basicItems(const PC& description) {
  // The pointers lead into the description, so they are good only while it lives. Items come out
  // in panel order, which keeps those of one panel next to each other; items of other kinds, such
  // as displays, are left out.
  std::vector<std::pair<std::string, const Item::Basic*>> out;
  const auto* fields = description.patchFields();
  if (!fields) return out;
  for (const auto& builder : fields->builders) {
    const auto* panel = builder.get<Builder::Panel>();
    // The element's button heads the page; it is no parameter's control.
    if (panel && panel->id != "button") {
      for (const auto& row : panel->items) {
        for (const auto& item : row.items) {
          if (const auto* basic = item.get<Item::Basic>()) out.emplace_back(panel->id, basic);
        }
      }
    }
  }
  return out;
}

std::vector<std::string> childIds(const PC& description) {
  std::vector<std::string> out;
  // Unlike basicItems, this dereferences patchFields() without a check, so it takes only
  // descriptions that have patch fields.
  for (const auto& builder : description.patchFields()->builders) {
    if (const auto* child = builder.get<Builder::Child>()) out.push_back(child->id);
  }
  return out;
}

}  // namespace

TEST(TG33VoicePage, ConfigPanelDimsTheSecondPairWhileTheVoiceHasTwoElements) {
  const auto* fields = TG33::voiceController().pagedFields();
  ASSERT_NE(fields, nullptr);
  // The config panel is expected as the second builder; at() throws if there are fewer than two.
  const auto* config = fields->builders.at(1).get<Builder::Panel>();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->id, "config");
  ASSERT_EQ(config->items.size(), 1u);
  EXPECT_EQ(config->items[0].items.size(), 9u);

  VoicePage v;
  const std::vector<SynthPath> secondPair{at(2, {volume}), at(3, {volume}), at(2, {pan}), at(3, {pan})};
  const std::vector<SynthPath> firstPair{at(0, {volume}), at(1, {volume}), at(0, {pan}), at(1, {pan})};
  auto alphas = [&](const std::vector<SynthPath>& paths) {
    std::vector<double> out;
    for (const auto& p : paths) out.push_back(alpha(v.page.item(p)));
    return out;
  };
  // Goes from 0 to 1 and back to 0, so the dimming has to be lifted and then put back, not just
  // set once.
  for (int structure : {0, 1, 0}) {
    v.page.flow.values(SynthPathInts{{{common, sp::structure}, structure}});
    // Structure 0 is the voice with two elements, where C and D are drawn at 0.4; structure 1
    // brings them to full strength.
    const double expected = structure == 0 ? 0.4 : 1.0;
    EXPECT_EQ(alphas(secondPair), std::vector<double>(4, expected)) << structure;
    EXPECT_EQ(alphas(firstPair), std::vector<double>(4, 1.0)) << structure;
    // The page is chosen after the structure has changed, so these checks cover the dimming a page
    // gets as it comes up. A and B stay at 1.0 for either structure.
    v.paged().setIndex(0);
    EXPECT_DOUBLE_EQ(alpha(v.half("pcm")->view()), 1.0) << "A/B, structure " << structure;
    EXPECT_DOUBLE_EQ(alpha(v.half("fm")->view()), 1.0) << "A/B, structure " << structure;
    v.paged().setIndex(1);
    EXPECT_DOUBLE_EQ(alpha(v.half("pcm")->view()), expected) << "C/D, structure " << structure;
    EXPECT_DOUBLE_EQ(alpha(v.half("fm")->view()), expected) << "C/D, structure " << structure;
  }
  // Showing the page follows a change made while it is up.
  v.page.flow.values(SynthPathInts{{{common, sp::structure}, 1}});
  // The loop ended with C/D up and structure 0, so this half stood at 0.4. It must reach 1.0
  // without another setIndex.
  EXPECT_DOUBLE_EQ(alpha(v.half("fm")->view()), 1.0);
}

TEST(TG33VoicePage, LevelsAreShownAsLevelsAndStoredAsAttenuation) {
  VoicePage v;
  for (int k = 0; k < 4; ++k) {
    auto* knob = v.page.item<ZVKnob>(at(k, {volume}));
    ASSERT_NE(knob, nullptr) << k;
    v.page.flow.values(SynthPathInts{{at(k, {volume}), 0}});
    // The knob shows 127 minus the stored value: stored 0 reads 127, and a knob moved to 100 sends
    // 127 - 100 = 27.
    EXPECT_EQ(knob->value(), 127) << k;
    knob->valueChange(100);
    EXPECT_EQ(v.sent().back(), (SynthPathInts{{at(k, {volume}), 27}})) << k;
  }
  EXPECT_EQ(v.page.item<ZVLabeledControl>(at(0, {volume}))->label(), "Level A");

  // The element editors' inverted controls alike.
  v.paged().setIndex(0);
  // Inside a half the item is found by its path within the element, {tone, level}, while the value
  // below is given under the full path of element 1.
  auto* toneKnob = v.page.item<ZVKnob>({tone, level}, v.half("fm"));
  ASSERT_NE(toneKnob, nullptr);
  v.page.flow.values(SynthPathInts{{at(1, {tone, level}), 0}});
  EXPECT_EQ(toneKnob->value(), 127);
  auto* rateKnob = v.page.item<ZVKnob>({lfo, sp::rate}, v.half("pcm"));
  ASSERT_NE(rateKnob, nullptr);
  // From a step below the top, since a knob at its top moved there again sends nothing.
  rateKnob->valueChange(126);
  // The step to 126 sends 1 and the step to 127 sends 0, so the last change sent is the 0 checked
  // here.
  rateKnob->valueChange(127);
  EXPECT_EQ(v.sent().back(), (SynthPathInts{{at(0, {lfo, sp::rate}), 0}}));
}

TEST(TG33VoicePage, ThePairPagesEditTheirOwnElements) {
  VoicePage v;
  v.paged().setIndex(0);
  // Kept to compare with the page shown after the switch. Because one controller serves both
  // pairs, its halves must change their prefix, button text and target when the index changes.
  PatchEditorController* pairPage = v.shown();
  EXPECT_EQ(v.half("pcm")->ownPrefix(), at(0, {}));
  EXPECT_EQ(v.half("fm")->ownPrefix(), at(1, {}));
  EXPECT_EQ(v.buttonText(v.half("pcm")), "Element A");
  EXPECT_EQ(v.buttonText(v.half("fm")), "Element B");

  v.paged().setIndex(1);
  EXPECT_EQ(v.shown(), pairPage) << "one element page serves both pairs";
  EXPECT_EQ(v.half("pcm")->ownPrefix(), at(2, {}));
  EXPECT_EQ(v.half("fm")->ownPrefix(), at(3, {}));
  EXPECT_EQ(v.buttonText(v.half("pcm")), "Element C");
  EXPECT_EQ(v.buttonText(v.half("fm")), "Element D");
  // The control knows only {feedback}; the half's prefix turns it into element/3/feedback, which
  // is element D.
  v.page.item<ZVKnob>({feedback}, v.half("fm"))->valueChange(5);
  EXPECT_EQ(v.sent().back(), (SynthPathInts{{at(3, {feedback}), 5}}));
  // The children follow their element too.
  v.page.item<ZVKnob>({attack, sp::rate}, v.half("fm")->child("mEnv"))->valueChange(9);
  EXPECT_EQ(v.sent().back(), (SynthPathInts{{at(3, {mod, env, attack, sp::rate}), 9}}));
  // Prefixes add up through the children: the envelope gives env and the half gives element/2, so
  // {release, rate} is sent as element/2/env/release/rate.
  v.page.item<ZVKnob>({release, sp::rate}, v.half("pcm")->child("env"))->valueChange(8);
  EXPECT_EQ(v.sent().back(), (SynthPathInts{{at(2, {env, release, sp::rate}), 8}}));
}

TEST(TG33VoicePage, Descriptions) {
  const auto fm = basicItems(TG33::fmElementController());
  EXPECT_EQ(fm.size(), 29u);
  std::vector<std::string> fmPanels;
  // Collapses runs of one id into a single entry. A panel that came back after another would be
  // listed twice, so the comparison checks grouping as well as order.
  for (const auto& [panel, item] : fm) {
    if (fmPanels.empty() || fmPanels.back() != panel) fmPanels.push_back(panel);
  }
  EXPECT_EQ(fmPanels, (std::vector<std::string>{"wave", "fm", "lfo", "mWave", "cWave"}));
  EXPECT_EQ(childIds(TG33::fmElementController()), (std::vector<std::string>{"mEnv", "cEnv"}));
  EXPECT_EQ(TG33::fmElementController().patchFields()->layout.size(), 7u);

  EXPECT_EQ(basicItems(TG33::pcmElementController()).size(), 14u);
  EXPECT_EQ(childIds(TG33::pcmElementController()), (std::vector<std::string>{"env"}));

  // This local hides the path item of the same name for the rest of the test.
  const auto common = basicItems(TG33::commonController());
  EXPECT_EQ(common.size(), 13u);
  std::vector<std::string> commonPanels;
  for (const auto& [panel, item] : common) {
    if (commonPanels.empty() || commonPanels.back() != panel) commonPanels.push_back(panel);
  }
  EXPECT_EQ(commonPanels, (std::vector<std::string>{"fx", "bend", "bias", "env"}));

  // Envelope editors: 13 items in 4 rows, the scaling pictures 150 by 60.
  for (const PC* env : {&TG33::modEnvController(), &TG33::carrierEnvController(), &TG33::pcmEnvController()}) {
    const auto* grid = env->patchFields()->builders.at(0).get<Builder::Grid>();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->items.size(), 4u);
    std::size_t count = 0;
    for (const auto& row : grid->items) count += row.items.size();
    EXPECT_EQ(count, 13u);
    for (std::size_t k = 1; k <= 2; ++k) {
      const auto* basic = grid->items[0].items[k].get<Item::Basic>();
      ASSERT_NE(basic, nullptr);
      const auto* picture = basic->control.get<PatchControllerControl::ImgSelect>();
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(picture->w, 150);
      EXPECT_EQ(picture->h, 60);
    }
  }
}

TEST(TG33VoicePage, EnvelopeDisplayReadsRatesAsWidthAndLevelsFromTheTop) {
  // Held in a named variable because display points into it and is used again on the last line of
  // the test.
  const Item item = TG33::envDisplay("Carrier Env");
  const auto* display = item.get<Item::DisplayItem>();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->maps.size(), 8u);

  VoicePage v;
  v.paged().setIndex(0);
  auto* envelope = v.page.item<ZVEnvelopeDisplay>({env}, v.half("pcm")->child("env"));
  ASSERT_NE(envelope, nullptr);
  v.page.flow.values(SynthPathInts{{at(0, {env, attack, sp::rate}), 63},
                                   {at(0, {env, decay, i(0), sp::rate}), 0},
                                   {at(0, {env, innit, level}), 0},
                                   {at(0, {env, attack, level}), 127}});
  // The values sit at the ends of their ranges. Rates run upwards, 63 reading 1.0 and 0 reading
  // 0.0; levels are turned over, 0 reading 1.0 and 127 reading 0.0.
  EXPECT_DOUBLE_EQ(envelope->displayValue({sp::rate, i(0)}), 1.0);
  EXPECT_DOUBLE_EQ(envelope->displayValue({sp::rate, i(1)}), 0.0);
  EXPECT_DOUBLE_EQ(envelope->displayValue({start, level}), 1.0);
  EXPECT_DOUBLE_EQ(envelope->displayValue({level, i(0)}), 0.0);
  // Four segments and the ends: no sustain segment.
  EXPECT_EQ(display->display.commands(envelope->pathValues()).size(), 8u);
}

TEST(TG33VoicePage, ElementsAndEnvelopesCopyAndPaste) {
  // The lists follow the voice's parameter list, and both FM elements share one.
  const auto& fmPaths = TG33::fmElementCopyPaths();
  const auto& pcmPaths = TG33::pcmElementCopyPaths();
  ASSERT_EQ(fmPaths.size(), 54u);
  ASSERT_EQ(pcmPaths.size(), 28u);
  // Elements 1 and 3 are the FM ones and 0 and 2 the sample ones, so number 3 must give the FM
  // list and number 2 the other.
  EXPECT_EQ(TG33::elementCopyPaths(3), fmPaths);
  EXPECT_EQ(TG33::elementCopyPaths(2), pcmPaths);
  // The paths leave out the element, which is what lets a copy from one element be pasted into
  // another.
  EXPECT_EQ(fmPaths.front(), SynthPath{wave});
  EXPECT_EQ(fmPaths.back(), (SynthPath{mod, env, decay, i(1), level}));
  EXPECT_EQ(pcmPaths.back(), SynthPath{scale});

  VoicePage v;
  SynthPathInts element1, element3;
  for (std::size_t k = 0; k < fmPaths.size(); ++k) {
    // B gets 0, 1, 0, 1 along the list and D the opposite. Every value of D therefore differs from
    // B's before the paste, and a path left out would show.
    element1.set(at(1, fmPaths[k]), static_cast<int>(k % 2));
    element3.set(at(3, fmPaths[k]), 1 - static_cast<int>(k % 2));
  }
  v.page.flow.values(element1.merging(element3));

  v.paged().setIndex(0);
  v.copy(v.half("fm"), {sp::button});
  ASSERT_NE(v.half("fm")->currentEditMenuBundle(), nullptr);
  // Taken as a string of its own, to compare with the type the menu reports on the other page.
  const std::string fmType = v.half("fm")->currentEditMenuBundle()->pasteboardType;
  // Not into a sample element.
  v.half("pcm")->showMenu(v.half("pcm")->item({sp::button}), MenuTrigger{});
  EXPECT_FALSE(v.half("pcm")->isEnabled("paste:"));
  const auto before = v.sent().size();
  // Performs the disabled action anyway: it must send nothing, so the count stays as it was.
  v.half("pcm")->performAction("paste:", nullptr);
  EXPECT_EQ(v.sent().size(), before);

  v.paged().setIndex(1);
  v.half("fm")->showMenu(v.half("fm")->item({sp::button}), MenuTrigger{});
  EXPECT_EQ(v.half("fm")->currentEditMenuBundle()->pasteboardType, fmType) << "copy and paste use one type";
  ASSERT_TRUE(v.half("fm")->isEnabled("paste:"));
  v.half("fm")->performAction("paste:", nullptr);
  // The whole element goes out as one change holding all 54 values, not as one change per
  // parameter.
  ASSERT_EQ(v.sent().size(), before + 1);
  SynthPathInts expected;
  for (std::size_t k = 0; k < fmPaths.size(); ++k) expected.set(at(3, fmPaths[k]), static_cast<int>(k % 2));
  EXPECT_EQ(v.sent().back(), expected);

  // B's modulator envelope onto A's envelope: the rates and levels, nothing else.
  v.paged().setIndex(0);
  // Eight different values, 11 to 18, so that a rate or level landing in the wrong place is
  // noticed.
  const SynthPathInts modEnv{{at(1, {mod, env, attack, sp::rate}), 11}, {at(1, {mod, env, decay, i(0), sp::rate}), 12},
                             {at(1, {mod, env, decay, i(1), sp::rate}), 13}, {at(1, {mod, env, release, sp::rate}), 14},
                             {at(1, {mod, env, innit, level}), 15},        {at(1, {mod, env, attack, level}), 16},
                             {at(1, {mod, env, decay, i(0), level}), 17},   {at(1, {mod, env, decay, i(1), level}), 18}};
  v.page.flow.values(modEnv);
  v.copy(v.half("fm")->child("mEnv"), {env});
  PatchEditorController* pcmEnv = v.half("pcm")->child("env");
  pcmEnv->showMenu(pcmEnv->item({env}), MenuTrigger{});
  pcmEnv->performAction("paste:", nullptr);
  SynthPathInts pasted;
  // subpath(4) drops element, 1, mod and env. Thus element/1/mod/env/attack/rate becomes
  // element/0/env/attack/rate, still with 11.
  for (const auto& [path, value] : modEnv) pasted.set(at(0, {env}) + path.subpath(4), value);
  EXPECT_EQ(v.sent().back(), pasted);
}

TEST(TG33VoicePage, VectorStepsSeventeenAtATime) {
  VoicePage v;
  v.paged().setIndex(2);
  PatchEditorController* vectorPage = v.shown()->child("vector");
  ASSERT_NE(vectorPage, nullptr);
  PatchEditorController* steps = vectorPage->child("steps");
  ASSERT_NE(steps, nullptr);
  // The columns are the children p0 to p16, seventeen in number; the switch moves the steps they
  // stand for, not the columns themselves.
  auto column = [&](int c) { return steps->child("p" + std::to_string(c)); };
  auto timeLabel = [&](int c) { return v.page.item<ZVLabeledControl>({level, sp::time}, column(c))->label(); };
  auto* switcher = dynamic_cast<ZVSegmentedControl*>(vectorPage->switchCtrl());
  ASSERT_NE(switcher, nullptr);
  // Kept so that the same control can be recognised after the switch has moved.
  auto* speedSelect = v.page.item({level, speed}, vectorPage);
  ASSERT_NE(speedSelect, nullptr);

  EXPECT_EQ(column(0)->ownPrefix(), SynthPath{i(0)});
  EXPECT_EQ(timeLabel(0), "Lvl T 1");
  EXPECT_EQ(column(16)->ownPrefix(), SynthPath{i(16)});
  EXPECT_EQ(timeLabel(16), "Lvl T 17");

  switcher->clickSegment(1);
  // Column c under segment s edits step 17 * s + c, and its label counts from one: segment 1,
  // column 0 is step 17, labelled 18.
  EXPECT_EQ(column(0)->ownPrefix(), SynthPath{i(17)});
  EXPECT_EQ(timeLabel(0), "Lvl T 18");

  switcher->clickSegment(2);
  EXPECT_EQ(column(0)->ownPrefix(), SynthPath{i(34)});
  EXPECT_EQ(timeLabel(15), "Lvl T 50");
  // In the last segment column 15 is step 34 + 15 = 49, the fiftieth and last. Column 16 would be
  // step 50, which does not exist, so it is hidden.
  EXPECT_TRUE(column(16)->view()->isHidden());
  EXPECT_FALSE(column(15)->view()->isHidden());
  v.page.item<ZVKnob>({detune, x}, column(15))->valueChange(40);
  EXPECT_EQ(v.sent().back(), (SynthPathInts{{{sp::vector, i(49), detune, x}, 40}}));
  EXPECT_EQ(v.page.item({level, speed}, vectorPage), speedSelect) << "the speeds stay in place";

  switcher->clickSegment(0);
  // Going back to the first segment must show the column again, now as step 16 with label 17.
  EXPECT_FALSE(column(16)->view()->isHidden());
  EXPECT_EQ(timeLabel(16), "Lvl T 17");
}

TEST(TG33VoicePage, RendersItsThreePages) {
  VoicePage v;
  // Structure 1 keeps the C/D page undimmed in its picture.
  v.page.flow.values(SynthPathInts{{{common, sp::structure}, 1}, {at(2, {volume}), 20}, {at(1, {env, attack, level}), 40}});
  QWidget* view = v.page.root->view();
  view->resize(1200, 860);
  view->show();
  const char* names[] = {"tg33-voice-page-ab", "tg33-voice-page-cd", "tg33-voice-page-common"};
  for (int k = 0; k < 3; ++k) {
    v.paged().setIndex(k);
    // Lets pending layout and paint events run, so that the picture shows the page just chosen.
    QApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(*view, names[k])) << names[k];
  }
  // The levels and pans stay beside every page.
  EXPECT_TRUE(v.page.item(at(3, {pan}))->isVisible());
}

}  // namespace TG33VoicePageTests
