#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

namespace zv {

/// The body of any kind of stored data, for interfaces that do not know the truss's own type.
struct SysexBodyData {
  using Single = Bytes;
  using Multi = SynthPathMap<Bytes>;
  using Bank = std::vector<SysexBodyData>;
  using Json = std::map<std::string, int>;
  using MultiSysex = std::map<SynthPath, SysexBodyData>;

  std::variant<Single, Multi, Bank, Json, MultiSysex> value;

  static SysexBodyData single(Bytes b) { return {std::move(b)}; }
  static SysexBodyData multi(Multi m) { return {std::move(m)}; }
  static SysexBodyData bank(Bank b) { return {std::move(b)}; }
  static SysexBodyData json(Json j) { return {std::move(j)}; }
  static SysexBodyData multiSysex(MultiSysex m) { return {std::move(m)}; }

  bool isSingle() const { return std::holds_alternative<Single>(value); }
  bool isMulti() const { return std::holds_alternative<Multi>(value); }
  bool isBank() const { return std::holds_alternative<Bank>(value); }
  bool isJson() const { return std::holds_alternative<Json>(value); }
  bool isMultiSysex() const { return std::holds_alternative<MultiSysex>(value); }

  /// The payload of one case, or null when the body is of another case.
  template <class T>
  const T* get() const {
    return std::get_if<T>(&value);
  }
  template <class T>
  T* getMutable() {
    return std::get_if<T>(&value);
  }

  /// A readable name of the payload's type, for error messages.
  std::string typeName() const;

  bool operator==(const SysexBodyData&) const = default;
};

}  // namespace zv
