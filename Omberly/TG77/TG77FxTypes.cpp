// The SY77/TG77 effect type tables: for each chorus and reverb type, which of the block's
// stored parameters it uses, under what name and with what values.

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "Omberly/TG77/TG77Fx.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Omberly::TG77::FX {

using namespace zv;

namespace {

/// One decimal, whatever the process locale says.
std::string oneDecimal(float v) {
  // The largest value the tables pass in is 50.0, so 32 characters leave ample room for the
  // one-decimal form.
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v, std::chars_format::fixed, 1);
  // to_chars writes no terminating zero, so the length of the text has to come from the end
  // pointer it returns.
  return std::string(buffer.data(), result.ptr);
}

ParmSpan listed(std::vector<std::string> texts) { return ParmSpan::opts(texts); }

/// "0.1 ms", then `step` × k for k = 1 ... count - 1, written by `text`.
template <class F>
ParmSpan afterShortest(int count, F text) {
  // The count includes this first entry, which breaks the even steps: afterShortest(21, wholeMs)
  // gives 21 texts, "0.1 ms", "4 ms", "8 ms" and so on up to "80 ms" for k = 20.
  std::vector<std::string> out{"0.1 ms"};
  for (int k = 1; k < count; ++k) out.push_back(text(k));
  return listed(std::move(out));
}

std::string wholeMs(int k) { return std::to_string(4 * k) + " ms"; }

struct Spans {
  ParmSpan modFreq, percent, flangeDelay, ninetyNine, phase, tone, brilliance, reverbTime, longDelay, echoDelay, shortDelay,
      preDelay, roomSize, lpf, hpf, direction, highCtrl;
};

// Built on the first call and kept for the life of the program; both type tables draw on this one
// set, so a span changed here changes for every type that uses it.
const Spans& spans() {
  static const Spans s = [] {
    Spans out;
    std::vector<std::string> texts;
    // Counting from k + 1 leaves out zero: the 100 texts run from 0.2 Hz to 20.0 Hz.
    for (int k = 0; k < 100; ++k) texts.push_back(oneDecimal(0.2f * static_cast<float>(k + 1)) + " Hz");
    out.modFreq = listed(texts);
    out.percent = ParmSpan::max(100);
    // The list of texts is reused from span to span, so it must be emptied before each refill, or
    // the next span would begin with the previous one's entries.
    texts.clear();
    for (int k = 0; k < 75; ++k) texts.push_back(oneDecimal(0.2f * static_cast<float>(k + 1)) + " ms");
    out.flangeDelay = listed(texts);
    out.ninetyNine = ParmSpan::max(99);
    out.phase = ParmSpan::max(16, -8);
    out.tone = ParmSpan::max(24, -12);
    out.brilliance = ParmSpan::max(12);
    texts.clear();
    // Seconds in four runs of coarser steps.
    for (int k = 0; k < 17; ++k) texts.push_back(oneDecimal(0.3f + 0.1f * static_cast<float>(k)) + " s");
    // Each run starts one step of the run before it past that run's last value: 1.9 s is followed
    // by 2.0 s, 3.8 s by 4.0 s and 6.5 s by 7.0 s. The runs give 17 + 10 + 6 + 4 = 37 options,
    // ending at 10.0 s, and option 17 is "2.0 s".
    for (int k = 0; k < 10; ++k) texts.push_back(oneDecimal(2.0f + 0.2f * static_cast<float>(k)) + " s");
    for (int k = 0; k < 6; ++k) texts.push_back(oneDecimal(4.0f + 0.5f * static_cast<float>(k)) + " s");
    for (int k = 0; k < 4; ++k) texts.push_back(oneDecimal(7.0f + 1.0f * static_cast<float>(k)) + " s");
    out.reverbTime = listed(texts);
    // The longest delays follow from the counts: 4 × 75 = 300 ms here, 4 × 38 = 152 ms for the
    // echo delay and 0.5 × 100 = 50.0 ms for the short delay.
    out.longDelay = afterShortest(76, wholeMs);
    out.echoDelay = afterShortest(39, wholeMs);
    out.shortDelay = afterShortest(101, [](int k) { return oneDecimal(0.5f * static_cast<float>(k)) + " ms"; });
    out.preDelay = afterShortest(21, wholeMs);
    texts.clear();
    for (int k = 0; k < 28; ++k) texts.push_back(oneDecimal(0.5f + 0.1f * static_cast<float>(k)) + " ms");
    out.roomSize = listed(texts);
    // "Thru" is the last option here, number 14, but the first one, number 0, in the high-pass
    // list below.
    out.lpf = listed({"1.25 kHz", "1.6 kHz", "2.0 kHz", "2.5 kHz", "3.15 kHz", "4.0 kHz", "5.0 kHz", "6.0 kHz", "7.0 kHz", "8.0 kHz",
                      "9.0 kHz", "10.0 kHz", "11.0 kHz", "12.0 kHz", "Thru"});
    out.hpf = listed({"Thru", "160 Hz", "250 Hz", "315 Hz", "400 Hz", "500 Hz", "630 Hz", "800 Hz", "1000 Hz"});
    out.direction = listed({"L->R", "R->L"});
    texts.clear();
    for (int k = 0; k < 10; ++k) texts.push_back(oneDecimal(0.1f * static_cast<float>(k + 1)) + " ms");
    out.highCtrl = listed(texts);
    return out;
  }();
  return s;
}

// Fills slots 0, 1 and 2 in argument order, so an entry made here shows all three of a reverb
// block's parameter knobs.
TypeParams three(std::string a, const ParmSpan& sa, std::string b, const ParmSpan& sb, std::string c, const ParmSpan& sc) {
  return {{0, {std::move(a), sa}}, {1, {std::move(b), sb}}, {2, {std::move(c), sc}}};
}

}  // namespace

const std::vector<TypeParams>& chorusParams() {
  static const std::vector<TypeParams> table = [] {
    const Spans& s = spans();
    // The position in this list is the stored type, so the order must stay as it is. Only type 2
    // uses slot 3; for type 3 the slots 2 and 3 are absent, and the panel hides their knobs.
    return std::vector<TypeParams>{
        {},
        {{0, {"Mod Freq", s.modFreq}}, {1, {"Pitch Mod", s.percent}}, {2, {"Amp Mod", s.percent}}},
        {{0, {"Mod Freq", s.modFreq}}, {1, {"Mod Depth", s.percent}}, {2, {"Delay", s.flangeDelay}}, {3, {"Feedback", s.ninetyNine}}},
        {{0, {"Mod Freq", s.modFreq}}, {1, {"Mod Depth", s.percent}}},
        {{0, {"Mod Freq", s.modFreq}}, {1, {"Mod Depth", s.percent}}, {2, {"Phase", s.phase}}},
    };
  }();
  return table;
}

const std::vector<TypeParams>& reverbParams() {
  static const std::vector<TypeParams> table = [] {
    const Spans& s = spans();
    const TypeParams reverb = three("Time", s.reverbTime, "LPF", s.lpf, "Init Delay", s.shortDelay);
    const TypeParams early = three("Room Size", s.roomSize, "LPF", s.lpf, "Init Delay", s.shortDelay);
    const TypeParams feedbackEarly = three("Room Size", s.roomSize, "LPF", s.lpf, "Feedback", s.ninetyNine);
    const TypeParams toneDelay = three("Brilliance", s.brilliance, "Delay", s.longDelay, "Feedback", s.ninetyNine);
    const TypeParams distortDelay = three("Delay", s.longDelay, "Feedback", s.ninetyNine, "Distortion", s.percent);
    // The inner braces make one empty entry, for type 0. With a single pair the vector would start
    // empty, and each later type would sit one position too low.
    std::vector<TypeParams> out{{}};
    // The loop bounds here and below name the types being filled, but k is not used: an entry's
    // type is set only by how many were pushed before it.
    for (int k = 1; k <= 8; ++k) out.push_back(reverb);
    // Types 9 to 15 follow, one line each.
    out.push_back(three("Time", s.longDelay, "FB Time", s.longDelay, "Feedback", s.ninetyNine));
    out.push_back(three("L Delay", s.longDelay, "R Delay", s.longDelay, "Feedback", s.ninetyNine));
    out.push_back(three("L Delay", s.echoDelay, "R Delay", s.echoDelay, "Feedback", s.ninetyNine));
    out.push_back(three("Delay", s.shortDelay, "HPF", s.hpf, "LPF", s.lpf));
    out.push_back(three("L Delay", s.shortDelay, "R Delay", s.shortDelay, "LPF", s.lpf));
    out.push_back(three("Delay", s.echoDelay, "Pre-Delay", s.preDelay, "Feedback", s.ninetyNine));
    out.push_back(three("Room Size", s.roomSize, "Feedback", s.ninetyNine, "Direction", s.direction));
    for (int k = 16; k <= 18; ++k) out.push_back(early);
    for (int k = 19; k <= 21; ++k) out.push_back(feedbackEarly);
    // The single entries resume at type 22, after the two loops have filled 16 to 21.
    out.push_back(three("Reverb", s.reverbTime, "Delay", s.echoDelay, "Feedback", s.ninetyNine));
    out.push_back(three("Reverb", s.reverbTime, "L Delay", s.echoDelay, "R Delay", s.echoDelay));
    out.push_back(three("Reverb", s.reverbTime, "Delay", s.echoDelay, "Feedback", s.ninetyNine));
    out.push_back(three("Low", s.tone, "Mid", s.tone, "High", s.tone));
    out.push_back(toneDelay);
    out.push_back(toneDelay);
    out.push_back(three("HPF", s.hpf, "Mid", s.tone, "LPF", s.lpf));
    out.push_back(toneDelay);
    out.push_back(toneDelay);
    // This "Balance" is the type's own parameter in slot 2, apart from the balance each block has
    // beside its type.
    out.push_back(three("Reverb", s.reverbTime, "Distortion", s.percent, "Balance", s.percent));
    out.push_back(distortDelay);
    out.push_back(distortDelay);
    out.push_back(three("Distortion", s.percent, "HPF", s.hpf, "LPF", s.lpf));
    out.push_back(three("L Delay", s.echoDelay, "R Delay", s.echoDelay, "Feedback", s.ninetyNine));
    out.push_back(three("L Brill", s.brilliance, "R Brill", s.brilliance, "Mid", s.tone));
    out.push_back(three("L Dist", s.percent, "R Dist", s.percent, "LPF", s.lpf));
    out.push_back(three("L Reverb", s.reverbTime, "R Reverb", s.reverbTime, "High Ctrl", s.highCtrl));
    // Types 39 and 40 swap the sides, so slot 0 changes its meaning: option 10 is "40 ms" of delay
    // here and "1.3 s" of reverb time in the next entry.
    out.push_back(three("L Delay", s.echoDelay, "L Feedback", s.ninetyNine, "R Reverb", s.reverbTime));
    out.push_back(three("L Reverb", s.reverbTime, "R Delay", s.echoDelay, "R Feedback", s.ninetyNine));
    return out;
  }();
  return table;
}

SynthPathInts randomValues() {
  SynthPathInts out;
  // Writes the type and its parameters for both blocks of one kind. Slots the drawn type lacks are
  // left out of the result, and an empty entry yields the type alone.
  const auto draw = [&out](SynthPathItem unit, const std::vector<TypeParams>& table) {
    for (int n = 0; n < 2; ++n) {
      const SynthPath at{sp::fx, unit, sp::i(n)};
      // The bound is the table's own size, 5 or 41, so it follows the table when entries are
      // added.
      const int type = static_cast<int>(randomUniform(static_cast<std::uint32_t>(table.size())));
      out.set(at + SynthPath{sp::type}, type);
      // A type reads its stored parameters in spans of its own (a few steps of delay, a list of
      // frequencies), narrower than the byte the block keeps them in.
      for (const auto& [slot, param] : typeParams(table, type)) out.set(at + SynthPath{sp::param, sp::i(slot)}, param.second.randomize());
    }
  };
  draw(sp::chorus, chorusParams());
  draw(sp::reverb, reverbParams());
  return out;
}

// The result refers into the table or to the shared empty entry and is not a copy, so the table
// passed in must outlive its use.
const TypeParams& typeParams(const std::vector<TypeParams>& table, int type) {
  static const TypeParams none;
  // The sign is tested before the cast to an unsigned size. Type 5 with the chorus table, whose
  // last entry is 4, gets the empty entry, for which the panel shows nothing but the type.
  if (type < 0 || static_cast<std::size_t>(type) >= table.size()) return none;
  return table[static_cast<std::size_t>(type)];
}

}  // namespace Omberly::TG77::FX
