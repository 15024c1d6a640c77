#pragma once
// Stand-ins for what the application object and the console provide later:
// the project state, the console the error reports go to, and the active
// scripter's routines.

#include "host/active_routines.h"
#include "services/cloud/project_host.h"
#include "services/cloud/script_console.h"

#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace hosttest {

class FakeProjectHost final : public services::IProjectHost {
public:
    QString GlobalProjectParamJSON() const override { return paramJSON; }
    void SetGlobalProjectParamJSON(const QString &text) override { paramJSON = text; }
    QString ProjectParamsAsLoaded() const override { return paramJSON; }
    void AddLibraryUnitScript(const QString &, const QString &, bool) override {}
    void SetLastResultGUID(const QString &) override {}
    QString AppFilesPath() const override { return QString(); }

    QString paramJSON;
};

class RecordingConsole final : public services::IScriptConsole {
public:
    void SetHeader(const QString &, const QString &) override {}
    void AddException(const QString &line) override { lines.append(line); }
    void AppendText(const QString &text) override { lines.append(text); }
    void ShowReadOnly() override {}

    QStringList lines;
};

// Routines by name; a call records the name and the arguments, then runs
// the routine's body (which may throw, as a failing script routine does).
class FakeActiveRoutines final : public host::IActiveRoutines {
public:
    struct Call {
        QString name;
        QStringList arguments;
        bool onMainThread;
    };

    void define(const QString &name, std::function<void(const QStringList &)> body = {})
    {
        routines.emplace_back(name, std::move(body));
    }
    bool HasActiveRoutine(const QString &name) override { return find(name) != nullptr; }
    void RunActiveRoutine(const QString &name, const QStringList &arguments) override;

    std::vector<std::pair<QString, std::function<void(const QStringList &)>>> routines;
    std::vector<Call> calls;

private:
    std::pair<QString, std::function<void(const QStringList &)>> *find(const QString &name);
};

} // namespace hosttest
