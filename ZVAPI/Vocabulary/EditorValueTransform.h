#pragma once

#include <cstddef>
#include <variant>

#include "ZVAPI/Vocabulary/OutOfLineMembers.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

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

  using Kind = std::variant<Value, BasicChannel, Constant, Patch, Extra>;
  Kind kind;

  EditorValueTransform(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(EditorValueTransform);

  static EditorValueTransform value(SynthPath patch, SynthPath param, int defaultValue);
  static EditorValueTransform basicChannel(int defaultValue);
  static EditorValueTransform constant(int n);
  static EditorValueTransform patch(SynthPath path);
  static EditorValueTransform extra(SynthPath patch, SynthPath param, int defaultValue);

  /// The integer this stands for. A `patch` transform has no integer value and throws.
  int call(const AnySynthEditor* editor) const;

  bool operator==(const EditorValueTransform&) const;
  std::size_t hash() const;
};

}  // namespace zv

template <>
struct std::hash<zv::EditorValueTransform> {
  std::size_t operator()(const zv::EditorValueTransform& t) const noexcept { return t.hash(); }
};
