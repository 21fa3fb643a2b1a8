// Knobs dragged in their module's window as a user drags them, the instrument on the module's
// port: the knob under the pointer is the one that moves, the instrument hears each value it
// passes once, and nothing once the knob stands at its end. And a section copied and pasted
// through the menu the window shows.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Omberly/FS1R/FS1R.h"
#include "Omberly/FS1R/FS1RModule.h"
#include "Omberly/ModuleRunFixture.h"
#include "Velkor/JDXi/JDXiModule.h"
#include "Velkor/LA/LAKeyboard.h"
#include "WindowPages.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "ZVCore/UI/ZVDragControl.h"
#include "ZVCore/UI/ZVEnvelopeDisplay.h"

// Names of this file stay its own where test files are compiled together.
namespace KnobDragsTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;

namespace {

/// What an instrument of the family hears: data sets addressed to its device ID and model,
/// checksum right, each byte written where the address says. Anything else it ignores.
struct DataSetListener {
  std::uint8_t device;
  Bytes model;
  std::size_t addressWidth;
  std::vector<std::pair<std::uint32_t, int>> heard;
  int ignored = 0;

  void hear(const Bytes& m) {
    const std::size_t head = 2 + 1 + model.size() + 1;
    if (m.size() < head + addressWidth + 3 || m[0] != 0xF0 || m[1] != 0x41 || m[2] != device ||
        !std::equal(model.begin(), model.end(), m.begin() + 3) || m[head - 1] != 0x12 || m.back() != 0xF7) {
      ++ignored;
      return;
    }
    int sum = 0;
    for (std::size_t k = head; k + 1 < m.size(); ++k) sum += m[k];
    if (sum % 128 != 0) {
      ++ignored;
      return;
    }
    std::uint32_t address = 0;
    for (std::size_t k = 0; k < addressWidth; ++k) address = address << 7 | m[head + k];
    for (std::size_t k = head + addressWidth; k + 2 < m.size(); ++k) heard.emplace_back(address++, m[k]);
  }
};

struct Case {
  std::string name;
  std::function<std::shared_ptr<const BasicModuleTruss>()> truss;
  /// The window's path and the knob's parameter in its patch.
  SynthPath window;
  SynthPath param;
  bool up;
  Bytes model;
  std::size_t addressWidth;
  /// Where the instrument keeps the value, as its seven-bit address reads.
  std::uint32_t address;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::uint32_t address7(std::initializer_list<int> bytes) {
  std::uint32_t out = 0;
  for (int b : bytes) out = out << 7 | static_cast<std::uint32_t>(b);
  return out;
}

using zv::testing::pagesOf;

/// The knob of a window that stands for a parameter of its patch.
ZVDragControl* knobOf(EditorWindowController& window, const SynthPath& param) {
  ViewController* contained = window.containedController();
  if (!contained) return nullptr;
  std::vector<PatchEditorController*> pages;
  pagesOf(*contained, pages);
  for (auto* page : pages) {
    for (auto* widget : page->view()->findChildren<QWidget*>()) {
      auto* knob = dynamic_cast<ZVDragControl*>(widget);
      if (!knob) continue;
      const auto bound = page->boundPath(*knob);
      if (bound && page->flow().value().first.ctrl().prefixTransform(*bound) == param && knob->isVisible()) return knob;
    }
  }
  return nullptr;
}

/// Presses the knob where its value shows, moves the pointer by `steps` steps one step at a
/// time, and lets go.
void dragKnob(ZVDragControl& knob, bool up, int steps, Qt::MouseButton button = Qt::LeftButton) {
  QWidget* top = knob.window();
  const QPoint from = knob.mapTo(top, QPoint(knob.width() / 2, static_cast<int>((knob.height() + knob.preferredLabelHeight()) / 2)));
  // The pointer in the middle of the screen: a drag that reaches the screen's edge is moved back.
  top->move(top->screen()->geometry().center() - from);
  QWindow* window = top->windowHandle();
  const int step = static_cast<int>(std::ceil(knob.pixelsPerUnit()));
  QTest::mousePress(window, button, Qt::NoModifier, from);
  QPoint at = from;
  for (int k = 0; k < steps; ++k) {
    at += QPoint(0, up ? -step : step);
    QTest::mouseMove(window, at);
  }
  QTest::mouseRelease(window, button, Qt::NoModifier, at);
}

}  // namespace

/// A module's window, shown at the size it opens at, with an instrument listening on its port.
struct ShownWindow {
  OmberlyFixtures::ModuleRun run;
  DataSetListener instrument;
  ModuleWindows windows;
  EditorModuleWindow* held = nullptr;

  ShownWindow(std::shared_ptr<const BasicModuleTruss> truss, const SynthPath& path, Bytes model, std::size_t addressWidth)
      : run(std::move(truss), "2E7C4A91-5B3D-4F8E-A1C6-9D0B7E3F5A24", 45),
        instrument{0x10, std::move(model), addressWidth, {}, 0},
        windows(moduleWindowFactory({.main = run.main,
                                     .engine = *run.engine,
                                     .moduleName = [](const std::string&) { return std::optional<std::string>("Studio"); },
                                     .showWindow = [](const std::shared_ptr<SynthModule>&, const IndexPath&) {}})) {
    run.instrument = [this](const Bytes& message) {
      instrument.hear(message);
      return std::vector<Bytes>{};
    };
    if (const auto at = run.module->truss().indexPath(path))
      held = dynamic_cast<EditorModuleWindow*>(windows.windowController(run.module, *at));
    if (!held) return;
    held->window()->resize(1280, 800);
    held->window()->show();
    QApplication::processEvents();
    run.play(500ms);
    instrument.heard.clear();
  }
  ~ShownWindow() {
    if (held) held->window()->close();
  }
};

// The keyboards' system page hides its channel row (the D-5 its reverb panel): nothing hidden
// lies over a knob that shows, and the reverb time knob edits the reverb time, byte 2 of the
// system area.
TEST(LASystemWindow, TheKnobUnderThePointerIsTheOneThatMoves) {
  for (const auto& [model, truss] : std::vector<std::pair<std::string, std::shared_ptr<const BasicModuleTruss>>>{
           {"D-10", Velkor::D10::moduleTruss()}, {"D-20", Velkor::D20::moduleTruss()}, {"D-5", Velkor::D5::moduleTruss()}}) {
    ShownWindow shown(truss, {global}, {0x16}, 3);
    ASSERT_NE(shown.held, nullptr) << model;
    QWidget* top = shown.held->window();
    int knobs = 0;
    for (auto* widget : top->findChildren<QWidget*>()) {
      auto* knob = dynamic_cast<ZVDragControl*>(widget);
      if (!knob || !knob->isVisible()) continue;
      ++knobs;
      const QPoint point = knob->mapTo(top,
                                       QPoint(knob->width() / 2, static_cast<int>((knob->height() + knob->preferredLabelHeight()) / 2)));
      QWidget* hit = top->childAt(point);
      EXPECT_TRUE(hit == knob || knob->isAncestorOf(hit)) << model << " \"" << knob->label().value_or("") << "\": the pointer reaches "
                                                          << (hit ? hit->metaObject()->className() : "nothing");
    }
    EXPECT_GE(knobs, 26) << model;
    if (model == "D-5") continue;

    ZVDragControl* time = knobOf(shown.held->controller(), {reverb, zv::sp::time});
    ASSERT_NE(time, nullptr) << model;
    const int first = time->value();
    ASSERT_LT(first, time->maximumValue()) << model;
    dragKnob(*time, true, 1);
    shown.run.play(1000ms);
    EXPECT_EQ(time->value(), first + 1) << model;
    EXPECT_EQ(shown.run.editor().parameter({global}, {reverb, zv::sp::time}), first + 1) << model;
    EXPECT_EQ(shown.instrument.heard, (std::vector<std::pair<std::uint32_t, int>>{{address7({0x10, 0x00, 0x02}), first + 1}})) << model;
    EXPECT_EQ(shown.instrument.ignored, 0) << model;
  }
}

/// The operator tiles of an FS1R voice window's algorithm graph, by operator: the small pages
/// that show an operator's two envelopes, and those displays.
struct OperatorTile {
  PatchEditorController* page = nullptr;
  std::vector<ZVEnvelopeDisplay*> envelopes;
};

std::map<int, OperatorTile> operatorTiles(EditorWindowController& window) {
  std::map<int, OperatorTile> tiles;
  std::vector<PatchEditorController*> pages;
  if (ViewController* contained = window.containedController()) pagesOf(*contained, pages);
  for (auto* page : pages) {
    if (!page->childControllers().empty() || !page->view()->isVisible()) continue;
    std::vector<ZVEnvelopeDisplay*> envelopes;
    for (auto* widget : page->view()->findChildren<QWidget*>()) {
      if (auto* env = dynamic_cast<ZVEnvelopeDisplay*>(widget); env && env->isVisible()) envelopes.push_back(env);
    }
    // An operator's page holds envelopes of a size to edit; a tile's are small.
    if (envelopes.size() == 2 && page->view()->height() < 120) tiles[page->index()] = {page, envelopes};
  }
  return tiles;
}

/// Whether the window shows the page of operator `number` (its "Op n - Voiced" button).
bool showsOperatorPage(QWidget* top, int number) {
  const QString wanted = QStringLiteral("Op %1 - Voiced").arg(number);
  for (auto* button : top->findChildren<QAbstractButton*>()) {
    if (button->isVisible() && button->text() == wanted) return true;
  }
  return false;
}

// The algorithm graph of the FS1R's voice window: a press anywhere on an operator's tile, its
// envelope displays too, opens that operator's page, and a right press there its menu; a right
// drag on a knob of the page changes nothing, where a left drag moves it.
TEST(FS1RVoiceWindow, ATilesEnvelopesOpenItsOperatorAndItsMenuAndOnlyTheLeftButtonDragsAKnob) {
  ShownWindow shown(Omberly::FS1R::Module::truss(), {part, i(0)}, {}, 3);
  ASSERT_NE(shown.held, nullptr);
  QWidget* top = shown.held->window();
  auto tiles = operatorTiles(shown.held->controller());
  ASSERT_EQ(tiles.size(), 8u);
  for (const int op : {4, 2}) {
    const OperatorTile& tile = tiles[op];
    ASSERT_FALSE(showsOperatorPage(top, op + 1)) << op;
    for (std::size_t half = 0; half < tile.envelopes.size(); ++half) {
      ZVEnvelopeDisplay* env = tile.envelopes[half];
      QTest::mouseClick(env, Qt::LeftButton, Qt::NoModifier, env->rect().center());
      QApplication::processEvents();
      EXPECT_TRUE(showsOperatorPage(top, op + 1)) << "operator " << op + 1 << ", envelope " << half;
      QTest::mousePress(env, Qt::RightButton, Qt::NoModifier, env->rect().center());
      QTest::mouseRelease(env, Qt::RightButton, Qt::NoModifier, env->rect().center());
      BasicSysexEditorMenu* menu = tile.page->lastMenu();
      ASSERT_TRUE(menu && menu->isVisible()) << "operator " << op + 1 << ", envelope " << half;
      std::vector<std::string> items;
      for (QAction* item : menu->actions()) items.push_back(item->text().toStdString());
      EXPECT_EQ(items, (std::vector<std::string>{"Copy", "Paste", "Init", "Randomize"}));
      menu->close();
      QApplication::processEvents();
    }
  }

  ZVDragControl* knob = nullptr;
  for (auto* widget : top->findChildren<QWidget*>()) {
    auto* k = dynamic_cast<ZVDragControl*>(widget);
    if (k && k->isVisible() && k->value() - k->minimumValue() > 5 && k->maximumValue() - k->value() > 5) {
      knob = k;
      break;
    }
  }
  ASSERT_NE(knob, nullptr);
  const int before = knob->value();
  dragKnob(*knob, true, 4, Qt::RightButton);
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  shown.run.play(300ms);
  EXPECT_EQ(knob->value(), before) << "a right drag moved \"" << knob->label().value_or("") << "\"";
  dragKnob(*knob, true, 2);
  shown.run.play(300ms);
  EXPECT_EQ(knob->value(), before + 2) << "a left drag does not move \"" << knob->label().value_or("") << "\"";
}

class ControlPastItsEnd : public ::testing::TestWithParam<Case> {};

TEST_P(ControlPastItsEnd, TheInstrumentHearsEachValueOnceAndNothingPastTheEnd) {
  const Case& c = GetParam();
  ShownWindow shown(c.truss(), c.window, c.model, c.addressWidth);
  ASSERT_NE(shown.held, nullptr);
  auto& run = shown.run;
  auto& instrument = shown.instrument;
  auto* held = shown.held;
  ZVDragControl* knob = knobOf(held->controller(), c.param);
  ASSERT_NE(knob, nullptr);
  const int end = c.up ? knob->maximumValue() : knob->minimumValue();
  const int near = c.up ? end - 2 : end + 2;

  // Two steps from the end, as the instrument was told.
  run.module->changePatch(c.window, PatchChange::paramsChange(SynthPathInts{{c.param, near}}), true);
  run.play(500ms);
  ASSERT_EQ(knob->value(), near);
  instrument.heard.clear();

  // Six steps' drag: two to the end, four past it.
  dragKnob(*knob, c.up, 6);
  run.play(1000ms);
  const int passed = c.up ? end - 1 : end + 1;
  EXPECT_EQ(instrument.heard, (std::vector<std::pair<std::uint32_t, int>>{{c.address, passed}, {c.address, end}}));
  EXPECT_EQ(knob->value(), end);
  EXPECT_EQ(run.editor().parameter(c.window, c.param), end);

  // At the end, dragged on: nothing leaves.
  instrument.heard.clear();
  const std::size_t from = run.mark();
  dragKnob(*knob, c.up, 3);
  run.play(1000ms);
  EXPECT_TRUE(run.sent(from).empty()) << run.sent(from).size() << " messages left";
  EXPECT_EQ(knob->value(), end);
  EXPECT_EQ(instrument.ignored, 0);
}

INSTANTIATE_TEST_SUITE_P(Models, ControlPastItsEnd,
                         ::testing::Values(Case{"D10SystemLevelUp",
                                                [] { return Velkor::D10::moduleTruss(); },
                                                {global},
                                                {reverb, level},
                                                true,
                                                {0x16},
                                                3,
                                                address7({0x10, 0x00, 0x03})},
                                           Case{"JDXiGlobalLevelUp",
                                                [] { return Velkor::JDXi::moduleTruss(); },
                                                {global},
                                                {common, level},
                                                true,
                                                {0x00, 0x00, 0x00, 0x0E},
                                                4,
                                                address7({0x02, 0x00, 0x00, 0x05})},
                                           Case{"JDXiDigital1DelayDown",
                                                [] { return Velkor::JDXi::moduleTruss(); },
                                                {perf},
                                                {digital, i(0), delay},
                                                false,
                                                {0x00, 0x00, 0x00, 0x0E},
                                                4,
                                                address7({0x18, 0x00, 0x20, 0x2B})}),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

/// The voice of an FS1R's first part as the instrument keeps it: it takes the voice's dumps and
/// its parameter changes on its own device number, each byte where the address says, and
/// ignores everything else.
struct FS1RVoiceListener {
  int device = 0;
  Bytes body = Omberly::FS1R::voiceTruss()->core.initBodyData;
  int ignored = 0;

  void hear(const Bytes& m) {
    if (m.size() < 10 || m[1] != 0x43 || m[3] != 0x5E || (m[2] & 0x0F) != device) {
      ++ignored;
      return;
    }
    if ((m[2] >> 4) == 1 && m.size() == 10 && m[4] == 0x40 && m[5] == 0x00 && m[7] == 0x00 && m[6] < body.size()) {
      body[m[6]] = m[8];
    } else if ((m[2] >> 4) == 1 && m.size() == 10 && m[4] == 0x60 && m[5] < 8 && m[7] == 0x00 && opByte(m[5], m[6])) {
      body[*opByte(m[5], m[6])] = m[8];
    } else if ((m[2] >> 4) == 0 && m.size() == body.size() + 11 && m[6] == 0x40 && m[7] == 0x00 && m[8] == 0x00) {
      body.assign(m.begin() + 9, m.end() - 2);
    } else {
      ++ignored;
    }
  }
  /// Where operator `op`'s parameter number `p` lives in the voice.
  static std::optional<std::size_t> opByte(int op, int p) {
    const SynthPath prefix{sp::op, i(op)};
    for (const auto& parm : Omberly::FS1R::voiceParms()) {
      if (parm.path.starts(prefix) && parm.p == p && parm.b) return static_cast<std::size_t>(*parm.b);
    }
    return std::nullopt;
  }
  std::optional<int> value(const SynthPath& path) const { return Omberly::FS1R::voiceTruss()->getValue(body, path); }
};

/// The menu the window shows for a right press on the widget, and its item of that title.
QAction* menuItem(PatchEditorController& page, QWidget& pressed, const std::string& title) {
  QTest::mousePress(&pressed, Qt::RightButton, Qt::NoModifier, pressed.rect().center());
  QTest::mouseRelease(&pressed, Qt::RightButton, Qt::NoModifier, pressed.rect().center());
  BasicSysexEditorMenu* menu = page.lastMenu();
  if (!menu || !menu->isVisible()) return nullptr;
  for (QAction* item : menu->actions()) {
    if (item->text().toStdString() == title) return item;
  }
  return nullptr;
}

void choose(QAction& item) {
  auto* menu = qobject_cast<QMenu*>(item.parent());
  ASSERT_NE(menu, nullptr);
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(&item).center());
  QApplication::processEvents();
}

// Operator 5 copied from its tile's menu and pasted from operator 3's: operator 3 takes every
// value of operator 5, and so does the instrument, at operator 3's addresses.
TEST(FS1RVoiceWindow, AnOperatorCopiedAndPastedThroughTheMenuReachesTheInstrumentAsTheOther) {
  ShownWindow shown(Omberly::FS1R::Module::truss(), {part, i(0)}, {}, 3);
  ASSERT_NE(shown.held, nullptr);
  FS1RVoiceListener fs1r;
  fs1r.device = shown.run.editor().parameter({global}, {deviceId}).value_or(0);
  shown.run.instrument = [&fs1r](const Bytes& message) {
    fs1r.hear(message);
    return std::vector<Bytes>{};
  };
  const SynthPath voice{part, i(0)};
  std::vector<SynthPath> opPaths;
  for (const auto& parm : Omberly::FS1R::voiceParms()) {
    if (parm.path.starts({op, i(0)})) opPaths.push_back(parm.path.subpath(2));
  }
  SynthPathInts fifth;
  {
    std::uint32_t next = 0;
    ScopedRandomSource draws([&next](std::uint32_t upper) { return (next += 37) % upper; });
    for (const auto& parm : Omberly::FS1R::voiceParms()) {
      if (parm.path.starts({op, i(4)})) fifth.set(parm.path, parm.span.randomize());
    }
  }
  shown.run.module->changePatch(voice, PatchChange::paramsChange(fifth), true);
  shown.run.play(1000ms);
  int differing = 0;
  for (const auto& p : opPaths) {
    ASSERT_EQ(fs1r.value(SynthPath{op, i(4)} + p), shown.run.editor().parameter(voice, SynthPath{op, i(4)} + p)) << p.layoutKey();
    if (shown.run.editor().parameter(voice, SynthPath{op, i(2)} + p) != shown.run.editor().parameter(voice, SynthPath{op, i(4)} + p))
      ++differing;
  }
  ASSERT_GT(differing, 10) << "operators 3 and 5 too alike to show a paste";

  auto tiles = operatorTiles(shown.held->controller());
  ASSERT_EQ(tiles.size(), 8u);
  QAction* copy = menuItem(*tiles[4].page, *tiles[4].envelopes[0], "Copy");
  ASSERT_NE(copy, nullptr);
  choose(*copy);
  QAction* paste = menuItem(*tiles[2].page, *tiles[2].envelopes[0], "Paste");
  ASSERT_NE(paste, nullptr);
  EXPECT_TRUE(paste->isEnabled());
  choose(*paste);
  shown.run.play(1000ms);

  for (const auto& p : opPaths) {
    const auto copied = shown.run.editor().parameter(voice, SynthPath{op, i(4)} + p);
    EXPECT_EQ(shown.run.editor().parameter(voice, SynthPath{op, i(2)} + p), copied) << p.layoutKey();
    EXPECT_EQ(fs1r.value(SynthPath{op, i(2)} + p), copied) << "the instrument's " << p.layoutKey();
  }
  EXPECT_EQ(fs1r.ignored, 0);
}

}  // namespace KnobDragsTests
