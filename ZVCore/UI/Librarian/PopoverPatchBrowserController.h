#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/Library/PatchBrowserController.h"
#include "ZVCore/UI/Library/ZevudedovBrowser.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ViewController.h"

namespace zv {

class AnySysexPatch;
class SynthModule;

/// What a page asks of the small library browser it opens for one part of its patch.
class NuModulePopoverPatchBrowserController : public RxColorController {
 public:
  /// Puts a chosen patch into the part; may throw.
  using SelectedHandler = std::function<void(const std::shared_ptr<AnySysexPatch>&)>;
  /// Makes the part's patch to save; may throw.
  using SaveHandler = std::function<std::shared_ptr<AnySysexPatch>()>;
  virtual const SelectedHandler& zevudedovSelectedHandler() const = 0;
  virtual void setZevudedovSelectedHandler(SelectedHandler handler) = 0;
  virtual const SaveHandler& zevudedovSaveHandler() const = 0;
  virtual void setZevudedovSaveHandler(SaveHandler handler) = 0;
};

/// The library of one part of a patch, in a small window beside the page: a patch chosen there
/// goes to the page through its handler, and the page's part can be saved into the library shown.
/// Keys go on to the page that opened it. The page's "Load/Save" item shows it.
class PopoverPatchBrowserController : public NuPopoverPatchBrowserController,
                                      public NuModulePopoverPatchBrowserController,
                                      public ActionResponder,
                                      public ZevudedovBrowserResponder {
 public:
  static constexpr int preferredWidth = 200;
  static constexpr int preferredHeight = 500;
  static constexpr const char* saveTitle = "Save to Library";

  explicit PopoverPatchBrowserController(PatchPartBrowserController::Options browserOptions = {});
  ~PopoverPatchBrowserController() override;

  /// The library is listed once the popover is first shown: a page makes one for every part
  /// it has, and most are never opened.
  void set(std::shared_ptr<SynthModule> module, const SynthPath& path);
  /// A page's module; one that is not a running module lists nothing.
  void set(std::shared_ptr<SynthModuleEditing> module, SynthPath path) override;
  PatchPartBrowserController& browser() const { return *browser_; }
  /// Where keys pressed in the popover go.
  void setPresentingView(QWidget* view) override { presentingView_ = view; }
  /// Shows the first tab, the library of the part's own kind, and saves the part into its
  /// chosen folder (asking before it replaces a file).
  void savePart();

  const SelectedHandler& zevudedovSelectedHandler() const override { return NuPopoverPatchBrowserController::zevudedovSelectedHandler; }
  void setZevudedovSelectedHandler(SelectedHandler handler) override {
    NuPopoverPatchBrowserController::zevudedovSelectedHandler = std::move(handler);
  }
  const SaveHandler& zevudedovSaveHandler() const override { return NuPopoverPatchBrowserController::zevudedovSaveHandler; }
  void setZevudedovSaveHandler(SaveHandler handler) override { NuPopoverPatchBrowserController::zevudedovSaveHandler = std::move(handler); }
  void apply(const ColorGuide&) override {}

  /// A patch chosen in a browser goes to the handler; anything else is ignored.
  void zevudedovSelected(QObject* sender) override;
  /// The handler's patch goes into the browser that asked, when it can store it.
  void zevudedovSave(QObject* sender) override;

  // ActionResponder
  bool respondsToAction(const std::string& action) const override { return ZevudedovBrowserResponder::takes(action); }
  void performAction(const std::string& action, QObject* sender) override { ZevudedovBrowserResponder::perform(action, sender); }

 protected:
  QWidget* loadView() override;
  void viewDidLoad() override;

 private:
  void fitTabs();

  std::shared_ptr<SynthModule> module_;
  std::optional<SynthPath> synthPath_;
  PatchPartBrowserController* browser_;
  QPointer<QWidget> presentingView_;
};

}  // namespace zv
