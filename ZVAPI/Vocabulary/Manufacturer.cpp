#include "ZVAPI/Vocabulary/Manufacturer.h"

namespace zv {
namespace {

struct Entry {
  Manufacturer::Case c;
  std::string_view rawValue;
  std::string_view shortId;
};

constexpr Entry entries[] = {
    {Manufacturer::Case::access, "Access", "access"},       {Manufacturer::Case::akai, "Akai", "akai"},
    {Manufacturer::Case::arturia, "Arturia", "arturia"},    {Manufacturer::Case::brundel, "Brundel", "brundel"},
    {Manufacturer::Case::corvale, "Corvale", "corvale"},    {Manufacturer::Case::drell, "Drell", "drell"},
    {Manufacturer::Case::fennix, "Fennix", "fennix"},       {Manufacturer::Case::gorran, "Gorran", "gorran"},
    {Manufacturer::Case::mistrel, "Mistrel", "mistrel"},    {Manufacturer::Case::omberly, "Omberly", "omberly"},
    {Manufacturer::Case::orvix, "Orvix Instruments", "orvix"}, {Manufacturer::Case::pellan, "Pellan", "pellan"},
    {Manufacturer::Case::quarrow, "Quarrow", "quarrow"},    {Manufacturer::Case::sablo, "Sablo", "sablo"},
    {Manufacturer::Case::talmund, "Talmund", "talmund"},    {Manufacturer::Case::tessard, "Tessard", "tessard"},
    {Manufacturer::Case::velkor, "Velkor", "velkor"},       {Manufacturer::Case::yelmo, "Yelmo Sound Machines", "yelmo"},
    {Manufacturer::Case::zephrin, "Zephrin", "zephrin"},
};

const Entry& entryOf(Manufacturer::Case c) { return entries[static_cast<std::size_t>(c)]; }

}  // namespace

std::optional<Manufacturer> Manufacturer::fromRawValue(std::string_view rawValue) {
  for (const auto& e : entries) {
    if (e.rawValue == rawValue) return Manufacturer(e.c);
  }
  return std::nullopt;
}

const std::array<Manufacturer, 19>& Manufacturer::allCases() {
  static const std::array<Manufacturer, 19> all = [] {
    std::array<Manufacturer, 19> out{Case::access, Case::access, Case::access, Case::access, Case::access,
                                     Case::access, Case::access, Case::access, Case::access, Case::access,
                                     Case::access, Case::access, Case::access, Case::access, Case::access,
                                     Case::access, Case::access, Case::access, Case::access};
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = entries[k].c;
    return out;
  }();
  return all;
}

std::string_view Manufacturer::rawValue() const { return entryOf(case_).rawValue; }
std::string_view Manufacturer::shortId() const { return entryOf(case_).shortId; }

}  // namespace zv
