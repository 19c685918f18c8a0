// The result table as tab-separated UTF-8: the display labels of every field except Picture and
// CountDown, then one line per row in Nr order; numbers with a point, date-times as ISO 8601
// local time, nulls empty.
#pragma once

#include <cstdio>

#include "data/result_table.h"

void WriteResultTsv(std::FILE* out, const TResultTable& table);
// One row as one line, without the labels (virelo-cli watch prints each new listing so).
void WriteResultTsvRow(std::FILE* out, const TResultRow& row);
