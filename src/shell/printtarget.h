// Where a printout goes: the one decision every print path (F8, 打印输出, the
// preview's 打印) takes, from what 设置打印机 chose and the printers the
// machine has.
#pragma once

#include <QString>
#include <QStringList>

namespace printing {

// What 设置打印机 chose: a printer by its name, or printing into a PDF file.
// Both empty: nothing chosen yet.
struct Choice {
    QString printer;
    QString pdfFile;
};

struct Target {
    enum class Kind {
        Printer,    // the printer `name`
        PdfFile,    // the PDF file `name`
        AskPdfFile  // no printer installed: the user names a PDF file
    };
    Kind kind = Kind::AskPdfFile;
    QString name;
};

// The PDF file chosen in 设置打印机 takes every print; else the printer
// chosen there while it is installed, else the machine's default printer,
// else the first installed one. With no printer installed at all (a shop
// machine that prints to files), a PDF file the user names.
Target decide(const Choice& chosen, const QStringList& installed, const QString& defaultPrinter);

// The file a printout is offered under: the document's name
// ("入库单000000042") or a list's report title, made safe for a file name,
// with ".pdf".
QString pdfFileName(const QString& documentName);

}  // namespace printing
