/*
 * Turns dataset rows and template parameters into the values a list shows. ReadListRow copies the
 * kind's GUID, name and code columns plus whichever MAINVIEW_* columns exist, then rewrites the
 * picture link through ThumbnailLink. SymbolIndex maps a colour word to a position in
 * SymbolImages, whose vector is built on the first call and shared afterwards, so the two orders
 * must agree. BackFormRecordFilter, SortOrderClause and SortChoices build SQL text pieces and sort
 * captions, and SortOrderClause reads the ':A' or ':D' tag that FlippedSortTag toggles.
 */
#include "shell/templates/template_rows.h"

#include "platform/dataset.h"
#include "services/base_text.h"
#include "services/json_text.h"
#include "services/lang_texts.h"

#include <QPainter>

#include <nlohmann/json.hpp>

namespace shell::templates {

namespace {

// A missing column raises the dataset's own error (the test expects "Field 'Item_Code' not
// found"), so the kind's required columns fail at once instead of reading as empty.
QString columnText(const platform::DataSet &dataSet, const QString &name)
{
    return dataSet.fieldByName(name).asString();
}

// The column's text when the dataset has it.
void readOptional(const platform::DataSet &dataSet, const char *column, QString &target)
{
    // A missing column leaves target as it was, so callers start from an empty default; a present
    // but empty column still overwrites it.
    if (const platform::Field *field = dataSet.findField(QLatin1String(column)))
        target = field->asString();
}

QImage circle(QRgb color)
{
    // The transparent fill keeps the corners clear, and the 14-pixel circle is inset one pixel on
    // each side so its antialiased edge is not clipped at the 16-pixel border.
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(color));
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    return image;
}

} // namespace

TKindFieldNames KindFieldNames(const QString &prefix)
{
    // The order matches TKindFieldNames: prefix "Item" gives Item_GUID, Item_Name, Item_Code,
    // Rec_Reference_GUID and "Item List"; the reference column is the same for every prefix.
    return {prefix + QStringLiteral("_GUID"), prefix + QStringLiteral("_Name"), prefix + QStringLiteral("_Code"),
            QStringLiteral("Rec_Reference_GUID"), prefix + QStringLiteral(" List")};
}

TPListViewInfo ReadListRow(const platform::DataSet &dataSet, const TKindFieldNames &names, bool imageInList,
                           const QString &imageSizeSuffix)
{
    TPListViewInfo row;
    row.Rec_GUID = columnText(dataSet, names.GUID);
    row.Rec_Name = columnText(dataSet, names.Name);
    row.Rec_Code = columnText(dataSet, names.Code);
    readOptional(dataSet, "MAINVIEW_TEXT", row.Rec_TEXT);
    // An empty MAINVIEW_TEXT counts the same as a missing one, so the main text falls back to the
    // name.
    if (row.Rec_TEXT.isEmpty())
        row.Rec_TEXT = row.Rec_Name;
    readOptional(dataSet, "MAINVIEW_SUBTEXT", row.Rec_SUBTEXT);
    readOptional(dataSet, "MAINVIEW_TOPTEXT", row.Rec_TOPTEXT);
    readOptional(dataSet, "MAINVIEW_CENTERTEXT", row.Rec_CENTERTEXT);
    readOptional(dataSet, "MAINVIEW_BOTTOMTEXT", row.Rec_BOTTOMTEXT);
    readOptional(dataSet, "MAINVIEW_IMAGE", row.Rec_SYMBOLIMAGE);
    readOptional(dataSet, "MAINVIEW_FOOTERTEXT", row.Rec_FOOTERTEXT);
    // Without pictures in the list the link stays empty, and the rewrite below returns an empty
    // link unchanged.
    if (imageInList)
        readOptional(dataSet, "MetaFile_LINK", row.Rec_MetaFile_LINK);
    row.Rec_MetaFile_LINK = ThumbnailLink(row.Rec_MetaFile_LINK, imageSizeSuffix);
    return row;
}

int SymbolIndex(const QString &symbolText)
{
    static const QStringList words{QStringLiteral("clCBlue"), QStringLiteral("clCGreen"), QStringLiteral("clCRed"),
                                   QStringLiteral("clCYellow")};
    // indexOf is case-sensitive, so "clcred" or an empty text gives -1 and falls back to 0, blue.
    const int index = int(words.indexOf(symbolText));
    return index < 0 ? 0 : index;
}

const std::vector<QImage> &SymbolImages()
{
    // Same order as the words in SymbolIndex: blue, green, red, yellow.
    static const std::vector<QImage> images{circle(0xFF1E90FF), circle(0xFF32CD32), circle(0xFFFF0000),
                                            circle(0xFFFFD700)};
    return images;
}

QString ThumbnailLink(const QString &link, const QString &sizeSuffix)
{
    QString result = link;
    // Replaces every exact-case ".jpg": "A1.jpg" with "_200" becomes "A1_200.JPG", "A1.JPG" is
    // left alone, and an empty suffix only uppercases the extension.
    return result.replace(QStringLiteral(".jpg"), sizeSuffix + QStringLiteral(".JPG"), Qt::CaseSensitive);
}

QString FullSizePictureLink(const QString &link)
{
    if (!link.contains(u'_'))
        return link;
    return services::mvGetStringTo(link, QStringLiteral("_")) + QStringLiteral(".jpg");
}

QString BackFormRecordFilter(const TKindFieldNames &names, const QString &backFormGUID,
                             host::TFormFilterOption option)
{
    if (backFormGUID.isEmpty())
        return QString();
    // The test shows "O'B" becoming 'O''B', so the GUID sits inside one SQL literal.
    const QString quoted = services::WideQuotedStr(backFormGUID);
    // This base condition is added for every option, so ffoNoFilter still yields a filter; its
    // trailing space and the leading space of " AND " give the double space the test expects.
    QString filter = QStringLiteral(" NOT ") + names.GUID + QStringLiteral(" IS NULL ");
    if (option == host::ffoDoFilter)
        filter += QStringLiteral(" AND ") + names.Reference + u'=' + quoted;
    else if (option == host::ffoDoFilterWithEmpty)
        filter += QStringLiteral(" AND (") + names.Reference + u'=' + quoted + QStringLiteral(" OR ") +
                  names.Reference + QStringLiteral(" IS NULL)");
    return filter;
}

std::vector<TSortChoice> SortChoices(const QString &sortFieldDefs, const QString &prefix,
                                     const TKindFieldNames &names)
{
    std::vector<TSortChoice> choices;
    if (!sortFieldDefs.trimmed().isEmpty()) {
        // The text holds bare "Field":"Caption" pairs; wrapping them makes one object in an array,
        // so "Item_Code":"Code" parses as [{"Item_Code":"Code"}].
        const services::ParsedJson parsed =
            services::ParseJsonText(QStringLiteral("[{") + sortFieldDefs + QStringLiteral("}]"));
        const nlohmann::ordered_json &rows = parsed.value;
        // A parse failure, a non-object or more than one element falls through to the defaults, as
        // does a blank text.
        if (parsed.ok() && rows.is_array() && rows.size() == 1 && rows[0].is_object()) {
            // ordered_json keeps the pairs in the order written, so the choices follow the text.
            for (const auto &[field, caption] : rows[0].items()) {
                // A caption that is not a string is shown as its JSON text, so 5 becomes "5".
                const QString captionText = caption.is_string() ? QString::fromStdString(caption.get<std::string>())
                                                                : QString::fromStdString(caption.dump());
                // A project may give its captions in both languages.
                choices.push_back({services::PickLangText(captionText), QString::fromStdString(field)});
            }
            // Empty braces give an array with one empty object, so an empty list is returned here,
            // not the defaults.
            return choices;
        }
    }
    // The prefix is translated on its own; only the word after it is a
    // bilingual text.
    const QString shownPrefix = services::TranslateTemplateWords(prefix);
    // In English, prefix "Item" gives "Item Name" for Item_Name; the test expects "Öğe İsim" in
    // Turkish.
    choices.push_back({shownPrefix + services::PickLangText(QStringLiteral(" Name| İsim")), names.Name});
    choices.push_back({shownPrefix + services::PickLangText(QStringLiteral(" Code| Kod")), names.Code});
    return choices;
}

QString SortOrderClause(const QString &field, const QString &directionTag)
{
    if (field.isEmpty())
        return QString();
    QString clause = QStringLiteral(" ORDER BY ") + field;
    // Only the exact tag ":D" sorts descending; ":A", an empty tag or anything else sorts
    // ascending.
    if (directionTag == QStringLiteral(":D"))
        clause += QStringLiteral(" DESC");
    return clause;
}

QString FlippedSortTag(const QString &directionTag)
{
    // An empty or unknown tag flips to ":D", the same as ":A".
    return directionTag == QStringLiteral(":D") ? QStringLiteral(":A") : QStringLiteral(":D");
}

} // namespace shell::templates
