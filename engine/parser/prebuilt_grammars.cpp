/*
 * Turns the generated grammar tables into loaded grammars. prebuiltGrammar compares the requested
 * text with the start of each table's pool. On the first request for a table, grammarOfTable
 * builds a LoadedGrammar from its lines, rules, compiled tables and errors. The result is cached
 * per table in a vector guarded by a mutex, so every later caller with the same text gets the same
 * shared grammar. A text that matches no table yields nullptr, and the caller then reads it as
 * written.
 */
#include "engine/parser/prebuilt_grammars.h"

#include <mutex>
#include <span>
#include <vector>

namespace syntax_parser {

namespace {

QString pooledText(const PrebuiltGrammarTable &table, PooledText text)
{
    // A length of -1 gives the null string, kept apart from an empty one, because a null syntax or
    // name must stay null to match what reading the text makes.
    if (text.length < 0)
        return QString();
    // fromRawData refers to the pool without copying it, so the pool must outlive every string
    // made here.
    return QString::fromRawData(reinterpret_cast<const QChar *>(table.pool + text.offset), text.length);
}

std::shared_ptr<const LoadedGrammar> grammarOfTable(const PrebuiltGrammarTable &table)
{
    auto grammar = std::make_shared<LoadedGrammar>();
    grammar->lines.reserve(table.lineCount);
    for (const PooledText &line : std::span(table.lines, std::size_t(table.lineCount)))
        grammar->lines.append(pooledText(table, line));
    // Rules arrive with their syntax already compiled and their sequence index set, so Load's step
    // of resolving rule references is not run.
    for (const PrebuiltRule &rule : std::span(table.rules, std::size_t(table.ruleCount)))
        grammar->rules.Add(pooledText(table, rule.name), pooledText(table, rule.syntax),
                           pooledText(table, rule.syntaxText), rule.reverseScanning, rule.compiledSequence);
    std::vector<QString> errors;
    for (const PooledText &error : std::span(table.errors, std::size_t(table.errorCount)))
        errors.push_back(pooledText(table, error));
    grammar->compiled = CompiledSyntax::ofTables(std::span(table.elements, std::size_t(table.elementCount)),
                                                 std::span(table.sequences, std::size_t(table.sequenceCount)),
                                                 std::span(table.alternatives, std::size_t(table.alternativeCount)),
                                                 std::move(errors));
    grammar->startSequence = table.startSequence;
    return grammar;
}

} // namespace

std::shared_ptr<const LoadedGrammar> prebuiltGrammar(const QString &text)
{
    for (int i = 0; i < kPrebuiltGrammarTableCount; ++i) {
        const PrebuiltGrammarTable &table = kPrebuiltGrammarTables[i];
        // The pool begins with the grammar text, so only an exact match of length and every
        // character selects this table.
        if (QStringView(text) != QStringView(table.pool, table.textLength))
            continue;
        // These function statics are initialised once, even under concurrent calls; the mutex then
        // guards the lazy filling of each slot.
        static std::mutex mutex;
        static std::vector<std::shared_ptr<const LoadedGrammar>> made =
            std::vector<std::shared_ptr<const LoadedGrammar>>(std::size_t(kPrebuiltGrammarTableCount));
        std::lock_guard lock(mutex);
        std::shared_ptr<const LoadedGrammar> &grammar = made[std::size_t(i)];
        // Only the first request builds; later ones return the cached pointer.
        if (!grammar)
            grammar = grammarOfTable(table);
        return grammar;
    }
    return nullptr;
}

} // namespace syntax_parser
