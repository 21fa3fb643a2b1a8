// Every picture select on every page of every offered module: each of its options names a
// picture that the libraries' drawings (as the program registers them at start-up) resolve to
// an image. One row per offered model, so a library that lands later is checked with the rest.
// The items of a model that show one kind of data (the parts of a performance) and open alike
// over the same data (PageTwins.h) are looked through once.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Omberly/ModuleRunFixture.h"
#include "PageTwins.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/ViewController.h"
#include "ZVCore/UI/Windows/SectionControllers.h"
#include "ZVCore/UI/ZVImageSelect.h"
#include "Zorvane/ModuleProviders.h"

namespace LibraryPicturesTests {

using namespace zv;

namespace {

/// The offered models, by their place in the provider table.
std::vector<std::size_t> offeredModels() {
  std::vector<std::size_t> rows;
  const auto& table = Zorvane::moduleProviderTable();
  for (std::size_t k = 0; k < table.size(); ++k) {
    if (table[k].accessor) rows.push_back(k);
  }
  return rows;
}

/// What the picture selects of one module show, and what of it has no picture.
struct PictureWalk {
  OmberlyFixtures::ModuleRun run;
  std::map<std::string, bool> resolved;  // option text: whether it gives an image
  std::vector<std::string> faults;
  int selects = 0;

  explicit PictureWalk(std::shared_ptr<const BasicModuleTruss> truss)
      : run(std::move(truss), "5C2A7E19-8B3D-4F60-A1C4-D7E9F0B2A358", 61) {}

  void settle() {
    run.clock.advanceBy(std::chrono::milliseconds(0));
    QApplication::processEvents();
  }

  void collect(QWidget* view, const std::string& where) {
    // The controls carry no meta-object of their own: found as widgets, told apart by type.
    for (auto* widget : view->findChildren<QWidget*>()) {
      auto* select = dynamic_cast<ZVImageSelect*>(widget);
      if (!select) continue;
      ++selects;
      const std::string place = where + ", \"" + select->label().value_or("") + "\"";
      if (select->options().empty()) faults.push_back(place + ": no options");
      for (const auto& [value, text] : select->options()) {
        auto it = resolved.find(text);
        if (it == resolved.end()) it = resolved.emplace(text, !select->img(text).isNull()).first;
        if (!it->second) faults.push_back(place + ": no picture for \"" + text + "\"");
      }
    }
  }

  /// Shows every page of the paged page, and of every paged page inside those, collecting
  /// from the item's whole view each time.
  void walk(PagedEditorController& paged, QWidget* view, const std::string& where) {
    for (int k = 0; k < static_cast<int>(paged.indexMap().size()); ++k) {
      paged.setIndex(k);
      settle();
      collect(view, where);
      if (ViewController* page = paged.pageController().viewController()) {
        for (auto* nested : page->firstTypedChildren<PagedEditorController>()) walk(*nested, view, where);
      }
    }
  }

  /// A page looked through, by its record: its title, and its faults and picture selects.
  struct Looked {
    std::string title;
    std::vector<std::string> faults;
    int selects = 0;
  };

  void visitSidebar() {
    const auto& truss = run.module->truss();
    const SectionControllerOptions options{.engine = *run.engine, .main = run.main};
    std::map<std::string, Looked> looked;
    for (int s = 0; s < truss.numberOfSections(); ++s) {
      for (int r = 0; r < truss.numberOfRows(s); ++r) {
        const IndexPath indexPath{s, r};
        const auto* item = truss.item(indexPath);
        if (!item || !item->controller.page()) continue;
        std::unique_ptr<ViewController> controller(sectionViewController(run.module, item->path, indexPath, options));
        if (!controller) {
          faults.push_back(item->title + ": no page");
          continue;
        }
        QWidget* view = controller->view();
        settle();
        // The items that show one kind of data (the parts of a performance) are one page at
        // another path: where one opens as another did, over the same data, its pages show the
        // same selects, and the first one's look answers for it.
        SynthPath kind;
        for (const auto& p : item->path) {
          if (!p.isIndex()) kind.push_back(p);
        }
        const std::string record = kind.stringPath() + "\n" +
                                   PageTwins::record(*item->controller.page(), run.editor(), item->path, *controller, view);
        if (const auto first = looked.find(record); first != looked.end()) {
          for (const auto& fault : first->second.faults) {
            faults.push_back(item->title + " (the page of " + first->second.title + ", looked at there)" +
                             fault.substr(first->second.title.size()));
          }
          selects += first->second.selects;
          continue;
        }
        const std::size_t faultsBefore = faults.size();
        const int selectsBefore = selects;
        collect(view, item->title);
        std::vector<PagedEditorController*> paged = controller->firstTypedChildren<PagedEditorController>();
        if (auto* self = dynamic_cast<PagedEditorController*>(controller.get())) paged = {self};
        for (auto* p : paged) walk(*p, view, item->title);
        looked.emplace(
            record,
            Looked{item->title, {faults.begin() + static_cast<std::ptrdiff_t>(faultsBefore), faults.end()}, selects - selectsBefore});
      }
    }
  }
};

class LibraryPictures : public ::testing::TestWithParam<std::size_t> {};

}  // namespace

TEST_P(LibraryPictures, EveryPictureSelectOptionNamesAPictureTheLibrariesCarry) {
  const auto& entry = Zorvane::moduleProviderTable()[GetParam()];
  PictureWalk w(entry.accessor());
  w.visitSidebar();
  std::ostringstream faults;
  // One line per select and option, once per text: the same select on many pages says it once.
  std::set<std::string> said;
  for (const auto& fault : w.faults) {
    if (said.insert(fault).second) faults << "\n  " << fault;
  }
  EXPECT_TRUE(w.faults.empty()) << entry.library << " " << entry.model << " (" << w.selects << " picture selects):" << faults.str();
  RecordProperty("pictureSelects", w.selects);
  RecordProperty("pictures", static_cast<int>(w.resolved.size()));
}

INSTANTIATE_TEST_SUITE_P(OfferedModels, LibraryPictures, ::testing::ValuesIn(offeredModels()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return std::string(Zorvane::moduleProviderTable()[info.param].model);
                         });

}  // namespace LibraryPicturesTests
