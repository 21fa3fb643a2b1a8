// The option lists as maps and lists, each built once from its records.

#include <span>
#include <string>
#include <vector>

#include "Sablo/P2K/P2K.h"
#include "Sablo/P2K/P2KOptionRecords.h"

namespace Sablo::P2K {

using namespace zv;

namespace {

// Each text is copied into a std::string of its own, so the finished map holds no views into the
// record array. The accessors below call this once, from the initialiser of a local static.
OptionMap p2kOptionMap(std::span<const OptionRecord> records) {
  OptionMap map;
  for (const auto& r : records) map.emplace(r.value, std::string(r.text));
  return map;
}

// Keeps the order of the array, so a text's index in the list is its index among the records.
std::vector<std::string> p2kTextList(std::span<const std::string_view> texts) { return {texts.begin(), texts.end()}; }

}  // namespace

// The map is built on the first call, which C++ guards against concurrent callers. The reference
// stays valid until the program ends, so callers may hold on to it.
const OptionMap& filterTypeOptions() {
  static const OptionMap map = p2kOptionMap(filterTypeRecords);
  return map;
}

// A list and not a map: these records are bare texts without stored numbers.
const std::vector<std::string>& fxATypeOptions() {
  static const std::vector<std::string> list = p2kTextList(fxATypeTexts);
  return list;
}

const std::vector<std::string>& fxBTypeOptions() {
  static const std::vector<std::string> list = p2kTextList(fxBTypeTexts);
  return list;
}

const OptionMap& romOptions() {
  static const OptionMap map = p2kOptionMap(romRecords);
  return map;
}

namespace Voice {

const OptionMap& presetCordSrcOptions() {
  static const OptionMap map = p2kOptionMap(presetCordSrcRecords);
  return map;
}

const OptionMap& presetCordDestOptions() {
  static const OptionMap map = p2kOptionMap(presetCordDestRecords);
  return map;
}

const OptionMap& layerCordSrcOptions() {
  static const OptionMap map = p2kOptionMap(layerCordSrcRecords);
  return map;
}

const OptionMap& layerCordDestOptions() {
  static const OptionMap map = p2kOptionMap(layerCordDestRecords);
  return map;
}

}  // namespace Voice

namespace Tuning {

const SynthPath& numberPath() {
  static const SynthPath path{sp::number};
  return path;
}

}  // namespace Tuning

}  // namespace Sablo::P2K
