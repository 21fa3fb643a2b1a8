// Every control of every offered model's pages, moved as a user moves it (the pointer on it, a
// drag or a click, a dropdown's menu), over a running module on a fake instrument: the pointer
// reaches the control it is over, one step changes that control's own value and nothing else,
// what leaves is that value's message, and a control at its end moved further, or an option
// chosen again, changes nothing and sends nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/Zevudedov.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/Windows/SectionControllers.h"
#include "ZVCore/UI/ZVCheckbox.h"
#include "ZVCore/UI/ZVDragControl.h"
#include "ZVCore/UI/ZVGridSelectControl.h"
#include "ZVCore/UI/ZVLabeledControl.h"
#include "ZVCore/UI/ZVSelect.h"
#include "ZVCore/UI/ZVSwitch.h"
#include "Zorvane/ModuleProviders.h"

// Names of this file stay its own where test files are compiled together.
namespace ControlConformanceTests {

using namespace zv;
using namespace std::chrono_literals;

namespace {

/// A model running as a module, its MIDI out on an instrument that never answers.
struct RunningModel : OmberlyFixtures::ModuleRun {
  explicit RunningModel(std::shared_ptr<const BasicModuleTruss> truss)
      : OmberlyFixtures::ModuleRun(std::move(truss), "3C8E1F5A-7B2D-4E9C-A6F1-0D4B8E2C7A53", 67) {
    // Past the editor's setup commands (a TG77 turns its bulk protection off): what they send
    // is no control's doing, and would otherwise land beside whichever control is judged then.
    clock.advanceBy(zv::SynthEditor::setupCommandsDelay);
    settle();
  }

  /// Lets virtual time pass until what a gesture sent has gone out: 150 ms after the last
  /// packet, or 250 ms when nothing goes out (past every throttle of the editors' outputs; what
  /// an edit sends leaves at once). Short waits keep the editor's debounced saves of its whole
  /// state (500 ms) from running after every control.
  /// A path whose output waits longer between sends (`throttle`, in ms) is waited for as long.
  void settle(bool quietExpected = false, int throttle = 0) {
    std::size_t count = fake.sentPacketCount();
    const std::size_t first = count;
    int quiet = 0;
    for (int step = 0; step < 100000; ++step) {
      clock.advanceBy(25ms);
      const std::size_t now = fake.sentPacketCount();
      quiet = now == count ? quiet + 25 : 0;
      count = now;
      if (quiet >= std::max(count == first ? (quietExpected ? 150 : 250) : 150, throttle + 50)) return;
    }
  }
};

struct PageRow {
  std::string title;
  IndexPath at;
  SynthPath path;
};

/// The patch pages of a module's sidebar; of the items that show one kind of data (the parts of
/// a multi-part instrument, its tones), the first: they are the same page at another path.
std::vector<PageRow> patchPages(const SynthModule& module) {
  std::vector<PageRow> out;
  std::set<const SysexTruss*> seen;
  const auto& truss = module.truss();
  const auto& editor = *truss.editorTruss();
  for (int s = 0; s < truss.numberOfSections(); ++s) {
    for (int r = 0; r < truss.numberOfRows(s); ++r) {
      const IndexPath at{s, r};
      const auto path = truss.synthPath(at);
      if (!path || !truss.viewController(module, at).page()) continue;
      const auto held = editor.core().trussMap().find(*path);
      if (held == editor.core().trussMap().end() || !std::dynamic_pointer_cast<const PatchTruss>(held->second)) continue;
      if (!seen.insert(held->second.get()).second) continue;
      out.push_back({truss.title(at), at, *path});
    }
  }
  return out;
}

/// Whether the user can reach a view of a shown page: it and everything it sits in are shown,
/// not dimmed away, and take input.
bool reachable(QWidget* view) {
  if (!view->isVisible() || !view->isEnabled()) return false;
  for (QWidget* w = view; w; w = w->parentWidget()) {
    if (alpha(w) == 0) return false;
  }
  return true;
}

/// A control of a page, with the path it stands for: its parameter, or where the page keeps it.
struct Probe {
  QPointer<ZVLabeledControl> control;
  QPointer<PatchEditorController> page;
  SynthPath key;
};

void probesOf(ViewController& controller, std::vector<Probe>& out, std::set<const QObject*>& seen) {
  if (auto* page = dynamic_cast<PatchEditorController*>(&controller); page && page->isViewLoaded()) {
    // Every control the page answers, also one registered under a path that a later item took.
    // (Our controls have no meta-object of their own: the widgets are told apart by their type.)
    for (auto* widget : page->view()->findChildren<QWidget*>()) {
      auto* control = dynamic_cast<ZVLabeledControl*>(widget);
      if (!control || !page->hasControlChangeBlock(*control) || !seen.insert(control).second) continue;
      SynthPath key;
      if (const auto bound = page->boundPath(*control)) {
        key = page->flow().value().first.ctrl().prefixTransform(*bound);
      } else {
        for (const auto& [path, view] : page->items()) {
          if (view.data() == control) key = page->flow().value().first.ctrl().prefixTransform(path);
        }
      }
      out.push_back({control, page, key});
    }
  }
  // Of child pages told apart only by their index (the tones of a patch, the parts of a
  // performance), the first: the rest are the same page at another path.
  std::set<std::string> kinds;
  for (ViewController* child : controller.childControllers()) {
    if (!child) continue;
    if (auto* page = dynamic_cast<PatchEditorController*>(child); page && !page->items().empty()) {
      std::string kind;
      for (const auto& [key, view] : page->items()) kind += key.stringPath() + ";";
      if (!kinds.insert(kind).second) continue;
    }
    probesOf(*child, out, seen);
  }
}

/// Every paged editor of the page turned to each of its pages a user can turn to, nested ones
/// too; `visit` runs on every combination reached. Pages told apart only by an index are visited once.
void walkPages(PatchEditorController& root, const std::function<void()>& visit, std::set<const void*>& seen) {
  visit();
  for (;;) {
    PagedEditorController* next = nullptr;
    std::vector<QWidget*> views{root.view()};
    for (QWidget* w : root.view()->findChildren<QWidget*>()) views.push_back(w);
    for (QWidget* w : views) {
      auto* paged = dynamic_cast<PagedEditorController*>(ViewController::controllerOf(w));
      if (paged && paged->view() == w && (w == root.view() || w->isVisibleTo(root.view())) && !seen.count(paged)) {
        next = paged;
        break;
      }
    }
    if (!next) return;
    seen.insert(next);
    std::set<std::string> kinds;
    for (std::size_t k = 0; k < next->indexMap().size(); ++k) {
      // A page whose key differs from one seen only by its index is that page at another path:
      // it is not even turned to.
      std::string kind;
      for (const auto& item : next->indexMap()[k]) kind += item.isIndex() ? std::string("#/") : SynthPath{item}.stringPath();
      if (!kinds.insert(kind).second) continue;
      // A tab its switch offers disabled is one the user cannot turn to.
      if (const auto* tabs = dynamic_cast<const ZVSegmentedControl*>(next->switchCtrl());
          tabs && static_cast<int>(k) < tabs->segmentCount() && !tabs->isSegmentEnabled(static_cast<int>(k))) {
        continue;
      }
      next->setIndex(static_cast<int>(k));
      QApplication::processEvents();
      if (!seen.insert(next->pageController().viewController()).second) continue;
      walkPages(root, visit, seen);
    }
  }
}

/// Where the user points at a control: the middle of the area below its label, in the
/// coordinates of its window.
QPoint pointOf(const ZVLabeledControl& control) {
  const double label = control.preferredLabelHeight();
  const QPoint local(control.width() / 2, static_cast<int>(label + (control.height() - label) / 2));
  return control.mapTo(control.window(), local);
}

/// Scrolls a page too large for its window to the control, as the user does to reach it.
void scrollTo(QWidget& control) {
  for (QWidget* w = control.parentWidget(); w; w = w->parentWidget()) {
    if (auto* area = dynamic_cast<QScrollArea*>(w)) area->ensureWidgetVisible(&control, 8, 8);
  }
}

/// What takes the pointer at a control's point, where it is not the control: a view lying over it.
QWidget* coveringView(ZVLabeledControl& control) {
  scrollTo(control);
  QWidget* window = control.window();
  const QPoint at = pointOf(control);
  if (!window->rect().contains(at)) return nullptr;
  QWidget* hit = window->childAt(at);
  if (hit == &control || (hit && control.isAncestorOf(hit))) return nullptr;
  return hit ? hit : window;
}

/// The user's gestures on a control, through its window as the pointer and the keys reach it:
/// one step (up, or down where it cannot go up) and, where the control has an end, moving it
/// there by its own steps and then once more past it.
struct Gestures {
  std::function<void()> step;
  /// Once more past the end it stands at (a dropdown or a grid: choosing what it shows).
  std::function<void(bool top)> pastEnd;
};

/// Puts the control's point in the middle of its screen, so that a drag from it never reaches
/// the screen's edge, where the control would move the pointer back.
void centreOnScreen(QWidget& control, QPoint at) {
  QWidget* window = control.window();
  const QRect screen = window->screen() ? window->screen()->geometry() : QRect(0, 0, 800, 600);
  window->move(screen.center() - at);
}

/// A drag of one and a half steps up or down, from the control's point.
void drag(ZVDragControl& control, bool up) {
  QWindow* window = control.window()->windowHandle();
  const QPoint from = pointOf(control);
  centreOnScreen(control, from);
  const int distance = static_cast<int>(std::ceil(1.5 * control.pixelsPerUnit()));
  const QPoint to = from + QPoint(0, up ? -distance : distance);
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(window, to);
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);
}

void clickAt(QWidget& control, QPointF local) {
  QTest::mouseClick(control.window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, control.mapTo(control.window(), local.toPoint()));
}

std::optional<Gestures> gesturesOf(ZVLabeledControl* control) {
  if (auto* dragged = dynamic_cast<ZVDragControl*>(control)) {
    QPointer<ZVDragControl> d(dragged);
    return Gestures{[d] {
                      if (d) drag(*d, !d->isAtRail(1));
                    },
                    [d](bool top) {
                      if (d) drag(*d, top);
                    }};
  }
  if (dynamic_cast<ZVCheckbox*>(control) || dynamic_cast<ZVSwitch*>(control)) {
    QPointer<ZVLabeledControl> c(control);
    return Gestures{[c] {
                      if (c) clickAt(*c, c->mapFrom(c->window(), pointOf(*c)));
                    },
                    nullptr};
  }
  if (auto* dropdown = dynamic_cast<ZVBaseDropdown*>(control)) {
    // A dropdown has no end; choosing the option it shows is the move that changes nothing.
    QPointer<ZVBaseDropdown> m(dropdown);
    const auto choose = [m](int offset) {
      if (!m) return;
      const auto& values = m->sortedValues();
      const auto at = std::find(values.begin(), values.end(), m->value());
      const auto actions = m->optionsMenu()->actions();
      if (at == values.end()) return;
      const auto position = (static_cast<std::size_t>(at - values.begin()) + static_cast<std::size_t>(offset)) % values.size();
      // The item of the menu, or where a long list is cut into submenus, what its item does.
      if (actions.size() == static_cast<qsizetype>(values.size())) {
        actions[static_cast<qsizetype>(position)]->trigger();
      } else {
        m->menuItemSelected(static_cast<int>(position));
      }
    };
    return Gestures{[choose] { choose(1); }, [choose](bool) { choose(0); }};
  }
  if (auto* grid = dynamic_cast<ZVGridSelectControl*>(control)) {
    // A click on a cell: the next one, or the one it shows.
    QPointer<ZVGridSelectControl> g(grid);
    const auto choose = [g](int offset) {
      if (!g) return;
      std::vector<int> values;
      for (const auto& [value, text] : g->options()) values.push_back(value);
      const auto at = std::find(values.begin(), values.end(), g->value());
      if (at == values.end()) return;
      const int columns = std::max(g->columnCount(), 1);
      const int rows = std::max(g->rowCount(), 1);
      const int cell = static_cast<int>((static_cast<std::size_t>(at - values.begin()) + static_cast<std::size_t>(offset)) % values.size());
      const QRectF frame = g->gridFrame();
      clickAt(*g, QPointF(frame.left() + (cell % columns + 0.5) * frame.width() / columns,
                          frame.top() + (cell / columns + 0.5) * frame.height() / rows));
    };
    return Gestures{[choose] { choose(1); }, [choose](bool) { choose(0); }};
  }
  return std::nullopt;
}

using Changes = std::map<SynthPath, std::pair<std::optional<int>, std::optional<int>>>;

/// The page's patch as it stands.
struct Held {
  std::shared_ptr<AnySysexPatch> patch;
  explicit Held(RunningModel& run, const SynthPath& path) : patch(run.editor().patch(path)) {}
};

/// The values that differ between two states of a patch; read only where the bodies differ,
/// since a patch of a few thousand values takes a while to read whole.
Changes changed(const Held& before, const Held& after) {
  Changes out;
  if (!before.patch || !after.patch) return out;
  const auto a = before.patch->anyBodyData();
  const auto b = after.patch->anyBodyData();
  if (a == b) return out;
  const SynthPathInts was = before.patch->allValues();
  const SynthPathInts is = after.patch->allValues();
  auto x = was.begin();
  auto y = is.begin();
  // Both in the truss's path order.
  while (x != was.end() || y != is.end()) {
    if (y == is.end() || (x != was.end() && (*x).first < (*y).first)) {
      out[(*x).first] = {(*x).second, std::nullopt};
      ++x;
    } else if (x == was.end() || (*y).first < (*x).first) {
      out[(*y).first] = {std::nullopt, (*y).second};
      ++y;
    } else {
      if ((*x).second != (*y).second) out[(*x).first] = {(*x).second, (*y).second};
      ++x;
      ++y;
    }
  }
  return out;
}

std::string hexBytes(const Bytes& bytes, std::size_t most = 16) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t k = 0; k < bytes.size() && k < most; ++k) {
    if (k) out += ' ';
    out += digits[bytes[k] >> 4];
    out += digits[bytes[k] & 15];
  }
  if (bytes.size() > most) out += " … (" + std::to_string(bytes.size()) + " bytes)";
  return out;
}

std::string messagesText(const std::vector<Bytes>& messages) {
  if (messages.empty()) return "nothing";
  std::string out;
  for (std::size_t k = 0; k < messages.size() && k < 3; ++k) out += (k ? ", " : "") + hexBytes(messages[k]);
  if (messages.size() > 3) out += " and " + std::to_string(messages.size() - 3) + " more";
  return out;
}

std::string changesText(const Changes& changes) {
  std::string out;
  int shown = 0;
  for (const auto& [path, values] : changes) {
    if (shown++ == 4) return out + " …";
    const auto number = [](std::optional<int> v) { return v ? std::to_string(*v) : std::string("none"); };
    out += (out.empty() ? "" : ", ") + path.stringPath() + " " + number(values.first) + "→" + number(values.second);
  }
  return out.empty() ? "nothing" : out;
}

/// The editor as the instrument knows it while a change of the page's patch goes out: that
/// patch's values as they stood before the change, everything else as it is now. A message that
/// moves where the instrument listens still reaches it where it listened.
class EditorBefore final : public AnySynthEditor {
 public:
  EditorBefore(const SynthEditor& live, const SynthPath& path, const AnySysexPatch& before) : live_(live), path_(path), before_(before) {}
  std::optional<SynthPath> map(const SynthPath& fromPath) const override { return live_.map(fromPath); }
  std::shared_ptr<AnySysexPatch> patch(const SynthPath& forPath) const override { return live_.patch(forPath); }
  std::optional<int> parameter(const SynthPath& patchPath, const SynthPath& param) const override {
    if (live_.map(patchPath) == path_) return before_.value(param);
    return live_.parameter(patchPath, param);
  }
  int basicChannel() const override { return live_.basicChannel(*this); }
  std::optional<int> getExtra(const SynthPath& patchPath, const SynthPath& param) const override {
    return live_.getExtra(patchPath, param);
  }
  std::optional<SynthPathMap<int>> getExtra(const SynthPath& patchPath) const override { return live_.getExtra(patchPath); }
  std::shared_ptr<const SysexTruss> truss(const SynthPath& forPath) const override { return live_.truss(forPath); }

 private:
  const SynthEditor& live_;
  const SynthPath& path_;
  const AnySysexPatch& before_;
};

/// What the path's MIDI transform makes of a change, message by message.
std::optional<std::vector<Bytes>> expectedMessages(RunningModel& run, const MidiTransform& transform, const SynthPath& path,
                                                   const PatchChange& change, const AnySysexPatch& before) {
  const auto patch = run.editor().patch(path);
  const auto truss = patch ? patch->patchTruss() : nullptr;
  if (!truss) return std::nullopt;
  const auto command = midiCommand(transform, change, patch->anyBodyData(), *truss, EditorBefore(run.editor(), path, before));
  std::vector<Bytes> out;
  if (!command) return out;
  if (const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind)) {
    for (const auto& [message, pause] : multi->messages) out.push_back(message.bytes());
  } else if (const auto* one = std::get_if<RxMidi::Command::SendMsg>(&command->kind)) {
    out.push_back(one->message.bytes());
  }
  return out;
}

/// The bytes of messages one after the other: what the port carries, however it is cut.
Bytes flat(const std::vector<Bytes>& messages) {
  Bytes out;
  for (const auto& m : messages) out.insert(out.end(), m.begin(), m.end());
  return out;
}

/// Whether a control shows a value as it stands; a checkbox shows any value but 0 as on.
bool shownAs(const ZVLabeledControl& control, std::optional<int> value) {
  if (!value) return false;
  if (dynamic_cast<const ZVCheckbox*>(&control)) return (*value != 0) == (control.value() != 0);
  return *value == control.value();
}

/// One control's faults.
std::vector<std::string> controlFaults(RunningModel& run, const PageRow& row, const Probe& probe, const MidiTransform* transform,
                                       int& moved) {
  std::vector<std::string> out;
  const int throttle = transform ? transform->throttle() : 0;
  ZVLabeledControl* control = probe.control.data();
  const auto gestures = gesturesOf(control);
  if (!gestures) return out;
  if (QWidget* over = coveringView(*control)) {
    std::string what = over->metaObject()->className();
    if (auto* other = dynamic_cast<ZVLabeledControl*>(over)) what += " \"" + other->label().value_or("") + "\"";
    for (auto* page = probe.page.data(); page; page = nullptr) {
      for (const auto& [key, view] : page->items()) {
        if (view.data() == over) what += " " + key.stringPath();
      }
    }
    out.push_back("the pointer over it reaches " + what + " instead");
    return out;
  }
  // A control bound to a parameter is that parameter's; one with a change block of its own
  // edits the values it names in the change it makes.
  const auto boundPath = probe.page->boundPath(*control);
  const bool bound = boundPath.has_value();
  // The page's prefix as it is now: an earlier control may have turned the page to another part.
  const SynthPath own = bound ? probe.page->flow().value().first.ctrl().prefixTransform(*boundPath) : probe.key;

  // The value changes that reach the patch: the control's own first, then those the editor's
  // and the page's effects make of it.
  std::vector<SynthPathInts> arrived;
  auto manager = run.editor().patchChangesOutput(row.path);
  Disposable listening;
  if (manager) {
    listening = manager->subscribe([&arrived](const SynthEditor::PatchChangeOutput& out) {
      if (const auto* params = out.first.get<PatchChange::ParamsChange>()) arrived.push_back(params->values);
    });
  }
  arrived.clear();

  // Standing at an end, once more past it; a dropdown or a grid stands at the option it shows.
  // (A control brought to an end first would cost a page update more: the controls that stand
  // at one as the page is built are many.)
  // What a drag moves: the value, or the ring of a mode knob's mode.
  auto* dragged = dynamic_cast<ZVDragControl*>(control);
  const bool atTop = dragged && dragged->isAtRail(1) && !dragged->isAtRail(-1);
  const bool atBottom = dragged && dragged->isAtRail(-1) && !dragged->isAtRail(1);
  // A setting the editor holds no value of yet shows a stand-in: setting it is a change, and
  // the instrument is told.
  const auto held = run.editor().patch(row.path);
  // And one that shows a value other than the patch's is the page row's to judge.
  const bool modeRing = dragged && dragged->draggableValue() != dragged->value();
  const bool holdsOwn = !bound || (held && held->value(own) && (modeRing || held->value(own) == std::optional<int>(control->value())));
  const auto* options = dynamic_cast<OptionsControl*>(control);
  const bool showsAnOption = !options || options->options().count(control->value()) > 0;
  if (gestures->pastEnd && holdsOwn && showsAnOption && (!dragged || atTop || atBottom)) {
    const Held before(run, row.path);
    const int shown = control->value();
    const std::size_t from = run.mark();
    gestures->pastEnd(atTop);
    run.settle(true, throttle);
    if (!probe.control) return out;
    const auto delta = changed(before, Held(run, row.path));
    const auto sent = run.sent(from);
    if (!delta.empty() || !sent.empty() || control->value() != shown) {
      out.push_back(std::string(dragged ? (atTop ? "at its top, one more step up" : "at its bottom, one more step down")
                                        : "choosing the option it shows") +
                    " changed " + changesText(delta) + " and sent " + messagesText(sent));
    }
    arrived.clear();
  }

  // One step: up, or down from the top; a control of one value has none, and one that shows
  // another value than the patch's is the page row's to judge.
  if (dragged && dragged->isAtRail(1) && dragged->isAtRail(-1)) return out;
  if (options && (!showsAnOption || options->options().size() < 2)) return out;
  if (bound && !modeRing && held && held->value(own) && !shownAs(*control, held->value(own))) return out;
  const Held before(run, row.path);
  const std::size_t from = run.mark();
  gestures->step();
  run.settle(false, throttle);
  if (!probe.control) return out;
  ++moved;
  // The values are read whole only to tell what went wrong: a patch of a few thousand values
  // takes a while to read.
  const Held after(run, row.path);
  const bool differs = before.patch && after.patch && before.patch->anyBodyData() != after.patch->anyBodyData();
  const auto delta = [&] { return changesText(changed(before, after)); };
  const auto sent = run.sent(from);
  if (arrived.empty()) {
    if (differs || !sent.empty()) {
      out.push_back("one step asked nothing of the editor, and yet changed " + delta() + " and sent " + messagesText(sent));
    } else if (bound && !(after.patch && shownAs(*control, after.patch->value(own)))) {
      // (A control that comes to show what the patch held already moved to it, and nothing is
      // to be sent.)
      out.push_back("one step asked nothing of the editor; it shows " + std::to_string(control->value()));
    }
    return out;
  }
  const SynthPathInts& asked = arrived.front();
  // A bound control asks for its own value alone, and gets it: in the patch, or among the
  // editor's own values where the patch keeps none of it.
  if (bound) {
    if (asked.count() != 1 || !asked[own]) {
      const auto first = asked.first();
      out.push_back("one step asked for the values of " + std::to_string(asked.count()) + " paths (" +
                    (first ? first->first.stringPath() : std::string("none")) + "…), not " + own.stringPath() + " alone");
    } else if (const auto patch = run.editor().patch(row.path); patch && patch->patchTruss()->parm(own)) {
      if (before.patch && after.patch && before.patch->value(own) == after.patch->value(own)) {
        out.push_back("one step left " + own.stringPath() + " as it was and changed " + delta());
      }
    } else if (run.editor().getExtra(row.path, own) != asked[own]) {
      out.push_back("one step asked for " + own.stringPath() + " " + std::to_string(*asked[own]) + " and the editor keeps " +
                    std::to_string(run.editor().getExtra(row.path, own).value_or(-1)));
    }
  }
  // Nothing changes but what was asked for: the patch is what setting those values makes of it
  // (where two paths read the same bytes, as a block read in two ways, both read anew).
  if (differs) {
    Held expected(run, row.path);
    expected.patch = clone(*before.patch);
    for (const auto& change : arrived) {
      for (const auto& [path, value] : change) expected.patch->setValue(path, value);
    }
    if (const auto stray = changed(expected, after); !stray.empty()) {
      out.push_back("one step changed " + delta() + ", where " + (bound ? own.stringPath() : std::string("its values")) +
                    " was asked for: " + changesText(stray) + " unasked");
    }
  }
  // What leaves is what the path's transform makes of the change (several changes go out
  // combined, as the editor sends them).
  if (transform && arrived.size() == 1 && differs) {
    const auto expected = expectedMessages(run, *transform, row.path, PatchChange::paramsChange(asked), *before.patch);
    const Bytes wanted = expected ? flat(*expected) : Bytes{};
    const Bytes got = flat(sent);
    if (expected && (wanted.empty() ? !got.empty() : std::search(got.begin(), got.end(), wanted.begin(), wanted.end()) == got.end())) {
      out.push_back("one step sent " + messagesText(sent) + ", not " + messagesText(*expected) + " as " +
                    (bound ? own.stringPath() : std::string("its values")) + " is sent");
    }
  }
  return out;
}

/// What a page's judgement rests on, as it opens and before any control is moved: the truss of
/// its patch and the pages its description is made of, every control as built (its kind, path,
/// label, where it is drawn, what it shows, offers and reaches), and the message the path's output
/// makes of each value shown. Models that share a page (a family's voice page, its arpeggio and
/// tuning pages) open it alike, and it is judged once, on the first of them.
std::string pageSignature(RunningModel& run, const PageRow& row, PatchEditorController& root, const MidiTransform* transform) {
  std::ostringstream out;
  const auto& module = *run.module;
  out << row.title << '|' << row.path.stringPath() << '\n';
  // The patch as its truss lays it out (the models of a family keep trusses of their own, alike
  // but for their stock data) and as it opens.
  const auto patch = run.editor().patch(row.path);
  if (const auto truss = patch ? patch->patchTruss() : nullptr) {
    for (const auto& key : truss->allParmKeys()) {
      const Parm* parm = truss->parm(key);
      if (!parm) continue;
      const auto range = parm->span.range();
      out << key.stringPath() << ' ' << parm->b.value_or(-1) << ' ' << parm->p.value_or(-1) << ' ' << (parm->bits ? parm->bits->lo : -1)
          << '-' << (parm->bits ? parm->bits->hi : -1) << ' ' << parm->extra.size() << ' ' << parm->packIso.has_value() << ' ' << range.lo
          << '-' << range.hi << ' ' << patch->value(key).value_or(-1) << '\n';
    }
  } else {
    out << "no patch\n";
  }
  // The pages a description is made of are held once by the library; a description built anew
  // for each model holds pages of its own, and is judged on each.
  const auto item = module.truss().viewController(module, row.at);
  if (const PatchController* page = item.page()) {
    const auto builders = [&out](const PatchController::Builders& list) {
      for (const auto& builder : list) {
        if (const auto* child = builder.get<PatchControllerBuilder::Child>()) out << 'c' << child->child.get();
        if (const auto* children = builder.get<PatchControllerBuilder::Children>()) out << 'n' << children->child.get() << children->count;
      }
    };
    out << 'k' << page->kind.index();
    if (const auto* patch = std::get_if<PatchController::Patch>(&page->kind)) {
      builders(patch->builders);
      out << 'e' << patch->effects.size();
    } else if (const auto* paged = std::get_if<PatchController::Paged>(&page->kind)) {
      builders(paged->builders);
      out << 'e' << paged->effects.size() << 'p';
      for (std::size_t k = 0; k < paged->pages.count(); ++k) out << paged->pages.page(static_cast<int>(k)).get() << ',';
    }
  }
  out << '\n';
  std::vector<Probe> probes;
  std::set<const QObject*> listed;
  probesOf(root, probes, listed);
  for (const auto& probe : probes) {
    ZVLabeledControl* control = probe.control.data();
    if (!control) continue;
    const QPoint at = control->mapTo(control->window(), QPoint(0, 0));
    out << typeid(*control).name() << ' ' << probe.key.stringPath() << " \"" << control->label().value_or("") << "\" " << at.x() << ','
        << at.y() << ' ' << control->width() << 'x' << control->height() << ' ' << reachable(control) << " =" << control->value();
    const auto bound = probe.page ? probe.page->boundPath(*control) : std::nullopt;
    out << (bound ? " b" : " u");
    if (const auto* options = dynamic_cast<const OptionsControl*>(control)) {
      for (const auto& [value, text] : options->options()) out << ' ' << value << ':' << text;
    }
    if (const auto* range = dynamic_cast<const RangeControl*>(control))
      out << " [" << range->minimumValue() << ',' << range->maximumValue() << ']';
    if (const auto* dragged = dynamic_cast<const ZVDragControl*>(control)) {
      out << " d" << dragged->pixelsPerUnit() << dragged->isAtRail(1) << dragged->isAtRail(-1) << dragged->draggableValue();
    }
    if (bound && transform && patch && patch->patchTruss()->parm(probe.key)) {
      SynthPathInts change;
      change.set(probe.key, control->value());
      if (const auto sent = expectedMessages(run, *transform, row.path, PatchChange::paramsChange(change), *patch)) {
        for (const auto& message : *sent) out << ' ' << hexBytes(message, message.size());
      }
    }
    out << '\n';
  }
  return out.str();
}

struct Offered {
  std::string name;
  std::shared_ptr<const BasicModuleTruss> truss;
};

std::vector<Offered> offeredModels(const std::string& library) {
  std::vector<Offered> out;
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (entry.accessor && entry.library == library) out.push_back({std::string(entry.model), entry.accessor()});
  }
  return out;
}

std::vector<std::string> offeringLibraries() {
  std::vector<std::string> out;
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (entry.accessor && std::find(out.begin(), out.end(), entry.library) == out.end()) out.emplace_back(entry.library);
  }
  return out;
}

/// A control that breaks the row today, by model, page title and the path it is registered under.
struct KnownFault {
  std::string_view model;
  std::string_view title;
  std::string_view path;
  std::string_view why;
};

const std::vector<KnownFault>& knownFaults() {
  static const std::vector<KnownFault> list{
#include "Zorvane/ControlConformanceKnownFaults.inc"
  };
  return list;
}

std::string joined(const std::vector<std::string>& lines, std::size_t most) {
  std::ostringstream out;
  for (std::size_t k = 0; k < lines.size() && k < most; ++k) out << "\n    " << lines[k];
  if (lines.size() > most) out << "\n    ... " << lines.size() - most << " more";
  return out.str();
}

}  // namespace

// One row per instrument library, so that each runs on its own and names its own controls.
class ControlConformance : public ::testing::TestWithParam<std::string> {};

TEST_P(ControlConformance, EveryControlEditsItsOwnValueSendsItsMessageAndNothingPastItsEnd) {
  const std::clock_t cpuStarted = std::clock();
  const auto models = offeredModels(GetParam());
  ASSERT_FALSE(models.empty()) << GetParam() << " offers no model";
  // By model, page title and path.
  std::map<std::tuple<std::string, std::string, std::string>, std::vector<std::string>> failures;
  int pages = 0, moved = 0, twins = 0;
  // A page by what its judgement rests on, with the model it was judged on; and the pages of
  // later models that open alike, each with the model whose judgement it shares.
  std::map<std::string, std::string> judgedOn;
  std::vector<std::tuple<std::string, std::string, std::string>> sharing;
  for (const auto& model : models) {
    const std::clock_t modelStarted = std::clock();
    const int movedBefore = moved;
    RunningModel run(model.truss);
    const auto& editorTruss = dynamic_cast<const BasicEditorTruss&>(*model.truss->editorTruss());
    for (const auto& row : patchPages(*run.module)) {
      const auto outs = editorTruss.midiOuts();
      const auto found = std::find_if(outs.begin(), outs.end(), [&](const auto& entry) { return entry.first == row.path; });
      const MidiTransform* transform = found == outs.end() ? nullptr : &found->second;
      QPointer<ViewController> controller = sectionViewController(run.module, row.path, row.at, {.engine = *run.engine, .main = run.main});
      auto* root = dynamic_cast<PatchEditorController*>(controller.data());
      if (!root && controller) {
        const auto inside = controller->firstTypedChildren<PatchEditorController>();
        if (!inside.empty()) root = inside.front();
      }
      if (!root) {
        failures[{model.name, row.title, ""}].push_back(model.name + " \"" + row.title + "\": no page");
        delete controller.data();
        continue;
      }
      ++pages;
      QWidget* view = controller->view();
      // Laid out as shown, never painted.
      view->setUpdatesEnabled(false);
      view->resize(1280, 800);
      view->show();
      QApplication::processEvents();
      run.settle();
      if (const auto [first, added] = judgedOn.try_emplace(pageSignature(run, row, *root, transform), model.name); !added) {
        sharing.emplace_back(model.name, row.title, first->second);
        ++twins;
        delete controller.data();
        QApplication::processEvents();
        continue;
      }
      std::set<const QObject*> tried;
      std::set<const void*> seen;
      walkPages(
          *root,
          [&] {
            std::vector<Probe> probes;
            std::set<const QObject*> listed;
            probesOf(*root, probes, listed);
            for (const auto& probe : probes) {
              if (!probe.control || !probe.page || tried.count(probe.control.data()) || !reachable(probe.control)) continue;
              tried.insert(probe.control.data());
              const std::string where = model.name + " \"" + row.title + "\" " + probe.key.stringPath() + " (\"" +
                                        probe.control->label().value_or("") + "\")";
              for (const auto& fault : controlFaults(run, row, probe, transform, moved)) {
                failures[{model.name, row.title, probe.key.stringPath()}].push_back(where + ": " + fault);
              }
            }
          },
          seen);
      delete controller.data();
      QApplication::processEvents();
    }
    std::cout << "[ control conformance ] " << model.name << ": " << moved - movedBefore << " controls, "
              << static_cast<double>(std::clock() - modelStarted) / CLOCKS_PER_SEC << " s of CPU\n";
  }
  // A page shared with an earlier model has that model's judgement, under its own name.
  for (const auto& [model, title, first] : sharing) {
    for (const auto& [key, lines] : std::map(failures)) {
      if (std::get<0>(key) != first || std::get<1>(key) != title) continue;
      auto& own = failures[{model, title, std::get<2>(key)}];
      for (const auto& line : lines) own.push_back(model + " \"" + title + "\", the page of " + first + ", judged there: " + line);
    }
  }
  const double cpu = static_cast<double>(std::clock() - cpuStarted) / CLOCKS_PER_SEC;
  std::cout << "[ control conformance ] " << GetParam() << ": " << models.size() << " models, " << pages << " pages (" << twins
            << " opened as an earlier model's and judged there), " << moved << " controls moved, " << cpu << " s of CPU\n";
  EXPECT_GT(moved, 0);

  std::set<std::string> offered;
  for (const auto& model : models) offered.insert(model.name);
  std::set<std::tuple<std::string, std::string, std::string>> listed;
  std::vector<std::string> unlisted, mended;
  for (const auto& fault : knownFaults()) {
    const std::tuple<std::string, std::string, std::string> key{std::string(fault.model), std::string(fault.title),
                                                                std::string(fault.path)};
    listed.insert(key);
    if (!offered.count(std::get<0>(key))) continue;
    if (!failures.count(key)) {
      mended.push_back(std::get<0>(key) + " \"" + std::get<1>(key) + "\" " + std::get<2>(key));
      continue;
    }
    std::cout << "[ known fault ] " << std::get<0>(key) << " \"" << std::get<1>(key) << "\" " << std::get<2>(key) << ": " << fault.why
              << "\n";
  }
  for (const auto& [key, lines] : failures) {
    if (!listed.count(key)) unlisted.insert(unlisted.end(), lines.begin(), lines.end());
  }
  EXPECT_TRUE(unlisted.empty()) << unlisted.size() << " controls broke:" << joined(unlisted, 400);
  EXPECT_TRUE(mended.empty()) << mended.size() << " controls listed as known faults pass now; remove their lines:" << joined(mended, 400);
}

INSTANTIATE_TEST_SUITE_P(EveryOfferedModel, ControlConformance, ::testing::ValuesIn(offeringLibraries()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace ControlConformanceTests
