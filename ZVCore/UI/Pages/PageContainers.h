#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZVAPI/Pages/PatchController.h"
#include "ZVCore/UI/ModuleNavRequestor.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"

namespace zv {

class AnySysexPatch;

/// Shows one page of a paged editor at a time; the page gets the flow and the learn mode the
/// container gets.
class NuRxPatchPageController : public ViewController,
                                public NuRxPatchController,
                                public RxColorController,
                                public MidiLearnController {
 public:
  enum class NavigationDirection { forward, reverse };

  ViewController* viewController() const { return viewController_.data(); }
  /// The first controller becomes the page at once; direction and animation are not used,
  /// and the completion, when given, is called with true once the page is in place.
  void setViewControllers(const std::optional<std::vector<ViewController*>>& controllers, NavigationDirection direction,
                          bool animated, const std::function<void(bool)>& completion = {});
  std::optional<std::vector<ViewController*>> viewControllers() const;
  /// Puts the page on show away, unconnected, until it is shown again.
  void putAway();
  std::vector<SynthPath> controlledPaths() const override;
  std::optional<PatchEditorFlow> connect(const std::optional<PatchEditorFlow>& parentFlow) override { return parentFlow; }
  void subscribeToMidiLearn(const Observable<bool>& learn) override { passMidiLearnToChildren(*this, learn); }
  void apply(const ColorGuide&) override {}
  /// The direction of the last page change, for whoever animates it.
  NavigationDirection lastDirection() const { return lastDirection_; }

 protected:
  QWidget* loadView() override;

 private:
  /// The hidden holder of the pages not shown.
  QWidget* shelf();

  QPointer<ViewController> viewController_;
  QPointer<QWidget> shelf_;
  NavigationDirection lastDirection_ = NavigationDirection::forward;
};

/// A page that shows one of several pages, chosen by its index; pages are made the first time
/// they are shown and kept.
class PagedEditorController : public PatchEditorController {
 public:
  using PageBlock = std::function<PatchEditorController*()>;

  PagedEditorController();

  NuRxPatchPageController& pageController() const { return *pageController_; }
  const SynthPathMap<PatchEditorController*>& controllers() const { return controllers_; }
  const std::vector<SynthPath>& indexMap() const { return indexMap_; }

  void setIndex(int index) override;
  void showPage(int previousIndex);
  /// The page an index shows, made the first time it is asked for; null for an index beyond
  /// the map or a page that cannot be made.
  PatchEditorController* pageFor(int index);
  using PatchEditorController::set;
  void set(SynthPathMap<PageBlock> vcBlockDict, std::vector<SynthPath> indexMap);
  void set(std::vector<PageBlock> pageBlocks);
  /// The description's pages, made through the page maker.
  void configure(const PatchControllerPageSetup& pageSetup);

 private:
  QPointer<NuRxPatchPageController> pageController_;
  SynthPathMap<PatchEditorController*> controllers_;
  SynthPathMap<PageBlock> vcBlockDict_;
  std::vector<SynthPath> indexMap_;
};

/// The frame of an editor window's content: a 4 px margin and the palette's background.
class PatchContainerController : public ViewController,
                                 public RxColorController,
                                 public SynthPathParamController,
                                 public MidiLearnController {
 public:
  explicit PatchContainerController(ViewController* contentController);
  void apply(const ColorGuide& colorGuide) override;
  void subscribeToMidiLearn(const Observable<bool>& learn) override;
  const std::optional<Rgba>& windowBackground() const { return windowBackground_; }

 protected:
  QWidget* loadView() override;
  void viewDidLoad() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::optional<Rgba> windowBackground_;
};

/// Runs its block on every single click of the view it watches; the click still reaches the
/// view.
class OneTapRecognizer : public QObject {
 public:
  OneTapRecognizer(QWidget* view, std::function<void()> block);
  void recognize() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> block_;
  bool pressed_ = false;
};

/// A button that opens another editor of the module: pressing it sends "moduleNavRequest:"
/// along the chain of responders, naming its path.
class ModuleSynthNavButton : public QPushButton, public ModuleSynthNavRequestor {
 public:
  ModuleSynthNavButton(const std::optional<std::string>& title, SynthPath synthPath, QWidget* parent = nullptr);
  const SynthPath& synthPath() const { return synthPath_; }
  SynthPath navSynthPath() const override { return synthPath_; }
  void setSynthPath(SynthPath path) { synthPath_ = std::move(path); }

 private:
  SynthPath synthPath_;
};

/// The edit menu of a page section; it remembers the view it was opened for.
class BasicSysexEditorMenu : public QMenu {
 public:
  explicit BasicSysexEditorMenu(QWidget* sender);
  QWidget* sender() const { return sender_.data(); }

 private:
  QPointer<QWidget> sender_;
};

/// What a page holds of the library browser it opens for one part of its patch: the part's
/// path, what a choice does and how the patch to store is made. The librarian's popover browser
/// fills it with the library; this one lists nothing.
class NuPopoverPatchBrowserController : public ViewController {
 public:
  virtual void set(std::shared_ptr<SynthModuleEditing> module, SynthPath path);
  const SynthPath& path() const { return path_; }
  /// Keys pressed in the popover go on to the page that opened it.
  virtual void setPresentingView(QWidget* /*view*/) {}
  /// The title of the item that opens it, shown on its window.
  std::string title;
  std::function<void(const std::shared_ptr<AnySysexPatch>&)> zevudedovSelectedHandler;
  std::function<std::shared_ptr<AnySysexPatch>()> zevudedovSaveHandler;

 private:
  std::weak_ptr<SynthModuleEditing> module_;
  SynthPath path_;
};

/// Makes pages of a module from descriptions: a `patch` description becomes a page controller,
/// a `paged` one a paged controller; each runs the prefix, the builders, the effects and then
/// the layout and colours of its description, in that order.
class DescriptionPageMaker : public PatchPageMaker, public std::enable_shared_from_this<DescriptionPageMaker> {
 public:
  /// Makes the library browser of a part's "Load/Save" item; without one the item's browser
  /// lists nothing.
  using PatchBrowserMaker = std::function<NuPopoverPatchBrowserController*()>;

  DescriptionPageMaker(std::shared_ptr<SynthModuleEditing> module, Executor* executor = nullptr, PatchBrowserMaker patchBrowser = nullptr)
      : module_(std::move(module)), executor_(executor), patchBrowser_(std::move(patchBrowser)) {}
  PatchEditorController* makeViewController(const PatchController& description) override;
  std::shared_ptr<SynthModuleEditing> module() const override { return module_.lock(); }
  NuPopoverPatchBrowserController* makePatchBrowser() override {
    return patchBrowser_ ? patchBrowser_() : new NuPopoverPatchBrowserController;
  }

 private:
  std::weak_ptr<SynthModuleEditing> module_;
  Executor* executor_;
  PatchBrowserMaker patchBrowser_;
};

}  // namespace zv
