// The D-50 patch: seven 64-byte blocks, named in the instrument's own character code, read
// from any split of its data and sent one message a block.

#include <cstddef>
#include <string>
#include <string_view>

#include "Velkor/D50/D50.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::D50 {

using zv::Bytes;
using zv::NamePackIso;
using zv::VelkorAddress;
using zv::VelkorSinglePatchTrussWerk;

namespace {

// A character's position is its byte: space is 0, A is 1, a is 27, 1 is 53, 0 is 62 and the hyphen
// is 63. Changing the order would change how stored names read.
constexpr std::string_view d50Characters = " ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890-";
constexpr VelkorAddress d50BlockSize{0x40};

// hi is one past the last byte. The tests run left to right, so hi is known not to be negative
// before it is cast.
bool d50NameRangeFits(const Bytes& bytes, int lo, int hi) { return lo >= 0 && hi >= lo && static_cast<std::size_t>(hi) <= bytes.size(); }

/// A value drawn from lo...hi, both ends included.
int d50Draw(int lo, int hi) { return lo + static_cast<int>(zv::randomUniform(static_cast<std::uint32_t>(hi - lo + 1))); }

}  // namespace

// A range that does not fit leaves bytes untouched. The loop reads hi - lo characters, so it
// relies on filteredName to return that many.
void d50PackName(Bytes& bytes, const std::string& name, int lo, int hi) {
  if (!d50NameRangeFits(bytes, lo, hi)) return;
  const std::string filtered = NamePackIso::filteredName(name, hi - lo);
  for (int k = 0; k < hi - lo; ++k) {
    const auto at = d50Characters.find(filtered[static_cast<std::size_t>(k)]);
    // A character outside the table is stored as 0, the space. The name "Ab" is stored as 1, 28.
    bytes[static_cast<std::size_t>(lo + k)] = at == std::string_view::npos ? 0 : static_cast<std::uint8_t>(at);
  }
}

std::string d50UnpackName(const Bytes& bytes, int lo, int hi) {
  if (!d50NameRangeFits(bytes, lo, hi)) return "";
  std::string name;
  for (int k = lo; k < hi; ++k) {
    const int b = bytes[static_cast<std::size_t>(k)];
    // Bytes from 64 up have no character and read as a space, which also keeps the index inside
    // the table.
    name += b < static_cast<int>(d50Characters.size()) ? d50Characters[static_cast<std::size_t>(b)] : ' ';
  }
  return NamePackIso::trailingTrimmed(name);
}

NamePackIso d50NamePackIso(int lo, int hi) {
  return NamePackIso{
      .pack = [lo, hi](Bytes& bytes, const std::string& name) { d50PackName(bytes, name, lo, hi); },
      .unpack = [lo, hi](const Bytes& bytes) { return d50UnpackName(bytes, lo, hi); },
      .byteRange = {lo, hi},
  };
}

SynthPathInts d50VoiceCommonRandomize() {
  using namespace zv::sp;
  SynthPathInts values;
  // Draws 0, 1 or 2, so a random patch can land in mode 0, where d50LowerToneDimEffect dims the
  // lower tone, but not in mode 4.
  values.set({key, mode}, d50Draw(0, 2));
  values.set({volume}, 100);
  values.set({midi, send}, 0);
  values.set({midi, rcv}, 0);
  values.set({midi, pgmChange}, 0);
  return values;
}

// Turns both partials on, so chance cannot leave a tone silent through its switches.
SynthPathInts d50ToneCommonRandomize() {
  using namespace zv::sp;
  SynthPathInts values;
  values.set({partial, i(0), on}, 1);
  values.set({partial, i(1), on}, 1);
  return values;
}

SynthPathInts d50TonePartialRandomize() {
  using namespace zv::sp;
  SynthPathInts values;
  values.set({amp, level}, d50Draw(90, 100));
  values.set({amp, env, zv::sp::time, i(0)}, d50Draw(0, 20));
  values.set({amp, env, level, i(0)}, d50Draw(90, 100));
  values.set({pitch, keyTrk}, 11);  // "1": the pitch follows the keyboard
  values.set({pitch, env, mode}, 0);
  return values;
}

const VelkorSinglePatchTrussWerk& d50VoiceCommonWerk() {
  static const VelkorSinglePatchTrussWerk werk = d50SysexWerk().singlePatchWerk(
      "Voice Common", d50VoiceCommonParms(),
      {.size = d50BlockSize, .start = VelkorAddress(0x0300), .name = d50NamePackIso(0, 18), .randomize = &d50VoiceCommonRandomize});
  return werk;
}

// The start is the lower tone's block; d50VoiceMap gives the address for each of the two tones.
// The name fills bytes 0 to 9.
const VelkorSinglePatchTrussWerk& d50ToneCommonWerk() {
  static const VelkorSinglePatchTrussWerk werk = d50SysexWerk().singlePatchWerk(
      "Tone Common", d50ToneCommonParms(),
      {.size = d50BlockSize, .start = VelkorAddress(0x0240), .name = d50NamePackIso(0, 10), .randomize = &d50ToneCommonRandomize});
  return werk;
}

const VelkorSinglePatchTrussWerk& d50TonePartialWerk() {
  static const VelkorSinglePatchTrussWerk werk = d50SysexWerk().singlePatchWerk(
      "Tone Partial", d50TonePartialParms(), {.size = d50BlockSize, .start = VelkorAddress(0x0140), .randomize = &d50TonePartialRandomize});
  return werk;
}

// Each address byte counts seven bits, so 0x0040 plus 0x40 is 0x0100. The blocks adjoin from byte
// 0 to 447: 0x0300 is 384, and the 64 bytes of common end the patch. hi and lo are the tones that
// d50ToneSidePrefix picks.
const BlockMap& d50VoiceMap() {
  using namespace zv::sp;
  static const BlockMap map{
      {{common}, VelkorAddress(0x0300), d50VoiceCommonWerk()},
      {{hi, common}, VelkorAddress(0x0100), d50ToneCommonWerk()},
      {{hi, partial, i(0)}, VelkorAddress(0x0000), d50TonePartialWerk()},
      {{hi, partial, i(1)}, VelkorAddress(0x0040), d50TonePartialWerk()},
      {{lo, common}, VelkorAddress(0x0240), d50ToneCommonWerk()},
      {{lo, partial, i(0)}, VelkorAddress(0x0140), d50TonePartialWerk()},
      {{lo, partial, i(1)}, VelkorAddress(0x0200), d50TonePartialWerk()},
  };
  return map;
}

// Ten bytes surround each message's data, which gives the two sizes: 7 × (64 + 10) is 518, and
// (256 + 10) + (192 + 10) is 468.
const zv::VelkorMultiPatchTrussWerk& d50VoiceWerk() {
  static const zv::VelkorMultiPatchTrussWerk werk = d50SysexWerk().compactMultiPatchWerk(
      "Voice", d50VoiceMap(),
      // The seven messages of a block each, or the instrument's two of 256 and 192 bytes.
      {.start = VelkorAddress(0), .initURL = Rsrc::syx("d50-voice"), .valid = zv::ValidBundle::sizes({468, 518})});
  return werk;
}

}  // namespace Velkor::D50
