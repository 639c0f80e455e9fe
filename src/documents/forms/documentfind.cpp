/*
 * Builds a modal dialog that puts a number box above a read-only grid over the caller's header
 * cursor. Every edit of the box runs a partial-key locate on that cursor's number field. Because
 * the grid shows the same cursor, the row found is the row highlighted, and accepting just closes
 * the dialog with that row current. Column titles come from the cursor's fields when it has them,
 * otherwise from the Kind's untitled list. Tfrmpkdjhm fixes the Kind and the number field for the
 * number picker.
 */
#include "documents/forms/documentfind.h"

#include "database/rowset.h"
#include "grid/forms/datagrid.h"
#include "masterdata/forms/picklists.h"
#include "shell/forms/buttonrow.h"
#include "shell/upublic.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

DocumentFindDialog::DocumentFindDialog(const Kind& kind, RowSet& headers, const QString& numberField,
                                       Prompter& prompter, QWidget* parent)
    : QDialog(parent), headers_(headers), numberField_(numberField) {
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);
    auto* searchRow = new QHBoxLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    auto* label = new QLabel(kind.label, this);
    label->setBuddy(Edit1);
    searchRow->addWidget(label);
    searchRow->addWidget(Edit1, 1);
    // Each change locates again with the padded text; for example, typing 12 searches for
    // 000000012 as a partial key.
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& text) {
        // No match leaves the cursor where it is.
        headers_.locate(numberField_, searchKey(text), {.partialKey = true});
    });

    auto* group = new QGroupBox(kind.groupTitle, this);
    grid = new DataGrid(headers, prompter, group);
    grid->setObjectName("dbgpick");
    for (int i = 0; i < kind.columns.size(); ++i) {
        const char* field = kind.columns[i];
        const int index = headers.fieldIndex(field);
        QString caption = index >= 0 ? headers.field(index).caption : QString();
        // A caption that is empty or merely repeats the field name counts as untitled. It then
        // takes the Kind's title at the same position, if the untitled list reaches that far; for
        // example, a cursor that titles Djhm as Djhm gets the second untitled entry.
        if ((caption.isEmpty() || caption.compare(field, Qt::CaseInsensitive) == 0) && i < kind.untitled.size())
            caption = kind.untitled[i];
        // The field name is the last fallback when neither source gives a title; every column
        // starts 90 wide.
        GridColumn& column = grid->addColumn(field, caption.isEmpty() ? QString(field) : caption, 90);
        // The status as the document windows say it, not its code.
        if (QString(field).compare("BZW", Qt::CaseInsensitive) == 0)
            column.valueText = [](const QVariant& code) { return DocumentStatusText(code.toString()); };
    }
    grid->setReadOnly(true);
    okOnGrid(grid, this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(grid);

    auto* buttons = new ButtonRow(this);
    buttons->addStretch();
    buttons->add("btnOK", "确定[&OK]", [this] { accept(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);
    setFixedSize(520, 380);
}

QString DocumentFindDialog::searchKey(const QString& typed) {
    // Texts of nine characters or more are used as typed and never cut; shorter ones get leading
    // zeros, so 4567 becomes 000004567.
    return typed.size() >= 9 ? typed : typed.rightJustified(9, '0');
}

// The Kind is a temporary that lives only for the base constructor, which reads it there and keeps
// none of it.
Tfrmpkdjhm::Tfrmpkdjhm(RowSet& headers, Prompter& prompter, QWidget* parent)
    : DocumentFindDialog({"frmpkdjhm", "请选择起止单据号码....", "指定单据号码:", "请选择单据号码[&1]",
                          {"BZW", "Djhm", "RQ", "Je", "NOTE"},
                          {"标志", "单据号", "日期", "金额", "备注"}},
                         headers, "Djhm", prompter, parent) {}
