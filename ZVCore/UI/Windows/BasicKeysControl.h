#pragma once

#include <optional>
#include <vector>

#include <QRectF>
#include <QWidget>

#include "ZVCore/UI/Color.h"

namespace zv {

/// Told when a key of the row goes on or off; it turns the index into a note.
class KeysControlDelegate {
 public:
  virtual ~KeysControlDelegate() = default;
  virtual void keyOn(int index) = 0;
  virtual void keyOff(int index) = 0;
};

/// A single row of equal pads played with the mouse. It knows only key indexes, from 0 at
/// the left; its delegate decides what each one plays.
class BasicKeysControl : public QWidget {
 public:
  static constexpr double keyWidth = 44;
  /// A key and the gap after it.
  static constexpr double keyPitch = 45;

  /// One drawn key: where it sits and its fill (none is transparent).
  struct Key {
    QRectF frame;
    std::optional<Rgba> color;
    bool held = false;
  };

  explicit BasicKeysControl(QWidget* parent = nullptr);

  /// The keys that fit the width.
  int keyCount() const;
  const std::optional<Rgba>& inactiveColor() const { return inactiveColor_; }
  /// Shows every key as not held, without telling the delegate: a held key still ends on its
  /// release.
  void setInactiveColor(std::optional<Rgba> color);
  const std::optional<Rgba>& activeColor() const { return activeColor_; }
  void setActiveColor(std::optional<Rgba> color) { activeColor_ = std::move(color); }
  /// Not owned; the owner outlives the control or clears it.
  void setDelegate(KeysControlDelegate* delegate) { delegate_ = delegate; }
  KeysControlDelegate* delegate() const { return delegate_; }

  /// Plays key `index` unless it is held already; an index past the last key does nothing.
  void noteOnForIndex(int index);
  /// Ends key `index` if it is held: only a key that was played is ended.
  void noteOffForIndex(int index);
  bool isHeld(int index) const;
  /// Ends every key held, by the mouse or by the computer keyboard.
  void releaseAll();
  /// Brings the keys to the width and places them.
  void doLayout();
  const std::vector<Key>& keys() const { return keys_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int indexAt(double x) const;

  std::optional<Rgba> inactiveColor_;
  std::optional<Rgba> activeColor_;
  KeysControlDelegate* delegate_ = nullptr;
  int oldIndex_ = -1;
  std::vector<Key> keys_;
};

}  // namespace zv
