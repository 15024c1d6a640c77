#include "engine/parser/loaded_grammar.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace syntax_parser {

namespace {

// Each language has one grammar (a profile may bring its own), so a handful
// of entries covers every script of a running project; the bound keeps
// tests and tools that try many grammars from holding them all.
constexpr std::size_t kKeptGrammars = 8;

std::shared_ptr<const LoadedGrammar> buildGrammar(const QStringList &lines)
{
    auto grammar = std::make_shared<LoadedGrammar>();
    grammar->lines = lines;
    grammar->rules.Load(lines);
    for (int i = 0; i < grammar->rules.Count(); ++i) {
        TNoTerminal &rule = grammar->rules.Items(i);
        rule.compiledSequence = grammar->compiled.compileRule(rule.Syntax, rule.IdS);
    }
    grammar->startSequence = grammar->rules.Count() > 0 ? grammar->rules.Items(0).compiledSequence
                                                         : grammar->compiled.emptySequence();
    return grammar;
}

class GrammarCache {
public:
    std::shared_ptr<const LoadedGrammar> get(const QStringList &lines)
    {
        {
            std::lock_guard lock(mutex_);
            if (auto found = takeLocked(lines)) {
                putLocked(found);
                return found;
            }
        }
        // Built outside the lock: two threads asking for a new text at once
        // build it twice, which is harmless; both results are equal.
        auto built = buildGrammar(lines);
        std::lock_guard lock(mutex_);
        if (auto found = takeLocked(lines))
            built = found;
        putLocked(built);
        return built;
    }

private:
    std::shared_ptr<const LoadedGrammar> takeLocked(const QStringList &lines)
    {
        const auto it = std::find_if(entries_.begin(), entries_.end(),
                                     [&](const auto &entry) { return entry->lines == lines; });
        if (it == entries_.end())
            return nullptr;
        auto found = *it;
        entries_.erase(it);
        return found;
    }
    // Most recently used last; the least recently used leaves first.
    void putLocked(std::shared_ptr<const LoadedGrammar> grammar)
    {
        if (entries_.size() >= kKeptGrammars)
            entries_.erase(entries_.begin());
        entries_.push_back(std::move(grammar));
    }

    std::mutex mutex_;
    std::vector<std::shared_ptr<const LoadedGrammar>> entries_;
};

} // namespace

std::shared_ptr<const LoadedGrammar> loadedGrammar(const QStringList &lines)
{
    static GrammarCache cache;
    return cache.get(lines);
}

} // namespace syntax_parser
