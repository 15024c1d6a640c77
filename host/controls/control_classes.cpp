/*
 * Lists the meta-objects of the skin classes, styled controls, wrappers and helper objects and
 * hands them to a scripter, which defines each class from its run-time type information.
 * Publishing then adds the host::controls enumerations as script constants and two objects that
 * live for the whole process, marked as held by the host so scripts never free them.
 * RegisterStyledControlClasses defines the classes before publishing; PublishStyledControlObjects
 * can also be called on its own. A separate call registers two classes with the toolkit's
 * streaming class table.
 */
#include "host/controls/control_classes.h"

#include "engine/scripter/scripter.h"
#include "host/controls/style/component_setup.h"
#include "host/controls/styled/pro_edit.h"
#include "host/controls/styled/pro_image_list.h"
#include "host/controls/wrappers/data_wrappers.h"
#include "host/controls/wrappers/layout_wrappers.h"
#include "host/controls/wrappers/qr_code.h"
#include "host/controls/wrappers/syntax_memo.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "host/app/script_held_objects.h"
#include "host/controls/wrappers/utility_objects.h"
#include "toolkit/streaming/class_table.h"

namespace host::controls {

const std::vector<const QMetaObject *> &StyledControlClasses()
{
    // Built once, on the first call, and shared by every later caller.
    static const std::vector<const QMetaObject *> classes = {
        // The skin layer.
        &TSkinParam::staticMetaObject, &TSkinRectParam::staticMetaObject, &TSkinTextParam::staticMetaObject,
        &TSkinPictureParam::staticMetaObject, &TSkinMaterial::staticMetaObject, &TSkinFMXControl::staticMetaObject,
        &TSkinFMXPanel::staticMetaObject, &TSkinFMXLabel::staticMetaObject, &TSkinFMXButton::staticMetaObject,
        &TSkinFMXImage::staticMetaObject, &TSkinFMXCheckBox::staticMetaObject, &TSkinImageList::staticMetaObject,
        &TSkinFMXImageListViewer::staticMetaObject, &TSkinFMXEdit::staticMetaObject,
        &TSkinFMXDateEdit::staticMetaObject,
        // The styled controls.
        &TMVProSettings::staticMetaObject, &TMvProEdit::staticMetaObject, &TMvProSearchEdit::staticMetaObject,
        &TMvProLabel::staticMetaObject, &TMvProPanel::staticMetaObject, &TMvProImage::staticMetaObject,
        &TMvProButton::staticMetaObject, &TMvProDateEdit::staticMetaObject, &TMvProImageList::staticMetaObject,
        &TMvProImageListViewer::staticMetaObject,
        // Toolkit bases of the wrappers below that the toolkit's own list
        // leaves out.
        &toolkit::TGridPanelLayoutItem::staticMetaObject, &toolkit::TGridPanelControlItem::staticMetaObject,
        &toolkit::TGridPanelLayout::staticMetaObject, &toolkit::TBitmapListAnimation::staticMetaObject,
        // The wrappers.
        &TMvRadioButton::staticMetaObject, &TMvCheckBox::staticMetaObject, &TMvHorzScrollBox::staticMetaObject,
        &TMvVertScrollBox::staticMetaObject, &TMvRecTangle::staticMetaObject, &TMvCircle::staticMetaObject,
        &TMvImage::staticMetaObject, &TMvTimer::staticMetaObject, &TMvGridPanelLayout::staticMetaObject,
        &TMvBitMapListAnimation::staticMetaObject, &TMvOrPanel::staticMetaObject,
        &TMvOrCheckBox::staticMetaObject, &TMvOrImage::staticMetaObject, &TMvOrImageList::staticMetaObject,
        &TMvOrLabel::staticMetaObject, &TMvOrButton::staticMetaObject, &TMvSkinFMXEdit::staticMetaObject,
        &TMvButton::staticMetaObject, &TMvLabel::staticMetaObject, &TMvEdit::staticMetaObject,
        &TMvPanel::staticMetaObject, &TMvSwitch::staticMetaObject, &TMvLayout::staticMetaObject,
        &TFloatAnimation::staticMetaObject, &TMvMenuFrame::staticMetaObject,
        &TMvQRCodeGenerator::staticMetaObject, &TMvSyntaxMemo::staticMetaObject, &TMvHTMLText::staticMetaObject,
        &TMvExpander::staticMetaObject, &TMVDataSource::staticMetaObject, &TMvRadioGroup::staticMetaObject,
        &TMvProRadioGroup::staticMetaObject, &TMvPageControlContainer::staticMetaObject,
        &TMvWebBrowser::staticMetaObject, &TMvStringList::staticMetaObject, &TMvComboBox::staticMetaObject,
        &TMvProComboBox::staticMetaObject, &TMvNumberBox::staticMetaObject, &TMvDateEdit::staticMetaObject,
        &TMvStringGrid::staticMetaObject, &TMvPageControl::staticMetaObject, &TMvMotionSensor::staticMetaObject,
        // Helper objects.
        &TmvControl::staticMetaObject, &TMvMath::staticMetaObject, &TmvComponentSetup::staticMetaObject,
    };
    return classes;
}

TmvComponentSetup &ComponentSetupObject()
{
    // One object for the process, created on first use; the same address is marked held and added
    // to the scripter.
    static TmvComponentSetup object;
    return object;
}

TMvMath &MathObject()
{
    // Like ComponentSetupObject: one object, made on the first call, whose address scripts reach
    // as mvMath.
    static TMvMath object;
    return object;
}

void RegisterStyledControlClasses(TseCustomScripter &scripter)
{
    // Every listed class is defined, in list order, before the objects are published.
    for (const QMetaObject *meta : StyledControlClasses())
        scripter.DefineClassByRTTI(meta);
    PublishStyledControlObjects(scripter);
}

void PublishStyledControlObjects(TseCustomScripter &scripter)
{
    // taFloat, salCenter, mvLeft...: script constants by their names.
    const QMetaObject &enumerations = host::controls::staticMetaObject;
    // Walks the enumerators declared on the namespace's meta-object; flag types are skipped, so
    // only plain enumerations become constants.
    for (int i = enumerations.enumeratorOffset(); i < enumerations.enumeratorCount(); ++i)
        if (!enumerations.enumerator(i).isFlag())
            scripter.AddEnumeration(enumerations.enumerator(i));
    // Objects of the whole run: scripts use them, never free them.
    MarkHostHeld(&ComponentSetupObject());
    MarkHostHeld(&MathObject());
    scripter.AddObject(QStringLiteral("mvComponent"), &ComponentSetupObject());
    scripter.AddObject(QStringLiteral("mvMath"), &MathObject());
}

void RegisterStreamedControlClasses()
{
    // Only TMvEdit and TMvButton are registered for streaming here; the other classes go only to
    // the scripter.
    toolkit::RegisterClasses({&TMvEdit::staticMetaObject, &TMvButton::staticMetaObject});
}

} // namespace host::controls
