#pragma once
// Uploading a record's picture to the media server: the picture goes as a
// JPEG in the multipart field "upload" to a path that carries the session,
// the user's token and a tag naming the open firm and project. The path
// is a secret: it is never logged nor put into an error message.

#include <QString>

namespace toolkit {
class TBitmap;
}

namespace host {

// Who uploads, and where to.
struct TMediaUploadTarget {
    QString serverURL;    // "https://host[:port]"
    QString basePath;     // the temporary file goes to its "Temporary" folder
    QString sessionGUID;  // quotes are removed
    QString token;
    QString firmGUID;
    QString projectGUID;
    // Appended to the tag after ",3." (the quick-add form's pictures carry
    // "BOS"); empty for record pictures.
    QString tagSuffix;
};

// The media server of the settings, the application's base folder, the
// signed-in session and the open project.
TMediaUploadTarget CurrentMediaUploadTarget();

// The stored picture's reference: the reply text up to the first ";1" (the
// whole text when it holds none) for a 2xx answer; empty for a nil bitmap
// and for any other status. Transport errors propagate; the temporary file
// is deleted in every case.
QString UploadBitmapToMediaServer(toolkit::TBitmap *Bitmap);
QString UploadBitmapToMediaServer(toolkit::TBitmap *Bitmap, const TMediaUploadTarget &target);

} // namespace host
