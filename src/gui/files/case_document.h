#pragma once

#include <QString>
#include <optional>

#include "core/files/case_file.h"
#include "core/model/design_case.h"

namespace wallcheck::gui {

// A case file's problem in Chinese, as the desktop shows it: "文件不存在。",
// "第 2 行第 3 列：此处应有冒号 “:”，却是 \"5\"。"; what it quotes from the
// file escaped.
QString DesignFileProblem(const core::CaseFileError& error);

// Reads the design file at `path` (a name as FileNameFromSystem gives it, or
// any name from Qt) into `designCase`, starting from the built-in defaults
// (fields a file leaves out keep their default), by the core's one reading
// policy: refuses what is not a regular file, more than 1 MiB, unreadable or
// not a case file, without blocking on a pipe; the message then names the
// file and the problem, with line and column where there is one, and
// `designCase` is left as it was.
std::optional<QString> ReadDesignFile(const QString& path, core::DesignCase& designCase);

// Writes the design file of `designCase` to `path` atomically; a failure
// (a full disk, a file-size limit) leaves an old file whole and the message
// says why.
std::optional<QString> WriteDesignFile(const QString& path, const core::DesignCase& designCase);

// The design file the main window works on, if any, and the values it held
// when it was last opened or saved.
class CaseDocument {
 public:
  bool hasFile() const { return !path_.isEmpty(); }
  const QString& path() const { return path_; }
  QString fileName() const;

  // Whether `current` differs from what the file holds; false without a file.
  bool IsModified(const core::DesignCase& current) const;

  void SetFile(const QString& path, const core::DesignCase& saved);
  void Close();

  // The main window's caption: "挡土墙计算(V<kVersion>)" without a file, with
  // one "name.json[*] - 挡土墙计算(V<kVersion>)", [*] standing for the
  // modified mark.
  QString Caption() const;

 private:
  QString path_;
  core::DesignCase saved_;
};

}  // namespace wallcheck::gui
