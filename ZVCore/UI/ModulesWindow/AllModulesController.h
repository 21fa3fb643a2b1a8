#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/ColorGuide.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/ModulesWindow/ZVActionCollectionView.h"
#include "ZVCore/UI/ViewController.h"

class QLabel;

namespace zv {

class SectionFlowLayout;

/// Every registered model, by maker, narrowed by a search text: what the add-module picker
/// lists. Rebuilt from the manager's providers on every output while it lives.
class AllModulesDataSource {
 public:
  enum class Event { updated };
  using Provider = std::shared_ptr<const ModuleProvider>;

  AllModulesDataSource(SynthModuleManager& moduleManager, Executor& main);

  /// `updated` after every rebuild and every change of the filter.
  Observable<Event> events() const;
  /// Distinct, in plain character order (upper case before lower case).
  const std::vector<std::string>& manufacturers() const;
  void setFilterText(std::string text);

  /// The makers whose name, or one of whose models' names, holds the filter.
  std::vector<std::string> filteredManufacturers() const;
  /// All of the maker's models when the filter is empty or in the maker's name, else those
  /// whose name holds it.
  std::vector<Provider> modules(const std::string& forManufacturer) const;
  int numberOfSections() const;
  std::optional<std::string> manufacturer(int forSection) const;
  int numberOfItems(int inSection) const;
  Provider module(CellIndexPath at) const;

  /// Whether the text occurs in the name, letter case aside.
  static bool contains(const std::string& name, const std::string& text);

 private:
  struct Core;
  std::shared_ptr<Core> core_;
  DisposeBag disposeBag_;
};

/// A model's row in the picker: a dot in the model's colour and its name.
class AllModulesCell : public CollectionViewItem {
 public:
  explicit AllModulesCell(QWidget* parent = nullptr);
  QLabel* modelLabel() const { return modelLabel_; }
  const std::optional<Rgba>& dotColor() const { return dotColor_; }
  void setDotColor(const std::optional<Rgba>& color);
  void setSelected(bool selected) override;
  /// The dot as painted now: none while hidden.
  std::optional<Rgba> shownDotColor() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateColors();
  QLabel* modelLabel_;
  std::optional<Rgba> dotColor_;
};

/// A maker's header: the name in upper case between two hairlines.
class AllModulesHeaderView : public QWidget {
 public:
  explicit AllModulesHeaderView(QWidget* parent = nullptr);
  QLabel* textField() const { return textField_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* textField_;
};

/// The picker of a model for a new module: a searchable list of every model under its maker,
/// and a button that adds the chosen one to the module list.
class AllModulesController : public ViewController, public CollectionViewDelegate, public CellGridDataSource, public ActionResponder {
 public:
  explicit AllModulesController(const ModulesWindowServices& services);
  ~AllModulesController() override;

  AllModulesDataSource& dataSource() { return dataSource_; }
  ZVActionCollectionView* collectionView();
  QPushButton* addButton() const { return addButton_; }
  QPushButton* cancelButton() const { return cancelButton_; }
  QLineEdit* searchField() const { return searchField_; }

  AllModulesDataSource::Provider selectedProvider();
  void addToMyModules();
  void cancel();
  /// Closes the picker; the presenter sets it.
  std::function<void()> dismiss;

  // CellGridDataSource
  int numberOfSections() const override { return dataSource_.numberOfSections(); }
  int numberOfItems(int section) const override { return dataSource_.numberOfItems(section); }
  QWidget* makeCell(CellIndexPath indexPath) override;
  QWidget* makeHeader(int section) override;

  // CollectionViewDelegate
  void didSelectItems(ZVActionCollectionView& view, const std::vector<CellIndexPath>& paths) override;
  bool shouldDeselectItems(ZVActionCollectionView& view, const std::vector<CellIndexPath>& paths) override;

  bool respondsToAction(const std::string& action) const override { return action == ZVActionCollectionView::activateCellAction; }
  void performAction(const std::string& action, QObject* sender) override;

 protected:
  QWidget* loadView() override;
  void viewDidLoad() override;

 private:
  void searchTextChanged(const QString& text);
  void resetAddButton();

  ModulesWindowServices services_;
  AllModulesDataSource dataSource_;
  QPointer<ZVActionCollectionView> collectionView_;
  QPointer<QPushButton> addButton_;
  QPointer<QPushButton> cancelButton_;
  QPointer<QLineEdit> searchField_;
  DisposeBag disposeBag_;
};

}  // namespace zv
