#pragma once
// A filter expression of the in-memory table, parsed once into a tree and
// evaluated row by row.
//
//   expression := term { OR term }
//   term       := factor { AND factor }
//   factor     := NOT factor | "(" expression ")" | condition
//   condition  := field ( "=" | "<>" | "<" | "<=" | ">" | ">=" | LIKE ) constant
//   constant   := digits (leading zeros allowed) | 'text' ('' stands for ')
//
// Keywords are read without regard to case, blanks between tokens do not
// matter. A text constant that ends in "*", compared with = or <>, matches
// the fields that begin (or do not begin) with the text before the "*".
// LIKE takes "%" for any run of characters and "_" for one character.
// Text comparisons are case-sensitive. Null compares as the empty text, and
// as 0 in a numeric field, under NOT as anywhere else.

#include "DataSet.h"

#include <memory>

class FilterExpression {
public:
    // Parses `text`; one that does not parse throws DataSetError naming the
    // text and the position (from 1) of the fault.
    explicit FilterExpression(const QString& text);
    ~FilterExpression();

    // Resolves the field names against a table's fields; throws DataSetError
    // for an unknown field or a constant of the wrong kind for its field.
    void bind(const QVector<FieldDef>& fields);

    // Whether a row of the bound table satisfies the expression (a blank
    // expression lets every row through).
    bool matches(const QVector<QVariant>& row) const;

    // The columns the expression reads, once bound.
    const QVector<int>& columns() const { return columns_; }

    struct Node;

private:
    QString text_;
    std::unique_ptr<Node> root_;
    QVector<int> columns_;
};
