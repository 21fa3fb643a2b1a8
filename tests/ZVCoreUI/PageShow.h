#pragma once

// Showing a fed page as a person would see it: coloured, at a given size, with the events its
// showing queues handled, so a test can read its controls or save a screenshot at once.

#include <QApplication>
#include <memory>
#include <utility>

#include "PageFixture.h"
#include "ZVCore/UI/RxColorManager.h"

namespace PageFixtures {

inline void showColoured(Page& page, std::shared_ptr<zv::RxColorManager> colours, int width, int height) {
  page.root->set(std::move(colours));
  page.root->view()->resize(width, height);
  page.root->view()->show();
  QApplication::processEvents();
}

}  // namespace PageFixtures
