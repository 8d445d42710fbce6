#pragma once

// poppler-utils as a reader independent of Qt: what a PDF viewer shows of a
// file the program wrote.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>

namespace wallcheck::test {

struct Ran {
  int exitCode = -1;
  QByteArray out;
  QByteArray err;
};

inline Ran RunProgram(
    const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  Ran ran;
  if (!process.waitForFinished(60000)) {
    ran.err = "did not finish: " + process.errorString().toUtf8();
    process.kill();
    return ran;
  }
  ran.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  ran.out = process.readAllStandardOutput();
  ran.err = process.readAllStandardError();
  return ran;
}

// The text of a PDF (or of one page) in the order it was drawn, each line
// without its blanks: how the blanks between glyphs come out is the
// reader's guess.
inline QStringList PdfTextLines(const QString& pdf, int page = 0) {
  QStringList arguments{"-raw"};
  if (page > 0) {
    arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
  }
  arguments << pdf << "-";
  const Ran ran = RunProgram("pdftotext", arguments);
  if (ran.exitCode != 0) {
    return {"<pdftotext failed (scripts/setup.sh installs poppler-utils): " +
            QString::fromUtf8(ran.err) + ">"};
  }
  QStringList lines;
  for (QString line : QString::fromUtf8(ran.out).split('\n')) {
    line.remove(QRegularExpression(QStringLiteral("\\s")));
    lines << line;
  }
  return lines;
}

// What `pdfinfo` says under `key`, e.g. "Pages".
inline QString PdfInfo(const QString& pdf, const QString& key) {
  const Ran ran = RunProgram("pdfinfo", {pdf});
  for (const QString& line : QString::fromUtf8(ran.out).split('\n')) {
    if (line.startsWith(key + ':')) {
      return line.mid(key.size() + 1).trimmed();
    }
  }
  return "<no " + key + ": " + QString::fromUtf8(ran.err) + ">";
}

// The rows of `pdffonts`: name, type, encoding, emb, sub, uni, object, generation.
inline QList<QStringList> PdfFonts(const QString& pdf) {
  const Ran ran = RunProgram("pdffonts", {pdf});
  QList<QStringList> rows;
  const QStringList lines = QString::fromUtf8(ran.out).split('\n', Qt::SkipEmptyParts);
  for (qsizetype i = 2; i < lines.size(); ++i) {
    rows << lines[i].split(' ', Qt::SkipEmptyParts);
  }
  return rows;
}

// Each of `expected` (blanks removed) as a line of `lines`, in this order.
inline QString FirstMissingLine(const QStringList& lines, const QStringList& expected) {
  qsizetype at = 0;
  for (QString line : expected) {
    line.remove(QRegularExpression(QStringLiteral("\\s")));
    if (line.isEmpty()) {
      continue;
    }
    at = lines.indexOf(line, at);
    if (at < 0) {
      return line;
    }
    ++at;
  }
  return {};
}

}  // namespace wallcheck::test
