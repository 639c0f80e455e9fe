#include "shell/printtarget.h"

#include <QRegularExpression>

namespace printing {

Target decide(const Choice& chosen, const QStringList& installed, const QString& defaultPrinter) {
    if (!chosen.pdfFile.isEmpty()) return {Target::Kind::PdfFile, chosen.pdfFile};
    if (installed.isEmpty()) return {Target::Kind::AskPdfFile, {}};
    if (installed.contains(chosen.printer)) return {Target::Kind::Printer, chosen.printer};
    if (installed.contains(defaultPrinter)) return {Target::Kind::Printer, defaultPrinter};
    return {Target::Kind::Printer, installed.first()};
}

QString pdfFileName(const QString& documentName) {
    // Folder separators and the characters other systems refuse in a name,
    // control characters (a title typed with a line break) too.
    static const QRegularExpression unsafe(R"([\\/:*?"<>|\x00-\x1f])");
    QString name = QString(documentName).replace(unsafe, "_").trimmed();
    while (name.startsWith('.')) name.remove(0, 1);  // no hidden file, no ".." for a name
    if (name.isEmpty()) name = "打印输出";
    return name.endsWith(".pdf", Qt::CaseInsensitive) ? name : name + ".pdf";
}

}  // namespace printing
