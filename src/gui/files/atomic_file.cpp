#include "gui/files/atomic_file.h"

#include <QSaveFile>

namespace wallcheck::gui {

std::optional<QString> WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    return file.errorString();
  }
  // Qt 6.4 takes a short write (a full disk, a file size limit) for a whole
  // one and would commit the cut file over the old: the size on disk is what
  // tells.
  const bool written = file.write(bytes) == bytes.size() && file.flush();
  if (!written || file.size() != bytes.size()) {
    const QString reason = written && file.error() != QFileDevice::NoError
                               ? file.errorString()
                               : QStringLiteral("文件没有完整写入（磁盘已满或文件大小受限）");
    file.cancelWriting();
    return reason;
  }
  if (!file.commit()) {
    return file.errorString();
  }
  return std::nullopt;
}

}  // namespace wallcheck::gui
