// The script API's utilities: dates and colours, the edition, the project
// saved for offline runs, the project cipher, Base64 and string lists.

#include "host/app/api/date_color.h"
#include "host/app/mrv_app.h"
#include "host/services/remote_text_codec.h"
#include "services/base_files.h"
#include "services/session_globals.h"
#include "services/text_cipher.h"
#include "toolkit/data/file_access.h"
#include "toolkit/data/memory_stream.h"
#include "toolkit/data/string_list.h"

#include <algorithm>
#include <climits>

namespace host {

int TMrvApp::DateDiff(const QString &DatePart, const QDateTime &StartDate, const QDateTime &EndDate)
{
    // The 64-bit difference is clamped, not cast, so dates far apart give INT_MAX or INT_MIN
    // instead of a wrapped number.
    return int(std::clamp<qint64>(DateDiffOf(DatePart, StartDate, EndDate), INT_MIN, INT_MAX));
}

qint64 TMrvApp::HexToColor(const QString &HexStr) { return HexToColorOf(HexStr); }

int TMrvApp::MorvaneID() { return services::AppEdition; }

// LocalFilePath turns the script's path, which the tests give with backslashes, into one the
// platform opens before the project JSON is written.
void TMrvApp::SaveAsProject(const QString &AFileName)
{
    services::SaveTextToFile(toolkit::LocalFilePath(AFileName), Global_ProjectParamJSON);
}

QString TMrvApp::ProjectEncryptAES(const QString &ValueStr)
{
    // The key comes from Project_GUID, so text sealed under one project decrypts only while the
    // same project GUID is set.
    return services::AESEncryptText(ValueStr, services::AESKeyFromText(Project_GUID));
}

QString TMrvApp::ProjectDecryptAES(const QString &ValueStr)
{
    return services::AESDecryptText(ValueStr, services::AESKeyFromText(Project_GUID));
}

QString TMrvApp::StreamToBase64(toolkit::TMemoryStream *AStream)
{
    // A nil stream gives an empty string; otherwise the bytes come back as Base64 in
    // CRLF-separated lines, the first 76 characters long.
    return AStream ? Base64Lines(AStream->bytes()) : QString();
}

// The caller owns the new list; a script frees it with L.Free.
toolkit::TStringList *TMrvApp::StringListNew() { return new toolkit::TStringList; }

QString TMrvApp::StringListItemString(toolkit::TStringList *AStringList, int AIndex)
{
    // A nil list gives an empty string; the index is checked by Strings.
    return AStringList ? AStringList->Strings(AIndex) : QString();
}

QObject *TMrvApp::StringListItemObject(toolkit::TStringList *AStringList, int AIndex)
{
    return AStringList ? AStringList->Objects(AIndex) : nullptr;
}

// The global list is not checked for nil; an index past its end raises "List index out of bounds".
QString TMrvApp::GetGlobalVarStringListItemString(int AIndex) { return globalVariableStringList_->Strings(AIndex); }

} // namespace host
