#pragma once

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ZVCore/UI/Color.h"

class QAbstractButton;
class QImage;
class QProgressBar;

namespace zv {

class Executor;

/// For painting only: a QColor keeps 16 bits per channel.
QColor toQColor(const Rgba& color);
Rgba fromQColor(const QColor& color);

/// The image's shape in one colour: the colour wherever the image is opaque, with the image's
/// coverage (pictures drawn in a control's label colour).
QImage filled(const QImage& image, const Rgba& color);

/// A view that paints its own background, rounded corners and border: what the controls and
/// panels are coloured through.
class ZVLayerView : public QWidget {
 public:
  explicit ZVLayerView(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The appearance of any view. A ZVLayerView paints all of it; other views take the
// background through their palette and keep the rest for whoever paints them.
void setBackgroundColor(QWidget* view, const std::optional<Rgba>& color);
std::optional<Rgba> backgroundColor(const QWidget* view);
void setCornerRadius(QWidget* view, double radius);
double cornerRadius(const QWidget* view);
void setBorderColor(QWidget* view, const std::optional<Rgba>& color);
std::optional<Rgba> borderColor(const QWidget* view);
void setBorderWidth(QWidget* view, double width);
double borderWidth(const QWidget* view);

/// The midpoint of the frame; setting it moves the frame, keeping its size.
QPointF center(const QWidget* view);
void setCenter(QWidget* view, QPointF center);

/// The colour of a button's title, kept across title changes.
void setTitleColor(QAbstractButton* button, const std::optional<Rgba>& color);
std::optional<Rgba> titleColor(const QAbstractButton* button);
void setTitleKeepingColor(QAbstractButton* button, const QString& title);

/// Shows a window in front of the others and makes it the active one, a minimised window too:
/// it comes back as it was before (a maximised one maximised).
void showWindowInFront(QWidget* window);

/// The text with each of `names` kept whole on one line wherever it stands in it. A space inside
/// a name becomes a no-break space, and a word joiner stands at every other place inside it
/// where a line could break ("--No Save--" would otherwise wrap after "--", a port "zv-midimon:in"
/// after "zv-"). Both read as the text written: a joiner shows nothing and takes no room, and
/// text taken from the label turns no-break spaces back into spaces.
QString keptWhole(const QString& text, const std::vector<QString>& names);

/// A fraction 0…1 of a bar running 0 to 100.
void setProgress(QProgressBar* bar, double fraction);

/// Runs the changes and calls the completion with true once the animation's time has passed
/// on the executor, or at once when animations are off.
void animate(Executor& executor, double duration, const std::function<void()>& animations,
             const std::function<void(bool)>& completion = {});

/// The clipboard's data under a type name, or nothing.
std::optional<QByteArray> pasteboardData(const std::string& typeName);
/// Makes the data the clipboard's only content under the type name; prints whether it took.
void setPasteboardData(const QByteArray& data, const std::string& typeName);

}  // namespace zv
