// The seven JV/XP models as modules: one sidebar for all of them, told apart by the editor they
// wrap, the flags their voice and performance pages take and the names their parts choose from.

#include "Velkor/JV1080/JV1080Module.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/JV1080/JV1080Editor.h"
#include "Velkor/JV1080/JV1080Pages.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Vocabulary/Manufacturer.h"

namespace Velkor::JV1080 {

using namespace zv;
using namespace zv::sp;

namespace {

using SectionItem = ModuleTrussSection::Item;
using ModuleTrussRef = std::shared_ptr<const BasicModuleTruss>;

/// What sets one model apart from the others.
struct Model {
  const char* subid;
  const EditorTrussRef& (*editor)();
  bool clockShown;
  bool categoryShown;
  bool keyModeShown;
  bool threeFX;
  const PerfPartConfig& (*config)();
};

constexpr Model xp80{"xp80", &xp80EditorTruss, true, false, true, false, &jv1080PartConfig};
constexpr Model xp30{"xp30", &xp30EditorTruss, true, true, true, false, &xp30PerfCtrlConfig};
constexpr Model jv1080{"jv1080", &jv1080EditorTruss, false, true, false, false, &jv1080PartConfig};
constexpr Model jv2080{"jv2080", &jv2080EditorTruss, true, true, false, true, &jv2080PartConfig};
constexpr Model jv1010{"jv1010", &jv1010EditorTruss, true, true, false, false, &xp30PerfCtrlConfig};
constexpr Model xp50{"xp50", &xp50EditorTruss, true, false, true, false, &jv1080PartConfig};
constexpr Model xp60{"xp60", &xp60EditorTruss, true, false, true, false, &jv1080PartConfig};

ModuleTrussRef moduleTruss(const Model& m) {
  const EditorTrussRef& editor = m.editor();
  const PatchController perfPage = jv1080PerfController(m.keyModeShown, m.threeFX, m.config());
  return std::make_shared<const BasicModuleTruss>(
      editor, Manufacturer::Case::velkor, editor->displayId(), m.subid,
      BasicModuleTrussOptions{
          .sections = jv1080ModuleSections(perfPage, m.clockShown, m.categoryShown),
          // A part's patch is a patch like any other.
          .dirMap = SynthPathMap<std::string>{{{part}, "Patch"}},
          .colorGuide = {"#093aba", "#a9dd36", "#0303fd", "#03ff0d"},
          .indexPath = IndexPath{0, 2},
          .configPaths = {{global}},
      });
}

}  // namespace

SectionItem jv1080BufferItem(int k, const VoicePageFn& controller) {
  return SectionItem::voice("Buffer " + std::to_string(k + 1), SynthPath{part, i(k)}, controller(k, false));
}

SectionItem jv1080UpperBufferItem(int k, const VoicePageFn& controller) {
  return SectionItem::voice("Buffer " + std::to_string(k + 11), SynthPath{part, i(k + 10)}, controller(k + 10, false));
}

std::vector<ModuleTrussSection> jv1080ModuleSections(const PatchController& perfPage, bool clockShown, bool categoryShown) {
  const VoicePageFn controller = [clockShown, categoryShown](int part, bool isPatch) {
    return jv1080VoiceController(clockShown, categoryShown, part, isPatch);
  };
  std::vector<SectionItem> tones{SectionItem::perf("Performance", {perf}, perfPage)};
  for (int k = 0; k < 9; ++k) tones.push_back(jv1080BufferItem(k, controller));
  // The tenth part plays the rhythm set: no buffer of its own.
  tones.push_back(SectionItem::drum("Rhythm", {rhythm}, jv1080RhythmNoteController()));
  for (int k = 0; k < 6; ++k) tones.push_back(jv1080UpperBufferItem(k, controller));
  return {
      ModuleTrussSection::first({SectionItem::deviceId("Device ID"), SectionItem::global(jv1080GlobalController(), "Global"),
                                 SectionItem::voice("Patch", {patch}, controller(0, true))}),
      ModuleTrussSection::basic("Tones", std::move(tones)),
      ModuleTrussSection::banks({SectionItem::bank("Patch Bank", {bank, patch, i(0)}), SectionItem::bank("Perf Bank", {bank, perf, i(0)}),
                                 SectionItem::bank("Rhythm Bank", {bank, rhythm, i(0)})}),
  };
}

namespace Module {
const std::shared_ptr<const BasicModuleTruss>& truss() {
  static const ModuleTrussRef t = moduleTruss(jv1080);
  return t;
}
}  // namespace Module

}  // namespace Velkor::JV1080

// Each model reads its own static, so the first to be read builds only what it needs.
namespace Velkor::XP80::Module {
const std::shared_ptr<const zv::BasicModuleTruss>& truss() {
  static const auto t = JV1080::moduleTruss(JV1080::xp80);
  return t;
}
}  // namespace Velkor::XP80::Module

namespace Velkor::XP60::Module {
const std::shared_ptr<const zv::BasicModuleTruss>& truss() {
  static const auto t = JV1080::moduleTruss(JV1080::xp60);
  return t;
}
}  // namespace Velkor::XP60::Module

namespace Velkor::XP50::Module {
const std::shared_ptr<const zv::BasicModuleTruss>& truss() {
  static const auto t = JV1080::moduleTruss(JV1080::xp50);
  return t;
}
}  // namespace Velkor::XP50::Module

namespace Velkor::XP30::Module {
const std::shared_ptr<const zv::BasicModuleTruss>& truss() {
  static const auto t = JV1080::moduleTruss(JV1080::xp30);
  return t;
}
}  // namespace Velkor::XP30::Module

namespace Velkor::JV2080::Module {
const std::shared_ptr<const zv::BasicModuleTruss>& truss() {
  static const auto t = JV1080::moduleTruss(JV1080::jv2080);
  return t;
}
}  // namespace Velkor::JV2080::Module

namespace Velkor::JV1010::Module {
const std::shared_ptr<const zv::BasicModuleTruss>& truss() {
  static const auto t = JV1080::moduleTruss(JV1080::jv1010);
  return t;
}
}  // namespace Velkor::JV1010::Module
