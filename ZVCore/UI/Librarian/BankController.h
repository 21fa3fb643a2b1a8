#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/UI/CellGridView.h"
#include "ZVCore/UI/Color.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/SynthPathParamController.h"
#include "ZVCore/UI/ViewController.h"

class QMimeData;

namespace zv {

class AnySysexPatchBank;
class AnyZevudedov;
class PatchTruss;
class SynthModule;
class ZVLabel;

/// The drag data of a stored object: its `.syx` bytes under its truss's type and, for a patch,
/// its name under the name type. Null when the object cannot give its bytes: such an object is
/// left out of a drag rather than dragged empty.
std::unique_ptr<QMimeData> zevudedovPasteboardItem(const AnyZevudedov& object);

/// Where a drag points: onto a cell, or into the gap before it.
enum class DropOperation { on, before };

/// One slot of a bank grid: the slot's name and the name of its patch.
class BankCollectionViewCell : public QWidget {
 public:
  explicit BankCollectionViewCell(QWidget* parent = nullptr);
  ZVLabel* numberLabel() const { return numberLabel_; }
  ZVLabel* nameLabel() const { return nameLabel_; }
  const Rgba& backgroundColor() const { return background_; }
  void setBackgroundColor(const Rgba& color);
  /// Widens the slot label to the given width (never below its own 28 px).
  void setNumberWidth(int width);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ZVLabel* numberLabel_;
  ZVLabel* nameLabel_;
  Rgba background_ = Rgba::gray(0.33);
};

/// A bank grid: hands drags over and onto its cells, and drags out of them, to its controller.
class BankGridView : public CellGridView {
 public:
  /// What the grid asks of its controller about drags.
  class DragHandler {
   public:
    virtual ~DragHandler() = default;
    virtual std::unique_ptr<QMimeData> dragData(CellIndexPath indexPath) = 0;
    virtual void dragBegan(CellIndexPath /*indexPath*/) {}
    virtual Qt::DropAction dragMoved(const QMimeData& /*drag*/, CellIndexPath /*indexPath*/, DropOperation /*operation*/) {
      return Qt::IgnoreAction;
    }
    virtual void dragLeft() {}
    virtual bool dropped(const QMimeData& /*drag*/, QObject* /*source*/, CellIndexPath /*indexPath*/, DropOperation /*operation*/) {
      return false;
    }
    /// A press and release on one cell without a drag between them.
    virtual void clicked(CellIndexPath /*indexPath*/) {}
  };

  explicit BankGridView(std::unique_ptr<CellGridLayout> layout, QWidget* parent = nullptr);
  void setDragHandler(DragHandler* handler) { handler_ = handler; }
  /// The item at a point of the viewport: onto the cell under it, else before the nearest one.
  std::pair<CellIndexPath, DropOperation> dropTarget(QPoint viewportPoint) const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  DragHandler* handler_ = nullptr;
  std::optional<CellIndexPath> pressed_;
  QPoint pressPoint_;
};

/// A patch taken out of a slot, renamed in place as its slot shows it (`slotPatchName`) when its
/// name is the default and no part of its data. A blank name field stays blank: the patch leaves
/// as the bank holds it.
void nameAsSlotPatch(AnySysexPatch& patch, int index, const MemSlot::Transform& transform);

/// The width in which every slot name of a bank of `count` slots fits, in the slot label's font:
/// the cells of one grid keep one column for their slot names, so no name is cut.
int slotLabelWidth(const QFont& font, const MemSlot::Transform& transform, int count);

/// The grid's data: the bank it shows, following the bank's stream, and what drops on it mean.
/// It never changes the bank itself: a drop only becomes a change for the bank's keeper.
class BankEditorDelegate : public QObject, public CellGridDataSource {
 public:
  using Element = std::pair<BankChange, std::shared_ptr<AnySysexPatchBank>>;
  /// Styles each cell as it is made (the grid makes them anew on every reload).
  std::function<void(BankCollectionViewCell&)> willDisplay;

  const std::shared_ptr<AnySysexPatchBank>& bank() const { return bank_; }
  std::shared_ptr<const PatchTruss> patchTruss() const;
  CellGridView* collectionView() const { return collectionView_.data(); }
  void setCollectionView(CellGridView* view);
  const MemSlot::Transform& slotTransform() const { return slotTransform_; }
  /// A slot's patch's name as its cell shows it (`slotPatchName`).
  std::string shownName(const AnySysexPatch& patch, int index) const;
  void setSlotTransform(MemSlot::Transform transform) {
    slotTransform_ = std::move(transform);
    numberWidth_.reset();
  }

  /// Follows the stream (none stops following); the bank shown stays until an element brings
  /// another. The first element always counts as a replacement.
  void subscribe(std::optional<Observable<Element>> changes);
  void apply(const BankChange& change);
  void registerDragTypes();
  void updateCells(const std::map<int, std::shared_ptr<AnySysexPatch>>& patches);
  BankCollectionViewCell* cell(int index) const;

  // CellGridDataSource
  int numberOfSections() const override { return 1; }
  int numberOfItems(int section) const override;
  QWidget* makeCell(CellIndexPath indexPath) override;

  Qt::DropAction validateDrop(const QMimeData& drag, CellIndexPath proposed, DropOperation operation) const;
  /// `fromThisGrid` tells a drag out of this very grid; `dragSource` is the slot it began on.
  std::optional<BankChange> acceptDrop(const QMimeData& drag, CellIndexPath indexPath, DropOperation operation, bool fromThisGrid,
                                       std::optional<CellIndexPath> dragSource) const;

 private:
  void received(const Element& element);

  std::shared_ptr<AnySysexPatchBank> bank_;
  QPointer<CellGridView> collectionView_;
  MemSlot::Transform slotTransform_ = MemSlot::Transform::user([](int location) { return std::to_string(location + 1); });
  std::optional<Disposable> changesSubscription_;
  /// The slot label width and the slot count it was measured for.
  std::optional<std::pair<int, int>> numberWidth_;
};

/// A bank shown as a grid of its slots, read-only; drags out of it carry its patches.
class BankController : public ViewController, public SynthModuleController, public RxColorController, public BankGridView::DragHandler {
 public:
  using Element = BankEditorDelegate::Element;

  BankController();
  ~BankController() override;

  std::shared_ptr<SynthModuleEditing> synthModule() const override { return module_; }
  std::optional<SynthPath> synthPath() const override { return path_; }
  /// Takes the module's naming of the path's slots, when it has one.
  void set(std::shared_ptr<SynthModuleEditing> module, std::optional<SynthPath> synthPath) override;
  void subscribe(std::optional<Observable<BankEditorDelegate::Element>> changes) { editorDelegate_->subscribe(std::move(changes)); }

  BankEditorDelegate& editorDelegate() const { return *editorDelegate_; }
  BankGridView* collectionView();
  /// The smallest grid that shows every slot within `available`: as few columns as the height
  /// allows, as many as the width allows; past that the slots scroll.
  QSize fittingSize(const QSize& available);

  const Rgba& backgroundColor() const { return backgroundColor_; }
  const Rgba& textColor() const { return textColor_; }
  const Rgba& tintColor() const { return tintColor_; }
  const Rgba& numberColor() const { return numberColor_; }
  const Rgba& secondaryBackgroundColor() const { return secondaryBackgroundColor_; }

  void apply(const ColorGuide& colorGuide) override;
  virtual Rgba collectionBackgroundColor(const ColorGuide& colorGuide) const;

  // BankGridView::DragHandler
  std::unique_ptr<QMimeData> dragData(CellIndexPath indexPath) override;

 protected:
  QWidget* loadView() override;
  void viewDidLoad() override;
  /// Colours every cell the grid holds.
  void styleCells();
  void style(BankCollectionViewCell& cell) const;
  std::shared_ptr<SynthModule> module() const;

 private:
  std::shared_ptr<SynthModuleEditing> module_;
  std::optional<SynthPath> path_;
  BankEditorDelegate* editorDelegate_;
  Rgba backgroundColor_ = Rgba::black();
  Rgba textColor_ = Rgba::white();
  Rgba tintColor_ = Rgba::fromHex(0x0000ff);
  Rgba numberColor_ = Rgba::fromHex(0x0000ff);
  Rgba secondaryBackgroundColor_ = Rgba::gray(1.0 / 3.0);
};

/// The editable bank grid of a bank window: drops become changes of the module's bank, and the
/// cell under an accepted drag is tinted.
class BankEditorController : public BankController {
 public:
  /// What the window says of a drag the slots refuse; without one, the editor window the grid
  /// is in answers, and outside one the drag is refused.
  std::function<Qt::DropAction(const QMimeData&)> unhandledDragOperation;
  /// Where a drop that makes no change goes; without one, the bank window the grid is in
  /// takes it (a whole bank file), and outside one it is refused.
  std::function<bool(const QMimeData&)> unhandledDrop;

  Rgba collectionBackgroundColor(const ColorGuide& colorGuide) const override;
  std::optional<CellIndexPath> highlighted() const { return highlighted_; }

  void dragBegan(CellIndexPath indexPath) override;
  Qt::DropAction dragMoved(const QMimeData& drag, CellIndexPath indexPath, DropOperation operation) override;
  void dragLeft() override;
  /// True when the drop made a change or the window took it.
  bool dropped(const QMimeData& drag, QObject* source, CellIndexPath indexPath, DropOperation operation) override;
  /// Whether a drop may change the bank now: not while a save writes into it.
  bool takesDrops() const;

 private:
  void setHighlighted(std::optional<CellIndexPath> indexPath);

  std::optional<CellIndexPath> dragSource_;
  std::optional<CellIndexPath> highlighted_;
};

}  // namespace zv
