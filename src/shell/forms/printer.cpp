/*
 * Sends printouts to a printer, a PDF file or any other paged device through printPages, which
 * gives the device the document's layout and paints each page between save and restore. Every
 * print shares one QPrinter and the last printing::Choice, both function statics: setUpPrinter
 * writes the choice, and printOnCurrentPrinter reads it through printing::decide. PageProgress
 * lets printPages stop between pages when the user cancels.
 */
#include "shell/forms/printer.h"

#include "shell/prompter.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProgressDialog>

PageProgress::PageProgress(const QString& text, int pages, QWidget* parent)
    : text_(text), box_(std::make_unique<QProgressDialog>(text.arg(1), "取消", 0, pages, parent)) {
    box_->setWindowTitle("Quorvel商业信息系统");
    box_->setWindowModality(Qt::ApplicationModal);
    box_->setMinimumDuration(500);
    box_->setValue(0);  // starts the clock of the minimum duration
}

PageProgress::~PageProgress() = default;

bool PageProgress::step(int page) {
    box_->setLabelText(text_.arg(page));
    box_->setValue(page);  // shows the box once it is due and lets it see the cancel button
    return !box_->wasCanceled();
}

QPrinter& currentPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

bool printPages(const PrintDocument& document, QPagedPaintDevice& device, PageProgress* progress) {
    QPageLayout layout = document.pageLayout();
    // Both margins are zero so the painter's origin is the sheet's corner, as paintPage expects; a
    // device that refuses the layout fails the print before anything is drawn.
    layout.setMargins(QMarginsF(0, 0, 0, 0));
    layout.setMinimumMargins(QMarginsF(0, 0, 0, 0));
    if (!device.setPageLayout(layout)) return false;
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // Logical dots per millimetre: at 300 dpi this is 300 / 25.4 ≈ 11.81.
    const double pixelsPerMm = device.logicalDpiX() / 25.4;
    for (int page = 0; page < document.pageCount(); ++page) {
        // Cancel is checked before each page, so cancelling during page 3 stops before page 3 is
        // drawn; a QPrinter's job is aborted rather than finished.
        if (progress && !progress->step(page + 1)) {
            if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->abort();
            painter.end();
            return false;
        }
        if (page > 0) device.newPage();
        painter.save();
        document.paintPage(painter, page, pixelsPerMm);
        painter.restore();
    }
    return painter.end();
}

printing::Choice& printerChoice() {
    static printing::Choice choice;
    return choice;
}

void setUpPrinter(QWidget* parent) {
    QPrinter& printer = currentPrinter();
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle("设置打印机");
    if (dialog.exec() != QDialog::Accepted) return;
    // A PDF output with a file name counts as a file choice; anything else stores the dialog's
    // printer by name.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        printerChoice() = {{}, printer.outputFileName()};
    else
        printerChoice() = {printer.printerName(), {}};
}

std::optional<QString> askPdfFile(Prompter& prompter, const PrintDocument& document) {
    const auto chosen = prompter.chooseSaveFile({"PDF 文件 (*.pdf)"}, printing::pdfFileName(document.fileName()));
    if (!chosen) return std::nullopt;
    // The suffix test ignores case: report.PDF is kept as it is, and report becomes report.pdf.
    return chosen->path.endsWith(".pdf", Qt::CaseInsensitive) ? chosen->path : chosen->path + ".pdf";
}

bool writePdf(const PrintDocument& document, const QString& file, QWidget* parent) {
    QPdfWriter pdf(file);
    pdf.setResolution(300);
    pdf.setTitle(document.title());
    pdf.setCreator("Quorvel商业信息系统");
    PageProgress progress("正在保存: 第 %1 页", document.pageCount(), parent);
    return printPages(document, pdf, &progress);
}

namespace {

bool printIntoPdf(Prompter& prompter, const PrintDocument& document, const QString& file) {
    if (writePdf(document, file)) return true;
    prompter.message("打印失败：不能写入文件 " + file);
    return false;
}

bool printOnPrinter(Prompter& prompter, const PrintDocument& document, const QString& name) {
    QPrinter& printer = currentPrinter();
    // The shared printer is set back to native output, which setUpPrinter's PDF choice may have
    // changed.
    printer.setOutputFileName({});
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(name);
    // The user's layout and full-page flag are saved here and restored after printing, because
    // printPages overwrites them with the document's layout.
    const QPageLayout ownLayout = printer.pageLayout();
    const bool ownFullPage = printer.fullPage();
    printer.setDocName(document.title());
    printer.setCopyCount(1);
    printer.setCollateCopies(true);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFullPage(true);
    PageProgress progress("正在打印: 第 %1 页", document.pageCount());
    const bool printed = printPages(document, printer, &progress);
    const bool failed = printer.printerState() == QPrinter::Error;
    printer.setPageLayout(ownLayout);
    printer.setFullPage(ownFullPage);
    // An aborted job, as after a cancel, returns false with no message; an error state or any
    // other failure shows one.
    if (failed || (!printed && printer.printerState() != QPrinter::Aborted)) {
        prompter.message("打印失败：打印机报告错误。");
        return false;
    }
    return printed;
}

}  // namespace

bool printOnCurrentPrinter(Prompter& prompter, const PrintDocument& document) {
    const printing::Target target =
        printing::decide(printerChoice(), QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName());
    switch (target.kind) {
    case printing::Target::Kind::Printer: return printOnPrinter(prompter, document, target.name);
    case printing::Target::Kind::PdfFile: return printIntoPdf(prompter, document, target.name);
    case printing::Target::Kind::AskPdfFile: break;
    }
    // Only AskPdfFile gets here; a cancelled file dialog returns false with no message.
    const auto file = askPdfFile(prompter, document);
    return file && printIntoPdf(prompter, document, *file);
}
