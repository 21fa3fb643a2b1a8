#pragma once

#include <QLineEdit>
#include <QString>
#include <optional>
#include <vector>

namespace zv {

/// The editable value text of the drag controls: shrinks its font until the text fits and
/// keeps its line centred vertically.
class ScalingTextField : public QLineEdit {
 public:
  explicit ScalingTextField(QWidget* parent = nullptr);

  double maxFontSize() const { return maxFontSize_; }
  void setMaxFontSize(double size);
  bool adjustsFontSizeToFitWidth() const { return adjusts_; }
  void setAdjustsFontSizeToFitWidth(bool on);
  double minimumScaleFactor() const { return minimumScaleFactor_; }
  void setMinimumScaleFactor(double factor);
  /// As for a label: 0, as unless set, fits the text by its size alone. 1: it also keeps three
  /// quarters of `maxFontSize` in narrower letters. More: a value too wide to read on one line
  /// may take that many lines, as far as the field's height holds them, while it only shows.
  int maximumLineCount() const { return maximumLineCount_; }
  void setMaximumLineCount(int count);
  /// The width a value wrapped onto more lines keeps each of them in, where the field's shape
  /// leaves them less than one line has (the inside of a knob's ring); none: the field's. It
  /// takes effect at the next fit: set it before the field's geometry.
  void setWrappedWidth(std::optional<double> width);
  /// The lines shown: the text as one line unless it was wrapped.
  const std::vector<QString>& lines() const { return lines_; }

  QString stringValue() const { return text(); }
  void setStringValue(const QString& value);
  /// Shows the control's value. While the value is being typed in (`typing`) only as long as
  /// nothing is typed: the field then follows the value, all of it selected, so that ending the
  /// typing takes the value as it is then.
  void showValue(const QString& value, bool typing);
  void adjustFontSizeIfNeeded();
  /// How many times fitting has replaced the font.
  int fontReplacements() const { return fontReplacements_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  double maxFontSize_ = 13;
  bool adjusts_ = true;
  double minimumScaleFactor_ = 0.5;
  int maximumLineCount_ = 0;
  std::optional<double> wrappedWidth_;
  std::vector<QString> lines_;
  int fontReplacements_ = 0;
};

}  // namespace zv
