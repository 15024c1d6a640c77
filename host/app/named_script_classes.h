#pragma once
// Classes scripts can name that add nothing to their base: the script forms
// "TmvForm" and "TmvGuideForm" (a base form of script forms and a guide
// form under names of their own, which the shell tells apart from the
// template lists), and "TIdHTTPRequest", the request object of the HTTP
// client's platform, which scripts may declare and create.

#include "host/forms/basis/basis_form.h"
#include "host/overlays/guide_form.h"

namespace host {

class TmvForm : public TFrmMorvaneBasisForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TmvForm")

public:
    Q_INVOKABLE explicit TmvForm(toolkit::TComponent *AOwner = nullptr);
};

class TmvGuideForm : public TFrmMorvaneBasisGuide {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TmvGuideForm")

public:
    Q_INVOKABLE explicit TmvGuideForm(toolkit::TComponent *AOwner = nullptr);
};

class TIdHTTPRequest : public toolkit::TPersistent {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TIdHTTPRequest")

public:
    Q_INVOKABLE TIdHTTPRequest() = default;
};

} // namespace host
