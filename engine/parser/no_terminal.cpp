#include "engine/parser/no_terminal.h"

#include "engine/parser/ascii.h"

#include <algorithm>

namespace {

struct RuleLine {
    QString name;
    QString syntax;
    bool reverse = false;
};

// "<name>flags:syntax": the name between the first "<" and the first ">", the
// flags up to the first ":", the syntax after it.
RuleLine splitRuleLine(const QString &line)
{
    RuleLine rule;
    const qsizetype open = line.indexOf(QLatin1Char('<'));
    const qsizetype close = line.indexOf(QLatin1Char('>'));
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (open >= 0 && close > open)
        rule.name = line.mid(open + 1, close - open - 1);
    if (close >= 0 && colon > close)
        rule.reverse = QStringView(line).mid(close + 1, colon - close - 1).contains(QLatin1Char('R'));
    if (colon >= 0)
        rule.syntax = line.mid(colon + 1);
    return rule;
}

// A total order of names in which equal means equal without regard to ASCII
// case. Lengths first: most names differ in length, so most comparisons
// stop there.
int compareIgnoringAsciiCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = syntax_parser::asciiLower(a[i].unicode());
        const char16_t y = syntax_parser::asciiLower(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// Rule indexes by name without regard to case; a repeated name answers its
// first rule. Grammars are loaded at every start, so lookups make no copies.
class RuleIndex {
public:
    explicit RuleIndex(const std::vector<std::unique_ptr<TNoTerminal>> &rules) : rules_(rules)
    {
        order_.resize(rules.size());
        for (std::size_t i = 0; i < order_.size(); ++i)
            order_[i] = int(i);
        std::stable_sort(order_.begin(), order_.end(),
                         [&](int a, int b) { return compareIgnoringAsciiCase(nameOf(a), nameOf(b)) < 0; });
    }
    int find(QStringView name) const
    {
        const auto it = std::lower_bound(order_.begin(), order_.end(), name, [&](int rule, QStringView wanted) {
            return compareIgnoringAsciiCase(nameOf(rule), wanted) < 0;
        });
        return it != order_.end() && compareIgnoringAsciiCase(nameOf(*it), name) == 0 ? *it : -1;
    }

private:
    QStringView nameOf(int rule) const { return rules_[std::size_t(rule)]->IdS; }

    const std::vector<std::unique_ptr<TNoTerminal>> &rules_;
    std::vector<int> order_;
};

void appendNumber(QString &text, int number)
{
    char16_t digits[12];
    int first = 12;
    unsigned magnitude = number < 0 ? 0u - unsigned(number) : unsigned(number);
    do {
        digits[--first] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0)
        digits[--first] = u'-';
    text.append(QStringView(digits + first, 12 - first));
}

} // namespace

int TNoTerminals::IndexOf(const QString &name) const
{
    for (int i = 0; i < Count(); ++i)
        if (syntax_parser::equalsIgnoreAsciiCase(items_[std::size_t(i)]->IdS, name))
            return i;
    return -1;
}

void TNoTerminals::Load(const QStringList &grammarLines)
{
    items_.clear();
    items_.reserve(std::size_t(grammarLines.size()));
    for (const QString &line : grammarLines) {
        RuleLine rule = splitRuleLine(line);
        items_.push_back(std::make_unique<TNoTerminal>(std::move(rule.name), std::move(rule.syntax), rule.reverse));
    }
    const RuleIndex ruleIndex(items_);

    // The quote state runs on from one rule into the next, as the text is
    // one stream; grammars keep their quotes balanced on every line.
    bool quoted = false;
    for (auto &rule : items_) {
        const QString &text = rule->SyntaxText;
        const QStringView view(text);
        QString compiled;
        qsizetype copiedUpTo = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = view[i].unicode();
            if (c == u'"') {
                quoted = !quoted;
            } else if (!quoted && c == u'<') {
                const qsizetype close = text.indexOf(QLatin1Char('>'), i + 1);
                if (close > i) {
                    if (compiled.isNull())
                        compiled.reserve(text.size() + 8);
                    compiled.append(view.mid(copiedUpTo, i + 1 - copiedUpTo));
                    appendNumber(compiled, ruleIndex.find(view.mid(i + 1, close - i - 1)));
                    copiedUpTo = close;
                    i = close;
                }
            }
        }
        if (compiled.isNull()) {
            // No rule reference: the syntax is the text as written, shared.
            rule->Syntax = text;
        } else {
            compiled.append(view.mid(copiedUpTo));
            rule->Syntax = std::move(compiled);
        }
    }
}

void TNoTerminals::Add(QString name, QString syntax, QString syntaxText, bool reverseScanning, int compiledSequence)
{
    auto rule = std::make_unique<TNoTerminal>(std::move(name), std::move(syntaxText), reverseScanning);
    rule->Syntax = std::move(syntax);
    rule->compiledSequence = compiledSequence;
    items_.push_back(std::move(rule));
}

void TNoTerminals::Assign(const TNoTerminals &model)
{
    items_.clear();
    items_.reserve(model.items_.size());
    for (const auto &rule : model.items_)
        items_.push_back(std::make_unique<TNoTerminal>(*rule));
}
