// Keys sent as from a keyboard, to whatever has the focus: typed text, and
// keys through the shortcut check first (Alt letters, F-keys).
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// A key sent without a receiver fails the test that sent it, naming the key,
// and is not sent: the test tool would abort the whole run instead. On a
// loaded machine a window can lose the focus before its keys arrive.
inline bool noReceiver(const QString& keyName) {
    ADD_FAILURE() << "nothing has the focus to take the key " << keyName.toStdString();
    return true;
}

// Typed text goes to the focused widget.
inline void typeText(const QString& text) {
    for (const QChar c : text) {
        QWidget* w = QApplication::focusWidget();
        if (!w && noReceiver(QString("'%1' of '%2'").arg(c).arg(text))) return;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}
// A key goes where the test tool sends it: the focused widget, or else an
// open menu, the focused window or the active one.
inline void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (!QApplication::focusWidget() && !QWidget::keyboardGrabber() && !QApplication::activePopupWidget()
        && !QGuiApplication::focusWindow() && !QApplication::activeWindow()
        && noReceiver(QKeySequence(k | int(modifiers)).toString()))
        return;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), modifiers);
    QApplication::processEvents();  // a cell editor ends on Enter a moment later
}
inline void alt(char letter) { key(Qt::Key_A + (letter - 'A'), Qt::AltModifier); }
// In a dialog a button's Alt letter is Qt's own: the button flashes, then clicks.
inline void altInDialog(char letter) {
    alt(letter);
    QTest::qWait(200);
}

inline void showActive(QWidget* w) {
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}
