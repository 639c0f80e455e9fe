#include "database/rowset.h"
#include "grid/forms/datagrid.h"
#include "grid/forms/gridprinter.h"
#include "masterdata/forms/uxtSpbm.h"
#include "masterdata/forms/uxtbmwl.h"
#include "support/openbook.h"
#include "reports/forms/reportpreview.h"
#include "support/printedtext.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QPageLayout kA4Portrait(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());

// The catalogue at sixteen sizes is about 1 950 pixels wide: twice an A4
// page. Every column reaches page one, in landscape, scaled together.
TEST(GridPrinting, TheCatalogueAtSixteenSizesPrintsEveryColumnOnPageOne) {
    OpenBook book;
    QStringList sizes;
    for (int i = 0; i < 16; ++i) sizes.append(QString::number(i + 231));
    QString update = "update System set SLY = 16";
    for (int i = 0; i < 16; ++i) update += QString(", S%1 = '%2'").arg(QChar('A' + i)).arg(sizes[i]);
    book.dbm.dbapp.exec(update);
    book.dbm.dbapp.exec("insert into ASPKM (Spbm, Spmc, Xsdj, Pfdj, Kcsl, kcslA, kcslP, Cbxx) values "
                        "('XZ001', '跑鞋', 128, 96.5, 7, 3, 4, 2), ('XZ002', '篮球鞋', 260, 199, 1, 1, 0, 5)");
    book.dbm.config.refresh();
    TfrmxtSpbm window(book.context);
    DataGrid& grid = *window.grid;
    ASSERT_GE(grid.visibleColumns().size(), 26);

    const GridPrinter printer(grid, {"商品编码表", "", "页号：&[Page]", "打印日期:&[date]", false}, kA4Portrait);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_LT(printer.scale(), 0.7);
    EXPECT_EQ(printer.pageCount(), 1);
    if (!hasPdfToText()) GTEST_SKIP() << "pdftotext is not installed";
    const QStringList pages = printedPages(printer);
    ASSERT_EQ(pages.size(), 1);
    QStringList missing;
    for (const QString& title : QStringList{"IDNO", "商品编码", "转换比例", "零售价", "批发价", "金额", "库存下限"} + sizes)
        if (!pages[0].contains(title)) missing.append(title);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(' ').toStdString() << "\n" << pages[0].toStdString();
    const QString lastRow = pages[0].split('\n').filter("篮球鞋").value(0);
    EXPECT_TRUE(lastRow.contains("260.00") && lastRow.contains("199.00") && lastRow.trimmed().endsWith("5"))
        << "prices, stock and the floor at the far right: " << lastRow.toStdString();
}

// Customers: the balance columns and the footer row of totals, after the
// last row on the last page only.
TEST(GridPrinting, TheCustomerListPrintsItsBalancesAndTheTotalsRow) {
    OpenBook book;
    for (int i = 1; i <= 60; ++i)
        book.dbm.dbapp.exec("insert into ABMK (Bm, Mc, ncye, jyje) values (:bm, :mc, 10, :jy)",
                            {{"bm", QString("K%1").arg(i, 3, 10, QChar('0'))}, {"mc", QString("客户%1").arg(i)}, {"jy", i * 1.5}});
    TfrmxtBmWl window(book.context);
    const GridPrinter printer(*window.grid, {"单位往来信息表", "", "&[Page]", "", false}, kA4Portrait);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.scale(), 1) << "it fits across landscape";
    ASSERT_GE(printer.pageCount(), 2);
    if (!hasPdfToText()) GTEST_SKIP() << "pdftotext is not installed";
    const QStringList pages = printedPages(printer);
    ASSERT_EQ(pages.size(), printer.pageCount());
    EXPECT_TRUE(pages[0].contains("当前欠款") && pages[0].contains("年初欠款"));
    EXPECT_FALSE(pages[0].contains("2745.00"));
    const QString totals = pages.last().split('\n').filter("2745.00").value(0);
    EXPECT_TRUE(totals.contains("合") && totals.contains("600.00")) << pages.last().toStdString();
    EXPECT_GT(pages.last().indexOf("2745.00"), pages.last().indexOf("客户60"));
}

// The paper as wide as the grid needs, from a small grid of given widths.
// A chart printed with a list: under the table when the last page has room,
// else on a page of its own after it; never beyond the paper.
TEST(GridPrinting, APictureGoesUnderTheTableOrOnAPageOfItsOwn) {
    OpenBook book;
    for (int i = 1; i <= 3; ++i)
        book.dbm.dbapp.exec("insert into ABMK (Bm, Mc, ncye, jyje) values (:bm, '客户', 0, 0)", {{"bm", QString("K%1").arg(i)}});
    TfrmxtBmWl window(book.context);
    const auto redOn = [](const GridPrinter& printer, int page) {
        QImage sheet(QSize(595, 842), QImage::Format_RGB32);  // A4 at 72 dots an inch
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        printer.paintPage(painter, page, 72 / 25.4);
        painter.end();
        int red = 0;
        for (int y = 0; y < sheet.height(); ++y)
            for (int x = 0; x < sheet.width(); ++x) red += sheet.pixel(x, y) == qRgb(255, 0, 0);
        return red;
    };
    struct Case {
        QSize picture;
        int pages;
    };
    for (const Case& c : {Case{{500, 300}, 1}, Case{{500, 1000}, 2}, Case{{3000, 9000}, 2}}) {
        GridPrintSettings settings{"单位往来信息表", "", "&[Page]", "", true};
        settings.picture = QImage(c.picture, QImage::Format_RGB32);
        settings.picture.fill(Qt::red);
        const GridPrinter printer(*window.grid, settings, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        ASSERT_EQ(printer.pageCount(), c.pages) << c.picture.height();
        EXPECT_GT(redOn(printer, c.pages - 1), 1000) << c.picture.height();
        if (c.pages == 2) EXPECT_EQ(redOn(printer, 0), 0);
    }
}

TEST(GridPrinting, PaperTurnsAndScalesOnlyAsFarAsTheGridNeeds) {
    OpenBook book;
    RowSet rows(book.dbm.dbapp);
    rows.setTable("ASPKM", "Spbm");
    rows.open();
    const double a4 = (210 - 4) * 96 / 25.4, a4Across = (297 - 4) * 96 / 25.4;  // inside the 2 mm margins
    const struct {
        int width;  // of the grid's columns together
        bool fitToWidth;
        QPageLayout::Orientation orientation;
        double scale;
    } cases[] = {{600, false, QPageLayout::Portrait, 1},
                 {1000, false, QPageLayout::Landscape, 1},
                 {2000, false, QPageLayout::Landscape, a4Across / 2000},
                 {600, true, QPageLayout::Portrait, a4 / 600},
                 {1000, true, QPageLayout::Portrait, a4 / 1000}};
    for (const auto& c : cases) {
        DataGrid grid(rows, book.prompter);
        grid.addColumn("Spbm", "商品编码", c.width / 2);
        grid.addColumn("Spmc", "商品名称", c.width / 2);
        const GridPrinter printer(grid, {"", "", "", "", c.fitToWidth}, kA4Portrait);
        EXPECT_EQ(printer.pageLayout().orientation(), c.orientation) << c.width;
        EXPECT_NEAR(printer.scale(), c.scale, 1e-6) << c.width;
    }
}

// A machine without a printer prints a list into a PDF file the user names,
// offered under the list's report title; the PDF file chosen in the printer
// set-up takes every print without a question.
TEST(GridPrinting, WithoutAPrinterAListPrintsIntoAPdfFile) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    if (!hasPdfToText()) GTEST_SKIP() << "pdftotext is not installed";
    OpenBook book;
    book.dbm.dbapp.exec("insert into ABMK (Bm, Mc) values ('K001', '阳光客户')");
    TfrmxtBmWl window(book.context);
    QTemporaryDir dir;
    printerChoice() = {};
    const GridPrinter printer(*window.grid, {"单位往来信息表", "", "&[Page]", "", false});
    book.prompter.answerFile(Prompter::FileChoice{dir.path() + "/客户", 0});
    EXPECT_TRUE(printer.print(book.prompter));
    EXPECT_EQ(book.prompter.fileNames, QStringList{"单位往来信息表.pdf"});
    const QStringList pages = pdfPages(dir.path() + "/客户.pdf");
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("单位往来信息表") && pages[0].contains("阳光客")) << pages[0].toStdString();

    printerChoice() = {{}, dir.path() + "/set-up.pdf"};
    EXPECT_TRUE(printer.print(book.prompter));
    EXPECT_EQ(book.prompter.fileNames.size(), 1) << "no question";
    EXPECT_EQ(pdfPages(dir.path() + "/set-up.pdf").size(), 1);
    printerChoice() = {};
    EXPECT_TRUE(book.prompter.messages.isEmpty()) << book.prompter.messages.join("|").toStdString();
}

// The preview opens wide enough for the whole width of a page, on the
// screen there is: the offscreen screen is narrower than an A4 page at
// 100%, so the page is zoomed to fit.
TEST(GridPrinting, ThePreviewShowsAWholePageAcross) {
    OpenBook book;
    TfrmxtBmWl window(book.context);
    for (const QPageLayout::Orientation orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        const GridPrinter printer(*window.grid, {"单位往来信息表", "", "", "", false},
                                  QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF()));
        ReportPreview preview(printer, book.prompter);
        preview.show();
        QApplication::processEvents();
        EXPECT_GE(preview.view().viewport()->width(), preview.view().pageSize().width()) << orientation;
        EXPECT_LE(preview.width(), preview.screen()->availableGeometry().width()) << orientation;
        preview.close();
    }
}

}  // namespace
