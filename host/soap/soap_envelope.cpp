/*
 * Builds SOAP 1.1 request envelopes and reads their responses. BuildSoapRequest writes a call
 * either in Rpc style, with unqualified xsd:string-typed parts under an encodingStyle Body, or in
 * document style, with parts in the interface's namespace; writeValue guards each value.
 * ReadSoapResponse runs a one-shot ResponseReader that walks the reply as a stream: the root
 * Envelope, then Body, then either a Fault, which becomes ESoapFault, or the operation's response
 * element, whose result child gives the text. Anything else ends in ESoapReplyError naming the
 * peer.
 */
#include "host/soap/soap_envelope.h"

#include "host/soap/soap_errors.h"
#include "services/cloud/http_transport.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace host::soap {

namespace {

const QString kEnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kEncodingNs = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
const QString kSchemaNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString kInstanceNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// These are the XML 1.0 character ranges at the level of UTF-16 units; surrogate units fall
// outside them and are accepted by the caller only as valid pairs.
bool isXmlCharacter(char16_t unit)
{
    return unit == 0x9 || unit == 0xA || unit == 0xD || (unit >= 0x20 && unit <= 0xD7FF)
           || (unit >= 0xE000 && unit <= 0xFFFD);
}

// XML readers turn a raw CR into a line feed, so a CR travels as a character
// reference; characters XML cannot hold at all are refused.
void writeValue(QXmlStreamWriter &writer, const QString &parameter, const QString &value)
{
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t unit = value[i].unicode();
        // A valid high/low pair is skipped as a whole; a lone surrogate of either kind falls
        // through to the refusal below.
        if (QChar::isHighSurrogate(unit) && i + 1 < value.size() && value[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        // The code is formatted in upper-case hex padded to four digits, so U+0001 is reported as
        // "U+0001" and U+FFFE as "U+FFFE".
        if (!isXmlCharacter(unit) || QChar::isSurrogate(unit))
            throw ESoapError(QStringLiteral("The value of %1 holds a character that SOAP cannot carry (U+%2)")
                                 .arg(parameter, QString::number(unit, 16).toUpper().rightJustified(4, u'0')));
        // Text is written in runs between CRs: for "a\rb" the writer gets "a", the reference &#13;
        // and then "b".
        if (unit == u'\r') {
            writer.writeCharacters(value.mid(runStart, i - runStart));
            writer.writeEntityReference(QStringLiteral("#13"));
            runStart = i + 1;
        }
    }
    writer.writeCharacters(value.mid(runStart));
}

class ResponseReader {
public:
    ResponseReader(const QByteArray &body, int httpStatus, const SoapInterfaceInfo &interfaceInfo,
                   const SoapOperation &operation, const QString &peer)
        : reader_(body), status_(httpStatus), interface_(interfaceInfo), operation_(operation), peer_(peer)
    {
    }

    QString read()
    {
        // readRootElement returns false for an empty body, and a doctype also ends there, so an
        // empty success reply and an HTML error page both reach notAnEnvelope.
        if (!readRootElement() || !isElement(kEnvelopeNs, QStringLiteral("Envelope")))
            notAnEnvelope();
        // A Header, and any other element before Body, is skipped unread.
        while (reader_.readNextStartElement()) {
            if (isElement(kEnvelopeNs, QStringLiteral("Body"))) {
                const QString result = readBody();
                // The rest of the document is still parsed, so a reply that breaks after Body
                // fails even though its result was read.
                readToEnd();
                return result;
            }
            reader_.skipCurrentElement();
        }
        // A parse error, e.g. from a truncated document, takes precedence over the report of a
        // missing Body.
        checkWellFormed();
        missing(QStringLiteral("Body"));
    }

private:
    bool isElement(const QString &ns, const QString &name) const
    {
        return reader_.namespaceUri() == ns && reader_.name() == name;
    }

    bool readRootElement()
    {
        while (!reader_.atEnd()) {
            const auto token = reader_.readNext();
            if (token == QXmlStreamReader::StartElement)
                return true;
            // Envelopes never declare a document type (an HTML page does);
            // nothing it declares is ever expanded.
            if (token == QXmlStreamReader::DTD)
                notAnEnvelope();
        }
        return false;
    }

    QString readBody()
    {
        if (!reader_.readNextStartElement()) {
            checkWellFormed();
            missing(responseName());
        }
        if (isElement(kEnvelopeNs, QStringLiteral("Fault")))
            readFault();
        if (!isElement(interface_.Namespace, responseName()))
            missing(responseName());
        QString result;
        bool found = false;
        while (reader_.readNextStartElement()) {
            // In Rpc style the first child is the result whatever its name; in document style it
            // is the first child named ReturnName. Later children are skipped, and if none is
            // found the result is an empty string, not an error.
            const bool isResult = !found
                                  && (interface_.Style == SoapStyle::Rpc || reader_.name() == operation_.ReturnName);
            if (!isResult) {
                reader_.skipCurrentElement();
                continue;
            }
            // xsi:nil="true" yields an empty string, the same as an empty element.
            const bool nil = reader_.attributes().value(kInstanceNs, QStringLiteral("nil")) == QStringLiteral("true");
            result = reader_.readElementText();
            if (nil)
                result.clear();
            found = true;
        }
        checkWellFormed();
        return result;
    }

    [[noreturn]] void readFault()
    {
        QString code;
        QString text;
        // faultcode and faultstring are matched by local name only; if either is missing, it stays
        // empty in the ESoapFault.
        while (reader_.readNextStartElement()) {
            if (reader_.name() == QStringLiteral("faultcode"))
                code = reader_.readElementText();
            else if (reader_.name() == QStringLiteral("faultstring"))
                text = reader_.readElementText();
            else
                reader_.skipCurrentElement();
        }
        checkWellFormed();
        throw ESoapFault(text, code);
    }

    void readToEnd()
    {
        while (!reader_.atEnd())
            reader_.readNext();
        checkWellFormed();
    }

    void checkWellFormed() const
    {
        if (reader_.hasError())
            throw ESoapReplyError(QStringLiteral("The SOAP answer of %1 is not well-formed: %2 (line %3, column %4)")
                                      .arg(peer_, reader_.errorString())
                                      .arg(reader_.lineNumber())
                                      .arg(reader_.columnNumber()));
    }

    [[noreturn]] void notAnEnvelope() const
    {
        // With a 2xx status the reply is reported as malformed; with any other status the status
        // is quoted, e.g. "localhost answered HTTP 500 without a SOAP envelope".
        if (services::isSuccessStatus(status_))
            throw ESoapReplyError(QStringLiteral("The answer of %1 is not a SOAP envelope").arg(peer_));
        throw ESoapReplyError(QStringLiteral("%1 answered HTTP %2 without a SOAP envelope").arg(peer_).arg(status_));
    }

    [[noreturn]] void missing(const QString &element) const
    {
        throw ESoapReplyError(QStringLiteral("The SOAP answer of %1 holds no %2").arg(peer_, element));
    }

    QString responseName() const { return operation_.Name + QStringLiteral("Response"); }

    // interface_ and operation_ are references, which stay valid because the reader lives only
    // inside ReadSoapResponse.
    QXmlStreamReader reader_;
    int status_;
    const SoapInterfaceInfo &interface_;
    const SoapOperation &operation_;
    QString peer_;
};

} // namespace

QString SoapActionOf(const SoapInterfaceInfo &interfaceInfo, const SoapOperation &operation)
{
    // Replaces on a copy so the shared pattern stays intact:
    // "urn:umvRmServiceIntf-IMvRemoteService#%operationName%" with MvRemoteExec gives
    // "urn:umvRmServiceIntf-IMvRemoteService#MvRemoteExec".
    return QString(interfaceInfo.SoapActionPattern).replace(QStringLiteral("%operationName%"), operation.Name);
}

QByteArray BuildSoapRequest(const SoapInterfaceInfo &interfaceInfo, const SoapOperation &operation,
                            const QStringList &arguments)
{
    // Arguments pair with ParameterNames by position, so the counts must match: three names and
    // two arguments raise "MvRemoteExec takes 3 arguments, not 2".
    if (arguments.size() != operation.ParameterNames.size())
        throw ESoapError(QStringLiteral("%1 takes %2 arguments, not %3")
                             .arg(operation.Name)
                             .arg(operation.ParameterNames.size())
                             .arg(arguments.size()));
    const bool rpc = interfaceInfo.Style == SoapStyle::Rpc;
    QByteArray envelope;
    QXmlStreamWriter writer(&envelope);
    writer.writeStartDocument();
    // Namespaces declared before any start element go on the next one, so these land on Envelope;
    // those declared after Body's start land on Body.
    writer.writeNamespace(kEnvelopeNs, QStringLiteral("SOAP-ENV"));
    writer.writeNamespace(kSchemaNs, QStringLiteral("xsd"));
    writer.writeNamespace(kInstanceNs, QStringLiteral("xsi"));
    if (rpc)
        writer.writeNamespace(kEncodingNs, QStringLiteral("SOAP-ENC"));
    writer.writeStartElement(kEnvelopeNs, QStringLiteral("Envelope"));
    writer.writeStartElement(kEnvelopeNs, QStringLiteral("Body"));
    if (rpc) {
        writer.writeAttribute(kEnvelopeNs, QStringLiteral("encodingStyle"), kEncodingNs);
        writer.writeNamespace(interfaceInfo.Namespace, QStringLiteral("NS1"));
    } else {
        writer.writeDefaultNamespace(interfaceInfo.Namespace);
    }
    // The operation element uses the namespace declared on Body, prefixed NS1 in Rpc style and the
    // default namespace in document style.
    writer.writeStartElement(interfaceInfo.Namespace, operation.Name);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &parameter = operation.ParameterNames[i];
        if (rpc) {
            // Parts of a remote procedure call are unqualified and typed.
            writer.writeStartElement(parameter);
            writer.writeAttribute(kInstanceNs, QStringLiteral("type"), QStringLiteral("xsd:string"));
        } else {
            writer.writeStartElement(interfaceInfo.Namespace, parameter);
        }
        writeValue(writer, parameter, arguments[i]);
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndElement();
    // The three ends close the operation, Body and Envelope, in that order.
    writer.writeEndElement();
    writer.writeEndDocument();
    return envelope;
}

QString ReadSoapResponse(const QByteArray &body, int httpStatus, const SoapInterfaceInfo &interfaceInfo,
                         const SoapOperation &operation, const QString &peer)
{
    return ResponseReader(body, httpStatus, interfaceInfo, operation, peer).read();
}

} // namespace host::soap
