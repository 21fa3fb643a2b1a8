#include "ZVCore/Modules/ZVOptions.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include "ZVCore/Kernel/Subject.h"

namespace zv {

namespace {

// The same file as the user-scope settings of organisation and application "Zorvane", named
// in full because the settings class fixes its folders once per process, before a test can
// point them elsewhere.
QString settingsPath() {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return config + QStringLiteral("/Zorvane/Zorvane.ini");
}

BehaviorSubject<bool>& changes() {
  // Lives until the process ends, like the setting.
  static auto* const subject = new BehaviorSubject<bool>(ZVOptions::computerMIDIKeyboardEnabled());
  return *subject;
}

}  // namespace

bool ZVOptions::computerMIDIKeyboardEnabled() {
  QSettings settings(settingsPath(), QSettings::IniFormat);
  return settings.value(QString::fromLatin1(computerMIDIKeyboardKey), false).toBool();
}

void ZVOptions::setComputerMIDIKeyboardEnabled(bool enabled) {
  auto& subject = changes();
  {
    QSettings settings(settingsPath(), QSettings::IniFormat);
    settings.setValue(QString::fromLatin1(computerMIDIKeyboardKey), enabled);
    settings.sync();
  }
  subject.onNext(enabled);
}

Observable<bool> ZVOptions::computerMIDIKeyboardObservable() { return changes().asObservable(); }

std::filesystem::path ZVOptions::settingsFile() { return std::filesystem::path(QFile::encodeName(settingsPath()).toStdString()); }

}  // namespace zv
