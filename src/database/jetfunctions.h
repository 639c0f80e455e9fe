// The functions and operators of the Jet dialect, as Jet computes them. Each
// engine teaches its connections these under their names; what they compute
// is written once, here, over plain values, whatever engine asks.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <stdexcept>

namespace jet {

// A run-time error Jet raises (a type mismatch, a division by zero, an
// overflow): the statement fails with this text.
class FunctionError : public std::runtime_error {
public:
    explicit FunctionError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// Values come in as the engine read them: Null (an invalid QVariant), a
// qlonglong, a double, a QString or a QByteArray; results go back the same way.
using Call = QVariant (*)(const QVariantList& arguments);

struct Function {
    const char* name;  // as the engine knows it (see translateJetSql for the renamed ones)
    int minArguments;
    int maxArguments;  // -1: any number
    Call call;
    bool deterministic = true;
};

// Every function and operator function of the dialect.
const QList<Function>& functions();

// The text Jet makes of a value where a text is wanted (&, CStr, Len…): a
// whole number without a trailing ".0", at most fifteen significant digits.
QString text(const QVariant& value);

// A date as Jet reads one: the stored form "yyyy-MM-dd HH:mm:ss" or a date
// alone, Jet's month/day/year, year/month/day; invalid when it is none of them.
QDateTime parseDate(const QString& text);
// The stored form of a moment.
QString storedDate(const QDateTime& at);

}  // namespace jet
