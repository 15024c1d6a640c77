/*
 * Provides the desktop implementations of the image chooser's file dialog and permission
 * interfaces, along with two helpers that scale pictures and convert dialog filters.
 * PictureFileDialog and PermissionService return whatever their hooks hold, falling back to these
 * desktop classes.
 */
#include "host/overlays/photo_sources.h"

#include <QFileDialog>

#include <cmath>

namespace host {

namespace {

class DesktopPictureFileDialog final : public IPictureFileDialog {
public:
    QStringList Execute(const QString &filter) override
    {
        return QFileDialog::getOpenFileNames(nullptr, QString(), QString(), QtFileFilter(filter));
    }
};

class DesktopPermissions final : public IPermissionService {
public:
    // Grants everything and ignores both the permissions and the rationale.
    bool RequestPermissions(const QStringList &, const QString &) override { return true; }
};

} // namespace

IPictureFileDialog::~IPictureFileDialog() = default;
IPermissionService::~IPermissionService() = default;

IPictureFileDialog &PictureFileDialog() { return PictureFileDialogHook::getOr<DesktopPictureFileDialog>(); }
IPermissionService &PermissionService() { return PermissionServiceHook::getOr<DesktopPermissions>(); }

QImage PictureNoWiderThan(const QImage &picture, int maxWidth)
{
    if (picture.width() <= maxWidth)
        return picture;
    // Scales the height by the same ratio and rounds it. For example, 4000x3000 with maxWidth 1000
    // gives 750, and 1001x3 gives 2.997, which rounds to 3.
    const int height = int(std::lround(double(picture.height()) * maxWidth / picture.width()));
    return picture.scaled(maxWidth, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QString QtFileFilter(const QString &platformFilter)
{
    const QStringList parts = platformFilter.split(u'|');
    QStringList filters;
    // Pairs are read as description then pattern. A trailing description with no pattern is
    // dropped. "jpeg|*.jpg;*.jpeg" becomes "jpeg (*.jpg *.jpeg)", and the pairs are joined with
    // ";;".
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters.append(QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1].split(u';').join(u' ')));
    return filters.join(QStringLiteral(";;"));
}

} // namespace host
