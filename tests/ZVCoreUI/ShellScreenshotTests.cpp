#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include <QLabel>
#include <QVBoxLayout>

#include "ModuleFixture.h"
#include "Screenshot.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/UI/ColorGuide.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"
#include "ZVCore/UI/ViewController.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/PlayPanel.h"

// Names of this file stay its own where test files are compiled together.
namespace ShellScreenshotTests {

using namespace zv;
using namespace std::chrono_literals;
using zv::testing::PlayModuleFixture;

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
    PlayModuleFixture f;
    BehaviorSubject<bool> option{false};
    auto* browser = new ZevudedovOutlineController(ZevudedovOutlineController::Options{.computerKeyboardOption = option.asObservable()});
    EditorShellController shell(f.main, browser);
    shell.view()->resize(900, 420);
    shell.set(f.module, SynthPath{sp::patch});
    auto* panel = new BasicKeysViewController;
    auto* play = new PlayAdornedController(new CaptionPage, panel, *f.engine);
    play->set(f.module, SynthPath{sp::patch});
    shell.addEditorController(play);
    play->setVisible(true, AdornedViewController::Section::bottom);
    const ColorGuide guide(ColorGuide::defaultHexColors(), dark);
    panel->apply(guide);
    setBackgroundColor(shell.view(), guide.backgroundColor(0));
    f.clock.advanceBy(0s);
    shell.view()->show();
    shell.view()->resize(900, 420);
    EXPECT_EQ(play->containerSize(AdornedViewController::Section::bottom), 80);
    EXPECT_TRUE(saveScreenshot(*shell.view(), std::string("editor-window-") + (dark ? "dark" : "light")));
  }
}

}  // namespace
}  // namespace ShellScreenshotTests
