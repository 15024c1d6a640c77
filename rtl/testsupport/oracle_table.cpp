/*
 * Loads tab-separated expected-output tables from the test data folder, swaps in expected results
 * from overrides.tsv, and checks every row against a routine of ours by adding gtest failures.
 * Rows hold typed fields. The codecs turn "s:", "d:" and integer fields into values and back, and
 * keep a double as its 64-bit pattern in hex so that equal doubles give equal text.
 * loadOracleTable reads the overrides first, erases each one as it matches a row, and reports
 * those left over. checkOracleTable runs each row, records which settings/routine pairs ran, and
 * then reports routines that lack rows for a setting. captured turns an rtl::Exception into the
 * "!Class:message" result form.
 */
#include "rtl/testsupport/oracle_table.h"

#include "rtl/exception.h"

#include <QFile>
#include <QSet>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace rtl::testsupport {

namespace {

QString dataPath(const QString &file)
{
    // The source folder is pasted in at compile time by string-literal concatenation, so the
    // tables are read from the source tree and not from the build folder.
    return QStringLiteral(MORVANE_SOURCE_DIR "/rtl/testdata/") + file;
}

std::vector<QStringList> readTsv(const QString &file)
{
    std::vector<QStringList> rows;
    QFile in(dataPath(file));
    // A missing file adds a non-fatal failure and gives no rows, so the caller goes on with an
    // empty table.
    if (!in.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << qPrintable(in.fileName());
        return rows;
    }
    while (!in.atEnd()) {
        // readLine keeps the LF, which is dropped below; an empty line still becomes a one-field
        // row, which every caller's minimum field count skips.
        QString line = QString::fromUtf8(in.readLine());
        if (line.endsWith(u'\n'))
            line.chop(1);
        rows.push_back(line.split(u'\t'));
    }
    return rows;
}

QString key(const QString &settings, const QString &routine, const QStringList &args)
{
    // Tab-joined like the file itself, so an override matches a row only when settings, routine
    // and every argument are textually equal.
    return settings + u'\t' + routine + u'\t' + args.join(u'\t');
}

// Exact text equality decides every non-double result, including "!Class:message" ones. Two NaNs
// match whatever their bits. With tolerance 0, results whose bit patterns differ fail, even +0
// against -0.
bool sameResult(const QString &expected, const QString &actual, double tolerance)
{
    if (expected == actual)
        return true;
    if (expected.startsWith(u"d:") && actual.startsWith(u"d:")) {
        const double a = doubleArg(expected), b = doubleArg(actual);
        if (std::isnan(a) && std::isnan(b))
            return true;
        return tolerance > 0 && std::fabs(a - b) <= tolerance;
    }
    return false;
}

} // namespace

const FormatSettings &OracleRow::formatSettings() const
{
    // Any setting other than "tr", "any" included, uses the English settings.
    return settings == u"tr" ? turkishFormatSettings() : englishFormatSettings();
}

QString OracleRow::describe() const
{
    return QStringLiteral("line %1: %2 %3(%4)").arg(line).arg(settings, routine, args.join(u", "));
}

QString unescape(QStringView text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const QChar c = text[++i];
        if (c == u't')
            out += u'\t';
        else if (c == u'n')
            out += u'\n';
        else if (c == u'r')
            out += u'\r';
        else if (c == u'u' && i + 4 < text.size()) {
            out += QChar(char16_t(text.mid(i + 1, 4).toUShort(nullptr, 16)));
            i += 4;
        } else
            out += c;
    }
    return out;
}

QString textArg(const QString &field)
{
    // EXPECT is non-fatal, so a field of the wrong type is still read with its first two
    // characters dropped.
    EXPECT_TRUE(field.startsWith(u"s:")) << qPrintable(field);
    return unescape(QStringView(field).mid(2));
}

double doubleArg(const QString &field)
{
    EXPECT_TRUE(field.startsWith(u"d:")) << qPrintable(field);
    // The hex is the raw IEEE pattern; memcpy reinterprets it without breaking aliasing rules, so
    // "d:3FF0000000000000" gives 1.0.
    const quint64 bits = field.mid(2).toULongLong(nullptr, 16);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

qint64 integerArg(const QString &field)
{
    // Any one-letter tag ("i:", "l:", "c:") is accepted and the rest is read as decimal; text that
    // does not parse gives 0.
    EXPECT_TRUE(field.size() > 2 && field[1] == u':') << qPrintable(field);
    return field.mid(2).toLongLong();
}

QString doubleField(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Always 16 upper-case hex digits, zero-padded, so doubleArg reads back exactly the same bits,
    // e.g. 1.0 gives "d:3FF0000000000000".
    return u"d:"_qs + QStringLiteral("%1").arg(bits, 16, 16, QChar(u'0')).toUpper();
}

QString textField(const QString &value)
{
    QString out = QStringLiteral("s:");
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        const bool pairStart = c.isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate();
        const bool pairEnd = c.isLowSurrogate() && i > 0 && value[i - 1].isHighSurrogate();
        const bool control = (c.unicode() < 32 && c != u'\t' && c != u'\n' && c != u'\r') || c.unicode() == 127;
        // No tab or line break is left in the output, so the field fits a TSV cell and unescape
        // restores the text.
        if ((c.isSurrogate() && !pairStart && !pairEnd) || control)
            out += u"\\u"_qs + QStringLiteral("%1").arg(c.unicode(), 4, 16, QChar(u'0')).toUpper();
        else if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QString integerField(qint64 value) { return QStringLiteral("i:%1").arg(value); }

std::vector<OracleRow> loadOracleTable(const QString &name)
{
    // overrides.tsv: table, settings, routine, args..., our expected, reason.
    std::map<QString, std::pair<QString, QString>> overrides;
    for (const QStringList &fields : readTsv(QStringLiteral("overrides.tsv"))) {
        // Five fields means table, settings, routine, expected and reason with no arguments;
        // comment lines and other tables' entries are skipped.
        if (fields.size() < 5 || fields[0].startsWith(u'#') || fields[0] != name)
            continue;
        // Arguments lie between the routine and the last two fields, e.g. 7 fields give fields 3
        // and 4.
        const QStringList args = fields.mid(3, fields.size() - 5);
        // A later override with the same key replaces an earlier one.
        overrides[key(fields[1], fields[2], args)] = {fields[fields.size() - 2], fields.last()};
    }

    std::vector<OracleRow> rows;
    // Every physical line is counted, comments and short lines too, so describe() names the real
    // file line.
    int line = 0;
    for (const QStringList &fields : readTsv(name + QStringLiteral(".tsv"))) {
        ++line;
        if (fields.size() < 3 || fields[0].startsWith(u'#'))
            continue;
        OracleRow row;
        row.line = line;
        row.settings = fields[0];
        row.routine = fields[1];
        // Arguments lie between the first two fields and the last, e.g. "en ReadLines s:x
        // <expected>" gives the one argument "s:x".
        row.args = fields.mid(2, fields.size() - 3);
        row.expected = fields.last();
        const auto found = overrides.find(key(row.settings, row.routine, row.args));
        if (found != overrides.end()) {
            row.expected = found->second.first;
            row.overrideReason = found->second.second;
            // Erasing marks the override as used, and a second row with the same key keeps its
            // table value; what is left after the loop matched no row.
            overrides.erase(found);
        }
        rows.push_back(std::move(row));
    }
    for (const auto &[stale, value] : overrides)
        ADD_FAILURE() << "override matches no row of " << qPrintable(name) << ": "
                      << qPrintable(stale);
    return rows;
}

QString captured(const std::function<QString()> &call)
{
    try {
        // Only rtl::Exception is converted, e.g. to "!EInOutError:File not found"; any other
        // exception passes through to the test.
        return call();
    } catch (const rtl::Exception &e) {
        return u'!' + e.className() + u':' + e.message();
    }
}

void checkOracleTable(const std::vector<OracleRow> &rows,
                      const std::map<QString, RoutineUnderTest> &routines, double tolerance)
{
    QSet<QString> seen;
    for (const OracleRow &row : rows) {
        const auto routine = routines.find(row.routine);
        if (routine == routines.end()) {
            ADD_FAILURE() << "no routine for " << qPrintable(row.describe());
            continue;
        }
        // Recorded before the routine runs, so a row that fails still counts toward the coverage
        // check below.
        seen.insert(row.settings + u'/' + row.routine);
        const QString actual = routine->second(row);
        if (!sameResult(row.expected, actual, tolerance))
            ADD_FAILURE() << qPrintable(row.describe()) << "\n  expected: "
                          << qPrintable(row.expected) << "\n    actual: " << qPrintable(actual)
                          << (row.overrideReason.isEmpty()
                                  ? ""
                                  : qPrintable(QStringLiteral("\n  (override: %1)").arg(row.overrideReason)));
    }
    // For each routine, "en" and "tr" must each be covered by rows of that setting or by "any"
    // rows; a routine whose rows are all "any" satisfies both.
    for (const auto &[name, routine] : routines)
        for (const char *settings : {"en", "tr"})
            if (!seen.contains(QLatin1StringView(settings) + u'/' + name)
                && !seen.contains(QStringLiteral("any/") + name))
                ADD_FAILURE() << "no " << settings << " rows for " << qPrintable(name);
}

} // namespace rtl::testsupport
