/*
 * Builds the values that describe an editor page and answers the few questions asked of them. The
 * main types wrap a std::variant: a static factory fills one case, and get<T>() or std::visit
 * reads it back. Panel items go into builder rows, builders into a page, and finished pages into
 * further builders or a page setup, which hold them through shared pointers to const so that
 * copies share one page. The index is resolved late, by prefixes, effect functions or the page
 * lookup. Composite pages tie their parts together by string ids such as "vc", which must agree
 * between builders, effects and layout.
 */
#include "ZVAPI/Pages/PatchController.h"

#include <cctype>

#include "ZVAPI/Vocabulary/Overloaded.h"

namespace zv {

using namespace zv::sp;

// ---- Prefixes ----

std::optional<SynthPath> PatchControllerPrefix::path(int index) const {
  // A fixed prefix ignores the index, while an index prefix appends it: path osc with index 2
  // gives osc + i(2), and negative numbers are passed on unchecked. Only a select list can answer
  // with nothing.
  return std::visit(Overloaded{
                        [](const Fixed& c) -> std::optional<SynthPath> { return c.path; },
                        [&](const Index& c) -> std::optional<SynthPath> { return c.path + i(index); },
                        [&](const IndexFn& c) -> std::optional<SynthPath> { return c.fn(index); },
                        [&](const Select& c) -> std::optional<SynthPath> {
                          // With three paths, 0 to 2 are valid and 3 or -1 gives no prefix; an
                          // empty list gives none for any index.
                          if (index < 0 || static_cast<std::size_t>(index) >= c.paths.size()) return std::nullopt;
                          return c.paths[static_cast<std::size_t>(index)];
                        },
                    },
                    kind);
}

// ---- Panel items ----

PatchControllerPanelItem PatchControllerPanelItem::button(std::string title, OptPath id, OptWidth width) {
  // The title becomes the label and there is no parameter path, so the id is what identifies the
  // button. Two buttons made without an id therefore both carry [button].
  return basic(Control::button(), std::move(title), std::nullopt, id ? std::move(id) : OptPath(SynthPath{sp::button}), width);
}

const PatchControllerPanelItem::OptPath& PatchControllerPanelItem::id() const {
  // The explicit reference return type matters: a plain lambda would return a copy and leave the
  // caller with a dangling reference. A new item case must also have an `id` member of this type
  // to compile. The reference lasts only as long as this item keeps its current case.
  return std::visit([](const auto& c) -> const OptPath& { return c.id; }, kind);
}

const PatchControllerPanelItem::OptWidth& PatchControllerPanelItem::width() const {
  // Works like id(): every case has to carry a `width`, and the result refers into this item.
  return std::visit([](const auto& c) -> const OptWidth& { return c.width; }, kind);
}

PatchControllerPanelItem PatchControllerPanelItem::pathTransform(const std::function<SynthPath(const SynthPath&)>& fn) const {
  // Name and navigation items have a path too, but as they are not `basic` they come back as
  // unchanged copies.
  const auto* b = get<Basic>();
  if (!b || !b->path) return *this;
  Basic out = *b;
  // Only the path is rewritten. An explicit id stays as it was, so an item that has one keeps its
  // name, whereas an item known by its path changes name with it.
  out.path = fn(*b->path);
  return {std::move(out)};
}

// Gives nothing for items that are not `basic`, and for `basic` ones with no label, path or id. A
// label that is present but empty counts as a label and is returned as it is.
std::optional<std::string> PatchControllerPanelItem::displayLabel() const {
  const auto* b = get<Basic>();
  if (!b) return std::nullopt;
  if (b->label) return b->label;
  const OptPath& source = b->path ? b->path : b->id;
  if (!source) return std::nullopt;
  // A copy, because the next step may shorten it and the item itself must not change.
  SynthPath path = *source;
  // The size test keeps a path that is just `on` from losing its only word: osc/on becomes "Osc",
  // but on alone becomes "On".
  if (path.size() >= 2 && path.back() == sp::on) path.pop_back();
  std::string text;
  for (const auto& item : path) {
    if (!text.empty()) text += ' ';
    text += item.str();
  }
  // Every word: first letter upper case, the rest lower case.
  bool wordStart = true;
  for (char& c : text) {
    // std::toupper and std::tolower are undefined for negative values, which a plain char can hold
    // for bytes above 127, hence the detour through unsigned char.
    const auto u = static_cast<unsigned char>(c);
    if (c == ' ') {
      wordStart = true;
      continue;
    }
    // Any character other than a space ends the word start, digits included: "2ND" becomes "2nd",
    // not "2Nd". Spaces inside a single path item start a new word as well.
    c = static_cast<char>(wordStart ? std::toupper(u) : std::tolower(u));
    wordStart = false;
  }
  return text;
}

// Translates the record's marker values into absent optionals, then picks the factory for the
// kind. Fields that a kind has no use for are dropped without notice.
PatchControllerPanelItem PanelItemRecord::item() const {
  using Item = PatchControllerPanelItem;
  using Control = PatchControllerControl;
  // An empty label turns into an absent one, so displayLabel() then falls back to the path or id.
  const Item::OptLabel l = label.empty() ? Item::OptLabel() : Item::OptLabel(std::string(label));
  const Item::OptPath p = path.count == 0 ? Item::OptPath() : Item::OptPath(path.path());
  const Item::OptPath i = id.count == 0 ? Item::OptPath() : Item::OptPath(id.path());
  // Zero is a real width here; only negative values, such as the default -1, mean none.
  const Item::OptWidth wd = width < 0 ? Item::OptWidth() : Item::OptWidth(width);
  switch (kind) {
    case Kind::knob: return Item::basic(Control::knob(), l, p, i, wd);
    case Kind::checkbox: return Item::basic(Control::checkbox(), l, p, i, wd);
    case Kind::switsch: return Item::basic(Control::switsch(), l, p, i, wd);
    case Kind::select: return Item::basic(Control::select(), l, p, i, wd);
    case Kind::fullSlider: return Item::basic(Control::fullSlider(), l, p, i, wd);
    case Kind::drag: return Item::basic(Control::drag(), l, p, i, wd);
    case Kind::value: return Item::basic(Control::value(), l, p, i, wd);
    // The same `count` field serves as modes here and as columns for a grid. It defaults to 0 and
    // is passed on unchecked, so records of these two kinds have to set it.
    case Kind::modeKnob: return Item::basic(Control::modeKnob(count), l, p, i, wd);
    case Kind::grid: return Item::basic(Control::grid(count), l, p, i, wd);
    case Kind::imgSelect: {
      std::optional<std::vector<std::string>> names;
      // The names are copied from string views into strings, so the item does not depend on the
      // record's image span. An empty span leaves the list absent rather than present and empty.
      if (!images.empty()) names.emplace(images.begin(), images.end());
      // A spacing of 0 is kept as 0; only a negative one becomes absent and leaves the default in
      // force.
      return Item::basic(Control::imgSelect(w, h, spacing < 0 ? std::nullopt : std::optional(spacing), std::move(names)), l, p, i, wd);
    }
    // A label shows text and no parameter, so a path given in the record is ignored.
    case Kind::label: return Item::basic(Control::label(align, size, bold), l, std::nullopt, i, wd);
    // A spacer needs an actual number, so the "none" width of -1 becomes 0. Label, path and id are
    // ignored.
    case Kind::spacer: return Item::spacer(width < 0 ? 0 : width);
    // Uses the raw label instead of the optional one: an empty label gives a button with an empty
    // title, not one named after its id. The record's path is ignored.
    case Kind::button: return Item::button(std::string(label), i, wd);
  }
  // The cases above cover every enumerator, so this is reached only with a Kind value outside the
  // enumeration, which is then treated as a knob.
  return Item::basic(Control::knob(), l, p, i, wd);
}

std::vector<PatchControllerPanelItem> PanelItemRecord::items(std::span<const PanelItemRecord> records) {
  std::vector<PatchControllerPanelItem> out;
  out.reserve(records.size());
  for (const auto& r : records) out.push_back(r.item());
  return out;
}

// ---- Builders ----

namespace {

// Gives every row the weight 1, so that the rows share the height equally: four rows get a quarter
// each. An empty row is kept and still takes its share.
std::vector<PatchControllerBuilderRow> weightOne(const std::vector<std::vector<PatchControllerPanelItem>>& rows) {
  std::vector<PatchControllerBuilderRow> out;
  out.reserve(rows.size());
  for (const auto& row : rows) out.push_back({row, 1});
  return out;
}

}  // namespace

PatchControllerBuilder PatchControllerBuilder::grid(std::optional<SynthPath> prefix, OptColor color, bool clearBG,
                                                    const std::vector<std::vector<PanelItem>>& rows) {
  return {Grid{std::move(prefix), color, clearBG, weightOne(rows)}};
}

// Converts the records at once, so the builder keeps no reference to the spans it was given. Rows
// weigh 1 here as in grid().
PatchControllerBuilder PatchControllerBuilder::gridRecords(std::span<const std::span<const PanelItemRecord>> rows,
                                                           std::optional<SynthPath> prefix, OptColor color, bool clearBG) {
  std::vector<Row> out;
  out.reserve(rows.size());
  for (const auto& row : rows) out.push_back({PanelItemRecord::items(row), 1});
  return {Grid{std::move(prefix), color, clearBG, std::move(out)}};
}

PatchControllerBuilder PatchControllerBuilder::panel(std::string id, SynthPath prefix, OptColor color, bool clearBG,
                                                     const std::vector<std::vector<PanelItem>>& rows) {
  return {Panel{std::move(id), std::move(prefix), color, clearBG, weightOne(rows)}};
}

PatchControllerBuilder PatchControllerBuilder::child(PatchController child, std::string id, OptColor color, bool clearBG) {
  // The page has to sit behind a pointer: PatchController is still incomplete where Child is
  // declared, and a page can contain builders that contain pages.
  return {Child{std::make_shared<const PatchController>(std::move(child)), std::move(id), color, clearBG}};
}

PatchControllerBuilder PatchControllerBuilder::children(int count, std::string id, OptColor color, bool clearBG, PatchController child,
                                                        std::function<int(int, int)> indexFn) {
  // All copies share this one page object; what sets them apart is the id and the index each one
  // receives.
  return {Children{count, std::move(id), color, clearBG, std::make_shared<const PatchController>(std::move(child)), std::move(indexFn)}};
}

PatchControllerBuilder PatchControllerBuilder::button(std::string title, OptColor color) {
  // The panel id "button" and the item id [button] are both relied on by PaletteController::wrap,
  // for its layout and for its effects. The prefix is empty and the background flag is set.
  return panel("button", {}, color, true, {{PanelItem::basic(PatchControllerControl::button(), std::move(title), std::nullopt, SynthPath{sp::button})}});
}

PatchControllerBuilder PatchControllerBuilder::switcher(std::optional<std::string> label, std::vector<std::string> options,
                                                        std::optional<int> cols, OptColor color) {
  return panel("switch", {}, color, true, {{PanelItem::switcher(std::move(label), std::move(options), SynthPath{sp::switcher}, std::nullopt, cols)}});
}

PatchControllerBuilder PatchControllerBuilder::nav(std::string title, SynthPath path, OptColor color) {
  return panel("nav", {}, color, true, {{PanelItem::nav(std::move(title), std::move(path), SynthPath{sp::nav})}});
}

// The left list is taken by value, so a moved-in list is extended in place, while a named one is
// copied and left as it was.
PatchControllerBuilders operator<<(PatchControllerBuilders a, const PatchControllerBuilders& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// ---- Sub-pages ----

PatchControllerPageSetup PatchControllerPageSetup::controllers(std::vector<PatchController> pages) {
  Controllers out;
  out.pages.reserve(pages.size());
  for (auto& page : pages) out.pages.push_back(std::make_shared<const PatchController>(std::move(page)));
  return {std::move(out)};
}

// `keys` sets order and count, `pages` only serves lookups. The two are not checked against each
// other: several keys may lead to one page, and a key without a page yields null from page().
PatchControllerPageSetup PatchControllerPageSetup::map(std::vector<SynthPath> keys, SynthPathMap<PatchController> pages) {
  Map out{std::move(keys), {}};
  for (auto& [key, page] : pages) out.pages.emplace(key, std::make_shared<const PatchController>(std::move(page)));
  return {std::move(out)};
}

std::size_t PatchControllerPageSetup::count() const {
  if (const auto* c = get<Controllers>()) return c->pages.size();
  // Counts keys, not stored pages: part/0 to part/3 sharing the page under part count as 4. With
  // only two cases in the variant, the map must be present here.
  return get<Map>()->keys.size();
}

std::shared_ptr<const PatchController> PatchControllerPageSetup::page(int index) const {
  // This check must come before the list accesses below, which do no range checking of their own.
  if (index < 0 || static_cast<std::size_t>(index) >= count()) return nullptr;
  const auto k = static_cast<std::size_t>(index);
  if (const auto* c = get<Controllers>()) return c->pages[k];
  const auto* m = get<Map>();
  // A key ending in an index ("part/3") shows the page kept under the key without it, set to that
  // index: the editor view looks pages up the same way.
  SynthPath key = m->keys[k];
  // The exact key goes first, so a page stored under part/3 itself wins over the shared one under
  // part.
  auto it = m->pages.find(key);
  // The empty test protects back(). Only one trailing index is dropped: a/1/2 falls back to a/1
  // but not further to a.
  if (it == m->pages.end() && !key.empty() && key.back().isIndex()) {
    key.pop_back();
    it = m->pages.find(key);
  }
  return it == m->pages.end() ? nullptr : it->second;
}

// ---- Page shapes ----

PatchController PatchController::oneRow(std::optional<Prefix> prefix, int count, PatchController child,
                                        std::function<int(int, int)> indexMap) {
  // The id stem "p" and the count go to both the children and the constraint, and must stay the
  // same in both for the layout to find the children.
  return patch(std::move(prefix), std::nullopt, std::nullopt,
               {Builder::children(count, "p", std::nullopt, false, std::move(child), std::move(indexMap))}, {},
               {Constraint::oneRowGrid(count, "p")});
}

PatchController PatchController::index(SynthPath prefix, SynthPath label, std::function<std::string(int)> labelFn,
                                       std::optional<int> color, std::optional<int> border, Builders builders, Effects effects,
                                       Layout layout) {
  // Added after the caller's effects. The label path and function are moved into the closure
  // because it outlives this call. `labelFn` is called without a test, so it must not be empty.
  effects.push_back(Effect::indexChange(Effect::IndexFn([label = std::move(label), labelFn = std::move(labelFn)](int i) -> AttrChanges {
    return {AttrChange::setCtrlLabel(label, labelFn(i))};
  })));
  return patch(Prefix::index(std::move(prefix)), color, border, std::move(builders), std::move(effects), std::move(layout));
}

PatchController PatchController::fm(std::vector<DXAlgorithm> algorithms, PatchController opCtrlr, SynthPath algoPath, bool reverse,
                                    bool selectable, std::optional<std::vector<DisplayMap>> maps) {
  // The page is held by pointer so that copying the function does not copy the page; each call
  // still returns a fresh copy. The operator number is ignored here.
  auto page = std::make_shared<const PatchController>(std::move(opCtrlr));
  return fm(std::move(algorithms), [page](int) { return *page; }, std::move(algoPath), reverse, selectable, std::move(maps));
}

PatchController PatchController::palettes(PatchController palette, int count, std::optional<SynthPath> prefix, std::string label,
                                          std::string pasteType, Effects effects, std::function<std::string(int)> buttonLabelBlock,
                                          PatchControllerEffect::PasteTransform pasteTransform) {
  // The default dimming applies only when the caller passes no effects at all. Passing even one
  // replaces it, so a caller who wants both must include it.
  if (effects.empty()) effects.push_back(Effect::dimsOn(SynthPath{on}));
  // Indexes start at 0 but the default titles at 1: with the label "Env", index 0 reads "Env 1".
  if (!buttonLabelBlock) buttonLabelBlock = [label](int i) { return label + " " + std::to_string(i + 1); };
  // Left absent without a prefix path, which makes wrap() hand the index on to the palette itself.
  // With one, child k gets index k, as no index function is given below, and so edits prefix +
  // i(k).
  std::optional<Prefix> palettePrefix;
  if (prefix) palettePrefix = Prefix::index(*prefix);
  auto wrapped = PaletteController::wrap(std::move(palette), std::move(pasteType), 14, std::move(palettePrefix), 1, std::move(effects),
                                         false, std::move(buttonLabelBlock), std::move(pasteTransform));
  return patch(std::nullopt, std::nullopt, std::nullopt, {Builder::children(count, "pal", std::nullopt, false, std::move(wrapped))}, {},
               {Constraint::oneRowGrid(count, "pal")});
}

// Places the page as child "vc" above a button panel and wires the button's title and edit menu
// through effects. Whether a prefix is given decides which of the two levels uses the index.
PatchController PaletteController::wrap(PatchController page, std::string pasteType, double vcHeight,
                                        std::optional<PatchControllerPrefix> prefix, std::optional<int> border,
                                        PatchControllerEffects effects, bool /*passIndex*/,
                                        std::function<std::string(int)> buttonLabelBlock,
                                        PatchControllerEffect::PasteTransform pasteTransform) {
  using Effect = PatchControllerEffect;
  using AttrChange = PatchControllerAttrChange;
  using AttrChanges = PatchControllerAttrChanges;
  const bool handsOnIndex = !prefix;
  // The button's own effects go in first and the caller's are added after them. Both entries
  // address the button by [button], the id PatchControllerBuilder::button files it under.
  PatchControllerEffects all{
      Effect::indexChange(Effect::IndexFn([buttonLabelBlock = std::move(buttonLabelBlock)](int i) -> AttrChanges {
        // Without a label function the change still goes out, but carries no label.
        return {AttrChange::setCtrlLabel({sp::button}, buttonLabelBlock ? std::optional(buttonLabelBlock(i)) : std::nullopt)};
      })),
      Effect::editMenu(SynthPath{sp::button}, nullptr, std::move(pasteType), nullptr, nullptr, std::move(pasteTransform), {}),
  };
  all = std::move(all) << effects;
  // Without a prefix of its own the wrapper stands in for the page, which needs the index.
  if (handsOnIndex) {
    // The id "vc" must match the child built below. This is skipped when the wrapper has a prefix,
    // since the index is then already used up in the path.
    all.push_back(Effect::indexChange(Effect::IndexFn([](int i) -> AttrChanges { return {AttrChange::setIndex("vc", i)}; })));
  }
  // `prefix` is moved away here, so it has to be examined before this point. The layout names must
  // equal the builder ids "vc" and "button"; the page's row gets `vcHeight` against 1 for the
  // button's, which is 14 to 1 for palettes.
  return PatchController::patch(std::move(prefix), std::nullopt, border,
                                {PatchControllerBuilder::child(std::move(page), "vc"), PatchControllerBuilder::button("...", 1)},
                                std::move(all),
                                {PatchControllerConstraint::grid({{{{"vc", 1}}, vcHeight}, {{{"button", 1}}, 1}})});
}

// Defines both overloads of a control that has no settings of its own. The path-only form leaves
// the label absent, so displayLabel() makes one from the path.
#define ZV_PANEL_ITEM_CONTROL(NAME)                                                                                   \
  PatchControllerPanelItem PatchControllerPanelItem::NAME(SynthPath path, OptPath id, OptWidth width) {               \
    return basic(Control::NAME(), std::nullopt, std::move(path), std::move(id), width);                               \
  }                                                                                                                   \
  PatchControllerPanelItem PatchControllerPanelItem::NAME(OptLabel label, OptPath path, OptPath id, OptWidth width) { \
    return basic(Control::NAME(), std::move(label), std::move(path), std::move(id), width);                           \
  }
// Each name here must also be in the list of the matching macro in the class declaration and be a
// factory of PatchControllerControl that takes no arguments.
ZV_PANEL_ITEM_CONTROL(knob)
ZV_PANEL_ITEM_CONTROL(checkbox)
ZV_PANEL_ITEM_CONTROL(switsch)
ZV_PANEL_ITEM_CONTROL(select)
ZV_PANEL_ITEM_CONTROL(fullSlider)
ZV_PANEL_ITEM_CONTROL(drag)
#undef ZV_PANEL_ITEM_CONTROL

// ---- Defined here, so that the files using these types do not instantiate their variants ----

PatchController::PatchController(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(PatchController, PatchController, kind);

// These one-argument constructors are not explicit, which is what lets the factories below write
// return {Case{...}} and have the braces convert the case to the variant.
PatchControllerPageSetup::PatchControllerPageSetup(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(PatchControllerPageSetup, PatchControllerPageSetup, kind);

PatchControllerBuilder::PatchControllerBuilder(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(PatchControllerBuilder, PatchControllerBuilder, kind);

PatchControllerPanelItem::PatchControllerPanelItem(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(PatchControllerPanelItem, PatchControllerPanelItem, kind);

PatchControllerControl::PatchControllerControl(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(PatchControllerControl, PatchControllerControl, kind);

PatchControllerPrefix::PatchControllerPrefix(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(PatchControllerPrefix, PatchControllerPrefix, kind);

PatchControllerPrefix PatchControllerPrefix::fixed(SynthPath path) { return {Fixed{std::move(path)}}; }

PatchControllerPrefix PatchControllerPrefix::index(SynthPath path) { return {Index{std::move(path)}}; }

// path() calls the function without testing it, so it must not be empty.
PatchControllerPrefix PatchControllerPrefix::indexFn(std::function<SynthPath(int)> fn) { return {IndexFn{std::move(fn)}}; }

PatchControllerPrefix PatchControllerPrefix::select(std::vector<SynthPath> paths) { return {Select{std::move(paths)}}; }

PatchControllerControl PatchControllerControl::spacer(double width) { return {Spacer{width}}; }

PatchControllerControl PatchControllerControl::label(ZVTextAlignment align, double size, bool bold) { return {Label{align, size, bold}}; }

PatchControllerControl PatchControllerControl::imgSelect(double w, double h, std::optional<double> spacing,
                                                         std::optional<std::vector<std::string>> images) {
  return {ImgSelect{w, h, spacing, std::move(images)}};
}

PatchControllerControl PatchControllerControl::grid(int cols) { return {Grid{cols}}; }

PatchControllerControl PatchControllerControl::modeKnob(int modes) { return {ModeKnob{modes}}; }

PatchControllerControl PatchControllerControl::knob() { return {Knob{}}; }

PatchControllerControl PatchControllerControl::checkbox() { return {Checkbox{}}; }

PatchControllerControl PatchControllerControl::switsch() { return {Switsch{}}; }

PatchControllerControl PatchControllerControl::select() { return {Select{}}; }

PatchControllerControl PatchControllerControl::fullSlider() { return {FullSlider{}}; }

PatchControllerControl PatchControllerControl::button() { return {Button{}}; }

PatchControllerControl PatchControllerControl::value() { return {Value{}}; }

PatchControllerControl PatchControllerControl::drag() { return {Drag{}}; }

// The other factories for controls, labels, spacers and buttons all end here. Label, path and id
// may all be absent; nothing is checked.
PatchControllerPanelItem PatchControllerPanelItem::basic(Control control, OptLabel label, OptPath path, OptPath id, OptWidth width) {
  return {Basic{std::move(control), std::move(label), std::move(path), std::move(id), width}};
}

PatchControllerPanelItem PatchControllerPanelItem::switcher(OptLabel label, std::vector<std::string> options, OptPath id, OptWidth width,
                                                            std::optional<int> cols) {
  return {Switcher{std::move(label), std::move(options), std::move(id), width, cols}};
}

PatchControllerPanelItem PatchControllerPanelItem::display(Display display, OptLabel label, std::vector<DisplayMap> maps, OptPath id,
                                                           OptWidth width) {
  return {DisplayItem{std::move(display), std::move(label), std::move(maps), std::move(id), width}};
}

PatchControllerPanelItem PatchControllerPanelItem::name(OptLabel label, SynthPath path, OptPath id, OptWidth width) {
  return {Name{std::move(label), std::move(path), std::move(id), width}};
}

PatchControllerPanelItem PatchControllerPanelItem::nav(OptLabel label, SynthPath path, OptPath id, OptWidth width) {
  return {Nav{std::move(label), std::move(path), std::move(id), width}};
}

PatchControllerPanelItem PatchControllerPanelItem::ruroSwitcher(OptLabel label, std::vector<std::string> options, OptPath id,
                                                                OptWidth width) {
  return {RuroSwitcher{std::move(label), std::move(options), std::move(id), width}};
}

PatchControllerPanelItem PatchControllerPanelItem::value(OptLabel label, OptPath path, OptPath id, OptWidth width) {
  return basic(Control::value(), std::move(label), std::move(path), std::move(id), width);
}

// `modes` follows an id that has no default, so callers without an id must write std::nullopt in
// its place.
PatchControllerPanelItem PatchControllerPanelItem::modeKnob(SynthPath path, OptPath id, int modes, OptWidth width) {
  return basic(Control::modeKnob(modes), std::nullopt, std::move(path), std::move(id), width);
}

PatchControllerPanelItem PatchControllerPanelItem::modeKnob(OptLabel label, OptPath path, OptPath id, int modes, OptWidth width) {
  return basic(Control::modeKnob(modes), std::move(label), std::move(path), std::move(id), width);
}

PatchControllerPanelItem PatchControllerPanelItem::grid(OptLabel label, OptPath path, int cols, OptPath id, OptWidth width) {
  return basic(Control::grid(cols), std::move(label), std::move(path), std::move(id), width);
}

// Images come before spacing here, but PatchControllerControl::imgSelect takes spacing first; the
// call below swaps them.
PatchControllerPanelItem PatchControllerPanelItem::imgSelect(OptLabel label, OptPath path, double w, double h,
                                                             std::optional<std::vector<std::string>> images, std::optional<double> spacing,
                                                             OptPath id, OptWidth width) {
  return basic(Control::imgSelect(w, h, spacing, std::move(images)), std::move(label), std::move(path), std::move(id), width);
}

PatchControllerPanelItem PatchControllerPanelItem::label(std::string text, ZVTextAlignment align, double size, bool bold, OptPath id,
                                                         OptWidth width) {
  return basic(Control::label(align, size, bold), std::move(text), std::nullopt, std::move(id), width);
}

// The width is stored twice, in the control and on the item, so that width() answers for a spacer
// as it does for other items.
PatchControllerPanelItem PatchControllerPanelItem::spacer(double width) {
  return basic(Control::spacer(width), std::nullopt, std::nullopt, std::nullopt, width);
}

PatchControllerBuilder PatchControllerBuilder::grid(const std::vector<std::vector<PanelItem>>& rows) {
  return grid(std::nullopt, std::nullopt, false, rows);
}

// The empty prefix is a path of no items, so the panel's paths stay directly under the page's
// prefix.
PatchControllerBuilder PatchControllerBuilder::panel(std::string id, const std::vector<std::vector<PanelItem>>& rows) {
  return panel(std::move(id), {}, std::nullopt, false, rows);
}

// Each item is paired with its layout key, and there are no rows or weights here.
PatchControllerBuilder PatchControllerBuilder::items(OptColor color, bool clearBG, std::vector<std::pair<PanelItem, std::string>> items) {
  return {Items{color, clearBG, std::move(items)}};
}

PatchController PatchController::patch(std::optional<Prefix> prefix, std::optional<int> color, std::optional<int> border, Builders builders,
                                       Effects effects, Layout layout) {
  return {Patch{std::move(prefix), color, border, std::move(builders), std::move(effects), std::move(layout)}};
}

// Paged is a case of its own, so patchFields() returns null for such a page and code that reads
// the common fields has to try pagedFields() as well.
PatchController PatchController::paged(std::optional<Prefix> prefix, std::optional<int> color, std::optional<int> border, Builders builders,
                                       Effects effects, Layout layout, PageSetup pages) {
  return {Paged{std::move(prefix), color, border, std::move(builders), std::move(effects), std::move(layout), std::move(pages)}};
}

// `maps` is passed on as given, since an absent list and an empty one select different diagrams.
// `opCtrlr` is only stored here; no operator page is built yet.
PatchController PatchController::fm(std::vector<DXAlgorithm> algorithms, std::function<PatchController(int)> opCtrlr, SynthPath algoPath,
                                    bool reverse, bool selectable, std::optional<std::vector<DisplayMap>> maps) {
  return {Fm{std::move(algorithms), std::move(opCtrlr), std::move(algoPath), reverse, selectable, std::move(maps)}};
}

PatchController PatchController::data(int count, ParmSpan span, int valueOffset, std::function<SynthPath(int)> path, Effects effects) {
  return {Data{count, std::move(span), valueOffset, std::move(path), std::move(effects)}};
}

}  // namespace zv
