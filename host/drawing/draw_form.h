#pragma once
// TmvDrawForm: a ready-made drawing screen on the style form. A paint box
// fills the form between a stamp list on the left, a top bar (title, save
// and camera buttons) and a bottom bar (the stroke and fill colour boxes,
// the tool menu's image and the line-width slider). The tool menu is a dark
// panel with the tools; "Erase Rectangle" draws opaque black and keeps the
// colours chosen before, which the next tool puts back. A stamp is dragged
// from the list onto the picture; the "Text" stamp asks for a text. A photo
// from the camera joins the stamps and is drawn into the picture.
//
// The surface stays hidden until a script calls DrawApp(true). The form's
// scripts reach its named parts and may free them: a form that lost a part
// does nothing more.

#include "host/drawing/style_form.h"

#include <QPointer>
#include <QPointF>

namespace toolkit {
class TBitmap;
class TImage;
class TLabel;
class TLayout;
class TListBox;
class TListBoxItem;
class TPanel;
class TRectangle;
class TButton;
class TTrackBar;
} // namespace toolkit

namespace host {

class TComboColorBox;
class TmvPaintBox;
class TSaveDialog;
class TTakePhotoAction;

class TmvDrawForm : public TmvStyleForm {
    Q_OBJECT
    Q_MOC_INCLUDE("toolkit/graphics/bitmap.h")

public:
    Q_INVOKABLE explicit TmvDrawForm(toolkit::TComponent *AOwner = nullptr);
    ~TmvDrawForm() override;

    // Shows or hides the paint box, the bottom bar, the stamp list and the
    // top bar.
    Q_INVOKABLE void DrawApp(bool aVisible);
    Q_INVOKABLE void IconsListClear();
    // A stamp whose picture is downloaded from the address into the
    // project's files folder; none when no picture comes.
    Q_INVOKABLE void IconsListAddNewItem(const QString &AUrlFile);
    Q_INVOKABLE void IconsListAddNewItemByBitmap(toolkit::TBitmap *aBitmap);

    // ---- the handlers of the controls ----
    Q_INVOKABLE void DrawListBoxChange(QObject *Sender);
    Q_INVOKABLE void ImageMenuClick(QObject *Sender);
    Q_INVOKABLE void ScreenshotButtonClick(QObject *Sender);
    Q_INVOKABLE void TakePhotoButtonClick(QObject *Sender);
    // A stamp picked (item coordinates), dragged over the list, and let go
    // (list coordinates); the drop is stamped after the event.
    void StampMouseDown(toolkit::TListBoxItem *Item, float X, float Y);
    void IconsListBoxMouseMove(float X, float Y);
    void IconsListBoxMouseUp(float X, float Y);
    // A picture from the camera: no wider than the paint box.
    void PhotoTaken(const QImage &picture);

    // The paint box (private to scripts).
    TmvPaintBox &PaintBox() const { return *paintBox_; }

    QPointer<toolkit::TLayout> ToolBarTop;
    QPointer<toolkit::TLabel> LblAppName;
    QPointer<toolkit::TButton> ScreenshotButton;
    QPointer<toolkit::TButton> TakePhotoButton;
    QPointer<toolkit::TListBox> IconsListBox;
    QPointer<toolkit::TImage> DragImage;
    QPointer<toolkit::TRectangle> PanelMenu;
    QPointer<toolkit::TListBox> DrawListBox;
    QPointer<toolkit::TPanel> Toolbar;
    QPointer<TComboColorBox> ForegroundColorBox;
    QPointer<TComboColorBox> BackgroundColorBox;
    QPointer<toolkit::TImage> ImageMenu;
    QPointer<toolkit::TTrackBar> LineThicknessTB;
    QPointer<toolkit::TLabel> LblLineWidth;
    QPointer<TSaveDialog> SaveDialog1;
    QPointer<TTakePhotoAction> TakePhotoFromCameraAction;

private:
    // Every part still there.
    bool whole() const;
    void createTopBar();
    void createStampList();
    void createToolMenu();
    void createBottomBar();
    void createPaintBox();
    void takeColoursAndThickness();
    void hookEvents();
    toolkit::TListBoxItem *addStamp(const QImage &picture, const QString &name, int tag);
    void showMenu(bool visible);
    void stampDropped(QPointF atInList);

    QPointer<TmvPaintBox> paintBox_;
    // Never filled here: the desktop asks for no permission by name.
    QString permissionCamera_;
    QString permissionReadStorage_;
    QString permissionWriteStorage_;
    // The colours "Erase Rectangle" put aside; 0 when none are.
    quint32 savedForeground_ = 0;
    quint32 savedBackground_ = 0;
};

} // namespace host
