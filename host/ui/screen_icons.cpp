/*
 * Maps each TScreenIcon to an icon-theme name and a Qt standard pixmap. The themed icon is used
 * only when painting it on a 16-pixel square leaves at least one visible pixel; otherwise the
 * style's standard icon is used. The theme settings are adjusted once, on the first lookup.
 * ScreenIconImage and ShowScreenIcon both take their icon from ScreenIcon.
 */
#include "host/ui/screen_icons.h"

#include "toolkit/controls/button.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include <mutex>

namespace host::ui {

namespace {

// The icon set that scripts/install-deps installs.
const QString kIconSetName = QStringLiteral("breeze");

struct IconNames {
    const char *themeName;
    QStyle::StandardPixmap standard;
};

IconNames namesOf(TScreenIcon role)
{
    switch (role) {
    case TScreenIcon::Menu:
        return {"application-menu", QStyle::SP_FileDialogListView};
    case TScreenIcon::Back:
        return {"go-previous", QStyle::SP_ArrowBack};
    case TScreenIcon::Share:
        return {"document-share", QStyle::SP_DialogSaveButton};
    case TScreenIcon::Project:
        return {"folder-documents", QStyle::SP_DirIcon};
    case TScreenIcon::Avatar:
        return {"user-identity", QStyle::SP_DirHomeIcon};
    case TScreenIcon::SortAscending:
        return {"view-sort-ascending", QStyle::SP_ArrowUp};
    case TScreenIcon::SortDescending:
        return {"view-sort-descending", QStyle::SP_ArrowDown};
    case TScreenIcon::Success:
        return {"dialog-positive", QStyle::SP_DialogApplyButton};
    case TScreenIcon::Failure:
        return {"dialog-error", QStyle::SP_MessageBoxCritical};
    case TScreenIcon::Close:
        return {"window-close", QStyle::SP_DialogCloseButton};
    case TScreenIcon::Confirm:
        // Confirm falls back to the same standard pixmap as Success.
        return {"dialog-ok-apply", QStyle::SP_DialogApplyButton};
    case TScreenIcon::PictureFile:
        return {"document-open", QStyle::SP_DialogOpenButton};
    case TScreenIcon::Camera:
        return {"camera-photo", QStyle::SP_DriveCDIcon};
    case TScreenIcon::Delete:
        return {"edit-delete", QStyle::SP_TrashIcon};
    case TScreenIcon::Logout:
        return {"system-log-out", QStyle::SP_DialogCancelButton};
    case TScreenIcon::Exit:
        return {"application-exit", QStyle::SP_TitleBarCloseButton};
    }
    // Reached only for a value outside the listed roles.
    return {"", QStyle::SP_CustomBase};
}

// Platforms without a desktop (the offscreen one, a bare X server) name no
// icon theme, or only the empty base theme: the installed set is used then,
// and behind any other theme for the names that theme lacks.
void chooseIconSetOnce()
{
    // call_once limits the theme setup to the first ScreenIcon call, even when the first calls
    // come from several threads at once.
    static std::once_flag once;
    std::call_once(once, [] {
        const QString current = QIcon::themeName();
        // A theme the platform has already chosen is kept; only a missing theme or hicolor is
        // replaced.
        if (current.isEmpty() || current == QStringLiteral("hicolor"))
            QIcon::setThemeName(kIconSetName);
        if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QStringLiteral("hicolor"))
            QIcon::setFallbackThemeName(kIconSetName);
        const QString shared = QStringLiteral("/usr/share/icons");
        QStringList paths = QIcon::themeSearchPaths();
        // The system icon folder is added at the end of the search paths, only when it exists and
        // is not already listed.
        if (!paths.contains(shared) && QDir(shared).exists()) {
            paths << shared;
            QIcon::setThemeSearchPaths(paths);
        }
    });
}

// Any pixel with nonzero alpha counts. Converting to ARGB32 first lets one loop read an image of
// any source format as QRgb values.
bool drawsSomething(const QImage &image)
{
    if (image.isNull())
        return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 0)
                return true;
    }
    return false;
}

QImage onSquare(const QIcon &icon, int side)
{
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    // The fill is needed because a new QImage's pixels are not initialized. A null icon returns
    // this transparent square, which drawsSomething then rejects.
    square.fill(Qt::transparent);
    if (icon.isNull())
        return square;
    QPainter painter(&square);
    icon.paint(&painter, QRect(0, 0, side, side));
    return square;
}

QIcon standardIcon(QStyle::StandardPixmap which)
{
    QStyle *style = QApplication::style();
    // With no style, the result is a null icon.
    return style ? style->standardIcon(which) : QIcon();
}

} // namespace

QIcon ScreenIcon(TScreenIcon role)
{
    chooseIconSetOnce();
    const IconNames names = namesOf(role);
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(names.themeName));
    // Checking painted pixels, rather than only whether the icon object exists, catches a themed
    // icon that draws nothing at 16 pixels.
    if (drawsSomething(onSquare(themed, 16)))
        return themed;
    return standardIcon(names.standard);
}

// std::max keeps the side at 1 or more, so a side of 0 or -5 still gives a 1×1 image.
QImage ScreenIconImage(TScreenIcon role, int side) { return onSquare(ScreenIcon(role), std::max(side, 1)); }

void ShowScreenIcon(toolkit::TCustomButton &button, TScreenIcon role, int side)
{
    auto *view = qobject_cast<QAbstractButton *>(button.view());
    // Only a view that is a QAbstractButton can show an icon; any other view is left as it is.
    if (!view)
        return;
    view->setIcon(ScreenIcon(role));
    view->setIconSize(QSize(side, side));
    // The icon-only style keeps a tool button from drawing its caption beside the icon.
    if (auto *tool = qobject_cast<QToolButton *>(view))
        tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

} // namespace host::ui
