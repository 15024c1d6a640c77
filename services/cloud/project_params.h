#pragma once
// The project's parameters: downloaded once when a project opens (or read
// from the project file in an offline run), then looked up by module and
// parameter name. Looking up ("PROJECT.SCRIPT.UNIT", "KSLIBRARY") also adds
// every Kestrel class unit of the project to the library scripter.

#include "rtl/exception.h"
#include "services/cloud/command_text.h"
#include "services/json_text.h"

#include <QString>

#include <memory>
#include <vector>

namespace services {

struct TParamValue {
    QString Value_Str;
    QString Value_Text;
    QString Value_Date;
    double Value_Float = 0;
    qint32 Value_Integer = 0;
};

// A parameter list's text parsed (ParseJsonText), with its parameter objects
// from any nesting of arrays, in order. The last list parsed is kept for the
// next call with the same text: opening a project checks the project file,
// reads it and looks several parameters up in it, and parses it once.
struct TParameterList {
    ParsedJson json;
    std::vector<const Json *> objects;
};
std::shared_ptr<const TParameterList> ParseParameterList(const QString &text);

// A parameter list that cannot be read row by row (a row that is no object,
// a value member that holds an object or array, a list that is a refusal);
// the message names where the list came from, the row and the member.
RTL_DECLARE_EXCEPTION(EProjectParamsError, rtl::Exception)

// Both empty: downloads every parameter into the application object's
// Global_ProjectParamJSON and into ProjectParamsQuery, and answers the empty
// text. With a module: asks the cloud for that one parameter and answers its
// Value_Text. May run in a pool task, which passes the open project's scope
// taken on the main thread when it was started; the results are handed to
// the main thread. Offline runs read the project file instead and never
// call the cloud. ProjectParamsQuery has the parameter's own columns, all
// text, whatever the first row holds: a bad row of the project file raises
// EProjectParamsError, one of a download is left out and logged.
QString LoadProjectParams(const QString &module, const QString &param, const TProjectScope &scope);
// The same for the open project (ActiveProjectScope: main thread only).
QString LoadProjectParams(const QString &module, const QString &param);

// The parameter from the stored list, names compared ignoring case; the
// empty record when it is missing, when no application object exists or
// when the list is a refusal (a Result_ID of 0 or less). A member missing
// from a parameter reads as empty. Raises ECloudReplyError when the list is
// not JSON. Looking up ("PROJECT.SCRIPT.UNIT", "KSLIBRARY") adds the Kestrel
// units before it to the library scripter; of those, only the units the
// project itself gave (ProjectParamsAsLoaded) may call native code.
TParamValue GetProjectParam(const QString &Module_Name, const QString &Param_Name);

} // namespace services
