// The JX-8P tone: its parameter table, the value tables of the instrument's coarse steps, the
// reading rounded to those steps, and the tone, patch, parameter, name and store messages.

#include "Velkor/JX8P/JX8PTone.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Velkor/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"

namespace Velkor::JX8PTone {

using namespace zv;
using namespace zv::sp;

namespace {

using JX8PFn = MidiTransformFn<SinglePatchTruss>;

// ---- Value tables ----

/// A table that counts lo...hi once each, the values in `doubled` twice.
constexpr ValueTable jx8pTableWithDoubles(int lo, int hi, std::span<const int> doubled) {
  // Works only when the range and the doubles together fill the table exactly. For 0 to 99 that is
  // 100 values and 28 doubles, 128 entries in all.
  ValueTable out{};
  std::size_t at = 0;
  for (int v = lo; v <= hi; ++v) {
    // A value listed in doubled takes two neighbouring entries, so two stored values show the same
    // number.
    const int times = std::find(doubled.begin(), doubled.end(), v) == doubled.end() ? 1 : 2;
    for (int k = 0; k < times; ++k) {
      if (at == out.size()) throw "a value table holds 128 entries";  // a compile error in constexpr
      out[at++] = static_cast<std::int8_t>(v);
    }
  }
  // Without this check a table that came out short would end in zeros, since the array starts
  // zeroed.
  if (at != out.size()) throw "a value table holds 128 entries";
  return out;
}

// One displayed value and the number of neighbouring stored values that show it.
struct JX8PRun {
  int value;
  int count;
};

// Lays the runs end to end: {-12, 8} fills entries 0 to 7, {-11, 4} fills entries 8 to 11, and so
// on. The counts must add up to 128, or the build fails.
constexpr ValueTable jx8pTableOfRuns(std::span<const JX8PRun> runs) {
  ValueTable out{};
  std::size_t at = 0;
  for (const auto& r : runs) {
    for (int k = 0; k < r.count; ++k) {
      if (at == out.size()) throw "a value table holds 128 entries";
      out[at++] = static_cast<std::int8_t>(r.value);
    }
  }
  if (at != out.size()) throw "a value table holds 128 entries";
  return out;
}

// 28 values, all within 0 to 99; adding or dropping one breaks the count of 128.
constexpr int jx8pPercentDoubles[] = {3,  6,  10, 14, 17, 20, 24, 28, 31, 35, 39, 43, 46, 49,
                                      53, 56, 60, 63, 67, 71, 74, 77, 80, 84, 88, 91, 92, 96};
// 27 values for the 101 steps from -50 to 50, again 128 together. They are symmetric about 0,
// which is itself doubled.
constexpr int jx8pFineDoubles[] = {-46, -43, -39, -35, -31, -28, -24, -20, -17, -14, -10, -6, -3, 0,
                                   3,   6,   10,  14,  17,  20,  24,  28,  31,  35,  39,  43, 46};
// clang-format off
constexpr JX8PRun jx8pSemitoneRuns[] = {
    {-12, 8}, {-11, 4}, {-10, 4}, {-9, 4}, {-8, 4}, {-7, 8}, {-6, 4}, {-5, 4}, {-4, 4}, {-3, 4}, {-2, 4}, {-1, 4},
    {0, 16},
    {1, 4},   {2, 4},   {3, 4},   {4, 4},  {5, 4},  {6, 4},  {7, 8},  {8, 4},  {9, 4},  {10, 4}, {11, 4}, {12, 8},
};
// clang-format on

constexpr ValueTable jx8pPercentValues = jx8pTableWithDoubles(0, 99, jx8pPercentDoubles);
// The negative runs take 56 entries, zero takes 16 and the positive runs take 56, so zero lies in
// the middle of the knob at entries 56 to 71.
constexpr ValueTable jx8pSemitoneValues = jx8pTableOfRuns(jx8pSemitoneRuns);
constexpr ValueTable jx8pFineValues = jx8pTableWithDoubles(-50, 50, jx8pFineDoubles);

// True when the table never falls and never skips a number. The reading of typed text depends on
// this: every whole number between the table's ends is then found in it.
constexpr bool jx8pStepsByNoMoreThanOne(const ValueTable& t) {
  for (std::size_t k = 1; k < t.size(); ++k) {
    if (t[k] < t[k - 1] || t[k] > t[k - 1] + 1) return false;
  }
  return true;
}
// Spot checks at known places. The values 0, 1, 2, 3, 3 put the second 3 at entry 4; the 50 values
// below 50 with their 14 doubles put 50 at entry 64.
static_assert(jx8pStepsByNoMoreThanOne(jx8pPercentValues) && jx8pPercentValues[4] == 3 && jx8pPercentValues[64] == 50 &&
              jx8pPercentValues[127] == 99);
// Entry 55 is the last -1, and 56 and 71 are the two ends of the run of zeros.
static_assert(jx8pStepsByNoMoreThanOne(jx8pSemitoneValues) && jx8pSemitoneValues[56] == 0 && jx8pSemitoneValues[71] == 0 &&
              jx8pSemitoneValues[55] == -1);
// The 50 negative values and their 13 doubles fill entries 0 to 62, so the first zero is at 63.
static_assert(jx8pStepsByNoMoreThanOne(jx8pFineValues) && jx8pFineValues[0] == -50 && jx8pFineValues[63] == 0 && jx8pFineValues[127] == 50);

/// The whole text as a decimal integer with an optional sign, held to ±1000 (past any table's
/// ends); none for anything else.
std::optional<int> jx8pTypedNumber(const std::string& text) {
  std::size_t at = 0;
  bool negative = false;
  // Steps past the sign and notes whether it was a minus.
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  // Covers both the empty text and a sign with nothing after it.
  if (at == text.size()) return std::nullopt;
  int value = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c < '0' || c > '9') return std::nullopt;
    // Holding the value at 1000 inside the loop keeps it from overflowing however many digits are
    // typed: the largest intermediate result is 10009.
    value = std::min(value * 10 + (c - '0'), 1000);
  }
  return negative ? -value : value;
}

// The conversions hold function objects and so can't be constexpr. The constexpr span records
// below therefore take the address of this function and of its two neighbours, and the object is
// made on first use.
const Iso<float, std::string>& jx8pPercentIso() {
  static const auto iso = tableIso(jx8pPercentValues);
  return iso;
}
const Iso<float, std::string>& jx8pSemitoneIso() {
  static const auto iso = tableIso(jx8pSemitoneValues);
  return iso;
}
const Iso<float, std::string>& jx8pFineIso() {
  static const auto iso = tableIso(jx8pFineValues);
  return iso;
}

// ---- Parameters ----

/// How a value read from the body is jx8pStepped.
enum class JX8PRead : std::uint8_t { asIs, r32, r32max64, r64 };

// One row of the parameter table, kept as plain records so the whole table can be constexpr;
// parms() turns the rows into real parameters.
struct JX8PParmRow {
  PathRecord path;
  // Offset of the byte in the body. Offsets below patchByteStart travel in the tone dump; those
  // from patchByteStart on travel in the patch message, numbered from 0 again.
  int b;
  SpanRecord span;
  // Rows that leave this out are read without rounding.
  JX8PRead read = JX8PRead::asIs;
};

// The order of the texts in this and the other four-entry lists is fixed by the stored values: the
// first is 0, then 32, 64 and 96.
constexpr std::string_view jx8pRangeTexts[] = {"16'", "8'", "4'", "2'"};
constexpr std::string_view jx8pWaveTexts[] = {"Noise", "Square", "Pulse", "Saw"};
constexpr std::string_view jx8pCrossModTexts[] = {"Off", "Sync 1", "Sync 2", "X Mod"};
constexpr std::string_view jx8pDynaTexts[] = {"Off", "1", "2", "3"};
// Shared by the envelope modes of the pitch, the filter and the second oscillator's level.
constexpr std::string_view jx8pEnvModeTexts[] = {"Env 2 Invert", "Env 2 Normal", "Env 1 Invert", "Env 1 Normal"};
constexpr std::string_view jx8pHpfTexts[] = {"0", "1", "2", "3"};
constexpr std::string_view jx8pBendTexts[] = {"2", "3", "4", "7"};
// There is no option at 96, so the row using this list holds its reading to 64: a stored 100 shows
// as "2".
constexpr OptionRecord jx8pChorusOptions[] = {{0, "Off"}, {32, "1"}, {64, "2"}};
constexpr OptionRecord jx8pLfoWaveOptions[] = {{0, "Random"}, {32, "Square"}, {64, "Sine"}};
// Two options 64 apart, read in steps of 64, so a stored 63 is still "Gate".
constexpr OptionRecord jx8pAmpEnvModeOptions[] = {{0, "Gate"}, {64, "Env 2 Normal"}};
constexpr OptionRecord jx8pPortaOptions[] = {{0, "Off"}, {64, "On"}};
// The value 3 has no text. This list and the next are read without rounding, so a stored value has
// to match an entry exactly.
constexpr OptionRecord jx8pAssignOptions[] = {{0, "Poly 1"}, {1, "Unison 1"}, {2, "Solo 1"}, {4, "Poly 2"}, {5, "Unison 2"}, {6, "Solo 2"}};
constexpr OptionRecord jx8pAftertouchOptions[] = {{0, "Off"}, {1, "Vibrato"}, {2, "Brilliance"}, {4, "Volume"}};

/// Four texts at the stored values 0, 32, 64 and 96.
constexpr std::array<OptionRecord, 4> jx8pQuarters(std::span<const std::string_view> texts) {
  // Needs at least four texts; with fewer, the constexpr lists built from it would not compile.
  return {OptionRecord{0, texts[0]}, OptionRecord{32, texts[1]}, OptionRecord{64, texts[2]}, OptionRecord{96, texts[3]}};
}
constexpr auto jx8pRangeOptions = jx8pQuarters(jx8pRangeTexts);
constexpr auto jx8pWaveOptions = jx8pQuarters(jx8pWaveTexts);
constexpr auto jx8pCrossModOptions = jx8pQuarters(jx8pCrossModTexts);
constexpr auto jx8pDynaOptions = jx8pQuarters(jx8pDynaTexts);
constexpr auto jx8pEnvModeOptions = jx8pQuarters(jx8pEnvModeTexts);
constexpr auto jx8pHpfOptions = jx8pQuarters(jx8pHpfTexts);
constexpr auto jx8pBendOptions = jx8pQuarters(jx8pBendTexts);

// The knob runs over the stored 0 to 127, and the conversion shows each position as a percentage
// from the table.
constexpr SpanRecord jx8pPercent = isoSRecord(&jx8pPercentIso, 127);
constexpr SpanRecord jx8pSemitones = isoSRecord(&jx8pSemitoneIso, 127);
constexpr SpanRecord jx8pCents = isoSRecord(&jx8pFineIso, 127);
constexpr SpanRecord jx8pPlain{};
constexpr auto jx8pR32 = JX8PRead::r32;

// clang-format off
constexpr JX8PParmRow jx8pToneRows[] = {
    {{osc, i(0), range}, 11, optsRecord(jx8pRangeOptions), jx8pR32},
    {{osc, i(0), wave}, 12, optsRecord(jx8pWaveOptions), jx8pR32},
    {{osc, i(0), tune}, 13, jx8pSemitones},
    {{osc, i(0), lfo, depth}, 14, jx8pPercent},
    {{osc, i(0), env, depth}, 15, jx8pPercent},
    {{osc, i(1), range}, 16, optsRecord(jx8pRangeOptions), jx8pR32},
    {{osc, i(1), wave}, 17, optsRecord(jx8pWaveOptions), jx8pR32},
    {{osc, mod}, 18, optsRecord(jx8pCrossModOptions), jx8pR32},
    {{osc, i(1), tune}, 19, jx8pSemitones},
    {{osc, i(1), fine}, 20, jx8pCents},
    {{osc, i(1), lfo, depth}, 21, jx8pPercent},
    {{osc, i(1), env, depth}, 22, jx8pPercent},
    {{pitch, velo}, 26, optsRecord(jx8pDynaOptions), jx8pR32},
    {{pitch, env, mode}, 27, optsRecord(jx8pEnvModeOptions), jx8pR32},
    {{osc, i(0), level}, 28, jx8pPercent},
    {{osc, i(1), level}, 29, jx8pPercent},
    {{osc, i(1), amp, env, depth}, 30, jx8pPercent},
    {{osc, i(1), amp, velo}, 31, optsRecord(jx8pDynaOptions), jx8pR32},
    {{osc, i(1), amp, env, mode}, 32, optsRecord(jx8pEnvModeOptions), jx8pR32},
    {{hi, cutoff}, 33, optsRecord(jx8pHpfOptions), jx8pR32},
    {{cutoff}, 34, jx8pPercent},
    {{reson}, 35, jx8pPercent},
    {{filter, lfo, depth}, 36, jx8pPercent},
    {{filter, env, depth}, 37, jx8pPercent},
    {{filter, keyTrk}, 38, jx8pPercent},
    {{filter, velo}, 39, optsRecord(jx8pDynaOptions), jx8pR32},
    {{filter, env, mode}, 40, optsRecord(jx8pEnvModeOptions), jx8pR32},
    {{amp, level}, 41, jx8pPercent},
    {{amp, velo}, 42, optsRecord(jx8pDynaOptions), jx8pR32},
    {{chorus}, 43, optsRecord(jx8pChorusOptions), JX8PRead::r32max64},
    {{lfo, wave}, 44, optsRecord(jx8pLfoWaveOptions), JX8PRead::r32max64},
    {{lfo, delay}, 45, jx8pPercent},
    {{lfo, rate}, 46, jx8pPercent},
    {{env, i(0), attack}, 47, jx8pPercent},
    {{env, i(0), decay}, 48, jx8pPercent},
    {{env, i(0), sustain}, 49, jx8pPercent},
    {{env, i(0), release}, 50, jx8pPercent},
    {{env, i(0), keyTrk}, 51, optsRecord(jx8pDynaOptions), jx8pR32},
    {{env, i(1), attack}, 52, jx8pPercent},
    {{env, i(1), decay}, 53, jx8pPercent},
    {{env, i(1), sustain}, 54, jx8pPercent},
    {{env, i(1), release}, 55, jx8pPercent},
    {{env, i(1), keyTrk}, 56, optsRecord(jx8pDynaOptions), jx8pR32},
    {{amp, env, mode}, 58, optsRecord(jx8pAmpEnvModeOptions), JX8PRead::r64},
    {{patch, bend}, 59, optsRecord(jx8pBendOptions), jx8pR32},
    {{patch, porta, sp::time}, 60, jx8pPlain},
    {{patch, porta}, 61, optsRecord(jx8pPortaOptions), JX8PRead::r64},
    {{patch, assign, mode}, 62, optsRecord(jx8pAssignOptions)},
    {{patch, aftertouch}, 63, optsRecord(jx8pAftertouchOptions)},
    {{patch, bend, lfo}, 64, jx8pPlain},
    {{patch, unison, detune}, 65, jx8pPlain},
};
// clang-format on
static_assert(std::size(jx8pToneRows) == 51);

// A parameter carries no rounding rule, and the unpack function is given just the body and the
// parameter. This map leads from the parameter's path back to the rule in its table row.
const SynthPathMap<JX8PRead>& jx8pReadByPath() {
  static const auto map = [] {
    SynthPathMap<JX8PRead> out;
    for (const auto& row : jx8pToneRows) out.emplace(row.path.path(), row.read);
    return out;
  }();
  return map;
}

// Integer division drops the remainder, so values go down to the step below: 70 becomes 64 in
// steps of 32 or of 64. 100 becomes 96 with r32 but 64 with r32max64.
int jx8pStepped(int value, JX8PRead read) {
  switch (read) {
    case JX8PRead::asIs: return value;
    case JX8PRead::r32: return value / 32 * 32;
    case JX8PRead::r32max64: return std::min(value / 32 * 32, 64);
    case JX8PRead::r64: return value / 64 * 64;
  }
  return value;
}

// ---- Messages ----

constexpr std::uint8_t jx8pModelByte = 0x21;

/// The module's basic channel as the instrument reads it; 0 without an editor, and for a
/// channel a status nibble could not carry.
std::uint8_t jx8pChannel(const AnySynthEditor* editor) {
  // The range check comes before the cast: without it, a channel outside 0 to 15 would be cut to
  // some other byte in the message.
  const int ch = editor ? editor->basicChannel() : 0;
  return ch >= 0 && ch <= 15 ? static_cast<std::uint8_t>(ch) : 0;
}

/// A body byte as a data byte.
std::uint8_t jx8pData(const Bytes& body, int at) {
  const auto k = static_cast<std::size_t>(at);
  // A body that is too short gives 0 for the missing bytes, and a byte above 0x7F is sent as 0x7F,
  // since a byte with its top bit set would break off the system exclusive message.
  return k < body.size() ? static_cast<std::uint8_t>(std::min<int>(body[k], 0x7F)) : std::uint8_t{0};
}

// Seven header bytes, the body up to patchByteStart, and the end byte. Bytes without a parameter
// in the table are sent as well. readTone takes the body from byte 7, so the header's length must
// stay the same in both.
Bytes jx8pToneDump(const Bytes& body, std::uint8_t ch) {
  Bytes out{0xF0, 0x41, 0x35, ch, jx8pModelByte, 0x20, 0x01};
  for (int k = 0; k < patchByteStart; ++k) out.push_back(jx8pData(body, k));
  out.push_back(0xF7);
  return out;
}

// Sends the rest of the body as pairs of number and value, with numbers starting at 0 for the byte
// at patchByteStart. After seven header bytes the value of pair k lies at byte 8 + 2k, where
// readTone looks for it.
Bytes jx8pPatchMessage(const Bytes& body, std::uint8_t ch) {
  Bytes out{0xF0, 0x41, 0x36, ch, jx8pModelByte, 0x30, 0x01};
  for (int k = 0; k < bodyCount - patchByteStart; ++k) {
    out.push_back(static_cast<std::uint8_t>(k));
    out.push_back(jx8pData(body, patchByteStart + k));
  }
  out.push_back(0xF7);
  return out;
}

// The slot is byte 8 of the 11, the place from which the bank reader and the bank's validity check
// take it.
Bytes jx8pStoreMessage(int slot, std::uint8_t ch) {
  return {0xF0, 0x41, 0x34, ch, jx8pModelByte, 0x20, 0x01, 0x00, static_cast<std::uint8_t>(slot & 0x7F), 0x02, 0xF7};
}

// One dump can't hold the whole body, so a tone goes out as two messages: the dump first, then the
// patch message with the performance settings.
const ToMidiFn<Bytes>& jx8pToneWriter() {
  static const auto fn = ToMidiFn<Bytes>::fn([](const Bytes& body, const AnySynthEditor* editor) {
    const std::uint8_t ch = jx8pChannel(editor);
    return MidiMessages{MidiMessage::sysex(jx8pToneDump(body, ch)), MidiMessage::sysex(jx8pPatchMessage(body, ch))};
  });
  return fn;
}

// Sends body bytes 0 to 9, the ten characters of the name, as pairs of number and value, so a
// rename does not resend the whole tone.
const ToMidiFn<Bytes>& jx8pNameMessage() {
  static const auto fn = ToMidiFn<Bytes>::fn([](const Bytes& body, const AnySynthEditor* editor) {
    Bytes out{0xF0, 0x41, 0x36, jx8pChannel(editor), jx8pModelByte, 0x20, 0x01};
    for (int k = 0; k < 10; ++k) {
      out.push_back(static_cast<std::uint8_t>(k));
      out.push_back(jx8pData(body, k));
    }
    out.push_back(0xF7);
    return MidiMessages{MidiMessage::sysex(std::move(out))};
  });
  return fn;
}

/// The dump of a slot's tone and the message that stores it there.
ToMidiFn<Bytes> jx8pSlotMessages(int slot) {
  // The slot is captured by value because the function runs after this call has returned. The
  // patch message is not among the two sent, so the performance settings stay out of a stored
  // slot.
  return ToMidiFn<Bytes>::fn([slot](const Bytes& body, const AnySynthEditor* editor) {
    const std::uint8_t ch = jx8pChannel(editor);
    return MidiMessages{MidiMessage::sysex(jx8pToneDump(body, ch)), MidiMessage::sysex(jx8pStoreMessage(slot, ch))};
  });
}

// Builds the message for one changed value. The channel is looked up when the message is made,
// since the editor is not available before then.
JX8PFn::Param jx8pParameterMessage() {
  return JX8PFn::Param::ppv([](const SynthPath&, const Parm* parm, int value) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
    // A path without a parameter, or a parameter without an offset, has no address in the
    // instrument and gives no message.
    if (!parm || !parm->b) return std::nullopt;
    const int b = *parm->b;
    // The offset alone decides between the tone's group, 0x20, and the patch group, 0x30, where
    // numbering restarts at 0.
    const bool isPatch = b >= patchByteStart;
    const IntRange span = parm->span.range();
    // Past 127 a value would travel as a status byte inside the message.
    const int sent = std::clamp(std::clamp(value, span.lo, span.hi), 0, 127);
    // Everything after the channel byte. The filter cutoff at offset 34 set to 100 gives 0x21,
    // 0x20, 0x01, 0x22, 0x64, 0xF7; with the four bytes put in front, the message is 10 bytes
    // long.
    const Bytes tail{jx8pModelByte,
                     static_cast<std::uint8_t>(isPatch ? 0x30 : 0x20),
                     0x01,
                     static_cast<std::uint8_t>((isPatch ? b - patchByteStart : b) & 0x7F),
                     static_cast<std::uint8_t>(sent),
                     0xF7};
    return std::make_pair(ToMidiFn<Bytes>::fn([tail](const Bytes&, const AnySynthEditor* editor) {
                            Bytes out{0xF0, 0x41, 0x36, jx8pChannel(editor)};
                            out.insert(out.end(), tail.begin(), tail.end());
                            return MidiMessages{MidiMessage::sysex(std::move(out))};
                          }),
                          0);
  });
}

// Writes the bank as pairs, a dump and then its store message, which is the order the instrument
// needs and the pairing the reader relies on.
const ToMidiFn<BankBody>& jx8pBankWriter() {
  static const auto fn = ToMidiFn<BankBody>::fn([](const BankBody& tones, const AnySynthEditor* editor) {
    const std::uint8_t ch = jx8pChannel(editor);
    MidiMessages out;
    for (int s = 0; s < toneCount; ++s) {
      const auto k = static_cast<std::size_t>(s);
      // A bank shorter than toneCount is filled up with the initial tone, so every slot is written
      // and the file has its full size.
      out.push_back(MidiMessage::sysex(jx8pToneDump(k < tones.size() ? tones[k] : patchTruss()->core.initBodyData, ch)));
      out.push_back(MidiMessage::sysex(jx8pStoreMessage(s, ch)));
    }
    return out;
  });
  return fn;
}

// Takes the messages two at a time. The dump is told from its partner by size, so either may come
// first within a pair.
const FromMidiFn<BankBody>& jx8pBankReader() {
  static const auto fn = FromMidiFn<BankBody>::fn([](const MidiMessages& messages) {
    // All slots start as the initial tone, which remains in those no pair names.
    BankBody out(toneCount, patchTruss()->core.initBodyData);
    // Testing k + 1 leaves out a last message without a partner and also works for an empty list,
    // where size() - 1 would wrap around.
    for (std::size_t k = 0; k + 1 < messages.size(); k += 2) {
      const Bytes first = messages[k].bytes();
      const Bytes second = messages[k + 1].bytes();
      const bool firstIsTone = first.size() == dumpCount;
      // A pair without a dump holds no tone: nothing of it may overwrite a slot.
      if (!firstIsTone && second.size() != dumpCount) continue;
      const Bytes& dump = firstIsTone ? first : second;
      const Bytes& store = firstIsTone ? second : first;
      // The slot is read from byte 8; a partner of fewer than nine bytes has none, and its tone
      // goes to slot 0.
      const int slot = store.size() >= 9 ? store[8] : 0;
      // readTone gets the dump alone here, so the performance settings of a bank tone are 0.
      if (slot < toneCount) out[static_cast<std::size_t>(slot)] = readTone({MidiMessage::sysex(dump)});
    }
    return out;
  });
  return fn;
}

// Converts a to z on the way into the body and leaves names read from it as they are: "Brass 1" is
// stored as "BRASS 1". The name takes the ten bytes from offset 0.
NamePackIso jx8pToneName() {
  const Iso<std::string, std::string> upperCased{[](const std::string& name) {
                                                   std::string out = name;
                                                   for (auto& c : out) {
                                                     // Compares plain character ranges, so the result
                                                     // does not depend on the locale and other characters
                                                     // pass unchanged.
                                                     if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
                                                   }
                                                   return out;
                                                 },
                                                 [](const std::string& name) { return name; }};
  return upperCased >> NamePackIso::basic({0, 10});
}

}  // namespace

// Stored value to table text and back. Text returns to the first entry with its number: percent
// entry 4 shows "3", and "3" gives entry 3. The displayed number survives the round trip, while
// the stored value may drop to the start of its run.
Iso<float, std::string> tableIso(const ValueTable& table) {
  // The functions keep a pointer to the table, not a copy, so the table must outlive the result.
  // The tables above are static; a temporary would not do.
  const ValueTable* t = &table;
  return {[t](const float& x) {
            const auto n = isodetail::truncated(x);
            // A number that can't be truncated counts as 0, and the clamp keeps the index inside
            // the 128 entries.
            const auto k = static_cast<std::size_t>(std::clamp<std::int64_t>(n.value_or(0), 0, 127));
            return std::to_string((*t)[k]);
          },
          [t](const std::string& text) {
            const auto [lo, hi] = std::minmax_element(t->begin(), t->end());
            // Text that isn't a number counts as 0. The result is then held to the table's ends,
            // so "250" in the percent table means 99.
            const int wanted = std::clamp(jx8pTypedNumber(text).value_or(0), static_cast<int>(*lo), static_cast<int>(*hi));
            const auto found = std::find(t->begin(), t->end(), wanted);
            return found == t->end() ? 0.0f : static_cast<float>(found - t->begin());
          }};
}

// Turns the table rows into parameters once, in the table's order. The reading rule is not carried
// over; unpackTone looks it up by path.
const Parms& parms() {
  static const Parms list = [] {
    Parms out;
    out.reserve(std::size(jx8pToneRows));
    for (const auto& row : jx8pToneRows)
      out.push_back(Parm::make(std::nullopt, row.path.path(), row.b, std::nullopt, std::nullopt, {}, std::nullopt, row.span.span()));
    return out;
  }();
  return list;
}

// Rounds the value as it is read and leaves the body alone, so a byte between two steps is sent
// back out unchanged until it is edited.
std::optional<int> unpackTone(const Bytes& body, const Parm& parm) {
  const auto value = SinglePatchTruss::defaultUnpack(body, parm);
  // No value from the default reading means none here either; there is nothing to round.
  if (!value) return value;
  const auto found = jx8pReadByPath().find(parm.path);
  return jx8pStepped(*value, found == jx8pReadByPath().end() ? JX8PRead::asIs : found->second);
}

// Recognizes messages by length alone and skips those of any other length. When two have the same
// length, the later one wins.
Bytes readTone(const MidiMessages& messages) {
  // Starting from zeros gives a defined value to whatever part has no message, such as the
  // performance settings when a dump comes alone.
  Bytes body(bodyCount, 0);
  for (const auto& message : messages) {
    const Bytes bytes = message.bytes();
    if (bytes.size() == static_cast<std::size_t>(dumpCount)) {
      // Skips the seven header bytes; the length test above ensures that the whole copy lies
      // within the message.
      std::copy(bytes.begin() + 7, bytes.begin() + 7 + patchByteStart, body.begin());
    } else if (bytes.size() == static_cast<std::size_t>(patchMessageCount)) {
      for (int k = 0; k < bodyCount - patchByteStart; ++k) {
        // Takes the values by position and ignores the number in front of each, so the pairs are
        // expected in ascending order from 0.
        body[static_cast<std::size_t>(patchByteStart + k)] = bytes[static_cast<std::size_t>(8 + 2 * k)];
      }
    }
  }
  return body;
}

namespace {

// The messages a tone or bank file is made of: the tone dump, the patch message, and the short
// messages (a parameter or the store message, 10 or 11 bytes) the instrument puts after a dump.
SysexMessageShape jx8pDumpShape() { return {.header = {0xF0, 0x41, 0x35, SysexByte::anyData(), 0x21, 0x20, 0x01}, .sizes = {dumpCount}}; }
// The channel byte may be anything, so a file saved on another channel still matches.
SysexMessageShape jx8pPatchShape() {
  return {.header = {0xF0, 0x41, 0x36, SysexByte::anyData(), 0x21, 0x30, 0x01}, .sizes = {patchMessageCount}};
}
// The third byte is left open because it differs between the two kinds: the 10-byte parameter
// message has 0x36 there, the 11-byte store message 0x34.
SysexMessageShape jx8pShortShape() { return {.header = {0xF0, 0x41, SysexByte::anyData(), SysexByte::anyData(), 0x21}, .sizes = {10, 11}}; }

// Accepts a dump or a patch message alone, a dump with a short message of 10 or 11 bytes after it,
// and a dump with its patch message, which is what the tone writer produces.
ValidBundle jx8pToneValid() {
  return validBundleWithShape(ValidBundle::sizes({dumpCount, 77, 78, dumpCount + patchMessageCount}),
                              {.kinds = {jx8pDumpShape(), jx8pPatchShape(), jx8pShortShape()}, .messageCounts = {1, 2}});
}

/// 32 dumps, each with its store message (or another short one), which names the slot in its
/// byte 8. A file is read pair by pair, a slot named twice taking the later tone and one past
/// the bank dropping its pair; a fetch is whole only with each slot named once.
ValidBundle jx8pBankValid() {
  return validBundleWithSlots(validBundleWithShape(ValidBundle::sizes({bankFileCount, bankWrittenCount}),
                                                   {.kinds = {jx8pDumpShape(), jx8pShortShape()}, .messageCounts = {2 * toneCount}}),
                              toneCount, [](ByteSpan m, std::size_t) -> std::optional<int> {
                                // Dumps name no slot and must be left out: their byte 8 is part of
                                // the tone and would be mistaken for a slot number.
                                if (m.size() == static_cast<std::size_t>(dumpCount) || m.size() < 10) return std::nullopt;
                                return m[8];
                              });
}

}  // namespace

// The bank writer and reader call this function for the initial tone, but from lambdas that run
// later. Calling it while the object is still being made would re-enter its own initialization,
// which is undefined.
const ToneTrussRef& patchTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>("Tone", parms(),
                                                                     SinglePatchTrussOptions{
                                                                         .fromMidi = FromMidiFn<Bytes>::fn(&readTone),
                                                                         .toMidi = jx8pToneWriter(),
                                                                         .name = jx8pToneName(),
                                                                         .initURL = Rsrc::syx("jx8p-voice"),
                                                                         .unpack = UnpackFn{&unpackTone},
                                                                         .valid = jx8pToneValid(),
                                                                     });
  return truss;
}

// Shares the patch truss, so the tones in the bank use the same parameters, names and initial body
// as the single tone.
const ToneBankRef& bankTruss() {
  static const auto truss = std::make_shared<const SingleBankTruss>(patchTruss(), toneCount,
                                                                    SomeBankTrussOptions<SinglePatchTruss>{
                                                                        .toMidi = jx8pBankWriter(),
                                                                        .fromMidi = jx8pBankReader(),
                                                                        .initURL = Rsrc::syx("jx8p-voice-bank"),
                                                                        .fileDataCount = bankFileCount,
                                                                        .valid = jx8pBankValid(),
                                                                    });
  return truss;
}

// Joins three ways to send a change: one parameter, the whole tone in two messages, or just the
// name.
const MidiTransform& patchTransform() {
  static const auto transform = MidiTransform::single(
      10, JX8PFn::patch(8, jx8pParameterMessage(), JX8PFn::Whole::patch(jx8pToneWriter(), 0), JX8PFn::Name::patch(jx8pNameMessage(), 0)));
  return transform;
}

// Works slot by slot, sending the dump and the store message for the slot concerned, unlike
// jx8pBankWriter, which puts out the whole bank.
const MidiTransform& bankTransform() {
  static const auto transform = MidiTransform::single(30, JX8PFn::bank(JX8PFn::BankPatch::location(&jx8pSlotMessages, 100)));
  return transform;
}

}  // namespace Velkor::JX8PTone
