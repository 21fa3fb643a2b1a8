/*
 * Shows warnings in a strip of rows, one per topic, and hides the strip when no row is showing. A
 * topic remembers the cause it last reported, so a repeated failure stays quiet even after the
 * user dismissed it, until the topic is cleared or the cause changes. Each change to a row ends in
 * updateVisibility, which derives the strip's own visibility from the rows.
 */
#include "ZVCore/UI/NoticeBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr const char* barName = "zvNoticeBar";

}  // namespace

NoticeBar::NoticeBar(QWidget* parent) : QWidget(parent), rows_(new QVBoxLayout(this)) {
  setObjectName(barName);
  setFocusPolicy(Qt::NoFocus);
  rows_->setContentsMargins(0, 0, 0, 0);
  rows_->setSpacing(0);
  // The bar never grows taller than its rows need; spare height goes to the content below.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  hide();
}

// The cause, not the text, decides whether a notice is new. After "offline" was dismissed,
// "offline" again does nothing, even with other words, while "disk full" brings the same row back
// with its new text.
void NoticeBar::say(const std::string& topic, const std::string& cause, const std::string& text) {
  auto found = topics_.find(topic);
  if (found != topics_.end() && found->second.view && found->second.cause == cause) return;
  if (found == topics_.end() || !found->second.view) {
    Row row;
    // Dark text on amber whatever the palette: a warning reads the same in every appearance.
    auto* view = new QWidget(this);
    view->setObjectName("zvNoticeRow");
    view->setAttribute(Qt::WA_StyledBackground);
    // The selectors name the row, so its background and border do not spread to the widgets
    // inside.
    view->setStyleSheet(
        QStringLiteral("#zvNoticeRow { background: #F8E3A3; border-bottom: 1px solid #C9A23A; }"
                       "#zvNoticeRow QLabel { color: #3B2F05; }"));
    auto* line = new QHBoxLayout(view);
    line->setContentsMargins(10, 6, 8, 6);
    line->setSpacing(8);
    auto* icon = new QLabel(view);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(18, 18));
    icon->setAlignment(Qt::AlignTop);
    auto* label = new QLabel(view);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* button = new QPushButton(QStringLiteral("Dismiss"), view);
    // Dismissing with a click leaves the keyboard focus where the user was working.
    button->setFocusPolicy(Qt::NoFocus);
    line->addWidget(icon, 0, Qt::AlignTop);
    line->addWidget(label, 1);
    line->addWidget(button, 0, Qt::AlignTop);
    // The topic is captured by value, as the argument is gone by the time of a click.
    QObject::connect(button, &QPushButton::clicked, this, [this, topic] { dismiss(topic); });
    rows_->addWidget(view);
    row.view = view;
    row.label = label;
    row.dismiss = button;
    found = topics_.insert_or_assign(topic, row).first;
  }
  Row& row = found->second;
  row.cause = cause;
  row.label->setText(QString::fromStdString(text));
  // Needed for a new row, and for one hidden by an earlier dismissal.
  row.view->show();
  ++timesShown_;
  updateVisibility();
}

void NoticeBar::dismiss(const std::string& topic) {
  // The cause stays known: the same failure coming again is not said again.
  auto found = topics_.find(topic);
  if (found == topics_.end() || !found->second.view) return;
  found->second.view->hide();
  updateVisibility();
}

// Forgets the cause too, so the same failure is announced again next time. The row is hidden first
// because deleteLater keeps it alive until the event loop runs.
void NoticeBar::clear(const std::string& topic) {
  auto found = topics_.find(topic);
  if (found == topics_.end()) return;
  if (QWidget* view = found->second.view) {
    view->hide();
    view->deleteLater();
  }
  topics_.erase(found);
  updateVisibility();
}

// Empty when the topic is unknown or its row was dismissed.
std::string NoticeBar::text(const std::string& topic) const {
  auto found = topics_.find(topic);
  if (found == topics_.end() || !found->second.view || found->second.view->isHidden()) return {};
  return found->second.label->text().toStdString();
}

QPushButton* NoticeBar::dismissButton(const std::string& topic) const {
  auto found = topics_.find(topic);
  return found == topics_.end() ? nullptr : found->second.dismiss.data();
}

void NoticeBar::updateVisibility() {
  bool any = false;
  // isHidden looks at the row's own state. isVisible would be false for each row while the bar is
  // hidden, and the bar could never appear.
  for (const auto& [topic, row] : topics_) any = any || (row.view && !row.view->isHidden());
  setVisible(any);
}

NoticeBar* NoticeBar::of(QWidget* window) {
  if (!window) return nullptr;
  // Finds the bar at any depth by the name set in the constructor; the cast passes over other
  // widgets of that name.
  for (QWidget* candidate : window->findChildren<QWidget*>(QString::fromLatin1(barName))) {
    if (auto* bar = dynamic_cast<NoticeBar*>(candidate)) return bar;
  }
  return nullptr;
}

// Puts a new bar above the content and hands it back through bar. The container takes both as
// children but has no parent itself, so the caller must place or delete it.
QWidget* NoticeBar::wrap(QWidget* content, NoticeBar*& bar) {
  auto* container = new QWidget;
  auto* stack = new QVBoxLayout(container);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(0);
  bar = new NoticeBar(container);
  stack->addWidget(bar);
  stack->addWidget(content, 1);
  return container;
}

}  // namespace zv
