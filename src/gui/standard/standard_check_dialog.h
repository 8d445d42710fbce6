#pragma once

#include <QDialog>
#include <QString>
#include <QTableWidget>

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QVBoxLayout;

namespace wallcheck::core {
class WallState;
struct StandardCheck;
struct OverallStability;
struct DesignCheck;
}  // namespace wallcheck::core

namespace wallcheck::gui {

// A read-only table of the standard check that copies itself as text: Ctrl+C
// and its context menu give the selected rows, or the whole table when none
// is selected, tab-separated under the header line.
class CopyableTable : public QTableWidget {
  Q_OBJECT

 public:
  using QTableWidget::QTableWidget;

  // The header line and the rows (every row, or only the selected ones when
  // `selectedOnly` and some are), cells joined by tabs, lines by "\n".
  QString Text(bool selectedOnly) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};

// 规范复核 (GB 50007-2011): the standard check of the session's case, a
// top-level window of its own (Qt::Window: it has no parent and stays out of
// the main window's way, either raised over the other) beside the main
// window. It follows the case: Refresh()
// reads the state again (the main window calls it after every 计 算, every
// form's save, every file opened).
//
// Above, the overall verdict. Then one tab per situation, each a page of
// sections that scrolls as a whole, every section a table fed from one of the
// core's tables of the check's record:
// - 静力工况: the report's values beside the standard check's — α, Ka, Ea,
//   z, Eax, Eaz, Kt, Ks, e, Pkmax, Pkmin, the required fa, then the three
//   verdicts, 满足 in green and 不满足 in red. The report's values are turned
//   into the standard check's units (its mm into m) and printed as the report
//   prints numbers, three decimals cut off; "—" stands for a value that is
//   not finite. A note says how the report's definitions differ. Then every
//   value and verdict of the static situation, the water apart from the soil
//   (水土分算) and the bearing capacity (fak given).
// - 地震工况 (seismicIntensity > 0): its values and verdicts, or
//   "不适用: " and the reason.
// - 墙身强度: each section's verdicts and values, or why it was skipped, and
//   the notes on how the sections are taken.
// - 整体稳定: the slip-circle search's verdict and critical circle in each
//   situation (it takes some tens of milliseconds, which a refresh can
//   afford), or why there is none.
// Below, the standard check's working, read-only, selectable and copyable.
class StandardCheckDialog : public QDialog {
  Q_OBJECT

 public:
  // `state` outlives the window.
  explicit StandardCheckDialog(const core::WallState& state, QWidget* parent = nullptr);

  // The comparison table's columns.
  enum Column {
    kQuantityColumn,
    kReportColumn,
    kStandardColumn,
    kUnitColumn,
    kColumnCount,
  };

  // Computes the check of the state's case again and shows it, on the same
  // tab as before where it still exists.
  void Refresh();

  // Sizes the window to what it shows, within the free area of the screen
  // `anchor` is on, and places it beside `anchor`'s window, wholly on that
  // screen (gui::PlaceBeside).
  void PlaceBeside(QWidget* anchor);

  // Every table of the tab shown, each under its title, as CopyableTable
  // copies them; blank lines between.
  QString CurrentTabText() const;

 signals:
  // The 规范复核参数… button: the owner opens the form.
  void paramsRequested();

 private:
  QWidget* AddPage(const QString& title, const char* name);
  void FillStaticPage(QVBoxLayout* page, const core::DesignCheck& check);
  void FillSeismicPage(QVBoxLayout* page, const core::DesignCheck& check);
  void FillBodyPage(QVBoxLayout* page, const core::DesignCheck& check);
  void FillOverallPage(QVBoxLayout* page, const core::DesignCheck& check);

  const core::WallState& state_;
  QLabel* verdict_;
  QTabWidget* tabs_;
  QPlainTextEdit* text_;
};

}  // namespace wallcheck::gui
