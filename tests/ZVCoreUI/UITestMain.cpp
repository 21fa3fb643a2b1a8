#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <cstdlib>

#include "CrashReport.h"
#include "Drell/Rsrc.h"
#include "Gorran/Rsrc.h"
#include "Omberly/Rsrc.h"
#include "Velkor/Rsrc.h"
#include "ZVCore/UI/Animation.h"
#include "ZVCore/UI/ZVImageSelect.h"

// One application for all user-interface tests, off screen, with a fixed font so that text
// measures the same on every machine.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ZvCrashReport::install();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  QFont font("DejaVu Sans");
  font.setPixelSize(13);
  QApplication::setFont(font);
  zv::setAnimationsEnabled(false);
  // The instrument pages show their libraries' drawings, as in the program.
  zv::ZVImageSelect::addImageSource(&Omberly::Rsrc::find);
  zv::ZVImageSelect::addImageSource(&Velkor::Rsrc::find);
  zv::ZVImageSelect::addImageSource(&Drell::Rsrc::find);
  zv::ZVImageSelect::addImageSource(&Gorran::Rsrc::find);
  return RUN_ALL_TESTS();
}
