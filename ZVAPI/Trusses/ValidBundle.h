#pragma once

#include <functional>
#include <variant>
#include <vector>

#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/OutOfLineMembers.h"

namespace zv {

class SinglePatchTruss;

/// Whether a byte count alone fits a truss.
struct ValidSizeFn {
  struct Size { int size; };
  struct Sizes { std::vector<int> sizes; };
  struct Fn { std::function<bool(int)> fn; };
  struct Const { bool value; };
  using Kind = std::variant<Size, Sizes, Fn, Const>;
  Kind kind;

  ValidSizeFn(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(ValidSizeFn);

  static ValidSizeFn size(int n);
  static ValidSizeFn sizes(std::vector<int> list);
  static ValidSizeFn fn(std::function<bool(int)> f);
  static ValidSizeFn const_(bool value);

  bool check(int count) const;
};

/// Whether some bytes are data of a truss.
struct ValidDataFn {
  struct Size { int size; };
  struct Sizes { std::vector<int> sizes; };
  struct Fn { std::function<bool(const Bytes&)> fn; };
  struct Const { bool value; };
  using Kind = std::variant<Size, Sizes, Fn, Const>;
  Kind kind;

  ValidDataFn(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(ValidDataFn);

  static ValidDataFn size(int n);
  static ValidDataFn sizes(std::vector<int> list);
  static ValidDataFn fn(std::function<bool(const Bytes&)> f);
  static ValidDataFn const_(bool value);
  /// A size check turned into a data check on the data's length.
  static ValidDataFn withValidSize(const ValidSizeFn& check);

  bool check(const Bytes& bytes) const;
};

/// The three checks that decide whether bytes belong to a truss: by size alone, as a complete
/// block of data, and as the data received so far during a fetch.
struct ValidBundle {
  ValidSizeFn validSize;
  ValidDataFn validData;
  ValidDataFn completeFetch;

  static ValidBundle size(int n) { return {ValidSizeFn::size(n), ValidDataFn::size(n), ValidDataFn::size(n)}; }
  static ValidBundle sizes(const std::vector<int>& list) {
    return {ValidSizeFn::sizes(list), ValidDataFn::sizes(list), ValidDataFn::sizes(list)};
  }
  static ValidBundle sizeFn(const std::function<bool(int)>& f);
  /// Data made of these patches one after the other (the sum of their file sizes), or of the
  /// other sizes given.
  static ValidBundle fileDataCount(const std::vector<const SinglePatchTruss*>& trusses, const std::vector<int>& validSizes);
  static ValidBundle const_(bool value) {
    return {ValidSizeFn::const_(value), ValidDataFn::const_(value), ValidDataFn::const_(value)};
  }
};

}  // namespace zv
