#pragma once

// Small line pictures our generators draw, written as PNG: one bit per pixel, ink on a
// transparent ground, rows stored without compression (deflate's stored blocks), so no
// compressor is needed.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace PngSketch {

using Bytes = std::vector<std::uint8_t>;

/// A canvas of `width` × `height` pixels; (0, 0) is the top left.
struct Canvas {
  int width, height;
  std::vector<bool> ink;

  Canvas(int w, int h) : width(w), height(h), ink(static_cast<std::size_t>(w * h), false) {}

  void plot(int x, int y) {
    if (x >= 0 && x < width && y >= 0 && y < height) ink[static_cast<std::size_t>(y * width + x)] = true;
  }
  bool at(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height && ink[static_cast<std::size_t>(y * width + x)]; }

  void line(int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (true) {
      plot(x0, y0);
      if (x0 == x1 && y0 == y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
  }

  void rect(int x, int y, int w, int h) {
    line(x, y, x + w - 1, y);
    line(x, y + h - 1, x + w - 1, y + h - 1);
    line(x, y, x, y + h - 1);
    line(x + w - 1, y, x + w - 1, y + h - 1);
  }

  /// Text in 3 × 5 glyphs (one glyph pixel apart), each glyph pixel drawn as a `scale` ×
  /// `scale` block, its top left at (x, y). Digits, the capitals the pictures use and the
  /// space; any other character leaves a gap.
  void text(std::string_view s, int x, int y, int scale = 1) {
    for (char c : s) {
      if (const char* const* rows = glyph(c)) {
        for (int r = 0; r < 5; ++r) {
          for (int k = 0; k < 3; ++k) {
            if (rows[r][k] == '#') block(x + k * scale, y + r * scale, scale);
          }
        }
      }
      x += 4 * scale;
    }
  }

  /// A decimal number in 3 × 5 digits (one pixel apart), its top left at (x, y).
  void number(int n, int x, int y) { text(std::to_string(n), x, y); }

  /// The width `text` takes for `s` at `scale`, without the gap after the last glyph.
  static int textWidth(std::string_view s, int scale = 1) { return s.empty() ? 0 : (4 * static_cast<int>(s.size()) - 1) * scale; }

 private:
  void block(int x, int y, int size) {
    for (int r = 0; r < size; ++r) {
      for (int k = 0; k < size; ++k) plot(x + k, y + r);
    }
  }

  static const char* const* glyph(char c) {
    static const char* const digits[10][5] = {
        {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"}, {"###", "..#", "###", "#..", "###"},
        {"###", "..#", "###", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
        {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."}, {"###", "#.#", "###", "#.#", "###"},
        {"###", "#.#", "###", "..#", "###"},
    };
    static const struct {
      char c;
      const char* rows[5];
    } capitals[] = {
        {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}}, {'C', {".##", "#..", "#..", "#..", ".##"}},
        {'D', {"##.", "#.#", "#.#", "#.#", "##."}}, {'E', {"###", "#..", "##.", "#..", "###"}}, {'F', {"###", "#..", "##.", "#..", "#.."}},
        {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'L', {"#..", "#..", "#..", "#..", "###"}}, {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}},
        {'O', {".#.", "#.#", "#.#", "#.#", ".#."}}, {'P', {"##.", "#.#", "##.", "#..", "#.."}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
        {'S', {".##", "#..", ".#.", "..#", "##."}}, {'T', {"###", ".#.", ".#.", ".#.", ".#."}}, {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
        {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}}, {'W', {"#.#", "#.#", "#.#", "###", "#.#"}}, {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
    };
    if (c >= '0' && c <= '9') return digits[c - '0'];
    for (const auto& g : capitals) {
      if (g.c == c) return g.rows;
    }
    return nullptr;
  }
};

inline std::uint32_t crc32(const std::uint8_t* data, std::size_t n) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t k = 0; k < n; ++k) {
    crc ^= data[k];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

inline void put32(Bytes& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

inline void chunk(Bytes& png, const char* type, const Bytes& data) {
  put32(png, static_cast<std::uint32_t>(data.size()));
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  png.insert(png.end(), typed.begin(), typed.end());
  put32(png, crc32(typed.data(), typed.size()));
}

/// The canvas as a 1-bit grey PNG: ink black, the ground transparent.
inline Bytes png(const Canvas& canvas) {
  Bytes raw;
  const int rowBytes = (canvas.width + 7) / 8;
  for (int y = 0; y < canvas.height; ++y) {
    raw.push_back(0);  // no row filter
    for (int b = 0; b < rowBytes; ++b) {
      std::uint8_t byte = 0;
      for (int bit = 0; bit < 8; ++bit) {
        const int x = b * 8 + bit;
        // Grey 1 is the ground, 0 the ink.
        if (x >= canvas.width || !canvas.at(x, y)) byte |= static_cast<std::uint8_t>(0x80 >> bit);
      }
      raw.push_back(byte);
    }
  }
  Bytes z{0x78, 0x01};
  std::uint32_t a = 1, b = 0;
  for (auto v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  for (std::size_t at = 0; at < raw.size(); at += 65535) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    z.push_back(at + n >= raw.size() ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n & 0xFF));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
    z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
    z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
  }
  put32(z, (b << 16) | a);

  Bytes out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes header;
  put32(header, static_cast<std::uint32_t>(canvas.width));
  put32(header, static_cast<std::uint32_t>(canvas.height));
  header.insert(header.end(), {1, 0, 0, 0, 0});  // 1 bit, grey
  chunk(out, "IHDR", header);
  chunk(out, "tRNS", {0, 1});  // the ground (grey 1) is transparent
  chunk(out, "IDAT", z);
  chunk(out, "IEND", {});
  return out;
}

}  // namespace PngSketch
