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

// Whether the text is an IP address: IPv4 in any of the classic forms
// ("1.2.3.4", "127.1", "0x7f.0.0.1"), IPv6 with or without a zone
// ("fe80::1%eth0"); blanks around it are ignored. Host names are not.
bool IsIPAddressText(const QString &text);
// Whether a host as it stands in a URL names this machine: "localhost" (in
// any case), an IPv4 address in 127.0.0.0/8, "::1", or an IPv4 loopback
// address mapped into IPv6 ("::ffff:127.0.0.1").
bool IsLoopbackHost(const QString &host);

} // namespace services
