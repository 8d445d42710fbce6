#include "gui/files/recent_files.h"

#include <QFileInfo>
#include <QSettings>
#include <functional>

namespace wallcheck::gui {
namespace {

const QString kKey = QStringLiteral("recentFiles");

QStringList Read(const QSettings& settings) {
  QStringList files = settings.value(kKey).toStringList();
  files.removeAll(QString());
  files.removeDuplicates();
  return files.mid(0, kMaxRecentFiles);
}

// One settings object for the read and the write: each one made reads the
// file again, and each one changed writes it when it goes.
void Change(const std::function<void(QStringList&)>& change) {
  QSettings settings;
  QStringList files = Read(settings);
  change(files);
  settings.setValue(kKey, files.mid(0, kMaxRecentFiles));
}

}  // namespace

QStringList RecentFiles() { return Read(QSettings()); }

void AddRecentFile(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  Change([&](QStringList& files) {
    files.removeAll(absolute);
    files.prepend(absolute);
  });
}

void RemoveRecentFile(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  Change([&](QStringList& files) { files.removeAll(absolute); });
}

void ClearRecentFiles() {
  Change([](QStringList& files) { files.clear(); });
}

}  // namespace wallcheck::gui
