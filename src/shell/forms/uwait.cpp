/*
 * Shows a fixed-size wait dialog with a turning spinner and a text label, centred on the primary
 * screen over whichever window is active. openWaitBox creates and shows a box, then runs the event
 * loop without user input until the window system has exposed it, so the text is painted before
 * the caller blocks. ShowWaitBox keeps the newest box in a file-level guarded pointer, which
 * HideWaitBox deletes and clears.
 */
#include "shell/forms/uwait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace {

// A QPointer reads null once its box is destroyed by any other path, such as with its parent, so
// HideWaitBox never deletes a freed box.
QPointer<Tfrmwait> lastBox;

// A small spinner at the left of the box; it turns whenever the event loop gets a turn.
class Spinner : public QWidget {
public:
    explicit Spinner(QWidget* parent) : QWidget(parent) {
        setFixedSize(32, 32);
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            // Twelve steps at one per 80 ms tick make a full turn every 960 ms.
            step_ = (step_ + 1) % 12;
            update();
        });
        timer->start(80);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        for (int i = 0; i < 12; ++i) {
            QColor c(0, 70, 140);
            // With integer arithmetic k = (i + 12 - step_) % 12 gives alpha 40 + 215 * k / 12. The
            // spoke at i == step_ is the faintest at 40, and the one just behind it, k = 11, is
            // the darkest at 237.
            c.setAlpha(40 + 215 * ((i + 12 - step_) % 12) / 12);
            p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(0, 7), QPointF(0, 13));
            p.rotate(30);
        }
    }

private:
    int step_ = 0;
};

}  // namespace

// CustomizeWindowHint together with only WindowTitleHint gives a title bar without close, minimise
// or maximise buttons.
Tfrmwait::Tfrmwait(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmwait");
    setWindowTitle("Quorvel商业信息系统...");
    setFixedSize(341, 60);
    setCursor(Qt::WaitCursor);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(new Spinner(this));
    Label1 = new QLabel("正在加载数据,请等待....", this);
    Label1->setObjectName("Label1");
    layout->addWidget(Label1, 1);
}

Tfrmwait* openWaitBox(const QString& text) {
    // The parent is the active window, which can be null; the box is then a top-level window.
    auto* box = new Tfrmwait(QApplication::activeWindow());
    box->Label1->setText(text);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        box->move(screen->geometry().center() - box->rect().center());
    box->show();
    // A window manager maps and exposes the new window a moment later; the
    // box is painted once it is exposed (or after a second at most).
    QElapsedTimer waited;
    waited.start();
    // The wait ends when the box is hidden, when it is exposed, or after 1000 ms. Excluding user
    // input keeps clicks from reaching the window that is about to block, and the 5 ms sleep keeps
    // the loop from spinning.
    while (box->isVisible() && !(box->windowHandle() && box->windowHandle()->isExposed()) && waited.elapsed() < 1000) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
    box->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return box;
}

// The previous box is not deleted, because only the reference moves to the new one.
void ShowWaitBox(const QString& text) { lastBox = openWaitBox(text); }

void HideWaitBox() {
    // The box is deleted at once; deferred deletion would need an event loop that the blocked
    // caller may not run.
    if (lastBox) delete lastBox.data();
    lastBox = nullptr;
}

Tfrmwait* currentWaitBox() { return lastBox.data(); }
