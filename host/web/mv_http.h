#pragma once
// TMvHttp: plain GET and form POST for scripts that never raise: what goes
// wrong comes back in place of the body as "Error: " and the reason.

#include "toolkit/component.h"

namespace toolkit {
class TStrings;
}

namespace host {

class TMvHttp : public toolkit::TComponent {
    Q_OBJECT
    Q_MOC_INCLUDE("toolkit/data/strings.h")
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvHttp(toolkit::TComponent *AOwner = nullptr);

    Q_INVOKABLE QString GetRequest(const QString &AURL);
    // AParams' "name=value" lines as form fields.
    Q_INVOKABLE QString PostRequest(const QString &AURL, toolkit::TStrings *AParams);

    int MvTagInt = 0;
    QString MvTagStr;
};

// The lines as application/x-www-form-urlencoded text.
QByteArray formFields(const toolkit::TStrings *params);

} // namespace host
