#include "gui/files/case_document.h"

#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <string>

#include "core/text/quoted_text.h"
#include "core/version.h"
#include "gui/files/atomic_file.h"
#include "gui/qt_text.h"

namespace wallcheck::gui {
namespace {

using Error = core::CaseFileError;

const QString kUnchanged = QStringLiteral("\n当前数据未作改动。");

// A file's name in a message: its bytes quoted and escaped, in full.
QString QuotedName(const QString& path) {
  return ToQString(core::QuotedInFull(SystemFileName(path)));
}

// A text from the file in a message: quoted, escaped, cut short.
QString QuotedText(std::string_view text) { return ToQString(core::Quoted(text)); }

QString Refusal(const QString& path, const QString& problem) {
  return QStringLiteral("无法打开设计文件 %1：\n%2").arg(QuotedName(path), problem) + kUnchanged;
}

QString FoundText(const Error& error) {
  switch (error.found) {
    case Error::Found::kNull:
      return QStringLiteral("null");
    case Error::Found::kTrue:
      return QStringLiteral("true");
    case Error::Found::kFalse:
      return QStringLiteral("false");
    case Error::Found::kText:
      return QStringLiteral("文本 ") + QuotedText(error.value);
    case Error::Found::kNumber:
      return error.value.empty() ? QStringLiteral("数值")
                                 : QStringLiteral("数值 ") + QuotedText(error.value);
    case Error::Found::kArray:
      return QStringLiteral("数组");
    case Error::Found::kObject:
      return QStringLiteral("对象");
    case Error::Found::kNothing:
      break;
  }
  return QStringLiteral("空");
}

QString ExpectedText(Error::Expected expected) {
  switch (expected) {
    case Error::Expected::kValue:
      return QStringLiteral("一个值");
    case Error::Expected::kKey:
      return QStringLiteral("用双引号括起的字段名");
    case Error::Expected::kColon:
      return QStringLiteral("冒号 “:”");
    case Error::Expected::kCommaOrBrace:
      return QStringLiteral("逗号 “,” 或 “}”");
    case Error::Expected::kEnd:
      return QStringLiteral("文件结尾（对象之后不能再有内容）");
    case Error::Expected::kNone:
      break;
  }
  return {};
}

QString SyntaxText(const Error& error) {
  switch (error.syntax) {
    case Error::Syntax::kUnexpectedEnd:
      return error.expected == Error::Expected::kNone
                 ? QStringLiteral("文件在此提前结束")
                 : QStringLiteral("文件在此提前结束，此处应有") + ExpectedText(error.expected);
    case Error::Syntax::kUnexpectedToken:
      return QStringLiteral("此处应有%1，却是 %2")
          .arg(ExpectedText(error.expected), QuotedText(error.value));
    case Error::Syntax::kInvalidNumber:
      return QStringLiteral("数值写得不完整：") + QuotedText(error.value);
    case Error::Syntax::kUnclosedString:
      return QStringLiteral("字符串缺少结尾的双引号");
    case Error::Syntax::kInvalidEscape:
      return QStringLiteral("字符串中有无效的转义：") + QuotedText(error.value);
    case Error::Syntax::kControlCharacter:
      return QStringLiteral("字符串中有未转义的控制字符");
    case Error::Syntax::kInvalidUtf8:
      return QStringLiteral("字符串中有不是 UTF-8 的字节");
    case Error::Syntax::kInvalidLiteral:
    case Error::Syntax::kNone:
      break;
  }
  return QStringLiteral("不是有效的 JSON 值：") + QuotedText(error.value);
}

QString GivenTwiceText(const Error& error) {
  const QString name = ToQString(error.name);
  if (!error.group.empty()) {
    return QStringLiteral("组 %1 出现了两次").arg(name);
  }
  if (error.name == "format" || error.name == "version") {
    return QStringLiteral("“%1”出现了两次").arg(name);
  }
  return QStringLiteral("字段 %1 出现了两次").arg(name);
}

// What is wrong with the group "Ground", in Chinese; `value` is the
// program's own name of the value at fault, or the number read.
QString GroundProblemText(const Error& error) {
  using core::GroundProblem;
  QString text = QStringLiteral("Ground 组");
  if (!error.name.empty()) {
    text += QStringLiteral(" %1").arg(ToQString(error.name));
  }
  text += QStringLiteral("：");
  const QString value = QuotedText(error.value);
  switch (error.groundProblem) {
    case GroundProblem::kNotAList:
      return text + QStringLiteral("应为数组，却是") + FoundText(error);
    case GroundProblem::kNotAPoint:
      return text + QStringLiteral("应为两个数值的点 [x, y]，却是") + FoundText(error);
    case GroundProblem::kNotAnObject:
      return text + QStringLiteral("应为对象，却是") + FoundText(error);
    case GroundProblem::kNotANumber:
      return text + QStringLiteral("应为数值，却是") + FoundText(error);
    case GroundProblem::kNotFinite:
      return text + value + QStringLiteral(" 不是有限数");
    case GroundProblem::kTooMany:
      return text + QStringLiteral("个数超过上限（地面点 %1 个，条形荷载 %2 个，线荷载 %3 个）")
                        .arg(core::kMaxGroundPoints)
                        .arg(core::kMaxStripLoads)
                        .arg(core::kMaxLineLoads);
    case GroundProblem::kMissingValue:
      return text + QStringLiteral("缺少 ") + value;
    case GroundProblem::kFirstPointNotQ:
      return text + value + QStringLiteral(" 不为 0：地面线自填土与墙背的交点 [0, 0] 起");
    case GroundProblem::kXNotIncreasing:
      return text + value + QStringLiteral(" 不大于前一点的 x");
    case GroundProblem::kNegativeLoad:
      return text + value + QStringLiteral(" 为负");
    case GroundProblem::kNegativeDistance:
      return text + value + QStringLiteral(" 为负：荷载自墙背起算");
    case GroundProblem::kEmptyStrip:
      return text + value + QStringLiteral(" 不大于 from");
    case GroundProblem::kRockAngle:
      return text + value + QStringLiteral(" 度：岩面倾角应大于 0 且不大于 90 度");
    case GroundProblem::kRockFriction:
      return text + value + QStringLiteral(" 度：应不小于 0 且小于 90 度");
  }
  return text + QStringLiteral("不是有效的地面与荷载");
}

// What is wrong with the file's text, in Chinese; the names of fields and
// groups are the program's own, shown as they are.
QString TextProblem(const Error& error) {
  const QString name = ToQString(error.name);
  const QString either = QStringLiteral("；请只用分组或只用字段");
  switch (error.kind) {
    case Error::Kind::kNulByte:
      return QStringLiteral("有一个 NUL 字节；设计文件是 JSON 文本");
    case Error::Kind::kSyntax:
      return SyntaxText(error);
    case Error::Kind::kNotAnObject:
      return QStringLiteral("设计文件应是一个 JSON 对象，却是") + FoundText(error);
    case Error::Kind::kUnknownField:
      return error.group.empty() ? QStringLiteral("未知的字段 %1").arg(QuotedText(error.name))
                                 : QStringLiteral("未知的字段 %1（在 %2 组中）")
                                       .arg(QuotedText(error.name), ToQString(error.group));
    case Error::Kind::kFieldOfOtherGroup:
      return QStringLiteral("字段 %1 属于 %2 组，不属于 %3 组")
          .arg(name, ToQString(error.ownGroup), ToQString(error.group));
    case Error::Kind::kGivenTwice:
      return GivenTwiceText(error);
    case Error::Kind::kGroupsAndFields:
      return error.group.empty() ? QStringLiteral("字段 %1 与分组并列").arg(name) + either
                                 : QStringLiteral("组 %1 与未分组的字段并列").arg(name) + either;
    case Error::Kind::kNotANumber:
      return QStringLiteral("字段 %1 应为数值，却是").arg(name) + FoundText(error);
    case Error::Kind::kNotFinite:
      return QStringLiteral("字段 %1 的值 %2 不是有限数").arg(name, QuotedText(error.value));
    case Error::Kind::kNotAChoice:
      return QStringLiteral("字段 %1 只能取 %2，却是 %3")
          .arg(name, ToQString(core::ChoicesText(*core::FindDesignField(error.name))),
               QuotedText(error.value));
    case Error::Kind::kGroupNotObject:
      return QStringLiteral("组 %1 应为包含字段的对象，却是").arg(name) + FoundText(error);
    case Error::Kind::kWrongFormat:
      return error.found == Error::Found::kText
                 ? QStringLiteral("格式 %1 不是 %2")
                       .arg(QuotedText(error.value), ToQString(core::kCaseFormat))
                 : QStringLiteral("“format” 应为文本 \"%1\"，却是")
                           .arg(ToQString(core::kCaseFormat)) +
                       FoundText(error);
    case Error::Kind::kWrongVersion:
      return error.found == Error::Found::kNothing
                 ? QStringLiteral("不支持版本 %1；本程序读取版本 %2")
                       .arg(ToQString(error.value))
                       .arg(core::kCaseFormatVersion)
                 : QStringLiteral("“version” 应为 %1，却是").arg(core::kCaseFormatVersion) +
                       FoundText(error);
    case Error::Kind::kNotAText:
      return QStringLiteral("%1 组的字段 %2 应为文本，却是").arg(ToQString(error.group), name) +
             FoundText(error);
    case Error::Kind::kTextTooLong:
      return QStringLiteral("%1 组的字段 %2 超过 %3 个字符")
          .arg(ToQString(error.group), name)
          .arg(core::kMaxProjectTextCharacters);
    case Error::Kind::kTextNotOneLine:
      return QStringLiteral("%1 组的字段 %2 含有换行、制表符等控制字符，应为一行文本")
          .arg(ToQString(error.group), name);
    case Error::Kind::kBadGround:
      return GroundProblemText(error);
    case Error::Kind::kCannotOpen:
    case Error::Kind::kNotRegularFile:
    case Error::Kind::kTooLarge:
    case Error::Kind::kCannotRead:
      break;
  }
  return QStringLiteral("不是有效的设计文件");
}

bool AllFinite(const core::DesignCase& designCase) {
  for (const core::DesignField& field : core::DesignFields()) {
    if (!std::isfinite(field.get(designCase))) {
      return false;
    }
  }
  return true;
}

QString FileTypeText(Error::FileType type) {
  switch (type) {
    case Error::FileType::kFolder:
      return QStringLiteral("而是一个文件夹");
    case Error::FileType::kCharacterDevice:
    case Error::FileType::kBlockDevice:
      return QStringLiteral("而是一个设备");
    case Error::FileType::kPipe:
      return QStringLiteral("而是一个管道");
    case Error::FileType::kSocket:
      return QStringLiteral("而是一个套接字");
    case Error::FileType::kRegular:
    case Error::FileType::kOther:
      break;
  }
  return {};
}

}  // namespace

QString DesignFileProblem(const core::CaseFileError& error) {
  switch (error.kind) {
    case Error::Kind::kCannotOpen:
      return error.systemError == ENOENT ? QStringLiteral("文件不存在。")
                                         : SystemReason(error.systemError) + QStringLiteral("。");
    case Error::Kind::kCannotRead:
      return SystemReason(error.systemError) + QStringLiteral("。");
    case Error::Kind::kNotRegularFile: {
      const QString type = FileTypeText(error.fileType);
      return QStringLiteral("这不是一个普通文件") + (type.isEmpty() ? type : "，" + type) +
             QStringLiteral("。");
    }
    case Error::Kind::kTooLarge:
      return QStringLiteral("文件大于 %1 字节，不是设计文件。").arg(core::kMaxCaseFileBytes);
    default:
      break;
  }
  return QStringLiteral("第 %1 行第 %2 列：%3。")
      .arg(error.line)
      .arg(error.column)
      .arg(TextProblem(error));
}

std::optional<QString> ReadDesignFile(const QString& path, core::DesignCase& designCase) {
  core::DesignCase read;
  if (auto error = core::LoadCaseFile(SystemFileName(path), read)) {
    return Refusal(path, DesignFileProblem(*error));
  }
  designCase = read;
  return std::nullopt;
}

std::optional<QString> WriteDesignFile(const QString& path, const core::DesignCase& designCase) {
  const QString failed = QStringLiteral("无法保存设计文件 %1：\n%2");
  // A value no form or file can give; its file could not be read back.
  if (!AllFinite(designCase)) {
    return failed.arg(QuotedName(path), QStringLiteral("有数值不是有限数。"));
  }
  const std::string file = core::WriteCaseFile(designCase);
  if (auto error =
          WriteFileAtomically(path, QByteArray(file.data(), static_cast<qsizetype>(file.size())))) {
    return failed.arg(QuotedName(path), *error + QStringLiteral("。")) +
           QStringLiteral("\n原有文件未被改动，编辑的数据仍在。");
  }
  return std::nullopt;
}

QString CaseDocument::fileName() const { return DisplayFileName(QFileInfo(path_).fileName()); }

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
