#pragma once
// Reads the expected-output tables that the Free Pascal generators under
// rtl/testdata write, applies the hand-kept departures of overrides.tsv, and
// runs every row through a routine of ours.

#include "rtl/format_settings.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

namespace rtl::testsupport {

struct OracleRow {
    int line = 0;
    QString settings;  // "en" or "tr"
    QString routine;
    QStringList args;  // typed fields: "s:text", "d:hex", "i:n", "l:n", "c:n"
    QString expected;  // typed field, or "!Class:message"
    QString overrideReason;  // non-empty when overrides.tsv replaced `expected`

    const FormatSettings &formatSettings() const;
    QString describe() const;
};

// Rows of rtl/testdata/<name>.tsv with overrides applied. Fails the current
// test when the file is missing or an override matches no row.
std::vector<OracleRow> loadOracleTable(const QString &name);

// Field codecs.
QString unescape(QStringView text);
QString textArg(const QString &field);
double doubleArg(const QString &field);
qint64 integerArg(const QString &field);
QString doubleField(double value);
QString textField(const QString &value);
QString integerField(qint64 value);

// A routine under test: takes the row, gives the typed result field or
// "!Class:message" for an exception of ours.
using RoutineUnderTest = std::function<QString(const OracleRow &)>;

// Runs each row through the routine of its name; reports every mismatch,
// rows without a routine, and routines that have no row in one of the two
// settings. Doubles compare within `tolerance` (0: bit for bit).
void checkOracleTable(const std::vector<OracleRow> &rows,
                      const std::map<QString, RoutineUnderTest> &routines,
                      double tolerance = 0);

// Wraps a call so that an rtl::Exception becomes "!Class:message".
QString captured(const std::function<QString()> &call);

} // namespace rtl::testsupport
