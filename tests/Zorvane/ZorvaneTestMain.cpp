#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <cstdlib>

#include "CrashReport.h"
#include "ZVCore/UI/Animation.h"
#include "Zorvane/ModuleProviders.h"

// One application object for every shell test, off screen, with a fixed font so that what the
// tests render looks the same on every machine.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ZvCrashReport::install();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  QFont font("DejaVu Sans");
  font.setPixelSize(13);
  QApplication::setFont(font);
  zv::setAnimationsEnabled(false);
  // Picture selects find the libraries' drawings, as in the program.
  Zorvane::addLibraryImages();
  return RUN_ALL_TESTS();
}
