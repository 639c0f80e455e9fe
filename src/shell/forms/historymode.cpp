/*
 * Moves the book's connection between the working book and the month copies. choosePeriod asks for
 * a month and checks that its copy exists, enter and changePeriod open that copy with openHistory,
 * and returnToNormal reopens the working book. A failed open shows a message and reopens what was
 * open before through reopenOrStop; if that reopen fails too, the session is logged out and the
 * application exits with code 1. The Window callbacks change the menus and the status bar only
 * after an open succeeds.
 */
#include "shell/forms/historymode.h"

#include "shell/forms/usethis.h"
#include "shell/paths.h"
#include "shell/prompter.h"
#include "shell/session.h"
#include "shell/udbm.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QSpinBox>

namespace {
const QString kCannotOpenPeriod = Prompter::lines("无法打开指定期间数据,", "指定期间无效!");
}

HistoryMode::HistoryMode(Tfdbm& dbm, Session& session, Prompter& prompter, Window window)
    : dbm_(dbm), session_(session), prompter_(prompter), window_(std::move(window)) {}

QString HistoryMode::choosePeriod(bool tellPeriod) {
    TfrmSetHis dialog(session_.businessYear(), session_.businessMonth(), window_.dialogParent);
    if (dialog.exec() != QDialog::Accepted) return {};
    const int year = dialog.spyy->value(), month = dialog.spmm->value();
    if (tellPeriod) prompter_.message(QString("查询数据期间:%1年%2月").arg(year).arg(month, 2, 10, QChar('0')));
    // The copy month-end made of that month.
    const QString path = paths::monthCopyFile(session_.workingDirectory(), QDate(year, month, 1));
    // Checked before anything is opened, so a month with no copy gets its own message and the
    // current book stays open.
    if (!QFileInfo::exists(path)) {
        prompter_.message("指定期间数据不存在");
        return {};
    }
    return path;
}

bool HistoryMode::reopenOrStop(const std::function<void()>& reopen) {
    try {
        reopen();
        return true;
    } catch (const DbError& e) {
        prompter_.message(e.message());
        session_.setLoggedIn(false);  // nothing can be written on the way out
        QCoreApplication::exit(1);
        return false;
    }
}

QString HistoryMode::periodText() const {
    return QString("历史数据:%1年%2月").arg(session_.businessYear()).arg(session_.businessMonth());
}

void HistoryMode::enter() {
    const QString path = choosePeriod(true);
    if (path.isEmpty()) return;
    try {
        dbm_.openHistory(path);
    } catch (const DbError&) {
        prompter_.message(kCannotOpenPeriod);
        reopenOrStop([this] { dbm_.open(); });
        return;
    }
    window_.setPeriod(periodText());
    window_.showMenus(true);
}

void HistoryMode::changePeriod() {
    if (!window_.shown()) return;
    const QString path = choosePeriod(false);
    if (path.isEmpty()) return;
    // Kept before the switch so that a failed open can go back to the month that was showing.
    const QString previous = dbm_.dbapp.path();
    try {
        dbm_.openHistory(path);
    } catch (const DbError&) {
        prompter_.message(kCannotOpenPeriod);
        reopenOrStop([this, previous] { dbm_.openHistory(previous); });
        return;
    }
    window_.setPeriod(periodText());
}

void HistoryMode::returnToNormal() {
    if (!window_.shown()) return;
    if (window_.closeOneChild()) return;
    // A failed reopen has already ended the program, so the menus are left as they are.
    if (!reopenOrStop([this] { dbm_.open(); })) return;
    window_.showMenus(false);
    window_.backToWork();
    window_.setPeriod(Session::businessDateText(session_.businessDate(), true));
    prompter_.message("现在进行的是正常业务处理.");
}
