// How the instrument shows its frequencies, times, tempo note values and gains, and the filter
// categories that relabel the filter knobs. The scales are computed by the instrument's own
// rules; only the LFO rates and the glide times are tables.

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "Sablo/P2K/P2K.h"
#include "Sablo/P2K/P2KOptionRecords.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Sablo::P2K::Isos {

using namespace zv;

namespace {

// clang-format off
constexpr std::string_view p2kEnvTempoDivisionTexts[] = {
    "1/64", "1/32", "1/16", "1/8", "1/4", "1/2", "1/1", "2/1", "4/1", "8/1", "16/1",
};

// The index is the stored value, 0 to 127. The unit is added in lfoRateIso.
constexpr std::string_view p2kLfoHzTexts[] = {
    "0.08", "0.11", "0.15", "0.18", "0.21", "0.25", "0.28", "0.32", "0.35", "0.39", "0.42", "0.46", "0.50", "0.54", "0.58", "0.63",
    "0.67", "0.71", "0.76", "0.80", "0.85", "0.90", "0.94", "0.99", "1.04", "1.10", "1.15", "1.20", "1.25", "1.31", "1.37", "1.42",
    "1.48", "1.54", "1.60", "1.67", "1.73", "1.79", "1.86", "1.93", "2.00", "2.07", "2.14", "2.21", "2.29", "2.36", "2.44", "2.52",
    "2.60", "2.68", "2.77", "2.85", "2.94", "3.03", "3.12", "3.21", "3.31", "3.40", "3.50", "3.60", "3.70", "3.81", "3.91", "4.02",
    "4.13", "4.25", "4.36", "4.48", "4.60", "4.72", "4.84", "4.97", "5.10", "5.23", "5.37", "5.51", "5.65", "5.79", "5.94", "6.08",
    "6.24", "6.39", "6.55", "6.71", "6.88", "7.04", "7.21", "7.39", "7.57", "7.75", "7.93", "8.12", "8.32", "8.51", "8.71", "8.92",
    "9.13", "9.34", "9.56", "9.78", "10.00", "10.23", "10.47", "10.71", "10.95", "11.20", "11.46", "11.71", "11.98", "12.25", "12.52", "12.80",
    "13.09", "13.38", "13.68", "13.99", "14.30", "14.61", "14.93", "15.26", "15.60", "15.94", "16.29", "16.65", "17.01", "17.38", "17.76", "18.14",
};

// The glide time of each stored value in milliseconds: 200 ms steps of the instrument's coarse
// table plus 2 ms steps of its fine one.
constexpr int p2kGlideMillis[] = {
    0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30,
    32, 34, 36, 38, 40, 42, 44, 46, 50, 52, 56, 58, 64, 68, 72, 76,
    82, 86, 92, 98, 104, 110, 116, 124, 130, 140, 148, 158, 166, 176, 186, 196,
    208, 220, 234, 248, 262, 278, 294, 312, 330, 348, 368, 390, 412, 436, 462, 488,
    518, 546, 578, 612, 646, 684, 724, 764, 808, 856, 904, 956, 1010, 1068, 1128, 1194,
    1264, 1334, 1412, 1492, 1580, 1670, 1766, 1868, 1974, 2090, 2212, 2340, 2476, 2622, 2776, 2940,
    3112, 3298, 3496, 3706, 3930, 4170, 4426, 4700, 4994, 5308, 5648, 6012, 6404, 6830, 7288, 7786,
    8328, 8920, 9568, 10282, 11068, 11940, 12912, 14006, 15244, 16656, 18280, 20174, 22418, 25130, 28472, 32738,
};
// clang-format on

std::vector<std::string> p2kTexts(std::span<const std::string_view> texts) { return {texts.begin(), texts.end()}; }

// Takes the first list by value and extends that copy, so the shared static lists passed in are
// not changed.
std::vector<std::string> p2kJoin(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The format has to use exactly two ints. Text beyond 31 characters would be cut off by snprintf.
std::string p2kFormat(const char* format, int a, int b) {
  char text[32];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// The first text belongs to lo, so a list needs hi - lo + 1 entries to cover the range: 256 for
// the frequencies, 128 for the gains.
ParmSpan p2kIsoSpan(const std::vector<std::string>& list, int lo, int hi) {
  return ParmSpan::iso(Miso::options(list, lo), IntRange{lo, hi});
}

}  // namespace

const std::vector<std::string>& tempoDivisions() {
  static const std::vector<std::string> list = p2kTexts(tempoDivisionTexts);
  return list;
}

const std::vector<std::string>& noteValues() {
  // Leaves out the first six divisions. That is why linkDelayIso starts at -19 where delayIso
  // starts at -25.
  static const std::vector<std::string> list(tempoDivisions().begin() + 6, tempoDivisions().end());
  return list;
}

const std::vector<std::string>& numberStrings() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> l;
    for (int k = 0; k < 128; ++k) l.push_back(std::to_string(k));
    return l;
  }();
  return list;
}

const std::vector<std::string>& lfoHzValues() {
  static const std::vector<std::string> list = p2kTexts(p2kLfoHzTexts);
  return list;
}

const std::vector<std::string>& glideTimes() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> l;
    // The padded remainder keeps the milliseconds in place: 2 gives "0.002 s" and 2940 gives
    // "2.940 s".
    for (const int t : p2kGlideMillis) l.push_back(p2kFormat("%d.%03d s", t / 1000, t % 1000));
    return l;
  }();
  return list;
}

const std::vector<std::string>& fxBDelayValues() {
  static const std::vector<std::string> list = [] {
    // Skips 13 divisions, which leaves the 12 that fxBDelayIso puts below zero. The plain times
    // follow in steps of 5 ms, from "0 ms" to "635 ms".
    std::vector<std::string> l(tempoDivisions().begin() + 13, tempoDivisions().end());
    for (int k = 0; k < 128; ++k) l.push_back(std::to_string(5 * k) + " ms");
    return l;
  }();
  return list;
}

const std::vector<std::string>& envTempoDivisions() {
  static const std::vector<std::string> list = p2kTexts(p2kEnvTempoDivisionTexts);
  return list;
}

// Names three values in every twelve and shows the others as plain numbers. The three cases have
// different remainders by 12, so no value fits two of them.
const std::vector<std::string>& envTempoRates() {
  static const std::vector<std::string> list = [] {
    const auto& d = envTempoDivisions();
    std::vector<std::string> l;
    for (int k = 0; k < 128; ++k) {
      // 7 is "1/64", 19 is "1/32" and 127 is "16/1", the last of the eleven texts.
      if (k >= 7 && (k - 7) % 12 == 0) {
        l.push_back(d[static_cast<std::size_t>((k - 7) / 12)]);
      } else if (k >= 12 && (k - 12) % 12 == 0) {
        l.push_back(d[static_cast<std::size_t>((k - 12) / 12 + 1)] + "T");
      } else if (k >= 14 && (k - 14) % 12 == 0) {
        l.push_back(d[static_cast<std::size_t>((k - 14) / 12)] + "D");
      } else {
        l.push_back(std::to_string(k));
      }
    }
    return l;
  }();
  return list;
}

// Fills the scale from the top down, each entry being the one above it times factor / 1024, so
// factor must be below 1024 for the values to fall.
std::vector<std::string> filterFreqs(int top, int factor) {
  std::vector<int> f(256);
  f[255] = top;
  // Multiplies before dividing, in whole numbers. From 20000 with factor 1002 the next entry is
  // 20040000 / 1024 = 19570. The fraction is dropped at each entry and the loss carries on
  // downwards, so a closed formula would give other texts.
  for (int i = 254; i >= 0; --i) f[static_cast<std::size_t>(i)] = f[static_cast<std::size_t>(i) + 1] * factor / 1024;
  std::vector<std::string> texts;
  for (const int hz : f) texts.push_back(std::to_string(hz) + " Hz");
  return texts;
}

const std::vector<std::string>& lpfFreqs() {
  static const std::vector<std::string> list = filterFreqs(20000, 1002);
  return list;
}

const std::vector<std::string>& hpfFreqs() {
  static const std::vector<std::string> list = filterFreqs(18000, 1003);
  return list;
}

const std::vector<std::string>& bpfFreqs() {
  static const std::vector<std::string> list = filterFreqs(10000, 1005);
  return list;
}

const std::vector<std::string>& sweptEQFreqs() {
  static const std::vector<std::string> list = filterFreqs(10000, 1006);
  return list;
}

// Counts in tenths of a decibel, with the middle at 64: 0 is "-24.0 dB", 63 is "-0.4 dB", 64 is
// "+0.0 dB" and 127 is "+23.6 dB".
const std::vector<std::string>& sweptEQGains() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> l;
    for (int k = 0; k < 128; ++k) {
      const int q = 120 * k / 32;
      const bool cut = 120 * k < 7680;
      // Keeps d free of a sign, so that the sign is written separately. Otherwise -4 tenths would
      // lose it, since -4 / 10 is 0.
      const int d = cut ? 240 - q : q - 240;
      l.push_back((cut ? "-" : "+") + p2kFormat("%d.%d dB", d / 10, d % 10));
    }
    return l;
  }();
  return list;
}

// For lists of 128 texts that start at value 0.
ParmSpan optionsSpan(const std::vector<std::string>& list) { return p2kIsoSpan(list, 0, 127); }

// Tempo divisions lie below zero and free rates from zero up: -25 is the first division, -1 the
// last, 0 is "0.08 Hz" and 127 is "18.14 Hz". The start has to equal minus the number of
// divisions, or every rate is shifted.
const TextIso& lfoRateIso() {
  static const TextIso iso = [] {
    std::vector<std::string> hz;
    for (const auto& v : lfoHzValues()) hz.push_back(v + " Hz");
    return Miso::options(p2kJoin(tempoDivisions(), hz), -25);
  }();
  return iso;
}

// The same split as the LFO rate, but the values from 0 up show as bare numbers.
const TextIso& delayIso() {
  static const TextIso iso = Miso::options(p2kJoin(tempoDivisions(), numberStrings()), -25);
  return iso;
}

const TextIso& linkDelayIso() {
  static const TextIso iso = Miso::options(p2kJoin(noteValues(), numberStrings()), -19);
  return iso;
}

const TextIso& glideIso() {
  static const TextIso iso = Miso::options(glideTimes(), 0);
  return iso;
}

// The twelve divisions occupy -12 to -1, so 0 is "0 ms" and a value k from 0 up is 5 * k ms.
const TextIso& fxBDelayIso() {
  static const TextIso iso = Miso::options(fxBDelayValues(), -12);
  return iso;
}

const TextIso& envTempoRateIso() {
  static const TextIso iso = Miso::options(envTempoRates(), 0);
  return iso;
}

const ParmSpan& noteValueSpan() {
  static const ParmSpan span = noteValueRecord.span();
  return span;
}

const ParmSpan& envTempoRateSpan() {
  static const ParmSpan span = envTempoRateRecord.span();
  return span;
}

const ParmSpan& envTimeRateSpan() {
  static const ParmSpan span = envTimeRateRecord.span();
  return span;
}

// Types that are not listed fall to twelfth, so a new type needs its own case to get another
// category. freqSpan, resSpan and the two label functions take this result.
FilterCategory filterCategory(int filterType) {
  switch (filterType) {
    case 127: return FilterCategory::off;
    case 0:
    case 1:
    case 2: return FilterCategory::lpf;
    case 8:
    case 9: return FilterCategory::hpf;
    case 16:
    case 17:
    case 18: return FilterCategory::bpf;
    case 32:
    case 33:
    case 34: return FilterCategory::sweptEQ;
    case 64:
    case 65:
    case 66:
    case 72: return FilterCategory::phase;
    case 80:
    case 81: return FilterCategory::vowel;
    default: return FilterCategory::twelfth;
  }
}

// The spans are built once, on the first call, and returned by reference, so the reference stays
// good after the call.
const ParmSpan& freqSpan(FilterCategory category) {
  static const ParmSpan plain = ParmSpan::max(255);
  static const ParmSpan lpf = p2kIsoSpan(lpfFreqs(), 0, 255);
  static const ParmSpan hpf = p2kIsoSpan(hpfFreqs(), 0, 255);
  static const ParmSpan bpf = p2kIsoSpan(bpfFreqs(), 0, 255);
  static const ParmSpan sweptEQ = p2kIsoSpan(sweptEQFreqs(), 0, 255);
  switch (category) {
    case FilterCategory::lpf: return lpf;
    case FilterCategory::hpf: return hpf;
    case FilterCategory::bpf: return bpf;
    case FilterCategory::sweptEQ: return sweptEQ;
    // Categories without a frequency scale of their own (off, phase, vowel and twelfth) show the
    // raw number from 0 to 255.
    default: return plain;
  }
}

// On a swept EQ the second knob shows a gain in decibels; the other categories show 0 to 127.
// resLabel changes its label for the same category, so the two have to stay in step.
const ParmSpan& resSpan(FilterCategory category) {
  static const ParmSpan plain = ParmSpan::max(127);
  static const ParmSpan gain = optionsSpan(sweptEQGains());
  return category == FilterCategory::sweptEQ ? gain : plain;
}

std::string_view freqLabel(FilterCategory category) { return category == FilterCategory::vowel ? "Morph" : "Freq"; }

std::string_view resLabel(FilterCategory category) {
  switch (category) {
    case FilterCategory::sweptEQ: return "Gain";
    case FilterCategory::vowel: return "Body Size";
    // Covers off as well as the remaining filter types, so a label is returned for any category.
    default: return "Q";
  }
}

}  // namespace Sablo::P2K::Isos
