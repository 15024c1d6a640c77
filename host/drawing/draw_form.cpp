/*
 * Builds a drawing screen on a style form and wires its controls to one paint box that fills the
 * client area. The colour boxes, the line-width track bar and the tool list push their values into
 * the paint box, and the tool menu pops up from the bottom bar's image. Stamps are dragged from
 * the left list as a floating image and dropped into the paint box through a deferred call. Photos
 * from the camera action become both a stamp and the picture. Each handler first asks whole(), so
 * nothing runs once any named part reads as null.
 */
#include "host/drawing/draw_form.h"

#include "host/app/delayed_calls.h"
#include "host/controls/lists/mv_list_view.h"
#include "host/controls/skin/picture_source.h"
#include "host/controls/wrappers/plain_wrappers.h"
#include "host/drawing/color_box.h"
#include "host/drawing/draw_form_pictures.h"
#include "host/drawing/paint_box.h"
#include "host/drawing/save_dialog.h"
#include "host/forms/basis/basis_actions.h"
#include "host/forms/named_part.h"
#include "host/overlays/photo_sources.h"
#include "platform/dialogs.h"
#include "services/lang_texts.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/panel.h"
#include "toolkit/controls/range_controls.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/graphics/brush.h"

#include <iterator>

namespace host {

namespace {

// Background of the pop-up tool menu, dark so that the white item texts show.
constexpr quint32 kMenuColor = 0xFF202020;
constexpr int kDesignedClientHeight = 547;
// Used as the stamp list's width, as its item height (so stamps are square) and as the menu's left
// edge, so the menu opens right beside the list.
constexpr float kStampListWidth = 49;
// The floating stamp is a square of this side, centred on the pointer by half of it.
constexpr float kDragImageSide = 50;
// The menu height is this times the nine tools plus 8 for the padding: 36 × 9 + 8 = 332.
constexpr float kToolItemHeight = 36;
// Only the Text stamp carries this tag; a drop with it asks for text instead of stamping a
// picture.
constexpr int kTextStampTag = 1;

// Each name serves as the stamp's hint, its tag string and the key for its built-in picture.
const char *const kStampNames[] = {"Heart", "Flame", "Dragon", "Castle", "Unicorn", "Sword", "Face", "Diamond", "Text"};

// The item text is both what the tool list shows and the key that DrawListBoxChange matches on.
struct Tool {
    const char *item;
    TmvPaintBox::TFunctionDraw function;
    bool outlinesOnly;
    bool erases;
};
// In list order, index 1 (Draw) is selected at start. Rectangle and Ellipse each appear twice,
// filled and outlined, differing only in outlinesOnly. The eraser is a filled rectangle whose
// colours are set to black while it is chosen.
const Tool kTools[] = {
    {"None", TmvPaintBox::fdNone, false, false},
    {"Draw", TmvPaintBox::fdPen, false, false},
    {"Line", TmvPaintBox::fdLine, false, false},
    {"Filled Rectangle", TmvPaintBox::fdRectangle, false, false},
    {"Rectangle", TmvPaintBox::fdRectangle, true, false},
    {"Filled Ellipse", TmvPaintBox::fdEllipse, false, false},
    {"Ellipse", TmvPaintBox::fdEllipse, true, false},
    {"Erase Rectangle", TmvPaintBox::fdRectangle, false, true},
    {"Clear", TmvPaintBox::fdFillBgr, false, false},
};

// Wraps a member handler as a named notify event bound to the form.
toolkit::TNotifyEvent notify(TmvDrawForm *form, void (TmvDrawForm::*method)(QObject *), const char *name)
{
    return toolkit::TNotifyEvent([form, method](QObject *sender) { (form->*method)(sender); }, form,
                                 QLatin1String(name));
}

// Texts drawn in their own colour on the dark menu, whatever the style.
void lightText(toolkit::TTextLook &text)
{
    // Drops FontColor from the styled settings so that the style does not override the white set
    // next.
    text.SetStyledSettings(text.StyledSettings() & ~toolkit::TStyledSettings(toolkit::TStyledSetting::FontColor));
    text.SetFontColor(toolkit::claWhite);
}

} // namespace

TmvDrawForm::TmvDrawForm(toolkit::TComponent *AOwner) : TmvStyleForm(AOwner)
{
    SetCaption(QStringLiteral("Morvane Draw"));
    SetClientHeight(kDesignedClientHeight);
    // The drawing takes the client area; the base form's list stays unused.
    FormMvListView->SetVisible(false);
    // Made first, so that every other part is drawn above it.
    createPaintBox();
    createTopBar();
    createStampList();
    createBottomBar();
    createToolMenu();
    // Saving offers PNG only, with image.png as the suggested name.
    SaveDialog1 = NamedPart<TSaveDialog>(this, "SaveDialog1");
    SaveDialog1->Filter = QStringLiteral("PNG|*.png");
    SaveDialog1->FileName = QStringLiteral("image.png");
    TakePhotoFromCameraAction = NamedPart<TTakePhotoAction>(this, "TakePhotoFromCameraAction");
    // When the action finishes, its bitmap goes to PhotoTaken.
    TakePhotoFromCameraAction->OnExecute = toolkit::TNotifyEvent(
        [this](QObject *) { PhotoTaken(TakePhotoFromCameraAction->Bitmap()->image()); }, this,
        QStringLiteral("TakePhotoFromCameraActionDidFinishTaking"));
    // Needs the colour boxes, the track bar and a selected tool item, so it must follow every
    // create call. hookEvents comes after it, so no handler saw the first values set in the create
    // methods.
    takeColoursAndThickness();
    hookEvents();
    // The menu and the bottom bar are brought above the stamp list and the drag image.
    PanelMenu->BringToFront();
    Toolbar->BringToFront();
    // The drawing parts start hidden until DrawApp(true) is called.
    DrawApp(false);
}

TmvDrawForm::~TmvDrawForm() = default;

// ---- the controls ----------------------------------------------------------------------------------------

void TmvDrawForm::createTopBar()
{
    // Sits in the base form's top bar, 220 by 44 and centred. The two 64-wide buttons take the
    // sides and the label takes the 92 left between them.
    ToolBarTop = NamedPart<toolkit::TLayout>(this, LytTopBar, "ToolBarTop");
    ToolBarTop->SetAlign(toolkit::TAlignLayout::Center);
    ToolBarTop->SetBounds(0, 0, 220, 44);
    TakePhotoButton = NamedPart<toolkit::TButton>(this, ToolBarTop, "TakePhotoButton");
    TakePhotoButton->SetText(QStringLiteral("Photo"));
    TakePhotoButton->SetAlign(toolkit::TAlignLayout::Left);
    TakePhotoButton->SetWidth(64);
    ScreenshotButton = NamedPart<toolkit::TButton>(this, ToolBarTop, "ScreenshotButton");
    ScreenshotButton->SetText(QStringLiteral("Save"));
    ScreenshotButton->SetAlign(toolkit::TAlignLayout::Right);
    ScreenshotButton->SetWidth(64);
    LblAppName = NamedPart<toolkit::TLabel>(this, ToolBarTop, "LblAppName");
    LblAppName->SetText(QStringLiteral("Draw"));
    LblAppName->SetAlign(toolkit::TAlignLayout::Client);
    LblAppName->SetTextAlign(toolkit::TTextAlign::Center);
}

void TmvDrawForm::createStampList()
{
    // Parented to the form itself, on the left edge beside the paint box.
    IconsListBox = NamedPart<toolkit::TListBox>(this, this, "IconsListBox");
    IconsListBox->SetAlign(toolkit::TAlignLayout::Left);
    IconsListBox->SetWidth(kStampListWidth);
    IconsListBox->SetItemHeight(kStampListWidth);
    IconsListBox->SetShowScrollBars(false);
    for (const char *name : kStampNames)
        addStamp(DrawFormStampPicture(QLatin1String(name)), QLatin1String(name),
                 QLatin1String(name) == QLatin1String("Text") ? kTextStampTag : 0);

    DragImage = NamedPart<toolkit::TImage>(this, this, "DragImage");
    DragImage->SetBounds(0, 0, kDragImageSide, kDragImageSide);
    // Not hit-testable, so the pointer keeps reaching the stamp item beneath it while dragging.
    DragImage->SetHitTest(false);
    DragImage->SetVisible(false);
}

void TmvDrawForm::createToolMenu()
{
    PanelMenu = NamedPart<toolkit::TRectangle>(this, this, "PanelMenu");
    PanelMenu->Fill()->SetColor(kMenuColor);
    PanelMenu->Stroke()->SetKind(toolkit::TBrushKind::None);
    // The left edge is the stamp list's width; showMenu sets the top each time the menu opens.
    PanelMenu->SetBounds(kStampListWidth, 0, 190, kToolItemHeight * float(std::size(kTools)) + 8);
    PanelMenu->Padding()->SetRect({4, 4, 4, 4});
    PanelMenu->SetVisible(false);
    DrawListBox = NamedPart<toolkit::TListBox>(this, PanelMenu, "DrawListBox");
    DrawListBox->SetAlign(toolkit::TAlignLayout::Client);
    DrawListBox->SetItemHeight(kToolItemHeight);
    for (const Tool &tool : kTools) {
        toolkit::TListBoxItem *item = DrawListBox->addItem(QLatin1String(tool.item), -1);
        item->ItemData()->Bitmap()->setImage(DrawFormToolPicture(QLatin1String(tool.item)));
        // White text on the dark menu.
        lightText(*item);
    }
    // Selects Draw. OnChange is not hooked yet, so this only sets the selection that
    // takeColoursAndThickness reads.
    DrawListBox->SetItemIndex(1);
}

void TmvDrawForm::createBottomBar()
{
    Toolbar = NamedPart<toolkit::TPanel>(this, this, "Toolbar");
    Toolbar->SetAlign(toolkit::TAlignLayout::Bottom);
    Toolbar->SetHeight(48);
    Toolbar->Padding()->SetRect({4, 4, 4, 4});
    ForegroundColorBox = NamedPart<TComboColorBox>(this, Toolbar, "ForegroundColorBox");
    // White on black to start. OnChange fires here while its slot is still unset.
    ForegroundColorBox->SetColor(toolkit::claWhite);
    BackgroundColorBox = NamedPart<TComboColorBox>(this, Toolbar, "BackgroundColorBox");
    BackgroundColorBox->SetColor(toolkit::claBlack);
    ImageMenu = NamedPart<toolkit::TImage>(this, Toolbar, "ImageMenu");
    LblLineWidth = NamedPart<toolkit::TLabel>(this, Toolbar, "LblLineWidth");
    LblLineWidth->SetText(QStringLiteral("Line Width:"));
    LblLineWidth->SetWidth(72);
    float left = 0;
    for (toolkit::TControl *control : std::initializer_list<toolkit::TControl *>{
             ForegroundColorBox, BackgroundColorBox, ImageMenu, LblLineWidth}) {
        // Placed one after the other: bands on one side follow their places.
        if (control != LblLineWidth)
            control->SetWidth(40);
        control->Position()->SetX(left);
        control->SetAlign(toolkit::TAlignLayout::Left);
        left += control->Width();
    }
    LineThicknessTB = NamedPart<toolkit::TTrackBar>(this, Toolbar, "LineThicknessTB");
    LineThicknessTB->SetAlign(toolkit::TAlignLayout::Client);
    // Line width runs from 1 to 50, starting at 2.
    LineThicknessTB->SetMin(1);
    LineThicknessTB->SetMax(50);
    LineThicknessTB->SetValue(2);
}

void TmvDrawForm::createPaintBox()
{
    // Unnamed: the form's scripts do not see it.
    paintBox_ = new TmvPaintBox(this);
    // Sent to the back so that the other parts draw over it.
    paintBox_->SendToBack();
    paintBox_->SetAlign(toolkit::TAlignLayout::Client);
    paintBox_->Margins()->SetRect({10, 10, 5, 10});
}

void TmvDrawForm::takeColoursAndThickness()
{
    // Copies the starting values into the paint box, since the setters in the create methods ran
    // before any handler was hooked.
    paintBox_->SetBackgroundColor(BackgroundColorBox->Color());
    paintBox_->SetForegroundColor(ForegroundColorBox->Color());
    paintBox_->SetThickness(LineThicknessTB->Value());
    // The menu image shows the selected tool's picture.
    ImageMenu->Bitmap()->Assign(DrawListBox->Selected()->ItemData()->Bitmap());
}

void TmvDrawForm::hookEvents()
{
    // Pressing on the picture closes the tool menu.
    paintBox_->OnMouseDown = toolkit::TMouseEvent(
        [this](QObject *, toolkit::TMouseButton, toolkit::TShiftState, float, float) {
            if (whole())
                showMenu(false);
        },
        this,
        QStringLiteral("PaintBoxMouseDown"));
    DrawListBox->OnChange = notify(this, &TmvDrawForm::DrawListBoxChange, "DrawListBoxChange");
    DrawListBox->OnItemClick = toolkit::TListBoxItemEvent(
        [this](QObject *, toolkit::TListBoxItem *) {
            // A click on a tool item closes the menu even when the selection stays the same.
            if (whole())
                showMenu(false);
        },
        this, QStringLiteral("DrawListBoxItemClick"));
    ImageMenu->OnClick = notify(this, &TmvDrawForm::ImageMenuClick, "ImageMenuClick");
    // Colour and width changes, whether from the user or from code, go straight to the paint box.
    ForegroundColorBox->OnChange = toolkit::TNotifyEvent(
        [this](QObject *) {
            if (whole())
                paintBox_->SetForegroundColor(ForegroundColorBox->Color());
        },
        this,
        QStringLiteral("ForegroundColorBoxChange"));
    BackgroundColorBox->OnChange = toolkit::TNotifyEvent(
        [this](QObject *) {
            if (whole())
                paintBox_->SetBackgroundColor(BackgroundColorBox->Color());
        },
        this,
        QStringLiteral("BackgroundColorBoxChange"));
    LineThicknessTB->OnChange = toolkit::TNotifyEvent(
        [this](QObject *) {
            if (whole())
                paintBox_->SetThickness(LineThicknessTB->Value());
        },
        this,
        QStringLiteral("LineThicknessTBChange"));
    ScreenshotButton->OnClick = notify(this, &TmvDrawForm::ScreenshotButtonClick, "ScreenshotButtonClick");
    TakePhotoButton->OnClick = notify(this, &TmvDrawForm::TakePhotoButtonClick, "TakePhotoButtonClick");
    // The list's own move and up events arrive in list coordinates, the same as the ones forwarded
    // from the stamp items.
    IconsListBox->OnMouseMove = toolkit::TMouseMoveEvent(
        [this](QObject *, toolkit::TShiftState, float x, float y) { IconsListBoxMouseMove(x, y); }, this,
        QStringLiteral("IconsListBoxMouseMove"));
    IconsListBox->OnMouseUp = toolkit::TMouseEvent(
        [this](QObject *, toolkit::TMouseButton, toolkit::TShiftState, float x, float y) {
            IconsListBoxMouseUp(x, y);
        },
        this, QStringLiteral("IconsListBoxMouseUp"));
    // A pointer over the form, off the picture, ends the stroke there; the
    // form's own mouse handling follows.
    OnMouseMove = toolkit::TMouseMoveEvent(
        [this](QObject *sender, toolkit::TShiftState shift, float x, float y) {
            if (whole())
                paintBox_->MouseLeave();
            // The form's own handling runs even when a part is gone.
            FormMouseMove(sender, shift, x, y);
        },
        this, QStringLiteral("FormMouseMove"));
}

toolkit::TListBoxItem *TmvDrawForm::addStamp(const QImage &picture, const QString &name, int tag)
{
    // Stamps carry no text; the name shows as the hint and is kept as the tag string.
    toolkit::TListBoxItem *item = IconsListBox->addItem(QString(), -1);
    item->SetHint(name);
    item->SetTagString(name);
    item->SetTag(tag);
    item->ItemData()->Bitmap()->setImage(picture);
    // The pointer stays with the item it went down on, so the drag and the
    // drop arrive there; they are passed on in the list's coordinates.
    QPointer<toolkit::TListBoxItem> guarded(item);
    // Converts item-local to list-local through absolute coordinates. With the item or the list
    // gone, the point passes through unchanged.
    const auto inList = [this, guarded](float x, float y) {
        if (!guarded || !IconsListBox)
            return QPointF(x, y);
        const toolkit::TPointF point = IconsListBox->AbsoluteToLocal(guarded->LocalToAbsolute({x, y}));
        return QPointF(point.X, point.Y);
    };
    item->OnMouseDown = toolkit::TMouseEvent(
        [this, guarded](QObject *, toolkit::TMouseButton, toolkit::TShiftState, float x, float y) {
            // A freed item arrives as null, and StampMouseDown ignores it.
            StampMouseDown(guarded, x, y);
        },
        this, QStringLiteral("StampMouseDown"));
    item->OnMouseMove = toolkit::TMouseMoveEvent(
        [this, inList](QObject *, toolkit::TShiftState, float x, float y) {
            const QPointF at = inList(x, y);
            IconsListBoxMouseMove(float(at.x()), float(at.y()));
        },
        this, QStringLiteral("IconsListBoxMouseMove"));
    item->OnMouseUp = toolkit::TMouseEvent(
        [this, inList](QObject *, toolkit::TMouseButton, toolkit::TShiftState, float x, float y) {
            const QPointF at = inList(x, y);
            IconsListBoxMouseUp(float(at.x()), float(at.y()));
        },
        this, QStringLiteral("IconsListBoxMouseUp"));
    return item;
}

// ---- showing ----------------------------------------------------------------------------------------------

bool TmvDrawForm::whole() const
{
    // True only while every part the handlers use still exists.
    return paintBox_ && ToolBarTop && IconsListBox && DragImage && PanelMenu && DrawListBox && Toolbar
        && ForegroundColorBox && BackgroundColorBox && ImageMenu && LineThicknessTB && LblLineWidth && SaveDialog1
        && TakePhotoFromCameraAction;
}

void TmvDrawForm::DrawApp(bool aVisible)
{
    if (!whole())
        return;
    // Shows or hides the paint box and the three bars; the tool menu and the drag image keep their
    // own state.
    paintBox_->SetVisible(aVisible);
    Toolbar->SetVisible(aVisible);
    IconsListBox->SetVisible(aVisible);
    ToolBarTop->SetVisible(aVisible);
}

void TmvDrawForm::showMenu(bool visible)
{
    if (visible) {
        // Above the bottom bar, beside the stamps, below the top bar.
        const float top = LytTopBar ? LytTopBar->Height() : 0;
        PanelMenu->Position()->SetPoint(
            {kStampListWidth, std::max(top, float(ClientHeight()) - Toolbar->Height() - PanelMenu->Height())});
        // Raised so that it draws over the paint box and the lists.
        PanelMenu->BringToFront();
    }
    PanelMenu->SetVisible(visible);
}

void TmvDrawForm::ImageMenuClick(QObject *)
{
    if (whole())
        showMenu(!PanelMenu->Visible());
}

// ---- tools ------------------------------------------------------------------------------------------------

void TmvDrawForm::DrawListBoxChange(QObject *)
{
    toolkit::TListBoxItem *item = whole() ? DrawListBox->Selected() : nullptr;
    if (!item)
        return;
    ImageMenu->Bitmap()->Assign(item->ItemData()->Bitmap());
    showMenu(false);
    paintBox_->SetNoFill(false);
    // Colours saved by the eraser come back first, so leaving the eraser restores them. Each
    // SetColor fires OnChange, which passes the colour to the paint box. A saved value of 0 means
    // nothing was saved.
    if (savedBackground_ != 0) {
        BackgroundColorBox->SetColor(savedBackground_);
        savedBackground_ = 0;
    }
    if (savedForeground_ != 0) {
        ForegroundColorBox->SetColor(savedForeground_);
        savedForeground_ = 0;
    }
    // Each tool name is checked; the matching entry sets the draw function and whether shapes are
    // only outlined.
    for (const Tool &tool : kTools) {
        if (item->Text() != QLatin1String(tool.item))
            continue;
        if (tool.erases) {
            // The eraser keeps the current colours for later and paints black with both boxes.
            savedBackground_ = BackgroundColorBox->Color();
            savedForeground_ = ForegroundColorBox->Color();
            BackgroundColorBox->SetColor(toolkit::claBlack);
            ForegroundColorBox->SetColor(toolkit::claBlack);
        }
        paintBox_->SetFuncDraw(tool.function);
        paintBox_->SetNoFill(tool.outlinesOnly);
    }
}

// ---- stamps -------------------------------------------------------------------------------------------------

void TmvDrawForm::IconsListClear()
{
    // Removes every stamp, the built-in ones too.
    if (whole())
        IconsListBox->Clear();
}

void TmvDrawForm::IconsListAddNewItem(const QString &AUrlFile)
{
    toolkit::TBitmap picture;
    // Loads from the image cache path; a failed load adds nothing.
    if (whole() && controls::LoadLibraryPicture(controls::ImageCachePath(), AUrlFile, picture))
        addStamp(picture.image(), QString(), 0);
}

void TmvDrawForm::IconsListAddNewItemByBitmap(toolkit::TBitmap *aBitmap)
{
    // Null or empty bitmaps add nothing.
    if (whole() && aBitmap && !aBitmap->IsEmpty())
        addStamp(aBitmap->image(), QString(), 0);
}

void TmvDrawForm::StampMouseDown(toolkit::TListBoxItem *Item, float X, float Y)
{
    if (!Item || !whole())
        return;
    // Scaled to 50 by 50 ignoring the aspect ratio; a null picture stays null.
    const QImage picture = Item->ItemData()->Bitmap()->image();
    DragImage->Bitmap()->setImage(
        picture.isNull() ? picture
                         : picture.scaled(int(kDragImageSide), int(kDragImageSide), Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation));
    // The pointer in absolute coordinates, shifted by 25 so that the image is centred on it.
    const toolkit::TPointF at = Item->LocalToAbsolute({X, Y});
    DragImage->Position()->SetPoint({at.X - kDragImageSide / 2, at.Y - kDragImageSide / 2});
    // The tag tells the drop whether this was the Text stamp.
    DragImage->SetTag(Item->Tag());
    DragImage->SetVisible(true);
    DragImage->BringToFront();
}

void TmvDrawForm::IconsListBoxMouseMove(float X, float Y)
{
    if (!whole())
        return;
    // Converts list coordinates to absolute, then centres the image as StampMouseDown does.
    const toolkit::TPointF at = IconsListBox->LocalToAbsolute({X, Y});
    DragImage->Position()->SetPoint({at.X - kDragImageSide / 2, at.Y - kDragImageSide / 2});
}

void TmvDrawForm::IconsListBoxMouseUp(float X, float Y)
{
    // After the event: the text stamp asks with a dialog.
    CallAfter(0, this, [this, at = QPointF(X, Y)] { stampDropped(at); });
}

void TmvDrawForm::stampDropped(QPointF atInList)
{
    if (!whole())
        return;
    // The list's width is taken off x, so a drop at x = 200 in the list reaches the paint box at
    // 151.
    const float x = float(atInList.x()) - IconsListBox->Width();
    const float y = float(atInList.y());
    // A text drop asks for text and draws it only when the query returns true, using the
    // line-width label's font.
    if (DragImage->Visible() && DragImage->Tag() == kTextStampTag) {
        QString text;
        if (platform::dialogs().inputQuery(services::PickLangText(QStringLiteral("Enter your text|Metin Giriniz")),
                                           QStringLiteral("Text:"), text))
            paintBox_->StampText(x, y, LblLineWidth->Font(), text);
        // Cleared so that a later drop is not taken as text.
        DragImage->SetTag(0);
    } else {
        // Every other drop stamps the drag image's current bitmap.
        paintBox_->StampBitmap(x, y, DragImage->Bitmap());
    }
    DragImage->SetVisible(false);
    // Ends any stroke the pointer had open in the paint box.
    paintBox_->MouseLeave();
}

// ---- saving and the camera ---------------------------------------------------------------------------------

void TmvDrawForm::ScreenshotButtonClick(QObject *)
{
    // Saves only when the dialog is accepted, to the file name it returns.
    if (whole() && SaveDialog1->Execute())
        paintBox_->SaveToFile(SaveDialog1->FileName);
}

void TmvDrawForm::TakePhotoButtonClick(QObject *)
{
    if (!whole())
        return;
    // The camera permission and both storage permissions are requested together; the rationale
    // joins the two texts with a blank line.
    const QStringList permissions = {permissionCamera_, permissionReadStorage_, permissionWriteStorage_};
    const QString rationale =
        services::PickLangText(QStringLiteral("The app needs to access the camera to take a photo|Fotoğraf çekmek "
                                              "için uygulamanın kameraya erişmesi gerekiyor"))
        + QStringLiteral("\r\n\r\n")
        + services::PickLangText(QStringLiteral("The app needs to load photo files from your device|Uygulamanın "
                                                "cihazınızdan fotoğraf dosyaları yüklemesi gerekiyor"));
    // If granted, the action runs and its OnExecute leads to PhotoTaken; otherwise a message
    // explains why no photo can be taken.
    if (PermissionService().RequestPermissions(permissions, rationale))
        TakePhotoFromCameraAction->Execute();
    else
        platform::dialogs().showMessage(
            services::PickLangText(QStringLiteral("Cannot take picture because the required permissions are not "
                                                  "granted|Gerekli izinler verilmediğinden fotoğraf çekilemiyor")));
}

void TmvDrawForm::PhotoTaken(const QImage &picture)
{
    if (picture.isNull() || !whole())
        return;
    toolkit::TBitmap photo;
    const int width = int(paintBox_->Width());
    // Narrowed to the paint box's width when it has one; a zero-width box takes the photo as it
    // is.
    photo.setImage(width > 0 ? PictureNoWiderThan(picture, width) : picture);
    // The photo becomes a stamp and also replaces the picture.
    IconsListAddNewItemByBitmap(&photo);
    paintBox_->LoadFromBitmap(&photo);
}

} // namespace host
