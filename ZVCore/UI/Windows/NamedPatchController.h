#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Executor.h"

class QLineEdit;

namespace zv {

class SynthModule;

/// A window with a name field for the object it edits: the field follows the object's name
/// through the editor's state, an unnamed bank or multi-part object gets its section's title,
/// and an edit of the field renames the object.
class NamedPatchController {
 public:
  NamedPatchController();
  virtual ~NamedPatchController();
  NamedPatchController(const NamedPatchController&) = delete;
  NamedPatchController& operator=(const NamedPatchController&) = delete;

  virtual std::shared_ptr<SynthModule> module() const = 0;
  virtual const std::optional<SynthPath>& synthPath() const = 0;
  virtual const std::optional<IndexPath>& indexPath() const = 0;
  virtual QLineEdit* nameTextField() const = 0;
  /// Where changes are delivered and default names applied.
  virtual Executor& mainExecutor() const = 0;

  const std::optional<std::string>& originalName() const { return originalName_; }

  /// (Re)starts following the name of the object at the path.
  void subscribeToNameChanges();
  /// Editing began.
  void nameTextChanged();
  /// Editing ended: a non-empty text renames, an empty one gets the earlier name back. A name
  /// typed while the path came to lead to another object (a part's kind changed under it) is
  /// the name of the object it was typed for, and goes there.
  void commitNameEdit();
  /// Renames the object at the path, sending the new name to the instrument when `transmit`.
  void applyName(const std::string& name, bool transmit = true);

 private:
  /// What the stored handlers hold instead of the controller: cleared when it goes.
  struct Anchor {
    NamedPatchController* controller;
  };
  void show(const std::string& name);
  /// A bank or multi-part object without a name is named after its section; otherwise the
  /// field shows the name.
  void showOrDefault(const std::string& name);

  std::shared_ptr<Anchor> anchor_;
  std::optional<std::string> originalName_;
  /// Where the window's path led when the typing began.
  std::optional<SynthPath> typedFor_;
  Disposable nameChangesSubscription_;
  DisposeBag pending_;
};

}  // namespace zv
