#include "documents/forms/documentbrowser.h"

#include "dataaware/fieldeditors.h"
#include "documents/documentrules.h"
#include "documents/forms/headernavigator.h"
#include "grid/forms/datagrid.h"
#include "shell/forms/buttonrow.h"
#include "shell/udbm.h"
#include "shell/upublic.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DocumentBrowser::DocumentBrowser(const AppContext& context, const Kind& kind, QWidget* parent)
    : ChildWindow(parent), dbm(context.dbm.dbapp), dbd(context.dbm.dbapp), dbspk(context.dbm.dbapp),
      dbkhk(context.dbm.dbapp), context_(context) {
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);

    dbkhk.setTable(kind.partyTable, "bm");
    dbd.setTable(kind.lineTable, "DJHM", "DJHM = :DJHM");
    dbm.setTable(kind.headerTable, kind.headerOrder);
    dbspk.setTable("ASPKM", "spbm");
    dbd.setMaster(&dbm, {"DJHM"});
    addGoodsLookups(dbd, dbspk);
    if (QString(kind.partyName) == "rfkhmc") dbm.addLookupField("rfkhmc", "KHBM", &dbkhk, "Bm", "Mc");
    for (RowSet* rows : {&dbkhk, &dbd, &dbm, &dbspk}) rows->open();
    dbd.field("SL").displayFormat = kQuantity;
    dbd.field("JBSL").displayFormat = kQuantity;
    dbm.field("RQ").displayFormat = "yyyy-mm-dd";
    dbm.field("Je").displayFormat = kMoney;
    captionHeaderFields(dbm, *kind.document);

    // The navigator, the find dialog and the summary.
    auto* upper = new QGroupBox(this);
    auto* strip = new ButtonRow(this);
    addHeaderNavigator(*strip, dbm);
    strip->addSpacing(12);
    btnLocate = strip->add("btnLocate", "查找[&B]", [this, find = kind.find] { find(dbm, context_.prompter, this); });
    btnSum = strip->add("btnSum", "汇总[&A]", [this, summary = kind.summary] { summary(context_, this); });
    strip->addStretch();

    auto* boxes = new QGridLayout;
    for (const Box& b : kind.boxes) {
        auto* box = new FieldEdit(dbm, b.field, context.prompter, upper);
        box->setObjectName(b.field);
        box->setReadOnly(true);
        auto* label = new QLabel(b.label, upper);
        label->setBuddy(box);
        boxes->addWidget(label, b.row, b.column * 2, Qt::AlignRight);
        boxes->addWidget(box, b.row, b.column * 2 + 1, 1, b.span * 2 - 1);
        boxes_.append(box);
    }
    ljzbz = new QLineEdit("记帐标志", upper);
    ljzbz->setObjectName("ljzbz");
    ljzbz->setReadOnly(true);
    ljzbz->setFocusPolicy(Qt::NoFocus);
    ljzbz->setStyleSheet("QLineEdit { background: #c0c0c0; }");
    const int statusRow = boxes->rowCount();
    boxes->addWidget(new QLabel("状态", upper), statusRow, 0, Qt::AlignRight);
    boxes->addWidget(ljzbz, statusRow, 1);
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->addLayout(strip);
    upperLayout->addLayout(boxes);

    auto* lower = new QGroupBox(this);
    dbg01 = new DataGrid(dbd, context.prompter, lower);
    dbg01->setObjectName("dbg01");
    for (const LineColumn& c : kind.lines) {
        GridColumn& column = dbg01->addColumn(c.field, c.title, c.width);
        column.visible = c.visible;
        column.displayFormat = c.format;
        if (*c.footer) {
            column.footer = c.footerSum ? GridColumn::Footer::Sum : GridColumn::Footer::Text;
            column.footerText = c.footer;
        }
    }
    dbg01->applyColumns();
    dbg01->setReadOnly(true);
    setFocusProxy(dbg01);  // the window opens with the lines in hand for the keys
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->addWidget(dbg01);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(upper);
    layout->addWidget(lower, 1);

    connect(&dbm, &RowSet::currentChanged, this, &DocumentBrowser::showStatus);
    dbm.last();
    dbg01->setFooterVisible(true);
    showStatus();
    resize(900, 560);
}

FieldEdit* DocumentBrowser::headerBox(const QString& field) const {
    for (FieldEdit* box : boxes_)
        if (box->objectName().compare(field, Qt::CaseInsensitive) == 0) return box;
    return nullptr;
}

void DocumentBrowser::showStatus() { ljzbz->setText("单据" + DocumentStatusText(dbm.value("BZW").toString())); }
