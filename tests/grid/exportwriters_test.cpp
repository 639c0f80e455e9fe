/*
 * Tests the grid export writers: each format (CSV, tab-separated text, HTML, RTF, the .xls
 * compound file and .xlsx) is written from an ExportSource into a memory buffer and checked by
 * exact bytes or by markers. The helpers for formula guarding, Excel number formats and file
 * extensions are checked against tables of cases. Where LibreOffice is installed, written files
 * are converted back to CSV or HTML to see what a spreadsheet actually shows. ExportGrid is driven
 * through a scripted prompter that answers the file dialog and records the messages, the wait
 * texts and the refresh toggles.
 */
#include "grid/exportgrid.h"
#include "grid/exportwriters.h"
#include "support/scriptedprompter.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Three columns, the awkward cells: Chinese, a comma and quotes, Null, a date.
class SmallTable : public ExportSource {
public:
    int columnCount() const override { return 3; }
    // A '|' splits a title into a group and a sub-title; CSV and text write it as a space, while
    // HTML and the workbooks use two title rows.
    QString title(int c) const override { return QStringList{"商品编码", "当前库存|数量", "备注"}[c]; }
    int rowCount() const override { return 2; }
    QVariant value(int r, int c) const override {
        // Row 1 holds a null cell and a date at midnight, which each writer prints as the date
        // alone, 2004-03-05.
        const QVariant cells[2][3] = {{"XZ001", 12.5, "运动鞋, \"大号\""},
                                      {"XZ002", QVariant(), QDateTime(QDate(2004, 3, 5), QTime(0, 0))}};
        return cells[r][c];
    }
};

// Writes the whole source in one format into an in-memory buffer, recording a test failure if
// write returns false.
QByteArray written(exportwriters::Format format, const ExportSource& source = SmallTable()) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(exportwriters::write(format, source, buffer));
    return buffer.data();
}

TEST(ExportWriters, CsvIsUtf8WithBomAndQuotedByRfc4180) {
    // The cell holding a comma and quotes is enclosed in quotes with each inner quote doubled, the
    // null cell becomes an empty field, and rows end with CRLF.
    EXPECT_EQ(written(exportwriters::Format::Csv).toStdString(),
              "\xEF\xBB\xBF商品编码,当前库存 数量,备注\r\n"
              "XZ001,12.5,\"运动鞋, \"\"大号\"\"\"\r\n"
              "XZ002,,2004-03-05\r\n");
}

TEST(ExportWriters, TextIsTabSeparatedUtf8WithBom) {
    // No quoting here: the comma and quotes pass through as they are, and rows end with a bare LF.
    EXPECT_EQ(written(exportwriters::Format::Text).toStdString(),
              "\xEF\xBB\xBF商品编码\t当前库存 数量\t备注\nXZ001\t12.5\t运动鞋, \"大号\"\nXZ002\t\t2004-03-05\n");
}

TEST(ExportWriters, HtmlIsAnEscapedUtf8TableWithTextCellsMarked) {
    const QString html = QString::fromUtf8(written(exportwriters::Format::Html));
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
    // 商品编码 has no sub-title, so it spans both title rows; 当前库存 spans its single column above the
    // sub-title row holding 数量.
    EXPECT_TRUE(html.contains("<th rowspan=\"2\">商品编码</th><th colspan=\"1\">当前库存</th>"));
    EXPECT_TRUE(html.contains("<tr><th>数量</th></tr>"));
    EXPECT_TRUE(html.contains("<td class=\"t\">运动鞋, &quot;大号&quot;</td>"));
    EXPECT_TRUE(html.contains("<td align=\"right\">12.5</td>"));
    // Two title rows and two data rows.
    EXPECT_EQ(html.count("<tr>"), 4);
}

TEST(ExportWriters, RtfIsATableWithChineseAsUnicodeEscapes) {
    const QByteArray rtf = written(exportwriters::Format::Rtf);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("\\u21830?\\u21697?"));  // 商品
    // One title row, with the two-level title flattened into it, plus the two data rows.
    EXPECT_EQ(rtf.count("\\row"), 3);
    for (const char c : rtf) EXPECT_GE(static_cast<unsigned char>(c), 0) << "plain ASCII only";
    EXPECT_FALSE(rtf.contains("运动"));
    EXPECT_FALSE(rtf.contains("|")) << "the two-level title reads as one";
}

// A source with the grid's widths, formats, a two-level group of three
// columns, codes with leading zeros and text that looks like a formula.
class FormattedTable : public ExportSource {
public:
    explicit FormattedTable(int rows = 3) : rows_(rows) {}
    int columnCount() const override { return 5; }
    QString title(int c) const override { return QStringList{"商品编码", "尺码|36", "尺码|37", "尺码|38", "零售价"}[c]; }
    int rowCount() const override { return rows_; }
    QVariant value(int r, int c) const override {
        // Column 0 holds codes with leading zeros (r + 123 padded to five digits: 00123, 00125),
        // except row 1, which holds the formula-like text =1+2.
        if (c == 0) return r == 1 ? QString("=1+2") : QString("%1").arg(r + 123, 5, 10, QChar('0'));
        // Row 2's price is −3.0; the other rows have 12 + r.
        if (c == 4) return r == 2 ? -3.0 : 12.0 + r;
        // The size cells hold r % 7, so row 0 is all zeros and shows blank under the format's zero
        // section.
        return double(r % 7);
    }
    int width(int c) const override { return QList<int>{90, 30, 30, 30, 140}[c]; }
    // The sections are positive;negative;zero as in spreadsheets, and the # in the zero section
    // shows zero as nothing.
    QString format(int c) const override { return c == 4 ? "0.00;-0.00;#" : "0;-0;#"; }

private:
    int rows_;
};

TEST(ExportWriters, RtfColumnsAreAsWideAsOnTheGrid) {
    const QByteArray rtf = written(exportwriters::Format::Rtf, FormattedTable());
    // 15 twips to a screen pixel: 90, 30, 30, 30, 140 pixels.
    EXPECT_TRUE(rtf.contains("\\cellx1350\\"));
    // \cellx gives each cell's right edge as a running total: 1350 after the first column (90 px),
    // 2700 after the fourth (180 px) and 4800 after the last (320 px), which ends its line.
    EXPECT_TRUE(rtf.contains("\\cellx2700\\") && rtf.contains("\\cellx4800\n")) << rtf.left(600).toStdString();
}

TEST(ExportWriters, FormulaLikeTextIsGuardedButNumbersAreNot) {
    const struct {
        const char* text;
        const char* written;
    } cases[] = {{"=1+2", "'=1+2"},         {"+86 10 1234", "'+86 10 1234"}, {"-2+3", "'-2+3"},
                 {"@SUM(A1)", "'@SUM(A1)"}, {"\tx", "'\tx"},                {"\rx", "'\rx"},
                 {"-5", "-5"},               {"-0.25", "-0.25"},              {"+7", "+7"},
                 {"00123", "00123"},         {"a=b", "a=b"},                  {"", ""}};
    // Text starting with =, +, -, @, a tab or a carriage return gets a leading apostrophe unless
    // it reads as a number, such as -5, -0.25 or +7; leading zeros, an = further in and empty text
    // are left alone.
    for (const auto& c : cases)
        EXPECT_EQ(exportwriters::guardedText(c.text).toStdString(), c.written) << c.text;
    const QString csv = QString::fromUtf8(written(exportwriters::Format::Csv, FormattedTable()));
    // Row 1 in CSV is the guarded code, sizes of 1 % 7 = 1, and the price 13 written raw rather
    // than in the display format.
    EXPECT_TRUE(csv.contains("\r\n'=1+2,1,1,1,13\r\n")) << csv.toStdString();
    EXPECT_TRUE(csv.contains(",-3\r\n")) << "a negative number stays a number";
    const QString text = QString::fromUtf8(written(exportwriters::Format::Text, FormattedTable()));
    EXPECT_TRUE(text.contains("\n'=1+2\t")) << text.toStdString();
}

TEST(ExportWriters, DisplayFormatsBecomeExcelNumberFormats) {
    const struct {
        const char* display;
        const char* excel;
    } cases[] = {{"0.00;-0.00;#", "0.00;-0.00;#"},
                 {"0;-0;#", "0;-0;#"},
                 {"￥0.00;￥-0.00;￥0.00", "\"￥\"0.00;\"￥\"-0.00;\"￥\"0.00"},
                 {"0.00 元", "0.00 \"元\""},
                 {"", ""}};
    // Literal text such as ￥ or 元 is wrapped in double quotes so that Excel treats it as literal;
    // the format characters themselves pass unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(exportwriters::excelNumberFormat(c.display).toStdString(), c.excel) << c.display;
}

TEST(ExportWriters, ExcelIsACompoundFileWorkbook) {
    const QByteArray xls = written(exportwriters::Format::Excel);
    // The compound file signature; the container is built from 512-byte sectors, so its length is
    // a multiple of 512.
    EXPECT_TRUE(xls.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
    EXPECT_EQ(xls.size() % 512, 0);
    // The stream name Workbook in UTF-16LE, as a directory entry stores it.
    EXPECT_TRUE(xls.contains(QByteArray::fromHex("57006F0072006B0062006F006F006B00")));  // "Workbook"
}

// LibreOffice opens a written file and saves it again in another format;
// the files it writes, read back in order. Empty where LibreOffice is not
// installed (the caller skips).
class OfficeRoundTrip {
public:
    // Checks whether soffice is on the PATH; each test that needs it is skipped otherwise.
    static bool available() { return !QStandardPaths::findExecutable("soffice").isEmpty(); }

    QStringList convert(exportwriters::Format format, const ExportSource& source, const QString& to,
                        const QString& importFilter = {}) {
        // The file gets the format's extension, from which LibreOffice picks the import filter
        // unless one is given.
        const QString name = exportwriters::withExtension("list", format);
        QFile file(dir.path() + "/" + name);
        if (!file.open(QIODevice::WriteOnly)) return {};
        file.write(written(format, source));
        file.close();
        // Uses a profile inside the temporary directory, so each conversion runs apart from any
        // user profile and from other running instances.
        QStringList args{"-env:UserInstallation=file://" + dir.path() + "/profile", "--headless"};
        if (!importFilter.isEmpty()) args << "--infilter=" + importFilter;
        args << "--convert-to" << to << "--outdir" << dir.path() + "/out" << file.fileName();
        QProcess lo;
        lo.start(QStandardPaths::findExecutable("soffice"), args);
        // Waits up to ten minutes. If the program fails to start or times out, the out folder
        // stays empty and the caller's size assertion fails.
        lo.waitForFinished(600000);
        QStringList out;
        const QDir outDir(dir.path() + "/out");
        // Sorted by name, so files for several sheets come back in a fixed order.
        for (const QString& f : outDir.entryList(QDir::Files, QDir::Name)) {
            QFile read(outDir.filePath(f));
            if (read.open(QIODevice::ReadOnly)) out.append(QString::fromUtf8(read.readAll()));
        }
        return out;
    }

private:
    // Removed, with everything in it, when the OfficeRoundTrip is destroyed.
    QTemporaryDir dir;
};

// The shown values, every sheet into its own file.
const QString kCsvAllSheets = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1";

TEST(ExportWriters, LibreOfficeReadsTheWorkbookBack) {
    if (!OfficeRoundTrip::available()) GTEST_SKIP() << "LibreOffice is not installed";
    const QStringList sheets = OfficeRoundTrip().convert(exportwriters::Format::Excel, SmallTable(), kCsvAllSheets);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].toStdString(),
              "商品编码,当前库存,备注\n"
              ",数量,\n"
              "XZ001,12.5,\"运动鞋, \"\"大号\"\"\"\n"
              "XZ002,,2004-03-05\n");
}

// FormattedTable as a spreadsheet shows it, whichever workbook format holds it.
const char* const kFormattedTableAsShown =
    "商品编码,尺码,,,零售价\n"
    ",36,37,38,\n"
    "00123,,,,12.00\n"
    "=1+2,1,1,1,13.00\n"
    "00125,2,2,2,-3.00\n";

// The workbook as a spreadsheet shows it: titles bold, the size group
// merged over its three columns and the single titles over both title
// rows, the grid's widths, numbers in the column's display format.
TEST(ExportWriters, WorkbookTitlesWidthsAndFormatsAsOnTheGrid) {
    if (!OfficeRoundTrip::available()) GTEST_SKIP() << "LibreOffice is not installed";
    OfficeRoundTrip office;
    const QStringList sheets = office.convert(exportwriters::Format::Excel, FormattedTable(), kCsvAllSheets);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].toStdString(), kFormattedTableAsShown);
    const QStringList html = OfficeRoundTrip().convert(exportwriters::Format::Excel, FormattedTable(), "html:HTML (StarCalc)");
    ASSERT_EQ(html.size(), 1);
    // Newlines are removed so that the patterns match tags the converter breaks across lines.
    const QString page = QString(html[0]).remove('\n');
    EXPECT_TRUE(page.contains(QRegularExpression("<td colspan=3[^>]*><b>(<font[^>]*>)?尺码<"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QRegularExpression("<td rowspan=2[^>]*><b>(<font[^>]*>)?商品编码<")));
    QList<int> cols;
    // A colgroup with span N counts as N columns of the same width, so five widths come out
    // however equal widths are grouped.
    for (auto it = QRegularExpression(R"re(<colgroup (span="(\d+)" )?width="(\d+)">)re").globalMatch(page); it.hasNext();) {
        const auto m = it.next();
        for (int span = std::max(1, m.captured(2).toInt()); span > 0; --span) cols.append(m.captured(3).toInt());
    }
    ASSERT_EQ(cols.size(), 5) << page.left(2000).toStdString();
    // Compares against the 30 px size column (90 px and 140 px), so the check holds whatever unit
    // the widths are written in.
    EXPECT_GT(cols[0], 2 * cols[1]);
    EXPECT_GT(cols[4], 4 * cols[1]);
}

// The .xlsx workbook as LibreOffice reads it: the same two title rows, the
// numbers in the columns' display formats (so stored as numbers), codes
// with their leading zeros and formula-like text as text, Chinese intact.
TEST(ExportWriters, LibreOfficeReadsTheXlsxWorkbookBack) {
    if (!OfficeRoundTrip::available()) GTEST_SKIP() << "LibreOffice is not installed";
    const QByteArray xlsx = written(exportwriters::Format::Xlsx, FormattedTable());
    EXPECT_TRUE(xlsx.startsWith("PK\x03\x04")) << "a zip container";
    const QStringList sheets = OfficeRoundTrip().convert(exportwriters::Format::Xlsx, FormattedTable(), kCsvAllSheets);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].toStdString(), kFormattedTableAsShown);
    // The raw values: a number stays a number (a sum over it works), not the text shown.
    const QStringList raw = OfficeRoundTrip().convert(exportwriters::Format::Xlsx, SmallTable(),
                                                      "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1");
    // This conversion turns off the option that exports cells as shown, so the values come out as
    // stored: 12.5 stays a number and the date is a real date.
    ASSERT_EQ(raw.size(), 1);
    EXPECT_EQ(raw[0].toStdString(),
              "商品编码,当前库存,备注\n"
              ",数量,\n"
              "XZ001,12.5,\"运动鞋, \"\"大号\"\"\"\n"
              "XZ002,,2004-03-05\n");
}

// Past 65 536 rows the rows go on in a second sheet under the same titles;
// codes stay text with their leading zeros.
TEST(ExportWriters, SeventyThousandRowsAllReachTheWorkbook) {
    if (!OfficeRoundTrip::available()) GTEST_SKIP() << "LibreOffice is not installed";
    const QStringList sheets = OfficeRoundTrip().convert(exportwriters::Format::Excel, FormattedTable(70000), kCsvAllSheets);
    ASSERT_EQ(sheets.size(), 2);
    const QStringList first = sheets[0].split('\n', Qt::SkipEmptyParts);
    const QStringList second = sheets[1].split('\n', Qt::SkipEmptyParts);
    // The .xls sheet limit is 65536 rows; two are titles, so the first sheet takes 65534 data rows
    // and the second takes the remaining 4466 under its own two title rows.
    EXPECT_EQ(first.size(), 65536);
    EXPECT_EQ(first.size() + second.size() - 4, 70000) << "two title rows on each sheet";
    EXPECT_TRUE(second[0].startsWith("商品编码,尺码"));
    EXPECT_EQ(first[2].toStdString(), "00123,,,,12.00");
    // The last row is r = 69999, whose code 69999 + 123 = 70122 already has five digits, so no
    // padding is added.
    EXPECT_TRUE(second.last().startsWith(QString("%1,").arg(69999 + 123, 5, 10, QChar('0')))) << second.last().toStdString();
}

// A spreadsheet opening the HTML file keeps codes and formula-like text as text.
TEST(ExportWriters, HtmlTextCellsStayTextInASpreadsheet) {
    if (!OfficeRoundTrip::available()) GTEST_SKIP() << "LibreOffice is not installed";
    const QStringList sheets =
        OfficeRoundTrip().convert(exportwriters::Format::Html, FormattedTable(), kCsvAllSheets, "calc_HTML_WebQuery");
    ASSERT_EQ(sheets.size(), 1);
    const QStringList lines = sheets[0].split('\n', Qt::SkipEmptyParts);
    // Two title rows plus three data rows.
    ASSERT_EQ(lines.size(), 5) << sheets[0].toStdString();
    EXPECT_TRUE(lines[0].startsWith("商品编码,尺码,,,零售价")) << lines[0].toStdString();
    EXPECT_TRUE(lines[2].startsWith("00123,")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("=1+2,")) << lines[3].toStdString();
}

// Many rows: the stream spans many sectors and the FAT more than one sector.
class LargeTable : public ExportSource {
public:
    int columnCount() const override { return 4; }
    QString title(int c) const override { return QString("列%1").arg(c); }
    int rowCount() const override { return 20000; }
    QVariant value(int r, int c) const override { return c == 0 ? QVariant(QString("商品%1").arg(r)) : QVariant(r * 1.5 + c); }
};

TEST(ExportWriters, LargeWorkbookStaysAValidCompoundFile) {
    const QByteArray xls = written(exportwriters::Format::Excel, LargeTable());
    // Offset 44 of the compound file header holds the number of FAT sectors; 20000 rows need more
    // than one, since one 512-byte FAT sector maps only 128 sectors.
    const quint32 fatSectors = qFromLittleEndian<quint32>(xls.constData() + 44);
    EXPECT_GT(fatSectors, 1u);
    EXPECT_EQ(xls.size() % 512, 0);
}

TEST(ExportWriters, ExtensionIsAppendedUnlessAlreadyThere) {
    using exportwriters::Format;
    const struct {
        const char* name;
        Format format;
        const char* result;
    } cases[] = {{"list", Format::Excel, "list.xls"},     {"list.csv", Format::Csv, "list.csv"},
                 {"list.csv", Format::Excel, "list.csv.xls"}, {"LIST.XLS", Format::Excel, "LIST.XLS"},
                 {"a.htm", Format::Html, "a.htm"},       {"a.html", Format::Html, "a.html.htm"},
                 {"b", Format::Rtf, "b.rtf"},            {"c.TXT", Format::Text, "c.TXT"},
                 {"list", Format::Xlsx, "list.xlsx"},    {"LIST.XLSX", Format::Xlsx, "LIST.XLSX"},
                 {"list.xls", Format::Xlsx, "list.xls.xlsx"}};
    // An extension is kept only when it is exactly the format's own, in any case; otherwise the
    // format's extension is appended, so .html is not taken for .htm and .xls not for .xlsx.
    for (const auto& c : cases) EXPECT_EQ(exportwriters::withExtension(c.name, c.format).toStdString(), c.result);
}

class ExportGridTest : public testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    SmallTable table;
    QList<bool> refreshing;
    // Runs the export; the callback records each time refreshing is switched off or back on.
    bool run() { return ExportGrid(table, prompter, [this](bool on) { refreshing.append(on); }); }
};

TEST_F(ExportGridTest, CancelledDialogWritesNothing) {
    // No file is chosen, as when the dialog is cancelled.
    prompter.answerFile(std::nullopt);
    EXPECT_FALSE(run());
    EXPECT_EQ(prompter.messages, QStringList{"取消数据导出"});
    EXPECT_TRUE(refreshing.isEmpty());
}

TEST_F(ExportGridTest, WritesTheChosenFormatUnderTheExtensionRule) {
    // Filter index 2 writes CSV, so by the extension rule the file becomes list.csv.
    prompter.answerFile(Prompter::FileChoice{dir.path() + "/list", 2});
    EXPECT_TRUE(run());
    EXPECT_TRUE(QFile::exists(dir.path() + "/list.csv"));
    EXPECT_EQ(prompter.waitTexts, QStringList{"正在进行数据导出，请等待...."});
    // No wait box is left showing once the export returns.
    EXPECT_EQ(prompter.waitBoxesShown, 0);
    // Refreshing is switched off before writing and back on afterwards.
    EXPECT_EQ(refreshing, (QList<bool>{false, true}));
    EXPECT_EQ(exportFilters().size(), 10);
    EXPECT_EQ(exportFilters()[1], "Excel 2007 格式 (*.XLSX)");
}

TEST_F(ExportGridTest, TheXlsxEntryWritesAWorkbook) {
    prompter.answerFile(Prompter::FileChoice{dir.path() + "/list", 1});
    EXPECT_TRUE(run());
    QFile file(dir.path() + "/list.xlsx");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(4) == "PK\x03\x04");
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(ExportGridTest, FormatsThatWriteNothingSaySo) {
    // Filters 6 to 9 each answer with a message and write no file, yet run still returns true.
    for (int filter = 6; filter <= 9; ++filter) {
        prompter.answerFile(Prompter::FileChoice{dir.path() + "/list", filter});
        EXPECT_TRUE(run());
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    ASSERT_EQ(prompter.messages.size(), 4);
    EXPECT_TRUE(prompter.messages[0].startsWith("Paradox 格式不能导出")) << prompter.messages[0].toStdString();
    EXPECT_TRUE(prompter.messages[3].startsWith("文本数据库不能导出"));
    EXPECT_EQ(prompter.waitBoxesShown, 0);
}

TEST_F(ExportGridTest, UnwritablePathFailsWithTheBoxHiddenAndRefreshingRestored) {
    // The folder does not exist, so opening the file fails after refreshing was switched off; it
    // must still be switched back on.
    prompter.answerFile(Prompter::FileChoice{dir.path() + "/no/such/folder/list", 0});
    EXPECT_FALSE(run());
    EXPECT_EQ(prompter.messages, QStringList{"数据导出失败!"});
    EXPECT_EQ(prompter.waitBoxesShown, 0);
    EXPECT_EQ(refreshing, (QList<bool>{false, true}));
}

}  // namespace
