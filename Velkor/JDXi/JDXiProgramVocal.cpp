// The JD-Xi program's vocal effect (auto pitch and vocoder), its arpeggio and the one-byte
// block that fills its spare area.

#include <iterator>
#include <memory>
#include <string_view>

#include "Velkor/JDXi/JDXiProgramBlocks.h"
#include "Velkor/JDXi/JDXiRecords.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::JDXi {
namespace {

using namespace zv;
using namespace zv::sp;
using namespace records;

// In this file's option lists the position is the stored value, counted from 0, so "Elec 1" is
// sent as 2. Reordering or inserting a text changes what existing patches show, without any
// compile error.
constexpr std::string_view progVocalPitchTypes[] = {"Soft", "Hard", "Elec 1", "Elec 2"};
constexpr std::string_view progVocalPitchScales[] = {"Chromatic", "Maj(Min)"};
// clang-format off
constexpr std::string_view progVocalPitchKeys[] = {
    "C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B",
    "Cm", "C#m", "Dm", "D#m", "Em", "Fm", "F#m", "Gm", "G#m", "Am", "Bbm", "Bm",
};
// clang-format on
static_assert(std::size(progVocalPitchKeys) == 24);
// Spelled with sharps throughout, while the key list above mixes flats and sharps, so the two
// cannot share one array.
constexpr std::string_view progVocalPitchNotes[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
constexpr std::string_view progVocalVocoderEnvs[] = {"Sharp", "Soft", "Long"};
// Value 0 switches the filter out, and the frequencies run from value 1 ("1000") to value 13
// ("16000").
constexpr std::string_view progVocalHiPassCutoffs[] = {"Bypass", "1000", "1250", "1600", "2000",  "2500",  "3150",
                                                       "4000",   "5000", "6300", "8000", "10000", "12500", "16000"};
// The count guards against a lost comma: C++ joins adjacent string literals, so two texts would
// silently merge and each later one would move down by one value.
static_assert(std::size(progVocalHiPassCutoffs) == 14);
// The shared output list is built at run time.
constexpr SpanRecord progVocalOutLater = maxRecord(4);

// `.b` is the offset inside the block. 0x0D and 0x0F have no row, so offsets cannot be derived
// from a row's position. Where maxRecord has a second argument, it shifts the shown value: gender
// is stored as 0 to 20 and shown as -10 to +10, so a stored 10 reads 0.
constexpr ParmRecord progVocalRecords[] = {
    {.path = {level}, .b = 0x00, .span = full},
    {.path = {pan}, .b = 0x01, .span = panSpan},
    {.path = {delay}, .b = 0x02, .span = full},
    {.path = {reverb}, .b = 0x03, .span = full},
    {.path = {out, assign}, .b = 0x04, .span = progVocalOutLater},
    {.path = {auto_, pitch, on}, .b = 0x05, .span = onOff},
    {.path = {auto_, pitch, type}, .b = 0x06, .span = optsRecord(progVocalPitchTypes)},
    {.path = {auto_, pitch, scale}, .b = 0x07, .span = optsRecord(progVocalPitchScales)},
    {.path = {auto_, pitch, key}, .b = 0x08, .span = optsRecord(progVocalPitchKeys)},
    {.path = {auto_, pitch, note}, .b = 0x09, .span = optsRecord(progVocalPitchNotes)},
    {.path = {auto_, pitch, gender}, .b = 0x0A, .span = maxRecord(20, -10)},
    {.path = {auto_, pitch, octave}, .b = 0x0B, .span = maxRecord(2, -1)},
    {.path = {auto_, pitch, balance}, .b = 0x0C, .span = maxRecord(100, -50)},
    {.path = {vocoder, env}, .b = 0x0E, .span = optsRecord(progVocalVocoderEnvs)},
    {.path = {vocoder, mic, sens}, .b = 0x10, .span = full},
    {.path = {vocoder, synth, level}, .b = 0x11, .span = full},
    {.path = {vocoder, mic, mix}, .b = 0x12, .span = full},
    {.path = {vocoder, mic, hi, pass}, .b = 0x13, .span = optsRecord(progVocalHiPassCutoffs)},
};
// Offsets 0x00 to 0x13 are 20 places, less the two without a row. Adding or dropping a parameter
// means changing this number too.
static_assert(std::size(progVocalRecords) == 18);

constexpr std::string_view progCtrlResolutions[] = {"4", "8", "8L", "8H", "8t", "16", "16L", "16H", "16t"};
constexpr std::string_view progCtrlLengths[] = {"30", "40", "50", "60", "70", "80", "90", "100", "120", "Full"};
// The groups of three stop after "UpDown" (value 8): 9 is "Random/L", 10 is "Random" and 11 is
// "Phrase".
constexpr std::string_view progCtrlMotifs[] = {"Up/L",     "Up/H",     "Up",     "Down/L",   "Down/H", "Down",
                                               "UpDown/L", "UpDown/H", "UpDown", "Random/L", "Random", "Phrase"};

// The instrument's own texts: two of them have no blank before the parenthesis.
// clang-format off
constexpr std::string_view progCtrlArpStyles[] = {
    "Basic 1 (a)", "Basic 2 (a)", "Basic 3 (a)", "Basic 4 (a)", "Basic 5 (a)", "Basic 6 (a)", "Seq Ptn 1 (2)", "Seq Ptn 2 (2)",
    "Seq Ptn 3 (2)", "Seq Ptn 4 (2)", "Seq Ptn 5 (2)", "Seq Ptn 6 (3)", "Seq Ptn 7 (3)", "Seq Ptn 8 (3)", "Seq Ptn 9 (3)", "Seq Ptn 10 (3)",
    "Seq Ptn 11 (3)", "Seq Ptn 12 (3)", "Seq Ptn 13 (3)", "Seq Ptn 14 (3)", "Seq Ptn 15 (3)", "Seq Ptn 16 (3)", "Seq Ptn 17 (3)", "Seq Ptn 18 (4)",
    "Seq Ptn 19 (4)", "Seq Ptn 20 (4)", "Seq Ptn 21 (4)", "Seq Ptn 22 (4)", "Seq Ptn 23 (4)", "Seq Ptn 24 (4)", "Seq Ptn 25 (4)", "Seq Ptn 26 (4)",
    "Seq Ptn 27 (4)", "Seq Ptn 28 (4)", "Seq Ptn 29 (4)", "Seq Ptn 30 (5)", "Seq Ptn 31 (5)", "Seq Ptn 32 (6)", "Seq Ptn 33 (p)", "Seq Ptn 34 (p)",
    "Seq Ptn 35 (p)", "Seq Ptn 36 (p)", "Seq Ptn 37 (p)", "Seq Ptn 38 (p)", "Seq Ptn 39 (p)", "Seq Ptn 40 (p)", "Seq Ptn 41 (p)", "Seq Ptn 42 (p)",
    "Seq Ptn 43 (p)", "Seq Ptn 44 (p)", "Seq Ptn 45 (p)", "Seq Ptn 46 (p)", "Seq Ptn 47 (p)", "Seq Ptn 48 (p)", "Seq Ptn 49 (p)", "Seq Ptn 50 (p)",
    "Seq Ptn 51 (p)", "Seq Ptn 52 (p)", "Seq Ptn 53 (p)", "Seq Ptn 54 (p)", "Seq Ptn 55 (p)", "Seq Ptn 56 (p)", "Seq Ptn 57 (p)", "Seq Ptn 58 (p)",
    "Seq Ptn 59 (p)", "Seq Ptn 60 (p)", "Bassline 1 (1)", "Bassline 2 (1)", "Bassline 3 (1)", "Bassline 4 (1)", "Bassline 5 (1)", "Bassline 6 (1)",
    "Bassline 7 (1)", "Bassline 8 (1)", "Bassline 9 (1)", "Bassline 10 (2)", "Bassline 11 (2)", "Bassline 12 (2)", "Bassline 13 (2)", "Bassline 14 (2)",
    "Bassline 15 (2)", "Bassline 16 (3)", "Bassline 17 (3)", "Bassline 18 (3)", "Bassline 19 (3)", "Bassline 20 (3)", "Bassline 21 (3)", "Bassline 22 (p)",
    "Bassline 23 (p)", "Bassline 24 (p)", "Bassline 25 (p)", "Bassline 26 (p)", "Bassline 27 (p)", "Bassline 28 (p)", "Bassline 29 (p)", "Bassline 30 (p)",
    "Bassline 31 (p)", "Bassline 32 (p)", "Bassline 33 (p)", "Bassline 34 (p)", "Bassline 35 (p)", "Bassline 36 (p)", "Bassline 37 (p)", "Bassline 38 (p)",
    "Bassline 39 (p)", "Bassline 40 (p)", "Bassline 41 (p)", "Sliced 1 (a)", "Sliced 2 (a)", "Sliced 3 (a)", "Sliced 4 (a)", "Sliced 5 (a)",
    "Sliced 6 (a)", "Sliced 7 (a)", "Sliced 8 (a)", "Sliced 9 (a)", "Sliced 10 (a)", "Gtr Arp 1 (4)", "Gtr Arp 2 (5)", "Gtr Arp 3 (6)",
    "Gtr Backing 1(a)", "Gtr Backing 2(a)", "Key Bckng1 (a)", "Key Bckng2 (a)", "Key Bckng3 (1-3)", "1/1 Note Trg (1)", "1/2 Note Trg (1)", "1/4 Note Trg (1)",
};
// 128 texts fill the whole range of a 7-bit data byte, 0 to 127. The families follow each other
// without gaps: six Basic and sixty Seq Ptn styles put "Bassline 1 (1)" at 66.
static_assert(std::size(progCtrlArpStyles) == 128);
// clang-format on

constexpr ParmRecord progCtrlRecords[] = {
    {.path = {resolution}, .b = 0x01, .span = optsRecord(progCtrlResolutions)},
    {.path = {length}, .b = 0x02, .span = optsRecord(progCtrlLengths)},
    {.path = {on}, .b = 0x03, .span = onOff},
    {.path = {style}, .b = 0x05, .span = optsRecord(progCtrlArpStyles)},
    {.path = {motif}, .b = 0x06, .span = optsRecord(progCtrlMotifs)},
    {.path = {octave, range}, .b = 0x07, .span = octaves},
    {.path = {accent, rate}, .b = 0x09, .span = maxRecord(100)},
    {.path = {velo}, .b = 0x0A, .span = full},
};
// The block is 0x0C bytes long, but 0x00, 0x04, 0x08 and 0x0B have no row here.
static_assert(std::size(progCtrlRecords) == 8);

}  // namespace

// Built on the first call and kept for the life of the program. C++ makes the initialisation of a
// local static thread-safe, and every caller gets a reference to the same shared pointer.
const SingleWerkRef& jdxiProgramVocalWerk() {
  static const SingleWerkRef werk = [] {
    Parms parms = parmsFromRecords(progVocalRecords);
    // Taken by reference, because the loop replaces a span inside `parms` itself; with a copy the
    // placeholder would stay.
    for (auto& p : parms) {
      // The row is found by its path, so a changed path in the table must be changed here as well.
      // Otherwise nothing matches, and the output stays a bare number from 0 to 4 instead of
      // "EFX1" to "Direct".
      if (p.path == SynthPath{out, assign}) p.span = ParmSpan::options(jdxiOutAssignOptions());
    }
    // The size, 0x18, reaches past the last parameter at 0x13, so the block has bytes that no row
    // describes. The final `false` means no name field is set up; with `true`, jdxiBlockWerk would
    // read a name from the first 12 bytes.
    return jdxiBlockWerk("Program Vocal", parms, VelkorAddress(0x18), VelkorAddress(0x100), false);
  }();
  return werk;
}

// The table needs no run-time changes, so the records go straight into the block, which starts at
// 0x4000. Like the vocal block it is created once, on first use, and carries no name.
const SingleWerkRef& jdxiProgramControllerWerk() {
  static const SingleWerkRef werk = jdxiBlockWerk("Program Controller", parmsFromRecords(progCtrlRecords), VelkorAddress(0x0C),
                                                  VelkorAddress(0x4000), false);
  return werk;
}

// A block of one byte at 0x1000 with an empty parameter list: it has a size and an address, but
// offers nothing to edit.
const SingleWerkRef& jdxiProgramExtra1Werk() {
  static const SingleWerkRef werk = jdxiBlockWerk("Program Extra1", Parms{}, VelkorAddress(0x01), VelkorAddress(0x1000), false);
  return werk;
}

}  // namespace Velkor::JDXi
