/*
 * Shows a module's sections as a grid of tiles under headers and turns clicks on them into editor
 * windows and MIDI control changes. The overview's stream reaches stateChanged(), which looks the
 * module up in the manager, stores its uuid, truss and enabled flag, and reloads the grid. The
 * grid then asks the controller, as its data source, for counts, tiles and headers built from
 * those stored fields. A second subscription, to the live module's MIDI maps, reloads the grid
 * when a map is switched on or off. Tiles are filled in when made, so a change to what they show
 * needs a reload.
 */
#include "ZVCore/UI/ModulesWindow/ModuleSectionsController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <cmath>

#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/SynthModuleManager.h"
#include "ZVCore/UI/ModulesWindow/HandSymbol.h"
#include "ZVCore/UI/ModulesWindow/SectionFlowLayout.h"
#include "ZVCore/UI/ViewExtensions.h"

namespace zv {

namespace {

// Grid positions and truss index paths both count sections and items, so the two numbers carry
// over unchanged.
IndexPath toIndexPath(CellIndexPath p) { return {p.section, p.item}; }

}  // namespace

// ---- ModuleSectionsCell ----

ModuleSectionsCell::ModuleSectionsCell(QWidget* parent) : CollectionViewItem(parent) {}

void ModuleSectionsCell::setSectionLabel(const QString& text) {
  label_ = text;
  update();
}

void ModuleSectionsCell::setShowsMidiIndicator(bool shows) {
  showsMidiIndicator_ = shows;
  update();
}

void ModuleSectionsCell::setColorGuide(const std::optional<ColorGuide>& guide) {
  colorGuide_ = guide;
  update();
}

// Stores the flag that opacity() reads and does not call QWidget's own setEnabled(), so the tile
// is dimmed while Qt's enabled state stays as it was.
void ModuleSectionsCell::setEnabled(bool enabled) {
  enabled_ = enabled;
  update();
}

void ModuleSectionsCell::setSelected(bool selected) {
  CollectionViewItem::setSelected(selected);
  update();
}

// Empty without a colour guide; paintEvent() then falls back on the widget's palette.
std::optional<Rgba> ModuleSectionsCell::fillColor() const {
  if (!colorGuide_) return std::nullopt;
  const MainWindowColors colors(*colorGuide_);
  return isSelected() ? colors.tileHover() : colors.tileFill();
}

// Paints fill, bar, border, hand and title in that order, all at the tile's opacity. On a tile 220
// by 56 the hand sits at x 193, y 20.5, so the title may reach x 185 and gets 165 pixels; without
// the hand it reaches 206 and gets 186. Longer titles end in an ellipsis.
void ModuleSectionsCell::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(opacity());
  const std::optional<MainWindowColors> colors = colorGuide_ ? std::optional(MainWindowColors(*colorGuide_)) : std::nullopt;
  // The half-pixel inset puts the one-pixel border on pixel centres, so it is drawn sharp and not
  // cut off at the widget's edge.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath shape;
  shape.addRoundedRect(box, 8, 8);
  const QColor fill = fillColor() ? toQColor(*fillColor()) : palette().color(isSelected() ? QPalette::Midlight : QPalette::Base);
  painter.fillPath(shape, fill);
  painter.save();
  // The clip makes the square bar follow the rounded corners on the left. restore() lifts it
  // before the border is stroked, which would otherwise lose its outer half.
  painter.setClipPath(shape);
  painter.fillRect(QRectF(0, 0, 6, height()), colors ? toQColor(colors->tileLeftBar()) : palette().color(QPalette::Highlight));
  painter.restore();
  painter.strokePath(shape, QPen(colors ? toQColor(colors->tileBorder()) : palette().color(QPalette::Mid), 1));

  const QRectF hand(width() - 12 - 15, height() / 2.0 - 7.5, 15, 15);
  if (showsMidiIndicator_) paintHand(painter, hand, colors ? toQColor(colors->textSecondary()) : palette().color(QPalette::PlaceholderText));
  const double right = showsMidiIndicator_ ? hand.left() - 8 : width() - 14;
  painter.setPen(colors ? toQColor(colors->textPrimary()) : palette().color(QPalette::Text));
  const QString text = painter.fontMetrics().elidedText(label_, Qt::ElideRight, static_cast<int>(right - 20));
  painter.drawText(QRectF(20, 0, right - 20, height()), Qt::AlignLeft | Qt::AlignVCenter, text);
}

// ---- ModuleSectionsHeader ----

ModuleSectionsHeader::ModuleSectionsHeader(QWidget* parent) : QWidget(parent), textField_(new QLabel(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(22, 12, 20, 4);
  QFont font = textField_->font();
  font.setPixelSize(11);
  font.setBold(true);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  textField_->setFont(font);
  layout->addWidget(textField_);
  updateLook();
}

void ModuleSectionsHeader::setOpacity(double opacity) {
  opacity_ = opacity;
  updateLook();
}

void ModuleSectionsHeader::setTextColor(const std::optional<Rgba>& color) {
  textColor_ = color;
  updateLook();
}

void ModuleSectionsHeader::updateLook() {
  QColor color = textColor_ ? toQColor(*textColor_) : palette().color(QPalette::PlaceholderText);
  // The colour is taken afresh from textColor_ or the palette on each call, so opacity does not
  // build up: an opaque colour set to 0.4 twice has alpha 0.4, not 0.16.
  color.setAlphaF(color.alphaF() * opacity_);
  QPalette p = textField_->palette();
  p.setColor(QPalette::WindowText, color);
  textField_->setPalette(p);
}

// ---- ModuleSectionsController ----

ModuleSectionsController::ModuleSectionsController(const ModulesWindowServices& services) : services_(services) {}

ModuleSectionsController::~ModuleSectionsController() = default;

QWidget* ModuleSectionsController::loadView() {
  auto layout = std::make_unique<SectionFlowLayout>();
  layout->minimumInteritemSpacing = spacing;
  layout->minimumLineSpacing = spacing;
  layout->sectionInset = {0, 20, 20, 20};
  QPointer<ModuleSectionsController> self(this);
  // The layout belongs to the view, which may ask for sizes when the controller has gone; the
  // lambdas then answer with fixed sizes.
  layout->sizeForItem = [self](CellIndexPath) { return self ? self->itemSize() : CellSize{20, 20}; };
  layout->headerSize = [self](int section) { return CellSize{50, self ? self->headerHeight(section) : 0}; };
  collectionView_ = new ZVActionCollectionView(std::move(layout));
  // Matches enabled_, which starts false; stateChanged() allows selection once an enabled module
  // is shown.
  collectionView_->setSelectable(false);
  return collectionView_;
}

ZVActionCollectionView* ModuleSectionsController::collectionView() {
  view();
  return collectionView_.data();
}

void ModuleSectionsController::viewDidLoad() {
  collectionView_->setDelegate(this);
  collectionView_->setDataSource(this);
}

void ModuleSectionsController::setState(std::optional<Observable<std::optional<ModuleOverviewState>>> state) {
  if (!state) return;
  // The old subscription ends before the new one starts, so two streams never feed stateChanged()
  // at once.
  disposeBag_ = DisposeBag();
  QPointer<ModuleSectionsController> self(this);
  state->subscribe([self](const std::optional<ModuleOverviewState>& value) {
         if (self) self->stateChanged(value);
       })
      .disposed(disposeBag_);
}

void ModuleSectionsController::stateChanged(const std::optional<ModuleOverviewState>& value) {
  if (!value || !value->uuid) return;
  // Of the value, the uuid alone is used; the rest is read from the manager as it is now, the same
  // source liveModule() asks. A module no longer in the list counts as disabled.
  const auto managerState = services_.moduleManager.state();
  const auto* item = managerState.moduleItem(*value->uuid);
  const bool itemEnabled = item && item->enabled;
  // Renaming, ports and other modules leave the grid as it is.
  if (itemEnabled == enabled_ && value->uuid == uuid_) return;
  // Loads the view if need be, as collectionView_ is used directly from here on.
  collectionView();
  const bool otherModule = value->uuid != uuid_;
  // A tile chosen in another module's grid must not open a window of this one.
  if (otherModule) collectionView_->deselectAll();
  // The three fields are set before the calls below: observeModuleMidiMaps() finds its module
  // through uuid_, and reload() builds tiles from the truss and the enabled flag.
  uuid_ = value->uuid;
  moduleTruss_ = managerState.moduleProviderForUUID(*uuid_);
  enabled_ = itemEnabled;
  observeModuleMidiMaps();
  collectionView_->reload();
  collectionView_->setSelectable(enabled_);
  // Another module's tiles start at their top: kept, the last module's scroll position would
  // put other tiles under a double click (a bank where the first part was expected).
  if (otherModule) collectionView_->verticalScrollBar()->setValue(0);
}

// Looked up on each call and not stored, so the grid does not keep a removed module alive. The
// returned pointer holds it for as long as the caller needs it.
std::shared_ptr<SynthModule> ModuleSectionsController::liveModule() const {
  if (!uuid_) return nullptr;
  return services_.moduleManager.state().module(*uuid_);
}

void ModuleSectionsController::observeModuleMidiMaps() {
  // A bag of its own lets the module change without cutting the overview's stream in disposeBag_.
  // It is emptied even when no live module is found, so the previous one is no longer followed.
  moduleDisposeBag_ = DisposeBag();
  const auto module = liveModule();
  if (!module) return;
  QPointer<ModuleSectionsController> self(this);
  module->midiMapOutput()
      .observeOn(services_.main)
      .subscribe([self](const SynthModule::MidiMapOutput& out) {
        if (!self || !self->collectionView_) return;
        // One reload covers the whole output: with three maps switched at once the first match
        // reloads and returns. Other events do not alter a tile.
        for (const auto& e : out.output.events) {
          if (std::holds_alternative<MidiMapSetup::Event::EnabledChanged>(e.value)) {
            self->collectionView_->reload();
            return;
          }
        }
      })
      .disposed(moduleDisposeBag_);
}

int ModuleSectionsController::numberOfSections() const { return moduleTruss_ ? moduleTruss_->numberOfSections() : 0; }

int ModuleSectionsController::numberOfItems(int section) const { return moduleTruss_ ? moduleTruss_->numberOfRows(section) : 0; }

QWidget* ModuleSectionsController::makeCell(CellIndexPath indexPath) {
  auto* cell = new ModuleSectionsCell;
  cell->setColorGuide(colorGuide_);
  cell->setSectionLabel(moduleTruss_ ? QString::fromStdString(moduleTruss_->title(toIndexPath(indexPath))) : QString());
  cell->setEnabled(enabled_);
  cell->setShowsMidiIndicator(showsMidiIndicator(indexPath));
  return cell;
}

QWidget* ModuleSectionsController::makeHeader(int section) {
  auto* header = new ModuleSectionsHeader;
  const auto title = moduleTruss_ ? moduleTruss_->titleForHeader(section) : std::nullopt;
  header->textField()->setText(QString::fromStdString(title.value_or("")).toUpper());
  if (colorGuide_) header->setTextColor(MainWindowColors(*colorGuide_).textSecondary());
  header->setOpacity(enabled_ ? 1.0 : 0.4);
  return header;
}

// A section without a title gets no height, so the empty header made for it takes no room.
double ModuleSectionsController::headerHeight(int section) const {
  return moduleTruss_ && moduleTruss_->titleForHeader(section) ? 40 : 0;
}

// Fits as many columns as minCellWidth allows and shares the width among them. A view 900 wide
// leaves 860: floor(860 / 190) is 4 columns, and (860 - 3 * 20) / 4 makes tiles 200 wide. The
// second limit matters for a single column: a view 240 wide leaves 200, and the tile is held to
// 160. With an empty first section, or less than 190 left, the last size stays.
CellSize ModuleSectionsController::itemSize() {
  if (!collectionView_ || collectionView_->numberOfItems(0) < 1) return itemSize_;
  const double w = collectionView_->bounds().width - 40;
  const double columns = std::floor(w / minCellWidth);
  columnCount_ = columns;
  if (columns <= 0) return itemSize_;
  const double width = std::min(std::floor((w - (columns - 1) * spacing) / columns), std::floor(w - 40));
  if (width == itemSize_.width) return itemSize_;
  itemSize_ = {width, cellHeight};
  return itemSize_;
}

// A disabled module shows no hands, whatever its maps say.
bool ModuleSectionsController::showsMidiIndicator(CellIndexPath at) const {
  if (!enabled_ || !moduleTruss_) return false;
  const auto module = liveModule();
  if (!module) return false;
  const auto path = moduleTruss_->synthPath(toIndexPath(at));
  return path && module->isMidiMapEnabled(*path);
}

// Opens nothing for an item without an editor path, as windowController() then returns null. A
// window already kept for the same path is reused and brought to the front.
void ModuleSectionsController::openSection(ZVActionCollectionView& from) {
  const auto module = liveModule();
  if (!module || from.selectionIndexPaths().empty()) return;
  if (auto* window = services_.windows.windowController(module, toIndexPath(from.selectionIndexPaths().front()))) window->showWindow();
}

void ModuleSectionsController::performAction(const std::string& action, QObject* sender) {
  if (action != ZVActionCollectionView::activateCellAction) return;
  if (auto* view = dynamic_cast<ZVActionCollectionView*>(sender)) openSection(*view);
}

// No menu for a disabled module, or for an item that has no editor path or no MIDI map setup. The
// wording follows the map's state at the time the menu is made.
QMenu* ModuleSectionsController::menuForItem(ZVActionCollectionView&, CellIndexPath indexPath) {
  if (!enabled_ || !moduleTruss_) return nullptr;
  const auto module = liveModule();
  const auto path = moduleTruss_->synthPath(toIndexPath(indexPath));
  if (!module || !path || !module->midiMapSetup(*path)) return nullptr;
  auto* menu = new QMenu;
  QAction* action =
      menu->addAction(module->isMidiMapEnabled(*path) ? "Disable External MIDI Control" : "Enable External MIDI Control");
  QPointer<ModuleSectionsController> self(this);
  // With the action as context the connection ends with the menu, while the QPointer covers a
  // controller that goes first.
  QObject::connect(action, &QAction::triggered, action, [self, indexPath] {
    if (self) self->toggleExtMidiControl(indexPath);
  });
  return menu;
}

// Looks up the module and path again, since the grid may have changed while the menu was open.
void ModuleSectionsController::toggleExtMidiControl(CellIndexPath indexPath) {
  if (!moduleTruss_) return;
  const auto module = liveModule();
  const auto path = moduleTruss_->synthPath(toIndexPath(indexPath));
  if (!module || !path) return;
  // The hand follows when the module's maps report the change.
  module->setMidiMapEnabled(!module->isMidiMapEnabled(*path), *path);
}

void ModuleSectionsController::apply(const ColorGuide& colorGuide) {
  colorGuide_ = colorGuide;
  // Colours can arrive before the view is loaded; this call creates collectionView_ for the lines
  // below.
  collectionView();
  setBackgroundColor(collectionView_->viewport(), MainWindowColors(colorGuide).detailBackground());
  setBackgroundColor(collectionView_->widget(), MainWindowColors(colorGuide).detailBackground());
  // Existing tiles and headers keep the colours they were made with, so they are built anew.
  collectionView_->reload();
}

}  // namespace zv
