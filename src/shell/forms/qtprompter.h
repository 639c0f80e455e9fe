// QtPrompter: the Prompter on screen, with Qt message boxes captioned
// "Quorvel商业信息系统".
#pragma once

#include "shell/prompter.h"

#include <QList>
#include <QPointer>

class QWidget;
class Tfrmwait;

class QtPrompter : public Prompter {
public:
    static constexpr const char* kCaption = "Quorvel商业信息系统";

    void message(const QString& text) override;
    bool question(const QString& text) override;
    bool confirm(const QString& text) override;
    Answer questionWithCancel(const QString& text) override;
    std::optional<QString> inputText(const QString& prompt, const QString& initial) override;
    QString inputPassword(const QString& prompt) override;
    std::optional<FileChoice> chooseSaveFile(const QStringList& filters, const QString& initialName) override;
    std::optional<QString> chooseOpenFile(const QStringList& filters) override;

protected:
    // Nested waits push and pop in order, so each hide closes the most recent show.
    void showWaitBox(const QString& text) override;
    void hideWaitBox() override;

private:
    // Each call returns the window active at that moment, so every box opens over the window the
    // user is working in.
    static QWidget* parent();
    // Guarded pointers: a box destroyed elsewhere becomes null instead of dangling.
    QList<QPointer<Tfrmwait>> waitBoxes_;  // the last shown last
};
