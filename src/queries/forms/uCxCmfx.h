// TfrmCxCmfx: the size analysis — what sells in which size, the goods that
// ran out of sizes that sell, and the assortment of the next order.
#pragma once

#include "database/rowset.h"
#include "grid/forms/listwindow.h"
#include "queries/sizeanalysis.h"

#include <functional>

class DataGrid;
class QChartView;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

class TfrmCxCmfx : public ListWindow {
    Q_OBJECT
public:
    explicit TfrmCxCmfx(const AppContext& context, QWidget* parent = nullptr);

    QString activityText() const override { return "进行尺码分析...."; }

    // "查询[&Q]": the three pages read again for the criteria.
    void query();
    // "计算[&J]": the suggestions for the goods of the missing-size page, or the current item.
    void suggest();
    // "生成定单[&G]": the suggestions as a purchase order of the chosen
    // supplier, then shown in the order window.
    void makeOrder();
    // "保存图表[&P]": the chart as a PNG file.
    void saveChart();
    // The chart as it is drawn now.
    QImage chartImage() const;

    // Shows a new order in the order window; set by whoever opens this window.
    std::function<void(const QString& number)> openOrder;

    enum Page { Sales, Missing, Suggestion };
    QTabWidget* pages;
    QDateEdit* dtFrom;
    QDateEdit* dtTo;
    QComboBox* cbCategory;
    QLineEdit* edGoods;
    QComboBox* cbSupplier;
    QSpinBox* spThreshold;
    QRadioButton* rbSplit;
    QRadioButton* rbCover;
    QSpinBox* spTotal;
    QComboBox* cbUnit;  // base units or packages
    QSpinBox* spDays;
    QRadioButton* rbMissing;
    QRadioButton* rbCurrent;
    QComboBox* cbOrderSupplier;
    QPushButton* btnMakeOrder;
    DataGrid* dbg01;  // sales by size
    DataGrid* dbg02;  // missing sizes
    DataGrid* dbg03;  // suggestions
    QChartView* chartSizes;

    RowSet rsSales, rsMissing, rsSuggest;
    queries::SizeAnalysis analysis;
    QList<queries::SizeAnalysis::Suggestion> suggestions;

protected:
    GridPrint gridPrint() const override;

private:
    QWidget* criteriaBox();
    QWidget* salesPage();
    QWidget* missingPage();
    QWidget* suggestionPage();
    void fillSuppliers(QComboBox* box, const QString& allText);
    void showTable(DataGrid* grid, RowSet& rows, const queries::SizeTable& table, const QStringList& sizeFields);
    void showMissing();
    void updateChart();
    queries::SizeCriteria criteria() const;
    const queries::SizeItem* currentItem() const;
};
