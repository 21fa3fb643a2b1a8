#pragma once

#include <QFont>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Modules/ModuleSaveInfo.h"
#include "ZVCore/UI/Librarian/BackupEditorController.h"
#include "ZVCore/UI/Librarian/InfoItemProvider.h"
#include "ZVCore/UI/Librarian/NuRxMultiSysexController.h"

namespace zv {

class CompositeStateManager;
class ModuleSynthNavButton;

/// One part of a full-reference object: its number in the section, the patch it names and a
/// button that opens the part's editor. Dimmed while the part is not taken into the object: its
/// ground shows through its fill, and its texts take colours that still read on what shows.
class FullRefEditorCell : public QWidget {
 public:
  explicit FullRefEditorCell(QWidget* parent = nullptr);
  ZVLabel* numberLabel() const { return numberLabel_; }
  ZVLabel* nameLabel() const { return nameLabel_; }
  ModuleSynthNavButton* editButton() const { return editButton_; }
  double alpha() const { return alpha_; }
  void setAlpha(double alpha);
  const Rgba& backgroundColor() const { return background_; }
  void setBackgroundColor(const Rgba& color);
  /// What lies behind the cell: a dimmed cell's fill is mixed with it.
  void setGroundColor(const Rgba& color);
  /// The name's colour and the tint of the number and the Edit button, before they are made to
  /// read on the cell.
  void setTextColors(const Rgba& text, const Rgba& tint);
  /// The fill as it shows, dimmed or not.
  Rgba shownBackgroundColor() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void restyle();

  ZVLabel* numberLabel_;
  ZVLabel* nameLabel_;
  ModuleSynthNavButton* editButton_;
  double alpha_ = 1;
  Rgba background_ = Rgba::gray(0.33);
  Rgba ground_ = Rgba::black();
  Rgba text_ = Rgba::white();
  Rgba tint_ = Rgba::fromHex(0x0000ff);
};

/// The full-reference grid's data: the object it shows, following the object's stream, and
/// which of its parts are taken into it (their save flags), as the object's keeper in the
/// module's editor holds them.
class FullRefEditorDelegate : public QObject, public CellGridDataSource {
 public:
  using Element = std::pair<MultiSysexChange, std::shared_ptr<AnyMultiZevudedov>>;
  std::function<void(FullRefEditorCell&)> willDisplayCell;
  std::function<void(BackupHeaderView&)> willDisplayHeader;

  const std::shared_ptr<MultiZevudedov>& fullRef() const { return fullRef_; }
  std::shared_ptr<SynthModule> synthModule() const { return synthModule_.lock(); }
  void setSynthModule(const std::shared_ptr<SynthModule>& module) { synthModule_ = module; }
  const std::optional<SynthPath>& synthPath() const { return synthPath_; }
  void setSynthPath(std::optional<SynthPath> path) { synthPath_ = std::move(path); }
  CellGridView* collectionView() const { return collectionView_.data(); }
  void setCollectionView(CellGridView* view) { collectionView_ = view; }
  /// The parts taken in, each true.
  SynthPathMap<bool> saveFlags() const;

  std::optional<SynthPath> path(CellIndexPath at) const;
  std::optional<CellIndexPath> indexPath(const SynthPath& path) const;
  void subscribe(std::optional<Observable<Element>> changes);
  void apply(const MultiSysexChange& change);
  /// A click on a part: takes it into the object or leaves it out again.
  void toggleSaveFlag(CellIndexPath at);
  /// The reference patch (last, save order 100) and every part taken in; may throw.
  std::vector<SaveRow> infoItems() const;
  FullRefEditorCell* cell(CellIndexPath at) const;

  // CellGridDataSource
  int numberOfSections() const override;
  int numberOfItems(int section) const override;
  QWidget* makeCell(CellIndexPath indexPath) override;
  QWidget* makeHeader(int section) override;

 private:
  void received(const Element& element);
  /// The keeper of the object in the module's editor, which holds the flags; none without one.
  std::shared_ptr<CompositeStateManager> keeper() const;
  bool flagged(const SynthPath& part) const;
  void reloadCell(CellIndexPath at);
  void fill(FullRefEditorCell& cell, CellIndexPath at) const;
  const FullRefTruss* truss() const;

  std::shared_ptr<MultiZevudedov> fullRef_;
  std::weak_ptr<SynthModule> synthModule_;
  std::optional<SynthPath> synthPath_;
  QPointer<CellGridView> collectionView_;
  std::optional<Disposable> changesSubscription_;
};

/// The grid of a full-reference object: a section per titled group of parts. A click on a part
/// takes it in or out; drops are the window's.
class FullRefEditorController : public ViewController,
                                public SynthModuleController,
                                public RxColorController,
                                public InfoItemProvider,
                                public NuRxMultiSysexController,
                                public BankGridView::DragHandler {
 public:
  using Element = FullRefEditorDelegate::Element;
  /// What the window makes of a drag and a drop on the grid; without them the grid takes none.
  std::function<Qt::DropAction(const QMimeData&)> windowDragOperation;
  std::function<bool(const QMimeData&)> windowPerformDrop;

  FullRefEditorController();
  ~FullRefEditorController() override;
  /// A controller bound to the module's object at the path.
  static FullRefEditorController* defaultInstance(std::shared_ptr<SynthModule> module, SynthPath path);

  std::shared_ptr<SynthModuleEditing> synthModule() const override { return module_; }
  std::optional<SynthPath> synthPath() const override { return path_; }
  void set(std::shared_ptr<SynthModuleEditing> module, std::optional<SynthPath> synthPath) override;
  void subscribe(std::optional<Observable<Element>> changes) { editorDelegate_->subscribe(std::move(changes)); }
  /// The window's section hands the path's stream over here.
  void subscribe(Observable<Element> changes) override { subscribe(std::optional<Observable<Element>>(std::move(changes))); }
  /// The stream of the module's keeper of the path; none without one.
  std::optional<Observable<Element>> changes() const;
  std::vector<SaveRow> infoItems() const override { return editorDelegate_->infoItems(); }
  const std::shared_ptr<MultiZevudedov>& fullRef() const { return editorDelegate_->fullRef(); }

  FullRefEditorDelegate& editorDelegate() const { return *editorDelegate_; }
  BankGridView* collectionView();
  /// A click on a cell.
  void didSelectItem(CellIndexPath at) { editorDelegate_->toggleSaveFlag(at); }

  // BankGridView::DragHandler: nothing is dragged out; drops are the window's.
  std::unique_ptr<QMimeData> dragData(CellIndexPath indexPath) override;
  Qt::DropAction dragMoved(const QMimeData& drag, CellIndexPath, DropOperation) override;
  bool dropped(const QMimeData& drag, QObject*, CellIndexPath, DropOperation) override;
  void clicked(CellIndexPath indexPath) override { didSelectItem(indexPath); }

  const Rgba& textColor() const { return textColor_; }
  const Rgba& tintColor() const { return tintColor_; }
  const Rgba& secondaryBackgroundColor() const { return secondaryBackgroundColor_; }
  void apply(const ColorGuide& colorGuide) override;

 protected:
  QWidget* loadView() override;
  void viewDidLoad() override;

 private:
  void style(FullRefEditorCell& cell) const;
  void style(BackupHeaderView& header) const;
  std::shared_ptr<SynthModule> module() const;

  std::shared_ptr<SynthModuleEditing> module_;
  std::optional<SynthPath> path_;
  FullRefEditorDelegate* editorDelegate_;
  Rgba backgroundColor_ = Rgba::black();
  Rgba textColor_ = Rgba::white();
  Rgba tintColor_ = Rgba::fromHex(0x0000ff);
  Rgba secondaryBackgroundColor_ = Rgba::gray(1.0 / 3.0);
  Rgba headerBackgroundColor_ = Rgba::fromHex(0x0000ff);
  /// The window's background, which shows through the grid.
  Rgba groundColor_ = Rgba::black();
  QFont headerFont_;
};

}  // namespace zv
