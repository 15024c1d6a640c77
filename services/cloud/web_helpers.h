#pragma once
// Small web helpers: a plain GET, the public-address lookup and the book
// search. Their hosts come from the settings (web/...); an empty host
// switches the helper off, and it then answers as a failed request would.

#include <QString>

namespace services {

// The body of a GET as text (UTF-8); the empty text on any failure (no
// answer, a status outside 2xx). The request is limited by web/timeout_ms.
QString HttpGetText(const QString &url);

// The IP-information service's "/json" document. Mode "S": "city;ip;org";
// mode "I": the "ip" member, only when it is an IP address (else empty);
// other modes: the raw body. Empty when the request fails; in mode "S" the
// raw body when it is not the expected object.
QString GetNetInfo(const QString &mode);

// The found books as the JSON text of a dataset with the string fields id,
// title, authors, subtitle, pageCount, categories and language (only id,
// title and subtitle filled); the empty text when nothing is found.
QString SearchBooksJSON(const QString &searchText);

} // namespace services
