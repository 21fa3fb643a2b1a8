// Every offered editor that gives one path several parameter outputs: each output reaches what
// a page on that path is handed, so every name menu it names has its list.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "Zorvane/ModuleProviders.h"

namespace ExtraParamOutsTests {

using namespace zv;
using namespace std::chrono_literals;

namespace {

struct Shared {
  std::string model;
  std::shared_ptr<const BasicModuleTruss> module;
  SynthPath path;
  std::vector<ParamOutTransform> outputs;
};

// The paths of each offered editor that carry more than one output, the first model of each
// editor naming it.
std::vector<Shared> sharedPaths() {
  std::vector<Shared> found;
  std::set<const EditorTruss*> seen;
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (!entry.accessor) continue;
    const auto module = entry.accessor();
    const EditorTruss* editor = module->editorTruss().get();
    if (!seen.insert(editor).second) continue;
    SynthPathMap<std::vector<ParamOutTransform>> byPath;
    for (const auto& [path, transform] : editor->extraParamOuts()) byPath[path].push_back(transform);
    for (const auto& [path, outputs] : byPath) {
      if (outputs.size() > 1) found.push_back({std::string(entry.model), module, path, outputs});
    }
  }
  return found;
}

std::string describe(const Shared& shared) { return shared.model + " " + shared.path.stringPath() + " x" + std::to_string(shared.outputs.size()); }

}  // namespace

TEST(ExtraParamOuts, EveryOutputOfASharedPathReachesItsPage) {
  const auto shared = sharedPaths();
  std::set<std::string> listed;
  for (const auto& s : shared) listed.insert(describe(s));
  // The MKS-50's patch names the tones of both its tone banks.
  EXPECT_EQ(listed.erase("MKS50 /patch x2"), 1u);
  // The editors that give one path several outputs today; a new one joins this list.
  // The JD-990 hands every voice (and the rhythm set) both the card's and the board's waves,
  // and its performance the names of four banks. The JD-Xi hands its program the names of its
  // eight user tone and kit banks. The K1 family's multi names the singles of both blocks, the
  // Virus A's, the Virus B's (whose editor the Classic, Indigo and KB share) and the Virus C's
  // those of both RAM banks. The Blofeld's multi names the sounds of its eight banks. The
  // microQ's multi and drum map each name the sounds of its three banks and the drum maps.
  // Each Proteus 2000 family model has its own editor: the voice, setup and map pages get the
  // names of the four user banks, the voice the user patterns' too.
  for (const char* model : {"B3", "B3Turbo", "MoPhatt", "Orbit3", "PlanetEarth", "Proteus1000", "Proteus2000", "TurboPhatt", "VintagePro",
                            "Virtuoso2000", "XL1Turbo", "XtremeLead1"}) {
    for (const char* path : {" /global x4", " /patch x5", " /preset x4"}) {
      EXPECT_EQ(listed.erase(std::string(model) + path), 1u) << model << path;
    }
  }
  EXPECT_EQ(listed, (std::set<std::string>{
                        "DX7ii /perf x2",   "FB01 /perf x2",          "FS1R /perf x2",    "JV1010 /perf x2",  "JV1080 /perf x2",
                        "JV2080 /perf x2",  "TX802 /perf x2",         "XP30 /perf x2",    "XP50 /perf x2",    "XP60 /perf x2",
                        "XP80 /perf x2",    "XV2020 /perf x2",        "XV3080 /perf x2",  "XV5050 /perf x2",  "XV5080 /perf x2",
                        "JD990 /part/0 x2", "JD990 /part/1 x2",       "JD990 /part/2 x2", "JD990 /part/3 x2", "JD990 /part/4 x2",
                        "JD990 /part/5 x2", "JD990 /part/6 x2",       "JD990 /patch x2",  "JD990 /rhythm x2", "JD990 /perf x4",
                        "JDXi /perf x8",    "Blofeld /perf x8",       "K1 /perf x2",      "K1m /perf x2",     "K1r /perf x2",
                        "MicroQ /multi x4", "MicroQ /rhythm/perf x4", "VirusA /multi x2", "VirusB /multi x2", "VirusC /multi x2"}));

  for (const auto& s : shared) {
    SCOPED_TRACE(describe(s));
    const auto folder = std::filesystem::temp_directory_path() / ("zv-extra-outs-" + s.model + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    {
      VirtualScheduler clock;
      auto editor = SynthEditor::create({.baseURL = folder,
                                         .editorTruss = s.module->editorTruss(),
                                         .mainExecutor = clock.executor("main"),
                                         .ioExecutor = clock.executor("io"),
                                         .commandExecutor = &clock.executor("commands")});
      clock.advanceBy(0s);
      const auto output = editor->paramsOutput(s.path);
      ASSERT_TRUE(output.has_value());
      ParmMap held;
      auto subscription = output->subscribe([&held](const ParmMap& parms) {
        for (const auto& [path, parm] : parms) held.insert_or_assign(path, parm);
      });
      clock.advanceBy(5s);
      for (const auto& transform : s.outputs) {
        if (const auto* out = std::get_if<ParamOutTransform::PatchOut>(&transform.kind)) {
          // What it publishes for the object at its path, with or without one.
          for (const auto& [param, parm] : out->fn(PatchChange::noop(), nullptr)) {
            EXPECT_TRUE(held.count(param)) << param.stringPath() << " (from " << out->patch.stringPath() << ") never arrived";
          }
          continue;
        }
        const auto* names = std::get_if<ParamOutTransform::BankNames>(&transform.kind);
        ASSERT_NE(names, nullptr) << "only bank names and a patch's own outputs share a path today";
        const auto parm = held.find(names->param);
        ASSERT_NE(parm, held.end()) << names->param.stringPath() << " (names of " << names->bank.stringPath() << ") never arrived";
        EXPECT_FALSE(parm->second.span.options().empty()) << names->param.stringPath();
      }
      subscription.dispose();
      editor.reset();
      clock.advanceBy(5s);
    }
    std::filesystem::remove_all(folder);
  }
}

}  // namespace ExtraParamOutsTests
