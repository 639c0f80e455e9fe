/*
 * Tfrmlogin is the login dialog for login name, password and business date; it hands the actual
 * check to LoginRules. The constructor opens a wait box through the prompter, builds the fields
 * and OK/Cancel buttons, and wires OK to checkPassword. showEvent resets the fields and dates each
 * time the dialog appears, and closes the wait box. Window activation events report the dialog's
 * activity through the setActivity callback. RunLogin builds the dialog on the stack, runs it
 * modally and returns whether the check succeeded.
 */
#include "shell/forms/ulogin.h"

#include "database/passwordhash.h"
#include "shell/forms/datebox.h"
#include "shell/forms/entermovesfocus.h"
#include "shell/loginrules.h"
#include "shell/prompter.h"
#include "shell/session.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

Tfrmlogin::Tfrmlogin(LoginRules& rules, Session& session, Prompter& prompter,
                     std::function<void(const QString&)> setActivity, QWidget* parent)
    : QDialog(parent), rules_(rules), session_(session), prompter_(prompter), setActivity_(std::move(setActivity)) {
    // The wait box stays up while the dialog is being built and until the first showEvent resets
    // opening_.
    opening_.emplace(prompter_, "正在处理登录脚本，请等待...");
    setObjectName("frmlogin");
    setWindowTitle("Quorvel商业信息系统");

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName("Edit2");
    Edit2->setEchoMode(QLineEdit::Password);
    Edit2->setMaxLength(passwords::kMaxLength);
    mdate = new DateBox(this);
    mdate->setObjectName("mdate");
    // The machine date is display only; it is also left out of the tab order set below.
    mdate->setEnabled(false);
    picksysdate = new DateBox(this);
    picksysdate->setObjectName("picksysdate");
    Button1 = new QPushButton("确定[O&K]", this);
    Button1->setObjectName("Button1");
    Button2 = new QPushButton("取消[&C]", this);
    Button2->setObjectName("Button2");

    auto* form = new QFormLayout;
    form->addRow("登  录  名:", Edit1);
    form->addRow("登录口令:", Edit2);
    form->addRow("当前机器日期", mdate);
    form->addRow("数据处理日期", picksysdate);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setFixedWidth(340);

    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, picksysdate);
    setTabOrder(picksysdate, Button1);
    setTabOrder(Button1, Button2);
    EnterMovesFocus::install({Edit1, Edit2, mdate, picksysdate});

    connect(Button1, &QPushButton::clicked, this, &Tfrmlogin::checkPassword);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrmlogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The dialog is centred on the primary screen only when Qt reports one.
    if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
    Edit1->clear();
    Edit2->clear();
    Edit1->setFocus();
    // The business date starts at the session's date; whatever the operator picks here is what
    // checkPassword passes on.
    picksysdate->setDate(session_.businessDate());
    mdate->setDate(QDate::currentDate());
    opening_.reset();
}

bool Tfrmlogin::event(QEvent* event) {
    // Activation shows the login activity text, and deactivation puts back the ready text, through
    // the callback when one was given.
    if (event->type() == QEvent::WindowActivate && setActivity_) setActivity_("系统注册与登录.");
    if (event->type() == QEvent::WindowDeactivate && setActivity_) setActivity_("Quorvel商业信息系统. 系统就绪.");
    return QDialog::event(event);
}

void Tfrmlogin::checkPassword() {
    // Only Outcome::Succeeded counts; every other outcome leaves succeeded_ false.
    succeeded_ = rules_.checkPassword(Edit1->text(), Edit2->text(), picksysdate->date()) ==
                 LoginRules::Outcome::Succeeded;
    // A failed check also closes the dialog, so each RunLogin call gives one attempt.
    done(succeeded_ ? Accepted : Rejected);
}

bool RunLogin(LoginRules& rules, Session& session, Prompter& prompter,
              std::function<void(const QString&)> setActivity, QWidget* parent) {
    Tfrmlogin dialog(rules, session, prompter, std::move(setActivity), parent);
    dialog.exec();
    // Cancel or a closed window never reaches checkPassword, so succeeded_ keeps its default
    // false.
    return dialog.succeeded();
}
