/*
 * Gives the source editor its language-neutral defaults. BeginRefactor and EndRefactor pass
 * straight to the script when there is one. The language hooks return empty text or 0, so an
 * editor that overrides nothing leaves the source unchanged. The search runs over a cached
 * upper-case copy that UpcaseSource rebuilds only while dirtySource_ is set. SourceChanged sets
 * that flag, so until it is called FindInSource keeps searching the old copy. Search positions
 * passed in and returned are 1-based, and 0 means not found.
 */
#include "engine/compiler/script_refactor.h"

#include "engine/compiler/script.h"
#include "engine/parser/ascii.h"
#include "engine/parser/text_lines.h"
#include "engine/registry/class_registry.h"

TseScriptRefactor::TseScriptRefactor(TseScript *script) : script_(script) {}

TseScriptRefactor::~TseScriptRefactor() = default;

void TseScriptRefactor::BeginRefactor()
{
    if (script_)
        script_->BeginRefactoring();
}

void TseScriptRefactor::EndRefactor()
{
    if (script_)
        script_->EndRefactoring();
}

// The name is wrapped in a routine info built over a script info local to this call. It then goes
// to the virtual overload, so a language's override does the inserting and gives the result.
int TseScriptRefactor::DeclareRoutine(const QString &procName)
{
    TseScriptInfo scratch;
    TseRoutineInfo info(scratch, procName);
    return DeclareRoutine(info);
}

// ---- the language's part ---------------------------------------------------------

QString TseScriptRefactor::DoBuildMethodArgs(const TseMethod &) const { return QString(); }

QString TseScriptRefactor::BuildRoutineArgs(const TseRoutineInfo &) const { return QString(); }

// Worked example: IndexCount 3 gives "Index0;Index1;Index2". For 0 the loop never runs, and
// joining the empty list gives an empty string.
QString TseScriptRefactor::DoBuildPropertyArgs(const TseProperty &property) const
{
    if (property.IndexCount == 1)
        return QStringLiteral("Index");
    QStringList indexes;
    for (int i = 0; i < property.IndexCount; ++i)
        indexes << QStringLiteral("Index%1").arg(i);
    return indexes.join(QLatin1Char(';'));
}

QString TseScriptRefactor::BuildExtraText(const TseMethod &) const { return QString(); }

bool TseScriptRefactor::IsIdentifierChar(QChar c) const
{
    // Only ASCII identifier characters pass, so a non-ASCII letter such as "ç" does not.
    return syntax_parser::isAsciiIdentifierChar(c.unicode()) || c == QLatin1Char('.');
}

void TseScriptRefactor::UpdateFormHeader(const QString &, const QString &) {}

int TseScriptRefactor::DeclareRoutine(const TseRoutineInfo &) { return 0; }

void TseScriptRefactor::AddUsedUnit(const QString &) {}

// ---- source access -------------------------------------------------------------------

const QStringList *TseScriptRefactor::SourceCode() const { return script_ ? &script_->SourceCode() : nullptr; }

const QString &TseScriptRefactor::UpcaseSource()
{
    // The copy is rebuilt only after SourceChanged, or on first use since the flag starts set.
    if (dirtySource_) {
        // ASCII folding keeps every position where it is (a full Unicode
        // fold can change a text's length).
        upcaseSource_ = script_ ? JoinTextLines(script_->SourceCode()) : QString();
        for (QChar &c : upcaseSource_)
            c = QChar(syntax_parser::asciiUpper(c.unicode()));
        dirtySource_ = false;
    }
    return upcaseSource_;
}

int TseScriptRefactor::FindInSource(const QString &upperText, int start)
{
    const QString &source = UpcaseSource();
    // The last usable start is length - textLength + 1. For the 25-character source "PROC
    // A;\r\nENDPROC; PROC B;", "B;" may start at 24 at most, so start 25 returns 0 without
    // searching.
    if (start < 1 || source.size() - upperText.size() + 1 < start)
        return 0;
    // indexOf takes a 0-based start and returns -1 when absent. Adding 1 turns a hit into a
    // 1-based position and a miss into 0.
    return int(source.indexOf(upperText, start - 1)) + 1;
}
