/*
 * Base dialog for period routines, plus a checklist variant. PeriodDialog provides the OK and
 * Cancel buttons, a body layout that subclasses fill, and behindWaitBox, which runs work under a
 * wait box and turns period::Stopped into a message. OK calls the subclass's process() and then
 * always closes the dialog. CheckListDialog lists checkable items and, on OK, asks the routine's
 * question and then runs it with the indexes of the checked items.
 */
#include "period/forms/perioddialog.h"

#include "period/routine.h"
#include "shell/prompter.h"
#include "shell/session.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

PeriodDialog::PeriodDialog(const AppContext& context, const QString& caption, QWidget* parent)
    : QDialog(parent), context_(context) {
    setWindowTitle(caption);
    btnok = new QPushButton("确定[&K]", this);
    btnok->setObjectName("btnok");
    btnok->setDefault(true);
    btncancel = new QPushButton("取消[&C]", this);
    btncancel->setObjectName("btncancel");
    // accept() follows process() whatever it did, so a declined question or a stopped routine
    // still closes the dialog.
    connect(btnok, &QPushButton::clicked, this, [this] {
        process();
        accept();
    });
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    body_ = new QVBoxLayout;
    layout->addLayout(body_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnok);
    buttons->addWidget(btncancel);
    layout->addLayout(buttons);
}

void PeriodDialog::addLabel(const QString& text) { body_->addWidget(new QLabel(text, this)); }

void PeriodDialog::addBusinessDate() {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("当前业务日期为:", this));
    auto* date = new QLabel(context_.session.businessDate().toString("yyyy-MM-dd"), this);
    date->setObjectName("lblDate");
    row->addWidget(date);
    row->addStretch();
    body_->addLayout(row);
}

// Returns false only when work throws period::Stopped, after hiding the wait box and showing the
// stop text. Any other exception passes on to the caller.
bool PeriodDialog::behindWaitBox(const QString& waitText, const std::function<void(WaitBox&)>& work) {
    WaitBox wait(context_.prompter, waitText);
    try {
        work(wait);
    } catch (const period::Stopped& stopped) {
        wait.hide();
        context_.prompter.message(stopped.text());
        return false;
    }
    return true;
}

CheckListDialog::CheckListDialog(const AppContext& context, const QString& caption, const QString& groupTitle,
                                 const QStringList& items, Routine routine, QWidget* parent)
    : PeriodDialog(context, caption, parent), routine_(std::move(routine)) {
    btnAll = new QPushButton("全部选择", this);
    btnAll->setObjectName("btnAll");
    btnNone = new QPushButton("全部清除", this);
    btnNone->setObjectName("btnNone");
    connect(btnAll, &QPushButton::clicked, this, [this] { checkAll(true); });
    connect(btnNone, &QPushButton::clicked, this, [this] { checkAll(false); });
    auto* group = new QGroupBox(groupTitle, this);
    auto* groupLayout = new QVBoxLayout(group);
    auto* selectRow = new QHBoxLayout;
    selectRow->addWidget(btnAll);
    selectRow->addWidget(btnNone);
    selectRow->addStretch();
    groupLayout->addLayout(selectRow);
    CheckListBox1 = new QListWidget(group);
    CheckListBox1->setObjectName("CheckListBox1");
    for (const QString& text : items) {
        auto* item = new QListWidgetItem(text, CheckListBox1);
        // Items are checkable but start unchecked, so the routine runs on nothing unless the user
        // chooses.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    CheckListBox1->setCurrentRow(0);
    // Every item in sight, none behind a scroll bar.
    CheckListBox1->setMinimumHeight(CheckListBox1->sizeHintForRow(0) * CheckListBox1->count()
                                    + 2 * CheckListBox1->frameWidth() + 4);
    groupLayout->addWidget(CheckListBox1);
    body()->addWidget(group);
}

// Returns row indexes in list order, which are the positions in the items passed to the
// constructor.
QList<int> CheckListDialog::checkedItems() const {
    QList<int> out;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked) out.append(i);
    return out;
}

void CheckListDialog::process() {
    Prompter& prompter = context_.prompter;
    // The done message is shown only when the routine finished without being stopped.
    if (!prompter.question(routine_.question)) return;
    if (behindWaitBox(routine_.waitText, [this](WaitBox&) { routine_.run(checkedItems()); })) prompter.message(routine_.done);
}

void CheckListDialog::checkAll(bool on) {
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}
