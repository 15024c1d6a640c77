#pragma once
// TWebBrowser: a page of HTML shown in the window. It renders what Qt's
// rich-text browser renders (HTML 4 with a part of CSS: text, tables,
// lists, local pictures); it runs no script, loads nothing over the
// network, and has no forms, frames or media. Local pages (file URLs and
// paths) and HTML handed to LoadFromStrings show in place; any other
// web or mail address goes to the system's browser; other schemes are
// refused.

#include "toolkit/controls/styled_control.h"

#include <QPointer>
#include <QUrl>

#include <functional>

class QTextBrowser;

namespace toolkit {

// Opens an address outside the program (the system's browser); true when
// it could. Tests install their own.
using TUrlOpener = std::function<bool(const QUrl &)>;
const TUrlOpener &UrlOpener();
class TScopedUrlOpener {
public:
    explicit TScopedUrlOpener(TUrlOpener opener);
    ~TScopedUrlOpener();
    TScopedUrlOpener(const TScopedUrlOpener &) = delete;
    TScopedUrlOpener &operator=(const TScopedUrlOpener &) = delete;

private:
    TUrlOpener previous_;
};

class TWebBrowser : public TStyledControl {
    Q_OBJECT
    Q_PROPERTY(QString URL READ URL WRITE SetURL)

public:
    Q_INVOKABLE explicit TWebBrowser(toolkit::TComponent *AOwner = nullptr);
    ~TWebBrowser() override;

    QString URL() const { return url_; }
    void SetURL(const QString &value) { Navigate(value); }
    // A local page shows here (EFOpenError with the path and the reason
    // when it cannot be read); another address opens in the system's
    // browser and this page stays.
    Q_INVOKABLE void Navigate(const QString &AURL);
    // Shows HTML; relative addresses in it are taken from BaseURL.
    Q_INVOKABLE void LoadFromStrings(const QString &AContent, const QString &ABaseURL);
    Q_INVOKABLE void Reload();
    // The HTML shown now.
    QString html() const { return html_; }

    TEventSlot<TNotifyEvent> OnDidFinishLoad{this, "OnDidFinishLoad"};

protected:
    QWidget *createView() override;

private:
    void show();

    QString url_;
    QString html_;
    QUrl base_;
    // Navigated to a page (Reload reads it again), or given HTML.
    bool fromFile_ = false;
    QPointer<QTextBrowser> browser_;
};

} // namespace toolkit
