/*
 * Opens library files down to the parts inside them and turns a picked row into a patch of the
 * part's kind. A pick runs from the row through partPatch, which finds the source patch, then
 * partNames and pick, which fill one shared working patch, to choose, which announces a copy of
 * it. Row texts and picks both read files through zevudedov and its cache. A patch file has one
 * level of parts below it, a bank has slots and then parts, and a part count of 1 drops the part
 * level.
 */
#include "ZVCore/UI/Library/PatchPartOutlineController.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QStyle>
#include <exception>

#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Editor/Zevudedov.h"

namespace zv {

namespace fs = std::filesystem;

bool PatchPartOutlineController::isBank() const { return dynamic_cast<const BankTruss*>(manager().truss().get()) != nullptr; }

void PatchPartOutlineController::set(std::optional<fs::path> url, std::shared_ptr<const SysexTruss> truss,
                                     std::shared_ptr<const PatchTruss> partTruss, SynthPath prefix, int partCount,
                                     std::optional<MemSlot::Transform> slot) {
  partTruss_ = std::move(partTruss);
  // Reset first, so that a failing createPatch leaves no patch of the previous part kind behind
  // for pick to fill.
  partPatch_.reset();
  if (partTruss_) {
    try {
      partPatch_ = createPatch(partTruss_);
    } catch (const std::exception&) {
      // Without a working patch nothing can be picked; the rows still show.
    }
  }
  prefix_ = std::move(prefix);
  partCount_ = partCount;
  slot_ = std::move(slot);
  // The cached objects were built with the previous truss, so they go before setURL brings in the
  // next one. setURL comes last because the row methods read the prefix, count and slot set above.
  zevudedovs_.clear();
  setURL(std::move(url), std::move(truss), nullptr);
}

std::shared_ptr<AnyZevudedov> PatchPartOutlineController::zevudedov(const fs::path& url) {
  std::error_code ec;
  // Time and size are taken before the file is read: if it is rewritten in between, the entry
  // carries the old stamp and the next call reads again. A failed time query skips file_size,
  // whose success would clear the error.
  const auto modified = fs::last_write_time(url, ec);
  const auto size = ec ? 0 : fs::file_size(url, ec);
  if (ec) {
    zevudedovs_.erase(url);
    return nullptr;
  }
  if (auto found = zevudedovs_.find(url); found != zevudedovs_.end()) {
    if (found->second.modified == modified && found->second.size == size) return found->second.object;
    // The file changed since it was read: what it held then is no longer there.
    zevudedovs_.erase(found);
  }
  const auto& truss = manager().truss();
  std::shared_ptr<AnyZevudedov> object;
  try {
    if (!truss) return nullptr;
    const Bytes data = bytes(url, *truss);
    if (auto patchTruss = std::dynamic_pointer_cast<const PatchTruss>(truss)) {
      object = createPatch(patchTruss, data);
    } else if (auto bankTruss = std::dynamic_pointer_cast<const BankTruss>(truss)) {
      object = createBank(bankTruss, data);
    }
  } catch (const std::exception&) {
    return nullptr;
  }
  if (object) zevudedovs_[url] = Cached{modified, size, object};
  return object;
}

// ---- Outline shape ----

int PatchPartOutlineController::innerRowCount(URLTree& node) {
  if (node.type != URLTree::FileType::zevudedov) return 0;
  if (auto bankTruss = std::dynamic_pointer_cast<const BankTruss>(manager().truss())) return bankTruss->patchCount();
  // With 8 parts a file opens into 8 rows; with 1 it opens into none, and the file's own row is
  // the thing to pick.
  return partCount_ == 1 ? 0 : partCount_;
}

int PatchPartOutlineController::subRowCount(const PartWrapper&) {
  if (!isBank()) return 0;
  return partCount_ == 1 ? 0 : partCount_;
}

bool PatchPartOutlineController::isExpandable(URLTree& node) {
  if (node.type == URLTree::FileType::directory) return true;
  return innerRowCount(node) > 0;
}

QString PatchPartOutlineController::rowKind(const URLTree& node) const {
  switch (node.type) {
    case URLTree::FileType::directory:
      return QStringLiteral("directory");
    case URLTree::FileType::zevudedov:
      return const_cast<PatchPartOutlineController*>(this)->innerRowCount(const_cast<URLTree&>(node)) > 0 ? QStringLiteral("bank")
                                                                                                       : QStringLiteral("sysex");
    default:
      return QStringLiteral("unknown");
  }
}

QString PatchPartOutlineController::rowText(int number, const std::string& name) const {
  if (!slot_) return QString::fromStdString(name);
  // For a slot named "A1", the name "Piano" gives "A1: Piano" and a blank name gives "A1" alone.
  const std::string slotName = slot_->slot(number);
  return QString::fromStdString(name.empty() ? slotName : slotName + ": " + name);
}

QVariant PatchPartOutlineController::innerRowData(const PartWrapper& part, int role) {
  switch (role) {
    case Qt::DisplayRole: {
      const auto object = zevudedov(part.url);
      // The "?" remains only when the file yields neither a patch nor a bank; a part without a
      // name counts as blank. In a patch the index counts parts under prefix_, in a bank it counts
      // slots.
      std::string name = "?";
      if (auto patch = std::dynamic_pointer_cast<AnySysexPatch>(object)) {
        name = patch->name(prefix_ + SynthPathItem::i(part.index)).value_or("");
      } else if (auto bank = std::dynamic_pointer_cast<AnySysexPatchBank>(object)) {
        const auto slotPatch = part.index < bank->patchCount() ? bank->patch(part.index) : nullptr;
        name = slotPatch ? slotPatch->name() : "";
      }
      return rowText(part.index, name);
    }
    case LibraryOutlineModel::kindRole:
      return subRowCount(part) > 0 ? QStringLiteral("bank") : QStringLiteral("sysex");
    case Qt::DecorationRole:
      return QApplication::style()->standardIcon(subRowCount(part) > 0 ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    default:
      return {};
  }
}

QVariant PatchPartOutlineController::subRowData(const SubPartWrapper& sub, int role) {
  const auto bank = std::dynamic_pointer_cast<AnySysexPatchBank>(zevudedov(sub.part.url));
  // Parts of a file that holds no bank have nothing to show.
  if (!bank) return {};
  switch (role) {
    case Qt::DisplayRole: {
      // Two indices are at work: part.index 3 with subindex 1 takes the patch in slot 3 of the
      // bank and reads the name at prefix_ plus 1.
      const auto source = sub.part.index < bank->patchCount() ? bank->patch(sub.part.index) : nullptr;
      const std::string name = source ? source->name(prefix_ + SynthPathItem::i(sub.subindex)).value_or("") : "";
      return rowText(sub.subindex, name);
    }
    case LibraryOutlineModel::kindRole:
      return QStringLiteral("sysex");
    case Qt::DecorationRole:
      return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    default:
      return {};
  }
}

// ---- Picking ----

SynthPathMap<std::string> PatchPartOutlineController::partNames(const AnySysexPatch& source, const SynthPath& path) const {
  // Keys are paths relative to the part, the empty one standing for the part itself, as pick hands
  // them to setName.
  if (auto own = source.name(path)) return {{SynthPath(), *own}};
  // A part may keep its name in a piece of its own (a voice's in its voice block), which the
  // source holds below the part's path with the rest of the part.
  SynthPathMap<std::string> below;
  if (partPatch_) {
    // The working patch only tells where its kind keeps names; the names it holds now are ignored,
    // as they may come from the last pick.
    for (const auto& [sub, ignored] : partPatch_->allNames()) {
      if (sub.empty()) continue;
      if (auto name = source.name(path + sub)) below.emplace(sub, *name);
    }
  }
  // A part without a name of its own is called "Part". One whose name was read blank keeps it
  // blank: the picked part goes into the editor, and from there to the instrument, as it was.
  if (below.empty()) below.emplace(SynthPath(), "Part");
  return below;
}

std::shared_ptr<AnySysexPatch> PatchPartOutlineController::pick(const AnySysexPatch& source, const SynthPath& path,
                                                                const SynthPathMap<std::string>& names) {
  if (!partPatch_) return nullptr;
  for (const auto& [sub, value] : source.allValues().filtered(path)) {
    try {
      partPatch_->setValue(sub, value);
    } catch (const std::exception&) {
      // A value the part's kind has no place for is left out.
    }
  }
  for (const auto& [sub, name] : names) partPatch_->setName(name, sub);
  // The working patch is filled again by the next pick, so callers get a copy that stays as it is.
  return clone(*partPatch_);
}

std::shared_ptr<AnySysexPatch> PatchPartOutlineController::partPatch(const PartWrapper& part) {
  const auto object = zevudedov(part.url);
  if (auto patch = std::dynamic_pointer_cast<AnySysexPatch>(object)) {
    // A single part lies at prefix_ itself; with more of them, part 2 lies at prefix_ plus 2.
    const SynthPath path = partCount_ == 1 ? prefix_ : prefix_ + SynthPathItem::i(part.index);
    return pick(*patch, path, partNames(*patch, path));
  }
  if (auto bank = std::dynamic_pointer_cast<AnySysexPatchBank>(object)) {
    const auto source = part.index < bank->patchCount() ? bank->patch(part.index) : nullptr;
    // A slot row that can be picked stands for the one part of its patch, so the values come from
    // prefix_ and the name is that of the whole slot patch, as the row shows it.
    return source ? pick(*source, prefix_, {{SynthPath(), source->name()}}) : nullptr;
  }
  // An unreadable file yields nothing rather than the last pick under another name.
  return nullptr;
}

std::shared_ptr<AnySysexPatch> PatchPartOutlineController::partPatch(const QModelIndex& row) {
  // Only rows that open no further can be picked, so a patch file's row that gets past here stands
  // for a single part, at prefix_.
  if (!row.isValid() || model().hasChildren(row)) return nullptr;
  if (URLTree* n = model().node(row)) {
    if (n->type != URLTree::FileType::zevudedov) return nullptr;
    auto patch = std::dynamic_pointer_cast<AnySysexPatch>(zevudedov(n->url()));
    return patch ? pick(*patch, prefix_, partNames(*patch, prefix_)) : nullptr;
  }
  if (const PartWrapper* part = model().partWrapper(row)) return partPatch(*part);
  if (const auto sub = model().subPartWrapper(row)) {
    const auto bank = std::dynamic_pointer_cast<AnySysexPatchBank>(zevudedov(sub->part.url));
    if (!bank || sub->part.index >= bank->patchCount()) return nullptr;
    const auto source = bank->patch(sub->part.index);
    if (!source) return nullptr;
    const SynthPath path = prefix_ + SynthPathItem::i(sub->subindex);
    return pick(*source, path, partNames(*source, path));
  }
  return nullptr;
}

void PatchPartOutlineController::choose(std::shared_ptr<AnySysexPatch> patch) {
  if (!patch) return;
  // Stored before the action goes out, so that a receiver asking this outline for its selection
  // finds the new pick.
  setSelectedZevudedov(std::move(patch));
  ActionDispatch::sendAction(zevudedovSelectedAction, nullptr, this, view());
}

void PatchPartOutlineController::doubleClick(const QModelIndex& index) { choose(partPatch(index)); }

void PatchPartOutlineController::insertNewline() {
  MyOutlineView* outline = outlineView();
  if (!outline || !outline->selectionModel()) return;
  const auto rows = outline->selectionModel()->selectedRows();
  // With several rows selected nothing is chosen, as one action goes with one patch.
  if (rows.size() == 1) choose(partPatch(rows.front()));
}

}  // namespace zv
