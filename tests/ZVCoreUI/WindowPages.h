#pragma once

#include <vector>

#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/ViewController.h"

namespace zv::testing {

/// The pages under a window's controller, depth first.
inline void pagesOf(ViewController& controller, std::vector<PatchEditorController*>& out) {
  if (auto* page = dynamic_cast<PatchEditorController*>(&controller)) out.push_back(page);
  for (ViewController* child : controller.childControllers()) {
    if (child) pagesOf(*child, out);
  }
}

}  // namespace zv::testing
