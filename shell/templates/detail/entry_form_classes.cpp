/*
 * Lists the meta-objects of the control classes that the detail form's screen text may name.
 * T_FrmBaseTemplateXDetail passes this list to ReadScreenFormText, so those classes can be created
 * while the form text is read. A class used in the form text needs its entry here.
 */
#include "shell/templates/detail/entry_form_classes.h"

#include "host/controls/styled/pro_image_list.h"
#include "host/controls/wrappers/float_animation.h"
#include "host/controls/wrappers/plain_wrappers.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "toolkit/controls/tab_control.h"

namespace shell::templates::detail {

std::vector<const QMetaObject *> EntryFormClasses()
{
    return {
        &host::controls::TMvButton::staticMetaObject,
        &host::controls::TMvImage::staticMetaObject,
        &host::controls::TMvSkinFMXEdit::staticMetaObject,
        &host::controls::TMvProImageList::staticMetaObject,
        &host::controls::TMvProImageListViewer::staticMetaObject,
        &host::controls::TFloatAnimation::staticMetaObject,
        &toolkit::TTabControl::staticMetaObject,
    };
}

} // namespace shell::templates::detail
