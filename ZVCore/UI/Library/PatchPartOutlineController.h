#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"

namespace zv {

class AnySysexPatch;
class PatchTruss;

/// A library of another kind of data (performances, multis, banks) opened down to the single
/// patches inside its files: a multi-part file shows its parts, a bank file its patches, and a
/// bank of multi-part patches its patches with their parts below. Choosing a row that opens no
/// further builds a patch of the part's own kind from the values found there and hands it to
/// the host as the library browser hands over a patch file.
class PatchPartOutlineController : public ZevudedovOutlineController {
 public:
  using ZevudedovOutlineController::ZevudedovOutlineController;

  /// Whether the source library holds banks.
  bool isBank() const;
  /// The source library, the part's kind, where the parts stand in a source patch and how many
  /// there are (1: the part is the whole of `prefix`), and how slots are named, when they are.
  void set(std::optional<std::filesystem::path> url, std::shared_ptr<const SysexTruss> truss, std::shared_ptr<const PatchTruss> partTruss,
           SynthPath prefix, int partCount, std::optional<MemSlot::Transform> slot);

  const std::shared_ptr<const PatchTruss>& partTruss() const { return partTruss_; }
  const SynthPath& prefix() const { return prefix_; }
  int partCount() const { return partCount_; }

  /// The object a library file holds, read when first needed and again once the file changed
  /// on disk; none when it cannot be read or built.
  std::shared_ptr<AnyZevudedov> zevudedov(const std::filesystem::path& url);
  /// The part a row inside a file stands for, as a patch of the part's kind; none when its
  /// file cannot be read.
  std::shared_ptr<AnySysexPatch> partPatch(const PartWrapper& part);
  /// The part at an outline row; none for rows that open further and rows of unreadable files.
  std::shared_ptr<AnySysexPatch> partPatch(const QModelIndex& row);

  void doubleClick(const QModelIndex& index) override;
  void insertNewline() override;

  bool isExpandable(URLTree& node) override;
  int innerRowCount(URLTree& node) override;
  int subRowCount(const PartWrapper& part) override;
  QVariant innerRowData(const PartWrapper& part, int role) override;
  QVariant subRowData(const SubPartWrapper& sub, int role) override;
  QString rowKind(const URLTree& node) const override;

 private:
  struct Cached {
    std::filesystem::file_time_type modified;
    std::uintmax_t size = 0;
    std::shared_ptr<AnyZevudedov> object;
  };
  /// The names `source` keeps for the part at `path`, by their paths in the part.
  SynthPathMap<std::string> partNames(const AnySysexPatch& source, const SynthPath& path) const;
  /// The working patch with the values under `path` of `source` and the names, as a copy.
  std::shared_ptr<AnySysexPatch> pick(const AnySysexPatch& source, const SynthPath& path, const SynthPathMap<std::string>& names);
  void choose(std::shared_ptr<AnySysexPatch> patch);
  /// How a row shows its name: after its slot's name when slots are named.
  QString rowText(int number, const std::string& name) const;

  std::map<std::filesystem::path, Cached> zevudedovs_;
  std::shared_ptr<const PatchTruss> partTruss_;
  std::shared_ptr<AnySysexPatch> partPatch_;
  SynthPath prefix_;
  int partCount_ = 0;
  std::optional<MemSlot::Transform> slot_;
};

}  // namespace zv
