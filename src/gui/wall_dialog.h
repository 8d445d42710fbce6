#pragma once

#include <QDialog>
#include <QPointer>
#include <string>

#include "gui/book/calculation_book.h"
#include "gui/explorer/explorer_dialog.h"
#include "gui/files/case_document.h"
#include "gui/files/exports.h"
#include "gui/forms/table_selector.h"
#include "gui/standard/standard_check_dialog.h"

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
// it, and on at most one design file. Closing it ends the run, and with it
// the program; when the values differ from the design file's (or, with no
// file, from the start state), only after asking whether to save them.
// 规范复核 and 设计探索 open beside it as top-level windows of their own,
// which it owns: they close when it closes and go when it goes.
class CWallDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CWallDlg(core::WallState& state, QWidget* parent = nullptr);
  ~CWallDlg() override;
  CWallDlg(const CWallDlg&) = delete;
  CWallDlg& operator=(const CWallDlg&) = delete;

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
  bool ExportBook(const QString& path, const BookContents& contents = {});

  const CaseDocument& document() const { return document_; }
  // The open 规范复核 window, or null.
  StandardCheckDialog* standardCheckWindow() const { return standardDialog_; }
  // The open 设计探索 window, or null.
  ExplorerDialog* explorerWindow() const { return explorer_; }

 public slots:
  void OnSoilInput();
  void OnSectionInput();
  void OnParamInput();
  void OnCalculate();
  void OnAbout();
  // 规范复核: the standard check in a window of its own beside this one,
  // which follows every calculation and every change of the values; refuses
  // as "计 算" does until all three forms have been saved. Asked again, it
  // brings that window to the front.
  void OnStandardCheck();
  // 规范复核参数: the form of the standard check's own inputs.
  void OnStandardParams();
  // 墙后地面与荷载: the form of the ground behind the wall.
  void OnGround();
  // 设计探索: the explorer over a copy of the case, in a window of its own
  // that follows every change of the values; its 应用 stores the chosen
  // values as the forms' saves would. Asked again, it brings that window to
  // the front.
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
  // once unsaved values were saved or given up.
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
  // After every change of the values or of the file: the caption, the
  // modified mark, the 规范复核 and the 设计探索 windows.
  void FollowCase();
  // The explorer's 应用: each group it changed is stored as its form's save
  // would store it.
  void StoreExplored(const core::DesignCase& chosen);
  // The standard check's form over `over`; a save stores its group.
  void EditStandardParams(QWidget* over);
  // Whether the values differ from the design file's, or with no file from
  // the start state.
  bool HasUnsavedValues() const;
  // Whether the current values may be set aside: nothing unsaved, or saved
  // now (to a file asked for when there is none), or given up, as the user
  // answers.
  bool MaySetAside();
  // 另存为: asks for a path and saves there; false when cancelled or failed.
  bool SaveAs();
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
  QAction* standardParamsAction_ = nullptr;
  QAction* groundAction_ = nullptr;
  QAction* exploreAction_ = nullptr;
  QPointer<StandardCheckDialog> standardDialog_;
  QPointer<ExplorerDialog> explorer_;
};

}  // namespace wallcheck::gui
