#include "toolkit/data/strings.h"

#include "toolkit/errors.h"
#include "toolkit/streaming/filer.h"

#include <QRegularExpression>

namespace toolkit {

QString TStrings::Strings(int index) const
{
    if (index < 0 || index >= Count())
        indexError(index);
    return get(index);
}

void TStrings::SetStrings(int index, const QString &value)
{
    if (index < 0 || index >= Count())
        indexError(index);
    put(index, value);
    changed();
}

int TStrings::Add(const QString &S)
{
    const int index = Count();
    Insert(index, S);
    return index;
}

void TStrings::Insert(int Index, const QString &S)
{
    if (Index < 0 || Index > Count())
        indexError(Index);
    insertAt(Index, S);
    changed();
}

void TStrings::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        indexError(Index);
    deleteAt(Index);
    changed();
}

void TStrings::Clear()
{
    if (Count() == 0)
        return;
    clearAll();
    changed();
}

int TStrings::IndexOf(const QString &S) const
{
    for (int i = 0; i < Count(); ++i)
        if (get(i).compare(S, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TStrings::BeginUpdate() { ++updateCount_; }

void TStrings::EndUpdate()
{
    if (updateCount_ == 0 || --updateCount_ > 0)
        return;
    if (changedWhileUpdating_) {
        changedWhileUpdating_ = false;
        Changed();
    }
}

void TStrings::changed()
{
    if (updateCount_ > 0)
        changedWhileUpdating_ = true;
    else
        Changed();
}

void TStrings::indexError(int index) const
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

void TStrings::Assign(TPersistent *Source)
{
    if (auto *other = qobject_cast<TStrings *>(Source)) {
        setStringList(other->toStringList());
        return;
    }
    TPersistent::Assign(Source);
}

QString TStrings::Text() const
{
    QString text;
    for (int i = 0; i < Count(); ++i) {
        text += get(i);
        text += QStringLiteral("\r\n");
    }
    return text;
}

void TStrings::SetText(const QString &value)
{
    QStringList lines = value.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // A final line break ends the last line; it starts no new one.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    setStringList(lines);
}

QStringList TStrings::toStringList() const
{
    QStringList lines;
    lines.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        lines.append(get(i));
    return lines;
}

void TStrings::setStringList(const QStringList &lines)
{
    BeginUpdate();
    clearAll();
    for (const QString &line : lines)
        insertAt(Count(), line);
    changedWhileUpdating_ = true;
    EndUpdate();
}

void TStrings::DefineProperties(TFiler &filer)
{
    filer.DefineStrings(
        QStringLiteral("Strings"), [this] { return toStringList(); },
        [this](const QStringList &lines) { setStringList(lines); }, Count() > 0);
}

} // namespace toolkit
