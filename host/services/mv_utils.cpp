/*
 * Gives scripts a clipboard writer that ignores blank text and does nothing unless the running
 * application is a QGuiApplication.
 */
#include "host/services/mv_utils.h"

#include <QClipboard>
#include <QGuiApplication>

namespace host {

TMvUtils::TMvUtils(QObject *owner) : QObject(owner) {}

void TMvUtils::SaveToClipBoard(const QString &strData)
{
    if (strData.trimmed().isEmpty() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(strData);
}

} // namespace host
