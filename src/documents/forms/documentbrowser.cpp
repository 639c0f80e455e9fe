/*
 * Builds the read-only history window of one document kind from a Kind description. It opens the
 * party, header, line and goods cursors, places the header boxes and a status box over the lines
 * grid, and keeps the status box in step with the current header. The lines cursor follows the
 * header cursor through its master link on the number field, so moving among headers with the
 * navigator or the find dialog changes the lines shown. Activation rereads the cursors, so the
 * window shows whatever the connection now points at.
 */
#include "documents/forms/documentbrowser.h"

#include "dataaware/fieldeditors.h"
#include "documents/documentkind.h"
#include "documents/documentrules.h"
#include "documents/forms/headernavigator.h"
#include "grid/forms/datagrid.h"
#include "shell/forms/buttonrow.h"
#include "shell/forms/entermovesfocus.h"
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

    const DocumentKind& document = kind.document;
    const bool withLines = !document.lineTable.isEmpty();
    // Every cursor is made read-only before any table is set or opened, so nothing in this window
    // can start an edit.
    for (RowSet* rows : {&dbm, &dbd, &dbspk, &dbkhk}) rows->setReadOnly(true);
    dbkhk.setTable(document.partyTable, "bm");
    dbm.setTable(document.headerTable, kind.headerOrder);
    // The party-name lookup reads from dbkhk, which is why dbkhk gets its table before the headers
    // do; it is skipped when the Kind gives no lookup field.
    if (kind.partyNameLookup) dbm.addLookupField(kind.partyNameLookup, document.partyField, &dbkhk, "Bm", "Mc");
    if (withLines) {
        dbd.setTable(document.lineTable, "DJHM", QString("DJHM = :%1").arg(document.numberField));
        dbspk.setTable("ASPKM", "spbm");
        dbd.setMaster(&dbm, {document.numberField});
        addGoodsLookups(dbd, dbspk);
        // Parties are opened first, ahead of the headers whose lookup reads them; the quantity
        // formats of SL and JBSL are set only after the lines cursor is open.
        for (RowSet* rows : {&dbkhk, &dbd, &dbm, &dbspk}) rows->open();
        dbd.field("SL").displayFormat = kQuantity;
        dbd.field("JBSL").displayFormat = kQuantity;
    } else {
        dbkhk.open();
        dbm.open();
    }
    // The Kind's callback titles and formats the header fields once dbm is open.
    kind.captionHeaders(dbm);

    // The navigator, the find dialog and the summary.
    auto* upper = new QGroupBox(kind.headerGroup, this);
    auto* strip = new ButtonRow(this);
    addHeaderNavigator(*strip, dbm);
    strip->addSpacing(12);
    // The find and summary callbacks are copied into the lambdas, so the buttons do not depend on
    // the Kind outliving this constructor.
    btnLocate = strip->add("btnLocate", "查找[&B]", [this, find = kind.find] { find(dbm, context_.prompter, this); });
    btnSum = strip->add("btnSum", "汇总[&A]", [this, summary = kind.summary] { summary(context_, this); });
    strip->addStretch();

    auto* boxes = new QGridLayout;
    for (const HeaderBox& b : kind.boxes) {
        // Each box is read-only and parented to the header group; Enter moves the focus only in
        // the boxes that enterMoves names.
        auto* box = new FieldEdit(dbm, b.field, context.prompter, upper);
        box->setReadOnly(true);
        placeHeaderBox(*boxes, b, box);
        if (kind.enterMoves.contains(b.field)) EnterMovesFocus::install({box});
        boxes_.append(box);
    }
    ljzbz = new QLineEdit("记帐标志", upper);
    ljzbz->setObjectName("ljzbz");
    ljzbz->setReadOnly(true);
    ljzbz->setFocusPolicy(Qt::NoFocus);
    ljzbz->setStyleSheet("QLineEdit { background: #c0c0c0; }");
    // rowCount is read after every header box is placed, so the status row always falls below the
    // last row the layout used.
    const int statusRow = boxes->rowCount();
    boxes->addWidget(new QLabel("状态", upper), statusRow, 0, Qt::AlignRight);
    boxes->addWidget(ljzbz, statusRow, 1);
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->addLayout(strip);
    upperLayout->addLayout(boxes);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(upper);
    // A kind without lines gets a stretch instead, which keeps the header boxes at the top.
    if (withLines) {
        auto* lower = new QGroupBox(this);
        dbg01 = new DataGrid(dbd, context.prompter, lower);
        addLines(kind.lines);
        auto* lowerLayout = new QVBoxLayout(lower);
        lowerLayout->addWidget(dbg01);
        layout->addWidget(lower, 1);
    } else {
        layout->addStretch(1);
    }

    // Both a change of current row and a full reset redraw the status, so navigation and refresh
    // keep it matching the current header.
    connect(&dbm, &RowSet::currentChanged, this, &DocumentBrowser::showStatus);
    connect(&dbm, &RowSet::reset, this, &DocumentBrowser::showStatus);
    dbm.last();
    if (dbg01) dbg01->setFooterVisible(true);
    // Shows the status of the row last() landed on, or the placeholder when dbm is empty.
    showStatus();
    resize(kind.size);
}

// Adds the grid columns in the order the Kind lists them. A column gets a footer only when its
// footer string is non-empty: with footerSum the string is the sum's format, otherwise it is shown
// as plain text.
void DocumentBrowser::addLines(const QList<LineColumn>& lines) {
    dbg01->setObjectName("dbg01");
    for (const LineColumn& c : lines) {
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
}

// Matches each box's object name against the field case-insensitively; the first match wins, and
// null comes back when none matches.
FieldEdit* DocumentBrowser::headerBox(const QString& field) const {
    for (FieldEdit* box : boxes_)
        if (box->objectName().compare(field, Qt::CaseInsensitive) == 0) return box;
    return nullptr;
}

void DocumentBrowser::activated() {
    // Parties, goods and documents written meanwhile, or the month another period choice opened.
    dbkhk.refresh();
    // The goods cursor is reread only when the grid exists, and the parties are reread before the
    // headers that look their names up.
    if (dbg01) dbspk.refresh();
    dbm.refresh();
}

void DocumentBrowser::showStatus() {
    // With no header row the box shows the placeholder text; otherwise the BZW code goes through
    // DocumentStatusText, the same wording the find dialog's status column uses.
    ljzbz->setText(dbm.isEmpty() ? QString("记帐标志") : "单据" + DocumentStatusText(dbm.value("BZW").toString()));
}
