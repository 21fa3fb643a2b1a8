// The TG33's initial files and pictures:
//   tg33-voice.syx       the initial voice, one 605-byte voice message
//   tg33-voice-bank.syx  64 copies of it in one 37631-byte bank message
//   tg33-multi.syx       the initial multi, one 226-byte multi message
//   tg33-multi-bank.syx  16 multis in one 3346-byte bank message
//   tg33-ls-1.png ...16  the level scaling curves, as the option lists name them
//   tg33-rs-1.png ...8   the rate scaling slopes
// The pictures are our own schematic drawings: 64 x 32 images, the key range from left to
// right, written by the small PNG writer below (stored deflate blocks, no library). The editor
// draws them as templates, in its own colour wherever they are opaque, so they carry their ink
// in alpha over a transparent ground.

#include "OmberlyResourcesTG33.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "Omberly/TG33/TG33.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace OmberlyResourcesTG33 {

using namespace zv;
using namespace zv::sp;

// Two elements: a piano sample and the first FM wave, both centred at full volume with an
// instant attack, full levels and no scaling; the vector holds the balance in the middle and
// ends after its first step. The instrument stores levels as attenuation: 0 is loudest, so
// the envelope starts silent at 127 and opens to 0.
Bytes initVoice() {
  const auto& truss = *Omberly::TG33::Voice::patchTruss();
  Bytes body(587, 0);
  for (int n = 0; n < 4; ++n) {
    const SynthPath e{element, i(n)};
    truss.setValue(body, e + SynthPath{volume}, 0);
    truss.setValue(body, e + SynthPath{pan}, 2);
    truss.setValue(body, e + SynthPath{env, attack, rate}, 63);
    truss.setValue(body, e + SynthPath{env, release, rate}, 40);
    for (const SynthPath& l : {SynthPath{env, innit, level}, SynthPath{env, attack, level}, SynthPath{env, decay, i(0), level},
                               SynthPath{env, decay, i(1), level}}) {
      truss.setValue(body, e + l, l == SynthPath{env, innit, level} ? 127 : 0);
    }
  }
  // The modulator at 100 as the page shows it.
  truss.setValue(body, {element, i(1), tone, level}, 27);
  truss.setValue(body, {common, bend}, 2);
  truss.setValue(body, {common, fx, balance}, 30);
  truss.setValue(body, {common, fx, sp::send}, 64);
  for (int s = 0; s < 50; ++s) {
    for (auto kind : {level, detune}) {
      const SynthPath step{vector, i(s), kind};
      truss.setValue(body, step + SynthPath{sp::time}, s == 0 ? 0 : 255);
      truss.setValue(body, step + SynthPath{x}, 31);
      truss.setValue(body, step + SynthPath{y}, 31);
    }
  }
  truss.setName(body, "Init");
  return body;
}

// Every part on, part n playing internal voice n from its own group 1, at the voice's own pan,
// without shift or detune, at a stored volume of 27 (the page's volume knob at 100); a hall
// reverb fed from both groups, each group on its own output, the notes shared 24/8.
Bytes initMulti(const std::string& name) {
  const auto& truss = *Omberly::TG33::Multi::patchTruss();
  Bytes body(208, 0);
  truss.setValue(body, {common, fx, type}, 0);
  truss.setValue(body, {common, fx, balance}, 40);
  truss.setValue(body, {common, fx, sp::send, i(0)}, 90);
  truss.setValue(body, {common, fx, sp::send, i(1)}, 90);
  truss.setValue(body, {common, out, i(0)}, 0);
  truss.setValue(body, {common, out, i(1)}, 2);
  truss.setValue(body, {common, assign}, 1);
  for (int n = 0; n < 16; ++n) {
    const SynthPath p{part, i(n)};
    truss.setValue(body, p + SynthPath{on}, 8);
    truss.setValue(body, p + SynthPath{group}, 0);
    truss.setValue(body, p + SynthPath{bank}, 0);
    truss.setValue(body, p + SynthPath{number}, n);
    truss.setValue(body, p + SynthPath{volume}, 27);
    truss.setValue(body, p + SynthPath{pan}, 5);
  }
  truss.setName(body, name);
  return body;
}

// ---- A small PNG writer ----

std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0xFFFFFFFFu) {
  for (std::size_t k = 0; k < n; ++k) {
    crc ^= data[k];
    for (int b = 0; b < 8; ++b) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc;
}

void put32(Bytes& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

void chunk(Bytes& out, const char* type, const Bytes& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  put32(out, crc32(typed.data(), typed.size()) ^ 0xFFFFFFFFu);
}

constexpr int width = 64;
constexpr int height = 32;
using Image = std::array<std::array<std::uint8_t, width>, height>;

// The drawing's grey (0 ink, 255 ground) becomes coverage: black at the ink's opacity.
Bytes png(const Image& image) {
  Bytes raw;
  for (const auto& row : image) {
    raw.push_back(0);  // no filter
    for (const std::uint8_t grey : row) {
      raw.push_back(0);
      raw.push_back(static_cast<std::uint8_t>(255 - grey));
    }
  }
  // zlib: one stored block (the image is far below 64 KiB), then the Adler-32 of the data.
  Bytes z{0x78, 0x01, 0x01, static_cast<std::uint8_t>(raw.size() & 0xFF), static_cast<std::uint8_t>(raw.size() >> 8),
          static_cast<std::uint8_t>(~raw.size() & 0xFF), static_cast<std::uint8_t>((~raw.size() >> 8) & 0xFF)};
  z.insert(z.end(), raw.begin(), raw.end());
  std::uint32_t a = 1, b = 0;
  for (auto v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, (b << 16) | a);

  Bytes out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes header;
  put32(header, width);
  put32(header, height);
  header.insert(header.end(), {8, 4, 0, 0, 0});  // 8-bit grey with alpha, no interlace
  chunk(out, "IHDR", header);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", {});
  return out;
}

/// A curve y = f(t) over the key range t in 0...1, y in 0...1 (1 at the top), in black on
/// white, over a grey base line.
template <class F>
Image draw(F f) {
  Image image{};
  for (auto& row : image) row.fill(255);
  for (int x = 0; x < width; ++x) image[height - 2][static_cast<std::size_t>(x)] = 192;
  int last = -1;
  for (int x = 2; x < width - 2; ++x) {
    const double t = static_cast<double>(x - 2) / (width - 5);
    const int y = std::clamp(static_cast<int>(std::lround((1.0 - f(t)) * (height - 6))) + 2, 2, height - 3);
    const int from = last < 0 ? y : std::min(last, y), to = last < 0 ? y : std::max(last, y);
    for (int k = from; k <= to; ++k) {
      image[static_cast<std::size_t>(k)][static_cast<std::size_t>(x)] = 0;
      image[static_cast<std::size_t>(k + 1)][static_cast<std::size_t>(x)] = 0;
    }
    last = y;
  }
  return image;
}

// Level scaling k (1-16): four depths of four shapes, the level falling towards the high
// keys, towards the low keys, towards both ends, or above the middle only.
Image levelScaling(int k) {
  const double d = ((k - 1) % 4 + 1) / 4.0;
  switch ((k - 1) / 4) {
    case 0: return draw([d](double t) { return 1.0 - d * t; });
    case 1: return draw([d](double t) { return 1.0 - d * (1.0 - t); });
    case 2: return draw([d](double t) { return 1.0 - d * std::abs(2.0 * t - 1.0); });
    default: return draw([d](double t) { return 1.0 - d * std::max(0.0, 2.0 * t - 1.0); });
  }
}

// Rate scaling k (1-8): the rates rise with the key, flat for 1, steepest for 8.
Image rateScaling(int k) {
  const double s = (k - 1) / 7.0;
  return draw([s](double t) { return 0.1 + 0.8 * s * t; });
}

void write(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("could not write " + file.string());
}

}  // namespace OmberlyResourcesTG33

void writeTG33Resources(const std::filesystem::path& folder) {
  using namespace OmberlyResourcesTG33;
  const Bytes voice = initVoice();
  const Bytes voiceFile = Omberly::TG33::Voice::patchTruss()->fileData(voice);
  const Bytes bankFile = Omberly::TG33::Voice::bankTruss()->fileData(BankBody(64, voice));
  write(folder / "tg33-voice.syx", voiceFile);
  write(folder / "tg33-voice-bank.syx", bankFile);
  const Bytes multiFile = Omberly::TG33::Multi::patchTruss()->fileData(initMulti("Init"));
  BankBody multis;
  for (int k = 1; k <= 16; ++k) multis.push_back(initMulti("Multi " + std::to_string(k)));
  const Bytes multiBankFile = Omberly::TG33::Multi::bankTruss()->fileData(multis);
  write(folder / "tg33-multi.syx", multiFile);
  write(folder / "tg33-multi-bank.syx", multiBankFile);
  for (int k = 1; k <= 16; ++k) write(folder / ("tg33-ls-" + std::to_string(k) + ".png"), png(levelScaling(k)));
  for (int k = 1; k <= 8; ++k) write(folder / ("tg33-rs-" + std::to_string(k) + ".png"), png(rateScaling(k)));
  std::cout << "wrote tg33-voice.syx (" << voiceFile.size() << " bytes), tg33-voice-bank.syx (" << bankFile.size()
            << " bytes), tg33-multi.syx (" << multiFile.size() << " bytes), tg33-multi-bank.syx (" << multiBankFile.size()
            << " bytes), 16 level and 8 rate scaling pictures\n";
}
