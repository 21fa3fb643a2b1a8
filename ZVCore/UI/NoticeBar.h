#pragma once

#include <QPointer>
#include <QWidget>
#include <map>
#include <string>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zv {

/// A strip across the top of a window that tells the musician of a failure the work goes on
/// through (a file that cannot be written): a row per topic with its text and a Dismiss
/// button. It takes no focus and holds nothing up; it is hidden while it has nothing to say.
///
/// A topic says each cause once: while its last cause stays the same, shown or dismissed,
/// saying it again changes nothing, so a failure that repeats at every edit is one notice. A
/// new cause replaces the row's text and shows it again; `clear` ends the topic, and its next
/// failure is said again.
class NoticeBar : public QWidget {
 public:
  explicit NoticeBar(QWidget* parent = nullptr);

  void say(const std::string& topic, const std::string& cause, const std::string& text);
  void clear(const std::string& topic);

  /// The topic's text while its row shows; empty when it does not.
  std::string text(const std::string& topic) const;
  /// How many times a row was shown, first or again.
  int timesShown() const { return timesShown_; }
  /// The topic's Dismiss button while it has a row; null otherwise.
  QPushButton* dismissButton(const std::string& topic) const;

  /// A window's bar, if it has one.
  static NoticeBar* of(QWidget* window);
  /// The window's content below a new bar: `content` goes into a container that becomes the
  /// window's content in its place.
  static QWidget* wrap(QWidget* content, NoticeBar*& bar);

 private:
  struct Row {
    QPointer<QWidget> view;
    QPointer<QLabel> label;
    QPointer<QPushButton> dismiss;
    std::string cause;
  };
  void dismiss(const std::string& topic);
  void updateVisibility();

  QVBoxLayout* rows_;
  std::map<std::string, Row> topics_;
  int timesShown_ = 0;
};

}  // namespace zv
