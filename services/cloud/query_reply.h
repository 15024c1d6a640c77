#pragma once
// Cutting a query reply down to its JSON rows.
//
// The service may put some text before the array of row objects. Everything
// before the first "[{" is dropped, the array is read as JSON, and its rows are
// passed on untouched, brackets, repeated texts and number spellings inside
// values included. The project-parameter procedure keeps its array; every
// other reply becomes the row texts joined by commas, without the enclosing
// brackets (JSONToQuery puts them back).

#include <QString>
#include <QStringList>

#include <optional>

namespace services {

// Commands naming this procedure keep the reply's array brackets.
inline const QString kProjectParamsProcedure = QStringLiteral("PrgProc_QD_Cloud_ListOfFirmProjectParams");

// The texts of the elements of the JSON array that starts at `text[start]`
// (a "["), each as written, and the position after the closing "]"; nothing
// when the array is not closed or not valid JSON.
struct JSONArrayText {
    QStringList elements;
    qsizetype end = 0;
};
std::optional<JSONArrayText> SplitJSONArray(const QString &text, qsizetype start);

// The empty text when the reply holds no "[{" (no rows); raises
// ECloudReplyError when the rows are not a readable JSON array.
QString CleanQueryReply(const QString &reply, const QString &command);

} // namespace services
