// The main window's menu bar and the commands of its 文件 menu: design files,
// exports, the calculation book, printing, and leaving with unsaved changes.

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/book/calculation_book.h"
#include "core/legacy/calculation.h"
#include "core/model/design_case.h"
#include "core/model/wall_state.h"
#include "gui/book/book_export_dialog.h"
#include "gui/book/calculation_book.h"
#include "gui/files/atomic_file.h"
#include "gui/files/recent_files.h"
#include "gui/files/sketch_size_dialog.h"
#include "gui/forms/project_dialog.h"
#include "gui/message_box.h"
#include "gui/sketch_panel.h"
#include "gui/standard/standard_check_dialog.h"
#include "gui/usage_dialog.h"
#include "gui/wall_dialog.h"

namespace wallcheck::gui {
namespace {

const QString kDesignFilter = QStringLiteral("设计文件 (*.json)");
const QString kUtf8Filter = QStringLiteral("UTF-8 文本 (*.txt)");
const QString kGb18030Filter = QStringLiteral("GB18030 文本 (*.txt)");
const QString kPngFilter = QStringLiteral("PNG 图片 (*.png)");
const QString kSvgFilter = QStringLiteral("SVG 矢量图 (*.svg)");
const QString kPdfFilter = QStringLiteral("PDF 文件 (*.pdf)");

QAction* AddAction(QMenu* menu, const QString& text, const char* name,
                   const QList<QKeySequence>& shortcuts = {}) {
  QAction* action = menu->addAction(text);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcuts(shortcuts);
  return action;
}

QAction* AddAction(QMenu* menu, const QString& text, const char* name,
                   QKeySequence::StandardKey key) {
  return AddAction(menu, text, name, QKeySequence::keyBindings(key));
}

// Ctrl+Shift+S on every desktop, beside the platform's own 另存为 keys where
// it has others: without a desktop's key theme Qt binds none to SaveAs.
QList<QKeySequence> SaveAsKeys() {
  QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::SaveAs);
  const QKeySequence ours(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
  if (!keys.contains(ours)) {
    keys.prepend(ours);
  }
  return keys;
}

// A save dialog of the program's own: the filters, the suggested file and
// the suffix added to a name typed without one. Empty when cancelled.
QString AskSavePath(QWidget* parent, const QString& caption, const QString& suggested,
                    const QStringList& filters, QString* chosenFilter = nullptr) {
  QFileDialog dialog(parent, caption, suggested);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(QFileInfo(suggested).suffix());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return {};
  }
  if (chosenFilter != nullptr) {
    *chosenFilter = dialog.selectedNameFilter();
  }
  return dialog.selectedFiles().front();
}

// Why the book cannot be set here, or empty: without a font for its text it
// would come out as pages of empty boxes.
QString BookFontProblem() {
  const QString face = UnusableBookFace();
  return face.isEmpty() ? QString()
                        : QStringLiteral(
                              "没有可排印计算书的字体：%1 及其他已安装的字体都没有计算书的文字"
                              "（Debian 软件包 fonts-noto-cjk）。")
                              .arg(face);
}

// A file name as a menu item shows it: "&" would mark a shortcut.
QString MenuText(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace

void CWallDlg::BuildMenuBar() {
  menuBar_ = new QMenuBar(this);
  menuBar_->setObjectName(QStringLiteral("menuBar"));
  // In the window on every desktop: the client area's layout counts on it.
  menuBar_->setNativeMenuBar(false);

  QMenu* file = menuBar_->addMenu(QStringLiteral("文件(&F)"));
  file->setObjectName(QStringLiteral("fileMenu"));
  connect(AddAction(file, QStringLiteral("新建(&N)"), "newAction", QKeySequence::New),
          &QAction::triggered, this, &CWallDlg::OnNew);
  connect(AddAction(file, QStringLiteral("打开(&O)…"), "openAction", QKeySequence::Open),
          &QAction::triggered, this, &CWallDlg::OnOpen);
  connect(AddAction(file, QStringLiteral("保存(&S)"), "saveAction", QKeySequence::Save),
          &QAction::triggered, this, &CWallDlg::OnSave);
  connect(AddAction(file, QStringLiteral("另存为(&A)…"), "saveAsAction", SaveAsKeys()),
          &QAction::triggered, this, &CWallDlg::OnSaveAs);
  recentMenu_ = file->addMenu(QStringLiteral("最近打开的文件(&R)"));
  recentMenu_->setObjectName(QStringLiteral("recentMenu"));
  // The items show the file's name; the whole path is their tooltip.
  recentMenu_->setToolTipsVisible(true);
  connect(recentMenu_, &QMenu::aboutToShow, this, &CWallDlg::FillRecentMenu);
  FillRecentMenu();
  file->addSeparator();
  connect(AddAction(file, QStringLiteral("导出报告(&T)…"), "exportReportAction"),
          &QAction::triggered, this, &CWallDlg::OnExportReport);
  connect(AddAction(file, QStringLiteral("导出简图(&G)…"), "exportSketchAction"),
          &QAction::triggered, this, &CWallDlg::OnExportSketch);
  connect(AddAction(file, QStringLiteral("计算书信息(&I)…"), "projectInfoAction"),
          &QAction::triggered, this, &CWallDlg::OnProjectInfo);
  connect(AddAction(file, QStringLiteral("导出计算书 PDF(&D)…"), "exportBookAction"),
          &QAction::triggered, this, &CWallDlg::OnExportBook);
  connect(AddAction(file, QStringLiteral("打印(&P)…"), "printAction", QKeySequence::Print),
          &QAction::triggered, this, &CWallDlg::OnPrint);
  file->addSeparator();
  // Ctrl+Q on every desktop: not every platform's key bindings have a Quit.
  connect(AddAction(file, QStringLiteral("退出(&X)"), "quitAction",
                    {QKeySequence(Qt::CTRL | Qt::Key_Q)}),
          &QAction::triggered, this, &CWallDlg::reject);

  QMenu* calculation = menuBar_->addMenu(QStringLiteral("计算(&C)"));
  calculation->setObjectName(QStringLiteral("calculationMenu"));
  // Enter belongs to the default button "计 算"; the item only names it.
  connect(AddAction(calculation, QStringLiteral("计算\tEnter"), "calculateAction"),
          &QAction::triggered, this, &CWallDlg::OnCalculate);
  calculation->addAction(standardCheckAction_);
  calculation->addAction(standardParamsAction_);
  calculation->addAction(groundAction_);
  calculation->addAction(exploreAction_);

  QMenu* help = menuBar_->addMenu(QStringLiteral("帮助(&H)"));
  help->setObjectName(QStringLiteral("helpMenu"));
  connect(
      AddAction(help, QStringLiteral("使用说明(&U)"), "usageAction", QKeySequence::HelpContents),
      &QAction::triggered, this, &CWallDlg::OnUsage);
  help->addSeparator();
  help->addAction(aboutAction_);
}

void CWallDlg::FillRecentMenu() {
  recentMenu_->clear();
  const QStringList files = RecentFiles();
  for (int i = 0; i < files.size(); ++i) {
    const QString& path = files[i];
    QAction* item = recentMenu_->addAction(
        QStringLiteral("&%1 %2").arg(i + 1).arg(MenuText(QFileInfo(path).fileName())));
    item->setToolTip(path);
    item->setStatusTip(path);
    connect(item, &QAction::triggered, this, [this, path] { OnOpenRecent(path); });
  }
  if (files.isEmpty()) {
    recentMenu_->addAction(QStringLiteral("（无）"))->setEnabled(false);
  }
  recentMenu_->addSeparator();
  QAction* clear = recentMenu_->addAction(QStringLiteral("清除列表"));
  clear->setObjectName(QStringLiteral("clearRecentAction"));
  clear->setEnabled(!files.isEmpty());
  // The menu refills as it next opens: no item is deleted in its own signal.
  connect(clear, &QAction::triggered, this, [] { ClearRecentFiles(); });
}

void CWallDlg::FollowCase() {
  setWindowTitle(document_.Caption());
  setWindowModified(document_.IsModified(state_.designCase()));
  if (standardDialog_ != nullptr) {
    standardDialog_->Refresh();
  }
  if (explorer_ != nullptr) {
    explorer_->FollowCase(state_.designCase());
    explorer_->SetCaseFile(document_.path());
  }
}

bool CWallDlg::HasUnsavedValues() const {
  if (document_.hasFile()) {
    return document_.IsModified(state_.designCase());
  }
  return !core::SameDesignCase(state_.designCase(), core::DesignCase{});
}

bool CWallDlg::MaySetAside() {
  if (!HasUnsavedValues()) {
    return true;
  }
  switch (AskToSaveChanges(this, document_.hasFile() ? document_.fileName() : QString())) {
    case UnsavedAnswer::Save:
      return document_.hasFile() ? SaveFile(document_.path()) : SaveAs();
    case UnsavedAnswer::Discard:
      return true;
    case UnsavedAnswer::Cancel:
      break;
  }
  return false;
}

void CWallDlg::reject() {
  if (MaySetAside()) {
    QDialog::reject();
  }
}

void CWallDlg::OnNew() {
  if (!MaySetAside()) {
    return;
  }
  state_ = core::WallState();
  document_.Close();
  reportBox_->clear();
  sketchPanel_->Clear();
  calculateButton_->setFocus(Qt::OtherFocusReason);
  FollowCase();
}

void CWallDlg::OnOpen() {
  if (!MaySetAside()) {
    return;
  }
  const QString start =
      document_.hasFile() ? QFileInfo(document_.path()).absolutePath() : QDir::homePath();
  const QString path =
      QFileDialog::getOpenFileName(this, QStringLiteral("打开设计文件"), start,
                                   kDesignFilter + QStringLiteral(";;所有文件 (*)"));
  if (!path.isEmpty()) {
    OpenFile(path);
  }
}

void CWallDlg::OnOpenRecent(const QString& path) {
  if (!MaySetAside()) {
    return;
  }
  // A file that has gone leaves the list; one that is only bad stays.
  if (!OpenFile(path) && !QFileInfo::exists(path)) {
    RemoveRecentFile(path);
  }
}

bool CWallDlg::OpenFile(const QString& path) {
  core::DesignCase read;
  if (auto error = ReadDesignFile(path, read)) {
    ShowMessage(this, *error, QMessageBox::Warning);
    return false;
  }
  state_.SaveDesignCase(read);
  state_.SetProcessText({});
  document_.SetFile(QFileInfo(path).absoluteFilePath(), read);
  AddRecentFile(path);
  ShowReport(state_.InputSummary());
  DrawSection();
  FollowCase();
  return true;
}

void CWallDlg::OnSave() {
  if (document_.hasFile()) {
    SaveFile(document_.path());
  } else {
    OnSaveAs();
  }
}

void CWallDlg::OnSaveAs() { SaveAs(); }

bool CWallDlg::SaveAs() {
  const QString path =
      AskSavePath(this, QStringLiteral("另存为"), SuggestedPath(QStringLiteral("json")),
                  {kDesignFilter, QStringLiteral("所有文件 (*)")});
  return !path.isEmpty() && SaveFile(path);
}

bool CWallDlg::SaveFile(const QString& path) {
  if (auto error = WriteDesignFile(path, state_.designCase())) {
    ShowMessage(this, *error, QMessageBox::Warning);
    return false;
  }
  document_.SetFile(QFileInfo(path).absoluteFilePath(), state_.designCase());
  AddRecentFile(path);
  FollowCase();
  return true;
}

QString CWallDlg::SuggestedPath(const QString& suffix) const {
  const QFileInfo file(document_.path());
  const QString directory = document_.hasFile() ? file.absolutePath() : QDir::homePath();
  const QString base = document_.hasFile() ? file.completeBaseName() : QStringLiteral("挡土墙");
  return QDir(directory).filePath(base + QLatin1Char('.') + suffix);
}

BookTitle CWallDlg::Title() const {
  return {document_.hasFile() ? document_.fileName() : QStringLiteral("未命名"),
          QDate::currentDate()};
}

void CWallDlg::OnExportReport() {
  if (reportBox_->document()->isEmpty()) {
    ShowMessage(this, QStringLiteral("报告框是空的，没有可导出的报告。"), QMessageBox::Information);
    return;
  }
  QString filter;
  const QString path =
      AskSavePath(this, QStringLiteral("导出报告"), SuggestedPath(QStringLiteral("txt")),
                  {kUtf8Filter, kGb18030Filter}, &filter);
  if (!path.isEmpty()) {
    ExportReport(path, filter == kGb18030Filter ? TextEncoding::Gb18030 : TextEncoding::Utf8);
  }
}

bool CWallDlg::ExportReport(const QString& path, TextEncoding encoding) {
  const QString failed = QStringLiteral("无法导出报告 %1：\n%2");
  const std::optional<QByteArray> bytes = ReportFileBytes(reportBox_->toPlainText(), encoding);
  if (!bytes) {
    ShowMessage(this, failed.arg(Quoted(path), QStringLiteral("本机没有 GB18030 编码器。")),
                QMessageBox::Warning);
    return false;
  }
  if (auto error = WriteFileAtomically(path, *bytes)) {
    ShowMessage(this, failed.arg(Quoted(path), *error), QMessageBox::Warning);
    return false;
  }
  return true;
}

void CWallDlg::OnExportSketch() {
  if (state_.sectionBlock().empty()) {
    ShowMessage(this, QStringLiteral("截面信息尚未保存，还没有简图。"), QMessageBox::Information);
    return;
  }
  QString filter;
  const QString path =
      AskSavePath(this, QStringLiteral("导出简图"), SuggestedPath(QStringLiteral("png")),
                  {kPngFilter, kSvgFilter}, &filter);
  if (path.isEmpty()) {
    return;
  }
  const bool svg =
      path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) ||
      (filter == kSvgFilter && !path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive));
  if (svg) {
    ExportSectionSvg(path);
    return;
  }
  SketchSizeDialog size(QSize(800, 600), this);
  if (size.exec() == QDialog::Accepted) {
    ExportSketchPng(path, size.chosenSize());
  }
}

bool CWallDlg::ExportSketchPng(const QString& path, QSize size) {
  const QString failed = QStringLiteral("无法导出简图 %1：\n%2");
  const QByteArray png = SketchPng(state_.designCase().wallSection, size);
  if (png.isEmpty()) {
    ShowMessage(this, failed.arg(Quoted(path), QStringLiteral("图片尺寸无效。")),
                QMessageBox::Warning);
    return false;
  }
  if (auto error = WriteFileAtomically(path, png)) {
    ShowMessage(this, failed.arg(Quoted(path), *error), QMessageBox::Warning);
    return false;
  }
  return true;
}

bool CWallDlg::ExportSectionSvg(const QString& path) {
  const QString failed = QStringLiteral("无法导出简图 %1：\n%2");
  const QByteArray svg = SectionSvg(state_.designCase().wallSection);
  if (svg.isEmpty()) {
    ShowMessage(
        this,
        failed.arg(Quoted(path), QStringLiteral("截面尺寸无法按比例绘图（宽度或高度不为正数）。")),
        QMessageBox::Warning);
    return false;
  }
  if (auto error = WriteFileAtomically(path, svg)) {
    ShowMessage(this, failed.arg(Quoted(path), *error), QMessageBox::Warning);
    return false;
  }
  return true;
}

void CWallDlg::OnExportBook() {
  if (!state_.InputComplete()) {
    ShowRefusal(std::string(core::kIncompleteInput));
    return;
  }
  BookExportDialog dialog(
      SuggestedPath(QStringLiteral("pdf")),
      [this](const QString& current) {
        return AskSavePath(this, QStringLiteral("导出计算书 PDF"), current, {kPdfFilter});
      },
      this);
  if (dialog.exec() == QDialog::Accepted) {
    ExportBook(dialog.path(), dialog.contents());
  }
}

bool CWallDlg::ExportBook(const QString& path, const BookContents& contents) {
  const QString failed = QStringLiteral("无法导出计算书 %1：\n%2");
  if (const QString problem = BookFontProblem(); !problem.isEmpty()) {
    ShowMessage(this, failed.arg(Quoted(path), problem), QMessageBox::Warning);
    return false;
  }
  const QByteArray pdf =
      CalculationBookPdf(core::BuildCalculationBook(state_.designCase()), Title(), contents);
  if (pdf.isEmpty()) {
    ShowMessage(this, failed.arg(Quoted(path), QStringLiteral("无法生成 PDF。")),
                QMessageBox::Warning);
    return false;
  }
  if (auto error = WriteFileAtomically(path, pdf)) {
    ShowMessage(this, failed.arg(Quoted(path), *error), QMessageBox::Warning);
    return false;
  }
  return true;
}

void CWallDlg::OnPrint() {
  if (!state_.InputComplete()) {
    ShowRefusal(std::string(core::kIncompleteInput));
    return;
  }
  if (const QString problem = BookFontProblem(); !problem.isEmpty()) {
    ShowMessage(this, QStringLiteral("无法打印计算书：") + problem, QMessageBox::Warning);
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setDocName(QStringLiteral("挡土墙计算书"));
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("打印计算书"));
  // The appendix is chosen on a page of the dialog's options, as in the export.
  auto* options = new QWidget;
  options->setWindowTitle(QStringLiteral("计算书"));
  QCheckBox* appendix = NewAppendixBox(options);
  auto* column = new QVBoxLayout(options);
  column->addWidget(appendix);
  column->addStretch();
  dialog.setOptionTabs({options});
  if (dialog.exec() != QDialog::Accepted) {
    return;
  }
  ChooseAppendix(appendix->isChecked());
  // The book keeps its own margins on the whole sheet.
  printer.setFullPage(true);
  if (PaintCalculationBook(core::BuildCalculationBook(state_.designCase()), Title(), printer,
                           {.appendix = appendix->isChecked()}) == 0) {
    ShowMessage(this, QStringLiteral("无法打印计算书：打印机没有接受。"), QMessageBox::Warning);
  }
}

// The cover is part of the values: a change marks the design file as changed.
void CWallDlg::OnProjectInfo() {
  ProjectDialog form(state_.designCase().project, this);
  if (form.exec() == QDialog::Accepted) {
    state_.SaveProject(form.values());
    FollowCase();
  }
}

void CWallDlg::OnUsage() {
  UsageDialog usage(this);
  usage.exec();
}

// One local file dropped on the window is opened as 打开 would open it, once
// the drop is over (a message box inside the drop would hold up the source).
void CWallDlg::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() == 1 && urls.front().isLocalFile()) {
    event->acceptProposedAction();
  }
}

void CWallDlg::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) {
    return;
  }
  event->acceptProposedAction();
  const QString path = urls.front().toLocalFile();
  QMetaObject::invokeMethod(
      this,
      [this, path] {
        if (MaySetAside()) {
          OpenFile(path);
        }
      },
      Qt::QueuedConnection);
}

}  // namespace wallcheck::gui
