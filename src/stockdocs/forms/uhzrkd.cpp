/*
 * The criteria dialog of a stock summary lets the user sum by document date or by document number,
 * enter both ends of the chosen range, and name the poster. The constructor builds one SummaryRun
 * for the given kind and lays out the boxes, and setMode keeps only the chosen range enabled.
 * Executing reads every box into Criteria, runs the summary under a wait box, and, unless a
 * DbError is raised, passes the run to showResult. The stock-in and stock-out subclasses override
 * showResult to open their own result windows.
 */
#include "stockdocs/forms/uhzrkd.h"

#include "database/rowset.h"
#include "documents/forms/documentfind.h"
#include "shell/forms/datebox.h"
#include "shell/forms/entermovesfocus.h"
#include "shell/prompter.h"
#include "shell/session.h"
#include "shell/udbm.h"
#include "stockdocs/forms/uhzrkdcx.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace stocksummary;

// run_ is built in the initializer from the application connection and the kind, so pickNumber and
// runSummary share it for the dialog's whole life.
SummaryCriteriaDialog::SummaryCriteriaDialog(const AppContext& context, const Kind& kind, QWidget* parent)
    : QDialog(parent), context_(context), run_(context.dbm.dbapp, kind) {
    setObjectName(kind.dialogName);
    setWindowTitle(kind.dialogCaption);

    auto* modes = new QGroupBox("指定汇总方式", this);
    rbDate = new QRadioButton("按照单据日期", modes);
    rbDate->setObjectName("rbDate");
    rbNumber = new QRadioButton("按照单据号码", modes);
    rbNumber->setObjectName("rbNumber");
    auto* modeGroup = new QButtonGroup(this);
    modeGroup->addButton(rbDate);
    modeGroup->addButton(rbNumber);
    auto* modeLayout = new QHBoxLayout(modes);
    modeLayout->addWidget(rbDate);
    modeLayout->addWidget(rbNumber);

    // Both date boxes start on the session's business date, so an untouched date range covers just
    // that one day.
    auto dateBox = [this](const char* name) {
        auto* box = new DateBox(context_.session.businessDate(), this);
        box->setObjectName(name);
        return box;
    };
    dtpFrom = dateBox("dtpFrom");
    dtpTo = dateBox("dtpTo");
    // The lambda makes the number box and its find button together and sets the caller's button
    // pointer through the reference, so btnFindFrom and btnFindTo exist before setMode enables or
    // disables them. The button takes no focus, so Enter and Tab skip it, and its click passes its
    // own box to pickNumber.
    auto numberBox = [this](const char* name, const char* buttonName, QToolButton*& button) {
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        button = new QToolButton(this);
        button->setObjectName(buttonName);
        button->setText("…");
        button->setToolTip("查找单据号");
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, box] { pickNumber(box); });
        return box;
    };
    edtFrom = numberBox("edtFrom", "btnFindFrom", btnFindFrom);
    edtTo = numberBox("edtTo", "btnFindTo", btnFindTo);
    // The poster box starts with the operator's name. Clearing it sums every poster, as the label
    // below it says.
    edtRyjz = new QLineEdit(context_.session.operatorName(), this);
    edtRyjz->setObjectName("edtRyjz");

    auto* ranges = new QGridLayout;
    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    ranges->addWidget(label("选定统计日期从", dtpFrom), 0, 0, Qt::AlignRight);
    ranges->addWidget(dtpFrom, 0, 1);
    ranges->addWidget(label("至", dtpTo), 0, 2);
    ranges->addWidget(dtpTo, 0, 3);
    ranges->addWidget(label("单据号码从", edtFrom), 1, 0, Qt::AlignRight);
    auto* fromCell = new QHBoxLayout;
    fromCell->addWidget(edtFrom, 1);
    fromCell->addWidget(btnFindFrom);
    ranges->addLayout(fromCell, 1, 1);
    ranges->addWidget(label("至", edtTo), 1, 2);
    auto* toCell = new QHBoxLayout;
    toCell->addWidget(edtTo, 1);
    toCell->addWidget(btnFindTo);
    ranges->addLayout(toCell, 1, 3);

    btnOK = new QPushButton("执行[&O]", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnClose = new QPushButton("返回[&X]", this);
    btnClose->setObjectName("btnClose");
    connect(btnOK, &QPushButton::clicked, this, &SummaryCriteriaDialog::runSummary);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(modes);
    layout->addLayout(ranges);
    layout->addWidget(new QLabel("指定记帐人(如记帐人为空则进行全部记帐人汇总)", this));
    layout->addWidget(edtRyjz);
    layout->addLayout(buttons);
    // Enter walks the focus through the mode buttons and the four range boxes in this order. The
    // poster box is not in the chain.
    EnterMovesFocus::install({rbDate, rbNumber, dtpFrom, dtpTo, edtFrom, edtTo});

    // Checking rbDate leaves rbNumber unchecked, as it started, so toggled never fires here. The
    // explicit setMode(false) is what disables the number boxes and find buttons for the starting
    // date mode.
    connect(rbNumber, &QRadioButton::toggled, this, &SummaryCriteriaDialog::setMode);
    rbDate->setChecked(true);
    setMode(false);
    // The width is at least 460 and the height is whatever the layout asks for. The size is fixed,
    // so the dialog cannot be resized.
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));
}

void SummaryCriteriaDialog::setMode(bool byNumber) {
    for (QWidget* w : {static_cast<QWidget*>(dtpFrom), static_cast<QWidget*>(dtpTo)}) w->setEnabled(!byNumber);
    for (QWidget* w : {static_cast<QWidget*>(edtFrom), static_cast<QWidget*>(edtTo),
                       static_cast<QWidget*>(btnFindFrom), static_cast<QWidget*>(btnFindTo)})
        w->setEnabled(byNumber);
}

// Both ranges are read whatever the mode, including the disabled one. The by field records which
// mode was chosen.
Criteria SummaryCriteriaDialog::criteria() const {
    Criteria c;
    c.by = rbNumber->isChecked() ? Criteria::By::Number : Criteria::By::Date;
    c.from = dtpFrom->date();
    c.to = dtpTo->date();
    c.numberFrom = edtFrom->text();
    c.numberTo = edtTo->text();
    c.poster = edtRyjz->text();
    return c;
}

// The header cursor is opened for this one choice and closed on return. The box changes only when
// the picker is accepted and the current row's Djhm is not empty, so cancelling leaves the typed
// number as it was.
void SummaryCriteriaDialog::pickNumber(QLineEdit* box) {
    // The dialog's own cursor over the kind's documents, for this one choice.
    RowSet headers(context_.dbm.dbapp);
    headers.setTable(run_.kind().headerTable, "ASPRKD#PX");
    headers.open();
    Tfrmpkdjhm picker(headers, context_.prompter, this);
    if (picker.exec() == QDialog::Accepted && !headers.value("Djhm").toString().isEmpty())
        box->setText(headers.value("Djhm").toString());
    headers.close();
}

void SummaryCriteriaDialog::runSummary() {
    const Criteria c = criteria();
    WaitBox wait(context_.prompter, "正在进行汇总处理,请等待....");
    // In number mode the boxes are rewritten with paddedNumber applied to what was typed, so the
    // user sees that form.
    if (c.by == Criteria::By::Number) {
        edtFrom->setText(paddedNumber(c.numberFrom));
        edtTo->setText(paddedNumber(c.numberTo));
    }
    // Only DbError is caught here. Its message goes to the prompter and no result window opens,
    // while any other exception propagates out of this slot.
    try {
        run_.run(c);
    } catch (const DbError& e) {
        wait.hide();
        context_.prompter.message(e.message());
        return;
    }
    wait.hide();
    showResult(run_, context_.prompter);
}

// The two subclasses differ only in the kind they sum and in the result window their showResult
// opens.
Tfrmhzrkd::Tfrmhzrkd(const AppContext& context, QWidget* parent)
    : SummaryCriteriaDialog(context, stocksummary::stockIn(), parent) {}

Tfrmhzckd::Tfrmhzckd(const AppContext& context, QWidget* parent)
    : SummaryCriteriaDialog(context, stocksummary::stockOut(), parent) {}

// The result window runs modally and is destroyed when exec returns, so it never outlives this
// dialog or the run it reads.
void Tfrmhzrkd::showResult(SummaryRun& run, Prompter& prompter) {
    Tfrmhzrkdcx result(run, prompter, this);
    result.exec();
}

void Tfrmhzckd::showResult(SummaryRun& run, Prompter& prompter) {
    Tfrmhzckdcx result(run, prompter, this);
    result.exec();
}
