// The pages of every offered model at the size a window opens at and enlarged: knobs and
// checkboxes keep the size of their kind however large the window, and in the room the window
// gives its page every caption and value reads whole at no less than three quarters of its
// size; and every select's menu shows all its options on the screen or scrolls to them; every
// page of a paged editor and of its nested pages included.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "PageTwins.h"
#include "TextChecks.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/UI/PageScrollArea.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/ViewController.h"
#include "ZVCore/UI/Windows/WindowFit.h"
#include "ZVCore/UI/ZVCheckbox.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVSelect.h"
#include "ZVCoreUI/PageFixture.h"
#include "Zorvane/ModuleProviders.h"

// Names of this file stay its own where test files are compiled together.
namespace PageSizesTests {

using namespace zv;

namespace {

/// A sidebar page of a model, once per kind of item: the parts of a performance share one.
struct SidebarPage {
  std::string where;
  const PatchController* page;
};

std::vector<SidebarPage> sidebarPages(const std::string& model, const BasicModuleTruss& truss,
                                      std::vector<std::shared_ptr<ModuleTrussSection::Item>>& keep) {
  std::vector<SidebarPage> out;
  std::set<std::string> seen;
  for (const auto& section : truss.sections()) {
    for (const auto& item : section.items()) {
      if (!item.controller.page()) continue;
      SynthPath kind;
      for (const auto& p : item.path) {
        if (!p.isIndex()) kind.push_back(p);
      }
      if (!seen.insert(kind.stringPath()).second) continue;
      keep.push_back(std::make_shared<ModuleTrussSection::Item>(item));
      out.push_back({model + " \"" + item.title + "\"", keep.back()->controller.page()});
    }
  }
  return out;
}

/// Every paged editor shown in the page is turned to each of its pages in turn, those nested
/// in its pages too; `check` runs on every combination reached.
void walkPages(PatchEditorController& root, const std::function<void()>& check, std::set<const void*>& seen) {
  check();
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
    for (std::size_t k = 0; k < next->indexMap().size(); ++k) {
      next->setIndex(static_cast<int>(k));
      QApplication::processEvents();
      // Pages told apart only by an index (the parts of a multi, the keys of a scale) are one
      // page laid out alike: it is looked at once.
      if (!seen.insert(next->pageController().viewController()).second) continue;
      walkPages(root, check, seen);
    }
  }
}

/// What is drawn larger than its kind in the page as it is laid out now.
void oversized(QWidget* page, const std::string& where, std::set<std::string>& faults, int& controls) {
  for (QWidget* w : page->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(page)) continue;
    if (auto* knob = dynamic_cast<ZVKnob*>(w)) {
      ++controls;
      const double diameter = 2 * knob->knobRadius() + knob->knobStrokeWidth();
      if (diameter > ZVKnob::kindDiameter + 0.01) {
        faults.insert(where + ": knob \"" + knob->label().value_or("") + "\" " + std::to_string(diameter) + " px");
      }
    } else if (auto* box = dynamic_cast<ZVCheckbox*>(w)) {
      ++controls;
      const double side = box->boxSize() ? 2 * *box->boxSize() + box->boxStrokeWidth() : 0;
      if (side > ZVCheckbox::kindSide + 0.01) {
        faults.insert(where + ": checkbox \"" + box->label().value_or("") + "\" " + std::to_string(side) + " px");
      }
    }
  }
}

/// The selects of the page whose menu, as it would open on the screen, leaves options where the
/// mouse cannot reach them: in a column past the screen's right edge, or below its bottom in a
/// menu that does not scroll. Each select once, and each list of options once for each kind of
/// select: laying out a menu of a thousand presets is what costs.
void unreachableOptions(QWidget* page, const std::string& where, std::set<const QWidget*>& looked,
                        std::set<std::pair<std::string, OptionsMap>>& lists, std::set<std::string>& faults) {
  for (QWidget* w : page->findChildren<QWidget*>()) {
    auto* select = dynamic_cast<ZVBaseDropdown*>(w);
    if (!select || !select->isVisibleTo(page) || !looked.insert(select).second) continue;
    if (!lists.emplace(typeid(*select).name(), select->options()).second) continue;
    QMenu* menu = select->optionsMenu();
    const QRect screen = menu->screen()->availableGeometry();
    const bool scrolls = menu->style()->styleHint(QStyle::SH_Menu_Scrollable, nullptr, menu) != 0;
    int lost = 0;
    for (QAction* item : menu->actions()) {
      const QRect at = menu->actionGeometry(item);
      if (at.right() >= screen.width() || (!scrolls && at.bottom() >= screen.height())) ++lost;
    }
    if (lost > 0) {
      faults.insert(where + ": select \"" + select->label().value_or("") + "\" " + std::to_string(lost) + " of " +
                    std::to_string(menu->actions().size()) + " options off the screen");
    }
  }
}

std::string joined(const std::set<std::string>& lines) {
  std::ostringstream out;
  for (const auto& line : lines) out << "\n  " << line;
  return out.str();
}

}  // namespace

std::vector<std::string> libraries() {
  std::vector<std::string> out;
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (entry.accessor && std::find(out.begin(), out.end(), entry.library) == out.end()) out.emplace_back(entry.library);
  }
  return out;
}

class PageSizes : public ::testing::TestWithParam<std::string> {};

// At 1280 by 800, the size a window opens at, the page has at most the window's room; at 2560
// by 1440 the cells of every page are far larger than any control needs. In the room a window
// of its first size gives its page beside the sidebar (all of it, or what a page of a few
// controls needs), scrolled where it needs more, as the window holds it: every caption, and of
// each control the widest value it can show and the widest that cannot wrap, read whole. Every select's menu reaches all its options on a
// screen no larger than the 1280 by 800 one. One library's models at a time.
TEST_P(PageSizes, NoKnobOrCheckboxOfAnyOfferedModelsPagesGrowsPastItsKind) {
  const auto started = std::chrono::steady_clock::now();
  std::set<std::string> faults, menuFaults;
  std::set<std::pair<std::string, OptionsMap>> optionLists;
  TextChecks::Faults texts;
  std::vector<std::string> broken;
  int models = 0, pages = 0, controls = 0, looked = 0, twins = 0;
  std::size_t selects = 0;
  std::vector<std::shared_ptr<ModuleTrussSection::Item>> keep;
  // A page is built from its description alone: one that opens as an earlier model's did
  // (PageTwins.h) shows the same pages at the same sizes, and has that page's judgement under its
  // own name. By record, the page looked at, and what was found on it, each line after its name.
  struct Looked {
    std::string where;
    std::vector<std::string> faults, texts;
    int pages = 0, controls = 0, looked = 0;
    std::size_t selects = 0;
    bool broken = false;
  };
  std::map<std::string, Looked> lookedAt;
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (!entry.accessor || entry.library != GetParam()) continue;
    ++models;
    const auto truss = entry.accessor();
    for (const SidebarPage& sidebar : sidebarPages(std::string(entry.model), *truss, keep)) {
      Looked here{sidebar.where};
      std::set<std::string> pageFaults;
      TextChecks::Faults pageTexts;
      std::string record;
      try {
        PageFixtures::Page page(*sidebar.page, false);
        QWidget* view = page.root->view();
        PageScrollArea area;
        // Laid out as shown, never painted: drawing is not what is looked at.
        area.setUpdatesEnabled(false);
        area.setPage(view);
        area.resize(TextChecks::windowPageRoom);
        area.show();
        QApplication::processEvents();
        // The room the window opens with: all of it, or for a page of a few controls what they need.
        area.resize(openingPageRoom(area, area));
        QApplication::processEvents();
        {
          std::ostringstream out;
          PageTwins::writeDescription(out, *sidebar.page);
          PageTwins::writeViews(out, view);
          record = out.str();
        }
        if (const auto first = lookedAt.find(record); first != lookedAt.end()) {
          const Looked& was = first->second;
          const std::string twin = sidebar.where + " (the page of " + was.where + ", looked at there)";
          for (const auto& line : was.faults) faults.insert(twin + line);
          for (const auto& line : was.texts) texts.lines.insert(twin + line);
          if (was.broken) broken.push_back(sidebar.where);
          pages += was.pages, controls += was.controls, looked += was.looked, selects += was.selects, ++twins;
          area.takeWidget();
          continue;
        }
        std::set<const void*> seen;
        std::set<const QWidget*> selectsLooked;
        walkPages(
            *page.root,
            [&] {
              ++here.pages;
              // As the window sizes it; then past the room, wherever the window would take it.
              area.scheduleFit();
              QApplication::processEvents();
              TextChecks::checkTexts(view, sidebar.where, TextChecks::Values::widest, pageTexts, here.looked);
              unreachableOptions(view, sidebar.where, selectsLooked, optionLists, menuFaults);
              for (const QSize size : {QSize(1280, 800), QSize(2560, 1440)}) {
                view->resize(size);
                QApplication::processEvents();
                oversized(view, sidebar.where + " at " + std::to_string(size.width()) + "x" + std::to_string(size.height()), pageFaults,
                          here.controls);
              }
            },
            seen);
        here.selects = selectsLooked.size();
        area.takeWidget();
      } catch (...) {
        broken.push_back(sidebar.where);
        here.broken = true;
      }
      faults.insert(pageFaults.begin(), pageFaults.end());
      texts.lines.insert(pageTexts.lines.begin(), pageTexts.lines.end());
      pages += here.pages, controls += here.controls, looked += here.looked, selects += here.selects;
      if (record.empty()) continue;
      for (const auto& line : pageFaults) here.faults.push_back(line.substr(sidebar.where.size()));
      for (const auto& line : pageTexts.lines) here.texts.push_back(line.substr(sidebar.where.size()));
      lookedAt.emplace(record, std::move(here));
    }
  }
  ASSERT_GT(models, 0);
  EXPECT_GT(pages, models);
  EXPECT_GT(controls, 10 * pages);
  EXPECT_TRUE(broken.empty()) << broken.size() << " pages did not build";
  EXPECT_TRUE(faults.empty()) << faults.size() << " controls larger than their kind:" << joined(faults);
  EXPECT_GT(looked, 10 * pages);
  EXPECT_TRUE(texts.lines.empty()) << texts.lines.size() << " texts not read whole in the room of a window:" << texts.text();
  const QSize screen = QApplication::primaryScreen()->availableGeometry().size();
  ASSERT_TRUE(screen.width() <= 1280 && screen.height() <= 800) << "menus are laid out on a screen larger than the smallest asked for";
  EXPECT_GT(selects, 0u);
  EXPECT_TRUE(menuFaults.empty()) << menuFaults.size() << " selects whose options the mouse cannot reach:" << joined(menuFaults);
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "[ page sizes ] " << GetParam() << ": " << models << " models, " << pages << " pages (" << twins
            << " sidebar pages opened as an earlier model's and looked at there), " << controls << " controls, " << looked << " texts and "
            << selects << " selects looked at, " << seconds << " s\n";
}

INSTANTIATE_TEST_SUITE_P(EveryLibrary, PageSizes, ::testing::ValuesIn(libraries()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace PageSizesTests
