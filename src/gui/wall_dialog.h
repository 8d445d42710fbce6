#pragma once

#include <QDialog>
#include <string>

#include "gui/table_selector.h"

class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace wallcheck {

class SketchPanel;
class WallState;

// The main window: the report box, the three input buttons, the sketch panel,
// "计 算" and "退 出". It works on the session's one WallState, which outlives
// it. Closing it in any way ends the modal run, and with it the program.
class CWallDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CWallDlg(WallState& state, QWidget* parent = nullptr);

  // Makes `utf8Text` (CR LF line ends) the whole content of the report box,
  // with the caret after its end, the end in view and the focus on the box.
  // It cannot be undone.
  void ShowReport(const std::string& utf8Text);

  // Repaints the sketch panel from the current section, at the panel's size.
  // Does nothing until the section form has been saved once.
  void DrawSection();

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

  // The OK command (Enter, "计 算") calculates; the window stays open.
  void accept() override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
#ifdef Q_OS_WIN
  bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

 private:
  void BuildControls();
  void BuildSystemMenu();
  void ShowRefusal(const std::string& utf8Message);

  WallState& state_;
  TableSelector tableSelector_;
  QPlainTextEdit* reportBox_ = nullptr;
  QPushButton* soilButton_ = nullptr;
  QPushButton* sectionButton_ = nullptr;
  QPushButton* paramButton_ = nullptr;
  SketchPanel* sketchPanel_ = nullptr;
  QPushButton* calculateButton_ = nullptr;
  QPushButton* exitButton_ = nullptr;
  QMenu* systemMenu_ = nullptr;
};

}  // namespace wallcheck
