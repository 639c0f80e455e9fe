// The size analysis window on the book of sizebook.h, in the main window:
// criteria, pages and the order by the keyboard, the chart drawn, the one-size book.
#include "app/commands.h"
#include "grid/forms/datagrid.h"
#include "moneydocs/forms/uOrders.h"
#include "queries/forms/uCxCmfx.h"
#include "queries/sizebook.h"
#include "shell/forms/desktoparea.h"
#include "shell/forms/umain.h"
#include "support/keyboard.h"
#include "support/openbook.h"

#include <QAction>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Fixture that builds the main window on the size book, with an operator, a business date and the
// refreshed System settings, before any test opens the size window.
class SizeWindowTest : public testing::Test, protected OpenBook {
protected:
    // Order matters: the book is filled and the operator and date set before the settings are
    // reread, and the main window is shown active last so typed keys reach it.
    SizeWindowTest() : main(context, registerCommands) {
        sizebook::fill(dbm.dbapp);
        session.setOperator("admin", "张三", {});
        session.setBusinessDate(QDate(2026, 3, 31));
        dbm.config.refresh();
        showActive(&main);
    }
    // Triggers the command, then takes the widget of the active MDI sub-window; qobject_cast
    // yields nullptr if another window is on top, which is why each test asserts it.
    TfrmCxCmfx* open() {
        main.command("alCxCmfx")->trigger();
        return qobject_cast<TfrmCxCmfx*>(main.desktop()->activeSubWindow()->widget());
    }
    // Reads one field of every row as text, by position from 0 to recordCount - 1, so the list
    // keeps row order.
    QStringList column(const RowSet& rows, const QString& field) {
        QStringList out;
        for (int p = 0; p < rows.recordCount(); ++p) out.append(rows.rowAt(p).value(field).toString());
        return out;
    }

    Tfrmmain main;
};

TEST_F(SizeWindowTest, CriteriaPagesAndTheOrderByTheKeyboard) {
    TfrmCxCmfx* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(main.command("alCxCmfx")->statusTip(), "按尺码分析销售、库存和断码");
    // The business month, every goods item that moved or is in stock.
    EXPECT_EQ(w->dtFrom->date(), QDate(2026, 3, 1));
    EXPECT_EQ(w->dtTo->date(), QDate(2026, 3, 31));
    // Five rows per block: XZ001, XZ002, XZ003 and the subtotals of 01 and 0101, so 5 × 5 = 25.
    EXPECT_EQ(w->rsSales.recordCount(), 25);
    EXPECT_EQ(w->dbg01->column("slB")->title, "尺码|37");
    EXPECT_EQ(w->dbg01->footerText(w->dbg01->columnIndex("hj")), "36");  // 12 + 24 sold

    // Alt+S puts the cursor into the goods box; Enter after the code moves it on to the supplier
    // box instead of running the query.
    alt('S');
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w->edGoods));
    typeText("XZ001");
    key(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w->cbSupplier));
    key(Qt::Key_Return);  // Enter in the last box runs the query
    EXPECT_EQ(column(w->rsSales, "Spmc").filter("XZ001").size(), 1);
    // The item's block and its category subtotal's block, 5 rows each: 2 × 5 = 10.
    EXPECT_EQ(w->rsSales.recordCount(), 10) << "the item and its category's subtotal";

    alt('2');
    EXPECT_EQ(w->pages->currentIndex(), TfrmCxCmfx::Missing);
    // Both missing sizes of XZ001 come as one text, joined by 、.
    EXPECT_EQ(column(w->rsMissing, "qm"), QStringList({"37、39"}));

    alt('3');
    EXPECT_EQ(w->pages->currentIndex(), TfrmCxCmfx::Suggestion);
    // A button's Alt letter clicks it a moment later; the way chosen puts
    // the cursor into its amount.
    altInDialog('U');
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w->spDays));
    altInDialog('Z');
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w->spTotal));
    // Ctrl+A selects the amount already in the box, so the typed 30 replaces it rather than adding
    // to it.
    key(Qt::Key_A, Qt::ControlModifier);
    typeText("30");
    altInDialog('J');
    ASSERT_EQ(w->rsSuggest.recordCount(), 1);
    // XZ001 sold only 12: its category's curve 1/2/4/3/2 splits the 30.
    EXPECT_EQ(w->rsSuggest.value("yj").toString(), "类别销售");
    // 30 by 1/2/4/3/2 gives 2.5, 5, 10, 7.5, 5; after rounding this is 2, 5, 10, 8, 5, which adds
    // up to 30 again and reappears as A0..A4 of the order row below.
    EXPECT_EQ(w->rsSuggest.value("hj").toInt(), 30);

    alt('K');
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w->cbOrderSupplier));
    EXPECT_EQ(w->cbOrderSupplier->currentData().toString(), "G1");
    altInDialog('G');
    auto* orders = qobject_cast<TfrmOrders*>(main.desktop()->activeSubWindow()->widget());
    ASSERT_NE(orders, nullptr) << "the order window shows the new order";
    // The book's order counter stands at 7, so the new order takes the next number, 8.
    EXPECT_EQ(orders->dbm.value("DJHM").toString(), "000000008");
    EXPECT_EQ(orders->dbm.value("KHBM").toString(), "G1");
    EXPECT_EQ(dbm.dbapp.rows("select Spbm, BzLx, SL, A0, A1, A2, A3, A4, A5 from AOrdersD"),
              QList<QVariantList>({{"XZ001", 1, 30.0, 2, 5, 10, 8, 5, 0}}));
    EXPECT_EQ(orders->dbd.recordCount(), 1);
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('|').toStdString();
}

TEST_F(SizeWindowTest, TheChartDrawsTheCurrentItemAgainstItsCategory) {
    TfrmCxCmfx* w = open();
    ASSERT_NE(w, nullptr);
    w->rsSales.moveTo(0);
    QChart* chart = w->chartSizes->chart();
    EXPECT_EQ(chart->title(), "XZ001 XZ001");
    ASSERT_EQ(chart->series().size(), 2) << "bars of sales and stock, the category's share as a line";
    const QImage image = w->chartImage();
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Greys and white have low saturation, so only drawn bars and lines raise the count.
            coloured += c.saturation() > 80;
        }
    EXPECT_GT(coloured, 2000) << "bars and a line in colour, not an empty frame";
    // The category subtotal's block shows the category itself.
    w->rsSales.moveTo(12);
    EXPECT_EQ(chart->title(), "运动鞋 小计");
}

TEST_F(SizeWindowTest, WithOneSizeInUseThereIsNothingToAnalyse) {
    // The settings are reread after the update so the window sees it; it then tells the user and
    // leaves its sales rows empty.
    dbm.dbapp.exec("update System set SLY = 1");
    dbm.config.refresh();
    TfrmCxCmfx* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(prompter.messages, QStringList({queries::SizeAnalysis::kNothingBySize}));
    EXPECT_EQ(w->rsSales.recordCount(), 0);
}

}  // namespace
