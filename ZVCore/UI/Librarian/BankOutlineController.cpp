/*
 * Shows the patches of bank files as rows inside a file outline and turns a chosen row into a
 * selection. A row holds only a file and an index, so its text, drag data and choice each go back
 * through the bank cache and check the index against the bank found there. Double click and Return
 * meet in the same two steps: the row is resolved to a patch, then the patch is selected and
 * announced.
 */
#include "ZVCore/UI/Librarian/BankOutlineController.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QStyle>

#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVCore/Editor/SysexPatchBank.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/Librarian/BankController.h"

namespace zv {

std::shared_ptr<AnySysexPatchBank> BankOutlineController::bank(URLTree& itemTree) {
  if (itemTree.type != URLTree::FileType::zevudedov) return nullptr;
  return bank(itemTree.url());
}

std::shared_ptr<AnySysexPatchBank> BankOutlineController::bank(const std::filesystem::path& file) {
  // The cast gives null when the manager's truss is not a bank truss, and then no file yields
  // patches.
  auto truss = std::dynamic_pointer_cast<const BankTruss>(manager().truss());
  if (!truss) return nullptr;
  return banks_.bank(file, truss);
}

std::optional<ZevudedovWrapper> BankOutlineController::wrapper(const QModelIndex& index) {
  const PartWrapper* part = model().partWrapper(index);
  if (!part) return std::nullopt;
  const auto b = bank(part->url);
  // The file may have been read again with fewer patches since the row was made: with 64 patches,
  // index 63 is the last accepted and 64 gives nothing.
  if (!b || part->index < 0 || part->index >= b->patchCount()) return std::nullopt;
  auto patch = b->patch(part->index);
  if (!patch) return std::nullopt;
  return ZevudedovWrapper(std::move(patch));
}

bool BankOutlineController::respondsToAction(const std::string& action) const {
  return action != "quickSave:" && ZevudedovOutlineController::respondsToAction(action);
}

// Decided by type alone, without opening the file, so a bank file that cannot be read is still
// expandable and counts 0 inner rows.
bool BankOutlineController::isExpandable(URLTree& node) { return node.type != URLTree::FileType::unknown; }

int BankOutlineController::innerRowCount(URLTree& node) {
  const auto b = bank(node);
  return b ? b->patchCount() : 0;
}

QVariant BankOutlineController::innerRowData(const PartWrapper& part, int role) {
  const int row = part.index;
  switch (role) {
    case Qt::DisplayRole: {
      const auto b = bank(part.url);
      if (!b || row < 0 || row >= b->patchCount()) return {};
      const auto patch = b->patch(row);
      if (!patch) return {};
      // A blank name is shown by the slot's default name; the slot itself keeps it blank.
      const auto truss = b->bankTruss();
      return QString::fromStdString(patch->name().empty() && truss ? defaultSlotName(*truss, row) : patch->name());
    }
    case LibraryOutlineModel::kindRole:
      return QStringLiteral("sysex");
    case Qt::DecorationRole:
      return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    default:
      return {};
  }
}

std::unique_ptr<QMimeData> BankOutlineController::innerRowDragData(const PartWrapper& part) {
  const int row = part.index;
  const auto b = bank(part.url);
  if (!b || row < 0 || row >= b->patchCount()) return nullptr;
  const auto patch = b->patch(row);
  // The patch goes out as the bank holds it, so a blank name is not replaced by the default its
  // row shows.
  return patch ? zevudedovPasteboardItem(*patch) : nullptr;
}

QString BankOutlineController::rowKind(const URLTree& node) const {
  switch (node.type) {
    case URLTree::FileType::zevudedov:
      return QStringLiteral("bank");
    case URLTree::FileType::directory:
      return QStringLiteral("directory");
    default:
      return QStringLiteral("unknown");
  }
}

void BankOutlineController::choose(const ZevudedovWrapper& wrapper) {
  // The selection is set before the action goes out, so a receiver that asks for it finds this
  // patch and not the previous one.
  setSelectedZevudedov(wrapper.zevudedov());
  ActionDispatch::sendAction(zevudedovSelectedAction, nullptr, this, view());
}

// Folders and bank files open under their row; only a patch is a choice.
void BankOutlineController::doubleClick(const QModelIndex& index) {
  if (auto w = wrapper(index)) choose(*w);
}

void BankOutlineController::insertNewline() {
  MyOutlineView* outline = outlineView();
  if (!outline || !outline->selectionModel()) return;
  const auto rows = outline->selectionModel()->selectedRows();
  // With no row or several selected there is no single patch to choose, so nothing happens.
  if (rows.size() != 1) return;
  if (auto w = wrapper(rows.front())) choose(*w);
}

}  // namespace zv
