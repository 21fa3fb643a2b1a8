// The SY77/TG77's 64 internal voices: one dump per slot, and the voice name lists of the
// internal and preset memories.

#include <string>
#include <vector>

#include "Omberly/TG77/TG77BulkFile.h"
#include "Omberly/TG77/TG77Voice.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Omberly::TG77 {

using namespace zv;
using T = ByteTransform;
using Fn = MidiTransformFn<SinglePatchTruss>;

namespace {

constexpr int voiceCount = 64;
constexpr int smallestBank = 64 * 221;
// A changed slot is written into the instrument's memory, which takes its time.
constexpr int slotPause = 100;
constexpr int throttle = 10;
const std::string_view bulkVoiceHeader = "LM  8101VC";

/// The voices of a whole-memory dump: a dump to each of the 64 slots, of a voice mode's length.
bool bulkFileHoldsVoices(const Bytes& bytes) {
  static const BulkPart voices{.header = bulkVoiceHeader, .dumpSizes = {voiceDumpSizes.begin(), voiceDumpSizes.end()}, .slots = voiceCount};
  return bulkFileHolds(bytes, voices);
}

/// Messages with their slot in byte 31. An edit-buffer dump (byte 30 = 7F) carries no slot of
/// its own and takes the one it arrived at, rather than the slot its 30 would name.
MidiMessages slotted(const MidiMessages& messages) {
  MidiMessages out;
  out.reserve(messages.size());
  for (std::size_t k = 0; k < messages.size(); ++k) {
    Bytes bytes = messages[k].bytes();
    if (bytes.size() > 31 && bytes[30] == 0x7F) {
      bytes[30] = 0x00;
      bytes[31] = static_cast<std::uint8_t>(k & 0x3F);
    }
    out.push_back(MidiMessage::sysex(std::move(bytes)));
  }
  return out;
}

}  // namespace

ToMidiFn<Bytes> voiceBankSlotToMidi(int slot) {
  Bytes memory(14, 0);
  memory.insert(memory.end(), {0x00, static_cast<std::uint8_t>(slot & 0xFF)});
  return bulkToMidi(T::enc("LM  8101VC") + T::const_(std::move(memory)) + voiceDataBytes());
}

bool voiceBankValidData(const Bytes& bytes) {
  static const SysexFileShape voices = voiceDumps(voiceCount);
  return bytes.size() >= static_cast<std::size_t>(smallestBank) && voices.matches(bytes);
}

namespace {

/// The slot a voice dump fills: its memory number, or where it arrives for a dump of the edit
/// buffer, as `slotted` places it.
std::optional<int> voiceSlotOf(ByteSpan dump, std::size_t place) {
  if (dump.size() <= 32) return std::nullopt;
  return dump[30] == 0x7F ? static_cast<int>(place & 0x3F) : dump[31] & 0x3F;
}

/// A file of two dumps to one slot opens, the later in it; a bank fetched voice by voice is
/// whole only with every slot's own voice.
bool voiceBankCompleteFetch(const Bytes& bytes) { return voiceBankValidData(bytes) && namesEachSlotAlike(bytes, voiceCount, &voiceSlotOf); }

}  // namespace

const SingleBankRef& voiceBankTruss() {
  static const auto truss = [] {
    const auto location = FromMidiFn<Bytes>::bt(T::byte(31) >> T::bits(0, 5));
    const auto reader = FromMidiFn<BankBody>::basic(voicePatchTruss(), voiceCount, location);
    return std::make_shared<const SingleBankTruss>(
        voicePatchTruss(), voiceCount,
        SomeBankTrussOptions<SinglePatchTruss>{
            .toMidi = ToMidiFn<BankBody>::basic(&voiceBankSlotToMidi),
            .fromMidi = FromMidiFn<BankBody>::fn(
                [reader](const MidiMessages& messages) { return reader.call(slotted(bulkPartMessages(messages, bulkVoiceHeader))); }),
            .valid = withBulkFiles(ValidBundle{ValidSizeFn::fn([](int n) { return n >= smallestBank; }),
                                               ValidDataFn::fn(&voiceBankValidData), ValidDataFn::fn(&voiceBankCompleteFetch)},
                                   smallestBank, &bulkFileHoldsVoices),
        });
  }();
  return truss;
}

const MidiTransform& voiceBankMidiTransform() {
  static const MidiTransform transform =
      MidiTransform::single(throttle, Fn::bank(Fn::BankPatch::location(&voiceBankSlotToMidi, slotPause)));
  return transform;
}

const std::vector<std::string>& voiceNumberNames() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out;
    for (int k = 1; k <= voiceCount; ++k) out.push_back(std::to_string(k));
    return out;
  }();
  return list;
}

const std::array<std::string_view, 64> preset1VoiceNames = {
    "A1. SP|Cosmo",   "A2. SP:Metroid", "A3. SP:Diamond", "A4. SP.Sqrpad",   "A5. SP|Arianne",  "A6. SP:Sawpad",
    "A7. SP:Darkpad", "A8. SP|Mystery", "A9. SP.Padfaze", "A10. SP:Twilite", "A11. SP|Annapad", "A12. AP.Ivory",
    "A13. AP|CP77",   "A14. AP|Bright", "A15. AP|Hammer", "A16. AP|Grand",   "B1. BR:Plucky",   "B2. BR|BigBand",
    "B3. BR:1980",    "B4. BR|Trmpets", "B5. BR.ModSyn",  "B6. BR|Ensembl",  "B7. BR|FrHorn",   "B8. BR|Soul",
    "B9. BR.FM Bite", "B10. EP|IceRing", "B11. EP.Synbord", "B12. EP.GS77",  "B13. EP|Knocker", "B14. EP.Beltine",
    "B15. EP|Dynomod", "B16. EP.Urbane", "C1. ME:St.Mick", "C2. ME|Blad",    "C3. ME|Forest",   "C4. ME.Gargoyl",
    "C5. ME|Pikloop", "C6. ME|Aquavox", "C7. ME:Alps",    "C8. ME.Cycles",   "C9. WN.Bluharp",  "C10. WN|Tenor",
    "C11. WN|Clarino", "C12. WN|AltoSax", "C13. WN|Moothie", "C14. WN|Saxion", "C15. WN.Flute",  "C16. WN|Ohboy",
    "D1. ST.Ripper",  "D2. ST:Violins", "D3. ST|Section", "D4. ST.SynStrg",  "D5. ST.Chamber",  "D6. BA|Frtless",
    "D7. BA|Starred", "D8. BA.HardOne", "D9. BA:VC1",     "D10. BA:VC2",     "D11. BA.VC3",     "D12. BA.Rox",
    "D13. BA|Woodbas", "D14. BA.Round", "D15. BA:Erix",   "D16. BA.FMFrtls",
};

const std::array<std::string_view, 64> preset2VoiceNames = {
    "A1. SC:Neworld", "A2. SC.Stratos", "A3. SC.Ripples", "A4. SC.Digitak",  "A5. SC.Hone",     "A6. SC:Spaces",
    "A7. SC|Sybaby",  "A8. SC|Icedrop", "A9. SC|Wired",   "A10. SL.Gnome",   "A11. SL.SawMono", "A12. SL:SqrMono",
    "A13. SL.Pro77",  "A14. SL.Nester", "A15. SL:Eazy",   "A16. SL:Lips",    "B1. KY|Bosh",     "B2. KY|Wahclav",
    "B3. KY.Wires",   "B4. KY:Tradclv", "B5. KY.Thumper", "B6. KY|Modclav",  "B7. PL.Sitar",    "B8. PL.Harp",
    "B9. PL|Saratog", "B10. PL|Steel",  "B11. PL|Twelve", "B12. PL|Shonuff", "B13. PL|MutGtr",  "B14. PL.Guitar",
    "B15. PL.Shami",  "B16. PL:Koto",   "C1. OR.YC45D",   "C2. OR|Pipes",    "C3. OR:Jazzman",  "C4. OR.Combo",
    "C5. PC.Marimba", "C6. PC|OzHamer", "C7. PC:Tobago",  "C8. PC.Vibes",    "C9. PC|Glass",    "C10. PC|Island",
    "C11. PC|GrtWall", "C12. CH.Itopia", "C13. CH:GaChoir", "C14. CH:Chamber", "C15. CH|Spirit", "C16. CH:ChorMst",
    "D1. SE*Goto>1",  "D2. SE.Xpander", "D3. SE*Inferno", "D4. SE*Them!!!",  "D5. OR*Gassman",  "D6. BR*ZapBras",
    "D7. BR*BrasOrc", "D8. PL*Stairwy", "D9. ST*Widestg", "D10. ST*Symflow", "D11. ST*Quartet", "D12. ST*Tutti",
    "D13. ME*Voyager", "D14. ME*Galaxia", "D15. DR Both", "D16. DR Group2",
};

}  // namespace Omberly::TG77
