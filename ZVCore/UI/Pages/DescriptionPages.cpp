// Pages made from their descriptions: the four kinds of page a module describes.

#include <array>
#include <string>
#include <vector>

#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/UI/FMAlgorithmControl.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/ShorthandLayout.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/ZVArrayControl.h"
#include "ZVCore/UI/ZVGridSelectControl.h"

namespace zv {

namespace {

template <class Fields>
void runPasses(PatchEditorController& c, const Fields& fields) {
  if (fields.prefix) c.apply(*fields.prefix);
  for (const auto& builder : fields.builders) c.build(builder);
  for (const auto& effect : fields.effects) c.apply(effect);
  const auto layout = fields.layout;
  c.layoutPanels([layout](ShorthandLayout& l) {
    for (const auto& constraint : layout) l.apply(constraint);
  });
  if (fields.border) {
    c.tintViewBorder(c.view(), *fields.border);
    setCornerRadius(c.view(), 4);
  }
}

// A page of panels shows its colour on the panels, so that the gaps between them keep the
// window's; a page of bare rows has nothing else to colour.
void colorPage(PatchEditorController& c, int level) {
  if (c.panelCount() > 0) c.colorPanels(std::vector<std::string>{}, level);
  else c.colorMainView(level, false);
}

void configureFm(PatchEditorController& c, const PatchController::Fm& fm, PatchPageMaker& maker) {
  FMAlgorithmControl* graph = fm.maps ? new TG77AlgorithmControl("") : new FMAlgorithmControl("");
  graph->setAlgorithms(fm.algorithms);
  graph->setReverseLayout(fm.reverse);
  if (fm.algorithms.empty()) fatal("An FM page has no algorithms");
  // The page passes on only values that differ from what a control shows, and the diagram
  // starts at value 0 without drawing it: show that algorithm, so a voice on the first one is
  // drawn too.
  graph->setValue(0);
  const int count = fm.operatorCount();
  for (int k = 0; k < count; ++k) {
    PatchEditorController* box = maker.makeViewController(fm.opCtrlr(k));
    if (!box) continue;
    box->setIndex(k);
    // The operator's view lives in the diagram's box, not in the page's layout.
    c.addNamedChild(box, "op" + std::to_string(k));
    graph->addOpContainer(box->view());
    box->view()->show();
  }
  if (fm.selectable) {
    QPointer<PatchEditorController> self(&c);
    c.addChangeBlock([self, count](const PatchControllerState& state, const PatchEditorController::Controls&) {
      if (!self || !state.event.is<PatchControllerState::Event::PrefixChange>()) return;
      for (int k = 0; k < count; ++k) {
        PatchEditorController* box = self->child("op" + std::to_string(k));
        QWidget* frame = box && box->isViewLoaded() ? box->view()->parentWidget() : nullptr;
        if (frame) setBorderWidth(frame, box->index() == state.index ? 1 : 0);
      }
    });
  }
  if (auto* tg77 = dynamic_cast<TG77AlgorithmControl*>(graph)) {
    QPointer<TG77AlgorithmControl> ctrl(tg77);
    for (int k = 0; k < 6; ++k) {
      const SynthPath op{sp::op, sp::i(k)};
      c.addValueBlock(op + SynthPath{sp::dest}, [ctrl, k](int v) {
        // Destination 0 routes the operator nowhere: no feedback bus to draw.
        if (ctrl && v >= 1) ctrl->setFeedbackSource(v - 1, k);
      });
      for (int input = 0; input < 2; ++input) {
        const SynthPath src = op + SynthPath{sp::src, sp::i(input)};
        c.addValueBlock(src, [ctrl, k, input](int v) {
          if (ctrl) ctrl->setInput(k, input, v);
        });
        c.addValueBlock(src + SynthPath{sp::shift}, [ctrl, k, input](int v) {
          if (ctrl) ctrl->setLevel(v, k, input);
        });
      }
    }
  }
  c.addItem(graph, fm.algoPath);
  c.addRows(std::nullopt, std::nullopt, "-s1-", {PatchEditorController::Row{{{graph, fm.algoPath, std::nullopt}}, 1.0}});
}

/// The mode select's labels, by raw mode value: pen, line, smooth, randomize, shift X, shift Y,
/// scale Y. Symbols of the fonts every desktop here has (DejaVu Sans), drawn as text: colour
/// emoji show as empty boxes where no emoji font is installed.
const OptionsMap& arrayModeOptions() {
  static const OptionsMap options{
      {0, "\u270F"}, {1, "\u2571"}, {2, "\u223F"}, {3, "\u2684"}, {4, "\u21C4"}, {5, "\u21C5"}, {6, "\u2195"},
  };
  return options;
}

void configureData(PatchEditorController& c, const PatchController::Data& data) {
  auto* select = new ZVGridSelectControl("");
  select->setWantsGridWidth(1.0);
  select->setFontSize(24);
  select->setOptions(arrayModeOptions());
  select->setColumnCount(1);
  auto* array = new ZVArrayControl("");
  array->setWantsGridWidth(18);
  array->setCount(data.count);
  applySpan(data.span, array, std::nullopt);

  QPointer<ZVArrayControl> arrayPtr(array);
  c.addControlChangeBlock(*select, [arrayPtr, select = QPointer<ZVGridSelectControl>(select)](const PatchControllerState&,
                                                                                            const PatchEditorController::Controls&) {
    if (arrayPtr && select) {
      if (auto mode = ZVArrayControl::modeFromRaw(select->value())) arrayPtr->setMode(*mode);
    }
    return PatchEditorController::AttrChanges{};
  });
  const int offset = data.valueOffset;
  std::vector<SynthPath> paths;
  for (int k = 0; k < data.count; ++k) paths.push_back(data.path(k));
  for (int k = 0; k < data.count; ++k) {
    c.addValueBlock(paths[static_cast<std::size_t>(k)], [arrayPtr, k, offset](int v) {
      if (arrayPtr) arrayPtr->setValueAt(k, v - offset);
    });
  }
  c.addControlChangeBlock(
      *array,
      [arrayPtr, paths, offset](const PatchControllerState&, const PatchEditorController::Controls&) {
        PatchEditorController::AttrChanges out;
        if (!arrayPtr) return out;
        SynthPathInts values;
        for (std::size_t k = 0; k < paths.size(); ++k) values.set(paths[k], (*arrayPtr)[static_cast<int>(k)] + offset);
        out.push_back(PatchControllerAttrChange::paramsChange(std::move(values)));
        return out;
      },
      paths);
  c.addRows(std::nullopt, std::nullopt, "-s1-",
            {PatchEditorController::Row{{{select, std::nullopt, std::nullopt}, {array, std::nullopt, std::nullopt}}, 1.0}});
  c.addItem(select, SynthPath{sp::data, sp::mode});
  c.addItem(array, SynthPath{sp::data, sp::ctrl});
  for (const auto& effect : data.effects) c.apply(effect);
}

}  // namespace

PatchEditorController* DescriptionPageMaker::makeViewController(const PatchController& description) {
  auto self = shared_from_this();
  auto prepare = [&](PatchEditorController& c) {
    c.setPageMaker(self);
    c.setExecutor(executor_);
  };
  if (const auto* patch = description.patchFields()) {
    return PatchEditorController::create<PatchEditorController>([&](PatchEditorController& c) {
      prepare(c);
      runPasses(c, *patch);
      if (patch->color) colorPage(c, *patch->color);
    });
  }
  if (const auto* paged = description.pagedFields()) {
    return PatchEditorController::create<PagedEditorController>([&](PagedEditorController& c) {
      prepare(c);
      runPasses(c, *paged);
      if (paged->color) c.colorPanels(std::vector<std::string>{}, *paged->color);
      c.configure(paged->pages);
    });
  }
  if (const auto* fm = description.get<PatchController::Fm>()) {
    return PatchEditorController::create<PatchEditorController>([&](PatchEditorController& c) {
      prepare(c);
      configureFm(c, *fm, *self);
    });
  }
  if (const auto* data = description.get<PatchController::Data>()) {
    return PatchEditorController::create<PatchEditorController>([&](PatchEditorController& c) {
      prepare(c);
      configureData(c, *data);
    });
  }
  return nullptr;
}

}  // namespace zv
