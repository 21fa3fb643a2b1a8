// The K1 single's parameter table: the common settings, the four source mutes and the four
// sources, each source parameter in four bytes side by side, one a source.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Pellan/K1/K1.h"
#include "ZVAPI/Parameters/PackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Iso.h"

namespace Pellan::K1 {

using namespace zv;
using namespace zv::sp;

namespace {

// clang-format off
constexpr std::array<std::string_view, 256> k1WaveNames{
    "SIN 1st", "SIN 2nd", "SIN 3rd", "SIN 4th", "SIN 5th", "SIN 6th", "SIN 7th", "SIN 8th", "SIN 9th", "SIN 10th",
    "SIN 11th", "SIN 12th", "SIN 16th", "SAW 1", "SAW 2", "SAW 3", "SAW 4", "SAW 5", "SAW 6", "SAW 7", "SAW 8",
    "SAW 9", "SAW 10", "SAW 11", "SAW 12", "SAW 13", "SAW 14", "SAW 15", "SAW 16", "SAW 17", "SAW 18", "SAW 19",
    "SQUARE 1", "SQUARE 2", "SQUARE 3", "SQUARE 4", "SQUARE 5", "INVERSE-SAW", "TRIANGLE", "RANDOM", "FRENCH HORN",
    "STRING", "STRING", "STRING PAD", "PIANO 1", "EL. GRAND", "E. PIANO 1", "E. PIANO 2", "E. PIANO 3", "CLAVI",
    "VIBE", "A. GUITAR", "F. GUITAR", "F. GUITAR", "Ac BASS", "Ac BASS", "DIGI BASS 1", "PICK BASS", "DIGI BASS 2",
    "ROUND BASS", "FRETLESS", "FRETLESS", "FLUTE", "PANFLUTE", "HARMONICA", "GLOCKEN", "TINE", "HARP", "MARIMBA",
    "E. TOM", "LOG DRUM", "JAZZ ORGAN 1", "MELLO PAD", "SYNTH SOLO", "SYNTH 2", "FRENCH HORN", "FRENCH HORN",
    "BRASS", "BRASS", "BRASS", "BRASS", "TRUMPET", "TRUMPET", "VIOLIN", "STRING", "PIANO 1", "PIANO 2", "PIANO 3",
    "PIANO 2", "PIANO 3", "PIANO 4", "PIANO 4", "EL. GRAND", "E. PIANO 1", "E. PIANO 2", "E. PIANO 2", "CLAVI",
    "HARPSICHORD", "VIBE", "A. GUITAR", "F. GUITAR", "STRAT", "STRAT", "Ac BASS", "PULL BASS", "PULL BASS",
    "ROUND BASS", "SLAP BASS", "SLAP BASS", "SLAP BASS", "FRETLESS", "FRETLESS", "SYNTH BASS", "SYNTH BASS",
    "HARMONICA", "CLARINET", "CLARINET", "OBOE", "OBOE", "SHAKUHACHI", "ORIENTAL BELL", "ORIENTAL BELL", "BELL",
    "KOTO", "SITAR", "E. TOM", "LOG DRUM", "LOG DRUM", "STEEL DRUM", "STEEL DRUM", "VOICE 1", "VOICE 2", "ACCORDION",
    "ACCORDION", "JAZZ ORGAN 2", "ROCK ORGAN 1", "DRAW BAR 1", "DRAW BAR 2", "PIPE ORGAN 1", "PIPE ORGAN 2",
    "ROCK ORGAN 2", "SYNTH SOLO", "SYNTH SOLO", "SYNTH 2", "SYNTH 2", "SYNTH 3", "BRASS", "BRASS", "ORCHESTRA",
    "PIANO 1", "PIANO 4", "E. PIANO 1", "E. PIANO 1", "E. PIANO 2", "E. PIANO 3", "CLAVI", "HARPSICHORD",
    "HARPSICHORD", "VIBE", "DIGI BASS 1", "DIGI BASS 2", "DIGI BASS 2", "PICK BASS", "GLOCKEN", "GLOCKEN", "TINE",
    "TINE", "TINE", "TUBE BELL", "TUBE BELL", "TUBE BELL", "XYLOPHONE", "XYLOPHONE", "HARP", "KOTO", "SITAR",
    "SITAR", "KALIMBA", "KALIMBA", "KALIMBA", "LOG DRUM", "STEEL DRUM", "PIPE ORGAN 3", "PIPE ORGAN 3", "SYNTH 1",
    "SYNTH 2", "SYNTH 3", "SYNTH 3", "SYNTH 4", "SYNTH 4", "CLAVI", "DIGI BASS 1", "DIGI BASS 1", "PICK BASS",
    "PICK BASS", "ROUND BASS", "ROUND BASS", "HARMONICA", "HARMONICA", "HARP", "KOTO", "SITAR", "MARIMBA", "SYNTH 1",
    "BASS DRUM", "Ac SNARE", "TIGHT SNARE", "E. SNARE", "RIM", "Ac TOM", "H. HAT", "CRASH", "RIDE", "STRAT GUITAR",
    "FUZZ MUTE", "A. GUITAR", "F. GUITAR", "GUITAR HARMO", "PULL BASS", "BASS HARMO", "BOWED STRING",
    "STRING ATTACK", "STRING SUS", "PIZZICATO", "PIANO", "EL. GRAND", "PIANO NOISE", "TRUMPET", "SHAKUHACHI ATTACK",
    "SHAKUHACHI SUS", "PAN FLUTE ATTACK", "PAN FLUTE SUS", "VOICE", "WHITE NOISE", "STRING LOOP", "SHAKUHACHI LOOP",
    "PAN FLUTE LOOP", "VOICE LOOP", "WHITE NOISE LOOP", "Ac SNARE LOOP", "F. GUITAR LOOP", "PULL BASS LOOP",
    "OMNIBUS LOOP 1", "OMNIBUS LOOP 2", "OMNIBUS LOOP 3", "OMNIBUS LOOP 4", "OMNIBUS LOOP 5", "OMNIBUS LOOP 6",
    "OMNIBUS LOOP 7", "OMNIBUS LOOP 8", "Ac SNARE REV", "Ac TOM REV", "F. GUITAR REV", "H. HAT ALT", "CRASH ALT",
    "PIANO NOISE ALT"};
// clang-format on

constexpr std::string_view k1PolyTexts[] = {"Poly 1", "Poly 2", "Solo"};
// In these option lists the position of a text is the stored value, so reordering one changes what
// existing patches show. Byte 11 packs four such settings: with 0x2E there, bits 0-1 hold 2
// ("Solo"), bit 2 holds 1 ("4"), bits 3-4 hold 1 ("2→1") and bits 5-6 hold 1 ("4→3").
constexpr std::string_view k1StructureTexts[] = {"2", "4"};
constexpr std::string_view k1Am0Texts[] = {"Off", "2→1", "2←1"};
constexpr std::string_view k1Am1Texts[] = {"Off", "4→3", "4←3"};
// Stored in bits 0-1 of byte 17, so the four shapes use up every value of the field; the key scale
// curve and the wheel setting sit above them in the same byte.
constexpr std::string_view k1VibShapeTexts[] = {"Tri", "Saw", "Sqr", "Rnd"};
constexpr std::string_view k1ModWheelTexts[] = {"Depth", "Speed"};

/// Stored 0-100, shown -50 ... +50.
constexpr SpanRecord k1Signed = rngRecord(0, 100, -50);
constexpr SpanRecord k1Hundred = maxRecord(100);

// Makes one table row at compile time; parmsFromRecords turns the rows into parameters at run
// time. The first number of a row is its byte in the patch. Bits are named only where several
// settings share a byte, as in 11, 17 and 35.
constexpr ParmRecord k1Rec(PathRecord path, int b, int p, SpanRecord span, int bitLo = noValue, int bitHi = noValue) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.p = p;
  r.bitLo = bitLo;
  r.bitHi = bitHi;
  r.span = span;
  return r;
}

// clang-format off
constexpr ParmRecord k1CommonRows[] = {
    k1Rec({volume}, 10, 3, maxRecord(99, 1)),
    k1Rec({poly}, 11, 27, optsRecord(k1PolyTexts), 0, 1),
    k1Rec({structure}, 11, 14, optsRecord(k1StructureTexts), 2, 2),
    k1Rec({am, i(0)}, 11, 36, optsRecord(k1Am0Texts), 3, 4),
    k1Rec({am, i(1)}, 11, 37, optsRecord(k1Am1Texts), 5, 6),
    k1Rec({pressure, freq}, 12, 24, k1Signed),
    k1Rec({vib, depth}, 13, 15, k1Signed),
    k1Rec({vib, pressure}, 14, 18, k1Signed),
    k1Rec({bend}, 15, 25, maxRecord(12)),
    k1Rec({vib, speed}, 16, 16, k1Hundred),
    k1Rec({vib, shape}, 17, 17, optsRecord(k1VibShapeTexts), 0, 1),
    k1Rec({key, scale, curve}, 17, 26, maxRecord(4, 1), 2, 4),
    k1Rec({vib, modWheel}, 17, 19, optsRecord(k1ModWheelTexts), 5, 6),
    k1Rec({auto_, bend, depth}, 18, 20, k1Signed),
    k1Rec({auto_, bend, sp::time}, 19, 21, k1Hundred),
    k1Rec({auto_, bend, velo}, 20, 22, k1Signed),
    k1Rec({auto_, bend, keyTrk}, 21, 23, k1Signed),
};
/// Source 1's bytes before its wave.
constexpr ParmRecord k1SourceHeadRows[] = {
    k1Rec({fine}, 23, 30, k1Signed),
    k1Rec({coarse}, 27, 28, maxRecord(127)),
};
/// Source 1's bytes after its wave; byte 35 is shared by the wave's top bit and four settings.
constexpr ParmRecord k1SourceTailRows[] = {
    k1Rec({keyTrk}, 35, 31, maxRecord(1), 1, 1),
    k1Rec({vib}, 35, 32, maxRecord(1), 2, 2),
    k1Rec({pressure}, 35, 33, maxRecord(1), 3, 3),
    k1Rec({velo, curve}, 35, 47, maxRecord(7, 1), 4, 6),
    k1Rec({level}, 39, 41, k1Hundred),
    k1Rec({delay}, 43, 42, k1Hundred),
    k1Rec({attack}, 47, 43, k1Hundred),
    k1Rec({decay}, 51, 44, k1Hundred),
    k1Rec({sustain}, 55, 45, k1Hundred),
    k1Rec({release}, 59, 46, k1Hundred),
    k1Rec({level, velo}, 63, 48, k1Signed),
    k1Rec({level, pressure}, 67, 49, k1Signed),
    k1Rec({level, keyTrk}, 71, 50, k1Signed),
    k1Rec({sp::time, velo}, 75, 51, k1Signed),
    k1Rec({sp::time, keyTrk}, 79, 52, k1Signed),
    k1Rec({freq, keyTrk}, 83, 34, k1Signed),
};
// clang-format on

constexpr PackIso::Bytter k1WavePieces[] = {PackIso::Bytter::b(0, std::nullopt, IntRange{0, 6}), PackIso::Bytter::byteBit(4, 0, 7)};

}  // namespace

// A centred view of coarse tuning: stored 60 shows as -24, 84 as 0 and 108 as +24. The {coarse}
// row itself carries the full 0-127, so a stored value may lie outside this span.
const ParmSpan& coarseSpan() {
  static const ParmSpan span = ParmSpan::rng(IntRange{60, 108}, -84);
  return span;
}

// Shows the number as a note name over 0-127, the same range as the {coarse} row, where coarseSpan
// shows a signed offset.
const ParmSpan& fixedKeySpan() {
  static const ParmSpan span = ParmSpan::iso(Iso<float, std::string>::noteName("C-4", true), IntRange{0, 127});
  return span;
}

// A wave number needs eight bits and a sysex data byte carries seven, so the number is split: bits
// 0-6 go to the wave's own byte and bit 7 to bit 0 of the byte four further on. Wave 200 (0xC8) in
// source 1 puts 0x48 in byte 31 and sets bit 0 of byte 35. The offsets are relative, so the same
// pack serves source 2 at bytes 32 and 36.
const PackIso& wavePack() {
  static const PackIso pack = PackIso::relSplit({std::begin(k1WavePieces), std::end(k1WavePieces)});
  return pack;
}

// One text for each of the 256 stored values, numbered from 1. The number also tells apart waves
// of the same name: values 41 and 42 read "42: STRING" and "43: STRING".
const std::vector<std::string>& waveOptions() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out;
    out.reserve(k1WaveNames.size());
    for (std::size_t k = 0; k < k1WaveNames.size(); ++k) out.push_back(std::to_string(k + 1) + ": " + std::string(k1WaveNames[k]));
    return out;
  }();
  return list;
}

// Built on the first call and shared from then on, like the other lists here; callers get a
// reference that stays valid until the program ends.
const Parms& singleCommonParms() {
  static const Parms list = parmsFromRecords(k1CommonRows);
  return list;
}

// All four mutes live in byte 22, source n in bit n. The byte step is therefore 0 and the function
// picks the bit instead: the third source, n = 2, uses bit 2.
const Parms& sourceMuteParms() {
  static const Parms list = Parms::prefix({src}, Repeat{.count = 4, .bx = 0}, [](int n) {
    return Parms{Parm::make(std::nullopt, {mute}, 22, std::nullopt, IntRange{n, n}, {}, std::nullopt, ParmSpan::max(1))};
  });
  return list;
}

// Describes source 1 and repeats it four times, one byte further each time, because the four
// sources' values for a setting lie side by side. {fine} runs from byte 23 to 26, right before
// {coarse} at 27, and the last row, at 83, ends at 86 for source 4.
const Parms& sourceParms() {
  static const Parms list = [] {
    // Built by hand because k1Rec takes no pack, and the wave needs wavePack to reach its top bit.
    // It goes between the head and tail rows to keep the list in byte order.
    const Parms wave{Parm::make(std::nullopt, {sp::wave}, 31, 35, std::nullopt, {}, wavePack(), ParmSpan::opts(waveOptions()))};
    return Parms::prefix({src}, Repeat{.count = 4, .bx = 1},
                         parmsFromRecords(k1SourceHeadRows) << wave << parmsFromRecords(k1SourceTailRows));
  }();
  return list;
}

// The whole single in byte order: common settings from byte 10, mutes in 22, sources from 23.
// Bytes 0-9 have no parameter here because they hold the name, which nameIso reads and writes.
const Parms& singleParms() {
  static const Parms list = singleCommonParms() << sourceMuteParms() << sourceParms();
  return list;
}

// Zero-based source number of a [src, i(n), ...] path. Other paths, a bare [src] among them, give
// 0, so a caller can't tell them from the first source. The size is tested first because path[1]
// is read next.
int sourceIndex(const SynthPath& path) {
  if (path.size() > 1 && path[0] == src && path[1].isIndex()) return static_cast<int>(path[1].index());
  return 0;
}

}  // namespace Pellan::K1
