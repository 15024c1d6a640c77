#pragma once
// The chosen pictures of an entry form: a list of bitmaps with one text
// line each. A line holding ";FROMCLOUD:" names a picture already in the
// cloud (its id before the marker, its link after); any other line is a
// picture chosen on this device, still to be uploaded.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace host::controls {
class TMvProImageList;
class TMvProImageListViewer;
}
namespace toolkit {
class TBitmap;
class TStringList;
}

namespace shell::templates::detail {

inline const QString kFromCloudMarker = QStringLiteral(";FROMCLOUD:");

// The viewer shows the last picture; an emptied list gets the placeholder
// back as its only picture.
void ShowLastPicture(host::controls::TMvProImageList &pictures, host::controls::TMvProImageListViewer &viewer,
                     toolkit::TBitmap *placeholder);

// The ids of the pictures that have a line, in order: a cloud picture's id,
// or what `upload` answers for a new one. Empty ids (a picture the media
// server did not take) are left out; their numbers in the list (from 1) go
// to `notSaved`. Errors of `upload` propagate.
QStringList PictureIds(const toolkit::TStringList &lines, const host::controls::TMvProImageList &pictures,
                       const std::function<QString(toolkit::TBitmap *)> &upload, QList<int> *notSaved = nullptr);

// What the user is told when a record went out without some of its
// pictures (their numbers in the list), picked for the UI language.
QString NotSavedPicturesMessage(const QList<int> &numbers);

// Uploads every picture of the list that is not in the cloud yet. A picture
// the media server takes has its line turned into a cloud line (its stored
// id before the marker), so a later post does not upload it again. Returns
// the numbers (from 1) of the pictures the server did not take; their lines
// stay as they were. Errors of `upload` propagate.
QList<int> UploadNewPictures(toolkit::TStringList &lines, const host::controls::TMvProImageList &pictures,
                             const std::function<QString(toolkit::TBitmap *)> &upload);

// What the user is told when a post waits for pictures the media server did
// not take (their numbers in the list), picked for the UI language.
QString PostHeldForPicturesMessage(const QList<int> &numbers);

} // namespace shell::templates::detail
