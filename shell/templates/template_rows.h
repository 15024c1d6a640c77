#pragma once
// What the template list form reads from its datasets and parameters before
// anything is shown: the values of one list row, the symbol circles, the
// thumbnail links, the filter that narrows a list to the calling record and
// the sort choices with their clause. No widgets here.

#include "host/app/open_form_params.h"

#include <QImage>
#include <QString>

#include <vector>

namespace platform {
class DataSet;
}

namespace shell::templates {

// The column names of one kind of record.
struct TKindFieldNames {
    QString GUID;       // prefix + "_GUID"
    QString Name;       // prefix + "_Name"
    QString Code;       // prefix + "_Code"
    QString Reference;  // "Rec_Reference_GUID"
    QString DisplayName;  // prefix + " List"
};
TKindFieldNames KindFieldNames(const QString &prefix);

// The values of one list row.
struct TPListViewInfo {
    QString Rec_GUID;
    QString Rec_Name;
    QString Rec_Code;
    QString Rec_TEXT;
    QString Rec_SUBTEXT;
    QString Rec_TOPTEXT;
    QString Rec_CENTERTEXT;
    QString Rec_BOTTOMTEXT;
    QString Rec_SYMBOLIMAGE;
    QString Rec_MetaFile_LINK;
    QString Rec_MAINLISTVIEWHTML;
    QString Rec_FOOTERTEXT;

    // "GUID;Code": the row detail and the data text of list items.
    QString DetailText() const { return Rec_GUID + u';' + Rec_Code; }
};

// The current row of the dataset. The GUID, name and code columns must
// exist (the dataset's "Field 'X' not found" otherwise); the MAINVIEW_*
// columns are read when present, MetaFile_LINK only with pictures in the
// list, its ".jpg" rewritten to the thumbnail of `imageSizeSuffix`.
TPListViewInfo ReadListRow(const platform::DataSet &dataSet, const TKindFieldNames &names, bool imageInList,
                           const QString &imageSizeSuffix);

// 0 blue, 1 green, 2 red, 3 yellow, by the colour word of MAINVIEW_IMAGE.
int SymbolIndex(const QString &symbolText);
// The four 16 x 16 circles of the symbol image list, in index order.
const std::vector<QImage> &SymbolImages();

// Every ".jpg" (exact case) becomes suffix + ".JPG".
QString ThumbnailLink(const QString &link, const QString &sizeSuffix);
// The full-size picture of a thumbnail link: the text before the first "_"
// + ".jpg" when there is a "_", else the link itself.
QString FullSizePictureLink(const QString &link);

// The filter that keeps the records of the calling record; empty without a
// calling record.
QString BackFormRecordFilter(const TKindFieldNames &names, const QString &backFormGUID,
                             host::TFormFilterOption option);

struct TSortChoice {
    QString Caption;
    QString Field;
};
// From the "SORT_FIELD_DEFS" text ("Field":"Caption" pairs read as one JSON
// row), else the name and code choices of the prefix. A text that is not a
// JSON row gives the two default choices.
std::vector<TSortChoice> SortChoices(const QString &sortFieldDefs, const QString &prefix,
                                     const TKindFieldNames &names);
// " ORDER BY field" [+ " DESC" for ":D"]; empty without a field.
QString SortOrderClause(const QString &field, const QString &directionTag);
// ":D" becomes ":A", anything else ":D".
QString FlippedSortTag(const QString &directionTag);

} // namespace shell::templates
