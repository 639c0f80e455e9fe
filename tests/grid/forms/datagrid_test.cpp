/*
 * Exercises DataGrid over a RowSet backed by a test database, together with RowSetModel's row
 * indicator and GridPrinter's title question and printer fallback. Each fixture test starts from
 * three goods rows in ASPKM, a RowSet keyed on Spbm with a calculated field, and an eight-column
 * grid that is applied and sized before the test body runs. The grid reaches the data through its
 * model, and the tests read results back through that model, the row set and the header. Questions
 * and messages go to a ScriptedPrompter, so each answer is queued before the call that asks, and
 * messages are read back afterwards.
 */
#include "database/rowset.h"
#include "grid/exportwriters.h"
#include "dataaware/fieldeditors.h"
#include "grid/forms/datagrid.h"
#include "grid/forms/gridprinter.h"
#include "shell/inifile.h"
#include "support/scriptedprompter.h"
#include "support/testdatabase.h"
#include "support/unknownfieldreports.h"

#include <QApplication>
#include <QComboBox>
#include <QPrinterInfo>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Members are built in declaration order: t, prompter, rows, grid. The initialiser list depends on
// that order, because rows needs the database and grid needs both rows and prompter.
class DataGridTest : public testing::Test {
protected:
    DataGridTest() : rows(t.db()), grid(rows, prompter) {
        // The rows are inserted out of code order. Once opened, they come back by the Spbm key
        // (A1, B2, C3), so row 0 is A1 with Kcsl 1, which the row-colour and footer tests rely on.
        t.db().exec("insert into ASPKM (Spbm, Spmc, Kcsl, kcjg, kcje) values "
                    "('B2', 'beta', 5, 2, 10), ('A1', 'alpha', 1, 10, 10), ('C3', 'gamma', 2, 1, 2)");
        rows.setTable("ASPKM", "Spbm");
        // jz is twice Kcsl. For example, C3 with Kcsl 2 gives 4, the value the export test expects
        // in the last column.
        rows.addCalculatedField("jz", [](const RowView& v) { return v.value("Kcsl").toDouble() * 2; });
        rows.open();
        grid.addColumn("Spbm", "商品编码");
        grid.addColumn("Spmc", "商品名称");
        // The quantity column sums Kcsl in its footer. With the three rows loaded, 5 + 1 + 2 gives
        // the "8" the footer test starts from.
        grid.addColumn("Kcsl", "当前库存|数量").footer = GridColumn::Footer::Sum;
        grid.columns().last().footerText = "0;-0;#";
        grid.addColumn("kcje", "当前库存|金额");
        grid.addColumn("jz", "价值");
        // The three size-slot columns are titled by their own field names until applySizeSlots
        // retitles or drops them. Together they make eight columns, numbered 0 to 7.
        for (const QString& s : QStringList{"kcslA", "kcslB", "kcslC"}) grid.addColumn(s, s);
        // Column settings only reach the view through applyColumns. Tests that change visible call
        // it again for the same reason.
        grid.applyColumns();
        grid.resize(800, 300);
    }
    QStringList codes() {
        QStringList out;
        // The grid's first column is read row by row through the model, so the list follows the
        // row set's current sort order.
        for (int r = 0; r < rows.recordCount(); ++r) out.append(grid.model()->index(r, 0).data().toString());
        return out;
    }
    void press(int key) {
        // The key press is sent straight to the grid and handled synchronously, so no focus or
        // running event loop is needed.
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&grid, &e);
    }

    TestDatabase t;
    ScriptedPrompter prompter;
    RowSet rows;
    DataGrid grid;
};

TEST_F(DataGridTest, TitleClicksSortAscendingDescendingAscending) {
    const QList<QPair<QString, QStringList>> expected = {
        {"Spmc  ASC", {"A1", "B2", "C3"}}, {"Spmc  DESC", {"C3", "B2", "A1"}}, {"Spmc  ASC", {"A1", "B2", "C3"}}};
    for (const auto& [sortText, order] : expected) {
        // Emitting the header's clicked signal for section 1 (the name column) reproduces a title
        // click without a mouse event. Note that the sort text has two spaces before the
        // direction.
        emit grid.horizontalHeader()->sectionClicked(1);
        EXPECT_EQ(rows.sort(), sortText);
        EXPECT_EQ(codes(), order);
    }
    EXPECT_EQ(grid.columns()[1].marker, GridColumn::Sort::Ascending);
    // Sorting by another column leaves the old column's marker as it was.
    grid.sortByColumn(0);
    EXPECT_EQ(grid.columns()[1].marker, GridColumn::Sort::Ascending) << "other markers are left as they are";
    // Column 4 is the calculated jz. The refusal goes to the prompter, and the Spbm sort set just
    // before stays in force.
    grid.sortByColumn(4);
    EXPECT_EQ(prompter.messages, QStringList{"非数据字段，不能排序!"});
    EXPECT_EQ(rows.sort(), "Spbm  ASC");
}

TEST_F(DataGridTest, FooterSumsFollowEveryChange) {
    grid.setFooterVisible(true);
    // The footer is read as text after formatting, so the sum 8 shows as "8".
    EXPECT_EQ(grid.footerText(2), "8");
    rows.edit();
    // The current row after opening is A1, so 8 − 1 + 11 gives 18 while the edit is still
    // unposted.
    rows.setValue("Kcsl", 11);
    EXPECT_EQ(grid.footerText(2), "18") << "the row being edited counts with its typed value";
    rows.post();
    rows.setFilterText("Spbm='A1'");
    EXPECT_EQ(grid.footerText(2), "11");
    grid.columns()[2].footer = GridColumn::Footer::SumAllRows;
    // SumAllRows ignores the filter. It still counts B2 and C3, giving 11 + 5 + 2 = 18.
    EXPECT_EQ(grid.footerText(2), "18") << "over all customers whatever the filter";
}

TEST_F(DataGridTest, SizeColumnsBeyondTheSlotsInUseGo) {
    // Keeping 2 slots titles kcslA and kcslB from the first two sizes and removes kcslC from the
    // columns.
    grid.applySizeSlots("kcsl", 2, {"36", "37", "38"});
    EXPECT_EQ(grid.columnIndex("kcslC"), -1);
    EXPECT_EQ(grid.column("kcslA")->title, "尺码|36");
    EXPECT_EQ(grid.column("kcslB")->title, "尺码|37");
    // With no slots in use, every size column goes, leaving the five fixed columns.
    grid.applySizeSlots("kcsl", 0, {});
    EXPECT_EQ(grid.columnIndex("kcslA"), -1);
    EXPECT_EQ(grid.columns().size(), 5);
}

TEST_F(DataGridTest, LayoutRoundTripAndADamagedSectionIsIgnored) {
    QTemporaryDir dir;
    IniFile ini(dir.path() + "/VexaStyle.INI");
    // Moving a header section changes only the visual order. columns()[0] still refers to Spbm
    // below, and its drop-down rows are restored to Spbm by name.
    grid.horizontalHeader()->moveSection(1, 0);  // name first
    grid.setColumnWidth(2, 123);
    grid.columns()[3].visible = false;
    grid.columns()[0].dropDownRows = 12;
    grid.sortByColumn(3);
    grid.applyColumns();
    grid.saveLayout(ini, "frmCxSpkM_dbg01", true);
    ASSERT_TRUE(ini.save());

    // The new grid gets the same fields and titles in the original order, so any difference
    // afterwards comes from restoreLayout alone.
    DataGrid fresh(rows, prompter);
    for (const GridColumn& c : grid.columns()) fresh.addColumn(c.field, c.title);
    const IniFile reread(dir.path() + "/VexaStyle.INI");
    fresh.restoreLayout(reread, "frmCxSpkM_dbg01", true);
    // After restoring, the column list itself follows the saved visual order, with the name column
    // first.
    EXPECT_EQ(fresh.columns()[0].field, "Spmc");
    EXPECT_EQ(fresh.columnWidth(fresh.columnIndex("Kcsl")), 123);
    EXPECT_FALSE(fresh.column("kcje")->visible);
    EXPECT_TRUE(fresh.isColumnHidden(fresh.columnIndex("kcje")));
    EXPECT_EQ(fresh.column("kcje")->marker, GridColumn::Sort::Ascending);
    EXPECT_EQ(fresh.column("Spbm")->dropDownRows, 12);

    IniFile damaged(dir.path() + "/VexaStyle.INI");
    // A non-numeric width in one entry makes restoreLayout leave the whole section unapplied, not
    // just that column.
    damaged.setValue("frmCxSpkM_dbg01", "col2", "Kcsl,wide,1");
    DataGrid third(rows, prompter);
    // The initial width of 77 is what a rejected layout must leave in place.
    for (const GridColumn& c : grid.columns()) third.addColumn(c.field, c.title, 77);
    third.restoreLayout(damaged, "frmCxSpkM_dbg01");
    EXPECT_EQ(third.columns()[0].field, "Spbm") << "the initial layout stays";
    EXPECT_EQ(third.columnWidth(2), 77);
    // A missing section also leaves the columns as they are, without removing any.
    third.restoreLayout(damaged, "no such section");
    EXPECT_EQ(third.columns().size(), grid.columns().size());
}

TEST_F(DataGridTest, PrintMarksHideAndShowColumnsAroundPrinting) {
    grid.setCurrentIndex(grid.model()->index(0, 1));
    // MarkColumnPrinted acts on the current column, which is 1, and keeps the cursor where it was.
    MarkColumnPrinted(grid, false);
    EXPECT_EQ(grid.currentIndex().column(), 1);
    EXPECT_FALSE(grid.columns()[1].printed);
    grid.columns()[3].visible = false;  // hidden on screen, but printed
    grid.applyColumns();
    HideUnprintedColumns(grid);
    EXPECT_TRUE(grid.isColumnHidden(1));
    // At this point both column 1 (not printed) and column 3 (hidden on screen) are hidden, and
    // the export source has 6 of the eight columns.
    EXPECT_EQ(grid.exportSource()->columnCount(), 6);
    // ShowUnprintedColumns brings back only the columns HideUnprintedColumns hid. Column 3 stays
    // hidden until ShowAllColumns.
    ShowUnprintedColumns(grid);
    EXPECT_FALSE(grid.isColumnHidden(1));
    EXPECT_TRUE(grid.isColumnHidden(3)) << "only the marked columns come back";
    ShowAllColumns(grid);
    EXPECT_FALSE(grid.isColumnHidden(3));
    MarkColumnPrinted(grid, true);
    EXPECT_TRUE(grid.columns()[1].printed);
}

TEST_F(DataGridTest, EnterMovesToTheNextColumnThenWrapsAndAppends) {
    // In both modes tried here, the column reached after wrapping to a row is the one passed as
    // the second argument: column 1 in the appended row, then column 0 in the next row.
    grid.setEnterMode(DataGrid::EnterMode::NextColumnAppend, 1);
    grid.setCurrentIndex(grid.model()->index(2, 6));  // last row, one before the last column
    press(Qt::Key_Return);
    EXPECT_EQ(grid.currentIndex().column(), 7);
    press(Qt::Key_Return);
    // Enter on the last column of the last row starts an insert rather than wrapping, so the row
    // count rises to 4.
    EXPECT_EQ(rows.state(), RowSet::State::Insert) << "Enter on the last row appends";
    EXPECT_EQ(rows.recordCount(), 4);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(3, 1));
    // The appended row is cancelled before the mode changes, so the later wrap goes from row 0 to
    // the existing row 1.
    rows.cancel();
    grid.setEnterMode(DataGrid::EnterMode::NextColumn, 0);
    grid.setCurrentIndex(grid.model()->index(0, 7));
    press(Qt::Key_Return);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(1, 0));
}

TEST_F(DataGridTest, ARefusedPostKeepsTheRowAndWhatWasTyped) {
    // The hook refuses every post and leaves a message, so any move that would post the row fails.
    rows.hooks.beforePost = [&] {
        prompter.message("记录不能保存！");
        return false;
    };
    grid.setCurrentIndex(grid.model()->index(0, 1));
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(0, 1), "阿尔法", Qt::EditRole));
    // Moving to another row tries to post the typed name. The refusal keeps the cursor on row 0,
    // keeps the row in Edit and keeps the typed text.
    grid.setCurrentIndex(grid.model()->index(2, 1));
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_EQ(rows.state(), RowSet::State::Edit);
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), "阿尔法");
    // Text that does not parse as a number, and a number beyond the bound, are each refused by
    // setData with a message naming the typed text.
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(0, 2), "x12", Qt::EditRole));
    EXPECT_EQ(prompter.messages.constLast(), "'x12' 不是有效的数值");
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(0, 2), "1e308", Qt::EditRole));
    EXPECT_EQ(prompter.messages.constLast(), "'1e308' 超出数值的范围，绝对值必须小于 1000000000000");
    // Column 4 is the calculated jz, which the model does not offer for editing.
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 4)) & Qt::ItemIsEditable) << "calculated";
}

// A long list on paper: titles on every page, the page number in the footer.
TEST_F(DataGridTest, LongGridPaginatesWithTitlesOnEveryPage) {
    // The codes are padded to three digits; for example, i = 7 gives "P007". This adds 150 rows to
    // the three in the fixture.
    for (int i = 0; i < 150; ++i)
        t.db().exec("insert into ASPKM (Spbm, Spmc, Kcsl) values (:c, '货品', 1)", {{"c", QString("P%1").arg(i, 3, 10, QChar('0'))}});
    // The RowSet was opened before these inserts, so it has to re-read them before the printer
    // lays out pages.
    rows.refresh();
    QTemporaryDir dir;
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(dir.path() + "/list.pdf");
    // The settings are title, blank, footer, date text, and false for fit-to-width. The footer's
    // &[Page] is expanded per page.
    const GridPrinter printer(grid, {"商品编码表", "", "页号：&[Page]", "打印日期:&[date]", false}, pdf.pageLayout());
    const int pages = printer.pageCount();
    EXPECT_GE(pages, 3);
    ASSERT_TRUE(printPages(printer, pdf));
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // The PDF is still printed and its page count checked before this skip; only the text checks
    // need pdftotext.
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    QProcess p;
    p.start(pdftotext, {dir.path() + "/list.pdf", "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    // pdftotext separates pages with form feeds, so each part is one printed page, and the count
    // must match pageCount.
    const QStringList pageTexts = QString::fromUtf8(p.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pageTexts.size(), pages);
    // Text extraction reads 页 as a radical of the same shape, so the footer is
    // matched from 号 on.
    for (int i = 0; i < pages; ++i) {
        EXPECT_TRUE(pageTexts[i].contains("商品编码表")) << i;
        EXPECT_TRUE(pageTexts[i].contains("数量")) << i;
        // Page numbers in the footer are 1-based.
        EXPECT_TRUE(pageTexts[i].contains(QString("号：%1").arg(i + 1))) << i;
        EXPECT_TRUE(pageTexts[i].contains("打印")) << i;
    }
}

TEST_F(DataGridTest, ExportWritesTheVisibleColumnsInTheGridsOrder) {
    QTemporaryDir dir;
    grid.sortByColumn(1);
    // The second sort on the same column turns it descending, so gamma's C3 comes first in the
    // file.
    grid.sortByColumn(1);  // names descending
    grid.columns()[1].visible = false;
    grid.applyColumns();
    // The queued file choice pairs a base name with filter index 5. The export adds the ".txt"
    // extension that the file is opened under.
    prompter.answerFile(Prompter::FileChoice{dir.path() + "/goods", 5});  // 文本格式
    ASSERT_TRUE(ExportGrid(grid, prompter));
    QFile file(dir.path() + "/goods.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // One title line plus the three data rows.
    ASSERT_EQ(lines.size(), 4);
    // The hidden name column is left out. Two-level titles are written with a space in place of
    // the "|".
    EXPECT_TRUE(lines[0].startsWith("商品编码\t当前库存 数量\t当前库存 金额\t价值"));
    EXPECT_TRUE(lines[1].startsWith("C3\t2\t2\t4")) << lines[1].toStdString();
    // Updates must be enabled again after the export returns.
    EXPECT_TRUE(grid.updatesEnabled());
}

TEST_F(DataGridTest, LookupColumnsOfferTheLookedUpRowsAndSetTheKey) {
    t.db().exec("insert into ASPLB (Bm, Mc) values ('01', '运动鞋'), ('02', '服装')");
    RowSet categories(t.db());
    categories.setTable("ASPLB", "Bm");
    categories.open();
    // The row set is closed before the lookup field is added and opened again afterwards, so the
    // field is in place when the fields are read.
    rows.close();
    rows.addLookupField("lbmc", "Splb", &categories, "Bm", "Mc");
    rows.open();
    GridColumn& c = grid.addColumn("lbmc", "类别|名称");
    // The drop-down shows these two fields of the looked-up rows.
    c.dropDownFields = {"Bm", "Mc"};
    const QModelIndex cell = grid.model()->index(0, grid.columnIndex("lbmc"));
    EXPECT_TRUE(grid.model()->flags(cell) & Qt::ItemIsEditable);
    grid.setCurrentIndex(cell);
    grid.edit(cell);
    auto* combo = grid.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->model()->headerData(1, Qt::Horizontal).toString(), "Mc");
    combo->setCurrentIndex(1);
    // Committing the second entry writes its key, "02", into Splb, and the lookup column then
    // shows that row's Mc.
    grid.itemDelegate()->setModelData(combo, grid.model(), cell);
    EXPECT_EQ(rows.value("Splb").toString(), "02");
    EXPECT_EQ(cell.data().toString(), "服装");
    // Column 0 has no footer set, so its footer text is empty.
    EXPECT_EQ(grid.footerText(0), "");
}

TEST_F(DataGridTest, RowColoursAndPositionText) {
    // The callback returns a foreground and background pair, or nullopt for default colours. A1,
    // with Kcsl 1, is the only row below 2.
    grid.setRowColours([](const RowView& v) -> std::optional<std::pair<QColor, QColor>> {
        if (v.value("Kcsl").toDouble() < 2) return std::pair{QColor(Qt::red), QColor(135, 206, 235)};
        return std::nullopt;
    });
    EXPECT_EQ(grid.model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // B2 returns nullopt, so its background role holds no value at all.
    EXPECT_FALSE(grid.model()->index(1, 0).data(Qt::BackgroundRole).isValid());
    QString position;
    QObject::connect(&grid, &DataGrid::positionTextChanged, [&](const QString& t) { position = t; });
    rows.last();
    // The position text reads current/total, with a 1-based current row.
    EXPECT_EQ(position, "3/3");
}

// Names the row set does not know, given to a grid column or a bound box,
// are told once each: when the row set has read its fields if they were
// given before, at once if after.
TEST_F(DataGridTest, ColumnsAndBoxesNamingUnknownFieldsAreReported) {
    // Reports made from here on are collected in told.reports, in the order they are made.
    UnknownFieldReports told;
    RowSet unopened(t.db());
    unopened.setTable("ASPKM", "Spbm");
    DataGrid early(unopened, prompter);
    early.setObjectName("dbgEarly");
    early.addColumn("Spbm", "商品编码");
    early.addColumn("Pfdjx", "批发价");
    FieldCheckBox earlyBox("停用", unopened, "nosuch");
    earlyBox.setObjectName("chkEarly");
    // A name given to an unopened row set cannot be judged yet, so nothing is reported until open
    // reads the fields.
    EXPECT_EQ(told.reports, QStringList()) << "nothing is known before the fields are read";
    unopened.open();
    // The sort set after opening does not repeat the early reports.
    unopened.setSort("Spbm  DESC");

    grid.setObjectName("dbgLate");
    // This grid's row set is already open, so the unknown name is reported at once, after the two
    // early ones.
    grid.addColumn("Xsdjx", "零售价");
    grid.applyColumns();
    FieldEdit lateBox(rows, "Spmcx", prompter);
    rows.next();
    // A box bound to an unknown field shows nothing when the current row changes.
    EXPECT_TRUE(lateBox.text().isEmpty());
    EXPECT_EQ(told.reports, (QStringList{R"(grid dbgEarly over ASPKM: no field "Pfdjx")",
                                         R"(FieldCheckBox chkEarly over ASPKM: no field "nosuch")",
                                         R"(grid dbgLate over ASPKM: no field "Xsdjx")",
                                         R"(FieldEdit over ASPKM: no field "Spmcx")"}));
}

// The current row's indicator: each move, edit or new row repaints the row
// headers the indicator leaves and reaches, never all of them.
TEST(RowSetModelTest, TheIndicatorRepaintsOnlyTheRowsItLeavesAndReaches) {
    TestDatabase t;
    t.db().exec("insert into ASPKM (Spbm) values ('A1'), ('B2'), ('C3')");
    RowSet rows(t.db());
    rows.setTable("ASPKM", "Spbm");
    QList<GridColumn> columns;
    // The model is given an empty column list and built before open, so the signals counted below
    // come from row moves and state changes alone.
    RowSetModel model(rows, columns);
    rows.open();
    QList<int> repainted;
    QObject::connect(&model, &QAbstractItemModel::headerDataChanged,
                     [&](Qt::Orientation orientation, int first, int last) {
                         // Only the vertical header, which holds the indicator, is counted.
                         if (orientation != Qt::Vertical) return;
                         // Each signal covers a single row header.
                         EXPECT_EQ(first, last) << "one row header at a time";
                         repainted.append(first);
                     });
    struct Case {
        const char* what;
        std::function<void()> act;
        QList<int> rowsRepainted;
        const char* mark;  // shown at the current row, nothing at the others
    };
    const Case cases[] = {
        {"a move from the first to the last row", [&] { rows.last(); }, {0, 2}, "▶"},
        {"editing the row", [&] { rows.edit(); }, {2}, "I"},
        {"cancelling the edit", [&] { rows.cancel(); }, {2}, "▶"},
        {"a new row in front of it", [&] { rows.insert(); }, {2, 3}, "I"},
        {"dropping the new row", [&] { rows.cancel(); }, {2}, "▶"},
    };
    for (const Case& c : cases) {
        repainted.clear();
        c.act();
        // One act may signal the same header more than once. Sorting and removing duplicates
        // compares the set of rows repainted, not how many signals came.
        std::sort(repainted.begin(), repainted.end());
        repainted.erase(std::unique(repainted.begin(), repainted.end()), repainted.end());
        EXPECT_EQ(repainted, c.rowsRepainted) << c.what;
        for (int row = 0; row < model.rowCount(); ++row)
            EXPECT_EQ(model.headerData(row, Qt::Vertical, Qt::DisplayRole).toString(),
                      row == rows.position() ? QString(c.mark) : QString())
                << c.what << ", row " << row;
    }
}

// No printer and the offered PDF file cancelled: nothing printed, nothing to tell.
TEST_F(DataGridTest, PrintingWithoutAPrinterOffersAPdfAndACancelPrintsNothing) {
    // The title here is the one offered as the PDF file name when no printer exists.
    const GridPrinter printer(grid, {"商品编码表", "", "", "", false});
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    // Clearing the printer choice removes any PDF file chosen earlier, so print has to ask for
    // one.
    printerChoice() = {};
    prompter.answerFile(std::nullopt);
    // A cancelled file question makes print return false, with no message.
    EXPECT_FALSE(printer.print(prompter));
    EXPECT_EQ(prompter.fileNames, QStringList{"商品编码表.pdf"});
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST(GridPrinterTest, TitleQuestionKeepsThePresetOnCancel) {
    ScriptedPrompter prompter;
    // A cancelled input returns the preset title unchanged.
    prompter.answerInput(std::nullopt);
    EXPECT_EQ(GridPrinter::askTitle(prompter, "商品编码表"), "商品编码表");
    prompter.answerInput(QString("本月新货"));
    EXPECT_EQ(GridPrinter::askTitle(prompter, "商品编码表"), "本月新货");
    // &[Page] is replaced by the page number passed in, here 3.
    EXPECT_EQ(GridPrinter::expandFooter("页号：&[Page]", 3), "页号：3");
}

}  // namespace
