/*
 * Keeps a picture list and its text lines in step by index. A line that contains kFromCloudMarker
 * already names a picture held by the media server, with its id before the marker; any other line
 * still needs an upload. PictureIds and UploadNewPictures walk both lists up to the shorter length
 * and call the supplied upload for unmarked pictures. Both report the 1-based numbers of pictures
 * whose upload returned an empty id, and the message functions turn those numbers into the
 * two-language texts shown to the user.
 */
#include "shell/templates/detail/picture_list.h"

#include "host/controls/styled/pro_image_list.h"
#include "services/lang_texts.h"
#include "toolkit/data/string_list.h"

namespace shell::templates::detail {

void ShowLastPicture(host::controls::TMvProImageList &pictures, host::controls::TMvProImageListViewer &viewer,
                     toolkit::TBitmap *placeholder)
{
    // An empty list gets the placeholder first, so the viewer always has a last index to show.
    if (pictures.Count() == 0)
        pictures.Add(placeholder);
    viewer.SetItemIndex(pictures.Count() - 1);
}

QStringList PictureIds(const toolkit::TStringList &lines, const host::controls::TMvProImageList &pictures,
                       const std::function<QString(toolkit::TBitmap *)> &upload, QList<int> *notSaved)
{
    QStringList ids;
    // Lines and pictures are paired by index; entries past the shorter of the two counts are
    // ignored.
    for (int index = 0; index < lines.Count() && index < pictures.Count(); ++index) {
        const QString line = lines.Strings(index);
        const qsizetype marker = line.indexOf(kFromCloudMarker);
        // For a marked line, the id is the text before the marker and no upload runs; otherwise
        // the picture at the same index is uploaded.
        const QString id = marker >= 0 ? line.left(marker) : upload(pictures.Picture(index));
        // An empty id counts as not saved and is reported as index + 1, so index 0 becomes picture
        // 1; notSaved may be null when the caller only wants the ids.
        if (!id.isEmpty())
            ids.append(id);
        else if (notSaved)
            notSaved->append(index + 1);
    }
    return ids;
}

namespace {

// Joins the numbers with ", ", so {1, 3} gives "1, 3" and an empty list gives an empty string.
QString pictureNumbers(const QList<int> &numbers)
{
    QStringList listed;
    for (const int number : numbers)
        listed.append(QString::number(number));
    return listed.join(QStringLiteral(", "));
}

} // namespace

QString NotSavedPicturesMessage(const QList<int> &numbers)
{
    // The same number list fills both %1 and %2, one in each half of the '|'-separated text.
    const QString list = pictureNumbers(numbers);
    return services::PickLangText(
        QStringLiteral("The record is saved without these pictures, which the media server did not take: %1|"
                       "Kayıt, resim sunucusunun almadığı şu resimler olmadan kaydedildi: %2")
            .arg(list, list));
}

// Unlike PictureIds, this writes id plus marker back into each uploaded line, so a later run skips
// those pictures. Refused pictures keep unmarked lines and are tried again on the next run.
QList<int> UploadNewPictures(toolkit::TStringList &lines, const host::controls::TMvProImageList &pictures,
                             const std::function<QString(toolkit::TBitmap *)> &upload)
{
    QList<int> refused;
    for (int index = 0; index < lines.Count() && index < pictures.Count(); ++index) {
        // Pictures whose line already carries the marker are skipped without an upload.
        if (lines.Strings(index).contains(kFromCloudMarker))
            continue;
        const QString id = upload(pictures.Picture(index));
        if (id.isEmpty())
            refused.append(index + 1);
        else
            lines.SetStrings(index, id + kFromCloudMarker);
    }
    return refused;
}

// Builds the text for a post that waits on refused pictures, listing the same numbers in both
// halves of the text.
QString PostHeldForPicturesMessage(const QList<int> &numbers)
{
    const QString list = pictureNumbers(numbers);
    return services::PickLangText(
        QStringLiteral("The record is not saved yet: the media server did not take these pictures: %1. Post again "
                       "to try once more, or take them out of the list.|Kayıt henüz kaydedilmedi: resim sunucusu şu "
                       "resimleri almadı: %2. Yeniden denemek için tekrar gönderin ya da onları listeden çıkarın.")
            .arg(list, list));
}

} // namespace shell::templates::detail
