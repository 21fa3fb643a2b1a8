#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

/// The maker of an instrument model. Its text form is its display name.
class Manufacturer {
 public:
  enum class Case {
    access, akai, arturia, brundel, corvale, drell, fennix, gorran, mistrel, omberly,
    orvix, pellan, quarrow, sablo, talmund, tessard, velkor, yelmo, zephrin,
  };

  constexpr Manufacturer(Case c) : case_(c) {}  // NOLINT: cases convert implicitly

  /// The maker whose display name is exactly `rawValue`, or nothing.
  static std::optional<Manufacturer> fromRawValue(std::string_view rawValue);
  static const std::array<Manufacturer, 19>& allCases();

  std::string_view rawValue() const;
  std::string_view shortId() const;
  /// The product identifier of a model: the short identifier, ".", the model's own identifier.
  std::string productId(std::string_view subid) const { return std::string(shortId()) + "." + std::string(subid); }
  constexpr Case value() const { return case_; }

  friend constexpr bool operator==(Manufacturer, Manufacturer) = default;

 private:
  Case case_;
};

}  // namespace zv
