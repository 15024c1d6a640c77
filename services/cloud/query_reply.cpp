/*
 * Cuts a service reply down to its JSON rows. The constructor scans once from the first "[{" with
 * a JsonScanner, recording the byte range of the whole array and of each top-level element. It
 * then parses that range and requires the parsed element count to match the scan. text() later
 * rebuilds its output from those stored ranges of raw_, so raw_ must stay unchanged after
 * construction.
 */
#include "services/cloud/query_reply.h"

#include "services/cloud/cloud_errors.h"

#include <algorithm>

namespace services {

namespace {

[[noreturn]] void raiseUnreadable(const QString &why)
{
    throw ECloudReplyError(QStringLiteral("The cloud's reply does not hold readable JSON rows: %1").arg(why));
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Narrows [begin, end) past ASCII blanks at both ends; an all-blank range collapses to begin ==
// end.
std::pair<std::size_t, std::size_t> trimmed(const std::string &text, std::size_t begin, std::size_t end)
{
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return {begin, end};
}

} // namespace

QueryReply::QueryReply(std::string reply, const QString &command)
    : raw_(std::move(reply)), keepsArray_(command.contains(kProjectParamsProcedure))
{
    const std::size_t start = raw_.find("[{");
    if (start == std::string::npos)
        return;

    // One pass finds the end of the array, its elements and its depth.
    JsonScanner scanner;
    std::size_t elementStart = start + 1;
    std::size_t end = std::string::npos;
    for (std::size_t i = start; i < raw_.size(); ++i) {
        const char c = raw_[i];
        if (scanner.feed(static_cast<unsigned char>(c)))
            continue;
        if (scanner.depth() > kMaxJsonDepth)
            raiseUnreadable(QStringLiteral("JSON nested deeper than %1 levels").arg(kMaxJsonDepth));
        if (scanner.depth() == 0) {
            end = i + 1;
            elements_.push_back(trimmed(raw_, elementStart, i));
            break;
        }
        // Only a comma at depth 1 separates top-level elements; commas deeper inside a row stay
        // part of it, so [{"v":[1,2]}] yields one element.
        if (c == ',' && scanner.depth() == 1) {
            elements_.push_back(trimmed(raw_, elementStart, i));
            elementStart = i + 1;
        }
    }
    if (end == std::string::npos)
        raiseUnreadable(QStringLiteral("the array is not closed"));
    array_ = {start, end};

    ParsedJson parsed = ParseJsonText(std::string_view(raw_).substr(start, end - start));
    rows_ = parsed.ok() ? std::move(parsed.value) : Json();
    // Comparing the parsed size with the scanned element count keeps the stored ranges one-to-one
    // with the parsed rows; rows_ is reset to an empty array before raising.
    if (!rows_.is_array() || rows_.size() != elements_.size()) {
        rows_ = Json::array();
        raiseUnreadable(QStringLiteral("the array is not valid JSON"));
    }
}

const Json *FirstJsonRow(const Json &rows)
{
    const Json *current = &rows;
    // Descends through the first elements of nested arrays, so [[{...}]] yields the inner object;
    // an empty array at any level, or a first element that is neither array nor object, gives
    // nullptr.
    while (current->is_array()) {
        if (current->empty())
            return nullptr;
        current = &current->front();
    }
    return current->is_object() ? current : nullptr;
}

QString QueryReply::text() const
{
    if (!hasRows())
        return QString();
    if (keepsArray_)
        return QString::fromUtf8(raw_.data() + array_.first, static_cast<qsizetype>(array_.second - array_.first));
    std::string joined;
    for (const auto &[begin, end] : elements_) {
        if (!joined.empty())
            joined += ',';
        joined.append(raw_, begin, end - begin);
    }
    return fromUtf8(joined);
}

QString CleanQueryReply(const QString &reply, const QString &command)
{
    return QueryReply(toUtf8(reply), command).text();
}

} // namespace services
