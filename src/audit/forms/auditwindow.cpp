/*
 * Shows the audit's findings in a read-only two-column grid backed by the row set dbjc, with the
 * summary in a status label. The constructor builds buttons, grid and status bar, then runs check
 * once; the recheck button runs it again. check calls audit::run on the application database and
 * replaces the grid's rows with one category and text pair per finding. A database error leaves
 * the grid empty and puts the not-completed text in place of the summary.
 */
#include "audit/forms/auditwindow.h"

#include "audit/audit.h"
#include "grid/forms/datagrid.h"
#include "shell/forms/buttonrow.h"
#include "shell/forms/cancelbutton.h"
#include "shell/prompter.h"
#include "shell/udbm.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
// These names must match the fields given to addColumn below and the order of the two values in
// each row built by check.
const QStringList kColumns{"类别", "内容"};
}

AuditWindow::AuditWindow(const AppContext& context, QWidget* parent)
    : ListWindow(context, parent), dbjc(context.dbm.dbapp) {
    setObjectName("frmZtjc");
    setWindowTitle("帐套检查");
    // An empty row list still gives the row set its two fields before it opens, so the grid's
    // columns bind before any finding exists.
    dbjc.setRows(kColumns, {});
    dbjc.open();

    auto* bar = new ButtonRow(this);
    bar->add("btnCheck", "重新检查[&J]", [this] { check(); });
    bar->add("btnPreview", "预览", [this] { preview(); });
    bar->add("btnPrint", "打印[&P]", [this] { print(); });
    bar->add("btnExport", "导出[&B]", [this] { exportGrid(); });
    QPushButton* close = bar->add("btnClose", "返回[&C]", [this] { parentWidget() ? parentWidget()->close() : this->close(); });
    CancelButton::install(this, close);
    bar->addStretch();

    dbg01 = new DataGrid(dbjc, context.prompter, this);
    dbg01->setObjectName("dbg01");
    dbg01->setToolTip("单击列标题改变显示顺序....");
    dbg01->addColumn("类别", "类别", 110);
    dbg01->addColumn("内容", "内容", 600);
    dbg01->setReadOnly(true);
    dbg01->applyColumns();
    connect(dbg01, &DataGrid::positionTextChanged, this,
            [this](const QString& position) { emit positionTextChanged("当前位置:" + position); });

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    lblResult = new QLabel(status);
    lblResult->setObjectName("lblResult");
    status->addWidget(lblResult, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 0);
    layout->addLayout(bar);
    layout->addWidget(dbg01, 1);
    layout->addWidget(status);
    resize(780, 480);
    check();
}

void AuditWindow::check() {
    WaitBox wait(prompter(), kWaitText);
    QList<QVariantList> rows;
    QString summary;
    QString failure;
    try {
        const audit::Report report = audit::run(context().dbm.dbapp);
        for (const audit::Finding& f : report.findings) rows.append({audit::groupTitle(f.group), f.text});
        summary = report.summary();
    } catch (const DbError& error) {
        failure = error.message();
    }
    // The wait box is hidden before the grid refills and before any error message is shown.
    wait.hide();
    dbjc.setRows(kColumns, rows);
    lblResult->setText(failure.isEmpty() ? summary : QString(kNotCompleted));
    if (!failure.isEmpty()) prompter().message(Prompter::lines(kNotCompleted, failure));
}

ListWindow::GridPrint AuditWindow::gridPrint() const {
    return {dbg01, kPrintTitle, {kPrintTitle, "", "&[Page]", "", false}};
}
