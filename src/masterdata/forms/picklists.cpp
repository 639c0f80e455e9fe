/*
 * Pick dialogs over an open row set: the supplier and customer lists (PartyPickList and its two
 * twins) and the goods list. In each, a typed code seeks a row, a name search finds and steps
 * through matches, and OK, Enter or a double-click on the grid accepts the current row. No value
 * is returned; the dialogs move the caller's own cursor, so after exec returns Accepted the caller
 * reads the chosen row from that cursor. takePickedCode then writes a code into a row being
 * edited. Closing a party list by any route discards its unsaved edits.
 */
#include "masterdata/forms/picklists.h"

#include "dataaware/pendingedit.h"
#include "database/rowset.h"
#include "database/schema.h"
#include "grid/forms/datagrid.h"
#include "masterdata/forms/uAddSp.h"
#include "masterdata/namesearch.h"
#include "shell/forms/buttonrow.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The caption is made the edit's buddy, so a mnemonic in the label text (such as [&2]) moves focus
// to the edit. The edit gets stretch 1, so it takes the row's spare width and the label keeps its
// natural size.
QLineEdit* labelled(QBoxLayout* row, QWidget* owner, const QString& label, const char* objectName) {
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(objectName);
    auto* caption = new QLabel(label, owner);
    caption->setBuddy(edit);
    row->addWidget(caption);
    row->addWidget(edit, 1);
    return edit;
}

}  // namespace

// Makes the grid accept the dialog on a double-click, or on Return or Enter while no cell is being
// edited.
void okOnGrid(DataGrid* grid, QDialog* dialog) {
    QObject::connect(grid, &QAbstractItemView::doubleClicked, dialog, &QDialog::accept);
    grid->setEnterMode(DataGrid::EnterMode::Default);
    // The filter's parent is the dialog, so it is destroyed with the dialog and needs no separate
    // delete.
    struct EnterAccepts : QObject {
        QDialog* dialog;
        explicit EnterAccepts(QDialog* d) : QObject(d), dialog(d) {}
        bool eventFilter(QObject* grid, QEvent* e) override {
            // Returning false passes every other event on, so the grid still handles arrows and
            // typing normally.
            if (e->type() != QEvent::KeyPress) return false;
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
            // Enter in a cell being typed in ends that cell; it is not OK.
            if (static_cast<DataGrid*>(grid)->isEditingCell()) return false;
            // Returning true after accept stops the grid from also acting on the same Enter.
            dialog->accept();
            return true;
        }
    };
    grid->installEventFilter(new EnterAccepts(dialog));
}

// ------------------------------------------------------------ PartyPickList

PartyPickList::PartyPickList(const Kind& kind, RowSet& bound, Prompter& prompter, PickOptions options, QWidget* parent)
    : QDialog(parent), bound_(bound) {
    // The kind supplies every text that differs between the supplier and customer lists; the
    // layout and behaviour are shared.
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);
    auto* codeRow = new QHBoxLayout;
    Edit1 = labelled(codeRow, this, kind.codeLabel, "Edit1");
    // Each keystroke searches the bound rows on "bm" for the text typed so far, so the grid
    // follows the code as it grows.
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& text) { namesearch::seekCode(bound_, "bm", text); });
    // The code typed, Enter takes the row it found.
    connect(Edit1, &QLineEdit::returnPressed, this, &QDialog::accept);

    auto* navigator = new ButtonRow(this);
    // The navigator acts directly on the caller's row set. It is hidden unless options.navigator
    // is set, which turns the list from a pure chooser into a small editor.
    navigator->add("btnFirst", "首条", [this] { bound_.first(); });
    navigator->add("btnLast", "末条", [this] { bound_.last(); });
    navigator->add("btnInsert", "插入", [this] { bound_.insert(); });
    navigator->add("btnDelete", "删除", [this] { bound_.remove(); });
    navigator->add("btnPost", "保存", [this] { bound_.post(); });
    // Drop is passed only for Cancel here; the meaning of that flag belongs to ButtonRow.
    navigator->add("btnCancelEdit", "放弃", [this] { bound_.cancel(); }, ButtonRow::TypedText::Drop);
    navigator->addStretch();
    DBNavigator1 = new QWidget(this);
    DBNavigator1->setObjectName("DBNavigator1");
    DBNavigator1->setLayout(navigator);
    DBNavigator1->setVisible(options.navigator);

    auto* group = new QGroupBox(kind.groupTitle, this);
    grid = new DataGrid(bound, prompter, group);
    grid->setObjectName("dbgpick");
    // Each column comes from the kind as a field and title pair at a width of 120, so the customer
    // list shows four columns and the supplier list two.
    for (const auto& [field, title] : kind.columns) grid->addColumn(field, title, 120);
    grid->setReadOnly(options.readOnly);
    okOnGrid(grid, this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(DBNavigator1);
    groupLayout->addWidget(grid);

    auto* findRow = new QHBoxLayout;
    EditName = labelled(findRow, this, "名称中包含:", "EditName");
    auto* buttons = new ButtonRow(this);
    // Find and Continue both read the current EditName text. Find reports through the prompter;
    // Continue does not.
    buttons->add("btnFind", "查找[&B]", [this, &prompter] { namesearch::find(bound_, "mc", EditName->text(), prompter); });
    buttons->add("btnFindNext", "继续[&T]", [this] { namesearch::findNext(bound_, "mc", EditName->text()); });
    buttons->addStretch();
    buttons->add("btnOK", "确定[&OK]", [this] { accept(); });
    buttons->add("btnCancel", "取消[&C]", [this] { reject(); }, ButtonRow::TypedText::Drop);
    findRow->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(codeRow);
    layout->addWidget(group, 1);
    layout->addLayout(findRow);
    resize(560, 420);
}

// Runs for OK, Cancel and the window's close alike, because all of them end in done().
void PartyPickList::done(int result) {
    // A supplier or customer added or changed here and not saved is discarded,
    // with whatever is still being typed into it.
    finishPendingEdits(this, false);
    // Edits are finished (with false) before the cancel, so text still in an editor never reaches
    // the row after its changes have been dropped.
    bound_.cancel();
    QDialog::done(result);
}

// The supplier list keys its code search and columns on lower-case bm and mc.
Tfrmpickgy::Tfrmpickgy(RowSet& suppliers, Prompter& prompter, PickOptions options, QWidget* parent)
    : PartyPickList({"frmpickgy", "请选择商品供货单位", "指定供应商代码:", "请选择供应商....",
                     {{"bm", "单位编码"}, {"mc", "单位名称"}}},
                    suppliers, prompter, options, parent) {}

// The customer list adds the contact person and phone columns to code and name.
TfrmpickKh::TfrmpickKh(RowSet& customers, Prompter& prompter, PickOptions options, QWidget* parent)
    : PartyPickList({"frmpickKh", "请选择客户", "指定客户代码:", "请选择客户单位....",
                     {{"Bm", "单位编码"}, {"Mc", "单位名称"}, {"Fzry", "负责人"}, {"lxdh", "联系电话"}}},
                    customers, prompter, options, parent) {}

// --------------------------------------------------------------- Tfrmpicksp

Tfrmpicksp::Tfrmpicksp(Database& db, RowSet& goods, Prompter& prompter, int slotsInUse, PickOptions options,
                       QWidget* parent)
    : QDialog(parent), db_(db), goods_(goods), prompter_(prompter) {
    setObjectName("frmpicksp");
    setWindowTitle("请选择商品");
    auto* top = new QHBoxLayout;
    codeBox = labelled(top, this, "指定商品编码[&2]:", "EditCode");
    connect(codeBox, &QLineEdit::textChanged, this,
            [this](const QString& text) { namesearch::seekCode(goods_, "Spbm", text.trimmed()); });
    connect(codeBox, &QLineEdit::returnPressed, this, &QDialog::accept);
    nameBox = labelled(top, this, "商品名称中包含[&3]:", "EditName");
    auto* buttons = new ButtonRow(this);
    buttons->add("btnFind", "查找[&B]", [this] { namesearch::find(goods_, "Spmc", nameBox->text(), prompter_); });
    buttons->add("btnFindNext", "继续[&T]", [this] { namesearch::findNext(goods_, "Spmc", nameBox->text()); });
    btnEdit = buttons->add("btnEdit", "编辑[&I]", [this] { editGoods(); });
    // The Edit button exists in every instance but is shown only when options.editButton is set.
    btnEdit->setVisible(options.editButton);
    buttons->add("btnOK", "确定[&OK]", [this] { accept(); });
    buttons->add("btnCancel", "取消[&C]", [this] { reject(); }, ButtonRow::TypedText::Drop);
    top->addLayout(buttons);

    auto* group = new QGroupBox("请选择商品[&1]", this);
    grid = new DataGrid(goods, prompter, group);
    grid->setObjectName("dbgpick");
    // Titles are the caller's captions, so the size columns carry its size labels.
    auto caption = [&goods](const QString& field) {
        const int i = goods.fieldIndex(field);
        return i < 0 ? field : goods.field(i).caption;
    };
    QStringList fields{"Spbm", "Spmc", "ArtNo", "Ggxh", "Jldw", "Kcsl"};
    // Only the size slots in use are shown. The count is clamped to 0..16, so a negative count
    // shows no slot columns and anything above 16 shows at most 16.
    fields += schema::sizeSlotColumns("kcsl").mid(0, std::clamp(slotsInUse, 0, 16));
    fields += QStringList{"Xsdj", "Pfdj"};
    // The comparison is case-sensitive, so the lower-case size-slot columns get width 40 while the
    // total Kcsl, with a capital K, stays at 80 like the other fields.
    for (const QString& f : fields) grid->addColumn(f, caption(f), f.startsWith("kcsl") ? 40 : 80);
    grid->setReadOnly(true);
    okOnGrid(grid, this);
    (new QVBoxLayout(group))->addWidget(grid);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(group, 1);
    // Every column in view, the prices at the right end included, where the screen allows.
    int columnsWidth = grid->verticalHeader()->sizeHint().width() + grid->verticalScrollBar()->sizeHint().width() + 48;
    for (const GridColumn& c : grid->columns()) columnsWidth += c.width;
    // The screen is the parent's when there is a parent, so the dialog is sized for the monitor it
    // opens over.
    const int screenWidth = (parent ? parent->screen() : screen())->availableGeometry().width();
    // The result is at least 900 wide and at most 95% of the screen, but never below 900. For
    // example, a 1040-pixel column total on a 1280-wide screen is capped at 1216, so it gives
    // about 1040 plus the headers and margin.
    resize(std::clamp(columnsWidth, 900, std::max(900, screenWidth * 19 / 20)), 460);
}

// Positions the goods on the given code before the dialog is shown. Setting codeBox's text then
// fires textChanged, so the trimmed code search runs once more on the same code.
void Tfrmpicksp::startAt(const QString& lineCode) {
    goods_.locate("Spbm", lineCode, LocateOptions{false, true});
    codeBox->setText(lineCode);
}

// The goods editor works on the same cursor, so afterwards the current code is read before the
// cursor is closed and reopened to reread the table. It is then used to find that row again;
// without it, the reopen would lose the position.
void Tfrmpicksp::editGoods() {
    TfrmAddSp dialog(db_, goods_, prompter_, this);
    dialog.exec();
    const QString code = goods_.value("Spbm").toString();
    goods_.close();
    goods_.open();
    goods_.locate("Spbm", code, LocateOptions{false, true});
    codeBox->setText(code);
    grid->setFocus();
}

// False when the row cannot be put into edit, in which case no value is set, or when setting the
// field fails.
bool takePickedCode(RowSet& target, const QString& field, const QString& code) {
    return target.edit() && target.setValue(field, code);
}
