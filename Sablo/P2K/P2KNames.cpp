// The names behind preset, instrument, riff and pattern menus: ROM names from the library's
// name files, kept in one process-wide cache, and user names the editor derives from the user
// banks; and the page effects that rebuild a menu when the ROM chosen beside it changes.

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Sablo/P2K/P2K.h"
#include "Sablo/Rsrc.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Pages/PatchControllerEffect.h"
#include "ZVAPI/Vocabulary/Utf8.h"

namespace Sablo::P2K {

using namespace zv;

namespace Names {

namespace {

// The space belongs to the marker. A line that starts with these three characters is read as a
// header even inside a section, so no name in the files may begin with them.
constexpr std::string_view p2kHeaderMarker = "@@ ";

// Runs of spaces yield no empty pieces: "4  512" gives "4" and "512". The pieces are views into
// the text and must not outlive it.
std::vector<std::string_view> p2kSplitAtSpaces(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

/// A decimal count, 0 when the piece is not one.
int p2kCount(std::string_view piece) {
  // Nine digits at most, so the largest result, 999999999, fits a 32-bit int and the sum below
  // cannot overflow. A sign, or a carriage return left at the end of a line, makes the count 0.
  if (piece.empty() || piece.size() > 9) return 0;
  int n = 0;
  for (const char c : piece) {
    if (c < '0' || c > '9') return 0;
    n = 10 * n + (c - '0');
  }
  return n;
}

bool p2kIsUtf8(std::string_view text) {
  while (!text.empty()) {
    const auto [scalar, length] = firstScalar(text);
    // A genuine U+FFFD takes three bytes in UTF-8, so a length of 1 marks a byte that could not be
    // decoded.
    if (scalar == 0xFFFD && length == 1) return false;
    text.remove_prefix(length);
  }
  return true;
}

}  // namespace

// These words are part of the resource names in loadNames() and of the keys in NameCache, so
// changing one means renaming its file.
std::string_view rawValue(Category category) {
  switch (category) {
    case Category::preset: return "presets";
    case Category::instrument: return "instruments";
    case Category::arp: return "arps";
    case Category::riff: return "riffs";
  }
  return "";
}

std::optional<Category> category(std::string_view raw) {
  // The categories are listed by hand: a new one must be added here as well as in rawValue(), or
  // its word will not be recognised.
  for (const auto c : {Category::preset, Category::instrument, Category::arp, Category::riff}) {
    if (rawValue(c) == raw) return c;
  }
  return std::nullopt;
}

std::string paddedNumber(int n) {
  char text[16];
  // Pads but does not cut: 5 becomes "005" and 1000 stays "1000". The buffer has room for any
  // 32-bit int with its sign.
  std::snprintf(text, sizeof text, "%03d", n);
  return text;
}

// Number 300 becomes "2.044": 300 / 128 is 2 and the remainder is 44.
std::string numberLabel(int n) { return std::to_string(n / 128) + "." + paddedNumber(n % 128); }

std::string labelledName(int n, const std::string& name) { return numberLabel(n) + " " + name; }

std::string indexedName(int n, const std::string& name) { return std::to_string(n) + ": " + name; }

// Reads one ROM's section: a header "@@ 4 512" followed by 512 lines of names for ROM 4. Sections
// of other ROMs are skipped. A name's place in the result is its number in the menus. Without a
// matching header the result is empty.
std::vector<std::string> parseNames(std::string_view text, std::string_view rom) {
  std::vector<std::string> names;
  bool inSection = false;
  int remaining = 0;
  std::size_t start = 0;
  // The test includes the end of the text, so an empty last line is still seen as a line. The
  // start moves on before any "continue", which keeps the loop advancing.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.starts_with(p2kHeaderMarker)) {
      // The next header ends the section even if fewer names than announced were read.
      if (inSection) return names;
      const auto pieces = p2kSplitAtSpaces(line.substr(p2kHeaderMarker.size()));
      // The ROM is compared as text, so "04" does not match "4".
      if (pieces.size() != 2 || pieces[0] != rom) continue;
      remaining = p2kCount(pieces[1]);
      names.reserve(static_cast<std::size_t>(remaining));
      inSection = true;
    } else if (!inSection) {
      continue;
    } else if (remaining > 0) {
      // Lines are taken as they are, blank ones included; dropping a blank would shift the numbers
      // of the names after it.
      names.emplace_back(line);
      --remaining;
    } else {
      return names;
    }
  }
  return names;
}

// A file that is not found, text that is not UTF-8 and a ROM without a section all give an empty
// list, which callers take as "names not known". The text is a view into the loaded bytes, which
// must live until parseNames() has copied the names out.
std::vector<std::string> loadNames(Category category, std::string_view rom) {
  const auto bytes = Rsrc::find("proteus2000-" + std::string(rawValue(category)), "txt");
  if (!bytes) return {};
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (!p2kIsUtf8(text)) return {};
  return parseNames(text, rom);
}

NameCache::NameCache(Loader loader) : loader_(std::move(loader)) {}

const std::vector<std::string>& NameCache::names(Category category, int rom) {
  const std::string key = std::string(rawValue(category)) + "/" + std::to_string(rom);
  // The lock is held while the loader runs, so two threads asking for the same list load it once.
  // The loader must not call back into the same cache, as the mutex cannot be locked again by its
  // holder.
  const std::lock_guard<std::mutex> hold(lock_);
  const auto found = lists_.find(key);
  if (found != lists_.end()) return found->second;
  // An empty list is stored like any other, so a failed lookup is not tried again. Callers read
  // through the returned reference after the lock is released, so stored lists must not be changed
  // or moved.
  return lists_.emplace(key, loader_(category, rom)).first->second;
}

const std::vector<std::string>& names(Category category, int rom) {
  // The ROM number becomes plain decimal text here, the form in which the headers give it.
  static NameCache cache([](Category c, int r) { return loadNames(c, std::to_string(r)); });
  return cache.names(category, rom);
}

SynthPath presetNamePath(int bank) { return {sp::preset, sp::name, sp::i(bank)}; }

const std::vector<SynthPath>& presetNamePaths() {
  static const std::vector<SynthPath> paths = [] {
    std::vector<SynthPath> list;
    for (int b = 0; b < bankCount; ++b) list.push_back(presetNamePath(b));
    return list;
  }();
  return paths;
}

const SynthPath& arpNamePath() {
  static const SynthPath path{sp::arp, sp::name};
  return path;
}

const std::vector<SynthPath>& namePaths() {
  // The paths nameOptionsEffect() watches for renamed user presets and patterns.
  static const std::vector<SynthPath> paths = [] {
    std::vector<SynthPath> list = presetNamePaths();
    list.push_back(arpNamePath());
    return list;
  }();
  return paths;
}

const OptionMap& offOptions() {
  static const OptionMap map{{offValue, "Off"}};
  return map;
}

const OptionMap& userPresetLabels() {
  static const OptionMap map = [] {
    OptionMap m;
    for (int n = 0; n < userPresetCount; ++n) m.emplace(n, numberLabel(n));
    return m;
  }();
  return map;
}

OptionMap userPresetNames(const SynthPathMap<Parm>& params) {
  OptionMap merged;
  for (int b = 0; b < bankCount; ++b) {
    const auto found = params.find(presetNamePath(b));
    if (found == params.end()) continue;
    // Moves a bank's slots to numbers that run through all user banks: with a bankSize of 128,
    // slot 5 of bank 2 becomes 261. A bank whose names have not arrived is skipped, and its
    // presets keep their bare numbers in presetSpan().
    for (const auto& [slot, name] : found->second.span.options()) merged.insert_or_assign(slot + b * bankSize, name);
  }
  return merged;
}

OptionMap userArpNames(const SynthPathMap<Parm>& params) {
  const auto found = params.find(arpNamePath());
  return found == params.end() ? OptionMap{} : found->second.span.options();
}

namespace {

/// The numbers of a ROM whose names are not known, Off among them where the value may be off:
/// a select shows what it holds, never a value its list lacks, and never another ROM's names.
ParmSpan numberedSpan(int max, bool off, std::string (*label)(int)) {
  OptionMap options;
  if (off) options.insert(offOptions().begin(), offOptions().end());
  // The upper end is included: max is the last number, not the count.
  for (int n = 0; n <= max; ++n) options.emplace(n, label(n));
  return ParmSpan::options(std::move(options));
}

std::string plainNumber(int n) { return std::to_string(n); }

}  // namespace

ParmSpan presetSpan(int rom, const OptionMap& userNames, bool off) {
  OptionMap options;
  if (rom == userRomId) {
    // The labels go in first and known names replace them, so each user preset has an entry even
    // before its bank's names are there.
    options = userPresetLabels();
    for (const auto& [n, name] : userNames) options.insert_or_assign(n, name);
  } else {
    const auto& list = names(Category::preset, rom);
    for (std::size_t n = 0; n < list.size(); ++n) options.emplace(static_cast<int>(n), labelledName(static_cast<int>(n), list[n]));
  }
  // Tested before "Off" is added: with "Off" in it the map would not be empty, and a ROM without
  // names would offer nothing else.
  if (options.empty()) return numberedSpan(presetMax, off, &numberLabel);
  if (off) options.insert(offOptions().begin(), offOptions().end());
  return ParmSpan::options(std::move(options));
}

namespace {

OptionMap p2kIndexedNames(Category category, int rom) {
  OptionMap options;
  const auto& list = names(category, rom);
  for (std::size_t n = 0; n < list.size(); ++n) options.emplace(static_cast<int>(n), indexedName(static_cast<int>(n), list[n]));
  return options;
}

}  // namespace

ParmSpan instrumentSpan(int rom) {
  OptionMap options = p2kIndexedNames(Category::instrument, rom);
  // Without names the value stays a plain number up to instrumentMax; unlike the riffs,
  // instruments get no "Off" here.
  if (options.empty()) return ParmSpan::max(instrumentMax);
  return ParmSpan::options(std::move(options));
}

ParmSpan riffSpan(int rom) {
  OptionMap options = p2kIndexedNames(Category::riff, rom);
  // This branch returns at once because numberedSpan() adds its own "Off"; the named list gets it
  // below.
  if (options.empty()) return numberedSpan(Voice::seqMax, true, &plainNumber);
  options.insert(offOptions().begin(), offOptions().end());
  return ParmSpan::options(std::move(options));
}

ParmSpan arpSpan(int rom, const OptionMap& userNames) {
  OptionMap options = p2kIndexedNames(Category::arp, rom);
  if (rom == userRomId) {
    // User names replace entries of the same number from the name file and add those it lacks.
    for (const auto& [n, name] : userNames) options.insert_or_assign(n, name);
  }
  if (options.empty()) return ParmSpan::max(arpMax);
  return ParmSpan::options(std::move(options));
}

// Must agree with what presetSpan() lists, since randomValues() draws from this count. A ROM
// without known names counts presetMax + 1, the numbers 0 to presetMax that its menu shows.
int presetCount(int rom) {
  if (rom == userRomId) return userPresetCount;
  const auto count = static_cast<int>(names(Category::preset, rom).size());
  return count > 0 ? count : presetMax + 1;
}

int arpCount(int rom) {
  if (rom == userRomId) return ArpPattern::bankPatchCount;
  const auto count = static_cast<int>(names(Category::arp, rom).size());
  return count > 0 ? count : arpMax + 1;
}

ParamOutTransform presetBankNames(int bank) {
  return ParamOutTransform::bankNames({sp::bank, sp::patch, sp::i(bank)}, presetNamePath(bank),
                                      [bank](int slot, const std::string& name) { return labelledName(slot + bank * bankSize, name); });
}

ParamOutTransform arpBankNames() {
  return ParamOutTransform::bankNames({sp::bank, sp::arp}, arpNamePath(),
                                      [](int slot, const std::string& name) { return indexedName(slot, name); });
}

}  // namespace Names

namespace {

bool p2kNamesChanged(const std::vector<SynthPath>& paths, const std::vector<SynthPath>& watched) {
  for (const auto& path : paths) {
    if (listsPath(watched, path)) return true;
  }
  return false;
}

bool p2kRenews(const PatchControllerState::Event& event) {
  using Event = PatchControllerState::Event;
  // On these events the control may face a different patch or index than before, so its menu is
  // rebuilt without looking at which paths changed.
  return event.is<Event::Initialize>() || event.is<Event::PrefixChange>() || event.is<Event::PatchReplace>();
}

PatchControllerAttrChanges p2kConfigured(const SynthPath& ctrl, ParmSpan span) {
  return {PatchControllerAttrChange::configCtrl(ctrl, PatchControllerConfigParam::span(std::move(span)))};
}

}  // namespace

// The common part of the menu effects below: it decides when to rebuild and leaves the list itself
// to the given span function, which receives the ROM number and the current parameters.
PatchControllerEffect nameOptionsEffect(const SynthPath& ctrl, const SynthPath& rom, NameSpanFn span) {
  return PatchControllerEffect::change(
      [ctrl, rom, span = std::move(span)](const PatchControllerState& state, const PatchControllerControls&) {
        using Event = PatchControllerState::Event;
        bool rebuild = p2kRenews(state.event);
        // The event's paths are compared with the prefixed ROM path, so a ROM change in another
        // panel does not rebuild this one.
        if (const auto* values = state.event.get<Event::ValuesChange>()) rebuild = listsPath(values->paths, state.prefixTransform(rom));
        if (const auto* params = state.event.get<Event::ParamsChange>()) rebuild = p2kNamesChanged(params->paths, Names::namePaths());
        if (!rebuild) return PatchControllerAttrChanges{};
        // A ROM that has no value yet counts as 0, which romOptions calls "User".
        return p2kConfigured(ctrl, span(state.prefixedValue(rom).value_or(0), state.params.map()));
      });
}

PatchControllerEffect presetNameOptionsEffect(const SynthPath& ctrl, const SynthPath& rom, bool off) {
  // The user names are read anew from the parameters at each rebuild, so a renamed user preset
  // shows up without a ROM change.
  return nameOptionsEffect(ctrl, rom, [off](int romId, const SynthPathMap<Parm>& params) {
    return Names::presetSpan(romId, Names::userPresetNames(params), off);
  });
}

PatchControllerEffect instrumentNameOptionsEffect(const SynthPath& ctrl, const SynthPath& rom) {
  return nameOptionsEffect(ctrl, rom, [](int romId, const SynthPathMap<Parm>&) { return Names::instrumentSpan(romId); });
}

PatchControllerEffect riffNameOptionsEffect(const SynthPath& ctrl, const SynthPath& rom) {
  // The parameters are ignored because riff names come from the name files alone.
  return nameOptionsEffect(ctrl, rom, [](int romId, const SynthPathMap<Parm>&) { return Names::riffSpan(romId); });
}

PatchControllerEffect arpNameOptionsEffect(const SynthPath& ctrl, const SynthPath& rom) {
  return nameOptionsEffect(ctrl, rom,
                           [](int romId, const SynthPathMap<Parm>& params) { return Names::arpSpan(romId, Names::userArpNames(params)); });
}

PatchControllerEffect userArpNameOptionsEffect(const SynthPath& ctrl) {
  return PatchControllerEffect::change([ctrl](const PatchControllerState& state, const PatchControllerControls&) {
    using Event = PatchControllerState::Event;
    bool rebuild = p2kRenews(state.event);
    // There is no ROM control to watch here: the ROM is fixed to the user's, so of the parameter
    // changes only the pattern names matter.
    if (const auto* params = state.event.get<Event::ParamsChange>()) rebuild = listsPath(params->paths, Names::arpNamePath());
    if (!rebuild) return PatchControllerAttrChanges{};
    return p2kConfigured(ctrl, Names::arpSpan(userRomId, Names::userArpNames(state.params.map())));
  });
}

}  // namespace Sablo::P2K
