// Pieces of the companion command-line tool.
#pragma once

#include "database/database.h"
#include "tools/syntheticbook.h"

#include <QTextStream>

// Categories, goods with eight sizes (36 to 43), suppliers and customers, so a
// newcomer's program has something to show.
void loadDemoData(Database& db);


// Builds a synthetic book of the given sizes in the working directory and
// prints the table of what a user waits for: each operation as the program
// does it, the same work by plain statements through the engine, their ratio,
// and the memory the process held.
int runBenchmark(const QString& workingDirectory, const BenchSizes& sizes, QTextStream& out);

// The period routines' commands (month-end, month-start, start-work, ledgers, tidy).
bool isPeriodCommand(const QString& command);
// Exit 0 when done, 2 on bad input or a refusal, 1 when the routine failed.
int runPeriodCommand(const QString& command, const QStringList& args, QTextStream& out, QTextStream& err);

// quorvel-admin import DIR KIND FILE [--post] [--date D] [--operator NAME]: exit 0
// when the whole file was written, 2 when anything was refused or the input
// is bad (nothing written), 1 when the book failed (nothing written).
int runImportCommand(const QStringList& args, QTextStream& out, QTextStream& err);

// quorvel-admin sizes DIR --from D --to D …: the size analysis's tables on the
// screen or in a CSV file. Exit 0 when written, 2 on bad input, 1 when the file fails.
int runSizesCommand(const QStringList& args, QTextStream& out, QTextStream& err);

// The size analysis's rows of the benchmark: as the program reads its pages,
// and the same grouped statements stepped through.
struct BenchFigure {
    QString operation;
    double programMs, engineMs;
};
QList<BenchFigure> benchSizeAnalysis(Database& db);
