/*
 * Parses a filter text into a tree of And, Or, Not and Condition nodes, binds that tree to a
 * table's fields and tests rows against it. The constructor tokenizes and parses, throwing
 * DataSetError with a position counted from 1 on any syntax error. bind() then resolves each
 * condition's field by name, checks its constant against the field's type and records the columns
 * used. matches() needs bind() to have run, because evaluation reads each condition's bound
 * column. A blank text has no tree and matches every row.
 */
#include "FilterExpression.h"

#include "FieldValue.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {
enum class Op { Eq, Ne, Lt, Le, Gt, Ge, Like };

struct Token {
    enum class Kind { Name, Number, Text, Operator, Open, Close, End } kind;
    QString text;  // the name, the digits, the text constant's value, the operator
    // The End token sits one position past the last character of the text.
    int position;  // from 1
};

[[noreturn]] void fail(const QString& filter, int position, const QString& what)
{
    throw DataSetError(QStringLiteral("Error in the filter expression \"%1\" at position %2: %3")
                           .arg(filter, QString::number(position), what));
}

QVector<Token> tokenize(const QString& s)
{
    QVector<Token> tokens;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        const int position = static_cast<int>(i) + 1;
        if (c.isSpace()) {
            ++i;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype start = i;
            // Names are a letter or underscore followed by letters, digits or underscores;
            // keywords are ordinary names that isKeyword() tells apart later.
            while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_')))
                ++i;
            tokens.append({Token::Kind::Name, s.mid(start, i - start), position});
        } else if (c.isDigit()) {
            const qsizetype start = i;
            // Only runs of digits: a sign or a decimal point is not part of a Number, so a decimal
            // constant is written as text, which bind() converts for a numeric field.
            while (i < s.size() && s[i].isDigit())
                ++i;
            tokens.append({Token::Kind::Number, s.mid(start, i - start), position});
        } else if (c == QLatin1Char('\'')) {
            QString value;
            for (++i;; ++i) {
                if (i >= s.size())
                    fail(s, position, QStringLiteral("text constant without its closing apostrophe"));
                if (s[i] == QLatin1Char('\'')) {
                    // A doubled apostrophe inside the constant stands for one apostrophe: 'it''s'
                    // gives it's.
                    if (i + 1 < s.size() && s[i + 1] == QLatin1Char('\'')) {
                        value += QLatin1Char('\'');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += s[i];
            }
            tokens.append({Token::Kind::Text, value, position});
        } else if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            tokens.append({c == QLatin1Char('(') ? Token::Kind::Open : Token::Kind::Close, QString(c), position});
            ++i;
        } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>')) {
            QString op(c);
            ++i;
            // The two-character operators are <=, <> and >=; nothing is joined after '=', so "=="
            // becomes two tokens and the parser then fails with "constant expected".
            if (i < s.size() && c != QLatin1Char('=') &&
                (s[i] == QLatin1Char('=') || (c == QLatin1Char('<') && s[i] == QLatin1Char('>'))))
                op += s[i++];
            tokens.append({Token::Kind::Operator, op, position});
        } else {
            fail(s, position, QStringLiteral("unexpected character '%1'").arg(c));
        }
    }
    tokens.append({Token::Kind::End, QString(), static_cast<int>(s.size()) + 1});
    return tokens;
}

bool isKeyword(const Token& token, const char* word)
{
    // Keywords match in any case: and, And and AND are the same.
    return token.kind == Token::Kind::Name && token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// "%" any run of characters, "_" exactly one; everything else literal.
bool likeMatch(QStringView s, QStringView pattern)
{
    qsizetype si = 0, pi = 0, star = -1, mark = 0;
    while (si < s.size()) {
        // On '%' the positions in both strings are remembered; on a later mismatch the '%' absorbs
        // one more character and matching resumes after it. Tracing "abXc" against "a%c": 'a'
        // matches, '%' is noted, 'b' and 'X' fail against 'c' and are absorbed, then 'c' matches.
        if (pi < pattern.size() && pattern[pi] == QLatin1Char('%')) {
            star = pi++;
            mark = si;
        } else if (pi < pattern.size() && (pattern[pi] == QLatin1Char('_') || pattern[pi] == s[si])) {
            ++si;
            ++pi;
        } else if (star >= 0) {
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    // Trailing '%' signs match an empty rest, so "ab" matches "ab%".
    while (pi < pattern.size() && pattern[pi] == QLatin1Char('%'))
        ++pi;
    return pi == pattern.size();
}
}  // namespace

// A chain of ANDs (or ORs) is one node with a child per term, so the tree is
// only as deep as the brackets and NOTs nest, whatever the length of a chain:
// parsing, binding, evaluating and freeing it recurse per nesting level only.
struct FilterExpression::Node {
    enum class Kind { And, Or, Not, Condition } kind;
    std::vector<std::unique_ptr<Node>> children;  // And, Or: the terms; Not: one
    // A condition.
    QString field;
    // Position of the field name, used for bind()'s unknown-field error.
    int fieldPosition = 0;
    Op op = Op::Eq;
    Token constant{Token::Kind::End, QString(), 0};
    bool prefix = false;  // text constant ending in "*" under = or <>
    // Set by bind.
    int column = -1;
    FieldDef def;
    // The numeric constant, converted once by bind() and compared against every row.
    double number = 0.0;
};

namespace {
using Node = FilterExpression::Node;

class Parser {
public:
    // Tokenizing happens in the constructor, so an unclosed text constant or a stray character
    // throws before parse() runs.
    Parser(const QString& text) : text_(text), tokens_(tokenize(text)) {}

    std::unique_ptr<Node> parse()
    {
        auto root = expression();
        // Anything left over after a full expression, such as a stray ')', is an error.
        if (peek().kind != Token::Kind::End)
            fail(text_, peek().position, QStringLiteral("AND, OR or the end expected"));
        return root;
    }

private:
    const Token& peek() const { return tokens_[next_]; }
    const Token& take() { return tokens_[next_++]; }

    // `first`, or a node of `kind` over it and every further operand that
    // follows the keyword.
    template <typename Operand>
    std::unique_ptr<Node> chain(Node::Kind kind, const char* keyword, std::unique_ptr<Node> first, Operand operand)
    {
        // With no keyword following, the single operand is returned as it is, so a lone condition
        // has no wrapping And or Or node.
        if (!isKeyword(peek(), keyword))
            return first;
        auto node = std::make_unique<Node>();
        node->kind = kind;
        node->children.push_back(std::move(first));
        while (isKeyword(peek(), keyword)) {
            take();
            node->children.push_back((this->*operand)());
        }
        return node;
    }

    // OR is the outermost level and AND binds tighter: a OR b AND c parses as a OR (b AND c).
    std::unique_ptr<Node> expression() { return chain(Node::Kind::Or, "OR", term(), &Parser::term); }

    std::unique_ptr<Node> term() { return chain(Node::Kind::And, "AND", factor(), &Parser::factor); }

    std::unique_ptr<Node> factor()
    {
        // Bounds the recursion, so that no text can exhaust the stack.
        if (++depth_ > 256)
            fail(text_, peek().position, QStringLiteral("expression nested too deeply"));
        auto node = unnested();
        --depth_;
        return node;
    }

    std::unique_ptr<Node> unnested()
    {
        if (isKeyword(peek(), "NOT")) {
            take();
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::Not;
            // NOT applies to one factor, so NOT a = 1 AND b = 2 negates only the first condition.
            node->children.push_back(factor());
            return node;
        }
        if (peek().kind == Token::Kind::Open) {
            take();
            // Brackets restart at the OR level and are reached through factor(), so the depth
            // limit counts them.
            auto node = expression();
            if (peek().kind != Token::Kind::Close)
                fail(text_, peek().position, QStringLiteral("')' expected"));
            take();
            return node;
        }
        return condition();
    }

    std::unique_ptr<Node> condition()
    {
        const Token& name = take();
        // A condition cannot start with AND, OR or LIKE; NOT never gets here because unnested()
        // has already consumed it.
        if (name.kind != Token::Kind::Name || isKeyword(name, "AND") || isKeyword(name, "OR") ||
            isKeyword(name, "LIKE"))
            fail(text_, name.position, QStringLiteral("field name expected"));
        auto node = std::make_unique<Node>();
        node->kind = Node::Kind::Condition;
        node->field = name.text;
        node->fieldPosition = name.position;
        const Token& op = take();
        if (isKeyword(op, "LIKE"))
            node->op = Op::Like;
        else if (op.kind != Token::Kind::Operator)
            fail(text_, op.position, QStringLiteral("comparison operator expected"));
        else
            node->op = op.text == QLatin1String("=")    ? Op::Eq
                       : op.text == QLatin1String("<>") ? Op::Ne
                       : op.text == QLatin1String("<")  ? Op::Lt
                       : op.text == QLatin1String("<=") ? Op::Le
                       : op.text == QLatin1String(">")  ? Op::Gt
                                                        : Op::Ge;
        node->constant = take();
        const Token& constant = node->constant;
        if (constant.kind != Token::Kind::Number && constant.kind != Token::Kind::Text)
            fail(text_, constant.position, QStringLiteral("constant expected"));
        if (node->op == Op::Like && constant.kind != Token::Kind::Text)
            fail(text_, constant.position, QStringLiteral("LIKE needs a text constant"));
        // A trailing '*' turns = and <> into a prefix test: Name = 'Sm*' keeps the rows whose Name
        // starts with Sm. Under LIKE the '*' stays a literal character.
        if (constant.kind == Token::Kind::Text && constant.text.endsWith(QLatin1Char('*')) && node->op != Op::Like) {
            if (node->op != Op::Eq && node->op != Op::Ne)
                fail(text_, constant.position, QStringLiteral("a prefix ('*') can only be compared with = or <>"));
            node->prefix = true;
            node->constant.text.chop(1);
        }
        return node;
    }

    QString text_;
    QVector<Token> tokens_;
    qsizetype next_ = 0;
    int depth_ = 0;
};

template <typename T>
bool compareWith(Op op, const T& a, const T& b)
{
    switch (op) {
    case Op::Eq: return a == b;
    case Op::Ne: return a != b;
    case Op::Lt: return a < b;
    case Op::Le: return a <= b;
    case Op::Gt: return a > b;
    case Op::Ge: return a >= b;
    // Like is evaluated by likeMatch() and does not come through this function.
    case Op::Like: break;
    }
    return false;
}

bool evaluate(const Node& node, const QVector<QVariant>& row)
{
    switch (node.kind) {
    case Node::Kind::And:
        // all_of and any_of stop at the first child that decides the result.
        return std::all_of(node.children.begin(), node.children.end(),
                           [&](const auto& child) { return evaluate(*child, row); });
    case Node::Kind::Or:
        return std::any_of(node.children.begin(), node.children.end(),
                           [&](const auto& child) { return evaluate(*child, row); });
    case Node::Kind::Not: return !evaluate(*node.children.front(), row);
    case Node::Kind::Condition: break;
    }
    const QVariant& cell = row[node.column];
    // Numeric fields compare as doubles, with Null as 0: Qty > 2 compares number(def, cell) with
    // 2.0.
    if (fieldvalue::isNumeric(node.def.type))
        return compareWith(node.op, fieldvalue::number(node.def, cell), node.number);
    const QString value = fieldvalue::text(cell);
    const QString& constant = node.constant.text;
    if (node.op == Op::Like)
        return likeMatch(value, constant);
    // For a prefix, = keeps the rows that start with the constant and <> keeps the rows that do
    // not.
    if (node.prefix)
        return value.startsWith(constant) == (node.op == Op::Eq);
    // Text ordering compares the case-sensitive three-way result with 0: Name < 'M' holds when
    // compare() returns a negative value.
    return compareWith(node.op, value.compare(constant, Qt::CaseSensitive), 0);
}
}  // namespace

FilterExpression::FilterExpression(const QString& text) : text_(text)
{
    // A blank text leaves root_ empty, which matches() treats as every row matching.
    if (!text.trimmed().isEmpty())
        root_ = Parser(text).parse();
}

FilterExpression::~FilterExpression() = default;

void FilterExpression::bind(const QVector<FieldDef>& fields)
{
    // Reset, so that a second bind() to other fields lists only their columns.
    columns_.clear();
    const std::function<void(Node&)> visit = [&](Node& node) {
        if (node.kind != Node::Kind::Condition) {
            for (const auto& child : node.children)
                visit(*child);
            return;
        }
        node.column = -1;
        // Field names match case-insensitively, and the first field that matches wins.
        for (int i = 0; i < fields.size() && node.column < 0; ++i)
            if (fields[i].name.compare(node.field, Qt::CaseInsensitive) == 0)
                node.column = i;
        if (node.column < 0)
            fail(text_, node.fieldPosition, QStringLiteral("unknown field '%1'").arg(node.field));
        node.def = fields[node.column];
        const Token& constant = node.constant;
        // A numeric field takes a Number, or a text constant read with a decimal point, so Price >
        // '2.5' works, while LIKE and prefixes are rejected.
        if (fieldvalue::isNumeric(node.def.type)) {
            if (node.op == Op::Like || node.prefix)
                fail(text_, constant.position,
                     QStringLiteral("the numeric field '%1' takes no pattern").arg(node.field));
            bool ok = false;
            node.number = constant.text.trimmed().toDouble(&ok);
            if (!ok)
                fail(text_, constant.position, QStringLiteral("'%1' is not a number").arg(constant.text));
        } else if (constant.kind == Token::Kind::Number) {
            fail(text_, constant.position, QStringLiteral("the text field '%1' needs a text constant").arg(node.field));
        }
        // Each column is listed once, in order of first use; these are the columns whose values
        // can change the result of matches().
        if (!columns_.contains(node.column))
            columns_.append(node.column);
    };
    if (root_)
        visit(*root_);
}

bool FilterExpression::matches(const QVector<QVariant>& row) const
{
    return !root_ || evaluate(*root_, row);
}
