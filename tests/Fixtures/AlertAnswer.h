#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QString>

#include "ZVCore/UI/Windows/EditorWindowController.h"

namespace zv::testing {

/// Clicks the button of that text in the alert the window shows; fails the test without one.
inline void answer(EditorWindowController& window, const QString& button) {
  QMessageBox* alert = window.presentedAlert();
  ASSERT_TRUE(alert);
  for (QAbstractButton* b : alert->buttons()) {
    if (b->text() == button) {
      b->click();
      return;
    }
  }
  FAIL() << "no button " << button.toStdString();
}

}  // namespace zv::testing
