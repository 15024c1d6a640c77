// The form utilities of the base form: finding components, pictures and
// colours, window state and gestures, intersection tests for simple games,
// grid bindings, the default drawing of string-grid cells and SQL dates.

#include "host/forms/basis/basis_form.h"

#include "host/app/float_animation.h"
#include "host/controls/skin/picture_source.h"
#include "host/controls/skin/skin_material.h"
#include "host/controls/style/style_values.h"
#include "host/controls/styled/pro_controls.h"
#include "host/controls/wrappers/plain_wrappers.h"
#include "host/forms/basis/grid_default_draw_cell.h"
#include "platform/dialogs.h"
#include "rtl/date_time.h"
#include "rtl/format_settings.h"
#include "services/lang_texts.h"
#include "toolkit/controls/grid.h"
#include "toolkit/controls/touch_manager.h"
#include "toolkit/data/bind_source.h"
#include "toolkit/data/data_links.h"
#include "toolkit/data/string_list.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/value_record.h"

#include <memory>

namespace host {

namespace {

using Form = TFrmMorvaneBasisForm;

// Shown by the intersection tests when a control or container is hidden; the test still runs
// afterwards, so the message is only a warning.
const QString kControlsMustBeVisible = QStringLiteral("Controls Must Be Visible!");

// The picture of an address through the image cache, into the host's files
// folder (straight from the address while no project gives one); false, the
// target untouched, when none results.
bool loadPicture(const QString &url, toolkit::TBitmap &target)
{
    const QString folder = controls::ImageCachePath();
    return folder.isEmpty() ? controls::LoadPictureFromUrl(url, target)
                            : controls::LoadLibraryPicture(folder, url, target);
}

// The children of the container that count for the intersection tests:
// named, visible controls other than A, in order.
template <class Visit>
void walkIntersecting(toolkit::TControl *a, toolkit::TFmxObject *container, Visit visit)
{
    // A's rectangle is read once and compared with each child's BoundsRect; Visit returns false to
    // stop the walk at that child, or true to go on to the next one.
    const toolkit::TRectF bounds = a->BoundsRect();
    for (int i = 0; i < container->ChildrenCount(); ++i) {
        auto *child = qobject_cast<toolkit::TControl *>(container->Children(i));
        if (!child || child == a || child->Name().isEmpty() || !child->Visible())
            continue;
        if (child->BoundsRect().IntersectsWith(bounds) && !visit(child))
            return;
    }
}

// Controls and forms answer by their Visible flag; any other object counts as visible, so it never
// raises the warning.
bool isVisible(const QObject *object)
{
    if (const auto *control = qobject_cast<const toolkit::TControl *>(object))
        return control->Visible();
    if (const auto *form = qobject_cast<const toolkit::TCommonCustomForm *>(object))
        return form->Visible();
    return true;
}

} // namespace

// Looks the name up with the form's FindComponent. On a miss the user sees the text picked from
// the two-part string, and the caller gets null and must check for it.
toolkit::TComponent *Form::mvFindComponent(const QString &xObjectName)
{
    if (toolkit::TComponent *component = FindComponent(xObjectName))
        return component;
    platform::dialogs().showMessage(services::PickLangText(QStringLiteral("Component Not Found|Bileşen Bulunamadı")));
    return nullptr;
}

// Copies the arguments into one FloatAnimation and hands it to StartFloatAnimation; the type and
// interpolation pass through as plain ints with no range check.
void Form::DoAnimateFloat(QObject *AFMXObject, const QString &APropertyName, float NewValue, float Duration, int AType,
                          int AInterpolation)
{
    FloatAnimation animation;
    animation.object = AFMXObject;
    animation.propertyPath = APropertyName;
    animation.newValue = NewValue;
    animation.durationSeconds = Duration;
    animation.animationType = AType;
    animation.interpolation = AInterpolation;
    StartFloatAnimation(animation);
}

// The target is chosen by exact class name: the Bitmap of TMvImage, the Picture of TMvProImage or
// the NormalPicture of TMvProButton. Any other name, a label for one, is left alone and nothing is
// fetched. A failed load is ignored and leaves the old picture in place.
void Form::SetImage(toolkit::TComponent *xComponent, const QString &xImageFile)
{
    if (!xComponent)
        return;
    const QString className = xComponent->ClassName();
    if (className == QStringLiteral("TMvImage"))
        loadPicture(xImageFile, *static_cast<controls::TMvImage *>(xComponent)->Bitmap());
    else if (className == QStringLiteral("TMvProImage"))
        loadPicture(xImageFile, *static_cast<controls::TMvProImage *>(xComponent)->Picture());
    else if (className == QStringLiteral("TMvProButton"))
        loadPicture(xImageFile, *static_cast<controls::TMvProButton *>(xComponent)->NormalPicture());
}

void Form::SetFormBGImage(const QString &imgURL)
{
    // The picture is loaded into a temporary first, so a missing address leaves the form's fill as
    // it was; only after success are the image, the TileStretch wrap and the Bitmap kind set.
    toolkit::TBitmap picture;
    if (!loadPicture(imgURL.trimmed(), picture))
        return;
    Fill()->Bitmap()->Bitmap()->setImage(picture.image());
    Fill()->Bitmap()->SetWrapMode(toolkit::TWrapMode::TileStretch);
    Fill()->SetKind(toolkit::TBrushKind::Bitmap);
}

void Form::SetFormColor(const QString &color1, const QString &color2, int gradientDirection)
{
    const toolkit::TAlphaColor first = controls::MvHexToColor(color1);
    // Direction 0, negatives and anything above 3 give a solid fill of color1, and color2 is then
    // never parsed.
    if (gradientDirection <= 0 || gradientDirection > 3) {
        Fill()->SetColor(first);
        Fill()->SetKind(toolkit::TBrushKind::Solid);
        return;
    }
    const toolkit::TAlphaColor second = controls::MvHexToColor(color2);
    // Vertical, horizontal, cross: where the gradient starts (fractions of
    // the form's size); it stops in the middle.
    static constexpr float starts[4][2] = {{0, 0}, {0.5f, 0}, {0, 0.5f}, {0, 0}};
    toolkit::TGradient *gradient = Fill()->Gradient();
    gradient->SetStyle(toolkit::TGradientStyle::Linear);
    // Old points are cleared so that repeated calls keep exactly two stops: the first colour at
    // offset 0 and the second at 1.
    gradient->Points()->Clear();
    gradient->AddPoint(first, 0);
    gradient->AddPoint(second, 1);
    // Row 0 is never read, because direction 0 has already returned. Example: direction 1 runs
    // from (0.5, 0), the top middle, to (0.5, 0.5), the centre.
    gradient->StartPosition()->SetPoint(toolkit::TPointF{starts[gradientDirection][0], starts[gradientDirection][1]});
    gradient->StopPosition()->SetPoint(toolkit::TPointF{0.5f, 0.5f});
    Fill()->SetKind(toolkit::TBrushKind::Gradient);
}

// Out-of-range numbers are clamped, not refused: -1 becomes 0 and 5 becomes 2.
void Form::mvSetWindowState(int AState) { SetWindowState(toolkit::TWindowState(std::clamp(AState, 0, 2))); }

// Clamped to 0..7 the same way, so 9 is treated as 7.
void Form::mvSetPosition(int APosition) { SetPosition(toolkit::TFormPosition(std::clamp(APosition, 0, 7))); }

void Form::mvSetTouchIG(int igT, toolkit::TControl *AObject)
{
    using Gestures = toolkit::TTouchManager::TInteractiveGestures;
    static constexpr toolkit::TTouchManager::TInteractiveGesture byNumber[] = {
        toolkit::TTouchManager::igZoom,       toolkit::TTouchManager::igPan,
        toolkit::TTouchManager::igRotate,     toolkit::TTouchManager::igTwoFingerTap,
        toolkit::TTouchManager::igPressAndTap, toolkit::TTouchManager::igLongTap,
        toolkit::TTouchManager::igDoubleTap,
    };
    // Each number selects exactly one gesture and replaces the whole set; for example, 1 leaves
    // only pan. Numbers outside 0..6 change nothing.
    if (igT < 0 || igT >= int(std::size(byNumber)))
        return;
    // Without a control, the form's own touch manager is the one changed.
    toolkit::TTouchManager *touch = AObject ? AObject->Touch() : Touch();
    touch->SetInteractiveGestures(Gestures(byNumber[igT]));
}

// Re-parents onto the form; a null component is ignored.
void Form::mvGetChild(toolkit::TFmxObject *AComponent)
{
    if (AComponent)
        AComponent->SetParent(this);
}

void Form::mvGetChildEx(toolkit::TFmxObject *AComponent, toolkit::TFmxObject *AOnComponent)
{
    if (AComponent)
        AComponent->SetParent(AOnComponent);
}

// Null on either side gives false with no message. A hidden control only raises the warning and
// the rectangles are still compared, so a hidden overlap still answers true.
bool Form::mvIsIntersectsWith(toolkit::TControl *AControl, toolkit::TControl *BControl)
{
    if (!AControl || !BControl)
        return false;
    if (!AControl->Visible() || !BControl->Visible())
        platform::dialogs().showMessage(kControlsMustBeVisible);
    return AControl->BoundsRect().IntersectsWith(BControl->BoundsRect());
}

// Walks the container, or the form when none is given, and stops at the first named, visible
// overlap, which sets found.
bool Form::mvIsIntersectsAny(toolkit::TControl *AControl, toolkit::TFmxObject *AOwnerControl)
{
    if (!AControl)
        return false;
    toolkit::TFmxObject *container = AOwnerControl ? AOwnerControl : this;
    if (!AControl->Visible() || !isVisible(container))
        platform::dialogs().showMessage(kControlsMustBeVisible);
    bool found = false;
    walkIntersecting(AControl, container, [&](toolkit::TControl *) {
        found = true;
        return false;
    });
    return found;
}

// The list is always new and owned by the caller, even when AControl is null and the list stays
// empty. Each hit is added with its name as the string and the control as the object, in child
// order.
toolkit::TStringList *Form::mvIsIntersectsList(toolkit::TControl *AControl, toolkit::TFmxObject *AOwnerControl)
{
    auto list = std::make_unique<toolkit::TStringList>();
    if (!AControl)
        return list.release();
    toolkit::TFmxObject *container = AOwnerControl ? AOwnerControl : this;
    if (!AControl->Visible() || !isVisible(container))
        platform::dialogs().showMessage(kControlsMustBeVisible);
    walkIntersecting(AControl, container, [&](toolkit::TControl *child) {
        list->AddObject(child->Name(), child);
        return true;
    });
    return list.release();
}

void Form::AddNewGridBinding(toolkit::TComponent *AGridControl, platform::DataSet *ADataSet,
                             const QString &ABindingName)
{
    if (!AGridControl)
        return;
    // Without a name the link is named after the grid: grid G gives GBindingLink, and its source
    // becomes BS_GBindingLink.
    const QString linkName = ABindingName.isEmpty() ? AGridControl->Name() + QStringLiteral("BindingLink")
                                                    : ABindingName;
    // A binding of that name exists already: it is reused with the new grid
    // and data rather than duplicated.
    auto *link = qobject_cast<toolkit::TLinkGridToDataSource *>(FindComponent(linkName));
    auto *source = qobject_cast<toolkit::TBindSourceDB *>(FindComponent(QStringLiteral("BS_") + linkName));
    if (!link) {
        // The make_unique/release pair leaves each new component to the form, which is its owner
        // from construction and later finds it by name.
        auto newLink = std::make_unique<toolkit::TLinkGridToDataSource>(this);
        newLink->SetName(linkName);
        link = newLink.release();
    }
    if (!source) {
        auto newSource = std::make_unique<toolkit::TBindSourceDB>(this);
        newSource->SetName(QStringLiteral("BS_") + linkName);
        source = newSource.release();
    }
    // FormBindSourceDB points at the source of the latest call, whether that source was created or
    // reused.
    FormBindSourceDB = source;
    link->SetCategory(QStringLiteral("Quick Bindings"));
    link->SetDataSource(source);
    link->SetGridControl(AGridControl);
    source->SetDataSet(ADataSet);
}

void Form::RemoveGridBinding(const QString &ABindingName)
{
    // ABindingName must be the full link name, such as GBindingLink rather than G; names that find
    // nothing are skipped.
    for (const QString &name : {ABindingName, QStringLiteral("BS_") + ABindingName})
        if (toolkit::TComponent *component = FindComponent(name))
            delete component;
}

void Form::StringGridDefaultDrawColumnCell(QObject *Sender, toolkit::TCanvas *Canvas, toolkit::TColumn *Column,
                                           const toolkit::TRectF &Bounds, int Row, const toolkit::TValue &Value,
                                           int State)
{
    const TMVGridDefaultDrawCell *settings = FormGridDefaultDrawCell();
    auto *grid = qobject_cast<toolkit::TStringGrid *>(Sender);
    // Returns without drawing anything, not even the default cell, unless settings exist,
    // UseDefaultDrawCell is on and the sender is a string grid with a canvas and a column.
    if (!settings || !settings->UseDefaultDrawCell || !grid || !Canvas || !Column)
        return;
    QString control;
    // An out-of-range control column leaves the text empty, so the row is then green only when
    // ColorControlCellValue is empty as well.
    if (settings->ColorControlColID >= 0 && settings->ColorControlColID < grid->ColumnCount())
        control = grid->Cells(settings->ColorControlColID, Row);
    const toolkit::TAlphaColor colour = control == settings->ColorControlCellValue ? 0xFF008000u : 0xFF808080u;
    Canvas->Fill()->SetKind(toolkit::TBrushKind::Solid);
    Canvas->Fill()->SetColor(colour);
    // The fill grows by 3 pixels on every side, so a cell 90 wide is painted 96 wide; the column's
    // default drawing then goes on top.
    const toolkit::TRectF grown{Bounds.Left - 3, Bounds.Top - 3, Bounds.Right + 3, Bounds.Bottom + 3};
    Canvas->FillRect(grown, 0, 0, toolkit::TCorners(), 1, toolkit::TCornerType::Round);
    Column->DefaultDrawCell(Canvas, Bounds, Row, Value, State);
}

QString Form::mvDateTimeToSQLStr(double DateTimeValue)
{
    // Here nn stands for minutes, as the round trip in the tests shows; no fraction of seconds is
    // written.
    return rtl::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), DateTimeValue);
}

double Form::mvSQLDateTimeToDateTime(const QString &AnsiDate)
{
    // The day before 1 January of year 1: no valid date.
    if (AnsiDate.trimmed().isEmpty())
        return -693594.0;
    // A copy of the defaults is changed, so the global settings stay as they were; text in another
    // layout throws EConvertError.
    rtl::FormatSettings settings = rtl::defaultFormatSettings();
    settings.shortDateFormat = QStringLiteral("YYYY-MM-DD");
    settings.longDateFormat = QStringLiteral("YYYY-MM-DD HH:NN:SS.ZZZ");
    settings.dateSeparator = QLatin1Char('-');
    return rtl::StrToDateTime(AnsiDate, settings);
}

} // namespace host
