#pragma once

#include <QLineEdit>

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

  QString stringValue() const { return text(); }
  void setStringValue(const QString& value);
  void adjustFontSizeIfNeeded();
  /// How many times fitting has replaced the font.
  int fontReplacements() const { return fontReplacements_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  double maxFontSize_ = 13;
  bool adjusts_ = true;
  double minimumScaleFactor_ = 0.5;
  int fontReplacements_ = 0;
};

}  // namespace zv
