#pragma once

#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"
#include "ZVAPI/Vocabulary/OutOfLineMembers.h"

namespace zv {

using FetchSteps = std::vector<RxMidi::FetchCommand>;
/// What an editor answers for a value source: an integer, or a live patch.
using EditorValueAnswer = std::variant<int, std::shared_ptr<AnySysexPatch>>;
using EditorValueMap = std::unordered_map<EditorValueTransform, EditorValueAnswer>;

/// How a path is fetched from the instrument.
struct FetchTransform {
  struct Truss {
    std::optional<EditorValueTransform> value;
    std::function<Bytes(int)> fn;
  };
  struct BankTruss {
    std::optional<EditorValueTransform> value;
    std::function<Bytes(int value, int location)> fn;
    int waitInterval;
  };
  struct BankTrussReq {
    std::optional<EditorValueTransform> value;
    std::function<RxMidi::FetchCommand(int value, int location)> fn;
    int waitInterval;
  };
  struct Sequence {
    std::vector<FetchTransform> list;
  };
  struct Custom {
    std::vector<EditorValueTransform> values;
    std::function<std::optional<FetchSteps>(const EditorValueMap&, const SynthPath&)> fn;
  };
  struct Const {
    FetchSteps steps;
  };
  struct Fn {
    std::function<std::optional<FetchSteps>(const AnySynthEditor&, const SynthPath&)> fn;
  };
  using Kind = std::variant<Truss, BankTruss, BankTrussReq, Sequence, Custom, Const, Fn>;
  Kind kind;

  FetchTransform(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(FetchTransform);

  static FetchTransform truss(std::optional<EditorValueTransform> value, std::function<Bytes(int)> fn);
  static FetchTransform bankTruss(std::optional<EditorValueTransform> value, std::function<Bytes(int, int)> fn, int waitInterval);
  static FetchTransform bankTrussReq(std::optional<EditorValueTransform> value, std::function<RxMidi::FetchCommand(int, int)> fn,
                                     int waitInterval);
  static FetchTransform sequence(std::vector<FetchTransform> list);
  static FetchTransform custom(std::vector<EditorValueTransform> values,
                               std::function<std::optional<FetchSteps>(const EditorValueMap&, const SynthPath&)> fn);
  static FetchTransform const_(FetchSteps steps);
  static FetchTransform fn(std::function<std::optional<FetchSteps>(const AnySynthEditor&, const SynthPath&)> f);

  /// One request message; the reply is the path's truss size unless an intent is given.
  static FetchTransform singleFetch(MidiMessage message, std::optional<RxMidi::FetchIntent> intent = std::nullopt);
  /// The builder's messages: all but the last sent, the last a request.
  static FetchTransform singleFetch(ToMidiFn<Bytes> builder, std::optional<RxMidi::FetchIntent> intent = std::nullopt);
  /// The builder's messages, only sent.
  static FetchTransform send(ToMidiFn<Bytes> builder);
  /// Each part of a multi patch requested separately.
  static FetchTransform multiFetch(std::vector<std::pair<SynthPath, ToMidiFn<Bytes>>> items, int waitInterval);
  /// Every patch of a bank requested one by one, the builder given the location as one byte.
  static FetchTransform bankFetch(ToMidiFn<Bytes> builder, int waitInterval,
                                  std::optional<RxMidi::FetchIntent> patchFetchIntent = std::nullopt);
};

/// The wait step of an interval in milliseconds; nothing below 1 ms.
std::optional<RxMidi::FetchCommand> waitStep(int milliseconds);

/// The fetch steps of a transform for an already mapped path; absent when the path cannot
/// be fetched. Throws "Bad transform!" when a value source does not answer an integer.
std::optional<FetchSteps> fetchSteps(const FetchTransform& transform, const AnySynthEditor& editor, const SynthPath& path);

}  // namespace zv
