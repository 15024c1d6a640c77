// The web-view form: its layout as the user sees it, the back button, and
// what an address the browser refuses leaves behind.
#include "host/services/base_web_view.h"

#include "host/controls/testsupport/table_dataset.h"
#include "host/controls/wrappers/plain_wrappers.h"
#include "rtl/exception.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/web_browser.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace host;

namespace {

// Objects marked by deleteLater are deleted only when DeferredDelete events are sent, because no
// event loop runs here; processEvents then handles the other pending events.
void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

TEST(BaseWebView, OpensALocalPageUnderItsTopBarAndTheBackButtonClosesAndFreesIt)
{
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.html"));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body><p>Merhaba dünya</p></body></html>");
    file.close();

    // A QPointer turns null when the form is deleted, which the end of the test checks.
    QPointer<TFrmBaseWebView> form = OpenWebViewForm(QUrl::fromLocalFile(page).toString());
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->Caption(), QStringLiteral("Base WebView"));
    EXPECT_EQ(form->ClientWidth(), 640);
    EXPECT_EQ(form->ClientHeight(), 480);
    EXPECT_EQ(form->Owner(), nullptr);
    // The local page written above appears in the browser's HTML.
    EXPECT_TRUE(form->BasisWebBrowser->html().contains(QStringLiteral("Merhaba dünya")));
    // The bar takes the top 50 pixels, the browser the rest.
    EXPECT_EQ(form->LytTopBar->Position()->Y(), 0);
    EXPECT_EQ(form->LytTopBar->Height(), 50);
    EXPECT_EQ(form->BasisWebBrowser->Position()->Y(), 50);
    // 430 is the client height of 480 minus the bar's 50.
    EXPECT_EQ(form->BasisWebBrowser->Height(), 430);
    EXPECT_EQ(form->BtnGoBack->Hint(), QStringLiteral("Back"));
    EXPECT_TRUE(form->BtnGoBack->Visible());
    EXPECT_FALSE(form->BtnFormMenu->Visible());
    EXPECT_FALSE(form->BtnFormPictureShare->Visible());
    // Grabs the window at 640 × 480 and saves the image under that file name.
    const QImage shot = host::testing::GrabAndSave(*form->window(), QSize(640, 480), QStringLiteral("base_web_view.png"));
    EXPECT_EQ(shot.size(), QSize(640, 480));

    // Click runs BtnGoBackClick, which closes the form; its close action frees it once deferred
    // deletes run.
    form->BtnGoBack->Click();
    runDeferredDeletes();
    EXPECT_FALSE(form);
}

TEST(BaseWebView, AnAddressTheBrowserRefusesLeavesNoFormBehind)
{
    // Counted first, so forms left by other tests do not affect the comparison.
    const auto formsBefore = toolkit::TCommonCustomForm::allForms().size();
    // Each refused address throws out of OpenWebViewForm, and the form created for it must be gone
    // afterwards.
    EXPECT_THROW(OpenWebViewForm(QStringLiteral("javascript:alert(1)")), rtl::Exception);
    EXPECT_THROW(OpenWebViewForm(QStringLiteral("file:///no/such/page.html")), rtl::Exception);
    runDeferredDeletes();
    EXPECT_EQ(toolkit::TCommonCustomForm::allForms().size(), formsBefore);
}
