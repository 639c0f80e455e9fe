// Keys sent as from a keyboard, to whatever has the focus: typed text, and
// keys through the shortcut check first (Alt letters, F-keys).
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// The widget a key goes to. Without one (on a loaded machine a window can
// lose the focus) the test fails here, naming the key, and the key is not
// sent: the test tool would abort the whole run on a key sent to nothing.
inline QWidget* focusFor(const QString& keyName) {
    QWidget* w = QApplication::focusWidget();
    if (!w) ADD_FAILURE() << "no widget has the focus to take the key " << keyName.toStdString();
    return w;
}

inline void typeText(const QString& text) {
    for (const QChar c : text) {
        QWidget* w = focusFor(QString("'%1' of '%2'").arg(c).arg(text));
        if (!w) return;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}
inline void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* w = focusFor(QKeySequence(k | int(modifiers)).toString());
    if (!w) return;
    QTest::keyClick(w, Qt::Key(k), modifiers);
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
