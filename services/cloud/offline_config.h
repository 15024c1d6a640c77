#pragma once
// The offline configuration file beside the program: "<name>=<firm>\<project>;
// <name>=<project file>;" makes the program run one local project without the
// cloud. Pieces are read as they stand (not trimmed), so the file path must
// be closed by ";".

#include <QString>

namespace services {

// The configuration is one line: a file larger than this is refused unread.
inline constexpr qint64 kOfflineConfigMaxBytes = 64 * 1024;

struct OfflineConfig {
    QString AutoFirmGUID;
    QString AutoAppGUID;
    QString AutoProjectFile;
};

// The program file's path with its extension replaced by ".cfg".
QString OfflineConfigPath(const QString &programFilePath);
OfflineConfig ParseOfflineConfig(const QString &configText);
// A relative project file name taken from the configuration file's folder;
// an absolute or empty one as it stands.
QString ResolveOfflineProjectFile(const QString &configPath, const QString &projectFile);
// The project file exists and holds more than 2 characters.
bool OfflineProjectFileUsable(const QString &projectFile);

} // namespace services
