#pragma once

#include <QFont>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/UI/Librarian/BankController.h"
#include "ZVCore/UI/Librarian/NuRxMultiSysexController.h"

namespace zv {

class AnyMultiZevudedov;
class MultiZevudedov;
class SysexTruss;

/// The title bar of a section of a librarian grid.
class BackupHeaderView : public QWidget {
 public:
  explicit BackupHeaderView(QWidget* parent = nullptr);
  ZVLabel* label() const { return label_; }
  /// A line at the header's far end, for a part that shows nothing under its title.
  ZVLabel* note() const { return note_; }
  const Rgba& backgroundColor() const { return background_; }
  void setBackgroundColor(const Rgba& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ZVLabel* label_;
  ZVLabel* note_;
  Rgba background_ = Rgba::clear();
};

/// What the header of a part without slots (global settings, a single patch) says under its
/// title's row, so that the empty space below it reads as meant.
inline constexpr const char* backupPartWithoutSlotsNote = "No slots: edited in its own window";

/// Swaps two shown cells: each glides to the other's place and takes the slot name of where it
/// lands, then the grid is made anew. Without animations the move is immediate.
void animateCellSwap(CellGridView& grid, BankCollectionViewCell& a, BankCollectionViewCell& b, const std::string& slotOfA,
                     const std::string& slotOfB);

/// The backup grid's data: the backup it shows, following the backup's stream, and what drops
/// on its bank slots mean. It never changes the backup itself.
class BackupEditorDelegate : public QObject, public CellGridDataSource {
 public:
  using Element = std::pair<MultiSysexChange, std::shared_ptr<AnyMultiZevudedov>>;
  std::function<void(BankCollectionViewCell&)> willDisplayCell;
  std::function<void(BackupHeaderView&)> willDisplayHeader;

  const std::shared_ptr<MultiZevudedov>& backup() const { return backup_; }
  std::shared_ptr<SynthModule> synthModule() const { return synthModule_.lock(); }
  void setSynthModule(const std::shared_ptr<SynthModule>& module) { synthModule_ = module; }
  CellGridView* collectionView() const { return collectionView_.data(); }
  void setCollectionView(CellGridView* view) { collectionView_ = view; }

  std::shared_ptr<const SysexTruss> truss(int section) const;
  std::optional<SynthPath> path(int section) const;
  std::optional<int> section(const SynthPath& path) const;
  MemSlot::Transform slotTransform(int section) const;

  /// Follows the stream (none stops following). The first backup always counts as a
  /// replacement; elements without a backup are ignored.
  void subscribe(std::optional<Observable<Element>> changes);
  void apply(const MultiSysexChange& change);
  void updateCells(int section, const std::map<int, std::shared_ptr<AnySysexPatch>>& patches);
  BankCollectionViewCell* cell(CellIndexPath indexPath) const;
  void registerDragTypes();

  // CellGridDataSource
  int numberOfSections() const override;
  int numberOfItems(int section) const override;
  QWidget* makeCell(CellIndexPath indexPath) override;
  QWidget* makeHeader(int section) override;

  Qt::DropAction validateDrop(const QMimeData& drag, CellIndexPath proposed, DropOperation operation) const;
  std::optional<MultiSysexChange> acceptDrop(const QMimeData& drag, CellIndexPath indexPath, DropOperation operation, bool fromThisGrid,
                                             std::optional<CellIndexPath> dragSource) const;
  /// What a drag of a slot carries: the patch, or the full-reference object it heads when the
  /// module has one of its kind. Null when the slot or the object's bytes cannot be had.
  std::unique_ptr<QMimeData> dragData(CellIndexPath indexPath) const;

 private:
  void received(const Element& element);
  void swap(CellIndexPath a, CellIndexPath b);

  std::shared_ptr<MultiZevudedov> backup_;
  std::weak_ptr<SynthModule> synthModule_;
  QPointer<CellGridView> collectionView_;
  std::optional<Disposable> changesSubscription_;
  MemSlot::Transform defaultTransform_ = MemSlot::Transform::user([](int location) { return std::to_string(location + 1); });
  /// Each section's slot label width, once measured.
  std::map<int, int> numberWidths_;
};

/// A backup as a grid: a titled section per part, a cell per slot of each bank. Drops become
/// changes of the backup's keeper, drags carry patches out.
class BackupEditorController : public ViewController,
                               public SynthModuleController,
                               public RxColorController,
                               public NuRxMultiSysexController,
                               public BankGridView::DragHandler {
 public:
  using Element = BackupEditorDelegate::Element;
  /// Where a drop that makes no change goes (the window, for a whole backup file); without it
  /// such a drop is refused.
  std::function<bool(const QMimeData&)> unhandledDrop;
  /// What the window makes of a drag the grid refuses.
  std::function<Qt::DropAction(const QMimeData&)> windowDragOperation;

  BackupEditorController();
  ~BackupEditorController() override;
  /// A controller bound to the module's backup at the path.
  static BackupEditorController* defaultInstance(std::shared_ptr<SynthModule> module, SynthPath path);

  std::shared_ptr<SynthModuleEditing> synthModule() const override { return module_; }
  std::optional<SynthPath> synthPath() const override { return path_; }
  void set(std::shared_ptr<SynthModuleEditing> module, std::optional<SynthPath> synthPath) override;
  void subscribe(std::optional<Observable<Element>> changes) { editorDelegate_->subscribe(std::move(changes)); }
  /// The window's section hands the path's stream over here.
  void subscribe(Observable<Element> changes) override { subscribe(std::optional<Observable<Element>>(std::move(changes))); }
  /// The stream of the module's keeper of the path, as the grid follows it; none without one.
  std::optional<Observable<Element>> changes() const;
  /// Hands a change to the keeper of the path, to be sent; dropped without module or path.
  void push(const MultiSysexChange& change);
  const std::shared_ptr<MultiZevudedov>& backup() const { return editorDelegate_->backup(); }

  BackupEditorDelegate& editorDelegate() const { return *editorDelegate_; }
  BankGridView* collectionView();
  std::optional<CellIndexPath> highlighted() const { return hitCell_; }

  const Rgba& backgroundColor() const { return backgroundColor_; }
  const Rgba& textColor() const { return textColor_; }
  const Rgba& tintColor() const { return tintColor_; }
  /// The tint as slot numbers and part titles show it: readable on their cells and headers.
  const Rgba& numberColor() const { return numberColor_; }
  const Rgba& titleColor() const { return titleColor_; }
  const Rgba& secondaryBackgroundColor() const { return secondaryBackgroundColor_; }
  const Rgba& headerBackgroundColor() const { return headerBackgroundColor_; }
  void apply(const ColorGuide& colorGuide) override;

  // BankGridView::DragHandler
  std::unique_ptr<QMimeData> dragData(CellIndexPath indexPath) override;
  void dragBegan(CellIndexPath indexPath) override { dragSourceIndexPath_ = indexPath; }
  Qt::DropAction dragMoved(const QMimeData& drag, CellIndexPath indexPath, DropOperation operation) override;
  void dragLeft() override { setHitCell(std::nullopt); }
  /// True when the drop became a change or the window took it.
  bool dropped(const QMimeData& drag, QObject* source, CellIndexPath indexPath, DropOperation operation) override;
  /// Whether a drop may change the backup now: not while a save writes into a bank of it.
  bool takesDrops() const;

 protected:
  QWidget* loadView() override;
  void viewDidLoad() override;

 private:
  void setHitCell(std::optional<CellIndexPath> indexPath);
  void style(BankCollectionViewCell& cell) const;
  void style(BackupHeaderView& header) const;
  std::shared_ptr<SynthModule> module() const;

  std::shared_ptr<SynthModuleEditing> module_;
  std::optional<SynthPath> path_;
  BackupEditorDelegate* editorDelegate_;
  std::optional<CellIndexPath> dragSourceIndexPath_;
  std::optional<CellIndexPath> hitCell_;
  Rgba backgroundColor_ = Rgba::black();
  Rgba textColor_ = Rgba::white();
  Rgba tintColor_ = Rgba::fromHex(0x0000ff);
  Rgba numberColor_ = Rgba::fromHex(0x0000ff);
  Rgba titleColor_ = Rgba::fromHex(0x0000ff);
  Rgba secondaryBackgroundColor_ = Rgba::gray(1.0 / 3.0);
  Rgba headerBackgroundColor_ = Rgba::fromHex(0x0000ff);
  QFont headerFont_;
};

}  // namespace zv
