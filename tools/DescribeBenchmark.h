// The shared harness of the libraries' describe benchmarks: how long a library's modules take to
// describe themselves the first time a process reads them (each module truss with its editor, and
// every page of every sidebar item), model by model in the order the application reads them, then
// in all. Each run is a fresh process, since the descriptions are built once and then only read; a
// model read after another that shares its descriptions pays only for what is its own. With a
// prefix, only the models whose names start with it. Build in Release for figures worth comparing.
// Usage: <library>-describe-benchmark [runs] [model name prefix]
#pragma once

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Pages/PatchController.h"

namespace zvbench {

struct DescribedModel {
  const char* name;
  const std::shared_ptr<const zv::BasicModuleTruss>& (*truss)();
};

/// A description a library builds before a module holds it (a patch truss, a bank, a page):
/// `build` reads it and answers the pages it holds: 0 for data alone, -1 when it is missing.
struct DescribedPart {
  const char* name;
  int (*build)();
};

/// Pages in a description, its children and sub-pages included: what the sidebar shows.
inline int pageCount(const zv::PatchController& page) {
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

inline int firstBuild(std::span<const DescribedModel> models, const std::string& prefix, std::span<const DescribedPart> parts = {}) {
  using Clock = std::chrono::steady_clock;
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
    std::printf("%-12s %8.2f ms  (%d sidebar items, %d pages, %zu editor paths)\n", m.name, ms, items, pages,
                truss->editorTruss()->paths().size());
    if (items == 0 || pages == 0) ++failed;
  }
  for (const auto& part : parts) {
    if (std::string(part.name).rfind(prefix, 0) != 0) continue;
    ++built;
    const auto before = Clock::now();
    const int pages = part.build();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
    std::printf("%-12s %8.2f ms  (%d pages)\n", part.name, ms, pages);
    if (pages < 0) ++failed;
  }
  const double total = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::printf("all          %8.2f ms\n", total);
  return failed == 0 && built > 0 ? 0 : 1;
}

/// The benchmark's main: `--once [prefix]` measures in this process, anything else runs that
/// many fresh processes of this program.
inline int describeMain(int argc, char** argv, std::span<const DescribedModel> models, std::span<const DescribedPart> parts = {}) {
  if (argc > 1 && std::string(argv[1]) == "--once") return firstBuild(models, argc > 2 ? argv[2] : "", parts);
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

}  // namespace zvbench
