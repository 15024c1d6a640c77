// Reading a project file whose first parameter row carries many members
// (25,000 and 100,000): parsing the text, loading the parameter table the
// offline road builds, and looking the main script up. The time must grow
// with the size of the file, not with its square.

#include "services/cloud/project_host.h"
#include "services/cloud/project_params.h"
#include "services/json_query.h"
#include "services/json_text.h"
#include "services/session_globals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// One string serves as both the stored and the as-loaded parameter JSON, so whatever the loader
// sets is what later reads see. The remaining hooks do nothing, and AppFilesPath is empty.
class BenchProjectHost : public services::IProjectHost {
public:
    QString GlobalProjectParamJSON() const override { return text; }
    void SetGlobalProjectParamJSON(const QString &value) override { text = value; }
    QString ProjectParamsAsLoaded() const override { return text; }
    void AddLibraryUnitScript(const QString &, const QString &, bool) override {}
    void SetLastResultGUID(const QString &) override {}
    QString AppFilesPath() const override { return QString(); }
    QString text;
};

// Builds a two-row JSON array. For members = 2 the first row ends ,"Member0":"value
// 0","Member1":"value 1"}. The second row holds the PROJECT.SCRIPT/MAIN text "begin end." that the
// lookup checks.
QString wideProjectFile(int members)
{
    QString text = QStringLiteral(R"([{"Module_Name":"NOTES","Param_Name":"X","Value_Text":"note")");
    for (int i = 0; i < members; ++i)
        text += QStringLiteral(",\"Member%1\":\"value %1\"").arg(i);
    text += QStringLiteral(R"(},{"Module_Name":"PROJECT.SCRIPT","Param_Name":"MAIN","Value_Str":"",)"
                           R"("Value_Text":"begin end.","Value_Date":"","Value_Float":"","Value_Integer":""}])");
    return text;
}

// Restarts the timer after reading it, so consecutive calls time consecutive phases.
double msSince(QElapsedTimer &timer)
{
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    BenchProjectHost host;
    // The host stays installed for every size in the loop.
    services::ProjectHostHook::Scoped installed(host);
    for (const int members : {25000, 100000}) {
        const QString path = folder.filePath(QStringLiteral("wide%1.json").arg(members));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(wideProjectFile(members).toUtf8());
        file.close();
        // Points the offline settings at the file just written for this size.
        services::AppInfo.AutoRunOffline = true;
        services::AppInfo.AutoProjectFile = path;

        // The text is built again outside the timer, so generating it never counts toward the
        // parse time.
        const QString text = wideProjectFile(members);
        QElapsedTimer timer;
        timer.start();
        const services::ParsedJson parsed = services::ParseJsonText(text);
        const double parse = msSince(timer);
        services::LoadProjectParams(QString(), QString());
        const double load = msSince(timer);
        const QString main = services::GetProjectParam(QStringLiteral("PROJECT.SCRIPT"), QStringLiteral("MAIN")).Value_Text;
        const double lookup = msSince(timer);
        // Times are printed even for a wrong result. A failed parse or an unexpected main script
        // only adds the marker.
        std::printf("project file, first row of %6d members: parse %9.1f ms, load %9.1f ms, lookup %9.1f ms%s\n",
                    members, parse, load, lookup,
                    parsed.ok() && main == QStringLiteral("begin end.") ? "" : "  (WRONG RESULT)");
        // Flushes so the smaller size's line shows before the larger run begins.
        std::fflush(stdout);
        // Clears the host's text so the next size does not start with the previous size's
        // parameters.
        host.text.clear();
    }
    return 0;
}
