#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

namespace zv {

class AnySynthEditor;

using MidiMessages = std::vector<MidiMessage>;
/// The body of a multi-part patch: one byte list per part path.
using MultiBody = SynthPathMap<Bytes>;
using BankBody = std::vector<Bytes>;
using MultiBankBody = std::vector<MultiBody>;

/// A list of one sysex message, its bytes moved in: a list made from braces copies its message,
/// bytes and all.
MidiMessages oneSysex(Bytes bytes);

template <class Body>
struct ToMidiFn;
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;

namespace tomididetail {
ToMidiFn<Bytes> bt(ByteTransform t);
ToMidiFn<Bytes> cc(EditorValueTransform channel, std::uint8_t number, ByteTransform value);
ToMidiFn<Bytes> cc(EditorValueTransform channel, std::uint8_t number, std::uint8_t value);
ToMidiFn<Bytes> pgmChange(EditorValueTransform channel, ByteTransform value);
ToMidiFn<Bytes> drellSyx(ByteTransform t);
const ToMidiFn<Bytes>& ombSyx();
ToMidiFn<Bytes> ombCmd(ByteTransform header, std::optional<ByteTransform> data);
ToMidiFn<Bytes> ombParm(ByteTransform header, std::optional<ByteTransform> data);
ToMidiFn<Bytes> ombFetch(ByteTransform header, std::optional<ByteTransform> data);
std::uint8_t ombChecksum(const Bytes& bytes);
ToMidiFn<BankBody> compact(std::shared_ptr<const SinglePatchTruss> compact, std::shared_ptr<const SinglePatchTruss> patch,
                           ToMidiFn<Bytes> wrapper, int chunkSize, std::optional<ByteTransform> chunkTransform);
ToMidiFn<MultiBody> concat(std::vector<std::pair<SynthPath, std::shared_ptr<const SinglePatchTruss>>> trusses);
ToMidiFn<MultiBankBody> concat(std::vector<std::pair<SynthPath, std::shared_ptr<const SomeBankTruss<SinglePatchTruss>>>> banks);
}  // namespace tomididetail

/// Builds the messages that carry a body: a single patch (bytes), a multi-part patch (a map
/// of path to bytes), a bank (a list of single-patch bodies) or a bank of multi-part patches.
/// Without an editor (file data), editor values take their defaults.
template <class Body>
struct ToMidiFn {
  using Fn = std::function<MidiMessages(const Body&, const AnySynthEditor*)>;
  using BFn = std::function<MidiMessages(const Body&)>;
  using EFn = std::function<MidiMessages(const AnySynthEditor*)>;
  struct FnCase { Fn fn; };
  struct BCase { BFn fn; };
  struct ECase { EFn fn; };
  struct ConstCase { MidiMessages messages; };

  std::variant<FnCase, BCase, ECase, ConstCase> kind;

  static ToMidiFn fn(Fn f) { return {FnCase{std::move(f)}}; }
  static ToMidiFn b(BFn f) { return {BCase{std::move(f)}}; }
  static ToMidiFn e(EFn f) { return {ECase{std::move(f)}}; }
  static ToMidiFn const_(MidiMessages messages) { return {ConstCase{std::move(messages)}}; }

  /// The messages for a body; a failing part fails the whole call. Whatever a body holds,
  /// no data byte of a sysex message comes out with its top bit set.
  MidiMessages call(const Body& body, const AnySynthEditor* editor) const {
    MidiMessages out = raw(body, editor);
    keepSysexDataSevenBit(out);
    return out;
  }

  /// The messages of each builder in order, on the same body and editor.
  static ToMidiFn concat(std::vector<ToMidiFn> list) {
    return fn([list = std::move(list)](const Body& body, const AnySynthEditor* editor) {
      MidiMessages out;
      for (const auto& m : list) {
        auto part = m.call(body, editor);
        out.insert(out.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
      }
      return out;
    });
  }
  friend ToMidiFn operator+(ToMidiFn a, ToMidiFn b) { return concat({std::move(a), std::move(b)}); }

  // ---- Single patches ----

  /// One sysex message of exactly t(body).
  static ToMidiFn bt(ByteTransform t)
    requires std::is_same_v<Body, Bytes>
  {
    return tomididetail::bt(std::move(t));
  }
  /// m applied to t(body).
  static ToMidiFn pipe(ByteTransform t, ToMidiFn m)
    requires std::is_same_v<Body, Bytes>
  {
    return fn([t = std::move(t), m = std::move(m)](const Bytes& body, const AnySynthEditor* editor) {
      return m.call(t.call(body, editor), editor);
    });
  }
  /// A control change on the editor's channel (0 without an editor), value the first byte of v(body).
  static ToMidiFn cc(EditorValueTransform channel, std::uint8_t number, ByteTransform value)
    requires std::is_same_v<Body, Bytes>
  {
    return tomididetail::cc(std::move(channel), number, std::move(value));
  }
  static ToMidiFn cc(EditorValueTransform channel, std::uint8_t number, std::uint8_t value)
    requires std::is_same_v<Body, Bytes>
  {
    return tomididetail::cc(std::move(channel), number, value);
  }
  static ToMidiFn pgmChange(EditorValueTransform channel, ByteTransform value)
    requires std::is_same_v<Body, Bytes>
  {
    return tomididetail::pgmChange(std::move(channel), std::move(value));
  }
  /// F0 42, t(body) each plus 0x30, the body, F7.
  static ToMidiFn drellSyx(ByteTransform t)
    requires std::is_same_v<Body, Bytes>
  {
    return tomididetail::drellSyx(std::move(t));
  }
  /// F0 43, the body, F7.
  static const ToMidiFn& ombSyx()
    requires std::is_same_v<Body, Bytes>
  {
    return tomididetail::ombSyx();
  }
  /// F0 43, header, data, checksum of the data, F7. The header's first byte is the channel
  /// (its low nibble only).
  static ToMidiFn ombCmd(ByteTransform header, std::optional<ByteTransform> data = std::nullopt)
    requires std::is_same_v<Body, Bytes>
  {
    return tomididetail::ombCmd(std::move(header), std::move(data));
  }
  /// F0 43, 0x10 plus the header's first byte (a channel, low nibble only), data, F7.
  static ToMidiFn ombParm(ByteTransform header, std::optional<ByteTransform> data = std::nullopt)
    requires std::is_same_v<Body, Bytes>
  {
    return tomididetail::ombParm(std::move(header), std::move(data));
  }
  /// F0 43, 0x20 plus the header's first byte (a channel, low nibble only), data, F7.
  static ToMidiFn ombFetch(ByteTransform header, std::optional<ByteTransform> data = std::nullopt)
    requires std::is_same_v<Body, Bytes>
  {
    return tomididetail::ombFetch(std::move(header), std::move(data));
  }
  /// (0 - sum) AND 0x7F.
  static std::uint8_t ombChecksum(const Bytes& bytes)
    requires std::is_same_v<Body, Bytes>
  {
    return tomididetail::ombChecksum(bytes);
  }

  // ---- Banks (of single patches or of multi-part patches) ----

  /// Slot i's builder applied to body i, in slot order.
  static ToMidiFn basic(std::function<ToMidiFn<typename Body::value_type>(int)> slotBuilder)
    requires(std::is_same_v<Body, BankBody> || std::is_same_v<Body, MultiBankBody>)
  {
    return fn([slotBuilder = std::move(slotBuilder)](const Body& bank, const AnySynthEditor* editor) {
      MidiMessages out;
      for (std::size_t i = 0; i < bank.size(); ++i) {
        auto part = slotBuilder(static_cast<int>(i)).call(bank[i], editor);
        out.insert(out.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
      }
      return out;
    });
  }
  /// m applied to f(bank).
  static ToMidiFn bodyTransform(std::function<Bytes(const BankBody&)> f, ToMidiFn<Bytes> m)
    requires std::is_same_v<Body, BankBody>
  {
    return fn([f = std::move(f), m = std::move(m)](const BankBody& bank, const AnySynthEditor* editor) {
      return m.call(f(bank), editor);
    });
  }

  /// Each patch in a compact form of its own (name and shared values written into a chunk of
  /// `chunkSize` zeros, then `chunkTransform`), all chunks joined and handed to `wrapper`.
  static ToMidiFn compact(std::shared_ptr<const SinglePatchTruss> compactTruss, std::shared_ptr<const SinglePatchTruss> patch,
                          ToMidiFn<Bytes> wrapper, int chunkSize, std::optional<ByteTransform> chunkTransform = std::nullopt)
    requires std::is_same_v<Body, BankBody>
  {
    return tomididetail::compact(std::move(compactTruss), std::move(patch), std::move(wrapper), chunkSize, std::move(chunkTransform));
  }

  // ---- Multi-part patches ----

  /// Each part's truss builder applied to the bytes at its path (an empty list where there are none).
  static ToMidiFn concat(std::vector<std::pair<SynthPath, std::shared_ptr<const SinglePatchTruss>>> trusses)
    requires std::is_same_v<Body, MultiBody>
  {
    return tomididetail::concat(std::move(trusses));
  }
  /// Each bank truss's builder applied to the list of every slot's bytes at its path.
  static ToMidiFn concat(std::vector<std::pair<SynthPath, std::shared_ptr<const SomeBankTruss<SinglePatchTruss>>>> banks)
    requires std::is_same_v<Body, MultiBankBody>
  {
    return tomididetail::concat(std::move(banks));
  }

  /// Each part's builder applied to the bytes at its path (an empty list where there are none).
  static ToMidiFn concatFn(std::vector<std::pair<SynthPath, ToMidiFn<Bytes>>> list)
    requires std::is_same_v<Body, MultiBody>
  {
    return fn([list = std::move(list)](const MultiBody& body, const AnySynthEditor* editor) {
      MidiMessages out;
      for (const auto& [path, m] : list) {
        auto it = body.find(path);
        auto part = m.call(it == body.end() ? Bytes{} : it->second, editor);
        out.insert(out.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
      }
      return out;
    });
  }
  /// m applied to the bytes at one path; nothing when the body has none there.
  static ToMidiFn subpatch(SynthPath path, ToMidiFn<Bytes> m)
    requires std::is_same_v<Body, MultiBody>
  {
    return fn([path = std::move(path), m = std::move(m)](const MultiBody& body, const AnySynthEditor* editor) {
      auto it = body.find(path);
      return it == body.end() ? MidiMessages{} : m.call(it->second, editor);
    });
  }
  /// m applied to an empty byte list; the multi-part body is not read.
  static ToMidiFn fromSingle(ToMidiFn<Bytes> m)
    requires std::is_same_v<Body, MultiBody>
  {
    return fn([m = std::move(m)](const MultiBody&, const AnySynthEditor* editor) { return m.call(Bytes{}, editor); });
  }

 private:
  MidiMessages raw(const Body& body, const AnySynthEditor* editor) const {
    if (const auto* c = std::get_if<FnCase>(&kind)) return c->fn(body, editor);
    if (const auto* c = std::get_if<BCase>(&kind)) return c->fn(body);
    if (const auto* c = std::get_if<ECase>(&kind)) return c->fn(editor);
    return std::get<ConstCase>(kind).messages;
  }
};

/// m applied to t(body).
inline ToMidiFn<Bytes> operator>>(ByteTransform t, ToMidiFn<Bytes> m) { return ToMidiFn<Bytes>::pipe(std::move(t), std::move(m)); }

// Clang 14 instantiates members whose requires-clause fails in an explicit instantiation.
#if !defined(__clang__) || __clang_major__ >= 15
extern template struct ToMidiFn<Bytes>;
extern template struct ToMidiFn<MultiBody>;
extern template struct ToMidiFn<BankBody>;
extern template struct ToMidiFn<MultiBankBody>;
#endif

}  // namespace zv
