#pragma once

// A module's sidebar and an editor's fetch as short texts, so a test states either in one
// comparison: "[Section] Title@/path ..." and one fetchStepText line a step.

#include <string>
#include <vector>

#include "Fixtures/FetchStepText.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"

namespace zv::testing {

/// Each section as "[title]" followed by " title@path" for each of its items.
inline std::string sidebarText(const BasicModuleTruss& module) {
  std::string out;
  for (const auto& section : module.sections()) {
    out += "[" + section.title().value_or("") + "]";
    for (const auto& item : section.items()) out += " " + item.title + "@" + item.path.stringPath();
  }
  return out;
}

/// The steps the editor takes to fetch `path`; empty where it fetches nothing.
inline std::vector<std::string> fetchTexts(const EditorTruss& truss, const SynthPath& path, const AnySynthEditor& editor) {
  std::vector<std::string> out;
  if (const auto steps = truss.fetchSteps(path, editor)) {
    for (const auto& s : *steps) out.push_back(fetchStepText(s));
  }
  return out;
}

}  // namespace zv::testing
