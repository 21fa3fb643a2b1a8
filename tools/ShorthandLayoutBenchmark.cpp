// How long the shorthand layout takes to solve a page on a resize: 200 keyed widgets in 20
// grid rows of 10, laid out by one grid constraint, off screen.
//
//   shorthand-layout-benchmark [resizes]

#include <QApplication>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ToolMain.h"
#include "ZVCore/UI/ShorthandLayout.h"

// Names of this file stay its own where the tools are compiled together.
namespace ShorthandLayoutBenchmark {
using Clock = std::chrono::steady_clock;
}  // namespace ShorthandLayoutBenchmark

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace ShorthandLayoutBenchmark;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  const int resizes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

  QWidget page;
  auto* layout = new zv::ShorthandLayout(&page);
  std::vector<zv::PatchControllerConstraint::GridRow> rows;
  for (int r = 0; r < 20; ++r) {
    zv::PatchControllerConstraint::GridRow row;
    row.height = 1 + r % 3;
    for (int c = 0; c < 10; ++c) {
      const std::string key = "k" + std::to_string(r) + "_" + std::to_string(c);
      layout->addView(new QWidget, key);
      row.row.emplace_back(key, 1 + c % 4);
    }
    rows.push_back(row);
  }
  layout->apply(zv::PatchControllerConstraint::grid(rows));
  layout->activateConstraints();
  std::printf("%zu views, %zu constraints\n", static_cast<std::size_t>(layout->count()), layout->constraints().size());

  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  const auto firstStart = Clock::now();
  layout->setGeometry(QRect(0, 0, 1200, 900));
  const double first = ms(Clock::now() - firstStart);

  double total = 0, worst = 0;
  for (int k = 0; k < resizes; ++k) {
    const QRect rect(0, 0, 900 + (k * 37) % 600, 700 + (k * 23) % 400);
    const auto start = Clock::now();
    layout->setGeometry(rect);
    const double took = ms(Clock::now() - start);
    total += took;
    worst = std::max(worst, took);
  }
  std::printf("first layout (building the system): %.3f ms\n", first);
  std::printf("resize (solve and place): mean %.3f ms, worst %.3f ms over %d resizes\n", total / resizes, worst, resizes);
  return 0;
}
