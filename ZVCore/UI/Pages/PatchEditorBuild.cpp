// The description interpreter: prefixes, builders, panel items and the value spaces of
// controls.

#include <QPushButton>
#include <cmath>

#include "ZVAPI/Vocabulary/Miso.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/ZVArrayControl.h"
#include "ZVCore/UI/ZVCheckbox.h"
#include "ZVCore/UI/ZVEnvelopeDisplay.h"
#include "ZVCore/UI/ZVGridSelectControl.h"
#include "ZVCore/UI/ZVImageSelect.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabeledValue.h"
#include "ZVCore/UI/ZVModeKnob.h"
#include "ZVCore/UI/ZVSwitch.h"

namespace zv {

namespace {

// Both the Grid and the Panel builder hand this to addRows, which passes it on unchanged to
// addGridConstraints, so the two kinds of grid keep the same margin.
const std::string pinMargin = "-s1-";

// The text of a value and the value of a typed text, through a span's mapping. Text the
// mapping cannot read gives no value, so that a control never takes a made-up number.
struct TextMapping {
  // Both functions are set or both are empty. Callers test the formatter to learn whether a span
  // has a text mapping at all.
  ValueFormatter formatter;
  ValueParser parser;
};

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The range test has to come first,
// since std::lround has no specified result for a number its type cannot hold.
std::optional<int> rounded(float x) {
  // Also false for NaN and infinities.
  if (!(x > -2147483648.5f && x < 2147483647.5f)) return std::nullopt;
  return static_cast<int>(std::lround(x));
}

// Only the two iso kinds carry a mapping; a plain range or an option list gets the empty pair at
// the end. The isos are held by shared pointers because the returned functions are stored in
// controls and outlive the span, and copies of them then share one iso.
TextMapping textMapping(const ParmSpan& span) {
  if (const auto* f = std::get_if<ParmSpan::IsoF>(&span.kind)) {
    auto iso = std::make_shared<const Iso<float, float>>(f->iso);
    // Showing and reading take different roads: the text is the numeric iso followed by "%g",
    // while typed text is scanned for a number first and only that number goes back through the
    // numeric iso. With an iso that halves, raw 5 shows as "2.5", and typing 2.5 gives 5 again.
    auto text = std::make_shared<const Iso<float, std::string>>(pipe(f->iso, Miso::str("%g")));
    return {[text](int v) { return text->forward(static_cast<float>(v)); },
            [iso](const std::string& typed) -> std::optional<int> {
              const auto number = scanNumberPrefix(typed);
              if (!number) return std::nullopt;
              return rounded(iso->backward(*number));
            }};
  }
  if (const auto* s = std::get_if<ParmSpan::IsoS>(&span.kind)) {
    auto iso = std::make_shared<const Iso<float, std::string>>(s->iso);
    return {[iso](int v) { return iso->forward(static_cast<float>(v)); },
            [iso](const std::string& typed) -> std::optional<int> {
              const float x = iso->backward(typed);
              // This is the iso's mark for a text it does not know. It is tested before rounding,
              // so that the mark itself is not taken for a value.
              if (x == noMatch) return std::nullopt;
              return rounded(x);
            }};
  }
  return {};
}

// Drops the keys and keeps the texts in the map's iteration order, the form setValueMap takes.
std::vector<std::string> orderedTexts(const OptionMap& map) {
  std::vector<std::string> out;
  out.reserve(map.size());
  for (const auto& [k, text] : map) out.push_back(text);
  return out;
}

OptionMap positionOptions(const std::vector<std::string>& texts) { return ParmSpan::makeOptions(texts); }

Qt::Alignment alignmentOf(ZVTextAlignment a) {
  switch (a) {
    case ZVTextAlignment::center:
      return Qt::AlignHCenter;
    case ZVTextAlignment::leading:
      return Qt::AlignLeft;
    case ZVTextAlignment::trailing:
      return Qt::AlignRight;
  }
  // Reached only by a value outside the three enumerators.
  return Qt::AlignLeft;
}

// No width leaves the view as it is, and so does a view that is no ShorthandLayoutItem, so callers
// need not check the kind of widget first.
void setGridWidth(QWidget* view, const std::optional<double>& width) {
  if (!width) return;
  if (auto* item = dynamic_cast<ShorthandLayoutItem*>(view)) item->setWantsGridWidth(*width);
}

}  // namespace

// ---- Small helpers ----

void stylePlainButton(QAbstractButton& button, const std::optional<std::string>& title) {
  // The button's own font is copied and only its size changed, which keeps family and weight.
  QFont font = button.font();
  font.setPixelSize(15);
  button.setFont(font);
  if (auto* push = dynamic_cast<QPushButton*>(&button)) push->setFlat(true);
  // Without a title the button's text is left alone. makeControl relies on this: it passes none,
  // and makePanelItem sets the text afterwards through setItemLabel.
  if (title) button.setText(QString::fromStdString(*title));
}

// The first matching kind wins, and a view of no listed kind, or a null one, is left untouched. An
// absent label is passed on as absent to controls and labels, but becomes an empty title on a
// button.
void setItemLabel(const std::optional<std::string>& label, QWidget* view) {
  if (auto* control = dynamic_cast<ZVLabeledControl*>(view)) {
    control->setLabel(label);
  } else if (auto* text = dynamic_cast<ZVLabel*>(view)) {
    text->setText(label);
  } else if (auto* button = dynamic_cast<QAbstractButton*>(view)) {
    setTitleKeepingColor(button, QString::fromStdString(label.value_or("")));
  } else if (auto* labeled = dynamic_cast<LabeledZVView*>(view)) {
    labeled->label()->setText(label);
  }
}

// ---- Prefix and builders ----

void PatchEditorController::apply(const PatchControllerPrefix& prefix) {
  // The block below is kept by the page and runs long after the argument may be gone, so it needs
  // a copy of its own; the shared pointer spares further copies when the block is copied.
  auto shared = std::make_shared<const PatchControllerPrefix>(prefix);
  const bool isSelect = prefix.get<PatchControllerPrefix::Select>() != nullptr;
  // An index beyond a list of paths keeps the prefix the page had, rather than editing
  // parameters of no part at all.
  auto last = std::make_shared<std::optional<SynthPath>>();
  // setPrefixBlock runs the block at once, and it runs again at each setIndex and whenever
  // controlledPaths is asked for. The remembered path sits behind a shared pointer so that all
  // copies of the block see the same one. If index 1 has a path and index 3 has none, going from 1
  // to 3 keeps the path of index 1.
  setPrefixBlock([shared, isSelect, last](const PatchEditorController& c) -> std::optional<SynthPath> {
    auto path = shared->path(c.index());
    if (isSelect) {
      if (path) {
        *last = path;
      } else {
        // Still empty when no index has given a path so far; the page then adds nothing to its
        // parent's prefix.
        return *last;
      }
    }
    return path;
  });
}

void PatchEditorController::build(const PatchControllerBuilder& builder) {
  // Making an item already files it with the page and may register switches, name fields and
  // change blocks, so this runs once for each description. Binding to parameters waits for
  // placeRows, when the panel prefix has been joined to the paths.
  auto rowsOf = [this](const std::vector<PatchControllerBuilderRow>& rows) {
    std::vector<Row> out;
    for (const auto& row : rows) {
      Row made{{}, row.h};
      for (const auto& item : row.items) made.items.push_back(makePanelItem(item));
      out.push_back(std::move(made));
    }
    return out;
  };
  std::visit(Overloaded{
                 [&](const PatchControllerBuilder::Grid& g) {
                   // Without a panel id the rows go straight into the page's main view.
                   addRows(std::nullopt, g.prefix, pinMargin, rowsOf(g.items));
                   if (g.color) colorMainView(*g.color, g.clearBG);
                 },
                 [&](const PatchControllerBuilder::Panel& p) {
                   std::optional<SynthPath> prefix;
                   // An empty prefix is passed as none, so that addRows leaves the item paths as
                   // they are instead of joining and filing them again.
                   if (!p.prefix.empty()) prefix = p.prefix;
                   addRows(p.id, prefix, pinMargin, rowsOf(p.items));
                   // This only registers a block that looks the panel up by id each time a colour
                   // guide is applied.
                   if (p.color) colorPanels(std::vector<std::string>{p.id}, *p.color, p.clearBG);
                 },
                 [&](const PatchControllerBuilder::Items& it) {
                   // These items are placed by key in the main layout and never pass through
                   // placeRows, so showing them and binding them has to happen here.
                   for (const auto& [item, key] : it.items) {
                     QWidget* v = makePanelItem(item).view;
                     layout().addView(v, key);
                     // Qt keeps a child hidden when it is added to a parent already on screen,
                     // until it is shown explicitly.
                     v->show();
                     const auto* basic = item.get<PatchControllerPanelItem::Basic>();
                     if (basic && basic->path) {
                       if (auto* control = dynamic_cast<ZVLabeledControl*>(v)) bindControl(*control, *basic->path);
                     }
                   }
                   if (it.color) colorMainView(*it.color, it.clearBG);
                 },
                 [&](const PatchControllerBuilder::Child& c) {
                   auto maker = pageMaker();
                   // The maker is the page's own or that of its nearest ancestor with one. With
                   // none to be found the child is left out, and its colour block with it; the
                   // return leaves only this handler.
                   if (!maker || !c.child) return;
                   if (auto* made = maker->makeViewController(*c.child)) addChild(made, c.id);
                   if (c.color) colorPanels(std::vector<std::string>{c.id}, *c.color, c.clearBG);
                 },
                 [&](const PatchControllerBuilder::Children& c) {
                   auto maker = pageMaker();
                   if (!maker || !c.child) return;
                   // By default a child's index is its position and the parent's index plays no
                   // part. A function such as parent * 4 + k would give child 1 of parent 2 the
                   // index 9.
                   auto indexFn = c.indexFn ? c.indexFn : std::function<int(int, int)>([](int, int k) { return k; });
                   const auto description = c.child;
                   const auto made = makeChildren(c.count, c.id, [&](int k) -> PatchEditorController* {
                     auto* child = maker->makeViewController(*description);
                     // The index is set before makeChildren adds the page and asks for its view,
                     // so the child has its index and prefix by the time that view is added.
                     if (child) child->setIndex(indexFn(index(), k));
                     return child;
                   });
                   // The change block lives as long as this page and may outlast a child; a
                   // deleted child turns into a null entry that the loop passes over.
                   std::vector<QPointer<PatchEditorController>> children(made.begin(), made.end());
                   addChangeBlock([children, indexFn](const PatchControllerState& state, const Controls&) {
                     // Setting an index pushes a new prefix into the child, which reconfigures its
                     // controls, so this must not happen at every value change. The child's own
                     // flow then reports a prefix change too, and through the same block its
                     // children follow in turn.
                     if (!state.event.is<PatchControllerState::Event::PrefixChange>()) return;
                     for (std::size_t k = 0; k < children.size(); ++k) {
                       if (children[k]) children[k]->setIndex(indexFn(state.index, static_cast<int>(k)));
                     }
                   });
                   if (c.color) {
                     std::vector<std::string> ids;
                     // The ids have to be those makeChildren filed the panels under, the builder's
                     // id followed by the position: "op" and 1 give "op1".
                     for (int k = 0; k < c.count; ++k) ids.push_back(c.childId(k));
                     colorPanels(ids, *c.color, c.clearBG);
                   }
                 },
             },
             builder.kind);
}

// ---- Controls and panel items ----

QWidget* PatchEditorController::makeControl(const PatchControllerControl& control) {
  // Each kind has its own handler and there is no catch-all, so a new kind of control does not
  // compile until it is handled here. The spelled-out return type is needed because std::visit
  // wants one type from all handlers, and they create different widgets.
  return std::visit(Overloaded{
                        [](const PatchControllerControl::Spacer& s) -> QWidget* { return new SpacerItem(std::nullopt, s.width); },
                        [](const PatchControllerControl::Label& l) -> QWidget* {
                          auto* label = new LabelItem;
                          QFont font = label->font();
                          // Pixel sizes are whole numbers in Qt, so 11.5 becomes 12.
                          font.setPixelSize(static_cast<int>(std::lround(l.size)));
                          font.setBold(l.bold);
                          label->setFont(font);
                          label->setAdjustsFontSizeToFitWidth(true);
                          label->setMinimumScaleFactor(0.5);
                          // alignmentOf answers only for the horizontal side; the vertical one is
                          // added here.
                          label->setTextAlignment(alignmentOf(l.align) | Qt::AlignVCenter);
                          return label;
                        },
                        [](const PatchControllerControl::ImgSelect& i) -> QWidget* {
                          auto* select = new ZVImageSelect("", QSizeF(i.w, i.h), i.spacing.value_or(12));
                          // Without a list of images the options are left to the parameter's span,
                          // which configure or applySpan brings later.
                          if (i.images) select->setOptions(positionOptions(*i.images));
                          return select;
                        },
                        [](const PatchControllerControl::Grid& g) -> QWidget* {
                          auto* grid = new ZVGridSelectControl;
                          grid->setColumnCount(g.cols);
                          return grid;
                        },
                        [](const PatchControllerControl::ModeKnob& m) -> QWidget* { return new ZVModeKnob(m.modes); },
                        [](const PatchControllerControl::Knob&) -> QWidget* { return new ZVKnob; },
                        [](const PatchControllerControl::Checkbox&) -> QWidget* { return new ZVCheckbox; },
                        [](const PatchControllerControl::Switsch&) -> QWidget* { return new ZVSwitch; },
                        [](const PatchControllerControl::Select&) -> QWidget* { return new ZVSelect; },
                        [](const PatchControllerControl::FullSlider&) -> QWidget* { return new ZVFullSlider; },
                        [](const PatchControllerControl::Button&) -> QWidget* {
                          auto* button = new QPushButton;
                          stylePlainButton(*button, std::nullopt);
                          return button;
                        },
                        [](const PatchControllerControl::Value&) -> QWidget* { return new ZVLabeledValue; },
                        [](const PatchControllerControl::Drag&) -> QWidget* { return new ZVDragControl; },
                    },
                    control.kind);
}

PatchEditorController::RowItem PatchEditorController::makePanelItem(const PatchControllerPanelItem& item) {
  using PI = PatchControllerPanelItem;
  // Only a Basic item returns a path, and a path is what makes placeRows bind a control to a
  // parameter. The other kinds are wired here and return none.
  return std::visit(
      Overloaded{
          [&](const PI::Basic& b) -> RowItem {
            QWidget* v = makeControl(b.control);
            if (auto label = item.displayLabel()) setItemLabel(label, v);
            // An id takes precedence over the path for filing, so item() finds the control under
            // its id. The path is returned all the same, and binding still uses it.
            if (b.id) {
              addItem(v, *b.id);
            } else if (b.path) {
              addItem(v, *b.path);
            }
            if (!dynamic_cast<QPushButton*>(v)) setGridWidth(v, b.width);
            return {v, b.path, b.id};
          },
          [&](const PI::Switcher& s) -> RowItem {
            QWidget* v = nullptr;
            // The number of columns decides the widget: none gives a segmented control, any number
            // a grid.
            if (!s.cols) {
              QVariantList segments;
              for (const auto& text : s.options) segments.push_back(QString::fromStdString(text));
              auto* labeled = new LabeledSegmentedControl(s.label, segments);
              // The page listens to the inner segmented control, while the labelled view around it
              // is what gets laid out.
              setSwitchCtrl(labeled->segmentedControl());
              v = labeled;
            } else {
              auto* grid = new ZVGridSelectControl;
              if (s.label) grid->setLabel(s.label);
              grid->setOptions(positionOptions(s.options));
              grid->setColumnCount(*s.cols);
              setSwitchCtrl(grid);
              v = grid;
            }
            if (s.id) addItem(v, *s.id);
            setGridWidth(v, s.width);
            // An empty path also protects the switch: binding it would replace its "selectIndex:"
            // action with "controlChange:", and it would no longer set the page's index. In a row,
            // the view is laid out under a generated key.
            return {v, std::nullopt, std::nullopt};
          },
          [&](const PI::DisplayItem& d) -> RowItem {
            ZVLabeledControl* v = displayControl(d.display);
            if (d.label) v->setLabel(d.label);
            if (auto* displayable = dynamic_cast<ZVDisplayable*>(v)) {
              QPointer<ZVLabeledControl> target(v);
              for (const auto& map : d.maps) {
                if (const auto* src = map.get<PatchControllerDisplayMap::Src>()) {
                  addValueBlock(src->path, [target, map](int value) {
                    // The cast is repeated at each value because only the QObject pointer is
                    // cleared when the view goes; a kept ZVDisplayable pointer would dangle.
                    if (auto* shown = dynamic_cast<ZVDisplayable*>(target.data())) {
                      shown->setDisplayValue(map.displayKey(), map.map(static_cast<double>(value)));
                    }
                  });
                } else {
                  // A constant ignores the value it is given.
                  displayable->setDisplayValue(map.displayKey(), map.map(0));
                }
              }
            }
            if (d.id) addItem(v, *d.id);
            setGridWidth(v, d.width);
            return {v, std::nullopt, std::nullopt};
          },
          [&](const PI::Name& n) -> RowItem {
            auto* v = new LabeledTextField(n.label);
            setNameTextField(v->textField());
            const SynthPath path = n.path;
            // The name block asks for the path at each change, so the path may be set after the
            // field. The block captures a copy, as the description need not live as long as the
            // page.
            setNamePathBlock([path](const PatchEditorController&) -> std::optional<SynthPath> { return path; });
            if (n.id) addItem(v, *n.id);
            setGridWidth(v, n.width);
            return {v, std::nullopt, std::nullopt};
          },
          [&](const PI::Nav& n) -> RowItem {
            auto* v = new ModuleSynthNavButton(n.label.value_or(""), n.path);
            if (n.id) addItem(v, *n.id);
            return {v, std::nullopt, std::nullopt};
          },
          [&](const PI::RuroSwitcher& r) -> RowItem {
            auto* v = new RURONoteSelectControl;
            if (r.label) v->setLabel(r.label);
            v->setOptions(positionOptions(r.options));
            // One column for each option puts them all in a single row.
            v->setColumnCount(static_cast<int>(r.options.size()));
            setSwitchCtrl(v);
            if (r.id) addItem(v, *r.id);
            setGridWidth(v, r.width);
            return {v, std::nullopt, std::nullopt};
          },
      },
      item.kind);
}

// ---- Value spaces ----

void PatchEditorController::configure(ZVLabeledControl& control, const ParmSpan& span) {
  // bindControl calls this when a parameter's description or the prefix changes, then shows the
  // asked value again, since new bounds may have clamped it. A range control is finished here and
  // never reaches the options part below.
  if (auto* range = dynamic_cast<RangeControl*>(&control)) {
    std::visit(Overloaded{
                   [&](const ParmSpan::Rng& r) {
                     // A span without bounds of its own gets 0 to 127.
                     range->setMinimumValue(r.range ? r.range->lo : 0);
                     range->setMaximumValue(r.range ? r.range->hi : 127);
                     range->setDisplayOffset(r.dispOff);
                   },
                   [&](const ParmSpan::Options& o) {
                     const OptionMap& map = *o.map;
                     // The bounds are the first and last keys: options keyed 2, 3 and 5 give 2 to
                     // 5. An empty map gives 0 to 0, as there is no first key to read.
                     range->setMinimumValue(map.empty() ? 0 : map.begin()->first);
                     range->setMaximumValue(map.empty() ? 0 : map.rbegin()->first);
                     // A formatter and parser from an earlier span are cleared, so that they do
                     // not go on speaking for values that now have names.
                     range->setValueFormatter(nullptr);
                     range->setValueParser(nullptr);
                     range->setValueMap(orderedTexts(map));
                     range->setDisplayOffset(0);
                   },
                   [&](const ParmSpan::IsoF& f) {
                     range->setMinimumValue(f.range ? f.range->lo : 0);
                     range->setMaximumValue(f.range ? f.range->hi : 127);
                     range->setDisplayOffset(f.dispOff);
                     auto mapping = textMapping(span);
                     range->setValueFormatter(mapping.formatter);
                     range->setValueParser(mapping.parser);
                   },
                   [&](const ParmSpan::IsoS& s) {
                     range->setMinimumValue(s.range ? s.range->lo : 0);
                     range->setMaximumValue(s.range ? s.range->hi : 127);
                     range->setDisplayOffset(s.dispOff);
                     auto mapping = textMapping(span);
                     range->setValueFormatter(mapping.formatter);
                     range->setValueParser(mapping.parser);
                   },
               },
               span.kind);
    return;
  }
  if (auto* options = dynamic_cast<OptionsControl*>(&control)) {
    const OptionMap map = span.options();
    // A span that offers no options leaves the control with the list it has.
    if (map.empty()) return;
    if (auto* image = dynamic_cast<ZVImageSelect*>(&control)) {
      if (const auto* o = std::get_if<ParmSpan::Options>(&span.kind)) image->setImageBaseURL(o->url);
    }
    options->setOptions(map);
  }
}

// Used for a span given outright rather than through a parameter's description. Unlike configure
// it sets or clears the range control's formatter, parser and value map for every kind of span, so
// nothing of the former span remains. The path matters only to mode knobs.
void applySpan(const ParmSpan& span, QWidget* view, const std::optional<SynthPath>& path) {
  const IntRange bounds = span.range();
  if (auto* range = dynamic_cast<RangeControl*>(view)) {
    if (auto* modeKnob = dynamic_cast<ZVModeKnob*>(view); modeKnob && path && path->size() >= 2 &&
                                                           (*path)[0] == SynthPathItem(sp::mode) && (*path)[1].isIndex()) {
      // The path's second item picks the mode, so mode followed by 3 sets the range of mode 3
      // alone. The offset goes in with its sign turned: -64 in the span is passed as 64.
      modeKnob->setRange(bounds.lo, bounds.hi, -span.dispOff(), static_cast<int>((*path)[1].index()));
      return;
    }
    range->setMinimumValue(bounds.lo);
    range->setMaximumValue(bounds.hi);
    range->setDisplayOffset(span.dispOff());
    auto mapping = textMapping(span);
    // For a plain range or an option list both functions are empty, which removes those set
    // before.
    range->setValueFormatter(mapping.formatter);
    range->setValueParser(mapping.parser);
    if (const auto* o = std::get_if<ParmSpan::Options>(&span.kind)) {
      range->setValueMap(orderedTexts(*o->map));
    } else {
      range->setValueMap(std::nullopt);
    }
    return;
  }
  if (auto* options = dynamic_cast<OptionsControl*>(view)) {
    if (const auto* o = std::get_if<ParmSpan::Options>(&span.kind)) {
      if (auto* image = dynamic_cast<ZVImageSelect*>(view)) image->setImageBaseURL(o->url);
      options->setOptions(*o->map);
    } else if (auto mapping = textMapping(span); mapping.formatter) {
      // The control lists the values from the lower to the upper bound, each named by the mapping.
      options->setFormatter(mapping.formatter, bounds.lo, bounds.hi);
    } else if (!dynamic_cast<ZVImageSelect*>(view)) {
      // A list of names that falls back to plain numbers (a ROM without a name list) lists
      // them: the names of the list it had before would go on standing for values they do not
      // name.
      const int offset = span.dispOff();
      // The offset is captured by value because the control keeps the function after the span is
      // gone. A range of 0 to 3 with offset 1 is listed as 1 to 4, while the values stay 0 to 3.
      options->setFormatter([offset](int v) { return std::to_string(v + offset); }, bounds.lo, bounds.hi);
    }
    return;
  }
  if (auto* array = dynamic_cast<ZVArrayControl*>(view)) {
    array->setRange(ClosedRange<int>{bounds.lo, bounds.hi});
    // A span without a mapping changes only the range and leaves the array's formatter as it is.
    if (auto mapping = textMapping(span); mapping.formatter) array->setValueFormatter(mapping.formatter);
  }
}

}  // namespace zv
