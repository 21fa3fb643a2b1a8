/*
 * Shows the MIDI sources in a table with check boxes for play, control and NRPN, and turns clicks
 * into preference actions. Rows come from the engine's latest state, check marks from the latest
 * preferences; both are stored here and read when the rows are rebuilt. A click travels from the
 * box's row tag to the source's id, then to the preferences manager, whose output comes back
 * through prefsArrived.
 */
#include "Zorvane/ExtMidiController.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QVariant>
#include <algorithm>

#include "ZVCore/Kernel/Executor.h"
#include "Zorvane/EndpointTable.h"

namespace Zorvane {

namespace {

// The row a check box stands in, as set when its cell was made.
constexpr const char* tagProperty = "tag";

// Gives -1 for a null sender or one without a tag. endpointId refuses negative rows, so the
// setters then return without sending anything.
int tagOf(const QObject* sender) {
  const QVariant tag = sender ? sender->property(tagProperty) : QVariant();
  return tag.isValid() ? tag.toInt() : -1;
}

}  // namespace

// The table is laid out before either subscription, so a value delivered while subscribing finds
// it ready.
ExtMidiController::ExtMidiController(const Options& options, QWidget* parent)
    : QWidget(parent), prefsManager_(options.prefs), table_(new QTableWidget(0, 4, this)) {
  table_->setHorizontalHeaderLabels({QStringLiteral("Source"), QStringLiteral("Play"), QStringLiteral("Control"), QStringLiteral("NRPN")});
  table_->verticalHeader()->hide();
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->horizontalHeader()->setSectionResizeMode(nameColumn, QHeaderView::Stretch);
  for (int column : {playColumn, controlColumn, nrpnColumn}) table_->setColumnWidth(column, 70);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);

  QPointer<ExtMidiController> weak(this);
  // The engine's first state comes from this thread, the later ones from the engine's: all of
  // them go through the main queue, so an older state never lands after a newer one.
  options.midiEngine.latest()
      .observeOn(options.main)
      .subscribe([weak](const zv::ZVMidiEngine::Output& pair) {
        if (weak) weak->setMidiEngineState(pair.state);
      })
      .disposed(disposeBag_);
  // The preferences change on the main thread, where this pane lives.
  prefsManager_.output()
      .subscribe([weak](const zv::ZVPrefsManager::Output& pair) {
        if (weak) weak->prefsArrived(pair.state, pair.event);
      })
      .disposed(disposeBag_);
}

// The preferences are stored before any rebuild, since the new cells read them through prefOf. A
// changed source matters only once an engine state is there; without one there are no rows.
void ExtMidiController::prefsArrived(const zv::ZVPrefs& prefs, const zv::ZVPrefsManager::Event& event) {
  prefs_ = prefs;
  if (event.as<zv::ZVPrefsManager::Event::Loaded>()) {
    reloadData();
    return;
  }
  const auto* changed = event.as<zv::ZVPrefsManager::Event::MidiSrcPrefChanged>();
  if (!changed || !midiEngineState_) return;
  // A listed source's boxes already show the change that was made through them.
  const auto& sources = midiEngineState_->sources;
  // Rebuilding for a listed source would replace the very box whose click may still be in
  // progress.
  const bool listed = std::any_of(sources.begin(), sources.end(), [&](const auto& e) { return e.id == changed->pref.midiIn; });
  if (!listed) reloadData();
}

// State and rows change together: a box's tag is an index into `sources`, so a new state without a
// rebuild could make a click change another source.
void ExtMidiController::setMidiEngineState(zv::ZVMidiEngine::State state) {
  midiEngineState_ = std::move(state);
  reloadData();
}

int ExtMidiController::numberOfRows() const { return midiEngineState_ ? static_cast<int>(midiEngineState_->sources.size()) : 0; }

void ExtMidiController::reloadData() {
  refillRows(*table_, numberOfRows(), rowHeight, [this](int column, int row) { return viewFor(column, row); });
}

std::optional<std::int32_t> ExtMidiController::sourceId(int row) const {
  return midiEngineState_ ? endpointId(midiEngineState_->sources, row) : std::nullopt;
}

// A source with no stored preference gets a default one carrying its id, so its boxes can be drawn
// and clicked like the others.
zv::ZVMidiSrcPref ExtMidiController::prefOf(std::int32_t id) const { return prefs_.midiSrc(id).value_or(zv::ZVMidiSrcPref{.midiIn = id}); }

QWidget* ExtMidiController::viewFor(int column, int row) {
  const auto id = sourceId(row);
  if (!id) return nullptr;
  if (column == nameColumn) {
    auto* name = new QLabel(QString::fromStdString(midiEngineState_->sources[static_cast<std::size_t>(row)].name));
    name->setContentsMargins(6, 0, 6, 0);
    return name;
  }

  const zv::ZVMidiSrcPref pref = prefOf(*id);
  // A column past `nrpnColumn` counts as NRPN, so the choices below need only three cases.
  const int kind = std::min<int>(column, nrpnColumn);
  auto* cell = new QWidget;
  auto* box = new QCheckBox(cell);
  auto* layout = new QHBoxLayout(cell);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(box, 0, Qt::AlignCenter);
  box->setChecked(kind == playColumn ? pref.isPlay : kind == controlColumn ? pref.isCtrl : pref.withNRPN);
  box->setProperty(tagProperty, row);
  // Only the user's clicks are changes, not the state set above.
  QPointer<ExtMidiController> weak(this);
  QPointer<QCheckBox> weakBox(box);
  connect(box, &QCheckBox::clicked, this, [weak, weakBox, kind] {
    if (!weak || !weakBox) return;
    if (kind == playColumn) weak->setPlay(weakBox.data());
    else if (kind == controlColumn) weak->setCtrl(weakBox.data());
    else weak->setNRPN(weakBox.data());
  });
  return cell;
}

// Null where the cell has no check box, as in the name column, whose cell is a plain label.
QCheckBox* ExtMidiController::checkBox(int row, int column) const {
  QWidget* cell = table_->cellWidget(row, column);
  return cell ? cell->findChild<QCheckBox*>() : nullptr;
}

void ExtMidiController::setPlay(QCheckBox* sender) {
  const auto id = sourceId(tagOf(sender));
  if (!id) return;
  prefsManager_.handle(zv::ZVPrefsManager::Action::setPlay(sender->isChecked(), *id));
}

// One action carries both the control and the NRPN flag, so the one not clicked is filled in from
// the stored preference. With NRPN stored as on, unchecking Control sends control false and NRPN
// true, and NRPN survives.
void ExtMidiController::setCtrl(QCheckBox* sender) {
  const auto id = sourceId(tagOf(sender));
  if (!id) return;
  prefsManager_.handle(zv::ZVPrefsManager::Action::setCtrl(sender->isChecked(), *id, prefOf(*id).withNRPN));
}

// The mirror of setCtrl: the stored control flag goes along with the clicked NRPN state. Checking
// NRPN while control is off sends false and true, and control stays off.
void ExtMidiController::setNRPN(QCheckBox* sender) {
  const auto id = sourceId(tagOf(sender));
  if (!id) return;
  prefsManager_.handle(zv::ZVPrefsManager::Action::setCtrl(prefOf(*id).isCtrl, *id, sender->isChecked()));
}

}  // namespace Zorvane
