#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace wallcheck::gui {

// Writes `bytes` to `path` whole or not at all: they go to a new file beside
// the old one, which takes its place only once complete (QSaveFile), so a
// failure at any point leaves an old file as it was. Returns the system's
// reason on failure.
std::optional<QString> WriteFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace wallcheck::gui
