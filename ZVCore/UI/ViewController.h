#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace zv {

/// Owns one view (made on first use) and a list of child controllers, whose views it places
/// in its own. Named child blocks run on every child: on the children present when a block is
/// registered and on every child added later; the colour, patch-state and MIDI-learn
/// distributions ride on them.
///
/// Children are owned through their QObject parent. A controller's view is deleted with it
/// unless a parent view has already taken it down.
class ViewController : public QObject {
 public:
  using ChildBlock = std::function<void(ViewController& child)>;

  ViewController();
  ~ViewController() override;
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  /// The view, loaded on first use (`loadView`, then `viewDidLoad`).
  QWidget* view();
  bool isViewLoaded() const { return !view_.isNull(); }
  /// The view without loading it.
  QWidget* viewIfLoaded() const { return view_.data(); }

  ViewController* parentController() const { return parent_; }
  const std::vector<ViewController*>& childControllers() const { return children_; }
  /// Takes the child (its owner from now on), then runs every stored block on it.
  virtual void addChild(ViewController* child);
  /// Leaves the parent's child list; the caller owns the controller again.
  void removeFromParent();

  /// Stores the block under the key (replacing an earlier one) and runs it at once on every
  /// current child, in child order.
  void addChildBlock(const std::string& key, ChildBlock block);
  /// What a removed block already did stays.
  void removeChildBlock(const std::string& key);
  const std::map<std::string, ChildBlock>& childBlocks() const { return childBlocks_; }

  /// The nearest controller above this one (not this one) of the type, or null.
  template <class T>
  T* firstTypedAncestor() const {
    for (ViewController* c = parent_; c; c = c->parent_) {
      if (auto* typed = dynamic_cast<T*>(c)) return typed;
    }
    return nullptr;
  }

  /// The children of the type, depth first in child order; a match's own children are not
  /// searched.
  template <class T>
  std::vector<T*> firstTypedChildren() const {
    std::vector<T*> found;
    for (ViewController* child : children_) {
      if (auto* typed = dynamic_cast<T*>(child)) {
        found.push_back(typed);
      } else {
        const auto below = child->firstTypedChildren<T>();
        found.insert(found.end(), below.begin(), below.end());
      }
    }
    return found;
  }

  /// The controller whose view this is, or null.
  static ViewController* controllerOf(const QWidget* view);

 protected:
  /// Makes the view; the default is a plain widget.
  virtual QWidget* loadView();
  virtual void viewDidLoad() {}
  /// Where a new child's view goes; the default adds nothing (subclasses place it).
  virtual void childAdded(ViewController& child);

 private:
  QPointer<QWidget> view_;
  ViewController* parent_ = nullptr;
  std::vector<ViewController*> children_;
  std::map<std::string, ChildBlock> childBlocks_;
};

}  // namespace zv
