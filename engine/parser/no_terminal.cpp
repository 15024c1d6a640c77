#include "engine/parser/no_terminal.h"

#include "engine/parser/ascii.h"

#include <QHash>

namespace {

struct RuleLine {
    QString name;
    QString flags;
    QString syntax;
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
        rule.flags = line.mid(close + 1, colon - close - 1);
    if (colon >= 0)
        rule.syntax = line.mid(colon + 1);
    return rule;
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
    QHash<QString, int> indexByName;
    for (const QString &line : grammarLines) {
        RuleLine rule = splitRuleLine(line);
        const bool reverse = rule.flags.contains(QLatin1Char('R'));
        items_.push_back(std::make_unique<TNoTerminal>(std::move(rule.name), std::move(rule.syntax), reverse));
    }
    // Filled from the end so that a repeated name answers its first rule.
    for (int i = Count() - 1; i >= 0; --i)
        indexByName.insert(syntax_parser::asciiLowered(items_[std::size_t(i)]->IdS), i);

    // The quote state runs on from one rule into the next, as the text is
    // one stream; grammars keep their quotes balanced on every line.
    bool quoted = false;
    for (auto &rule : items_) {
        const QString &text = rule->SyntaxText;
        QString compiled;
        compiled.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == QLatin1Char('"')) {
                quoted = !quoted;
            } else if (!quoted && c == QLatin1Char('<')) {
                const qsizetype close = text.indexOf(QLatin1Char('>'), i + 1);
                if (close > i) {
                    const QString name = syntax_parser::asciiLowered(QStringView(text).mid(i + 1, close - i - 1));
                    compiled += QLatin1Char('<') + QString::number(indexByName.value(name, -1)) + QLatin1Char('>');
                    i = close;
                    continue;
                }
            }
            compiled += c;
        }
        rule->Syntax = std::move(compiled);
    }
}

void TNoTerminals::Assign(const TNoTerminals &model)
{
    items_.clear();
    items_.reserve(model.items_.size());
    for (const auto &rule : model.items_)
        items_.push_back(std::make_unique<TNoTerminal>(*rule));
}
