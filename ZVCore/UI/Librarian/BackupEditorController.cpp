/*
 * Shows a synth backup as a grid with one section per part and one cell per patch slot, and turns
 * drops on it into changes. The delegate holds the current backup and serves as the grid's data
 * source; section k is entry k in the map of the backup's truss. Changes arrive through its
 * subscription and either reload the grid or touch the cells concerned. The controller gives the
 * delegate its module, colours cells and headers through hooks, and decides whether drops are
 * taken. It sends an accepted drop to the editor's state manager and does not alter the grid
 * itself.
 */
#include "ZVCore/UI/Librarian/BackupEditorController.h"

#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QPropertyAnimation>
#include <exception>

#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/CompositeStateManager.h"
#include "ZVCore/Editor/MultiZevudedov.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/SysexPatchBank.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/Animation.h"
#include "ZVCore/UI/ColorGuide.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/Windows/DraggedZevudedov.h"
#include "ZVCore/UI/ZVLabel.h"

namespace zv {

// ---- BackupHeaderView ----

BackupHeaderView::BackupHeaderView(QWidget* parent) : QWidget(parent), label_(new ZVLabel(this)), note_(new ZVLabel(this)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 2, 8, 2);
  label_->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  note_->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  note_->setFont(systemFont(12));
  note_->setAdjustsFontSizeToFitWidth(true);
  row->addWidget(label_, 1);
  row->addWidget(note_, 2);
}

void BackupHeaderView::setBackgroundColor(const Rgba& color) {
  background_ = color;
  update();
}

void BackupHeaderView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(toQColor(background_));
  // Drawn by hand to get the round corners, so a new colour needs the update() in the setter to
  // show.
  painter.drawRoundedRect(QRectF(rect()), 4, 4);
}

// Each cell at once gets the name of the slot it moves to, then the two trade frames. Both
// branches end in a reload, so the grid is built again from its data source and does not keep the
// moved cells as its final state.
void animateCellSwap(CellGridView& grid, BankCollectionViewCell& a, BankCollectionViewCell& b, const std::string& slotOfA,
                     const std::string& slotOfB) {
  a.numberLabel()->setText(slotOfA);
  b.numberLabel()->setText(slotOfB);
  // Both frames are read before either cell moves; otherwise the second would be sent to the place
  // it already has.
  const QRect frameA = a.geometry(), frameB = b.geometry();
  QPointer<CellGridView> view(&grid);
  if (!animationsEnabled()) {
    a.setGeometry(frameB);
    b.setGeometry(frameA);
    grid.reloadData();
    return;
  }
  auto* first = new QPropertyAnimation(&a, "geometry", &grid);
  first->setDuration(300);
  first->setEndValue(frameB);
  // The second animation belongs to the first and the first to the grid, so neither outlives the
  // grid. Both last 300 ms and the reload hangs on the first alone: a longer second one would be
  // cut short by it.
  auto* second = new QPropertyAnimation(&b, "geometry", first);
  second->setDuration(300);
  second->setEndValue(frameA);
  QObject::connect(first, &QPropertyAnimation::finished, &grid, [view] {
    if (view) view->reloadData();
  });
  second->start(QAbstractAnimation::DeleteWhenStopped);
  first->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---- BackupEditorDelegate ----

namespace {

// Gives null for no backup and for an object whose truss is of another kind; callers then act as
// if there were no sections. The pointer is borrowed, not owned.
const BackupTruss* backupTruss(const std::shared_ptr<MultiZevudedov>& backup) {
  return backup ? dynamic_cast<const BackupTruss*>(backup->truss().get()) : nullptr;
}

// Null when the module, its editor or the editor's truss is missing. Callers then treat the patch
// on its own, without anything it refers to.
std::shared_ptr<const FullRefTruss> refTrussFor(const std::shared_ptr<SynthModule>& module, const PatchTruss& patchTruss) {
  if (!module || !module->synthEditor() || !module->synthEditor()->editorTruss()) return nullptr;
  return module->synthEditor()->editorTruss()->refTruss(patchTruss);
}

}  // namespace

std::shared_ptr<const SysexTruss> BackupEditorDelegate::truss(int section) const {
  const auto* truss = backupTruss(backup_);
  // Grid positions come in unchecked, so a section outside the map gives null. path() has the same
  // bounds, so the two agree on which sections exist.
  if (!truss || section < 0 || section >= static_cast<int>(truss->trussMap().size())) return nullptr;
  return truss->trussMap()[static_cast<std::size_t>(section)].second;
}

std::optional<SynthPath> BackupEditorDelegate::path(int section) const {
  const auto* truss = backupTruss(backup_);
  if (!truss || section < 0 || section >= static_cast<int>(truss->trussMap().size())) return std::nullopt;
  return truss->trussMap()[static_cast<std::size_t>(section)].first;
}

// The inverse of path(), by linear search. A path that is not part of this backup gives nothing,
// and apply() drops changes to such a path.
std::optional<int> BackupEditorDelegate::section(const SynthPath& path) const {
  const auto* truss = backupTruss(backup_);
  if (!truss) return std::nullopt;
  const auto& map = truss->trussMap();
  for (std::size_t k = 0; k < map.size(); ++k) {
    if (map[k].first == path) return static_cast<int>(k);
  }
  return std::nullopt;
}

MemSlot::Transform BackupEditorDelegate::slotTransform(int section) const {
  const auto p = path(section);
  const auto module = synthModule();
  // Slot naming belongs to the editor, so without a module, path or editor, or without an entry
  // for this path, the default transform names the slots.
  if (!p || !module || !module->synthEditor() || !module->synthEditor()->editorTruss()) return defaultTransform_;
  const auto& transforms = module->synthEditor()->editorTruss()->slotTransforms();
  const auto it = transforms.find(*p);
  return it == transforms.end() ? defaultTransform_ : it->second;
}

void BackupEditorDelegate::subscribe(std::optional<Observable<Element>> changes) {
  // The old subscription ends before the new one starts, so elements of two streams cannot mix.
  // Without a new stream the backup held so far stays, and the reload below still shows it.
  changesSubscription_.reset();
  if (changes) {
    QPointer<BackupEditorDelegate> self(this);
    changesSubscription_.emplace(changes->subscribe([self](const Element& element) {
      if (self) self->received(element);
    }));
  }
  if (collectionView_) collectionView_->reloadData();
}

void BackupEditorDelegate::received(const Element& element) {
  auto object = std::dynamic_pointer_cast<MultiZevudedov>(element.second);
  // Elements that carry something other than a backup are ignored and leave the current one in
  // place.
  if (!object || !dynamic_cast<const BackupTruss*>(object->truss().get())) return;
  // The first backup to arrive counts as a full replacement whatever its change says, because
  // there are no cells yet to update. This must be decided before backup_ is overwritten in the
  // next line, and apply() in turn needs the new backup to find its sections.
  const MultiSysexChange change = backup_ ? element.first : MultiSysexChange::replace(object);
  backup_ = std::move(object);
  apply(change);
}

void BackupEditorDelegate::apply(const MultiSysexChange& change) {
  if (change.get<MultiSysexChange::Replace>()) {
    if (collectionView_) collectionView_->reloadData();
    registerDragTypes();
  } else if (const auto* bank = change.get<MultiSysexChange::Bank>()) {
    const auto s = section(bank->path);
    if (!s) return;
    if (const auto* replace = bank->change.get<BankChange::Replace>()) {
      if (!replace->bank) return;
      std::map<int, std::shared_ptr<AnySysexPatch>> patches;
      // A replaced bank is handled as a change of each of its patches, so it goes the same way as
      // single patch changes and the other sections are left alone.
      for (int i = 0; i < replace->bank->patchCount(); ++i) patches.emplace(i, replace->bank->patch(i));
      updateCells(*s, patches);
    } else if (const auto* changes = bank->change.get<BankChange::PatchChanges>()) {
      updateCells(*s, changes->patches);
    } else if (const auto* swapped = bank->change.get<BankChange::PatchSwap>()) {
      swap({swapped->a, *s}, {swapped->b, *s});
    }
  } else if (const auto* swapped = change.get<MultiSysexChange::PatchSwap>()) {
    // Here each side is a whole path ending in its slot number, the form acceptDrop() builds for a
    // swap between sections. It is split into the bank's path, which finds the section, and the
    // slot.
    const auto [bankA, slotA] = swapped->a.pathPlusEndex();
    const auto [bankB, slotB] = swapped->b.pathPlusEndex();
    const auto sectionA = section(bankA), sectionB = section(bankB);
    if (!sectionA || !sectionB) return;
    swap({static_cast<int>(slotA), *sectionA}, {static_cast<int>(slotB), *sectionB});
  } else if (const auto* name = change.get<MultiSysexChange::NameChange>()) {
    if (backup_) backup_->setName(name->name);
  }
  // A part's patch edit, a push or nothing at all shows nowhere in the grid.
}

void BackupEditorDelegate::swap(CellIndexPath a, CellIndexPath b) {
  auto* cellA = cell(a);
  auto* cellB = cell(b);
  if (!cellA || !cellB || !collectionView_) return;
  // Both places need a cell and a layout position to animate between; if one lacks either, nothing
  // is moved.
  if (!collectionView_->layout().layoutAttributesForItem(a) || !collectionView_->layout().layoutAttributesForItem(b)) return;
  // Each cell gets the name of the other's slot, from the other's section, as two banks may name
  // their slots differently. In a swap of items 2 and 5, the cell from 2 is labelled as slot 5.
  animateCellSwap(*collectionView_, *cellA, *cellB, slotTransform(b.section).slot(b.item), slotTransform(a.section).slot(a.item));
}

void BackupEditorDelegate::updateCells(int section, const std::map<int, std::shared_ptr<AnySysexPatch>>& patches) {
  const auto transform = slotTransform(section);
  for (const auto& [index, patch] : patches) {
    auto* c = cell({index, section});
    // A slot without a cell at present needs nothing: makeCell() reads the name from backup_,
    // which already holds the new state. A null patch leaves its cell's texts as they were.
    if (!c || !patch) continue;
    c->numberLabel()->setText(transform.slot(index));
    const auto patchTruss = patch->patchTruss();
    c->nameLabel()->setText(slotPatchName(patch->name(), index, patchTruss ? patchTruss->defaultName() : std::nullopt, transform));
  }
}

BankCollectionViewCell* BackupEditorDelegate::cell(CellIndexPath indexPath) const {
  return collectionView_ ? dynamic_cast<BankCollectionViewCell*>(collectionView_->cellForItem(indexPath)) : nullptr;
}

// Called both when the view has loaded and when a backup has arrived, as either may come first; it
// takes effect once both are there.
void BackupEditorDelegate::registerDragTypes() {
  if (!backup_ || !collectionView_) return;
  collectionView_->setAcceptDrops(true);
  collectionView_->viewport()->setAcceptDrops(true);
}

int BackupEditorDelegate::numberOfSections() const {
  const auto* truss = backupTruss(backup_);
  return truss ? static_cast<int>(truss->trussMap().size()) : 0;
}

int BackupEditorDelegate::numberOfItems(int section) const {
  const auto* bank = dynamic_cast<const BankTruss*>(truss(section).get());
  // A part that is not a bank has no slots, so its section consists of the header alone.
  return bank ? bank->patchCount() : 0;
}

QWidget* BackupEditorDelegate::makeCell(CellIndexPath indexPath) {
  auto* c = new BankCollectionViewCell;
  // The hook runs before the number width is measured, so a font set by it would be taken into
  // account.
  if (willDisplayCell) willDisplayCell(*c);
  const auto p = path(indexPath.section);
  const auto* bank = dynamic_cast<const BankTruss*>(truss(indexPath.section).get());
  if (!p || !bank || indexPath.item >= bank->patchCount()) {
    print("Patch not found for item: " + std::to_string(indexPath.item));
    // The grid still gets a cell, styled but without texts, rather than a null pointer.
    return c;
  }
  const auto transform = slotTransform(indexPath.section);
  auto& width = numberWidths_[indexPath.section];
  // Measured once per section over all its slots and then reused, so the numbers take the same
  // width in each cell. A new map entry starts at 0, which stands for not yet measured.
  if (width == 0) width = slotLabelWidth(c->numberLabel()->font(), transform, bank->patchCount());
  c->setNumberWidth(width);
  c->numberLabel()->setText(transform.slot(indexPath.item));
  if (const auto name = backup_ ? backup_->name(*p, indexPath.item) : std::nullopt) {
    const auto patchTruss = bank->anyPatchTruss();
    c->nameLabel()->setText(slotPatchName(*name, indexPath.item, patchTruss ? patchTruss->defaultName() : std::nullopt, transform));
  } else {
    c->nameLabel()->setText(std::nullopt);
  }
  return c;
}

QWidget* BackupEditorDelegate::makeHeader(int section) {
  auto* header = new BackupHeaderView;
  if (willDisplayHeader) willDisplayHeader(*header);
  const auto p = path(section);
  const auto module = synthModule();
  if (p && module) {
    if (auto title = zv::title(module->truss(), *p)) header->label()->setText(*title);
  }
  // Such a section has no cells, so the note is the only sign of why it is empty.
  if (truss(section) && !dynamic_cast<const BankTruss*>(truss(section).get())) header->note()->setText(backupPartWithoutSlotsNote);
  return header;
}

Qt::DropAction BackupEditorDelegate::validateDrop(const QMimeData& drag, CellIndexPath proposed, DropOperation operation) const {
  // Only a drop onto a cell counts; one between cells has no slot to go to.
  if (operation != DropOperation::on) return Qt::IgnoreAction;
  const auto bank = std::dynamic_pointer_cast<const BankTruss>(truss(proposed.section));
  if (!bank || !bank->anyPatchTruss()) return Qt::IgnoreAction;
  // A slot accepts its bank's own kind of patch and, where the editor has a full reference truss
  // for it, also a patch bundled with what it refers to.
  std::vector<std::shared_ptr<const SysexTruss>> candidates{bank->anyPatchTruss()};
  if (auto ref = refTrussFor(synthModule(), *bank->anyPatchTruss())) candidates.push_back(ref);
  for (const auto& candidate : candidates) {
    if (contains(drag, *candidate)) return Qt::CopyAction;
  }
  // Files are looked at only after the drag's own data has matched no candidate, and only the
  // first one dragged is tried.
  const auto file = firstURL(drag);
  if (!file) return Qt::IgnoreAction;
  for (const auto& candidate : candidates) {
    if (acceptedFileData(*file, *candidate)) return Qt::CopyAction;
  }
  return Qt::IgnoreAction;
}

// Works out the change a drop stands for without carrying it out. Within the grid a drag swaps two
// slots; from elsewhere it replaces the slot. Nothing is returned when the drop makes no change
// here, and the controller then offers it to the window.
std::optional<MultiSysexChange> BackupEditorDelegate::acceptDrop(const QMimeData& drag, CellIndexPath indexPath, DropOperation operation,
                                                                 bool fromThisGrid, std::optional<CellIndexPath> dragSource) const {
  const auto p = path(indexPath.section);
  const auto bank = std::dynamic_pointer_cast<const BankTruss>(truss(indexPath.section));
  if (operation != DropOperation::on || !p || !bank) return std::nullopt;
  if (fromThisGrid && dragSource) {
    // Within one bank a swap is a change of that bank, so item 3 dropped on item 7 gives
    // patchSwap(7, 3). Between banks each slot needs its full path: the source path plus 3 and the
    // target path plus 7.
    if (dragSource->section == indexPath.section) return MultiSysexChange::bank(*p, BankChange::patchSwap(indexPath.item, dragSource->item));
    const auto sourcePath = path(dragSource->section);
    if (!sourcePath) return std::nullopt;
    return MultiSysexChange::patchSwap(*sourcePath + sp::i(dragSource->item), *p + sp::i(indexPath.item));
  }
  // Whatever the drag holds is read with this bank's patch truss. If that yields no patch, the
  // slot stays as it is.
  auto patch = std::dynamic_pointer_cast<AnySysexPatch>(zevudedov(drag, bank->anyPatchTruss()));
  if (!patch) return std::nullopt;
  return MultiSysexChange::bank(*p, BankChange::patchChange({{indexPath.item, patch}}));
}

// Packs one slot as data that other views can take. Null means that no drag starts, and each
// failure ends that way, exceptions included, so that none escapes into the grid's drag handling.
std::unique_ptr<QMimeData> BackupEditorDelegate::dragData(CellIndexPath indexPath) const {
  const auto p = path(indexPath.section);
  if (!backup_ || !p) return nullptr;
  std::shared_ptr<AnySysexPatchBank> bank;
  try {
    bank = std::dynamic_pointer_cast<AnySysexPatchBank>(backup_->getZevudedov(*p));
  } catch (const std::exception&) {
    return nullptr;
  }
  if (!bank || indexPath.item < 0 || indexPath.item >= bank->patchCount()) return nullptr;
  const auto patch = bank->patch(indexPath.item);
  if (!patch || !patch->patchTruss()) return nullptr;
  // Done before the data is written, so that a name set here goes along with it.
  nameAsSlotPatch(*patch, indexPath.item, slotTransform(indexPath.section));

  std::shared_ptr<AnyZevudedov> object = patch;
  if (const auto ref = refTrussFor(synthModule(), *patch->patchTruss())) {
    // A performance leaves with the voices it refers to, read from this backup's banks.
    try {
      const auto body = backup_->fullRefBodyData(MemSlot{*p, indexPath.item}, *ref);
      // Without its voices the performance is not dragged at all, instead of leaving with
      // references to nothing.
      if (!body) return nullptr;
      object = std::make_shared<MultiZevudedov>(ref, *body);
    } catch (const std::exception&) {
      return nullptr;
    }
  }
  Bytes data;
  try {
    data = object->fileData();
  } catch (const std::exception&) {
    return nullptr;
  }
  auto item = std::make_unique<QMimeData>();
  // The type comes from the object finally packed, so a bundled performance travels under its full
  // reference truss, not under that of the bare patch. The byte array copies the data, which ends
  // with this function.
  item->setData(QString::fromStdString(pasteboardType(*object->anyTruss())),
                QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
  return item;
}

// ---- BackupEditorController ----

BackupEditorController::BackupEditorController() : editorDelegate_(new BackupEditorDelegate) {
  // The Qt parent owns the delegate and deletes it along with the controller.
  editorDelegate_->setParent(this);
  headerFont_ = systemFont(15, true);
  // The hooks hold a guarded pointer, so a call after the controller is gone does nothing.
  QPointer<BackupEditorController> self(this);
  editorDelegate_->willDisplayCell = [self](BankCollectionViewCell& cell) {
    if (self) self->style(cell);
  };
  editorDelegate_->willDisplayHeader = [self](BackupHeaderView& header) {
    if (self) self->style(header);
  };
}

BackupEditorController::~BackupEditorController() = default;

BackupEditorController* BackupEditorController::defaultInstance(std::shared_ptr<SynthModule> module, SynthPath path) {
  auto* c = new BackupEditorController;
  // Module and path must be set first, because changes() reads both. Without a stream the delegate
  // stays unsubscribed and its grid empty.
  c->set(module, path);
  if (auto stream = c->changes()) c->subscribe(std::move(stream));
  return c;
}

std::shared_ptr<SynthModule> BackupEditorController::module() const { return std::dynamic_pointer_cast<SynthModule>(module_); }

void BackupEditorController::set(std::shared_ptr<SynthModuleEditing> module, std::optional<SynthPath> synthPath) {
  module_ = std::move(module);
  path_ = std::move(synthPath);
  // The delegate gets the result of the cast, so a module that is not a SynthModule reaches it as
  // null and slots are named by the default transform.
  editorDelegate_->setSynthModule(this->module());
}

std::optional<Observable<BackupEditorController::Element>> BackupEditorController::changes() const { return multiSysexChanges(module().get(), path_); }

// Hands the change to the state manager for this backup's path. If the module, path, editor or
// manager is missing, the change is dropped without a message.
void BackupEditorController::push(const MultiSysexChange& change) {
  const auto live = module();
  if (!live || !path_ || !live->synthEditor()) return;
  const auto manager = live->synthEditor()->stateManager<CompositeStateManager>(*path_);
  if (!manager) return;
  manager->input().onNext({change, true});
}

BankGridView* BackupEditorController::collectionView() { return static_cast<BankGridView*>(view()); }

QWidget* BackupEditorController::loadView() { return new BankGridView(std::make_unique<FlexFlowLayout>()); }

void BackupEditorController::viewDidLoad() {
  auto* grid = static_cast<BankGridView*>(viewIfLoaded());
  // The delegate needs the grid before registerDragTypes(), which does nothing without one, and
  // the data source must be set before the reload that asks it for cells.
  editorDelegate_->setCollectionView(grid);
  grid->setDataSource(editorDelegate_);
  grid->setDragHandler(this);
  grid->setAutoFillBackground(true);
  // A Qt widget paints its palette's window colour only with this switched on, so the colour set
  // below depends on it.
  grid->viewport()->setAutoFillBackground(true);
  QPalette palette = grid->viewport()->palette();
  palette.setColor(QPalette::Window, toQColor(backgroundColor_));
  grid->viewport()->setPalette(palette);
  editorDelegate_->registerDragTypes();
  grid->reloadData();
}

// Runs as each cell is made and uses the colours of that moment; cells already made keep theirs
// until a reload.
void BackupEditorController::style(BankCollectionViewCell& cell) const {
  cell.setBackgroundColor(secondaryBackgroundColor_);
  cell.nameLabel()->setTextColor(textColor_);
  cell.numberLabel()->setTextColor(numberColor_);
}

void BackupEditorController::style(BackupHeaderView& header) const {
  header.setBackgroundColor(headerBackgroundColor_);
  header.label()->setFont(headerFont_);
  header.label()->setTextColor(titleColor_);
  header.note()->setTextColor(textColor_);
}

void BackupEditorController::apply(const ColorGuide& colorGuide) {
  backgroundColor_ = Rgba::clear();
  textColor_ = colorGuide.textColor(1);
  tintColor_ = colorGuide.tintColor(1);
  secondaryBackgroundColor_ = colorGuide.tertiaryBackgroundColor(1);
  headerBackgroundColor_ = colorGuide.backgroundColor(2);
  // A module's tint is a light colour in the light appearance (pale where the module's colour
  // is greyish): as it is, small slot numbers and titles in it fade into their backgrounds.
  numberColor_ = tintColor_.contrasting(secondaryBackgroundColor_);
  titleColor_ = tintColor_.contrasting(headerBackgroundColor_);
  // The colours may be set before the view exists; they are then kept, and viewDidLoad() and the
  // styling hooks pick them up.
  if (auto* grid = static_cast<BankGridView*>(viewIfLoaded())) {
    QPalette palette = grid->viewport()->palette();
    palette.setColor(QPalette::Window, toQColor(backgroundColor_));
    grid->viewport()->setPalette(palette);
    grid->reloadData();
  }
}

std::unique_ptr<QMimeData> BackupEditorController::dragData(CellIndexPath indexPath) { return editorDelegate_->dragData(indexPath); }

void BackupEditorController::setHitCell(std::optional<CellIndexPath> indexPath) {
  if (hitCell_ == indexPath) return;
  if (hitCell_) {
    // The old cell gets its normal colour back before the new one is marked, so at most one cell
    // is highlighted. Either cell may be gone by now, for instance after a reload, and is then
    // skipped.
    if (auto* c = editorDelegate_->cell(*hitCell_)) c->setBackgroundColor(secondaryBackgroundColor_);
  }
  hitCell_ = indexPath;
  if (hitCell_) {
    if (auto* c = editorDelegate_->cell(*hitCell_)) c->setBackgroundColor(tintColor_);
  }
}

// Without a module, path or editor there is no save to wait for, and the answer is true.
bool BackupEditorController::takesDrops() const {
  const auto live = module();
  // While a save writes into a bank of it a drop would move or replace slots under its writes.
  return !(live && path_ && live->synthEditor() && live->synthEditor()->writesInto(*path_));
}

Qt::DropAction BackupEditorController::dragMoved(const QMimeData& drag, CellIndexPath indexPath, DropOperation operation) {
  if (!takesDrops()) {
    setHitCell(std::nullopt);
    return Qt::IgnoreAction;
  }
  const Qt::DropAction action = editorDelegate_->validateDrop(drag, indexPath, operation);
  if (action != Qt::IgnoreAction) {
    // A cell is highlighted only where this grid itself would take the drop. A drag the window may
    // take clears the highlight and gets the window's own answer.
    setHitCell(indexPath);
    return action;
  }
  setHitCell(std::nullopt);
  return windowDragOperation ? windowDragOperation(drag) : Qt::IgnoreAction;
}

bool BackupEditorController::dropped(const QMimeData& drag, QObject* source, CellIndexPath indexPath, DropOperation operation) {
  setHitCell(std::nullopt);
  auto* grid = static_cast<BankGridView*>(viewIfLoaded());
  // The source of a drag may be the grid or a child such as its viewport, so the parent is checked
  // too. This decides between swapping two slots and copying into one.
  const bool fromThisGrid = grid ? (source == grid || (source && source->parent() == grid)) : source == nullptr;
  // The window says why it takes none now.
  if (!takesDrops()) return unhandledDrop ? unhandledDrop(drag) : false;
  const auto change = editorDelegate_->acceptDrop(drag, indexPath, operation, fromThisGrid, dragSourceIndexPath_);
  // A drop that changes nothing is not passed off as taken: the window may still want it.
  if (!change) return unhandledDrop ? unhandledDrop(drag) : false;
  // The cells are not touched here; they change when the delegate receives an element from its
  // stream.
  push(*change);
  return true;
}

}  // namespace zv
