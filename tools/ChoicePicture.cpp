#include "ChoicePicture.h"

#include <algorithm>
#include <string>

#include "PngSketch.h"

// Sized from the picture's height, so that a picture drawn for a larger select keeps its
// proportions: at 70 pixels the number stands 30 high and the word 15, their bottoms in line.
zv::Bytes numberedChoicePicture(std::string_view word, int number, int width, int height) {
  using PngSketch::Canvas;
  const int numberScale = std::max(1, height * 6 / 70);
  const int wordScale = std::max(1, numberScale / 2);
  const std::string digits = std::to_string(number);
  const int wordWidth = word.empty() ? 0 : Canvas::textWidth(word, wordScale) + 2 * numberScale;
  const int left = (width - wordWidth - Canvas::textWidth(digits, numberScale)) / 2;
  const int bottom = (height + 5 * numberScale) / 2;
  Canvas canvas(width, height);
  canvas.rect(0, 0, width, height);
  canvas.text(word, left, bottom - 5 * wordScale, wordScale);
  canvas.text(digits, left + wordWidth, bottom - 5 * numberScale, numberScale);
  return PngSketch::png(canvas);
}
