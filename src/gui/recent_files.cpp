#include "gui/recent_files.h"

#include <QFileInfo>
#include <QSettings>

namespace wallcheck {
namespace {

const QString kKey = QStringLiteral("recentFiles");

void Store(QStringList files) {
  files.removeDuplicates();
  while (files.size() > kMaxRecentFiles) {
    files.removeLast();
  }
  QSettings().setValue(kKey, files);
}

}  // namespace

QStringList RecentFiles() {
  QStringList files = QSettings().value(kKey).toStringList();
  files.removeAll(QString());
  return files.mid(0, kMaxRecentFiles);
}

void AddRecentFile(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList files = RecentFiles();
  files.removeAll(absolute);
  files.prepend(absolute);
  Store(files);
}

void RemoveRecentFile(const QString& path) {
  QStringList files = RecentFiles();
  files.removeAll(QFileInfo(path).absoluteFilePath());
  Store(files);
}

}  // namespace wallcheck
