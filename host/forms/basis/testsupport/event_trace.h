#pragma once
// Script texts of the form tests: each appends its letter to the application
// object's GlobalVariableString, so a test reads what ran, in order.

#include "host/app/mrv_app.h"

#include <QString>

namespace basistest {

inline QString trace(const host::TMrvApp &app) { return app.fGlobalVariableString; }

inline QString appendTrace(const QString &letter)
{
    return QStringLiteral("begin Morvane.GlobalVariableString := Morvane.GlobalVariableString + '%1'; end;")
        .arg(letter);
}

// A base-language script with a routine of that name appending its letter.
inline QString scriptWithRoutine(const QString &routine, const QString &letter)
{
    return QStringLiteral("procedure %1;\r\nbegin\r\n  Morvane.GlobalVariableString := "
                          "Morvane.GlobalVariableString + '%2';\r\nend;\r\n\r\nbegin\r\nend.")
        .arg(routine, letter);
}

} // namespace basistest
