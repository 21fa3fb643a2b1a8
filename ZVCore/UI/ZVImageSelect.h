#pragma once

#include <QImage>
#include <QLabel>
#include <QSizeF>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "ZVCore/UI/ZVSelect.h"

namespace zv {

class ZVImageDropdownMenuView;

/// A dropdown whose options are pictures: files named by the option texts in a folder, or
/// resources of the application when no folder is given, or else the pictures an instrument
/// library carries compiled in.
class ZVImageSelect : public ZVBaseDropdown {
 public:
  /// The bytes of the file "<name>.<ext>" among a library's own files, or nothing.
  using ImageSource = std::function<std::optional<std::span<const std::uint8_t>>(std::string_view name, std::string_view ext)>;
  /// Adds a library's pictures; called at start-up, before any window is made.
  static void addImageSource(ImageSource source);

  explicit ZVImageSelect(const std::optional<std::string>& label = "", QWidget* parent = nullptr);
  ZVImageSelect(const std::optional<std::string>& label, QSizeF imageSize, double imageSpacing, QWidget* parent = nullptr);

  QSizeF imageSize() const { return imageSize_; }
  void setImageSize(QSizeF size) { imageSize_ = size; }
  double imageSpacing() const { return imageSpacing_; }
  void setImageSpacing(double spacing) { imageSpacing_ = spacing; }
  const std::optional<std::string>& imageBaseURL() const { return imageBaseURL_; }
  void setImageBaseURL(const std::optional<std::string>& folder) { imageBaseURL_ = folder; }

  /// The picture of an option's text; a null image when there is none.
  QImage img(const std::string& text) const;
  const QImage& valueImage() const { return valueImage_; }
  QRectF valueImageFrame() const { return valueFrame_; }
  std::optional<QRectF> valueLayerFrame() const override { return valueFrame_; }
  /// The item views of the menu, in order.
  std::vector<ZVImageDropdownMenuView*> itemViews() const;
  ZVImageDropdownMenuView* highlightedView() const { return highlighted_; }
  /// The menu is about to highlight the item (none: no item).
  void willHighlight(QAction* item);

  void addOptionsMenuItems() override;
  void updatePopupButton() override;
  void updateColors() override;
  void layoutSubviews() override;

 protected:
  void paintControl(QPainter& painter) override;

 private:
  QSizeF imageSize_{150, 60};
  double imageSpacing_ = 12;
  std::optional<std::string> imageBaseURL_;
  QImage valueImage_;
  QRectF valueFrame_;
  QPointer<ZVImageDropdownMenuView> highlighted_;
};

/// The view of one picture item of the menu; the menu chooses its item as it does a text item's.
class ZVImageDropdownMenuView : public QLabel {
 public:
  explicit ZVImageDropdownMenuView(QWidget* parent = nullptr);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);
  const QImage& templateImage() const { return image_; }
  void setTemplateImage(const QImage& image);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage image_;
  bool highlighted_ = false;
};

}  // namespace zv
