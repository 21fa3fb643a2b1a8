#include "ZVCore/UI/Windows/NamedPatchController.h"

#include <QLineEdit>
#include <memory>
#include <utility>

#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVCore/Editor/BankStateManager.h"
#include "ZVCore/Editor/CompositeStateManager.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"

namespace zv {
namespace {

/// The name the window's object keeps now, or none without one.
std::optional<std::string> keptName(const NamedPatchController& controller) {
  const auto& path = controller.synthPath();
  const auto m = controller.module();
  if (!path || !m || !m->synthEditor()) return std::nullopt;
  const auto& editor = *m->synthEditor();
  const auto truss = editor.truss(*path);
  if (dynamic_cast<const PatchTruss*>(truss.get())) {
    if (const auto patch = editor.patch(*path)) return patch->name();
  } else if (dynamic_cast<const BankTruss*>(truss.get())) {
    if (const auto bank = editor.bank(*path)) return bank->name();
  } else if (dynamic_cast<const MultiSysexTruss*>(truss.get())) {
    if (const auto manager = editor.stateManager<CompositeStateManager>(*path)) {
      if (const auto multi = manager->multiSysex()) return multi->name();
    }
  }
  return std::nullopt;
}

}  // namespace

NamedPatchController::NamedPatchController() : anchor_(std::make_shared<Anchor>(Anchor{this})) {}

NamedPatchController::~NamedPatchController() {
  anchor_->controller = nullptr;
  nameChangesSubscription_.dispose();
  pending_.dispose();
}

void NamedPatchController::show(const std::string& name) {
  if (auto* field = nameTextField()) field->setText(QString::fromStdString(name));
}

void NamedPatchController::showOrDefault(const std::string& name) {
  if (!name.empty() || !indexPath()) {
    show(name);
    return;
  }
  const auto m = module();
  const std::string fallback = m ? m->truss().title(*indexPath()) : "Untitled";
  // Applied a turn later, and not sent: the instrument's bank has not changed, only the name
  // we show for it.
  mainExecutor()
      .schedule(Duration::zero(),
                [weak = std::weak_ptr<Anchor>(anchor_), fallback] {
                  if (const auto a = weak.lock(); a && a->controller) a->controller->applyName(fallback, false);
                })
      .disposed(pending_);
}

void NamedPatchController::subscribeToNameChanges() {
  const auto& path = synthPath();
  if (!path) return;
  nameChangesSubscription_.dispose();
  const auto m = module();
  if (!m || !m->synthEditor()) return;
  const auto& editor = *m->synthEditor();
  const std::weak_ptr<Anchor> weak = anchor_;
  auto controller = [weak]() -> NamedPatchController* {
    const auto a = weak.lock();
    return a ? a->controller : nullptr;
  };
  // The first output is the editor's last change, which may be an edit of a value: a window
  // opened after one shows the name all the same.
  auto heard = std::make_shared<bool>(false);
  if (const auto patches = editor.patchChangesOutput(*path)) {
    nameChangesSubscription_ = patches->observeOn(mainExecutor()).subscribe([controller, heard](const SynthEditor::PatchChangeOutput& out) {
      auto* self = controller();
      if (!self) return;
      const auto& [change, patch] = out;
      const bool first = !std::exchange(*heard, true);
      if (!first) {
        const auto* n = change.get<PatchChange::NameChange>();
        const bool shows = change.get<PatchChange::Replace>() || change.get<PatchChange::Noop>() || n;
        if (!shows) return;
        if (n && !n->path.empty()) {
          // A part that keeps the patch's name (a pattern's voice) renames the patch too; a
          // part's rename that leaves the patch's name as it was does not put it back.
          if (!patch) return;
          if (self->nameTextField() && self->nameTextField()->text().toStdString() == patch->name()) return;
        }
      }
      // The name as the patch holds it: a typed name is cut to the model's field and written
      // in its characters, and the field shows what the instrument was sent.
      self->show(patch ? patch->name() : "");
    });
  } else if (const auto banks = editor.bankChangesOutput(*path)) {
    nameChangesSubscription_ = banks->observeOn(mainExecutor()).subscribe([controller, heard](const SynthEditor::BankChangeOutput& out) {
      auto* self = controller();
      if (!self) return;
      const auto& [change, bank] = out;
      const bool first = !std::exchange(*heard, true);
      std::string name;
      if (first) {
        name = bank ? bank->name() : "";
      } else if (const auto* r = change.get<BankChange::Replace>()) {
        name = r->bank ? r->bank->name() : "";
      } else if (const auto* p = change.get<BankChange::PatchChanges>()) {
        if (!p->patches.empty()) return;
        name = bank ? bank->name() : "";
      } else if (const auto* n = change.get<BankChange::NameChange>()) {
        name = bank ? bank->name() : n->name;
      } else {
        return;
      }
      self->showOrDefault(name);
    });
  } else if (const auto multi = editor.stateManager<CompositeStateManager>(*path)) {
    nameChangesSubscription_ = multi->output().subscribe([controller](const CompositeStateManager::Output& out) {
      auto* self = controller();
      if (!self) return;
      self->showOrDefault(out.object ? out.object->name() : "");
    });
  }
}

void NamedPatchController::applyName(const std::string& name, bool transmit) {
  const auto& path = synthPath();
  const auto m = module();
  if (!path || !m || !m->synthEditor()) return;
  auto& editor = *m->synthEditor();
  const auto truss = editor.truss(*path);
  if (dynamic_cast<const PatchTruss*>(truss.get())) {
    editor.changePatch(*path, PatchChange::nameChange({}, name), transmit);
  } else if (dynamic_cast<const BankTruss*>(truss.get())) {
    // A bank's name reaches the instrument only as a change in the window would.
    const auto manager = editor.stateManager<BankStateManager>(*path);
    if (manager && transmit) manager->changeInWindow(BankChange::nameChange(name));
    else editor.changeBank(*path, BankChange::nameChange(name), transmit);
  } else if (dynamic_cast<const MultiSysexTruss*>(truss.get())) {
    if (const auto manager = editor.stateManager<CompositeStateManager>(*path))
      manager->input().onNext({MultiSysexChange::nameChange(name), transmit});
  }
}

void NamedPatchController::nameTextChanged() {
  auto* field = nameTextField();
  originalName_ = field ? std::optional<std::string>(field->text().toStdString()) : std::nullopt;
  const auto m = module();
  typedFor_ = synthPath() && m && m->synthEditor() ? m->synthEditor()->map(*synthPath()) : std::nullopt;
}

void NamedPatchController::commitNameEdit() {
  auto* field = nameTextField();
  if (!field) return;
  const std::string text = field->text().toStdString();
  const auto typedFor = std::exchange(typedFor_, std::nullopt);
  const auto m = module();
  auto* editor = m ? m->synthEditor().get() : nullptr;
  if (!text.empty() && typedFor && editor && synthPath() && editor->map(*synthPath()) != typedFor) {
    // The object the window edits now is not the one the name was typed for, which the
    // musician saw: that one gets it, as it would have had the window not changed under the
    // typing. The window is rebuilt as the new object's and shows that one's name.
    const auto patch = editor->patch(*typedFor);
    if (patch && patch->name() != text) editor->changePatch(*typedFor, PatchChange::nameChange({}, text), true);
    return;
  }
  if (!text.empty()) {
    // Leaving the field as it was changes nothing: the instrument hears only what was edited.
    if (text == keptName(*this)) return;
    applyName(text);
  } else {
    field->setText(QString::fromStdString(originalName_.value_or("")));
  }
}

}  // namespace zv
