#pragma once

#include <span>
#include <string_view>

namespace zv {

/// One expansion board's names as compiled-in data, turned into a board on first use.
struct VelkorBoardNameLists {
  int id;
  std::string_view name;
  std::span<const std::string_view> waves;
  std::span<const std::string_view> patches;
  std::span<const std::string_view> rhythms;
};

/// The SRJV boards, in id order.
std::span<const VelkorBoardNameLists> velkorSrjvBoardNameLists();
/// The SRX boards, in id order.
std::span<const VelkorBoardNameLists> velkorSrxBoardNameLists();

}  // namespace zv
