/*
 * Finds the endpoint address in a WSDL document with a streaming reader. The document is refused
 * if a document type declaration comes before its first element, or if that element is not
 * wsdl:definitions. Its top-level children are then searched for the named service, that service's
 * children for the named port, and the port's children for a soap:address. The rest of the
 * document is read so that errors after the match are still reported, and the address found is
 * trimmed and resolved against the WSDL's own location.
 */
#include "host/soap/wsdl_address.h"

#include "host/soap/soap_errors.h"

#include <QUrl>
#include <QXmlStreamReader>

namespace host::soap {

namespace {

const QString kWsdlNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/");
const QString kWsdlSoapNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");

// The location of the port's soap:address; empty when the port has none.
QString readPortAddress(QXmlStreamReader &reader)
{
    // The first soap:address wins. Every child is skipped whole, so the loop ends at the port's
    // end tag and leaves the reader where readServiceAddress expects it.
    QString location;
    while (reader.readNextStartElement()) {
        if (location.isEmpty() && reader.namespaceUri() == kWsdlSoapNs && reader.name() == QStringLiteral("address"))
            location = reader.attributes().value(QStringLiteral("location")).toString();
        reader.skipCurrentElement();
    }
    return location;
}

QString readServiceAddress(QXmlStreamReader &reader, const QString &port)
{
    QString location;
    while (reader.readNextStartElement()) {
        // readPortAddress consumes the matched port up to its end tag, so only other elements need
        // skipping. Until an address is found, each port of that name is tried in turn. Names
        // compare case-sensitively.
        if (location.isEmpty() && reader.namespaceUri() == kWsdlNs && reader.name() == QStringLiteral("port")
            && reader.attributes().value(QStringLiteral("name")) == port)
            location = readPortAddress(reader);
        else
            reader.skipCurrentElement();
    }
    return location;
}

} // namespace

QString SoapAddressFromWsdl(const QByteArray &wsdl, const QString &service, const QString &port,
                            const QString &wsdlLocation, const QString &peer)
{
    QXmlStreamReader reader(wsdl);
    bool isWsdl = false;
    QString location;
    while (!reader.atEnd()) {
        // Stops at the first start element. A document type declaration before it is refused
        // outright, so no entity it declares is ever expanded.
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::DTD)
            throw ESoapReplyError(QStringLiteral("The WSDL of %1 holds a document type declaration").arg(peer));
        if (token == QXmlStreamReader::StartElement) {
            isWsdl = reader.namespaceUri() == kWsdlNs && reader.name() == QStringLiteral("definitions");
            break;
        }
    }
    if (!isWsdl)
        throw ESoapReplyError(QStringLiteral("The answer of %1 is not a WSDL document").arg(peer));
    while (reader.readNextStartElement()) {
        if (location.isEmpty() && reader.namespaceUri() == kWsdlNs && reader.name() == QStringLiteral("service")
            && reader.attributes().value(QStringLiteral("name")) == service)
            location = readServiceAddress(reader, port);
        else
            reader.skipCurrentElement();
    }
    // Reading to the end makes truncation after the service show up as an error. That error is
    // checked before the missing address, so a cut-off document is reported as malformed and not
    // as lacking an address.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        throw ESoapReplyError(QStringLiteral("The WSDL of %1 is not well-formed: %2 (line %3, column %4)")
                                  .arg(peer, reader.errorString())
                                  .arg(reader.lineNumber())
                                  .arg(reader.columnNumber()));
    if (location.trimmed().isEmpty())
        throw ESoapReplyError(QStringLiteral("The WSDL of %1 names no address for port %2 of service %3")
                                  .arg(peer, port, service));
    // A relative location such as "/rpc" keeps the scheme and host of the WSDL's address; an
    // absolute location replaces it.
    return QUrl(wsdlLocation).resolved(QUrl(location.trimmed())).toString();
}

} // namespace host::soap
