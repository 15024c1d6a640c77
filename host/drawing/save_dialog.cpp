/*
 * Asks the user for a file name through the dialog that SaveFileDialog hands out, which is built
 * with DesktopSaveFileDialog passed to the hook's getOr. That dialog shows Qt's save-file dialog
 * with no parent and no caption, starting at the offered name.
 */
#include "host/drawing/save_dialog.h"

#include "host/overlays/photo_sources.h"

#include <QFileDialog>

namespace host {

namespace {

class DesktopSaveFileDialog final : public ISaveFileDialog {
public:
    QString Execute(const QString &filter, const QString &fileName) override
    {
        return QFileDialog::getSaveFileName(nullptr, QString(), fileName, QtFileFilter(filter));
    }
};

} // namespace

ISaveFileDialog::~ISaveFileDialog() = default;
ISaveFileDialog &SaveFileDialog() { return SaveFileDialogHook::getOr<DesktopSaveFileDialog>(); }

bool TSaveDialog::Execute()
{
    const QString chosen = SaveFileDialog().Execute(Filter, FileName);
    // An empty answer means the user gave up, so FileName keeps the offered name.
    if (chosen.isEmpty())
        return false;
    FileName = chosen;
    return true;
}

} // namespace host
