// The Proteus preset: its parameter table over a model's instruments, the body packing, the
// messages that carry it to and from the instrument, the user bank and what an edit sends.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Sablo/Proteus/Proteus.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Sablo::Proteus::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

constexpr int proteusSendPause = 10;
constexpr int proteusNameCount = 12;
/// F0 18 04 dd 01 nLo nHi: where a preset dump's data begins.
constexpr int proteusDumpDataStart = 7;

constexpr std::string_view proteusCrossModeTexts[] = {"Off", "XFade", "XSwitch"};
constexpr std::string_view proteusCrossDirectionTexts[] = {"Pri>Sec", "Sec>Pri"};
constexpr std::string_view proteusLfoShapeTexts[] = {"Rand", "Tri", "Sine", "Saw", "Square"};
constexpr std::string_view proteusVeloSrcTexts[] = {"Key", "Velo"};
constexpr std::string_view proteusVeloDestTexts[] = {
    "Off",        "Pitch",     "Pitch P",    "Pitch S", "Volume",     "Volume P",  "Volume S",    "Attack", "Attack P",
    "Attack S",   "Decay",     "Decay P",    "Decay S", "Release",    "Release P", "Release S",   "XFade",  "LFO 1 Amt",
    "LFO 1 Rate", "LFO 2 Amt", "LFO 2 Rate", "Aux Amt", "Aux Attack", "Aux Decay", "Aux Release", "Start",  "Start P",
    "Start S",    "Pan",       "Pan P",      "Pan S",   "Tone",       "Tone P",    "Tone S"};
constexpr std::string_view proteusModSrcTexts[] = {"Pitch Whl",  "Ctrl A",     "Ctrl B", "Ctrl C", "Ctrl D",
                                                   "Mono Press", "Poly Press", "LFO 1",  "LFO 2",  "Aux"};
constexpr std::string_view proteusModDestTexts[] = {
    "Off",        "Pitch",        "Pitch P",    "Pitch S",    "Volume",     "Volume P",  "Volume S",   "Attack",    "Attack P",
    "Attack S",   "Decay",        "Decay P",    "Decay S",    "Release",    "Release P", "Release S",  "Crossfade", "LFO 1 Amount",
    "LFO 1 Rate", "LFO 2 Amount", "LFO 2 Rate", "Aux Amount", "Aux Attack", "Aux Decay", "Aux Release"};
constexpr std::string_view proteusFootDestTexts[] = {"Off",       "Sustain", "Sustain P", "Sustain S", "Alt Env", "Alt Env P",
                                                     "Alt Env S", "Alt Rel", "Alt Rel P", "Alt Rel S", "XSwitch"};
constexpr std::string_view proteusBendTexts[] = {"+/-0", "+/-1", "+/-2", "+/-3",  "+/-4",  "+/-5",  "+/-6",
                                                 "+/-7", "+/-8", "+/-9", "+/-10", "+/-11", "+/-12", "Global"};
constexpr std::string_view proteusVeloCurveTexts[] = {"Off", "1", "2", "3", "4", "Global"};
constexpr std::string_view proteusMixTexts[] = {"Main", "Sub1", "Sub2"};
constexpr std::string_view proteusTuneTexts[] = {"Equal", "Just C", "Vallotti", "19-Tone", "Gamelan", "User"};

static_assert(std::size(proteusVeloDestTexts) == 34 && std::size(proteusModDestTexts) == 25 && std::size(proteusFootDestTexts) == 11);

constexpr SpanRecord proteusFull = SpanRecord{};
constexpr SpanRecord proteusSigned = rngRecord(-128, 127);
constexpr SpanRecord proteusEnv = maxRecord(99);
/// Off (-1) or a preset, 0-191.
constexpr SpanRecord proteusLink = rngRecord(-1, 191);

const Miso::TextIso& proteusNoteIsoRef() { return noteIso(); }
constexpr SpanRecord proteusNote = isoSRecord(&proteusNoteIsoRef, 127);

constexpr ParmRecord proteusParm(PathRecord path, int p, SpanRecord span = proteusFull) {
  ParmRecord r;
  r.path = path;
  r.p = p;
  r.span = span;
  return r;
}

// Blocks are numbered for their first copy; Parms::prefix numbers the others.
// clang-format off
constexpr ParmRecord proteusLinkRows[] = {proteusParm({}, 12, proteusLink)};
constexpr ParmRecord proteusKeyLoRows[] = {proteusParm({}, 15, proteusNote)};
constexpr ParmRecord proteusKeyHiRows[] = {proteusParm({}, 19, proteusNote)};
// The wave's options and packing and the chorus maximum come from the model (parms()).
constexpr ParmRecord proteusLayerRows[] = {
    proteusParm({wave}, 23),
    proteusParm({start}, 24),
    proteusParm({coarse}, 25, rngRecord(-36, 36)),
    proteusParm({fine}, 26, rngRecord(-64, 64)),
    proteusParm({volume}, 27),
    proteusParm({pan}, 28, rngRecord(-7, 7)),
    proteusParm({delay}, 29),
    proteusParm({key, lo}, 30, proteusNote),
    proteusParm({key, hi}, 31, proteusNote),
    proteusParm({attack}, 32, proteusEnv),
    proteusParm({hold}, 33, proteusEnv),
    proteusParm({decay}, 34, proteusEnv),
    proteusParm({sustain}, 35, proteusEnv),
    proteusParm({release}, 36, proteusEnv),
    proteusParm({env, on}, 37, maxRecord(1)),
    proteusParm({solo}, 38),
    proteusParm({chorus}, 39),
    proteusParm({reverse}, 40),
};
constexpr ParmRecord proteusCrossRows[] = {
    proteusParm({cross, mode}, 59, optsRecord(proteusCrossModeTexts)),
    proteusParm({cross, direction}, 60, optsRecord(proteusCrossDirectionTexts)),
    proteusParm({cross, balance}, 61),
    proteusParm({cross, amt}, 62, maxRecord(255)),
    proteusParm({cross, pt}, 63, proteusNote),
};
constexpr ParmRecord proteusLfoRows[] = {
    proteusParm({shape}, 64, optsRecord(proteusLfoShapeTexts)),
    proteusParm({freq}, 65),
    proteusParm({delay}, 66),
    proteusParm({mod}, 67),
    proteusParm({amt}, 68, proteusSigned),
};
constexpr ParmRecord proteusAuxRows[] = {
    proteusParm({extra, delay}, 74, maxRecord(127)),
    proteusParm({extra, attack}, 75, proteusEnv),
    proteusParm({extra, hold}, 76, proteusEnv),
    proteusParm({extra, decay}, 77, proteusEnv),
    proteusParm({extra, sustain}, 78, proteusEnv),
    proteusParm({extra, release}, 79, proteusEnv),
    proteusParm({extra, amt}, 80, proteusSigned),
};
constexpr ParmRecord proteusVeloRows[] = {
    proteusParm({src}, 81, optsRecord(proteusVeloSrcTexts)),
    proteusParm({dest}, 87, optsRecord(proteusVeloDestTexts)),
    proteusParm({amt}, 93, proteusSigned),
};
constexpr ParmRecord proteusModRows[] = {
    proteusParm({src}, 99, optsRecord(proteusModSrcTexts)),
    proteusParm({dest}, 107, optsRecord(proteusModDestTexts)),
};
constexpr ParmRecord proteusFootRows[] = {proteusParm({dest}, 115, optsRecord(proteusFootDestTexts))};
constexpr ParmRecord proteusCtrlRows[] = {proteusParm({amt}, 118, proteusSigned)};
constexpr ParmRecord proteusTailRows[] = {
    proteusParm({pressure, amt}, 122, proteusSigned),
    proteusParm({bend}, 123, optsRecord(proteusBendTexts)),
    proteusParm({velo, curve}, 124, optsRecord(proteusVeloCurveTexts)),
    proteusParm({key, mid}, 125, proteusNote),
    proteusParm({mix}, 126, optsRecord(proteusMixTexts)),
    proteusParm({tune}, 127, optsRecord(proteusTuneTexts)),
};
// clang-format on

Parms proteusBlock(const SynthPath& prefix, int count, int px, std::span<const ParmRecord> rows) {
  return Parms::prefix(prefix, Repeat{.count = count, .bx = 0, .px = px}, parmsFromRecords(rows));
}

/// A message's device byte: 0 without an editor (a file); otherwise what the frame's transform
/// makes of the setting, which refuses a value past a byte.
std::uint8_t proteusDeviceByte(const AnySynthEditor* editor) {
  if (!editor) return 0;
  static const ByteTransform device = ByteTransform::e(deviceId());
  return device.call({}, editor).front() & 0x7F;
}

/// Body byte k as a message carries it; zero past the end.
std::uint8_t proteusDataByte(const Bytes& body, std::size_t k) { return k < body.size() ? body[k] & 0x7F : 0; }

/// Every byte cut to its low 7 bits, eight at a time: every preset dump read passes here.
void proteusKeepSevenBits(Bytes& bytes) {
  constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
  std::size_t k = 0;
  for (; k + sizeof(low7) <= bytes.size(); k += sizeof(low7)) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + k, sizeof(word));
    word &= low7;
    std::memcpy(bytes.data() + k, &word, sizeof(word));
  }
  for (; k < bytes.size(); ++k) bytes[k] &= 0x7F;
}

/// A preset from the bytes of its messages: the last preset dump whole, otherwise the
/// parameter-value messages wherever they come. Presets n and n + 64 both land in bank slot n,
/// and read as parameter messages two dumps would make a voice of zeros and stray bytes.
Bytes proteusPresetBody(std::span<const ByteSpan> messages) {
  const auto dump = std::find_if(messages.rbegin(), messages.rend(), [](ByteSpan m) { return m.size() == presetDumpCount; });
  if (dump == messages.rend()) return bodyFromParamMessages(messages, 0, parmCount);
  // Every body byte holds 7 bits of a value; a stray high bit from a damaged file would
  // otherwise be written back inside a message.
  const auto data = dump->subspan(proteusDumpDataStart, bodyCount);
  Bytes body(data.begin(), data.end());
  proteusKeepSevenBits(body);
  return body;
}

/// The preset of any messages: of their sysex ones, since any other message is shorter than
/// either kind of preset message.
Bytes proteusPresetFromMidi(const MidiMessages& messages) { return proteusPresetBody(sysexViews(messages)); }

/// The preset, reading a file's messages where they lie in it: the base splits a file into a
/// copy of each message first, and every preset file is read, and read back once written.
class ProteusVoiceTruss final : public SinglePatchTruss {
 public:
  using SinglePatchTruss::SinglePatchTruss;

  Bytes bodyData(const Bytes& fileData) const override { return proteusPresetBody(sysexMessageViews(fileData)); }
};

}  // namespace

const Miso::TextIso& noteIso() {
  static const Miso::TextIso iso = Miso::TextIso::noteName("C-2", true);
  return iso;
}

InstrumentMap instrumentMap(Instruments instruments) {
  InstrumentMap map;
  for (std::size_t k = 0; k < instruments.size(); ++k) map[instruments[k].rom][instruments[k].number] = static_cast<int>(k);
  return map;
}

PackIso instrumentPackIso(Instruments instruments, int parm, const InstrumentMap& map) {
  return PackIso::make(
      [instruments, parm](Bytes& body, int k) {
        if (k < 0 || static_cast<std::size_t>(k) >= instruments.size()) return;
        pack14(body, parm, instrumentValue(instruments[static_cast<std::size_t>(k)]));
      },
      [parm, map](const Bytes& body) {
        const int value = unpack14(body, parm).value_or(0);
        const int number = value & 0xFF;
        const int rom = (value >> 8) & 0x1F;
        const auto romIt = map.find(rom);
        if (romIt == map.end()) return noValue;
        const auto it = romIt->second.find(number);
        return it == romIt->second.end() ? noValue : it->second;
      },
      1);
}

Parms parms(Instruments instruments, int chorusMax) {
  Parms layers = proteusBlock({}, 2, 18, proteusLayerRows);
  std::vector<std::string> names;
  names.reserve(instruments.size());
  for (const auto& instrument : instruments) names.emplace_back(instrument.name);
  const auto map = instrumentMap(instruments);
  for (auto& parm : layers) {
    const auto& last = parm.path[parm.path.size() - 1];
    if (last == SynthPathItem(wave)) {
      parm = parm.withSpan(ParmSpan::opts(names));
      parm.packIso = instrumentPackIso(instruments, *parm.p, map);
    } else if (last == SynthPathItem(chorus)) {
      parm = parm.withSpan(ParmSpan::max(chorusMax));
    }
  }
  return proteusBlock({sp::link}, 3, 1, proteusLinkRows)
         << proteusBlock({key, lo}, 4, 1, proteusKeyLoRows) << proteusBlock({key, hi}, 4, 1, proteusKeyHiRows) << layers
         << parmsFromRecords(proteusCrossRows) << proteusBlock({lfo}, 2, 5, proteusLfoRows) << parmsFromRecords(proteusAuxRows)
         << proteusBlock({velo}, 6, 1, proteusVeloRows) << proteusBlock({mod}, 8, 1, proteusModRows)
         << proteusBlock({foot}, 3, 1, proteusFootRows) << proteusBlock({ctrl}, 4, 1, proteusCtrlRows) << parmsFromRecords(proteusTailRows);
}

const NamePackIso& namePack() {
  // Every slot a bank file fills reads its name, and names the slot when it has none: the
  // characters go straight between body and text, as the filters leave them.
  static const NamePackIso iso{
      [](Bytes& body, const std::string& name) {
        // The filtered name is ASCII, one byte a character.
        const std::string chars = NamePackIso::filteredName(name, proteusNameCount);
        for (int k = 0; k < proteusNameCount; ++k) {
          if (static_cast<std::size_t>(2 * k + 1) >= body.size()) return;
          body[static_cast<std::size_t>(2 * k)] = static_cast<std::uint8_t>(chars[static_cast<std::size_t>(k)]);
          body[static_cast<std::size_t>(2 * k + 1)] = 0;
        }
      },
      [](const Bytes& body) {
        // The printable characters, as cleanBytesToString keeps them.
        std::string chars;
        for (int k = 0; k < proteusNameCount && static_cast<std::size_t>(2 * k) < body.size(); ++k) {
          const std::uint8_t c = body[static_cast<std::size_t>(2 * k)];
          if (c >= 0x20 && c <= 0x7E) chars += static_cast<char>(c);
        }
        return NamePackIso::trailingTrimmed(chars);
      },
      NamePackIso::Range{0, 2 * proteusNameCount},
  };
  return iso;
}

const ToMidiFn<Bytes>& toMidi() {
  // The parameter changes of numbers 0-127 with body bytes 2p and 2p + 1, framed here: built
  // as 128 changes joined, every message went through a chain of transforms that allocates and
  // copies at each stage, and every preset written is 128 messages.
  static const ToMidiFn<Bytes> fn = ToMidiFn<Bytes>::fn([](const Bytes& body, const AnySynthEditor* editor) {
    const std::uint8_t device = proteusDeviceByte(editor);
    MidiMessages out;
    out.reserve(parmCount);
    for (int p = 0; p < parmCount; ++p) {
      const auto b = static_cast<std::size_t>(2 * p);
      out.push_back(MidiMessage::sysex(Bytes{0xF0, makerByte, productByte, device, paramValueCommand, static_cast<std::uint8_t>(p & 0x7F),
                                             static_cast<std::uint8_t>((p >> 7) & 0x7F), proteusDataByte(body, b),
                                             proteusDataByte(body, b + 1), 0xF7}));
    }
    return out;
  });
  return fn;
}

const FromMidiFn<Bytes>& fromMidi() {
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::fn(proteusPresetFromMidi);
  return fn;
}

ToMidiFn<Bytes> presetDump(int preset) {
  // Framed in one buffer of the message's size: a bank is 64 of these, and as a chain of
  // transforms each copied the body twice and was built anew for every slot. The call keeps
  // the data bytes to 7 bits.
  return ToMidiFn<Bytes>::fn([preset](const Bytes& body, const AnySynthEditor* editor) {
    const auto count = std::min<std::size_t>(body.size(), bodyCount);
    Bytes out;
    out.reserve(presetDumpCount);
    out.insert(out.end(), {0xF0, makerByte, productByte, proteusDeviceByte(editor), presetDataCommand,
                           static_cast<std::uint8_t>(preset & 0x7F), static_cast<std::uint8_t>((preset >> 7) & 0x7F)});
    out.insert(out.end(), body.begin(), body.begin() + static_cast<std::ptrdiff_t>(count));
    out.resize(proteusDumpDataStart + bodyCount, 0);
    // The sum of the body's 256 bytes: zeros past a short body's end add nothing to it.
    out.push_back(count == body.size() ? checksum(body) : checksum(Bytes(body.begin(), body.begin() + bodyCount)));
    out.push_back(0xF7);
    return oneSysex(std::move(out));
  });
}

TrussRef patchTruss(const Parms& parms, std::optional<InitURL> initURL) {
  return std::make_shared<const ProteusVoiceTruss>(
      "Voice", parms,
      SinglePatchTrussOptions{
          .fromMidi = fromMidi(),
          .toMidi = toMidi(),
          .name = namePack(),
          .initURL = std::move(initURL),
          .pack = packByNumber(0),
          .unpack = unpackByNumber(0),
          // 128 parameter messages, or one preset dump.
          .valid = framedValidity({fileCount, presetDumpCount},
                                  {frameShape(paramValueCommand, 10), frameShape(presetDataCommand, presetDumpCount)}),
      });
}

const ToMidiFn<BankBody>& bankToMidi() {
  static const ToMidiFn<BankBody> fn = ToMidiFn<BankBody>::basic([](int slot) { return presetDump(slot + firstUserPreset); });
  return fn;
}

int bankLocation(ByteSpan message) {
  if (message.size() < 7) throw APIError::error("A preset message too short to hold its number");
  const int preset = (message[5] & 0x7F) | ((message[6] & 0x7F) << 7);
  return preset % bankCount;
}

namespace {

/// Every message in the slot of its location, the messages of a slot read as one preset of a
/// voice of `patchTruss` in the order they came; a slot without any holds the voice's initial
/// preset, and a preset with a blank name keeps it, as the bank of messages by location has
/// them. Every location is read first: a message without one refuses the whole bank before any
/// preset is read.
BankBody proteusBankBody(std::span<const ByteSpan> messages, const SinglePatchTruss& voice) {
  std::vector<std::size_t> slots;
  slots.reserve(messages.size());
  std::array<std::size_t, bankCount + 1> starts{};
  for (const auto m : messages) {
    const auto slot = static_cast<std::size_t>(bankLocation(m));
    slots.push_back(slot);
    ++starts[slot + 1];
  }
  // The messages slot by slot, each slot's in the order they came.
  for (std::size_t slot = 0; slot < bankCount; ++slot) starts[slot + 1] += starts[slot];
  std::vector<ByteSpan> bySlot(messages.size());
  std::array<std::size_t, bankCount> next{};
  std::copy_n(starts.begin(), bankCount, next.begin());
  for (std::size_t k = 0; k < messages.size(); ++k) bySlot[next[slots[k]]++] = messages[k];

  BankBody bank;
  bank.reserve(bankCount);
  for (std::size_t slot = 0; slot < bankCount; ++slot) {
    if (starts[slot + 1] == starts[slot]) {
      bank.push_back(voice.core.initBodyData);
      continue;
    }
    bank.push_back(proteusPresetBody(std::span(bySlot).subspan(starts[slot], starts[slot + 1] - starts[slot])));
  }
  return bank;
}

/// The bank of any messages, each read where it is held. A message other than sysex is too
/// short for a location.
FromMidiFn<BankBody> proteusBankFromMidi(const TrussRef& voice) {
  return FromMidiFn<BankBody>::fn([voice](const MidiMessages& messages) {
    for (const auto& m : messages) {
      if (!m.isSysex()) bankLocation(m.bytes());
    }
    return proteusBankBody(sysexViews(messages), *voice);
  });
}

/// A bank of the instrument's preset dumps. A file of presets n and n + 64 fills slot n with the
/// later, and opens; a bank dump is whole only when its presets land in every slot once, or a
/// preset of another slot would stand in the slot asked for.
ValidBundle bankValidity() {
  ValidBundle valid = framedValidity({bankFileCount}, {frameShape(presetDataCommand, presetDumpCount)});
  valid.completeFetch = validBundleWithSlots(valid, bankCount, [](ByteSpan dump, std::size_t) -> std::optional<int> {
                          if (dump.size() < 7) return std::nullopt;
                          return bankLocation(dump);
                        }).completeFetch;
  return valid;
}

/// The user bank of a voice of `patchTruss`, reading a file's messages where they lie in it.
class ProteusBankTruss final : public SingleBankTruss {
 public:
  using SingleBankTruss::SingleBankTruss;

  BankBody bodyData(const Bytes& fileData) const override { return proteusBankBody(sysexMessageViews(fileData), *patchTruss); }
};

}  // namespace

BankRef bankTruss(const TrussRef& voice, std::optional<InitURL> initURL) {
  return std::make_shared<const ProteusBankTruss>(voice, bankCount,
                                                  SomeBankTrussOptions<SinglePatchTruss>{
                                                      .toMidi = bankToMidi(),
                                                      .fromMidi = proteusBankFromMidi(voice),
                                                      .initURL = std::move(initURL),
                                                      .fileDataCount = bankFileCount,
                                                      .valid = bankValidity(),
                                                  });
}

const MidiTransform& midiTransform() {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  static const MidiTransform transform = [] {
    std::vector<ToMidiFn<Bytes>> nameBuilders;
    for (int p = 0; p < proteusNameCount; ++p) nameBuilders.push_back(paramChangeByte(p, 2 * p));
    return MidiTransform::single(
        100, Fn::patch(128, Fn::Param::ppv([](const SynthPath&, const Parm* parm, int) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
                         const int p = parm && parm->p ? *parm->p : 0;
                         return std::make_pair(paramChangeByte(p, 2 * p), proteusSendPause);
                       }),
                       Fn::Whole::patch(toMidi(), proteusSendPause), Fn::Name::nameParms(std::move(nameBuilders), proteusSendPause)));
  }();
  return transform;
}

}  // namespace Sablo::Proteus::Voice
