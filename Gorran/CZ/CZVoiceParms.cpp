// The CZ voice's parameters and the instrument's codes behind them: the envelopes' rate and
// level scales with their fall and sustain flags, the waveform pair with its shared resonance
// bits, key follow with its table bytes, detune and the vibrato's three-byte values.

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Gorran/CZ/CZ.h"
#include "Gorran/Rsrc.h"
#include "ZVAPI/Parameters/PackIso.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Gorran::CZ101::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

using CZWrite = std::function<void(Bytes&, int)>;
using CZRead = std::function<int(const Bytes&)>;

/// Line 1's bytes lie this far after line 0's.
constexpr int czLineStride = 57;

// Offsets indexed by value / 16, which is 0-6 for 0-99. They are subtracted after the slope has
// doubled, so the delay and depth curves stay rising across each group of 16. Entry 0 is not
// reached, as values below 16 take a separate branch.
constexpr std::array<int, 7> czVibD{0, 0, 31, 125, 377, 1009, 2529};
// The same scheme for the vibrato rate, with its own slopes.
constexpr std::array<int, 7> czVibR{0, -32, 928, 3872, 11808, 31776, 79904};
// One entry per key follow setting 0-9, written into the byte after the setting. Reading uses the
// setting alone, so the two have to be written together.
constexpr std::array<int, 10> czDcwKeyTable{0x00, 0x1F, 0x2C, 0x39, 0x46, 0x53, 0x60, 0x6E, 0x92, 0xFF};
constexpr std::array<int, 10> czDcaKeyTable{0x00, 0x08, 0x11, 0x1A, 0x24, 0x2F, 0x3A, 0x45, 0x52, 0x5F};

// Per option: the first wave's code, the second wave's bits 1-4, the shared resonance type.
constexpr std::array<int, 8> czWave1Codes{0, 1, 2, 4, 5, 6, 6, 6};
// Options 5-7 share the value 13 and differ only in the resonance type; the ninth entry, 0, is the
// second wave switched off.
constexpr std::array<int, 9> czWave2Values{1, 3, 5, 9, 11, 13, 13, 13, 0};
constexpr std::array<int, 9> czResonance{0, 0, 0, 0, 0, 1, 2, 3, 0};

// Codes for a three-bit field, listed in option order; czOptionOf searches them to read the option
// back.
constexpr std::array<int, 3> czModCodes{0, 4, 3};
constexpr std::array<int, 4> czVibWaveCodes{0x08, 0x04, 0x20, 0x02};

/// Bits lo...hi of a data byte, and the byte with them replaced.
int czField(const Bytes& body, int k, int lo, int hi) { return (dataByte(body, k) >> lo) & ((1 << (hi - lo + 1)) - 1); }
// Bits outside lo...hi survive, which matters because several bytes hold two parameters. A v too
// wide for the field is cut to its low bits, not clamped.
void czSetField(Bytes& body, int k, int lo, int hi, int v) {
  const int mask = ((1 << (hi - lo + 1)) - 1) << lo;
  setDataByte(body, k, (dataByte(body, k) & ~mask) | ((v << lo) & mask));
}

// Wraps a pair of functions that work on the whole body, so one parameter may touch several bytes,
// as the levels and the vibrato values do.
Parm czParm(SynthPath path, ParmSpan span, CZWrite write, CZRead read) {
  Parm p;
  p.path = std::move(path);
  p.span = std::move(span);
  p.packIso = PackIso::make(PackIso::Pack::Abs(std::move(write)), PackIso::Unpack::Abs(std::move(read)), 1);
  return p;
}

// ---- Envelopes ----

/// Where one envelope of one line lies: its end byte and the first of its eight rate/level pairs.
struct CZEnvBytes {
  Env kind;
  int end;
  // Rates lie at even offsets from here and levels at the odd ones, so step 3 of an envelope with
  // base 21 has its rate in byte 27 and its level in byte 28.
  int base;
  int rate(int s) const { return base + 2 * s; }
  int level(int s) const { return base + 2 * s + 1; }
};

CZEnvBytes czEnvBytes(Env kind, int line) {
  const int off = line * czLineStride;
  switch (kind) {
    case Env::dca: return {kind, 20 + off, 21 + off};
    case Env::dcw: return {kind, 37 + off, 38 + off};
    case Env::dco: break;
  }
  return {kind, 54 + off, 55 + off};
}

// Bit 7 of a level byte is the sustain flag and has to be masked off before the scale is applied.
int czReadLevel(const Bytes& body, const CZEnvBytes& e, int s) { return levelValue(e.kind, dataByte(body, e.level(s)) & 0x7F); }

/// The first step 0-6 whose level carries the sustain flag; 7 when none does.
int czReadSustain(const Bytes& body, const CZEnvBytes& e) {
  for (int t = 0; t < 7; ++t) {
    if (dataByte(body, e.level(t)) & 0x80) return t;
  }
  return 7;
}

// Clears the flag on every other step, so at most one carries it. For n = 7 the flag goes on the
// last step, which czReadSustain reports as 7 because it finds none on steps 0-6.
void czWriteSustain(Bytes& body, const CZEnvBytes& e, int n) {
  for (int t = 0; t < 8; ++t) {
    const int x = dataByte(body, e.level(t)) & 0x7F;
    setDataByte(body, e.level(t), t == n ? x | 0x80 : x);
  }
}

// Bit 7 of a rate byte tells that the step goes down, so it is worked out from the levels already
// in the body. Step 0 has no predecessor and never gets it. Rate codes stay within 7 bits and
// cannot collide with the flag.
void czWriteRate(Bytes& body, const CZEnvBytes& e, int s, int v) {
  const bool falls = s > 0 && czReadLevel(body, e, s) < czReadLevel(body, e, s - 1);
  setDataByte(body, e.rate(s), rateCode(e.kind, v) | (falls ? 0x80 : 0));
}

/// Rewrites all eight steps, so every fall flag follows the new level.
void czWriteLevel(Bytes& body, const CZEnvBytes& e, int s, int v) {
  // Read before the loop below, which overwrites the level bytes together with their flags.
  const int sustain = czReadSustain(body, e);
  std::array<int, 8> levels{};
  // A snapshot of the levels with the new one in place, so each comparison below uses final
  // values. Raising step 0 from 40 to 60 while step 1 stays at 50 sets the fall flag on step 1,
  // although only step 0 was edited.
  for (int t = 0; t < 8; ++t) levels[static_cast<std::size_t>(t)] = t == s ? v : czReadLevel(body, e, t);
  for (int t = 0; t < 8; ++t) {
    const auto at = static_cast<std::size_t>(t);
    const int rate = rateValue(e.kind, dataByte(body, e.rate(t)) & 0x7F);
    const bool falls = t > 0 && levels[at] < levels[at - 1];
    setDataByte(body, e.rate(t), rateCode(e.kind, rate) | (falls ? 0x80 : 0));
    setDataByte(body, e.level(t), levelCode(e.kind, levels[at]) | (t == sustain ? 0x80 : 0));
  }
}

/// Sustain, end and velocity, then (DCW and DCA) key follow and (DCA) level, then the eight
/// rates and the eight levels.
Parms czEnvBlock(Env kind, int line) {
  const CZEnvBytes e = czEnvBytes(kind, line);
  Parms out;
  out.push_back(czParm(
      {sp::env, sustain}, ParmSpan::max(7, 1), [e](Bytes& b, int v) { czWriteSustain(b, e, v); },
      [e](const Bytes& b) { return czReadSustain(b, e); }));
  // The end point has the low half of this byte and the velocity the high half, so each writes
  // only its own bits.
  out.push_back(czParm(
      {sp::env, end}, ParmSpan::max(7, 1), [e](Bytes& b, int v) { czSetField(b, e.end, 0, 3, v); },
      [e](const Bytes& b) { return czField(b, e.end, 0, 3); }));
  out.push_back(czParm(
      {velo}, ParmSpan::max(15), [e](Bytes& b, int v) { czSetField(b, e.end, 4, 7, v); },
      [e](const Bytes& b) { return czField(b, e.end, 4, 7); }));
  const int off = line * czLineStride;
  if (kind == Env::dcw) {
    // The setting and its table byte are written as a pair; the clamp keeps the table index within
    // its ten entries.
    const int k = 18 + off;
    out.push_back(czParm(
        {keyTrk}, ParmSpan::max(9),
        [k](Bytes& b, int v) {
          const int key = std::clamp(v, 0, 9);
          setDataByte(b, k, key);
          setDataByte(b, k + 1, czDcwKeyTable[static_cast<std::size_t>(key)]);
        },
        [k](const Bytes& b) { return dataByte(b, k); }));
  }
  if (kind == Env::dca) {
    // Here the setting shares its byte with the amplifier level in bits 4-7, so it is written as a
    // field, unlike the DCW's. The table byte follows at k + 1.
    const int k = 16 + off;
    out.push_back(czParm(
        {keyTrk}, ParmSpan::max(9),
        [k](Bytes& b, int v) {
          const int key = std::clamp(v, 0, 9);
          czSetField(b, k, 0, 3, key);
          setDataByte(b, k + 1, czDcaKeyTable[static_cast<std::size_t>(key)]);
        },
        [k](const Bytes& b) { return czField(b, k, 0, 3); }));
    // Stored upside down: 0 is the loudest.
    out.push_back(czParm(
        {level}, ParmSpan::rng(IntRange{1, 15}), [k](Bytes& b, int v) { czSetField(b, k, 4, 7, 15 - v); },
        [k](const Bytes& b) { return 15 - czField(b, k, 4, 7); }));
  }
  // Rates and levels may be written in any order: a rate write takes its fall flag from the
  // current levels, and a level write renews all the flags.
  for (int s = 0; s < 8; ++s) {
    out.push_back(czParm(
        {sp::env, rate, i(s)}, ParmSpan::max(99), [e, s](Bytes& b, int v) { czWriteRate(b, e, s, v); },
        [e, s](const Bytes& b) { return rateValue(e.kind, dataByte(b, e.rate(s)) & 0x7F); }));
  }
  for (int s = 0; s < 8; ++s) {
    out.push_back(czParm(
        {sp::env, level, i(s)}, ParmSpan::max(99), [e, s](Bytes& b, int v) { czWriteLevel(b, e, s, v); },
        [e, s](const Bytes& b) { return czReadLevel(b, e, s); }));
  }
  return out;
}

// ---- Waveforms ----

int czReadWave1(const Bytes& body, int a) {
  // The top three bits hold the wave code. Codes 6 and 7 mean a resonance wave, whose type is in
  // the top two bits of the next byte: 0xC0 followed by 0x80 reads as 4 + 2 = 6. Code 3 falls back
  // to option 0.
  const int byte = dataByte(body, a);
  if (byte >= 0xC0) return 4 + (dataByte(body, a + 1) >> 6);
  switch (byte >> 5) {
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    case 5: return 4;
    default: return 0;
  }
}

int czReadWave2(const Bytes& body, int a) {
  // The second wave has bits 1-4 of the same byte. Above 12 it takes its option from the same
  // resonance bits as the first wave, so two resonance waves read as the same option.
  const int k = (dataByte(body, a) >> 1) & 0x0F;
  if (k > 12) return 4 + (dataByte(body, a + 1) >> 6);
  switch (k) {
    case 0: return waveOff;
    case 3: return 1;
    case 5: return 2;
    case 9: return 3;
    case 11: return 4;
    default: return 0;
  }
}

void czWriteWave1(Bytes& body, int a, int option) {
  const auto o = static_cast<std::size_t>(std::clamp(option, 0, 7));
  const int second = czReadWave2(body, a);
  czSetField(body, a, 5, 7, czWave1Codes[o]);
  // A plain first wave leaves the type alone while the second is a resonance wave, which would
  // otherwise change. A resonance first wave always sets it: choosing option 7 beside a second
  // wave of 5 makes the second read 4 + 3 = 7.
  if (o >= 5 || second <= 4) czSetField(body, a + 1, 6, 7, czResonance[o]);
}

void czWriteWave2(Bytes& body, int a, int option) {
  const auto o = static_cast<std::size_t>(std::clamp(option, 0, waveOff));
  const int first = czReadWave1(body, a);
  // Keeps the first wave's three bits and clears bit 0. Option 3 gives 9 << 1, or 0x12, in the
  // lower five bits.
  setDataByte(body, a, (dataByte(body, a) & 0xE0) | (czWave2Values[o] << 1));
  // Switching the second wave off must not take the resonance type from a resonance first wave.
  if ((o >= 5 && o <= 7) || first <= 4) czSetField(body, a + 1, 6, 7, czResonance[o]);
}

Parms czWaveParms() {
  Parms out;
  for (int line = 0; line < 2; ++line) {
    const int a = 14 + line * czLineStride;
    out.push_back(czParm(
        {osc, i(line), wave, i(0)}, ParmSpan::opts(waveOptions(), std::string("zv-rsrc:Gorran")),
        [a](Bytes& b, int v) { czWriteWave1(b, a, v); }, [a](const Bytes& b) { return czReadWave1(b, a); }));
    out.push_back(czParm(
        {osc, i(line), wave, i(1)}, ParmSpan::opts(wave2Options(), std::string("zv-rsrc:Gorran")),
        [a](Bytes& b, int v) { czWriteWave2(b, a, v); }, [a](const Bytes& b) { return czReadWave2(b, a); }));
  }
  return out;
}

// ---- The voice-wide settings ----

/// The option whose code the byte (or field) holds; the first option for any other code.
template <std::size_t N>
int czOptionOf(const std::array<int, N>& codes, int code) {
  const auto found = std::find(codes.begin(), codes.end(), code);
  return found == codes.end() ? 0 : static_cast<int>(found - codes.begin());
}

/// A vibrato value as its three bytes: the value, then the code low byte first.
void czWriteVib(Bytes& body, int k, int value, int code) {
  // The plain value is kept beside its code, so reading needs no inverse of the curve. A rate of
  // 50 has code 2528, 0x09E0, and is stored as 50, 0xE0, 0x09.
  setDataByte(body, k, value);
  setDataByte(body, k + 1, code & 0xFF);
  setDataByte(body, k + 2, (code >> 8) & 0xFF);
}

Parms czVoiceParms() {
  Parms out;
  out.push_back(czParm(
      {sp::select}, ParmSpan::opts({"1", "2", "1+1'", "1+2'"}), [](Bytes& b, int v) { czSetField(b, 0, 0, 1, v); },
      [](const Bytes& b) { return czField(b, 0, 0, 1); }));
  // The options are rotated against the codes: "-1" is stored as 2, "0" as 0 and "+1" as 1. Adding
  // 2 or 1 modulo 3 converts one way and back.
  out.push_back(czParm(
      {octave}, ParmSpan::opts({"-1", "0", "+1"}), [](Bytes& b, int v) { czSetField(b, 0, 2, 3, (v + 2) % 3); },
      [](const Bytes& b) { return (czField(b, 0, 2, 3) + 1) % 3; }));
  out.push_back(czParm(
      {detune, direction}, ParmSpan::opts({"Up", "Down"}), [](Bytes& b, int v) { setDataByte(b, 1, v); },
      [](const Bytes& b) { return dataByte(b, 1); }));
  // Octave and note share byte 3 as 12 * octave + note. Octave 2 with note 7 is 31; changing the
  // octave to 1 keeps the remainder 7 and gives 19.
  out.push_back(czParm(
      {detune, octave}, ParmSpan::opts({"0", "1", "2", "3"}),
      [](Bytes& b, int v) { setDataByte(b, 3, dataByte(b, 3) % 12 + 12 * std::clamp(v, 0, 3)); },
      [](const Bytes& b) { return dataByte(b, 3) / 12; }));
  out.push_back(czParm(
      {detune, note}, ParmSpan::max(11),
      [](Bytes& b, int v) {
        // Subtracting the remainder leaves the octave part, to which the new note is added.
        const int byte = dataByte(b, 3);
        setDataByte(b, 3, byte - byte % 12 + std::clamp(v, 0, 11));
      },
      [](const Bytes& b) { return dataByte(b, 3) % 12; }));
  // Fine steps skip every sixteenth code.
  out.push_back(czParm(
      {detune, fine}, ParmSpan::max(60),
      [](Bytes& b, int v) {
        const int x = std::clamp(v, 0, 60);
        // Adds one extra step after each 15, then shifts past the two low bits: 15 becomes 60, 16
        // becomes 68 and 60 becomes 252. For 0 the division truncates to 0, so the code is 0.
        // Reading takes off the top two bits' count: 68 gives 17 - 1 = 16.
        setDataByte(b, 2, ((x - 1) / 15 + x) * 4);
      },
      [](const Bytes& b) { return (dataByte(b, 2) >> 2) - (dataByte(b, 2) >> 6); }));
  out.push_back(czParm(
      {mod}, ParmSpan::opts({"None", "Ring", "Noise"}),
      [](Bytes& b, int v) { czSetField(b, 15, 3, 5, czModCodes[static_cast<std::size_t>(std::clamp(v, 0, 2))]); },
      [](const Bytes& b) { return czOptionOf(czModCodes, czField(b, 15, 3, 5)); }));
  out.push_back(czParm(
      {vib, wave}, ParmSpan::opts({"Triangle", "Up Saw", "Down Saw", "Square"}),
      [](Bytes& b, int v) { setDataByte(b, 4, czVibWaveCodes[static_cast<std::size_t>(std::clamp(v, 0, 3))]); },
      [](const Bytes& b) { return czOptionOf(czVibWaveCodes, dataByte(b, 4)); }));
  out.push_back(czParm(
      {vib, delay}, ParmSpan::max(99),
      [](Bytes& b, int v) {
        const int x = std::clamp(v, 0, 99);
        czWriteVib(b, 5, x, vibDelayCode(x));
      },
      [](const Bytes& b) { return dataByte(b, 5); }));
  out.push_back(czParm(
      {vib, rate}, ParmSpan::max(99),
      [](Bytes& b, int v) {
        const int x = std::clamp(v, 0, 99);
        czWriteVib(b, 8, x, vibRateCode(x));
      },
      [](const Bytes& b) { return dataByte(b, 8); }));
  out.push_back(czParm(
      {vib, depth}, ParmSpan::max(99),
      [](Bytes& b, int v) {
        const int x = std::clamp(v, 0, 99);
        czWriteVib(b, 11, x, vibDepthCode(x));
      },
      [](const Bytes& b) { return dataByte(b, 11); }));
  return out;
}

}  // namespace

// A data byte k lies in the body as two nibbles at 2k and 2k + 1, low one first: 0x05, 0x0C reads
// as 0xC5. An index outside the body reads as 0.
int dataByte(const Bytes& body, int k) {
  const auto lo = static_cast<std::size_t>(2 * k);
  if (k < 0 || lo + 1 >= body.size()) return 0;
  return (body[lo] | body[lo + 1] << 4) & 0xFF;
}

// An index outside the body is ignored, so a short body is neither extended nor overrun. Only the
// low eight bits of v are stored.
void setDataByte(Bytes& body, int k, int v) {
  const auto lo = static_cast<std::size_t>(2 * k);
  if (k < 0 || lo + 1 >= body.size()) return;
  body[lo] = static_cast<std::uint8_t>(v & 0x0F);
  body[lo + 1] = static_cast<std::uint8_t>((v >> 4) & 0x0F);
}

// The division rounds down. DCO codes run from 0 to 127, DCW codes from 8 to 127 and DCA codes
// from 0 to 119.
int rateCode(Env env, int value) {
  const int v = std::clamp(value, 0, 99);
  switch (env) {
    case Env::dco: return v * 127 / 99;
    case Env::dcw: return v * 119 / 99 + 8;
    case Env::dca: break;
  }
  return v * 119 / 99;
}

// Adds 1 between the two ends to undo the rounding in rateCode, so every value 0-99 comes back
// unchanged. DCO rate 50 becomes 64, and 64 * 99 / 127 gives 49, plus 1. The ends are handled
// apart, or 0 would read as 1.
int rateValue(Env env, int code) {
  const int x = code & 0x7F;
  switch (env) {
    case Env::dco: return x == 0 ? 0 : x == 127 ? 99 : x * 99 / 127 + 1;
    case Env::dcw: return x < 9 ? 0 : x == 127 ? 99 : (x * 99 - 792) / 119 + 1;
    case Env::dca: break;
  }
  return x == 0 ? 0 : x > 118 ? 99 : x * 99 / 119 + 1;
}

// DCO levels skip codes 64-67, so 63 stays 63 and 64 becomes 68. DCA levels above 0 start at 29
// and reach 127 for 99, while 0 stays 0.
int levelCode(Env env, int value) {
  const int v = std::clamp(value, 0, 99);
  switch (env) {
    case Env::dco: return v <= 63 ? v : v + 4;
    case Env::dcw: return v * 127 / 99;
    case Env::dca: break;
  }
  return v == 0 ? 0 : v + 28;
}

// Masks the sustain flag itself, so a raw level byte may be passed. DCA codes up to 28 all read as
// 0.
int levelValue(Env env, int code) {
  const int x = code & 0x7F;
  switch (env) {
    case Env::dco: return x < 64 ? x : x - 4;
    case Env::dcw: return x == 0 ? 0 : x == 127 ? 99 : x * 99 / 127 + 1;
    case Env::dca: break;
  }
  return x < 28 ? 0 : x - 28;
}

// Values below 16 are their own code; after that the slope doubles with each group of 16. For 50
// the group is 3, so the code is 4 * 50 - 125 = 75.
int vibDelayCode(int value) {
  const int v = std::clamp(value, 0, 99);
  const int b = v / 16;
  return v < 16 ? v : (1 << (b - 1)) * v - czVibD[static_cast<std::size_t>(b)];
}

// The first group climbs by 32 from 32 to 512, and 16 continues at 544. The largest value, 99,
// gives 21472, which fits the two code bytes.
int vibRateCode(int value) {
  const int v = std::clamp(value, 0, 99);
  const int b = v / 16;
  return v <= 15 ? 32 * v + 32 : v * (1 << (b + 4)) - czVibR[static_cast<std::size_t>(b)];
}

// Outside 1-98 the code is fixed, so 99 leaps from the 639 of value 98 to 0x300. Between them the
// delay curve's offsets are used with value + 1: 32 gives 33 * 2 - 31 = 35.
int vibDepthCode(int value) {
  if (value <= 0) return 0;
  if (value >= 99) return 0x300;
  const int b = value / 16;
  return value < 16 ? value : (value + 1) * (1 << (b - 1)) - czVibD[static_cast<std::size_t>(b)];
}

const std::vector<std::string>& waveOptions() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out;
    for (int n = 1; n <= 8; ++n) out.push_back("cz-wav-" + std::to_string(n) + ".pdf");
    return out;
  }();
  return list;
}

// The first eight entries have to stay in the order of waveOptions, since both lists index the
// same wave numbering; "off" comes last to match the ninth entry of czWave2Values.
const std::vector<std::string>& wave2Options() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out = waveOptions();
    out.push_back("cz-wav-off.pdf");
    return out;
  }();
  return list;
}

// Built once, on the first call, and shared afterwards. The wave and voice-wide parameters bring
// complete paths, while the envelope blocks are relative and gain a prefix such as osc/0 here, the
// paths the voice page's indexed prefixes resolve to.
const Parms& parms() {
  static const Parms list = [] {
    Parms out = czWaveParms();
    const std::pair<Env, SynthPathItem> blocks[] = {{Env::dco, osc}, {Env::dcw, filter}, {Env::dca, amp}};
    for (const auto& [kind, word] : blocks) {
      for (int line = 0; line < 2; ++line) out = std::move(out) << Parms::prefix(SynthPath{word, i(line)}, czEnvBlock(kind, line));
    }
    return std::move(out) << czVoiceParms();
  }();
  return list;
}

}  // namespace Gorran::CZ101::Voice
