// The setup: the module's master, MIDI and effect settings and its 32 MIDI parts, read from and
// written as one dump message that carries its own group counts, and edited parameter by
// parameter (a part's edits behind its part select).

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "Sablo/P2K/P2K.h"
#include "Sablo/P2K/P2KOptionRecords.h"
#include "Sablo/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Trusses/ValidBundle.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Sablo::P2K::Setup {

using namespace zv;
using namespace zv::sp;

namespace {

// Handed over with every message the transform below makes, whether for one parameter, the name or
// the whole setup.
constexpr int p2kSetupPause = 10;
// In bytes, two for each tail parameter, since a stored number takes a pair of 7-bit bytes.
constexpr int p2kMaxTail = 2 * tailParmCount;

// Sets only the four fields the setup uses and leaves the rest of the record at its defaults. For
// a part's records b counts from the start of the part, not of the body.
constexpr ParmRecord p2kSetupParm(PathRecord path, int b, int p, SpanRecord span) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.p = p;
  r.span = span;
  return r;
}
// For settings outside the parts: the byte offset follows from the parameter number, so a row
// gives the number alone. Number 406 lands on byte 92, for example, and 407 on byte 94.
constexpr ParmRecord p2kSet(PathRecord path, int p, SpanRecord span) { return p2kSetupParm(path, *byteOf(p), p, span); }

// clang-format off
constexpr std::string_view p2kVeloCurves[] = {"Linear", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"};
// These values begin at 1, so each text carries its number and doesn't rely on its position.
constexpr OptionRecord p2kOutForms[] = {{1, "S/PDIF"}, {2, "AES Pro"}};
constexpr std::string_view p2kMidiModes[] = {"Omni", "Poly", "Multi"};
// The negative choices sit below the controller entries. In the body -3 is the 14-bit number
// 16381, which signedValue14 turns back into -3 because it is 8192 or more.
constexpr OptionRecord p2kTempoControls[] = {
    {-3, "Off"}, {-2, "Mono Pressure"}, {-1, "Pitch Wheel"}, {0, "0"}, {1, "1"}, {2, "2"}, {3, "3"}, {4, "4"},
    {5, "5"}, {6, "6"}, {7, "7"}, {8, "8"}, {9, "9"}, {10, "10"}, {11, "11"}, {12, "12"}, {13, "13"}, {14, "14"},
    {15, "15"}, {16, "16"}, {17, "17"}, {18, "18"}, {19, "19"}, {20, "20"}, {21, "21"}, {22, "22"}, {23, "23"},
    {24, "24"}, {25, "25"}, {26, "26"}, {27, "27"}, {28, "28"}, {29, "29"}, {30, "30"}, {31, "31"},
};
// The stored value counts from 0 across both ports: 0 to 15 are port A and 16 to 31 port B. The
// texts agree with channelName(v, true), where 17 gives 17 % 16 + 1 = 2 and so "2B". The setup
// page puts the model's own channels in their place.
constexpr OptionRecord p2kChannels[] = {
    {0, "1A"}, {1, "2A"}, {2, "3A"}, {3, "4A"}, {4, "5A"}, {5, "6A"}, {6, "7A"}, {7, "8A"}, {8, "9A"}, {9, "10A"},
    {10, "11A"}, {11, "12A"}, {12, "13A"}, {13, "14A"}, {14, "15A"}, {15, "16A"}, {16, "1B"}, {17, "2B"}, {18, "3B"},
    {19, "4B"}, {20, "5B"}, {21, "6B"}, {22, "7B"}, {23, "8B"}, {24, "9B"}, {25, "10B"}, {26, "11B"}, {27, "12B"},
    {28, "13B"}, {29, "14B"}, {30, "15B"}, {31, "16B"},
};
// The channels again, with -1 before them for the master effects.
constexpr OptionRecord p2kFxChannels[] = {
    {-1, "Master FX"}, {0, "1A"}, {1, "2A"}, {2, "3A"}, {3, "4A"}, {4, "5A"}, {5, "6A"}, {6, "7A"}, {7, "8A"},
    {8, "9A"}, {9, "10A"}, {10, "11A"}, {11, "12A"}, {12, "13A"}, {13, "14A"}, {14, "15A"}, {15, "16A"}, {16, "1B"},
    {17, "2B"}, {18, "3B"}, {19, "4B"}, {20, "5B"}, {21, "6B"}, {22, "7B"}, {23, "8B"}, {24, "9B"}, {25, "10B"},
    {26, "11B"}, {27, "12B"}, {28, "13B"}, {29, "14B"}, {30, "15B"}, {31, "16B"},
};
constexpr OptionRecord p2kPartMixes[] = {{-1, "Preset"}, {0, "Send 1"}, {1, "Send 2"}, {2, "Send 3"}, {3, "Send 4"}};
constexpr OptionRecord p2kPartArps[] = {{-2, "Off"}, {-1, "On"}, {0, "Preset"}, {1, "Global"}};

// A row's place says nothing about its number or byte. The fourth mix of effect 0 is 527 and that
// of effect 1 is 528, after both effects' other numbers, so a new row needs its own number looked
// up.
constexpr ParmRecord p2kSetupRecords[] = {
    p2kSet({tempo}, 257, rngRecord(0, 500)),
    p2kSet({fx, off}, 258, maxRecord(1)),
    p2kSet({transpose}, 259, rngRecord(-12, 12)),
    p2kSet({tune}, 260, rngRecord(-63, 63)),
    p2kSet({bend}, 264, rngRecord(0, 12)),
    p2kSet({velo, curve}, 265, optsRecord(p2kVeloCurves)),
    p2kSet({out, form}, 266, optsRecord(p2kOutForms)),
    p2kSet({knob, edit}, 267, maxRecord(1)),
    p2kSet({edit, ext}, 268, maxRecord(1)),
    p2kSet({edit, layer}, 269, maxRecord(1)),

    p2kSet({midi, mode}, 385, optsRecord(p2kMidiModes)),
    p2kSet({midi, mode, change}, 386, maxRecord(1)),
    p2kSet({deviceId}, 388, maxRecord(126)),
    p2kSet({ctrl, i(0)}, 391, maxRecord(31)), p2kSet({ctrl, i(1)}, 392, maxRecord(31)),
    p2kSet({ctrl, i(2)}, 393, maxRecord(31)), p2kSet({ctrl, i(3)}, 394, maxRecord(31)),
    p2kSet({ctrl, i(4)}, 395, maxRecord(31)), p2kSet({ctrl, i(5)}, 396, maxRecord(31)),
    p2kSet({ctrl, i(6)}, 397, maxRecord(31)), p2kSet({ctrl, i(7)}, 398, maxRecord(31)),
    p2kSet({foot, i(0)}, 399, rngRecord(64, 79)), p2kSet({foot, i(1)}, 400, rngRecord(64, 79)),
    p2kSet({foot, i(2)}, 401, rngRecord(64, 79)),
    p2kSet({tempo, up}, 402, optsRecord(p2kTempoControls)),
    p2kSet({tempo, down}, 403, optsRecord(p2kTempoControls)),
    p2kSet({knob, out}, 404, maxRecord(1)),
    p2kSet({sp::sysex, delay}, 405, rngRecord(0, 8000)),
    // Controllers 9-12 come after the others: 406-409, bytes 92-98.
    p2kSet({ctrl, i(8)}, 406, rngRecord(70, 95)), p2kSet({ctrl, i(9)}, 407, rngRecord(70, 95)),
    p2kSet({ctrl, i(10)}, 408, rngRecord(70, 95)), p2kSet({ctrl, i(11)}, 409, rngRecord(70, 95)),

    p2kSet({fx, i(0), type}, 513, setupFxATypeRecord),
    p2kSet({fx, i(0), decay}, 514, maxRecord(90)),
    p2kSet({fx, i(0), hfdamp}, 515, maxRecord(127)),
    p2kSet({fx, i(0), send}, 516, maxRecord(127)),
    p2kSet({fx, i(0), mix, i(0)}, 517, maxRecord(100)),
    p2kSet({fx, i(0), mix, i(1)}, 518, maxRecord(100)),
    p2kSet({fx, i(0), mix, i(2)}, 519, maxRecord(100)),
    p2kSet({fx, i(0), mix, i(3)}, 527, maxRecord(100)),
    p2kSet({fx, i(1), type}, 520, setupFxBTypeRecord),
    p2kSet({fx, i(1), feedback}, 521, maxRecord(127)),
    p2kSet({fx, i(1), lfo, freq}, 522, maxRecord(127)),
    p2kSet({fx, i(1), delay}, 523, Isos::fxBDelayRecord),
    p2kSet({fx, i(1), mix, i(0)}, 524, maxRecord(100)),
    p2kSet({fx, i(1), mix, i(1)}, 525, maxRecord(100)),
    p2kSet({fx, i(1), mix, i(2)}, 526, maxRecord(100)),
    p2kSet({fx, i(1), mix, i(3)}, 528, maxRecord(100)),

    p2kSet({channel}, 139, optsRecord(p2kChannels)),
    p2kSet({fx, channel}, 140, optsRecord(p2kFxChannels)),
    p2kSet({tempo, channel}, 141, optsRecord(p2kChannels)),
};

// One MIDI part, repeated 32 times from byte 180; every part has the same numbers.
constexpr ParmRecord p2kPartRecords[] = {
    p2kSetupParm({preset}, 0, 130, maxRecord(presetMax)),
    p2kSetupParm({volume}, 2, 131, maxRecord(127)),
    p2kSetupParm({pan}, 4, 132, rngRecord(0, 127, -64)),
    p2kSetupParm({mix}, 6, 133, optsRecord(p2kPartMixes)),
    p2kSetupParm({arp}, 8, 134, optsRecord(p2kPartArps)),
    p2kSetupParm({on}, 10, 135, maxRecord(1)),
    p2kSetupParm({bank, mode}, 12, 136, maxRecord(6)),
    p2kSetupParm({pgmChange, on}, 14, 137, maxRecord(1)),
    p2kSetupParm({preset, bank}, 16, 138, romRecord),
};
// clang-format on

/// The stored value at pos when it lies in 1 ... max, else max.
int p2kStoredCount(const Bytes& body, int pos, int max) {
  // Covers three cases with one fallback: a pair outside the body, a zero as in a fresh body, and
  // a number too large. Numbers from 8192 up read as negative and so fall back as well. With max
  // 32, a stored 8 gives 8, while 0 and 40 give 32.
  const auto v = signedValue14(body, pos);
  return v && *v >= 1 && *v < max ? *v : max;
}

/// body[from ..< from + count], zeros for what the body does not hold.
void p2kAppendHeld(Bytes& out, const Bytes& body, int from, int count) {
  // The size is checked for each byte, so a body that ends inside the range still gives its bytes
  // up to there, and the output always grows by exactly count bytes.
  for (int k = 0; k < count; ++k) {
    const std::size_t b = static_cast<std::size_t>(from + k);
    out.push_back(b < body.size() ? body[b] : 0);
  }
}

}  // namespace

// The channel counts from 0 and the name from 1. Channel 17 is "2B" with two ports and "18" with
// one.
std::string channelName(int channel, bool twoPorts) {
  if (!twoPorts) return std::to_string(channel + 1);
  return std::to_string(channel % 16 + 1) + (channel < 16 ? "A" : "B");
}

// The part records are repeated at a stride of partSize from partStart, so the volume of part 3
// lies at partStart + 3 * partSize + 2. The repeat moves only the byte and the path index. As all
// parts share their parameter numbers, an edit has to name its part separately, which
// patchTransform does.
const Parms& parms() {
  static const Parms list = parmsFromRecords(p2kSetupRecords)
                            << Parms::prefix({part}, Repeat{maxPartCount, partSize, std::nullopt, partStart, std::nullopt},
                                             parmsFromRecords(p2kPartRecords));
  return list;
}

// Seven 14-bit numbers, 14 bytes in all, in the order in which parseDump reads them back. Only the
// number of parts varies; the other six are fixed by the layout. A change of order here must be
// made in parseDump too.
Bytes groupCounts(int parts) {
  Bytes out;
  for (const int count : {masterCount, static_cast<int>(std::size(midiNumbers)), static_cast<int>(std::size(fxNumbers)), reservedCount,
                          static_cast<int>(std::size(channelNumbers)), parts, static_cast<int>(std::size(partNumbers))}) {
    const Bytes two = bytes14(count);
    out.insert(out.end(), two.begin(), two.end());
  }
  return out;
}

// Both variable lengths come from the body itself, where parseDump stored them, so a setup read
// with 16 parts goes out with 16 parts. The device ID is asked of the editor at each call.
const ToMidiFn<Bytes>& dumpToMidi() {
  static const ToMidiFn<Bytes> fn = ToMidiFn<Bytes>::fn([](const Bytes& body, const AnySynthEditor* editor) {
    const int parts = p2kStoredCount(body, partCountIndex, maxPartCount);
    const int tail = p2kStoredCount(body, tailLengthIndex, p2kMaxTail);
    // The command comes first and the counts directly after it, which puts them at byte 6 of the
    // framed message, where parseDump looks for them.
    Bytes data{Cmd::setupDump};
    const Bytes counts = groupCounts(parts);
    data.insert(data.end(), counts.begin(), counts.end());
    // A body shorter than the groups (never one of this truss) goes out with zeros in its place.
    p2kAppendHeld(data, body, 0, partStart + partSize * parts);
    // The tail has a fixed place in the body behind room for all 32 parts, but in the message it
    // follows the last part sent. It therefore needs an append of its own; one run over the body
    // would include the unused parts.
    p2kAppendHeld(data, body, tailStart, tail);
    return MidiMessages{sysex(data, deviceIdTransform().call(editor))};
  });
  return fn;
}

// Expects a body of bodyCount bytes, as dumpFromMidi makes it, because the name and the tail are
// copied without a check of its size. Groups are walked by the counts in the message and placed at
// the body's fixed offsets, so dumps with other group sizes still land in the right places. What
// the message lacks keeps its old value.
void parseDump(const Bytes& m, Bytes& body) {
  const int n = static_cast<int>(m.size());
  int counts[7];
  // Reading ahead of the length check below is possible because value14 gives 0 for a pair beyond
  // the end.
  for (int k = 0; k < 7; ++k) counts[k] = value14(m, 6 + 2 * k);
  // A message without its closing F7, or one with nothing after the name, leaves the body as it
  // was.
  if (m.empty() || m.back() != 0xF7 || n - 1 <= dumpHeaderCount + 16) return;
  std::copy(m.begin() + dumpHeaderCount, m.begin() + dumpHeaderCount + 16, body.begin());
  int r = dumpHeaderCount + 16;
  // The count is what the message holds and largest what the body has room for. If a group brings
  // 12 values and the body takes 10, 20 bytes are copied but r moves on by 24, so the next group
  // is still read from its own start.
  const auto copy = [&](int count, int largest, int start) {
    const int k = 2 * std::min(count, largest);
    // The bound r + k < n keeps the closing F7 out of the copy. A group that would run past it is
    // left out whole and not copied in part.
    if (k > 0 && r + k < n && start + k <= static_cast<int>(body.size())) std::copy(m.begin() + r, m.begin() + r + k, body.begin() + start);
    r += 2 * count;
  };
  copy(counts[0], masterCount, masterStart);
  copy(counts[1], static_cast<int>(std::size(midiNumbers)), midiStart);
  copy(counts[2], static_cast<int>(std::size(fxNumbers)), fxStart);
  copy(counts[3], reservedCount, reservedStart);
  copy(counts[4], static_cast<int>(std::size(channelNumbers)), channelStart);
  const int parts = counts[5];
  const int perPart = counts[6];
  // Parts beyond the 32nd are stepped over and not ignored, since the tail is found only by having
  // passed every part.
  for (int i = 0; i < parts; ++i) {
    if (i < maxPartCount) {
      copy(perPart, static_cast<int>(std::size(partNumbers)), partStart + partSize * i);
    } else {
      r += 2 * perPart;
    }
  }
  // Kept so that dumpToMidi can send as many parts as came in. A message with 40 parts stores 32,
  // the number the body holds.
  setValue14(body, partCountIndex, std::min(parts, maxPartCount));
  if (r >= n - 1) return;
  // What is left before the F7, at most p2kMaxTail. The length stored below is in bytes, not in
  // values, and dumpToMidi reads it the same way.
  const int t = std::min(n - 1 - r, p2kMaxTail);
  std::copy(m.begin() + r, m.begin() + r + t, body.begin() + tailStart);
  setValue14(body, tailLengthIndex, t);
}

const FromMidiFn<Bytes>& dumpFromMidi() {
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::fn([](const MidiMessages& messages) {
    // The body has its full size whatever arrives; without a setup dump among the messages it is
    // all zeros.
    Bytes body(bodyCount, 0);
    // The double dereference needs no test: firstMessage matches only messages whose sysex bytes
    // were read to find the command.
    if (const auto* dump = firstMessage(Cmd::setupDump, std::nullopt, messages)) parseDump(*dump->sysexBytes(), body);
    return body;
  });
  return fn;
}

// All 16 characters go out as one edit message with 16 pairs, under consecutive numbers from
// nameParm. A character the body lacks is sent as a space, 0x20.
const ToMidiFn<Bytes>& nameToMidi() {
  static const ToMidiFn<Bytes> fn = ToMidiFn<Bytes>::fn([](const Bytes& body, const AnySynthEditor* editor) {
    ParmValuePairs pairs;
    for (int k = 0; k < 16; ++k) {
      const std::size_t b = static_cast<std::size_t>(k);
      pairs.emplace_back(nameParm + k, b < body.size() ? body[b] : 0x20);
    }
    return paramEditMsg(pairs).call(body, editor);
  });
  return fn;
}

bool isSetupDump(const Bytes& b) {
  // Its length follows the number of parts the model has.
  static const SysexFileShape shape{.kinds = {messageShape(Cmd::setupDump)}, .messageCounts = {1}};
  return shape.matches(b);
}

// The size test is cheap and only rules out data too short to hold anything after the counts. The
// shape test then decides, and it serves both data checks.
const ValidBundle& validBundle() {
  static const ValidBundle bundle{ValidSizeFn::fn([](int size) { return size > dumpHeaderCount; }), ValidDataFn::fn(isSetupDump),
                                  ValidDataFn::fn(isSetupDump)};
  return bundle;
}

namespace {

// The one place where the truss is put together, so the two public versions differ only in their
// randomizer.
TrussRef p2kSetupTruss(std::optional<Randomizer> randomizer) {
  return std::make_shared<const SinglePatchTruss>("Setup", parms(),
                                                  SinglePatchTrussOptions{
                                                      .fromMidi = dumpFromMidi(),
                                                      .toMidi = dumpToMidi(),
                                                      .name = NamePackIso::basic({0, 16}),
                                                      .initURL = Rsrc::syx("proteus2000-setup"),
                                                      .pack = P2K::packFn(),
                                                      .unpack = P2K::unpackFn(),
                                                      .valid = validBundle(),
                                                      .randomize = std::move(randomizer),
                                                  });
}

}  // namespace

const TrussRef& patchTruss() {
  static const TrussRef truss = p2kSetupTruss(std::nullopt);
  return truss;
}

// Gives values only for settings whose choices depend on the model or on another setting.
SynthPathInts randomValues(int channelCount) {
  const auto draw = [](int count) { return static_cast<int>(randomUniform(static_cast<std::uint32_t>(count))); };
  // The channels are those of the model, as its page names them; the part presets those the
  // part's ROM has.
  SynthPathInts out;
  out.set({channel}, draw(channelCount));
  // One draw more than there are channels, shifted by offValue, because this setting has a choice
  // besides the channels.
  out.set({fx, channel}, draw(channelCount + 1) + offValue);
  out.set({tempo, channel}, draw(channelCount));
  // Covers every part the body can hold, also on a model with fewer channels.
  for (int n = 0; n < maxPartCount; ++n) {
    // The ROM has to be drawn before the preset, since the number of presets to draw from depends
    // on it.
    const int rom = romRecord.span().randomize();
    out.set({part, i(n), preset, bank}, rom);
    out.set({part, i(n), preset}, draw(Names::presetCount(rom)));
  }
  return out;
}

// The channel count is captured by value, so the randomizer doesn't depend on the model object
// staying alive.
TrussRef patchTruss(const Model& model) {
  return p2kSetupTruss(Randomizer::all([channels = model.channelCount] { return randomValues(channels); }));
}

const MidiTransform& patchTransform() {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  // Three ways out: a single parameter becomes an edit message, a whole patch the complete dump,
  // and a name its 16 character edits.
  static const MidiTransform t = MidiTransform::single(
      50, Fn::patch(8,
                    Fn::Param::midiFn([](const AnySynthEditor&, const Bytes& body, const SynthPath& path, const Parm* parm,
                                         int value) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
                      // A parameter without a number can't be addressed by an edit message, so
                      // nothing is sent.
                      if (!parm || !parm->p) return std::nullopt;
                      const auto partIndex = itemIndex(part, path);
                      // Settings outside the parts need no part select and go out as a single
                      // pair.
                      if (!partIndex) return std::make_pair(paramEditMsg(*parm->p, value), p2kSetupPause);
                      const int n = *partIndex;
                      // A preset goes out with its part's ROM, so the instrument finds the right one.
                      if (*parm->p == partNumbers[0]) {
                        // Offset 16 is the place of {preset, bank} in a part's records. The ROM is
                        // taken from the body, as the edit itself brings only the preset. If the
                        // body doesn't hold it, the preset goes out alone through the general case
                        // below.
                        if (const auto rom = signedValue14(body, partStart + partSize * n + 16)) {
                          // The order of the pairs matters: the part is selected first, then its
                          // ROM set, then the preset, which counts within that ROM. All three
                          // travel in one message.
                          return std::make_pair(
                              paramEditMsg(ParmValuePairs{{partSelectParm, n}, {partNumbers[8], *rom}, {partNumbers[0], value}}),
                              p2kSetupPause);
                        }
                      }
                      // The select and the edit share a message, so no other edit can come between
                      // them and change the part.
                      return std::make_pair(partParamEditMsg(n, *parm->p, value), p2kSetupPause);
                    }),
                    Fn::Whole::patch(dumpToMidi(), p2kSetupPause), Fn::Name::nameParms({nameToMidi()}, p2kSetupPause)));
  return t;
}

}  // namespace Sablo::P2K::Setup

namespace Sablo::P2K {

// The keys are the stored values, 0 up to one less than the model's channel count. The port letter
// appears only on models with 32 channels.
zv::OptionMap channelOptions(const Model& model) {
  zv::OptionMap map;
  for (int v = 0; v < model.channelCount; ++v) map.emplace(v, Setup::channelName(v, model.has32Channels()));
  return map;
}

}  // namespace Sablo::P2K
