/*
 * Builds a form of three settings and keeps it in step with the preferences in both directions. A
 * choice by the user goes out as an action through options_.prefs.handle; the controls follow the
 * events that arrive at the subscription made in the constructor. The synced-folder item depends
 * on a folder that may come and go, so updateSyncedItem runs again on showing, on input to the
 * pop-up and on each storage update. Callbacks hold the pane by QPointer, so one that comes after
 * its end does nothing.
 */
#include "Zorvane/GeneralPreferencesController.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Modules/PatchManager.h"
#include "ZVCore/Modules/ZVPrefsManager.h"

namespace Zorvane {

using Prefs = zv::ZVPrefsManager;

GeneralPreferencesController::GeneralPreferencesController(Options options, QWidget* parent)
    : QWidget(parent),
      options_(std::move(options)),
      storageButton_(new QComboBox(this)),
      storageChooseButton_(new QPushButton(QStringLiteral("Choose…"), this)),
      storagePathLabel_(new QLabel(this)),
      appearanceButton_(new QComboBox(this)) {
  storageButton_->addItems({QStringLiteral("Local folder"), QStringLiteral("Synced folder")});
  appearanceButton_->addItems({QStringLiteral("System"), QStringLiteral("Light"), QStringLiteral("Dark")});
  storagePathLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(storagePathLabel_, 1);
  folderRow->addWidget(storageChooseButton_);
  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("Library storage:"), storageButton_);
  form->addRow(QStringLiteral("Folder:"), folderRow);
  form->addRow(QStringLiteral("Appearance:"), appearanceButton_.data());
  // The filter sees a press, key, wheel turn or focus before the combo box does, so the item is up
  // to date when the list opens.
  storageButton_->installEventFilter(this);
  updateSyncedItem();

  QPointer<GeneralPreferencesController> self(this);
  // The activated signal comes from the user's choice, not from setCurrentIndex, so showing a
  // published preference does not send it back as an action.
  connect(storageButton_, &QComboBox::activated, this, [self](int index) {
    if (self) self->storageChange(index);
  });
  connect(storageChooseButton_, &QPushButton::clicked, this, [self] {
    if (self) self->showLocalStorageChooser();
  });
  connect(appearanceButton_.data(), &QComboBox::activated, this, [self](int index) {
    if (self) self->changeAppearance(index);
  });
  // The latest pair comes at once, so the controls show the preferences from the start.
  options_.prefs.output()
      .subscribe([self](const Prefs::Output& output) {
        if (!self) return;
        const auto& event = output.event;
        // Loaded fills all the controls from the state; the two other events carry their new
        // values themselves and touch only their own controls.
        if (event.as<Prefs::Event::Loaded>()) {
          // The enum's value serves as the item index, so its order must match System, Light, Dark
          // as added above.
          if (self->appearanceButton_) self->appearanceButton_->setCurrentIndex(static_cast<int>(output.state.appearance));
          self->updateStorageControls(output.state.useICloud, output.state.fileStorageURL);
        } else if (const auto* storage = event.as<Prefs::Event::FileStorageURLChanged>()) {
          self->updateStorageControls(storage->iCloud, storage->url);
        } else if (const auto* appearance = event.as<Prefs::Event::AppearanceChanged>()) {
          if (self->appearanceButton_) self->appearanceButton_->setCurrentIndex(static_cast<int>(appearance->appearance));
        }
      })
      .disposed(disposeBag_);
}

void GeneralPreferencesController::storageChange(int index) {
  if (index != 0 && !options_.patchManager.canUseICloud()) {
    zv::print(zv::debugQuoted("Can't use iCloud"));
    // Nothing changed: the pop-up goes back to what is in use.
    const QSignalBlocker quiet(storageButton_);
    storageButton_->setCurrentIndex(0);
    return;
  }
  options_.prefs.handle(Prefs::Action::setUseICloud(index != 0));
}

void GeneralPreferencesController::updateSyncedItem() {
  auto* model = qobject_cast<QStandardItemModel*>(storageButton_->model());
  // Item 1 is the synced folder, by the order of addItems in the constructor. A model of another
  // kind gives null, and the item is left alone.
  QStandardItem* item = model ? model->item(1) : nullptr;
  if (!item) return;
  const bool present = options_.patchManager.canUseICloud();
  // In use, it stays choosable: the musician can see where the library lives.
  item->setEnabled(present || storageButton_->currentIndex() == 1);
  const QString folder = QString::fromStdString(options_.patchManager.cloudContainer().string());
  item->setToolTip(present ? QStringLiteral("The library in \"Documents\" of %1").arg(folder)
                           : QStringLiteral("No synced folder: %1 does not exist").arg(folder));
}

bool GeneralPreferencesController::eventFilter(QObject* watched, QEvent* event) {
  if (watched == storageButton_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::KeyPress:
      case QEvent::Wheel:
      case QEvent::FocusIn: updateSyncedItem(); break;
      default: break;
    }
  }
  // The base lets the event go on to the combo box; this filter only looks at it.
  return QWidget::eventFilter(watched, event);
}

void GeneralPreferencesController::showEvent(QShowEvent* event) {
  updateSyncedItem();
  QWidget::showEvent(event);
}

void GeneralPreferencesController::showLocalStorageChooser() {
  QWidget* host = window();
  // An empty std::function would throw when called.
  if (!host || !options_.chooseFolder) return;
  QPointer<GeneralPreferencesController> self(this);
  options_.chooseFolder(host, options_.patchManager.localURL(), [self](std::optional<std::filesystem::path> chosen) {
    // The answer may come after the pane is gone, or be empty on cancel; then nothing is sent.
    if (self && chosen) self->options_.prefs.handle(Prefs::Action::setFileStorage(*chosen));
  });
}

void GeneralPreferencesController::updateStorageControls(bool iCloud, const std::filesystem::path& url) {
  const QSignalBlocker quiet(storageButton_);
  // The index is set before updateSyncedItem, which reads it: with iCloud true and the folder
  // missing, index 1 keeps the item choosable.
  storageButton_->setCurrentIndex(iCloud ? 1 : 0);
  updateSyncedItem();
  storageChooseButton_->setHidden(iCloud);
  storagePathLabel_->setHidden(iCloud);
  storagePathLabel_->setText(QString::fromStdString(url.string()));
}

void GeneralPreferencesController::changeAppearance(int index) {
  const zv::ZVAppearance appearance = index == 0 ? zv::ZVAppearance::system : index == 1 ? zv::ZVAppearance::light : zv::ZVAppearance::dark;
  options_.prefs.handle(Prefs::Action::setAppearance(appearance));
}

void GeneralPreferencesController::dialogFolderChooser(QWidget* window, const std::filesystem::path& start,
                                                       std::function<void(std::optional<std::filesystem::path>)> done) {
  auto* dialog = new QFileDialog(window);
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly, true);
  dialog->setDirectory(QString::fromStdString(start.string()));
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // WA_DeleteOnClose deletes the dialog later, through the event loop, so its files can still be
  // read here. A finish calls done once, with no path on cancel or an empty choice.
  QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done](int result) {
    const QStringList chosen = dialog->selectedFiles();
    if (result == QDialog::Accepted && !chosen.isEmpty()) done(std::filesystem::path(chosen.front().toStdString()));
    else done(std::nullopt);
  });
  // open returns at once; the answer reaches done later, from finished.
  dialog->open();
}

}  // namespace Zorvane
