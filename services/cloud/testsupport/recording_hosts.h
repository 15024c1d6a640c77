/*
 * Implements the console, project host and exception-report host by storing each call in public
 * fields, so a test can read back what the code under test did and can preset what these hosts
 * answer. The console keeps its header and style, the exception lines, the appended text and a
 * count of read-only shows. The project host keeps parameter JSON, library units and result GUID
 * writes. The report host answers from preset flags and collects log output.
 */
#pragma once
// Recording stand-ins for what the script host implements later: the
// console, the application object's project state and its report hooks.

#include "services/cloud/exception_report.h"
#include "services/cloud/project_host.h"
#include "services/cloud/script_console.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace cloudtest {

class RecordingConsole : public services::IScriptConsole {
public:
    void SetHeader(const QString &header, const QString &languageStyle) override
    {
        this->header = header;
        style = languageStyle;
    }
    void AddException(const QString &line) override { lines.append(line); }
    void AppendText(const QString &text) override { appended.append(text); }
    void ShowReadOnly() override { ++shownReadOnly; }

    QString header;
    QString style;
    QStringList lines;
    QStringList appended;
    int shownReadOnly = 0;
};

class RecordingProjectHost final : public services::IProjectHost {
public:
    QString GlobalProjectParamJSON() const override { return paramJSON; }
    // One write sets both copies, so ProjectParamsAsLoaded always equals the last text set through
    // here.
    void SetGlobalProjectParamJSON(const QString &text) override { paramJSON = asLoaded = text; }
    QString ProjectParamsAsLoaded() const override { return asLoaded; }
    void AddLibraryUnitScript(const QString &sourceText, const QString &unitName, bool nativeCalls) override
    {
        units.emplace_back(unitName, sourceText);
        // units and mayCallNative grow together, so index i in both describes the same added unit.
        mayCallNative.push_back(nativeCalls);
    }
    void SetLastResultGUID(const QString &guid) override
    {
        lastResultGUID = guid;
        resultGUIDWrites.append(guid);
    }
    QString AppFilesPath() const override { return filesPath; }

    QString paramJSON;
    QString asLoaded;
    std::vector<std::pair<QString, QString>> units;  // unit name, source
    std::vector<bool> mayCallNative;                  // per unit
    // The "<unset>" start value lets a test tell a write of the empty text from no write at all;
    // resultGUIDWrites keeps every write in order.
    QString lastResultGUID = QStringLiteral("<unset>");
    QStringList resultGUIDWrites;
    QString filesPath;
};

class RecordingReportHost final : public services::IExceptionReportHost {
public:
    QString LastUnitName() const override { return lastUnitName; }
    bool ShowExceptions() const override { return showExceptions; }
    bool EventLog() const override { return eventLog; }
    void WriteLog(const QString &line) override { written.append(line); }
    // Unlike WriteLog, which keeps one list entry per line, the local log is one text concatenated
    // without separators.
    void AppendLocalScripterLog(const QString &text) override { localLog += text; }

    QString lastUnitName;
    bool showExceptions = false;
    bool eventLog = false;
    QStringList written;
    QString localLog;
};

} // namespace cloudtest
