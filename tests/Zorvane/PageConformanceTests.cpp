// Every offered model's patch pages, built off screen over a running module: what a window
// shows must be what the patch holds, whatever came before. Each page sees its initial patch,
// then a random one, then its initial one again. At each step every control shows the value its
// page gave it (the patch's value, or what an effect made of it) and an option control shows one
// of its options; back at the initial patch the page looks as it looked when it was first built
// (values, labels, what is dimmed or hidden); and no control names a value with a word at one
// step and shows it as a bare number at another.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Fixtures/TempHome.h"
#include "PageTwins.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/FakeMidiService.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"
#include "ZVCore/Midi/ZVMidiEngine.h"
#include "ZVCore/Modules/PatchManager.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/ZVPrefsManager.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/Windows/SectionControllers.h"
#include "ZVCore/UI/ZVCheckbox.h"
#include "ZVCore/UI/ZVLabel.h"
#include "ZVCore/UI/ZVLabeledControl.h"
#include "ZVCore/UI/ZVSelect.h"
#include "ZVCore/UI/ZVSwitch.h"
#include "ZVCoreUI/Screenshot.h"
#include "Zorvane/ModuleProviders.h"

namespace PageConformanceTests {

using namespace zv;
using namespace std::chrono_literals;

namespace {

/// A running module of one model over a fake MIDI system on virtual time.
struct RunningModule {
  zv::testing::TempHome home;
  VirtualScheduler clock;
  Executor& main = clock.executor("main");
  Executor& io = clock.executor("io");
  Executor& cmd = clock.executor(RxMidiCommunicator::queueName);
  FakeMidiService fake;
  std::unique_ptr<ZVPrefsManager> prefs = std::make_unique<ZVPrefsManager>(
      ZVPrefsManager::Options{.folder = ZVPrefsManager::defaultFolder(), .main = main, .io = io});
  std::unique_ptr<PatchManager> patchManager = std::make_unique<PatchManager>(PatchManager::Options{.prefs = prefs->output()});
  std::unique_ptr<ZVMidiEngine> engine = std::make_unique<ZVMidiEngine>(fake, clock.executor("ZVMidiEngine.actions"),
                                                                        clock.executor("timer"));
  std::shared_ptr<SynthModule> module;

  explicit RunningModule(std::shared_ptr<const BasicModuleTruss> truss) {
    module = SynthModule::create(
        "5B1E0C7A-2F4D-4A8B-9E63-1D7C0A5F3B92", std::move(truss),
        {.midiEngine = *engine, .patchManager = *patchManager, .mainExecutor = main, .ioExecutor = io, .commandExecutor = &cmd});
    settle();
  }
  ~RunningModule() {
    module.reset();
    clock.advanceBy(5s);
    engine.reset();
  }
  void settle() { clock.advanceBy(0s); }
};

/// How one item of a page looks.
struct Look {
  std::optional<int> value;
  std::string text;
  std::string label;
  double alpha = 1;
  bool hidden = false;
  /// A panel or page around it is hidden: what it holds is not seen.
  bool inHidden = false;

  bool operator==(const Look&) const = default;
};

std::string lookText(const Look& look) {
  std::ostringstream out;
  if (look.value) out << "value " << *look.value << " \"" << look.text << "\" ";
  out << "label \"" << look.label << "\" alpha " << look.alpha << (look.hidden ? " hidden" : "")
      << (look.inHidden ? " in a hidden panel" : "");
  return out.str();
}

/// Whether a panel or page between the view and the page's own view is hidden.
bool insideHidden(const QWidget* view, const QWidget* root) {
  for (const QWidget* up = view->parentWidget(); up && up != root; up = up->parentWidget()) {
    if (up->isHidden() || alpha(up) == 0) return true;
  }
  return false;
}

/// The value as the control's display gives it.
std::string shownText(const ZVLabeledControl& control) {
  if (const auto* range = dynamic_cast<const ZVBaseRangeControl*>(&control)) return range->valueText();
  if (const auto* options = dynamic_cast<const OptionsControl*>(&control)) return optionText(options->options(), control.value());
  return std::to_string(control.value());
}

Look lookOf(QWidget* view, const QWidget* root) {
  Look look;
  look.alpha = alpha(view);
  look.hidden = view->isHidden();
  look.inHidden = insideHidden(view, root);
  if (auto* control = dynamic_cast<ZVLabeledControl*>(view)) {
    look.value = control->value();
    look.text = shownText(*control);
    look.label = control->label().value_or("");
  }
  return look;
}

void pageControllers(ViewController& controller, const std::string& where,
                     std::vector<std::pair<std::string, PatchEditorController*>>& out) {
  if (auto* page = dynamic_cast<PatchEditorController*>(&controller)) out.emplace_back(where, page);
  const auto& children = controller.childControllers();
  for (std::size_t k = 0; k < children.size(); ++k) {
    if (children[k]) pageControllers(*children[k], where + "/" + std::to_string(k), out);
  }
}

/// Every item, panel and page view of a page, by where it sits.
std::map<std::string, Look> looks(ViewController& root) {
  std::vector<std::pair<std::string, PatchEditorController*>> pages;
  pageControllers(root, "", pages);
  std::map<std::string, Look> out;
  const QWidget* top = root.isViewLoaded() ? root.view() : nullptr;
  for (const auto& [where, page] : pages) {
    if (page->isViewLoaded()) out[where + " view"] = lookOf(page->view(), top);
    for (const auto& id : page->orderedPanelKeys()) {
      if (QWidget* panel = page->panel(id)) out[where + " panel " + id] = lookOf(panel, top);
    }
    for (const auto& [path, view] : page->items()) {
      if (view) out[where + " " + path.stringPath()] = lookOf(view, top);
    }
  }
  return out;
}

bool unseen(QWidget* view, const QWidget* root) { return view->isHidden() || alpha(view) == 0 || insideHidden(view, root); }

/// The controls that show something other than what their page gave them to show (the patch's
/// value, or what an effect made of it), and the option controls that show none of their options.
std::vector<std::string> untruths(ViewController& root) {
  std::vector<std::pair<std::string, PatchEditorController*>> pages;
  pageControllers(root, "", pages);
  std::vector<std::string> out;
  const QWidget* top = root.isViewLoaded() ? root.view() : nullptr;
  for (const auto& [where, page] : pages) {
    for (const auto& [path, view] : page->items()) {
      auto* control = dynamic_cast<ZVLabeledControl*>(view.data());
      if (!control || unseen(control, top)) continue;
      const std::string place = where + " " + path.stringPath() + " (\"" + control->label().value_or("") + "\")";
      const auto asked = page->askedValue(*control);
      // A checkbox shows any value but 0 as on.
      const bool shows = !asked ||
                         (dynamic_cast<ZVCheckbox*>(control) ? (*asked != 0) == (control->value() != 0) : *asked == control->value());
      if (!shows) {
        out.push_back(place + " shows " + std::to_string(control->value()) + " \"" + shownText(*control) + "\" where its page gave it " +
                      std::to_string(*asked));
      }
      if (auto* options = dynamic_cast<OptionsControl*>(control); options && !options->options().empty()) {
        if (!options->options().count(control->value())) {
          out.push_back(place + " shows " + std::to_string(control->value()) + ", none of its options (\"" + shownText(*control) + "\")");
        }
      }
    }
  }
  return out;
}

/// What each shown control showed for each of its values, step by step, under each caption it
/// had (a control whose caption changes says another thing there).
struct ShownControl {
  std::string place;
  std::map<std::string, std::map<int, std::set<std::string>>> byCaption;
};
using ShownTexts = std::map<const QWidget*, ShownControl>;

void noteShownTexts(ViewController& root, ShownTexts& shown) {
  std::vector<std::pair<std::string, PatchEditorController*>> pages;
  pageControllers(root, "", pages);
  const QWidget* top = root.isViewLoaded() ? root.view() : nullptr;
  static const std::string noCaption;
  for (const auto& [where, page] : pages) {
    for (const auto& [path, view] : page->items()) {
      auto* control = dynamic_cast<ZVLabeledControl*>(view.data());
      if (!control || unseen(control, top)) continue;
      ShownControl& entry = shown[control];
      if (entry.place.empty()) entry.place = where + " " + path.stringPath();
      const std::string& caption = control->label() ? *control->label() : noCaption;
      auto it = entry.byCaption.find(caption);
      if (it == entry.byCaption.end()) it = entry.byCaption.emplace(caption, std::map<int, std::set<std::string>>{}).first;
      it->second[control->value()].insert(shownText(*control));
    }
  }
}

/// The values a control named with a word at one step and showed as a bare number at another
/// under the same caption ("Off", and later "-1"): a value reads as its option says, whatever
/// else the patch holds.
std::vector<std::string> numbersForWords(const ShownTexts& shown) {
  const auto isWord = [](const std::string& t) { return !t.empty() && t.find_first_of("0123456789") == std::string::npos; };
  std::vector<std::string> out;
  for (const auto& [control, entry] : shown) {
    for (const auto& [caption, texts] : entry.byCaption) {
      for (const auto& [value, seen] : texts) {
        const auto word = std::find_if(seen.begin(), seen.end(), isWord);
        if (word != seen.end() && seen.count(std::to_string(value)))
          out.push_back(entry.place + " (\"" + caption + "\") shows " + std::to_string(value) + " as \"" + std::to_string(value) +
                        "\" where it showed \"" + *word + "\"");
      }
    }
  }
  return out;
}

/// Where the page looks other than it did.
std::vector<std::string> differences(const std::map<std::string, Look>& shown, const std::map<std::string, Look>& fresh) {
  std::vector<std::string> out;
  for (const auto& [where, look] : shown) {
    auto it = fresh.find(where);
    if (it == fresh.end() || it->second == look) continue;
    // What neither page shows cannot differ to the eye.
    const auto hidden = [](const Look& l) { return l.hidden || l.alpha == 0 || l.inHidden; };
    if (hidden(look) && hidden(it->second)) continue;
    out.push_back(where + ": " + lookText(look) + ", when first built: " + lookText(it->second));
  }
  return out;
}

/// A control that picks which of a page's tabs shows, and the page it belongs to.
struct TabSwitch {
  PatchEditorController* page = nullptr;
  std::string where;
};

/// How many tabs a switch offers, and whether a user can pick one of them now.
int tabCount(const QWidget* control) {
  if (const auto* segmented = dynamic_cast<const ZVSegmentedControl*>(control)) return segmented->segmentCount();
  if (const auto* options = dynamic_cast<const OptionsControl*>(control)) return static_cast<int>(options->options().size());
  return 0;
}

bool tabEnabled(const QWidget* control, int tab) {
  if (const auto* segmented = dynamic_cast<const ZVSegmentedControl*>(control)) return segmented->isSegmentEnabled(tab);
  if (const auto* options = dynamic_cast<const OptionsControl*>(control)) return options->options().count(tab) > 0;
  return false;
}

std::string tabName(const QWidget* control, int tab) {
  if (const auto* segmented = dynamic_cast<const ZVSegmentedControl*>(control)) return segmented->label(tab).toStdString();
  if (const auto* options = dynamic_cast<const OptionsControl*>(control)) return optionText(options->options(), tab);
  return std::to_string(tab);
}

int chosenTab(const QWidget* control) {
  if (const auto* segmented = dynamic_cast<const ZVSegmentedControl*>(control)) return segmented->selectedSegment();
  if (const auto* labeled = dynamic_cast<const ZVLabeledControl*>(control)) return labeled->value();
  return 0;
}

/// Picks a tab as a user's click does.
void chooseTab(QWidget* control, int tab) {
  if (auto* segmented = dynamic_cast<ZVSegmentedControl*>(control)) {
    segmented->clickSegment(tab);
  } else if (auto* labeled = dynamic_cast<ZVLabeledControl*>(control)) {
    labeled->setValue(tab);
    labeled->sendAction();
  }
}

/// The tab switches a user sees now, in the order of the page's controllers.
std::vector<TabSwitch> seenSwitches(ViewController& root) {
  std::vector<std::pair<std::string, PatchEditorController*>> pages;
  pageControllers(root, "", pages);
  std::vector<TabSwitch> out;
  const QWidget* top = root.isViewLoaded() ? root.view() : nullptr;
  for (const auto& [where, page] : pages) {
    QWidget* control = page->switchCtrl();
    if (control && tabCount(control) > 1 && !unseen(control, top)) out.push_back({page, where});
  }
  return out;
}

/// Visits every tab a user can reach, tabs within tabs as well, and calls `judge` on each with
/// the tabs chosen on the way; every switch is put back on the tab it showed.
void everyTab(ViewController& root, RunningModule& running, const std::function<void(const std::string&, const std::string&)>& judge,
              std::set<const PatchEditorController*> chosen = {}, const std::string& tabs = "", const std::string& key = "") {
  for (const auto& tab : seenSwitches(root)) {
    if (chosen.count(tab.page)) continue;
    QWidget* control = tab.page->switchCtrl();
    chosen.insert(tab.page);
    const int opened = chosenTab(control);
    const int count = tabCount(control);
    for (int k = 0; k < count; ++k) {
      if (!tabEnabled(control, k)) continue;
      chooseTab(control, k);
      running.settle();
      everyTab(root, running, judge, chosen, tabs + (k == opened ? "" : ", tab \"" + tabName(control, k) + "\""),
               key + tab.where + ":" + std::to_string(k) + " ");
    }
    if (chosenTab(control) != opened) {
      chooseTab(control, opened);
      running.settle();
    }
    return;
  }
  judge(tabs, key);
}

struct PageRow {
  std::string model;
  std::string title;
  IndexPath at;
  SynthPath path;
};

/// The patch pages of a module's sidebar; of the items that show one kind of data (the parts of
/// a multi-part instrument, its tones), the first: they are the same page at another path.
std::vector<PageRow> patchPages(const std::string& model, const SynthModule& module) {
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
      out.push_back({model, truss.title(at), at, *path});
    }
  }
  return out;
}

struct BuiltPage {
  QPointer<ViewController> controller;
  explicit BuiltPage(RunningModule& running, const PageRow& row, ZVMidiEngine& engine) {
    controller = sectionViewController(running.module, row.path, row.at, {.engine = engine, .main = running.main});
    if (!controller) return;
    // Off screen and never painted: what the page holds is read from its controls.
    controller->view()->resize(1280, 800);
    running.settle();
  }
  ~BuiltPage() { delete controller.data(); }
};

void replacePatch(RunningModule& running, const PageRow& row, bool random) {
  auto truss = std::dynamic_pointer_cast<const PatchTruss>(running.module->synthEditor()->truss(row.path));
  auto patch = running.module->createPatch(truss);
  if (random) patch->randomize();
  running.module->synthEditor()->changePatch(row.path, PatchChange::replace(patch), false);
  running.settle();
}

std::string joined(const std::vector<std::string>& lines, std::size_t most = 12) {
  std::ostringstream out;
  for (std::size_t k = 0; k < lines.size() && k < most; ++k) out << "\n    " << lines[k];
  if (lines.size() > most) out << "\n    ... " << lines.size() - most << " more";
  return out.str();
}

struct Offered {
  std::string name;
  std::shared_ptr<const BasicModuleTruss> truss;
};

/// The models a library offers in this build.
std::vector<Offered> offeredModels(const std::string& library) {
  std::vector<Offered> out;
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (entry.accessor && entry.library == library) out.push_back({std::string(entry.model), entry.accessor()});
  }
  return out;
}

/// Every library that offers a model in this build.
std::vector<std::string> offeringLibraries() {
  std::vector<std::string> out;
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (entry.accessor && std::find(out.begin(), out.end(), entry.library) == out.end()) out.emplace_back(entry.library);
  }
  return out;
}

/// A page that breaks the row today.
struct KnownFault {
  std::string_view model;
  std::string_view title;
  std::string_view what;
};

const std::vector<KnownFault>& knownFaults() {
  static const std::vector<KnownFault> list{
#include "Zorvane/PageConformanceKnownFaults.inc"
  };
  return list;
}

/// The pages whose look after Random is written to build/screenshots/, for anyone to look at.
std::optional<std::string> screenshotName(const std::string& model, const std::string& title) {
  if (model == "JV2080" && title == "Patch") return "page-row-jv2080-patch";
  if (model == "TX81Z" && title == "Performance") return "page-row-tx81z-performance";
  return std::nullopt;
}

/// The same draws for a page in every run, whatever pages come before it.
std::uint32_t seedOf(const std::string& text) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
  return hash;
}

/// A colour laid over another: what the eye gets of a translucent fill.
Rgba over(const Rgba& top, const Rgba& below) {
  const double a = top.a;
  return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1};
}

/// What lies behind a view: the fills of it and of the views around it, down to the window's.
Rgba groundOf(const QWidget* view) {
  std::vector<Rgba> fills;
  for (const QWidget* w = view; w; w = w->parentWidget()) {
    const auto* control = dynamic_cast<const ZVLabeledControl*>(w);
    std::optional<Rgba> fill = control ? control->controlBackgroundColor() : std::nullopt;
    if (!fill) fill = backgroundColor(w);
    if (!fill || fill->a <= 0) continue;
    fills.push_back(*fill);
    if (fill->a >= 1) break;
  }
  Rgba ground = Rgba::fromHex(QApplication::palette().color(QPalette::Window).rgb() & 0xFFFFFF);
  for (auto it = fills.rbegin(); it != fills.rend(); ++it) ground = over(*it, ground);
  return ground;
}

/// Calls `visit` with every view inside `parent` that a user sees (neither it nor a view around
/// it is hidden or dimmed away), in the order `findChildren` lists them, and whether it is shown
/// at full strength (a dimmed or disabled control is not asked to read). What lies inside an
/// unseen view is not gone through: the tabs a page has made and does not show hold most of its
/// views.
void forEachSeen(const QObject* parent, bool full, const std::function<void(QWidget*, bool)>& visit) {
  for (QObject* child : parent->children()) {
    auto* view = qobject_cast<QWidget*>(child);
    if (!view) {
      forEachSeen(child, full, visit);
      continue;
    }
    const double shownAlpha = alpha(view);
    if (view->isHidden() || shownAlpha == 0) continue;
    const bool fully = full && view->isEnabled() && shownAlpha >= 1;
    visit(view, fully);
    forEachSeen(view, fully, visit);
  }
}

/// The switches' texts, the controls' captions and the labels of a page that stand out from
/// what lies behind them by less than 4.5 to 1.
std::vector<std::string> faintTexts(ViewController& root) {
  std::vector<std::string> out;
  QWidget* top = root.isViewLoaded() ? root.view() : nullptr;
  if (!top) return out;
  const auto judge = [&](const std::string& what, const Rgba& text, const Rgba& ground) {
    const double ratio = text.contrastRatio(ground);
    if (ratio < 4.5)
      out.push_back(what + ": " + text.toHexString() + " on " + ground.toHexString() + ", " + std::to_string(ratio).substr(0, 4) + " to 1");
  };
  forEachSeen(top, true, [&](QWidget* w, bool fully) {
    if (w->width() < 4 || w->height() < 4 || !fully) return;
    if (auto* control = dynamic_cast<ZVLabeledControl*>(w)) {
      const std::string name = control->label().value_or("");
      const Rgba ground = groundOf(control);
      if (!name.empty()) judge("caption \"" + name + "\"", control->activeLabelColor(), ground);
      if (dynamic_cast<ZVSwitch*>(control)) {
        judge("switch \"" + name + "\" showing \"" + shownText(*control) + "\"", control->activeLabelColor(),
              over(control->activeValueBackgroundColor(), ground));
      }
    } else if (auto* label = dynamic_cast<ZVLabel*>(w); label && label->text() && !label->text()->empty()) {
      if (label->parentWidget() && dynamic_cast<ZVLabeledControl*>(label->parentWidget())) return;
      judge("label \"" + *label->text() + "\"", label->textColor(), groundOf(label));
    }
  });
  return out;
}

/// The switches that show nothing in one of their states: a blank switch does not say what
/// pressing it does.
std::vector<std::string> blankSwitches(ViewController& root) {
  std::vector<std::string> out;
  QWidget* top = root.isViewLoaded() ? root.view() : nullptr;
  if (!top) return out;
  forEachSeen(top, true, [&](QWidget* w, bool) {
    auto* switsch = dynamic_cast<ZVSwitch*>(w);
    if (!switsch) return;
    for (const auto& [value, text] : switsch->options()) {
      if (text.find_first_not_of(" \t") == std::string::npos)
        out.push_back("switch \"" + switsch->label().value_or("") + "\" shows nothing for " + std::to_string(value));
    }
  });
  return out;
}

}  // namespace

// One row per instrument library, so that each runs on its own and names its own pages.
class PageConformance : public ::testing::TestWithParam<std::string> {};

TEST_P(PageConformance, EveryPageShowsWhatThePatchHoldsAfterARandomAndThenTheInitialPatch) {
  const std::clock_t cpuStarted = std::clock();
  const auto models = offeredModels(GetParam());
  ASSERT_FALSE(models.empty()) << GetParam() << " offers no model";
  std::map<std::pair<std::string, std::string>, std::vector<std::string>> failures;
  int pages = 0, tabsVisited = 0;
  for (const auto& model : models) {
    RunningModule running(model.truss);
    for (const auto& row : patchPages(model.name, *running.module)) {
      ++pages;
      const std::string where = model.name + " \"" + row.title + "\" " + row.path.stringPath();
      std::mt19937 generator(seedOf(where));
      ScopedRandomSource source(
          [&generator](std::uint32_t upperBound) { return std::uniform_int_distribution<std::uint32_t>(0, upperBound - 1)(generator); });
      const auto report = [&](const std::string& step, const std::vector<std::string>& problems) {
        if (!problems.empty()) failures[{model.name, row.title}].push_back(where + ", " + step + ":" + joined(problems));
      };
      BuiltPage shown(running, row, *running.engine);
      if (!shown.controller) {
        failures[{model.name, row.title}].push_back(where + ": no page");
        continue;
      }
      // Every tab is judged at each step: a tab's controls are made the first time it shows, and
      // each step only switches among them.
      std::map<std::string, std::map<std::string, Look>> initialLooks;
      ShownTexts texts;
      everyTab(*shown.controller, running, [&](const std::string& tabs, const std::string& key) {
        report("initial patch" + tabs, untruths(*shown.controller));
        initialLooks[key] = looks(*shown.controller);
        noteShownTexts(*shown.controller, texts);
      });

      replacePatch(running, row, true);
      everyTab(*shown.controller, running, [&](const std::string& tabs, const std::string&) {
        report("after Random" + tabs, untruths(*shown.controller));
        noteShownTexts(*shown.controller, texts);
      });
      if (const auto shot = screenshotName(model.name, row.title)) {
        QWidget* view = shown.controller->view();
        view->show();
        QApplication::processEvents();
        EXPECT_TRUE(saveScreenshot(*view, *shot + "-after-random")) << where;
        view->hide();
      }

      replacePatch(running, row, false);
      std::set<std::string> tabsAgain;
      everyTab(*shown.controller, running, [&](const std::string& tabs, const std::string& key) {
        tabsAgain.insert(key);
        report("after Random and Init" + tabs, untruths(*shown.controller));
        if (auto first = initialLooks.find(key); first != initialLooks.end()) {
          report("after Random and Init" + tabs + ", compared with the page as first built",
                 differences(looks(*shown.controller), first->second));
        } else {
          report("after Random and Init" + tabs, {"a tab that could not be reached when the page was first built"});
        }
      });
      for (const auto& [key, look] : initialLooks) {
        if (!tabsAgain.count(key)) report("after Random and Init", {"the tab reached by " + key + "can no longer be reached"});
      }
      report("over the steps", numbersForWords(texts));
      tabsVisited += static_cast<int>(initialLooks.size());
    }
  }
  const double cpu = static_cast<double>(std::clock() - cpuStarted) / CLOCKS_PER_SEC;
  std::cout << "[ page conformance ] " << GetParam() << ": " << models.size() << " models, " << pages << " pages, " << tabsVisited
            << " tabs, " << cpu << " s of CPU\n";
  EXPECT_GT(pages, 0);

  std::set<std::pair<std::string, std::string>> listed;
  std::set<std::string> offered;
  for (const auto& model : models) offered.insert(model.name);
  std::vector<std::string> unlisted, mended;
  for (const auto& fault : knownFaults()) {
    const std::pair<std::string, std::string> key{std::string(fault.model), std::string(fault.title)};
    listed.insert(key);
    // Another library's model, or one this build does not offer, is not judged here.
    if (!offered.count(key.first)) continue;
    if (!failures.count(key)) {
      mended.push_back(key.first + " \"" + key.second + "\"");
      continue;
    }
    std::cout << "[ known fault ] " << key.first << " \"" << key.second << "\": " << fault.what << "\n";
  }
  for (const auto& [key, lines] : failures) {
    if (!listed.count(key)) unlisted.insert(unlisted.end(), lines.begin(), lines.end());
  }
  EXPECT_TRUE(unlisted.empty()) << unlisted.size() << " page steps broke:" << joined(unlisted, 400);
  EXPECT_TRUE(mended.empty()) << mended.size() << " pages listed as known faults pass now; remove their lines:" << joined(mended, 400);
}

INSTANTIATE_TEST_SUITE_P(EveryOfferedModel, PageConformance, ::testing::ValuesIn(offeringLibraries()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace PageConformanceTests

namespace PageConformanceTests {

// Every page of every offered model, in the light and the dark appearance, coloured as its
// window colours it: every switch's text, every control's caption and every label stands out
// from what lies behind it by at least 4.5 to 1 (the relative-luminance contrast of text), on
// every tab a user can reach; and no switch is blank in one of its states. A page that opens
// as a page of an earlier model of the library did, in the same colours (PageTwins.h), has that
// page's judgement under its own name.
class PageContrast : public ::testing::TestWithParam<std::string> {};

TEST_P(PageContrast, EverySwitchAndLabelReadsInBothAppearances) {
  const std::clock_t cpuStarted = std::clock();
  BehaviorSubject<ZVAppearance> appearance{ZVAppearance::light};
  auto followed = RxColorManager::observeAppearance(appearance.asObservable());
  std::vector<std::string> faults;
  int pages = 0, twins = 0;
  // The pages looked through, by their record (PageTwins.h) and the module's colours: the
  // model and title of the page, and what was found on it, each line after the page's name.
  struct Looked {
    std::string where;
    std::vector<std::string> faults;
  };
  std::map<std::string, Looked> looked;
  for (const auto& model : offeredModels(GetParam())) {
    RunningModule running(model.truss);
    std::string colourList;
    for (const auto& colour : running.module->truss().colorGuide()) colourList += colour + ",";
    for (const auto& row : patchPages(model.name, *running.module)) {
      // In the container its window gives it, which lays the page on the window's colour.
      ViewController* content = sectionViewController(running.module, row.path, row.at, {.engine = *running.engine, .main = running.main});
      if (!content) continue;
      ++pages;
      struct Shown {
        std::unique_ptr<PatchContainerController> controller;
      } shown{std::make_unique<PatchContainerController>(content)};
      shown.controller->view()->resize(1280, 800);
      running.settle();
      auto colours = std::make_shared<RxColorManager>(running.module->truss());
      static_cast<RxColorController*>(shown.controller.get())->set(colours);
      const std::string where = model.name + " \"" + row.title + "\"";
      // The key page whose filter switches did not read, written out in both appearances.
      const bool pictured = model.name == "JD800" && row.title == "Special Setup";
      const auto item = running.module->truss().viewController(*running.module, row.at);
      const std::string record = colourList + "\n" +
                                 PageTwins::record(*item.page(), *running.module->synthEditor(), row.path, *content,
                                                   shown.controller->view());
      if (const auto first = looked.find(record); first != looked.end() && !pictured) {
        ++twins;
        for (const auto& line : first->second.faults)
          faults.push_back(where + " (the page of " + first->second.where + ", looked at there)" + line);
        continue;
      }
      const std::size_t faultsBefore = faults.size();
      std::set<std::string> said;
      // Each appearance is laid on the page once, and every tab looked at in it: a tab made
      // meanwhile takes the colours of the appearance it is made in.
      for (const ZVAppearance look : {ZVAppearance::light, ZVAppearance::dark}) {
        appearance.onNext(look);
        running.settle();
        const std::string in = look == ZVAppearance::dark ? " (dark)" : " (light)";
        everyTab(*shown.controller, running, [&](const std::string& tabs, const std::string&) {
          bool faint = false;
          for (const auto& line : faintTexts(*shown.controller))
            if (said.insert(line + in).second) faults.push_back(where + tabs + in + ": " + line), faint = true;
          // A page that does not read is written out, to be looked at.
          if (faint) (void)saveScreenshot(*shown.controller->view(), "page-contrast-" + model.name + "-" + row.title + tabs + in);
          // The key page whose filter switches did not read, in both appearances.
          if (pictured && tabs == ", tab \"36\u201347\"") {
            EXPECT_TRUE(saveScreenshot(*shown.controller->view(), std::string("page-contrast-jd800-special-setup-keys") +
                                                                      (look == ZVAppearance::dark ? "-dark" : "-light")));
          }
          if (look == ZVAppearance::light)
            for (const auto& line : blankSwitches(*shown.controller))
              if (said.insert(line).second) faults.push_back(where + tabs + ": " + line);
        });
      }
      appearance.onNext(ZVAppearance::light);
      Looked& page = looked[record];
      page.where = where;
      for (auto line = faults.begin() + static_cast<std::ptrdiff_t>(faultsBefore); line != faults.end(); ++line) {
        page.faults.push_back(line->substr(where.size()));
      }
    }
  }
  followed.first.dispose();
  const double cpu = static_cast<double>(std::clock() - cpuStarted) / CLOCKS_PER_SEC;
  std::cout << "[ page contrast ] " << GetParam() << ": " << pages << " pages (" << twins
            << " opened as an earlier model's and looked at there), " << cpu << " s of CPU\n";
  EXPECT_GT(pages, 0);
  EXPECT_TRUE(faults.empty()) << faults.size() << " texts do not read:" << joined(faults, 400);
}

INSTANTIATE_TEST_SUITE_P(EveryOfferedModel, PageContrast, ::testing::ValuesIn(offeringLibraries()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace PageConformanceTests
