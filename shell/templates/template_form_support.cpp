/*
 * Small helpers that the parts of the template form share. They give one process-wide
 * TTemplateScreens, the application, and the class name scripts see. They also hold the first
 * template form and look up named labels, edits and pictures, giving empty text or a null image
 * when nothing is found.
 */
#include "shell/templates/template_form_support.h"

#include "host/app/script_host.h"
#include "host/controls/skin/picture_source.h"
#include "host/controls/skin/skin_edit.h"
#include "shell/templates/template_screens.h"
#include "toolkit/control.h"
#include "toolkit/controls/label.h"

#include <QMetaClassInfo>

namespace shell::templates {

TTemplateScreens &TemplateScreens()
{
    // Made on first use; tests reset it by assigning a fresh TTemplateScreens.
    static TTemplateScreens screens;
    return screens;
}

namespace detail {

host::TMrvApp *app() { return host::MrvApp(); }

QString scriptClassName(const QObject &object)
{
    const QMetaObject *meta = object.metaObject();
    const int info = meta->indexOfClassInfo("ScriptName");
    // Falls back to the C++ class name when no "ScriptName" class info is declared.
    return QString::fromLatin1(info >= 0 ? meta->classInfo(info).value() : meta->className());
}

QPointer<T_FrmBaseTemplateForm> &firstTemplateForm()
{
    // A QPointer, so it reads null once that form is destroyed.
    static QPointer<T_FrmBaseTemplateForm> form;
    return form;
}

QString childText(toolkit::TComponent *owner, const char *name)
{
    if (auto *label = childNamed<toolkit::TLabel>(owner, name))
        return label->Text();
    return QString();
}

QString editText(toolkit::TComponent *owner, const char *name)
{
    if (auto *edit = childNamed<host::controls::TSkinFMXEdit>(owner, name))
        return edit->Text();
    return QString();
}

QImage listPicture(const QString &link)
{
    toolkit::TBitmap bitmap;
    if (!host::controls::LoadLibraryPicture(host::controls::ImageCachePath(), link, bitmap))
        return QImage();
    return bitmap.image();
}

void setVisible(std::initializer_list<toolkit::TControl *> controls, bool visible)
{
    for (toolkit::TControl *control : controls)
        control->SetVisible(visible);
}

} // namespace detail
} // namespace shell::templates
