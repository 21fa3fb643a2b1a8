/*
 * Keeps one process-wide dark-mode flag and recolours views from it. An observed appearance
 * setting sets the application's palette, the palette watcher and the setting's own handler both
 * push the resulting flag, and each manager folds that flag into its ColorGuide and passes the
 * guide to its subscribed controllers. The shared AppearanceState remembers the platform's palette
 * apart from the application's, since the latter is replaced while a setting is forced.
 * Controllers hand the manager down to their children and colour panels item by item through the
 * static helpers.
 */
#include "ZVCore/UI/RxColorManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>
#include <algorithm>

#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/ViewController.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/ZVLabel.h"

namespace zv {

// ---- Appearance settings ----

bool isDark(ZVAppearance appearance, bool systemIsDark) {
  switch (appearance) {
    case ZVAppearance::light: return false;
    case ZVAppearance::dark: return true;
    default: return systemIsDark;
  }
}

bool isDark(PlatformAppearance appearance) {
  return appearance == PlatformAppearance::dark || appearance == PlatformAppearance::highContrastDark;
}

// ---- Process-wide appearance state ----

namespace {

struct AppearanceState {
  ZVAppearance setting = ZVAppearance::system;
  // Set while one caller of observeAppearance follows the settings; the deleter of the watcher it
  // was given clears it by resetting the whole state.
  bool started = false;
  // The palette the platform gives, as last seen; ours replace it while a setting is forced.
  std::optional<QPalette> systemPalette;
  // Up only while applySetting swaps the palette, so that the watcher can tell our own change from
  // one the platform made.
  bool applying = false;
};

AppearanceState& appearance() {
  static AppearanceState* state = new AppearanceState;
  return *state;
}

// Judges the remembered platform palette first: with dark forced on a light desktop, the
// application's palette is ours and would answer dark. Before anything is remembered, the
// application's palette stands in.
bool systemIsDark() {
  const AppearanceState& s = appearance();
  const QPalette palette = s.systemPalette ? *s.systemPalette : QGuiApplication::palette();
  return isDark(RxColorManager::platformAppearance(&palette));
}

// Never destroyed: controllers may still unsubscribe while the program ends.
BehaviorSubject<bool>& darkModeSubject() {
  static BehaviorSubject<bool>* subject = new BehaviorSubject<bool>(isDark(appearance().setting, systemIsDark()));
  return *subject;
}

void pushDarkMode() { darkModeSubject().onNext(isDark(appearance().setting, systemIsDark())); }

// Turns the application's palette changes into dark-mode flags.
class PaletteWatcher : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
      AppearanceState& s = appearance();
      // Even while a setting is forced, a platform change is stored here; the pushed flag still
      // follows the setting, and a later return to the system setting finds the current palette.
      if (!s.applying) s.systemPalette = QGuiApplication::palette();
      pushDarkMode();
    }
    return false;
  }
};

void applySetting(ZVAppearance setting) {
  AppearanceState& s = appearance();
  s.setting = setting;
  // Must come before setPalette below, or the forced palette would be remembered as the
  // platform's.
  if (!s.systemPalette) s.systemPalette = QGuiApplication::palette();
  const QPalette palette = setting == ZVAppearance::light  ? RxColorManager::lightPalette()
                           : setting == ZVAppearance::dark ? RxColorManager::darkPalette()
                                                           : *s.systemPalette;
  s.applying = true;
  QApplication::setPalette(palette);
  s.applying = false;
  // The palette may be the one already set, which sends no change.
  pushDarkMode();
}

QPalette paletteOf(const MainWindowColors& colors) {
  QPalette p;
  p.setColor(QPalette::Window, toQColor(colors.windowBackground()));
  p.setColor(QPalette::WindowText, toQColor(colors.textPrimary()));
  p.setColor(QPalette::Base, toQColor(colors.detailBackground()));
  p.setColor(QPalette::AlternateBase, toQColor(colors.tileFill()));
  p.setColor(QPalette::Text, toQColor(colors.textPrimary()));
  p.setColor(QPalette::Button, toQColor(colors.tileFill()));
  p.setColor(QPalette::ButtonText, toQColor(colors.textPrimary()));
  p.setColor(QPalette::PlaceholderText, toQColor(colors.textTertiary()));
  p.setColor(QPalette::Highlight, toQColor(colors.systemAccent()));
  p.setColor(QPalette::HighlightedText, toQColor(colors.systemAccentText()));
  // The calls above name no colour group and so set all of them; these overrides for disabled
  // views have to come after, or they would be overwritten.
  p.setColor(QPalette::Disabled, QPalette::Text, toQColor(colors.textTertiary()));
  p.setColor(QPalette::Disabled, QPalette::WindowText, toQColor(colors.textTertiary()));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, toQColor(colors.textTertiary()));
  return p;
}

}  // namespace

// A window grey of 128 has lightness 128/255, about 0.502, and counts as light; 127 gives about
// 0.498 and counts as dark.
bool RxColorManager::paletteIsDark(const QPalette& palette) { return palette.color(QPalette::Window).lightnessF() < 0.5; }

PlatformAppearance RxColorManager::platformAppearance(const QPalette* palette) {
  if (!palette) return PlatformAppearance::none;
  return paletteIsDark(*palette) ? PlatformAppearance::dark : PlatformAppearance::light;
}

QPalette RxColorManager::lightPalette() { return paletteOf(MainWindowColors(0, false)); }
QPalette RxColorManager::darkPalette() { return paletteOf(MainWindowColors(0, true)); }

bool RxColorManager::isDarkMode() { return darkModeSubject().value(); }

Observable<bool> RxColorManager::darkModeObservable() { return darkModeSubject().asObservable(); }

std::pair<Disposable, std::shared_ptr<void>> RxColorManager::observeAppearance(const Observable<ZVAppearance>& settings) {
  AppearanceState& s = appearance();
  if (s.started) return {Disposable(), nullptr};
  s.started = true;
  s.systemPalette = QGuiApplication::palette();
  darkModeSubject();
  // Whoever drops what this returns stops following: the system's appearance holds again, and
  // the next call may follow instead.
  std::shared_ptr<PaletteWatcher> watcher(new PaletteWatcher, [](PaletteWatcher* w) {
    delete w;
    appearance() = AppearanceState{};
    pushDarkMode();
  });
  // Installed before subscribing, so a palette change caused by a setting that arrives during
  // subscribe already passes through the filter.
  qApp->installEventFilter(watcher.get());
  Disposable subscription = settings.subscribe([](const ZVAppearance& setting) { applySetting(setting); });
  return {std::move(subscription), watcher};
}

// ---- The manager ----

RxColorManager::RxColorManager(const std::vector<std::string>& colorList)
    : colorGuide_(std::make_shared<BehaviorSubject<ColorGuide>>(ColorGuide(colorList, false))) {
  // The guide is made light and takes the real flag as soon as the observable replays it. Each
  // step copies the last guide and changes only its darkMode, so the colours stay as given. The
  // subscription holds the subject by shared pointer, not the manager.
  darkModeObservable()
      .scan(colorGuide_->value(),
            [](const ColorGuide& guide, const bool& dark) {
              ColorGuide next = guide;
              next.darkMode = dark;
              return next;
            })
      .subscribe([guide = colorGuide_](const ColorGuide& next) { guide->onNext(next); })
      .disposed(disposeBag_);
}

void RxColorManager::subscribe(RxColorController& controller) {
  auto* object = dynamic_cast<QObject*>(&controller);
  // Entries of destroyed controllers are dropped before the search, which keeps the list from
  // growing as controllers come and go.
  subscribers_.erase(std::remove_if(subscribers_.begin(), subscribers_.end(), [](const QPointer<QObject>& p) { return p.isNull(); }),
                     subscribers_.end());
  if (object && std::find(subscribers_.begin(), subscribers_.end(), object) != subscribers_.end()) return;
  if (object) subscribers_.emplace_back(object);
  // A controller that is not a QObject cannot be watched for its end: it must outlive us.
  QPointer<QObject> weak(object);
  RxColorController* raw = &controller;
  colorGuide_->subscribe([weak, raw, watched = object != nullptr](const ColorGuide& guide) {
    // A null weak pointer means one of two things: the controller was never a QObject, or it has
    // been destroyed. The watched flag separates them, and the raw pointer is used only in the
    // first case or while the QObject lives.
    if (watched && weak.isNull()) return;
    raw->apply(guide);
  }).disposed(disposeBag_);
}

std::size_t RxColorManager::subscriberCount() const {
  return static_cast<std::size_t>(
      std::count_if(subscribers_.begin(), subscribers_.end(), [](const QPointer<QObject>& p) { return !p.isNull(); }));
}

// ---- Distribution and styling ----

void RxColorController::set(const std::shared_ptr<RxColorManager>& colorManager) {
  if (colorManager) colorManager->subscribe(*this);
  if (auto* controller = dynamic_cast<ViewController*>(this)) {
    // The block holds the shared pointer, so the manager lives at least as long as the block does.
    // Each colour-taking child runs set itself, which carries the manager further down the tree.
    controller->addChildBlock("rxColor", [colorManager](ViewController& child) {
      if (auto* colored = dynamic_cast<RxColorController*>(&child)) colored->set(colorManager);
    });
  }
}

void RxColorController::tintBorder(QWidget* view, const ColorGuide& colorGuide, int level) {
  setBorderColor(view, colorGuide.borderColor(level));
  setBorderWidth(view, 1);
}

void RxColorController::styleButton(QAbstractButton* button, const Rgba& value) { setTitleColor(button, value); }

void RxColorController::colorPanel(QWidget* view, const ColorGuide& colorGuide, int level, bool clearBackground) {
  setBackgroundColor(view, clearBackground ? Rgba::clear() : colorGuide.panelBackgroundColor(level));
  setCornerRadius(view, 4);
  for (QObject* child : view->children()) {
    if (auto* subview = qobject_cast<QWidget*>(child)) colorItem(subview, colorGuide, level, clearBackground);
  }
}

void RxColorController::colorItem(QWidget* view, const ColorGuide& colorGuide, int level, bool clearBackground) {
  // The order of the casts decides: a button or label that is also a ColorableItem colours itself
  // and never reaches the branches below.
  if (auto* item = dynamic_cast<ColorableItem*>(view)) {
    item->colorItem(colorGuide, level, clearBackground);
  } else if (auto* label = dynamic_cast<ZVLabel*>(view)) {
    // A caption takes its panel's text colour: left as it was made it stays black, unreadable
    // on a dark panel or on the saturated fill of an operator box.
    label->setTextColor(colorGuide.textColor(level));
    setBackgroundColor(label, clearBackground ? Rgba::clear() : colorGuide.panelBackgroundColor(level));
  } else if (auto* button = qobject_cast<QAbstractButton*>(view)) {
    styleButton(button, colorGuide.ctrlValueColor(level));
  } else if (auto* labeled = dynamic_cast<LabeledZVView*>(view); labeled && labeled->label()) {
    // The caption over a text field or a row of segments reads as a control's caption does.
    labeled->label()->setTextColor(colorGuide.textColor(level));
  }
}

}  // namespace zv
