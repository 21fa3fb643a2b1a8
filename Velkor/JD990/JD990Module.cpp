// The JD-990 module: its sidebar, colours and folders over the editor description.

#include "Velkor/JD990/JD990Module.h"

#include <memory>
#include <string>
#include <vector>

#include "Velkor/JD990/JD990.h"
#include "Velkor/JD990/JD990ConfigPage.h"
#include "Velkor/JD990/JD990Pages.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"

namespace Velkor::JD990 {

using namespace zv;
using namespace zv::sp;

namespace {

using SectionItem = ModuleTrussSection::Item;

constexpr int jd990PartItems = 7;

/// Part n's voice, on the same page as the edited voice.
SectionItem jd990PartItem(int n) { return SectionItem::voice("Part " + std::to_string(n + 1), SynthPath{part, i(n)}, jd990VoiceController()); }

/// A voice, a rhythm and a performance bank of one memory (0 internal, 1 card).
std::vector<SectionItem> jd990BankItems(int memory, const std::string& prefix) {
  return {SectionItem::bank(prefix + "Voice Bank", SynthPath{bank, patch, i(memory)}),
          SectionItem::bank(prefix + "Rhythm Bank", SynthPath{bank, rhythm, i(memory)}),
          SectionItem::bank(prefix + "Perf Bank", SynthPath{bank, perf, i(memory)})};
}

}  // namespace

const std::vector<ModuleTrussSection>& sections() {
  static const std::vector<ModuleTrussSection> list = [] {
    std::vector<SectionItem> perfItems{SectionItem::perf("Performance", SynthPath{perf}, jd990PerfController())};
    for (int n = 0; n < jd990PartItems; ++n) perfItems.push_back(jd990PartItem(n));
    return std::vector<ModuleTrussSection>{
        ModuleTrussSection::first({SectionItem::custom("Config", SynthPath{deviceId}, jd990ConfigController()),
                                   SectionItem::global(jd990SystemController(), "System"),
                                   SectionItem::voice("Patch", SynthPath{patch}, jd990VoiceController()),
                                   SectionItem::custom("Rhythm", SynthPath{rhythm}, jd990RhythmController())}),
        ModuleTrussSection::basic("Performance", std::move(perfItems)),
        ModuleTrussSection::basic("Internal Banks", jd990BankItems(0, "")),
        ModuleTrussSection::basic("Card Banks", jd990BankItems(1, "C: ")),
    };
  }();
  return list;
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = std::make_shared<const BasicModuleTruss>(
      jd990EditorTruss(), Manufacturer::Case::velkor, "JD-990", "jd990",
      BasicModuleTrussOptions{
          .sections = sections(),
          // A name ending in "*" is taken as it stands, not made plural. The rest are the
          // folder rule's own: "Global", and both memories' banks of a kind in one folder
          // ("Voice Banks", "Performance Banks", "Rhythm Banks").
          .dirMap = SynthPathMap<std::string>{{{deviceId}, "Config*"}, {{patch}, "Patch*"}, {{rhythm, partial}, "Rhythm Tone*"}},
          .colorGuide = {"#8733ea", "#f5b63a", "#b222f5", "#00f57e"},
          .indexPath = IndexPath{0, 2},
          .configPaths = {{global}, {deviceId}},
      });
  return truss;
}

}  // namespace Velkor::JD990
