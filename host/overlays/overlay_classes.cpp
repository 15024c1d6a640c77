/*
 * Gives two tables of class metadata for the overlay screens. OverlayClasses returns the three
 * screen classes from one static vector, built on first call and handed out by reference.
 * OverlayPartClasses builds a fresh vector on each call, listing the controls and actions that the
 * overlays' form texts name. overlay_frames.cpp passes that list when it reads a frame's form
 * text.
 */
#include "host/overlays/overlay_classes.h"

#include "host/controls/skin/skin_controls.h"
#include "host/controls/styled/pro_image_list.h"
#include "host/controls/wrappers/syntax_memo.h"
#include "host/forms/basis/basis_actions.h"
#include "host/overlays/guide_form.h"
#include "host/overlays/mv_unit.h"
#include "host/overlays/syntax_form.h"
#include "toolkit/controls/bitmap_list_animation.h"
#include "toolkit/controls/combo_box.h"

namespace host {

const std::vector<const QMetaObject *> &OverlayClasses()
{
    // A function-local static is initialised once, on first call; C++11 makes that initialisation
    // thread-safe. Every caller gets a reference to the same vector for the life of the program.
    static const std::vector<const QMetaObject *> classes = {
        &TFrmMorvaneBasisGuide::staticMetaObject,
        &TmvSyntaxForm::staticMetaObject,
        &TmvUnit::staticMetaObject,
    };
    return classes;
}

// Returned by value, so a caller may keep or change its copy without affecting later calls.
std::vector<const QMetaObject *> OverlayPartClasses()
{
    return {&toolkit::TBitmapListAnimation::staticMetaObject,
            &toolkit::TComboBox::staticMetaObject,
            &controls::TSkinFMXLabel::staticMetaObject,
            &controls::TSkinFMXImage::staticMetaObject,
            &controls::TSkinFMXButton::staticMetaObject,
            &controls::TMvProImageList::staticMetaObject,
            &controls::TMvProImageListViewer::staticMetaObject,
            &controls::TMvSyntaxMemo::staticMetaObject,
            &TBasisAction::staticMetaObject,
            &TTakePhotoAction::staticMetaObject};
}

} // namespace host
