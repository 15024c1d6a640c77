#pragma once
// The project's parameters: downloaded once when a project opens (or read
// from the project file in an offline run), then looked up by module and
// parameter name. Looking up ("PROJECT.SCRIPT.UNIT", "KSLIBRARY") also adds
// every Kestrel class unit of the project to the library scripter.

#include "services/cloud/command_text.h"

#include <QString>

namespace services {

struct TParamValue {
    QString Value_Str;
    QString Value_Text;
    QString Value_Date;
    double Value_Float = 0;
    qint32 Value_Integer = 0;
};

// Both empty: downloads every parameter into the application object's
// Global_ProjectParamJSON and into ProjectParamsQuery, and answers the empty
// text. With a module: asks the cloud for that one parameter and answers its
// Value_Text. May run in a pool task, which passes the open project's scope
// taken on the main thread when it was started; the results are handed to
// the main thread. Offline runs read the project file instead and never
// call the cloud.
QString LoadProjectParams(const QString &module, const QString &param, const TProjectScope &scope);
// The same for the open project (ActiveProjectScope: main thread only).
QString LoadProjectParams(const QString &module, const QString &param);

// The parameter from the stored list, names compared ignoring case; the
// empty record when it is missing, when no application object exists or
// when the list is a refusal (a Result_ID of 0 or less). A member missing
// from a parameter reads as empty. Raises ECloudReplyError when the list is
// not JSON.
TParamValue GetProjectParam(const QString &Module_Name, const QString &Param_Name);

} // namespace services
