/*
 * PageView stacks the document's pages one above another on a grey ground, kGap pixels apart. It
 * renders only the pages that cross the viewport, each into an image at the current zoom, and
 * keeps those images in a cache limited by size. A zoom change empties that cache, resets the
 * scroll ranges and brings back the page that was at the top. ReportPreview puts the view in a
 * dialog with a zoom list and save, print, find and close buttons. It sizes itself to show a whole
 * page across and zooms down to fit a narrower screen.
 */
#include "reports/forms/reportpreview.h"

#include "shell/forms/buttonrow.h"
#include "shell/forms/printer.h"
#include "shell/prompter.h"

#include <QComboBox>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr int kGap = 12;                  // grey between the pages, screen pixels
// QCache counts this cost in kilobytes, so the budget is 64 MB. An A4 page at 100% and 96 dpi is
// 794×1123 pixels at 4 bytes, about 3.5 MB, so some eighteen fit.
constexpr int kCacheKilobytes = 64 * 1024;  // a few pages at any zoom
}  // namespace

PageView::PageView(const PrintDocument& document, QWidget* parent)
    : QAbstractScrollArea(parent), document_(document), drawn_(kCacheKilobytes) {
    setObjectName("pages");
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
}

QSize PageView::pageSize() const {
    // Dots per inch over 25.4 millimetres per inch, scaled by the zoom: 96 dpi at 100% gives about
    // 3.78 pixels per millimetre, over the paper's full rectangle, margins included.
    const double pixelsPerMm = logicalDpiX() / 25.4 * zoom_ / 100;
    return (document_.pageLayout().fullRect(QPageLayout::Millimeter).size() * pixelsPerMm).toSize();
}

int PageView::pageTop(int page) const { return kGap + page * (pageSize().height() + kGap); }

int PageView::widthAroundPage() const {
    return 2 * kGap + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

void PageView::setZoom(double percent) {
    // Taken before the zoom changes, because currentPage divides by the old page height.
    const int page = currentPage();
    zoom_ = std::clamp(percent, 25.0, 400.0);
    // The cached images were drawn at the old size.
    drawn_.clear();
    updateScrollBars();
    showPage(page);
    viewport()->update();
}

void PageView::showPage(int page) { verticalScrollBar()->setValue(pageTop(page) - kGap); }

int PageView::currentPage() const {
    const int top = verticalScrollBar()->value();
    // Integer division picks the page whose slot holds the scroll value. The clamp gives 0 for an
    // empty document.
    return std::clamp(top / (pageSize().height() + kGap), 0, std::max(0, document_.pageCount() - 1));
}

void PageView::updateScrollBars() {
    const QSize page = pageSize();
    const int height = kGap + document_.pageCount() * (page.height() + kGap);
    // The range is only the part that does not fit, and it never goes below zero.
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setRange(0, std::max(0, page.width() + 2 * kGap - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void PageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

QImage PageView::page(int page) {
    // QImage shares its data, so returning the cached one costs no pixel copy.
    if (const QImage* kept = drawn_.object(page)) return *kept;
    const double pixelsPerMm = logicalDpiX() / 25.4 * zoom_ / 100;
    QImage image(pageSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    document_.paintPage(p, page, pixelsPerMm);
    p.end();
    ++pagesDrawn_;
    // The cache owns this copy and may delete it at once when it is over budget, so the local
    // image is what gets returned.
    drawn_.insert(page, new QImage(image), int(image.sizeInBytes() / 1024));
    return image;
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), QColor(128, 128, 128));
    const QSize size = pageSize();
    const int top = verticalScrollBar()->value();
    // Centred when the viewport is wider than the page, else pinned one gap in and shifted by the
    // horizontal scroll.
    const int left = std::max(kGap, (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
    const int step = size.height() + kGap;
    // With a step of 1135 and a scroll of 2300, (2300−12)/1135 gives page 2, whose top at 2282 is
    // still 18 pixels on screen.
    const int first = std::max(0, (top - kGap) / step);
    for (int page = first; page < document_.pageCount(); ++page) {
        const int y = pageTop(page) - top;
        if (y >= viewport()->height()) break;
        if (y + size.height() > 0) p.drawImage(QPoint(left, y), this->page(page));
    }
}

ReportPreview::ReportPreview(const PrintDocument& document, Prompter& prompter, QWidget* parent)
    : QDialog(parent), document_(document), prompter_(prompter) {
    setObjectName("frmpreview");
    setWindowTitle(document.title().isEmpty() ? "打印预览" : document.title());
    view_ = new PageView(document, this);
    auto* zoom = new QComboBox(this);
    zoom->setObjectName("cbZoom");
    for (int z : {50, 75, 100, 150, 200}) zoom->addItem(QString("%1%").arg(z), z);
    zoom->setCurrentIndex(2);
    // activated fires only on a user's choice, so the fitted entry selected below does not call
    // setZoom again.
    connect(zoom, &QComboBox::activated, this, [this, zoom](int i) { setZoom(zoom->itemData(i).toDouble()); });

    auto* tools = new ButtonRow(this);
    tools->addWidget(zoom);
    tools->add("btnSave", "保存", [this] {
        // A cancelled file dialog does nothing; only a failed write is reported.
        if (const auto file = askPdfFile(prompter_, document_); file && !saveAsPdf(*file))
            prompter_.message("文件保存失败!");
    });
    tools->add("btnPrint", "打印", [this] { printOnCurrentPrinter(prompter_, document_); });
    tools->add("btnFind", "查找", [this] {
        if (const auto text = prompter_.inputText("查找内容:", {})) findText(*text);
    });
    tools->add("btnClose", "关闭", [this] { accept(); });
    tools->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(view_, 1);

    // Wide enough for a whole page across at 100%; on a screen narrower than
    // that, the page is zoomed to the width there is.
    const QMargins margins = layout->contentsMargins();
    const int around = view_->widthAroundPage() + margins.left() + margins.right();
    const QRect screen = (parent ? parent->screen() : this->screen())->availableGeometry();
    const int widest = screen.width() * 19 / 20;
    if (view_->pageSize().width() + around > widest) {
        // Floored so the page fits: a page 794 wide, 60 around and 760 available gives
        // floor(88.16), so 88%.
        const double fitted = std::floor(100.0 * (widest - around) / view_->pageSize().width());
        // Added as its own entry, since the five fixed zooms may not hold it.
        zoom->addItem(QString("%1%").arg(fitted), fitted);
        zoom->setCurrentIndex(zoom->count() - 1);
        setZoom(fitted);
    }
    const int height = view_->pageSize().height() + tools->sizeHint().height() + 2 * 12 + margins.top() + margins.bottom();
    resize(std::min(view_->pageSize().width() + around, widest), std::clamp(height, 400, screen.height() * 9 / 10));
}

void ReportPreview::setZoom(double percent) { view_->setZoom(percent); }

bool ReportPreview::findText(const QString& text) {
    // Searches on after the page last found, then wraps to the first page once.
    int page = document_.find(text, found_ + 1);
    if (page < 0) page = document_.find(text, 0);
    if (page < 0) {
        prompter_.message("没有找到: " + text);
        return false;
    }
    found_ = page;
    view_->showPage(page);
    return true;
}

bool ReportPreview::saveAsPdf(const QString& file) { return writePdf(document_, file, this); }
