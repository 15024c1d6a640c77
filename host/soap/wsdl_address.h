#pragma once
// The endpoint a WSDL document gives for one port of one service: the
// location of the port's soap:address, resolved against the document's own
// address when it is relative.

#include <QByteArray>
#include <QString>

namespace host::soap {

// Raises ESoapReplyError when the document is not a WSDL, is malformed, or
// names no address for that port of that service. `peer` names the host in
// messages.
QString SoapAddressFromWsdl(const QByteArray &wsdl, const QString &service, const QString &port,
                            const QString &wsdlLocation, const QString &peer);

} // namespace host::soap
