#pragma once

#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <string>

#include "TestPaths.h"

// Writes what the widget shows to build/screenshots/<name>.png, for anyone to look at.
inline bool saveScreenshot(QWidget& widget, const std::string& name) {
  QDir().mkpath(ZV_SCREENSHOT_DIR);
  return widget.grab().save(QString(ZV_SCREENSHOT_DIR) + "/" + QString::fromStdString(name) + ".png");
}
