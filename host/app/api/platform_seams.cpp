/*
 * Supplies the clipboard the script API uses: whatever ClipboardValuesHook has installed, else
 * TextClipboard, which carries a value's text through Qt's clipboard.
 */
#include "host/app/api/platform_seams.h"

#include <QClipboard>
#include <QGuiApplication>

namespace host {

namespace {

class TextClipboard final : public IClipboardValues {
public:
    void SetClipboardValue(const QVariant &value) override
    {
        if (QClipboard *clipboard = guiClipboard())
            clipboard->setText(value.toString());
    }
    QVariant GetClipboardValue() override
    {
        QClipboard *clipboard = guiClipboard();
        return clipboard ? QVariant(clipboard->text()) : QVariant(QString());
    }

private:
    static QClipboard *guiClipboard()
    {
        // Without a GUI application instance there is no clipboard: setting does nothing and
        // getting gives an empty string.
        return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                              : nullptr;
    }
};

} // namespace

IClipboardValues &ClipboardValues() { return ClipboardValuesHook::getOr<TextClipboard>(); }

} // namespace host
