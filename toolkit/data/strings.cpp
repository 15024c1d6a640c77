/*
 * Implements the list operations shared by every string list on top of protected virtual
 * primitives (get, put, insertAt, deleteAt, clearAll and the object pair) that each subclass
 * supplies. Public methods validate the index, call a primitive, then call changed(). That either
 * fires Changed at once or, between BeginUpdate and EndUpdate, sets a flag so the outermost
 * EndUpdate fires it once. Bulk replacements such as setStringList, splitDelimited and Assign run
 * inside an update and force that flag, so each reports exactly one change. On top of these sit
 * the CR LF text form, the comma and delimited forms with quoting, name=value lookup, file loading
 * and saving through TEncoding, and filer streaming.
 */
#include "toolkit/data/strings.h"

#include "toolkit/data/collation.h"
#include "toolkit/data/file_access.h"
#include "toolkit/errors.h"
#include "toolkit/streaming/filer.h"

#include <QRegularExpression>

namespace toolkit {

// ---- lines and objects -----------------------------------------------------------------------------

QString TStrings::Strings(int index) const
{
    checkIndex(index);
    return get(index);
}

void TStrings::SetStrings(int index, const QString &value)
{
    checkIndex(index);
    // The change is reported here, so a subclass's put does not report it itself.
    put(index, value);
    changed();
}

QObject *TStrings::Objects(int index) const
{
    checkIndex(index);
    return getObject(index);
}

void TStrings::SetObjects(int index, QObject *value)
{
    checkIndex(index);
    putObject(index, value);
    changed();
}

int TStrings::Add(const QString &S)
{
    // The default Add appends through the virtual Insert; TStringList overrides Add to keep sorted
    // lists in order.
    const int index = Count();
    Insert(index, S);
    return index;
}

int TStrings::AddObject(const QString &S, QObject *AObject)
{
    const int index = Add(S);
    // A sorted list that ignores duplicates answers the line it already has.
    if (index >= 0 && index < Count())
        putObject(index, AObject);
    return index;
}

void TStrings::Insert(int Index, const QString &S)
{
    // Index may equal Count, which appends, so this range is checked here instead of through
    // checkIndex.
    if (Index < 0 || Index > Count())
        indexError(Index);
    insertAt(Index, S);
    changed();
}

void TStrings::Delete(int Index)
{
    checkIndex(Index);
    deleteAt(Index);
    changed();
}

void TStrings::Clear()
{
    // Clearing an empty list reports no change.
    if (Count() == 0)
        return;
    clearAll();
    changed();
}

int TStrings::CompareStrings(const QString &S1, const QString &S2) const
{
    return CollateText(S1, S2, Qt::CaseInsensitive);
}

int TStrings::IndexOf(const QString &S) const
{
    // Returns the first match. The compare is virtual, so it is case-insensitive here but follows
    // a subclass's rule when overridden.
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(get(i), S) == 0)
            return i;
    return -1;
}

void TStrings::AddStrings(TStrings *Strings)
{
    // A null source adds nothing.
    if (!Strings)
        return;
    // The whole batch reports one change. Each line goes through the virtual Add, so a sorted
    // target places every line and applies its duplicates rule.
    BeginUpdate();
    for (int i = 0; i < Strings->Count(); ++i)
        AddObject(Strings->get(i), Strings->getObject(i));
    EndUpdate();
}

void TStrings::BeginUpdate() { ++updateCount_; }

void TStrings::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored. When nested, only the outermost
    // EndUpdate reports: after two BeginUpdate calls, the first EndUpdate leaves the count at 1
    // and stays silent.
    if (updateCount_ == 0 || --updateCount_ > 0)
        return;
    if (changedWhileUpdating_) {
        // The flag is cleared before Changed, so a handler that edits the list is reported in turn
        // instead of being swallowed.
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
        // Assigning a list to itself would clear it before copying, so it is skipped.
        if (other == this)
            return;
        BeginUpdate();
        // clearAll reports nothing. The flag forced below makes the assignment report one change
        // even when both lists are empty.
        clearAll();
        delimiter_ = other->delimiter_;
        quoteChar_ = other->quoteChar_;
        nameValueSeparator_ = other->nameValueSeparator_;
        strictDelimiter_ = other->strictDelimiter_;
        for (int i = 0; i < other->Count(); ++i)
            AddObject(other->get(i), other->getObject(i));
        changedWhileUpdating_ = true;
        EndUpdate();
        return;
    }
    // Sources that are not string lists go to the base class's Assign.
    TPersistent::Assign(Source);
}

// ---- text forms ------------------------------------------------------------------------------------

QString TStrings::Text() const
{
    // Every line, the last included, ends in CR LF, so an empty list gives an empty string.
    QString text;
    for (int i = 0; i < Count(); ++i) {
        text += get(i);
        text += QStringLiteral("\r\n");
    }
    return text;
}

void TStrings::SetText(const QString &value)
{
    // CR LF comes first in the alternation so it counts as one break, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = value.split(lineBreak);
    // A final line break ends the last line; it starts no new one.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    setStringList(lines);
}

QString TStrings::CommaText() const { return joinDelimited(u',', u'"', false); }

void TStrings::SetCommaText(const QString &value) { splitDelimited(value, u',', u'"', false); }

QString TStrings::DelimitedText() const { return joinDelimited(delimiter_, quoteChar_, strictDelimiter_); }

void TStrings::SetDelimitedText(const QString &value)
{
    splitDelimited(value, delimiter_, quoteChar_, strictDelimiter_);
}

QString TStrings::joinDelimited(QChar delimiter, QChar quote, bool strict) const
{
    // A single empty line becomes two quote characters, so it reads back as one empty item instead
    // of an empty list.
    if (Count() == 1 && get(0).isEmpty())
        return QString(2, quote);
    QString text;
    for (int i = 0; i < Count(); ++i) {
        const QString line = get(i);
        // A line that holds the quote, the delimiter or (unless strict) a
        // blank or control character is quoted, its quotes doubled.
        bool quoted = false;
        for (QChar c : line)
            if (c == quote || c == delimiter || (!strict && c.unicode() <= u' ')) {
                quoted = true;
                break;
            }
        if (i > 0)
            text += delimiter;
        if (quoted) {
            text += quote;
            for (QChar c : line) {
                text += c;
                if (c == quote)
                    text += quote;
            }
            text += quote;
        } else {
            text += line;
        }
    }
    return text;
}

void TStrings::splitDelimited(const QString &text, QChar delimiter, QChar quote, bool strict)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Codes 1 through space count as blanks; NUL does not.
    auto isBlank = [&](qsizetype at) { return at < n && text[at].unicode() >= 1 && text[at].unicode() <= u' '; };
    auto skipBlanks = [&] {
        if (!strict)
            while (isBlank(i))
                ++i;
    };
    BeginUpdate();
    clearAll();
    // Forced so one change is reported even when the text yields no lines.
    changedWhileUpdating_ = true;
    try {
        skipBlanks();
        while (i < n) {
            QString item;
            if (text[i] == quote) {
                // Doubled quotes stand for one; an unterminated quote takes
                // the rest of the text.
                ++i;
                while (i < n) {
                    if (text[i] == quote) {
                        if (i + 1 < n && text[i + 1] == quote) {
                            item += quote;
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    item += text[i++];
                }
            } else {
                const qsizetype start = i;
                // When not strict, a blank also ends an unquoted item. So "a b,c" gives three
                // items, a, b and c, because the next item starts at "b" without any delimiter.
                while (i < n && text[i] != delimiter && (strict || text[i].unicode() > u' '))
                    ++i;
                item = text.mid(start, i - start);
            }
            // Add is virtual, so a sorted list applies its duplicates rule here and may throw,
            // which is why the loop runs inside the try.
            Add(item);
            skipBlanks();
            // With no delimiter here, the next item starts straight away, as after a closing quote
            // followed by more text.
            if (i < n && text[i] == delimiter) {
                ++i;
                skipBlanks();
                // A delimiter at the end ends an empty last item.
                if (i == n)
                    Add(QString());
            }
        }
    } catch (...) {
        // The update count is restored and the partial result reported before the error is passed
        // on.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// ---- names and values --------------------------------------------------------------------------------

QString TStrings::Names(int index) const
{
    const QString line = Strings(index);
    const int at = separatorIn(line);
    // A line without a separator has an empty name.
    return at >= 0 ? line.left(at) : QString();
}

QString TStrings::ValueFromIndex(int index) const
{
    const QString line = Strings(index);
    const int at = separatorIn(line);
    // A line without a separator is all value.
    return at >= 0 ? line.mid(at + 1) : line;
}

void TStrings::SetValueFromIndex(int index, const QString &Value)
{
    // Names supplies the current name, so a line with no separator becomes the separator followed
    // by Value.
    SetStrings(index, Names(index) + nameValueSeparator_ + Value);
}

int TStrings::IndexOfName(const QString &Name) const
{
    for (int i = 0; i < Count(); ++i) {
        const QString line = get(i);
        const int at = separatorIn(line);
        // Names are matched with the virtual compare, case-insensitive in the base class.
        if (at >= 0 && CompareStrings(line.left(at), Name) == 0)
            return i;
    }
    return -1;
}

QString TStrings::Values(const QString &Name) const
{
    const int index = IndexOfName(Name);
    return index >= 0 ? get(index).mid(separatorIn(get(index)) + 1) : QString();
}

void TStrings::SetValues(const QString &Name, const QString &Value)
{
    const QString line = Name + nameValueSeparator_ + Value;
    const int index = IndexOfName(Name);
    // An unknown name appends a new line. An empty Value still writes "Name=" and removes nothing.
    if (index < 0)
        Add(line);
    else
        SetStrings(index, line);
}

// ---- files ---------------------------------------------------------------------------------------------

void TStrings::LoadFromFile(const QString &FileName) { LoadFromFile(FileName, nullptr); }

void TStrings::LoadFromFile(const QString &FileName, TEncoding *Encoding)
{
    // The bytes are read and decoded before SetText replaces the lines. A null encoding leaves the
    // choice to decodeFile.
    SetText(TEncoding::decodeFile(ReadFileBytes(FileName), Encoding));
}

void TStrings::SaveToFile(const QString &FileName) { SaveToFile(FileName, nullptr); }

void TStrings::SaveToFile(const QString &FileName, TEncoding *Encoding)
{
    // The saved text ends each line, the last included, with CR LF.
    WriteFileBytes(FileName, TEncoding::encodeFile(Text(), Encoding));
}

// ---- bulk access -------------------------------------------------------------------------------------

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
    // All lines are added under one update, so the whole replacement reports one change.
    BeginUpdate();
    clearAll();
    for (const QString &line : lines)
        Add(line);
    // Forced so replacing the lines reports a change even when the new list is empty.
    changedWhileUpdating_ = true;
    EndUpdate();
}

void TStrings::DefineProperties(TFiler &filer)
{
    // The lambdas route streaming through toStringList and setStringList; the last argument tells
    // the filer whether the list has any lines.
    filer.DefineStrings(
        QStringLiteral("Strings"), [this] { return toStringList(); },
        [this](const QStringList &lines) { setStringList(lines); }, Count() > 0);
}

} // namespace toolkit
