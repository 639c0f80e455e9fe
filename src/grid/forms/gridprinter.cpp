/*
 * Lays a DataGrid's visible columns and rows out on paper for preview and printing. The
 * constructor copies the visible column indexes and their on-screen widths, then fixes three
 * things: a table scale, the orientation, and how many data lines fit on a page. These make up the
 * state that every later call reads. paintPage draws each page: a title and footers at their own
 * size, the table scaled through drawTable, and an optional picture. The picture goes under the
 * last table rows, or on an extra final page when it does not fit. find maps a search text to the
 * first page index at or after a given page, and preview and print hand this object to the report
 * preview window or the current printer.
 */
#include "grid/forms/gridprinter.h"

#include "grid/forms/datagrid.h"
#include "reports/forms/reportpreview.h"
#include "shell/prompter.h"

#include <QDate>
#include <QPainter>

#include <cmath>

namespace {
// Lengths on paper are in screen pixels of 1/96 inch, as the grid's widths are.
constexpr double kPixelsPerMm = 96 / 25.4;
// The margin is applied by paintPage's translation, not by the page layout, which the constructor
// builds with zero margins.
constexpr double kMarginMm = 2.0;
constexpr double kRowHeight = 20, kTitleHeight = 34, kFooterLineHeight = 16;

QFont songFont(int pixelSize, bool bold = false) {
    QFont f;
    f.setFamilies({"宋体", "SimSun", "AR PL UMing CN", "Noto Serif CJK SC", "Noto Sans CJK SC"});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// The sheet inside the margins, in screen pixels.
QSizeF printable(const QPageLayout& layout) {
    // For example, A4 portrait is (210 − 4) × 96 / 25.4 ≈ 778.6 pixels wide and (297 − 4) × 3.78 ≈
    // 1107.4 pixels high.
    return (layout.fullRect(QPageLayout::Millimeter).size() - QSizeF(2 * kMarginMm, 2 * kMarginMm)) * kPixelsPerMm;
}
}  // namespace

// Takes the paper size and orientation from the current printer's page layout.
GridPrinter::GridPrinter(DataGrid& grid, GridPrintSettings settings)
    : GridPrinter(grid, std::move(settings), currentPrinter().pageLayout()) {}

GridPrinter::GridPrinter(DataGrid& grid, GridPrintSettings settings, const QPageLayout& paper)
    : grid_(grid), settings_(std::move(settings)),
      layout_(paper.pageSize(), paper.orientation(), QMarginsF(0, 0, 0, 0)) {
    columns_ = grid.visibleColumns();
    double total = 0;
    for (int c : columns_) {
        widths_.append(grid.columnWidth(c));
        total += widths_.last();
        // A single visible column with a group title is enough to give every column two header
        // rows.
        twoLevels_ = twoLevels_ || !grid.columns()[c].groupTitle().isEmpty();
    }
    footerRow_ = grid.footerVisible();
    // The floor of 1 keeps the scale finite when no columns are visible or all have zero width.
    total = std::max(total, 1.0);
    if (settings_.fitToWidth) {
        // Fit to width may enlarge as well as shrink, because the scale is not capped at 1.
        scale_ = printable(layout_).width() / total;
    } else {
        // Without fitting, a table wider than portrait turns the page to landscape and shrinks
        // only if it is still too wide. For example, 1500 pixels of columns on A4 gives 1107.4 /
        // 1500 ≈ 0.74.
        if (total > printable(layout_).width()) layout_.setOrientation(QPageLayout::Landscape);
        scale_ = std::min(1.0, printable(layout_).width() / total);
    }
    const double headerHeight = kRowHeight * (twoLevels_ ? 2 : 1);
    // The height is divided by the scale because rows are drawn scaled. With A4 portrait, a title,
    // no footers and scale 1, the table gets (1107.4 − 34 − 20) / 20, which is 52 rows a page, and
    // never fewer than 1.
    const double tableHeight = (printable(layout_).height() - titleHeight() - footerHeight()) / scale_;
    rowsPerPage_ = std::max(1, int((tableHeight - headerHeight) / kRowHeight));
}

double GridPrinter::titleHeight() const { return settings_.title.isEmpty() ? 0 : kTitleHeight; }

// The tallest of the three footers sets the height. For example, "a\nb" is 2 lines, giving 8 + 2 ×
// 16 = 40 pixels; all empty gives 0.
double GridPrinter::footerHeight() const {
    qsizetype lines = 0;
    for (const QString* text : {&settings_.footerLeft, &settings_.footerCentre, &settings_.footerRight})
        if (!text->isEmpty()) lines = std::max(lines, text->count('\n') + 1);
    return lines == 0 ? 0 : 8 + kFooterLineHeight * double(lines);
}

QPageLayout GridPrinter::pageLayout() const { return layout_; }

// The footer row counts as one more line after the data rows.
int GridPrinter::lineCount() const { return grid_.model()->rowCount() + (footerRow_ ? 1 : 0); }

// A ceiling division: 105 lines at 52 a page gives 3 pages, and an empty grid still gets 1.
int GridPrinter::tablePages() const { return std::max(1, (lineCount() + rowsPerPage_ - 1) / rowsPerPage_); }

int GridPrinter::pageCount() const { return tablePages() + (pictureOnOwnPage() ? 1 : 0); }

namespace {
constexpr double kPictureGap = 12;
}

QSizeF GridPrinter::pictureSize() const {
    if (settings_.picture.isNull()) return {};
    // No wider than the page, no taller than a page of its own.
    const QSizeF room(printable(layout_).width(), printable(layout_).height() - titleHeight() - footerHeight() - kPictureGap);
    const QSizeF size = settings_.picture.deviceIndependentSize();
    // The picture is shrunk with its aspect kept, and only when it overflows; it is never
    // enlarged.
    return size.width() > room.width() || size.height() > room.height() ? size.scaled(room, Qt::KeepAspectRatio) : size;
}

double GridPrinter::tableBottom(int page) const {
    // Only the last table page has fewer lines than rowsPerPage_; pages past the table give 0
    // lines.
    const int lines = std::clamp(lineCount() - page * rowsPerPage_, 0, rowsPerPage_);
    return (kRowHeight * (twoLevels_ ? 2 : 1) + kRowHeight * lines) * scale_;
}

bool GridPrinter::pictureOnOwnPage() const {
    if (settings_.picture.isNull()) return false;
    // The room left on the last table page, below its table, decides whether the picture adds a
    // page.
    const double room = printable(layout_).height() - titleHeight() - footerHeight() - tableBottom(tablePages() - 1);
    return pictureSize().height() + kPictureGap > room;
}

void GridPrinter::drawPicture(QPainter& p, double top) const {
    const QSizeF size = pictureSize();
    const double left = (printable(layout_).width() - size.width()) / 2;
    p.drawImage(QRectF(QPointF(left, top), size), settings_.picture);
}

QString GridPrinter::expandFooter(const QString& text, int page) {
    // The page is passed 1-based by paintPage; "&[date]" becomes today's date.
    return QString(text)
        .replace("&[Page]", QString::number(page))
        .replace("&[date]", QDate::currentDate().toString("yyyy-MM-dd"));
}

void GridPrinter::paintPage(QPainter& p, int page, double pixelsPerMm) const {
    // Device pixels are mapped so that everything after this draws in 1/96-inch pixels inside the
    // margin.
    p.translate(kMarginMm * pixelsPerMm, kMarginMm * pixelsPerMm);
    p.scale(pixelsPerMm / kPixelsPerMm, pixelsPerMm / kPixelsPerMm);
    const QSizeF area = printable(layout_);
    p.setPen(Qt::black);
    if (!settings_.title.isEmpty()) {
        p.setFont(songFont(18, true));
        p.drawText(QRectF(0, 0, area.width(), kTitleHeight), Qt::AlignCenter, settings_.title);
    }
    // The table alone is scaled: title and footers keep their size.
    if (page < tablePages()) {
        // Pages after the table, which can only be the picture page, draw no table.
        p.save();
        p.translate(0, titleHeight());
        p.scale(scale_, scale_);
        drawTable(p, page);
        p.restore();
    }
    if (!settings_.picture.isNull()) {
        // A picture on its own page sits under the title; otherwise it goes a gap below the last
        // page's table.
        if (page == tablePages() && pictureOnOwnPage()) drawPicture(p, titleHeight());
        else if (page == tablePages() - 1 && !pictureOnOwnPage())
            drawPicture(p, titleHeight() + tableBottom(page) + kPictureGap);
    }
    p.setFont(songFont(12));
    const QRectF footer(0, area.height() - footerHeight(), area.width(), footerHeight());
    // All three footers share one band, differing only in horizontal alignment.
    p.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, expandFooter(settings_.footerLeft, page + 1));
    p.drawText(footer, Qt::AlignHCenter | Qt::AlignVCenter, expandFooter(settings_.footerCentre, page + 1));
    p.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, expandFooter(settings_.footerRight, page + 1));
}

void GridPrinter::drawTable(QPainter& p, int page) const {
    const QList<GridColumn>& columns = grid_.columns();
    p.setFont(songFont(12));
    p.setPen(QPen(Qt::black, 0.5));
    // Only the horizontal part of the alignment is taken from the caller; text is always centred
    // vertically.
    auto cell = [&p](const QRectF& r, const QString& text, Qt::Alignment align) {
        p.drawRect(r);
        p.drawText(r.adjusted(3, 0, -3, 0), int(align | Qt::AlignVCenter), text);
    };
    // Column titles on every page; a group title once over its columns.
    const double headerHeight = kRowHeight * (twoLevels_ ? 2 : 1);
    double x = 0;
    for (int i = 0; i < columns_.size(); ++i) {
        const GridColumn& c = columns[columns_[i]];
        QRectF lower(x, 0, widths_[i], headerHeight);
        if (twoLevels_ && !c.groupTitle().isEmpty()) {
            lower.setTop(kRowHeight);
            // A group title is drawn once, at the first of a run of adjacent columns sharing it,
            // spanning their summed widths.
            if (i == 0 || columns[columns_[i - 1]].groupTitle() != c.groupTitle()) {
                double span = 0;
                for (int k = i; k < columns_.size() && columns[columns_[k]].groupTitle() == c.groupTitle(); ++k)
                    span += widths_[k];
                cell(QRectF(x, 0, span, kRowHeight), c.groupTitle(), Qt::AlignHCenter);
            }
        }
        cell(lower, c.columnTitle(), Qt::AlignHCenter);
        x += widths_[i];
    }
    const QAbstractItemModel* model = grid_.model();
    const int rows = model->rowCount();
    double y = headerHeight;
    const int first = page * rowsPerPage_;
    // Each page repeats the header and draws rows first to first + rowsPerPage_ − 1, stopping at
    // the model's end.
    for (int r = first; r < std::min(rows, first + rowsPerPage_); ++r, y += kRowHeight) {
        x = 0;
        for (int i = 0; i < columns_.size(); ++i) {
            const QModelIndex index = model->index(r, columns_[i]);
            // The text and horizontal alignment come from the model's own display and alignment
            // roles.
            cell(QRectF(x, y, widths_[i], kRowHeight), index.data().toString(),
                 Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask);
            x += widths_[i];
        }
    }
    // The footer row as on screen: texts left, sums right, after the last row.
    if (footerRow_ && rows >= first && rows < first + rowsPerPage_) {
        // The footer line's index is rows, so it lands on the page whose range holds that index.
        x = 0;
        for (int i = 0; i < columns_.size(); ++i) {
            const GridColumn& c = columns[columns_[i]];
            cell(QRectF(x, y, widths_[i], kRowHeight), grid_.footerText(columns_[i]),
                 c.footer == GridColumn::Footer::Text ? Qt::AlignLeft : Qt::AlignRight);
            x += widths_[i];
        }
    }
}

// A from below 0 is treated as 0, and a from past the last page returns -1.
int GridPrinter::find(const QString& text, int from) const {
    from = std::max(0, from);
    if (from >= pageCount()) return -1;
    // The title and the column titles are on every page.
    if (settings_.title.contains(text, Qt::CaseInsensitive)) return from;
    for (int c : columns_)
        if (grid_.columns()[c].title.contains(text, Qt::CaseInsensitive)) return from;
    const QAbstractItemModel* model = grid_.model();
    const int rows = model->rowCount();
    // The search starts at the first row of from, and the page of the first matching row is
    // returned.
    for (int r = from * rowsPerPage_; r < rows; ++r)
        for (int c : columns_)
            if (model->index(r, c).data().toString().contains(text, Qt::CaseInsensitive)) return r / rowsPerPage_;
    // The footer row, being line index rows, is on page rows / rowsPerPage_.
    if (footerRow_)
        for (int c : columns_)
            if (grid_.footerText(c).contains(text, Qt::CaseInsensitive)) return rows / rowsPerPage_;
    return -1;
}

void GridPrinter::preview(Prompter& prompter, QWidget* parent) const {
    ReportPreview window(*this, prompter, parent);
    window.exec();
}

bool GridPrinter::print(Prompter& prompter) const { return printOnCurrentPrinter(prompter, *this); }

// Cancelling the prompt keeps the default title.
QString GridPrinter::askTitle(Prompter& prompter, const QString& defaultTitle) {
    return prompter.inputText("请输入报表标题:", defaultTitle).value_or(defaultTitle);
}
