// Writes the four-operator family's own resource files (Omberly/Resources/):
//   dx100-voice.syx, dx21-voice.syx   the initial voice, one 101-byte VCED message
//   tx81z-voice.syx                   with its additional data: ACED then VCED, 142 bytes
//   dx11-voice.syx                    with aftertouch data too: ACED2, ACED, VCED, 170 bytes
//   dx11-aced2.syx                    the initial aftertouch data, 28 bytes
//   *-voice-bank.syx                  the initial voice in every slot, one 4104-byte message
//   tx81z-perf.syx                    the initial performance, 128 bytes
//   tx81z-micro-octave.syx            the octave tuning table in equal temperament, 42 bytes
//   tx81z-micro-full.syx              the full keyboard's table in equal temperament, 274 bytes
//   tx81z-algorithms.plist            the eight routings
//   tx81z-wave-1.png … -8.png         the eight operator waveforms, drawn here

#include "OmberlyResourcesOp4.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Werk.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace OmberlyResourcesOp4 {

using namespace zv;
using namespace zv::sp;
namespace Op4 = Omberly::Op4;

// ---- The algorithm table ----

// From memory of the instrument's published chart: for each algorithm, "ab" is operator a
// modulating operator b (operators counted from 1). Operator 4 always feeds back into itself.
// Carriers: 1, 1, 1, 1, 2, 3, 3 and 4 operators.
const char* const routings[8] = {"43 32 21", "42 32 21", "41 32 21", "43 31 21", "43 21", "41 42 43", "43", ""};

std::string algorithmTable() {
  auto ints = [](const std::vector<int>& list) {
    if (list.empty()) return std::string("<array/>");
    std::string out = "<array>";
    for (int v : list) out += "<integer>" + std::to_string(v) + "</integer>";
    return out + "</array>";
  };
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<plist version=\"1.0\">\n<dict>\n\t<key>algorithms</key>\n\t<array>\n"
      "\t\t<array/>\n";  // element 0: a placeholder; algorithms are counted from 1
  for (const char* routing : routings) {
    std::vector<int> outputs[5];
    for (const char* c = routing; c[0] && c[1]; c += (c[2] ? 3 : 2)) outputs[c[0] - '0'].push_back(c[1] - '0');
    out += "\t\t<array>\n\t\t\t<dict/>\n";  // operator 0: a placeholder; operators are counted from 1
    for (int k = 1; k <= 4; ++k) {
      out += "\t\t\t<dict><key>outputs</key>" + ints(outputs[k]) + "<key>feedbackOutputs</key>" + ints(k == 4 ? std::vector<int>{4} : std::vector<int>{}) +
             "</dict>\n";
    }
    out += "\t\t</array>\n";
  }
  return out + "\t</array>\n</dict>\n</plist>\n";
}

// ---- The waveform pictures ----

std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0xFFFFFFFFu) {
  for (std::size_t k = 0; k < n; ++k) {
    crc ^= data[k];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc;
}

void put32(Bytes& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

void chunk(Bytes& png, const char* type, const Bytes& data) {
  put32(png, static_cast<std::uint32_t>(data.size()));
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  png.insert(png.end(), typed.begin(), typed.end());
  put32(png, crc32(typed.data(), typed.size()) ^ 0xFFFFFFFFu);
}

// An 8-bit grey picture with alpha, its rows stored without compression (deflate's stored
// blocks): small pictures need no compressor.
Bytes png(int width, int height, const std::vector<std::uint8_t>& alpha) {
  Bytes raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no row filter
    for (int x = 0; x < width; ++x) {
      raw.push_back(0);
      raw.push_back(alpha[static_cast<std::size_t>(y * width + x)]);
    }
  }
  Bytes z{0x78, 0x01};
  std::uint32_t a = 1, b = 0;
  for (auto v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    z.push_back(at + n >= raw.size() ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n & 0xFF));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
    z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
    z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
    if (n == 0) break;
  }
  put32(z, (b << 16) | a);

  Bytes out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes header;
  put32(header, static_cast<std::uint32_t>(width));
  put32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 4, 0, 0, 0});  // 8 bits, grey with alpha
  chunk(out, "IHDR", header);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", {});
  return out;
}

// One cycle of waveform w (0-7): sine-based shapes, whole or half cycles, squared or not.
float waveSample(int w, float t) {
  constexpr float twoPi = 6.2831853f;
  const bool squared = w % 2 == 1;
  float s = 0.0f;
  switch (w / 2) {
    case 0: s = std::sin(twoPi * t); break;                                     // a whole cycle
    case 1: s = t < 0.5f ? std::sin(twoPi * t) : 0.0f; break;                   // its first half only
    case 2: s = t < 0.5f ? std::sin(2.0f * twoPi * t) : 0.0f; break;            // a cycle in half the time
    default: s = t < 0.5f ? std::fabs(std::sin(2.0f * twoPi * t)) : 0.0f; break;  // the same, folded up
  }
  return squared ? s * std::fabs(s) : s;
}

Bytes wavePicture(int w) {
  constexpr int width = 64, height = 32;
  std::vector<std::uint8_t> alpha(width * height, 0);
  auto plot = [&](int x, int y) {
    if (x >= 0 && x < width && y >= 0 && y < height) alpha[static_cast<std::size_t>(y * width + x)] = 255;
  };
  auto yOf = [&](float s) { return static_cast<int>(std::lround((1.0f - s) * 0.5f * (height - 5))) + 2; };
  int last = yOf(waveSample(w, 0.0f));
  for (int x = 0; x < width; ++x) {
    const int y = yOf(waveSample(w, static_cast<float>(x) / static_cast<float>(width - 1)));
    for (int between = std::min(last, y); between <= std::max(last, y); ++between) plot(x, between);
    last = y;
  }
  return png(width, height, alpha);
}

// ---- The initial data ----

// Every operator at full attack and first decay, sustaining at its top level, ratio 1.00
// undetuned; only OP1 heard. No controller modulation but the wheel's vibrato; pitch envelope
// flat; no transposition.
Bytes initVced() {
  const auto& truss = *Op4::vcedWerk().truss;
  Bytes body = truss.blankBody();
  for (int n = 0; n < 4; ++n) {
    const SynthPath o{op, i(n)};
    truss.setValue(body, o + SynthPath{attack}, 31);
    truss.setValue(body, o + SynthPath{decay, i(0)}, 31);
    truss.setValue(body, o + SynthPath{decay, i(1)}, 0);
    truss.setValue(body, o + SynthPath{release}, 15);
    truss.setValue(body, o + SynthPath{decay, level}, 15);
    truss.setValue(body, o + SynthPath{level}, n == 0 ? 90 : 0);
    truss.setValue(body, o + SynthPath{coarse}, 4);
    truss.setValue(body, o + SynthPath{detune}, 3);
  }
  truss.setValue(body, {lfo, speed}, 35);
  truss.setValue(body, {lfo, sp::sync}, 1);
  truss.setValue(body, {lfo, wave}, 2);
  truss.setValue(body, {transpose}, 24);
  truss.setValue(body, {bend}, 2);
  truss.setValue(body, {sustain}, 1);
  truss.setValue(body, {porta}, 1);
  truss.setValue(body, {modWheel, pitch}, 50);
  truss.setValue(body, {breath, pitch, bias}, 50);
  for (int j = 0; j < 3; ++j) {
    truss.setValue(body, {pitch, env, rate, i(j)}, 99);
    truss.setValue(body, {pitch, env, level, i(j)}, 50);
  }
  truss.setName(body, "INIT VOICE");
  return body;
}

Bytes initAced() { return Op4::acedWerk().truss->blankBody(); }

// Aftertouch does nothing, its pitch bias centred.
Bytes initAced2() {
  const auto& truss = *Omberly::DX11::aced2Werk().truss;
  Bytes body = truss.blankBody();
  truss.setValue(body, {aftertouch, pitch, bias}, 50);
  return body;
}

// Instrument 1 plays internal voice 1 on channel 1 with all eight notes; the others are
// ready on channels 2-8 with voices 2-8, without notes until given some.
Bytes initPerf() {
  const auto& truss = *Omberly::TX81Z::perfWerk().truss;
  Bytes body = truss.blankBody();
  for (int k = 0; k < 8; ++k) {
    const SynthPath p{part, i(k)};
    truss.setValue(body, p + SynthPath{voice, reserve}, k == 0 ? 8 : 0);
    truss.setValue(body, p + SynthPath{voice, number}, k);
    truss.setValue(body, p + SynthPath{channel}, k);
    truss.setValue(body, p + SynthPath{note, lo}, 0);
    truss.setValue(body, p + SynthPath{note, hi}, 127);
    truss.setValue(body, p + SynthPath{detune}, 7);
    truss.setValue(body, p + SynthPath{note, shift}, 24);
    truss.setValue(body, p + SynthPath{volume}, 99);
    truss.setValue(body, p + SynthPath{out, sp::select}, 3);
    truss.setValue(body, p + SynthPath{lfo}, 1);
  }
  truss.setName(body, "INIT PERF");
  return body;
}

// Equal temperament: every key plays its own note, fine 0. The octave table holds the notes of
// the octave from middle C (60-71); the full table key k plays note k, the keys below and above
// the notes a table can hold (13-108) playing its lowest and highest.
Bytes equalTemperament(const Op4::Micro::Werk& werk, int keys, int firstNote) {
  const auto& truss = *werk.patchWerk.truss;
  Bytes body = truss.blankBody();
  for (int k = 0; k < keys; ++k) {
    truss.setValue(body, {i(k), note}, std::clamp(firstNote + k, 13, 108));
    truss.setValue(body, {i(k), fine}, 0);
  }
  return body;
}

bool write(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::cout << "wrote " << file.filename().string() << " (" << bytes.size() << " bytes)\n";
  return static_cast<bool>(out);
}

template <class Voice, class Bank>
bool writeVoice(const std::filesystem::path& folder, const std::string& model, const Voice& voiceTruss, const Bank& bankTruss,
                const MultiBody& voice) {
  return write(folder / (model + "-voice.syx"), voiceTruss.fileData(voice)) &&
         write(folder / (model + "-voice-bank.syx"), bankTruss.fileData(MultiBankBody(static_cast<std::size_t>(bankTruss.patchCount()), voice)));
}

}  // namespace OmberlyResourcesOp4

bool writeOp4Resources(const std::filesystem::path& folder) {
  using namespace OmberlyResourcesOp4;
  const Bytes vced = initVced();
  const Bytes aced = initAced();
  const Bytes aced2 = initAced2();
  const MultiBody vcedOnly{{{voice}, vced}};
  const MultiBody withAced{{{extra}, aced}, {{voice}, vced}};
  const MultiBody withAced2{{{aftertouch}, aced2}, {{extra}, aced}, {{voice}, vced}};
  const std::string table = algorithmTable();
  bool ok = writeVoice(folder, "dx100", *Omberly::DX100::Voice::patchTruss(), *Omberly::DX100::Voice::bankTruss(), vcedOnly) &&
            writeVoice(folder, "dx21", *Omberly::DX21::voiceTruss(), *Omberly::DX21::voiceBankTruss(), vcedOnly) &&
            writeVoice(folder, "tx81z", *Omberly::TX81Z::Voice::patchTruss(), *Omberly::TX81Z::Voice::bankTruss(), withAced) &&
            writeVoice(folder, "dx11", *Omberly::DX11::voiceTruss(), *Omberly::DX11::voiceBankTruss(), withAced2) &&
            write(folder / "dx11-aced2.syx", Omberly::DX11::aced2Werk().truss->fileData(aced2)) &&
            write(folder / "tx81z-perf.syx", Omberly::TX81Z::perfWerk().truss->fileData(initPerf())) &&
            write(folder / "tx81z-micro-octave.syx",
                  Op4::Micro::octaveWerk().patchWerk.truss->fileData(equalTemperament(Op4::Micro::octaveWerk(), 12, 60))) &&
            write(folder / "tx81z-micro-full.syx",
                  Op4::Micro::fullWerk().patchWerk.truss->fileData(equalTemperament(Op4::Micro::fullWerk(), 128, 0))) &&
            write(folder / "tx81z-algorithms.plist", Bytes(table.begin(), table.end()));
  for (int w = 0; ok && w < 8; ++w) ok = write(folder / ("tx81z-wave-" + std::to_string(w + 1) + ".png"), wavePicture(w));
  return ok;
}
