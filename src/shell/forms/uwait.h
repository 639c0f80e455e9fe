// Tfrmwait: the wait box long operations show while they block the window.
#pragma once

#include <QDialog>

class QLabel;

class Tfrmwait : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmwait(QWidget* parent = nullptr);
    QLabel* Label1;
};

// A new box with the text, on screen and painted before it is returned: the
// caller is about to block the event loop, and a box the window system has
// not yet mapped would show as an empty frame until the work is done.
Tfrmwait* openWaitBox(const QString& text);
// A new box as openWaitBox; the global reference now points to it (a box
// shown before stays on screen).
void ShowWaitBox(const QString& text);
// Destroys the box the global reference points to; safe with none, and twice.
void HideWaitBox();
// The box the global reference points to, for tests.
Tfrmwait* currentWaitBox();
