// The Matrix voice: its frame, its message to a memory or to the Matrix-1000's edit buffer, the
// name coding, the random voice, and the voice and bank descriptions of the three models.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Talmund/Matrix/Matrix.h"
#include "Talmund/Rsrc.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Talmund::Matrix6 {

using namespace zv;
using namespace zv::sp;

namespace {

using MxT = ByteTransform;

constexpr std::uint8_t mxMaker = 0x10;
constexpr std::uint8_t mxModel = 0x06;
constexpr std::uint8_t mxVoiceToMemory = 0x01;
constexpr std::uint8_t mxVoiceToEditBuffer = 0x0D;
/// What an instrument's full dump holds beside its voices.
constexpr std::uint8_t mxFullDumpData = 0x02;
constexpr std::uint8_t mxMasterData = 0x03;
constexpr int mxFullDumpDataCount = 80;
/// Where the half-bytes of the body start in a voice message.
constexpr int mxVoiceDataStart = 5;
/// Where a voice message holds its location.
constexpr int mxLocationByte = 4;

/// The command and what follows it, then the body as half-bytes and its checksum, framed.
ToMidiFn<Bytes> mxVoiceFrame(ByteTransform head) { return (head + MxT::nibblizeLSB() + MxT::checksum()) >> sysex(); }

Bytes mxNameBytes(const std::string& name, int count) {
  Bytes out;
  out.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count && k < static_cast<int>(name.size()); ++k) {
    const char c = name[static_cast<std::size_t>(k)];
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    out.push_back(static_cast<std::uint8_t>(upper & 0x3F));
  }
  return out;
}

std::string mxNameText(const Bytes& bytes) {
  Bytes shown = bytes;
  for (auto& b : shown) {
    if (b < 0x20) b = static_cast<std::uint8_t>((b & 0x3F) | 0x40);
  }
  return NamePackIso::cleanBytesToString(shown);
}

}  // namespace

const ToMidiFn<Bytes>& sysex() {
  static const ToMidiFn<Bytes> fn = ToMidiFn<Bytes>::bt(MxT::const_({0xF0, mxMaker, mxModel}) + MxT::ident() + MxT::const_({0xF7}));
  return fn;
}

ToMidiFn<Bytes> voiceMessage(ByteTransform location) { return mxVoiceFrame(MxT::const_({mxVoiceToMemory}) + std::move(location)); }

ToMidiFn<Bytes> locationVoice(int location) { return voiceMessage(MxT::const_({static_cast<std::uint8_t>(location)})); }

const FromMidiFn<Bytes>& voiceParser() {
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::bt(MxT::bytes(mxVoiceDataStart, 2 * bodyCount) >> MxT::denibblizeLSB());
  return fn;
}

const NamePackIso& voiceName() {
  static const NamePackIso iso = NamePackIso::filtered({0, nameCount}, &mxNameBytes, &mxNameText);
  return iso;
}

SynthPathInts voiceRandomValues() {
  return SynthPathInts{
      {{env, i(1), trigger, mode}, 0},
      {{env, i(1), lfo, trigger, mode}, 0},
      {{env, i(1), mode}, 0},
      {{env, i(1), delay}, 0},
      {{env, i(1), amp}, 63},
      {{env, i(1), velo}, static_cast<int>(randomUniform(64))},
      {{amp, i(0), amt}, 63},
      {{amp, i(0), velo, amt}, static_cast<int>(randomUniform(64))},
      {{amp, i(1), env, i(1), amt}, 63},
  };
}

/// Every message of a Matrix file is the instrument's (maker 10, model 06): another instrument's
/// file of a voice's or a bank's length is not read as voices. The command and location bytes
/// stay unchecked, as the instrument's own files vary in them.
const ValidBundle& mxVoiceValidity() {
  static const ValidBundle bundle = validBundleWithShape(ValidBundle::sizes({voiceFileCount}),
                                                         sysexFileShape({0xF0, mxMaker, mxModel}, {1}));
  return bundle;
}

namespace {

/// The messages of an instrument's full dump beside its voices: 80 of command 02 and the master
/// parameters. The bank keeps nothing of them.
const std::array<SysexMessageShape, 2>& mxFullDumpOthers() {
  static const std::array<SysexMessageShape, 2> kinds{SysexMessageShape{.header = {0xF0, mxMaker, mxModel, mxFullDumpData}, .sizes = {43}},
                                                      SysexMessageShape{.header = {0xF0, mxMaker, mxModel, mxMasterData}, .sizes = {351}}};
  return kinds;
}

/// The 100 voices to memory, each location 0-99 once, the 80 messages of command 02 and the
/// master parameters, in any order. A location twice would leave another slot to the initial
/// voice, which the bank written back would then put in the instrument's memory.
bool isMxFullDump(const Bytes& data) {
  static const SysexFileShape shape{
      .kinds = {SysexMessageShape{.header = {0xF0, mxMaker, mxModel, mxVoiceToMemory}, .sizes = {voiceFileCount}}, mxFullDumpOthers()[0],
                mxFullDumpOthers()[1]},
      .messageCounts = {voiceCount + mxFullDumpDataCount + 1}};
  if (data.size() != static_cast<std::size_t>(fullDumpFileCount) || !shape.matches(data)) return false;
  std::vector<bool> located(static_cast<std::size_t>(voiceCount), false);
  int others = 0;
  for (const ByteSpan message : sysexMessageViews(data)) {
    if (message[3] == mxFullDumpData) ++others;
    if (message[3] != mxVoiceToMemory) continue;
    const std::size_t location = message[mxLocationByte];
    if (location >= located.size() || located[location]) return false;
    located[location] = true;
  }
  // With those 80 counted, the messages left are the master parameters and the 100 voices.
  return others == mxFullDumpDataCount;
}

/// A voice's slot is its location byte; the other messages of a full dump are no voice's.
ByteTransform mxBankSlot() {
  return MxT::b([location = MxT::byte(mxLocationByte)](const Bytes& message) {
    const auto& others = mxFullDumpOthers();
    if (std::any_of(others.begin(), others.end(), [&](const SysexMessageShape& kind) { return kind.matches(message); })) return Bytes{};
    return location.call(message, nullptr);
  });
}

}  // namespace

const ValidBundle& mxBankValidity() {
  static const ValidBundle bundle = [] {
    ValidBundle own = validBundleWithShape(ValidBundle::sizes({bankFileCount, longBankFileCount}),
                                           sysexFileShape({0xF0, mxMaker, mxModel}));
    // A bank fetched voice by voice is placed by the location each answer names: it is whole
    // only when they name every location once. A file keeps its locations unchecked.
    return ValidBundle{
        ValidSizeFn::fn([ownSize = std::move(own.validSize)](int n) { return ownSize.check(n) || n == fullDumpFileCount; }),
        ValidDataFn::fn([ownData = std::move(own.validData)](const Bytes& data) { return ownData.check(data) || isMxFullDump(data); }),
        ValidDataFn::fn([ownFetch = std::move(own.completeFetch)](const Bytes& data) {
          return ownFetch.check(data) && (data.size() != static_cast<std::size_t>(bankFileCount) ||
                                          namesEachSlotAlike(data, voiceCount, slotInByte(mxLocationByte)));
        })};
  }();
  return bundle;
}

VoiceTrussRef makeVoiceTruss(ToMidiFn<Bytes> toMidi) {
  return std::make_shared<const SinglePatchTruss>("matrix6.voice", voiceParms(),
                                                  SinglePatchTrussOptions{
                                                      .fromMidi = voiceParser(),
                                                      .toMidi = std::move(toMidi),
                                                      .name = voiceName(),
                                                      .initURL = Rsrc::syx("matrix1000-voice"),
                                                      .valid = mxVoiceValidity(),
                                                      .randomize = Randomizer::all(&voiceRandomValues),
                                                  });
}

const VoiceTrussRef& voiceTruss() {
  static const VoiceTrussRef truss = makeVoiceTruss(locationVoice(0));
  return truss;
}

const ToMidiFn<BankBody>& bankToMidi() {
  static const ToMidiFn<BankBody> fn = ToMidiFn<BankBody>::basic(&locationVoice);
  return fn;
}

VoiceBankRef makeBankTruss(VoiceTrussRef voice) {
  auto parser = FromMidiFn<BankBody>::basic(voice, voiceCount, FromMidiFn<Bytes>::bt(mxBankSlot()));
  return std::make_shared<const SingleBankTruss>(std::move(voice), voiceCount,
                                                 SomeBankTrussOptions<SinglePatchTruss>{
                                                     .toMidi = bankToMidi(),
                                                     .fromMidi = std::move(parser),
                                                     .initURL = Rsrc::syx("matrix-1000-voice-bank"),
                                                     .valid = mxBankValidity(),
                                                 });
}

const VoiceBankRef& bankTruss() {
  static const VoiceBankRef truss = makeBankTruss(voiceTruss());
  return truss;
}

}  // namespace Talmund::Matrix6

namespace Talmund::Matrix1000 {

using namespace zv;

const ToMidiFn<Bytes>& editBufferVoice() {
  static const ToMidiFn<Bytes> fn = Matrix6::mxVoiceFrame(ByteTransform::const_({Matrix6::mxVoiceToEditBuffer, 0x00}));
  return fn;
}

const Matrix6::VoiceTrussRef& voiceTruss() {
  static const Matrix6::VoiceTrussRef truss = Matrix6::makeVoiceTruss(editBufferVoice());
  return truss;
}

const Matrix6::VoiceBankRef& bankTruss() {
  static const Matrix6::VoiceBankRef truss = Matrix6::makeBankTruss(voiceTruss());
  return truss;
}

}  // namespace Talmund::Matrix1000
