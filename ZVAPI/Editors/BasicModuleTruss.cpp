/*
 * Builds the sidebar description of one instrument model: sections of items, where an item joins a
 * title, a patch path and what it opens. Small factory functions make the items, controllers and
 * sections, and the module constructor then flattens the sections into a table of rows. Lookups by
 * section and row go through itemIn on that table, as do the default path and view functions, so a
 * row's title, path and controller come from the same item. The table is made once and shared
 * between copies of the truss; changing core_.sections later does not alter it.
 */
#include "ZVAPI/Editors/BasicModuleTruss.h"

#include "ZVAPI/Vocabulary/Overloaded.h"

namespace zv {
namespace {

using Item = ModuleTrussSection::Item;
using Rows = std::vector<std::vector<Item>>;

PatchController oneKnobPage(std::string label, SynthPath path) {
  const auto builder = PatchController::Builder::grid(std::nullopt, std::nullopt, false,
                                                      {{PatchController::PanelItem::knob(std::move(label), std::move(path))}});
  return PatchController::patch(std::nullopt, 1, std::nullopt, {builder});
}

/// The item at [section, row] of the rows, or null; safe for any index path.
const Item* itemIn(const Rows& rows, const IndexPath& at) {
  // The sign test has to come before the casts, since -1 cast to size_t becomes a huge index.
  // Indices past the second are ignored. With two sections of 2 and 3 rows, [1, 2] finds the last
  // item, while [1, 3], [2, 0] and [1] give null.
  if (at.size() < 2 || at[0] < 0 || at[1] < 0) return nullptr;
  const auto s = static_cast<std::size_t>(at[0]);
  const auto r = static_cast<std::size_t>(at[1]);
  if (s >= rows.size() || r >= rows[s].size()) return nullptr;
  return &rows[s][r];
}

}  // namespace

// A custom page has no keyboard, so this is not the same test as page() being non-null.
bool ModuleTrussController::hasKeyboard() const {
  return std::holds_alternative<Voice>(kind) || std::holds_alternative<Perf>(kind) || std::holds_alternative<Drum>(kind) ||
         std::holds_alternative<StartStop>(kind);
}

// The pointer is into this controller's own kind, so it must not outlive the controller or a
// change of its kind; take it from a stored item, not from a temporary. The generic lambda catches
// the kinds without a page, so a new page kind added to the variant would compile without a case
// here and yield null.
const PatchController* ModuleTrussController::page() const {
  return std::visit(Overloaded{
                        [](const Custom& c) -> const PatchController* { return &c.page; },
                        [](const Voice& c) -> const PatchController* { return &c.page; },
                        [](const Perf& c) -> const PatchController* { return &c.page; },
                        [](const Drum& c) -> const PatchController* { return &c.page; },
                        [](const StartStop& c) -> const PatchController* { return &c.page; },
                        [](const auto&) -> const PatchController* { return nullptr; },
                    },
                    kind);
}

const Item& Item::backup() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid.
  static const Item item("Backup", {sp::backup}, ModuleTrussController::backup());
  return item;
}

Item Item::global(PatchController page, std::string title) { return {std::move(title), {sp::global}, ModuleTrussController::custom(std::move(page))}; }

// The row's path is global while the knob's path is channel. An item made by global() has the same
// row path, so if a module has both, indexPath() finds whichever comes first.
Item Item::channel(std::string label, std::string title) {
  return {std::move(title), {sp::global}, ModuleTrussController::custom(oneKnobPage(std::move(label), {sp::channel}))};
}

Item Item::deviceId(std::string title) {
  return {std::move(title), {sp::deviceId}, ModuleTrussController::custom(oneKnobPage("Device ID", {sp::deviceId}))};
}

// The same page gets no on-screen keyboard here but does through voice, perf, drum or startStop,
// because hasKeyboard() goes by the controller's kind.
Item Item::custom(std::string title, SynthPath path, PatchController page) {
  return {std::move(title), std::move(path), ModuleTrussController::custom(std::move(page))};
}
Item Item::voice(std::string title, SynthPath path, PatchController page) {
  return {std::move(title), std::move(path), ModuleTrussController::voice(std::move(page))};
}
Item Item::perf(std::string title, SynthPath path, PatchController page) {
  return {std::move(title), std::move(path), ModuleTrussController::perf(std::move(page))};
}
Item Item::drum(std::string title, SynthPath path, PatchController page) {
  return {std::move(title), std::move(path), ModuleTrussController::drum(std::move(page))};
}
Item Item::startStop(std::string title, SynthPath path, PatchController page) {
  return {std::move(title), std::move(path), ModuleTrussController::startStop(std::move(page))};
}
Item Item::bank(std::string title, SynthPath path) { return {std::move(title), std::move(path), ModuleTrussController::bank()}; }
Item Item::fullRef(std::string title, SynthPath path) { return {std::move(title), std::move(path), ModuleTrussController::fullRef()}; }

// The title function receives the zero-based index, so a label that counts from 1 must add it
// itself. With a count of 3 the paths end in i(0), i(1) and i(2); a count of 0 or less gives an
// empty list.
std::vector<Item> Item::perfParts(int count, const std::function<std::string(int)>& title, const SynthPath& pathPrefix,
                                  const PatchController& page) {
  std::vector<Item> out;
  for (int k = 0; k < count; ++k) out.push_back(voice(title(k), pathPrefix + sp::i(k), page));
  return out;
}

std::vector<Item> Item::banks(int count, const std::function<std::string(int)>& title, const SynthPath& path) {
  std::vector<Item> out;
  for (int k = 0; k < count; ++k) out.push_back(bank(title(k), path + sp::i(k)));
  return out;
}

std::optional<std::string> ModuleTrussSection::title() const {
  if (const auto* b = std::get_if<Basic>(&kind)) return b->title;
  return "Backup";
}

// Returns a new list on each call, so the module constructor stores the lists once and the lookups
// point into that store.
std::vector<Item> ModuleTrussSection::items() const {
  if (const auto* b = std::get_if<Basic>(&kind)) return b->items;
  return {Item::backup()};
}

// The left list is taken by value, so a named list used there is not changed, and appending a list
// to itself works.
std::vector<Item> operator<<(std::vector<Item> a, const std::vector<Item>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

BasicModuleTruss::BasicModuleTruss(std::shared_ptr<const EditorTruss> editorTruss, Manufacturer manu, std::string model,
                                   std::string subid, BasicModuleTrussOptions o)
    : dirMap_(std::move(o.dirMap)) {
  auto rows = std::make_shared<Rows>();
  // Must run before o.sections is moved below. One list is pushed per section, even an empty one,
  // which keeps section numbers the same in rows_ and core_.sections.
  for (const auto& section : o.sections) rows->push_back(section.items());
  rows_ = rows;

  core_.editorTruss = std::move(editorTruss);
  core_.id = manu.productId(subid);
  core_.manufacturer = std::string(manu.rawValue());
  core_.model = std::move(model);
  core_.sections = std::move(o.sections);
  // The defaults read the rows through a shared pointer rather than `this`, so copies of the
  // truss stay valid.
  core_.path = o.pathFn ? std::move(o.pathFn) : [rows = rows_](const IndexPath& at) -> std::optional<SynthPath> {
    const Item* item = itemIn(*rows, at);
    if (!item) return std::nullopt;
    return item->path;
  };
  // The default ignores the module it is given; a function from the options takes its place and
  // may choose by module.
  core_.viewController = o.viewController ? std::move(o.viewController)
                                          : [rows = rows_](const AnySynthModule&, const IndexPath& at) -> ModuleTrussController {
    const Item* item = itemIn(*rows, at);
    // Rows that do not exist open nothing of their own; the backup view is the safe answer.
    return item ? item->controller : ModuleTrussController::backup();
  };
  core_.colorGuide = std::move(o.colorGuide);
  // Without an option this is the second row of the first section. The value is stored without a
  // check against the rows.
  core_.defaultIndexPath = o.indexPath.value_or(IndexPath{0, 1});
  core_.postAddMessage = std::move(o.postAddMsg);
  core_.configPaths = std::move(o.configPaths);
}

int BasicModuleTruss::numberOfRows(int inSection) const {
  // The bound comes from core_.sections but the size from rows_, so the two must keep the same
  // length, as the constructor makes them.
  if (inSection < 0 || inSection >= numberOfSections()) return 0;
  return static_cast<int>((*rows_)[static_cast<std::size_t>(inSection)].size());
}

std::optional<std::string> BasicModuleTruss::titleForHeader(int inSection) const {
  // Absent has two meanings: the section number is out of range, or the section was made without a
  // title, as by first().
  if (inSection < 0 || inSection >= numberOfSections()) return std::nullopt;
  return core_.sections[static_cast<std::size_t>(inSection)].title();
}

std::string BasicModuleTruss::title(const IndexPath& forRowAt) const {
  const Item* item = itemIn(*rows_, forRowAt);
  return item ? item->title : "?";
}

// Compares with the paths held in the rows, not with a path function from the options, so with
// such a function synthPath() need not lead back to the same path.
std::optional<IndexPath> BasicModuleTruss::indexPath(const SynthPath& forSynthPath) const {
  for (std::size_t s = 0; s < rows_->size(); ++s) {
    for (std::size_t r = 0; r < (*rows_)[s].size(); ++r) {
      if ((*rows_)[s][r].path == forSynthPath) return IndexPath{static_cast<int>(s), static_cast<int>(r)};
    }
  }
  return std::nullopt;
}

// The pointer is into the shared rows and stays valid while a copy of the truss, or one of its
// default functions, still holds them.
const Item* BasicModuleTruss::item(const IndexPath& at) const { return itemIn(*rows_, at); }

// ---- Defined here, so that the files using these types do not instantiate their variants ----

ModuleTrussSection::ModuleTrussSection(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(ModuleTrussSection, ModuleTrussSection, kind);

// Has to stay a converting constructor: the factories below return a braced case such as {Bank{}},
// which becomes a Kind and then the controller.
ModuleTrussController::ModuleTrussController(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(ModuleTrussController, ModuleTrussController, kind);

ModuleTrussController ModuleTrussController::custom(PatchController page) { return {Custom{std::move(page)}}; }

ModuleTrussController ModuleTrussController::voice(PatchController page) { return {Voice{std::move(page)}}; }

ModuleTrussController ModuleTrussController::perf(PatchController page) { return {Perf{std::move(page)}}; }

ModuleTrussController ModuleTrussController::drum(PatchController page) { return {Drum{std::move(page)}}; }

ModuleTrussController ModuleTrussController::startStop(PatchController page) { return {StartStop{std::move(page)}}; }

ModuleTrussController ModuleTrussController::bank() { return {Bank{}}; }

ModuleTrussController ModuleTrussController::fullRef() { return {FullRef{}}; }

ModuleTrussController ModuleTrussController::backup() { return {Backup{}}; }

ModuleTrussSection ModuleTrussSection::basic(std::optional<std::string> title, std::vector<Item> items) {
  return {Basic{std::move(title), std::move(items)}};
}

ModuleTrussSection ModuleTrussSection::first(std::vector<Item> items) { return basic(std::nullopt, std::move(items)); }

ModuleTrussSection ModuleTrussSection::banks(std::vector<Item> items) { return basic("Banks", std::move(items)); }

// Carries no title or items of its own; title() and items() supply them, which gives the section
// its single row.
ModuleTrussSection ModuleTrussSection::backup() { return {Backup{}}; }

}  // namespace zv
