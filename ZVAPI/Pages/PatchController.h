#pragma once

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchControllerConstraint.h"
#include "ZVAPI/Pages/PatchControllerDisplay.h"
#include "ZVAPI/Pages/PatchControllerEffect.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/OutOfLineMembers.h"

// The declarative description of an editor page. Instrument libraries build these values once
// and the user interface turns them into views; nothing here draws or keeps state. Paths named
// inside a page are local: the page's prefix goes before them.

namespace zv {

struct PatchController;

/// How a page's path prefix follows from its index.
struct PatchControllerPrefix {
  /// Always this path.
  struct Fixed {
    SynthPath path;
  };
  /// This path followed by i(index).
  struct Index {
    SynthPath path;
  };
  struct IndexFn {
    std::function<SynthPath(int)> fn;
  };
  /// The path at position `index`.
  struct Select {
    std::vector<SynthPath> paths;
  };
  using Kind = std::variant<Fixed, Index, IndexFn, Select>;
  Kind kind;

  PatchControllerPrefix(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(PatchControllerPrefix);

  static PatchControllerPrefix fixed(SynthPath path);
  static PatchControllerPrefix index(SynthPath path);
  static PatchControllerPrefix indexFn(std::function<SynthPath(int)> fn);
  static PatchControllerPrefix select(std::vector<SynthPath> paths);

  /// The prefix for an index; absent when a `select` list has no path at that position.
  std::optional<SynthPath> path(int index) const;

  template <class T>
  const T* get() const {
    return std::get_if<T>(&kind);
  }
};

/// The kind of control of a `basic` panel item. The control takes its options and range from
/// the parameter description at the item's path.
struct PatchControllerControl {
  struct Spacer {
    double width;
  };
  /// A text label; its text is the item's label.
  struct Label {
    ZVTextAlignment align;
    double size;
    bool bold;
  };
  struct ImgSelect {
    double w, h;
    /// 12 when absent.
    std::optional<double> spacing;
    std::optional<std::vector<std::string>> images;
  };
  struct Grid {
    int cols;
  };
  struct ModeKnob {
    int modes;
  };
  struct Knob {};
  struct Checkbox {};
  struct Switsch {};
  struct Select {};
  struct FullSlider {};
  /// A push button titled with the item's label.
  struct Button {};
  struct Value {};
  struct Drag {};

  using Kind = std::variant<Spacer, Label, ImgSelect, Grid, ModeKnob, Knob, Checkbox, Switsch, Select, FullSlider, Button, Value, Drag>;
  Kind kind;

  PatchControllerControl(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(PatchControllerControl);

  static PatchControllerControl spacer(double width);
  static PatchControllerControl label(ZVTextAlignment align, double size, bool bold);
  static PatchControllerControl imgSelect(double w, double h, std::optional<double> spacing = std::nullopt,
                                          std::optional<std::vector<std::string>> images = std::nullopt);
  static PatchControllerControl grid(int cols);
  static PatchControllerControl modeKnob(int modes);
  static PatchControllerControl knob();
  static PatchControllerControl checkbox();
  static PatchControllerControl switsch();
  static PatchControllerControl select();
  static PatchControllerControl fullSlider();
  static PatchControllerControl button();
  static PatchControllerControl value();
  static PatchControllerControl drag();

  template <class T>
  const T* get() const {
    return std::get_if<T>(&kind);
  }
};

/// One item of a row: a control, a label, a display, a name field, a navigation button or an
/// index switch. The page files it under its id, else its path.
struct PatchControllerPanelItem {
  using Control = PatchControllerControl;
  using Display = PatchControllerDisplay;
  using DisplayMap = PatchControllerDisplayMap;
  using OptPath = std::optional<SynthPath>;
  using OptLabel = std::optional<std::string>;
  using OptWidth = std::optional<double>;

  struct Basic {
    Control control;
    OptLabel label;
    OptPath path;
    OptPath id;
    OptWidth width;
  };
  /// The page's index switch: segments, or a grid of `cols` columns.
  struct Switcher {
    OptLabel label;
    std::vector<std::string> options;
    OptPath id;
    OptWidth width;
    std::optional<int> cols;
  };
  struct DisplayItem {
    Display display;
    OptLabel label;
    std::vector<DisplayMap> maps;
    OptPath id;
    OptWidth width;
  };
  /// Shows and edits the name at the path.
  struct Name {
    OptLabel label;
    SynthPath path;
    OptPath id;
    OptWidth width;
  };
  /// Takes the window to the editor at the path; addressed only through its id.
  struct Nav {
    OptLabel label;
    SynthPath path;
    OptPath id;
    OptWidth width;
  };
  /// The page's index switch as one row of note-select options.
  struct RuroSwitcher {
    OptLabel label;
    std::vector<std::string> options;
    OptPath id;
    OptWidth width;
  };

  using Kind = std::variant<Basic, Switcher, DisplayItem, Name, Nav, RuroSwitcher>;
  Kind kind;

  PatchControllerPanelItem(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(PatchControllerPanelItem);

  // ---- The cases ----

  static PatchControllerPanelItem basic(Control control, OptLabel label, OptPath path, OptPath id = std::nullopt,
                                        OptWidth width = std::nullopt);
  static PatchControllerPanelItem switcher(OptLabel label, std::vector<std::string> options, OptPath id = std::nullopt,
                                           OptWidth width = std::nullopt, std::optional<int> cols = std::nullopt);
  static PatchControllerPanelItem display(Display display, OptLabel label, std::vector<DisplayMap> maps, OptPath id = std::nullopt,
                                          OptWidth width = std::nullopt);
  static PatchControllerPanelItem name(OptLabel label, SynthPath path, OptPath id = std::nullopt, OptWidth width = std::nullopt);
  static PatchControllerPanelItem nav(OptLabel label, SynthPath path, OptPath id = std::nullopt, OptWidth width = std::nullopt);
  static PatchControllerPanelItem ruroSwitcher(OptLabel label, std::vector<std::string> options, OptPath id = std::nullopt,
                                               OptWidth width = std::nullopt);

  // ---- Controls: a path-only form and a label-and-path form ----

#define ZV_PANEL_ITEM_CONTROL(NAME)                                                                               \
  static PatchControllerPanelItem NAME(SynthPath path, OptPath id = std::nullopt, OptWidth width = std::nullopt); \
  static PatchControllerPanelItem NAME(OptLabel label, OptPath path, OptPath id = std::nullopt, OptWidth width = std::nullopt);
  ZV_PANEL_ITEM_CONTROL(knob)
  ZV_PANEL_ITEM_CONTROL(checkbox)
  ZV_PANEL_ITEM_CONTROL(switsch)
  ZV_PANEL_ITEM_CONTROL(select)
  ZV_PANEL_ITEM_CONTROL(fullSlider)
  ZV_PANEL_ITEM_CONTROL(drag)
#undef ZV_PANEL_ITEM_CONTROL

  static PatchControllerPanelItem value(OptLabel label, OptPath path, OptPath id = std::nullopt, OptWidth width = std::nullopt);
  static PatchControllerPanelItem modeKnob(SynthPath path, OptPath id, int modes, OptWidth width = std::nullopt);
  static PatchControllerPanelItem modeKnob(OptLabel label, OptPath path, OptPath id, int modes, OptWidth width = std::nullopt);
  static PatchControllerPanelItem grid(OptLabel label, OptPath path, int cols, OptPath id = std::nullopt, OptWidth width = std::nullopt);
  static PatchControllerPanelItem imgSelect(OptLabel label, OptPath path, double w, double h,
                                            std::optional<std::vector<std::string>> images = std::nullopt,
                                            std::optional<double> spacing = std::nullopt, OptPath id = std::nullopt,
                                            OptWidth width = std::nullopt);
  /// A text label showing `text`.
  static PatchControllerPanelItem label(std::string text, ZVTextAlignment align, double size, bool bold, OptPath id = std::nullopt,
                                        OptWidth width = std::nullopt);
  /// Empty space `width` grid units wide.
  static PatchControllerPanelItem spacer(double width);
  /// A push button; filed under [button] unless given an id.
  static PatchControllerPanelItem button(std::string title, OptPath id = std::nullopt, OptWidth width = std::nullopt);

  /// The item's id, whatever its case.
  const OptPath& id() const;
  const OptWidth& width() const;
  /// The same item with its parameter path rewritten; only `basic` items with a path change.
  PatchControllerPanelItem pathTransform(const std::function<SynthPath(const SynthPath&)>& fn) const;
  /// The label the page shows for a `basic` item: its own, else one made from its path (or
  /// id): a trailing `on` dropped from paths of two or more items, items written plainly
  /// (indexes as their decimal number) and joined with spaces, each word capitalised
  /// ("Osc 0 Wave", "Env 2").
  std::optional<std::string> displayLabel() const;

  template <class T>
  const T* get() const {
    return std::get_if<T>(&kind);
  }
};

/// One row of panel items; rows share their builder's height in the ratio of their weights.
struct PatchControllerBuilderRow {
  std::vector<PatchControllerPanelItem> items;
  double h = 1;
};

/// What a page holds: rows of items in its own view or in a named panel, single items under
/// their own layout keys, or child pages.
struct PatchControllerBuilder {
  using PanelItem = PatchControllerPanelItem;
  using Row = PatchControllerBuilderRow;
  using OptColor = std::optional<int>;

  struct Grid {
    std::optional<SynthPath> prefix;
    OptColor color;
    bool clearBG;
    std::vector<Row> items;
  };
  /// Rows in a sub-panel that layouts and attribute changes name by `id`.
  struct Panel {
    std::string id;
    SynthPath prefix;
    OptColor color;
    bool clearBG;
    std::vector<Row> items;
  };
  struct Items {
    OptColor color;
    bool clearBG;
    std::vector<std::pair<PanelItem, std::string>> items;
  };
  struct Child {
    std::shared_ptr<const PatchController> child;
    std::string id;
    OptColor color;
    bool clearBG;
  };
  /// `count` copies of one page with ids "<id>0", "<id>1", ...; child k gets the index
  /// `indexFn(parent index, k)`, or k when the function is empty.
  struct Children {
    int count;
    std::string id;
    OptColor color;
    bool clearBG;
    std::shared_ptr<const PatchController> child;
    std::function<int(int, int)> indexFn;

    std::string childId(int k) const { return id + std::to_string(k); }
    int childIndex(int parentIndex, int k) const { return indexFn ? indexFn(parentIndex, k) : k; }
  };

  using Kind = std::variant<Grid, Panel, Items, Child, Children>;
  Kind kind;

  PatchControllerBuilder(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(PatchControllerBuilder);

  static PatchControllerBuilder grid(std::optional<SynthPath> prefix, OptColor color, bool clearBG,
                                     const std::vector<std::vector<PanelItem>>& rows);
  static PatchControllerBuilder grid(const std::vector<std::vector<PanelItem>>& rows);
  /// A grid of record rows.
  static PatchControllerBuilder gridRecords(std::span<const std::span<const PanelItemRecord>> rows,
                                            std::optional<SynthPath> prefix = std::nullopt, OptColor color = std::nullopt,
                                            bool clearBG = false);
  static PatchControllerBuilder panel(std::string id, SynthPath prefix, OptColor color, bool clearBG,
                                      const std::vector<std::vector<PanelItem>>& rows);
  static PatchControllerBuilder panel(std::string id, const std::vector<std::vector<PanelItem>>& rows);
  static PatchControllerBuilder items(OptColor color, bool clearBG, std::vector<std::pair<PanelItem, std::string>> items);
  static PatchControllerBuilder child(PatchController child, std::string id, OptColor color = std::nullopt, bool clearBG = false);
  static PatchControllerBuilder children(int count, std::string id, OptColor color, bool clearBG, PatchController child,
                                         std::function<int(int, int)> indexFn = nullptr);

  /// The panel "button" holding one button titled `title`, filed under [button].
  static PatchControllerBuilder button(std::string title, OptColor color = std::nullopt);
  /// The panel "switch" holding the page's index switch, filed under [switcher].
  static PatchControllerBuilder switcher(std::optional<std::string> label, std::vector<std::string> options,
                                         std::optional<int> cols = std::nullopt, OptColor color = std::nullopt);
  /// The panel "nav" holding one navigation button to `path`, filed under [nav].
  static PatchControllerBuilder nav(std::string title, SynthPath path, OptColor color = std::nullopt);

  template <class T>
  const T* get() const {
    return std::get_if<T>(&kind);
  }
};

using PatchControllerBuilders = std::vector<PatchControllerBuilder>;

/// The first list followed by the second.
PatchControllerBuilders operator<<(PatchControllerBuilders a, const PatchControllerBuilders& b);

/// The sub-pages of a paged page; its index picks the one shown.
struct PatchControllerPageSetup {
  struct Controllers {
    std::vector<std::shared_ptr<const PatchController>> pages;
  };
  /// Pages keyed by path, in the order of `keys`.
  struct Map {
    std::vector<SynthPath> keys;
    SynthPathMap<std::shared_ptr<const PatchController>> pages;
  };
  using Kind = std::variant<Controllers, Map>;
  Kind kind;

  PatchControllerPageSetup(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(PatchControllerPageSetup);

  static PatchControllerPageSetup controllers(std::vector<PatchController> pages);
  static PatchControllerPageSetup map(std::vector<SynthPath> keys, SynthPathMap<PatchController> pages);

  std::size_t count() const;
  /// The page shown at an index; null beyond the list (the shown page then stays). A map key that
  /// ends in an index finds the page kept under the key without it.
  std::shared_ptr<const PatchController> page(int index) const;

  template <class T>
  const T* get() const {
    return std::get_if<T>(&kind);
  }
};

/// One editor page, and through its builders and pages a whole editor window.
struct PatchController {
  using Prefix = PatchControllerPrefix;
  using Builder = PatchControllerBuilder;
  using Builders = PatchControllerBuilders;
  using PanelItem = PatchControllerPanelItem;
  using Control = PatchControllerControl;
  using Constraint = PatchControllerConstraint;
  using Display = PatchControllerDisplay;
  using DisplayMap = PatchControllerDisplayMap;
  using DisplayLayer = PatchControllerDisplayLayer;
  using Effect = PatchControllerEffect;
  using Effects = PatchControllerEffects;
  using MenuItem = PatchControllerMenuItem;
  using AttrChange = PatchControllerAttrChange;
  using AttrChanges = PatchControllerAttrChanges;
  using ConfigParam = PatchControllerConfigParam;
  using PageSetup = PatchControllerPageSetup;
  using Layout = std::vector<PatchControllerConstraint>;

  /// An ordinary page: prefix, colour level of its view, border tint, builders, effects, layout.
  struct Patch {
    std::optional<Prefix> prefix;
    std::optional<int> color;
    std::optional<int> border;
    Builders builders;
    Effects effects;
    Layout layout;
  };
  /// The same, with sub-pages of which the index shows one.
  struct Paged {
    std::optional<Prefix> prefix;
    std::optional<int> color;
    std::optional<int> border;
    Builders builders;
    Effects effects;
    Layout layout;
    PageSetup pages;
  };
  /// An FM algorithm page: the diagram of the algorithm `algoPath` selects, one operator page
  /// per operator of the first algorithm. `maps`, when present (even empty), selects the
  /// diagram that also binds the operators' routing parameters.
  struct Fm {
    std::vector<DXAlgorithm> algorithms;
    std::function<PatchController(int)> opCtrlr;
    SynthPath algoPath;
    bool reverse;
    bool selectable;
    std::optional<std::vector<DisplayMap>> maps;

    /// The operator pages to build: those of the first algorithm (none without algorithms).
    int operatorCount() const { return algorithms.empty() ? 0 : static_cast<int>(algorithms.front().ops.size()); }
  };
  /// A run of `count` values of one kind drawn as one array; value n is at `path(n)`.
  struct Data {
    int count;
    ParmSpan span;
    int valueOffset;
    std::function<SynthPath(int)> path;
    Effects effects;
  };

  using Kind = std::variant<Patch, Paged, Fm, Data>;
  Kind kind;

  PatchController(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(PatchController);

  static PatchController patch(std::optional<Prefix> prefix, std::optional<int> color, std::optional<int> border, Builders builders,
                               Effects effects = {}, Layout layout = {});
  static PatchController paged(std::optional<Prefix> prefix, std::optional<int> color, std::optional<int> border, Builders builders,
                               Effects effects, Layout layout, PageSetup pages);
  static PatchController fm(std::vector<DXAlgorithm> algorithms, std::function<PatchController(int)> opCtrlr, SynthPath algoPath,
                            bool reverse, bool selectable, std::optional<std::vector<DisplayMap>> maps);
  static PatchController data(int count, ParmSpan span, int valueOffset, std::function<SynthPath(int)> path, Effects effects = {});

  // ---- Page shapes ----

  /// `count` copies of `child` side by side, ids "p0", "p1", ...
  static PatchController oneRow(std::optional<Prefix> prefix, int count, PatchController child,
                                std::function<int(int, int)> indexMap = nullptr);
  /// A page under `prefix` + i(index) whose control at `label` is relabelled for every index.
  static PatchController index(SynthPath prefix, SynthPath label, std::function<std::string(int)> labelFn, std::optional<int> color,
                               std::optional<int> border, Builders builders, Effects effects = {}, Layout layout = {});
  /// An FM page whose operator pages are all `opCtrlr`, told apart by their index.
  static PatchController fm(std::vector<DXAlgorithm> algorithms, PatchController opCtrlr, SynthPath algoPath, bool reverse = false,
                            bool selectable = false, std::optional<std::vector<DisplayMap>> maps = std::nullopt);
  /// `count` palettes in a row, ids "pal0", ..., each `palette` with a copy/paste button under
  /// it; with a prefix path palette k edits the parameters under it + i(k). A paste goes
  /// through `pasteTransform` when one is given: a copy type may be shared with palettes
  /// whose values run wider.
  static PatchController palettes(PatchController palette, int count, std::optional<SynthPath> prefix, std::string label,
                                  std::string pasteType, Effects effects = {}, std::function<std::string(int)> buttonLabelBlock = nullptr,
                                  PatchControllerEffect::PasteTransform pasteTransform = nullptr);

  /// The prefix, colour, border, builders, effects and layout of a `patch` or `paged` page.
  const Patch* patchFields() const { return std::get_if<Patch>(&kind); }
  const Paged* pagedFields() const { return std::get_if<Paged>(&kind); }

  template <class T>
  const T* get() const {
    return std::get_if<T>(&kind);
  }
};

/// A page with a copy/paste button under it.
struct PaletteController {
  /// `passIndex` changes nothing; without a prefix the page hands its index on to the
  /// wrapped page ("vc").
  static PatchController wrap(PatchController page, std::string pasteType, double vcHeight, std::optional<PatchControllerPrefix> prefix,
                              std::optional<int> border, PatchControllerEffects effects, bool passIndex,
                              std::function<std::string(int)> buttonLabelBlock,
                              PatchControllerEffect::PasteTransform pasteTransform = nullptr);
};

}  // namespace zv
