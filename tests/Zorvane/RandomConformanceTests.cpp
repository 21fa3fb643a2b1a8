// Random in every window that offers it, over the provider list: what it makes is new (neither
// the initial data nor the Random before it) and is data the instrument can hold: valid data of
// its own file that reads back as it was made, every value inside its span, and the rules that
// tie values together (the voices or partials the parts reserve stay within what the instrument
// has; a key or velocity range's low end lies at or below its high end; where a span is wider
// than the instrument's own range so that files keep what they hold, the instrument's range).
// Random leaves alone how the program and the instrument reach each other: no channel the
// program sends on, no device number and no channel the instrument listens on changes, in a
// Global or system window as anywhere else, and what the format draws no random value for
// (a performance's part voices) stays as the musician has it. A window whose data draws no
// random values, or holds nothing but such settings, offers no Random.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "OfferedModels.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVCore/Editor/RandomPatch.h"
#include "ZVCore/Editor/SysexPatch.h"
#include "ZVCore/Editor/TrussExtensions.h"

namespace RandomConformanceTests {

using namespace zv;

namespace {

/// A patch of one model that a window randomizes, under the first path of its editor that holds it.
struct Row {
  std::string model;
  std::string library;
  SynthPath path;
  std::shared_ptr<const PatchTruss> truss;
  const EditorTruss* editor = nullptr;
  /// Its channels and device numbers (see `reachValues`).
  std::set<SynthPath> reach;
  /// What the window's Random keeps.
  std::vector<SynthPath> links;
  /// The parameters the truss draws no random value for (see `undrawnPaths`).
  std::vector<SynthPath> undrawn;
};

std::string place(const Row& row) { return row.model + " " + row.path.stringPath() + " (" + row.truss->displayId() + ")"; }

/// What the instrument has for its parts to reserve: voices, notes or partials.
struct Reserves {
  std::string_view model;
  int total;
};

constexpr Reserves reserveTotals[] = {
    // Partials.
    {"D110", 32},
    {"D10", 32},
    {"D20", 32},
    {"D5", 32},
    // Voices.
    {"JV1080", 64},
    {"JV2080", 64},
    {"JV1010", 64},
    {"XP30", 64},
    {"XP50", 64},
    {"XP60", 64},
    {"XP80", 64},
    {"JV80", 28},
    {"JV880", 28},
    {"JD990", 24},
    {"XV5080", 128},
    {"XV3080", 128},
    {"XV5050", 64},
    {"XV2020", 64},
    {"FS1R", 32},
    // Notes.
    {"TX81Z", 8},
    {"DX11", 8},
    {"FB01", 8},
};

/// A range of the instrument narrower than its parameter's span, which reads more so that a
/// file keeps whatever it holds.
struct InstrumentRange {
  std::string_view library;
  std::function<bool(const SynthPath&)> holds;
  int lo, hi;
  std::string_view what;
};

const std::vector<InstrumentRange>& instrumentRanges() {
  static const std::vector<InstrumentRange> list{
      {"Sablo", [](const SynthPath& p) { return p.size() == 3 && p[0] == SynthPathItem(sp::mtrx) && p[2] == SynthPathItem(sp::amt); }, -100,
       100, "a preset cord's amount"},
  };
  return list;
}

bool isRangeEnd(const SynthPath& path) {
  // [.., key, lo], [.., note, lo], [.., velo, lo], [.., key, range, lo], [.., velo, range, lo].
  const auto n = path.size();
  if (n < 2 || path[n - 1] != SynthPathItem(sp::lo)) return false;
  const auto isSpanWord = [](const SynthPathItem& item) {
    return item == SynthPathItem(sp::key) || item == SynthPathItem(sp::note) || item == SynthPathItem(sp::velo);
  };
  if (isSpanWord(path[n - 2])) return true;
  return n >= 3 && path[n - 2] == SynthPathItem(sp::range) && isSpanWord(path[n - 3]);
}

bool insideSpan(const Parm::Span& span, int value) {
  if (const auto* options = std::get_if<Parm::Span::Options>(&span.kind)) return options->map && options->map->count(value);
  return span.range().contains(value);
}

bool containsItem(const SynthPath& path, SynthPathItem item) { return std::find(path.begin(), path.end(), item) != path.end(); }

std::string errorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

/// A status byte inside a sysex message, or a message left open.
std::optional<std::string> sysexFault(const Bytes& bytes) {
  bool inside = false;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const std::uint8_t b = bytes[at];
    if (b == 0xF0 && !inside) inside = true;
    else if (b == 0xF7 && inside) inside = false;
    else if (b >= 0x80 && inside) return "status byte inside the sysex message at byte " + std::to_string(at);
  }
  if (inside) return std::string("a sysex message never ends");
  return std::nullopt;
}

/// Runs `make` with the random source a seed gives.
template <class Make>
auto seeded(std::uint32_t seed, const Make& make) {
  std::mt19937 generator(seed);
  ScopedRandomSource source(
      [&generator](std::uint32_t upperBound) { return std::uniform_int_distribution<std::uint32_t>(0, upperBound - 1)(generator); });
  return make();
}

/// The body the window's Random makes of the current patch.
SysexBodyData randomBody(const Row& row, const AnySysexPatch& current, std::uint32_t seed);

/// The parameters, links aside, that the truss's random values leave out under either seed and
/// that a Random of the initial patch leaves at their initial values (not one that shares its
/// bytes with a drawn value, or that a drawn mode moves): Random leaves them as the musician
/// has them.
std::vector<SynthPath> undrawnPaths(const Row& row) {
  std::set<SynthPath> drawn(row.links.begin(), row.links.end());
  for (const std::uint32_t seed : {7001u, 7002u}) {
    for (const auto& [path, value] : seeded(seed, [&] { return row.truss->randomize(); })) drawn.insert(path);
  }
  // Where a parameter lies: its block's path and its byte there.
  const auto byteOf = [&](const SynthPath& path) -> std::optional<std::pair<SynthPath, int>> {
    const Parm* parm = row.truss->parm(path);
    if (!parm || !parm->b || parm->path.size() > path.size()) return std::nullopt;
    return std::pair{path.prefix(static_cast<std::ptrdiff_t>(path.size() - parm->path.size()) - 1), *parm->b};
  };
  std::set<std::pair<SynthPath, int>> drawnBytes;
  for (const auto& path : drawn) {
    if (const auto at = byteOf(path)) drawnBytes.insert(*at);
  }
  std::vector<SynthPath> out;
  for (const auto& key : row.truss->allParmKeys()) {
    const auto at = byteOf(key);
    if (!drawn.count(key) && !(at && drawnBytes.count(*at))) out.push_back(key);
  }
  if (out.empty()) return out;
  const auto init = createPatch(row.truss);
  const auto initValues = init->allValues();
  for (const std::uint32_t seed : {7001u, 7002u}) {
    const auto values = row.truss->allValues(randomBody(row, *init, seed));
    std::erase_if(out, [&](const SynthPath& path) { return values[path] != initValues[path]; });
  }
  return out;
}

/// The body the window's Random makes of the current patch.
SysexBodyData randomBody(const Row& row, const AnySysexPatch& current, std::uint32_t seed) {
  return seeded(seed, [&] { return randomPatch(row.truss, row.links, &current)->bodyData(); });
}

/// The values of the editor that say where its messages go or which the instrument listens on:
/// what its channel rules read, and every parameter that is a MIDI channel or a device number.
std::set<SynthPath> reachValues(const EditorTruss& editor, const SynthPath& at, const PatchTruss& truss) {
  std::set<SynthPath> read;
  const auto note = [&](const EditorValueTransform& value) {
    if (const auto* v = std::get_if<EditorValueTransform::Value>(&value.kind); v && v->patch == at) read.insert(v->param);
    if (std::holds_alternative<EditorValueTransform::BasicChannel>(value.kind) && at == SynthPath{sp::global}) read.insert({sp::channel});
  };
  for (const auto& [path, rule] : editor.midiChannels()) {
    if (std::holds_alternative<MidiChannelTransform::Basic>(rule.kind)) note(EditorValueTransform::basicChannel(0));
    if (const auto* p = std::get_if<MidiChannelTransform::Patch>(&rule.kind)) note(EditorValueTransform::value(p->patch, p->param, 0));
    if (const auto* e = std::get_if<MidiChannelTransform::E>(&rule.kind)) note(e->value);
    if (const auto* c = std::get_if<MidiChannelTransform::Custom>(&rule.kind))
      for (const auto& value : c->values) note(value);
  }
  std::set<SynthPath> out;
  for (const auto& key : truss.allParmKeys()) {
    const auto n = key.size();
    const bool named = n > 0 && (key[n - 1] == SynthPathItem(sp::channel) || key[n - 1] == SynthPathItem(sp::deviceId) ||
                                 (n > 1 && key[n - 1].isIndex() && key[n - 2] == SynthPathItem(sp::channel)));
    if (named || read.count(key)) out.insert(key);
  }
  return out;
}

/// Whether the patch is only the program's own record of how it reaches the instrument: a
/// settings object it never sends, or nothing but channels and device numbers.
bool onlyHowItReaches(const EditorTruss& editor, const Row& row) {
  if (dynamic_cast<const JSONPatchTruss*>(row.truss.get())) {
    const auto& outs = editor.midiOuts();
    if (std::none_of(outs.begin(), outs.end(), [&](const auto& out) { return out.first == row.path; })) return true;
  }
  return row.reach.size() == row.truss->allParmKeys().size();
}

/// Everything wrong with one random body of a row made from the current patch.
void checkRandomBody(const Row& row, const AnySysexPatch& current, const SysexBodyData& body, const Bytes& file, const std::string& what,
                     std::vector<std::string>& problems) {
  const PatchTruss& truss = *row.truss;
  const bool text = dynamic_cast<const JSONPatchTruss*>(&truss) != nullptr;
  if (!truss.isValidSize(static_cast<int>(file.size())) || !truss.isValidFileData(file)) {
    problems.push_back(what + ": its file (" + std::to_string(file.size()) + " bytes) is not valid file data");
  }
  if (const auto fault = text ? std::nullopt : sysexFault(file)) problems.push_back(what + ": " + *fault);
  const SysexBodyData back = truss.parseAnyBodyData(file);
  if (truss.fileData(back) != file) problems.push_back(what + ": its file read back and written again is another file");
  const auto values = truss.allValues(body);
  const auto read = truss.allValues(back);
  for (const auto& [path, value] : values) {
    if (read[path] != value) {
      problems.push_back(what + ": " + path.stringPath() + " = " + std::to_string(value) + " reads back from its file as " +
                         (read[path] ? std::to_string(*read[path]) : std::string("nothing")));
      break;
    }
  }

  for (const auto& path : row.reach) {
    const auto before = current.value(path);
    if (before && values[path] != before) {
      problems.push_back(what + ": " + path.stringPath() + " was " + std::to_string(*before) + " and is now " +
                         (values[path] ? std::to_string(*values[path]) : std::string("nothing")));
    }
  }
  for (const auto& path : row.undrawn) {
    const auto before = current.value(path);
    if (before && values[path] != before) {
      problems.push_back(what + ": " + path.stringPath() + ", which the format draws no random value for, was " + std::to_string(*before) +
                         " and is now " + (values[path] ? std::to_string(*values[path]) : std::string("nothing")));
      break;
    }
  }

  const auto* single = dynamic_cast<const SinglePatchTruss*>(&truss);
  const auto* bytes = body.get<Bytes>();
  int reserved = 0;
  bool reserves = false;
  for (const auto& [path, value] : values) {
    if (single && bytes && !single->parmInUse(*bytes, path)) continue;
    const Parm* parm = truss.parm(path);
    if (parm && !insideSpan(parm->span, value)) {
      problems.push_back(what + ": " + path.stringPath() + " = " + std::to_string(value) + " lies outside its span " +
                         std::to_string(parm->span.range().lo) + "..." + std::to_string(parm->span.range().hi));
    }
    if (!text) {
      for (const auto& range : instrumentRanges()) {
        if (range.library == row.library && range.holds(path) && (value < range.lo || value > range.hi)) {
          problems.push_back(what + ": " + path.stringPath() + " = " + std::to_string(value) + ", " + std::string(range.what) + " runs " +
                             std::to_string(range.lo) + " to " + std::to_string(range.hi) + " on the instrument");
        }
      }
    }
    if (containsItem(path, SynthPathItem(sp::reserve))) {
      reserves = true;
      reserved += value;
    }
    if (isRangeEnd(path)) {
      SynthPath hiPath = path.prefix(static_cast<std::ptrdiff_t>(path.size()) - 2);
      hiPath.push_back(SynthPathItem(sp::hi));
      const auto hiValue = values[hiPath];
      if (hiValue && *hiValue < value) {
        problems.push_back(what + ": the range at " + path.prefix(static_cast<std::ptrdiff_t>(path.size()) - 2).stringPath() +
                           " runs backwards, low " + std::to_string(value) + ", high " + std::to_string(*hiValue));
      }
    }
  }
  if (reserves) {
    const auto total = std::find_if(std::begin(reserveTotals), std::end(reserveTotals),
                                    [&](const Reserves& r) { return r.model == row.model; });
    if (total == std::end(reserveTotals)) {
      problems.push_back(what + ": its parts reserve " + std::to_string(reserved) + " and the row knows of no total for the model");
    } else if (reserved > total->total) {
      problems.push_back(what + ": its parts reserve " + std::to_string(reserved) + " of the instrument's " + std::to_string(total->total));
    }
  }
}

/// Another value of a span than `value`, or absent when the span has no other.
std::optional<int> otherValue(const Parm::Span& span, int value) {
  if (const auto* options = std::get_if<Parm::Span::Options>(&span.kind)) {
    if (!options->map) return std::nullopt;
    for (const auto& [key, text] : *options->map)
      if (key != value) return key;
    return std::nullopt;
  }
  const auto range = span.range();
  if (range.lo == range.hi) return std::nullopt;
  return value == range.lo ? range.hi : range.lo;
}

/// The musician's patch before they press Random: the initial one with every channel and device
/// number, and every value the format draws no random value for, moved off its initial value,
/// so that a Random that takes them from the initial patch fails as one that draws them does.
std::shared_ptr<SysexPatch> currentPatch(const Row& row) {
  auto patch = createPatch(row.truss);
  std::vector<SynthPath> moved(row.reach.begin(), row.reach.end());
  moved.insert(moved.end(), row.undrawn.begin(), row.undrawn.end());
  for (const auto& path : moved) {
    const Parm* parm = row.truss->parm(path);
    const auto value = patch->value(path);
    if (const auto other = parm ? otherValue(parm->span, value.value_or(parm->span.range().lo)) : std::nullopt)
      patch->setValue(path, *other);
  }
  return patch;
}

std::vector<std::string> problemsOf(const Row& row) {
  std::vector<std::string> problems;
  try {
    const SysexBodyData init = row.truss->initSysexBodyData();
    const auto current = currentPatch(row);
    const SysexBodyData first = randomBody(row, *current, 7001);
    const SysexBodyData second = randomBody(row, *current, 7002);
    const Bytes initFile = row.truss->fileData(init);
    const Bytes firstFile = row.truss->fileData(first);
    const Bytes secondFile = row.truss->fileData(second);
    if (firstFile == initFile) problems.push_back("Random makes the initial data");
    if (secondFile == initFile) problems.push_back("the second Random makes the initial data");
    if (secondFile == firstFile) problems.push_back("the second Random makes what the first made");
    checkRandomBody(row, *current, first, firstFile, "the first Random", problems);
    checkRandomBody(row, *current, second, secondFile, "the second Random", problems);
  } catch (...) {
    problems.push_back("randomizing failed: " + errorText(std::current_exception()));
  }
  return problems;
}

struct KnownFault {
  std::string_view model;
  std::string_view displayId;
  std::string_view reason;
};

const std::vector<KnownFault>& knownFaults() {
  static const std::vector<KnownFault> list{
#include "Zorvane/RandomConformanceKnownFaults.inc"
  };
  return list;
}

bool listed(const Row& row) {
  return std::any_of(knownFaults().begin(), knownFaults().end(),
                     [&](const KnownFault& f) { return f.model == row.model && f.displayId == row.truss->displayId(); });
}

std::string joined(const std::vector<std::string>& lines) {
  std::ostringstream out;
  for (const auto& line : lines) out << "\n    " << line;
  return out.str();
}

}  // namespace

TEST(RandomConformance, EveryRandomAWindowOffersMakesNewDataTheInstrumentCanHold) {
  const auto started = std::chrono::steady_clock::now();
  const auto models = Zorvane::testing::offeredModels();
  ASSERT_FALSE(models.empty()) << "no instrument library is built";
  std::vector<std::string> unlisted;
  std::vector<std::string> mended;
  int rows = 0;
  int withoutRandom = 0;
  int reachOnly = 0;
  for (const auto& model : models) {
    std::set<std::string> seen;
    const EditorTruss& editor = *model.truss->editorTruss();
    for (const auto& [path, any] : editor.core().trussMap()) {
      auto truss = std::dynamic_pointer_cast<const PatchTruss>(any);
      if (!truss || !seen.insert(truss->displayId()).second) continue;
      Row row{model.name, model.library, path, truss, &editor, reachValues(editor, path, *truss)};
      const bool only = onlyHowItReaches(editor, row);
      reachOnly += only;
      if (!offersRandom(editor, path, *truss)) {
        ++withoutRandom;
        if (truss->drawsRandomValues() && !only)
          unlisted.push_back(place(row) + ":\n    offers no Random, yet it holds more than channels and device numbers");
        continue;
      }
      if (only) {
        unlisted.push_back(place(row) + ":\n    offers Random, yet it holds nothing but how the program reaches the instrument");
        continue;
      }
      row.links = linkPaths(editor, path, *truss);
      row.undrawn = undrawnPaths(row);
      ++rows;
      const auto problems = problemsOf(row);
      if (listed(row)) {
        if (problems.empty()) mended.push_back(place(row));
        else std::cout << "[ known fault ] random " << place(row) << ": " << problems.front() << "\n";
      } else if (!problems.empty()) {
        unlisted.push_back(place(row) + ":" + joined(problems));
      }
    }
  }
  EXPECT_GT(rows, 0);
  EXPECT_TRUE(unlisted.empty()) << unlisted.size() << " of " << rows << " randomized patches break the row:\n  " << [&] {
    std::string out;
    for (const auto& line : unlisted) out += line + "\n  ";
    return out;
  }();
  EXPECT_TRUE(mended.empty()) << mended.size() << " listed patches pass now; remove their lines:" << joined(mended);
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "[ conformance ] random: " << rows << " patches randomized twice, " << withoutRandom << " without a Random (" << reachOnly
            << " holding only channels, device numbers or the program's settings), " << seconds << " s\n";
}

}  // namespace RandomConformanceTests
