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
  /// The room a window opening with the area's room leaves its page, the page then fitted to
  /// the area. Where it may shrink and the page needs less than half the room in a direction,
  /// only what it needs there: the least room in which every control keeps the size it needs
  /// and every caption that reads in the whole room still reads. A window of a few controls
  /// opens no larger than they are; a page that needs most of the room keeps all of it.
  QSize openingRoom(bool mayShrink);
  /// The same for a page laid straight into a window, which has the room given.
  static QSize openingRoomOf(QWidget* content, QSize room);
  /// How many times wider and taller the content must be for every control shown in it to
  /// have the room it needs and to lie inside it; 1 where it has.
  static QSizeF shortfallOf(const QWidget* content);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  void fit();
  QSizeF shortfall() const;

  bool fitting_ = false;
  bool scheduled_ = false;
};

}  // namespace zv
