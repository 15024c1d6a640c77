#pragma once
// SOAP 1.1 envelopes of the two service styles the clients speak: remote
// procedure calls with SOAP encoding (typed string parts) and
// document/literal calls (the operation's element with one child per
// parameter, in the interface's namespace). Built and read with Qt's XML
// stream classes.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace host::soap {

enum class SoapStyle { Rpc, Document };

// How an interface is registered: the same for all of its operations.
struct SoapInterfaceInfo {
    QString Namespace;
    // "%operationName%" stands for the operation's name.
    QString SoapActionPattern;
    SoapStyle Style = SoapStyle::Rpc;
    QString WsdlService;
    QString WsdlPort;
};

struct SoapOperation {
    QString Name;
    QStringList ParameterNames;
    // Document style: the element of the response that holds the result.
    // Remote procedure calls take the response's first part, whatever its
    // name.
    QString ReturnName;
};

QString SoapActionOf(const SoapInterfaceInfo &interfaceInfo, const SoapOperation &operation);

// The request envelope (UTF-8). Raises ESoapError when an argument holds a
// character that XML cannot carry; the message names the parameter only.
QByteArray BuildSoapRequest(const SoapInterfaceInfo &interfaceInfo, const SoapOperation &operation,
                            const QStringList &arguments);

// The operation's result from a response body. A fault raises ESoapFault
// with the fault string; anything that is not a well-formed envelope with the
// operation's response raises ESoapReplyError naming `peer` (the service's
// host) and, when it is not a success, the HTTP status.
QString ReadSoapResponse(const QByteArray &body, int httpStatus, const SoapInterfaceInfo &interfaceInfo,
                         const SoapOperation &operation, const QString &peer);

} // namespace host::soap
