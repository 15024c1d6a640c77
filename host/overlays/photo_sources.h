#pragma once
// What the image chooser asks of the device, each behind an interface that
// the desktop answers with its defaults and tests replace: the picture-file
// dialog of the gallery button, and the permissions of the camera and the
// photo library (a desktop grants them all).

#include "platform/installed_hook.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace host {

class IPictureFileDialog {
public:
    virtual ~IPictureFileDialog();
    // The chosen files (empty when the user gave up); filter as the
    // platform's open dialog writes it ("jpeg|*.jpg;*.jpeg|bitmap|*.bmp").
    virtual QStringList Execute(const QString &filter) = 0;
};
using PictureFileDialogHook = platform::InstalledHook<IPictureFileDialog>;
IPictureFileDialog &PictureFileDialog();

class IPermissionService {
public:
    virtual ~IPermissionService();
    // Whether every permission is granted; the rationale is what the user is
    // told when the platform asks for an explanation.
    virtual bool RequestPermissions(const QStringList &permissions, const QString &rationale) = 0;
};
using PermissionServiceHook = platform::InstalledHook<IPermissionService>;
IPermissionService &PermissionService();

// A picture wider than maxWidth scaled down to it, aspect kept (the height
// rounded); any other picture as it is.
QImage PictureNoWiderThan(const QImage &picture, int maxWidth);

// "jpeg|*.jpg;*.jpeg|bitmap|*.bmp" as a Qt file-dialog filter.
QString QtFileFilter(const QString &platformFilter);

} // namespace host
