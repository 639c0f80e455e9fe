/*
 * Computes a line's base quantity, price and amount, and the unit text it shows.
 */
#include "documents/linearithmetic.h"

namespace linearithmetic {

Amounts amounts(double sl, int bzlx, double dj) {
    Amounts a;
    a.jbsl = sl * bzlx;
    a.jbdj = dj;
    // 2 packages of 12 at 1.5 give JBSL 24 and JE 36.
    a.je = a.jbsl * a.jbdj;
    return a;
}

QString unitText(const QString& baseUnit, const QString& packageUnit, int bzlx) {
    if (bzlx == 1) return baseUnit;
    return packageUnit + "(" + QString::number(bzlx) + "x)";
}

}  // namespace linearithmetic
