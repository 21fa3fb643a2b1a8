// The Alpha Juno tone: its parameter table, the packing of the values the instrument spreads
// over the top bits of other bytes, the name code, the tone and bank messages and readers.

#include "Velkor/AlphaJuno/AlphaJunoTone.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/JD990/JD990.h"
#include "Velkor/Rsrc.h"
#include "Velkor/VelkorRsrcFolder.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/Console.h"

namespace Velkor::AlphaJunoTone {

using namespace zv;
using namespace zv::sp;
using T = ByteTransform;
using Fn = MidiTransformFn<SinglePatchTruss>;

namespace {

// The tone as held in memory: 32 packed bytes, which travel as 64 nibbles in a bank message. In a
// tone message the same content travels unpacked, one byte a value.
constexpr int toneBodyCount = 32;
constexpr int toneCount = 64;
constexpr int tonesPerBankMessage = 4;
constexpr int bankMessageCount = toneCount / tonesPerBankMessage;
// F0 41 37 ch 23 20 01 00 4m, 4 × 64 nibbles, F7.
constexpr int bankMessageBytes = 266;
// 16 messages of 266 bytes make 4256, the count the editor's bank fetch waits for. One message is
// 9 header bytes, 256 nibbles and the closing F7.
constexpr int bankFileCount = bankMessageCount * bankMessageBytes;
// Where the parameter values and the name codes start in a tone message.
constexpr int toneValuesAt = 7;
// The 36 values fill places 7 to 42, so the names start at 43. Ten codes and F7 bring the message
// to 54 bytes; without the names F7 stands at 43 and the message is 44 bytes long.
constexpr int toneNameAt = 43;
constexpr std::uint8_t modelBytes[] = {0x23, 0x20, 0x01};

constexpr std::string_view pitchEnvModes[] = {"Normal", "Inverted", "Normal+Dyn", "Invert+Dyn"};
constexpr std::string_view filterEnvModes[] = {"Normal", "Inverted", "Normal+Dyn", "Dynamics"};
constexpr std::string_view ampEnvModes[] = {"Normal", "Gate", "Normal+Dyn", "Gate+Dyn"};
constexpr std::string_view ranges[] = {"4'", "8'", "16'", "32'"};
constexpr std::string_view hpfModes[] = {"Low Boost", "Off", "Lo Cutoff", "Hi Cutoff"};
// Stand-ins until the wave spans are set: the picture options need the library's folder.
constexpr std::string_view fourWaves[] = {"0", "1", "2", "3"};
constexpr std::string_view sixWaves[] = {"0", "1", "2", "3", "4", "5"};

constexpr SpanRecord seven = maxRecord(127);
// A maximum of 15 also decides how a value is sent: sentTimesEight recognises these parameters by
// it. Bend fills four bits too, but its maximum of 12 means it is sent as it is.
constexpr SpanRecord four = maxRecord(15);

// In parameter-number order. Parameters without a byte are spread over the top bits of other
// bytes: the tone's own packing places them.
constexpr ParmRecord toneRecords[] = {
    {.path = {pitch, env, mode}, .p = 0, .span = optsRecord(pitchEnvModes)},
    {.path = {filter, env, mode}, .p = 1, .span = optsRecord(filterEnvModes)},
    {.path = {amp, env, mode}, .p = 2, .span = optsRecord(ampEnvModes)},
    {.path = {osc, wave, pulse}, .p = 3, .span = optsRecord(fourWaves)},
    {.path = {osc, wave, saw}, .p = 4, .span = optsRecord(sixWaves)},
    {.path = {osc, wave, sub}, .p = 5, .span = optsRecord(sixWaves)},
    {.path = {osc, range}, .p = 6, .span = optsRecord(ranges)},
    {.path = {osc, sub, level}, .p = 7, .span = maxRecord(3)},
    {.path = {osc, noise, level}, .p = 8, .span = maxRecord(3)},
    {.path = {hi, cutoff}, .p = 9, .span = optsRecord(hpfModes)},
    {.path = {chorus}, .b = 4, .p = 10, .bitLo = 7, .bitHi = 7, .span = maxRecord(1)},
    {.path = {pitch, lfo}, .b = 3, .p = 11, .bitLo = 0, .bitHi = 6, .span = seven},
    {.path = {pitch, env}, .b = 4, .p = 12, .bitLo = 0, .bitHi = 6, .span = seven},
    {.path = {pitch, aftertouch}, .b = 0, .p = 13, .bitLo = 4, .bitHi = 7, .span = four},
    {.path = {osc, pw, depth}, .b = 5, .p = 14, .bitLo = 0, .bitHi = 6, .span = seven},
    {.path = {osc, pw, rate}, .b = 6, .p = 15, .bitLo = 0, .bitHi = 6, .span = seven},
    {.path = {cutoff}, .b = 7, .p = 16, .bitLo = 0, .bitHi = 6, .span = seven},
    {.path = {reson}, .b = 8, .p = 17, .bitLo = 0, .bitHi = 6, .span = seven},
    {.path = {filter, lfo}, .b = 10, .p = 18, .bitLo = 0, .bitHi = 6, .span = seven},
    {.path = {filter, env}, .b = 9, .p = 19, .bitLo = 0, .bitHi = 6, .span = seven},
    {.path = {filter, keyTrk}, .b = 0, .p = 20, .bitLo = 0, .bitHi = 3, .span = four},
    {.path = {filter, aftertouch}, .b = 1, .p = 21, .bitLo = 4, .bitHi = 7, .span = four},
    {.path = {amp, level}, .b = 11, .p = 22, .bitLo = 0, .bitHi = 6, .span = seven},
    {.path = {amp, aftertouch}, .b = 1, .p = 23, .bitLo = 0, .bitHi = 3, .span = four},
    {.path = {lfo, rate}, .b = 12, .p = 24, .bitLo = 0, .bitHi = 6, .span = seven},
    {.path = {lfo, delay}, .b = 13, .p = 25, .bitLo = 0, .bitHi = 6, .span = seven},
    {.path = {env, sp::time, i(0)}, .b = 14, .p = 26, .bitLo = 0, .bitHi = 6, .span = seven},
    {.path = {env, level, i(0)}, .b = 15, .p = 27, .bitLo = 0, .bitHi = 6, .span = seven},
    {.path = {env, sp::time, i(1)}, .b = 16, .p = 28, .bitLo = 0, .bitHi = 6, .span = seven},
    {.path = {env, level, i(1)}, .b = 17, .p = 29, .bitLo = 0, .bitHi = 6, .span = seven},
    {.path = {env, sp::time, i(2)}, .b = 18, .p = 30, .bitLo = 0, .bitHi = 6, .span = seven},
    {.path = {env, level, i(2)}, .b = 19, .p = 31, .bitLo = 0, .bitHi = 6, .span = seven},
    {.path = {env, sp::time, i(3)}, .b = 20, .p = 32, .bitLo = 0, .bitHi = 6, .span = seven},
    {.path = {env, keyTrk}, .b = 2, .p = 33, .bitLo = 4, .bitHi = 7, .span = four},
    {.path = {chorus, rate}, .p = 34, .span = seven},
    {.path = {bend}, .b = 2, .p = 35, .bitLo = 0, .bitHi = 3, .span = maxRecord(12)},
};
// The place of a value in the tone message is 7 plus its number, and toneNameAt assumes 36 of
// them. Adding or removing a parameter shifts the names, so both have to change together.
static_assert(std::size(toneRecords) == 36);

/// A value spread over bit 7 of a few bytes, its highest bit in the first.
struct TopBitField {
  PathRecord path;
  // Room for the longest field. Where count is 2 the third entry is filler and must not be read,
  // since 0 is also the index of a real byte.
  std::array<int, 3> bytes;
  int count;
};

// The lower seven bits of these bytes belong to other parameters or to the name, so a byte may
// appear in only one field, and writing it must leave those bits alone.
constexpr TopBitField topBitFields[] = {
    {{pitch, env, mode}, {5, 6, 0}, 2},  {{filter, env, mode}, {7, 8, 0}, 2}, {{amp, env, mode}, {9, 10, 0}, 2},
    {{osc, wave, pulse}, {17, 18, 0}, 2}, {{osc, wave, saw}, {14, 15, 16}, 3}, {{osc, wave, sub}, {11, 12, 13}, 3},
    {{osc, range}, {21, 22, 0}, 2},      {{osc, sub, level}, {23, 24, 0}, 2}, {{osc, noise, level}, {25, 26, 0}, 2},
    {{hi, cutoff}, {19, 20, 0}, 2},
};

// `chorus/rate` takes the two top bits of the last four name bytes, two value bits each, its
// lowest two in byte 27.
constexpr int chorusRateBytes[] = {27, 28, 29, 30};

// Converts the constexpr paths once, so a lookup does not build them again. The pointers lead into
// topBitFields, which lasts as long as the program.
const std::vector<std::pair<SynthPath, const TopBitField*>>& topBitPaths() {
  static const auto list = [] {
    std::vector<std::pair<SynthPath, const TopBitField*>> out;
    for (const auto& f : topBitFields) out.emplace_back(f.path.path(), &f);
    return out;
  }();
  return list;
}

const SynthPath& chorusRatePath() {
  static const SynthPath path{chorus, rate};
  return path;
}

// Returns null for chorus/rate as well, which has no byte of its own either but is packed two bits
// at a time; the callers test for it next.
const TopBitField* topBitField(const Parm& parm) {
  // Only the parameters without a byte of their own are spread.
  if (parm.b) return nullptr;
  for (const auto& [path, field] : topBitPaths()) {
    if (path == parm.path) return field;
  }
  return nullptr;
}

// Guards the packing against a body shorter than a tone: packTone skips a missing byte, while
// unpackTone gives up on the value.
bool holds(const Bytes& body, int index) { return index >= 0 && static_cast<std::size_t>(index) < body.size(); }

// Writes a value in one of three ways: one bit each into bit 7 of several bytes, two bits each
// into the top of the chorus rate bytes, or by the default packing into the parameter's own byte
// and bits. unpackTone mirrors the three cases, so a change to one needs the same change in the
// other.
void packTone(Bytes& body, const Parm& parm, int value) {
  if (const TopBitField* f = topBitField(parm)) {
    for (int k = 0; k < f->count; ++k) {
      const int b = f->bytes[static_cast<std::size_t>(k)];
      if (!holds(body, b)) continue;
      // The highest bit goes first. A saw wave of 5, binary 101, has a count of 3 and puts 1 in
      // byte 14, 0 in byte 15 and 1 in byte 16.
      const int bit = (value >> (f->count - 1 - k)) & 1;
      body[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>((body[static_cast<std::size_t>(b)] & 0x7F) | (bit << 7));
    }
    return;
  }
  if (!parm.b && parm.path == chorusRatePath()) {
    for (int k = 0; k < 4; ++k) {
      const int b = chorusRateBytes[k];
      if (!holds(body, b)) continue;
      // Here the lowest pair goes first. A rate of 100 is 01 10 01 00 in binary, so bytes 27 to 30
      // receive 00, 01, 10 and 01.
      const int bits = (value >> (2 * k)) & 0x03;
      // Keeping the low six bits preserves the name code in the same byte, so changing the chorus
      // rate does not alter the name.
      body[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>((body[static_cast<std::size_t>(b)] & 0x3F) | (bits << 6));
    }
    return;
  }
  SinglePatchTruss::defaultPack(body, parm, value);
}

// Yields no value when a byte it needs is missing, so that a partly read number is not taken for a
// real one.
std::optional<int> unpackTone(const Bytes& body, const Parm& parm) {
  if (const TopBitField* f = topBitField(parm)) {
    int value = 0;
    for (int k = 0; k < f->count; ++k) {
      const int b = f->bytes[static_cast<std::size_t>(k)];
      if (!holds(body, b)) return std::nullopt;
      value = (value << 1) | (body[static_cast<std::size_t>(b)] >> 7);
    }
    return value;
  }
  if (!parm.b && parm.path == chorusRatePath()) {
    int value = 0;
    // Runs from byte 30 down to 27 because the highest pair is in the last byte. Pairs 01, 10, 01
    // and 00 build up 1, 6, 25 and then 100.
    for (int k = 3; k >= 0; --k) {
      if (!holds(body, chorusRateBytes[k])) return std::nullopt;
      value = (value << 2) | (body[static_cast<std::size_t>(chorusRateBytes[k])] >> 6);
    }
    return value;
  }
  return SinglePatchTruss::defaultUnpack(body, parm);
}

// Four-bit values travel in the upper part of a seven-bit data byte: 15 is sent as 120 and 13 as
// 104. readTone shifts them back down.
bool sentTimesEight(const Parm& parm) { return parm.span.range().hi == 15; }

/// The tone from the bytes of the received messages: a 44- or 54-byte tone message (values
/// by number, then the name codes), or the tone as 64 nibbles.
Bytes readTone(const Bytes& data) {
  // The forms are told apart by size alone. 64 nibbles are already the packed body, low nibble
  // first, and need no sorting into parameters.
  if (data.size() == 64) return T::denibblizeLSB().call(data, nullptr);
  // Starting from zeros matters because the values are merged in bit by bit. It is also what an
  // empty or unknown input returns.
  Bytes body(toneBodyCount, 0);
  if (data.size() != 44 && data.size() != 54) {
    // No data at all is how a blank tone is asked for (and how the tone's message size is
    // measured, whenever the description is built): nothing to report.
    if (!data.empty()) print("Alpha Juno: Unknown data count for init");
    return body;
  }
  // The highest number is 35, which reads place 42, so this loop stays inside the shorter 44-byte
  // message too.
  for (const auto& [number, parm] : parmsByNumber()) {
    const int at = toneValuesAt + number;
    int value = data[static_cast<std::size_t>(at)];
    if (sentTimesEight(parm)) value >>= 3;
    packTone(body, parm, value);
  }
  // Without names in the message the low six bits of the name bytes stay 0. The top two bits were
  // already set by the loop above, so they have to survive the merge.
  if (data.size() == 54) {
    for (int k = 0; k < nameRange.count(); ++k) {
      auto& b = body[static_cast<std::size_t>(nameRange.lo + k)];
      // Six bits of code: the top two belong to other values.
      b = static_cast<std::uint8_t>((b & 0xC0) | (data[static_cast<std::size_t>(toneNameAt + k)] & 0x3F));
    }
  }
  return body;
}

/// The 36 values by number, then the ten name codes.
Bytes toneMessageData(const Bytes& body) {
  Bytes out;
  out.reserve(46);
  // The map runs in ascending number order, and that order alone puts each value at its place in
  // the message.
  for (const auto& [number, parm] : parmsByNumber()) {
    // A value that cannot be read is sent as 0 and not left out, which would move the later values
    // to wrong places.
    const int value = unpackTone(body, parm).value_or(0);
    out.push_back(static_cast<std::uint8_t>(sentTimesEight(parm) ? value << 3 : value));
  }
  for (int k = 0; k < nameRange.count(); ++k) {
    const int b = nameRange.lo + k;
    // The top two bits are dropped because their values have already been sent under their own
    // numbers; left in, they could also push the byte past 127, which is not allowed inside a
    // sysex message.
    out.push_back(holds(body, b) ? static_cast<std::uint8_t>(body[static_cast<std::size_t>(b)] & 0x3F) : std::uint8_t{0});
  }
  return out;
}

// The wrapper supplies F0 41 and F7, so the parts here start at the third byte. With the channel,
// three model bytes, 36 values and ten codes the message comes to 54 bytes, the longer size
// readTone accepts.
const ToMidiFn<Bytes>& toneMessage() {
  static const auto fn = (T::const_({0x35}) + T::chan(0) + T::const_(Bytes(std::begin(modelBytes), std::end(modelBytes))) +
                          T::b(&toneMessageData)) >>
                         sysexWrapper();
  return fn;
}

Fn::Param parameterMessage() {
  return Fn::Param::ppv([](const SynthPath&, const Parm* parm, int value) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
    // A change without a parameter or without a number has no message of its own, so nothing is
    // sent for it.
    if (!parm || !parm->p) return std::nullopt;
    // The value goes through sentValue, so it is held in range and shifted where needed: pitch
    // aftertouch, number 13, set to 10 ends the message with 13 and 80.
    const Bytes tail{0x23, 0x20, 0x01, static_cast<std::uint8_t>(*parm->p & 0x7F), static_cast<std::uint8_t>(sentValue(*parm, value))};
    return std::make_pair((T::const_({0x36}) + T::chan(0) + T::const_(tail)) >> sysexWrapper(), 0);
  });
}

// Falls back to channel 0 when the setting cannot be read or lies outside 0 to 15, so a bank can
// still be built and its channel byte stays valid.
std::uint8_t channelOf(const AnySynthEditor* editor) {
  try {
    const int v = EditorValueTransform::basicChannel(0).call(editor);
    return v >= 0 && v <= 15 ? static_cast<std::uint8_t>(v) : 0;
  } catch (...) {
    return 0;
  }
}

const ToMidiFn<BankBody>& bankMessages() {
  static const auto fn = ToMidiFn<BankBody>::fn([](const BankBody& tones, const AnySynthEditor* editor) {
    const std::uint8_t ch = channelOf(editor);
    // Slots beyond the end of a short bank are sent as the initial tone, so 16 full messages go
    // out even for an empty bank. Tones past the 64th are not sent.
    const Bytes& init = patchTruss()->core.initBodyData;
    MidiMessages out;
    for (int m = 0; m < bankMessageCount; ++m) {
      // The last header byte is the number of the first tone in the message: 0, 4, 8 and so on to
      // 60. bulkMessagesInTurn checks that same byte on the way in.
      Bytes data{0x37, ch, 0x23, 0x20, 0x01, 0x00, static_cast<std::uint8_t>(tonesPerBankMessage * m)};
      for (int k = 0; k < tonesPerBankMessage; ++k) {
        const auto slot = static_cast<std::size_t>(tonesPerBankMessage * m + k);
        // Exactly 32 bytes a tone, whatever the body holds, so every message keeps its length.
        const Bytes tone = T::bytesRange(0, toneBodyCount - 1).call(slot < tones.size() ? tones[slot] : init, nullptr);
        const Bytes nibbles = T::nibblizeLSB().call(tone, nullptr);
        data.insert(data.end(), nibbles.begin(), nibbles.end());
      }
      for (auto& message : sysexWrapper().call(data, editor)) out.push_back(std::move(message));
    }
    return out;
  });
  return fn;
}

// Takes the tones in the order the messages arrive and does not look at their first-tone byte. A
// bank in another order would land in the wrong slots, which is why the order is checked when a
// fetch completes.
const FromMidiFn<BankBody>& bankReader() {
  static const auto fn = FromMidiFn<BankBody>::fn([](const MidiMessages& messages) {
    BankBody out;
    for (const auto& message : messages) {
      const Bytes& bytes = message.bytes();
      for (int k = 0; k < tonesPerBankMessage; ++k) {
        // Nine header bytes come before the first tone. The fourth starts at 9 + 192 = 201 and
        // ends at 264, just before F7.
        const std::size_t at = 9 + 64 * static_cast<std::size_t>(k);
        // A message that is too short gives up the tones it holds completely and no part of the
        // next one.
        if (bytes.size() < at + 64) break;
        out.push_back(T::denibblizeLSB().call(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + 64)),
                                              nullptr));
      }
    }
    if (out.size() > static_cast<std::size_t>(toneCount)) out.resize(toneCount);
    // A bank with fewer tones is filled up with the initial tone, so the result has 64 slots even
    // when no message came.
    out.resize(toneCount, patchTruss()->core.initBodyData);
    return out;
  });
  return fn;
}

/// The tone message, with or without its name, or the tone in nibbles.
ValidBundle alphaJunoToneValid() {
  // Accepts the same three forms that readTone can read; a form added to one has to be added to
  // the other.
  return orNibbles(
      validBundleWithShape(ValidBundle::sizes({44, 54}), sysexFileShape({0xF0, 0x41, 0x35, SysexByte::anyData(), 0x23, 0x20, 0x01}, {1})),
      64);
}

/// 16 bulk messages of four tones: an MKS-50 patch bank has the same size, with 23 30 01.
ValidBundle alphaJunoToneBankValid() {
  // The size alone does not decide: the header has to match as well, in 16 messages of 266 bytes.
  return bulkMessagesInTurn(validBundleWithShape(ValidBundle::size(bankFileCount),
                                                 sysexFileShape({0xF0, 0x41, 0x37, SysexByte::anyData(), 0x23, 0x20, 0x01, 0x00},
                                                                {bankMessageCount}, {bankMessageBytes})),
                            tonesPerBankMessage);
}

}  // namespace

const ToMidiFn<Bytes>& sysexWrapper() {
  // Callers pass the message from its third byte on, beginning with the command, 35, 36 or 37
  // here.
  static const auto fn = ToMidiFn<Bytes>::bt(T::const_({0xF0, 0x41}) + T::ident() + T::const_({0xF7}));
  return fn;
}

// Tightens only the test for a complete fetch; the size and data checks of the bundle are left as
// they were. With 4 tones a message, the ninth bytes have to read 0, 4, 8 and so on. If the second
// message is lost, 8 arrives where 4 is expected and the fetch is not complete.
ValidBundle bulkMessagesInTurn(ValidBundle bundle, int perMessage) {
  // The earlier check is moved into the lambda before the new one takes its place, so the new
  // check can still call it.
  bundle.completeFetch = ValidDataFn::fn([fetch = std::move(bundle.completeFetch), perMessage](const Bytes& data) {
    if (!fetch.check(data)) return false;
    int first = 0;
    for (const ByteSpan m : sysexMessageViews(data)) {
      // The length is tested first, so that the ninth byte can be read and has at least one byte
      // after it.
      if (m.size() < 10 || m[8] != first) return false;
      first += perMessage;
    }
    return true;
  });
  return bundle;
}

// Widens the three checks of a bundle so that bare nibbles pass as well. The size check sees only
// a count, so for nibbles it compares just that; the other two also look at the bytes.
ValidBundle orNibbles(ValidBundle bundle, int nibbleCount) {
  const auto nibbles = [nibbleCount](const Bytes& data) {
    // Requiring values below 16 keeps a sysex message of the same length out, since its first byte
    // is F0.
    return data.size() == static_cast<std::size_t>(nibbleCount) &&
           std::all_of(data.begin(), data.end(), [](std::uint8_t b) { return b < 0x10; });
  };
  auto orNibbleData = [nibbles](ValidDataFn known) {
    return ValidDataFn::fn([known = std::move(known), nibbles](const Bytes& data) { return known.check(data) || nibbles(data); });
  };
  // The three checks are moved out of the bundle one by one, and a new bundle is returned in its
  // place.
  ValidSizeFn size = ValidSizeFn::fn(
      [known = std::move(bundle.validSize), nibbleCount](int n) { return known.check(n) || n == nibbleCount; });
  return {std::move(size), orNibbleData(std::move(bundle.validData)), orNibbleData(std::move(bundle.completeFetch))};
}

// Starts from the constexpr table and replaces the spans of the three wave parameters at run time,
// when the resource folder can be asked for. Option n shows the picture ending in n, so saw value
// 2 shows "alpha-juno-saw-2.pdf".
const Parms& parms() {
  static const Parms list = [] {
    Parms out = parmsFromRecords(toneRecords);
    auto pictures = [](const std::string& prefix, int count) {
      OptionMap options;
      for (int n = 0; n < count; ++n) options[n] = prefix + std::to_string(n) + ".pdf";
      return ParmSpan::options(std::move(options), rsrcFolder());
    };
    for (auto& p : out) {
      if (p.path == SynthPath{osc, wave, pulse}) p.span = pictures("alpha-juno-pulse-", 4);
      if (p.path == SynthPath{osc, wave, saw}) p.span = pictures("alpha-juno-saw-", 6);
      if (p.path == SynthPath{osc, wave, sub}) p.span = pictures("alpha-juno-sub-", 6);
    }
    return out;
  }();
  return list;
}

// The dereference relies on each record having a number. Numbers also have to be unique, because
// emplace keeps the first of two equal keys and would drop the second parameter from the tone
// message.
const std::map<int, Parm>& parmsByNumber() {
  static const auto map = [] {
    std::map<int, Parm> out;
    for (const auto& p : parms()) out.emplace(*p.p, p);
    return out;
  }();
  return map;
}

// The upper end of the range is exclusive. A range that does not fit the body leaves it unchanged,
// so a name is written whole or not at all.
void packName(Bytes& body, const std::string& name, NamePackIso::Range range) {
  if (range.lo < 0 || range.hi < range.lo || static_cast<std::size_t>(range.hi) > body.size()) return;
  const std::string text = NamePackIso::filteredName(name, range.count());
  for (int k = 0; k < range.count(); ++k) {
    const auto found = nameCharacters.find(text[static_cast<std::size_t>(k)]);
    // The code is the position of the character in nameCharacters; a character that is not listed
    // there is stored as 62.
    const int code = found == std::string_view::npos ? 62 : static_cast<int>(found);
    auto& b = body[static_cast<std::size_t>(range.lo + k)];
    // The top two bits hold parts of the oscillator levels, the range and the chorus rate, so
    // renaming a tone must keep them.
    b = static_cast<std::uint8_t>((b & 0xC0) | code);
  }
}

std::string unpackName(const Bytes& body, NamePackIso::Range range) {
  if (range.lo < 0 || range.hi < range.lo || static_cast<std::size_t>(range.hi) > body.size()) return {};
  std::string text;
  // The mask can give any code from 0 to 63, so nameCharacters needs an entry for each of the 64.
  for (int k = range.lo; k < range.hi; ++k) text += nameCharacters[body[static_cast<std::size_t>(k)] & 0x3F];
  return NamePackIso::trailingTrimmed(text);
}

// Holding the value in the parameter's range comes before the shift. For a maximum of 15, a value
// of 20 becomes 15 and is sent as 120.
int sentValue(const Parm& parm, int value) {
  const IntRange range = parm.span.range();
  // A 4-bit value past 15 would travel as 128 or more: a status byte inside the message.
  const int held = std::clamp(value, range.lo, range.hi);
  return sentTimesEight(parm) ? held << 3 : held;
}

// The custom pack and unpack functions are needed because the default ones know nothing of values
// spread over several bytes. The name functions are bound to nameRange here, while packName and
// unpackName themselves work on whatever range they are given.
const ToneTrussRef& patchTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Tone", parms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(T::b(&readTone)),
          .toMidi = toneMessage(),
          .name = NamePackIso{[](Bytes& body, const std::string& name) { packName(body, name, nameRange); },
                              [](const Bytes& body) { return unpackName(body, nameRange); }, nameRange},
          .initURL = Rsrc::syx("alphajuno-voice"),
          .pack = PackFn{&packTone},
          .unpack = UnpackFn{&unpackTone},
          .valid = alphaJunoToneValid(),
      });
  return truss;
}

// Builds on the shared tone truss, whose initial body also fills empty slots in the bank reader
// and the bank messages.
const ToneBankRef& bankTruss() {
  static const auto truss = std::make_shared<const SingleBankTruss>(patchTruss(), toneCount,
                                                                    SomeBankTrussOptions<SinglePatchTruss>{
                                                                        .toMidi = bankMessages(),
                                                                        .fromMidi = bankReader(),
                                                                        .initURL = Rsrc::syx("alphajuno-voice-bank"),
                                                                        .fileDataCount = bankFileCount,
                                                                        .valid = alphaJunoToneBankValid(),
                                                                    });
  return truss;
}

// A single edit goes out as a short parameter message. A name has no parameter number, so renaming
// sends the whole tone message, just as loading a tone does.
const MidiTransform& patchTransform() {
  static const auto transform =
      MidiTransform::single(20, Fn::patch(8, parameterMessage(), Fn::Whole::patch(toneMessage(), 0), Fn::Name::patch(toneMessage(), 0)));
  return transform;
}

// The bank is sent whole, in the 16 messages of bankMessages; no transform for a single slot is
// given.
const MidiTransform& bankTransform() {
  static const auto transform = MidiTransform::single(30, Fn::wholeBank(Fn::WholeBank::bank(bankMessages(), 0)));
  return transform;
}

}  // namespace Velkor::AlphaJunoTone

namespace Velkor {

// The JD-990 names its 64 slots the same way.
std::string alphaJunoSlotName(int location) { return JD990::jd990SlotName(location); }

}  // namespace Velkor
