// The drawing form as the user meets it: its parts at creation, the tools
// of the menu (with the erase rectangle's colours put back), the colour
// boxes and the slider, stamps dragged from the list (pictures and text),
// saving as PNG, the camera with and without permission, both style books
// on screen, and a script that opens the form.

#include "host/app/testsupport/script_host_fixture.h"
#include "host/drawing/color_box.h"
#include "host/drawing/draw_form.h"
#include "host/drawing/paint_box.h"
#include "host/drawing/save_dialog.h"
#include "host/forms/basis/device_standins.h"
#include "host/overlays/photo_sources.h"
#include "languages/app_scripter.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/panel.h"
#include "toolkit/controls/range_controls.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/style_book.h"
#include "toolkit/graphics/bitmap.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPointer>

#include <memory>

namespace {

using host::TmvDrawForm;
using host::TmvPaintBox;

// Opaque colours in QRgb's 0xAARRGGBB order, the form in which the paint box's pixels and colour
// boxes are compared.
constexpr quint32 kWhiteInk = 0xFFFFFFFF;
constexpr quint32 kBlackInk = 0xFF000000;
constexpr quint32 kRedInk = 0xFFFF0000;
constexpr quint32 kBlueInk = 0xFF0000FF;

// A plain ARGB32 image of one colour, used both as a bitmap stamp and as the camera's photo file.
QImage solidPicture(int width, int height, QRgb color)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

class DrawForm : public hosttest::ScriptHostTest {
protected:
    // Points the app's files folder at the fixture's temporary dir, so downloads and saves land
    // there. It then shows the surface with DrawApp(true), since a new form keeps it hidden and
    // the tests need the paint box.
    DrawForm()
    {
        app().fAppFilesPath = dir.path() + QStringLiteral("/");
        form = new TmvDrawForm(nullptr);
        form->SetClientWidth(400);
        form->SetClientHeight(300);
        form->DrawApp(true);
    }
    // form is a QPointer, so a form already freed reads as null here and the delete does nothing.
    ~DrawForm() override { delete form.data(); }

    TmvPaintBox &box() const { return form->PaintBox(); }
    // Reads the paint box's own picture, not the screen, so results do not depend on style or
    // layout.
    quint32 pixel(int x, int y) const { return box().picture().pixel(x, y); }
    // ASSERT inside a void helper returns only from the helper. The tests rely on setting the item
    // index alone to pick the tool, just as a click in the menu would.
    void chooseTool(const char *item) const
    {
        const int index = form->DrawListBox->Items()->IndexOf(QLatin1String(item));
        ASSERT_GE(index, 0) << item;
        form->DrawListBox->SetItemIndex(index);
    }
    void sendToBox(QEvent::Type type, QPointF at) const
    {
        QWidget *view = box().view();
        // Moves carry no changed button. Press and move hold the left button, and the release
        // holds none.
        QMouseEvent event(type, at, view->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
    // Press, one move and release: a single move is enough for the shape to span from one point to
    // the other.
    void dragOnBox(QPointF from, QPointF to) const
    {
        sendToBox(QEvent::MouseButtonPress, from);
        sendToBox(QEvent::MouseMove, to);
        sendToBox(QEvent::MouseButtonRelease, to);
    }
    // A stamp is found by its TagString name; nullptr when none matches, which the callers assert
    // on.
    toolkit::TListBoxItem *stamp(const char *name) const
    {
        for (toolkit::TListBoxItem *item : form->IconsListBox->items())
            if (item->TagString() == QLatin1String(name))
                return item;
        return nullptr;
    }
    // A stamp taken from the list and let go over the picture at (x, y) of
    // the list's coordinates; the drop happens after the event.
    void dropStamp(toolkit::TListBoxItem *item, float x, float y)
    {
        // The press is at (10, 10) in the item's own coordinates, inside the stamp.
        form->StampMouseDown(item, 10, 10);
        form->IconsListBoxMouseMove(x, y);
        form->IconsListBoxMouseUp(x, y);
        // Runs the drop that the mouse-up queued; without it nothing is stamped.
        delayed.FireAll();
    }

    QPointer<TmvDrawForm> form;
};

TEST_F(DrawForm, StartsDarkWithTheDrawToolWhiteOnBlackAndItsSurfaceHidden)
{
    // A local form rather than the fixture's, because the fixture's surface is already shown by
    // DrawApp(true).
    TmvDrawForm fresh(nullptr);
    EXPECT_EQ(fresh.StyleBook(), fresh.DarkSB.data());
    EXPECT_EQ(fresh.DarkSB->Theme(), toolkit::TStyleTheme::Dark);
    EXPECT_EQ(fresh.LightSB->Theme(), toolkit::TStyleTheme::Light);
    EXPECT_EQ(fresh.Width(), 355);
    EXPECT_EQ(fresh.DrawListBox->Items()->toStringList(),
              (QStringList{"None", "Draw", "Line", "Filled Rectangle", "Rectangle", "Filled Ellipse", "Ellipse",
                           "Erase Rectangle", "Clear"}));
    // Index 1 is "Draw" in the list just checked, and the menu image must show that item's
    // picture.
    EXPECT_EQ(fresh.DrawListBox->ItemIndex(), 1);
    EXPECT_EQ(fresh.ImageMenu->Bitmap()->image(), fresh.DrawListBox->ListItems(1)->ItemData()->Bitmap()->image());
    QStringList stamps;
    for (toolkit::TListBoxItem *item : fresh.IconsListBox->items())
        stamps.append(item->TagString() + (item->Tag() ? QStringLiteral("/1") : QString()));
    EXPECT_EQ(stamps, (QStringList{"Heart", "Flame", "Dragon", "Castle", "Unicorn", "Sword", "Face", "Diamond",
                                   "Text/1"}));
    EXPECT_EQ(fresh.IconsListBox->Width(), 49);
    EXPECT_EQ(fresh.LineThicknessTB->Min(), 1);
    EXPECT_EQ(fresh.LineThicknessTB->Max(), 50);
    EXPECT_EQ(fresh.SaveDialog1->Filter, QStringLiteral("PNG|*.png"));
    EXPECT_EQ(fresh.SaveDialog1->FileName, QStringLiteral("image.png"));
    EXPECT_EQ(fresh.PanelMenu->Fill()->Color(), 0xFF202020u);

    const TmvPaintBox &paint = fresh.PaintBox();
    EXPECT_EQ(paint.Owner(), &fresh);
    EXPECT_EQ(paint.FuncDraw(), TmvPaintBox::fdPen);
    EXPECT_EQ(paint.Thickness(), 2.0f);
    EXPECT_EQ(paint.ForegroundColor(), kWhiteInk);
    EXPECT_EQ(paint.BackgroundColor(), kBlackInk);
    EXPECT_FALSE(paint.Visible());
    EXPECT_FALSE(fresh.Toolbar->Visible());
    EXPECT_FALSE(fresh.IconsListBox->Visible());
    EXPECT_FALSE(fresh.ToolBarTop->Visible());
    fresh.DrawApp(true);
    EXPECT_TRUE(paint.Visible() && fresh.Toolbar->Visible() && fresh.IconsListBox->Visible()
                && fresh.ToolBarTop->Visible());
    // Switching style books at run time must change StyleBook to the one given.
    fresh.mvSetStyle(fresh.LightSB);
    EXPECT_EQ(fresh.StyleBook(), fresh.LightSB.data());
}

TEST_F(DrawForm, EachMenuItemChoosesItsToolAndClosesTheMenu)
{
    struct Case {
        const char *item;
        TmvPaintBox::TFunctionDraw function;
        bool noFill;
    };
    // "Erase Rectangle" is not among the cases here; its colour swap has its own test. "Draw" runs
    // last, so the form ends on the pen. The outline-only tools are the ones with NoFill true.
    for (const Case &c : {Case{"None", TmvPaintBox::fdNone, false}, Case{"Line", TmvPaintBox::fdLine, false},
                          Case{"Filled Rectangle", TmvPaintBox::fdRectangle, false},
                          Case{"Rectangle", TmvPaintBox::fdRectangle, true},
                          Case{"Filled Ellipse", TmvPaintBox::fdEllipse, false},
                          Case{"Ellipse", TmvPaintBox::fdEllipse, true}, Case{"Clear", TmvPaintBox::fdFillBgr, false},
                          Case{"Draw", TmvPaintBox::fdPen, false}}) {
        form->ImageMenuClick(form);
        ASSERT_TRUE(form->PanelMenu->Visible());
        chooseTool(c.item);
        EXPECT_EQ(box().FuncDraw(), c.function) << c.item;
        EXPECT_EQ(box().NoFill(), c.noFill) << c.item;
        EXPECT_FALSE(form->PanelMenu->Visible()) << c.item;
        EXPECT_EQ(form->ImageMenu->Bitmap()->image(), form->DrawListBox->Selected()->ItemData()->Bitmap()->image());
    }
    form->ImageMenuClick(form);
    // A press on the picture while the menu is open must close it.
    sendToBox(QEvent::MouseButtonPress, QPointF(5, 5));
    EXPECT_FALSE(form->PanelMenu->Visible()) << "a press on the picture closes the menu";
}

TEST_F(DrawForm, TheColourBoxesAndTheSliderSetThePaintBox)
{
    form->ForegroundColorBox->SetColor(kRedInk);
    form->BackgroundColorBox->SetColor(kBlueInk);
    form->LineThicknessTB->SetValue(7);
    EXPECT_EQ(box().ForegroundColor(), kRedInk);
    EXPECT_EQ(box().BackgroundColor(), kBlueInk);
    EXPECT_EQ(box().Thickness(), 7.0f);
    // 80 is past the slider's maximum of 50, so the thickness stops at 50.
    form->LineThicknessTB->SetValue(80);
    EXPECT_EQ(box().Thickness(), 50.0f) << "the slider ends at 50";

    // The user's choice comes through the colour picker.
    struct Picker final : host::IColorPicker {
        // An empty answer stands for the user giving up the picker.
        std::optional<quint32> PickColor(quint32) override { return answer; }
        std::optional<quint32> answer;
    } picker;
    // Installs the picker only for the rest of this test; clicking a colour box asks it.
    host::ColorPickerHook::Scoped installed(picker);
    form->ForegroundColorBox->Click();
    EXPECT_EQ(box().ForegroundColor(), kRedInk) << "given up: nothing changes";
    picker.answer = 0xFF336699;
    form->ForegroundColorBox->Click();
    EXPECT_EQ(box().ForegroundColor(), 0xFF336699u);
}

TEST_F(DrawForm, EraseRectangleDrawsOpaqueBlackAndTheNextToolPutsTheColoursBack)
{
    form->ForegroundColorBox->SetColor(kRedInk);
    form->BackgroundColorBox->SetColor(kBlueInk);
    box().FillColor(kWhiteInk);
    chooseTool("Erase Rectangle");
    EXPECT_EQ(form->ForegroundColorBox->Color(), kBlackInk);
    EXPECT_EQ(form->BackgroundColorBox->Color(), kBlackInk);
    EXPECT_EQ(box().FuncDraw(), TmvPaintBox::fdRectangle);
    EXPECT_FALSE(box().NoFill());
    // Dragging from (20, 20) to (60, 50) fills that rectangle. (40, 35) is inside, (20, 20) lies
    // on the outline, and (80, 80) keeps the white fill.
    dragOnBox(QPointF(20, 20), QPointF(60, 50));
    EXPECT_EQ(pixel(40, 35), kBlackInk) << "inside";
    EXPECT_EQ(pixel(20, 20), kBlackInk) << "the outline";
    EXPECT_EQ(pixel(80, 80), kWhiteInk) << "outside";

    // A second "Erase Rectangle" must not put aside the black it set itself, so "Draw" still
    // brings back red and blue, in the boxes and in the paint box.
    chooseTool("Erase Rectangle"); // chosen again: the first colours still come back
    chooseTool("Draw");
    EXPECT_EQ(form->ForegroundColorBox->Color(), kRedInk);
    EXPECT_EQ(form->BackgroundColorBox->Color(), kBlueInk);
    EXPECT_EQ(box().ForegroundColor(), kRedInk);
    EXPECT_EQ(box().BackgroundColor(), kBlueInk);
    // After the restore nothing stays put aside, so another tool leaves the colours alone.
    chooseTool("Line");
    EXPECT_EQ(form->ForegroundColorBox->Color(), kRedInk) << "nothing saved, nothing restored";
}

TEST_F(DrawForm, StampsDroppedOnThePictureLandWhereTheyAreLetGo)
{
    box().FillColor(kWhiteInk);
    toolkit::TListBoxItem *heart = stamp("Heart");
    ASSERT_TRUE(heart);
    form->StampMouseDown(heart, 10, 10);
    EXPECT_TRUE(form->DragImage->Visible());
    EXPECT_EQ(form->DragImage->Bitmap()->Width(), 50);
    EXPECT_EQ(form->DragImage->Bitmap()->Height(), 50);
    form->IconsListBoxMouseMove(150, 100);
    const toolkit::TPointF listCorner = form->IconsListBox->LocalToAbsolute({0, 0});
    // The 50 by 50 drag image is centred on the pointer: the list's corner plus 150 - 25 across
    // and plus 100 - 25 down.
    EXPECT_EQ(form->DragImage->Position()->X(), listCorner.X + 150 - 25) << "centred under the pointer";
    EXPECT_EQ(form->DragImage->Position()->Y(), listCorner.Y + 100 - 25);
    form->IconsListBoxMouseUp(150, 100);
    EXPECT_EQ(pixel(101, 100), kWhiteInk) << "not yet: the drop runs after the event";
    delayed.FireAll();
    // The 49-wide list lies left of the paint box, so list point (150, 100) lands at (101, 100) on
    // the picture.
    EXPECT_NE(pixel(101, 100), kWhiteInk) << "the heart's middle, at (150 - 49, 100)";
    // A 50-high stamp centred at y = 100 covers rows 75 to 125, so row 60 stays white.
    EXPECT_EQ(pixel(101, 60), kWhiteInk) << "a stamp 50 high ends 25 above";
    EXPECT_FALSE(form->DragImage->Visible());
    // A picture stamp asks the user nothing.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DrawForm, TheTextStampAsksForItsTextAndDrawsItInTheStrokeColour)
{
    box().FillColor(kWhiteInk);
    form->ForegroundColorBox->SetColor(kRedInk);
    toolkit::TListBoxItem *text = stamp("Text");
    ASSERT_TRUE(text);

    // Cancelling the text prompt must draw nothing and reset the drag image's tag to 0.
    dialogs.cancelInput();
    dropStamp(text, 150, 100);
    EXPECT_EQ(form->DragImage->Tag(), 0);
    EXPECT_FALSE(form->DragImage->Visible());
    const QImage untouched = box().picture();
    for (int y = 0; y < untouched.height(); ++y)
        for (int x = 0; x < untouched.width(); ++x)
            ASSERT_EQ(untouched.pixel(x, y), kWhiteInk) << "cancelled: nothing drawn";

    dialogs.answerInput(QStringLiteral("WWWW"));
    dropStamp(text, 150, 100);
    // Two prompts so far: the cancelled one and this one.
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].title, QStringLiteral("Enter your text"));
    EXPECT_EQ(dialogs.shown()[1].text, QStringLiteral("Text:"));
    // Centred on (150 - 49 - 25, 100 - 20).
    int red = 0;
    const QImage drawn = box().picture();
    for (int y = 60; y < 100; ++y)
        for (int x = 40; x < 112; ++x)
            red += qRed(drawn.pixel(x, y)) > 200 && qGreen(drawn.pixel(x, y)) < 100;
    EXPECT_GT(red, 20);
    EXPECT_EQ(form->DragImage->Tag(), 0);
}

TEST_F(DrawForm, StampsComeAndGo)
{
    const int before = form->IconsListBox->Count();
    toolkit::TBitmap picture;
    picture.setImage(solidPicture(30, 20, qRgb(0, 200, 0)));
    form->IconsListAddNewItemByBitmap(&picture);
    // A null bitmap is ignored, so the two calls add one stamp.
    form->IconsListAddNewItemByBitmap(nullptr);
    ASSERT_EQ(form->IconsListBox->Count(), before + 1);
    toolkit::TListBoxItem *added = form->IconsListBox->ListItems(before);
    // An added bitmap stamp has tag 0, like every picture stamp, and keeps its own 30-pixel width.
    EXPECT_EQ(added->Tag(), 0);
    EXPECT_EQ(added->ItemData()->Bitmap()->Width(), 30);
    // An address that gives no picture adds nothing.
    form->IconsListAddNewItem(QStringLiteral("http://127.0.0.1:1/none.png"));
    EXPECT_EQ(form->IconsListBox->Count(), before + 1);
    // Clearing removes the built-in stamps too, leaving the list empty.
    form->IconsListClear();
    EXPECT_EQ(form->IconsListBox->Count(), 0);
}

TEST_F(DrawForm, SaveWritesThePictureAsPngWhereTheUserSays)
{
    struct Chooser final : host::ISaveFileDialog {
        QString Execute(const QString &filter, const QString &fileName) override
        {
            // Records the filter and the suggested name as one string, so a single comparison
            // checks both.
            asked.append(filter + QLatin1Char(' ') + fileName);
            return answer;
        }
        QStringList asked;
        QString answer;
    } chooser;
    host::SaveFileDialogHook::Scoped installed(chooser);
    box().FillColor(kBlueInk);
    form->ScreenshotButtonClick(form);
    EXPECT_EQ(chooser.asked, QStringList{QStringLiteral("PNG|*.png image.png")});
    // An empty answer means the user gave up, so no file may appear.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.png")}).isEmpty()) << "given up: no file";

    chooser.answer = QDir(dir.path()).filePath(QStringLiteral("drawing.png"));
    form->ScreenshotButtonClick(form);
    QImage saved;
    ASSERT_TRUE(saved.load(chooser.answer, "PNG"));
    // The file holds the whole picture at its own size, not a screen grab.
    EXPECT_EQ(saved.size(), box().picture().size());
    EXPECT_EQ(saved.pixel(3, 3), kBlueInk);
}

class DrawFileCamera final : public host::ICameraService {
public:
    // Returns a photo path that the test wrote beforehand.
    QString TakePhotoFile() override { return file; }
    QString file;
};

class Permissions final : public host::IPermissionService {
public:
    // Records each rationale and answers with grant, which starts as a refusal.
    bool RequestPermissions(const QStringList &, const QString &rationale) override
    {
        rationales.append(rationale);
        return grant;
    }
    bool grant = false;
    QStringList rationales;
};

TEST_F(DrawForm, APhotoNoWiderThanThePictureJoinsTheStampsAndIsDrawn)
{
    Permissions permissions;
    host::PermissionServiceHook::Scoped installedPermissions(permissions);
    DrawFileCamera camera;
    host::CameraServiceHook::Scoped installedCamera(camera);
    camera.file = QDir(dir.path()).filePath(QStringLiteral("shot.png"));
    ASSERT_TRUE(solidPicture(1200, 600, qRgb(250, 200, 0)).save(camera.file));
    const int stamps = form->IconsListBox->Count();

    form->TakePhotoButtonClick(form);
    // Refused: one message, and a single request whose rationale joins the camera and files
    // sentences with a blank line.
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("Cannot take picture because the required permissions are not granted")});
    EXPECT_EQ(permissions.rationales,
              QStringList{QStringLiteral("The app needs to access the camera to take a photo\r\n\r\n"
                                         "The app needs to load photo files from your device")});
    EXPECT_EQ(form->IconsListBox->Count(), stamps);

    permissions.grant = true;
    box().FillColor(kWhiteInk);
    form->TakePhotoButtonClick(form);
    ASSERT_EQ(form->IconsListBox->Count(), stamps + 1);
    const int width = int(box().Width());
    const toolkit::TBitmap *photo = form->IconsListBox->ListItems(stamps)->ItemData()->Bitmap();
    EXPECT_EQ(photo->Width(), width);
    // The 1200 by 600 photo is scaled to the paint box width w, keeping its aspect ratio: height
    // lround(600 * w / 1200). A 351-wide box, for example, gives 175.5, which rounds to 176.
    EXPECT_EQ(photo->Height(), int(std::lround(600.0 * width / 1200)));
    // qRgb(250, 200, 0) written as opaque hex, found at (2, 2) because the photo is drawn from the
    // top-left corner.
    EXPECT_EQ(pixel(2, 2), 0xFFFAC800u) << "drawn from the top-left corner";
    EXPECT_EQ(pixel(2, photo->Height() + 2), kWhiteInk);
}

TEST_F(DrawForm, BothStylesOnScreen)
{
    form->SetClientWidth(480);
    form->SetClientHeight(400);
    form->Show();
    box().FillColor(kWhiteInk);
    form->ImageMenuClick(form);
    for (toolkit::TStyleBook *book : {form->DarkSB.data(), form->LightSB.data()}) {
        form->mvSetStyle(book);
        const QImage shot = form->window()->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        // Left for a look by eye.
        shot.save(QDir::temp().filePath(QStringLiteral("morvane_draw_form_%1.png").arg(book->Name())));
        // Over the picture, the menu's own ground.
        const QPointF menu =
            form->PanelMenu->LocalToAbsolute({form->PanelMenu->Width() - 2, form->PanelMenu->Height() / 2}).toQPointF();
        ASSERT_TRUE(box().AbsoluteRect().toQRectF().contains(menu));
        EXPECT_EQ(shot.pixel(menu.toPoint()), 0xFF202020u) << "the menu is dark in either style";
        const QPointF picture = box().LocalToAbsolute({box().Width() - 3, 3}).toQPointF();
        EXPECT_EQ(shot.pixel(picture.toPoint()), kWhiteInk);
        // Two pixels right of the picture lies margin, which must show the style's default
        // background.
        const QPoint margin = (box().LocalToAbsolute({box().Width() + 2, 3}).toQPointF()).toPoint();
        EXPECT_EQ(shot.pixel(margin), toolkit::TStyleBook::defaultBackgroundColor(book->Theme()))
            << "the form's own ground in the margin";
    }
}

TEST_F(DrawForm, AFormThatLostAPartDoesNothingMore)
{
    box().FillColor(kWhiteInk);
    // Freeing one named part makes every later handler checked below do nothing.
    delete form->ForegroundColorBox.data();
    chooseTool("Erase Rectangle");
    // The tool stays the pen, the menu stays shut, the stamp leaves the picture white, and the
    // camera and DrawApp(false) have no effect.
    EXPECT_EQ(box().FuncDraw(), TmvPaintBox::fdPen);
    form->ImageMenuClick(form);
    EXPECT_FALSE(form->PanelMenu->Visible());
    dropStamp(stamp("Heart"), 150, 100);
    EXPECT_EQ(pixel(101, 100), kWhiteInk);
    form->TakePhotoButtonClick(form);
    form->DrawApp(false);
    EXPECT_TRUE(box().Visible());
    quint16 key = 0;
    QChar keyChar;
    (void)form->OnKeyDown.fire(form, key, keyChar, toolkit::TShiftState{});
    (void)form->OnMouseMove.fire(form, toolkit::TShiftState{}, 5, 5);
    // Even key and mouse events on the form must raise no dialog.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DrawForm, ScriptsOpenTheFormAndSwitchItsStyle)
{
    // A Pascal script creates the form, shows it, switches to the light style and reports which
    // book is in use before freeing it.
    auto scripter = std::make_unique<KSTScripter>(slPascal);
    app().PrepareScripter(*scripter, nullptr, QString());
    EXPECT_EQ(scriptResult(*scripter, QStringLiteral(R"(
var
  f: TmvDrawForm;
begin
  f := TmvDrawForm.Create(nil);
  f.DrawApp(true);
  f.mvSetStyle(f.LightSB);
  if f.StyleBook = f.LightSB then Result := 'light' else Result := 'dark';
  f.Free;
end;)")),
              QStringLiteral("light"));
}

} // namespace
