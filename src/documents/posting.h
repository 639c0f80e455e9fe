// Posting ("记帐"): applying one saved document to the books — stock, average
// cost, party accounts and ledgers — as one transaction over the database.
// The window asks and shows; the companion tool calls the same service.
#pragma once

#include "database/database.h"
#include "documents/documentkind.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

// One row read for posting, its values by column name without regard to case.
class PostedRow {
public:
    PostedRow() = default;
    // Every row of a query; its column names are found once, for all of them.
    static QList<PostedRow> readAll(Database& db, const QString& jetSql, const Params& params);
    QVariant value(const QString& column) const;
    QString text(const QString& column) const { return value(column).toString(); }
    double number(const QString& column) const { return value(column).toDouble(); }
    // The values of `columns` as numbers, a Null as 0.
    QVariantList numbers(const QStringList& columns) const;

private:
    // Where each column stands, by its name as the engine gives it and in lower case.
    using Columns = QHash<QString, int>;
    std::shared_ptr<const Columns> columns_;
    QVariantList values_;
};

// Rows appended to one ledger through a posting run, one a line: the
// statement made and prepared once, the width of each text column looked up
// once. Texts are cut to their columns, as the ledgers always took them.
class LedgerWriter {
public:
    LedgerWriter(Database& db, const QString& ledger, const QStringList& columns);
    // One row, its values in the order of the columns.
    void append(QVariantList values);

private:
    QList<int> widths_;  // 0 for a column that is not text
    KeptStatement insert_;
};

// What a kind's posting effects work with; the shared frame reads the header
// and lines, checks, calls the kind, then marks the document posted.
class PostingRun {
public:
    PostingRun(Database& db, const DocumentKind& kind, const QString& operatorName)
        : db(db), kind(kind), operatorName(operatorName) {}

    Database& db;
    const DocumentKind& kind;
    const QString operatorName;
    PostedRow header;
    QList<PostedRow> lines;  // the lines still to apply, in line order (posted ones are skipped)
    double total = 0;        // the document's Je: the sum of every line's JE, applied or not

    QString number() const { return header.text(kind.numberField); }
    QVariant date() const { return header.value("RQ"); }
    QString partyCode() const { return header.text(kind.partyField); }

    // A goods item as this posting left it.
    struct Goods {
        QVariant stock, value, cost;           // Kcsl, kcje, kcjg
        QString name, articleNo, colour, unit;  // Spmc, ArtNo, color, Jldw: what the ledgers copy
    };
    Goods goods(const QString& code);
    // The party's detail ledger row (AGYMXZ, ABMMXZ): this document's debit
    // and credit and the party's balance after them.
    void partyDetail(const QString& ledger, double debit, double credit, const QVariant& balance);

private:
    std::unique_ptr<KeptStatement> goods_;  // made at the first look-up
};

namespace posting {

enum class Outcome { Posted, DailyBusinessClosed, AlreadyPosted, NoLines, MissingDocument, MissingCodes, Refused };

struct Result {
    Outcome outcome = Outcome::Posted;
    QString message;  // what the user is told when it was not posted
    bool posted() const { return outcome == Outcome::Posted; }
};

inline constexpr const char* kAlreadyPosted = "单据已经记帐!";
inline constexpr const char* kNoLines = "无效的单据,不能记帐！";

// Posts document `number` of `kind` as `operatorName`, while the book is open
// for daily business (see dailybusiness.h). Everything it writes is
// one transaction: a refusal or a failure part-way leaves the book as it was
// (a failure is thrown as DbError). Lines already marked posted ("3", left by
// an interrupted posting of older versions) are not applied again.
Result post(Database& db, const DocumentKind& kind, const QString& number, const QString& operatorName);

}  // namespace posting
