#include "host/export/clipboard.h"

#include "engine/registry/conversions.h"
#include "engine/registry/typed_values.h"
#include "rtl/string_routines.h"

#include <QClipboard>
#include <QGuiApplication>

namespace host {

namespace {

QClipboard *systemClipboard()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

void SetClipboardValue(const QVariant &Value)
{
    QClipboard *clipboard = systemClipboard();
    if (!clipboard)
        return;
    // The script's own text of the value: numbers and dates as the format
    // settings write them.
    const QString text = rtl::Trim(engine::VariantToStr(engine::ValueFromQVariant(Value, nullptr)));
    if (!text.isEmpty())
        clipboard->setText(text);
}

void GetClipboardValue(QVariant &Value)
{
    if (QClipboard *clipboard = systemClipboard())
        Value = clipboard->text();
}

} // namespace host
