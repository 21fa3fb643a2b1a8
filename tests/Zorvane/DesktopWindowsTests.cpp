// The windows of real models as the program opens them: page tabs that leave no stray window,
// navigation buttons that open their editor, toolbars that show only what acts, and screens of
// the windows for a reader to check.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Fixtures/SeededRandom.h"
#include "ShellFixture.h"
#include "TestPaths.h"
#include "ZVAPI/Midi/RxMidi.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/SynthModuleManager.h"
#include "ZVCore/UI/Librarian/BankController.h"
#include "ZVCore/UI/Library/PatchBrowserController.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"
#include "ZVCore/UI/PageScrollArea.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/ViewController.h"
#include "ZVCore/UI/Windows/CollectionWindows.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/ZVCheckbox.h"
#include "ZVCore/UI/ZVEnvelopeDisplay.h"
#include "ZVCore/UI/ZVImageSelect.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabel.h"
#include "ZVCore/UI/ZVLabeledControl.h"
#include "ZVCore/UI/ZVSelect.h"
#include "ZVCore/UI/ZVSwitch.h"
#include "Zorvane/AppDelegate.h"
#include "Zorvane/EditorSetupMenu.h"

namespace DesktopWindowsTests {

using namespace Zorvane;
using Zorvane::testing::ShellFixture;
using zv::testing::processEventsUntil;

namespace {

struct Desktop {
  ShellFixture f;
  AppDelegate& d = f.launch(true);
  std::string uuid;

  Desktop(const std::string& name, const std::string& moduleId) {
    uuid = f.addModule(name, moduleId);
    processEventsUntil([&] {
      const auto module = f.manager().state().module(uuid);
      return module && module->synthEditor()->loaded().value();
    });
    processEventsUntil([&] { return !d.moduleMenuItems().empty(); });
  }
  std::shared_ptr<zv::SynthModule> module() const { return f.manager().state().module(uuid); }

  /// Opens the sidebar item of that title through the module's menu; the window it shows.
  QMainWindow* open(const std::string& item, const std::string& title) {
    QMenu* submenu = d.moduleMenuItems().front()->menu();
    if (!submenu) return nullptr;
    for (QAction* action : submenu->actions()) {
      if (action->text().toStdString() == item) action->trigger();
    }
    QMainWindow* window = nullptr;
    processEventsUntil([&] { return (window = shown(title)) != nullptr; });
    return window;
  }
  static QMainWindow* shown(const std::string& title) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* main = qobject_cast<QMainWindow*>(w);
      if (main && main->isVisible() && main->windowTitle().toStdString() == title) return main;
    }
    return nullptr;
  }
};

/// Every shown top-level widget that is not a window of the program (a page turned window).
std::vector<QWidget*> strayWindows() {
  std::vector<QWidget*> out;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && !qobject_cast<QMainWindow*>(w)) out.push_back(w);
  }
  return out;
}

template <class T>
T* controllerIn(QWidget* window) {
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (auto* c = dynamic_cast<T*>(zv::ViewController::controllerOf(w))) return c;
  }
  return nullptr;
}

QToolButton* toolbarButton(QWidget* window, const QString& text) {
  for (auto* b : window->findChildren<QToolButton*>()) {
    if (b->text() == text && b->isVisibleTo(window)) return b;
  }
  return nullptr;
}

std::set<QString> toolbarButtons(QWidget* window) {
  std::set<QString> out;
  for (auto* b : window->findChildren<QToolButton*>()) {
    if (b->isVisibleTo(window) && !b->text().isEmpty()) out.insert(b->text());
  }
  return out;
}

/// Whether a label's text fits its width in the size it is drawn in.
bool drawnWhole(const zv::ZVLabel& label) {
  const QString text = QString::fromStdString(label.text().value_or(""));
  QFont font = label.font();
  font.setPixelSize(static_cast<int>(label.usedFontSize()));
  return QFontMetricsF(font).horizontalAdvance(text) <= label.width();
}

void settle() {
  for (int k = 0; k < 5; ++k) QApplication::processEvents();
}

bool screenshot(QWidget& w, const std::string& name) {
  QDir().mkpath(ZV_SCREENSHOT_DIR);
  return w.grab().save(QString(ZV_SCREENSHOT_DIR) + "/" + QString::fromStdString(name) + ".png");
}

}  // namespace

// A page left by its tab stays inside the editor, however it is shown again afterwards (as an
// effect of the next program does): the D-50's Filter page after Common is chosen, and the
// minilogue's Motion page after a program is initialised or randomised.
TEST(DesktopWindows, APageLeftByItsTabNeverBecomesAWindowOfItsOwn) {
  struct Case {
    const char* moduleId;
    const char* item;
    int away, back;
  };
  for (const Case& c : {Case{"velkor.d50", "Patch", 4, 0}, Case{"drell.minilogue", "Voice", 4, 0}}) {
    SCOPED_TRACE(c.moduleId);
    Desktop desk("Studio", c.moduleId);
    QMainWindow* window = desk.open(c.item, std::string(c.item) + " \u2014 Studio");
    ASSERT_TRUE(window);
    auto* paged = controllerIn<zv::PagedEditorController>(window);
    ASSERT_TRUE(paged);
    paged->setIndex(c.away);
    settle();
    zv::ViewController* left = paged->pageController().viewController();
    ASSERT_TRUE(left);
    paged->setIndex(c.back);
    settle();
    ASSERT_NE(paged->pageController().viewController(), left);
    for (const char* action : {"Init", "Random"}) {
      QToolButton* button = toolbarButton(window, action);
      ASSERT_TRUE(button) << action;
      button->click();
      settle();
    }
    EXPECT_TRUE(strayWindows().empty());
    // Whatever shows the page it left, the page stays in the editor, out of sight.
    left->view()->show();
    settle();
    EXPECT_FALSE(left->view()->isWindow());
    EXPECT_FALSE(left->view()->isVisible());
    EXPECT_TRUE(strayWindows().empty());
    // Coming back shows it in place.
    paged->setIndex(c.away);
    settle();
    EXPECT_TRUE(left->view()->isVisible());
    EXPECT_EQ(left->view()->window(), window);
    screenshot(*window, std::string("desktop-") + c.moduleId + "-after-tabs");
    window->close();
  }
}

// The Edit button of a Full Multi part opens that part's editor window.
TEST(DesktopWindows, TheEditButtonsOfAFullMultiOpenTheirEditors) {
  struct Case {
    const char* moduleId;
    const char* item;
  };
  for (const Case& c : {Case{"fennix.blofeld", "Full Multi"}, Case{"access.virusa", "Full Multi"}}) {
    SCOPED_TRACE(c.moduleId);
    Desktop desk("Rack", c.moduleId);
    QMainWindow* window = desk.open(c.item, std::string(c.item) + " \u2014 Rack");
    ASSERT_TRUE(window);
    std::vector<zv::ModuleSynthNavButton*> edits;
    for (auto* w : window->findChildren<QPushButton*>()) {
      auto* b = dynamic_cast<zv::ModuleSynthNavButton*>(w);
      if (b && !b->synthPath().empty()) edits.push_back(b);
    }
    ASSERT_FALSE(edits.empty());
    const auto before = QApplication::topLevelWidgets().size();
    edits.front()->click();
    QMainWindow* opened = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(w);
        if (main && main != window && main->isVisible() && main->windowTitle().endsWith(QString::fromUtf8(" \u2014 Rack"))) opened = main;
      }
      return opened != nullptr;
    }));
    EXPECT_GT(QApplication::topLevelWidgets().size(), before);
    EXPECT_NE(opened->windowTitle(), window->windowTitle());
    opened->close();
    window->close();
  }
}

// A window shows only the buttons that act on its data, and all of them: a bank window has no
// Init, Random or Save to Synth; a voice window opens wide enough for its whole toolbar; and
// the Virus TI's Global, which the program keeps for itself, has neither Fetch nor Send, nor a
// Random for its channel and device ID; its Init puts back the settings every message carries
// when there are none.
TEST(DesktopWindows, ToolbarsShowOnlyButtonsThatAct) {
  {
    Desktop desk("Studio DX", "omberly.dx7");
    QMainWindow* bank = desk.open("Voice Bank", "Voice Bank \u2014 Studio DX");
    ASSERT_TRUE(bank);
    EXPECT_EQ(toolbarButtons(bank), (std::set<QString>{"Fetch", "Send"}));
    QMainWindow* voice = desk.open("Voice", "Voice \u2014 Studio DX");
    ASSERT_TRUE(voice);
    EXPECT_EQ(toolbarButtons(voice), (std::set<QString>{"Fetch", "Send", "Init", "Random", "Save to Synth"}));
    bank->close();
    voice->close();
  }
  Desktop desk("TI", "access.virusti");
  QMainWindow* global = desk.open("Global", "Global \u2014 TI");
  ASSERT_TRUE(global);
  EXPECT_EQ(toolbarButtons(global), (std::set<QString>{"Init"}));
  // What the window shows is what every message carries: Omni.
  const zv::SynthPath deviceId{zv::sp::deviceId};
  auto* knob = controllerIn<zv::PatchEditorController>(global)->item(deviceId);
  auto* control = dynamic_cast<zv::ZVLabeledControl*>(knob);
  ASSERT_TRUE(control);
  EXPECT_EQ(control->value(), 16);
  const auto editor = desk.module()->synthEditor();
  EXPECT_EQ(editor->patch({zv::sp::global})->value(deviceId), 16);
  editor->changePatch({zv::sp::global}, zv::PatchChange::paramsChange(zv::SynthPathInts{{deviceId, 3}}), true);
  settle();
  EXPECT_EQ(control->value(), 3);
  toolbarButton(global, "Init")->click();
  settle();
  EXPECT_EQ(editor->patch({zv::sp::global})->value(deviceId), 16);
  EXPECT_EQ(control->value(), 16);
  screenshot(*global, "desktop-virusti-global");
  global->close();
}

// A patch that draws no random values offers no Random rather than its initial values under
// that name: the JD-800's special setup keeps Init, Fetch, Send and Save to Synth, while its voice, which
// draws them, keeps Random beside them. Each toolbar is saved to be looked at.
TEST(DesktopWindows, ASpecialSetupOffersNoRandomWhereAVoiceDoes) {
  Desktop desk("JD", "velkor.jd800");
  struct Case {
    const char* item;
    std::set<QString> buttons;
    const char* picture;
  };
  for (const Case& c : {Case{"Patch", {"Fetch", "Send", "Init", "Random", "Save to Synth"}, "desktop-jd800-patch-toolbar"},
                        Case{"Special Setup", {"Fetch", "Send", "Init", "Save to Synth"}, "desktop-jd800-special-setup-toolbar"}}) {
    SCOPED_TRACE(c.item);
    QMainWindow* window = desk.open(c.item, std::string(c.item) + " \u2014 JD");
    ASSERT_TRUE(window);
    settle();
    EXPECT_EQ(toolbarButtons(window), c.buttons);
    // The window builds its toolbar again once the editor holds its data; the earlier one may
    // still wait to be deleted.
    QToolBar* toolbar = nullptr;
    for (auto* t : window->findChildren<QToolBar*>()) {
      if (t->isVisibleTo(window)) toolbar = t;
    }
    ASSERT_TRUE(toolbar);
    QDir().mkpath(ZV_SCREENSHOT_DIR);
    EXPECT_TRUE(toolbar->grab().save(QString(ZV_SCREENSHOT_DIR) + "/" + c.picture + ".png"));
    window->close();
    settle();
  }
}

// At the size a window opens at, an envelope display is as tall as the knobs of its row, and
// the shape of an envelope that rises, falls and is released fills it from its bottom to the
// foot of its title, which it never draws over. (The displays of initial patches, whose times are all 0, draw only the
// plateau of the sustain: a narrow bar at their left.)
TEST(DesktopWindows, EnvelopeDisplaysTakeTheHeightOfTheirRow) {
  struct Case {
    const char* moduleId;
    const char* item;
    std::size_t displays;
    bool bipolar;
  };
  for (const Case& c : {Case{"velkor.jdxi", "Digital 1", 6, false}, Case{"talmund.matrix1000", "Voice", 3, false},
                        Case{"zephrin.esq1", "Voice", 4, true}}) {
    SCOPED_TRACE(c.moduleId);
    Desktop desk("Env", c.moduleId);
    QMainWindow* window = desk.open(c.item, std::string(c.item) + " \u2014 Env");
    ASSERT_TRUE(window);
    toolbarButton(window, "Random")->click();
    settle();
    std::vector<zv::ZVEnvelopeDisplay*> displays;
    for (QWidget* w : window->findChildren<QWidget*>()) {
      auto* display = dynamic_cast<zv::ZVEnvelopeDisplay*>(w);
      if (display && display->isVisibleTo(window)) displays.push_back(display);
    }
    ASSERT_EQ(displays.size(), c.displays);
    for (zv::ZVEnvelopeDisplay* display : displays) {
      SCOPED_TRACE(display->label().value_or(""));
      // The knobs beside it, sharing its row.
      int rowHeight = 0;
      for (QWidget* w : display->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == display || !w->isVisibleTo(window) || !dynamic_cast<zv::ZVLabeledControl*>(w)) continue;
        if (w->geometry().top() == display->geometry().top()) rowHeight = std::max(rowHeight, w->height());
      }
      ASSERT_GT(rowHeight, 0) << "a display shares its row with knobs";
      EXPECT_GE(display->height(), rowHeight);
      EXPECT_GE(display->height(), 48) << "a labelled control's own height";
      EXPECT_GT(display->width(), display->height() / 2);
    }
    // The shape reaches from the bottom edge to the top one: an attack always rises from 0 to
    // the top; the ESQ-1's levels run from -1 to 1 about the middle, so its first two go to both
    // ends.
    for (zv::ZVEnvelopeDisplay* display : displays) {
      SCOPED_TRACE(display->label().value_or(""));
      if (c.bipolar) {
        display->setDisplayValue(zv::SynthPath{zv::sp::level, zv::sp::i(0)}, 1);
        display->setDisplayValue(zv::SynthPath{zv::sp::level, zv::sp::i(1)}, -1);
      }
      const QRectF shape = display->shownPath().boundingRect().intersected(QRectF(display->rect()));
      EXPECT_NEAR(shape.top(), display->preferredLabelHeight(), 1) << "the shape starts below the title";
      EXPECT_NEAR(shape.bottom(), display->height(), 1);
    }
    screenshot(*window, std::string("desktop-") + c.moduleId + "-envelopes");
    window->close();
  }
}

// The Key button of the Bass Station II overlay stands for the key's menu: a left click opens
// it, as a right click does.
TEST(DesktopWindows, ALeftClickOpensAMenuButtonsMenu) {
  Desktop desk("Bass", "corvale.bassstationii");
  QMainWindow* window = desk.open("Overlay", "Overlay \u2014 Bass");
  ASSERT_TRUE(window);
  settle();
  QPushButton* key = nullptr;
  for (auto* b : window->findChildren<QPushButton*>()) {
    if (b->text() == "Key" && b->isVisibleTo(window)) key = b;
  }
  ASSERT_TRUE(key);
  const auto shownMenu = [&]() -> QMenu* {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* menu = qobject_cast<QMenu*>(w);
      if (menu && menu->isVisible() && !menu->actions().isEmpty()) return menu;
    }
    return nullptr;
  };
  const auto titles = [](QMenu* menu) {
    std::vector<std::string> out;
    for (QAction* a : menu->actions()) out.push_back(a->text().toStdString());
    return out;
  };
  const std::vector<std::string> expected{"Copy", "Paste", "Init", "Randomize", "Load/Save..."};
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    SCOPED_TRACE(button == Qt::LeftButton ? "left" : "right");
    ASSERT_FALSE(shownMenu());
    QTest::mouseClick(key, button, Qt::NoModifier, key->rect().center());
    QMenu* menu = nullptr;
    processEventsUntil([&] { return (menu = shownMenu()) != nullptr; });
    ASSERT_TRUE(menu);
    EXPECT_EQ(titles(menu), expected);
    menu->close();
    settle();
  }
  window->close();
}

// Every caption of the named windows at the default window size, whole and readable: the labels
// of the controls and the page's own captions draw each of their lines within their width at
// no less than three quarters of their nominal size, wrapping onto a second line where one
// would not do, and the values of selects likewise.
TEST(DesktopWindows, LabelsAreWholeAndReadableAtTheDefaultSize) {
  const auto lineFits = [](const QFont& font, const QString& line, double width) {
    return QFontMetricsF(font).horizontalAdvance(line) <= width;
  };
  struct Case {
    const char* moduleId;
    const char* item;
  };
  for (const Case& c :
       {Case{"velkor.xv5080", "Global"}, Case{"velkor.xv5080", "Rhythm"}, Case{"velkor.jd990", "Patch"}, Case{"velkor.jv2080", "Patch"},
        Case{"zephrin.sq80", "Voice"}, Case{"omberly.dx21", "Voice"}, Case{"omberly.sy77", "Voice"}, Case{"talmund.matrix6", "Voice"}}) {
    SCOPED_TRACE(std::string(c.moduleId) + " " + c.item);
    Desktop desk("Labels", c.moduleId);
    QMainWindow* window = desk.open(c.item, std::string(c.item) + " \u2014 Labels");
    ASSERT_TRUE(window);
    window->resize(1280, 800);
    settle();
    // The initial patch, then a random one: effect types name their knobs, options are long.
    for (const bool randomized : {false, true}) {
      SCOPED_TRACE(randomized ? "random" : "initial");
      if (randomized) {
        QToolButton* random = toolbarButton(window, "Random");
        if (!random) continue;
        // The same random patch in every run, so that a label this finds can be looked at again.
        const zv::ScopedRandomSource seeded(zv::testing::seeded(246));
        random->click();
        settle();
      }
      int labels = 0;
      for (QWidget* w : window->findChildren<QWidget*>()) {
        auto* label = dynamic_cast<zv::ZVLabel*>(w);
        if (!label || !label->isVisibleTo(window) || !label->text() || label->text()->empty()) continue;
        ++labels;
        const double nominal = label->font().pixelSize();
        EXPECT_GE(label->usedFontSize(), zv::readableFontSize(nominal)) << *label->text() << " in " << label->width() << " px";
        for (const QString& line : label->lines()) {
          EXPECT_TRUE(lineFits(label->drawnFont(), line, label->width()))
              << *label->text() << ": " << line.toStdString() << " in " << label->width() << " px";
        }
        EXPECT_LE(static_cast<double>(label->lines().size()) * zv::wrappedLineHeight(label->usedFontSize()),
                  std::max<double>(label->height(), zv::wrappedLineHeight(label->usedFontSize())))
            << *label->text() << ": its lines in its height";
      }
      for (QWidget* w : window->findChildren<QWidget*>()) {
        auto* select = dynamic_cast<zv::ZVSelect*>(w);
        if (!select || !select->isVisibleTo(window)) continue;
        const zv::ZVAutoTextLayer& value = select->valueLabelLayer();
        if (value.string.empty()) continue;
        const std::vector<QString> lines = value.linesFor == value.string ? value.lines
                                                                          : std::vector<QString>{QString::fromStdString(value.string)};
        EXPECT_GE(value.usedFontSize, zv::readableFontSize(value.font.pixelSize())) << value.string;
        for (const QString& line : lines) EXPECT_TRUE(lineFits(value.drawnFont(), line, value.frame.width())) << value.string;
      }
      EXPECT_GT(labels, 20);
      screenshot(*window, std::string("desktop-labels-") + c.moduleId + "-" + c.item + (randomized ? "-random" : ""));
    }
    window->close();
  }
}

// A sheet or dialog of a module's window leaves the user working with that module: the menu
// titled after it keeps its name while the fetch sheet of the M1's Program window, or
// the "Overwrite Bank?" alert of its Program Bank window, is the key window.
TEST(DesktopWindows, TheModuleMenuKeepsItsTitleWhileAWindowsDialogIsKey) {
  Desktop desk("Studio M1", "drell.m1");
  QMenu* menu = desk.d.editorSetupMenu();
  const auto keyDialog = [](QWidget* window) -> QWidget* {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w != window && w->isVisible() && qobject_cast<QDialog*>(w)) return w;
    }
    return nullptr;
  };
  struct Case {
    const char* item;
    const char* button;
  };
  for (const Case& c : {Case{"Program", "Fetch"}, Case{"Program Bank", "Send"}}) {
    SCOPED_TRACE(c.item);
    QMainWindow* window = desk.open(c.item, std::string(c.item) + " \u2014 Studio M1");
    ASSERT_TRUE(window);
    window->activateWindow();
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == window && menu->title() == "Studio M1"; }));
    QToolButton* button = toolbarButton(window, c.button);
    ASSERT_TRUE(button);
    button->click();
    QWidget* dialog = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (dialog = keyDialog(window)) != nullptr; }));
    dialog->activateWindow();
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == dialog; }));
    desk.d.keyWindowChanged();
    desk.f.turn();
    desk.f.turn();
    desk.f.turn();
    EXPECT_EQ(menu->title().toStdString(), "Studio M1");
    dialog->close();
    window->close();
    settle();
  }
}

// Opening the overlay window plays nothing: the note of a key sounds when the user chooses
// that key, its note-on first and its note-off after it.
TEST(DesktopWindows, OpeningTheOverlayWindowSendsNothing) {
  Desktop desk("Bass", "corvale.bassstationii");
  const auto synth = desk.f.fake.addDestination("Bass Station", 4711);
  desk.module()->setMidiOut(4711);
  // The module reaches the instrument before the window opens: what it sends while the
  // connection is made is lost, so a probe goes out now and then until one arrives. Probes
  // are left out of what the window sends.
  const zv::Bytes probe{0x80, 0x00, 0x00};
  const auto sent = [&] {
    std::vector<zv::Bytes> out;
    for (const auto& packet : desk.f.fake.sentPackets()) {
      if (packet.destination == synth && packet.bytes != probe) out.push_back(packet.bytes);
    }
    return out;
  };
  const auto probeArrived = [&] {
    for (const auto& packet : desk.f.fake.sentPackets()) {
      if (packet.destination == synth && packet.bytes == probe) return true;
    }
    return false;
  };
  QElapsedTimer sinceProbe;
  ASSERT_TRUE(processEventsUntil([&] {
    if (probeArrived()) return true;
    if (!sinceProbe.isValid() || sinceProbe.elapsed() > 200) {
      sinceProbe.start();
      desk.module()->handleMidiCommand({zv::sp::patch}, zv::RxMidi::Command::sendMsg(zv::MidiMessage::noteOff(0, 0, 0)));
    }
    return false;
  }));
  QMainWindow* window = desk.open("Overlay", "Overlay \u2014 Bass");
  ASSERT_TRUE(window);
  settle();
  zv::PatchEditorController* page = nullptr;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    auto* c = dynamic_cast<zv::PatchEditorController*>(zv::ViewController::controllerOf(w));
    if (c && c->switchCtrl()) page = c;
  }
  ASSERT_TRUE(page);
  // Key "13", chosen as a click on the selector chooses it.
  page->selectSwitchIndex(12);
  page->selectIndex(page->switchCtrl());
  const zv::Bytes on{0x90, 0x3C, 0x64}, off{0x80, 0x3C, 0x64};
  // Whatever the opening had scheduled comes before the chosen key's note-off.
  EXPECT_TRUE(processEventsUntil([&] {
    const auto s = sent();
    return std::find(s.begin(), s.end(), off) != s.end();
  }));
  EXPECT_EQ(sent(), (std::vector<zv::Bytes>{on, off}));
  window->close();
}

// Labels that fit: the Proteus/2 Global's sixteen channel strips at the size the window opens
// at on a 1600 by 1000 desktop, and the slot names of banks and backups, each in its own room.
TEST(DesktopWindows, LabelsFitTheirControls) {
  // The smallest size a label draws its text in, and whether it fits then.
  const auto fits = [](const zv::ZVLabeledControl& control) {
    const QString text = QString::fromStdString(control.label().value_or(""));
    QFont font = zv::systemFont(13);
    const int size = zv::fittedFontSize(font, text, control.width(), 0.5);
    font.setPixelSize(size);
    return QFontMetricsF(font).horizontalAdvance(text) <= control.width();
  };
  {
    Desktop desk("P2", "sablo.proteus2");
    QMainWindow* window = desk.open("Global", "Global \u2014 P2");
    ASSERT_TRUE(window);
    window->resize(1280, 800);
    settle();
    int strips = 0;
    for (QWidget* w : window->findChildren<QWidget*>()) {
      auto* control = dynamic_cast<zv::ZVLabeledControl*>(w);
      if (!control || !control->isVisibleTo(window)) continue;
      const std::string label = control->label().value_or("");
      if (label.rfind("MIDI ", 0) != 0 && label != "Pgm Ch" && label != "Mix Out") continue;
      if (label == "MIDI Mode") continue;
      ++strips;
      EXPECT_TRUE(fits(*control)) << label << " in " << control->width() << " px";
      EXPECT_GE(control->height(), 40) << label;
    }
    EXPECT_EQ(strips, 48);
    screenshot(*window, "desktop-proteus2-global");
    window->close();
  }
  // Slot names and patch names of banks and backups, in a narrow window and a wide one: a slot
  // name is never cut ("nt-0" for Int-0, ".000" for 0.000), a patch name fits at the least its
  // label shrinks to.

  struct Case {
    const char* moduleId;
    const char* item;
    const char* lastSlot;
  };
  for (const Case& c : {Case{"drell.volcafm2", "Voice Bank", "Int-63"}, Case{"drell.volcafm2", "Backup", "Int-63"},
                        Case{"gorran.cz101", "Voice Bank", "Int-16"}, Case{"sablo.proteus2000", "Bank 0", nullptr},
                        Case{"sablo.proteus2000", "Tuning Bank", "User 12"}, Case{"fennix.blofeld", "Backup", nullptr},
                        Case{"velkor.d50", "Patch Bank", "88"}}) {
    SCOPED_TRACE(std::string(c.moduleId) + " " + c.item);
    Desktop desk("Slots", c.moduleId);
    QMainWindow* window = desk.open(c.item, std::string(c.item) + " \u2014 Slots");
    ASSERT_TRUE(window);
    for (const int width : {700, 1280}) {
      SCOPED_TRACE(width);
      window->resize(width, 800);
      settle();
      int cells = 0;
      bool lastSeen = c.lastSlot == nullptr;
      for (QWidget* w : window->findChildren<QWidget*>()) {
        auto* cell = dynamic_cast<zv::BankCollectionViewCell*>(w);
        if (!cell || !cell->isVisibleTo(window)) continue;
        ++cells;
        const std::string slot = cell->numberLabel()->text().value_or("");
        lastSeen = lastSeen || slot == c.lastSlot;
        EXPECT_TRUE(drawnWhole(*cell->numberLabel())) << slot << " in " << cell->numberLabel()->width() << " px";
        EXPECT_TRUE(drawnWhole(*cell->nameLabel())) << slot << " " << cell->nameLabel()->text().value_or("");
      }
      EXPECT_GT(cells, 10);
      EXPECT_TRUE(lastSeen) << "the longest slot names are among the cells checked";
    }
    screenshot(*window, std::string("desktop-") + c.moduleId + "-" + c.item + "-slots");
    window->close();
  }
}
// The M1's global data and its MIDI channel item keep their files in one library folder, the
// sidebar's "Global": opening both windows makes no "Globals" beside it.
TEST(DesktopWindows, TheM1HasOneGlobalFolder) {
  Desktop desk("M1", "drell.m1");
  const auto system = desk.module()->fileURL(zv::SynthPath{zv::sp::system});
  ASSERT_TRUE(system);
  EXPECT_EQ(system, desk.module()->fileURL(zv::SynthPath{zv::sp::global}));
  EXPECT_EQ(system->filename(), "Global");
  for (const char* item : {"MIDI Channel", "Global"}) {
    QMainWindow* window = desk.open(item, std::string(item) + " \u2014 M1");
    ASSERT_TRUE(window) << item;
    window->close();
  }
  std::vector<std::string> globals;
  for (const auto& entry : std::filesystem::directory_iterator(system->parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Global", 0) == 0) globals.push_back(name);
  }
  EXPECT_EQ(globals, std::vector<std::string>{"Global"});
}

// A bank chosen in the library is previewed beside it, in a pane as narrow as the bank's
// columns: the longest names of the D-50 (18 letters) and the JP-8080 (16) show whole there.
TEST(DesktopWindows, BankPreviewsShowLongNamesWhole) {
  struct Case {
    const char* moduleId;
    std::vector<std::string> names;
  };
  for (const Case& c : {Case{"velkor.d50", {"Fantasia Strings 2", "Digital Native Dnc", "Breathy Chiff Lead", "MMMMMMMMMMMMMMMMMM"}},
                        Case{"velkor.jp8080", {"Fat Analog Brass", "SuperSaw Anthem2", "MMMMMMMMMMMMMMMM"}}}) {
    SCOPED_TRACE(c.moduleId);
    Desktop desk("Preview", c.moduleId);
    QMainWindow* window = desk.open("Patch Bank", "Patch Bank \u2014 Preview");
    ASSERT_TRUE(window);
    auto* controller = dynamic_cast<zv::BankEditorWindowController*>(window->property("zvWindowController").value<QObject*>());
    ASSERT_TRUE(controller);
    auto bank = controllerIn<zv::BankController>(window)->editorDelegate().bank();
    ASSERT_TRUE(bank);
    for (int k = 0; k < bank->patchCount(); ++k) {
      auto patch = bank->patch(k);
      patch->setName(c.names[static_cast<std::size_t>(k) % c.names.size()]);
      bank->setPatch(k, patch);
    }
    ASSERT_EQ(bank->patch(0)->name(), c.names[0]) << "the format keeps a name this long";
    const auto folder = desk.module()->fileURL(*bank->anyTruss());
    ASSERT_TRUE(folder);
    std::filesystem::create_directories(*folder);
    {
      std::ofstream out(*folder / "long names.syx", std::ios::binary);
      const auto data = bank->fileData();
      out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    auto* library = dynamic_cast<zv::PatchBrowserController*>(controller->shellController()->browser());
    ASSERT_TRUE(library);
    zv::ZevudedovOutlineController* outline = library->patchController();
    ASSERT_TRUE(outline);
    QModelIndex row;
    processEventsUntil([&] {
      for (int r = 0; r < outline->model().rowCount(); ++r) {
        if (outline->model().index(r, 0).data().toString() == "long names") row = outline->model().index(r, 0);
      }
      return row.isValid();
    });
    ASSERT_TRUE(row.isValid());
    outline->outlineView()->setCurrentIndex(row);
    outline->open(*outline->model().node(row));
    settle();
    zv::BankPreviewController& pane = controller->previewer();
    ASSERT_TRUE(pane.view()->isVisible());
    int cells = 0;
    for (int k = 0; k < bank->patchCount(); ++k) {
      zv::BankCollectionViewCell* cell = pane.controller()->editorDelegate().cell(k);
      if (!cell) continue;
      ++cells;
      EXPECT_EQ(cell->nameLabel()->text().value_or(""), c.names[static_cast<std::size_t>(k) % c.names.size()]);
      EXPECT_TRUE(drawnWhole(*cell->nameLabel()))
          << cell->nameLabel()->text().value_or("") << " in " << cell->nameLabel()->width() << " px";
      EXPECT_EQ(cell->nameLabel()->usedFontSize(), cell->nameLabel()->font().pixelSize()) << "at the size of every other name";
    }
    EXPECT_GE(cells, static_cast<int>(c.names.size()));
    screenshot(*pane.view(), std::string("desktop-") + c.moduleId + "-bank-preview");
    pane.view()->hide();
    window->close();
  }
}

namespace {

struct WindowCase {
  const char* moduleId;
  const char* item;
  const char* shot;
};

const WindowCase sizedWindows[] = {
    {"omberly.tx81z", "Micro Oct", "tx81z-micro-oct"},
    {"omberly.tx81z", "Micro Full", "tx81z-micro-full"},
    {"omberly.dx11", "Micro Oct", "dx11-micro-oct"},
    {"omberly.tg33", "Voice", "tg33-voice"},
    {"omberly.sy77", "Voice", "sy77-voice"},
    {"omberly.tg77", "Voice", "tg77-voice"},
    {"fennix.blofeld", "Temp Voice", "blofeld-sound"},
    {"velkor.jx8p", "Tone", "jx8p-tone"},
    {"access.virusti", "Global", "virusti-global"},
    {"sablo.proteus2", "Global", "proteus2-global"},
    {"drell.prophecy", "Voice", "prophecy-voice"},
    {"omberly.dx200", "System", "dx200-system"},
    {"drell.microdrell", "Global", "microdrell-global"},
};

template <class T>
std::vector<T*> shownIn(QWidget* window) {
  std::vector<T*> out;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (auto* t = dynamic_cast<T*>(w); t && w->isVisibleTo(window)) out.push_back(t);
  }
  return out;
}

}  // namespace

// The windows a walk of the desktop found at fault, at the size a window opens at and
// enlarged: knobs and boxes keep their kind's size, every key of a micro-tuning table draws
// its two knobs, a switch's dots sit just under its label however tall its cell, the TG33's
// scaling pictures and the SY77's and TG77's effect mode show what they are. The screens are
// kept for a reader.
TEST(DesktopWindows, ControlsKeepTheirKindsSizeAndStayByTheirLabels) {
  for (const WindowCase& c : sizedWindows) {
    SCOPED_TRACE(std::string(c.moduleId) + " " + c.item);
    Desktop desk("Size", c.moduleId);
    QMainWindow* window = desk.open(c.item, std::string(c.item) + " \u2014 Size");
    ASSERT_TRUE(window);
    for (const QSize size : {QSize(1280, 800), QSize(1920, 1200)}) {
      SCOPED_TRACE(size.width());
      window->resize(size);
      settle();
      for (auto* knob : shownIn<zv::ZVKnob>(window)) {
        EXPECT_LE(2 * knob->knobRadius() + knob->knobStrokeWidth(), zv::ZVKnob::kindDiameter + 0.01) << knob->label().value_or("");
      }
      for (auto* box : shownIn<zv::ZVCheckbox>(window)) {
        EXPECT_LE(2 * box->boxSize().value_or(0) + box->boxStrokeWidth(), zv::ZVCheckbox::kindSide + 0.01) << box->label().value_or("");
      }
      for (auto* sw : shownIn<zv::ZVSwitch>(window)) {
        for (const auto& dot : sw->optionLayers()) {
          EXPECT_LE(dot.center.y(), sw->preferredLabelHeight() + zv::ZVLabeledControl::kindAreaHeight) << sw->label().value_or("");
        }
      }
      const std::string model = c.moduleId;
      if (std::string(c.item).rfind("Micro", 0) == 0) {
        int knobs = 0;
        for (auto* knob : shownIn<zv::ZVKnob>(window)) {
          if (knob->label() != "Note" && knob->label() != "Fine") continue;
          ++knobs;
          EXPECT_GE(2 * knob->knobRadius() + knob->knobStrokeWidth(), 40) << "a knob a musician can turn";
        }
        EXPECT_EQ(knobs, 24);
      }
      if (model == "omberly.tg33" || model == "omberly.sy77" || model == "omberly.tg77") {
        int pictures = 0;
        for (auto* select : shownIn<zv::ZVImageSelect>(window)) {
          const std::string label = select->label().value_or("");
          if (label != "Level Scale" && label != "Rate Scale" && label != "FX Mode") continue;
          ++pictures;
          const QImage& image = select->valueImage();
          ASSERT_FALSE(image.isNull()) << label;
          int clear = 0;
          for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) clear += image.pixelColor(x, y).alpha() == 0;
          }
          EXPECT_GT(clear, image.width() * image.height() / 2) << label << ": the picture's ground shows through";
          if (label == "FX Mode") {
            EXPECT_GE(select->valueImageFrame().height(), 30);
          }
        }
        EXPECT_EQ(pictures, model == "omberly.tg33" ? 6 : 1);
      }
      screenshot(*window, std::string("desktop-size-") + c.shot + (size.width() > 1280 ? "-enlarged" : ""));
    }
    window->close();
  }
}

}  // namespace DesktopWindowsTests

namespace DesktopWindowsTests {

namespace {

/// A visible control of the window that the window does not show whole, and cannot scroll to.
std::vector<std::string> unreachable(QMainWindow* window, zv::PageScrollArea* area) {
  std::vector<std::string> out;
  QWidget* page = area->page();
  for (auto* control : shownIn<zv::ZVLabeledControl>(page)) {
    const std::string name = control->label().value_or("?");
    const QRect at(control->mapTo(page, QPoint(0, 0)), control->size());
    if (!page->rect().contains(at)) out.push_back(name + ": past the page's edge");
    const QSize need = control->sizeHint() - QSize(zv::PageScrollArea::slack, zv::PageScrollArea::slack);
    if (!dynamic_cast<zv::ZVDisplayable*>(control) && (control->height() < need.height() || control->width() < need.width())) {
      out.push_back(name + ": squeezed to " + std::to_string(control->width()) + "x" + std::to_string(control->height()));
    }
    // Scrolled to, it is in sight in the window.
    area->ensureWidgetVisible(control, 0, 0);
    const QRect shown(control->mapTo(window, QPoint(0, 0)), control->size());
    const QRect room(area->viewport()->mapTo(window, QPoint(0, 0)), area->viewport()->size());
    if (!room.contains(shown)) out.push_back(name + ": not in sight when scrolled to");
  }
  return out;
}

}  // namespace

// A page whose controls cannot have their room in the window scrolls to them: at the size a
// window opens at and smaller, every control of the page is whole, of its usable size and in
// sight once scrolled to; a page that fits shows no scroll bar and fills the window as before.
TEST(DesktopWindows, APageFitsItsWindowOrScrollsToEveryControl) {
  struct Case {
    const char* moduleId;
    const char* item;
    const char* shot;
  };
  for (const Case& c : {Case{"velkor.jv2080", "Patch", "jv2080-patch"}, Case{"fennix.blofeld", "Temp Voice", "blofeld-sound"}}) {
    SCOPED_TRACE(c.moduleId);
    Desktop desk("Fit", c.moduleId);
    QMainWindow* window = desk.open(c.item, std::string(c.item) + " \u2014 Fit");
    ASSERT_TRUE(window);
    auto* area = window->findChild<zv::PageScrollArea*>();
    ASSERT_TRUE(area && area->page());
    for (const QSize size : {QSize(1280, 800), QSize(1280, 480), QSize(800, 800)}) {
      SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
      window->resize(size);
      settle();
      const bool scrolls = area->page()->height() > area->viewport()->height() || area->page()->width() > area->viewport()->width();
      if (size == QSize(1280, 800)) {
        // Roomy enough here: the page is laid out in the window's room, as it always was.
        EXPECT_FALSE(scrolls);
        EXPECT_EQ(area->page()->size(), area->viewport()->size());
      } else {
        EXPECT_TRUE(scrolls) << "the window is too small for this page's controls";
      }
      const auto faults = unreachable(window, area);
      EXPECT_TRUE(faults.empty()) << faults.size() << " controls:" << [&] {
        std::string all;
        for (const auto& f : faults) all += "\n  " + f;
        return all;
      }();
      area->ensureVisible(0, area->page()->height() - 1, 0, 0);
      settle();
      screenshot(*window, std::string("desktop-fit-") + c.shot + "-" + std::to_string(size.width()) + "x" + std::to_string(size.height()));
      area->ensureVisible(0, 0, 0, 0);
    }
    window->close();
  }
}

// The Blofeld's and the microQ's sound: the filter and amp envelopes at the size a window opens
// at. Each display has its share of its row, and its shape is drawn over the whole cell it has:
// a short envelope takes the part of the width its times give, the longest one the whole width.
TEST(DesktopWindows, ASoundsEnvelopeDisplaysDrawOverTheirCells) {
  struct Case {
    const char* moduleId;
    const char* item;
    const char* shot;
  };
  for (const Case& c : {Case{"fennix.blofeld", "Temp Voice", "blofeld-sound"}, Case{"fennix.microq", "Voice", "microq-sound"}}) {
    SCOPED_TRACE(c.moduleId);
    Desktop desk("Env", c.moduleId);
    QMainWindow* window = desk.open(c.item, std::string(c.item) + " \u2014 Env");
    ASSERT_TRUE(window);
    window->resize(1280, 800);
    settle();
    std::map<std::string, zv::ZVEnvelopeDisplay*> displays;
    for (auto* d : shownIn<zv::ZVEnvelopeDisplay>(window)) displays[d->label().value_or("")] = d;
    ASSERT_TRUE(displays.count("Filter") && displays.count("Amp"));
    screenshot(*window, std::string("desktop-") + c.shot + "-envelopes-initial");
    for (const auto& [name, display] : displays) {
      SCOPED_TRACE(name);
      // A short envelope draws in a part of the width (the initial sound's, a quarter and a bit):
      // the filter's drawing takes its row but for the Mode select, the amp's is the widest item
      // of its row, so that even the initial sound's curve reads. As tall as its row's controls.
      EXPECT_GE(display->width(), name == "Filter" ? 80 : 180);
      EXPECT_GE(display->height(), 60);
      const double graphTop = std::min(display->preferredLabelHeight(), double(display->height()));
      // Mode 0 with no attack or decay: the sustain plateau is a quarter of the width and the
      // release (16 of 127) an eighth of a quarter more.
      for (const auto& [path, value] : std::vector<std::pair<zv::SynthPath, double>>{
               {{zv::sp::mode}, 0}, {{zv::sp::attack}, 0}, {{zv::sp::decay}, 0}, {{zv::sp::sustain}, 1}, {{zv::sp::release}, 16 / 127.0}}) {
        display->setDisplayValue(path, value);
      }
      const double w = display->width();
      EXPECT_NEAR(display->envelopePath().boundingRect().width(), w * (0.25 + 0.25 * 16 / 127.0), 1.0);
      EXPECT_NEAR(display->envelopePath().boundingRect().top(), graphTop, 1.0);
      EXPECT_NEAR(display->envelopePath().boundingRect().bottom(), display->height(), 1.0);
      for (const auto& path : {zv::SynthPath{zv::sp::attack}, zv::SynthPath{zv::sp::decay}, zv::SynthPath{zv::sp::release}}) {
        display->setDisplayValue(path, 1);
      }
      EXPECT_NEAR(display->envelopePath().boundingRect().left(), 0, 0.5);
      EXPECT_NEAR(display->envelopePath().boundingRect().width(), w, 1.0);
    }
    settle();
    screenshot(*window, std::string("desktop-") + c.shot + "-envelopes");
    window->close();
  }
}

}  // namespace DesktopWindowsTests
