/*
 * Computes, in one pass over the report's source, each group's instances as row ranges, the
 * instance of every row and the totals of every summed field, so the layout can look them up by
 * row. The constructor gathers the sum fields of all bands and groups. Then, for each row, it
 * detects group breaks from outer to inner and adds the row's values to the report total and to
 * the current instance of every group. RowKeeper puts the source back on its row afterwards.
 */
#include "ReportData.h"

#include <QSet>

#include "ReportDefinition.h"
#include "dataset/DataSet.h"

namespace {

// The fields summed by the sum items of a container (regions included,
// sub-reports excluded: they make their own data pass).
void collectSumFields(const ItemContainer& container, QSet<QString>& fields)
{
    for (const auto& item : container.items()) {
        if (auto* text = dynamic_cast<const TextItem*>(item.get())) {
            if (text->content == TextContent::Sum)
                fields.insert(text->fieldName.toLower());
        } else if (auto* region = dynamic_cast<const RegionItem*>(item.get())) {
            collectSumFields(*region, fields);
        }
    }
}

}  // namespace

RowKeeper::RowKeeper(DataSet* source) : source_(source), row_(source ? source->recNo() : 0) {}

RowKeeper::~RowKeeper()
{
    // The saved row is restored only while it is not beyond the source's record count.
    if (source_ && row_ <= source_->recordCount())
        source_->setRecNo(row_);
}

void OpenSource(DataSet* source)
{
    if (source && !source->active())
        source->open();
}

ReportData::ReportData(const Report& report)
{
    DataSet* source = report.dataSource;
    OpenSource(source);
    rowCount_ = source ? source->recordCount() : 0;

    QSet<QString> sumFields;
    for (const Band* band :
         {&report.pageHeader(), &report.pageFooter(), &report.title(), &report.detail(), &report.summary()})
        collectSumFields(*band, sumFields);
    for (int g = 0; g < report.groupCount(); ++g) {
        groups_.append(&report.group(g));
        collectSumFields(report.group(g).header(), sumFields);
        collectSumFields(report.group(g).footer(), sumFields);
    }

    const int groupCount = static_cast<int>(groups_.size());
    instanceOfRow_.resize(groupCount);
    instances_.resize(groupCount);
    for (const QString& field : sumFields)
        sums_.insert(field, Sums{0.0, QVector<QVector<double>>(groupCount)});
    if (rowCount_ == 0)
        return;

    // Declared after the empty-source return, so the current row is saved and restored only when
    // rows are walked.
    RowKeeper keep(source);
    QVector<QString> previousKeys(groupCount);
    for (int row = 0; row < rowCount_; ++row) {
        source->setRecNo(row);
        // A group breaks when its value changes or an outer group breaks;
        // Null reads as the empty text, so the two are the same value.
        bool outerBroke = row == 0;
        for (int g = 0; g < groupCount; ++g) {
            const QString key = source->fieldByName(groups_[g]->fieldName).asString();
            if (outerBroke || key != previousKeys[g]) {
                outerBroke = true;
                instances_[g].append(Range{row, row});
                for (Sums& sums : sums_)
                    sums.ofInstance[g].append(0.0);
            }
            // Extends the current instance to this row, whether or not it just opened, so `last`
            // is always the newest row seen.
            instances_[g].last().last = row;
            instanceOfRow_[g].append(static_cast<int>(instances_[g].size()) - 1);
            previousKeys[g] = key;
        }
        // Sums add row by row, in the report's order, as a running total would.
        for (auto it = sums_.begin(); it != sums_.end(); ++it) {
            const Field field = source->fieldByName(it.key());
            const double value = field.isNull() ? 0.0 : field.asFloat();
            it->total += value;
            // The value goes into the newest instance of every group, since the row belongs to the
            // current instance at each level.
            for (int g = 0; g < groupCount; ++g)
                it->ofInstance[g].last() += value;
        }
    }
}

bool ReportData::startsGroup(int group, int row) const
{
    // A row starts its group when it is the first row of the instance that holds it; endsGroup
    // compares the last row likewise.
    return instances_[group][instanceOfRow_[group][row]].first == row;
}

bool ReportData::endsGroup(int group, int row) const
{
    return instances_[group][instanceOfRow_[group][row]].last == row;
}

double ReportData::sum(const TextItem& item, int row) const
{
    const auto it = sums_.constFind(item.fieldName.toLower());
    if (it == sums_.constEnd())
        return 0.0;
    const int g = static_cast<int>(groups_.indexOf(item.sumGroup));
    // A sum over no group (null sumGroup gives -1), or asked for a row outside the data, prints
    // the report total. Example: a group's 3 rows of 10, 20, 5 give 35 on any of those rows.
    if (g < 0 || row < 0 || row >= rowCount_)
        return it->total;
    return it->ofInstance[g][instanceOfRow_[g][row]];
}
