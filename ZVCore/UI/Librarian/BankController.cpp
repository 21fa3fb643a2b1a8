/*
 * Draws a bank of patches as a grid of cells, turns mouse presses into clicks and drags, and turns
 * drops into changes of the bank. The grid view works out which cell the pointer is on and asks
 * its handler, the controller, what that means; the controller leaves the judgement to its
 * delegate. The delegate holds the current bank, is fed by a subscribed stream of changes, and
 * either relabels single cells or reloads the grid. An accepted drop goes from the delegate's
 * change to the path's state manager, so the drop code leaves the bank and the cells alone.
 * Colours live in the controller and are applied again after its reloads, because a reload makes
 * new cells.
 */
#include "ZVCore/UI/Librarian/BankController.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/BankStateManager.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/SysexPatchBank.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Editor/Zevudedov.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/Animation.h"
#include "ZVCore/UI/ColorGuide.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/Windows/CollectionWindows.h"
#include "ZVCore/UI/Windows/DraggedZevudedov.h"
#include "ZVCore/UI/ZVLabel.h"

namespace zv {

// Packs the object's file bytes under a type derived from its truss, and for a patch adds the name
// as a second entry. The result is null when the bytes cannot be made or the object has no truss,
// so callers must check before starting a drag.
std::unique_ptr<QMimeData> zevudedovPasteboardItem(const AnyZevudedov& object) {
  Bytes data;
  try {
    data = object.fileData();
  } catch (const std::exception&) {
    return nullptr;
  }
  const auto truss = object.anyTruss();
  if (!truss) return nullptr;
  auto item = std::make_unique<QMimeData>();
  item->setData(QString::fromStdString(pasteboardType(*truss)), QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
  if (auto* patch = dynamic_cast<const AnySysexPatch*>(&object)) {
    if (auto patchTruss = patch->patchTruss())
      item->setData(QString::fromStdString(pasteboardNameType(*patchTruss)), QByteArray::fromStdString(patch->name()));
  }
  return item;
}

// ---- BankCollectionViewCell ----

BankCollectionViewCell::BankCollectionViewCell(QWidget* parent)
    : QWidget(parent), numberLabel_(new ZVLabel(this)), nameLabel_(new ZVLabel(this)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 2, 6, 2);
  row->setSpacing(6);
  numberLabel_->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  numberLabel_->setFixedWidth(28);
  nameLabel_->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // A cell may be no wider than the grid's narrowest column (a preview beside the library is
  // just that): a long name gives up some of its size rather than its last letters.
  nameLabel_->setAdjustsFontSizeToFitWidth(true);
  nameLabel_->setMinimumScaleFactor(0.6);
  row->addWidget(numberLabel_);
  row->addWidget(nameLabel_, 1);
}

// The 28 pixels are a floor, the same width the constructor sets, so a bank with short slot names
// keeps its usual column and only wider labels push it out.
void BankCollectionViewCell::setNumberWidth(int width) { numberLabel_->setFixedWidth(std::max(28, width)); }

// Changes the patch in place, so that its name becomes the one its slot shows. A patch that keeps
// its name in its own data is left alone, and an unchanged name is not written again.
void nameAsSlotPatch(AnySysexPatch& patch, int index, const MemSlot::Transform& transform) {
  if (keepsNameInData(patch)) return;
  const auto truss = patch.patchTruss();
  const std::string shown = slotPatchName(patch.name(), index, truss ? truss->defaultName() : std::nullopt, transform);
  if (shown != patch.name()) patch.setName(shown);
}

// Measures the names of slots 0 to count - 1 and adds the spare room to the widest: labels of 20,
// 31 and 27 pixels give 35. With a count of zero the result is just the 4 spare pixels.
int slotLabelWidth(const QFont& font, const MemSlot::Transform& transform, int count) {
  const QFontMetrics metrics(font);
  int widest = 0;
  for (int k = 0; k < count; ++k) widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(transform.slot(k))));
  // A pixel or two of room: the label draws its text inside its bounds.
  return widest + 4;
}

void BankCollectionViewCell::setBackgroundColor(const Rgba& color) {
  background_ = color;
  update();
}

void BankCollectionViewCell::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(toQColor(background_));
  painter.drawRoundedRect(QRectF(rect()), 4, 4);
}

// ---- BankGridView ----

BankGridView::BankGridView(std::unique_ptr<CellGridLayout> layout, QWidget* parent) : CellGridView(std::move(layout), parent) {}

// Finds the cell under a viewport point, or failing that the nearest one, reported as "before" so
// that callers can tell a hit from a near miss. An empty grid gives item 0 of section 0 with
// "before", so the index path is a real cell for certain only with "on".
std::pair<CellIndexPath, DropOperation> BankGridView::dropTarget(QPoint viewportPoint) const {
  // Layout frames are in content coordinates, so the scroll offsets are added: a point at y 40 in
  // a grid scrolled by 200 is tested as y 240.
  const double x = viewportPoint.x() + horizontalScrollBar()->value();
  const double y = viewportPoint.y() + verticalScrollBar()->value();
  CellIndexPath nearest{0, 0};
  double best = -1;
  const int sections = numberOfSections();
  for (int section = 0; section < sections; ++section) {
    const int count = numberOfItems(section);
    for (int item = 0; item < count; ++item) {
      const auto a = layout().layoutAttributesForItem({item, section});
      if (!a) continue;
      const CellRect& f = a->frame;
      // The right and bottom edges are excluded, so a point on the border of two touching cells
      // belongs to just one of them.
      if (x >= f.x && x < f.maxX() && y >= f.y && y < f.maxY()) return {{item, section}, DropOperation::on};
      // Each distance is zero while the point lies within the cell's span on that axis. A point 10
      // to the right of a cell and level with it gives dx 10, dy 0 and a squared distance of 100.
      const double dx = std::max({f.x - x, 0.0, x - f.maxX()});
      const double dy = std::max({f.y - y, 0.0, y - f.maxY()});
      const double d = dx * dx + dy * dy;
      // A negative best means no cell has been measured yet. The strict comparison keeps the
      // earlier cell when two are equally near.
      if (best < 0 || d < best) best = d, nearest = {item, section};
    }
  }
  return {nearest, DropOperation::before};
}

// Remembers the pressed cell, which the move handler may turn into a drag and the release handler
// into a click. A press between cells or with another button leaves nothing remembered, so neither
// can follow.
void BankGridView::mousePressEvent(QMouseEvent* event) {
  const auto [indexPath, operation] = dropTarget(event->position().toPoint());
  pressed_.reset();
  if (event->button() == Qt::LeftButton && operation == DropOperation::on) pressed_ = indexPath;
  pressPoint_ = event->position().toPoint();
  CellGridView::mousePressEvent(event);
}

void BankGridView::mouseMoveEvent(QMouseEvent* event) {
  // Until the pointer has travelled the platform's drag distance the move is an ordinary one, so a
  // slightly shaky click does not become a drag.
  if (!pressed_ || !handler_ || !(event->buttons() & Qt::LeftButton) ||
      (event->position().toPoint() - pressPoint_).manhattanLength() < QApplication::startDragDistance()) {
    CellGridView::mouseMoveEvent(event);
    return;
  }
  const CellIndexPath from = *pressed_;
  // Forgotten before the drag starts: exec runs its own event loop, and a press still remembered
  // could start a second drag or count as a click afterwards.
  pressed_.reset();
  auto data = handler_->dragData(from);
  if (!data) return;
  // The handler must know the source before exec, since a drop on this same grid is delivered
  // while exec is still running.
  handler_->dragBegan(from);
  auto* drag = new QDrag(this);
  // The drag takes ownership of the data, hence the release from the unique pointer.
  drag->setMimeData(data.release());
  drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
}

void BankGridView::mouseReleaseEvent(QMouseEvent* event) {
  // Copied and cleared first, so that the press is over whatever the click handler does. The click
  // counts only when the button comes up on the cell it went down on.
  const auto pressed = pressed_;
  pressed_.reset();
  if (pressed && handler_ && event->button() == Qt::LeftButton) {
    const auto [indexPath, operation] = dropTarget(event->position().toPoint());
    if (operation == DropOperation::on && indexPath == *pressed) handler_->clicked(indexPath);
  }
  CellGridView::mouseReleaseEvent(event);
}

void BankGridView::dragEnterEvent(QDragEnterEvent* event) {
  // Entering only opens the way; each move decides on the cell under it.
  if (handler_ && event->mimeData()) event->acceptProposedAction();
  else event->ignore();
}

void BankGridView::dragMoveEvent(QDragMoveEvent* event) {
  if (!handler_ || !event->mimeData()) return event->ignore();
  const auto [indexPath, operation] = dropTarget(event->position().toPoint());
  const Qt::DropAction action = handler_->dragMoved(*event->mimeData(), indexPath, operation);
  if (action == Qt::IgnoreAction) return event->ignore();
  // The handler's action replaces the proposed one. A plain accept keeps it, where accepting the
  // proposed action would put the proposal back.
  event->setDropAction(action);
  event->accept();
}

void BankGridView::dragLeaveEvent(QDragLeaveEvent* event) {
  if (handler_) handler_->dragLeft();
  event->accept();
}

void BankGridView::dropEvent(QDropEvent* event) {
  if (!handler_ || !event->mimeData()) return event->ignore();
  const auto [indexPath, operation] = dropTarget(event->position().toPoint());
  // The handler does the work here and reports whether the drop was taken; a refusal is passed on
  // to the drag's source as an ignored event.
  if (!handler_->dropped(*event->mimeData(), event->source(), indexPath, operation)) return event->ignore();
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

// ---- BankEditorDelegate ----

std::shared_ptr<const PatchTruss> BankEditorDelegate::patchTruss() const {
  if (!bank_) return nullptr;
  const auto truss = bank_->bankTruss();
  return truss ? truss->anyPatchTruss() : nullptr;
}

// Drops can be switched on only once both a view and a bank with a patch truss are there. Either
// may come first, so this is tried here and again on each whole-bank replacement.
void BankEditorDelegate::setCollectionView(CellGridView* view) {
  collectionView_ = view;
  registerDragTypes();
}

// The old subscription ends before the new one starts, so two streams do not feed the grid at
// once. The callback holds a guarded pointer and does nothing once the delegate is gone.
void BankEditorDelegate::subscribe(std::optional<Observable<Element>> changes) {
  changesSubscription_.reset();
  if (changes) {
    QPointer<BankEditorDelegate> self(this);
    changesSubscription_.emplace(changes->subscribe([self](const Element& element) {
      if (self) self->received(element);
    }));
  }
  if (collectionView_) collectionView_->reloadData();
}

void BankEditorDelegate::received(const Element& element) {
  if (!element.second) return;
  // The grid has nothing to patch until it has shown a whole bank.
  const BankChange change = bank_ ? element.first : BankChange::replace(element.second);
  // Compared before bank_ is overwritten. A different number of slots needs other cells, which
  // relabelling cannot give, so the grid is reloaded, and that must come after the assignment
  // because the data source answers from bank_.
  const bool countChanged = !bank_ || bank_->patchCount() != element.second->patchCount();
  bank_ = element.second;
  if (countChanged && collectionView_) collectionView_->reloadData();
  apply(change);
}

// Brings the cells in line with a change but does not store it: bank_ has already been set by the
// time the stream's elements get here. A replacement is treated as a change of every slot.
void BankEditorDelegate::apply(const BankChange& change) {
  if (auto* replace = change.get<BankChange::Replace>()) {
    registerDragTypes();
    if (!replace->bank) return;
    std::map<int, std::shared_ptr<AnySysexPatch>> patches;
    const int count = replace->bank->patchCount();
    for (int i = 0; i < count; ++i) patches.emplace(i, replace->bank->patch(i));
    updateCells(patches);
  } else if (auto* changes = change.get<BankChange::PatchChanges>()) {
    updateCells(changes->patches);
  } else if (auto* swap = change.get<BankChange::PatchSwap>()) {
    auto* a = cell(swap->a);
    auto* b = cell(swap->b);
    // Both cells must exist and have a place in the layout before anything moves, so a swap is
    // shown whole or not at all.
    if (!a || !b || !collectionView_) return;
    const auto attrA = collectionView_->layout().layoutAttributesForItem({swap->a, 0});
    const auto attrB = collectionView_->layout().layoutAttributesForItem({swap->b, 0});
    if (!attrA || !attrB) return;
    // The cells carry their patch names along and take the slot name of where they land. For a
    // swap of 2 and 5, the cell from 2 glides to 5 and shows the name of slot 5.
    a->numberLabel()->setText(slotTransform_.slot(swap->b));
    b->numberLabel()->setText(slotTransform_.slot(swap->a));
    const QRect frameA = a->geometry(), frameB = b->geometry();
    QPointer<CellGridView> grid = collectionView_;
    if (!animationsEnabled()) {
      a->setGeometry(frameB);
      b->setGeometry(frameA);
      grid->reloadData();
      return;
    }
    // Despite its name this is a plain animation of the first cell; it owns the second one as a
    // child. Both run for 300 ms, and the end of this one reloads the grid, which puts cells made
    // from the current bank in place of the moved ones.
    auto* group = new QPropertyAnimation(a, "geometry", grid);
    group->setDuration(300);
    group->setEndValue(frameB);
    auto* other = new QPropertyAnimation(b, "geometry", group);
    other->setDuration(300);
    other->setEndValue(frameA);
    QObject::connect(group, &QPropertyAnimation::finished, grid, [grid] {
      if (grid) grid->reloadData();
    });
    other->start(QAbstractAnimation::DeleteWhenStopped);
    group->start(QAbstractAnimation::DeleteWhenStopped);
  }
  // A new bank name, a push or nothing at all shows nowhere in the grid.
}

// Does nothing until there is a view and a bank with a patch truss. The viewport is switched on as
// well, as a scroll area gets its drag events through it.
void BankEditorDelegate::registerDragTypes() {
  if (!patchTruss() || !collectionView_) return;
  collectionView_->setAcceptDrops(true);
  collectionView_->viewport()->setAcceptDrops(true);
}

void BankEditorDelegate::updateCells(const std::map<int, std::shared_ptr<AnySysexPatch>>& patches) {
  for (const auto& [index, patch] : patches) {
    auto* c = cell(index);
    // A slot without a cell or without a patch is passed over, and keeps whatever text it had.
    if (!c || !patch) continue;
    c->numberLabel()->setText(slotTransform_.slot(index));
    c->nameLabel()->setText(shownName(*patch, index));
  }
}

// Uses the same naming rule as nameAsSlotPatch, so a patch renamed for its slot on the way out
// carries the name seen in the grid.
std::string BankEditorDelegate::shownName(const AnySysexPatch& patch, int index) const {
  const auto truss = patch.patchTruss();
  return slotPatchName(patch.name(), index, truss ? truss->defaultName() : std::nullopt, slotTransform_);
}

BankCollectionViewCell* BankEditorDelegate::cell(int index) const {
  if (!collectionView_) return nullptr;
  return dynamic_cast<BankCollectionViewCell*>(collectionView_->cellForItem({index, 0}));
}

int BankEditorDelegate::numberOfItems(int section) const { return section == 0 && bank_ ? bank_->patchCount() : 0; }

QWidget* BankEditorDelegate::makeCell(CellIndexPath indexPath) {
  auto* c = new BankCollectionViewCell;
  // Styling comes before the width is measured, so any font it sets on the number label is the one
  // measured below.
  if (willDisplay) willDisplay(*c);
  if (!bank_) {
    print("Patch not found for item: " + std::to_string(indexPath.item));
    return c;
  }
  const int count = bank_->patchCount();
  // Measuring goes through every slot name, so the width is kept together with the slot count it
  // was measured for and worked out anew only when that count differs.
  if (!numberWidth_ || numberWidth_->second != count)
    numberWidth_ = std::pair{slotLabelWidth(c->numberLabel()->font(), slotTransform_, count), count};
  c->setNumberWidth(numberWidth_->first);
  c->numberLabel()->setText(slotTransform_.slot(indexPath.item));
  if (auto patch = bank_->patch(indexPath.item)) c->nameLabel()->setText(shownName(*patch, indexPath.item));
  return c;
}

// Which slot is under the pointer does not matter, only that there is one. The drag must hold a
// patch of this bank's truss, or a first file whose data that truss accepts.
Qt::DropAction BankEditorDelegate::validateDrop(const QMimeData& drag, CellIndexPath, DropOperation operation) const {
  if (operation != DropOperation::on) return Qt::IgnoreAction;
  const auto truss = patchTruss();
  if (!truss) return Qt::IgnoreAction;
  if (contains(drag, *truss)) return Qt::CopyAction;
  const auto file = firstURL(drag);
  if (file && acceptedFileData(*file, *truss)) return Qt::CopyAction;
  return Qt::IgnoreAction;
}

std::optional<BankChange> BankEditorDelegate::acceptDrop(const QMimeData& drag, CellIndexPath indexPath, DropOperation operation,
                                                         bool fromThisGrid, std::optional<CellIndexPath> dragSource) const {
  const auto truss = patchTruss();
  if (operation != DropOperation::on || !truss) return std::nullopt;
  // A drag from this grid is a swap and its data is not read: slot 3 dropped on slot 7 gives a
  // swap of 7 and 3. Without a known source it is handled like a patch from elsewhere and
  // overwrites the target.
  if (fromThisGrid && dragSource) return BankChange::patchSwap(indexPath.item, dragSource->item);
  auto object = std::dynamic_pointer_cast<AnySysexPatch>(zevudedov(drag, truss));
  if (!object) return std::nullopt;
  return BankChange::patchChange({{indexPath.item, object}});
}

// ---- BankController ----

BankController::BankController() : editorDelegate_(new BankEditorDelegate) {
  editorDelegate_->setParent(this);
  // The callback is stored in the delegate, so it holds the controller through a guarded pointer
  // and leaves the cell unstyled if the controller is gone.
  QPointer<BankController> self(this);
  editorDelegate_->willDisplay = [self](BankCollectionViewCell& cell) {
    if (self) self->style(cell);
  };
}

void BankController::style(BankCollectionViewCell& cell) const {
  cell.setBackgroundColor(secondaryBackgroundColor_);
  cell.nameLabel()->setTextColor(textColor_);
  cell.numberLabel()->setTextColor(numberColor_);
}

BankController::~BankController() = default;

// Besides keeping module and path, takes over the slot names the editor's truss defines for this
// path. When there is no entry for it, the delegate keeps the transform it already has.
void BankController::set(std::shared_ptr<SynthModuleEditing> module, std::optional<SynthPath> synthPath) {
  module_ = std::move(module);
  path_ = std::move(synthPath);
  const auto live = this->module();
  if (!live || !path_ || !live->synthEditor()) return;
  const auto& editorTruss = live->synthEditor()->editorTruss();
  if (!editorTruss) return;
  const auto& transforms = editorTruss->slotTransforms();
  if (auto it = transforms.find(*path_); it != transforms.end()) editorDelegate_->setSlotTransform(it->second);
}

std::shared_ptr<SynthModule> BankController::module() const { return std::dynamic_pointer_cast<SynthModule>(module_); }

BankGridView* BankController::collectionView() { return static_cast<BankGridView*>(view()); }

QWidget* BankController::loadView() { return new BankGridView(std::make_unique<FlexFlowLayout>()); }

namespace {

/// How wide a cell must be for its slot name and its patch name at full size, when every cell
/// of the bank is to show its name whole.
double widestCellContent(const BankEditorDelegate& delegate) {
  const auto& bank = delegate.bank();
  if (!bank) return 0;
  const BankCollectionViewCell probe;
  const QFontMetricsF metrics(probe.nameLabel()->font());
  const int count = bank->patchCount();
  double widest = 0;
  for (int k = 0; k < count; ++k) {
    if (auto patch = bank->patch(k))
      widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(delegate.shownName(*patch, k))));
  }
  const QMargins margins = probe.layout()->contentsMargins();
  const int number = std::max(28, slotLabelWidth(probe.numberLabel()->font(), delegate.slotTransform(), count));
  // Adds up the cell's row as its constructor lays it out: with a 28 pixel slot label and a widest
  // name of 80.3, that is 6 + 28 + 6 + 81 + 1 + 6 = 128. It must follow any change to that row.
  return margins.left() + number + probe.layout()->spacing() + std::ceil(widest) + 1 + margins.right();
}

}  // namespace

// Picks the fewest columns that show the bank without scrolling, within what the available width
// allows. If even the most columns are too tall, the full height is taken and room for a scroll
// bar is added.
QSize BankController::fittingSize(const QSize& available) {
  BankGridView* grid = collectionView();
  auto* flow = dynamic_cast<FlexFlowLayout*>(&grid->layout());
  if (!flow) return available;
  const int cellWidth = static_cast<int>(flow->minCellWidth);
  const double gap = flow->spacing;
  // The grid makes as many columns as its width holds cells of the least width, and shares the
  // width out among them. Where that leaves a cell too narrow for its names, the pane takes
  // fewer, wider columns: k cells of width w need k (w + gap) + gap points, which must still
  // count as k columns, less than (k + 1) least widths.
  const int scrollBar = grid->verticalScrollBar()->sizeHint().width();
  double wanted = widestCellContent(*editorDelegate_);
  // Past two least widths not even one column holds it: the names shrink instead.
  if (wanted + 2 * gap + scrollBar >= 2 * cellWidth) wanted = 0;
  // With a least width of 150, a gap of 5 and 160 wanted, two plain columns leave (300 - 15) / 2 =
  // 142.5 for each cell, too little, so the width becomes 2 * 165 + 5 = 335. A wanted width of 0
  // gives plain multiples of the least width.
  const auto widthFor = [&](int columns) -> int {
    if (wanted <= (columns * cellWidth - gap * (columns + 1)) / columns) return columns * cellWidth;
    return static_cast<int>(std::ceil(columns * (wanted + gap) + gap));
  };
  // The scroll bar is counted in, because the grid would otherwise find room for one more column
  // and make all of them narrower. At 335 with a bar of 15, 350 stays under 450 and two columns
  // remain two.
  const auto holds = [&](int columns) { return widthFor(columns) + scrollBar < (columns + 1) * cellWidth; };
  // Starts from the columns the plain width would hold and steps down while they would miscount or
  // overflow. With 480 available and the figures above, three columns need 500, so two are left.
  // One column is accepted untested.
  int most = std::max(1, available.width() / cellWidth);
  while (most > 1 && (!holds(most) || widthFor(most) > available.width())) --most;
  int columns = 1;
  while (columns < most && flow->heightFor(columns) > available.height()) ++columns;
  const int height = static_cast<int>(std::ceil(flow->heightFor(columns)));
  // The grid counts its columns from its whole width, so a scroll bar only adds to it.
  if (height <= available.height()) return {widthFor(columns), height};
  return {widthFor(columns) + scrollBar, available.height()};
}

// The view and data source are set before the reload that reads them, and styling comes last
// because it paints the cells that reload has made.
void BankController::viewDidLoad() {
  auto* grid = static_cast<BankGridView*>(viewIfLoaded());
  editorDelegate_->setCollectionView(grid);
  grid->setDataSource(editorDelegate_);
  grid->setDragHandler(this);
  grid->setAutoFillBackground(true);
  grid->viewport()->setAutoFillBackground(true);
  grid->reloadData();
  styleCells();
}

// The colours are kept even when there is no view yet; viewDidLoad then applies them. With a view,
// the reload comes first so that the new cells are the ones coloured.
void BankController::apply(const ColorGuide& colorGuide) {
  backgroundColor_ = collectionBackgroundColor(colorGuide);
  textColor_ = colorGuide.textColor(1);
  numberColor_ = colorGuide.ctrlValueColor(1);
  tintColor_ = colorGuide.tintColor(1);
  secondaryBackgroundColor_ = colorGuide.bankCellBackgroundColor(1);
  if (isViewLoaded()) {
    collectionView()->reloadData();
    styleCells();
  }
}

Rgba BankController::collectionBackgroundColor(const ColorGuide&) const { return Rgba::clear(); }

namespace {

// The grid's scroll bar in the grid's own colours: a thumb of the text's colour over a track
// that barely shows, so that the part that stands out is the one that says where the view is.
// (The platform's bar draws its thumb in the button colour, which on these light cells reads as
// the track, and its track as the thumb.)
QString scrollBarStyle(const Rgba& text) {
  // Turns a colour part from 0 to 1 into a style sheet number, so 0.5 becomes 128; values outside
  // the range are clamped.
  const auto channel = [](double v) { return std::to_string(std::clamp(static_cast<int>(std::lround(v * 255)), 0, 255)); };
  // The text's colour at an opacity out of 255.
  const auto tint = [&](int alpha) {
    return "rgba(" + channel(text.r) + ", " + channel(text.g) + ", " + channel(text.b) + ", " + std::to_string(alpha) + ")";
  };
  std::string sheet;
  sheet += "QScrollBar:vertical { background: " + tint(20) + "; width: 12px; margin: 0; border: none; }";
  sheet += "QScrollBar::handle:vertical { background: " + tint(120) + "; border-radius: 4px; min-height: 24px; margin: 2px; }";
  sheet += "QScrollBar::handle:vertical:hover, QScrollBar::handle:vertical:pressed { background: " + tint(170) + "; }";
  sheet += "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; background: none; }";
  sheet += "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }";
  return QString::fromStdString(sheet);
}

}  // namespace

// The grid makes every cell anew on each reload, so each reload is followed by colouring them.
void BankController::styleCells() {
  // Asks for the view only if it is loaded, so that styling does not itself bring the view into
  // being.
  auto* grid = static_cast<BankGridView*>(viewIfLoaded());
  if (!grid) return;
  QPalette palette = grid->viewport()->palette();
  palette.setColor(QPalette::Window, toQColor(backgroundColor_));
  grid->viewport()->setPalette(palette);
  grid->setPalette(palette);
  grid->verticalScrollBar()->setStyleSheet(scrollBarStyle(textColor_));
  if (grid->widget()) {
    // The inner widget must not paint its own background, or it would cover the colour given to
    // the viewport behind it.
    grid->widget()->setAutoFillBackground(false);
  }
  const int count = editorDelegate_->numberOfItems(0);
  for (int i = 0; i < count; ++i) {
    if (auto* c = editorDelegate_->cell(i)) style(*c);
  }
}

std::unique_ptr<QMimeData> BankController::dragData(CellIndexPath indexPath) {
  const auto& bank = editorDelegate_->bank();
  if (!bank) return nullptr;
  const auto patch = bank->patch(indexPath.item);
  if (!patch) return nullptr;
  // Must come before packing, since both the file bytes and the separate name entry are taken from
  // the patch as it is then.
  nameAsSlotPatch(*patch, indexPath.item, editorDelegate_->slotTransform());
  return zevudedovPasteboardItem(*patch);
}

// ---- BankEditorController ----

namespace {

// The controller of the editor window a view is in, found along the responder chain.
template <class Window>
Window* editorWindow(QWidget* view) {
  if (!view) return nullptr;
  for (ActionResponder* responder : ActionDispatch::responderChain(view)) {
    if (auto* window = dynamic_cast<Window*>(responder)) return window;
  }
  return nullptr;
}

}  // namespace

Rgba BankEditorController::collectionBackgroundColor(const ColorGuide& colorGuide) const { return colorGuide.backgroundColor(1); }

void BankEditorController::dragBegan(CellIndexPath indexPath) { dragSource_ = indexPath; }

// Gives the previous cell its normal colour back before tinting the new one, so at most one is
// marked. Moves within the same cell return early, and a highlighted slot that has no cell is
// skipped.
void BankEditorController::setHighlighted(std::optional<CellIndexPath> indexPath) {
  if (highlighted_ == indexPath) return;
  if (highlighted_) {
    if (auto* c = editorDelegate().cell(highlighted_->item)) c->setBackgroundColor(secondaryBackgroundColor());
  }
  highlighted_ = indexPath;
  if (highlighted_) {
    if (auto* c = editorDelegate().cell(highlighted_->item)) c->setBackgroundColor(tintColor());
  }
}

// Without a module, path or editor there is no save to collide with, so the answer is yes.
bool BankEditorController::takesDrops() const {
  const auto live = module();
  const auto path = synthPath();
  // While a save writes into the bank a drop would move or replace slots under its writes.
  return !(live && path && live->synthEditor() && live->synthEditor()->writesInto(*path));
}

// Answers in order: refusal during a save, then the slot under the pointer, then
// unhandledDragOperation if set, then the enclosing editor window. Only a drop the slot itself
// would take is highlighted.
Qt::DropAction BankEditorController::dragMoved(const QMimeData& drag, CellIndexPath indexPath, DropOperation operation) {
  if (!takesDrops()) {
    setHighlighted(std::nullopt);
    return Qt::IgnoreAction;
  }
  const Qt::DropAction action = editorDelegate().validateDrop(drag, indexPath, operation);
  setHighlighted(action == Qt::IgnoreAction ? std::nullopt : std::optional(indexPath));
  if (action != Qt::IgnoreAction) return action;
  // A whole bank dragged over the grid is still the window's to take.
  if (unhandledDragOperation) return unhandledDragOperation(drag);
  if (auto* window = editorWindow<EditorWindowController>(viewIfLoaded())) return window->dragOperation(drag);
  return Qt::IgnoreAction;
}

void BankEditorController::dragLeft() { setHighlighted(std::nullopt); }

bool BankEditorController::dropped(const QMimeData& drag, QObject* source, CellIndexPath indexPath, DropOperation operation) {
  setHighlighted(std::nullopt);
  auto* grid = static_cast<BankGridView*>(viewIfLoaded());
  // A drag started here has the grid as its source; a source whose parent is the grid counts too.
  // With no view loaded, a drop without a source object is taken as the grid's own.
  const bool fromThisGrid = grid ? (source == grid || (source && source->parent() == grid)) : source == nullptr;
  const auto from = dragSource_;
  // Cleared before any of the returns below, so that a refused drop leaves no source behind for a
  // later one to be mistaken for a swap.
  dragSource_.reset();
  if (!takesDrops()) {
    // The window says why.
    if (auto* window = editorWindow<BankEditorWindowController>(viewIfLoaded())) window->performDragOperation(drag);
    return false;
  }
  const auto change = editorDelegate().acceptDrop(drag, indexPath, operation, fromThisGrid, from);
  // No slot change came of it, so unhandledDrop decides if it is set, otherwise the bank editor
  // window, and their answer becomes the result. With neither, the drop is refused.
  if (!change) {
    if (unhandledDrop) return unhandledDrop(drag);
    auto* window = editorWindow<BankEditorWindowController>(viewIfLoaded());
    return window ? window->performDragOperation(drag) : false;
  }
  const auto live = module();
  const auto path = synthPath();
  if (!live || !path || !live->synthEditor()) return false;
  const auto manager = live->synthEditor()->stateManager<BankStateManager>(*path);
  if (!manager) return false;
  // The change is handed to the path's state manager instead of being applied to the cells here.
  // Returning true makes the grid accept the drop event.
  manager->changeInWindow(*change);
  return true;
}

}  // namespace zv
