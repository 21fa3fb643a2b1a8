#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QIcon>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

#include "ZVCore/UI/ShorthandLayout.h"
#include "ZVCore/UI/ZVLabel.h"

class QButtonGroup;

namespace zv {

class ActionResponder;

/// A standard control with a caption above it.
class LabeledZVView : public ShorthandLayoutItem {
 public:
  virtual ZVLabel* label() const = 0;
  virtual QWidget* labeledView() const = 0;
};

/// The caption in the bold 13 px font, both views children of the caption's parent.
void initLabeledLayout(ZVLabel& caption, QWidget& control);
/// The caption across the top, 17 high when it has text (else 0); the control from 4 below it
/// to the bottom, as wide as the caption.
void layoutLabeledView(QWidget& wrapper, ZVLabel& caption, QWidget& control);

/// A row of segments: exclusive, or each on and off by itself (`selectAny`, as toolbar toggles).
class ZVSegmentedControl : public QWidget {
 public:
  enum class Tracking { selectOne, selectAny };

  /// One segment per item when every item is a string; none otherwise.
  explicit ZVSegmentedControl(const std::optional<QVariantList>& items, QWidget* parent = nullptr);
  int segmentCount() const;
  /// Adds empty segments or drops the last ones.
  void setSegmentCount(int count);
  void setTracking(Tracking tracking);
  Tracking tracking() const { return tracking_; }
  /// The selected segment; with `selectAny` the one last clicked (-1 before any click).
  int selectedSegment() const;
  void setSelectedSegment(int segment);
  bool isSelected(int segment) const;
  void setSelected(bool selected, int segment);
  QString label(int segment) const;
  void setImage(const QIcon& image, int segment);
  QIcon image(int segment) const;
  void setSegmentToolTip(const QString& toolTip, int segment);
  QString segmentToolTip(int segment) const;
  void setSegmentWidth(int width, int segment);
  int segmentWidth(int segment) const;
  void setSegmentEnabled(int segment, bool enabled);
  bool isSegmentEnabled(int segment) const;
  /// As a user's click: selects the segment and sends the action.
  void clickSegment(int segment);

  /// Where a user's choice of a segment goes: the target, else along the chain of responders;
  /// no action sends nothing.
  ActionResponder* target() const { return target_; }
  void setTarget(ActionResponder* target) { target_ = target; }
  void setAction(std::string action) { action_ = std::move(action); }

  /// The segments' own sizes side by side.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void addSegment(const QString& title);
  /// Places the segments side by side across the control: each at least as wide as its label
  /// or image needs (a fixed width as it is), the room left shared so that the narrowest grow
  /// first. Where the room is less than the labels need, the widest are shortened at their end.
  void placeSegments();

  QButtonGroup* group_;
  ActionResponder* target_ = nullptr;
  std::string action_;
  Tracking tracking_ = Tracking::selectOne;
  int lastClicked_ = -1;
};

class LabeledSegmentedControl : public QWidget, public LabeledZVView {
 public:
  LabeledSegmentedControl(const std::optional<std::string>& label, const std::optional<QVariantList>& items,
                          QWidget* parent = nullptr);
  double wantsGridWidth() const override { return wantsGridWidth_; }
  void setWantsGridWidth(double width) override { wantsGridWidth_ = width; }
  ZVSegmentedControl* segmentedControl() const { return segmentedControl_; }
  ZVLabel* label() const override { return label_; }
  QWidget* labeledView() const override { return segmentedControl_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  double wantsGridWidth_ = 4;
  ZVLabel* label_;
  ZVSegmentedControl* segmentedControl_;
};

/// A text field whose one line is centred vertically, 4 px in from both sides.
class VCenteredTextField : public QLineEdit {
 public:
  explicit VCenteredTextField(QWidget* parent = nullptr);
  /// The font of a text that fits. A longer one is shown smaller, down to half that size, so
  /// that a whole name shows; one too long even then is shown from its first letter.
  void setFullFont(const QFont& font);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void fitText();
  /// Whether the text is wider than the field at the font it has.
  bool overflows() const;
  std::optional<QFont> fullFont_;
};

class LabeledTextField : public QWidget, public LabeledZVView {
 public:
  explicit LabeledTextField(const std::optional<std::string>& label, QWidget* parent = nullptr);
  double wantsGridWidth() const override { return wantsGridWidth_; }
  void setWantsGridWidth(double width) override { wantsGridWidth_ = width; }
  VCenteredTextField* textField() const { return textField_; }
  ZVLabel* label() const override { return label_; }
  QWidget* labeledView() const override { return textField_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void configureTextField();
  double wantsGridWidth_ = 4;
  ZVLabel* label_;
  VCenteredTextField* textField_;
};

/// A free caption of a row.
class LabelItem : public ZVLabel, public ShorthandLayoutItem {
 public:
  explicit LabelItem(const std::optional<std::string>& text = std::nullopt, double gridWidth = 4,
                     Qt::Alignment textAlignment = Qt::AlignLeft, QWidget* parent = nullptr);
  double wantsGridWidth() const override { return wantsGridWidth_; }
  void setWantsGridWidth(double width) override { wantsGridWidth_ = width; }

 private:
  double wantsGridWidth_ = 4;
};

/// An empty cell of a row; its text is never shown.
class SpacerItem : public QWidget, public ShorthandLayoutItem {
 public:
  explicit SpacerItem(const std::optional<std::string>& text = std::nullopt, double gridWidth = 4, QWidget* parent = nullptr);
  double wantsGridWidth() const override { return wantsGridWidth_; }
  void setWantsGridWidth(double width) override { wantsGridWidth_ = width; }

 private:
  double wantsGridWidth_ = 2;
};

}  // namespace zv
