/*
 * Tests displayformat's formatNumber, format and editText. Numbers go through three-section
 * patterns (positive;negative;zero) with halves rounded away from zero, currency prefixes,
 * grouping and optional digits. format handles nulls, date-times and text, and editText gives the
 * plain number used when a value is edited.
 */
#include "database/displayformat.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

struct NumberCase {
    double value;
    const char* pattern;
    const char* shown;
};

// Gives gtest a readable name for each parameter case in failure output.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.value << " as " << c.pattern; }

class NumberFormat : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberFormat, ShowsAsTheWindowsDo) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(displayformat::formatNumber(c.value, QString::fromUtf8(c.pattern)).toStdString(), c.shown)
        << c.value << " with " << c.pattern;
}

// Zero takes the third section, and '#' there shows nothing. A value that rounds to zero does the
// same: 0.4 under '0' and -0.004 under '0.00' both show empty, while -0.005 rounds away to -0.01.
// 2.675 gives 2.68 although its double lies just below 2.675.
INSTANTIATE_TEST_SUITE_P(
    Patterns, NumberFormat,
    testing::Values(NumberCase{12, "0;-0;#", "12"}, NumberCase{-12, "0;-0;#", "-12"}, NumberCase{0, "0;-0;#", ""},
                    NumberCase{2.5, "0;-0;#", "3"}, NumberCase{-2.5, "0;-0;#", "-3"}, NumberCase{0.4, "0;-0;#", ""},
                    NumberCase{1234.5, "0.00;-0.00;#", "1234.50"}, NumberCase{-0.5, "0.00;-0.00;#", "-0.50"},
                    NumberCase{0, "0.00;-0.00;#", ""}, NumberCase{-0.004, "0.00;-0.00;#", ""},
                    NumberCase{-0.005, "0.00;-0.00;#", "-0.01"}, NumberCase{2.675, "0.00;-0.00;#", "2.68"},
                    NumberCase{0, "0.00;-0.00;0.00", "0.00"}, NumberCase{0.1 + 0.2, "0.00;-0.00;0.00", "0.30"},
                    NumberCase{-7.1, "0.00;-0.00;0.00", "-7.10"}, NumberCase{12.5, "￥0.00;￥-0.00;￥0.00", "￥12.50"},
                    NumberCase{-12.5, "￥0.00;￥-0.00;￥0.00", "￥-12.50"}, NumberCase{0, "￥0.00;￥-0.00;￥0.00", "￥0.00"},
                    NumberCase{1234567.891, "#,##0.00", "1,234,567.89"}, NumberCase{-3, "0.0", "-3.0"},
                    NumberCase{1.5, "0.##", "1.5"}, NumberCase{0.25, "#.##", ".25"}));

TEST(DisplayFormat, FieldValues) {
    EXPECT_EQ(displayformat::format(QVariant(), "0.00;-0.00;0.00"), "") << "Null shows empty, not 0.00";
    EXPECT_EQ(displayformat::format(QVariant(3.0), "0;-0;#"), "3");
    EXPECT_EQ(displayformat::format(QVariant(qlonglong(7)), ""), "7");
    // Here 'mm' is the month; in 'hh:nn' below, 'nn' is the minutes.
    EXPECT_EQ(displayformat::format(QDateTime(QDate(2003, 7, 1), QTime(0, 0)), "yyyy-mm-dd"), "2003-07-01");
    // An empty pattern shows the full date and time.
    EXPECT_EQ(displayformat::format(QDateTime(QDate(2003, 7, 1), QTime(9, 5, 7)), ""), "2003-07-01 09:05:07");
    EXPECT_EQ(displayformat::format(QDateTime(QDate(2003, 7, 1), QTime(9, 5, 7)), "yyyy-mm-dd hh:nn"), "2003-07-01 09:05");
    // Text passes through unchanged, whatever the number pattern.
    EXPECT_EQ(displayformat::format(QString("散户"), "0;-0;#"), "散户");
}

// A number is typed back without its display text: a money box showing
// "￥3000.00" edits as 3000.
TEST(DisplayFormat, EditTextIsTheNumberInFull) {
    // 3000.0 gives 3000, with no decimals and no currency sign.
    EXPECT_EQ(displayformat::editText(3000.0), "3000");
    EXPECT_EQ(displayformat::editText(12.5), "12.5");
    // 0.1 + 0.2 edits as 0.3, not as its full binary expansion.
    EXPECT_EQ(displayformat::editText(0.1 + 0.2), "0.3");
    EXPECT_EQ(displayformat::editText(-7.25), "-7.25");
    EXPECT_EQ(displayformat::editText(QVariant(qlonglong(42))), "42");
    EXPECT_EQ(displayformat::editText(QVariant()), "");
    EXPECT_EQ(displayformat::editText(QString("散户")), "散户");
}

}  // namespace
