#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Console.h"

namespace zv {

/// The consecutive whole chunks of `patchByteCount` bytes of `fileData` from `offset` on; a
/// chunk that would run past the end is left out.
std::vector<Bytes> compactData(const Bytes& fileData, int offset, int patchByteCount);

/// The bytes of all messages joined in order.
Bytes joinedBytes(const MidiMessages& messages);

template <class Body>
struct FromMidiFn;

namespace frommididetail {
using SingleTrussRef = std::shared_ptr<const SinglePatchTruss>;
using BankTrussRef = std::shared_ptr<const SomeBankTruss<SinglePatchTruss>>;
FromMidiFn<BankBody> basic(SingleTrussRef truss, int patchCount, FromMidiFn<Bytes> location);
FromMidiFn<BankBody> basicOrdered(SingleTrussRef truss, int patchCount);
FromMidiFn<BankBody> compact(SingleTrussRef compactTruss, SingleTrussRef patch, int offset, int chunkSize,
                             std::optional<ByteTransform> chunkTransform, std::optional<ByteTransform> patchTransform,
                             std::optional<int> patchCount);
FromMidiFn<MultiBody> from(std::vector<std::pair<SynthPath, SingleTrussRef>> map);
FromMidiFn<MultiBody> from(std::vector<std::pair<SynthPath, SingleTrussRef>> map,
                           std::function<std::optional<SynthPath>(const Bytes&)> pathFinder);
FromMidiFn<MultiBody> bankLike(SingleTrussRef truss, int patchCount, FromMidiFn<Bytes> location, SynthPath subPrefix);
FromMidiFn<MultiBankBody> from(std::vector<std::pair<SynthPath, BankTrussRef>> map);
FromMidiFn<MultiBankBody> fromSorting(std::vector<std::pair<SynthPath, BankTrussRef>> map);
}  // namespace frommididetail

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

  /// Slot i from the messages whose location (the first byte `location` gives) is i; slots
  /// without messages hold the truss's initial body. A patch read with a blank name keeps it.
  static FromMidiFn basic(std::shared_ptr<const SinglePatchTruss> truss, int patchCount,
                          FromMidiFn<Bytes> location) requires std::is_same_v<Body, BankBody> {
    return frommididetail::basic(std::move(truss), patchCount, std::move(location));
  }
  /// Slot i from message i.
  static FromMidiFn basicOrdered(std::shared_ptr<const SinglePatchTruss> truss, int patchCount) requires std::is_same_v<Body, BankBody> {
    return frommididetail::basicOrdered(std::move(truss), patchCount);
  }
  /// Compact chunks converted into full patches.
  static FromMidiFn compact(std::shared_ptr<const SinglePatchTruss> compactTruss, std::shared_ptr<const SinglePatchTruss> patch,
                            int offset, int chunkSize, std::optional<ByteTransform> chunkTransform = std::nullopt,
                            std::optional<ByteTransform> patchTransform = std::nullopt,
                            std::optional<int> patchCount = std::nullopt)
    requires std::is_same_v<Body, BankBody>
  {
    return frommididetail::compact(std::move(compactTruss), std::move(patch), offset, chunkSize, std::move(chunkTransform),
                                   std::move(patchTransform), patchCount);
  }

  /// Each part parsed from the last message its truss's data check accepts; parts without one
  /// hold their initial body.
  static FromMidiFn from(std::vector<std::pair<SynthPath, std::shared_ptr<const SinglePatchTruss>>> map)
    requires std::is_same_v<Body, MultiBody>
  {
    return frommididetail::from(std::move(map));
  }
  /// Each part parsed from the message the path finder assigns to it.
  static FromMidiFn from(std::vector<std::pair<SynthPath, std::shared_ptr<const SinglePatchTruss>>> map,
                         std::function<std::optional<SynthPath>(const Bytes&)> pathFinder)
    requires std::is_same_v<Body, MultiBody>
  {
    return frommididetail::from(std::move(map), std::move(pathFinder));
  }
  /// As the bank `basic`, slot i stored under subPrefix / i(i).
  static FromMidiFn bankLike(std::shared_ptr<const SinglePatchTruss> truss, int patchCount, FromMidiFn<Bytes> location,
                             SynthPath subPrefix) requires std::is_same_v<Body, MultiBody> {
    return frommididetail::bankLike(std::move(truss), patchCount, std::move(location), std::move(subPrefix));
  }
  /// Each sub-bank from the one message its bank truss accepts, regrouped by slot.
  static FromMidiFn from(std::vector<std::pair<SynthPath, std::shared_ptr<const SomeBankTruss<SinglePatchTruss>>>> map)
    requires std::is_same_v<Body, MultiBankBody>
  {
    return frommididetail::from(std::move(map));
  }
  /// Each sub-bank from all the messages its patch truss accepts, regrouped by slot.
  static FromMidiFn fromSorting(std::vector<std::pair<SynthPath, std::shared_ptr<const SomeBankTruss<SinglePatchTruss>>>> map)
    requires std::is_same_v<Body, MultiBankBody>
  {
    return frommididetail::fromSorting(std::move(map));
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

/// How a parser recognises a message whose checksum is wrong. Instruments and old files get
/// checksums wrong, so such data is still read; the parse prints one line naming the truss.
struct ChecksumCheck {
  /// False only for a message of the checked frame whose checksum does not match.
  std::function<bool(const Bytes& message)> isRight;

  /// F0, header bytes up to `dataStart`, the data, one byte that brings the 7-bit sum of the
  /// data and itself to 0, F7 (the frame `ToMidiFn::ombCmd` writes). Messages too short to
  /// hold the frame are not judged.
  static ChecksumCheck omb(int dataStart);

  /// `parse`, printing one line when any of its messages fails the check.
  template <class Body>
  FromMidiFn<Body> checking(FromMidiFn<Body> parse, std::string displayId) const {
    return FromMidiFn<Body>::fn([parse = std::move(parse), check = isRight, displayId = std::move(displayId)](const MidiMessages& messages) {
      for (const auto& m : messages) {
        const Bytes* bytes = m.sysexBytes();
        if (bytes && !check(*bytes)) {
          print("Wrong checksum in data of " + displayId + "; read as it is");
          break;
        }
      }
      return parse.call(messages);
    });
  }
};

/// `parse` with the check when there is one.
template <class Body>
FromMidiFn<Body> withChecksumCheck(FromMidiFn<Body> parse, const std::optional<ChecksumCheck>& check, std::string displayId) {
  return check ? check->checking(std::move(parse), std::move(displayId)) : parse;
}

// Clang 14 instantiates members whose requires-clause fails in an explicit instantiation.
#if !defined(__clang__) || __clang_major__ >= 15
extern template struct FromMidiFn<Bytes>;
extern template struct FromMidiFn<MultiBody>;
extern template struct FromMidiFn<BankBody>;
extern template struct FromMidiFn<MultiBankBody>;
#endif

}  // namespace zv
