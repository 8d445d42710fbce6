#pragma once

#include <QString>
#include <QStringList>

namespace wallcheck::gui {

inline constexpr int kMaxRecentFiles = 8;

// The design files opened or saved last, newest first, at most
// kMaxRecentFiles, kept in the user's settings (QSettings of the
// application) so that every window and every later start shares them.
QStringList RecentFiles();
void AddRecentFile(const QString& path);
void RemoveRecentFile(const QString& path);
// Empties the list (清除列表); the files stay where they are.
void ClearRecentFiles();

}  // namespace wallcheck::gui
