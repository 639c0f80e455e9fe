// The history-data mode: the book's connection moved to the copy month-end
// made of a chosen month, looked at only, and back to the working book. The
// main window shows the mode (its own menu bar, the period in the status
// bar); this decides what is open.
#pragma once

#include <QString>

#include <functional>

class Prompter;
class QWidget;
class Session;
class Tfdbm;

class HistoryMode {
public:
    // What the mode asks of the main window.
    struct Window {
        QWidget* dialogParent;                          // of the period dialog
        std::function<bool()> shown;                    // the history menu bar is the one shown
        std::function<void(bool)> showMenus;            // the history menu bar, or the normal one
        std::function<void(const QString&)> setPeriod;  // the status bar's period panel
        std::function<bool()> closeOneChild;            // false when no child window is open
        std::function<void()> backToWork;               // the normal menus as the work state has them
    };
    HistoryMode(Tfdbm& dbm, Session& session, Prompter& prompter, Window window);

    void enter();
    void changePeriod();
    // Closes one child window per use while any is open, as Alt+X does in
    // normal mode; with none left, the working book again.
    void returnToNormal();

private:
    // The month the period dialog chooses: its copy's path, or empty when cancelled.
    QString choosePeriod(bool tellPeriod);
    // Runs a reopening of the book; a failure there leaves no book to work
    // on: the database layer's message, and the program ends.
    bool reopenOrStop(const std::function<void()>& reopen);
    QString periodText() const;

    Tfdbm& dbm_;
    Session& session_;
    Prompter& prompter_;
    Window window_;
};
