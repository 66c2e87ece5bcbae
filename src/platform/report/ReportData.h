#pragma once
// The data pass of a report: before anything is laid out it walks the rows of
// the report's source once, finds every group instance and sums every field
// that a sum item prints, so a group's total can print in its header.

#include <QHash>
#include <QVector>

class DataSet;
class Group;
class Report;
class TextItem;

// Keeps a source's current row across a piece of work that moves it.
class RowKeeper {
public:
    explicit RowKeeper(DataSet* source);
    ~RowKeeper();
    RowKeeper(const RowKeeper&) = delete;
    RowKeeper& operator=(const RowKeeper&) = delete;

private:
    DataSet* source_;
    int row_;
};

// Opens a source that is closed: a report opens the tables it reads when it
// needs them, as a header's record (the municipality, the logo) may be closed.
void OpenSource(DataSet* source);

class ReportData {
public:
    explicit ReportData(const Report& report);

    int rowCount() const { return rowCount_; }
    bool startsGroup(int group, int row) const;
    bool endsGroup(int group, int row) const;
    // The value a sum item prints on `row`: its field summed over the
    // instance of its group that holds the row, or over every row. Null
    // values add nothing.
    double sum(const TextItem& item, int row) const;

private:
    struct Range {
        int first;
        int last;
    };
    int rowCount_ = 0;
    QVector<const Group*> groups_;
    QVector<QVector<int>> instanceOfRow_;  // [group][row]
    QVector<QVector<Range>> instances_;    // [group][instance]
    struct Sums {
        double total = 0.0;
        QVector<QVector<double>> ofInstance;  // [group][instance]
    };
    QHash<QString, Sums> sums_;  // field (lower case)
};
