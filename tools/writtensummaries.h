// The stock summaries' statements as first written, next to which the
// program's own are measured and tested.
#pragma once

#include "stockdocs/stocksummary.h"

namespace writtensummaries {

// The statement lines of `query` as first written (a line equal to
// kConditionLine is where the condition goes): for the queries the program
// runs rewritten, the original; for the others, the query's own lines.
QStringList lines(const stocksummary::Query& query);

}  // namespace writtensummaries
