/*
 * Keeps a process-wide map from each registered script's id, the serial number of its internal
 * object, to the script, and builds and parses the "[id]routine" labels that address it. Register
 * overwrites any entry under the same id. Unregister erases an entry only while it still points at
 * the given script. The map is a function-local static.
 */
#include "engine/vm/live_scripts.h"

#include "engine/compiler/script.h"

#include <algorithm>
#include <unordered_map>

namespace {

std::unordered_map<std::uint64_t, TseScript *> &table()
{
    static std::unordered_map<std::uint64_t, TseScript *> scripts;
    return scripts;
}

} // namespace

void LiveScripts::Register(TseScript &script) { table()[IdOf(script)] = &script; }

void LiveScripts::Unregister(TseScript &script)
{
    auto it = table().find(IdOf(script));
    if (it != table().end() && it->second == &script)
        table().erase(it);
}

std::uint64_t LiveScripts::IdOf(const TseScript &script)
{
    return const_cast<TseScript &>(script).IntInstance().Serial();
}

TseScript *LiveScripts::Find(std::uint64_t id)
{
    if (id == 0)
        return nullptr;
    auto it = table().find(id);
    return it == table().end() ? nullptr : it->second;
}

QString LiveScripts::RoutineLabel(const TseScript &script, const QString &routine)
{
    return QStringLiteral("[%1]%2").arg(IdOf(script)).arg(routine);
}

bool LiveScripts::SplitRoutineLabel(QString &label, std::uint64_t &id)
{
    if (label.isEmpty() || label.front() != QLatin1Char('['))
        return false;
    const qsizetype close = label.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    bool ok = false;
    const QStringView digits = QStringView(label).sliced(1, close - 1);
    id = digits.toULongLong(&ok);
    const bool allDigits = !digits.isEmpty()
        && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // The bracket is stripped and true returned even when the number is rejected, so "[x]Run"
    // leaves "Run" with id 0.
    if (!ok || !allDigits)
        id = 0;
    label = label.mid(close + 1);
    return true;
}
