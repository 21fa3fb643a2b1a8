#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QPointer>

#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Modules/ZVAppearance.h"
#include "ZVCore/UI/ColorGuide.h"

class QAbstractButton;
class QPalette;
class QWidget;

namespace zv {

class ModuleTruss;

/// `system` gives the system's flag, `light` false, `dark` true.
bool isDark(ZVAppearance appearance, bool systemIsDark);

/// The application's effective appearance as the platform tells it; `none` when it tells none.
enum class PlatformAppearance { none, light, dark, highContrastLight, highContrastDark };
/// Whether views are drawn dark under it: only the two dark appearances are.
bool isDark(PlatformAppearance appearance);

class RxColorManager;

/// A view controller that recolours its views from a module's palette.
class RxColorController {
 public:
  virtual ~RxColorController() = default;
  virtual void apply(const ColorGuide& colorGuide) = 0;

  /// Subscribes this controller to the manager (when there is one) and hands the manager on
  /// to every child controller that takes colours, now and when added later.
  void set(const std::shared_ptr<RxColorManager>& colorManager);

  // Styling of views from a guide and a level.
  static void tintBorder(QWidget* view, const ColorGuide& colorGuide, int level);
  static void styleButton(QAbstractButton* button, const Rgba& value);
  /// Background (or clear), corner radius 4, clipping, and every direct subview as an item.
  static void colorPanel(QWidget* view, const ColorGuide& colorGuide, int level, bool clearBackground);
  /// Colours one item of a page: a control colours itself (`ColorableItem`), a caption takes
  /// the text colour on the panel's background, a button takes the value colour as its title
  /// colour, anything else stays as it is.
  static void colorItem(QWidget* view, const ColorGuide& colorGuide, int level, bool clearBackground);
};

/// A control family's own answer to being coloured as a page item at a level.
class ColorableItem {
 public:
  virtual ~ColorableItem() = default;
  virtual void colorItem(const ColorGuide& colorGuide, int level, bool clearBackground) = 0;
};

/// One per module window: the module's palette, pushed to every subscribed controller at once
/// and again whenever the application turns light or dark.
class RxColorManager {
 public:
  explicit RxColorManager(const ModuleTruss& moduleTruss);
  explicit RxColorManager(const std::vector<std::string>& colorList);

  const BehaviorSubject<ColorGuide>& colorGuide() const { return *colorGuide_; }
  /// Subscribes a controller once; it receives the current guide before this returns. The
  /// manager does not keep a controller alive: one that is gone receives nothing.
  void subscribe(RxColorController& controller);
  std::size_t subscriberCount() const;

  // ---- The application's appearance (process-wide, main thread) ----
  /// Follows the appearance settings: sets the application's palette for each, and turns
  /// palette changes into dark-mode flags. One caller follows at a time: a call while another
  /// keeps what its call returned does nothing. Keep it for the life of the application.
  static std::pair<Disposable, std::shared_ptr<void>> observeAppearance(const Observable<ZVAppearance>& settings);
  static bool isDarkMode();
  /// Replays the current flag to each new subscriber.
  static Observable<bool> darkModeObservable();
  static bool paletteIsDark(const QPalette& palette);
  /// What a palette tells of the appearance: light or dark, none without a palette.
  static PlatformAppearance platformAppearance(const QPalette* palette);
  static QPalette lightPalette();
  static QPalette darkPalette();

 private:
  std::shared_ptr<BehaviorSubject<ColorGuide>> colorGuide_;
  std::vector<QPointer<QObject>> subscribers_;
  DisposeBag disposeBag_;
};

}  // namespace zv
