/*
 * Saves a set of patches into an instrument's memory: a dialog offers each patch the slots that
 * can take it, and the choices become one ordered line of bank writes. The delegate keeps the rows
 * and, index for index, their destinations. The dialog's menus change only those destinations, and
 * the notes, the refusal and the writes are worked out from them afresh each time. Save asks for a
 * refusal first and keeps the dialog open if there is one. Otherwise it closes the dialog and has
 * the delegate build the writes and hand them to the editor under a single job number.
 */
#include "ZVCore/UI/Librarian/SaveToSynth.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <map>
#include <numeric>

#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/BankStateManager.h"
#include "ZVCore/Editor/PatchStateManager.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/Zevudedov.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/ViewExtensions.h"

namespace zv {

BasicSynthSaveDelegate::BasicSynthSaveDelegate(std::shared_ptr<SynthModule> synthModule, std::vector<SaveRow> info)
    : infoArray(std::move(info)), synthModule_(synthModule) {
  // From here on destinations[i] belongs to infoArray[i]. The other methods rely on that pairing,
  // and a destination with an empty path means that row is not written.
  for (const auto& row : infoArray) destinations.push_back(row.dest);
}

// Counts the banks listed for the row's kind of patch. patchTitlesAndSlots leaves out a bank whose
// truss is not a BankTruss, so it can return fewer groups than this number.
int BasicSynthSaveDelegate::bankCount(int item) const {
  auto module = synthModule();
  if (!module || item < 0 || static_cast<std::size_t>(item) >= infoArray.size()) return 0;
  const auto& patch = infoArray[static_cast<std::size_t>(item)].patch;
  if (!patch || !patch->patchTruss()) return 0;
  return static_cast<int>(bankInfo(module->truss(), *patch->patchTruss()).size());
}

// One NoSave among the row's options is enough. makeDestinationMenu then puts the entry for not
// saving ahead of the banks.
bool BasicSynthSaveDelegate::allowsNoSave(int item) const {
  if (item < 0 || static_cast<std::size_t>(item) >= infoArray.size()) return false;
  const auto& options = infoArray[static_cast<std::size_t>(item)].options;
  return std::any_of(options.begin(), options.end(), [](const InfoSaveOption& o) { return o.as<InfoSaveOption::NoSave>() != nullptr; });
}

// No value means there is no module to ask, while an empty list means the module has nothing to
// offer for this row. destOptionGroups folds both into an empty list for the menu.
std::optional<std::vector<BasicSynthSaveDelegate::BankChoices>> BasicSynthSaveDelegate::patchTitlesAndSlots(int item) const {
  auto module = synthModule();
  if (!module) return std::nullopt;
  if (item < 0 || static_cast<std::size_t>(item) >= infoArray.size()) return std::vector<BankChoices>{};
  const SaveRow& row = infoArray[static_cast<std::size_t>(item)];
  const auto& editor = *module->synthEditor();
  if (!row.patch || !row.patch->patchTruss()) return std::vector<BankChoices>{};

  // Which reference patches use each slot. A model may keep them in several banks, so each use
  // is named by its own slot in its own bank.
  std::map<MemSlot, std::vector<MemSlot>> uses;
  // The options say, for each reference patch j of a bank, which slots it uses; this turns that
  // round. If slots[3] of a bank contains slot X, then uses[X] gains the entry {that bank, 3}.
  for (const auto& option : row.options) {
    const auto* used = option.as<InfoSaveOption::UsedSlots>();
    if (!used) continue;
    for (std::size_t j = 0; j < used->slots.size(); ++j) {
      for (const auto& slot : used->slots[j]) uses[slot].push_back(MemSlot{used->bank, static_cast<int>(j)});
    }
  }
  // Names the first user of a slot and counts the rest. With one user it gives " (Int-1: Init
  // Perf)", with three " (Int-1: Init Perf + 2 more)". A slot nobody uses, or whose first user
  // cannot be named, gets an empty note, so the menu entry still appears.
  auto useNote = [&](const MemSlot& slot) -> std::string {
    auto found = uses.find(slot);
    if (found == uses.end() || found->second.empty()) return "";
    std::pair<std::string, std::string> info;
    try {
      info = editor.patchInfo(found->second.front());
    } catch (const std::exception&) {
      return "";
    }
    const std::size_t more = found->second.size() - 1;
    std::string note = " (" + info.first + ": " + info.second;
    return more == 0 ? note + ")" : note + " + " + std::to_string(more) + " more)";
  };

  std::vector<BankChoices> groups;
  for (const auto& [bankPath, bankTitle] : bankInfo(module->truss(), *row.patch->patchTruss())) {
    const auto bankTruss = std::dynamic_pointer_cast<const BankTruss>(editor.truss(bankPath));
    if (!bankTruss) continue;
    BankChoices group{bankTitle, {}};
    for (int location = 0; location < bankTruss->patchCount(); ++location) {
      const MemSlot slot{bankPath, location};
      const auto [slotName, patchName] = editor.patchInfo(slot);
      group.slots.push_back({slotName + ": " + patchName + useNote(slot), slot});
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

std::vector<BasicSynthSaveDelegate::BankChoices> BasicSynthSaveDelegate::destOptionGroups(int item) const {
  return patchTitlesAndSlots(item).value_or(std::vector<BankChoices>{});
}

// Bank titles are listed per kind of patch, so the rows are searched until one of their kinds
// knows this path. A bank that none of them can go into is shown by its path.
std::string BasicSynthSaveDelegate::bankTitle(const SynthPath& bankPath) const {
  auto module = synthModule();
  if (module) {
    for (const auto& row : infoArray) {
      if (!row.patch || !row.patch->patchTruss()) continue;
      for (const auto& [path, title] : bankInfo(module->truss(), *row.patch->patchTruss())) {
        if (path == bankPath) return title;
      }
    }
  }
  return bankPath.stringPath();
}

// The banks among the destinations that the editor can only send whole, each once, in the order
// they are first met. Destinations in A, B and A again give A, B when both are such banks.
std::vector<SynthPath> BasicSynthSaveDelegate::wholeBanks() const {
  auto module = synthModule();
  std::vector<SynthPath> out;
  if (!module) return out;
  const SynthEditor& editor = *module->synthEditor();
  for (const MemSlot& dest : destinations) {
    if (dest.path.empty() || std::find(out.begin(), out.end(), dest.path) != out.end()) continue;
    if (editor.sendsWholeBank(dest.path)) out.push_back(dest.path);
  }
  return out;
}

std::vector<std::string> BasicSynthSaveDelegate::wholeBankNotes() const {
  auto module = synthModule();
  std::vector<std::string> notes;
  if (!module) return notes;
  for (const auto& path : wholeBanks()) {
    const auto truss = std::dynamic_pointer_cast<const BankTruss>(module->synthEditor()->truss(path));
    // The number carries its own trailing space, so the sentence reads "all 64 of its slots" with
    // a count of 64 and "all of its slots" when the bank's size is not known.
    const std::string count = truss ? std::to_string(truss->patchCount()) + " " : std::string();
    notes.push_back("Saving into " + bankTitle(path) + " sends the whole bank: all " + count +
                    "of its slots on the instrument take what this module holds for them.");
  }
  return notes;
}

// The plain sentence, for saveToSynth to throw. The dialog takes refusalWithNames instead, because
// it also needs the names that must not be broken across lines.
std::optional<std::string> BasicSynthSaveDelegate::refusal() const {
  auto why = refusalWithNames();
  return why ? std::optional<std::string>(std::move(why->text)) : std::nullopt;
}

// Looks for a reason not to save and returns the first one found: first a bank sent whole that the
// instrument is not known to hold, then parts of a performance that would land in the same slot.
// No value means the save may go ahead. Nothing is changed here, so it can be asked as often as
// needed.
std::optional<BasicSynthSaveDelegate::Refusal> BasicSynthSaveDelegate::refusalWithNames() const {
  auto module = synthModule();
  if (!module) return std::nullopt;
  for (const auto& path : wholeBanks()) {
    const SynthEditor& editor = *module->synthEditor();
    if (editor.instrumentHasBank(path)) continue;
    const auto truss = std::dynamic_pointer_cast<const BankTruss>(editor.truss(path));
    const std::string others = truss ? "its other " + std::to_string(truss->patchCount() - 1) + " slots" : "its other slots";
    const bool canFetch = editor.canFetch(path);
    const std::string title = bankTitle(path);
    const auto manager = editor.stateManager<BankStateManager>(path);
    // Without a state manager the bank counts as merely changed. That mark has no wording of its
    // own below, so the general reasons after the switch apply.
    const auto mark = manager ? manager->mark() : BankStateManager::Mark::changed;
    const std::string remedy = "Send the bank to give the instrument all of it" +
                               std::string(canFetch ? ", or fetch the instrument's," : ",") + " then save again.";
    // Puts a particular reason into the text the cases share. The reason has to be a full sentence
    // with its full stop, since another sentence follows it directly.
    const auto mayNotBe = [&](const std::string& why) {
      return Refusal{title + " may not be the instrument's: " + why + " The instrument takes this bank only whole, so saving one slot " +
                         "would also replace " + others + " on the instrument with this module's. " + remedy,
                     {title}};
    };
    // A mark that tells how the bank came to be in doubt gives the most exact reason, so it is
    // tried before the initial data and the general wording. A bank of initial data whose Send
    // broke off is therefore reported as a broken Send.
    switch (mark) {
      case BankStateManager::Mark::writeCut:
        return mayNotBe(
            "a save into it broke off after part of the bank had reached the instrument, so the instrument may hold some of "
            "that save where this module holds what was there before.");
      case BankStateManager::Mark::sendCut:
        return mayNotBe(
            "a Send of it broke off, or ended not knowing whether all of it arrived, after part of it may have reached the "
            "instrument, so the instrument may hold some of this bank beside what it held before.");
      case BankStateManager::Mark::undoneAfterCut:
        return mayNotBe(
            "it came back with an Undo after what this module sent into the instrument's bank broke off, or ended not "
            "knowing whether all of it arrived, so the instrument may hold part of what was sent.");
      case BankStateManager::Mark::writeInDoubt:
        return mayNotBe(
            "what a save into it sent went out with no word whether it arrived, so the instrument may hold that save, or part of "
            "it, where this module holds what was there before.");
      case BankStateManager::Mark::undoneDuringSend:
        return mayNotBe(
            "it came back with an Undo while what this module sent into the instrument's bank was on its way, so the instrument "
            "may hold what was sent, or part of it.");
      case BankStateManager::Mark::olderState:
        return mayNotBe("this module's saved state comes from an earlier version, which did not keep whether the instrument has the bank.");
      case BankStateManager::Mark::instruments:
      case BankStateManager::Mark::changed: break;
    }
    if (editor.holdsInitialBank(path)) {
      // What went before a restart is not known here (a Send then may have left this very
      // data), only that it has not reached the instrument whole since the module holds it. A
      // Send gives the instrument the bank as a fetch or an Open does, the initial data in
      // every slot.
      const std::string initialRemedy = canFetch
                                            ? "Fetch the instrument's bank, or Send this one to give the instrument all of it"
                                            : "Send this bank to give the instrument all of it, or open a bank file, which is sent whole";
      return Refusal{title + " holds this module's initial data, which the instrument may not have: since this module came to hold it, " +
                         "it was neither fetched nor sent whole. The instrument takes this bank only whole, so saving one slot would " +
                         "also replace " + others + " on the instrument with this module's initial data. " + initialRemedy +
                         ", then save again.",
                     {title}};
    }
    // Loaded here and never sent, or edited from the initial data: what the instrument holds is
    // not known.
    return mayNotBe("since it changed in this module it was neither fetched nor sent whole.");
  }
  // Parts that a performance in this save points at: two in one slot would leave one part's
  // sound nowhere and the performance playing the other in both.
  const SynthEditor& editor = *module->synthEditor();
  // Indexes of the rows whose source path a reference patch in this save has an iso for. A row
  // that two reference patches point at is entered once; entered twice, it would seem to share a
  // slot with itself.
  std::vector<std::size_t> parts;
  for (const auto& row : infoArray) {
    const auto refTruss = row.patch && row.patch->patchTruss() ? editor.editorTruss()->refTruss(*row.patch->patchTruss()) : nullptr;
    if (!refTruss) continue;
    for (std::size_t j = 0; j < infoArray.size() && j < destinations.size(); ++j) {
      if (refTruss->isos.count(infoArray[j].srcPath) && std::find(parts.begin(), parts.end(), j) == parts.end()) parts.push_back(j);
    }
  }
  // Every slot chosen for more than one part, with all the parts that share it, in row order.
  std::vector<std::vector<std::size_t>> shared;
  // Each part opens a group for its slot unless an earlier group has it, then gathers the later
  // parts with the same slot. For parts 0, 1, 2 going to A, B, A, part 0 gives {0, 2}, part 1
  // stands alone and is dropped, and part 2 is skipped because A is already named. Parts that are
  // not being saved share nothing, so empty paths are passed over.
  for (std::size_t a = 0; a < parts.size(); ++a) {
    const MemSlot& slot = destinations[parts[a]];
    if (slot.path.empty()) continue;
    const bool named = std::any_of(shared.begin(), shared.end(), [&](const auto& group) { return destinations[group.front()] == slot; });
    if (named) continue;
    std::vector<std::size_t> group{parts[a]};
    for (std::size_t b = a + 1; b < parts.size(); ++b) {
      if (destinations[parts[b]] == slot) group.push_back(parts[b]);
    }
    if (group.size() > 1) shared.push_back(std::move(group));
  }
  if (shared.empty()) return std::nullopt;
  std::string text;
  std::vector<std::string> names;
  // Stays true while every shared slot has exactly two parts, and decides between "one" and "all
  // but one" in the closing advice.
  bool onlyPairs = true;
  for (const auto& group : shared) {
    const MemSlot& slot = destinations[group.front()];
    std::string name;
    try {
      name = editor.patchInfo(slot).first;
    } catch (const std::exception&) {
      // Locations count from zero and the user's numbers from one, so location 4 is shown as "5".
      name = std::to_string(slot.location + 1);
    }
    std::string titles;
    for (std::size_t k = 0; k < group.size(); ++k) {
      const std::string& title = infoArray[group[k]].title;
      // The last title is joined with "and", those before it with commas: "A and B", or "A, B and
      // C".
      if (k > 0) titles += k + 1 == group.size() ? " and " : ", ";
      titles += title;
      names.push_back(title);
    }
    onlyPairs = onlyPairs && group.size() == 2;
    const std::string bank = bankTitle(slot.path);
    if (!text.empty()) text += "; ";
    text += titles + (group.size() == 2 ? " are both" : " are all") + " to be saved into " + name + " of " + bank;
    names.push_back(name);
    names.push_back(bank);
  }
  // One slot with three parts asks for another slot for "all but one of them"; two slots with two
  // parts each ask for "one part in each of these slots". If any group is larger than a pair, the
  // "all but one" wording covers them all.
  const std::string which = shared.size() > 1 ? (onlyPairs ? "one part in each of these slots" : "all but one part in each of these slots")
                                              : (onlyPairs ? "one of them" : "all but one of them");
  text += ". Choose another slot for " + which + ", or " + BasicSynthSaveController::noSaveTitle + ".";
  names.push_back(BasicSynthSaveController::noSaveTitle);
  return Refusal{std::move(text), std::move(names)};
}

// Throws when there is a refusal, before any write is built, so the check holds for callers that
// did not ask first. A job of 0 means the save takes a new number of its own.
void BasicSynthSaveDelegate::saveToSynth(std::uint64_t job) {
  auto module = synthModule();
  if (!module) return;
  if (auto why = refusal()) throw ZVError::error(*why);
  std::vector<std::size_t> order(infoArray.size());
  std::iota(order.begin(), order.end(), 0);
  // Lower saveOrder goes first, and the sort is stable so that equal rows keep the order they were
  // given in. Values 1, 0, 0 give the row order 1, 2, 0.
  std::stable_sort(order.begin(), order.end(),
                   [this](std::size_t a, std::size_t b) { return infoArray[a].saveOrder < infoArray[b].saveOrder; });
  // Each bank paces its own edits, so one written after another could reach the instrument
  // first: a performance before the parts it points at. The writes go out as one line, one
  // send: its sheet counts them all, and a cancel of it ends them between two writes.
  if (job == 0) job = RxMidi::newSendJob();
  std::vector<SynthEditor::MemoryWrite> writes;
  try {
    for (std::size_t row : order) writes.push_back(write(row, job));
  } catch (...) {
    // A row that cannot be built does not take back those before it: the writes collected so far
    // are still handed over under the same job, and then the error goes on to the caller.
    module->synthEditor()->writeInOrder(std::move(writes), job);
    throw;
  }
  module->synthEditor()->writeInOrder(std::move(writes), job);
}

// Builds one row's write without sending it. A row with no patch or no destination entry gives an
// empty result. The references are read from the chosen destinations, not from what has been
// written, so the order in which rows are built does not affect them.
SynthEditor::MemoryWrite BasicSynthSaveDelegate::write(std::size_t row, std::uint64_t job) {
  auto module = synthModule();
  if (!module || row >= infoArray.size() || row >= destinations.size() || !infoArray[row].patch) return {};
  SynthEditor& editor = *module->synthEditor();
  const MemSlot dest = destinations[row];
  // Only the copy has its references changed, so the patch in infoArray stays as it was given and
  // a second save starts from the same data.
  auto patch = clone(*infoArray[row].patch);
  const SynthPath& srcPath = infoArray[row].srcPath;
  const auto refTruss = patch->patchTruss() ? editor.editorTruss()->refTruss(*patch->patchTruss()) : nullptr;
  SynthEditor::MemoryWrite out;
  if (refTruss) {
    // A reference patch names its parts by slot: point it at where they are being written now.
    // A part left unsaved keeps the slot it names: its values for no slot would point it at
    // whatever sound sits in the first slot of a bank.
    SynthPathInts references;
    // Every row is checked, whatever its saveOrder. The iso for a row's source path turns the
    // chosen slot into parameter values; these go into the patch to be written and are also
    // collected for the editor's own copy.
    for (std::size_t j = 0; j < infoArray.size() && j < destinations.size(); ++j) {
      auto iso = refTruss->isos.find(infoArray[j].srcPath);
      if (iso == refTruss->isos.end() || !iso->second.values || destinations[j].path.empty()) continue;
      for (const auto& [path, value] : iso->second.values(destinations[j])) {
        patch->setValue(path, value);
        references.set(path, value);
      }
    }
    // The editor's copy points there once the written one does, and only at its references: a
    // save canceled before it leaves the window as the instrument still is, and an edit made
    // meanwhile stays. Not sent; undone with the write, it is not sent either.
    if (references.count() > 0) {
      // The callback may run well after this method returns, so it holds the module weakly, copies
      // the values it needs, and looks the state manager up only when it runs.
      out.onWritten = [weak = std::weak_ptr<SynthModule>(module), srcPath, references] {
        auto m = weak.lock();
        if (!m) return;
        if (auto manager = m->synthEditor()->stateManager<PatchStateManager>(srcPath)) {
          manager->patchChangesInput().onNext({PatchChange::paramsChange(references), false});
        }
      };
    }
  }
  // This comes after the references on purpose: when the parts are saved but the performance is
  // not, the result has no write but still carries the callback that points the editor's copy at
  // the new slots.
  if (dest.path.empty()) return out;
  std::string slotName;
  try {
    slotName = editor.patchInfo(dest).first;
  } catch (const std::exception&) {
    slotName = std::to_string(dest.location + 1);
  }
  out.label = infoArray[row].title + " into " + slotName;
  // Changes a single slot. The job number travels with the change, so this write is tied to the
  // same send as the others.
  out.write = std::make_pair(dest.path, BankChange::patchChange({{dest.location, patch}}, job));
  return out;
}

// ---- The sheet ----

namespace {

/// The sentence with its names kept whole on one line.
QString withNamesWhole(const BasicSynthSaveDelegate::Refusal& why) {
  std::vector<QString> names;
  for (const auto& name : why.names) names.push_back(QString::fromStdString(name));
  return keptWhole(QString::fromStdString(why.text), names);
}

/// Every entry whole: a slot used by many performances has a long title ("Int-1: Init Voice
/// (Int-1: Init Perf + 127 more)"), wider than the column the menu sits in. The list opens as
/// wide as its longest entry, and the chosen one, which the closed menu may cut, is its tooltip.
void showEntriesWhole(QComboBox& menu) {
  QAbstractItemView& list = *menu.view();
  int widest = 0;
  for (int k = 0; k < menu.count(); ++k) widest = std::max(widest, list.sizeHintForIndex(menu.model()->index(k, 0)).width());
  const int scrollBar = list.verticalScrollBar() ? list.verticalScrollBar()->sizeHint().width() : 0;
  // The width has to cover more than the text: entries 300 wide, a scroll bar of 15 and a frame of
  // 1 on each side need 317.
  list.setMinimumWidth(widest + scrollBar + 2 * list.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &list));
  menu.setToolTip(menu.currentText());
  // The menu is also the connection's context object, so the connection ends with it and the
  // captured reference cannot outlive it.
  QObject::connect(&menu, &QComboBox::currentTextChanged, &menu, [&menu](const QString& text) { menu.setToolTip(text); });
}

}  // namespace

BasicSynthSaveController::BasicSynthSaveController(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Save to Synth");
  auto* column = new QVBoxLayout(this);
  table_ = new QTableWidget(0, 3, this);
  table_->setHorizontalHeaderLabels({"", "Name", "Destination"});
  table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setDefaultSectionSize(rowHeight);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  column->addWidget(table_);
  note_ = new QLabel(this);
  note_->setWordWrap(true);
  note_->hide();
  column->addWidget(note_);
  auto* buttons = new QDialogButtonBox(this);
  saveButton_ = buttons->addButton("Save", QDialogButtonBox::AcceptRole);
  saveButton_->setDefault(true);
  buttons->addButton(QDialogButtonBox::Cancel);
  column->addWidget(buttons);
  // Save is wired to save() and not to the dialog's accept, because a refusal has to leave the
  // dialog open. Cancel goes straight to reject and writes nothing.
  QObject::connect(saveButton_, &QPushButton::clicked, this, [self = QPointer<BasicSynthSaveController>(this)] {
    if (self) self->save();
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  resize(620, 320);
}

void BasicSynthSaveController::set(std::shared_ptr<SynthModule> synthModule, std::vector<SaveRow> info) {
  setDelegate(std::make_shared<BasicSynthSaveDelegate>(std::move(synthModule), std::move(info)));
}

void BasicSynthSaveController::setDelegate(std::shared_ptr<BasicSynthSaveDelegate> delegate) {
  delegate_ = std::move(delegate);
  reload();
}

QComboBox* BasicSynthSaveController::destinationMenu(int row) const { return qobject_cast<QComboBox*>(table_->cellWidget(row, 2)); }

// The table is built again at each show, so its names and notes are the editor's current ones.
// Choices already made survive, because they live in the delegate's destinations and not in the
// menus.
void BasicSynthSaveController::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  reload();
  if (table_->rowCount() > 0) table_->scrollToItem(table_->item(0, 0));
}

// Runs after each choice as well as on reload, since moving a row to another bank can add or
// remove a warning. An empty note is hidden so that it takes no room in the layout.
void BasicSynthSaveController::updateNote() {
  std::string text;
  if (delegate_) {
    for (const auto& line : delegate_->wholeBankNotes()) text += (text.empty() ? "" : "\n") + line;
  }
  note_->setText(QString::fromStdString(text));
  note_->setVisible(!text.empty());
}

// Going down to no rows first removes the old items and menus, which also leaves the table empty
// when there is no delegate. The table owns the items and menus it is given.
void BasicSynthSaveController::reload() {
  table_->setRowCount(0);
  updateNote();
  if (!delegate_) return;
  const int rows = static_cast<int>(delegate_->infoArray.size());
  table_->setRowCount(rows);
  for (int row = 0; row < rows; ++row) {
    const SaveRow& info = delegate_->infoArray[static_cast<std::size_t>(row)];
    table_->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(info.title)));
    table_->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(info.patch ? info.patch->name() : std::string())));
    table_->setCellWidget(row, 2, makeDestinationMenu(row));
  }
}

// The list of slots must stay in step with the menu, one entry for each item, separators and
// headers included, because the chosen index is looked up in it. With a no-save entry and two
// banks of two slots, index 0 is no-save, 1 a header, 2 and 3 slots, 4 the separator, 5 a header,
// 6 and 7 slots.
QComboBox* BasicSynthSaveController::makeDestinationMenu(int row) {
  auto* menu = new QComboBox;
  if (!delegate_ || row < 0 || static_cast<std::size_t>(row) >= delegate_->infoArray.size()) return menu;
  auto* model = qobject_cast<QStandardItemModel*>(menu->model());
  // The destination each entry stands for; none for headers and separators.
  std::vector<std::optional<MemSlot>> slots;
  if (delegate_->allowsNoSave(row)) {
    menu->addItem(noSaveTitle);
    slots.push_back(MemSlot::off());
  }
  const auto groups = delegate_->destOptionGroups(row);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (g > 0) {
      menu->insertSeparator(menu->count());
      slots.push_back(std::nullopt);
    }
    menu->addItem(QString::fromStdString(groups[g].bankTitle));
    // A bank's title is an ordinary item, so it is disabled to keep the user from choosing it as a
    // destination.
    if (model) model->item(menu->count() - 1)->setEnabled(false);
    slots.push_back(std::nullopt);
    for (const auto& choice : groups[g].slots) {
      menu->addItem(QString::fromStdString(choice.title));
      slots.push_back(choice.dest);
    }
  }
  const MemSlot current = delegate_->destinations[static_cast<std::size_t>(row)];
  int selected = 0;
  for (std::size_t k = 0; k < slots.size(); ++k) {
    if (slots[k] && *slots[k] == current) {
      selected = static_cast<int>(k);
      break;
    }
  }
  if (menu->count() > 0) menu->setCurrentIndex(selected);
  showEntriesWhole(*menu);
  // The activated signal comes only from the user's own choice, so setting the current index above
  // does not write to the destinations. The delegate is held weakly: a menu left over from an
  // earlier delegate neither keeps it alive nor changes the new one.
  QObject::connect(
      menu, &QComboBox::activated, this,
      [self = QPointer<BasicSynthSaveController>(this), delegate = std::weak_ptr<BasicSynthSaveDelegate>(delegate_), row, slots](int k) {
        auto d = delegate.lock();
        if (!d || k < 0 || static_cast<std::size_t>(k) >= slots.size() || !slots[static_cast<std::size_t>(k)]) return;
        if (static_cast<std::size_t>(row) < d->destinations.size()) {
          d->destinations[static_cast<std::size_t>(row)] = *slots[static_cast<std::size_t>(k)];
        }
        if (self) self->updateNote();
      });
  return menu;
}

// Works in two stages. A refusal is shown over the open dialog and ends the attempt; otherwise the
// dialog closes and the writes are handed over, and an error from then on is shown over the window
// beneath.
void BasicSynthSaveController::save() {
  if (delegate_) {
    if (auto why = delegate_->refusalWithNames()) {
      // Nothing is written, and the sheet stays for another choice.
      auto* alert = new QMessageBox(this);
      alert->setIcon(QMessageBox::Warning);
      alert->setText("Not saved");
      alert->setInformativeText(withNamesWhole(*why));
      alert->addButton(QMessageBox::Ok);
      alert->setAttribute(Qt::WA_DeleteOnClose);
      alert->setWindowModality(Qt::WindowModal);
      errorAlert_ = alert;
      alert->open();
      return;
    }
  }
  // The sheet is gone before anything is written.
  QWidget* below = parentWidget() ? parentWidget()->window() : nullptr;
  // The window beneath was looked up just before, because a later error alert needs a visible
  // parent and this dialog is hidden by then.
  accept();
  if (!delegate_) return;
  try {
    // Without a source of job numbers, 0 makes the delegate take a new one. The delegate checks
    // for a refusal again, and one found there arrives as an exception and is shown by the alert
    // below.
    delegate_->saveToSynth(newJob_ ? newJob_() : 0);
  } catch (const std::exception& e) {
    print(std::string("Error saving to synth: ") + e.what());
    auto* alert = new QMessageBox(below);
    alert->setIcon(QMessageBox::Warning);
    alert->setText("Error saving to synth");
    alert->setInformativeText(QString::fromStdString(e.what()));
    alert->addButton(QMessageBox::Ok);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // With no window beneath, the alert stands alone and blocks nothing.
    if (below) alert->setWindowModality(Qt::WindowModal);
    errorAlert_ = alert;
    alert->open();
  }
}

// The dialog deletes itself once closed, so a caller that keeps the pointer longer should hold it
// in a QPointer. With a parent it blocks only that window, not the whole application.
BasicSynthSaveController* makeBasicSynthSaveController(QWidget* parent) {
  auto* sheet = new BasicSynthSaveController(parent);
  if (parent) sheet->setWindowModality(Qt::WindowModal);
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  return sheet;
}

}  // namespace zv
