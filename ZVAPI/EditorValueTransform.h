#pragma once

#include <cstddef>
#include <variant>

#include "ZVAPI/SynthPathItem.h"

namespace zv {

class AnySynthEditor;

/// Names a value that belongs to the live editor rather than to the body being sent:
/// a device ID or channel for a header, a parameter of another patch, an extra value.
/// Without an editor each case falls back to its default.
struct EditorValueTransform {
  struct Value {
    SynthPath patch, param;
    int defaultValue;
    bool operator==(const Value&) const = default;
  };
  struct BasicChannel {
    int defaultValue;
    bool operator==(const BasicChannel&) const = default;
  };
  struct Constant {
    int value;
    bool operator==(const Constant&) const = default;
  };
  struct Patch {
    SynthPath path;
    bool operator==(const Patch&) const = default;
  };
  struct Extra {
    SynthPath patch, param;
    int defaultValue;
    bool operator==(const Extra&) const = default;
  };

  std::variant<Value, BasicChannel, Constant, Patch, Extra> kind;

  static EditorValueTransform value(SynthPath patch, SynthPath param, int defaultValue) {
    return {Value{std::move(patch), std::move(param), defaultValue}};
  }
  static EditorValueTransform basicChannel(int defaultValue) { return {BasicChannel{defaultValue}}; }
  static EditorValueTransform constant(int n) { return {Constant{n}}; }
  static EditorValueTransform patch(SynthPath path) { return {Patch{std::move(path)}}; }
  static EditorValueTransform extra(SynthPath patch, SynthPath param, int defaultValue) {
    return {Extra{std::move(patch), std::move(param), defaultValue}};
  }

  /// The integer this stands for. A `patch` transform has no integer value and throws.
  int call(const AnySynthEditor* editor) const;

  bool operator==(const EditorValueTransform&) const = default;
  std::size_t hash() const;
};

}  // namespace zv

template <>
struct std::hash<zv::EditorValueTransform> {
  std::size_t operator()(const zv::EditorValueTransform& t) const noexcept { return t.hash(); }
};
