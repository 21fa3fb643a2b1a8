// Writes the Gorran library's own resource files into a folder (Gorran/Resources/):
//   cz101-voice.syx      a playable voice of our own: line 1 alone, a saw through a waveshape
//       envelope that opens at once and closes to a third, a plucked amplifier envelope that
//       holds at two thirds, no pitch movement, no vibrato; one voice message to the temporary
//       voice (264 bytes)
//   cz101-global.syx     the settings every CZ module starts from, as JSON text: channel 0
//       (shown 1), tune 63 (shown 0: in tune), bend 0, transpose 0 ("C")
//   cz-wav-1.png ... cz-wav-8.png, cz-wav-off.png   the waveform choices of the voice page: one
//       cycle of each wave drawn as a line (saw, square, pulse, double sine, saw-pulse and the
//       three resonance waves), and a dash for "off"
// Usage: gorran-resources <folder>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "Gorran/CZ/CZ.h"
#include "PngSketch.h"
#include "ResourceFile.h"
#include "ToolMain.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace GorranResources {

zv::Bytes czInitVoice() {
  using namespace zv::sp;
  const auto& truss = *Gorran::CZ101::Voice::patchTruss();
  const auto line = [](zv::SynthPathItem word, std::vector<zv::SynthPathItem> rest) {
    zv::SynthPath p{word, i(0)};
    for (auto item : rest) p = p + item;
    return p;
  };
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{zv::sp::select}, 0},
      {{octave}, 1},
      {{osc, i(0), wave, i(0)}, 0},
      {{osc, i(0), wave, i(1)}, Gorran::CZ101::Voice::waveOff},
      {{osc, i(1), wave, i(0)}, 0},
      {{osc, i(1), wave, i(1)}, Gorran::CZ101::Voice::waveOff},
      {line(amp, {level}), 15},
      {line(amp, {env, rate, i(0)}), 99},
      {line(amp, {env, level, i(0)}), 99},
      {line(amp, {env, rate, i(1)}), 60},
      {line(amp, {env, level, i(1)}), 66},
      {line(amp, {env, rate, i(2)}), 50},
      {line(amp, {env, level, i(2)}), 0},
      {line(amp, {env, sustain}), 1},
      {line(amp, {env, end}), 2},
      {line(filter, {env, rate, i(0)}), 99},
      {line(filter, {env, level, i(0)}), 70},
      {line(filter, {env, rate, i(1)}), 45},
      {line(filter, {env, level, i(1)}), 25},
      {line(filter, {env, rate, i(2)}), 50},
      {line(filter, {env, level, i(2)}), 0},
      {line(filter, {env, sustain}), 1},
      {line(filter, {env, end}), 2},
      {line(osc, {env, rate, i(0)}), 99},
      {line(osc, {env, sustain}), 0},
      {{vib, wave}, 0},
  };
  zv::Bytes body(Gorran::CZ101::Voice::bodyCount, 0);
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  return body;
}

/// One cycle of a wave, y from -1 to 1 over x from 0 to 1, drawn as a line.
zv::Bytes czWavePicture(const std::function<double(double)>& wave) {
  constexpr int width = 48, height = 24, margin = 3;
  PngSketch::Canvas canvas(width, height);
  const auto yOf = [&](double x) { return static_cast<int>(std::lround((height - 1) / 2.0 - wave(x) * ((height - 1) / 2.0 - margin))); };
  int lastY = yOf(0);
  for (int px = margin + 1; px < width - margin; ++px) {
    const int y = yOf(static_cast<double>(px - margin) / (width - 2 * margin));
    canvas.line(px - 1, lastY, px, y);
    lastY = y;
  }
  return PngSketch::png(canvas);
}

std::vector<std::pair<std::string, std::function<double(double)>>> czWaves() {
  const double pi = std::acos(-1.0);
  return {
      {"cz-wav-1", [](double x) { return x < 0.5 ? 2 * x : 2 * x - 2; }},
      {"cz-wav-2", [](double x) { return x < 0.45   ? 1.0
                                         : x < 0.55 ? 1 - 20 * (x - 0.45)
                                                    : -1.0; }},
      {"cz-wav-3", [](double x) { return x < 0.2 ? 1.0 : -0.6; }},
      {"cz-wav-4", [pi](double x) { return std::sin(4 * pi * x) * (x < 0.5 ? 1 : -1) * 0.9; }},
      {"cz-wav-5", [](double x) { return x < 0.5 ? 1 - 4 * x : -0.9; }},
      {"cz-wav-6", [pi](double x) { return std::cos(6 * pi * x) * (1 - x); }},
      {"cz-wav-7", [pi](double x) { return std::cos(6 * pi * x) * (1 - std::abs(2 * x - 1)); }},
      {"cz-wav-8", [pi](double x) { return std::cos(6 * pi * x) * (x < 0.5 ? 1 : 2 - 2 * x); }},
      {"cz-wav-off", [](double) { return 0.0; }},
  };
}

}  // namespace GorranResources

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace GorranResources;
  if (argc != 2) {
    std::cerr << "usage: gorran-resources <folder>\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  bool written = writeResourceFile(folder / "cz101-voice.syx", Gorran::CZ101::Voice::patchTruss()->fileData(czInitVoice())) &&
                 writeResourceFile(folder / "cz101-global.syx",
                                   zv::JSONPatchTruss::write(zv::JsonBody{{"channel", 0}, {"tune", 63}, {"bend", 0}, {"transpose", 0}}));
  for (const auto& [name, wave] : czWaves()) written = written && writeResourceFile(folder / (name + ".png"), czWavePicture(wave));
  return written ? 0 : 1;
}
