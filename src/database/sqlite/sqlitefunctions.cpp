/*
 * Makes each function of jet::functions() callable from a connection's statements. argument turns
 * every engine value into a QVariant, call checks the count, runs the function and hands its
 * QVariant back through result, and a jet::FunctionError becomes the statement's error. jet_add
 * gets its own body, which adds two numbers itself and passes any other operands on to call.
 */
#include "database/sqlite/sqlitefunctions.h"

#include "database/jetfunctions.h"

#include <sqlcipher/sqlite3.h>

namespace {

// Text is taken with its byte count, so a zero byte inside it does not cut it short; every integer
// arrives as a qlonglong, whatever the column's declared type.
QVariant argument(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: return qlonglong(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    }
}

// An invalid QVariant becomes null; any type not listed, a QString or QDate among them, becomes
// text through toString.
void result(sqlite3_context* context, const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::UnknownType: return sqlite3_result_null(context);
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool: return sqlite3_result_int64(context, v.toLongLong());
    case QMetaType::Double: return sqlite3_result_double(context, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT has the engine copy the bytes, since b is freed when this returns.
        return sqlite3_result_blob(context, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray utf8 = v.toString().toUtf8();
        sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    }
}

void call(sqlite3_context* context, int argc, sqlite3_value** argv) {
    const auto& f = *static_cast<const jet::Function*>(sqlite3_user_data(context));
    // Only too few arguments are checked here; more than a fixed maximum finds no registered
    // arity.
    if (argc < f.minArguments) return sqlite3_result_error(context, "参数个数不对", -1);
    QVariantList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i) arguments.append(argument(argv[i]));
    try {
        result(context, f.call(arguments));
    } catch (const jet::FunctionError& e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

// Adding numbers is what the program's own statements do with +, row after
// row: they are added here without a detour.
void add(sqlite3_context* context, int argc, sqlite3_value** argv) {
    const int a = sqlite3_value_type(argv[0]), b = sqlite3_value_type(argv[1]);
    if (a == SQLITE_NULL || b == SQLITE_NULL) return sqlite3_result_null(context);
    // An overflowing sum, e.g. 9223372036854775807 + 1, does not wrap but falls through to the
    // double sum below.
    if (a == SQLITE_INTEGER && b == SQLITE_INTEGER) {
        sqlite3_int64 sum = 0;
        if (!__builtin_add_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &sum))
            return sqlite3_result_int64(context, sum);
    }
    if ((a == SQLITE_INTEGER || a == SQLITE_FLOAT) && (b == SQLITE_INTEGER || b == SQLITE_FLOAT))
        return sqlite3_result_double(context, sqlite3_value_double(argv[0]) + sqlite3_value_double(argv[1]));
    // Text or blob operands, e.g. '3' + 4, go to the general function.
    call(context, argc, argv);
}

}  // namespace

void registerJetFunctions(sqlite3* db) {
    for (const jet::Function& f : jet::functions()) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        auto* data = const_cast<jet::Function*>(&f);
        const auto body = QByteArray(f.name) == "jet_add" ? add : call;
        // A negative maximum registers one variadic entry (-1).
        if (f.maxArguments < 0) {
            sqlite3_create_function_v2(db, f.name, -1, flags, data, body, nullptr, nullptr, nullptr);
            continue;
        }
        // E.g. minimum 1, maximum 3 registers three arities, all sharing data and body.
        for (int n = f.minArguments; n <= f.maxArguments; ++n)
            sqlite3_create_function_v2(db, f.name, n, flags, data, body, nullptr, nullptr, nullptr);
    }
}
