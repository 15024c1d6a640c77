#pragma once
// Filter expressions of the in-memory dataset: the subset of the platform's
// expression syntax that filters use here.
//
//   expr       := and_expr { OR and_expr }
//   and_expr   := unary { AND unary }
//   unary      := NOT unary | primary
//   primary    := "(" expr ")" | operand [ compare_op operand
//                 | IS [NOT] NULL | [NOT] LIKE operand ]
//   operand    := field name | [field name] | 'text' ('' for a quote)
//                 | number | TRUE | FALSE | NULL
//   compare_op := = | <> | != | < | > | <= | >=
//
// Field names and keywords ignore letter case; text comparison and LIKE
// (with % and _) respect it. A comparison with a null value is false.

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace platform {

class DataSet;

namespace detail {

struct FilterNode;

class FilterExpression {
public:
    // Raises EDatabaseError for a syntax error or an unknown field, and the
    // run-time library's EConvertError for a literal that does not convert to
    // the type of the field it is compared with.
    FilterExpression(const QString &text, const DataSet &dataSet);
    ~FilterExpression();
    FilterExpression(const FilterExpression &) = delete;
    FilterExpression &operator=(const FilterExpression &) = delete;

    bool matches(const std::vector<QVariant> &row) const;

private:
    std::unique_ptr<FilterNode> root_;
};

// Orders two stored values of one type group; nulls first. Text by the
// locale's collation when `localeText`, else by code units.
int compareStored(const QVariant &a, const QVariant &b, bool localeText);

} // namespace detail
} // namespace platform
