#include "shell/forms/focusreturn.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

namespace {

bool isModalWindow(const QWidget* w) {
    return w->isWindow() && w->isModal() && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip);
}

QWidget* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
    return nullptr;
}

}  // namespace

void FocusReturn::install() {
    static FocusReturn* installed = nullptr;
    if (installed || !qApp) return;
    installed = new FocusReturn(qApp);
    qApp->installEventFilter(installed);
}

bool FocusReturn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !isModalWindow(w)) return false;
    if (event->type() == QEvent::Show) {
        // Before the dialog takes it: where the keyboard is now.
        QWidget* active = QApplication::activeWindow();
        if (active != w) opened_.append({w, active, QApplication::focusWidget()});
        return false;
    }
    for (qsizetype i = opened_.size() - 1; i >= 0; --i) {
        if (opened_[i].dialog != w) continue;
        const Opened closed = opened_.takeAt(i);
        // After the dialog is off the screen and Qt's own activation has run.
        QTimer::singleShot(0, this, [this, closed] { giveBack(closed); });
        break;
    }
    // Dialogs gone without a hide leave nothing behind.
    opened_.removeIf([](const Opened& o) { return !o.dialog; });
    return false;
}

void FocusReturn::giveBack(const Opened& opened) {
    // Another dialog open meanwhile keeps the keyboard.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
        if (QApplication::activeWindow() != modal) modal->activateWindow();
        return;
    }
    QWidget* window = opened.window && opened.window->isVisible() ? opened.window.data() : mainWindow();
    if (!window) return;
    if (QApplication::activeWindow() != window) window->activateWindow();
    // The window gives the keyboard back to its own focused control, which a
    // rule may have chosen after its message (the box to correct); only a
    // window left without one gets the control it had.
    if (!window->focusWidget() && opened.focus && opened.focus->isVisible() && opened.focus->window() == window)
        opened.focus->setFocus(Qt::ActiveWindowFocusReason);
}
