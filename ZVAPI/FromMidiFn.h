#pragma once

#include <functional>
#include <utility>
#include <variant>
#include <vector>

#include "ZVAPI/ByteTransform.h"
#include "ZVAPI/ToMidiFn.h"

namespace zv {

/// The consecutive whole chunks of `patchByteCount` bytes of `fileData` from `offset` on; a
/// chunk that would run past the end is left out.
std::vector<Bytes> compactData(const Bytes& fileData, int offset, int patchByteCount);

/// The bytes of all messages joined in order.
Bytes joinedBytes(const MidiMessages& messages);

/// Rebuilds a body from received messages; the inverse of `ToMidiFn`. Short or missing data
/// never fails a parser by itself: whether data is complete is for the size checks to say.
template <class Body>
struct FromMidiFn {
  using Fn = std::function<Body(const MidiMessages&)>;
  struct FnCase { Fn fn; };
  struct ConstCase { Body body; };

  std::variant<FnCase, ConstCase> kind;

  static FromMidiFn fn(Fn f) { return {FnCase{std::move(f)}}; }
  static FromMidiFn const_(Body body) { return {ConstCase{std::move(body)}}; }

  Body call(const MidiMessages& messages) const {
    if (const auto* c = std::get_if<FnCase>(&kind)) return c->fn(messages);
    return std::get<ConstCase>(kind).body;
  }

  /// t applied to the bytes of all messages joined.
  static FromMidiFn bt(ByteTransform t)
    requires std::is_same_v<Body, Bytes>
  {
    return fn([t = std::move(t)](const MidiMessages& messages) { return t.call(joinedBytes(messages), nullptr); });
  }

  /// The chunks of the transformed bytes of all messages.
  static FromMidiFn singleMsg(ByteTransform parseBytes, int chunkSize)
    requires std::is_same_v<Body, BankBody>
  {
    return fn([parseBytes = std::move(parseBytes), chunkSize](const MidiMessages& messages) {
      return compactData(parseBytes.call(joinedBytes(messages), nullptr), 0, chunkSize);
    });
  }

  /// The chunk splitter, under the name bank parsers use.
  static std::vector<Bytes> makeChunks(const Bytes& bytes, int offset, int chunkSize)
    requires std::is_same_v<Body, BankBody>
  {
    return compactData(bytes, offset, chunkSize);
  }

  /// As `singleMsg`, chunk i stored under subPrefix / i(i).
  static FromMidiFn bankLikeSingleMsg(ByteTransform parseBytes, int chunkSize, SynthPath subPrefix)
    requires std::is_same_v<Body, MultiBody>
  {
    return fn([parseBytes = std::move(parseBytes), chunkSize, subPrefix = std::move(subPrefix)](const MidiMessages& messages) {
      MultiBody out;
      const auto chunks = compactData(parseBytes.call(joinedBytes(messages), nullptr), 0, chunkSize);
      for (std::size_t i = 0; i < chunks.size(); ++i) out.emplace(subPrefix + sp::i(static_cast<std::int64_t>(i)), chunks[i]);
      return out;
    });
  }
};

extern template struct FromMidiFn<Bytes>;
extern template struct FromMidiFn<MultiBody>;
extern template struct FromMidiFn<BankBody>;
extern template struct FromMidiFn<MultiBankBody>;

}  // namespace zv
