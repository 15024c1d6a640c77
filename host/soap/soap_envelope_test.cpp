// Envelopes of both styles as a peer reads them, and every kind of answer a
// service (or something in its place) may give.
#include "host/soap/eplate_web_service.h"
#include "host/soap/mv_remote_service_intf.h"
#include "host/soap/soap_envelope.h"
#include "host/soap/soap_errors.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <optional>

using namespace host::soap;

namespace {

// The schema-instance namespace is compared by URI because its "type" attribute gives each part's
// declared type, whatever prefix the builder chose.
const QString kEnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kInstanceNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// No ReturnName: the remote-procedure-call style takes the response's first part, whatever it is
// called.
const SoapOperation kLogin{QStringLiteral("MvRemoteLogin"),
                           {QStringLiteral("mvToken"), QStringLiteral("mvCommand"), QStringLiteral("mvData")},
                           QString()};
// The result element is named because in document style it need not be the response's first child.
const SoapOperation kDoOperation{QStringLiteral("DoOperation"), {QStringLiteral("Param")},
                                 QStringLiteral("DoOperationResult")};

struct ReadElement {
    QString ns;
    QString name;
    QString type;  // xsi:type
    QString text;
};

// The elements of an envelope in document order, with the text of leaves.
std::vector<ReadElement> elementsOf(const QByteArray &xml)
{
    std::vector<ReadElement> elements;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        elements.push_back({reader.namespaceUri().toString(), reader.name().toString(),
                            reader.attributes().value(kInstanceNs, QStringLiteral("type")).toString(), QString()});
        // Only parameter elements are leaves here: names beginning "mv" for the login, "Param" for
        // DoOperation. readElementText consumes up to the end tag, so the loop never sees their
        // text as separate tokens.
        if (reader.name().startsWith(QStringLiteral("mv")) || reader.name() == QStringLiteral("Param")) {
            elements.back().text = reader.readElementText();
        }
    }
    // A reader error means the builder wrote XML that is not well-formed, and it fails the calling
    // test even if the element list matches.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return elements;
}

} // namespace

TEST(SoapEnvelope, RemoteProcedureCallCarriesTypedUnqualifiedParts)
{
    // Markup characters, quotes, non-ASCII letters, a character outside the basic plane, a tab and
    // carriage returns. An XML reader turns a raw carriage return into a line feed, so the
    // equality below holds only if the builder writes it as a character reference.
    const QString awkward = QStringLiteral("a<b>&\"c\"\r\nÇağrı ığüşöç 😀\tend\r");
    const QByteArray request =
        BuildSoapRequest(MvRemoteServiceInfo(), kLogin, {QStringLiteral("tok"), awkward, QString()});
    const auto elements = elementsOf(request);
    // Envelope, Body, the operation and its three parts, exactly: the request carries no Header.
    ASSERT_EQ(elements.size(), 6u);
    EXPECT_EQ(elements[0].ns, kEnvelopeNs);
    EXPECT_EQ(elements[0].name, QStringLiteral("Envelope"));
    EXPECT_EQ(elements[1].name, QStringLiteral("Body"));
    EXPECT_EQ(elements[2].ns, QStringLiteral("urn:umvRmServiceIntf-IMvRemoteService"));
    EXPECT_EQ(elements[2].name, QStringLiteral("MvRemoteLogin"));
    const QStringList names{QStringLiteral("mvToken"), QStringLiteral("mvCommand"), QStringLiteral("mvData")};
    const QStringList values{QStringLiteral("tok"), awkward, QString()};
    for (int i = 0; i < 3; ++i) {
        // In this style parts are unqualified and typed xsd:string, and the empty third argument
        // must come back as empty text.
        EXPECT_EQ(elements[std::size_t(3 + i)].ns, QString());
        EXPECT_EQ(elements[std::size_t(3 + i)].name, names[i]);
        EXPECT_EQ(elements[std::size_t(3 + i)].type, QStringLiteral("xsd:string"));
        EXPECT_EQ(elements[std::size_t(3 + i)].text, values[i]);
    }
    // SOAP encoding is declared only in this style; the document test checks that it is absent.
    EXPECT_TRUE(request.contains("encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\""));
    EXPECT_EQ(SoapActionOf(MvRemoteServiceInfo(), kLogin),
              QStringLiteral("urn:umvRmServiceIntf-IMvRemoteService#MvRemoteLogin"));
}

TEST(SoapEnvelope, DocumentCallQualifiesItsParameterInTheServiceNamespace)
{
    const QByteArray request = BuildSoapRequest(EPlateWebServiceInfo(), kDoOperation, {QStringLiteral("[{\"a\":1}]")});
    const auto elements = elementsOf(request);
    // Unlike remote-procedure-call parts, the parameter element is qualified with the operation's
    // own namespace.
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(elements[2].ns, QStringLiteral("http://tempuri.org/"));
    EXPECT_EQ(elements[2].name, QStringLiteral("DoOperation"));
    EXPECT_EQ(elements[3].ns, QStringLiteral("http://tempuri.org/"));
    EXPECT_EQ(elements[3].name, QStringLiteral("Param"));
    EXPECT_EQ(elements[3].text, QStringLiteral("[{\"a\":1}]"));
    EXPECT_FALSE(request.contains("encodingStyle"));
    EXPECT_EQ(SoapActionOf(EPlateWebServiceInfo(), kDoOperation), QStringLiteral("http://tempuri.org/DoOperation"));
}

TEST(SoapEnvelope, CharactersXmlCannotCarryAreRefusedWithoutShowingTheValue)
{
    // A control character, a lone high surrogate and the noncharacter U+FFFF, each placed next to
    // "secret" so the test can check that the message never echoes the value.
    for (const QString &bad : {QStringLiteral("secret\x01"), QString(QChar(0xD800)) + QStringLiteral("secret"),
                               QStringLiteral("secret") + QChar(0xFFFF)}) {
        try {
            BuildSoapRequest(MvRemoteServiceInfo(), kLogin, {bad, QString(), QString()});
            ADD_FAILURE() << "no error";
        } catch (const ESoapError &error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("The value of mvToken holds a character")))
                << error.message().toStdString();
            EXPECT_FALSE(error.message().contains(QStringLiteral("secret")));
        }
    }
    // One argument for three parameters is refused too.
    EXPECT_THROW(BuildSoapRequest(MvRemoteServiceInfo(), kLogin, {QString()}), ESoapError);
}

namespace {

// Every answer below carries a Header with an unknown element and declares the xsi prefix, so each
// case also checks that headers are skipped.
QByteArray envelope(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
           "<soap:Header><x>ignored</x></soap:Header><soap:Body>"
           + body + "</soap:Body></soap:Envelope>";
}

// Its character reference, line feed and escaped brackets must come back as "tok\r\nen <ş>". The
// NS1 prefix differs from the "m" of other cases, so the response is recognised by namespace URI
// and not by prefix.
const QByteArray kRpcAnswer = envelope(
    "<NS1:MvRemoteLoginResponse xmlns:NS1=\"urn:umvRmServiceIntf-IMvRemoteService\">"
    "<return xsi:type=\"xsd:string\">tok&#13;\nen &lt;ş&gt;</return></NS1:MvRemoteLoginResponse>");
const QByteArray kFault = envelope("<soap:Fault><faultcode>soap:Server</faultcode>"
                                   "<faultstring>Kayıt bulunamadı: 42</faultstring><detail><a/></detail></soap:Fault>");

enum class Outcome { Result, Fault, Reply };

struct AnswerCase {
    const char *name;
    bool document;
    QByteArray body;
    int status;
    Outcome outcome;
    QString expected;  // the result, or a part of the error message
};

} // namespace

TEST(SoapEnvelope, AnswersGiveTheResultTheFaultStringOrAClearError)
{
    // A fault outweighs the status, even 200. A body without an envelope names the status only
    // when it is not a success, as the two HTML pages show with 500 and 200. Cutting 30 bytes ends
    // kRpcAnswer inside the response's end tag; cutting 5 leaves the result whole and breaks only
    // the envelope's closing tag, so the reader must read to the end. mid(38) drops the
    // 38-character XML declaration that envelope() adds, so the document type declaration follows
    // a declaration of its own.
    const std::vector<AnswerCase> cases = {
        {"rpc result", false, kRpcAnswer, 200, Outcome::Result, QStringLiteral("tok\r\nen <ş>")},
        {"rpc nil", false,
         envelope("<m:MvRemoteLoginResponse xmlns:m=\"urn:umvRmServiceIntf-IMvRemoteService\">"
                  "<return xsi:nil=\"true\"/></m:MvRemoteLoginResponse>"),
         200, Outcome::Result, QString()},
        {"document result after another element", true,
         envelope("<DoOperationResponse xmlns=\"http://tempuri.org/\"><Other>x</Other>"
                  "<DoOperationResult>{\"ok\":1}</DoOperationResult></DoOperationResponse>"),
         200, Outcome::Result, QStringLiteral("{\"ok\":1}")},
        {"document result left out (null)", true,
         envelope("<DoOperationResponse xmlns=\"http://tempuri.org/\"/>"), 200, Outcome::Result, QString()},
        {"fault", false, kFault, 500, Outcome::Fault, QStringLiteral("Kayıt bulunamadı: 42")},
        {"fault with a success status", true, kFault, 200, Outcome::Fault, QStringLiteral("Kayıt bulunamadı: 42")},
        {"HTML error page", false, "<!DOCTYPE html><html><body><h1>500 Internal Server Error</h1></body></html>", 500, Outcome::Reply,
         QStringLiteral("h answered HTTP 500 without a SOAP envelope")},
        {"HTML page with success", false, "<!doctype html><html><body>login</body></html>", 200, Outcome::Reply,
         QStringLiteral("The answer of h is not a SOAP envelope")},
        {"plain text", false, "Bad Gateway", 502, Outcome::Reply,
         QStringLiteral("h answered HTTP 502 without a SOAP envelope")},
        {"empty body", false, "", 200, Outcome::Reply, QStringLiteral("The answer of h is not a SOAP envelope")},
        {"other XML", false, "<answer>1</answer>", 200, Outcome::Reply,
         QStringLiteral("The answer of h is not a SOAP envelope")},
        {"truncated", false, kRpcAnswer.left(kRpcAnswer.size() - 30), 200, Outcome::Reply,
         QStringLiteral("The SOAP answer of h is not well-formed")},
        {"truncated after the result", false, kRpcAnswer.left(kRpcAnswer.size() - 5), 200, Outcome::Reply,
         QStringLiteral("is not well-formed")},
        {"another operation's response", false,
         envelope("<m:MvRemoteExecResponse xmlns:m=\"urn:umvRmServiceIntf-IMvRemoteService\">"
                  "<return>x</return></m:MvRemoteExecResponse>"),
         200, Outcome::Reply, QStringLiteral("The SOAP answer of h holds no MvRemoteLoginResponse")},
        {"response in another namespace", false,
         envelope("<m:MvRemoteLoginResponse xmlns:m=\"urn:other\"><return>x</return></m:MvRemoteLoginResponse>"),
         200, Outcome::Reply, QStringLiteral("holds no MvRemoteLoginResponse")},
        {"empty body element", false, envelope(""), 200, Outcome::Reply, QStringLiteral("holds no MvRemoteLoginResponse")},
        {"no body", false,
         "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"></soap:Envelope>", 200,
         Outcome::Reply, QStringLiteral("holds no Body")},
        {"entity declarations", false,
         "<?xml version=\"1.0\"?><!DOCTYPE lol [<!ENTITY a \"aaaaaaaaaa\">]>" + kRpcAnswer.mid(38), 200,
         Outcome::Reply, QStringLiteral("is not a SOAP envelope")},
    };
    for (const AnswerCase &c : cases) {
        SCOPED_TRACE(c.name);
        const SoapInterfaceInfo &info = c.document ? EPlateWebServiceInfo() : MvRemoteServiceInfo();
        const SoapOperation &operation = c.document ? kDoOperation : kLogin;
        // ESoapFault and ESoapReplyError both derive from ESoapError but not from each other, so
        // the order of the catches does not matter. Any other exception leaves the loop and fails
        // the test.
        try {
            const QString result = ReadSoapResponse(c.body, c.status, info, operation, QStringLiteral("h"));
            EXPECT_EQ(c.outcome, Outcome::Result);
            EXPECT_EQ(result, c.expected);
        } catch (const ESoapFault &fault) {
            EXPECT_EQ(c.outcome, Outcome::Fault);
            // Faults must match exactly and carry the fault code. Reply errors need only contain
            // the phrase that sets their case apart.
            EXPECT_EQ(fault.message(), c.expected);
            EXPECT_EQ(fault.faultCode(), QStringLiteral("soap:Server"));
        } catch (const ESoapReplyError &error) {
            EXPECT_EQ(c.outcome, Outcome::Reply);
            EXPECT_TRUE(error.message().contains(c.expected)) << error.message().toStdString();
        }
    }
}
