// How long the Velkor library's modules take to describe themselves the first time a process
// reads them: each module truss with its editor, and every page of every sidebar item, model
// by model in the order the application reads them, then in all. Each run is a fresh process,
// since the descriptions are built once and then only read; a model read after another that
// shares its werks or configurations pays only for what is its own. With a prefix, only the
// models whose names start with it ("XV" for the four XV models). Build in Release for figures
// worth comparing.
// Usage: velkor-describe-benchmark [runs] [model name prefix]

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Velkor/AlphaJuno/AlphaJuno.h"
#include "Velkor/AlphaJuno/MKS50.h"
#include "Velkor/D50/D50Module.h"
#include "Velkor/JD800/JD800Module.h"
#include "Velkor/JD990/JD990Module.h"
#include "Velkor/JDXi/JDXiModule.h"
#include "Velkor/JP8080/JP8080Module.h"
#include "Velkor/JV1080/JV1080.h"
#include "Velkor/JX8P/JX8P.h"
#include "Velkor/LA/LAKeyboard.h"
#include "Velkor/XV/XVModule.h"
#include "ZVAPI/BasicEditorTruss.h"
#include "ZVAPI/BasicModuleTruss.h"

namespace {

using Clock = std::chrono::steady_clock;
using TrussRef = std::shared_ptr<const zv::BasicModuleTruss>;

struct Model {
  const char* name;
  const TrussRef& (*truss)();
};

// In the order of the application's provider list.
// clang-format off
constexpr Model models[] = {
    {"JD-Xi", &Velkor::JDXi::moduleTruss},
    {"XP-80", &Velkor::XP80::Module::truss},   {"XP-60", &Velkor::XP60::Module::truss},
    {"XP-50", &Velkor::XP50::Module::truss},   {"XP-30", &Velkor::XP30::Module::truss},
    {"JV-2080", &Velkor::JV2080::Module::truss}, {"JV-1080", &Velkor::JV1080::Module::truss},
    {"JV-1010", &Velkor::JV1010::Module::truss}, {"XV-5080", &Velkor::XV5080::moduleTruss},
    {"XV-5050", &Velkor::XV5050::moduleTruss},   {"XV-2020", &Velkor::XV2020::moduleTruss},
    {"XV-3080", &Velkor::XV3080::moduleTruss},   {"D-10", &Velkor::D10::moduleTruss},
    {"D-5", &Velkor::D5::moduleTruss},           {"D-20", &Velkor::D20::moduleTruss},
    {"JD-990", &Velkor::JD990::moduleTruss},
    {"D-05", &Velkor::D05::moduleTruss},       {"D-50", &Velkor::D50::moduleTruss},
    {"D-550", &Velkor::D550::moduleTruss},
    {"JP-8080", &Velkor::JP8080::moduleTruss},
    {"JD-800", &Velkor::JD800::moduleTruss},
    {"Alpha Juno-1", &Velkor::AlphaJuno::moduleTruss}, {"Alpha Juno-2", &Velkor::AlphaJuno2::moduleTruss},
    {"MKS-50", &Velkor::MKS50::moduleTruss}, {"JX-8P", &Velkor::JX8P::moduleTruss},
};
// clang-format on

/// Pages in a description, its children and sub-pages included: what the sidebar shows.
int pageCount(const zv::PatchController& page) {
  int count = 1;
  const zv::PatchControllerBuilders* builders = nullptr;
  if (const auto* p = page.get<zv::PatchController::Patch>()) builders = &p->builders;
  if (const auto* p = page.get<zv::PatchController::Paged>()) {
    builders = &p->builders;
    if (const auto* map = p->pages.get<zv::PatchControllerPageSetup::Map>()) {
      for (const auto& [key, sub] : map->pages) count += pageCount(*sub);
    }
    if (const auto* list = p->pages.get<zv::PatchControllerPageSetup::Controllers>()) {
      for (const auto& sub : list->pages) count += pageCount(*sub);
    }
  }
  if (!builders) return count;
  for (const auto& b : *builders) {
    if (const auto* c = b.get<zv::PatchControllerBuilder::Child>()) count += pageCount(*c->child);
    if (const auto* c = b.get<zv::PatchControllerBuilder::Children>()) count += pageCount(*c->child);
  }
  return count;
}

int firstBuild(const std::string& prefix) {
  const auto start = Clock::now();
  int failed = 0, built = 0;
  for (const auto& m : models) {
    if (std::string(m.name).rfind(prefix, 0) != 0) continue;
    ++built;
    const auto before = Clock::now();
    const auto& truss = m.truss();
    int items = 0, pages = 0;
    for (const auto& section : truss->sections()) {
      for (const auto& item : section.items()) {
        ++items;
        if (const auto* page = item.controller.page()) pages += pageCount(*page);
      }
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
    std::printf("%-8s %8.2f ms  (%d sidebar items, %d pages, %zu editor paths)\n", m.name, ms, items, pages,
                truss->editorTruss()->paths().size());
    if (items == 0 || pages == 0) ++failed;
  }
  const double total = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::printf("all      %8.2f ms\n", total);
  return failed == 0 && built > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--once") return firstBuild(argc > 2 ? argv[2] : "");
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  // Names are letters, digits and dashes; anything else would reach the shell.
  const std::string prefix = argc > 2 ? argv[2] : "";
  for (const char c : prefix) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') {
      std::fprintf(stderr, "A model name prefix holds letters, digits and dashes only.\n");
      return 2;
    }
  }
  int failed = 0;
  for (int i = 0; i < runs; ++i) {
    const std::string command = std::string("\"") + argv[0] + "\" --once " + prefix;
    if (std::system(command.c_str()) != 0) ++failed;
  }
  return failed == 0 ? 0 : 1;
}
