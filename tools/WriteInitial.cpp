// The answers of the answering instrument, made with the program's own writers: the .syx file of
// a truss's initial data, for a model and a path of its editor.
//
//   zorvane-write-initial MODEL                 lists the model's paths, the fetched ones marked
//   zorvane-write-initial [option...] MODEL PATH FILE
//
// MODEL is a model as the module list names it ("FB-01") or as the provider table does ("FB01");
// PATH a path of its editor ("part/0", "bank/digital/0"). The options change what is written:
//   --name TEXT      the patch named TEXT, each slot of a bank "TEXT n" (from 1), through the
//                    truss, so that its checksums stay right and a fetched window shows it
//   --drop PATTERN   leave out every message that matches PATTERN (hex bytes, ?? for any byte,
//                    a last * for any bytes after): a block the instrument does not send,
//                    although our files carry it
//   --set AT=HEX     the byte at offset AT of the file (decimal) set to HEX, after the rest: a
//                    hand-set byte, such as another product's id in the header
// It prints what it wrote: the truss, the messages and the bytes.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MessagePattern.h"
#include "ToolMain.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "Zorvane/ModuleProviders.h"

// Names of this file stay its own where the tools are compiled together.
namespace WriteInitial {

using namespace zv;

int usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s MODEL\n"
               "       %s [--name TEXT] [--drop PATTERN]... [--set AT=HEX]... MODEL PATH FILE\n",
               program, program);
  return 2;
}

std::shared_ptr<const BasicModuleTruss> findModel(const std::string& model) {
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (entry.accessor && (entry.model == model || entry.name == model)) return entry.accessor();
  }
  return nullptr;
}

std::string shown(const SynthPath& path) {
  const std::string text = path.stringPath();
  return text.size() > 1 ? text.substr(1) : text;
}

int list(const BasicModuleTruss& module) {
  const auto& editor = *module.editorTruss();
  for (const auto& [path, truss] : editor.core().trussMap()) {
    if (!truss) continue;
    const char* fetched = editor.fetchTransforms().count(path) ? "  (fetched)"
                          : editor.compositeMap().count(path)  ? "  (fetched by its parts)"
                                                               : "";
    std::printf("%-24s %s%s\n", shown(path).c_str(), truss->displayId().c_str(), fetched);
  }
  return 0;
}

/// The body named as --name asks: a patch by its name, a bank slot by slot; false for data
/// of another kind (a backup, a performance of several patches).
bool rename(const SysexTruss& truss, SysexBodyData& body, const std::string& name) {
  if (const auto* patch = dynamic_cast<const PatchTruss*>(&truss)) {
    patch->setName(body, name);
    return true;
  }
  const auto* bank = dynamic_cast<const BankTruss*>(&truss);
  auto* slots = body.getMutable<SysexBodyData::Bank>();
  const auto slotTruss = bank ? bank->anyPatchTruss() : nullptr;
  if (!slotTruss || !slots) return false;
  for (std::size_t k = 0; k < slots->size() && static_cast<int>(k) < bank->patchCount(); ++k) {
    slotTruss->setName((*slots)[k], name + " " + std::to_string(k + 1));
  }
  return true;
}

int run(int argc, char** argv) {
  std::optional<std::string> name;
  std::vector<MessagePattern::Pattern> drops;
  std::vector<std::pair<std::size_t, std::uint8_t>> sets;
  std::vector<std::string> words;
  for (int k = 1; k < argc; ++k) {
    const std::string word = argv[k];
    if (word == "--name" && k + 1 < argc) {
      name = argv[++k];
    } else if (word == "--drop" && k + 1 < argc) {
      std::string why;
      auto pattern = MessagePattern::parsePattern(argv[++k], why);
      if (!pattern) {
        std::fprintf(stderr, "--drop %s: %s\n", argv[k], why.c_str());
        return 2;
      }
      drops.push_back(std::move(*pattern));
    } else if (word == "--set" && k + 1 < argc) {
      const std::string value = argv[++k];
      const auto equals = value.find('=');
      char* end = nullptr;
      const unsigned long at = std::strtoul(value.c_str(), &end, 10);
      const unsigned long byte = equals == std::string::npos ? 256 : std::strtoul(value.c_str() + equals + 1, nullptr, 16);
      if (equals == std::string::npos || end != value.c_str() + equals || byte > 0xFF) {
        std::fprintf(stderr, "--set %s: not AT=HEX\n", value.c_str());
        return 2;
      }
      sets.emplace_back(at, static_cast<std::uint8_t>(byte));
    } else if (!word.empty() && word[0] == '-') {
      return usage(argv[0]);
    } else {
      words.push_back(word);
    }
  }
  if (words.size() != 1 && words.size() != 3) return usage(argv[0]);
  const auto module = findModel(words[0]);
  if (!module) {
    std::fprintf(stderr, "no model %s in this build\n", words[0].c_str());
    return 2;
  }
  if (words.size() == 1) return list(*module);

  const SynthPath path = SynthPath::parsePath(words[1]);
  const auto& map = module->editorTruss()->core().trussMap();
  const auto found = map.find(path);
  if (found == map.end() || !found->second) {
    std::fprintf(stderr, "%s has no truss at %s (its paths: %s %s)\n", words[0].c_str(), words[1].c_str(), argv[0], words[0].c_str());
    return 2;
  }
  const SysexTruss& truss = *found->second;
  SysexBodyData body = truss.initSysexBodyData();
  if (name && !rename(truss, body, *name)) {
    std::fprintf(stderr, "--name: %s at %s is neither a patch nor a bank\n", words[0].c_str(), words[1].c_str());
    return 2;
  }
  const MessagePattern::Bytes written = truss.fileData(body);

  std::size_t skipped = 0;
  MessagePattern::Bytes out;
  int messages = 0;
  int dropped = 0;
  for (const auto& message : MessagePattern::sysexMessages(written, skipped)) {
    bool drop = false;
    for (const auto& d : drops) drop = drop || d.matches(message);
    if (drop) {
      ++dropped;
      continue;
    }
    out.insert(out.end(), message.begin(), message.end());
    ++messages;
  }
  // A writer whose file is not sysex alone (a settings object's text) is not an answer.
  if (skipped > 0) {
    std::fprintf(stderr, "%s at %s writes %zu bytes outside sysex messages: not an instrument's answer\n", words[0].c_str(),
                 words[1].c_str(), skipped);
    return 1;
  }
  if (messages == 0) {
    std::fprintf(stderr, "%s at %s: no message is left to write\n", words[0].c_str(), words[1].c_str());
    return 1;
  }
  for (const auto& [at, byte] : sets) {
    if (at >= out.size()) {
      std::fprintf(stderr, "--set %zu: the file has %zu bytes\n", at, out.size());
      return 2;
    }
    out[at] = byte;
  }
  std::ofstream file(words[2], std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  if (!file.flush()) {
    std::fprintf(stderr, "cannot write %s\n", words[2].c_str());
    return 1;
  }
  const std::string leftOut = dropped ? ", " + std::to_string(dropped) + " left out" : "";
  std::printf("%s: %s %s (%s), %d message%s, %zu bytes%s\n", words[2].c_str(), words[0].c_str(), shown(path).c_str(),
              truss.displayId().c_str(), messages, messages == 1 ? "" : "s", out.size(), leftOut.c_str());
  return 0;
}

}  // namespace WriteInitial

int ZV_TOOL_MAIN(int argc, char** argv) { return WriteInitial::run(argc, argv); }
