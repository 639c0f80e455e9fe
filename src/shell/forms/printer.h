// The current printer: chosen by the printer set-up command, used by every
// print; and what every printout is to it and to the preview.
#pragma once

#include <QPageLayout>
#include <QPrinter>

#include "shell/printtarget.h"

#include <memory>
#include <optional>

class Prompter;
class QPainter;
class QPagedPaintDevice;
class QProgressDialog;
class QWidget;

// A printout page by page: the preview draws the pages on screen, the
// printer and the PDF file get all of them.
class PrintDocument {
public:
    virtual ~PrintDocument() = default;
    // The print job's name and the preview's caption.
    virtual QString title() const = 0;
    // The name a file of the printout is offered under, without ".pdf": the
    // document's name ("入库单000000042"); by default the title.
    virtual QString fileName() const { return title(); }
    // Paper and orientation; a page is drawn over the whole sheet.
    virtual QPageLayout pageLayout() const = 0;
    virtual int pageCount() const = 0;
    // Draws one page (counted from 0) with the painter's origin at the
    // sheet's top-left corner.
    virtual void paintPage(QPainter& painter, int page, double pixelsPerMm) const = 0;
    // The first page from `from` on that shows the text, or -1.
    virtual int find(const QString& text, int from) const = 0;
};

// A box with the page being worked on and a cancel button; it appears
// only when the work takes longer than a moment.
class PageProgress {
public:
    PageProgress(const QString& text, int pages, QWidget* parent = nullptr);
    ~PageProgress();
    // Page `page` (from 1) starts; false once the user has cancelled.
    bool step(int page);

private:
    QString text_;
    std::unique_ptr<QProgressDialog> box_;
};

QPrinter& currentPrinter();
// What 设置打印机 chose last: a printer, or a PDF file.
printing::Choice& printerChoice();
// The printer set-up: the print dialog over the current printer; OK makes
// its printer, or its "打印到文件(PDF)" file, the one every print goes to.
void setUpPrinter(QWidget* parent);

// Prints straight to where printing::decide says, with no print dialog:
// on a printer all pages, one copy, collated, the document's title as the
// job's name (the printer keeps its own paper and orientation for the next
// print); into the PDF file chosen in 设置打印机; or, with no printer
// installed, into a PDF file the user names, offered under the document's
// name. A printer reporting an error or a file that cannot be written: a
// message, and false; false too when the user cancels.
bool printOnCurrentPrinter(Prompter& prompter, const PrintDocument& document);

// Asks for a PDF file for the printout, offered under its name; ".pdf" is
// added to a name given without it. nullopt when cancelled.
std::optional<QString> askPdfFile(Prompter& prompter, const PrintDocument& document);
// Every page into a PDF file at 300 dpi; a progress box past a moment.
bool writePdf(const PrintDocument& document, const QString& file, QWidget* parent = nullptr);

// Every page on a printer or PDF writer, set to the document's paper.
bool printPages(const PrintDocument& document, QPagedPaintDevice& device, PageProgress* progress = nullptr);
