// The global settings both models share: numbers 256-431 kept as one 352-byte body, carried as
// 176 parameter messages, an edit sent as the one message of its number.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Sablo/Proteus/Proteus.h"
#include "Sablo/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/APIError.h"

namespace Sablo::Proteus::Global {

using namespace zv;
using namespace zv::sp;

namespace {

constexpr std::string_view proteusGlobalVeloCurveTexts[] = {"Off", "1", "2", "3", "4"};
constexpr std::string_view proteusGlobalMidiModeTexts[] = {"Omni", "Poly", "Multi", "Mono"};
constexpr std::string_view proteusGlobalMixTexts[] = {"Main", "Sub 1", "Sub 2", "Patch"};

// Fills one table row. A setting given no span keeps the default SpanRecord, as volume, pan and
// preset do below. Being constexpr, it lets the tables be built at compile time.
constexpr ParmRecord proteusGlobalParm(PathRecord path, int p, SpanRecord span = SpanRecord{}) {
  ParmRecord r;
  r.path = path;
  r.p = p;
  r.span = span;
  return r;
}

// clang-format off
constexpr ParmRecord proteusGlobalRows[] = {
    proteusGlobalParm({channel}, 256, maxRecord(127, 1)),
    proteusGlobalParm({volume}, 257),
    proteusGlobalParm({pan}, 258),
    proteusGlobalParm({preset}, 259),
    proteusGlobalParm({tune}, 260, rngRecord(-64, 64)),
    proteusGlobalParm({transpose}, 261, rngRecord(-12, 12)),
    proteusGlobalParm({bend}, 262, maxRecord(12)),
    proteusGlobalParm({velo, curve}, 263, optsRecord(proteusGlobalVeloCurveTexts)),
    proteusGlobalParm({midi, mode}, 264, optsRecord(proteusGlobalMidiModeTexts)),
    proteusGlobalParm({midi, extra}, 265, maxRecord(1)),
};
// The path is empty because the prefix in parms() supplies it. The row names the first number,
// 266, and four copies one apart reach 269, just short of the foot rows, which take 270-272.
constexpr ParmRecord proteusGlobalCtrlRows[] = {proteusGlobalParm({}, 266, maxRecord(31))};
constexpr ParmRecord proteusGlobalFootRows[] = {proteusGlobalParm({}, 270, rngRecord(64, 79))};
constexpr ParmRecord proteusGlobalModeRows[] = {
    proteusGlobalParm({mode, change, on}, 273, maxRecord(1)),
    proteusGlobalParm({sp::deviceId}, 274, maxRecord(15)),
};
// The three starts lie 16 apart, so sixteen copies at a step of 1 fill three blocks without
// touching: channel index 0 has 384, 400 and 416, and index 15 has 399, 415 and 431. A seventeenth
// copy would run into the next block.
constexpr ParmRecord proteusGlobalChannelRows[] = {
    proteusGlobalParm({midi, on}, 384, maxRecord(1)),
    proteusGlobalParm({pgmChange, on}, 400, maxRecord(1)),
    proteusGlobalParm({mix}, 416, optsRecord(proteusGlobalMixTexts)),
};
// clang-format on

}  // namespace

const Parms& parms() {
  // Adds up to 10 + 4 + 3 + 2 + 48 = 67 settings. In the repeats px steps the parameter number and
  // bx stays 0, since the place in the body follows from the number.
  static const Parms list = parmsFromRecords(proteusGlobalRows)
                            << Parms::prefix({ctrl}, Repeat{.count = 4, .bx = 0, .px = 1}, parmsFromRecords(proteusGlobalCtrlRows))
                            << Parms::prefix({foot}, Repeat{.count = 3, .bx = 0, .px = 1}, parmsFromRecords(proteusGlobalFootRows))
                            << parmsFromRecords(proteusGlobalModeRows)
                            << Parms::prefix({}, Repeat{.count = 16, .bx = 0, .px = 1}, parmsFromRecords(proteusGlobalChannelRows));
  return list;
}

namespace {

/// The numbers that name a setting, in rising order.
std::vector<int> proteusGlobalNumbers() {
  std::vector<int> numbers;
  for (const auto& parm : parms()) {
    // An entry without a number has nothing to ask the instrument for, so it is passed over.
    if (parm.p) numbers.push_back(*parm.p);
  }
  // Sorting has to come first, because std::unique drops equal neighbours alone.
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  // Guards the tables against settingCount. Two rows given the same number by mistake collapse
  // into one above, so they show up here as a count that is too low.
  if (numbers.size() != static_cast<std::size_t>(settingCount))
    fatal("Proteus global: the settings name " + std::to_string(numbers.size()) + " numbers");
  return numbers;
}

}  // namespace

const FetchTransform& fetch() {
  // The count check runs on the first call, not at program start. Numbers 275-383 name no setting,
  // so they are not requested.
  static const FetchTransform transform = paramListFetch(proteusGlobalNumbers());
  return transform;
}

const ToMidiFn<Bytes>& toMidi() {
  static const ToMidiFn<Bytes> fn = [] {
    std::vector<ToMidiFn<Bytes>> list;
    // A number takes two bytes of the body: k = 0 is 256 at bytes 0-1, and k = 175 is 431 at bytes
    // 350-351, the end of the 352. The unnamed numbers are sent too, so this is more than fetch()
    // asks for.
    for (int k = 0; k < parmCount; ++k) list.push_back(paramChangeByte(firstParm + k, 2 * k));
    return ToMidiFn<Bytes>::concat(std::move(list));
  }();
  return fn;
}

const FromMidiFn<Bytes>& fromMidi() {
  // Works on the whole list of messages, since the body is spread over many of them, and undoes
  // toMidi() with the same first number and count.
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::fn(
      [](const MidiMessages& messages) { return bodyFromParamMessages(messages, firstParm, parmCount); });
  return fn;
}

const std::shared_ptr<const SinglePatchTruss>& patchTruss() {
  // Both models start from this one initial file. Packing and unpacking must get the same
  // firstParm as toMidi(), or a value would land at another number's bytes. Two total lengths are
  // valid because toMidi() writes parmCount messages while a fetch asks for the named numbers
  // alone.
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Global", parms(),
      SinglePatchTrussOptions{
          .fromMidi = fromMidi(),
          .toMidi = toMidi(),
          .initURL = Rsrc::syx("proteus1-global"),
          .pack = packByNumber(firstParm),
          .unpack = unpackByNumber(firstParm),
          .valid = framedValidity({fileCount, fetchedCount}, {frameShape(paramValueCommand, 10)}),
      });
  return truss;
}

const MidiTransform& midiOut() {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  // One edit goes out through paramValueChange and a whole patch through toMidi(), so the two must
  // encode a given number alike.
  static const MidiTransform transform = MidiTransform::single(
      100, Fn::patch(8, Fn::Param::ppv(&paramValueChange), Fn::Whole::patch(toMidi(), 10)));
  return transform;
}

}  // namespace Sablo::Proteus::Global
