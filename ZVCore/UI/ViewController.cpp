/*
 * Keeps a tree of controllers, each with a lazily made view that carries a pointer back to it.
 * Adding a child links it in both the typed list and the QObject tree, then passes on the module
 * binding before subclass hook and stored blocks run. Removal undoes both links.
 */
#include "ZVCore/UI/ViewController.h"

#include <QVariant>
#include <QWidget>
#include <algorithm>

#include "ZVCore/UI/SynthPathParamController.h"

namespace zv {

namespace {
constexpr const char* controllerProperty = "zvViewController";
}

ViewController::ViewController() = default;

ViewController::~ViewController() {
  // Children first: their views may sit inside ours.
  for (ViewController* child : std::vector<ViewController*>(children_)) delete child;
  // A child deleted above erases itself from our list here, which is why that loop walks a copy.
  if (parent_) removeFromParent();
  delete view_.data();
}

QWidget* ViewController::view() {
  if (!view_) {
    view_ = loadView();
    view_->setProperty(controllerProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    // Runs with view_ already set, so an override can call view() without loading again.
    viewDidLoad();
  }
  return view_.data();
}

QWidget* ViewController::loadView() { return new QWidget; }

void ViewController::childAdded(ViewController&) {}

ViewController* ViewController::controllerOf(const QWidget* view) {
  if (!view) return nullptr;
  const QVariant value = view->property(controllerProperty);
  return value.isValid() ? dynamic_cast<ViewController*>(value.value<QObject*>()) : nullptr;
}

void ViewController::addChild(ViewController* child) {
  // Adding a present child again runs no hook or block.
  if (!child || child->parent_ == this) return;
  if (child->parent_) child->removeFromParent();
  child->parent_ = this;
  child->setParent(this);
  children_.push_back(child);
  // A controller bound to a module hands its binding to children that take one.
  if (auto* self = dynamic_cast<SynthModuleController*>(this)) {
    // Without both module and path, the child keeps its own binding.
    if (auto* bound = dynamic_cast<SynthModuleController*>(child); bound && self->synthModule() && self->synthPath()) {
      bound->set(self->synthModule(), self->synthPath());
    }
  }
  childAdded(*child);
  // Blocks may add or remove blocks; run a snapshot.
  const auto blocks = childBlocks_;
  // Blocks run in key order, not order of registration.
  for (const auto& [key, block] : blocks) block(*child);
}

void ViewController::removeFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  setParent(nullptr);
}

void ViewController::addChildBlock(const std::string& key, ChildBlock block) {
  childBlocks_[key] = block;
  for (ViewController* child : std::vector<ViewController*>(children_)) block(*child);
}

void ViewController::removeChildBlock(const std::string& key) { childBlocks_.erase(key); }

}  // namespace zv
