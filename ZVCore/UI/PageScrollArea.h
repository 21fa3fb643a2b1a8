#pragma once

#include <QScrollArea>
#include <QSize>

namespace zv {

/// Holds an editor page in its window. The page fills the room it is given as long as its
/// controls keep the size they need there; where the room would squeeze them (or push them past
/// the page's edge), the page keeps the size that they need and scrolls instead.
class PageScrollArea : public QScrollArea {
 public:
  explicit PageScrollArea(QWidget* parent = nullptr);

  /// A pixel or two short of a control's natural size (rounding between neighbours) leaves it
  /// as usable as it was: no scrolling for that.
  static constexpr int slack = 2;

  void setPage(QWidget* page);
  QWidget* page() const { return widget(); }
  /// The page's size is looked at again once the events now queued have run: a page that
  /// changed what it shows may need other room.
  void scheduleFit();
  /// The scroll area that holds the view, if any; it is asked to look at its page again.
  static void refitAround(QWidget* view);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  void fit();
  /// How many times wider and taller the page must be for every control shown in it to have
  /// the room it needs and to lie inside the page; 1 where it has.
  QSizeF shortfall() const;

  bool fitting_ = false;
  bool scheduled_ = false;
};

}  // namespace zv
