#pragma once
// The web-view form a script opens with OpenWebViewForm: a browser filling
// the form under a top bar whose back button closes it. Nothing owns the
// form, so closing it frees it.

#include "toolkit/forms/form.h"

namespace toolkit {
class TButton;
class TWebBrowser;
} // namespace toolkit

namespace host {

namespace controls {
class TMvRecTangle;
}

class TFrmBaseWebView : public toolkit::TForm {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TFrmBaseWebView(toolkit::TComponent *AOwner = nullptr);

    toolkit::TWebBrowser *BasisWebBrowser = nullptr;
    controls::TMvRecTangle *LytTopBar = nullptr;
    toolkit::TButton *BtnGoBack = nullptr;
    toolkit::TButton *BtnFormMenu = nullptr;
    toolkit::TButton *BtnFormPictureShare = nullptr;

private:
    void BtnGoBackClick(QObject *Sender);
};

// Creates the form without owner, lets its browser navigate to the address
// and shows it; the form it shows.
TFrmBaseWebView *OpenWebViewForm(const QString &URL);

} // namespace host
