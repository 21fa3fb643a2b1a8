// The small rules the Virus pages and editors share: hidden rates and times, the linked
// cutoff, slot names, part paths and the rows of eight parts.

#include <string>
#include <vector>

#include "Access/Virus.h"

namespace Access {

using namespace zv;
using namespace zv::sp;

namespace {

constexpr int virusColumns = 8;

}  // namespace

PatchControllerAttrChange hideItemIfPositive(int value, SynthPathItem item) {
  return PatchControllerAttrChange::hideItem(value > 0, SynthPath{item});
}

std::vector<PatchControllerAttrChange> cutoffLinkChanges(int link) {
  const SynthPath cutoff2{filter, i(1), cutoff};
  const bool linked = link != 0;
  return {
      PatchControllerAttrChange::setCtrlLabel(cutoff2, linked ? "Offset" : "Cutoff"),
      PatchControllerAttrChange::configCtrl(cutoff2, PatchControllerConfigParam::span(Parm::Span::rng(std::nullopt, linked ? -64 : 0))),
  };
}

std::function<std::string(int)> virusUserSlotName(const std::string& letter) {
  return [letter](int location) { return letter + std::to_string(location); };
}

SynthPath virusPartPath(int part) { return SynthPath{sp::part, i(part)}; }

int virusEightColumnIndexMap(int parent, int column) { return column + virusColumns * parent; }

}  // namespace Access
