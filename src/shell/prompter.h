// Prompter: every message, question, input box and file choice the system
// shows goes through one of these, so rules stay headless and tests can read
// the message and answer the question.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class Prompter {
public:
    virtual ~Prompter();

    // A message with an OK button and no icon.
    virtual void message(const QString& text) = 0;
    // A Yes/No question; true only on Yes.
    virtual bool question(const QString& text) = 0;
    // An OK/Cancel question; true only on OK.
    virtual bool confirm(const QString& text) = 0;
    // A Yes/No/Cancel question (是/否/取消): go on one way, the other, or not
    // at all. Closing the box is Cancel.
    enum class Answer { Yes, No, Cancel };
    virtual Answer questionWithCancel(const QString& text) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> inputText(const QString& prompt, const QString& initial) = 0;
    // The password prompt: a box showing "*" and one OK button, no cancel;
    // whatever the box holds when it closes is the answer.
    virtual QString inputPassword(const QString& prompt) = 0;

    struct FileChoice {
        QString path;
        int filterIndex = 0;  // which of the offered filters the user chose
    };
    // A save-file dialog over the given filters ("Excel 文件 (*.xls)"); nullopt when cancelled.
    virtual std::optional<FileChoice> chooseSaveFile(const QStringList& filters, const QString& initialName) = 0;
    // An open-file dialog; nullopt when cancelled.
    virtual std::optional<QString> chooseOpenFile(const QStringList& filters) = 0;

    // Two texts of a message joined by a line break.
    static QString lines(const QString& first, const QString& second) { return first + '\n' + second; }

protected:
    // The wait box of long operations, shown and hidden only through a
    // WaitBox guard: a box is on screen exactly while its guard lives, so
    // guards nest and a hide always removes the box shown last.
    friend class WaitBox;
    virtual void showWaitBox(const QString& text) = 0;
    virtual void hideWaitBox() = 0;
};

// Shows the wait box for as long as the guard lives: every way out of the
// work (done, refused, thrown) takes the box away.
class WaitBox {
public:
    WaitBox(Prompter& prompter, const QString& text) : prompter_(&prompter) { prompter.showWaitBox(text); }
    ~WaitBox() { hide(); }
    WaitBox(const WaitBox&) = delete;
    WaitBox& operator=(const WaitBox&) = delete;

    // The next stage of the same work under its own text.
    void say(const QString& text) {
        hide();
        prompter_->showWaitBox(text);
        shown_ = true;
    }
    // Takes the box away before the guard ends (a message follows); safe twice.
    void hide() {
        if (std::exchange(shown_, false)) prompter_->hideWaitBox();
    }

private:
    Prompter* prompter_;
    bool shown_ = true;
};
