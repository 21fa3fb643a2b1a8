#pragma once

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <concepts>
#include <memory>
#include <optional>

#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/ColorGuide.h"
#include "ZVCore/UI/Librarian/BackupEditorController.h"
#include "ZVCore/UI/Librarian/BankController.h"
#include "ZVCore/UI/Library/ZevudedovBrowser.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/SynthPathParamController.h"
#include "ZVCore/UI/ViewController.h"

namespace zv {

/// A read-only preview of a library object beside the browser: its name, the object shown in
/// full by an embedded controller of the kind that edits it, and a button that asks the window
/// to load it ("zevudedovSelected:" along the responder chain). It knows nothing of files or
/// windows; nothing done in the embedded controller reaches a document or the instrument.
///
/// `Embedded` is a view controller with an `Element` (a change and the object after it) and
/// `subscribe` to a stream of them.
template <class Embedded>
class PreviewController : public ViewController, public SynthModuleController, public RxColorController, public FittingPreview {
 public:
  /// The width of a pane whose embedded view cannot tell the size it needs.
  static constexpr int narrowWidth = 120;

  using Element = typename Embedded::Element;
  using Change = typename Element::first_type;
  using Object = typename Element::second_type::element_type;

  /// The name; null before the view loads or once it is gone.
  QLabel* label() const { return label_; }
  QPushButton* button() const { return button_; }
  /// The embedded controller, once one has been added as a child.
  Embedded* controller() const { return controller_; }

  const std::shared_ptr<Object>& zevudedov() const { return zevudedov_; }
  void setZevudedov(std::shared_ptr<Object> object) {
    zevudedov_ = std::move(object);
    showZevudedov();
    updateLabel();
  }

  /// Hands the object, whole, to the embedded controller, when both are there.
  void showZevudedov() {
    if (!zevudedov_ || !controller_) return;
    controller_->subscribe(Observable<Element>::just(Change::replacing(zevudedov_)));
  }
  /// Without an object the label keeps what it shows.
  void updateLabel() {
    if (zevudedov_ && label_) label_->setText(QString::fromStdString(zevudedov_->name()));
  }

  std::shared_ptr<SynthModuleEditing> synthModule() const override { return synthModule_; }
  std::optional<SynthPath> synthPath() const override { return synthPath_; }
  /// Children added from now on that are bound to a module get this one (as every controller
  /// hands its binding to children it adds); those already there keep what they have.
  void set(std::shared_ptr<SynthModuleEditing> module, std::optional<SynthPath> path) override {
    synthModule_ = std::move(module);
    synthPath_ = std::move(path);
  }

  const std::optional<ColorGuide>& colorGuide() const { return colorGuide_; }
  void apply(const ColorGuide& colorGuide) override { colorGuide_ = colorGuide; }

  /// The embedded view's own fitting size with the name and the button around it, when the
  /// embedded controller can tell one; otherwise a narrow pane of the available height.
  QSize fittingSize(const QSize& available) override {
    if constexpr (requires(Embedded& e, const QSize& s) { { e.fittingSize(s) } -> std::convertible_to<QSize>; }) {
      QWidget* pane = view();
      auto* column = qobject_cast<QVBoxLayout*>(pane->layout());
      if (controller_ && column) {
        const QMargins margins = column->contentsMargins();
        int chromeHeight = margins.top() + margins.bottom();
        int chromeWidth = 0;
        for (QWidget* part : {static_cast<QWidget*>(label_.data()), static_cast<QWidget*>(button_.data())}) {
          if (!part) continue;
          chromeHeight += part->sizeHint().height() + std::max(column->spacing(), 0);
          chromeWidth = std::max(chromeWidth, part->minimumSizeHint().width());
        }
        const QSize inner = controller_->fittingSize(available.shrunkBy(QMargins(margins.left(), chromeHeight, margins.right(), 0)));
        return {std::max(inner.width(), chromeWidth) + margins.left() + margins.right(), inner.height() + chromeHeight};
      }
    }
    return {narrowWidth, available.height()};
  }

  void addChild(ViewController* child) override {
    ViewController::addChild(child);
    if (auto* embedded = dynamic_cast<Embedded*>(child)) {
      controller_ = embedded;
      showZevudedov();
    }
  }

 protected:
  QWidget* loadView() override {
    auto* pane = new QWidget;
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(4, 4, 4, 4);
    label_ = new QLabel(pane);
    label_->setWordWrap(true);
    button_ = new QPushButton(QStringLiteral("Load"), pane);
    column->addWidget(label_);
    column->addWidget(button_);
    return pane;
  }

  void viewDidLoad() override {
    updateLabel();
    QObject::connect(button_, &QPushButton::clicked, this, [this] {
      ActionDispatch::sendAction(zevudedovSelectedAction, nullptr, this, button_ ? static_cast<QWidget*>(button_) : view());
    });
    for (ViewController* child : childControllers()) childAdded(*child);
    if (!controller_) addChild(new Embedded);
  }

  void childAdded(ViewController& child) override {
    QWidget* pane = viewIfLoaded();
    auto* column = pane ? qobject_cast<QVBoxLayout*>(pane->layout()) : nullptr;
    if (!column || !dynamic_cast<Embedded*>(&child)) return;
    // Between the name and the button, taking the height that is left.
    column->insertWidget(1, child.view(), 1);
  }

 private:
  QPointer<QLabel> label_;
  QPointer<QPushButton> button_;
  Embedded* controller_ = nullptr;
  std::shared_ptr<Object> zevudedov_;
  std::shared_ptr<SynthModuleEditing> synthModule_;
  std::optional<SynthPath> synthPath_;
  std::optional<ColorGuide> colorGuide_;
};

class BankPreviewController : public PreviewController<BankController> {};
class BackupPreviewController : public PreviewController<BackupEditorController> {};

}  // namespace zv
