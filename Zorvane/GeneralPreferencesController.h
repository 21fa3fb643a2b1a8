#pragma once

#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>

#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Modules/ZVAppearance.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace zv {
class PatchManager;
class ZVPrefsManager;
}  // namespace zv

namespace Zorvane {

/// The general pane of the preferences: local or synced storage, the local folder and the
/// appearance. It changes nothing itself: every choice becomes an action of the preferences,
/// and the controls follow what the preferences publish.
class GeneralPreferencesController : public QWidget {
 public:
  /// Asks for a folder as a sheet on the window, starting at `start`; `done` gets the chosen
  /// one, or none when the user cancels.
  using FolderChooser = std::function<void(QWidget* window, const std::filesystem::path& start,
                                           std::function<void(std::optional<std::filesystem::path>)> done)>;
  struct Options {
    zv::ZVPrefsManager& prefs;
    /// Tells whether a synced folder can be used, and where the local library is.
    const zv::PatchManager& patchManager;
    FolderChooser chooseFolder = dialogFolderChooser;
  };

  explicit GeneralPreferencesController(Options options, QWidget* parent = nullptr);

  QComboBox* storageButton() const { return storageButton_; }
  QPushButton* storageChooseButton() const { return storageChooseButton_; }
  QLabel* storagePathLabel() const { return storagePathLabel_; }
  QComboBox* appearanceButton() const { return appearanceButton_; }

  /// The storage pop-up chose an item: 0 local, any other the synced folder.
  void storageChange(int index);
  void showLocalStorageChooser();
  void updateStorageControls(bool iCloud, const std::filesystem::path& url);
  /// 0 system, 1 light, any other dark.
  void changeAppearance(int index);
  /// Greys the synced-folder item while its folder is missing, its tooltip naming the folder
  /// looked for. Done again each time the pop-up is about to open, as the folder may come or go
  /// while the pane is shown.
  void updateSyncedItem();

  /// A window-modal folder dialog that can make new folders.
  static void dialogFolderChooser(QWidget* window, const std::filesystem::path& start,
                                  std::function<void(std::optional<std::filesystem::path>)> done);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  Options options_;
  QComboBox* storageButton_;
  QPushButton* storageChooseButton_;
  QLabel* storagePathLabel_;
  QPointer<QComboBox> appearanceButton_;
  zv::DisposeBag disposeBag_;
};

}  // namespace Zorvane
