#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <limits>
#include <memory>

#include "core/drawing/section_sketch.h"
#include "core/files/case_file.h"
#include "core/model/wall_state.h"
#include "core/version.h"
#include "file_size_limit.h"
#include "gui/explorer/curve_page.h"
#include "gui/explorer/explorer_dialog.h"
#include "gui/files/atomic_file.h"
#include "gui/files/recent_files.h"
#include "gui/forms/section_dialog.h"
#include "gui/sketch_panel.h"
#include "gui/wall_app.h"
#include "gui/wall_dialog.h"
#include "modal_driver.h"
#include "program_window.h"

using namespace wallcheck::core;
using namespace wallcheck::gui;
using namespace wallcheck::test;

namespace {

// A case in which every field differs from its default and from every other,
// with the values a careless writer loses: -0, 1e-300, 0.1 + 0.2, the
// smallest subnormal, a large exponent.
DesignCase TrickyCase() {
  DesignCase designCase;
  double value = 1.25;
  for (const DesignField& field : DesignFields()) {
    // A field of a few choices takes its last one.
    field.ref(designCase) = field.choices.empty() ? value : field.choices.back().value;
    value += 1.0;
  }
  designCase.fillSoil.groundwaterLevel = -0.0;
  designCase.fillSoil.c = 1e-300;
  designCase.fillSoil.porosity = 0.1 + 0.2;
  designCase.wallSection.elevation = std::numeric_limits<double>::denorm_min();
  designCase.calcParams.q = 1.7976931348623157e308;
  designCase.calcParams.mu = -123.456;
  return designCase;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray DesignFileBytes(const DesignCase& designCase) {
  return QByteArray::fromStdString(WriteCaseFile(designCase));
}

// The main window's caption, the version the build's.
QString Caption(const QString& file = {}) {
  const QString program = QString("挡土墙计算(V%1)").arg(kVersion);
  return file.isEmpty() ? program : file + "[*] - " + program;
}

}  // namespace

class DesignFileTest : public QObject {
  Q_OBJECT

 private:
  template <typename T>
  T* Child(const char* name) {
    T* child = window_->findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) {
      qFatal("no child %s", name);
    }
    return child;
  }
  QString Report() { return Child<QPlainTextEdit>("reportBox")->toPlainText(); }
  QString Path(const char* name) const { return dir_->filePath(QString::fromUtf8(name)); }

  // Runs `action`, answers the one message box it shows and hands back what
  // the box said.
  template <typename Action>
  SeenMessage Answered(Action action) {
    SeenMessage seen;
    ModalStep answer([&](QWidget* modal) { AnswerMessage(modal, &seen); });
    action();
    if (!answer.ran()) {
      seen.caption = QStringLiteral("<no message box>");
    }
    return seen;
  }

  // Runs `action` and, in the question about unsaved changes, clicks the
  // button of that name; hands back whether the question came.
  template <typename Action>
  bool AnswerQuestion(Action action, const char* button) {
    bool asked = false;
    ModalStep answer([&](QWidget* modal) {
      asked = modal->findChild<QPushButton*>(button) != nullptr;
      QVERIFY2(asked, qPrintable(modal->windowTitle()));
      modal->findChild<QPushButton*>(button)->click();
    });
    action();
    return asked && answer.ran();
  }

  void Modify() {
    WallSection section = state_->designCase().wallSection;
    section.B3 += 100;
    // As the section form's save would, caption included.
    bool saved = false;
    ModalStep save([&](QWidget* modal) {
      modal->findChild<QLineEdit*>("B3")->setText(QString::number(section.B3));
      modal->findChild<QPushButton*>("saveButton")->click();
      saved = true;
    });
    Child<QPushButton>("sectionButton")->click();
    QVERIFY(saved);
  }

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<WallState> state_;
  std::unique_ptr<CWallDlg> window_;
  ModalWatchdog watchdog_;

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("wallcheck-test"));
    QCoreApplication::setApplicationName(QStringLiteral("design_file_test"));
  }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_->filePath("settings"));
    QSettings().clear();
    state_ = std::make_unique<WallState>();
    window_ = std::make_unique<CWallDlg>(*state_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  void cleanup() {
    window_.reset();
    state_.reset();
    const QStringList closed = watchdog_.TakeClosed();
    QVERIFY2(closed.isEmpty(), qPrintable("unexpected modal window: " + closed.join(", ")));
  }

  // Saved and opened again in a fresh window, every field comes back to the
  // bit, and the file reads as the core writes it.
  void saveThenOpenKeepsEveryField() {
    const DesignCase tricky = TrickyCase();
    state_->SaveDesignCase(tricky);
    const QString path = Path("tricky.json");
    QVERIFY(window_->SaveFile(path));
    QCOMPARE(ReadAll(path), DesignFileBytes(tricky));
    QVERIFY(ReadAll(path).contains("\"groundwaterLevel\": -0,"));
    QVERIFY(ReadAll(path).contains("\"c\": 1e-300,"));

    WallState fresh;
    CWallDlg other(fresh);
    QVERIFY(other.OpenFile(path));
    QVERIFY(SameDesignCase(fresh.designCase(), tricky));
    WallState expected;
    expected.SaveDesignCase(tricky);
    QCOMPARE(fresh.InputSummary(), expected.InputSummary());
    QCOMPARE(other.findChild<QPlainTextEdit*>("reportBox")->toPlainText(),
             QString::fromStdString(expected.InputSummary()).replace("\r\n", "\n"));
    QCOMPARE(other.windowTitle(), Caption("tricky.json"));
    QVERIFY(!other.isWindowModified());
    QCOMPARE(RecentFiles().value(0), QFileInfo(path).absoluteFilePath());
  }

  // Opening sets all three blocks at once: the sketch appears and "计 算"
  // gives, byte for byte, what wallcheck-cli prints for the same file.
  void openThenCalculateGivesTheCommandLineReport() {
    const QString path = Path("partial.json");
    WriteAll(path, R"({"q": 10, "B3": 1200, "psi": 14.5})");
    QVERIFY(window_->OpenFile(path));
    QVERIFY(!window_->findChild<SketchPanel*>("sketchPanel")->picture().isNull());
    QTest::keyClick(Child<QWidget>("reportBox"), Qt::Key_Return);
    QVERIFY(Report().endsWith("....计算结束"));

    QProcess cli;
    cli.start(QStringLiteral(WALLCHECK_CLI), {QStringLiteral("--case"), path});
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 0);
    const QByteArray expected = cli.readAllStandardOutput();
    QVERIFY(expected.endsWith("....计算结束"));

    const QString utf8 = Path("report.txt");
    QVERIFY(window_->ExportReport(utf8, TextEncoding::Utf8));
    QCOMPARE(ReadAll(utf8), expected);

    // GB18030: 计算结束 in code page 936.
    const QString gb = Path("report-936.txt");
    QVERIFY(window_->ExportReport(gb, TextEncoding::Gb18030));
    QVERIFY(ReadAll(gb).endsWith("....\xBC\xC6\xCB\xE3\xBD\xE1\xCA\xF8"));
    QVERIFY(ReadAll(gb).contains("\r\n"));
  }

  // The refusals in Chinese throughout, each with the line and column of
  // the problem, the file's texts quoted and escaped.
  void badFileChangesNothing_data() {
    QTest::addColumn<QByteArray>("content");  // empty: see `kind`
    QTest::addColumn<QString>("kind");        // file, missing, directory, fifo
    QTest::addColumn<QString>("problem");
    QTest::newRow("not JSON") << QByteArray("{\"B1\": 400,\n  oops}") << "file"
                              << "第 2 行第 3 列：不是有效的 JSON 值：\"o\"。";
    QTest::newRow("no colon") << QByteArray("{\"B1\" 4}") << "file"
                              << "第 1 行第 7 列：此处应有冒号 “:”，却是 \"4\"。";
    QTest::newRow("cut short") << QByteArray("{\"B1\": 4") << "file"
                               << "第 1 行第 8 列：文件在此提前结束，此处应有逗号 “,” 或 “}”。";
    QTest::newRow("control character") << QByteArray("{\"\x1b[2J\": 4}") << "file"
                                       << "第 1 行第 3 列：字符串中有未转义的控制字符。";
    QTest::newRow("not UTF-8") << QByteArray("{\"\xff\": 4}") << "file"
                               << "第 1 行第 3 列：字符串中有不是 UTF-8 的字节。";
    QTest::newRow("unknown key") << QByteArray(R"({"B9": 1})") << "file"
                                 << "第 1 行第 2 列：未知的字段 \"B9\"。";
    QTest::newRow("group twice") << QByteArray(R"({"FillSoil": {}, "FillSoil": {}})") << "file"
                                 << "第 1 行第 18 列：组 FillSoil 出现了两次。";
    QTest::newRow("value not a number")
        << QByteArray(R"({"WallSection": {"B1": "wide"}})") << "file"
        << "第 1 行第 24 列：字段 B1 应为数值，却是文本 \"wide\"。";
    QTest::newRow("value not finite") << QByteArray(R"({"B1": 1e999})") << "file"
                                      << "第 1 行第 8 列：字段 B1 的值 \"1e999\" 不是有限数。";
    QTest::newRow("other format") << QByteArray(R"({"format": "x\u001b"})") << "file"
                                  << "第 1 行第 12 列：格式 \"x\\u001b\" 不是 wallcheck-case。";
    QTest::newRow("over 1 MiB") << QByteArray(qsizetype{1024} * 1024, ' ') + "{}"
                                << "file"
                                << "文件大于 1048576 字节，不是设计文件。";
    QTest::newRow("missing") << QByteArray() << "missing"
                             << "文件不存在。";
    QTest::newRow("directory") << QByteArray() << "directory"
                               << "这不是一个普通文件，而是一个文件夹。";
    QTest::newRow("named pipe") << QByteArray() << "fifo"
                                << "这不是一个普通文件，而是一个管道。";
  }
  void badFileChangesNothing() {
    QFETCH(QByteArray, content);
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    const QString good = Path("good.json");
    WriteAll(good, R"({"B1": 450})");
    QVERIFY(window_->OpenFile(good));
    Modify();
    WALLCHECK_RETURN_IF_FAILED();
    const DesignCase before = state_->designCase();
    const std::string summary = state_->InputSummary();
    const QString report = Report();
    const QString title = window_->windowTitle();
    QVERIFY(window_->isWindowModified());

    const QString bad = Path("bad \"name\".json");
    if (kind == "file") {
      WriteAll(bad, content);
    } else if (kind == "directory") {
      QVERIFY(QDir().mkpath(bad));
    } else if (kind == "fifo") {
      QCOMPARE(mkfifo(QFile::encodeName(bad).constData(), 0600), 0);
    }
    const SeenMessage box = Answered([&] { QVERIFY(!window_->OpenFile(bad)); });
    WALLCHECK_RETURN_IF_FAILED();

    QCOMPARE(box.caption, QString("挡土墙计算"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QVERIFY2(box.text.contains(QString(R"("%1")").arg(QString(bad).replace("\"", "\\\""))),
             qPrintable(box.text));
    QVERIFY2(box.text.contains(problem), qPrintable(box.text));
    QVERIFY(box.text.contains("当前数据未作改动"));
    // Nothing of the JSON parser's English.
    QVERIFY2(!box.text.contains(QRegularExpression(
                 "\\b(syntax|error|expected|unexpected|line|column|found|literal)\\b")),
             qPrintable(box.text));
    QVERIFY(SameDesignCase(state_->designCase(), before));
    QCOMPARE(state_->InputSummary(), summary);
    QCOMPARE(Report(), report);
    QCOMPARE(window_->windowTitle(), title);
    QVERIFY(window_->isWindowModified());
    QCOMPARE(window_->document().path(), QFileInfo(good).absoluteFilePath());
  }

  // A save that fails half-way leaves the old file whole, no stray temporary
  // file, the window still marked modified, and says why.
  void failedSaveKeepsTheOldFile() {
    const QString path = Path("kept.json");
    WriteAll(path, R"({"B1": 450})");
    QVERIFY(window_->OpenFile(path));
    Modify();
    WALLCHECK_RETURN_IF_FAILED();
    const QByteArray old = ReadAll(path);

    SeenMessage box;
    {
      FileSizeLimit limit(64);  // a design file is some 700 bytes
      box = Answered([&] { QVERIFY(!window_->SaveFile(path)); });
    }
    WALLCHECK_RETURN_IF_FAILED();
    QVERIFY2(box.text.contains("无法保存设计文件") && box.text.contains("原有文件未被改动"),
             qPrintable(box.text));
    QVERIFY2(box.text.contains("文件超过了允许的大小"), qPrintable(box.text));  // why
    QCOMPARE(ReadAll(path), old);
    QCOMPARE(QDir(dir_->path()).entryList({"kept.json*"}, QDir::Files), QStringList{"kept.json"});
    QVERIFY(window_->isWindowModified());

    // Saved once the disk takes it.
    QVERIFY(window_->SaveFile(path));
    QCOMPARE(ReadAll(path), DesignFileBytes(state_->designCase()));
    QVERIFY(!window_->isWindowModified());
  }

  // The caption names the file and marks changes; a change undone is no
  // change.
  void captionFollowsTheFile() {
    QCOMPARE(window_->windowTitle(), Caption());
    const QString path = Path("wall[*].json");
    WriteAll(path, "{}");
    QVERIFY(window_->OpenFile(path));
    QCOMPARE(window_->windowTitle(), Caption("wall[*][*].json"));
    QVERIFY(!window_->isWindowModified());
    Modify();
    WALLCHECK_RETURN_IF_FAILED();
    QVERIFY(window_->isWindowModified());

    bool saved = false;
    ModalStep undo([&](QWidget* modal) {
      modal->findChild<QLineEdit*>("B3")->setText("1500");
      modal->findChild<QPushButton*>("saveButton")->click();
      saved = true;
    });
    Child<QPushButton>("sectionButton")->click();
    QVERIFY(saved);
    QVERIFY(!window_->isWindowModified());
  }

  // Values taken from the design explorer are changes to the open file.
  void exploredValuesMarkTheFile() {
    const QString path = Path("explored.json");
    WriteAll(path, "{}");
    QVERIFY(window_->OpenFile(path));
    QVERIFY(!window_->isWindowModified());
    window_->OnExplore();
    ExplorerDialog* explorer = window_->explorerWindow();
    QVERIFY(explorer != nullptr);
    QVERIFY(!explorer->isModal());
    QTest::keyClick(explorer->curvePage()->slider(), Qt::Key_Right);
    explorer->findChild<QPushButton*>("applyButton")->click();
    QVERIFY(!SameDesignCase(state_->designCase(), DesignCase{}));
    QVERIFY(window_->isWindowModified());
  }

  void leavingWithChangesAsks_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");
    QTest::newRow("保存") << "saveChangesButton" << true << true;
    QTest::newRow("不保存") << "discardChangesButton" << true << false;
    QTest::newRow("取消") << "cancelCloseButton" << false << false;
  }
  void leavingWithChangesAsks() {
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    QFETCH(bool, written);
    const QString path = Path("asked.json");
    WriteAll(path, "{}");
    QVERIFY(window_->OpenFile(path));
    Modify();
    WALLCHECK_RETURN_IF_FAILED();

    QVERIFY(AnswerQuestion([&] { QTest::keyClick(Child<QWidget>("reportBox"), Qt::Key_Escape); },
                           answer.toLatin1().constData()));
    WALLCHECK_RETURN_IF_FAILED();
    QCOMPARE(!window_->isVisible(), closed);
    QCOMPARE(ReadAll(path) != "{}", written);
  }

  // Without a file, or with one left as it was, the window ends at once.
  void leavingWithoutChangesAsksNothing() {
    window_->reject();
    QVERIFY(!window_->isVisible());

    WallState state;
    CWallDlg other(state);
    other.show();
    const QString path = Path("same.json");
    WriteAll(path, "{}");
    QVERIFY(other.OpenFile(path));
    other.close();
    QVERIFY(!other.isVisible());
  }

  // With no file, values that differ from the start state are asked about
  // on every way out, and 取消 keeps them; values as at start are not.
  void leavingWithoutAFile_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("changed");
    for (const char* way : {"Esc", "退 出", "close box", "Ctrl+Q", "新建", "打开"}) {
      QTest::addRow("%s, changed", way) << way << true;
      QTest::addRow("%s, as at start", way) << way << false;
    }
  }
  void leavingWithoutAFile() {
    QFETCH(QString, way);
    QFETCH(bool, changed);
    if (changed) {
      Modify();
      WALLCHECK_RETURN_IF_FAILED();
    } else {
      // Saving a form with the start values changes nothing.
      state_->SaveDesignCase(DesignCase{});
    }
    const DesignCase before = state_->designCase();
    // Keys reach the window's shortcuts once it is active again after the
    // form, as a window manager makes it.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));

    QString question;
    bool fileDialog = false;
    ModalStep answer([&](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        question = box->text();
        QCOMPARE(box->windowTitle(), QString("挡土墙计算"));
        box->findChild<QPushButton*>("cancelCloseButton")->click();
      } else {
        fileDialog = qobject_cast<QFileDialog*>(modal) != nullptr;
        CloseModal(modal);
      }
    });
    if (way == "Esc") {
      QTest::keyClick(Child<QWidget>("reportBox"), Qt::Key_Escape);
    } else if (way == "退 出") {
      Child<QPushButton>("exitButton")->click();
    } else if (way == "close box") {
      window_->close();
    } else if (way == "Ctrl+Q") {
      QTest::keyClick(Child<QWidget>("reportBox"), Qt::Key_Q, Qt::ControlModifier);
    } else if (way == "新建") {
      Child<QAction>("newAction")->trigger();
    } else {
      Child<QAction>("openAction")->trigger();
    }
    WALLCHECK_RETURN_IF_FAILED();

    const bool leaves = way != "新建" && way != "打开";
    if (changed) {
      QCOMPARE(question, QString("输入的数据尚未保存到设计文件。\n是否保存？"));
      QVERIFY(!fileDialog);
      QVERIFY(window_->isVisible());
      QVERIFY(SameDesignCase(state_->designCase(), before));
    } else {
      QCOMPARE(question, QString());
      QCOMPARE(window_->isVisible(), !leaves);
      QCOMPARE(fileDialog, way == "打开");
    }
  }

  // 保存 with no file asks where to save: the values are written and the
  // window ends; 不保存 ends it at once.
  void leavingWithoutAFileSavesWhereAsked() {
    Modify();
    WALLCHECK_RETURN_IF_FAILED();
    const QString path = Path("saved on leaving.json");
    QStringList seen;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
        seen << "question";
        box->findChild<QPushButton*>("saveChangesButton")->click();
      } else if (auto* files = qobject_cast<QFileDialog*>(modal); files && files->isVisible()) {
        // The name goes into the name box itself: selectFile leaves the box
        // alone once it has the focus, which the dialog takes when it becomes
        // active, sooner or later after it shows. The dialog may also put its
        // suggested name back once it has read the folder: accept only when
        // the name chosen stands.
        files->setDirectory(QFileInfo(path).absolutePath());
        if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
          name->setText(QFileInfo(path).fileName());
        }
        if (files->selectedFiles().value(0) == path) {
          seen << files->windowTitle();
          static_cast<QDialog*>(files)->accept();  // QFileDialog::accept, protected there
        }
      }
    });
    answer.start(10);
    QTest::keyClick(Child<QWidget>("reportBox"), Qt::Key_Escape);
    answer.stop();
    QCOMPARE(seen, (QStringList{"question", "另存为"}));
    QVERIFY(!window_->isVisible());
    QCOMPARE(window_->document().path(), path);
    QCOMPARE(ReadAll(path), DesignFileBytes(state_->designCase()));

    WallState state;
    CWallDlg other(state);
    other.show();
    state.SaveCalcParams(CalcParams{.mu = 0.4});
    QVERIFY(AnswerQuestion([&] { other.reject(); }, "discardChangesButton"));
    QVERIFY(!other.isVisible());
  }

  // 新建 after a file: the values, the blocks, the report, the sketch and
  // the caption are as at start.
  void newStartsAgain() {
    const QString path = Path("new.json");
    WriteAll(path, R"({"B1": 450})");
    QVERIFY(window_->OpenFile(path));
    window_->OnNew();
    QVERIFY(SameDesignCase(state_->designCase(), DesignCase{}));
    QVERIFY(state_->InputSummary().empty());
    QVERIFY(Report().isEmpty());
    QVERIFY(AllBlack(PaintedPixels(Child<QWidget>("sketchPanel"))));
    QCOMPARE(window_->windowTitle(), Caption());
    QVERIFY(!window_->document().hasFile());
    QCOMPARE(QApplication::focusWidget(), Child<QWidget>("calculateButton"));
  }

  // `wallcheck FILE`: the window comes up with the file open; a file that
  // cannot be read is refused over the window, which keeps its defaults.
  void fileFromTheCommandLineOpens() {
    window_.reset();
    const QString path = Path("start.json");
    WriteAll(path, R"({"H4": 4100})");
    QString title;
    QString report;
    OnTheProgramsWindow([&](CWallDlg& main) {
      QTRY_VERIFY(main.windowTitle().startsWith("start.json"));
      title = main.windowTitle();
      report = main.findChild<QPlainTextEdit*>("reportBox")->toPlainText();
    });
    RunMainWindow(path);
    WALLCHECK_RETURN_IF_FAILED();
    QCOMPARE(title, Caption("start.json"));
    QVERIFY(report.contains("H4=4100.000 mm"));

    // The refusal comes first, over the window; the window is closed after.
    SeenMessage refusal;
    QString titleAfter;
    ModalStep answer([&](QWidget* modal) {
      AnswerMessage(modal, &refusal);
      QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
          if (auto* main = qobject_cast<CWallDlg*>(widget); main && main->isVisible()) {
            titleAfter = main->windowTitle();
            main->reject();
          }
        }
      });
    });
    RunMainWindow(Path("missing.json"));
    WALLCHECK_RETURN_IF_FAILED();
    QVERIFY2(refusal.text.contains("文件不存在"), qPrintable(refusal.text));
    QCOMPARE(titleAfter, Caption());
  }

  // `wallcheck FILE` with a name that is not UTF-8 opens that very file, and
  // 保存 writes it back there, not to a name with U+FFFD in it.
  void fileNotNamedInUtf8OpensAndSavesInPlace() {
    window_.reset();
    const std::string folder = QFile::encodeName(dir_->path()).toStdString();
    const std::string name = folder + "/start\xff.json";
    const QByteArray content = R"({"H4": 4100})";
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, content.constData(), content.size()), ssize_t(content.size()));
    ::close(fd);

    QString title;
    QString report;
    bool saved = false;
    OnTheProgramsWindow([&](CWallDlg& main) {
      QTRY_VERIFY(main.windowTitle().startsWith("start"));
      title = main.windowTitle();
      report = main.findChild<QPlainTextEdit*>("reportBox")->toPlainText();
      saved = main.SaveFile(main.document().path());
    });
    RunMainWindow(FileNameFromSystem(name));
    WALLCHECK_RETURN_IF_FAILED();
    QCOMPARE(title, Caption(QString("start%1.json").arg(QChar(0xFFFD))));
    QVERIFY(report.contains("H4=4100.000 mm"));
    QVERIFY(saved);
    DesignCase expected;
    expected.wallSection.H4 = 4100;
    std::string written;
    QVERIFY(!ReadCaseFileBytes(name, written).has_value());
    QCOMPARE(QByteArray::fromStdString(written), DesignFileBytes(expected));
    QVERIFY(!QFileInfo::exists(Path("start\uFFFD.json")));
    ::unlink(name.c_str());  // QTemporaryDir cannot name it to remove it
  }

  void droppedFileOpens() {
    const QString path = Path("dropped.json");
    WriteAll(path, R"({"H4": 4000})");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &drop);
    QTRY_COMPARE(window_->document().path(), QFileInfo(path).absoluteFilePath());
    QCOMPARE(state_->designCase().wallSection.H4, 4000.0);

    QMimeData two;
    two.setUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
    refused.ignore();
    QApplication::sendEvent(window_.get(), &refused);
    QVERIFY(!refused.isAccepted());
  }

  // Eight files at most, newest first; one that has gone leaves the list
  // when it cannot be opened.
  void recentFilesKeepTheLastEight() {
    for (int i = 0; i < 10; ++i) {
      const QString path = Path(qPrintable(QString("case%1.json").arg(i)));
      WriteAll(path, QString(R"({"B1": %1})").arg(400 + i).toUtf8());
      QVERIFY(window_->OpenFile(path));
    }
    const QStringList recent = RecentFiles();
    QCOMPARE(recent.size(), 8);
    QCOMPARE(QFileInfo(recent.front()).fileName(), QString("case9.json"));
    QCOMPARE(QFileInfo(recent.back()).fileName(), QString("case2.json"));

    auto* menu = Child<QMenu>("recentMenu");
    emit menu->aboutToShow();
    // Eight files, each named with its whole path as tooltip, then 清除列表.
    QCOMPARE(menu->actions().size(), 8 + 2);
    QVERIFY(menu->toolTipsVisible());
    QCOMPARE(menu->actions().front()->text(), QString("&1 case9.json"));
    QCOMPARE(menu->actions().front()->toolTip(), QFileInfo(Path("case9.json")).absoluteFilePath());
    QVERIFY(menu->actions().at(8)->isSeparator());
    QCOMPARE(menu->actions().back()->text(), QString("清除列表"));
    menu->actions().at(3)->trigger();  // case6
    QCOMPARE(state_->designCase().wallSection.B1, 406.0);

    QVERIFY(QFile::remove(Path("case5.json")));
    const SeenMessage box = Answered([&] { window_->OnOpenRecent(Path("case5.json")); });
    QVERIFY2(box.text.contains("文件不存在"), qPrintable(box.text));
    QVERIFY(!RecentFiles().contains(QFileInfo(Path("case5.json")).absoluteFilePath()));
    QCOMPARE(state_->designCase().wallSection.B1, 406.0);

    // 清除列表 empties the list and leaves the files alone.
    emit menu->aboutToShow();
    Child<QAction>("clearRecentAction")->trigger();
    QVERIFY(RecentFiles().isEmpty());
    QVERIFY(QFileInfo::exists(Path("case6.json")));
    emit menu->aboutToShow();
    QCOMPARE(menu->actions().size(), 3);
    QVERIFY(!menu->actions().front()->isEnabled());
    QVERIFY(!Child<QAction>("clearRecentAction")->isEnabled());
  }

  void sketchExports() {
    const SeenMessage none = Answered([&] { window_->OnExportSketch(); });
    QVERIFY2(none.text.contains("截面信息尚未保存"), qPrintable(none.text));

    state_->SaveWallSection(WallSection{});
    const QString png = Path("sketch.png");
    QVERIFY(window_->ExportSketchPng(png, QSize(640, 480)));
    SketchCanvas raster(640, 480);
    DrawSection(state_->designCase().wallSection, raster);
    const QImage expected(raster.data(), 640, 480, qsizetype{640} * 3, QImage::Format_RGB888);
    QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB888), expected);

    const QString svg = Path("section.svg");
    QVERIFY(window_->ExportSectionSvg(svg));
    const QByteArray text = ReadAll(svg);
    QVERIFY(text.startsWith("<?xml"));
    for (const char* label : {"B1=400", "B3=1500", "H4=3800", "b=4400", "β=15°"}) {
      QVERIFY2(text.contains(label), label);
    }
    QVERIFY(text.contains("mm\""));  // sized in mm, to scale
  }
};

QTEST_MAIN(DesignFileTest)
#include "design_file_test.moc"
