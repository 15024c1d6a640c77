#include "services/cloud/web_helpers.h"

#include "services/cloud/cloud_errors.h"
#include "services/cloud/cloud_settings.h"
#include "services/cloud/http_transport.h"
#include "services/dataset_serialize/serialize_utils.h"
#include "services/json_query.h"

#include <QHostAddress>
#include <QUrl>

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
    HttpRequest request;
    request.url = url;
    request.timeoutMs = timeoutMs;
    try {
        const HttpResponse response = httpTransport().send(request);
        if (!isSuccessStatus(response.status))
            return std::nullopt;
        return response.body;
    } catch (const ECloudError &) {
        return std::nullopt;
    }
}

QString stringMember(const Json &object, const char *name, bool &ok)
{
    const auto member = object.find(name);
    if (member == object.end()) {
        ok = false;
        return QString();
    }
    return jsonValueText(*member);
}

} // namespace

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
    if (mode != QStringLiteral("S") && mode != QStringLiteral("I"))
        return raw;

    const Json document = Json::parse(body->toStdString(), nullptr, false);
    const bool isObject = !document.is_discarded() && document.is_object();
    if (mode == QStringLiteral("I")) {
        // A captive portal's page or anything else that is not an address is
        // no address.
        bool ok = isObject;
        const QString ip = ok ? stringMember(document, "ip", ok).trimmed() : QString();
        return ok && !QHostAddress(ip).isNull() ? ip : QString();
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
    if (answer.trimmed().size() <= 50)
        return QString();
    const Json document = Json::parse(toUtf8(answer), nullptr, false);
    if (document.is_discarded() || !document.is_object())
        throw ECloudReplyError(QStringLiteral("The book search answer is not a JSON object"));
    const auto total = document.find("totalItems");
    if (total == document.end() || jsonValueText(*total).trimmed() == QStringLiteral("0"))
        return QString();

    TMvJSONQuery books;
    books.LoadFromJSONText(QStringLiteral(
        R"([{"id":"","title":"","authors":"","subtitle":"","pageCount":"","categories":"","language":""}])"));
    books.emptyDataSet();
    const auto items = document.find("items");
    if (items != document.end() && items->is_array()) {
        for (const Json &volume : *items) {
            if (!volume.is_object())
                continue;
            books.append();
            bool ok = true;
            books.fieldByName(QStringLiteral("id")).setAsString(stringMember(volume, "id", ok));
            const auto info = volume.find("volumeInfo");
            if (info != volume.end() && info->is_object()) {
                books.fieldByName(QStringLiteral("title")).setAsString(stringMember(*info, "title", ok));
                books.fieldByName(QStringLiteral("subtitle")).setAsString(stringMember(*info, "subtitle", ok));
            }
            books.Post(false);
        }
    }
    return books.GetJSONString();
}

} // namespace services
