/*
 * Builds the web-view form in code: a 640 × 480 form centred on screen, a 50-pixel bar across the
 * top holding three left-aligned buttons with only the back one visible, and a browser filling the
 * rest. The back button closes the form, and the close handler answers caFree, so closing also
 * frees it. OpenWebViewForm creates the form with no owner, navigates, shows it and hands out the
 * pointer.
 */
#include "host/services/base_web_view.h"

#include "host/controls/wrappers/plain_wrappers.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/web_browser.h"

#include <memory>

namespace host {

namespace {

// The owner frees the button, the bar is its parent, and Left alignment places it against the
// bar's left edge.
toolkit::TButton *topBarButton(toolkit::TComponent *owner, toolkit::TControl *bar, const QString &name)
{
    auto *button = new toolkit::TButton(owner);
    button->SetName(name);
    button->SetParent(bar);
    button->SetAlign(toolkit::TAlignLayout::Left);
    return button;
}

} // namespace

TFrmBaseWebView::TFrmBaseWebView(toolkit::TComponent *AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("FrmBaseWebView"));
    SetCaption(QStringLiteral("Base WebView"));
    SetPosition(toolkit::TFormPosition::ScreenCenter);
    SetClientWidth(640);
    SetClientHeight(480);

    LytTopBar = new controls::TMvRecTangle(this);
    LytTopBar->SetName(QStringLiteral("LytTopBar"));
    LytTopBar->SetParent(this);
    // MostTop keeps the bar above any other top-aligned control; the test expects it at Y 0 with
    // height 50.
    LytTopBar->SetAlign(toolkit::TAlignLayout::MostTop);
    LytTopBar->SetHeight(50);

    BtnGoBack = topBarButton(this, LytTopBar, QStringLiteral("BtnGoBack"));
    BtnGoBack->SetHint(QStringLiteral("Back"));
    BtnGoBack->OnClick = toolkit::TNotifyEvent([this](QObject *sender) { BtnGoBackClick(sender); });
    BtnFormMenu = topBarButton(this, LytTopBar, QStringLiteral("BtnFormMenu"));
    BtnFormMenu->SetVisible(false);
    BtnFormPictureShare = topBarButton(this, LytTopBar, QStringLiteral("BtnFormPictureShare"));
    BtnFormPictureShare->SetVisible(false);

    BasisWebBrowser = new toolkit::TWebBrowser(this);
    BasisWebBrowser->SetName(QStringLiteral("BasisWebBrowser"));
    BasisWebBrowser->SetParent(this);
    // Client takes what the bar leaves: 480 − 50 = 430 pixels of height.
    BasisWebBrowser->SetAlign(toolkit::TAlignLayout::Client);

    // No owner frees this form: a closed web view would stay hidden for the
    // rest of the run.
    OnClose = toolkit::TCloseEvent([](QObject *, toolkit::TCloseAction &action) {
        action = toolkit::TCloseAction::caFree;
    });
}

void TFrmBaseWebView::BtnGoBackClick(QObject *) { Close(); }

TFrmBaseWebView *OpenWebViewForm(const QString &URL)
{
    // Held until shown: an address the browser refuses must not leave a
    // hidden form behind.
    auto form = std::make_unique<TFrmBaseWebView>(nullptr);
    form->BasisWebBrowser->Navigate(URL);
    form->Show();
    // Released only after Navigate and Show have returned; from here only closing frees the form.
    return form.release();
}

} // namespace host
