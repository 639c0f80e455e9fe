/*
 * Writes an ExportSource's rows in six formats: comma and tab text, HTML, RTF, a binary workbook
 * inside a compound file, and an xlsx workbook through libxlsxwriter. write() dispatches on the
 * format, and each writer reads titles, widths, display formats and values from the source. The
 * text formats stream through ChunkedOutput. The two Excel writers split the rows over several
 * sheets and turn each column's display format into a number format. A title containing '|'
 * becomes a group title over a column name wherever a format can draw two title rows; the
 * delimited and RTF writers flatten it with readableTitle.
 */
#include "grid/exportwriters.h"

#include "database/rowset.h"
#include "grid/compoundfile.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QStringList>
#include <QtEndian>

#include <xlsxwriter.h>

#include <algorithm>

// Rows come straight from the row set, and each column reads its value by field name, so columns_
// decides which fields appear and in what order.
int RowSetExport::rowCount() const { return rows_.recordCount(); }

QVariant RowSetExport::value(int row, int column) const { return rows_.valueAt(row, columns_[column].field); }

namespace exportwriters {

// "数量|入库" becomes "数量 入库", for the formats that draw a single title row.
QString readableTitle(const QString& title) { return QString(title).replace('|', ' '); }

QString guardedText(const QString& text) {
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // Only texts starting with =, +, -, @, tab or carriage return are examined; all other texts
    // pass unchanged.
    if (text.isEmpty() || !formulaStarts.contains(text.front())) return text;
    static const QRegularExpression plainNumber(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)");
    // Signed plain numbers such as "-12.5" or "+1e3" stay as they are. Any other such text gets a
    // leading apostrophe: "=1+2" becomes "'=1+2" and "-abc" becomes "'-abc".
    return plainNumber.match(text).hasMatch() ? text : '\'' + text;
}

// Copies digit placeholders, separators, signs and brackets as they are and wraps every other run
// in double quotes: "0.00元" becomes "0.00"元"", and "0.00'kg'" becomes "0.00"kg"". An empty display
// format gives an empty result, which both Excel writers treat as the general format.
QString excelNumberFormat(const QString& displayFormat) {
    QString out, literal;
    auto flushLiteral = [&] {
        if (literal.isEmpty()) return;
        out += '"' + literal + '"';
        literal.clear();
    };
    for (qsizetype i = 0; i < displayFormat.size(); ++i) {
        const QChar ch = displayFormat[i];
        if (ch == '"' || ch == '\'') {  // a quoted run of the display format
            qsizetype end = displayFormat.indexOf(ch, i + 1);
            // An unclosed quote takes the rest of the format as literal; i then stands at the end,
            // so the loop stops.
            if (end < 0) end = displayFormat.size();
            literal += displayFormat.mid(i + 1, end - i - 1);
            i = end;
        } else if (QStringLiteral("0#.,;%-+() ").contains(ch)) {
            flushLiteral();
            out += ch;
        } else {
            literal += ch;
        }
    }
    flushLiteral();
    return out;
}

namespace {

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    // A null number does not count as a number here, so it goes through cellText and comes out
    // empty.
    case QMetaType::ULongLong: return !v.isNull();
    default: return false;
    }
}

// A cell as text: numbers in full, dates in the system's short form, Null empty.
QString cellText(const QVariant& v) {
    if (v.isNull()) return {};
    // Fifteen significant digits are kept: 0.1 prints as "0.1" rather than its binary expansion,
    // and 1e20 prints as "1e+20".
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        // A time of exactly midnight prints as the date alone.
        return dt.toString(dt.time() == QTime(0, 0) ? "yyyy-MM-dd" : "yyyy-MM-dd HH:mm:ss");
    }
    // Bools are written as the words "True" and "False".
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? "True" : "False";
    return v.toString();
}

// The title rows as the grid draws them: a group title once over its
// neighbouring columns, the column titles under it.
struct TitleCell {
    QString group, name;
    int groupSpan = 0;  // at the first column of a group: how many columns it covers
};

struct Titles {
    bool twoLevels = false;
    QList<TitleCell> cells;
    int rows() const { return twoLevels ? 2 : 1; }
};

Titles titlesOf(const ExportSource& s) {
    Titles t;
    for (int c = 0; c < s.columnCount(); ++c) {
        const QString title = s.title(c);
        TitleCell cell;
        // Only a '|' makes a group: "数量|入库" has group 数量 and name 入库, "a|b|c" has group a and name
        // c, and "|x" has an empty group, so it counts as ungrouped.
        cell.group = title.contains('|') ? title.section('|', 0, 0) : QString();
        cell.name = title.section('|', -1);
        t.twoLevels = t.twoLevels || !cell.group.isEmpty();
        t.cells.append(cell);
    }
    for (int c = 0; c < t.cells.size(); ++c) {
        const QString& group = t.cells[c].group;
        // A span is set only at the first column of a run of equal groups, and the same group name
        // after a break starts a new span.
        if (group.isEmpty() || (c > 0 && t.cells[c - 1].group == group)) continue;
        int span = 1;
        while (c + span < t.cells.size() && t.cells[c + span].group == group) ++span;
        // Titles 数量|入库, 数量|出库, 金额 give the first column span 2, the second column span 0 and the
        // third no group.
        t.cells[c].groupSpan = span;
    }
    return t;
}

// Text formats are written in pieces of about a megabyte, not built whole.
class ChunkedOutput {
public:
    explicit ChunkedOutput(QIODevice& out) : out_(out) {}
    ChunkedOutput& operator<<(const QString& text) {
        chunk_ += text.toUtf8();
        // The chunk is flushed once it passes 1 MiB (1 << 20 bytes); raw() never flushes, and only
        // the small byte order mark goes through it.
        if (chunk_.size() > (1 << 20)) flush();
        return *this;
    }
    ChunkedOutput& raw(const QByteArray& bytes) {
        chunk_ += bytes;
        return *this;
    }
    bool flush() {
        // ok_ stays false once set: after a short write, later flushes write nothing and keep
        // returning false, and the writers return that as their result.
        ok_ = ok_ && out_.write(chunk_) == chunk_.size();
        chunk_.clear();
        return ok_;
    }

private:
    QIODevice& out_;
    QByteArray chunk_;
    bool ok_ = true;
};

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// ------------------------------------------------------------------ delimited

QString csvField(const QString& text) {
    const bool plain = std::none_of(text.begin(), text.end(),
                                    [](QChar c) { return c == '"' || c == ',' || c == '\r' || c == '\n'; });
    // Quotes are added only when needed: a,b becomes "a,b", and He said "hi" becomes "He said
    // ""hi""" with the inner quotes doubled.
    if (plain) return text;
    return '"' + QString(text).replace("\"", "\"\"") + '"';
}

bool writeDelimited(const ExportSource& s, QIODevice& out, bool csv) {
    // Tab text has no quoting, so tabs and line breaks inside a value are turned into spaces to
    // keep one record per line.
    auto field = [csv](const QString& text) {
        const QString t = guardedText(text);
        return csv ? csvField(t) : QString(t).replace('\t', ' ').replace('\r', ' ').replace('\n', ' ');
    };
    const QString separator = csv ? "," : "\t";
    const QString lineEnd = csv ? "\r\n" : "\n";
    ChunkedOutput o(out);
    o.raw(kUtf8Bom);
    QStringList cells;
    for (int c = 0; c < s.columnCount(); ++c) cells.append(field(readableTitle(s.title(c))));
    o << cells.join(separator) + lineEnd;
    for (int r = 0; r < s.rowCount(); ++r) {
        cells.clear();
        for (int c = 0; c < s.columnCount(); ++c) cells.append(field(cellText(s.value(r, c))));
        o << cells.join(separator) + lineEnd;
    }
    // The final flush writes the remaining bytes and reports whether every write succeeded.
    return o.flush();
}

// ----------------------------------------------------------------------- HTML

// Cells of text are marked as text (the style spreadsheets read), so that
// codes keep their leading zeros and "=1+2" stays what it says.
bool writeHtml(const ExportSource& s, QIODevice& out) {
    const Titles titles = titlesOf(s);
    ChunkedOutput o(out);
    o << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Quorvel</title>\n"
         "<style>td.t{mso-number-format:\"\\@\";}</style></head><body>\n"
         "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<tr>";
    for (const TitleCell& cell : titles.cells) {
        // When any column is grouped, an ungrouped column's title spans both title rows. Columns
        // after the first of a group write nothing in the first row, because the first column's
        // colspan covers them.
        if (cell.group.isEmpty())
            o << (titles.twoLevels ? "<th rowspan=\"2\">" : "<th>") + cell.name.toHtmlEscaped() + "</th>";
        else if (cell.groupSpan > 0)
            o << QString("<th colspan=\"%1\">").arg(cell.groupSpan) + cell.group.toHtmlEscaped() + "</th>";
    }
    o << "</tr>\n";
    if (titles.twoLevels) {
        o << "<tr>";
        // The second row holds only the grouped columns' names; the ungrouped columns are already
        // covered by their rowspan.
        for (const TitleCell& cell : titles.cells)
            if (!cell.group.isEmpty()) o << "<th>" + cell.name.toHtmlEscaped() + "</th>";
        o << "</tr>\n";
    }
    for (int r = 0; r < s.rowCount(); ++r) {
        QString row = "<tr>";
        for (int c = 0; c < s.columnCount(); ++c) {
            const QVariant v = s.value(r, c);
            // Numbers are aligned right and keep their number type; every other cell, including an
            // empty one, is marked as text through class t.
            row += isNumber(v) ? "<td align=\"right\">" : "<td class=\"t\">";
            row += cellText(v).toHtmlEscaped() + "</td>";
        }
        o << row + "</tr>\n";
    }
    o << "</table>\n</body></html>\n";
    return o.flush();
}

// ------------------------------------------------------------------------ RTF

QString rtfText(const QString& text) {
    QString out;
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if (ch == '\\' || ch == '{' || ch == '}') out += '\\' + QString(ch);
        else if (u == '\n') out += "\\line ";
        else if (u < 0x80) out += ch;
        else out += QString("\\u%1?").arg(qint16(u));  // RTF takes signed 16-bit code units
    }
    return out;
}

bool writeRtf(const ExportSource& s, QIODevice& out) {
    constexpr int kTwipsPerPixel = 15;  // a screen pixel at 96 dpi
    QString row;
    int right = 0;
    for (int c = 0; c < s.columnCount(); ++c) {
        // Each column's right edge accumulates in twips: widths of 100 and 80 pixels give
        // cellx1500 and cellx2700. A width below 1 counts as 1.
        right += std::max(1, s.width(c)) * kTwipsPerPixel;
        row += QString("\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx%1").arg(right);
    }
    auto tableRow = [&](auto cellOf) {
        // Every row repeats the same cell definitions, so the title row and the data rows line up.
        QString r = "\\trowd\\trgaph60" + row + "\n";
        for (int c = 0; c < s.columnCount(); ++c) r += "\\pard\\intbl " + rtfText(cellOf(c)) + "\\cell\n";
        return r + "\\row\n";
    };
    ChunkedOutput o(out);
    o << "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\\f0\\fs18\n";
    o << tableRow([&](int c) { return readableTitle(s.title(c)); });
    for (int r = 0; r < s.rowCount(); ++r) o << tableRow([&](int c) { return cellText(s.value(r, c)); });
    o << "\\pard\n}\n";
    return o.flush();
}

// ---------------------------------------------------------------------- Excel

class Biff {
public:
    // Each record is a 2-byte type, then a 2-byte body length, then the body, all little-endian.
    void record(quint16 type, const QByteArray& body) {
        append16(type);
        append16(quint16(body.size()));
        data_ += body;
    }
    void number(int row, int col, quint16 xf, double v) {
        append16(0x0203);
        // The header is written by hand: 14 is the body length, made of row, column and format
        // index at 2 bytes each plus the 8-byte double.
        append16(14);
        append16(quint16(row));
        append16(quint16(col));
        append16(xf);
        data_ += f64(v);
    }
    void blank(int row, int col, quint16 xf) {
        record(0x0201, u16(quint16(row)) + u16(quint16(col)) + u16(xf));
    }
    void label(int row, int col, quint16 xf, const QString& text) {
        // The text is written with a 2-byte length, and callers keep it below the record size
        // limit.
        record(0x0204, u16(quint16(row)) + u16(quint16(col)) + u16(xf) + unicode(text, false));
    }
    QByteArray& data() { return data_; }

    static QByteArray u16(quint16 v) {
        QByteArray b(2, '\0');
        qToLittleEndian(v, b.data());
        return b;
    }
    static QByteArray u32(quint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    }
    static QByteArray f64(double v) {
        QByteArray b(8, '\0');
        qToLittleEndian(v, b.data());
        return b;
    }
    // An uncompressed UTF-16 string with a 1- or 2-byte length.
    static QByteArray unicode(const QString& text, bool shortLength) {
        // The short form holds only counts below 256, because char truncates larger ones; here it
        // is used only for the font name and the sheet names.
        QByteArray b = shortLength ? QByteArray(1, char(text.size())) : u16(quint16(text.size()));
        // Flag byte 1 means the characters follow as 2-byte units, not compressed.
        b += char(1);
        for (const QChar ch : text) b += u16(ch.unicode());
        return b;
    }

private:
    void append16(quint16 v) { data_ += u16(v); }
    QByteArray data_;
};

// These indices must match the order in which writeExcel writes its cell formats: style formats
// take 0 to 14, general is 15, title is 16, and each number format's cell format follows from 17.
// The number formats themselves are numbered from 164.
constexpr quint16 kGeneralXf = 15, kTitleXf = 16, kFirstFormatXf = 17, kFirstFormat = 164;
// This is the row limit of one sheet; larger sources continue on further sheets.
constexpr int kSheetRows = 65536;

QByteArray bof(quint16 type) {
    return Biff::u16(0x0600) + Biff::u16(type) + Biff::u16(0x0DBB) + Biff::u16(0x07CC) + Biff::u32(0) + Biff::u32(0x06);
}

QByteArray font(quint16 weight) {
    return Biff::u16(0xC8) + Biff::u16(0) + Biff::u16(0x7FFF) + Biff::u16(weight) + Biff::u16(0) + QByteArray(1, 0) +
           QByteArray(1, 0) + QByteArray(1, char(134)) + QByteArray(1, 0) + Biff::unicode("SimSun", true);
}

// A cell format: font, number format, alignment (horizontal in the low
// three bits, vertical in the next), every attribute its own.
QByteArray cellXf(quint16 fontIndex, quint16 format, quint8 alignment) {
    return Biff::u16(fontIndex) + Biff::u16(format) + Biff::u16(0x0001) + QByteArray(1, char(alignment)) +
           QByteArray(1, 0) + Biff::u16(0xFC00) + Biff::u32(0) + Biff::u32(0) + Biff::u16(0x20C0);
}

// One sheet: the title rows, then rows [first, first + count) of the source.
QByteArray sheetStream(const ExportSource& s, const Titles& titles, const QList<quint16>& columnXf, int first,
                       int count, bool selected) {
    const int columns = s.columnCount();
    Biff sheet;
    sheet.record(0x0809, bof(0x0010));
    for (int c = 0; c < columns; ++c) {
        // Widths count the digit "0" of the default font, about seven pixels.
        const int width = std::clamp(s.width(c) * 256 / 7, 256, 255 * 256);
        sheet.record(0x007D, Biff::u16(quint16(c)) + Biff::u16(quint16(c)) + Biff::u16(quint16(width)) +
                                 Biff::u16(kGeneralXf) + Biff::u16(0) + Biff::u16(0));
    }
    // The sheet's extent runs from row 0 to the title rows plus this sheet's data rows, and from
    // column 0 to the column count.
    sheet.record(0x0200, Biff::u32(0) + Biff::u32(quint32(titles.rows() + count)) + Biff::u16(0) +
                             Biff::u16(quint16(columns)) + Biff::u16(0));
    QByteArray merges;
    int mergeCount = 0;
    auto merge = [&](int row1, int row2, int col1, int col2) {
        merges += Biff::u16(quint16(row1)) + Biff::u16(quint16(row2)) + Biff::u16(quint16(col1)) + Biff::u16(quint16(col2));
        ++mergeCount;
    };
    for (int c = 0; c < columns; ++c) {
        const TitleCell& cell = titles.cells[c];
        if (!titles.twoLevels) {
            sheet.label(0, c, kTitleXf, cell.name);
        } else if (cell.group.isEmpty()) {
            sheet.label(0, c, kTitleXf, cell.name);
            sheet.blank(1, c, kTitleXf);
            // Under a two-level header, an ungrouped column gets its name in row 0 and a blank in
            // row 1, merged vertically.
            merge(0, 1, c, c);
        } else {
            // Only the first column of a group carries the group's text; the other columns get
            // blanks, so the merged range is formatted throughout.
            if (cell.groupSpan > 0) sheet.label(0, c, kTitleXf, cell.group);
            else sheet.blank(0, c, kTitleXf);
            // A group of one column needs no merge.
            if (cell.groupSpan > 1) merge(0, 0, c, c + cell.groupSpan - 1);
            sheet.label(1, c, kTitleXf, cell.name);
        }
    }
    for (int r = 0; r < count; ++r) {
        const int row = titles.rows() + r;
        for (int c = 0; c < columns; ++c) {
            const QVariant v = s.value(first + r, c);
            // Numbers take their column's number format, and non-empty texts take the general
            // format. Null and empty values write no cell. Texts are cut to 4000 characters, 8000
            // bytes as UTF-16, which leaves room for the record's fixed fields.
            if (isNumber(v)) sheet.number(row, c, columnXf[c], v.toDouble());
            else if (const QString text = cellText(v); !text.isEmpty())
                sheet.label(row, c, kGeneralXf, text.left(4000));  // a record holds at most 8224 bytes
        }
    }
    // Only the first sheet is written as the selected one.
    sheet.record(0x023E, Biff::u16(selected ? 0x06B6 : 0x00B6) + Biff::u16(0) + Biff::u16(0) + Biff::u32(0x40) +
                             Biff::u16(0) + Biff::u16(0) + Biff::u32(0));
    if (mergeCount > 0) sheet.record(0x00E5, Biff::u16(quint16(mergeCount)) + merges);  // at most 256 columns: one record
    sheet.record(0x000A, {});
    return sheet.data();
}

bool writeExcel(const ExportSource& s, QIODevice& out) {
    const int columns = s.columnCount();
    // With more than 256 columns the export fails before anything is written.
    if (columns > 256) return false;
    const Titles titles = titlesOf(s);
    const int rowsPerSheet = kSheetRows - titles.rows();
    // With two title rows, each sheet holds 65534 data rows: 100000 rows need (100000 + 65533) /
    // 65534 = 2 sheets, the second with 34466 rows. A source with no rows still gets one sheet of
    // titles.
    const int sheets = std::max(1, (s.rowCount() + rowsPerSheet - 1) / rowsPerSheet);

    // Each display format in use becomes a number format with its cell format.
    QStringList formats;
    QList<quint16> columnXf;
    for (int c = 0; c < columns; ++c) {
        const QString format = excelNumberFormat(s.format(c));
        if (format.isEmpty()) {
            columnXf.append(kGeneralXf);
            continue;
        }
        // Columns with equal formats share one entry, and the cell format of entry i is 17 + i,
        // matching the order in which they are written below.
        if (!formats.contains(format)) formats.append(format);
        columnXf.append(quint16(kFirstFormatXf + formats.indexOf(format)));
    }

    Biff globals;
    globals.record(0x0809, bof(0x0005));
    globals.record(0x0042, Biff::u16(1200));  // code page: UTF-16
    globals.record(0x003D, Biff::u16(0) + Biff::u16(0) + Biff::u16(0x3000) + Biff::u16(0x2000) + Biff::u16(0x38) +
                               Biff::u16(0) + Biff::u16(0) + Biff::u16(1) + Biff::u16(0x258));
    // Fonts 0 to 3 and 5 (there is no font 4) regular, font 6 bold for the titles.
    for (int i = 0; i < 5; ++i) globals.record(0x0031, font(400));
    globals.record(0x0031, font(700));
    for (int i = 0; i < formats.size(); ++i)
        globals.record(0x041E, Biff::u16(quint16(kFirstFormat + i)) + Biff::unicode(formats[i], false));
    // Fifteen style formats, then the cell formats: general, title, one per number format.
    const QByteArray styleXf = Biff::u16(0) + Biff::u16(0) + Biff::u16(0xFFF5) + Biff::u16(0x20) + Biff::u16(0) +
                               Biff::u32(0) + Biff::u32(0) + Biff::u16(0x20C0);
    for (int i = 0; i < 15; ++i) globals.record(0x00E0, styleXf);
    // The general cell format, index 15: font 0 and no number format.
    globals.record(0x00E0, cellXf(0, 0, 0x20));
    globals.record(0x00E0, cellXf(6, 0, 0x12));  // bold, centred both ways
    // One cell format per number format, in the order of formats, so indices from 17 onward line
    // up with columnXf.
    for (int i = 0; i < formats.size(); ++i) globals.record(0x00E0, cellXf(0, quint16(kFirstFormat + i), 0x20));
    globals.record(0x0293, Biff::u16(0x8000) + QByteArray(1, 0) + QByteArray(1, char(0xFF)));
    QList<int> boundSheetAt;
    for (int k = 0; k < sheets; ++k) {
        // Records where each sheet's entry starts, so its stream offset can be filled in once the
        // sheet's position is known.
        boundSheetAt.append(int(globals.data().size()));
        globals.record(0x0085, Biff::u32(0) + QByteArray(1, 0) + QByteArray(1, 0) +
                                   Biff::unicode(QString("Sheet%1").arg(k + 1), true));
    }
    globals.record(0x000A, {});

    QByteArray workbook = globals.data();
    // Each offset is the workbook's size just before that sheet is appended, written 4 bytes into
    // the entry, past the record's type and length.
    for (int k = 0; k < sheets; ++k) {
        // Where the sheet starts, in its BOUNDSHEET record.
        qToLittleEndian(quint32(workbook.size()), workbook.data() + boundSheetAt[k] + 4);
        const int first = k * rowsPerSheet;
        // The last sheet takes what is left, because min limits its count to the remaining rows.
        workbook += sheetStream(s, titles, columnXf, first, std::min(rowsPerSheet, s.rowCount() - first), k == 0);
    }
    // The workbook stream goes into a compound file under the name Workbook, and the whole file is
    // written at once.
    const QByteArray file = compoundFileWithStream("Workbook", workbook);
    return out.write(file) == file.size();
}

// -------------------------------------------------------------- Excel 2007

// The workbook is made by libxlsxwriter, which writes to a named file: it
// is made in a folder of its own and handed on from there.
bool writeXlsx(const ExportSource& s, QIODevice& out) {
    const int columns = s.columnCount();
    // With too many columns the export fails before any file is made.
    if (columns > LXW_COL_MAX) return false;
    // The folder and the file made inside it are removed when dir goes out of scope, after the
    // bytes have been copied out.
    QTemporaryDir dir;
    if (!dir.isValid()) return false;
    const QString path = dir.filePath("export.xlsx");
    QByteArray tmpdir = QFile::encodeName(dir.path());
    lxw_workbook_options options{};
    // tmpdir holds the bytes this option points at and lives until the end of the function.
    options.tmpdir = tmpdir.data();
    options.use_zip64 = LXW_TRUE;  // a very long list outgrows a plain zip
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    // A null workbook, such as when the file cannot be created, fails the export.
    if (!book) return false;

    lxw_format* titleFormat = workbook_add_format(book);
    format_set_bold(titleFormat);
    format_set_align(titleFormat, LXW_ALIGN_CENTER);
    format_set_align(titleFormat, LXW_ALIGN_VERTICAL_CENTER);
    // Each column's display format as a number format, one cell format per format text.
    QHash<QString, lxw_format*> numberFormats;
    QList<lxw_format*> columnFormat;
    for (int c = 0; c < columns; ++c) {
        const QString format = excelNumberFormat(s.format(c));
        if (format.isEmpty()) {
            columnFormat.append(nullptr);
            continue;
        }
        if (!numberFormats.contains(format)) {
            lxw_format* f = workbook_add_format(book);
            format_set_num_format(f, format.toUtf8().constData());
            numberFormats.insert(format, f);
        }
        // Columns with equal formats share one cell format, and a null entry writes numbers in the
        // general format.
        columnFormat.append(numberFormats.value(format));
    }

    const Titles titles = titlesOf(s);
    // Sheets are split as in the binary writer, using the library's row limit minus the title
    // rows.
    const int rowsPerSheet = LXW_ROW_MAX - titles.rows();
    const int sheets = std::max(1, (s.rowCount() + rowsPerSheet - 1) / rowsPerSheet);
    bool ok = true;
    // Keeps the first failure: once ok is false, later checks leave it false, and the sheet and
    // row loops stop at their next test.
    auto check = [&ok](lxw_error e) { ok = ok && e == LXW_NO_ERROR; };
    for (int k = 0; k < sheets && ok; ++k) {
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        if (!sheet) {
            ok = false;
            break;
        }
        // For example, 70 pixels give a width of 10 characters.
        for (int c = 0; c < columns; ++c)  // widths count the digit "0", about seven pixels
            check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::max(1, s.width(c)) / 7.0, nullptr));
        for (int c = 0; c < columns; ++c) {
            const TitleCell& cell = titles.cells[c];
            const auto col = lxw_col_t(c);
            if (!titles.twoLevels) {
                check(worksheet_write_string(sheet, 0, col, cell.name.toUtf8().constData(), titleFormat));
            } else if (cell.group.isEmpty()) {
                // Under a two-level header, an ungrouped column merges down over both title rows.
                check(worksheet_merge_range(sheet, 0, col, 1, col, cell.name.toUtf8().constData(), titleFormat));
            } else {
                // Only the first column of a group writes the group title, merged across its span
                // when it is wider than one column. Later columns of the group have span 0 and
                // write only their names.
                if (cell.groupSpan > 1)
                    check(worksheet_merge_range(sheet, 0, col, 0, lxw_col_t(c + cell.groupSpan - 1),
                                                cell.group.toUtf8().constData(), titleFormat));
                else if (cell.groupSpan == 1)
                    check(worksheet_write_string(sheet, 0, col, cell.group.toUtf8().constData(), titleFormat));
                check(worksheet_write_string(sheet, 1, col, cell.name.toUtf8().constData(), titleFormat));
            }
        }
        const int first = k * rowsPerSheet;
        const int count = std::min(rowsPerSheet, s.rowCount() - first);
        for (int r = 0; r < count && ok; ++r) {
            const auto row = lxw_row_t(titles.rows() + r);
            for (int c = 0; c < columns; ++c) {
                const QVariant v = s.value(first + r, c);
                // Numbers take the column's number format, and texts are written without a format.
                // Null and empty values write no cell.
                if (isNumber(v)) check(worksheet_write_number(sheet, row, lxw_col_t(c), v.toDouble(), columnFormat[c]));
                else if (const QString text = cellText(v); !text.isEmpty())  // a cell holds at most 32 767 characters
                    check(worksheet_write_string(sheet, row, lxw_col_t(c), text.left(32767).toUtf8().constData(), nullptr));
            }
        }
    }
    // Closing writes the file and frees the workbook, whatever went before.
    ok = workbook_close(book) == LXW_NO_ERROR && ok;
    // workbook_close is evaluated ahead of ok, so it ran even after a failed write, and either
    // failure ends the export here.
    if (!ok) return false;
    QFile made(path);
    if (!made.open(QIODevice::ReadOnly)) return false;
    while (!made.atEnd()) {
        const QByteArray chunk = made.read(1 << 20);
        // The file is copied in 1 MiB pieces; an empty read before the end or a short write ends
        // the export as failed.
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) return false;
    }
    return true;
}

}  // namespace

bool write(Format format, const ExportSource& source, QIODevice& out) {
    switch (format) {
    case Format::Excel: return writeExcel(source, out);
    case Format::Xlsx: return writeXlsx(source, out);
    case Format::Csv: return writeDelimited(source, out, true);
    case Format::Html: return writeHtml(source, out);
    case Format::Rtf: return writeRtf(source, out);
    case Format::Text: return writeDelimited(source, out, false);
    }
    // This is reached only for a value outside the enumerators.
    return false;
}

QString extension(Format format) {
    static const char* const extensions[] = {".xls", ".csv", ".htm", ".rtf", ".txt", ".xlsx"};
    // The extension is looked up by the enumerator's numeric value in this table.
    return extensions[int(format)];
}

QString withExtension(const QString& fileName, Format format) {
    const QString ending = extension(format);
    // Case is ignored: when the extension is ".csv", "list" becomes "list.csv", and "LIST.CSV" is
    // kept as it is.
    return fileName.endsWith(ending, Qt::CaseInsensitive) ? fileName : fileName + ending;
}

}  // namespace exportwriters
