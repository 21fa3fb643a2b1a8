// A right click, or a Control-click, on a page control asks for the menu of the section the
// control sits in: over every control kind, and on the DX7 voice window against its
// instrument, it changes no value, sends nothing, and opens the section's edit menu where the
// page gives one.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ControlSpy.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/ModuleRunFixture.h"
#include "PageFixture.h"
#include "WindowPages.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/DXLevelScalingControl.h"
#include "ZVCore/UI/FMAlgorithmControl.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "ZVCore/UI/ZVArrayControl.h"
#include "ZVCore/UI/ZVCheckbox.h"
#include "ZVCore/UI/ZVEnvelopeDisplay.h"
#include "ZVCore/UI/ZVGridSelectControl.h"
#include "ZVCore/UI/ZVImageSelect.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVSelect.h"
#include "ZVCore/UI/ZVSwitch.h"

// Names of this file stay its own where test files are compiled together.
namespace MenuClickTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
using PageFixtures::Page;

namespace {

using PC = PatchController;
using Item = PatchControllerPanelItem;
using B = PatchControllerBuilder;
using E = PatchControllerEffect;

struct Click {
  const char* name;
  Qt::MouseButton button;
  Qt::KeyboardModifiers modifiers;
};

constexpr Click menuClicks[] = {{"right click", Qt::RightButton, Qt::NoModifier}, {"Control-click", Qt::LeftButton, Qt::ControlModifier}};

/// Where a control shows its value: the middle of what lies below its label.
QPoint valuePoint(QWidget& control) {
  auto* labeled = dynamic_cast<ZVLabeledControl*>(&control);
  const double label = labeled ? labeled->preferredLabelHeight() : 0;
  return {control.width() / 2, static_cast<int>((control.height() + label) / 2)};
}

/// A click where the window system puts it: on the window under the pointer.
void click(QWidget& on, const Click& how) {
  QWindow* window = on.window()->windowHandle();
  const QPoint at = on.mapTo(on.window(), valuePoint(on));
  QTest::mousePress(window, how.button, how.modifiers, at);
  QTest::mouseRelease(window, how.button, how.modifiers, at);
  for (int k = 0; k < 3; ++k) QApplication::processEvents();
}

std::vector<std::string> titles(const QMenu* menu) {
  std::vector<std::string> out;
  if (menu)
    for (QAction* a : menu->actions()) out.push_back(a->text().toStdString());
  return out;
}

void closePopups() {
  while (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
    QApplication::processEvents();
  }
}

Parm options(const SynthPath& path, int count) {
  std::vector<std::string> texts;
  for (int k = 0; k < count; ++k) texts.push_back("Opt " + std::to_string(k));
  return Parm::make(std::nullopt, path, 0, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::opts(texts));
}

Parm range(const SynthPath& path) {
  return Parm::make(std::nullopt, path, 0, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(127));
}

}  // namespace

// Every kind a page description makes, and the array control, in a section whose edit menu is
// the whole page's: each click for a menu opens that menu and no menu of the control's own,
// leaves the value as it was and hands the editor nothing. A left click still edits.
TEST(MenuClick, NoControlKindTakesAClickForAMenuAndTheSectionsMenuOpens) {
  const std::vector<std::vector<Item>> rows{
      {Item::knob("Knob", SynthPath{attack}), Item::modeKnob("Mode Knob", SynthPath{decay}, std::nullopt, 2),
       Item::checkbox("Checkbox", SynthPath{sustain}), Item::switsch("Switch", SynthPath{release})},
      {Item::select("Select", SynthPath{rate}), Item::fullSlider("Slider", SynthPath{depth}), Item::drag("Drag", SynthPath{level}),
       Item::value("Value", SynthPath{wave})},
      {Item::imgSelect("Pictures", SynthPath{pan}, 40, 30), Item::grid("Grid", SynthPath{tune}, 4)},
  };
  const std::vector<SynthPath> section{{attack}, {decay}, {sustain}, {release}, {rate}, {depth}, {level}, {wave}, {pan}, {tune}};
  Page page(PC::patch(std::nullopt, std::nullopt, std::nullopt, {B::grid(rows)},
                      {E::editMenu(
                          std::nullopt, [section](int) { return section; }, "Section", [](int) { return std::vector<int>{1}; },
                          [](int) { return std::vector<int>{2}; }, nullptr, {})}));
  page.flow.params({{{attack}, range({attack})},
                    {{decay}, range({decay})},
                    {{sustain}, range({sustain})},
                    {{release}, options({release}, 4)},
                    {{rate}, options({rate}, 4)},
                    {{depth}, range({depth})},
                    {{level}, range({level})},
                    {{wave}, range({wave})},
                    {{pan}, options({pan}, 4)},
                    {{tune}, options({tune}, 8)}});
  page.flow.replace(SynthPathInts{{{attack}, 64},
                                  {{decay}, 64},
                                  {{sustain}, 0},
                                  {{release}, 1},
                                  {{rate}, 1},
                                  {{depth}, 64},
                                  {{level}, 64},
                                  {{wave}, 64},
                                  {{pan}, 1},
                                  {{tune}, 6}});
  auto* array = new ZVArrayControl("Array", page.root->view());
  array->setRange({0, 127});
  array->setCount(8);
  for (int k = 0; k < 8; ++k) array->setValueAt(k, 10 * k);
  showActive(*page.root->view(), 900, 420);
  array->setGeometry(700, 300, 180, 100);
  array->show();
  QApplication::processEvents();
  page.module->changes.clear();

  struct Row {
    std::string kind;
    ZVLabeledControl* control;
  };
  std::vector<Row> table{{"knob", page.item<ZVKnob>({attack})},
                         {"mode knob", page.item<ZVKnob>({decay})},
                         {"checkbox", page.item<ZVCheckbox>({sustain})},
                         {"switch", page.item<ZVSwitch>({release})},
                         {"select", page.item<ZVSelect>({rate})},
                         {"slider", page.item<ZVFullSlider>({depth})},
                         {"drag value", page.item<ZVDragControl>({level})},
                         {"value", page.item<ZVLabeledControl>({wave})},
                         {"image select", page.item<ZVImageSelect>({pan})},
                         {"grid select", page.item<ZVGridSelectControl>({tune})},
                         {"array", array}};
  for (const Row& row : table) {
    ASSERT_NE(row.control, nullptr) << row.kind;
    ASSERT_TRUE(row.control->isVisible()) << row.kind;
    for (const Click& how : menuClicks) {
      SCOPED_TRACE(row.kind + ", " + how.name);
      const int before = row.control->value();
      const std::vector<int> arrayBefore = array->values();
      click(*row.control, how);
      BasicSysexEditorMenu* menu = page.root->lastMenu();
      EXPECT_TRUE(menu && menu->isVisible()) << "the section's menu opens";
      EXPECT_EQ(QApplication::activePopupWidget(), menu) << "and no menu of the control's own";
      EXPECT_EQ(titles(menu), (std::vector<std::string>{"Copy", "Paste", "Init", "Randomize"}));
      closePopups();
      EXPECT_EQ(row.control->value(), before);
      EXPECT_EQ(array->values(), arrayBefore);
      EXPECT_TRUE(page.module->changes.empty()) << page.module->changes.size() << " changes handed to the editor";
      page.module->changes.clear();
    }
  }

  // The same click with the primary button edits.
  auto* box = page.item<ZVCheckbox>({sustain});
  click(*box, {"left click", Qt::LeftButton, Qt::NoModifier});
  EXPECT_EQ(box->value(), 1);
  EXPECT_EQ(page.module->paramValues(), (std::vector<SynthPathInts>{SynthPathInts{{{sustain}, 1}}}));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

namespace {

using zv::testing::pagesOf;

/// The DX7's Voice window at its opening size, the instrument on the module's port.
struct DX7VoiceWindow {
  OmberlyFixtures::ModuleRun run{Omberly::DX7::moduleTruss(), "6D2B9F14-3E7A-4C58-9A0D-B1F4E2C7A839", 45};
  ModuleWindows windows{moduleWindowFactory({.main = run.main, .engine = *run.engine})};
  EditorModuleWindow* held = nullptr;
  std::vector<PatchEditorController*> pages;

  DX7VoiceWindow() {
    if (const auto at = run.module->truss().indexPath({patch}))
      held = dynamic_cast<EditorModuleWindow*>(windows.windowController(run.module, *at));
    if (!held) return;
    showActive(*held->window(), 1280, 800);
    run.play(500ms);
    if (ViewController* contained = held->controller().containedController()) pagesOf(*contained, pages);
  }
  ~DX7VoiceWindow() {
    if (held) held->window()->close();
  }

  /// The control of a shown page bound to the voice parameter.
  ZVLabeledControl* control(const SynthPath& param) const {
    for (auto* page : pages) {
      for (auto* widget : page->view()->findChildren<ZVLabeledControl*>()) {
        const auto bound = page->boundPath(*widget);
        if (bound && widget->isVisible() && page->flow().value().first.ctrl().prefixTransform(*bound) == param) return widget;
      }
    }
    return nullptr;
  }
  /// The item at `path` of the first shown page with index `index` that has one, and its page.
  std::pair<QWidget*, PatchEditorController*> item(const SynthPath& path, std::function<bool(PatchEditorController&)> which) const {
    for (auto* page : pages) {
      QWidget* w = page->item(path);
      if (w && w->isVisible() && which(*page)) return {w, page};
    }
    return {nullptr, nullptr};
  }
};

}  // namespace

// Operator 1's Ratio switch, its other controls and the voice's, clicked for a menu: no value
// moves and the instrument hears nothing; the level scaling, the pitch envelope and an
// operator of the algorithm open their sections' menus, the others none. A left click on the
// switch turns operator 1 to fixed frequency, on the voice's channel.
TEST(DX7VoiceWindowMenuClick, AClickForAMenuChangesNoValueSendsNothingAndOpensTheSectionsMenu) {
  DX7VoiceWindow w;
  ASSERT_NE(w.held, nullptr);
  const SynthPath op1{op, i(0)};
  const auto opPage = [](PatchEditorController& page) { return page.index() == 0 && page.item({level, scale}) != nullptr; };
  const auto algoBox = [](PatchEditorController& page) {
    return page.index() == 0 && page.item({op}) != nullptr && page.item({level, scale}) == nullptr;
  };
  struct Row {
    std::string what;
    QWidget* view;
    /// The page whose section menu opens, or none.
    PatchEditorController* menuPage;
  };
  const auto [scaling, scalingPage] = w.item({level, scale}, opPage);
  const auto [opEnv, opEnvPage] = w.item({env}, opPage);
  const auto [pitchEnv, pitchPage] = w.item({pitch, env}, [](PatchEditorController&) { return true; });
  const auto [boxEnv, boxPage] = w.item({env}, algoBox);
  const std::vector<Row> table{
      {"switch \"Ratio\"", w.control(op1 + SynthPath{osc, mode}), nullptr},
      {"checkbox \"1\"", w.control(op1 + SynthPath{on}), nullptr},
      {"knob \"Coarse\"", w.control(op1 + SynthPath{coarse}), nullptr},
      {"switch \"L Curve\"", w.control(op1 + SynthPath{level, scale, left, curve}), nullptr},
      {"select \"LFO Wave\"", w.control({lfo, wave}), nullptr},
      {"checkbox \"Key Sync\"", w.control({lfo, sp::sync}), nullptr},
      {"knob \"Algorithm\"", w.control({algo}), nullptr},
      {"the level scaling", scaling, scalingPage},
      {"operator 1's envelope", opEnv, nullptr},
      {"the pitch envelope", pitchEnv, pitchPage},
      {"operator 1 of the algorithm", boxEnv, boxPage},
  };
  for (const Row& row : table) {
    ASSERT_NE(row.view, nullptr) << row.what;
    for (const Click& how : menuClicks) {
      SCOPED_TRACE(row.what + ", " + how.name);
      const auto voice = w.run.editor().patch({patch});
      ASSERT_TRUE(voice);
      const auto before = voice->allValues();
      const auto from = w.run.mark();
      const auto* labeled = dynamic_cast<ZVLabeledControl*>(row.view);
      const int shown = labeled ? labeled->value() : 0;
      click(*row.view, how);
      QWidget* popup = QApplication::activePopupWidget();
      if (row.menuPage) {
        BasicSysexEditorMenu* menu = row.menuPage->lastMenu();
        EXPECT_TRUE(menu && menu->isVisible() && popup == menu) << "the section's menu opens";
        EXPECT_FALSE(titles(menu).empty());
      } else {
        EXPECT_EQ(popup, nullptr) << "a menu opens: " << (popup ? popup->metaObject()->className() : "");
      }
      closePopups();
      w.run.play(300ms);
      EXPECT_TRUE(w.run.sent(from).empty()) << w.run.sent(from).size() << " messages reach the instrument";
      EXPECT_EQ(w.run.editor().patch({patch})->allValues(), before);
      if (labeled) {
        EXPECT_EQ(labeled->value(), shown);
      }
    }
  }

  // A left click edits, as the instrument reads it: parameter 122 (operator 1's oscillator
  // mode) of group 0, on channel 1.
  ZVLabeledControl* ratio = w.control(op1 + SynthPath{osc, mode});
  const auto from = w.run.mark();
  click(*ratio, {"left click", Qt::LeftButton, Qt::NoModifier});
  w.run.play(300ms);
  EXPECT_EQ(w.run.sent(from), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x00, 0x7A, 0x01, 0xF7}}));
  EXPECT_EQ(w.run.editor().patch({patch})->value(op1 + SynthPath{osc, mode}), 1);
  EXPECT_EQ(ratio->label().value_or(""), "Freq (Hz)");
}

}  // namespace MenuClickTests
