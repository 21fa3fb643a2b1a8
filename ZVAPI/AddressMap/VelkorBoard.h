#pragma once

#include <map>
#include <string>
#include <vector>

namespace zv {

/// Key to text, as parameters list their options.
using OptionMap = std::map<int, std::string>;

struct VelkorBoardNameLists;

/// A wave expansion board: its number, its name, and the names of its waves, patches and
/// rhythm sets with the menus that choose them. Built once, on first use, and never changed.
class VelkorBoard {
 public:
  virtual ~VelkorBoard() = default;

  int id() const { return id_; }
  const std::string& name() const { return name_; }
  /// In wave-number order; wave n is element n - 1.
  const std::vector<std::string>& waves() const { return waves_; }
  const std::vector<std::string>& patches() const { return patches_; }
  /// Empty for a board without rhythm sets.
  const std::vector<std::string>& rhythms() const { return rhythms_; }
  /// 0 "Off", then n the n-th wave.
  const OptionMap& waveOptions() const { return waveOptions_; }
  /// Keyed from 0.
  const OptionMap& patchOptions() const { return patchOptions_; }
  /// Keyed from 0.
  const OptionMap& rhythmOptions() const { return rhythmOptions_; }

 protected:
  explicit VelkorBoard(const VelkorBoardNameLists& lists);

 private:
  int id_;
  std::string name_;
  std::vector<std::string> waves_;
  std::vector<std::string> patches_;
  std::vector<std::string> rhythms_;
  OptionMap waveOptions_;
  OptionMap patchOptions_;
  OptionMap rhythmOptions_;
};

/// The SRJV boards (ids 1-19, 98, 99).
class SRJVBoard final : public VelkorBoard {
 public:
  explicit SRJVBoard(const VelkorBoardNameLists& lists) : VelkorBoard(lists) {}

  /// Every board under its id.
  static const std::map<int, SRJVBoard>& boards();
  /// Each board's id to its name.
  static const OptionMap& boardNameOptions();

  static const SRJVBoard& pop();
  static const SRJVBoard& orch();
  static const SRJVBoard& piano();
  static const SRJVBoard& vintage();
  static const SRJVBoard& world();
  static const SRJVBoard& dance();
  static const SRJVBoard& suuper();
  static const SRJVBoard& keys();
  static const SRJVBoard& session();
  static const SRJVBoard& bassDrums();
  static const SRJVBoard& techno();
  static const SRJVBoard& hipHop();
  static const SRJVBoard& vocal();
  static const SRJVBoard& asian();
  static const SRJVBoard& fx();
  static const SRJVBoard& orch2();
  static const SRJVBoard& country();
  static const SRJVBoard& latin();
  static const SRJVBoard& house();
  static const SRJVBoard& exp2();
  static const SRJVBoard& exp();
};

/// The SRX boards (ids 1-12, 98).
class SRXBoard final : public VelkorBoard {
 public:
  explicit SRXBoard(const VelkorBoardNameLists& lists) : VelkorBoard(lists) {}

  /// Every board under its id.
  static const std::map<int, SRXBoard>& boards();

  static const SRXBoard& drums();
  static const SRXBoard& piano();
  static const SRXBoard& studio();
  static const SRXBoard& strings();
  static const SRXBoard& dance();
  static const SRXBoard& orchestra();
  static const SRXBoard& keys();
  static const SRXBoard& trax();
  static const SRXBoard& world();
  static const SRXBoard& brass();
  static const SRXBoard& piano2();
  static const SRXBoard& ep();
  static const SRXBoard& analog();
};

/// A PCM card: only its name is known; its wave and patch lists are empty.
struct SOPCMCard {
  std::string name;
  std::vector<std::string> waves;
  std::vector<std::string> patches;

  /// Cards 1-8 under their numbers.
  static const std::map<int, SOPCMCard>& cards();
  /// Each card's number to its name.
  static const OptionMap& cardNameOptions();
};

}  // namespace zv
