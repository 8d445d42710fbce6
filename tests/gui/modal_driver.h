#pragma once

// Drives modal windows from a test: a step runs on the next modal window that
// opens, and a watchdog closes any modal window nobody expected, so that a
// wrong turn fails the test instead of hanging it.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace wallcheck::test {

// A failed check inside a modal step returns from the step only: call this
// right after the action that ran the step, so that the test ends there too.
#define WALLCHECK_RETURN_IF_FAILED()  \
  do {                                \
    if (QTest::currentTestFailed()) { \
      return;                         \
    }                                 \
  } while (false)

inline void CloseModal(QWidget* modal) {
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    dialog->reject();
  } else {
    modal->close();
  }
}

// Runs `step` once, on the first modal window that opens while this object
// lives (seen from inside that window's own event loop). A step whose check
// failed leaves the window open: it is closed at once, so that the test does
// not wait for the watchdog. Going out of scope withdraws a step that never
// ran, so it cannot catch a later window.
class ModalStep {
 public:
  explicit ModalStep(std::function<void(QWidget*)> step) : step_(std::move(step)) {
    before_ = QApplication::activeModalWidget();
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  ModalStep(const ModalStep&) = delete;
  ModalStep& operator=(const ModalStep&) = delete;

  bool ran() const { return ran_; }

 private:
  void Poll() {
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != before_ && modal->isVisible()) {
      timer_.stop();
      ran_ = true;
      step_(modal);
      if (QTest::currentTestFailed() && modal != nullptr && modal->isVisible()) {
        CloseModal(modal);
      }
    }
  }

  std::function<void(QWidget*)> step_;
  QPointer<QWidget> before_;
  QTimer timer_;
  bool ran_ = false;
};

// What a message box showed.
struct SeenMessage {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
  QStringList buttonTexts;
};

// Closes the message box `modal` with its OK button (or its first button)
// and hands back what it showed.
inline void AnswerMessage(QWidget* modal, SeenMessage* seen) {
  auto* box = qobject_cast<QMessageBox*>(modal);
  if (box == nullptr) {
    seen->caption = QStringLiteral("<not a message box: %1>").arg(modal->windowTitle());
    CloseModal(modal);
    return;
  }
  seen->caption = box->windowTitle();
  seen->text = box->text();
  seen->icon = box->icon();
  seen->buttons = static_cast<int>(box->buttons().size());
  for (QAbstractButton* button : box->buttons()) {
    seen->buttonTexts << button->text();
  }
  QAbstractButton* ok = box->button(QMessageBox::Ok);
  (ok != nullptr ? ok : box->buttons().value(0))->click();
}

// Closes any modal window left open longer than a few seconds and keeps its
// caption, for the test to report.
class ModalWatchdog {
 public:
  ModalWatchdog() {
    timer_.setInterval(100);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Check(); });
    timer_.start();
  }

  QStringList TakeClosed() {
    QStringList closed = closed_;
    closed_.clear();
    return closed;
  }

 private:
  void Check() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != watched_) {
      watched_ = modal;
      since_.start();
      return;
    }
    if (modal == nullptr || since_.elapsed() < 4000) {
      return;
    }
    closed_ << modal->windowTitle();
    CloseModal(modal);
  }

  QTimer timer_;
  QPointer<QWidget> watched_;
  QElapsedTimer since_;
  QStringList closed_;
};

// What a widget paints of itself, in device pixels, over a magenta ground: a
// pixel the widget leaves unpainted shows magenta, not whatever the screen
// held before.
inline QImage PaintedPixels(QWidget* widget) {
  const qreal scale = widget->devicePixelRatioF();
  QImage picture(widget->size() * scale, QImage::Format_RGB888);
  picture.setDevicePixelRatio(scale);
  picture.fill(Qt::magenta);
  widget->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
  picture.setDevicePixelRatio(1);
  return picture;
}

// A real picture (not a null image) of which every pixel is black.
inline bool AllBlack(const QImage& picture) {
  if (picture.isNull()) {
    return false;
  }
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (QColor(picture.pixel(x, y)) != QColor(Qt::black)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace wallcheck::test
