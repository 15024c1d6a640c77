#pragma once
// A query reply cut down to its JSON rows, read once.
//
// The service may put some text before the array of row objects. Everything
// before the first "[{" is dropped and the array is parsed once; the callers
// work on the parsed rows, and the text form (what SendQuery2Server returns)
// is made from the reply as written only when somebody asks for it: the row
// texts joined by commas without the enclosing brackets, or, for the
// project-parameter procedure, the whole array. Brackets, repeated texts and
// number spellings inside values are passed on untouched.

#include "services/json_text.h"

#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace services {

// Commands naming this procedure keep the reply's array brackets.
inline const QString kProjectParamsProcedure = QStringLiteral("PrgProc_QD_Cloud_ListOfFirmProjectParams");

// The first row object of rows, looking into nested arrays as the dataset
// import does; nullptr when there is none.
const Json *FirstJsonRow(const Json &rows);

class QueryReply {
public:
    // No rows.
    QueryReply() = default;
    // `reply` is the service's text (UTF-8). Raises ECloudReplyError when the
    // rows are not a readable JSON array or nest too deeply; a reply without
    // "[{" has no rows.
    QueryReply(std::string reply, const QString &command);

    // The parsed rows: an array, empty when the reply had none.
    const Json &rows() const { return rows_; }
    bool hasRows() const { return !rows_.empty(); }
    // FirstJsonRow of the rows.
    const Json *firstRow() const { return FirstJsonRow(rows_); }
    // The cleaned text (see above); empty without rows.
    QString text() const;
    // The reply as the service sent it, for messages about a reply that has
    // no rows.
    QString rawText() const { return fromUtf8(raw_); }

private:
    std::string raw_;
    // Byte ranges in raw_ of the array and of each of its elements.
    std::pair<std::size_t, std::size_t> array_{0, 0};
    std::vector<std::pair<std::size_t, std::size_t>> elements_;
    bool keepsArray_ = false;
    Json rows_ = Json::array();
};

// QueryReply(reply, command).text(): the cleaning SendQuery2Server applies.
QString CleanQueryReply(const QString &reply, const QString &command);

} // namespace services
