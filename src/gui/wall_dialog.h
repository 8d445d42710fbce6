#pragma once

#include <QDialog>
#include <string>

#include "gui/files/case_document.h"
#include "gui/files/exports.h"
#include "gui/forms/table_selector.h"

class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

namespace wallcheck::core {
class WallState;
}  // namespace wallcheck::core

namespace wallcheck::gui {

class SketchPanel;
struct BookTitle;

// The main window: a menu bar over the client area, which holds the report
// box, the three input buttons, the sketch panel, "计 算" and "退 出" at their
// dialog-unit places. It works on the session's one WallState, which outlives
// it, and on at most one design file. Closing it ends the modal run, and with
// it the program; with a design file whose values were changed, only after
// asking whether to save them.
class CWallDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CWallDlg(core::WallState& state, QWidget* parent = nullptr);

  // Makes `utf8Text` (CR LF line ends) the whole content of the report box,
  // with the caret after its end, the end in view and the focus on the box.
  // It cannot be undone.
  void ShowReport(const std::string& utf8Text);

  // Repaints the sketch panel from the current section, at the panel's size.
  // Does nothing until the section form has been saved once.
  void DrawSection();

  // Opens the design file as if each form had been saved with its values:
  // the input summary in the report box, the sketch redrawn, the file in the
  // caption. A file that cannot be read is refused in a message box and
  // nothing changes. Asks nothing about unsaved changes (the commands do).
  bool OpenFile(const QString& path);
  // Writes the design file atomically and makes it the window's file; a
  // failure is said in a message box and leaves any old file whole.
  bool SaveFile(const QString& path);
  // The exports behind the 文件 menu's dialogs; each says why in a message
  // box when it fails, and writes atomically.
  bool ExportReport(const QString& path, TextEncoding encoding);
  bool ExportSketchPng(const QString& path, QSize size);
  bool ExportSectionSvg(const QString& path);
  bool ExportBook(const QString& path);

  const CaseDocument& document() const { return document_; }

 public slots:
  void OnSoilInput();
  void OnSectionInput();
  void OnParamInput();
  void OnCalculate();
  void OnAbout();
  // 规范复核: the standard check beside the report; refuses as "计 算" does
  // until all three forms have been saved.
  void OnStandardCheck();
  // 设计探索: the explorer over a copy of the case; its 应用 stores the
  // chosen values as the forms' saves would.
  void OnExplore();

  // 文件 menu.
  void OnNew();
  void OnOpen();
  void OnOpenRecent(const QString& path);
  void OnSave();
  void OnSaveAs();
  void OnExportReport();
  void OnExportSketch();
  void OnExportBook();
  void OnPrint();
  // 计算书信息: the book's cover, kept with the design file's values.
  void OnProjectInfo();
  // 帮助 menu.
  void OnUsage();

  // The OK command (Enter, "计 算") calculates; the window stays open.
  void accept() override;
  // The cancel command (Esc, "退 出", the close box, 退出): ends the run,
  // once unsaved changes to the design file were saved or given up.
  void reject() override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
#ifdef Q_OS_WIN
  bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

 private:
  void BuildControls(QWidget* client);
  void BuildMenuBar();
  void FillRecentMenu();
  void BuildSystemMenu();
  void ShowRefusal(const std::string& utf8Message);
  // After every change of the values or of the file: caption and mark.
  void UpdateCaption();
  // Whether the current values may be set aside: nothing unsaved, or saved
  // now, or given up, as the user answers.
  bool MaySetAside();
  BookTitle Title() const;
  QString SuggestedPath(const QString& suffix) const;

  core::WallState& state_;
  CaseDocument document_;
  TableSelector tableSelector_;
  QMenuBar* menuBar_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QPlainTextEdit* reportBox_ = nullptr;
  QPushButton* soilButton_ = nullptr;
  QPushButton* sectionButton_ = nullptr;
  QPushButton* paramButton_ = nullptr;
  SketchPanel* sketchPanel_ = nullptr;
  QPushButton* calculateButton_ = nullptr;
  QPushButton* exitButton_ = nullptr;
  QMenu* systemMenu_ = nullptr;
  QAction* aboutAction_ = nullptr;
  QAction* standardCheckAction_ = nullptr;
  QAction* exploreAction_ = nullptr;
};

}  // namespace wallcheck::gui
