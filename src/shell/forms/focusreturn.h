// FocusReturn: when a modal dialog or message box closes, the window that was
// active before it is activated again and its control that had the keyboard
// gets it back — or, when that window is gone, the main window. A window
// manager otherwise may leave no window active after a dialog (one closed
// right after its own message box, say), and the Alt letters then reach
// nothing until a mouse click.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class FocusReturn : public QObject {
public:
    // Watches the whole application; installed once.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    struct Opened {
        QPointer<QWidget> dialog;
        QPointer<QWidget> window;  // active when the dialog opened
        QPointer<QWidget> focus;   // its control with the keyboard then
    };
    void giveBack(const Opened& opened);
    QList<Opened> opened_;
};
