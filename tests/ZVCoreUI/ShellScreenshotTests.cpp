#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ModuleFixture.h"
#include "WindowFixture.h"
#include "Screenshot.h"
#include "ZVCore/UI/ColorGuide.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ViewController.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/PatchEditorWindowController.h"
#include "ZVCore/UI/Windows/PlayPanel.h"

// Names of this file stay its own where test files are compiled together.
namespace ShellScreenshotTests {

using namespace zv;
using namespace std::chrono_literals;
using zv::testing::WindowFixture;
using zv::testing::writeFile;

namespace {

/// A stand-in page: a panel of the guide's colour with a caption.
class CaptionPage : public ViewController {
 protected:
  QWidget* loadView() override {
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->addWidget(new QLabel("Voice page"));
    return view;
  }
};

TEST(EditorWindowScreenshot, BrowserPageAndPlayPanel) {
  for (const bool dark : {false, true}) {
    BasicKeysViewController* panel = nullptr;
    WindowFixture w({.moduleName = "Studio DX", .content = [&panel](ZVMidiEngine& engine) -> ViewController* {
                       panel = new BasicKeysViewController;
                       return new PlayAdornedController(new CaptionPage, panel, engine);
                     }});
    // A few library files for the browser to list.
    const Bytes voice = createPatch(zv::testing::fixtureVoiceTruss())->fileData();
    for (const char* name : {"Brass 1.syx", "E.Piano.syx", "Strings.syx"}) writeFile(*w.window->url() / name, voice);
    std::filesystem::create_directories(*w.window->url() / "Favourites");
    w.window->shellController()->configBrowser();
    w.window->applyName("Warm Pad");

    const ColorGuide guide(ColorGuide::defaultHexColors(), dark);
    QWidget* window = w.window->window();
    window->setPalette(dark ? RxColorManager::darkPalette() : RxColorManager::lightPalette());
    ASSERT_NE(panel, nullptr);
    // The module's colours follow the program's appearance; here the test chooses it.
    dynamic_cast<RxColorController*>(w.window->shellController()->editorController())->apply(guide);
    panel->apply(guide);
    w.window->setPlayToggle(true);
    w.window->validateToolbar();
    window->resize(1000, 480);
    window->show();
    w.f.clock.advanceBy(0s);
    EXPECT_EQ(w.window->nameTextField()->text(), "Warm Pad");
    EXPECT_EQ(w.window->shellController()->playContainer()->containerSize(AdornedViewController::Section::bottom), 80);
    // The pads stand out from the panel in the dark, and a held pad from the others in both.
    BasicKeysControl* keys = panel->keysControl();
    keys->noteOnForIndex(2);
    ASSERT_GE(keys->keys().size(), 3u);
    const Rgba notHeld = *keys->keys()[0].color, held = *keys->keys()[2].color;
    if (dark) {
      EXPECT_GE(notHeld.contrastRatio(panel->keysBackgroundColor()), 3.0);
    }
    EXPECT_GE(held.contrastRatio(notHeld), 3.0);
    EXPECT_TRUE(saveScreenshot(*window, std::string("editor-window-") + (dark ? "dark" : "light")));
    keys->noteOffForIndex(2);
    window->hide();
  }
}

// The panels' buttons carry drawn images: the fonts here have none of their symbols.
TEST(EditorWindowScreenshot, PanelButtons) {
  zv::testing::PlayModuleFixture f;
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  const ColorGuide guide(ColorGuide::defaultHexColors(), false);
  std::vector<std::unique_ptr<BasicKeysViewController>> panels;
  panels.push_back(std::make_unique<DrumKeysController>(f.main));
  panels.push_back(std::make_unique<StartStopKeysController>());
  for (auto& panel : panels) {
    panel->apply(guide);
    panel->view()->setFixedHeight(80);
    column->addWidget(panel->view());
    EXPECT_TRUE(panel->panicButton()->text().isEmpty());
    EXPECT_FALSE(panel->panicButton()->icon().isNull());
  }
  auto* startStop = static_cast<StartStopKeysController*>(panels[1].get());
  const QImage play = startStop->startStopButton()->icon().pixmap(26, 26).toImage();
  startStop->startStopTap();
  EXPECT_NE(startStop->startStopButton()->icon().pixmap(26, 26).toImage(), play);
  window.resize(700, 180);
  window.show();
  EXPECT_TRUE(saveScreenshot(window, "play-panel-buttons"));
  for (auto& panel : panels) panel->view()->setParent(nullptr);
}

}  // namespace
}  // namespace ShellScreenshotTests
