/*
 * Turns the text of a list filter into an SQL condition with bound constants. The text is first
 * cut into tokens, then a recursive descent parser builds a tree of comparisons joined by AND,
 * checking each column and constant against the given column list, and finally the tree is walked
 * from left to right to write the SQL and collect its parameters. Every stage before the SQL
 * reports a refusal by throwing FilterError, which parse catches and turns into the client's
 * message. The tree points into the caller's column list, so that list must outlive it.
 */
#include "FilterParser.h"

#include "CloudDate.h"

#include <vector>

namespace {

// One lexical unit. text holds a column name without its brackets or a string with its quotes
// resolved, number is set for Number tokens only, and pos is the zero-based offset where the token
// starts, kept for error messages.
struct Token {
    enum class Type {
        Column,
        String,
        Number,
        LParen,
        RParen,
        Equal,
        Greater,
        And,
        Between,
        Is,
        Not,
        Null,
        End
    };
    Type type;
    QString text;
    qint64 number = 0;
    int pos = 0;
};

// Thrown from any depth of the tokenizer or parser to give up at once. It doesn't leave parse, so
// callers of FilterParser see only the error text.
struct FilterError {
    FilterError(QString message, int pos) : message(std::move(message)), pos(pos) {}
    QString message;
    int pos;
};

// Cuts the whole text into tokens before any parsing, so a bad character near the end is reported
// ahead of a grammar mistake near the start. The list always ends with an End token, which lets
// the parser look at the next token without a bounds check.
std::vector<Token> tokenize(const QString &s) {
    std::vector<Token> tokens;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s.at(i);
        const int start = i;
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            int j = i + 1;
            while (j < n && (s.at(j).isLetterOrNumber() || s.at(j) == QLatin1Char('_'))) {
                ++j;
            }
            // Refuses a missing closing bracket, a character other than a letter, digit or
            // underscore, and the empty name [].
            if (j >= n || s.at(j) != QLatin1Char(']') || j == i + 1) {
                throw FilterError(QStringLiteral("malformed column name"), start);
            }
            tokens.push_back({Token::Type::Column, s.mid(i + 1, j - i - 1), 0, start});
            i = j + 1;
        } else if (c == QLatin1Char('\'')) {
            QString value;
            int j = i + 1;
            for (;;) {
                if (j >= n) {
                    throw FilterError(QStringLiteral("unterminated quoted constant"), start);
                }
                if (s.at(j) == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote inside the constant: 'O''Brien' yields
                    // O'Brien. A single quote ends it.
                    if (j + 1 < n && s.at(j + 1) == QLatin1Char('\'')) {
                        value += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    break;
                }
                value += s.at(j++);
            }
            tokens.push_back({Token::Type::String, value, 0, start});
            // A minus sign counts only when a digit follows directly, since there is no arithmetic
            // in this grammar.
            i = j + 1;
        } else if (c.isDigit() || (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1).isDigit())) {
            int j = i + 1;
            while (j < n && s.at(j).isDigit()) {
                ++j;
            }
            bool ok = false;
            const qint64 value = s.mid(i, j - i).toLongLong(&ok);
            // The digits were already checked, so what fails here is mainly a value beyond 64
            // bits, such as 9223372036854775808.
            if (!ok) {
                throw FilterError(QStringLiteral("number out of range"), start);
            }
            // Without this test 12abc would split into a number and a word, and 12.5 would be
            // reported as an odd character instead of a bad number.
            if (j < n && (s.at(j).isLetter() || s.at(j) == QLatin1Char('.'))) {
                throw FilterError(QStringLiteral("malformed number"), start);
            }
            tokens.push_back({Token::Type::Number, QString(), value, start});
            i = j;
        } else if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('=') ||
                   c == QLatin1Char('>')) {
            const Token::Type type = c == QLatin1Char('(')   ? Token::Type::LParen
                                     : c == QLatin1Char(')') ? Token::Type::RParen
                                     : c == QLatin1Char('=') ? Token::Type::Equal
                                                             : Token::Type::Greater;
            tokens.push_back({type, QString(c), 0, start});
            ++i;
        } else if (c.isLetter()) {
            int j = i;
            while (j < n && s.at(j).isLetter()) {
                ++j;
            }
            // Keywords are compared in upper case, so "between" and "BETWEEN" are the same.
            const QString word = s.mid(i, j - i).toUpper();
            Token::Type type;
            if (word == QLatin1String("AND")) {
                type = Token::Type::And;
            } else if (word == QLatin1String("BETWEEN")) {
                type = Token::Type::Between;
            } else if (word == QLatin1String("IS")) {
                type = Token::Type::Is;
            } else if (word == QLatin1String("NOT")) {
                type = Token::Type::Not;
            } else if (word == QLatin1String("NULL")) {
                type = Token::Type::Null;
            } else {
                // OR, LIKE and any other word end here. The word is echoed as it was typed, cut to
                // 40 characters to keep the message short.
                throw FilterError(QStringLiteral("unsupported word \"%1\"").arg(s.mid(i, j - i).left(40)),
                                  start);
            }
            tokens.push_back({type, word, 0, start});
            i = j;
        } else {
            throw FilterError(QStringLiteral("unexpected character \"%1\"").arg(c), start);
        }
    }
    // Its position is the length of the text, so an error about something missing at the end
    // points just past the last character.
    tokens.push_back({Token::Type::End, QString(), 0, int(n)});
    return tokens;
}

// Recursive descent over the token list: parseAnd handles chains, parsePrimary parentheses, and
// parsePredicate a single comparison. An instance is good for one parse, because m_pos and
// m_predicates only move forward.
class Parser {
public:
    Parser(std::vector<Token> tokens, const QList<FilterColumn> &columns)
        : m_tokens(std::move(tokens)), m_columns(columns) {}

    std::unique_ptr<FilterNode> parseAll() {
        auto root = parseAnd(0);
        // parseAnd stops at the first token it can't continue with. A leftover closing parenthesis
        // therefore means one too many, and anything else is text after a complete filter, as in
        // "[A] = 1 [B] = 2".
        if (peek().type != Token::Type::End) {
            throw FilterError(peek().type == Token::Type::RParen ? QStringLiteral("unbalanced parenthesis")
                                                                 : QStringLiteral("unexpected text"),
                              peek().pos);
        }
        return root;
    }

private:
    const Token &peek() const { return m_tokens[m_pos]; }
    // Advances without a check. The callers that may take the End token, for an operator or a
    // constant, throw straight after it, so nothing is read beyond the list.
    const Token &take() { return m_tokens[m_pos++]; }

    const Token &expect(Token::Type type, const QString &what) {
        if (peek().type != type) {
            throw FilterError(QStringLiteral("expected %1").arg(what), peek().pos);
        }
        return take();
    }

    // Joins conditions to the left: a AND b AND c becomes ((a AND b) AND c). The AND inside a
    // BETWEEN doesn't get here, because parsePredicate has already consumed it.
    std::unique_ptr<FilterNode> parseAnd(int depth) {
        auto left = parsePrimary(depth);
        while (peek().type == Token::Type::And) {
            take();
            auto node = std::make_unique<FilterNode>();
            node->kind = FilterNode::Kind::And;
            node->left = std::move(left);
            node->right = parsePrimary(depth);
            left = std::move(node);
        }
        return left;
    }

    std::unique_ptr<FilterNode> parsePrimary(int depth) {
        if (peek().type == Token::Type::LParen) {
            const int open = take().pos;
            // Bounds the recursion between parsePrimary and parseAnd, so that a long run of
            // opening parentheses can't exhaust the stack. The outermost level is 0, so 16 nested
            // pairs pass and the 17th is refused.
            if (depth + 1 > FilterParser::kMaxDepth) {
                throw FilterError(QStringLiteral("too many nested parentheses"), open);
            }
            auto inner = parseAnd(depth + 1);
            if (peek().type != Token::Type::RParen) {
                // Points at the opening parenthesis that has no partner, not at the place where
                // the search for it ended.
                throw FilterError(QStringLiteral("unbalanced parenthesis"), open);
            }
            take();
            return inner;
        }
        return parsePredicate();
    }

    std::unique_ptr<FilterNode> parsePredicate() {
        // Counts over the whole filter, whatever the nesting: the 33rd condition is refused. This
        // also limits how deep the left-leaning tree can get, and with it the recursion in
        // appendSql.
        if (++m_predicates > FilterParser::kMaxPredicates) {
            throw FilterError(QStringLiteral("too many conditions"), peek().pos);
        }
        const Token &name = expect(Token::Type::Column, QStringLiteral("a column name in square brackets"));
        const FilterColumn *column = nullptr;
        for (const FilterColumn &c : m_columns) {
            // Names match regardless of case. The loop doesn't stop at a match, so if two columns
            // differed only in case the later one would win.
            if (c.name.compare(name.text, Qt::CaseInsensitive) == 0) {
                column = &c;
            }
        }
        if (!column) {
            throw FilterError(QStringLiteral("unknown column [%1]").arg(name.text.left(40)), name.pos);
        }
        auto node = std::make_unique<FilterNode>();
        // Points into the caller's list; the SQL name is read through it when the tree is turned
        // into SQL.
        node->column = column;
        const Token &op = take();
        switch (op.type) {
        case Token::Type::Equal:
            node->kind = FilterNode::Kind::Equal;
            node->values << value(*column);
            break;
        case Token::Type::Greater:
            node->kind = FilterNode::Kind::Greater;
            node->values << value(*column);
            break;
        case Token::Type::Between:
            node->kind = FilterNode::Kind::Between;
            node->values << value(*column);
            // Takes the AND that belongs to BETWEEN. In "[SQLID] BETWEEN 1 AND 100000 AND
            // ([Modified] > ...)" the first AND is used up here and the second is left for
            // parseAnd. The bounds are stored in the order written and are not compared with each
            // other.
            expect(Token::Type::And, QStringLiteral("AND after BETWEEN"));
            node->values << value(*column);
            break;
        case Token::Type::Is:
            expect(Token::Type::Not, QStringLiteral("NOT after IS"));
            expect(Token::Type::Null, QStringLiteral("NULL after IS NOT"));
            node->kind = FilterNode::Kind::IsNotNull;
            break;
        default:
            throw FilterError(QStringLiteral("expected =, >, BETWEEN or IS NOT NULL"), op.pos);
        }
        return node;
    }

    // Consumes one constant and converts it to what the column's type needs, so a mismatch is
    // refused here with the column's name and not left to the database.
    SqlValue value(const FilterColumn &column) {
        const Token &t = take();
        if (t.type != Token::Type::String && t.type != Token::Type::Number) {
            throw FilterError(QStringLiteral("expected a constant"), t.pos);
        }
        const bool isString = t.type == Token::Type::String;
        switch (column.type) {
        case ColumnType::Int:
        case ColumnType::Bool: {
            bool ok = !isString;
            qint64 v = t.number;
            if (isString) {
                // Quoted integers are accepted too: '42' and 42 give the same value for an Int
                // column.
                v = t.text.toLongLong(&ok);
            }
            // A Bool column takes true or false in any case, but only between quotes, because the
            // tokenizer refuses them as bare words. They become 1 and 0.
            if (column.type == ColumnType::Bool && isString && !ok) {
                ok = t.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                     t.text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
                v = t.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            }
            // For a Bool column the range is checked as well: 2 is a valid integer but is refused.
            if (!ok || (column.type == ColumnType::Bool && v != 0 && v != 1)) {
                throw FilterError(QStringLiteral("[%1] needs %2")
                                      .arg(column.name, column.type == ColumnType::Bool
                                                            ? QStringLiteral("0 or 1")
                                                            : QStringLiteral("an integer")),
                                  t.pos);
            }
            return v;
        }
        case ColumnType::Date: {
            // A bare number is never read as a date, so [Modified] > 2024 is refused.
            const auto instant = isString ? CloudDate::parse(t.text) : std::nullopt;
            if (!instant) {
                throw FilterError(
                    QStringLiteral("[%1] needs an ISO-8601 date between quotes").arg(column.name), t.pos);
            }
            return *instant;
        }
        case ColumnType::Text:
            // A bare number compared with a text column is bound as text in its normalised form:
            // 007 becomes "7", while '007' keeps its zeros.
            return isString ? t.text : QString::number(t.number);
        }
        // Reached only for a column type without a case above; it gives each path a return value.
        return qint64(0);
    }

    std::vector<Token> m_tokens;
    const QList<FilterColumn> &m_columns;
    size_t m_pos = 0;
    int m_predicates = 0;
};

// Writes the left side before the right and appends parameters in the same order, so the nth
// placeholder belongs to the nth entry of params. For example, "[A] = 1 AND [B] > 2" gives (a = ?
// AND b > ?) with 1 and 2, if the columns' SQL names are a and b.
void appendSql(const FilterNode *node, SqlCondition *out) {
    if (node->kind == FilterNode::Kind::And) {
        // Each AND gets its own parentheses, so the condition stays one unit inside a larger one.
        // A lone comparison gets none.
        out->sql += QLatin1Char('(');
        appendSql(node->left.get(), out);
        out->sql += QLatin1String(" AND ");
        appendSql(node->right.get(), out);
        out->sql += QLatin1Char(')');
        return;
    }
    const QString &col = node->column->sqlColumn;
    switch (node->kind) {
    case FilterNode::Kind::Equal:
        out->sql += col + QLatin1String(" = ?");
        break;
    case FilterNode::Kind::Greater:
        out->sql += col + QLatin1String(" > ?");
        break;
    case FilterNode::Kind::Between:
        out->sql += col + QLatin1String(" BETWEEN ? AND ?");
        break;
    case FilterNode::Kind::IsNotNull:
        out->sql += col + QLatin1String(" IS NOT NULL");
        break;
    // Handled before the switch; listed so that the switch names every kind.
    case FilterNode::Kind::And:
        break;
    }
    // Adds one value for = and >, two for BETWEEN and none for IS NOT NULL, matching the
    // placeholders just written.
    out->params += node->values;
}

} // namespace

std::unique_ptr<FilterNode> FilterParser::parse(const QString &text, const QList<FilterColumn> &columns,
                                                QString *error) {
    // Cleared first because a null result alone is ambiguous: it means either a blank filter or a
    // refused one, and compile tells them apart by this string.
    error->clear();
    // Checked before tokenizing, so the work and memory spent on a request are bounded. Blanks
    // count towards the length.
    if (text.size() > kMaxLength) {
        *error = QStringLiteral("Invalid filter: longer than %1 characters").arg(kMaxLength);
        return nullptr;
    }
    if (text.trimmed().isEmpty()) {
        return nullptr;
    }
    try {
        Parser parser(tokenize(text), columns);
        // Positions are counted from 0 internally and shown from 1: a stray character at offset 4
        // is reported at position 5.
        return parser.parseAll();
    } catch (const FilterError &e) {
        *error = QStringLiteral("Invalid filter: %1 at position %2").arg(e.message).arg(e.pos + 1);
        return nullptr;
    }
}

// Accepts null, the result of a blank filter, and returns an empty condition for it.
SqlCondition FilterParser::toSql(const FilterNode *root) {
    SqlCondition out;
    if (root) {
        appendSql(root, &out);
    }
    return out;
}

bool FilterParser::compile(const QString &text, const QList<FilterColumn> &columns, SqlCondition *out,
                           QString *error) {
    // Tests the error text and not the pointer, so a blank filter succeeds with an empty
    // condition. On failure *out keeps its previous content.
    const auto root = parse(text, columns, error);
    if (!error->isEmpty()) {
        return false;
    }
    *out = toSql(root.get());
    return true;
}
