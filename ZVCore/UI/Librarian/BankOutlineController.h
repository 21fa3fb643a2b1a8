#pragma once

#include <memory>

#include "ZVCore/UI/Librarian/BankFileCache.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"

namespace zv {

class AnySysexPatchBank;

/// The outline item of one patch inside a bank file. Made anew whenever a row is asked for.
class ZevudedovWrapper {
 public:
  explicit ZevudedovWrapper(std::shared_ptr<AnyZevudedov> zevudedov) : zevudedov_(std::move(zevudedov)) {}
  const std::shared_ptr<AnyZevudedov>& zevudedov() const { return zevudedov_; }

 private:
  std::shared_ptr<AnyZevudedov> zevudedov_;
};

/// The library's bank folder as an outline: bank files open into one row per patch. A patch row
/// drags like a bank grid cell, and a double-click or Return on it hands the patch to the host
/// as the chosen object. Folders and files otherwise behave as in every library outline.
class BankOutlineController : public ZevudedovOutlineController {
 public:
  using ZevudedovOutlineController::ZevudedovOutlineController;

  /// The bank a bank-file node holds, read when first asked for and again after the file
  /// changes; null for other nodes, unreadable files and outlines of no bank truss.
  std::shared_ptr<AnySysexPatchBank> bank(URLTree& itemTree);
  std::shared_ptr<AnySysexPatchBank> bank(const std::filesystem::path& file);
  /// The patch row at an index, or none for any other row.
  std::optional<ZevudedovWrapper> wrapper(const QModelIndex& index);

  /// Save to Library stores the window's patch, which belongs among the patches of the
  /// window's first tab, never among the banks: the window takes it past this outline.
  bool respondsToAction(const std::string& action) const override;

  void doubleClick(const QModelIndex& index) override;
  /// Chooses the one selected row when it is a patch; nothing else.
  void insertNewline() override;

  bool isExpandable(URLTree& node) override;
  int innerRowCount(URLTree& node) override;
  QVariant innerRowData(const PartWrapper& part, int role) override;
  std::unique_ptr<QMimeData> innerRowDragData(const PartWrapper& part) override;
  QString rowKind(const URLTree& node) const override;

 private:
  void choose(const ZevudedovWrapper& wrapper);

  BankFileCache banks_;
};

}  // namespace zv
