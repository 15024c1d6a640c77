/*
 * Fetches small web resources through the cloud request path and shapes the answers into text.
 * getBody turns a non-2xx status or an ECloudError into no body, and each helper maps that to the
 * empty text. The lookup and book helpers build their URLs from a settings host with trailing
 * slashes removed and make no request when that host is empty. The address checks parse text with
 * inet_aton and inet_pton, and IsLoopbackHost reuses the same parser.
 */
#include "services/cloud/web_helpers.h"

#include "services/cloud/cloud_errors.h"
#include "services/cloud/cloud_http.h"
#include "services/cloud/cloud_settings.h"
#include "services/json_query.h"
#include "services/json_text.h"

#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>
#include <optional>

namespace services {

namespace {

QString baseURL(const platform::SettingKey &key)
{
    QString url = platform::settings().text(key).trimmed();
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

// The body, or nothing when there is no answer or it is not a success.
std::optional<QByteArray> getBody(const QString &url, int timeoutMs)
{
    // Only ECloudError is caught here; any other exception passes to the caller.
    try {
        const platform::HttpResponse response = SendCloudRequest(CloudRequest("GET", url, timeoutMs));
        if (!platform::isSuccessStatus(response.status))
            return std::nullopt;
        return response.body;
    } catch (const ECloudError &) {
        return std::nullopt;
    }
}

// A missing member clears ok and yields the empty text; a present member leaves ok untouched, so
// one flag shared by several calls ends false if any of them was missing.
QString stringMember(const Json &object, const char *name, bool &ok)
{
    const Json *member = JsonMember(object, name);
    if (!member) {
        ok = false;
        return QString();
    }
    return jsonValueText(*member);
}

// An address's text parsed without the network library: IPv4 as the C
// library's classic parser reads it (which allows the short and the octal
// and hexadecimal forms), IPv6 as written, with the zone after "%" set
// aside.
struct ParsedAddress {
    bool v6 = false;
    in_addr v4{};
    in6_addr v6Address{};
};

std::optional<ParsedAddress> parseAddress(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    for (const QChar c : trimmed)
        if (c.unicode() > 0x7e || c.isSpace())
            return std::nullopt;
    ParsedAddress parsed;
    // Text without a colon is tried only as IPv4; any colon sends it to the IPv6 branch alone.
    if (!trimmed.contains(u':')) {
        // inet_aton stops at a blank, which the loop above has ruled out.
        if (inet_aton(trimmed.toLatin1().constData(), &parsed.v4) == 0)
            return std::nullopt;
        return parsed;
    }
    // The zone is cut before inet_pton: "fe80::1%eth0" and "fe80::1%" both pass "fe80::1".
    const qsizetype zone = trimmed.indexOf(u'%');
    const QByteArray address = trimmed.left(zone < 0 ? trimmed.size() : zone).toLatin1();
    if (inet_pton(AF_INET6, address.constData(), &parsed.v6Address) != 1)
        return std::nullopt;
    parsed.v6 = true;
    return parsed;
}

bool isLoopbackIPv4(const in_addr &address) { return (ntohl(address.s_addr) >> 24) == 127; }

} // namespace

bool IsIPAddressText(const QString &text) { return parseAddress(text).has_value(); }

bool IsLoopbackHost(const QString &host)
{
    // The name is compared case-insensitively before parsing; any other host name fails to parse
    // and gives false.
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const std::optional<ParsedAddress> parsed = parseAddress(host);
    if (!parsed)
        return false;
    if (!parsed->v6)
        return isLoopbackIPv4(parsed->v4);
    const in6_addr &v6 = parsed->v6Address;
    if (IN6_IS_ADDR_LOOPBACK(&v6))
        return true;
    if (!IN6_IS_ADDR_V4MAPPED(&v6))
        return false;
    in_addr mapped{};
    std::memcpy(&mapped.s_addr, v6.s6_addr + 12, sizeof mapped.s_addr);
    return isLoopbackIPv4(mapped);
}

QString HttpGetText(const QString &url)
{
    const auto body = getBody(url, platform::settings().integer(kWebTimeoutMs));
    return body ? QString::fromUtf8(*body) : QString();
}

QString GetNetInfo(const QString &mode)
{
    const QString base = baseURL(kIPInfoURL);
    if (base.isEmpty())
        return QString();
    const auto body = getBody(base + QStringLiteral("/json"), platform::settings().integer(kIPInfoTimeoutMs));
    if (!body)
        return QString();
    const QString raw = QString::fromUtf8(*body);
    // Modes other than "S" and "I" get the body without any parsing.
    if (mode != QStringLiteral("S") && mode != QStringLiteral("I"))
        return raw;

    const ParsedJson parsed = ParseJsonText(std::string_view(body->constData(), body->size()));
    const Json &document = parsed.value;
    const bool isObject = parsed.ok() && document.is_object();
    if (mode == QStringLiteral("I")) {
        // A captive portal's page or anything else that is not an address is
        // no address.
        bool ok = isObject;
        // The member is only read when the document is an object; a missing "ip", or one that is
        // not an address such as "login.hotel", gives the empty text.
        const QString ip = ok ? stringMember(document, "ip", ok).trimmed() : QString();
        return ok && IsIPAddressText(ip) ? ip : QString();
    }
    if (!isObject)
        return raw;
    bool ok = true;
    const QString city = stringMember(document, "city", ok);
    const QString ip = stringMember(document, "ip", ok);
    const QString org = stringMember(document, "org", ok);
    return ok ? city + u';' + ip + u';' + org : raw;
}

QString SearchBooksJSON(const QString &searchText)
{
    const QString base = baseURL(kBooksURL);
    if (base.isEmpty())
        return QString();
    const QString answer = HttpGetText(base + QStringLiteral("/books/v1/volumes?q=")
                                       + QString::fromLatin1(QUrl::toPercentEncoding(searchText)));
    // Answers of 50 characters or fewer after trimming count as no hits without being parsed,
    // which covers the empty text of a failed request and {"totalItems":0}.
    if (answer.trimmed().size() <= 50)
        return QString();
    const ParsedJson parsed = ParseJsonText(answer);
    const Json &document = parsed.value;
    // A longer answer that is not a JSON object throws instead of giving the empty text.
    if (!parsed.ok() || !document.is_object())
        throw ECloudReplyError(QStringLiteral("The book search answer is not a JSON object"));
    const Json *total = JsonMember(document, "totalItems");
    if (!total || jsonValueText(*total).trimmed() == QStringLiteral("0"))
        return QString();

    TMvJSONQuery books;
    // The one-row template only defines the seven string fields; emptyDataSet removes that row so
    // only appended volumes remain.
    books.LoadFromJSONText(QStringLiteral(
        R"([{"id":"","title":"","authors":"","subtitle":"","pageCount":"","categories":"","language":""}])"));
    books.emptyDataSet();
    const Json *items = JsonMember(document, "items");
    if (items && items->is_array()) {
        for (const Json &volume : *items) {
            // Non-object items are skipped and the ok flag is ignored, so a missing id, title or
            // subtitle is stored as the empty text; a volume without volumeInfo leaves title and
            // subtitle unset.
            if (!volume.is_object())
                continue;
            books.append();
            bool ok = true;
            books.fieldByName(QStringLiteral("id")).setAsString(stringMember(volume, "id", ok));
            const Json *info = JsonMember(volume, "volumeInfo");
            if (info && info->is_object()) {
                books.fieldByName(QStringLiteral("title")).setAsString(stringMember(*info, "title", ok));
                books.fieldByName(QStringLiteral("subtitle")).setAsString(stringMember(*info, "subtitle", ok));
            }
            books.Post(false);
        }
    }
    return books.GetJSONString();
}

} // namespace services
