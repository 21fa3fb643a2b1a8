// The Virus TI multi's own block: its name, clock and 16 part strips.

#include "Access/VirusTI/VirusTIMulti.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "Access/Rsrc.h"
#include "Access/Virus.h"
#include "Access/VirusA/VirusA.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Access::VirusTI {

using namespace zv;
using namespace zv::sp;

namespace {

using TiMultiCheck = Miso::SwitcherCheck<std::string>;

// Handed to virusShownRecord as a function pointer, which lets the part table stay constexpr while
// the text conversion is built on first use.
const TextIso& tiPartKeyIso() {
  static const TextIso iso = Miso::noteName("C-1", true);
  return iso;
}

const TextIso& tiInitVolumeIso() {
  static const TextIso iso = Miso::switcher({TiMultiCheck::int_(0, "Off")}, Miso::str("%g"));
  return iso;
}

// 0 leaves the single's own pan.
const TextIso& tiPartPanIso() {
  // The switcher catches 0 before the offset applies; otherwise it would read -64. The other
  // values are shown around the centre: 1 as -63, 64 as 0, 127 as 63.
  static const TextIso iso = Miso::switcher({TiMultiCheck::int_(0, "Patch")}, Miso::a(-64) >> Miso::str("%g"));
  return iso;
}

// Without a bit the row takes the whole byte. With one, bitLo and bitHi are equal and the row owns
// that single bit, which is how five switches share byte 240.
constexpr ParmRecord tiMultiRow(PathRecord path, int b, int p, SpanRecord span = {}, int bit = noValue) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.p = p;
  r.span = span;
  r.bitLo = bit;
  r.bitHi = bit;
  return r;
}

// The position is the stored value: 0 is "Low", 1 is "High".
constexpr std::array<std::string_view, 2> tiPriorityTexts{"Low", "High"};
constexpr SpanRecord tiCentredRecord = rngRecord(noValue, noValue, -64);

// clang-format off
constexpr ParmRecord tiMultiClockRow[] = {tiMultiRow({sp::clock}, 15, 15, rngRecord(noValue, noValue, 63))};
// Part 0's strip; part k's bytes are these plus k, its numbers the same (the message names the part).
constexpr ParmRecord tiMultiPartRows[] = {
    tiMultiRow({channel}, 64, 34, maxRecord(15, 1)),
    tiMultiRow({key, lo}, 80, 35, VirusA::virusShownRecord(&tiPartKeyIso)),
    tiMultiRow({key, hi}, 96, 36, VirusA::virusShownRecord(&tiPartKeyIso)),
    tiMultiRow({transpose}, 112, 37, rngRecord(16, 112, -64)),
    tiMultiRow({detune}, 128, 38, tiCentredRecord),
    tiMultiRow({volume}, 144, 39, tiCentredRecord),
    tiMultiRow({innit, volume}, 160, 40, VirusA::virusShownRecord(&tiInitVolumeIso)),
    tiMultiRow({out}, 176, 41),
    tiMultiRow({pan}, 208, 43, VirusA::virusShownRecord(&tiPartPanIso)),
    tiMultiRow({on}, 240, 72, maxRecord(1), 0),
    tiMultiRow({rcv, volume}, 240, 73, maxRecord(1), 1),
    tiMultiRow({hold}, 240, 74, maxRecord(1), 2),
    tiMultiRow({priority}, 240, 77, optsRecord(tiPriorityTexts), 5),
    tiMultiRow({rcv, pgmChange}, 240, 78, maxRecord(1), 6),
};
// clang-format on

constexpr int tiMultiNameStart = 4;
// The end is exclusive: bytes 4 to 13 hold the ten characters, clear of the clock at byte 15.
constexpr int tiMultiNameEnd = 14;

}  // namespace

// The order matters, because a part's output is stored as an index into this list.
const TextList& multiOutputs() {
  static const TextList list{"Out1 L", "Out1 L+R", "Out1 R", "Out2 L", "Out2 L+R", "Out2 R", "Out3 L", "Out3 L+R", "Out3 R"};
  return list;
}

const TextList& snowMultiOutputs() {
  // Both iterators come from the same list because multiOutputs returns a reference to one static
  // object.
  static const TextList list(multiOutputs().begin(), multiOutputs().begin() + 3);
  return list;
}

// The output row has no span in the table, since its choices depend on the model; it is filled in
// here before the strip is repeated.
Parms multiParms(const TextList& outputs) {
  Parms strip = parmsFromRecords(tiMultiPartRows);
  const auto outputSpan = Parm::Span::opts(outputs);
  for (auto& parm : strip) {
    if (parm.path == SynthPath{out}) parm.span = outputSpan;
  }
  // bx = 1 moves each copy one byte on: the pan of part 3 is at 208 + 3 = 211 and still uses
  // number 43.
  return parmsFromRecords(tiMultiClockRow) << Parms::prefix({part}, Repeat{.count = multiParts, .bx = 1}, strip);
}

TrussRef multiTruss(const Parms& parms) {
  // Bytes 9 to 264, both included, are the 256 bytes of the block; the 267-byte dump has nine
  // bytes before them and two after.
  return std::make_shared<const SinglePatchTruss>(
      "Multi", parms,
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(ByteTransform::bytesRange(9, 264)),
          .toMidi = virusSyx(ByteTransform::const_({0x11, 0x00, 0x00})),
          .name = NamePackIso::basic({tiMultiNameStart, tiMultiNameEnd}),
          .initURL = Rsrc::syx("virusti-multi"),
          .valid = virusDumpsValidity(multiFileCount, 1, {virusDumpShape(0x11, multiFileCount)}),
      });
}

const TrussRef& multiCommonTruss() {
  static const TrussRef truss = multiTruss(multiParms(multiOutputs()));
  return truss;
}

}  // namespace Access::VirusTI
