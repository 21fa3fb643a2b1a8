#include "Omberly/Op4/Op4.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "Omberly/OmberlySysex.h"
#include "Omberly/Op4/Op4Werk.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVAPI/Trusses/PatchChange.h"

namespace Omberly::Op4 {

using namespace zv;
using namespace zv::sp;
using T = ByteTransform;

namespace {

// The instrument's chart of coarse values.
constexpr std::array<float, 64> coarseChart{
    0.50f,  0.71f,  0.78f,  0.87f,  1.00f,  1.41f,  1.57f,  1.73f,  2.00f,  2.82f,  3.00f,  3.14f,  3.46f,
    4.00f,  4.24f,  4.71f,  5.00f,  5.19f,  5.65f,  6.00f,  6.28f,  6.92f,  7.00f,  7.07f,  7.85f,  8.00f,
    8.48f,  8.65f,  9.00f,  9.42f,  9.89f,  10.00f, 10.38f, 10.99f, 11.00f, 11.30f, 12.00f, 12.11f, 12.56f,
    12.72f, 13.00f, 13.84f, 14.00f, 14.10f, 14.13f, 15.00f, 15.55f, 15.57f, 15.70f, 16.96f, 17.27f, 17.30f,
    18.37f, 18.84f, 19.03f, 19.78f, 20.41f, 20.76f, 21.20f, 21.98f, 22.49f, 23.55f, 24.22f, 25.95f,
};

// Rows of the instrument's fine chart known exactly; the others are made by rule.
struct ChartRow {
  int coarse;
  std::array<float, 16> ratios;
};
constexpr ChartRow knownRows[] = {
    {0, {0.50f, 0.56f, 0.62f, 0.68f, 0.75f, 0.81f, 0.87f, 0.93f, 0.93f, 0.93f, 0.93f, 0.93f, 0.93f, 0.93f, 0.93f, 0.93f}},
    {1, {0.71f, 0.79f, 0.88f, 0.96f, 1.05f, 1.14f, 1.23f, 1.32f, 1.32f, 1.32f, 1.32f, 1.32f, 1.32f, 1.32f, 1.32f, 1.32f}},
    {3, {0.87f, 0.97f, 1.08f, 1.18f, 1.29f, 1.40f, 1.51f, 1.62f, 1.62f, 1.62f, 1.62f, 1.62f, 1.62f, 1.62f, 1.62f, 1.62f}},
    {4, {1.00f, 1.06f, 1.12f, 1.18f, 1.25f, 1.31f, 1.37f, 1.43f, 1.50f, 1.56f, 1.62f, 1.68f, 1.75f, 1.81f, 1.87f, 1.93f}},
    {5, {1.41f, 1.49f, 1.58f, 1.67f, 1.76f, 1.85f, 1.93f, 2.02f, 2.11f, 2.20f, 2.29f, 2.37f, 2.46f, 2.55f, 2.64f, 2.73f}},
    {63, {25.95f, 26.05f, 26.16f, 26.27f, 26.38f, 26.49f, 26.59f, 26.70f, 26.81f, 26.92f, 27.03f, 27.13f, 27.24f, 27.35f, 27.46f,
          27.57f}},
};

float twoDecimals(float x) { return std::round(x * 100.0f) / 100.0f; }

// The family of a coarse ratio: the unit (1, √2, π/2 or √3) of which it is a half or whole
// multiple.
float familyUnit(float ratio) {
  constexpr float units[] = {1.0f, 1.41421356f, 1.57079633f, 1.73205081f};
  float best = units[0];
  float bestError = std::numeric_limits<float>::max();
  for (float u : units) {
    const float halves = 2.0f * ratio / u;
    const float error = std::fabs(halves - std::round(halves)) * u;
    if (error < bestError) {
      bestError = error;
      best = u;
    }
  }
  return best;
}

SynthPathMap<int> allOperatorsOn() {
  SynthPathMap<int> values;
  for (int n = 0; n < 4; ++n) values[{voice, op, i(n), on}] = 1;
  return values;
}

}  // namespace

const SynthWerk& synthWerk() {
  static const SynthWerk werk("Op4");
  return werk;
}

ToMidiFn<Bytes> paramToMidi(std::uint8_t cmdByte, ByteTransform t) {
  return ToMidiFn<Bytes>::ombParm(T::chan(0), T::const_({cmdByte}) + std::move(t));
}

Bytes headerRequest(int channel, const std::string& name) {
  const std::string header = "LM  " + name;
  Bytes cmd(header.size() + 1, 0x7E);
  std::copy(header.begin(), header.end(), cmd.begin() + 1);
  return fetchRequestBytes(channel, cmd);
}

FetchTransform fetchTransform(const std::string& name) {
  return FetchTransform::truss(channelValue(), [name](int channel) { return headerRequest(channel, name); });
}

const EditorValueTransform& channelValue() {
  static const auto value = EditorValueTransform::value({global}, {channel}, 0);
  return value;
}

const SynthPathMap<MidiChannelTransform>& midiChannels() {
  static const SynthPathMap<MidiChannelTransform> map{
      {{patch}, MidiChannelTransform::basic()},
      {{micro, octave}, MidiChannelTransform::basic()},
      {{micro, key}, MidiChannelTransform::basic()},
      {{perf}, MidiChannelTransform::perf()},
  };
  return map;
}

const SynthPathMap<SynthPathMap<int>>& extraValues() {
  static const SynthPathMap<SynthPathMap<int>> values{{{patch}, allOperatorsOn()}};
  return values;
}

// The switches are editor values beside the voice, not parameters of it: a change of the
// voice's own values would not reach them, so they are reset where the editor keeps them. The
// instrument resets them when it takes a voice, not when it sends one (a fetch, its own dump).
const std::vector<EditorCommandEffect>& commandEffects() {
  static const std::vector<EditorCommandEffect> effects{EditorCommandEffect::multi([](const EditorCommand& command) {
    const auto* c = command.get<EditorCommand::ChangePatch>();
    if (!c || c->path != SynthPath{patch} || !c->transmit) return EditorCommands{};
    if (!c->change.get<PatchChange::Replace>() && !c->change.get<PatchChange::Push>()) return EditorCommands{};
    return EditorCommands{EditorCommand::setExtraMulti({patch}, allOperatorsOn())};
  })};
  return effects;
}

std::string bankNameLabel(int index, const std::string& name) {
  std::string label = "I";
  label.append(std::to_string(index + 1)).append(". ").append(name);
  return label;
}

const std::vector<std::pair<SynthPath, ParamOutTransform>>& extraParamOuts() {
  static const std::vector<std::pair<SynthPath, ParamOutTransform>> outs{
      {{perf}, ParamOutTransform::bankNames({bank}, {patch, name}, bankNameLabel)}};
  return outs;
}

const std::array<float, 64>& freqRatios() { return coarseChart; }

const std::array<float, 1024>& fineFreqRatios() {
  static const std::array<float, 1024> table = [] {
    std::array<float, 1024> t{};
    for (int c = 0; c < 64; ++c) {
      const float base = coarseChart[static_cast<std::size_t>(c)];
      const float step = familyUnit(base) / 16.0f;
      for (int f = 0; f < 16; ++f) {
        // Approximate: a sixteenth of the family's unit per fine step, which matches the
        // chart's known rows to within a hundredth. Ratios below 1 have eight steps only.
        const int steps = c < 4 ? std::min(f, 7) : f;
        t[static_cast<std::size_t>(c * 16 + f)] = twoDecimals(base + static_cast<float>(steps) * step);
      }
    }
    for (const auto& row : knownRows) {
      for (int f = 0; f < 16; ++f) t[static_cast<std::size_t>(row.coarse * 16 + f)] = row.ratios[static_cast<std::size_t>(f)];
    }
    return t;
  }();
  return table;
}

const std::vector<DXAlgorithm>& algorithms() {
  static const std::vector<DXAlgorithm> list = [] {
    const auto table = Rsrc::find("tx81z-algorithms", "plist");
    return table ? DXAlgorithm::algorithmsFromPlist("tx81z-algorithms", *table)
                 : DXAlgorithm::algorithmsFromPlist("tx81z-algorithms", std::nullopt);
  }();
  return list;
}

}  // namespace Omberly::Op4
