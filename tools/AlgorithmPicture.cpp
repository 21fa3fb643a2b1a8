#include "AlgorithmPicture.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "PngSketch.h"
#include "ZVAPI/Pages/DXAlgorithm.h"

using zv::Bytes;
using zv::DXAlgorithm;

// Numbered operator boxes in rows, carriers at the bottom on the output line, each modulator
// above everything it modulates; lines from modulator to target, and the feedback loop
// leaving a box on its right and entering its target from above.
Bytes algorithmPicture(const DXAlgorithm& algorithm) {
  constexpr int size = 120, box = 11;
  const int count = static_cast<int>(algorithm.ops.size());
  std::vector<int> row(static_cast<std::size_t>(count), -1);
  std::function<int(int)> rowOf = [&](int k) {
    auto& r = row[static_cast<std::size_t>(k)];
    if (r >= 0) return r;
    int above = 0;
    for (int o : algorithm.ops[static_cast<std::size_t>(k)].outputs) above = std::max(above, rowOf(o) + 1);
    return r = above;
  };
  int rows = 1;
  for (int k = 0; k < count; ++k) rows = std::max(rows, rowOf(k) + 1);
  const double slotH = std::min(26.0, 104.0 / rows);

  std::vector<double> cx(static_cast<std::size_t>(count)), cy(static_cast<std::size_t>(count));
  for (int r = 0; r < rows; ++r) {
    std::vector<int> inRow;
    for (int k = 0; k < count; ++k) {
      if (row[static_cast<std::size_t>(k)] == r) inRow.push_back(k);
    }
    // Modulators sit over the mean place of what they modulate.
    auto meanX = [&](int k) {
      const auto& outs = algorithm.ops[static_cast<std::size_t>(k)].outputs;
      if (outs.empty()) return static_cast<double>(k);
      double sum = 0;
      for (int o : outs) sum += cx[static_cast<std::size_t>(o)];
      return sum / static_cast<double>(outs.size());
    };
    std::stable_sort(inRow.begin(), inRow.end(), [&](int a, int b) { return meanX(a) < meanX(b); });
    for (std::size_t j = 0; j < inRow.size(); ++j) {
      const auto k = static_cast<std::size_t>(inRow[j]);
      cx[k] = (static_cast<double>(j) + 0.5) * size / static_cast<double>(inRow.size());
      // Few rows stand in the middle of the picture rather than on its floor.
      cy[k] = 110 - (r + 0.5) * slotH - (104 - rows * slotH) / 2;
    }
  }

  // The output line runs just below the carriers.
  const int bus = static_cast<int>(110 - 0.5 * slotH - (104 - rows * slotH) / 2) + box / 2 + 5;
  PngSketch::Canvas canvas(size, size);
  auto px = [](double v) { return static_cast<int>(v); };
  int busLeft = size, busRight = 0;
  for (int k = 0; k < count; ++k) {
    const auto& o = algorithm.ops[static_cast<std::size_t>(k)];
    const int x = px(cx[static_cast<std::size_t>(k)]), y = px(cy[static_cast<std::size_t>(k)]);
    canvas.rect(x - box / 2, y - box / 2, box, box);
    canvas.number(k + 1, k + 1 >= 10 ? x - 3 : x - 1, y - 2);
    for (int t : o.outputs) {
      canvas.line(x, y + box / 2 + 1, px(cx[static_cast<std::size_t>(t)]), px(cy[static_cast<std::size_t>(t)]) - box / 2 - 1);
    }
    if (o.outputs.empty()) {
      canvas.line(x, y + box / 2 + 1, x, bus);
      busLeft = std::min(busLeft, x);
      busRight = std::max(busRight, x);
    }
    for (int t : o.feedbackOutputs) {
      const int tx = px(cx[static_cast<std::size_t>(t)]), ty = px(cy[static_cast<std::size_t>(t)]) - box / 2 - 3;
      const int right = std::max(x, tx) + box / 2 + 3;
      canvas.line(x + box / 2 + 1, y, right, y);
      canvas.line(right, y, right, ty);
      canvas.line(right, ty, tx, ty);
      canvas.line(tx, ty, tx, ty + 2);
    }
  }
  canvas.line(busLeft, bus, busRight, bus);
  return PngSketch::png(canvas);
}

