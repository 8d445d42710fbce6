#include "gui/wall_dialog.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextCursor>
#include <QVBoxLayout>

#include "core/drawing/section_sketch.h"
#include "core/legacy/calculation.h"
#include "core/model/wall_state.h"
#include "core/version.h"
#include "gui/about_dialog.h"
#include "gui/app_icon.h"
#include "gui/dialog_metrics.h"
#include "gui/explorer/explorer_dialog.h"
#include "gui/forms/ground_dialog.h"
#include "gui/forms/param_dialog.h"
#include "gui/forms/section_dialog.h"
#include "gui/forms/soil_dialog.h"
#include "gui/forms/standard_params_dialog.h"
#include "gui/message_box.h"
#include "gui/qt_text.h"
#include "gui/report_highlighter.h"
#include "gui/sketch_panel.h"
#include "gui/standard/standard_check_dialog.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace wallcheck::gui {
namespace {

const char kDeveloperItem[] = "开发者（碧溪书屋）";

#ifdef Q_OS_WIN
// The About item's command in the system menu; the low four bits of a system
// command are the system's own.
constexpr UINT kAboutCommand = 0x0010;
#endif

// The report's CR LF would reach QPlainTextEdit as a stray CR before each
// paragraph break.
QString ReportDisplayText(const std::string& utf8Text) {
  QString text = ToQString(utf8Text);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

QPushButton* MakeButton(const char* caption, const char* name, const QRect& place,
                        QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(place);
  // Enter belongs to "计 算" wherever the focus is, so no other button may
  // claim it by having the focus.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

CWallDlg::CWallDlg(core::WallState& state, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      state_(state) {
  setObjectName(QStringLiteral("mainWindow"));
  // A window without an icon of its own shows the application's, which
  // CWallApp has already read; reading the SVG again costs at start-up.
  if (QGuiApplication::windowIcon().isNull()) {
    setWindowIcon(ApplicationIcon());
  }
  setFont(SongtiFont());
  setAcceptDrops(true);

  // The controls keep their dialog-unit places inside a client area of the
  // window's size, which the menu bar sits above.
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("clientArea"));
  client->setFixedSize(DialogMetrics(font()).Size(320, 200));
  BuildControls(client);
  BuildSystemMenu();
  BuildMenuBar();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menuBar_);
  layout->addWidget(client);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  FollowCase();
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this] { DrawSection(); });
  // 规范复核 and 设计探索 are windows of their own, not children of this one:
  // they close with it.
  connect(this, &QDialog::finished, this, [this] {
    for (QWidget* beside :
         {static_cast<QWidget*>(standardDialog_.data()), static_cast<QWidget*>(explorer_.data())}) {
      if (beside != nullptr) {
        beside->close();
      }
    }
  });
  calculateButton_->setFocus(Qt::OtherFocusReason);
}

CWallDlg::~CWallDlg() {
  delete standardDialog_.data();
  delete explorer_.data();
}

void CWallDlg::BuildControls(QWidget* client) {
  const DialogMetrics du(font());

  reportBox_ = new QPlainTextEdit(client);
  reportBox_->setObjectName(QStringLiteral("reportBox"));
  reportBox_->setGeometry(du.Rect(0, 0, 186, 200));
  reportBox_->setReadOnly(true);
  // Read-only still lets the user move the caret, select and copy by keyboard.
  reportBox_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  reportBox_->setLineWrapMode(QPlainTextEdit::NoWrap);
  reportBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  reportBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  reportBox_->setUndoRedoEnabled(false);
  reportBox_->setTabChangesFocus(true);
  // Half-width, fixed-width Latin: the soil block's columns line up.
  reportBox_->setFont(ReportFont());
  new ReportHighlighter(reportBox_->document());

  // Each form's button by its group's title: "土层资料 >>".
  const auto opens = [](core::FieldGroup group) {
    return std::string(core::GroupTitle(group)) + " >>";
  };
  soilButton_ = MakeButton(opens(core::FieldGroup::FillSoil).c_str(), "soilButton",
                           du.Rect(194, 5, 66, 14), client);
  sectionButton_ = MakeButton(opens(core::FieldGroup::WallSection).c_str(), "sectionButton",
                              du.Rect(194, 23, 66, 14), client);
  paramButton_ = MakeButton(opens(core::FieldGroup::CalcParams).c_str(), "paramButton",
                            du.Rect(194, 42, 66, 14), client);

  sketchPanel_ = new SketchPanel(client);
  sketchPanel_->setObjectName(QStringLiteral("sketchPanel"));
  sketchPanel_->setGeometry(du.Rect(194, 63, 119, 89));

  calculateButton_ = MakeButton("计 算", "calculateButton", du.Rect(195, 163, 50, 14), client);
  calculateButton_->setAutoDefault(true);
  calculateButton_->setDefault(true);
  exitButton_ = MakeButton("退 出", "exitButton", du.Rect(260, 163, 50, 14), client);

  connect(soilButton_, &QPushButton::clicked, this, &CWallDlg::OnSoilInput);
  connect(sectionButton_, &QPushButton::clicked, this, &CWallDlg::OnSectionInput);
  connect(paramButton_, &QPushButton::clicked, this, &CWallDlg::OnParamInput);
  connect(calculateButton_, &QPushButton::clicked, this, &CWallDlg::accept);
  connect(exitButton_, &QPushButton::clicked, this, &CWallDlg::reject);

  setTabOrder(calculateButton_, exitButton_);
  setTabOrder(exitButton_, soilButton_);
  setTabOrder(soilButton_, sectionButton_);
  setTabOrder(sectionButton_, paramButton_);
  setTabOrder(paramButton_, reportBox_);
}

// The About item sits where a user of this window looks for the title-bar
// menu: on Windows in the system menu itself; elsewhere the window manager
// owns that menu, so it is the window's context menu, also on Alt+Space.
// The About item, 规范复核 and 设计探索 are one action each, shared by this
// menu and the menu bar.
void CWallDlg::BuildSystemMenu() {
  systemMenu_ = new QMenu(this);
  systemMenu_->setObjectName(QStringLiteral("systemMenu"));
  aboutAction_ = systemMenu_->addAction(QString::fromUtf8(kDeveloperItem));
  aboutAction_->setObjectName(QStringLiteral("aboutAction"));
  connect(aboutAction_, &QAction::triggered, this, &CWallDlg::OnAbout);
  standardCheckAction_ = systemMenu_->addAction(QStringLiteral("规范复核 (GB 50007-2011)…"));
  standardCheckAction_->setObjectName(QStringLiteral("standardCheckAction"));
  connect(standardCheckAction_, &QAction::triggered, this, &CWallDlg::OnStandardCheck);
  standardParamsAction_ = new QAction(QStringLiteral("规范复核参数…"), this);
  standardParamsAction_->setObjectName(QStringLiteral("standardParamsAction"));
  connect(standardParamsAction_, &QAction::triggered, this, &CWallDlg::OnStandardParams);
  groundAction_ = new QAction(QStringLiteral("墙后地面与荷载…"), this);
  groundAction_->setObjectName(QStringLiteral("groundAction"));
  connect(groundAction_, &QAction::triggered, this, &CWallDlg::OnGround);
  exploreAction_ = systemMenu_->addAction(QStringLiteral("设计探索…"));
  exploreAction_->setObjectName(QStringLiteral("exploreAction"));
  connect(exploreAction_, &QAction::triggered, this, &CWallDlg::OnExplore);

  auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
  connect(shortcut, &QShortcut::activated, this,
          [this] { systemMenu_->popup(mapToGlobal(QPoint(0, 0))); });

#ifdef Q_OS_WIN
  const HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(winId()), FALSE);
  if (menu != nullptr) {
    const QString item = QString::fromUtf8(kDeveloperItem);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kAboutCommand, reinterpret_cast<LPCWSTR>(item.utf16()));
  }
#endif
}

#ifdef Q_OS_WIN
bool CWallDlg::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
  const auto* msg = static_cast<const MSG*>(message);
  if (msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) == kAboutCommand) {
    OnAbout();
    *result = 0;
    return true;
  }
  return QDialog::nativeEvent(eventType, message, result);
}
#endif

void CWallDlg::contextMenuEvent(QContextMenuEvent* event) {
  systemMenu_->popup(event->globalPos());
}

void CWallDlg::ShowReport(const std::string& utf8Text) {
  reportBox_->setPlainText(QString());
  const int length = reportBox_->document()->characterCount() - 1;
  reportBox_->setFocus(Qt::OtherFocusReason);
  QTextCursor caret = reportBox_->textCursor();
  caret.setPosition(length);
  reportBox_->setTextCursor(caret);
  reportBox_->ensureCursorVisible();
  // The box keeps no undo history, so the insertion cannot be undone.
  caret.insertText(ReportDisplayText(utf8Text));
  reportBox_->setTextCursor(caret);
  reportBox_->ensureCursorVisible();
}

void CWallDlg::DrawSection() {
  if (state_.sectionBlock().empty()) {
    return;
  }
  // One raster pixel per device pixel, also on a scaled screen.
  const qreal scale = sketchPanel_->devicePixelRatioF();
  core::SketchCanvas canvas(qRound(sketchPanel_->width() * scale),
                            qRound(sketchPanel_->height() * scale));
  core::DrawSection(state_, canvas);
  sketchPanel_->ShowCanvas(canvas);
}

// Each form edits a copy of its group; only a save writes the group back, so
// a cancelled form leaves the values, the report and the sketch as they were.
void CWallDlg::OnSoilInput() {
  CSoilDlg form(state_.designCase().fillSoil, this);
  if (form.exec() != QDialog::Accepted) {
    return;
  }
  state_.SaveFillSoil(form.values());
  ShowReport(state_.InputSummary());
  DrawSection();
  FollowCase();
}

void CWallDlg::OnSectionInput() {
  CSectionDlg form(state_.designCase().wallSection, this);
  if (form.exec() != QDialog::Accepted) {
    return;
  }
  state_.SaveWallSection(form.values());
  ShowReport(state_.InputSummary());
  DrawSection();
  FollowCase();
}

void CWallDlg::OnParamInput() {
  CParamDlg form(state_.designCase().calcParams, tableSelector_, this);
  if (form.exec() != QDialog::Accepted) {
    return;
  }
  state_.SaveCalcParams(form.values());
  ShowReport(state_.InputSummary());
  DrawSection();
  FollowCase();
}

void CWallDlg::accept() { OnCalculate(); }

void CWallDlg::OnCalculate() {
  const core::CalcOutcome outcome = core::RunCalculation(state_);
  if (outcome.refused) {
    ShowRefusal(outcome.text);
  } else {
    ShowReport(outcome.text);
  }
  if (standardDialog_ != nullptr) {
    standardDialog_->Refresh();
  }
}

void CWallDlg::OnStandardCheck() {
  if (!state_.InputComplete()) {
    ShowRefusal(std::string(core::kIncompleteInput));
    return;
  }
  if (standardDialog_ == nullptr) {
    standardDialog_ = new StandardCheckDialog(state_);
    standardDialog_->setAttribute(Qt::WA_DeleteOnClose);
    connect(standardDialog_, &StandardCheckDialog::paramsRequested, this,
            [this] { EditStandardParams(standardDialog_); });
    standardDialog_->PlaceBeside(this);
  } else {
    standardDialog_->Refresh();
  }
  standardDialog_->show();
  standardDialog_->raise();
  standardDialog_->activateWindow();
}

void CWallDlg::OnStandardParams() { EditStandardParams(this); }

// The standard check's inputs are in no input block and not in the report:
// a save leaves the report box as it is.
void CWallDlg::EditStandardParams(QWidget* over) {
  CStandardParamsDlg form(state_.designCase().standardCheck, over);
  if (form.exec() != QDialog::Accepted) {
    return;
  }
  state_.SaveStandardCheckParams(form.values());
  FollowCase();
}

// The ground is in no input block and not in the report: a save leaves the
// report box as it is, and goes into the design file.
void CWallDlg::OnGround() {
  CGroundDlg form(state_.designCase().ground, state_.designCase().wallSection, this);
  if (form.exec() != QDialog::Accepted) {
    return;
  }
  state_.SaveGround(form.values());
  FollowCase();
}

void CWallDlg::OnExplore() {
  if (explorer_ == nullptr) {
    explorer_ = new ExplorerDialog(state_.designCase());
    explorer_->setAttribute(Qt::WA_DeleteOnClose);
    explorer_->SetCaseFile(document_.path());
    connect(explorer_, &ExplorerDialog::applied, this, &CWallDlg::StoreExplored);
    explorer_->PlaceBeside(this);
  }
  explorer_->show();
  explorer_->raise();
  explorer_->activateWindow();
}

void CWallDlg::StoreExplored(const core::DesignCase& chosen) {
  const core::DesignCase before = state_.designCase();
  const auto groupChanged = [&](core::FieldGroup group) {
    for (const core::DesignField& field : core::DesignFields()) {
      if (field.group == group && !core::SameBits(field.get(chosen), field.get(before))) {
        return true;
      }
    }
    return false;
  };
  bool changed = false;
  if (groupChanged(core::FieldGroup::FillSoil)) {
    state_.SaveFillSoil(chosen.fillSoil);
    changed = true;
  }
  if (groupChanged(core::FieldGroup::WallSection)) {
    state_.SaveWallSection(chosen.wallSection);
    changed = true;
  }
  if (groupChanged(core::FieldGroup::CalcParams)) {
    state_.SaveCalcParams(chosen.calcParams);
    changed = true;
  }
  if (groupChanged(core::FieldGroup::StandardCheck)) {
    state_.SaveStandardCheckParams(chosen.standardCheck);
    changed = true;
  }
  if (changed) {
    ShowReport(state_.InputSummary());
    DrawSection();
    FollowCase();  // the explored values are changes to the design file
  }
}

void CWallDlg::ShowRefusal(const std::string& utf8Message) {
  ShowMessage(this, ToQString(utf8Message), QMessageBox::NoIcon);
}

void CWallDlg::OnAbout() {
  CAboutDlg about(this);
  about.exec();
}

// The sketch follows the window through everything that may have spoilt or
// resized it: resizing, showing and hiding, activation either way and the
// keyboard focus. The application-wide activation is connected in the
// constructor, and the background repaint in paintEvent.
bool CWallDlg::event(QEvent* event) {
  const bool handled = QDialog::event(event);
  switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::FocusIn:
      DrawSection();
      break;
    default:
      break;
  }
  return handled;
}

void CWallDlg::paintEvent(QPaintEvent* event) {
  DrawSection();
  QDialog::paintEvent(event);
}

}  // namespace wallcheck::gui
