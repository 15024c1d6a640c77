// The web browser stand-in: local pages and HTML show in place, other
// web and mail addresses go to the system's browser, other schemes and
// unreadable pages are errors.

#include "toolkit/controls/web_browser.h"
#include "toolkit/errors.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace toolkit {
namespace {

TEST(WebBrowser, ShowsLocalPagesAndSendsOtherAddressesOut)
{
    QList<QUrl> opened;
    TScopedUrlOpener opener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.html"));
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body><h1>Hello</h1><a href=\"other.html\">next</a></body></html>");
    }
    TWebBrowser browser;
    int loads = 0;
    browser.OnDidFinishLoad = TNotifyEvent([&](QObject *) { ++loads; });
    browser.Navigate(page);
    EXPECT_EQ(browser.URL(), page);
    EXPECT_EQ(loads, 1);
    auto *view = static_cast<QTextBrowser *>(browser.view());
    EXPECT_TRUE(view->toPlainText().startsWith(QStringLiteral("Hello")));

    browser.Navigate(QStringLiteral("https://example.org/a?b=1"));
    EXPECT_EQ(opened, QList<QUrl>({QUrl(QStringLiteral("https://example.org/a?b=1"))}));
    EXPECT_EQ(browser.URL(), page);
    EXPECT_EQ(loads, 1);
    // Schemes that would start some other program are refused.
    for (const char *address : {"smb://host/share/tool.exe", "ftp://example.org/x", "x-custom:run"})
        EXPECT_THROW(browser.Navigate(QString::fromLatin1(address)), EInvalidOperation) << address;
    browser.Navigate(QStringLiteral("mailto:someone@example.org"));
    EXPECT_EQ(opened.size(), 2);

    browser.LoadFromStrings(QStringLiteral("<p>Inline <b>text</b></p>"), dir.path() + QStringLiteral("/"));
    EXPECT_EQ(view->toPlainText(), QStringLiteral("Inline text"));
    EXPECT_EQ(loads, 2);
    browser.Reload();
    EXPECT_EQ(loads, 3);

    // A link to a page that is not there.
    EXPECT_THROW(browser.Navigate(dir.filePath(QStringLiteral("other.html"))), EFOpenError);
    EXPECT_EQ(view->toPlainText(), QStringLiteral("Inline text"));
}

} // namespace
} // namespace toolkit
