#include "gui/files/atomic_file.h"

#include <QStringDecoder>
#include <cerrno>
#include <cstring>

#include "core/files/atomic_file.h"
#include "gui/qt_text.h"

namespace wallcheck::gui {
namespace {

constexpr char16_t kEscapedByte = 0xDC00;  // + the byte, for bytes 0x80..0xFF

bool IsEscapedByte(QChar ch) { return ch.unicode() >= 0xDC80 && ch.unicode() <= 0xDCFF; }

}  // namespace

QString FileNameFromSystem(std::string_view bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString name = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (!utf8.hasError()) {
    return name;
  }
  name.clear();
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    name += value < 0x80 ? QChar(value) : QChar(static_cast<char16_t>(kEscapedByte + value));
  }
  return name;
}

std::string SystemFileName(const QString& name) {
  std::string bytes;
  qsizetype i = 0;
  while (i < name.size()) {
    if (IsEscapedByte(name[i])) {
      bytes += static_cast<char>(name[i].unicode() - kEscapedByte);
      ++i;
      continue;
    }
    qsizetype end = i;
    while (end < name.size() && !IsEscapedByte(name[end])) {
      ++end;
    }
    bytes += QStringView(name).mid(i, end - i).toUtf8().toStdString();
    i = end;
  }
  return bytes;
}

QString DisplayFileName(const QString& name) { return ToQString(SystemFileName(name)); }

QString SystemReason(int systemError) {
  switch (systemError) {
    case ENOSPC:
      return QStringLiteral("磁盘空间不足");
    case EDQUOT:
      return QStringLiteral("超出了磁盘配额");
    case EFBIG:
      return QStringLiteral("文件超过了允许的大小（文件大小受限）");
    case EACCES:
    case EPERM:
      return QStringLiteral("没有权限");
    case EROFS:
      return QStringLiteral("文件系统是只读的");
    case ENOENT:
      return QStringLiteral("文件或其所在的文件夹不存在");
    case ENOTDIR:
      return QStringLiteral("路径中有一段不是文件夹");
    case EISDIR:
      return QStringLiteral("这是一个文件夹");
    case ENAMETOOLONG:
      return QStringLiteral("文件名太长");
    case ELOOP:
      return QStringLiteral("符号链接的层数太多");
    case EIO:
      return QStringLiteral("输入/输出错误");
    case EMFILE:
    case ENFILE:
      return QStringLiteral("打开的文件太多");
    case ENOMEM:
      return QStringLiteral("内存不足");
    case EBUSY:
    case ETXTBSY:
      return QStringLiteral("文件正被占用");
    case ENXIO:
    case ENODEV:
      return QStringLiteral("设备不存在");
    default:
      break;
  }
  return QStringLiteral("系统错误 %1（%2）")
      .arg(systemError)
      .arg(QString::fromLocal8Bit(std::strerror(systemError)));
}

std::optional<QString> WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  if (auto error = core::WriteFileAtomically(
          SystemFileName(path),
          std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
    return SystemReason(error->systemError);
  }
  return std::nullopt;
}

}  // namespace wallcheck::gui
