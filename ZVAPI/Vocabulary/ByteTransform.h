#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"
#include "ZVAPI/Vocabulary/OutOfLineMembers.h"

namespace zv {

class AnySynthEditor;

/// A function from bytes to bytes described as a value: frames of sysex messages are written
/// as fixed bytes, editor values, slices of the data and checksums joined together.
struct ByteTransform {
  using Fn = std::function<Bytes(const Bytes&, const AnySynthEditor*)>;
  using BFn = std::function<Bytes(const Bytes&)>;

  struct FnCase { Fn fn; };
  struct BCase { BFn fn; };
  struct ECase {
    EditorValueTransform value;
    std::function<Bytes(int)> map;  // empty: the value itself as one byte
  };
  struct ConstCase { Bytes bytes; };
  struct IdentCase {};

  using Kind = std::variant<FnCase, BCase, ECase, ConstCase, IdentCase>;
  Kind kind;

  ByteTransform(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(ByteTransform);

  /// Runs the transform; throws when a part of it fails, and then produces nothing.
  Bytes call(const Bytes& input, const AnySynthEditor* editor) const;

  static ByteTransform fn(Fn f);
  static ByteTransform b(BFn f);
  static ByteTransform e(EditorValueTransform value, std::function<Bytes(int)> map = {});
  static ByteTransform const_(Bytes bytes);
  static ByteTransform ident();

  /// One byte per Unicode scalar of the text.
  static ByteTransform enc(const std::string& text);
  /// The editor's basic channel as one byte, or `defaultChannel` without an editor.
  static ByteTransform chan(int defaultChannel);
  /// One byte, input[k]; throws past the end.
  static ByteTransform byte(int k);
  /// A slice; a negative start counts from the end, a negative count leaves that many off the end.
  static ByteTransform bytes(int start, int count);
  /// The bytes lo...hi inclusive, zeros past the end.
  static ByteTransform bytesRange(int lo, int hi);
  static ByteTransform padTo(int length);
  static ByteTransform bits(int lo, int hi);
  static ByteTransform bit(int k);
  static ByteTransform add(int a);
  static ByteTransform minus(int a);
  static ByteTransform bitwiseAnd(int a);
  static ByteTransform clamp(int lo, int hi);
  /// The input's length as `byteCount` 7-bit bytes, most significant first.
  static ByteTransform countDecomp(int byteCount);

  static const ByteTransform& checksum();
  static const ByteTransform& ombChecksum();
  static const ByteTransform& pack78();
  static const ByteTransform& unpack87();
  static const ByteTransform& straight78();
  static const ByteTransform& straight87();
  static const ByteTransform& nibblizeLSB();
  static const ByteTransform& nibblizeMSB();
  static const ByteTransform& nibblizeLSB71();
  static const ByteTransform& denibblizeLSB();
  static const ByteTransform& denibblizeMSB();

  /// f of the outputs of t and u for the same input, t first.
  static ByteTransform arg2(ByteTransform t, ByteTransform u, std::function<Bytes(const Bytes&, const Bytes&)> f);
  static ByteTransform concat(std::vector<ByteTransform> list);
  static ByteTransform pipe(std::vector<ByteTransform> list);

  friend ByteTransform operator+(ByteTransform t, ByteTransform u) { return concat({std::move(t), std::move(u)}); }
  friend ByteTransform operator>>(ByteTransform t, ByteTransform u) { return pipe({std::move(t), std::move(u)}); }
};

/// (sum of the bytes) AND 0x7F.
std::uint8_t checksum(const Bytes& bytes);
/// (negated sum of the bytes) AND 0x7F.
std::uint8_t ombChecksum(const Bytes& bytes);

}  // namespace zv
