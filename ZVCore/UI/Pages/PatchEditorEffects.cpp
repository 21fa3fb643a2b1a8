// A page's behaviour: its description's effects, and the attribute changes they answer with.

#include <QGraphicsOpacityEffect>

#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/ZVLabeledControl.h"

namespace zv {

namespace {

// The alpha last asked for is kept on the widget itself, because at full opacity there is no
// effect object left to read it from.
constexpr const char* alphaProperty = "zvAlpha";

}  // namespace

// Fades a view through an opacity effect and records the value for alpha() to read back. The
// property is written first, so both ways out leave it current: after 0.4 and then 1, the effect
// is gone and alpha() answers 1.
void setAlpha(QWidget* view, double alpha) {
  view->setProperty(alphaProperty, alpha);
  if (alpha >= 1) {
    // Qt deletes the installed effect here, so an opaque view no longer pays for being drawn
    // through one.
    view->setGraphicsEffect(nullptr);
    return;
  }
  // A widget holds one effect at a time. An effect of another kind fails this cast, and Qt deletes
  // it when the new one is installed below.
  auto* effect = dynamic_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
  if (!effect) {
    effect = new QGraphicsOpacityEffect(view);
    view->setGraphicsEffect(effect);
  }
  effect->setOpacity(alpha);
}

// A view that never went through setAlpha has no such property and counts as opaque.
double alpha(const QWidget* view) {
  const QVariant value = view->property(alphaProperty);
  return value.isValid() ? value.toDouble() : 1.0;
}

namespace {

// Gives an item or a whole panel its dimmed or normal look. Opacity and visibility are both
// written on each call, so a later call replaces the earlier look. A null view, as from a path
// without an item, is ignored.
void dim(QWidget* view, bool dimmed, const std::optional<double>& dimAlpha) {
  if (!view) return;
  const auto look = PatchControllerAttrChange::look(dimmed, dimAlpha);
  setAlpha(view, look.opacity);
  // Hidden views keep their place in the layout.
  QSizePolicy policy = view->sizePolicy();
  // Without this the layout would close the gap when the view hides, and its neighbours would
  // move.
  policy.setRetainSizeWhenHidden(true);
  view->setSizePolicy(policy);
  // To Qt, a widget that has no parent yet is a window, which is why visibility is handled in two
  // ways here.
  if (!view->isWindow()) {
    view->setVisible(!look.hidden);
  } else if (look.hidden) {
    // An explicit hide outlasts the move into a parent, so the view stays hidden when its page is
    // shown.
    view->hide();
  } else {
    // A view not yet placed in its page is shown with the page: shown now, it would open as a
    // window of its own. It is only no longer kept hidden.
    view->setAttribute(Qt::WA_WState_ExplicitShowHide, false);
  }
}

// Finds the nearest module: the controller's own, else that of the closest ancestor that has one.
// An ancestor of the right type may still answer null, so the walk goes on above it instead of
// stopping at the first match.
std::shared_ptr<SynthModuleEditing> moduleOf(const PatchEditorController& c) {
  if (auto own = c.synthModule()) return own;
  for (auto* up = c.firstTypedAncestor<SynthModuleController>(); up;) {
    if (auto m = up->synthModule()) return m;
    // The walk can only continue from a ViewController, so the module interface is cast across to
    // it; if that fails, the search ends with null.
    auto* vc = dynamic_cast<ViewController*>(up);
    up = vc ? vc->firstTypedAncestor<SynthModuleController>() : nullptr;
  }
  return nullptr;
}

}  // namespace

// ---- Attribute changes ----

void PatchEditorController::apply(const AttrChanges& changes) {
  // Changes take effect one by one in list order, so of two that touch the same property of a
  // view, the later one stands.
  for (const auto& change : changes) apply(change);
}

void PatchEditorController::apply(const PatchControllerAttrChange& change) {
  using AC = PatchControllerAttrChange;
  // Each kind of change has its own branch, and std::visit will not compile if a kind is left
  // without one. A path or id that finds nothing makes its branch do nothing, so a description may
  // name items this page lacks.
  std::visit(
      Overloaded{
          [&](const AC::DimItem& c) { dim(item(c.path), c.dim, c.dimAlpha); },
          [&](const AC::EnableItem& c) {
            if (QWidget* v = item(c.path)) {
              // Only controls and buttons are switched. Disabling a plain container would, in Qt,
              // disable everything inside it as well.
              if (dynamic_cast<ZVBaseControl*>(v) || dynamic_cast<QAbstractButton*>(v)) v->setEnabled(c.enabled);
            }
            // Independent of the item above: the same change can also stand for one segment of the
            // page's switcher.
            if (auto segment = c.switcherSegment()) {
              if (auto* segmented = dynamic_cast<ZVSegmentedControl*>(switchCtrl())) segmented->setSegmentEnabled(*segment, c.enabled);
            }
          },
          [&](const AC::DimPanel& c) {
            // Without an id the page's whole view is meant.
            QWidget* v = c.id ? panel(*c.id) : view();
            dim(v, c.dim, c.dimAlpha);
          },
          [&](const AC::SetCtrlLabel& c) {
            if (QWidget* v = item(c.path)) setItemLabel(c.label, v);
          },
          [&](const AC::SetValue& c) { setValue(c.path, c.value, c.subpath); },
          [&](const AC::ConfigCtrl& c) {
            if (auto* control = dynamic_cast<ZVLabeledControl*>(item(c.path))) configure(*control, c.param, c.subpath);
          },
          [&](const AC::SetIndex& c) {
            // Without an id the page turns itself; with one it turns that child, and an unknown id
            // is ignored.
            if (!c.id) {
              setIndex(c.index);
            } else if (auto* target = child(*c.id)) {
              target->setIndex(c.index);
            }
          },
          [&](const AC::SetNavPath& c) {
            if (auto* button = dynamic_cast<ModuleSynthNavButton*>(item(c.id ? *c.id : SynthPath{sp::nav}))) button->setSynthPath(c.path);
          },
          [&](const AC::PatchChangeRequest& c) { send(c.change); },
          [&](const AC::UnprefixedPatchChange& c) { changePatch(c.change); },
          [&](const AC::MidiNote& c) {
            // Only what can go on the wire as it is: a channel 0-15, data bytes 0-127.
            const auto messages = c.messages();
            if (!messages) return;
            handleMidi(RxMidi::Command::sendMsg(messages->first));
            // Copied, because the change and its messages are gone by the time the timer fires.
            const auto off = messages->second;
            QPointer<PatchEditorController> self(this);
            // The closing message follows after the note's length, with a negative length taken as
            // 0: 250 waits 250 ms, -50 waits none. The timer may outlive the page, hence the
            // guarded pointer.
            executor()
                .schedule(std::chrono::milliseconds(std::max(0, c.len)),
                          [self, off] {
                            if (self) self->handleMidi(RxMidi::Command::sendMsg(off));
                          })
                .disposed(timers_);
          },
          [&](const AC::Event& c) {
            // The answer belongs to the controller that listens, which need not be this one, so
            // its paths are resolved against that controller's items.
            auto [listener, changes] = handleEvent(c.path, *c.state, c.controls);
            if (listener) listener->apply(changes);
          },
          [&](const AC::ColorItem& c) {
            QPointer<PatchEditorController> self(this);
            const SynthPath path = c.path;
            const int level = c.level;
            const bool clear = c.clearBG;
            // The block is kept and run with a color guide later, so it holds copies of the
            // change's fields and no reference to the change.
            addColorGuideBlock([self, path, level, clear](const ColorGuide& guide) {
              if (!self) return;
              // Looked up on each run, not captured, so the block never holds a pointer to a
              // widget that has since been destroyed.
              QWidget* v = self->item(path);
              if (!v) return;
              colorItem(v, guide, level, clear);
              // Done last, so the transparent background stands whatever colorItem set.
              if (clear) setBackgroundColor(v, Rgba{0, 0, 0, 0});
            });
          },
          [&](const AC::ColorPanel& c) {
            if (c.id) {
              colorPanels(std::vector<std::string>{*c.id}, c.level, c.clearBG);
            } else {
              colorMainView(c.level, c.clearBG);
            }
          },
      },
      change.kind);
}

// ---- Effects ----

void PatchEditorController::apply(const PatchControllerEffect& effect) {
  using E = PatchControllerEffect;
  // Applying an effect mostly means installing a block that runs later. Those blocks hold this
  // guarded pointer and copies of the effect's functions, since neither the page nor the
  // description is certain to be there when they run.
  QPointer<PatchEditorController> self(this);
  std::visit(
      Overloaded{
          [&](const E::Change& e) {
            const auto fn = e.fn;
            addChangeBlock([self, fn](const PatchControllerState& state, const Controls& values) {
              if (self) self->apply(fn(state, values));
            });
          },
          [&](const E::IndexChange& e) {
            const auto fn = e.fn;
            // The index the page last showed, none before it first shows.
            auto shown = std::make_shared<std::optional<int>>();
            // The last index sits behind a shared pointer because a copied block must go on
            // sharing one memory of it, and a lambda's own captures are read-only when it runs.
            addChangeBlock([self, fn, shown](const PatchControllerState& state, const Controls&) {
              if (!self) return;
              // Other events, such as a changed value, do not turn the page and are passed over.
              if (!state.event.is<PatchControllerState::Event::Initialize>() &&
                  !state.event.is<PatchControllerState::Event::PrefixChange>()) {
                return;
              }
              // Traced: the page opens at index 0 and its notes are dropped; a prefix change still
              // at 0 drops them again; a change to 2 keeps them, and 2 becomes the index to
              // compare with.
              AttrChanges changes = fn(state.index);
              // A note sounds when the user turns the page to another index: showing the page,
              // or the same index again, plays nothing the user did not ask for.
              if (!shown->has_value() || **shown == state.index) {
                // Only the notes go; dimming, labels and the other changes in the answer are still
                // applied.
                std::erase_if(changes,
                              [](const PatchControllerAttrChange& c) { return c.get<PatchControllerAttrChange::MidiNote>() != nullptr; });
              }
              *shown = state.index;
              // The index is recorded before this call, so if applying the changes brings the
              // block round again, it already compares with the new index.
              self->apply(changes);
            });
          },
          [&](const E::ControlChange& e) {
            // The control is looked up now, so the page's items must be in place before its
            // effects are applied; otherwise this effect installs nothing.
            if (auto* control = dynamic_cast<ZVLabeledControl*>(item(e.path))) {
              addControlChangeBlock(*control, e.fn, e.controlledPaths.value_or(std::vector<SynthPath>{}));
            }
          },
          [&](const E::ControlCommand& e) {
            auto* control = dynamic_cast<ZVLabeledControl*>(item(e.path));
            if (!control) return;
            // Guarded apart from the page, because a control can be destroyed while its page lives
            // on.
            QPointer<ZVLabeledControl> ctrl(control);
            const auto latest = e.latestValues;
            const auto fn = e.fn;
            // The function sees the control's value at the moment of the command, along with the
            // state's values for the paths it asked for and the current index.
            addControlCommand(control, false, [self, ctrl, latest, fn](const PatchControllerState& state) {
              if (!self || !ctrl) return;
              self->apply(fn(ctrl->value(), state.valuesForPaths(latest), self->index()));
            });
          },
          [&](const E::EditMenu& e) {
            QWidget* menuView = e.path ? item(*e.path) : view();
            if (!menuView) return;
            EditMenuBundle bundle;
            const auto pathsFn = e.pathsFn;
            // Worked out anew on each use, so the section follows the page's index. The order
            // matters: copied, initialised and randomised values are matched to these paths by
            // position.
            bundle.paths = [self, pathsFn]() -> std::vector<SynthPath> {
              if (!self) return {};
              return pathsFn ? pathsFn(self->index()) : self->controlledPaths();
            };
            // A section without a type of its own is not copied: no Copy and Paste.
            bundle.pasteboardType = e.type.empty() ? std::string() : e.pasteboardType();
            // What a paste writes is the menu's own answer, whatever window pastes it.
            bundle.pasteTransform = [menu = std::make_shared<const E::EditMenu>(e)](
                                        const SynthPathInts& values, const PatchControllerState& state, const Controls& controls) {
              // The effect is held as a shared copy, so the transform stays valid after this call
              // and copying the bundle does not copy the effect.
              return menu->pasted(values, state, controls);
            };
            // When the effect has no such function the bundle's stays empty, and the menu reads
            // that as having no entry to offer.
            if (e.init) {
              const auto init = e.init;
              bundle.initialize = [self, init]() -> std::vector<int> { return self ? init(self->index()) : std::vector<int>{}; };
            }
            if (e.rand) {
              const auto rand = e.rand;
              bundle.randomize = [self, rand]() -> std::vector<int> { return self ? rand(self->index()) : std::vector<int>{}; };
            }
            // Copied before the bundle is moved from on the next line; the file popovers below
            // still need it.
            const auto sectionPaths = bundle.paths;
            addEditMenuBundle(menuView, std::move(bundle));
            for (const auto& menuItem : e.items) {
              if (const auto* custom = menuItem.get<PatchControllerMenuItem::Custom>()) {
                const auto fn = custom->fn;
                addExtraMenuItem(custom->title, [self, fn] {
                  if (!self) return;
                  // Without usable pasteboard values a custom item does nothing.
                  auto values = self->pasteboardValues();
                  if (!values) return;
                  auto [state, controls] = self->latestState();
                  self->apply(fn(*values, state, controls));
                });
              } else if (const auto* file = menuItem.get<PatchControllerMenuItem::FilePopover>()) {
                // The popover is stored and opened under the item's path, so a menu on the whole
                // page cannot have one. Only this entry is skipped.
                if (!e.path) continue;
                auto maker = pageMaker();
                auto module = maker ? maker->module() : nullptr;
                // The page maker's module comes first; the ancestors are asked only when it has
                // none.
                if (!module) module = moduleOf(*this);
                auto truss = module ? std::dynamic_pointer_cast<const PatchTruss>(module->truss(file->path)) : nullptr;
                if (!truss || !maker) continue;
                NuPopoverPatchBrowserController* browser = maker->makePatchBrowser();
                if (!browser) continue;
                // Qualified, so the ViewController version runs whatever this class declares under
                // the same name.
                ViewController::addChild(browser);
                // Evaluated once, here, and shared by the load and save handlers.
                const auto paths = sectionPaths();
                browser->set(module, file->path);
                browser->title = file->title;
                browser->zevudedovSelectedHandler = [self, paths, loaded = file->loaded](const std::shared_ptr<AnySysexPatch>& patch) {
                  if (!self || !patch) return;
                  // A value the chosen patch lacks is left as it is, never written as 0.
                  SynthPathInts values;
                  for (const auto& p : paths) {
                    if (auto v = patch->value(p)) values.set(p, *v);
                  }
                  // Written after the patch's own values, so these fixed values win where both
                  // name the same path.
                  for (const auto& [p, v] : loaded) values.set(p, v);
                  // A part may keep its name below its own path (a voice's inside its
                  // pattern): it goes where the whole patch has a name for it. Names and
                  // values are one edit: one undo step, and they reach the instrument
                  // together, the names in the values' dump where it carries them.
                  const auto [state, controls] = self->latestState();
                  std::vector<PatchChange> changes;
                  for (const auto& [p, name] : patch->allNames()) {
                    // Paths here are relative to the page; the prefix makes them paths of the
                    // whole patch, as changePatchAsOne receives them.
                    if (state.name(p)) changes.push_back(PatchChange::nameChange(p, name).prefixed(state.prefix));
                  }
                  // Reached when none of the part's names had a place: the part's main name then
                  // goes to the page's own path, if the patch keeps a name there.
                  if (changes.empty() && state.name(SynthPath())) {
                    changes.push_back(PatchChange::nameChange(SynthPath(), patch->name()).prefixed(state.prefix));
                  }
                  changes.push_back(PatchChange::paramsChange(values).prefixed(state.prefix));
                  self->changePatchAsOne(changes);
                };
                // Builds a new patch of the part's type from the page's current state. Null tells
                // the browser there is nothing to save.
                browser->zevudedovSaveHandler = [self, paths, module, partPath = file->path]() -> std::shared_ptr<AnySysexPatch> {
                  auto partTruss = module ? std::dynamic_pointer_cast<const PatchTruss>(module->truss(partPath)) : nullptr;
                  if (!self || !partTruss) return nullptr;
                  auto patch = module->createPatch(partTruss);
                  if (!patch) return nullptr;
                  auto [state, controls] = self->latestState();
                  // The part's names as the whole patch holds them, where the part keeps them.
                  bool named = false;
                  for (const auto& [p, ignored] : patch->allNames()) {
                    if (auto name = state.name(p)) {
                      patch->setName(*name, p);
                      named = true;
                    }
                  }
                  if (!named) patch->setName("Untitled");
                  // Only the section's paths are written; the rest stays as createPatch made it.
                  for (const auto& [p, v] : state.valuesForPaths(paths)) patch->setValue(p, v);
                  return patch;
                };
                popovers()[*e.path] = browser;
                const SynthPath anchor = *e.path;
                addExtraMenuItem(file->title, [self, anchor] {
                  if (self) self->togglePopover(anchor);
                });
              }
            }
          },
          [&](const E::Setup& e) { apply(e.changes); },
          [&](const E::Click& e) {
            QWidget* target = e.path ? item(*e.path) : nullptr;
            // A click effect whose item is missing falls back to the whole view, unlike an edit
            // menu, which is dropped.
            if (!target) target = view();
            const auto fn = e.fn;
            new OneTapRecognizer(target, [self, fn] {
              if (!self) return;
              // Read at the tap, so the function works with current values, not those from when
              // the effect was installed.
              auto [state, controls] = self->latestState();
              self->apply(fn(state, controls));
            });
          },
          [&](const E::Listen& e) { addListener(e.path, e.fn); },
          [&](const E::MidiNoteForIndex& e) { setMidiNoteForIndex(e.fn); },
      },
      effect.kind);
}

}  // namespace zv
