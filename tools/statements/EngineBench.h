#pragma once
// Figures of the in-memory table and the report engine, which the tests do
// not time: filling a grouped report of 5000 rows (keep together, reprinted
// headers, a sum in each group header), and merging rows into an ordered
// table as the computations do (look up, then edit or append) for 10 000 and
// 20 000 rows, whose ratio is about 2 when a look-up does not rescan the table.
// Needs a QGuiApplication (the report measures its texts).
void BenchEngine(int repeat);
