/*
 * Turns a described module menu into a QMenu whose actions carry their target as properties, and
 * puts a bank's patch names on the clipboard as text.
 */
#include "ZVCore/UI/ModulesWindow/ModuleMenuAdapter.h"

#include <variant>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>

#include "ZVCore/Modules/ModuleWindowResponder.h"
#include "ZVCore/UI/ActionDispatch.h"

namespace zv {

std::unique_ptr<QMenu> makeModuleMenu(const ModuleMenu& menu, QWidget* dispatchFrom) {
  auto out = std::make_unique<QMenu>(QString::fromStdString(menu.title));
  for (const auto& entry : menu.entries) {
    const auto* item = std::get_if<ModuleSubmenuItem>(&entry);
    // Whatever is not a submenu item becomes a separator.
    if (!item) {
      out->addSeparator();
      continue;
    }
    QAction* action = out->addAction(QString::fromStdString(item->title));
    // All items send the same action, so the receiver tells them apart by these two properties.
    action->setProperty(moduleUUIDProperty, QString::fromStdString(item->uuid));
    QVariantList indexPath;
    for (int k : item->indexPath) indexPath.push_back(k);
    action->setProperty(moduleIndexPathProperty, indexPath);
    ActionDispatch::bind(action, ModuleSubmenuItem::action, dispatchFrom);
  }
  return out;
}

void copyPatchNames(const AnySysexPatchBank& bank) {
  // A fresh mime object: nothing the clipboard held before stays beside the names.
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(patchNamesText(bank)));
  // The clipboard takes ownership of the data, so it is not deleted here.
  QApplication::clipboard()->setMimeData(data);
}

}  // namespace zv
