/*
 * Feeds a searchable picker grid with sections of makers and rows of models, and sends the chosen
 * model's product id to the module manager. Provider lists come in on the main executor, are
 * grouped and sorted in a shared core, and an updated event then makes the grid reload. Counts,
 * cells and headers are worked out from the current filter at each request, so an index path has
 * meaning only for the filter and providers of that moment. The view is built first and wired
 * afterwards, since the wiring uses the widgets made there.
 */
#include "ZVCore/UI/ModulesWindow/AllModulesController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Modules/LazyModuleProvider.h"
#include "ZVCore/Modules/SynthModuleManager.h"
#include "ZVCore/UI/ModulesWindow/SectionFlowLayout.h"
#include "ZVCore/UI/ViewExtensions.h"

namespace zv {

// ---- AllModulesDataSource ----

struct AllModulesDataSource::Core {
  // Both containers are rewritten together in rebuild, so each name here is also a key of
  // byManufacturer. filteredManufacturers relies on that when it calls at().
  std::vector<std::string> manufacturers;
  std::map<std::string, std::vector<Provider>> byManufacturer;
  std::string filterText;
  PublishSubject<Event> events;

  // Leaves filterText alone, so a search in progress still applies to the new providers.
  void rebuild(const std::vector<Provider>& providers) {
    std::set<std::string> makers;
    for (const auto& p : providers) makers.insert(p->manufacturer());
    // std::string's order is the plain one: byte by byte, "B" before "a".
    manufacturers.assign(makers.begin(), makers.end());
    // Without this, a maker that has no providers left would stay in the map and modules() would
    // still find it.
    byManufacturer.clear();
    for (const auto& maker : manufacturers) {
      auto& list = byManufacturer[maker];
      for (const auto& p : providers) {
        if (p->manufacturer() == maker) list.push_back(p);
      }
      // Models with equal names keep the order in which the manager listed them.
      std::stable_sort(list.begin(), list.end(), [](const Provider& a, const Provider& b) { return a->model() < b->model(); });
    }
    // Sent last, so that listeners read the finished lists.
    events.onNext(Event::updated);
  }
};

// The first rebuild takes the manager's present state, so the lists are filled before the
// constructor returns. The subscription holds the core weakly: an output that reaches the main
// executor after this object is gone finds no core and does nothing.
AllModulesDataSource::AllModulesDataSource(SynthModuleManager& moduleManager, Executor& main) : core_(std::make_shared<Core>()) {
  core_->rebuild(moduleManager.state().providers);
  std::weak_ptr<Core> weak = core_;
  moduleManager.output()
      .observeOn(main)
      .subscribe([weak](const SynthModuleManager::Output& output) {
        if (auto core = weak.lock()) core->rebuild(output.state.providers);
      })
      .disposed(disposeBag_);
}

Observable<AllModulesDataSource::Event> AllModulesDataSource::events() const { return core_->events.asObservable(); }
const std::vector<std::string>& AllModulesDataSource::manufacturers() const { return core_->manufacturers; }

void AllModulesDataSource::setFilterText(std::string text) {
  core_->filterText = std::move(text);
  core_->events.onNext(Event::updated);
}

namespace {

// Model names are written many ways ("microQ", "Micro Q"; "MKS50", "MKS-50"): spaces and
// hyphens do not count.
QString pickerSearchForm(const std::string& text) {
  // "MKS-50" becomes "MKS50" and "Micro Q" becomes "MicroQ". Case is kept here and ignored in the
  // comparison.
  QString out = QString::fromStdString(text);
  out.removeIf([](QChar c) { return c.isSpace() || c == u'-'; });
  return out;
}

}  // namespace

// Both sides are reduced the same way, so "mks 5" is found in "MKS-50". A text of only spaces or
// hyphens reduces to nothing, and an empty string is contained in every name.
bool AllModulesDataSource::contains(const std::string& name, const std::string& text) {
  return pickerSearchForm(name).contains(pickerSearchForm(text), Qt::CaseInsensitive);
}

std::vector<std::string> AllModulesDataSource::filteredManufacturers() const {
  const std::string& filter = core_->filterText;
  if (filter.empty()) return core_->manufacturers;
  std::vector<std::string> out;
  for (const auto& maker : core_->manufacturers) {
    const auto& list = core_->byManufacturer.at(maker);
    // The same two tests decide in modules(), so a maker kept here has at least one row to show.
    if (contains(maker, filter) ||
        std::any_of(list.begin(), list.end(), [&filter](const Provider& p) { return contains(p->model(), filter); })) {
      out.push_back(maker);
    }
  }
  return out;
}

std::vector<AllModulesDataSource::Provider> AllModulesDataSource::modules(const std::string& forManufacturer) const {
  const auto it = core_->byManufacturer.find(forManufacturer);
  if (it == core_->byManufacturer.end()) return {};
  const std::string& filter = core_->filterText;
  // A match on the maker's name brings its whole list, even models whose own names don't hold the
  // text.
  if (filter.empty() || contains(forManufacturer, filter)) return it->second;
  std::vector<Provider> out;
  for (const auto& p : it->second) {
    if (contains(p->model(), filter)) out.push_back(p);
  }
  return out;
}

int AllModulesDataSource::numberOfSections() const { return static_cast<int>(filteredManufacturers().size()); }

std::optional<std::string> AllModulesDataSource::manufacturer(int forSection) const {
  const auto makers = filteredManufacturers();
  // The size is cast to int so that the comparison is signed. A negative section is turned away
  // before the conversion to size_t, where it would become a huge index.
  if (forSection < 0 || forSection >= static_cast<int>(makers.size())) return std::nullopt;
  return makers[static_cast<std::size_t>(forSection)];
}

int AllModulesDataSource::numberOfItems(int inSection) const {
  const auto maker = manufacturer(inSection);
  return maker ? static_cast<int>(modules(*maker).size()) : 0;
}

// Null for a path outside the filtered lists, so callers check the result before using it.
AllModulesDataSource::Provider AllModulesDataSource::module(CellIndexPath at) const {
  const auto maker = manufacturer(at.section);
  if (!maker) return nullptr;
  const auto list = modules(*maker);
  if (at.item < 0 || at.item >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(at.item)];
}

// ---- AllModulesCell ----

AllModulesCell::AllModulesCell(QWidget* parent) : CollectionViewItem(parent), modelLabel_(new QLabel(this)) {
  QFont font = modelLabel_->font();
  font.setPixelSize(13);
  modelLabel_->setFont(font);
  modelLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  updateColors();
}

void AllModulesCell::setDotColor(const std::optional<Rgba>& color) {
  dotColor_ = color;
  updateColors();
}

void AllModulesCell::setSelected(bool selected) {
  // The base class goes first, because updateColors reads isSelected().
  CollectionViewItem::setSelected(selected);
  updateColors();
}

// A selected row shows the selection dot even if it has no colour of its own. dotColor_ is left as
// it is and shows again once the row is deselected.
std::optional<Rgba> AllModulesCell::shownDotColor() const {
  if (isSelected()) return MainWindowColors::selectedRowDot();
  return dotColor_;
}

void AllModulesCell::updateColors() {
  QPalette p = modelLabel_->palette();
  p.setColor(QPalette::WindowText, palette().color(isSelected() ? QPalette::HighlightedText : QPalette::Text));
  modelLabel_->setPalette(p);
  // The palette change concerns only the label; the cell paints the background and the dot itself
  // and needs its own repaint.
  update();
}

void AllModulesCell::resizeEvent(QResizeEvent*) {
  // Dot 18 in from the leading edge, the name 9 after it, at most 14 from the trailing edge.
  const int x = 18 + 7 + 9;
  // x is 34, so a cell 200 wide gives the label 152. Below a width of 48 the result would be
  // negative and is held at 0.
  modelLabel_->setGeometry(x, 0, std::max(0, width() - x - 14), height());
}

void AllModulesCell::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Naming the Active group keeps the same highlight when the window loses focus.
  if (isSelected()) painter.fillRect(rect(), palette().color(QPalette::Active, QPalette::Highlight));
  if (const auto dot = shownDotColor()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(*dot));
    // Centred vertically: in a row 30 high the dot runs from 11.5 to 18.5.
    painter.drawEllipse(QRectF(18, height() / 2.0 - 3.5, 7, 7));
  }
}

// ---- AllModulesHeaderView ----

AllModulesHeaderView::AllModulesHeaderView(QWidget* parent) : QWidget(parent), textField_(new QLabel(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 0, 12, 0);
  QFont font = textField_->font();
  font.setPixelSize(11);
  font.setBold(true);
  textField_->setFont(font);
  QPalette p = textField_->palette();
  p.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
  textField_->setPalette(p);
  layout->addWidget(textField_);
}

void AllModulesHeaderView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  painter.setPen(QPen(palette().color(QPalette::Mid), 1));
  // The half-pixel offsets put the centre of each 1-wide line in the middle of the first and last
  // pixel row.
  painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
  painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}

// ---- AllModulesController ----

AllModulesController::AllModulesController(const ModulesWindowServices& services)
    : services_(services), dataSource_(services.moduleManager, services.main) {}

AllModulesController::~AllModulesController() = default;

QWidget* AllModulesController::loadView() {
  auto* view = new QWidget;
  auto* layout = new QVBoxLayout(view);
  layout->setContentsMargins(0, 12, 0, 12);
  layout->setSpacing(10);
  searchField_ = new QLineEdit;
  searchField_->setPlaceholderText("Search");
  searchField_->setClearButtonEnabled(true);
  auto* searchRow = new QHBoxLayout;
  searchRow->setContentsMargins(12, 0, 12, 0);
  searchRow->addWidget(searchField_);
  // Joining the view's layout makes the search field a child of the view, which then owns and
  // deletes it.
  layout->addLayout(searchRow);

  auto flow = std::make_unique<SectionFlowLayout>();
  flow->minimumInteritemSpacing = 0;
  flow->minimumLineSpacing = 0;
  // Every row and header spans the grid: rows 30 high, headers 26.
  flow->willPrepare = [](SectionFlowLayout& l) {
    const double w = l.collectionView->bounds().width;
    if (l.itemSize.width != w) l.itemSize = {w, 30};
    if (l.headerReferenceSize.width != w) l.headerReferenceSize = {w, 26};
  };
  // The unique_ptr is moved into the collection view below, so the closure keeps a plain pointer.
  // The closure is stored in that same layout and so doesn't outlive it.
  auto* flowLayout = flow.get();
  // The last section keeps 8 more below it.
  flow->insetForSection = [flowLayout](int section) {
    SectionFlowLayout::Insets inset = flowLayout->sectionInset;
    // With three sections, section 2 gets the extra space, as 2 + 1 equals 3. The count follows
    // the filter, so the last section changes with the search.
    if (flowLayout->collectionView && section + 1 == flowLayout->collectionView->numberOfSections()) inset.bottom += 8;
    return inset;
  };
  collectionView_ = new ZVActionCollectionView(std::move(flow));
  layout->addWidget(collectionView_, 1);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(12, 0, 12, 0);
  buttons->addStretch(1);
  cancelButton_ = new QPushButton("Cancel");
  addButton_ = new QPushButton("Add Editor");
  addButton_->setDefault(true);
  addButton_->setMinimumWidth(150);
  buttons->addWidget(cancelButton_);
  buttons->addWidget(addButton_);
  layout->addLayout(buttons);
  return view;
}

// The grid is made in loadView, so view() is called before the pointer is read.
ZVActionCollectionView* AllModulesController::collectionView() {
  view();
  return collectionView_.data();
}

void AllModulesController::viewDidLoad() {
  QPointer<AllModulesController> self(this);
  dataSource_.events()
      .subscribe([self](AllModulesDataSource::Event) {
        // The guarded pointers cover an event that comes after the controller or its widgets are
        // gone.
        if (!self || !self->collectionView_) return;
        self->collectionView_->reload();
        // The same place may hold another model now.
        if (const auto provider = self->selectedProvider()) {
          self->addButton_->setText(QString::fromStdString("Add " + provider->model() + " Editor"));
        }
      })
      .disposed(disposeBag_);
  // Nothing is chosen at the start, so the button begins disabled.
  resetAddButton();
  collectionView_->setDelegate(this);
  collectionView_->setDataSource(this);
  QObject::connect(searchField_, &QLineEdit::textChanged, this, [this](const QString& text) { searchTextChanged(text); });
  QObject::connect(addButton_, &QPushButton::clicked, this, [this] { addToMyModules(); });
  QObject::connect(cancelButton_, &QPushButton::clicked, this, [this] { cancel(); });
}

QWidget* AllModulesController::makeCell(CellIndexPath indexPath) {
  auto* cell = new AllModulesCell;
  const auto provider = dataSource_.module(indexPath);
  // A path that no longer names a model gives a blank cell instead of a null one.
  if (!provider) return cell;
  cell->modelLabel()->setText(QString::fromStdString(provider->model()));
  // From what the provider knows up front: listing every model builds no description.
  if (const auto* colours = moduleColorGuide(*provider)) {
    const ColorGuide guide(*colours, false);
    cell->setDotColor(MainWindowColors(guide.primaryHue, false).catalogDot());
  }
  return cell;
}

QWidget* AllModulesController::makeHeader(int section) {
  auto* header = new AllModulesHeaderView;
  // Upper case is applied to the QString, so letters outside ASCII are raised as well. A section
  // out of range gives an empty title.
  header->textField()->setText(QString::fromStdString(dataSource_.manufacturer(section).value_or("")).toUpper());
  return header;
}

// Looks up the first selected path in the present filtered lists, so the same path can give a
// different model after a rebuild.
AllModulesDataSource::Provider AllModulesController::selectedProvider() {
  if (!collectionView_ || collectionView_->selectionIndexPaths().empty()) return nullptr;
  return dataSource_.module(collectionView_->selectionIndexPaths().front());
}

void AllModulesController::didSelectItems(ZVActionCollectionView&, const std::vector<CellIndexPath>&) {
  addButton_->setEnabled(true);
  if (const auto provider = selectedProvider()) addButton_->setText(QString::fromStdString("Add " + provider->model() + " Editor"));
}

// Deselecting is never refused. The button goes back to its neutral state until didSelectItems
// enables it again.
bool AllModulesController::shouldDeselectItems(ZVActionCollectionView&, const std::vector<CellIndexPath>&) {
  resetAddButton();
  return true;
}

void AllModulesController::resetAddButton() {
  addButton_->setText("Add Editor");
  addButton_->setEnabled(false);
}

void AllModulesController::searchTextChanged(const QString& text) {
  dataSource_.setFilterText(text.toStdString());
  // The selection is a position, which may name another model under the new filter, so it is
  // dropped. The button is reset last, replacing any label the updated handler gave it.
  collectionView_->deselectAll();
  resetAddButton();
}

void AllModulesController::addToMyModules() {
  const auto provider = selectedProvider();
  // With nothing selected the picker stays open and no action is sent.
  if (!provider) return;
  services_.moduleManager.handle(SynthModuleManager::Action::addModule(provider->productId()));
  if (dismiss) dismiss();
}

void AllModulesController::cancel() {
  if (dismiss) dismiss();
}

void AllModulesController::performAction(const std::string& action, QObject*) {
  // Activating a cell takes the same path as the add button.
  if (action == ZVActionCollectionView::activateCellAction) addToMyModules();
}

}  // namespace zv
