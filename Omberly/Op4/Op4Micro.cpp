// The TX81Z's and DX11's micro-tuning tables: one tuning per note of the octave, or one per
// key of the keyboard.

#include <algorithm>
#include <cstdint>

#include "Omberly/OmberlySysex.h"
#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Werk.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Vocabulary/Console.h"

namespace Omberly::Op4::Micro {

using namespace zv;
using namespace zv::sp;
using T = ByteTransform;

namespace {

// Second-level command byte of a single-key change. It is the same for both tables; the subCmdByte
// after it tells them apart.
constexpr std::uint8_t microGroup = 0x10;
constexpr int dumpPause = 100;

// Keeps a value inside the seven bits of a MIDI data byte: -3 becomes 0 and 200 becomes 127.
std::uint8_t nonNegative(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 127)); }

}  // namespace

const Iso<float, std::string>& noteIso() {
  static const auto iso = Iso<float, std::string>::noteName("C-2", true);
  return iso;
}

// Key k takes bytes 2k and 2k + 1, so key 60 has its note at 120 and its fine at 121. A negative
// count gives an empty list; the max keeps it from turning into a huge unsigned size in reserve.
Parms keyParms(int count) {
  Parms list;
  list.reserve(static_cast<std::size_t>(std::max(count, 0)) * 2);
  for (int k = 0; k < count; ++k) {
    list.push_back(Parm::make(std::nullopt, {i(k), note}, 2 * k, std::nullopt, std::nullopt, {}, std::nullopt,
                              ParmSpan::iso(noteIso(), IntRange{13, 108})));
    list.push_back(Parm::make(std::nullopt, {i(k), fine}, 2 * k + 1, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(63)));
  }
  return list;
}

const Parms& octaveParms() {
  static const Parms list = keyParms(12);
  return list;
}

const Parms& fullParms() {
  static const Parms list = keyParms(128);
  return list;
}

// The byte count covers the ten header characters and the body: 34 for the octave table, 266 for
// the full one. The ten holds only while sysexIndex is a single digit.
Werk Werk::make(const std::string& id, int bodyCount, const Parms& parms, std::optional<InitURL> initURL, std::uint8_t subCmdByte,
                int sysexIndex) {
  const int count = 10 + bodyCount;
  const std::string header = "LM  MCRTE" + std::to_string(sysexIndex);
  // The two tables differ in length and in the header's last digit; a file of either length
  // from anywhere else is no tuning.
  auto dump = namedDumpShape(0x7E, count, "MCRTE" + std::to_string(sysexIndex), {count + 8});
  // The count travels as two seven-bit bytes, high part first: 266 is sent as 2 and 10, 34 as 0
  // and 34.
  auto toMidi = ToMidiFn<Bytes>::ombCmd(
      T::chan(0) + T::const_({0x7E, static_cast<std::uint8_t>((count >> 7) & 0x7F), static_cast<std::uint8_t>(count & 0x7F)}),
      T::enc(header) + T::ident());
  // The body starts at byte 16, after six leading bytes and the ten header characters. In the
  // octave dump of 42 bytes it fills 16 to 39, which leaves two bytes behind it. Randomizing
  // supplies no values for a tuning.
  auto truss = std::make_shared<const SinglePatchTruss>(synthWerk().id(id), parms,
                                                        SinglePatchTrussOptions{
                                                            .fromMidi = FromMidiFn<Bytes>::bt(T::bytesRange(16, 16 + bodyCount - 1)),
                                                            .toMidi = toMidi,
                                                            .initURL = std::move(initURL),
                                                            .valid = oneMessageValidity(dump),
                                                            .randomize = Randomizer::all([] { return SynthPathInts{}; }),
                                                            .checksum = ChecksumCheck::omb(6),
                                                        });
  // The dump shape is moved away here, so the truss above, whose validity check reads it, has to
  // be built first.
  return Werk{
      .sysexIndex = sysexIndex,
      .subCmdByte = subCmdByte,
      .patchWerk =
          PatchWerk{
              .cmdByte = microGroup,
              .toMidi = toMidi,
              .dump = std::move(dump),
              .truss = std::move(truss),
              .compactTruss = nullptr,
              .patchTransform = SingleFn::Whole::patch(toMidi, dumpPause),
              .nameTransform = std::nullopt,
          },
  };
}

// One message carries a key's note and fine together, so an edit of either sends the new value
// with the other one read from the body. Setting fine to 20 on key 60 with stored note 60 sends
// the sub-command, 60, 60, 20. The sub-command is captured by value, so the function does not
// depend on this Werk staying alive.
SingleFn::Param Werk::paramMsg() const {
  return SingleFn::Param::midiFn([sub = subCmdByte](const AnySynthEditor&, const Bytes& body, const SynthPath& path, const Parm*,
                                                    int value) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
    if (path.empty() || !path.front().isIndex()) return std::nullopt;
    const auto k = path.front().index();
    // A key number above 127 would put a status byte inside the message.
    if (k < 0 || k > 127) {
      print("Micro tuning: no key " + std::to_string(k) + "; nothing sent");
      return std::nullopt;
    }
    // A body too short for the key reads as 0 instead of past its end. Only the upper end needs a
    // test, because k is already known not to be negative.
    const auto at = [&body](std::int64_t b) { return b < static_cast<std::int64_t>(body.size()) ? int{body[static_cast<std::size_t>(b)]} : 0; };
    // Any last path element other than note is handled as fine.
    const bool isNote = path.back() == note;
    const std::uint8_t noteValue = nonNegative(isNote ? value : at(2 * k));
    const std::uint8_t fineValue = nonNegative(isNote ? at(2 * k + 1) : value);
    return std::make_pair(paramToMidi(microGroup, T::const_({sub, static_cast<std::uint8_t>(k), noteValue, fineValue})), 0);
  });
}

const Werk& octaveWerk() {
  // Equal temperament until a table is fetched: a send of zeros would put every key on the
  // lowest note.
  static const Werk werk = Werk::make("micro.oct", 24, octaveParms(), Rsrc::syx("tx81z-micro-octave"), 0x7D, 0);
  return werk;
}

const Werk& fullWerk() {
  // The 256 bytes are 128 keys of two bytes each. The body size has to agree with fullParms, since
  // the dump length and the byte range are both worked out from it.
  static const Werk werk = Werk::make("micro.full", 256, fullParms(), Rsrc::syx("tx81z-micro-full"), 0x7E, 1);
  return werk;
}

}  // namespace Omberly::Op4::Micro

namespace Omberly::Op4 {

const zv::TrussMap& microTrussMap() {
  // The paths are the ones the sidebar's micro pages are opened with; a table listed under another
  // path would not match its page.
  static const zv::TrussMap map{{{zv::sp::micro, zv::sp::octave}, Micro::octaveWerk().patchWerk.truss},
                                {{zv::sp::micro, zv::sp::key}, Micro::fullWerk().patchWerk.truss}};
  return map;
}

}  // namespace Omberly::Op4
