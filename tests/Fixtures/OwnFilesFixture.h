#pragma once

// A module's kinds of data held to their own files: each truss takes its own initial file and
// refuses the same bytes once they no longer say they are its instrument's: another maker's id
// in every message, another command or format byte, or as many bytes with no sysex at all. A
// truss that went by length alone would take all three, and a send would write them over the
// instrument's memory.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"

namespace zv::testing {

/// The same file with one byte of every sysex message changed: the byte `at` after its F0,
/// replaced by what `change` makes of it.
inline Bytes withEveryMessagesByte(const Bytes& file, std::size_t at, const std::function<std::uint8_t(std::uint8_t)>& change) {
  Bytes out = file;
  for (std::size_t k = 0; k + at < out.size(); ++k) {
    if (out[k] == 0xF0 && out[k + at] < 0x80) out[k + at] = change(out[k + at]);
  }
  return out;
}

/// What is wrong with the trusses of a module, one line each. `kindByte` is where a message
/// says what it holds (byte 3 unless the model's messages put it elsewhere), by display id.
inline std::vector<std::string> ownFileProblems(const BasicModuleTruss& module, std::uint8_t otherMaker,
                                                const std::map<std::string, std::size_t>& kindByte = {}) {
  std::vector<std::string> problems;
  std::set<std::string> seen;
  for (const auto& [path, truss] : module.editorTruss()->core().trussMap()) {
    if (!truss || !seen.insert(truss->displayId()).second) continue;
    // Settings kept as text and full references take any bytes by design.
    if (dynamic_cast<const FullRefTruss*>(truss.get()) || dynamic_cast<const JSONPatchTruss*>(truss.get())) continue;
    const std::string where = path.stringPath() + " (" + truss->displayId() + ")";
    const Bytes own = truss->fileData(truss->initSysexBodyData());
    if (!truss->isValidFileData(own)) {
      problems.push_back(where + ": refuses its own initial file");
      continue;
    }
    const auto kind = kindByte.find(truss->displayId());
    const std::size_t at = kind == kindByte.end() ? 3 : kind->second;
    const std::pair<const char*, Bytes> others[] = {
        {"another maker's id", withEveryMessagesByte(own, 1, [otherMaker](std::uint8_t) { return otherMaker; })},
        {"another kind of message", withEveryMessagesByte(own, at, [](std::uint8_t b) { return static_cast<std::uint8_t>(b ^ 0x40); })},
        {"no sysex", Bytes(own.size(), 0x00)},
    };
    for (const auto& [what, file] : others) {
      if (truss->isValidFileData(file)) problems.push_back(where + ": takes its own file with " + what);
      if (truss->isCompleteFetch(file)) problems.push_back(where + ": ends a fetch on its own file with " + what);
    }
  }
  return problems;
}

}  // namespace zv::testing
