/*
 * Tests printing::decide, which chooses where a document prints from the set-up choice, the
 * installed printers and the default printer, and printing::pdfFileName, which turns a document's
 * name into a file name. Each test walks a table of cases and reports the failing case by its
 * label.
 */
#include "shell/printtarget.h"

#include <gtest/gtest.h>

namespace {

using printing::Target;

// A chosen PDF file wins outright; then the chosen printer if it is still installed, then the
// default, then the first installed printer; with no printer left the user is asked for a PDF
// file.
TEST(PrintTarget, TheChoiceOfPrinterSetUpThenTheMachinesPrinters) {
    const struct {
        const char* what;
        printing::Choice chosen;
        QStringList installed;
        QString defaultPrinter;
        Target::Kind kind;
        QString name;
    } cases[] = {
        {"a PDF file chosen, printers or not", {{}, "/tmp/单据.pdf"}, {"HP"}, "HP", Target::Kind::PdfFile, "/tmp/单据.pdf"},
        {"a PDF file chosen, no printer", {{}, "/tmp/a.pdf"}, {}, {}, Target::Kind::PdfFile, "/tmp/a.pdf"},
        {"nothing installed, nothing chosen", {}, {}, {}, Target::Kind::AskPdfFile, {}},
        {"a printer chosen that is gone, none left", {"HP", {}}, {}, {}, Target::Kind::AskPdfFile, {}},
        {"the chosen printer", {"Epson", {}}, {"HP", "Epson"}, "HP", Target::Kind::Printer, "Epson"},
        {"the chosen one gone: the default", {"Gone", {}}, {"HP", "Epson"}, "Epson", Target::Kind::Printer, "Epson"},
        {"nothing chosen: the default", {}, {"HP", "Epson"}, "Epson", Target::Kind::Printer, "Epson"},
        {"no default: the first", {}, {"HP", "Epson"}, {}, Target::Kind::Printer, "HP"},
    };
    for (const auto& c : cases) {
        const Target t = printing::decide(c.chosen, c.installed, c.defaultPrinter);
        EXPECT_EQ(t.kind, c.kind) << c.what;
        EXPECT_EQ(t.name, c.name) << c.what;
    }
}

// A name already ending in .pdf, in any case, is kept; trailing full-width blanks are trimmed;
// path and reserved characters and line breaks become underscores; an empty or blank name gets a
// fixed one.
TEST(PrintTarget, AFileIsOfferedUnderTheDocumentsName) {
    const struct {
        const char* name;
        const char* file;
    } cases[] = {{"入库单000000042", "入库单000000042.pdf"},
                 {"商品编码表", "商品编码表.pdf"},
                 {"报表.PDF", "报表.PDF"},
                 {"往来单位余额表（应收）　　", "往来单位余额表（应收）.pdf"},
                 {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j.pdf"},
                 {"标题\n第二行", "标题_第二行.pdf"},
                 {"../../etc/passwd", "_.._etc_passwd.pdf"},
                 {"", "打印输出.pdf"},
                 {"   ", "打印输出.pdf"}};
    for (const auto& c : cases) EXPECT_EQ(printing::pdfFileName(c.name).toStdString(), c.file) << c.name;
}

}  // namespace
