#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ZVAPI/Parameters/Parm.h"

namespace Velkor {

/// The option map of a fixed text list: value k shows the text at position k, from 0. The
/// JD-800 and the models that share its lists build their option maps through this.
zv::OptionMap jd800MakeOptions(std::span<const std::string_view> texts);

/// "LFO 1" for index 0: the label of an LFO controller once its index is set.
std::string jd800LFOName(int index);

}  // namespace Velkor

namespace Velkor {

/// An SO-JD80 wave card: its name and its waves in the card's order. The JD-800's settings
/// name the installed card by its number in `cards()`.
struct SOJD80Card {
  std::string name;
  std::vector<std::string> waves;
  /// "1: <first wave>" ... : wave i at key i.
  zv::OptionMap waveOptions;

  SOJD80Card(std::string name, std::vector<std::string> waves);

  static const SOJD80Card& drums();
  static const SOJD80Card& dance();
  static const SOJD80Card& rock();
  static const SOJD80Card& strings();
  static const SOJD80Card& brass();
  static const SOJD80Card& piano();
  static const SOJD80Card& guitar();
  static const SOJD80Card& accordion();
  /// The eight cards by number, 1-8; 0 is no card.
  static const std::map<int, const SOJD80Card*>& cards();
  /// Card number to card name, 1-8.
  static const zv::OptionMap& cardNameOptions();
};

}  // namespace Velkor
