#include "gui/files/case_document.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <string>

#include "core/case_file.h"
#include "core/version.h"
#include "gui/files/atomic_file.h"
#include "gui/message_box.h"

namespace wallcheck::gui {
namespace {

const QString kUnchanged = QStringLiteral("\n当前数据未作改动。");

QString Refusal(const QString& path, const QString& problem) {
  return QStringLiteral("无法打开设计文件 %1：\n%2").arg(Quoted(path), problem) + kUnchanged;
}

// The bytes of a regular file of at most kMaxCaseFileBytes. A pipe or a
// device is refused before it is opened: reading one may never end.
std::optional<QString> ReadBytes(const QString& path, QByteArray& bytes) {
  const QFileInfo info(path);
  if (!info.exists()) {
    return Refusal(path, QStringLiteral("文件不存在。"));
  }
  if (!info.isFile()) {
    return Refusal(path, QStringLiteral("这不是一个普通文件。"));
  }
  const QString tooLarge =
      QStringLiteral("文件大于 %1 字节，不是设计文件。").arg(core::kMaxCaseFileBytes);
  if (info.size() > static_cast<qint64>(core::kMaxCaseFileBytes)) {
    return Refusal(path, tooLarge);
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return Refusal(path, Quoted(file.errorString()));
  }
  // One byte more than allowed tells a file that grew since it was looked at.
  bytes = file.read(static_cast<qint64>(core::kMaxCaseFileBytes) + 1);
  if (file.error() != QFileDevice::NoError) {
    return Refusal(path, Quoted(file.errorString()));
  }
  if (bytes.size() > static_cast<qsizetype>(core::kMaxCaseFileBytes)) {
    return Refusal(path, tooLarge);
  }
  return std::nullopt;
}

bool AllFinite(const core::DesignCase& designCase) {
  for (const core::DesignField& field : core::DesignFields()) {
    if (!std::isfinite(field.get(designCase))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<QString> ReadDesignFile(const QString& path, core::DesignCase& designCase) {
  QByteArray bytes;
  if (auto error = ReadBytes(path, bytes)) {
    return error;
  }
  core::DesignCase read;
  if (auto error = core::ReadCaseFile(std::string_view(bytes.constData(), bytes.size()), read)) {
    return Refusal(path,
                   QStringLiteral("不是有效的设计文件：%1").arg(QString::fromStdString(*error)));
  }
  designCase = read;
  return std::nullopt;
}

std::optional<QString> WriteDesignFile(const QString& path, const core::DesignCase& designCase) {
  const QString failed = QStringLiteral("无法保存设计文件 %1：\n%2");
  // A value no form or file can give; its file could not be read back.
  if (!AllFinite(designCase)) {
    return failed.arg(Quoted(path), QStringLiteral("有数值不是有限数。"));
  }
  const std::string file = core::WriteCaseFile(designCase);
  if (auto error =
          WriteFileAtomically(path, QByteArray(file.data(), static_cast<qsizetype>(file.size())))) {
    return failed.arg(Quoted(path), Quoted(*error)) + QStringLiteral("\n原有文件未被改动。");
  }
  return std::nullopt;
}

QString CaseDocument::fileName() const { return QFileInfo(path_).fileName(); }

bool CaseDocument::IsModified(const core::DesignCase& current) const {
  return hasFile() && !core::SameDesignCase(current, saved_);
}

void CaseDocument::SetFile(const QString& path, const core::DesignCase& saved) {
  path_ = path;
  saved_ = saved;
}

void CaseDocument::Close() {
  path_.clear();
  saved_ = core::DesignCase{};
}

QString CaseDocument::Caption() const {
  QString program = QStringLiteral("挡土墙计算(V%1)").arg(QString::fromLatin1(core::kVersion));
  if (!hasFile()) {
    return program;
  }
  // A "[*]" of the name itself is written twice, or Qt would take it for
  // the modified mark.
  QString name = fileName();
  name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  return name + QStringLiteral("[*] - ") + program;
}

}  // namespace wallcheck::gui
