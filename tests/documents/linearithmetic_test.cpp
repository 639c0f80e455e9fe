/*
 * Checks the line arithmetic on sample lines: the base quantity is the quantity times the package
 * size, the amount is that base quantity times the unit price, and the unit text is the base unit
 * when the package size is 1, otherwise the package name followed by the size, as in 箱(12x).
 */
#include "documents/linearithmetic.h"

#include <gtest/gtest.h>

namespace {

TEST(LineArithmetic, PackagesTimesPackageSizeTimesTheBaseUnitPrice) {
    struct Case {
        double sl;
        int bzlx;
        double dj;
        double jbsl, je;
    };
    const Case cases[] = {
        {3, 1, 12.5, 3, 37.5},      // counted in base units
        {2, 12, 4.25, 24, 102},     // two boxes of twelve at the price of one
        {-1, 6, 10, -6, -60},       // a return
        {0.5, 12, 3, 6, 18},        // half a box
        {4, 12, 0, 48, 0},
    };
    for (const Case& c : cases) {
        // For 0.5 boxes of 12 at 3, the base quantity is 0.5 × 12 = 6 and the amount is 6 × 3 =
        // 18; the price comes back unchanged as jbdj.
        const auto a = linearithmetic::amounts(c.sl, c.bzlx, c.dj);
        EXPECT_DOUBLE_EQ(a.jbsl, c.jbsl) << c.sl << "x" << c.bzlx;
        EXPECT_DOUBLE_EQ(a.jbdj, c.dj);
        EXPECT_DOUBLE_EQ(a.je, c.je) << c.sl << "x" << c.bzlx;
    }
}

TEST(LineArithmetic, UnitTextIsTheBaseUnitOrThePackageWithItsSize) {
    struct Case {
        const char* base;
        const char* package;
        int bzlx;
        const char* text;
    };
    const Case cases[] = {
        {"双", "箱", 1, "双"},
        {"双", "箱", 12, "箱(12x)"},
        {"双", "", 12, "(12x)"},
        {"", "箱", 1, ""},
        {"件", "包", 120, "包(120x)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linearithmetic::unitText(c.base, c.package, c.bzlx), QString(c.text)) << c.text;
}

}  // namespace
