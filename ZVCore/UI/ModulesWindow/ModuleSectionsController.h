#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QPointer>

#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/ColorGuide.h"
#include "ZVCore/UI/ModulesWindow/ModuleOverviewState.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/ModulesWindow/ZVActionCollectionView.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ViewController.h"

class QLabel;

namespace zv {

class BasicModuleTruss;
class SynthModule;

/// A tile of the sections grid: the item's title beside a coloured bar, and a hand while
/// external MIDI control is on. A disabled module's tiles are dimmed.
class ModuleSectionsCell : public CollectionViewItem {
 public:
  explicit ModuleSectionsCell(QWidget* parent = nullptr);

  QString sectionLabel() const { return label_; }
  void setSectionLabel(const QString& text);
  bool showsMidiIndicator() const { return showsMidiIndicator_; }
  void setShowsMidiIndicator(bool shows);
  const std::optional<ColorGuide>& colorGuide() const { return colorGuide_; }
  void setColorGuide(const std::optional<ColorGuide>& guide);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  void setSelected(bool selected) override;
  /// 1 for an enabled module's tile, 0.4 for a disabled one's.
  double opacity() const { return enabled_ ? 1.0 : 0.4; }
  /// The tile's fill as painted now.
  std::optional<Rgba> fillColor() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString label_;
  bool showsMidiIndicator_ = false;
  std::optional<ColorGuide> colorGuide_;
  bool enabled_ = false;
};

/// A section's header: its title in upper case.
class ModuleSectionsHeader : public QWidget {
 public:
  explicit ModuleSectionsHeader(QWidget* parent = nullptr);
  QLabel* textField() const { return textField_; }
  double opacity() const { return opacity_; }
  void setOpacity(double opacity);
  void setTextColor(const std::optional<Rgba>& color);

 private:
  void updateLook();
  QLabel* textField_;
  double opacity_ = 1;
  std::optional<Rgba> textColor_;
};

/// The grid of a module's sections: a header per section, a tile per section item. Activating
/// a tile opens the item's editor window; a tile's menu switches external MIDI control of its
/// editor path. It follows the overview's state for the module and its enabled flag, and the
/// module's MIDI maps for the hands.
class ModuleSectionsController : public ViewController,
                                 public RxColorController,
                                 public CellGridDataSource,
                                 public CollectionViewDelegate,
                                 public ZVCollectionViewCellMenuProvider,
                                 public ActionResponder {
 public:
  static constexpr double spacing = 20;
  static constexpr double cellHeight = 56;
  static constexpr double minCellWidth = 190;

  explicit ModuleSectionsController(const ModulesWindowServices& services);
  ~ModuleSectionsController() override;

  /// Follows the stream (a later call replaces it; none leaves the current one running).
  void setState(std::optional<Observable<std::optional<ModuleOverviewState>>> state);
  const std::optional<std::string>& uuid() const { return uuid_; }
  const std::shared_ptr<const BasicModuleTruss>& moduleTruss() const { return moduleTruss_; }
  bool enabled() const { return enabled_; }
  ZVActionCollectionView* collectionView();

  bool showsMidiIndicator(CellIndexPath at) const;
  /// Opens the window of the first selected item.
  void openSection(ZVActionCollectionView& from);
  void toggleExtMidiControl(CellIndexPath indexPath);
  /// The tile size for the grid's width, kept while the width gives the same.
  CellSize itemSize();
  double columnCount() const { return columnCount_; }
  double headerHeight(int section) const;

  void apply(const ColorGuide& colorGuide) override;

  // CellGridDataSource
  int numberOfSections() const override;
  int numberOfItems(int section) const override;
  QWidget* makeCell(CellIndexPath indexPath) override;
  QWidget* makeHeader(int section) override;

  QMenu* menuForItem(ZVActionCollectionView& view, CellIndexPath indexPath) override;

  bool respondsToAction(const std::string& action) const override { return action == ZVActionCollectionView::activateCellAction; }
  void performAction(const std::string& action, QObject* sender) override;

 protected:
  QWidget* loadView() override;
  void viewDidLoad() override;

 private:
  void stateChanged(const std::optional<ModuleOverviewState>& value);
  void observeModuleMidiMaps();
  std::shared_ptr<SynthModule> liveModule() const;

  ModulesWindowServices services_;
  std::optional<std::string> uuid_;
  std::shared_ptr<const BasicModuleTruss> moduleTruss_;
  bool enabled_ = false;
  std::optional<ColorGuide> colorGuide_;
  double columnCount_ = 1;
  CellSize itemSize_{20, 20};
  QPointer<ZVActionCollectionView> collectionView_;
  DisposeBag disposeBag_;
  DisposeBag moduleDisposeBag_;
};

}  // namespace zv
