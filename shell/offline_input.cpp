/*
 * Checks the inputs of an offline start in turn and throws EOfflineInputError with a readable
 * message at the first problem. CheckOfflineConfiguration looks at the configuration file and at
 * what was read from it into TAppInfo. CheckProjectFile parses the project file and requires a
 * JSON array, and CheckMainScript requires a main script that is not blank. Messages about the
 * layout of the configuration line end with kExpectedForm.
 */
#include "shell/offline_input.h"

#include "host/app/guid_text.h"
#include "rtl/bounded_file.h"
#include "services/base_files.h"
#include "services/cloud/offline_config.h"
#include "services/cloud/project_params.h"
#include "services/json_text.h"
#include "services/session_globals.h"

#include <QFileInfo>


namespace shell {

namespace {

const QString kExpectedForm = QStringLiteral("expected: <name>=<firm GUID>\\<project GUID>;<name>=<project file>;");

// Every refusal goes through here, so callers see one exception type.
[[noreturn]] void refuse(const QString &message) { throw EOfflineInputError(message); }

void checkGuid(const QString &configPath, const char *what, const QString &guid)
{
    if (!host::IsGuidShaped(guid))
        refuse(QStringLiteral("The configuration file %1 names the %2 \"%3\", which is not a GUID (%4)")
                   .arg(configPath, QLatin1String(what), guid, kExpectedForm));
}

} // namespace

void CheckOfflineConfiguration(const QString &configPath, bool named, const services::TAppInfo &appInfo)
{
    // Without a path there is nothing to check; a path that is not a file is refused only when
    // named is set, and is otherwise accepted without a word.
    if (configPath.isEmpty())
        return;
    const QFileInfo config(configPath);
    if (!config.isFile()) {
        if (named)
            refuse(QStringLiteral("The configuration file %1 does not exist").arg(configPath));
        return;
    }
    // The size limit comes before the content checks, so an oversized file gets this message
    // whatever it holds.
    if (config.size() > services::kOfflineConfigMaxBytes)
        refuse(QStringLiteral("The configuration file %1 is larger than %2: it holds one line (%3)")
                   .arg(configPath, rtl::ByteSizeText(services::kOfflineConfigMaxBytes), kExpectedForm));
    // When AutoRunOffline is false, every branch below throws; the checks run from the most
    // specific to the least, so an existing project file ends at the empty-file message.
    if (!appInfo.AutoRunOffline) {
        const QString projectFile = appInfo.AutoProjectFile;
        // A line with no ';' has no project-file field and is refused as naming none.
        if (projectFile.isEmpty() || !appInfo.AutoConfig.contains(u';'))
            refuse(QStringLiteral("The configuration file %1 names no project file (%2)").arg(configPath, kExpectedForm));
        // A line break inside the name means the ";" that should end it was missing and the next
        // line ran on into it.
        if (projectFile.contains(u'\r') || projectFile.contains(u'\n'))
            refuse(QStringLiteral("The configuration file %1: the project file name must be closed by \";\" (%2)")
                       .arg(configPath, kExpectedForm));
        if (QFileInfo(projectFile).isDir())
            refuse(QStringLiteral("The configuration file %1 names the project file %2, which is a folder")
                       .arg(configPath, projectFile));
        if (!QFileInfo(projectFile).isFile())
            refuse(QStringLiteral("The configuration file %1 names the project file %2, which does not exist")
                       .arg(configPath, projectFile));
        refuse(QStringLiteral("The project file %1 is empty").arg(projectFile));
    }
    // The firm GUID is checked first, so it is the one reported when both GUIDs are malformed.
    checkGuid(configPath, "firm", appInfo.AutoFirmGUID);
    checkGuid(configPath, "project", appInfo.AutoAppGUID);
}

void CheckProjectFile(const QString &projectFile)
{
    // A folder is refused before anything is loaded, with its own message.
    if (QFileInfo(projectFile).isDir())
        refuse(QStringLiteral("The project file %1 is a folder").arg(projectFile));
    const QString text = services::LoadTextFromFile(projectFile).trimmed();
    // Parsed once for the check and the reading that follows.
    const std::shared_ptr<const services::TParameterList> list = services::ParseParameterList(text);
    const services::ParsedJson &parsed = list->json;
    // TooDeep is tested before ok(), so deep nesting gets its own message rather than the general
    // invalid-JSON one.
    if (parsed.status == services::ParsedJson::Status::TooDeep)
        refuse(QStringLiteral("The project file %1 is nested too deeply").arg(projectFile));
    if (!parsed.ok())
        refuse(QStringLiteral("The project file %1 is not valid JSON: %2").arg(projectFile, parsed.problem));
    // Valid JSON that is not an array, such as an object, is refused.
    if (!parsed.value.is_array())
        refuse(QStringLiteral("The project file %1 is not a JSON array of parameters").arg(projectFile));
}

void CheckMainScript(const QString &projectFile, const QString &mainScriptText)
{
    // Whitespace alone counts as no main script.
    if (mainScriptText.trimmed().isEmpty())
        refuse(QStringLiteral("The project file %1 has no main script (module \"PROJECT.SCRIPT\", parameter \"MAIN\")")
                   .arg(projectFile));
}

} // namespace shell
