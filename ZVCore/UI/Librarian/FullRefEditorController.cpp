/*
 * Shows a full-reference object as a grid of part tiles, where a click takes a part in or leaves
 * it out. The controller binds a module and a path and hands the stream of changes to the
 * delegate, which keeps the latest object and answers the grid from that object's truss. Whether a
 * part is taken in is asked of the state manager in the module's editor whenever a tile is filled,
 * so no copy of the flags is kept here. The module and path have to be set before the stream is
 * asked for. The object and the view may come in either order, since loading the view and
 * receiving an object both reload the grid.
 */
#include "ZVCore/UI/Librarian/FullRefEditorController.h"

#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/CompositeStateManager.h"
#include "ZVCore/Editor/MultiZevudedov.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/CellGridLayout.h"
#include "ZVCore/UI/ColorGuide.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/ZVLabel.h"

namespace zv {

// ---- FullRefEditorCell ----

FullRefEditorCell::FullRefEditorCell(QWidget* parent)
    : QWidget(parent),
      numberLabel_(new ZVLabel(this)),
      nameLabel_(new ZVLabel(this)),
      editButton_(new ModuleSynthNavButton("Edit", SynthPath{}, this)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(6, 4, 6, 4);
  column->setSpacing(2);
  auto* top = new QHBoxLayout;
  numberLabel_->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  top->addWidget(numberLabel_, 1);
  editButton_->setFocusPolicy(Qt::NoFocus);
  top->addWidget(editButton_);
  column->addLayout(top);
  nameLabel_->setTextAlignment(Qt::AlignCenter);
  // A name as long as its format holds, after the slot it points at ("A12: " and sixteen
  // letters), is wider than a tile of a laptop's window: it breaks after the slot, and where
  // a line is still too wide it shrinks, then narrows its letters, before it is cut.
  nameLabel_->setAdjustsFontSizeToFitWidth(true);
  nameLabel_->setMaximumLineCount(2);
  column->addWidget(nameLabel_, 1);
  restyle();
}

void FullRefEditorCell::setAlpha(double alpha) {
  alpha_ = alpha;
  restyle();
}

void FullRefEditorCell::setBackgroundColor(const Rgba& color) {
  background_ = color;
  restyle();
}

void FullRefEditorCell::setGroundColor(const Rgba& color) {
  ground_ = color;
  restyle();
}

void FullRefEditorCell::setTextColors(const Rgba& text, const Rgba& tint) {
  text_ = text;
  tint_ = tint;
  restyle();
}

Rgba FullRefEditorCell::shownBackgroundColor() const {
  // As the fill at that opacity over the ground would show, without fading the texts with it.
  const Rgba opaqueGround{ground_.r, ground_.g, ground_.b, 1};
  // At the 0.4 that fill() gives a left-out part, the ground weighs 1 - 0.4 = 0.6: a channel of
  // 0.7 over a ground of 0.2 shows as 0.28 + 0.12 = 0.4.
  return alpha_ >= 1 ? background_ : background_.mixedRGB(opaqueGround, 1 - alpha_);
}

// The setters end here because the text colours depend on fill, ground and opacity together, so a
// change to one of them can alter what still reads on the tile.
void FullRefEditorCell::restyle() {
  // Faded with the whole cell, the names and the Edit button of the parts left out read at
  // under 2 to 1: the dimming is in the fill, and a left-out part's name only leans towards it.
  const Rgba shown = shownBackgroundColor();
  const Rgba name = alpha_ >= 1 ? text_ : text_.mixedRGB(shown, 0.3);
  // Contrast is settled after the name has been mixed towards the fill; the other way round, the
  // mixing could undo it.
  nameLabel_->setTextColor(name.contrasting(shown));
  const Rgba tint = tint_.contrasting(shown);
  numberLabel_->setTextColor(tint);
  RxColorController::styleButton(editButton_, tint);
  update();
}

// Paints just the rounded fill, from the same colour that restyle() measures contrast against; the
// labels and the button are child widgets and draw themselves on top.
void FullRefEditorCell::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(toQColor(shownBackgroundColor()));
  painter.drawRoundedRect(QRectF(rect()), 4, 4);
}

// ---- FullRefEditorDelegate ----

const FullRefTruss* FullRefEditorDelegate::truss() const {
  // Null without an object. The pointer is borrowed from the object held, which received() can
  // replace, so fetch it again rather than keep it.
  return fullRef_ ? dynamic_cast<const FullRefTruss*>(fullRef_->truss().get()) : nullptr;
}

std::optional<SynthPath> FullRefEditorDelegate::path(CellIndexPath at) const {
  const auto* t = truss();
  // The range is checked on the signed values first, because -1 cast to size_t would become a huge
  // index.
  if (!t || at.section < 0 || at.section >= static_cast<int>(t->sections.size())) return std::nullopt;
  const auto& paths = t->sections[static_cast<std::size_t>(at.section)].second;
  if (at.item < 0 || at.item >= static_cast<int>(paths.size())) return std::nullopt;
  return paths[static_cast<std::size_t>(at.item)];
}

// The inverse of path(). It searches the sections in order and stops at the first match, so a path
// listed twice would lead to its first tile.
std::optional<CellIndexPath> FullRefEditorDelegate::indexPath(const SynthPath& path) const {
  const auto* t = truss();
  if (!t) return std::nullopt;
  for (std::size_t s = 0; s < t->sections.size(); ++s) {
    const auto& paths = t->sections[s].second;
    for (std::size_t i = 0; i < paths.size(); ++i) {
      // The item comes before the section here: the second part of the third section is {1, 2}.
      if (paths[i] == path) return CellIndexPath{static_cast<int>(i), static_cast<int>(s)};
    }
  }
  return std::nullopt;
}

void FullRefEditorDelegate::subscribe(std::optional<Observable<Element>> changes) {
  // The old stream is let go before the new one is joined, so the two never feed the grid
  // together. Passing none only detaches; the object last received stays on show.
  changesSubscription_.reset();
  if (changes) {
    // The callback may outlive the delegate, so it holds a QPointer and does nothing once the
    // delegate is gone.
    QPointer<FullRefEditorDelegate> self(this);
    changesSubscription_.emplace(changes->subscribe([self](const Element& element) {
      if (self) self->received(element);
    }));
  }
  // Reloads even if the new stream has sent nothing yet, because the flags may now come from
  // another module or path.
  if (collectionView_) collectionView_->reloadData();
}

void FullRefEditorDelegate::received(const Element& element) {
  auto object = std::dynamic_pointer_cast<MultiZevudedov>(element.second);
  // An object of another kind, or none, is passed over and leaves the one on show in place.
  if (!object || !dynamic_cast<const FullRefTruss*>(object->truss().get())) return;
  // The first object counts as a replacement whatever change came with it, since the grid had no
  // sections before and refilling one tile would not build them. This has to be worked out before
  // fullRef_ is overwritten.
  const MultiSysexChange change = fullRef_ ? element.first : MultiSysexChange::replace(object);
  fullRef_ = std::move(object);
  apply(change);
}

// Looked up afresh on each call because the module is held weakly and may be gone. Without a
// keeper, flagged() reads each part as left out and the tiles are dimmed.
std::shared_ptr<CompositeStateManager> FullRefEditorDelegate::keeper() const {
  const auto module = synthModule();
  const auto editor = module ? module->synthEditor() : nullptr;
  return editor && synthPath_ ? editor->stateManager<CompositeStateManager>(*synthPath_) : nullptr;
}

bool FullRefEditorDelegate::flagged(const SynthPath& part) const {
  const auto manager = keeper();
  return manager && manager->isTaken(part);
}

SynthPathMap<bool> FullRefEditorDelegate::saveFlags() const {
  SynthPathMap<bool> out;
  const auto* t = truss();
  if (!t) return out;
  for (const auto& [title, paths] : t->sections) {
    for (const auto& part : paths) {
      if (flagged(part)) out.insert_or_assign(part, true);
    }
  }
  return out;
}

// Redraws as little as the change allows: a new object reloads the grid, an edited part refills
// its own tile, and an edit of the reference patch reloads everything.
void FullRefEditorDelegate::apply(const MultiSysexChange& change) {
  // The flags are the keeper's: it has taken in or left out what a change brings before the
  // change comes here.
  if (change.get<MultiSysexChange::Replace>()) {
    if (collectionView_) collectionView_->reloadData();
  } else if (const auto* patch = change.get<MultiSysexChange::Patch>()) {
    const auto at = indexPath(patch->path);
    const auto& kind = patch->change;
    const bool edits = kind.get<PatchChange::Replace>() || kind.get<PatchChange::NameChange>() || kind.get<PatchChange::ParamsChange>();
    if (!at || !edits) return;
    // The parts' memory references live in the reference patch, and which object each part
    // holds may follow it: all of them may have moved.
    if (truss() && patch->path == truss()->refPath) {
      if (collectionView_) collectionView_->reloadData();
    } else {
      reloadCell(*at);
    }
  } else if (const auto* name = change.get<MultiSysexChange::NameChange>()) {
    if (fullRef_) fullRef_->setName(name->name);
  }
  // Bank changes, swaps, pushes and nothing at all show nowhere here.
}

FullRefEditorCell* FullRefEditorDelegate::cell(CellIndexPath at) const {
  return collectionView_ ? dynamic_cast<FullRefEditorCell*>(collectionView_->cellForItem(at)) : nullptr;
}

// Refills the existing widget in place. A part with no widget needs nothing, as makeCell() fills
// from the current state when it builds one.
void FullRefEditorDelegate::reloadCell(CellIndexPath at) {
  if (auto* c = cell(at)) fill(*c, at);
}

// Flips the flag in the keeper and, when a part is taken in that the object does not hold yet,
// supplies a patch for it from the editor. The reference patch cannot be toggled.
void FullRefEditorDelegate::toggleSaveFlag(CellIndexPath at) {
  const auto p = path(at);
  if (!synthPath_ || !p || !fullRef_ || !truss() || *p == truss()->refPath) return;
  const auto keeping = keeper();
  if (!keeping) return reloadCell(at);
  const bool on = !keeping->isTaken(*p);
  keeping->setTaken(*p, on);
  // Leaving a part out changes the flag alone; nothing here removes the patch the object holds for
  // it.
  if (!on) return reloadCell(at);
  bool held = false;
  // A part that cannot be read counts as one not held, so it gets a patch from the editor below.
  try {
    held = fullRef_->getZevudedov(*p) != nullptr;
  } catch (const std::exception&) {
    held = false;
  }
  // A patch already held is kept, so taking a part out and in again does not overwrite it with the
  // editor's current one.
  if (held) return reloadCell(at);
  // The part comes from what the editor has for it now; the instrument already has that.
  const auto module = synthModule();
  const auto editor = module ? module->synthEditor() : nullptr;
  const auto patch = editor ? std::dynamic_pointer_cast<AnySysexPatch>(editor->zevudedov(*p)) : nullptr;
  // With no patch to supply, the flag stays on and fill() shows the part undimmed.
  if (!patch) return reloadCell(at);
  // Unlike the other ways out, this one does not refill the tile itself; that is left to apply(),
  // when the change arrives on the stream.
  keeping->input().onNext({MultiSysexChange::patch(*p, PatchChange::replace(patch)), false});
}

std::vector<SaveRow> FullRefEditorDelegate::infoItems() const {
  const auto module = synthModule();
  const auto* t = truss();
  if (!module || !fullRef_ || !t || !module->synthEditor()) return {};
  const auto refRows = module->bankSlots(t->refPath);
  if (refRows.empty()) return {};
  SaveRow ref = refRows.front();
  // The parts count up from 0, so 100 puts the reference patch last as long as there are at most
  // 100 other parts.
  ref.saveOrder = 100;

  // No save is the first choice, and the same list is offered for each part.
  std::vector<InfoSaveOption> partOptions{InfoSaveOption::noSave()};
  const auto used = pathsUsedByRefs(module->truss(), *module->synthEditor(), *t);
  partOptions.insert(partOptions.end(), used.begin(), used.end());

  std::vector<SaveRow> rows{ref};
  const auto refs = fullRef_->refMap().value_or(std::vector<MultiZevudedov::Ref>{});
  // Every part taken in is offered, in the order the window shows them, also one whose
  // reference names no slot of this module (a preset, a card): it is proposed for no save.
  int position = 0;
  for (const auto& [section, paths] : t->sections) {
    for (const auto& part : paths) {
      if (part == t->refPath) continue;
      // Counted before the flag is checked, so left-out parts use up a number too: with the second
      // of three parts left out, the others get 0 and 2. The reference patch uses none.
      const int k = position++;
      if (!flagged(part)) continue;
      const auto title = zv::title(module->truss(), part);
      if (!title) continue;
      auto patch = std::dynamic_pointer_cast<AnySysexPatch>(fullRef_->getZevudedov(part));
      if (!patch || !patch->patchTruss()) continue;
      const auto banks = bankInfo(module->truss(), *patch->patchTruss());
      if (banks.empty()) continue;
      MemSlot dest = MemSlot::off();
      // Inside this loop ref is the part's entry in the reference map and hides the reference
      // patch's row of the same name.
      const auto ref = std::find_if(refs.begin(), refs.end(), [&part = part](const auto& r) { return r.part == part; });
      // The end check has to come first, because the lambda dereferences ref.
      const bool writable = ref != refs.end() &&
                            std::any_of(banks.begin(), banks.end(), [&ref](const auto& bank) { return bank.first == ref->mem.path; });
      if (writable) dest = ref->mem;
      rows.push_back(SaveRow{.title = *title, .srcPath = part, .patch = patch, .dest = dest, .saveOrder = k, .options = partOptions});
    }
  }
  return rows;
}

int FullRefEditorDelegate::numberOfSections() const {
  const auto* t = truss();
  return t ? static_cast<int>(t->sections.size()) : 0;
}

int FullRefEditorDelegate::numberOfItems(int section) const {
  const auto* t = truss();
  if (!t || section < 0 || section >= static_cast<int>(t->sections.size())) return 0;
  return static_cast<int>(t->sections[static_cast<std::size_t>(section)].second.size());
}

QWidget* FullRefEditorDelegate::makeCell(CellIndexPath indexPath) {
  auto* c = new FullRefEditorCell;
  if (willDisplayCell) willDisplayCell(*c);
  // An index without a part still gives the grid a widget, styled but blank, rather than null.
  if (!path(indexPath)) {
    print("Patch not found for item: " + std::to_string(indexPath.item));
    return c;
  }
  fill(*c, indexPath);
  return c;
}

void FullRefEditorDelegate::fill(FullRefEditorCell& c, CellIndexPath at) const {
  const auto p = path(at);
  const auto* t = truss();
  if (!p || !t) return;
  const bool isRef = *p == t->refPath;
  // Numbers follow the position in the section, counted from 1, and the reference patch keeps its
  // place without showing it: if it is item 0, the next part shows 2.
  c.numberLabel()->setText(isRef ? std::string() : std::to_string(at.item + 1));
  const bool taken = flagged(*p);
  c.setAlpha(taken ? 1.0 : 0.4);
  c.editButton()->setSynthPath(*p);

  // The reference patch has no slot of its own to point at: it is named by the name it holds,
  // as a part taken in is.
  if (taken || isRef) {
    try {
      const auto held = fullRef_ ? fullRef_->getZevudedov(*p) : nullptr;
      // This local is the held patch's own truss and hides the method of that name, which gives
      // the object's.
      const auto truss = held ? held->anyTruss() : nullptr;
      // A part whose name is blank is shown by its kind's default name; the part keeps it blank.
      if (!held) c.nameLabel()->setText(std::string(taken ? "Patch?" : "Preset"));
      else if (held->name().empty()) c.nameLabel()->setText(truss ? truss->defaultName().value_or("Patch") : std::string("Patch"));
      else c.nameLabel()->setText(held->name());
    } catch (const MultiPartError&) {
      c.nameLabel()->setText(std::string(taken ? "Patch?" : "Preset"));
    } catch (const std::exception&) {
      // Errors other than a part error leave the name without text instead of passing for an empty
      // part.
      c.nameLabel()->setText(std::nullopt);
    }
    return;
  }
  // A left-out part is named by the slot it points at, for example "A12: Strings". "Preset" stands
  // when there is no reference map, no editor, no entry for the part, or the lookup throws.
  std::string text = "Preset";
  try {
    const auto module = synthModule();
    const auto refs = fullRef_ ? fullRef_->refMap() : std::nullopt;
    if (refs && module && module->synthEditor()) {
      for (const auto& ref : *refs) {
        if (ref.part != *p) continue;
        const auto [slot, name] = module->synthEditor()->patchInfo(ref.mem);
        text = slot + ": " + name;
        break;
      }
    }
  } catch (const std::exception&) {
    text = "Preset";
  }
  c.nameLabel()->setText(text);
}

QWidget* FullRefEditorDelegate::makeHeader(int section) {
  auto* header = new BackupHeaderView;
  if (willDisplayHeader) willDisplayHeader(*header);
  const auto* t = truss();
  if (t && section >= 0 && section < static_cast<int>(t->sections.size()))
    header->label()->setText(t->sections[static_cast<std::size_t>(section)].first);
  return header;
}

// ---- FullRefEditorController ----

FullRefEditorController::FullRefEditorController() : editorDelegate_(new FullRefEditorDelegate) {
  // The delegate is created without a parent; this makes it go when the controller goes.
  editorDelegate_->setParent(this);
  headerFont_ = systemFont(15, true);
  // Both hooks hold a QPointer, so one called after the controller is gone does nothing.
  QPointer<FullRefEditorController> self(this);
  editorDelegate_->willDisplayCell = [self](FullRefEditorCell& cell) {
    if (self) self->style(cell);
  };
  editorDelegate_->willDisplayHeader = [self](BackupHeaderView& header) {
    if (self) self->style(header);
  };
}

FullRefEditorController::~FullRefEditorController() = default;

// set() comes first because changes() reads the module and path it stores. Without a stream the
// controller is still returned, with an empty grid. It has no parent, so the caller takes it over.
FullRefEditorController* FullRefEditorController::defaultInstance(std::shared_ptr<SynthModule> module, SynthPath path) {
  auto* c = new FullRefEditorController;
  c->set(module, path);
  if (auto stream = c->changes()) c->subscribe(std::move(stream));
  return c;
}

std::shared_ptr<SynthModule> FullRefEditorController::module() const { return std::dynamic_pointer_cast<SynthModule>(module_); }

// The controller shares ownership of the module while the delegate only holds it weakly. A running
// subscription is left alone: another path's object appears once subscribe() is given that path's
// stream.
void FullRefEditorController::set(std::shared_ptr<SynthModuleEditing> module, std::optional<SynthPath> synthPath) {
  module_ = std::move(module);
  path_ = std::move(synthPath);
  editorDelegate_->setSynthModule(this->module());
  editorDelegate_->setSynthPath(path_);
}

std::optional<Observable<FullRefEditorController::Element>> FullRefEditorController::changes() const { return multiSysexChanges(module().get(), path_); }

// The cast holds because loadView() makes no other kind of view.
BankGridView* FullRefEditorController::collectionView() { return static_cast<BankGridView*>(view()); }

QWidget* FullRefEditorController::loadView() {
  auto layout = std::make_unique<FlexFlowLayout>();
  layout->setItemHeight(60);
  return new BankGridView(std::move(layout));
}

void FullRefEditorController::viewDidLoad() {
  auto* grid = static_cast<BankGridView*>(viewIfLoaded());
  editorDelegate_->setCollectionView(grid);
  grid->setDataSource(editorDelegate_);
  grid->setDragHandler(this);
  grid->setAcceptDrops(true);
  // Qt delivers a scroll area's drag and drop events to its viewport, so that has to accept drops
  // as well.
  grid->viewport()->setAcceptDrops(true);
  grid->setAutoFillBackground(true);
  grid->viewport()->setAutoFillBackground(true);
  QPalette palette = grid->viewport()->palette();
  palette.setColor(QPalette::Window, toQColor(backgroundColor_));
  grid->viewport()->setPalette(palette);
  // An object received before the view existed found no grid to reload, so it is shown from here.
  grid->reloadData();
}

void FullRefEditorController::style(FullRefEditorCell& cell) const {
  cell.setBackgroundColor(secondaryBackgroundColor_);
  cell.setGroundColor(groundColor_);
  cell.setTextColors(textColor_, tintColor_);
}

void FullRefEditorController::style(BackupHeaderView& header) const {
  header.setBackgroundColor(headerBackgroundColor_);
  header.label()->setFont(headerFont_);
  header.label()->setTextColor(tintColor_.contrasting(headerBackgroundColor_));
}

void FullRefEditorController::apply(const ColorGuide& colorGuide) {
  // The grid itself is clear and lets the window's background through, which is why the tiles are
  // given groundColor_ to mix their dimmed fill with.
  backgroundColor_ = Rgba::clear();
  textColor_ = colorGuide.textColor(1);
  tintColor_ = colorGuide.tintColor(1);
  secondaryBackgroundColor_ = colorGuide.tertiaryBackgroundColor(1);
  headerBackgroundColor_ = colorGuide.backgroundColor(2);
  groundColor_ = colorGuide.backgroundColor(1);
  // Before the view is loaded the colours are only stored; viewDidLoad() and the cell and header
  // hooks use them later.
  if (auto* grid = static_cast<BankGridView*>(viewIfLoaded())) {
    QPalette palette = grid->viewport()->palette();
    palette.setColor(QPalette::Window, toQColor(backgroundColor_));
    grid->viewport()->setPalette(palette);
    // Tiles take their colours only when they are made, so refilling them would not be enough.
    grid->reloadData();
  }
}

std::unique_ptr<QMimeData> FullRefEditorController::dragData(CellIndexPath) { return nullptr; }

// The cell under the pointer plays no part: the window judges the drag as a whole, wherever on the
// grid it is.
Qt::DropAction FullRefEditorController::dragMoved(const QMimeData& drag, CellIndexPath, DropOperation) {
  return windowDragOperation ? windowDragOperation(drag) : Qt::IgnoreAction;
}

bool FullRefEditorController::dropped(const QMimeData& drag, QObject*, CellIndexPath, DropOperation) {
  return windowPerformDrop ? windowPerformDrop(drag) : false;
}

}  // namespace zv
