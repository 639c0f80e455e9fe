/*
 * Builds the editable window of a document kind. It has a header area with navigator, print, find
 * and optional posting buttons, and, for a kind with lines, a goods grid with its own line
 * buttons. The constructor only wires the cursors and builds the frame. Adding header boxes,
 * finishLayout, openCursors and setRules are left to the caller. rules_ is empty until setRules,
 * and every save, cancel, post and line-entry action goes through it, so each one needs that call
 * first. An event filter routes F2, double-clicks and Enter on the last header box to the party
 * and goods pickers and to the grid.
 */
#include "documents/forms/documentwindow.h"

#include "dataaware/fieldeditors.h"
#include "dataaware/pendingedit.h"
#include "database/schema.h"
#include "grid/forms/datagrid.h"
#include "masterdata/forms/picklists.h"
#include "masterdata/goodscatalogue.h"
#include "reports/forms/templateprinting.h"
#include "shell/forms/buttonrow.h"
#include "shell/forms/entermovesfocus.h"
#include "shell/inifile.h"
#include "shell/paths.h"
#include "shell/prompter.h"
#include "shell/session.h"
#include "shell/udbm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const char* kPickHint = "鼠标双击或[F2]帮助";
}

DocumentWindow::DocumentWindow(const AppContext& context, const DocumentKind& kind, const Captions& captions,
                               QWidget* parent)
    : ChildWindow(parent), dbm(context.dbm.dbapp), dbd(context.dbm.dbapp), dbspk(context.dbm.dbapp),
      dbkhk(context.dbm.dbapp), context_(context), kind_(kind), captions_(captions) {
    // The waiting box stays up until setRules releases it.
    opening_ = std::make_unique<WaitBox>(context_.prompter, "正在打开单据,请等待....");
    dbkhk.setTable(kind.partyTable, "bm");
    dbm.setTable(kind.headerTable, "ASPRKD#PX");
    // A kind without a line table never sets up dbd or dbspk, and no grid is built for it; later
    // code tests dbg01 rather than the table.
    if (!kind.lineTable.isEmpty()) {
        dbspk.setTable("ASPKM", "spbm");
        dbd.setTable(kind.lineTable, "DJHM", QString("DJHM = :%1").arg(kind.numberField));
        // dbd follows dbm through the number field, filtered to lines whose DJHM equals the
        // current header's number.
        dbd.setMaster(&dbm, {kind.numberField});
        addGoodsLookups(dbd, dbspk);
    }
    buildFrame();
}

DocumentWindow::~DocumentWindow() = default;

void DocumentWindow::buildFrame() {
    upper_ = new QGroupBox(captions_.headerGroup, this);
    auto* strip = new ButtonRow(this);
    // Each navigator button is narrow and has a tooltip. Cancel alone passes Drop as its
    // typed-text policy, just as Escape below alone passes false to finishPendingEdits.
    auto navigate = [&](const char* name, const char* glyph, const char* hint, std::function<void()> action,
                        ButtonRow::TypedText typed = ButtonRow::TypedText::Keep) {
        QPushButton* b = strip->add(name, glyph, std::move(action), typed);
        b->setToolTip(hint);
        b->setFixedWidth(28);
    };
    navigate("nbFirst", "|◀", "第一条单据", [this] { dbm.first(); });
    navigate("nbPrior", "◀", "上一条单据", [this] { dbm.prior(); });
    navigate("nbNext", "▶", "下一条单据", [this] { dbm.next(); });
    navigate("nbLast", "▶|", "最后一条单据", [this] { dbm.last(); });
    navigate("nbInsert", "+", "增加单据[F3]", [this] { newDocument(); });
    navigate("nbDelete", "−", "删除单据....", [this] { dbm.remove(); });
    navigate("nbPost", "✓", "保存单据F4]", [this] { rules_->saveDocument(); });
    navigate("nbCancel", "✗", "取消单据....", [this] { rules_->cancelDocument(); }, ButtonRow::TypedText::Drop);
    strip->addSpacing(12);
    btnpreview = strip->add("btnpreview", "预览", [this] { preview(); });
    btnpreview->setToolTip("打印预览");
    btnprn = strip->add("btnprn", "打印[&R]", [this] { print(); });
    btnprn->setToolTip(captions_.printHint);
    btnLocate = strip->add("btnLocate", captions_.findButton, [this] { find(); });
    // The post button and F5 exist only for kinds with a post action; otherwise btnpass is never
    // set, and documentShown checks for that before using it.
    if (kind_.post) {
        btnpass = strip->add("btnpass", "记帐", [this] { rules_->post(); });
        btnpass->setToolTip("记帐[F5]");
    }
    // The designer button is created hidden; its handler opens the template designer with the same
    // sources as printing.
    QPushButton* design = strip->add("btnRepDesign", "设计报表", [this] { designReport(); });
    design->hide();
    strip->addStretch();

    headerBoxes_ = new QGridLayout;
    // ljzbz is parented to the window, not the header group; finishLayout either places it in the
    // header grid or hides it.
    ljzbz = new QLineEdit("记帐标志", this);
    ljzbz->setObjectName("ljzbz");
    ljzbz->setReadOnly(true);
    ljzbz->setFocusPolicy(Qt::NoFocus);
    ljzbz->setStyleSheet("QLineEdit { background: #c0c0c0; }");
    auto* upperLayout = new QVBoxLayout(upper_);
    upperLayout->addLayout(strip);
    upperLayout->addLayout(headerBoxes_);

    if (!kind_.lineTable.isEmpty()) {
        lower_ = new QGroupBox(captions_.linesGroup, this);
        auto* lowerLayout = new QVBoxLayout(lower_);
        dbg01 = new DataGrid(dbd, context_.prompter, lower_);
        dbg01->setObjectName("dbg01");
        dbg01->setToolTip(kPickHint);
        dbg01->installEventFilter(this);
        dbg01->viewport()->installEventFilter(this);
        // Entering the lines is the focus coming into the grid from elsewhere
        // in this window: not from its own cell editor, and not back from a
        // message box or another window.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            if (now != dbg01 || !old || dbg01->isAncestorOf(old) || old->window() != window()) return;
            enterGrid();
        });
        lowerLayout->addWidget(dbg01, 1);
        // The group's letter enters the lines, not the first line button.
        lower_->setFocusProxy(dbg01);
        auto* lineButtons = new ButtonRow(this);
        lineButtons->add("btnAddLine", "增加分录[&I]", [this] {
            // A line is appended only when the rules allow lines and dbd is not already inserting,
            // so repeated presses do not stack new lines.
            if (rules_->enterLines() && dbd.state() != RowSet::State::Insert) dbd.append();
            dbg01->setFocus();
            // A new line is typed from its goods code, wherever the grid stood before.
            enterGrid();
        });
        lineButtons->add("btnDeleteLine", "删除分录[&L]", [this] { dbd.remove(); });
        lineButtons->add("btnSaveLine", "保存分录[&V]", [this] { dbd.post(); });
        lineButtons->add("btnCancelLine", "取消分录[&C]", [this] { dbd.cancel(); }, ButtonRow::TypedText::Drop);
        lineButtons->addStretch();
        lowerLayout->addLayout(lineButtons);
        // Enter on the goods code: with a code one column on (the usual move
        // makes it two, past the name); without one the line is dropped and
        // the header takes the focus.
        dbg01->beforeEnterMove = [this] {
            const int code = dbg01->columnIndex("Spbm");
            if (dbg01->currentIndex().column() != code) return;
            if (dbd.value("Spbm").toString().isEmpty()) {
                dbd.cancel();
                if (QWidget* box = emptyCodeFocus()) {
                    box->setFocus();
                    if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
                }
                return;
            }
            // The current cell is moved to the column after Spbm before the grid's own Enter move
            // runs; with the columns of addGoodsColumns, Spbm at column 1 becomes spmc at column
            // 2.
            dbg01->setCurrentIndex(dbg01->model()->index(dbg01->currentIndex().row(), code + 1));
        };
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(upper_);
    if (lower_) layout->addWidget(lower_, 1);
    else layout->addStretch(1);

    // Shortcuts fire only while focus is in this window or its children. Each one first runs
    // finishPendingEdits and skips its action if that fails; Escape alone passes false for
    // keepTyped.
    auto key = [this](const QKeySequence& sequence, std::function<void()> action, bool keepTyped = true) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, action, keepTyped] {
            if (finishPendingEdits(this, keepTyped)) action();
        });
    };
    key(Qt::Key_Escape, [this] { rules_->cancelDocument(); }, false);
    key(Qt::Key_F3, [this] { newDocument(); });
    key(Qt::Key_F4, [this] { rules_->saveDocument(); });
    if (kind_.post) key(Qt::Key_F5, [this] { rules_->post(); });
    key(Qt::Key_F8, [this] { print(); });
}

// Uses the caller's control for a field when one is given, otherwise a new FieldEdit on dbm; boxes
// are added in layout order, which also becomes the tab order.
void DocumentWindow::addHeaderBoxes(const HeaderLayout& layout, const QHash<QString, QWidget*>& controls) {
    for (const HeaderBox& box : layout) {
        QWidget* control = controls.value(box.field);
        addHeaderControl(box, control ? control : new FieldEdit(dbm, box.field, context_.prompter));
    }
}

FieldEdit* DocumentWindow::addHeaderBox(const QString& label, const QString& field, int row, int column, int span) {
    auto* box = new FieldEdit(dbm, field, context_.prompter);
    addHeaderControl({label, field, row, column, span}, box);
    return box;
}

// Chains the tab order from the previous box and remembers the control's cell, so that picker
// buttons can later be added beside it.
void DocumentWindow::addHeaderControl(const HeaderBox& box, QWidget* control) {
    control->setParent(upper_);
    QHBoxLayout* cell = placeHeaderBox(*headerBoxes_, box, control);
    if (!boxes_.isEmpty()) setTabOrder(boxes_.last().second, control);
    boxes_.append({box.field, control});
    boxCells_.insert(control, cell);
}

// Adds up to two picker buttons beside the box, spdkhk then spdkhk2: pickerButtons 1 adds only
// spdkhk, 0 adds none. The box must already have been placed by addHeaderControl, since its cell
// is looked up in boxCells_.
void DocumentWindow::makePartyBox(QWidget* box, int pickerButtons) {
    choosesParty(box);
    for (const char* name : QList<const char*>{"spdkhk", "spdkhk2"}.mid(0, pickerButtons)) {
        auto* button = new QToolButton(upper_);
        button->setObjectName(name);
        button->setText("…");
        button->setToolTip(kPickHint);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this] { chooseParty(); });
        boxCells_.value(box)->addWidget(button);
    }
}

// Registers the box so that eventFilter opens the party picker on F2 or a double-click in it.
void DocumentWindow::choosesParty(QWidget* box) {
    box->setToolTip(kPickHint);
    box->installEventFilter(this);
    partyBoxes_.append(box);
}

// Focus entering this box is reported to the rules through eventFilter.
void DocumentWindow::setNoteBox(QWidget* box) {
    noteBox_ = box;
    box->installEventFilter(this);
}

// The field is compared case-insensitively with the boxes in the order they were added; the first
// match wins, and null comes back when none matches.
QWidget* DocumentWindow::headerWidget(const QString& field) const {
    for (const auto& [name, box] : boxes_)
        if (name.compare(field, Qt::CaseInsensitive) == 0) return box;
    return nullptr;
}

// Also null when the control found is not a FieldEdit, such as a control the caller supplied.
FieldEdit* DocumentWindow::headerBox(const QString& field) const { return qobject_cast<FieldEdit*>(headerWidget(field)); }

// Call this after every header box is added, with a non-null lastHeaderBox. It places the status
// row below the boxes, gives every box except the last Enter-moves-focus, and leaves Enter on the
// last box to eventFilter.
void DocumentWindow::finishLayout(QWidget* lastHeaderBox, QWidget* newDocumentFocus) {
    newDocumentFocus_ = newDocumentFocus;
    lastHeaderBox_ = lastHeaderBox;
    if (kind_.post) {
        // After the label is added, rowCount has grown by one, so rowCount() - 1 is the label's
        // row: if the boxes fill rows 0 to 3, both go in row 4.
        headerBoxes_->addWidget(new QLabel("状态", upper_), headerBoxes_->rowCount(), 0, Qt::AlignRight);
        headerBoxes_->addWidget(ljzbz, headerBoxes_->rowCount() - 1, 1);
    } else {
        ljzbz->hide();  // a kind that is never posted has no status to show
    }
    for (const auto& [field, box] : boxes_)
        if (box != lastHeaderBox) EnterMovesFocus::install({box});
    lastHeaderBox->installEventFilter(this);
    // Tab from the last header box goes into the grid.
    if (dbg01) setTabOrder(lastHeaderBox, dbg01);
}

DocumentRules::Context DocumentWindow::rulesContext() const { return DocumentRules::Context::of(context_); }

void DocumentWindow::addGoodsColumns(const QString& totalText, bool modelColumn) {
    dbg01->addColumn("FLBH", "序号", 40);
    dbg01->addColumn("Spbm", "编码", 90);
    GridColumn& goodsName = dbg01->addColumn("spmc", "商品名称", 130);
    goodsName.dropDownFields = {"Spmc", "ArtNo", "color", "Spbm"};
    goodsName.dropDownRows = 15;
    goodsName.footer = GridColumn::Footer::Text;
    goodsName.footerText = totalText;
    dbg01->addColumn("artno", "货号", 80).readOnly = true;
    if (modelColumn) dbg01->addColumn("ggxh", "规格型号", 80).readOnly = true;
}

GridColumn& DocumentWindow::addTotalColumn(const QString& field, const QString& title, int width, const char* format) {
    GridColumn& column = dbg01->addColumn(field, title, width);
    column.displayFormat = format;
    column.footer = GridColumn::Footer::Sum;
    column.footerText = format;
    return column;
}

void DocumentWindow::addSizeColumns() {
    for (const QString& slot : schema::sizeSlotColumns("sl")) dbg01->addColumn(slot, slot, 40).displayFormat = kQuantity;
}

// Parties and goods open before the headers and lines, and the header fields are titled once dbm
// is open.
void DocumentWindow::openCursors() {
    dbkhk.open();
    if (dbg01) dbspk.open();
    dbm.open();
    if (dbg01) dbd.open();
    captionHeaderFields(dbm, kind_);
}

// Takes ownership of the rules and gives them the view callbacks before install, so anything
// install triggers can already reach this window.
void DocumentWindow::setRules(std::unique_ptr<DocumentRules> rules) {
    rules_ = std::move(rules);
    rules_->view.focusHeaderBox = [this](const QString& field) {
        if (QWidget* box = headerWidget(field)) box->setFocus();
    };
    rules_->view.focusLineColumn = [this](const QString& field) {
        // A negative line position is clamped to row 0.
        if (dbg01) dbg01->setCurrentIndex(dbg01->model()->index(std::max(0, dbd.position()), dbg01->columnIndex(field)));
    };
    rules_->view.documentShown = [this] { documentShown(); };
    rules_->view.showStatus = [this](const QString& text) {
        ljzbz->setText(text);
        // The grid stops repainting while the status reads as posting and resumes for any other
        // status; documentShown also turns repainting back on.
        if (dbg01) dbg01->setUpdatesEnabled(text != "正在记帐");
    };
    rules_->install();

    const SizeSlots& sizes = rules_->sizes();
    if (dbg01) {
        titleGoodsFields(dbspk, sizes);  // what the goods list titles its columns with
        dbg01->applySizeSlots("sl", sizes.inUse, sizes.labels);
        dbg01->setFooterVisible(true);
        // The saved column layout is restored from layoutFile and written back to the same file
        // and section when the window closes.
        const IniFile ini(layoutFile());
        dbg01->restoreLayout(ini, captions_.layoutSection, captions_.layoutSortMarkers);
    }
    // The date is the business date unless the book lets documents be dated otherwise.
    if (FieldEdit* date = headerBox("RQ")) date->setReadOnly(!rules_->dateEditable());
    // Opens on the last header, shows it once directly, and only then closes the waiting box.
    dbm.last();
    documentShown();
    opening_.reset();
}

void DocumentWindow::documentShown() {
    ljzbz->setText(rules_->statusText());
    // The grid takes edits, and Enter appends lines from the Spbm column, only when there is a
    // header and the rules do not call it frozen; otherwise the grid is read-only with the default
    // Enter.
    const bool open = !dbm.isEmpty() && !rules_->isFrozen();
    if (btnpass) btnpass->setEnabled(open);
    if (dbg01) {
        dbg01->setUpdatesEnabled(true);  // it stops repainting while a posting runs
        dbg01->setReadOnly(!open);
        dbg01->setEnterMode(open ? DataGrid::EnterMode::NextColumnAppend : DataGrid::EnterMode::Default,
                            dbg01->columnIndex("Spbm"));
    }
}

void DocumentWindow::activated() {
    // Goods and parties added elsewhere meanwhile can be chosen.
    if (dbg01) dbspk.refresh();
    dbkhk.refresh();
}

void DocumentWindow::newDocument() {
    // If append refuses, the focus stays where it is; otherwise the box a new document starts at
    // gets the focus, with its text selected.
    if (!dbm.append()) return;
    if (newDocumentFocus_) {
        newDocumentFocus_->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(newDocumentFocus_)) edit->selectAll();
    }
}

void DocumentWindow::enterGrid() {
    // enteringGrid_ makes a call that arrives while one is already running return at once.
    if (enteringGrid_) return;
    enteringGrid_ = true;
    // Puts the current line, or row 0, on its goods-code column, but only when the rules allow
    // entering lines.
    if (rules_->enterLines() && dbg01)
        dbg01->setCurrentIndex(dbg01->model()->index(std::max(0, dbd.position()), dbg01->columnIndex("Spbm")));
    enteringGrid_ = false;
}

// Returning true swallows the event; anything not handled here goes on to ChildWindow's filter.
bool DocumentWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool onGrid = dbg01 && (watched == dbg01 || watched == dbg01->viewport());
    if (event->type() == QEvent::FocusIn && watched == noteBox_) rules_->noteEntered();
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (key->key() == Qt::Key_F2 && partyBoxes_.contains(watched)) {
            chooseParty();
            return true;
        }
        if (key->key() == Qt::Key_F2 && onGrid) {
            pickGoods();
            return true;
        }
        if (enter && watched == lastHeaderBox_) {
            // The last header box: Enter goes into the lines, or back to the
            // box a new document starts at.
            if (auto* box = qobject_cast<FieldEdit*>(watched); box && !box->commit()) return true;
            if (dbg01) {
                dbg01->setFocus(Qt::TabFocusReason);
            } else if (newDocumentFocus_) {
                newDocumentFocus_->setFocus(Qt::TabFocusReason);
                if (auto* edit = qobject_cast<QLineEdit*>(newDocumentFocus_)) edit->selectAll();
            }
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (partyBoxes_.contains(watched)) {
            chooseParty();
            return true;
        }
        if (onGrid) {
            // A double-click picks goods only on the code or name column, the same test that
            // pickGoods repeats.
            const QString field = dbg01->currentIndex().isValid() ? dbg01->columns()[dbg01->currentIndex().column()].field : "";
            if (field.compare("Spbm", Qt::CaseInsensitive) == 0 || field.compare("spmc", Qt::CaseInsensitive) == 0) {
                pickGoods();
                return true;
            }
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

void DocumentWindow::chooseParty() {
    // Does nothing on an empty or frozen header, or when pending edits cannot be finished. Once
    // the picker is accepted, the code in dbkhk's Bm goes into the header's party field.
    if (dbm.isEmpty() || rules_->isFrozen()) return;
    if (!finishPendingEdits(this, true)) return;
    if (!pickParty()) return;
    takePickedCode(dbm, kind_.partyField, dbkhk.value("Bm").toString());
}

void DocumentWindow::pickGoods() {
    if (!dbg01 || dbm.isEmpty() || rules_->isFrozen()) return;
    const QString field = dbg01->currentIndex().isValid() ? dbg01->columns()[dbg01->currentIndex().column()].field : "";
    if (field.compare("Spbm", Qt::CaseInsensitive) != 0 && field.compare("spmc", Qt::CaseInsensitive) != 0) return;
    if (!finishPendingEdits(this, true)) return;
    Tfrmpicksp picker(context_.dbm.dbapp, dbspk, context_.prompter, rules_->sizes().inUse,
                      {.navigator = false, .readOnly = true, .editButton = goodsEditButton()}, this);
    // The picker starts at the current line's goods code and reads and positions the window's own
    // dbspk cursor, which is why the chosen code is read from dbspk afterwards.
    picker.startAt(dbd.value("Spbm").toString());
    if (picker.exec() != QDialog::Accepted) return;
    const QString code = dbspk.value("Spbm").toString();
    // The chosen code is written only when there is a line, or the rules allow entering one; a
    // failed write is reported with a message.
    if (dbd.isEmpty() && !rules_->enterLines()) return;
    if (!takePickedCode(dbd, "Spbm", code)) context_.prompter.message("编码赋值失败");
}

bool DocumentWindow::showDocument(const QString& number) {
    // Returns false when the unsaved line or the header edit cannot be left; otherwise it rereads
    // the headers, so that a document saved elsewhere can be found, and locates it by number.
    if (!rules_->leaveUnsavedLine() || !dbm.endEditing()) return false;
    dbm.refresh();
    return dbm.locate(kind_.numberField, number);
}

void DocumentWindow::find() {
    if (!rules_->leaveUnsavedLine()) return;
    showFindDialog();
}

void DocumentWindow::printDocument(bool toPreview) {
    if (!rules_->leaveUnsavedLine()) return;
    TemplatePrintJob job;
    job.file = paths::resolve(context_.session.workingDirectory(), "reports/" + kind_.templateFile);
    job.sources = printSources();
    job.printRuleApplies = captions_.printRule;
    job.printRuleOn = context_.session.settings.printRule;
    job.documentStatus = dbm.value("BZW").toString();
    job.documentName = kind_.documentWord + dbm.value(kind_.numberField).toString();
    job.abortPreview = captions_.abortPreview;
    // The grid stops repainting while the template runs and resumes afterwards, for preview and
    // print alike.
    if (dbg01) dbg01->setUpdatesEnabled(false);
    printWithTemplate(job, toPreview, context_.prompter, this);
    if (dbg01) dbg01->setUpdatesEnabled(true);
}

reports::DataSources DocumentWindow::printSources() {
    // A document without lines is printed once, from its header.
    if (!dbg01) return {"", nullptr, {{"dbm", &dbm}, {"System", &context_.dbm.config}}};
    // With lines, dbd is the cursor the template runs over, with the header, goods and
    // configuration cursors alongside it.
    return {"dbd", &dbd, {{"dbm", &dbm}, {"dbd", &dbd}, {"dbspk", &dbspk}, {"System", &context_.dbm.config}}};
}

void DocumentWindow::designReport() {
    TemplatePrintJob job;
    job.file = paths::resolve(context_.session.workingDirectory(), "reports/" + kind_.templateFile);
    job.sources = printSources();
    designTemplate(job, context_.prompter, this);
}

QString DocumentWindow::layoutFile() const {
    return paths::resolve(context_.session.workingDirectory(), "VexaStyle.INI");
}

void DocumentWindow::closeEvent(QCloseEvent* event) {
    // What was typed goes into its row first, so that the question sees it.
    if (!finishPendingEdits(this, true) || !rules_->leaveDocument()) {
        event->ignore();
        return;
    }
    // The grid layout is saved only once the close is allowed to go ahead, under the same section
    // and markers it was restored from.
    if (dbg01) {
        IniFile ini(layoutFile());
        dbg01->saveLayout(ini, captions_.layoutSection, captions_.layoutSortMarkers);
        ini.save();
    }
    ChildWindow::closeEvent(event);
}
