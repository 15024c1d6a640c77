/*
 * Shows HTML in a QTextBrowser and routes addresses. Navigate turns text into a URL. A local file
 * is read, decoded and shown in place; http, https and mailto go to the installed opener; other
 * schemes throw. Navigate and LoadFromStrings both store html_, base_, url_ and fromFile_. show()
 * pushes those into the view whenever one exists, and Reload repeats whichever call produced the
 * page. The opener is a function-local static that TScopedUrlOpener replaces for its lifetime.
 */
#include "toolkit/controls/web_browser.h"

#include "toolkit/data/encoding.h"
#include "toolkit/data/file_access.h"
#include "toolkit/errors.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QTextBrowser>

namespace toolkit {

namespace {
TUrlOpener &installedOpener()
{
    static TUrlOpener opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return opener;
}

// A path, or a URL whose scheme names none (a drive letter or nothing).
QUrl urlOf(const QString &text)
{
    const QUrl url(text);
    if (url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(LocalFilePath(text));
}
} // namespace

const TUrlOpener &UrlOpener() { return installedOpener(); }

// The previous opener is moved out here and restored by the destructor, so nested scopes unwind in
// reverse order.
TScopedUrlOpener::TScopedUrlOpener(TUrlOpener opener) : previous_(std::move(installedOpener()))
{
    installedOpener() = std::move(opener);
}

TScopedUrlOpener::~TScopedUrlOpener() { installedOpener() = std::move(previous_); }

TWebBrowser::TWebBrowser(TComponent *AOwner) : TStyledControl(AOwner) { SetBounds(0, 0, 300, 300); }

TWebBrowser::~TWebBrowser() { beginDestroy(); }

QWidget *TWebBrowser::createView()
{
    auto *view = new QTextBrowser;
    browser_ = view;
    // The view never follows a link itself. Each clicked link is resolved against the page's base
    // and goes through Navigate, so clicked links face the same scheme check.
    view->setOpenLinks(false);
    connect(view, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) {
        DispatchGuarded([&] { Navigate(base_.resolved(link).toString()); });
    });
    show();
    return view;
}

void TWebBrowser::show()
{
    if (!browser_)
        return;
    browser_->document()->setBaseUrl(base_);
    browser_->setSearchPaths({QFileInfo(base_.toLocalFile()).absolutePath()});
    browser_->setHtml(html_);
}

void TWebBrowser::Navigate(const QString &AURL)
{
    const QUrl url = urlOf(AURL.trimmed());
    if (!url.isLocalFile()) {
        // A page's link may name any scheme, and the desktop hands each to
        // whatever program claims it: only web and mail addresses go out.
        const QString scheme = url.scheme().toLower();
        if (scheme != u"http" && scheme != u"https" && scheme != u"mailto")
            throw EInvalidOperation(QStringLiteral("Cannot open the address '%1'").arg(AURL));
        UrlOpener()(url);
        return;
    }
    const QString path = url.toLocalFile();
    // The file is read before any member changes, so a page that cannot be read leaves the current
    // page, URL and base untouched.
    html_ = TEncoding::decodeFile(ReadFileBytes(path), nullptr);
    // Text that does not look like rich text and has no .html or .htm ending is escaped as plain
    // text; a .htm file stays HTML even when it looks plain.
    if (!Qt::mightBeRichText(html_) && !path.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive)
        && !path.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive))
        html_ = Qt::convertFromPlainText(html_);
    url_ = AURL;
    base_ = url;
    fromFile_ = true;
    show();
    (void)OnDidFinishLoad.fire(this);
}

void TWebBrowser::LoadFromStrings(const QString &AContent, const QString &ABaseURL)
{
    html_ = AContent;
    // An empty base gives an empty QUrl, so relative addresses have nothing to resolve against.
    base_ = ABaseURL.isEmpty() ? QUrl() : urlOf(ABaseURL);
    url_ = ABaseURL;
    fromFile_ = false;
    show();
    (void)OnDidFinishLoad.fire(this);
}

void TWebBrowser::Reload()
{
    // For a file, Reload reads it again from disk. For given HTML, it shows the stored html_ with
    // the same base. Either way OnDidFinishLoad fires again.
    if (fromFile_)
        Navigate(url_);
    else
        LoadFromStrings(html_, url_);
}

} // namespace toolkit
