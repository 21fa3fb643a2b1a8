// The MKS-50 patch: its parameter table, the inverted switches and 7-bit signed values, the
// whole-patch, single-parameter and bank messages and their readers. Names use the tone's
// 64-character code.

#include "Velkor/AlphaJuno/MKS50Patch.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Velkor/AlphaJuno/AlphaJunoTone.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/Console.h"

namespace Velkor::MKS50Patch {

using namespace zv;
using namespace zv::sp;
using MT = ByteTransform;
using PatchFn = MidiTransformFn<SinglePatchTruss>;

namespace {

constexpr int mks50BodyCount = 32;
constexpr int mks50PatchCount = 64;
constexpr int mks50PatchesPerMessage = 4;
// 64 / 4 = 16 messages. The sender, the reader and the validity check all rely on the patch count
// dividing evenly by four.
constexpr int mks50BankMessageCount = mks50PatchCount / mks50PatchesPerMessage;
// F0 41 37 ch 23 30 01 00 4m, 4 × 64 nibbles, F7.
constexpr int mks50BankMessageBytes = 266;
// Where the values by number and the name codes start in a whole-patch message.
constexpr int mks50ValuesAt = 7;
// Seven header bytes and thirteen values come first: 7 + 13 = 20. The ten name codes fill 20 to 29
// and F7 stands at 30, which gives the 31 bytes of a whole-patch message.
constexpr int mks50NameAt = 20;
constexpr int mks50NumberCount = 13;
// The number every reception switch shares, and the key assign mode's (kept in bits 5-6).
constexpr int switchNumber = 9;
constexpr int assignNumber = 12;
// The single-parameter and bank messages below write the same three bytes out in their own
// headers, so a change here doesn't reach them.
constexpr std::uint8_t mks50ModelBytes[] = {0x23, 0x30, 0x01};

// Value 1 has no mode, although the two stored bits could hold it. The patch page compares against
// 2, Chord, to decide whether the chord control is shown.
constexpr OptionRecord assignModes[] = {{0, "Poly"}, {2, "Chord"}, {3, "Mono"}};
constexpr SpanRecord mks50Seven = maxRecord(127);
constexpr SpanRecord onOff = maxRecord(1);

// The tone's span is set below: 128 numbered options.
constexpr ParmRecord patchRecords[] = {
    {.path = {tone}, .b = 0, .p = 0, .span = maxRecord(127)},
    {.path = {key, lo}, .b = 1, .p = 1, .span = rngRecord(12, 108)},
    {.path = {key, hi}, .b = 2, .p = 2, .span = rngRecord(13, 109)},
    {.path = {porta, sp::time}, .b = 3, .p = 3, .span = mks50Seven},
    {.path = {mod, amt}, .b = 4, .p = 5, .span = mks50Seven},
    {.path = {transpose}, .b = 5, .p = 6, .span = rngRecord(-12, 12)},
    {.path = {volume}, .b = 6, .p = 7, .span = mks50Seven},
    {.path = {detune}, .b = 7, .p = 8, .span = rngRecord(-63, 63)},
    {.path = {bend}, .b = 8, .p = 10, .bitLo = 4, .bitHi = 7, .span = maxRecord(12)},
    {.path = {chord}, .b = 8, .p = 11, .bitLo = 0, .bitHi = 3, .span = maxRecord(15, 1)},
    {.path = {aftertouch}, .b = 9, .p = 9, .bitLo = 6, .bitHi = 6, .span = onOff},
    {.path = {bend, ctrl}, .b = 9, .p = 9, .bitLo = 5, .bitHi = 5, .span = onOff},
    {.path = {sysex}, .b = 9, .p = 9, .bitLo = 4, .bitHi = 4, .span = onOff},
    {.path = {hold}, .b = 9, .p = 9, .bitLo = 3, .bitHi = 3, .span = onOff},
    {.path = {modWheel}, .b = 9, .p = 9, .bitLo = 2, .bitHi = 2, .span = onOff},
    {.path = {volume, ctrl}, .b = 9, .p = 9, .bitLo = 1, .bitHi = 1, .span = onOff},
    {.path = {porta, ctrl}, .b = 9, .p = 9, .bitLo = 0, .bitHi = 0, .span = onOff},
    {.path = {key, assign}, .b = 10, .p = 12, .bitLo = 5, .bitHi = 6, .span = optsRecord(assignModes)},
    {.path = {porta}, .b = 10, .p = 4, .bitLo = 4, .bitHi = 4, .span = onOff},
};
// Nineteen rows cover thirteen numbers: twelve numbers have one row each and number 9 has seven,
// one per switch.
static_assert(std::size(patchRecords) == 19);

// Only the key shift (from -12) and the detune (from -63) have a span starting below zero, so the
// span itself marks which bytes are two's complement.
bool isSignedParm(const Parm& parm) { return parm.span.range().lo < 0; }

/// The seven switches' stored bits as the messages carry them: a switch that is on is a 0.
std::uint8_t switchByte(const Bytes& body) {
  int out = 0;
  for (const auto& parm : parmsByNumber().at(switchNumber)) {
    // Read with defaultUnpack, not this namespace's unpack, because the stored bits are already
    // inverted and the message wants them so. With just the sysex switch on, bit 4 is 0 and the
    // other six are 1, giving 0x6F.
    const auto raw = SinglePatchTruss::defaultUnpack(body, parm);
    // A switch that can't be read adds no bit and so travels as 0, which means on.
    if (raw && parm.bits) out |= (*raw & 1) << parm.bits->lo;
  }
  return static_cast<std::uint8_t>(out & 0x7F);
}

/// The byte parameter number `number` travels as in the whole-patch message.
std::uint8_t numberByte(const Bytes& body, int number) {
  // Number 9 must be handled before the lookup: the code below takes only the first parameter of a
  // number, and here seven share it.
  if (number == switchNumber) return switchByte(body);
  const auto found = parmsByNumber().find(number);
  if (found == parmsByNumber().end() || found->second.empty()) return 0;
  int v = MKS50Patch::unpack(body, found->second.front()).value_or(0);
  // unpack returned the signed value, so it goes back to seven bits: a detune of -5 travels as
  // 123.
  if (v < 0) v += 128;
  // The message carries the mode in bits 5-6, as the body does, while unpack returns it shifted
  // down: Mono, 3, becomes 96.
  if (number == assignNumber) v <<= 5;
  // A stored byte past 7 bits would end the message early on the instrument.
  return static_cast<std::uint8_t>(v & 0x7F);
}

/// The 13 values by number, then the ten name codes.
Bytes patchMessageData(const Bytes& body) {
  Bytes out;
  out.reserve(mks50NumberCount + nameRange.count());
  // The order is by parameter number, not by body byte. Number 4, the portamento switch, comes
  // from body byte 10, while number 5 comes from byte 4.
  for (int n = 0; n < mks50NumberCount; ++n) out.push_back(numberByte(body, n));
  for (int k = 0; k < nameRange.count(); ++k) {
    const auto b = static_cast<std::size_t>(nameRange.lo + k);
    // The upper two bits of a name byte are dropped, and a body too short for the name gives code
    // 0, so the message keeps its length.
    out.push_back(b < body.size() ? static_cast<std::uint8_t>(body[b] & 0x3F) : std::uint8_t{0});
  }
  return out;
}

// Accepts two forms, told apart by size alone: 64 nibbles, as a bank slot holds a patch, and the
// 31-byte message. Header bytes aren't looked at here; the validity check does that. Any other
// size yields a body of 32 zeros, in which the switches read as on, since a stored 0 means on.
Bytes readPatch(const Bytes& data) {
  if (data.size() == 64) return MT::denibblizeLSB().call(data, nullptr);
  Bytes body(mks50BodyCount, 0);
  if (data.size() != static_cast<std::size_t>(patchMessageCount)) {
    // No data at all is how a blank patch is asked for: nothing to report.
    if (!data.empty()) print("MKS-50 Patch: Unknown data count for init");
    return body;
  }
  // No parameter and no name code maps to the last body byte, so the message can't supply it and
  // it is set by hand. A patch read from nibbles keeps the byte it came with.
  body[31] = 0x0A;
  for (int n = 0; n < mks50NumberCount; ++n) {
    const int byte = data[static_cast<std::size_t>(mks50ValuesAt + n)];
    const auto found = parmsByNumber().find(n);
    if (found == parmsByNumber().end()) continue;
    // For number 9 the loop runs seven times over one incoming byte, each switch picking out its
    // own bit; the other numbers have a single parameter.
    for (const auto& parm : found->second) {
      if (n == switchNumber) {
        // The stored bit as it arrives: inverted already.
        SinglePatchTruss::defaultPack(body, parm, parm.bits ? (byte >> parm.bits->lo) & 1 : 0);
      } else {
        // defaultPack again, since the byte already has its stored form: a detune of -5 arrives as
        // 123 and is kept as 123. Only the key assign mode needs shifting down, 0x40 becoming 2,
        // because defaultPack puts it back at bits 5-6.
        SinglePatchTruss::defaultPack(body, parm, n == assignNumber ? byte >> 5 : byte);
      }
    }
  }
  for (int k = 0; k < nameRange.count(); ++k) {
    auto& b = body[static_cast<std::size_t>(nameRange.lo + k)];
    // Six bits of code; whatever else the byte holds stays.
    b = static_cast<std::uint8_t>((b & 0xC0) | (data[static_cast<std::size_t>(mks50NameAt + k)] & 0x3F));
  }
  return body;
}

// Gives a channel from 0 to 15 in every case. No editor, a value out of range or a failed lookup
// all fall back to 0, so a message can still be built with a valid channel byte.
std::uint8_t mks50Channel(const AnySynthEditor* editor) {
  if (!editor) return 0;
  try {
    const int v = EditorValueTransform::basicChannel(0).call(editor);
    return v >= 0 && v <= 15 ? static_cast<std::uint8_t>(v) : 0;
  } catch (...) {
    return 0;
  }
}

// The channel is looked up each time a message is made. That is what lets patchMessage keep one
// static transform while the user changes the channel.
MT mks50ChannelByte() {
  return MT::fn([](const Bytes&, const AnySynthEditor* editor) { return Bytes{mks50Channel(editor)}; });
}

// The parts are joined in order and then wrapped: 35, channel and three model bytes make 5, the
// patch data adds 23, and F0 41 in front with F7 behind bring it to 31.
const ToMidiFn<Bytes>& patchMessage() {
  static const auto fn = (MT::const_({0x35}) + mks50ChannelByte() +
                          MT::const_(Bytes(std::begin(mks50ModelBytes), std::end(mks50ModelBytes))) + MT::b(&patchMessageData)) >>
                         AlphaJunoTone::sysexWrapper();
  return fn;
}

/// The value a single-parameter message carries: held to the parameter's span first, so no
/// control can send a value the instrument would read as another.
std::optional<int> parameterValue(const Bytes& body, const Parm& parm, int value) {
  if (!parm.p) return std::nullopt;
  const IntRange range = parm.span.range();
  const int held = std::clamp(value, range.lo, range.hi);
  if (*parm.p == switchNumber) {
    // A switch has no message of its own, as number 9 carries all seven. The edit is made on a
    // copy and the full byte is sent, so the other six keep their state: with all on, turning hold
    // off sends 0x08.
    Bytes changed = body;
    MKS50Patch::pack(changed, parm, held);
    return switchByte(changed);
  }
  if (*parm.p == assignNumber) return (held << 5) & 0x7F;
  // A key shift of -12 is sent as 116, the same form pack stores.
  return (held < 0 ? held + 128 : held) & 0x7F;
}

PatchFn::Param parameterMessage() {
  return PatchFn::Param::midiFn([](const AnySynthEditor&, const Bytes& body, const SynthPath&, const Parm* parm,
                                   int value) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
    if (!parm) return std::nullopt;
    const auto sent = parameterValue(body, *parm, value);
    if (!sent) return std::nullopt;
    // Reading parm->p is valid here because parameterValue returns nothing for a parameter without
    // a number, and that case has already left. Wrapped, the message has ten bytes: F0 41 36,
    // channel, 23 30 01, number, value, F7.
    const Bytes tail{0x23, 0x30, 0x01, static_cast<std::uint8_t>(*parm->p & 0x7F), static_cast<std::uint8_t>(*sent)};
    return std::make_pair((MT::const_({0x36}) + mks50ChannelByte() + MT::const_(tail)) >> AlphaJunoTone::sysexWrapper(), 0);
  });
}

// Builds the sixteen messages from scratch on each call. Slots past the end of the given bank are
// filled with the init patch, so a short bank still goes out as 64 patches.
const ToMidiFn<BankBody>& bankMessages() {
  static const auto fn = ToMidiFn<BankBody>::fn([](const BankBody& patches, const AnySynthEditor* editor) {
    const std::uint8_t ch = mks50Channel(editor);
    const Bytes& init = patchTruss()->core.initBodyData;
    MidiMessages out;
    for (int m = 0; m < mks50BankMessageCount; ++m) {
      // The last header byte is the index of the first patch in the message: 0, 4, 8 and so on up
      // to 60.
      Bytes data{0x37, ch, 0x23, 0x30, 0x01, 0x00, static_cast<std::uint8_t>(mks50PatchesPerMessage * m)};
      for (int k = 0; k < mks50PatchesPerMessage; ++k) {
        const auto slot = static_cast<std::size_t>(mks50PatchesPerMessage * m + k);
        // Exactly 32 bytes a patch, whatever the body holds, so every message keeps its length.
        const Bytes patch = MT::bytesRange(0, mks50BodyCount - 1).call(slot < patches.size() ? patches[slot] : init, nullptr);
        // Each patch grows from 32 bytes to 64 nibbles. Seven header bytes, 4 × 64 nibbles and the
        // wrapper's three bytes add up to 266.
        const Bytes nibbles = MT::nibblizeLSB().call(patch, nullptr);
        data.insert(data.end(), nibbles.begin(), nibbles.end());
      }
      for (auto& message : AlphaJunoTone::sysexWrapper().call(data, editor)) out.push_back(std::move(message));
    }
    return out;
  });
  return fn;
}

// Fills slots in the order the messages come; the start index in each header isn't read. The order
// therefore has to be right beforehand, which is why the validity rule asks for messages in turn.
const FromMidiFn<BankBody>& bankReader() {
  static const auto fn = FromMidiFn<BankBody>::fn([](const MidiMessages& messages) {
    BankBody out;
    for (const auto& message : messages) {
      const Bytes& bytes = message.bytes();
      for (int k = 0; k < mks50PatchesPerMessage; ++k) {
        // Nine bytes precede the first patch, from F0 to the start index. The fourth patch begins
        // at 9 + 192 = 201 and ends just before byte 265, the F7.
        const std::size_t at = 9 + 64 * static_cast<std::size_t>(k);
        // A message cut short gives the patches it holds whole and nothing from the broken one.
        if (bytes.size() < at + 64) break;
        out.push_back(MT::denibblizeLSB().call(
            Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + 64)), nullptr));
      }
    }
    if (out.size() > static_cast<std::size_t>(mks50PatchCount)) out.resize(mks50PatchCount);
    // The bank has exactly 64 patches whatever came in; with no messages at all it is 64 init
    // patches.
    out.resize(mks50PatchCount, patchTruss()->core.initBodyData);
    return out;
  });
  return fn;
}

/// The whole-patch message, or the patch in nibbles.
ValidBundle mks50PatchValid() {
  // The two accepted forms are the two readPatch can decode. A size added to one must be added to
  // the other.
  return AlphaJunoTone::orNibbles(validBundleWithShape(ValidBundle::size(patchMessageCount),
                                                       sysexFileShape({0xF0, 0x41, 0x35, SysexByte::anyData(), 0x23, 0x30, 0x01}, {1})),
                                  64);
}

/// 16 bulk messages of four patches: a tone bank has the same size, with 23 20 01.
ValidBundle mks50PatchBankValid() {
  return AlphaJunoTone::bulkMessagesInTurn(
      validBundleWithShape(ValidBundle::size(bankFileCount),
                           sysexFileShape({0xF0, 0x41, 0x37, SysexByte::anyData(), 0x23, 0x30, 0x01, 0x00}, {mks50BankMessageCount},
                                          {mks50BankMessageBytes})),
      mks50PatchesPerMessage);
}

}  // namespace

const Parms& parms() {
  static const Parms list = [] {
    Parms out = parmsFromRecords(patchRecords);
    OptionMap numbers;
    // Stored values count from 0 and the labels from 1: value 0 shows as "1" and 127 as "128". The
    // patch page replaces these labels with tone names where it has them.
    for (int n = 0; n < 128; ++n) numbers[n] = std::to_string(n + 1);
    for (auto& p : out) {
      // The options are moved out, which works because just one record has the path {tone}. A
      // second match would receive an emptied map.
      if (p.path == SynthPath{tone}) p.span = ParmSpan::options(std::move(numbers));
    }
    return out;
  }();
  return list;
}

// Built from parms(), so the spans include the numbered tone options. switchByte calls at() with
// number 9 and depends on the table keeping at least one row for it.
const std::map<int, std::vector<Parm>>& parmsByNumber() {
  static const auto map = [] {
    std::map<int, std::vector<Parm>> out;
    for (const auto& p : parms()) {
      if (p.p) out[*p.p].push_back(p);
    }
    return out;
  }();
  return map;
}

// The value is what the controls show, the body holds what the instrument uses. A switch must be 0
// or 1 here, since 1 - value is stored: on, 1, becomes 0. A key shift of -1 is stored as 127.
// readPatch doesn't come through here, as its bytes are already in stored form.
void pack(Bytes& body, const Parm& parm, int value) {
  if (!parm.p) return;
  if (*parm.p == switchNumber) {
    SinglePatchTruss::defaultPack(body, parm, 1 - value);
  } else {
    SinglePatchTruss::defaultPack(body, parm, value < 0 ? value + 128 : value);
  }
}

std::optional<int> unpack(const Bytes& body, const Parm& parm) {
  if (!parm.p) return std::nullopt;
  const auto raw = SinglePatchTruss::defaultUnpack(body, parm);
  if (!raw) return std::nullopt;
  if (*parm.p == switchNumber) return 1 - *raw;
  // Undoes the two's complement for the signed parameters alone; a volume of 100 must stay 100.
  // The limit of 63 fits both spans: 63 stays 63, 65 becomes -63 and 116 becomes -12.
  if (isSignedParm(parm) && *raw > 63) return *raw - 128;
  return *raw;
}

// The bank code takes its init patch from here, but asks for it inside its lambdas, when a bank is
// sent or read, and not while this truss is being built.
const PatchTrussRef& patchTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Patch", parms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(MT::b(&readPatch)),
          .toMidi = patchMessage(),
          .name = NamePackIso{[](Bytes& body, const std::string& name) { AlphaJunoTone::packName(body, name, nameRange); },
                              [](const Bytes& body) { return AlphaJunoTone::unpackName(body, nameRange); }, nameRange},
          .initURL = Rsrc::syx("mks50-patch"),
          .pack = PackFn{&MKS50Patch::pack},
          .unpack = UnpackFn{&MKS50Patch::unpack},
          .valid = mks50PatchValid(),
          // Random values must leave the patch able to receive sysex.
          .randomize = Randomizer::all([] {
            // 1 is the value before pack inverts it, so the stored bit 4 ends up 0, which is on.
            return SynthPathInts{{{sysex}, 1}};
          }),
      });
  return truss;
}

const PatchBankRef& bankTruss() {
  static const auto truss = std::make_shared<const SingleBankTruss>(patchTruss(), mks50PatchCount,
                                                                    SomeBankTrussOptions<SinglePatchTruss>{
                                                                        .toMidi = bankMessages(),
                                                                        .fromMidi = bankReader(),
                                                                        .initURL = Rsrc::syx("mks50-patch-bank"),
                                                                        .fileDataCount = bankFileCount,
                                                                        .valid = mks50PatchBankValid(),
                                                                    });
  return truss;
}

const MidiTransform& patchTransform() {
  // A rename sends the whole patch because the name codes have no parameter number, and
  // parameterMessage can only address a numbered value.
  static const auto transform = MidiTransform::single(
      20, PatchFn::patch(8, parameterMessage(), PatchFn::Whole::patch(patchMessage(), 0), PatchFn::Name::patch(patchMessage(), 0)));
  return transform;
}

// bankMessages has no form for one slot, so changing a single patch sends sixteen messages, 4256
// bytes.
const MidiTransform& bankTransform() {
  static const auto transform = MidiTransform::single(30, PatchFn::wholeBank(PatchFn::WholeBank::bank(bankMessages(), 0)));
  return transform;
}

}  // namespace Velkor::MKS50Patch
