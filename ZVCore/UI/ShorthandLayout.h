#pragma once

#include <QLayout>
#include <QPointer>
#include <QRectF>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Pages/PatchControllerConstraint.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVCore/UI/LayoutConstraint.h"

namespace zv {

class ConstraintSolver;

/// How strongly a view keeps to its natural size (its size hint) along one axis: hugging
/// resists growing, compression resistance shrinking. Defaults 250 and 750.
void setContentHuggingPriority(QWidget* view, Qt::Orientation orientation, int priority);
void setContentCompressionResistancePriority(QWidget* view, Qt::Orientation orientation, int priority);
int contentHuggingPriority(const QWidget* view, Qt::Orientation orientation);
int contentCompressionResistancePriority(const QWidget* view, Qt::Orientation orientation);

/// One constraint between registered views; a null view is the container.
struct LayoutConstraint {
  QPointer<QWidget> firstItem;
  bool firstIsContainer = false;
  LayoutAttribute firstAttribute = LayoutAttribute::notAnAttribute;
  LayoutRelation relation = LayoutRelation::equal;
  QPointer<QWidget> secondItem;
  /// No second item: the first relates to the constant alone.
  bool hasSecondItem = false;
  bool secondIsContainer = false;
  LayoutAttribute secondAttribute = LayoutAttribute::notAnAttribute;
  double multiplier = 1;
  double constant = 0;
  int priority = 1000;
  bool active = false;
};

/// Lays out the views of a page by constraints built from short descriptions: visual formats
/// over view keys, keyed single constraints, equal and proportional sizes, rows, columns and
/// grids of keyed views. It is the container's QLayout: every geometry change solves the
/// active constraints on our own solver and places the views.
class ShorthandLayout : public QLayout {
 public:
  explicit ShorthandLayout(QWidget* container = nullptr);
  ~ShorthandLayout() override;

  using KeyWidth = std::pair<std::string, double>;
  struct GridRow {
    std::vector<KeyWidth> row;
    double height = 1;
  };
  struct KeysRow {
    std::vector<std::string> keys;
    double height = 1;
  };

  // ---- Registration ----
  /// Registers the view under the key (replacing an earlier view of the key) and makes it a
  /// child of the container.
  void addView(QWidget* view, const std::string& layoutKey);
  void addView(QWidget* view, const SynthPath& path) { addView(view, path.layoutKey()); }
  void addView(QWidget* view, SynthPathItem item) { addView(view, SynthPath({item})); }
  QWidget* view(const std::string& key) const;
  const LayoutConstraint* constraint(const std::string& constraintKey) const;
  const std::map<std::string, double>& metrics() const { return metrics_; }
  const std::vector<LayoutConstraint>& constraints() const { return constraints_; }
  /// Every visual format added, in order.
  const std::vector<std::string>& visualFormats() const { return formats_; }

  // ---- Creation (nothing is activated here) ----
  void addConstraints(const std::string& visualFormat, unsigned options = noFormatOptions);
  void addConstraint(const std::string& itemKey, LayoutAttribute attribute, LayoutRelation relatedBy,
                     const std::optional<std::string>& toItemKey, LayoutAttribute toAttribute, double multiplier, double constant,
                     const std::optional<std::string>& constraintKey = std::nullopt, int priority = 1000);
  void addEqualConstraint(const std::string& itemKey, const std::string& toItemKey, LayoutAttribute attribute,
                          const std::optional<std::string>& constraintKey = std::nullopt, int priority = 1000);
  void addProportionalConstraint(const std::string& itemKey, const std::string& toItemKey, LayoutAttribute attribute,
                                 double multiplier, const std::optional<std::string>& constraintKey = std::nullopt,
                                 int priority = 1000);
  void addEqualConstraints(const std::vector<std::string>& itemKeys, LayoutAttribute attribute, int priority = 1000);
  void addGridConstraints(const std::vector<GridRow>& rows, const std::string& pinMargin, const std::string& spacing);
  void addGridConstraints(const std::vector<std::vector<KeyWidth>>& rows, const std::string& pinMargin, const std::string& spacing);
  /// Widths from the views: a ShorthandLayoutItem's grid width, 2 for anything else.
  void addGridConstraints(const std::vector<KeysRow>& keysAndHeights, const std::string& pinMargin, const std::string& spacing = "-");
  void addGridConstraints(const std::vector<std::vector<std::string>>& keys, const std::string& pinMargin,
                          const std::string& spacing = "-");
  void oneRowGrid(int count, const std::string& panelPrefix, const std::string& pinMargin);
  void panels(const std::vector<std::vector<KeyWidth>>& rows, bool margin);
  void panels(const std::vector<GridRow>& rows, bool margin);
  struct QuickGridItem {
    QWidget* view = nullptr;
    std::optional<SynthPath> path;
    std::optional<std::string> key;
  };
  struct QuickGridRow {
    std::vector<QuickGridItem> items;
    double height = 1;
  };
  void quickGrid(QWidget* container, const std::string& pinMargin, const std::vector<QuickGridRow>& itemsAndHeights);
  /// A page description's constraint, through the rules it stands for.
  void apply(const PatchControllerConstraint& constraint);

  // ---- Activation ----
  void activateConstraints();
  void activateConstraints(const std::vector<std::string>& constraintKeys);

  // ---- Solving ----
  /// Solves for a container of that size; `frame` then reads each view's place.
  void solve(QSizeF size);
  QRectF frame(const std::string& key) const;
  QRectF frame(const QWidget* view) const;

  // QLayout
  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  void setGeometry(const QRect& rect) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void invalidate() override;

 private:
  void addFormat(const std::string& format, unsigned options);
  void addChain(const std::vector<KeyWidth>& items, unsigned options, bool pinned, const std::string& pinMargin,
                const std::string& spacing, bool vertical);
  void rebuild();
  /// False when the system must be made again.
  bool updateNaturalSizes();

  std::map<std::string, QPointer<QWidget>> viewDict_;
  std::map<std::string, std::size_t> constraintDict_;
  std::vector<LayoutConstraint> constraints_;
  std::map<std::string, double> metrics_{{"s1", 4}};
  std::vector<std::string> formats_;
  std::vector<QLayoutItem*> items_;

  // The solved system, rebuilt when the active constraints change.
  struct Solved;
  std::unique_ptr<Solved> solved_;
  bool dirty_ = true;
  bool naturalsDirty_ = false;
  QSizeF lastSize_{-1, -1};
};

/// A view that states its preferred width in a grid row, relative to its neighbours.
class ShorthandLayoutItem {
 public:
  virtual ~ShorthandLayoutItem() = default;
  virtual double wantsGridWidth() const = 0;
  virtual void setWantsGridWidth(double width) = 0;
};

}  // namespace zv
