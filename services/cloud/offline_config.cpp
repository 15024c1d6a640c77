#include "services/cloud/offline_config.h"

#include "services/base_files.h"
#include "services/base_text.h"

#include <QDir>
#include <QFileInfo>

namespace services {

QString OfflineConfigPath(const QString &programFilePath)
{
    const QFileInfo program(programFilePath);
    return program.dir().filePath(program.completeBaseName() + QStringLiteral(".cfg"));
}

OfflineConfig ParseOfflineConfig(const QString &configText)
{
    const QString semicolon = QStringLiteral(";");
    const QString equals = QStringLiteral("=");
    const QString backslash = QStringLiteral("\\");
    const QString projectPiece = mvGetStringAfter(mvGetStringTo(configText, semicolon), equals);
    OfflineConfig config;
    config.AutoFirmGUID = mvGetStringTo(projectPiece, backslash);
    config.AutoAppGUID = mvGetStringAfter(projectPiece, backslash);
    config.AutoProjectFile = mvGetStringTo(mvGetStringAfter(mvGetStringAfter(configText, semicolon), equals), semicolon);
    return config;
}

QString ResolveOfflineProjectFile(const QString &configPath, const QString &projectFile)
{
    if (projectFile.isEmpty() || QFileInfo(projectFile).isAbsolute())
        return projectFile;
    return QFileInfo(configPath).dir().filePath(projectFile);
}

bool OfflineProjectFileUsable(const QString &projectFile)
{
    const QFileInfo file(projectFile);
    if (!file.isFile())
        return false;
    // Four bytes or fewer make a character: a larger file holds more than
    // two, whatever its lines, and need not be read here.
    if (file.size() > 12)
        return true;
    // The characters the file holds: the line break that reading adds after
    // the last line does not count.
    QString text = LoadTextFromFile(projectFile);
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    return text.size() > 2;
}

} // namespace services
