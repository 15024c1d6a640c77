// The ready-made screens: the overlay frames and their delays, the shared
// image chooser and its rules (including a chooser whose form is gone), the
// console window's EXIT, the guide form's return value, the syntax form's
// languages, Run, F5, Save and Load, and stored units.

#include "host/app/script_console.h"
#include "host/app/testsupport/script_host_fixture.h"
#include "host/controls/lists/mv_list_view.h"
#include "host/controls/skin/skin_controls.h"
#include "host/controls/styled/pro_edit.h"
#include "host/controls/styled/pro_image_list.h"
#include "host/controls/wrappers/plain_wrappers.h"
#include "host/controls/wrappers/syntax_memo.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "host/forms/basis/device_standins.h"
#include "host/overlays/console_window.h"
#include "host/overlays/guide_form.h"
#include "host/overlays/image_chooser.h"
#include "host/overlays/mv_unit.h"
#include "host/overlays/overlay_frames.h"
#include "host/overlays/photo_sources.h"
#include "host/overlays/source_font.h"
#include "host/overlays/syntax_form.h"
#include "languages/app_scripter.h"
#include "services/cloud/exception_report.h"
#include "toolkit/controls/bitmap_list_animation.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/memo.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/data/string_list.h"
#include "toolkit/forms/application.h"
#include "toolkit/forms/form.h"
#include "toolkit/graphics/font.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/testsupport/window_input.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QRegion>
#include <QSet>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <initializer_list>

namespace {

using host::TFrmMorvaneBasisForm;

// The fixture extends the script-host fixture. It points the app's files path into the test's
// temporary directory and frees any forms a test made that still exist.
class Overlays : public hosttest::ScriptHostTest {
protected:
    // The trailing slash matters: the syntax form test expects Source.Txt to land directly inside
    // dir.
    Overlays() { app().fAppFilesPath = dir.path() + QStringLiteral("/"); }
    ~Overlays() override
    {
        // A test that deletes its form leaves a null QPointer here, and deleting that does
        // nothing, so no form is freed twice.
        for (const QPointer<TFrmMorvaneBasisForm> &form : forms)
            delete form.data();
    }
    template <class Form = TFrmMorvaneBasisForm>
    Form &newForm()
    {
        // Forms are made without an owner, so this fixture alone decides when they are freed.
        auto *form = new Form(nullptr);
        forms.emplace_back(form);
        return *form;
    }
    void runDelayed()
    {
        // Each pass may queue new calls, so the loop runs until none are pending. The 1000-pass
        // guard stops a call that keeps rescheduling itself from hanging the test.
        for (int guard = 0; guard < 1000 && delayed.Pending() > 0; ++guard)
            delayed.FireAll();
    }
    static QImage picture(int width, int height, QRgb color = qRgb(200, 10, 10))
    {
        // A solid picture of one colour. The default red is what the later reddish-pixel checks
        // look for.
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(color);
        return image;
    }

    std::vector<QPointer<TFrmMorvaneBasisForm>> forms;
};

// ---- overlay frames ----

TEST_F(Overlays, ASecondSuccessFrameReplacesTheFirst)
{
    TFrmMorvaneBasisForm &form = newForm();
    QPointer<host::TFrameMorvaneSuccessful> frame;
    host::ShowSuccessfulFrame(&form, frame, QStringLiteral("Saved"));
    QPointer<host::TFrameMorvaneSuccessful> first = frame;
    // The second show must free the first frame before making the new one, which is why first
    // turns null below.
    host::ShowSuccessfulFrame(&form, frame, QStringLiteral("Saved again"));
    EXPECT_TRUE(first.isNull()) << "the first frame is freed";
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Owner(), &form);
    EXPECT_EQ(frame->Parent(), &form);
    EXPECT_EQ(frame->Align(), toolkit::TAlignLayout::Contents);
    EXPECT_EQ(frame->LblMsgContent()->Caption(), QStringLiteral("Saved again"));
    EXPECT_TRUE(frame->Visible());
    EXPECT_TRUE(frame->BitmapConfirmationListAnimation()->Running());
    // The form text gives 12 frames in 4 rows, so the generated sheet has 3 columns.
    EXPECT_EQ(frame->BitmapConfirmationListAnimation()->AnimationCount(), 12);
    EXPECT_EQ(frame->BitmapConfirmationListAnimation()->AnimationRowCount(), 4);
    // A veil of 0.7 opacity lets 30 % of the form beneath show. That is the figure the curtain
    // test checks pixel by pixel.
    EXPECT_FLOAT_EQ(frame->RecBody()->Opacity(), 0.7f);
}

TEST_F(Overlays, FramesHideOnADelayedCallNeverASleep)
{
    struct Case {
        const char *what;
        bool failure;
        int hideDelay;
        QString messageAfter;
    };
    // Success keeps its message after hiding, and failure clears it. Each case also carries its
    // own hide delay.
    for (const Case &c : {Case{"success", false, 1000, QStringLiteral("msg")},
                          Case{"failure", true, 1500, QString()}}) {
        TFrmMorvaneBasisForm &form = newForm();
        QPointer<host::TFrameMorvaneSuccessful> success;
        QPointer<host::TFrameMorvaneFailed> failed;
        host::TMorvaneOverlayFrame *frame = nullptr;
        if (c.failure) {
            host::ShowFailedFrame(&form, failed, QStringLiteral("msg"));
            frame = failed;
        } else {
            host::ShowSuccessfulFrame(&form, success, QStringLiteral("msg"));
            frame = success;
        }
        // The fake clock passes the animation's delay and run time. The tick then lets the
        // animation see that it has finished.
        clock.advance(500); // the animation's delay and run
        frame->Animation()->tick();
        EXPECT_FALSE(frame->Animation()->Running()) << c.what;
        // Finishing only queues the hide. Until the delayed calls run, the frame and its message
        // stay on screen.
        EXPECT_TRUE(frame->Visible()) << c.what << ": waits before hiding";
        EXPECT_EQ(frame->Message(), QStringLiteral("msg")) << c.what;
        runDelayed();
        EXPECT_FALSE(frame->Visible()) << c.what;
        EXPECT_EQ(frame->Message(), c.messageAfter) << c.what;
        // Delays() records each requested delay, so the last entry is the hide wait: 1000 or 1500
        // ms.
        EXPECT_EQ(delayed.Delays().back(), c.hideDelay) << c.what;
        // No sleep was recorded: the wait never blocked the thread.
        EXPECT_TRUE(clock.sleeps().isEmpty()) << c.what;
    }
}

// Once its animation has run, a frame shows its symbol on the disc and its
// message centred under it in a light colour, and covers the whole form:
// the coloured top bar is darkened like the rest.
TEST_F(Overlays, TheMessageIsCentredAndReadableAndNothingStaysAboveTheCurtain)
{
    for (const bool failure : {false, true}) {
        SCOPED_TRACE(failure ? "failure" : "success");
        TFrmMorvaneBasisForm &form = newForm();
        form.SetClientWidth(400);
        form.SetClientHeight(500);
        // Colouring the top bar makes any part of it left undarkened stand out in the pixel check
        // below.
        form.LytTopBar->Fill()->SetColor(0xFF3CB187);
        auto *completed = new toolkit::TLabel(&form);
        completed->SetParent(&form);
        completed->SetAlign(toolkit::TAlignLayout::Top);
        completed->SetHeight(60);
        completed->SetText(QStringLiteral("Completed"));
        // With no styled settings, the label keeps its own orange font colour and 24-point size
        // rather than the style's.
        completed->SetStyledSettings(toolkit::TStyledSettings());
        completed->TextSettings()->SetFontColor(0xFFFF8000);
        completed->TextSettings()->Font()->SetSize(24);
        // The mouse rests off the form: a top bar button under it would show
        // its hover shade before the curtain and not after.
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
        form.Show();
        QCoreApplication::processEvents();
        // The reference picture before the curtain, used to compute the expected 30 % darkening
        // pixel by pixel.
        const QImage before = form.window()->grab().toImage();
        QPointer<host::TFrameMorvaneSuccessful> success;
        QPointer<host::TFrameMorvaneFailed> failed;
        host::TMorvaneOverlayFrame *frame = nullptr;
        if (failure) {
            host::ShowFailedFrame(&form, failed, QStringLiteral("The post could not be sent"));
            frame = failed;
        } else {
            host::ShowSuccessfulFrame(&form, success, QStringLiteral("Sent"));
            frame = success;
        }
        // After the run the disc is at its last, full-size frame, so the symbol is as large as it
        // gets.
        clock.advance(500);
        frame->Animation()->tick();
        QCoreApplication::processEvents();
        const QImage picture = form.window()->grab().toImage();
        picture.save(QDir::temp().filePath(QStringLiteral("morvane_overlay_%1.png")
                                               .arg(failure ? QStringLiteral("failed") : QStringLiteral("successful"))));

        QWidget *discView = (failure ? failed->RecFailingAnimation() : success->RecConfirmationAnimation())->view();
        // The disc's rectangle in window coordinates, to match the grabbed window image.
        const QRect disc(discView->mapTo(form.window(), QPoint(0, 0)), discView->size());
        // The symbol: more than the disc's one colour in its middle.
        QSet<QRgb> middle;
        // A 31 × 31 square around the disc's centre. More than 3 distinct colours there means the
        // symbol and its antialiased edges were drawn over the flat disc.
        for (int y = disc.center().y() - 15; y <= disc.center().y() + 15; ++y)
            for (int x = disc.center().x() - 15; x <= disc.center().x() + 15; ++x)
                middle.insert(picture.pixel(x, y));
        EXPECT_GT(middle.size(), 3);

        // The message: light pixels, below the disc, around the middle.
        QRect light;
        // The union of every light pixel (grey above 200) outside the disc gives the message's
        // bounding box.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (!disc.contains(x, y) && qGray(picture.pixel(x, y)) > 200)
                    light |= QRect(x, y, 1, 1);
        ASSERT_FALSE(light.isEmpty());
        EXPECT_GT(light.top(), disc.bottom());
        // Centred means within 12 px of the picture's middle, for both the short and the long
        // message.
        EXPECT_NEAR(light.center().x(), picture.width() / 2, 12);

        // Everywhere else the form shows through the curtain darkened to
        // 30 %, the top bar and its buttons included: nothing is drawn above
        // it.
        const QRect message = light.adjusted(-3, -3, 3, 3);
        int notDarkened = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                if (disc.contains(x, y) || message.contains(x, y))
                    continue;
                const QColor under = before.pixelColor(x, y);
                const QColor shown = picture.pixelColor(x, y);
                // Each channel must be within 4 of 30 % of the reference. A red of 200 beneath
                // expects 60, so 56 to 64 passes. The integer arithmetic truncates.
                if (std::abs(shown.red() - under.red() * 3 / 10) > 4
                    || std::abs(shown.green() - under.green() * 3 / 10) > 4
                    || std::abs(shown.blue() - under.blue() * 3 / 10) > 4)
                    ++notDarkened;
            }
        // Not one pixel outside the disc and message may escape the curtain, the top bar included.
        EXPECT_EQ(notDarkened, 0);
    }
}

TEST_F(Overlays, AFrameFreedWithItsFormBeforeTheDelayIsNotTouched)
{
    QPointer<host::TFrameMorvaneFailed> frame;
    {
        TFrmMorvaneBasisForm &form = newForm();
        host::ShowFailedFrame(&form, frame, QStringLiteral("Not saved"));
        clock.advance(500);
        frame->Animation()->tick();
        // Exactly one delayed call, the hide, is waiting when the form goes.
        ASSERT_EQ(delayed.Pending(), 1);
        // The frame is owned by the form, so this frees it too. The fixture's QPointer for the
        // form turns null as well.
        delete &form;
    }
    EXPECT_TRUE(frame.isNull());
    // The queued call's context is gone, so firing it must not reach the freed frame.
    runDelayed(); // would touch freed memory under the sanitizers
}

// ---- image chooser ----

TEST_F(Overlays, AnEmptyListChooserEmptiesTheTargetNamesAndMarksTheList)
{
    TFrmMorvaneBasisForm &form = newForm();
    host::controls::TMvProImageList targetList(&form);
    toolkit::TBitmap old;
    old.setImage(picture(4, 4));
    targetList.Add(&old);
    toolkit::TStringList names;
    bool afterOk = false;
    host::ShowImageListChooser(&form, &targetList, &names,
                               toolkit::TNotifyEvent([&](QObject *) { afterOk = true; }));
    // Added after the chooser opened, so the chooser never saw this name. OK must still leave the
    // list empty.
    names.Add(QStringLiteral("stale"));
    host::TFrameImageChooser *chooser = host::SharedImageChooser();
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->Visible());
    // The chooser starts from the names list, which was empty when shown, not from the picture
    // already in targetList.
    EXPECT_EQ(chooser->MvOrImageList->Count(), 0);
    chooser->ImgOkayClick();
    EXPECT_EQ(names.Count(), 0);
    EXPECT_EQ(targetList.Count(), 0);
    // Tag 1 on the target list is the mark that OK handed pictures back to it.
    EXPECT_EQ(targetList.Tag(), 1);
    EXPECT_TRUE(afterOk);
    EXPECT_FALSE(chooser->Visible());
}

TEST_F(Overlays, ListChooserCopiesNamedPicturesAndHandsThemBack)
{
    TFrmMorvaneBasisForm &form = newForm();
    host::controls::TMvProImageList targetList(&form);
    toolkit::TBitmap red, blue;
    red.setImage(picture(4, 4, qRgb(255, 0, 0)));
    blue.setImage(picture(4, 4, qRgb(0, 0, 255)));
    targetList.Add(&red);
    targetList.Add(&blue);
    toolkit::TStringList names;
    names.AddObject(QStringLiteral("front"), &red);
    names.AddObject(QStringLiteral("back"), &blue);
    host::ShowImageListChooser(&form, &targetList, &names);
    host::TFrameImageChooser &chooser = *host::SharedImageChooser();
    ASSERT_EQ(chooser.MvOrImageList->Count(), 2);
    EXPECT_EQ(chooser.NameList().toStringList(), (QStringList{"front", "back"}));

    toolkit::TBitmap green;
    green.setImage(picture(4, 4, qRgb(0, 255, 0)));
    // An empty name becomes "Photo" plus the new item's index, here 2, and the player moves to the
    // new item.
    chooser.AddNewImageList(&green, QString());
    EXPECT_EQ(chooser.ImgPlayer->ItemIndex(), 2);
    EXPECT_EQ(chooser.NameList().Strings(2), QStringLiteral("Photo2"));

    chooser.ImgOkayClick();
    EXPECT_EQ(names.toStringList(), (QStringList{"front", "back", "Photo2"}));
    ASSERT_EQ(targetList.Count(), 3);
    // The third picture in the target is the green one added in the chooser: opaque green,
    // 0xFF00FF00.
    EXPECT_EQ(targetList.Picture(2)->Pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(targetList.Tag(), 1);
    delete &chooser;
    // The pictures beside the names belong to the caller's list now.
    auto *third = qobject_cast<toolkit::TBitmap *>(names.Objects(2));
    ASSERT_TRUE(third);
    EXPECT_EQ(third->Pixel(0, 0), 0xFF00FF00u);
}

TEST_F(Overlays, DeletingTheOnlyPictureLeavesBothListsEmpty)
{
    TFrmMorvaneBasisForm &form = newForm();
    // Null target and null names are accepted: the chooser opens with nothing to hand back.
    host::ShowImageListChooser(&form, nullptr, nullptr);
    host::TFrameImageChooser &chooser = *host::SharedImageChooser();
    toolkit::TBitmap one;
    one.setImage(picture(4, 4));
    chooser.AddNewImageList(&one, QStringLiteral("one"));
    chooser.BtnDeleteRecordClick();
    // Deleting the last picture leaves no current item: index -1.
    EXPECT_EQ(chooser.ImgPlayer->ItemIndex(), -1);
    EXPECT_EQ(chooser.MvOrImageList->Count(), 0);
    EXPECT_EQ(chooser.NameList().Count(), 0);
    chooser.BtnDeleteRecordClick(); // an empty list: nothing happens
}

// A camera stub that hands back a fixed file path as the photo just taken.
class FileCamera final : public host::ICameraService {
public:
    QString TakePhotoFile() override { return file; }
    QString file;
};

TEST_F(Overlays, CameraPicturesAreScaledToWidth1024)
{
    // Pictures wider than 1024 shrink to width 1024 and keep their aspect ratio: 4096 × 3072
    // becomes 1024 × 768, and 1025 × 3 keeps height 3. Narrower pictures keep their size.
    EXPECT_EQ(host::ChooserPictureSize(picture(4096, 3072)).size(), QSize(1024, 768));
    EXPECT_EQ(host::ChooserPictureSize(picture(1025, 3)).size(), QSize(1024, 3));
    EXPECT_EQ(host::ChooserPictureSize(picture(800, 600)).size(), QSize(800, 600));

    FileCamera camera;
    // The stub camera is installed for this scope, so the chooser's camera button reads the saved
    // 4096 × 3072 file.
    host::CameraServiceHook::Scoped installed(camera);
    camera.file = QDir(dir.path()).filePath(QStringLiteral("shot.png"));
    ASSERT_TRUE(picture(4096, 3072).save(camera.file));
    TFrmMorvaneBasisForm &form = newForm();
    host::controls::TMvImage target(&form);
    host::ShowImageChooser(&form, &target);
    host::TFrameImageChooser &chooser = *host::SharedImageChooser();
    chooser.ImgCaptureFromCameraClick();
    EXPECT_EQ(chooser.RawBitmap().Width(), 1024);
    EXPECT_EQ(chooser.RawBitmap().Height(), 768);
    // The first picture with no name of its own is named Photo0, after its index.
    EXPECT_EQ(chooser.NameList().toStringList(), QStringList{QStringLiteral("Photo0")});
    chooser.ImgOkayClick();
    EXPECT_EQ(target.Bitmap()->Width(), 1024);
    EXPECT_FALSE(chooser.Visible());
}

// A permission stub that refuses every request and records the rationale it was given.
class DenyingPermissions final : public host::IPermissionService {
public:
    bool RequestPermissions(const QStringList &, const QString &rationale) override
    {
        rationales.append(rationale);
        return false;
    }
    QStringList rationales;
};

TEST_F(Overlays, RefusedPermissionsAreToldAndTakeNoPicture)
{
    DenyingPermissions permissions;
    host::PermissionServiceHook::Scoped installed(permissions);
    TFrmMorvaneBasisForm &form = newForm();
    host::ShowImageChooser(&form, nullptr);
    host::TFrameImageChooser &chooser = *host::SharedImageChooser();
    chooser.ImgCaptureFromCameraClick();
    chooser.ImgSelectFromLibraryClick();
    // Each refused action tells the user once with its own message, and neither adds a picture.
    EXPECT_EQ(dialogs.messages(),
              (QStringList{QStringLiteral("Cannot take picture because the required permissions are not granted"),
                           QStringLiteral("Cannot do photo editing because the required permissions are not granted")}));
    // The camera request's rationale opens with its reason followed by a blank line in CR LF form.
    EXPECT_TRUE(permissions.rationales.value(0).startsWith(
        QStringLiteral("The app needs to access the camera to take a photo\r\n\r\n")));
    EXPECT_EQ(chooser.MvOrImageList->Count(), 0);
}

// A file-dialog stub that records each filter and returns the preset files; an empty list stands
// for a cancelled dialog.
class ChosenFiles final : public host::IPictureFileDialog {
public:
    QStringList Execute(const QString &filter) override
    {
        filters.append(filter);
        return files;
    }
    QStringList files;
    QStringList filters;
};

TEST_F(Overlays, GalleryPicturesJoinTheListUnderTheirFileName)
{
    ChosenFiles chosen;
    host::PictureFileDialogHook::Scoped installed(chosen);
    const QString file = QDir(dir.path()).filePath(QStringLiteral("cat.jpg"));
    ASSERT_TRUE(picture(20, 10).save(file));
    TFrmMorvaneBasisForm &form = newForm();
    host::ShowImageChooser(&form, nullptr);
    host::TFrameImageChooser &chooser = *host::SharedImageChooser();
    // No files chosen: the list must stay as it was.
    chooser.ImgSelectFromGalleryClick(); // cancelled: nothing
    EXPECT_EQ(chooser.NameList().Count(), 0);
    chosen.files = {file};
    chooser.ImgSelectFromGalleryClick();
    // The chooser asks in "name|patterns|name|patterns" form. QtFileFilter turns each pair into
    // Qt's "name (patterns)", replaces the semicolons between patterns with spaces and joins the
    // pairs with ";;".
    EXPECT_EQ(chosen.filters.value(0), QStringLiteral("jpeg|*.jpg;*.jpeg|bitmap|*.bmp"));
    EXPECT_EQ(host::QtFileFilter(chosen.filters.value(0)), QStringLiteral("jpeg (*.jpg *.jpeg);;bitmap (*.bmp)"));
    EXPECT_EQ(chooser.NameList().toStringList(), QStringList{QStringLiteral("cat.jpg")});
    EXPECT_EQ(chooser.ImgContainer->Bitmap()->Width(), 20);
    // Closing drops the shown picture and hides the chooser; it hands nothing back.
    chooser.ImgCloseFrameClick();
    EXPECT_TRUE(chooser.ImgContainer->Bitmap()->IsEmpty());
    EXPECT_FALSE(chooser.Visible());
}

TEST_F(Overlays, TheSharedChooserOutlivesNoForm)
{
    // The chooser goes with the form that owns it; the next one is made
    // without touching the freed one.
    TFrmMorvaneBasisForm *first = &newForm();
    host::controls::TMvImage image(nullptr);
    host::ShowImageChooser(first, &image);
    ASSERT_TRUE(host::SharedImageChooser());
    // The chooser is owned by its form, so freeing the form must also clear the shared pointer
    // rather than leave it dangling.
    delete first;
    EXPECT_EQ(host::SharedImageChooser(), nullptr);

    TFrmMorvaneBasisForm &second = newForm();
    host::ShowImageChooser(&second, &image);
    host::TFrameImageChooser *chooser = host::SharedImageChooser();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->Owner(), &second);
    // Opening again on the same form reuses the chooser. FindComponent by name finds that one
    // instance.
    host::ShowImageChooser(&second, &image);
    EXPECT_NE(host::SharedImageChooser(), nullptr);
    EXPECT_EQ(second.FindComponent(QStringLiteral("FrameImageChooser")), host::SharedImageChooser())
        << "one chooser at a time";
}

TEST_F(Overlays, TheScriptApiOpensTheSharedChooser)
{
    TFrmMorvaneBasisForm &form = newForm();
    host::controls::TMvImage image(&form);
    app().ImageChooser(&form, &image);
    ASSERT_TRUE(host::SharedImageChooser());
    // ThreadImg is the image the chosen picture goes to, here the one the script API was given.
    EXPECT_EQ(host::SharedImageChooser()->ThreadImg, &image);
    EXPECT_TRUE(host::SharedImageChooser()->Visible());
}

// Counts the pixels in area that pass test. The area is first cut to the picture, so a part
// reaching past the window edge isn't read out of range.
int ChooserPixelsWhere(const QImage &picture, const QRect &area, const std::function<bool(QColor)> &test)
{
    int count = 0;
    const QRect inside = area & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += test(picture.pixelColor(x, y)) ? 1 : 0;
    return count;
}

TEST_F(Overlays, AScriptsChooserCoversItsFormShowsItsBarsAndTakesAGalleryPictureByClicks)
{
    ChosenFiles chosen;
    host::PictureFileDialogHook::Scoped installed(chosen);
    const QString file = QDir(dir.path()).filePath(QStringLiteral("cat.jpg"));
    ASSERT_TRUE(picture(40, 30).save(file));
    chosen.files = {file};
    // The script's form: a green page and the image the chosen picture is for.
    TFrmMorvaneBasisForm &form = newForm();
    form.SetClientWidth(400);
    form.SetClientHeight(600);
    auto *page = new toolkit::TRectangle(&form);
    page->SetParent(&form);
    page->SetAlign(toolkit::TAlignLayout::Client);
    page->Fill()->SetColor(0xFF00FF00);
    auto *photo = new host::controls::TMvImage(&form);
    photo->SetName(QStringLiteral("ImgPhoto"));
    photo->SetParent(&form);
    form.Show();
    // Pure green is the page behind the chooser, and reddish matches the default test picture of
    // colour (200, 10, 10).
    const auto green = [](QColor c) { return c.green() > 200 && c.red() < 50 && c.blue() < 50; };
    const auto reddish = [](QColor c) { return c.red() > 150 && c.green() < 60 && c.blue() < 60; };

    KSTScripter scripter(slPascal);
    app().PrepareScripter(scripter, &form, QStringLiteral("FrmPhotos"));
    // The chooser is opened the way a script opens it: through the scripter with the form under
    // its script name.
    scriptResult(scripter, QStringLiteral("begin\r\n  Morvane.ImageChooser(FrmPhotos, ImgPhoto);\r\nend;"));
    host::TFrameImageChooser *chooser = host::SharedImageChooser();
    ASSERT_NE(chooser, nullptr);
    QCoreApplication::processEvents();
    QImage shown = form.window()->grab().toImage();
    // Not one pure-green pixel: the chooser covers the whole green page.
    EXPECT_EQ(ChooserPixelsWhere(shown, shown.rect(), green), 0) << "the form shows through the chooser";
    for (toolkit::TControl *part : std::initializer_list<toolkit::TControl *>{
             chooser->ImgCloseFrame, chooser->ImgOkay, chooser->ImgSelectFromGallery, chooser->ImgCaptureFromCamera,
             chooser->BtnDeleteRecord, chooser->ImgContainer, chooser->ImgPlayer}) {
        SCOPED_TRACE(part->Name().toStdString());
        const windowinput::PlaceInWindow place = windowinput::PlaceOf(*part);
        EXPECT_FALSE(place.whole.isEmpty());
        // Each part must be shown uncut: its visible place equals its whole place.
        EXPECT_TRUE(place.shown == place.whole) << "cut to " << place.shown.height() << " of "
                                                << place.whole.height() << " pixels high";
        if (part == chooser->ImgContainer || part == chooser->ImgPlayer)
            continue; // nothing picked yet
        // The top-left pixel stands in for the part's background. More than 20 other pixels mean
        // the button draws something the user can see.
        const QColor background = shown.pixelColor(place.whole.topLeft());
        EXPECT_GT(ChooserPixelsWhere(shown, place.whole, [&](QColor c) { return c != background; }), 20)
            << "a button the user cannot see";
    }

    windowinput::Click(*chooser->ImgSelectFromGallery);
    EXPECT_EQ(chooser->NameList().toStringList(), QStringList{QStringLiteral("cat.jpg")});
    QCoreApplication::processEvents();
    shown = form.window()->grab().toImage();
    // More than 100 reddish pixels in the container: the 40 × 30 picture is drawn there.
    EXPECT_GT(ChooserPixelsWhere(shown, windowinput::PlaceOf(*chooser->ImgContainer).whole, reddish), 100);
    windowinput::Click(*chooser->ImgOkay);
    // A 40-pixel-wide picture is below the 1024 limit, so it reaches the image at its own size.
    EXPECT_EQ(photo->Bitmap()->image().size(), QSize(40, 30));
    EXPECT_FALSE(chooser->Visible());
}

TEST_F(Overlays, AListChoosersPicturesShowAndTheShownOneIsDeletedByAClick)
{
    TFrmMorvaneBasisForm &form = newForm();
    form.SetClientWidth(400);
    form.SetClientHeight(600);
    form.Show();
    host::controls::TMvProImageList targetList(&form);
    toolkit::TBitmap red, blue;
    red.setImage(picture(40, 30, qRgb(255, 0, 0)));
    blue.setImage(picture(40, 30, qRgb(0, 0, 255)));
    targetList.Add(&red);
    targetList.Add(&blue);
    toolkit::TStringList names;
    names.AddObject(QStringLiteral("front"), &red);
    names.AddObject(QStringLiteral("back"), &blue);
    host::ShowImageListChooser(&form, &targetList, &names);
    host::TFrameImageChooser &chooser = *host::SharedImageChooser();
    // Grabs the window fresh each time and counts pixels of exactly one colour inside the player
    // strip.
    const auto stripPixels = [&](QRgb colour) {
        QCoreApplication::processEvents();
        return ChooserPixelsWhere(form.window()->grab().toImage(), windowinput::PlaceOf(*chooser.ImgPlayer).whole,
                                  [colour](QColor c) { return c.rgb() == colour; });
    };
    // After opening, the strip shows the blue picture, the second one.
    EXPECT_GT(stripPixels(qRgb(0, 0, 255)), 100);

    // The delete button removes the shown picture and its name, "back", so the strip then shows
    // the red one.
    windowinput::Click(*chooser.BtnDeleteRecord);
    EXPECT_EQ(chooser.NameList().toStringList(), QStringList{QStringLiteral("front")});
    EXPECT_EQ(stripPixels(qRgb(0, 0, 255)), 0);
    EXPECT_GT(stripPixels(qRgb(255, 0, 0)), 100);
}

// ---- console window ----

// The console as a user meets it: the window's key presses and clicks go
// through its QWindow.
QPlainTextEdit &consoleOutputEditor(host::TFrmmvConsole &window)
{
    // The console's output control is backed by a QPlainTextEdit, so the tests read its font,
    // wrapping and formats directly.
    return *qobject_cast<QPlainTextEdit *>(window.MemConsole->view());
}

TEST(ConsoleWindow, ExitOnTheLastLineAndEnterHideIt)
{
    struct Case {
        const char *text;
        bool hides;
    };
    // Only a last line of exactly "exit", in any letter case, hides the window. Exit on an earlier
    // line, exit followed by more words, and empty text all leave it shown.
    for (const Case &c : {Case{"exit", true}, Case{"log line\nExIt", true}, Case{"EXIT\nmore", false},
                          Case{"exit now", false}, Case{"", false}}) {
        host::TFrmmvConsole window;
        window.Show();
        window.MemConsole->Lines()->SetText(QLatin1String(c.text));
        windowinput::Click(*window.MemConsole);
        QWindow *keys = windowinput::WindowUnder(*window.MemConsole);
        // Ctrl+End puts the caret at the end, so Enter is pressed on the last line.
        QTest::keyClick(keys, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(keys, Qt::Key_Return);
        EXPECT_EQ(window.Visible(), !c.hides) << c.text;
        EXPECT_EQ(window.window()->isVisible(), !c.hides) << c.text;
        // The Enter that hides the window is taken; any other starts a line.
        EXPECT_EQ(window.OutputText(), QLatin1String(c.text) + (c.hides ? "" : "\n")) << c.text;
    }
    host::TFrmmvConsole window;
    window.Show();
    // The go-back button hides the window, just as a typed exit does.
    windowinput::Click(*window.BtnGoBack);
    EXPECT_FALSE(window.window()->isVisible());
    EXPECT_EQ(window.window()->windowTitle(), QStringLiteral("Console"));
}

TEST_F(Overlays, ConsoleTypedExitLeavesIt)
{
    // A user types into the console the script host made and leaves it
    // from the keyboard.
    host::TmvConsole &console = *host::ScriptConsole();
    console.Show(false);
    host::TFrmmvConsole &window = *console.ConsoleForm();
    windowinput::Type(*window.MemConsole, QStringLiteral("eXit"));
    // Keypad Enter counts as well as Return, and hiding takes that Enter without adding a line.
    QTest::keyClick(windowinput::WindowUnder(*window.MemConsole), Qt::Key_Enter);
    EXPECT_FALSE(window.window()->isVisible());
    EXPECT_EQ(window.OutputText(), QStringLiteral("eXit"));
}

TEST_F(Overlays, ScriptsReachTheConsoleWindowButCannotFreeItUnderTheHost)
{
    KSTScripter scripter(slPascal);
    app().PrepareScripter(scripter, nullptr, QString());
    // Wraps each body in try/except, so the result is either the body's own or the message of the
    // exception it raised.
    const auto run = [&scripter](const char *body) {
        return scriptResult(scripter, QStringLiteral("begin\r\ntry\r\n") + QLatin1String(body)
                                          + QStringLiteral("\r\nexcept\r\n  Result := LastExceptionMessage;\r\nend;\r\nend;"));
    };
    host::TmvConsole &console = *host::ScriptConsole();
    // Freeing the host-owned console form from a script raises instead of freeing it, and the
    // console keeps working afterwards.
    EXPECT_EQ(run("Console.FindComponent('FrmmvConsole').Free; Result := 'freed';"),
              QStringLiteral("Cannot free TFrmmvConsole: it is a part of TmvConsole"));
    ASSERT_NE(console.ConsoleForm(), nullptr);
    EXPECT_EQ(run("Console.Text('still here'); Result := 'ok';"), QStringLiteral("ok"));
    EXPECT_EQ(console.ConsoleForm()->OutputText(), QStringLiteral("still here"));
    // Freed all the same through the console's own list: the console has no
    // window from then on and its calls change nothing.
    EXPECT_EQ(run("Console.DestroyComponents; Console.Text('lost'); Console.AddException('lost'); "
                  "Console.SetHeaderText('lost'); Console.Show(True); Result := 'ok';"),
              QStringLiteral("ok"));
    EXPECT_EQ(console.ConsoleForm(), nullptr);
}

TEST(ConsoleWindow, FirstShownCentredOnItsOwner)
{
    const auto centreOf = [](const QWidget &window) { return window.geometry().center(); };
    // Owned by a form: on that.
    toolkit::TForm owner(nullptr);
    owner.SetLeft(300);
    owner.SetTop(200);
    owner.SetClientWidth(800);
    owner.SetClientHeight(600);
    owner.Show();
    {
        host::TFrmmvConsole window(&owner);
        window.Show();
        // The console's fixed window size when the screen is large enough.
        EXPECT_EQ(window.window()->size(), QSize(643, 530));
        // Centres may differ by 1 px, allowing for odd-size rounding.
        EXPECT_LE((centreOf(*window.window()) - centreOf(*owner.window())).manhattanLength(), 1);
        window.Hide();
        window.window()->move(10, 10);
        window.Show();
        EXPECT_EQ(window.window()->pos(), QPoint(10, 10)) << "placed once: where the user put it, it stays";
    }
    // Owned by the script console, which is no form: on the application's
    // main form while it is shown, else on the screen.
    toolkit::TForm main(nullptr);
    main.SetLeft(40);
    main.SetTop(60);
    main.SetClientWidth(900);
    main.SetClientHeight(700);
    toolkit::Application()->SetMainForm(&main);
    {
        host::TmvConsole console;
        console.CreateConsoleForm();
        // An unshown main form doesn't count as an owner, so the console centres on the screen's
        // available area.
        EXPECT_EQ(console.ConsoleForm()->OwnerArea(), QGuiApplication::primaryScreen()->availableGeometry())
            << "a main form not on screen is no owner";
        main.Show();
        console.Show(true);
        EXPECT_LE((centreOf(*console.ConsoleForm()->window()) - centreOf(*main.window())).manhattanLength(), 1);
    }
    // The main form is reset so later tests don't see this test's form as the application's main
    // form.
    toolkit::Application()->SetMainForm(nullptr);
}

TEST(ConsoleWindow, ShowsTextInTheSourceFont)
{
    host::TFrmmvConsole window;
    const QFont shown = consoleOutputEditor(window).font();
    EXPECT_EQ(shown.family(), host::SourceFontFamily());
    EXPECT_TRUE(QFontInfo(shown).fixedPitch());
    // No wrapping, so long source lines stay whole in the fixed-width font.
    EXPECT_EQ(consoleOutputEditor(window).lineWrapMode(), QPlainTextEdit::NoWrap);
}

// An exception report: the failing script's source is coloured as code,
// its message (whose words include keywords) is not.
TEST(ConsoleWindow, ColoursTheScriptSourceOfAReportButNotItsMessage)
{
    host::TmvConsole console;
    console.CreateConsoleForm();
    // The first line is the failing source; the ruled lines mark the report. The message line
    // holds the keywords "begin" and "for".
    const QStringList report{QStringLiteral("x := 1 div x;"), services::kReportRule,
                             QStringLiteral("Division by zero: not for this begin"), services::kBuildLine,
                             services::kReportRule};
    for (const QString &line : report)
        console.AddException(line);
    // What a script writes after it is no source either.
    console.Text(QStringLiteral("begin of the log"));
    QStringList coloured;
    QTextDocument &document = *consoleOutputEditor(*console.ConsoleForm()).document();
    // Collects each coloured run as "text:colour" across every line of the output.
    for (QTextBlock line = document.firstBlock(); line.isValid(); line = line.next())
        for (const QTextLayout::FormatRange &range : line.layout()->formats())
            coloured << QStringLiteral("%1:%2").arg(line.text().mid(range.start, range.length),
                                                    range.format.foreground().color().name());
    const QString keyword =
        host::controls::TScriptHighlighter::colorOf(host::controls::TScriptHighlighter::Keyword).name();
    const QString number =
        host::controls::TScriptHighlighter::colorOf(host::controls::TScriptHighlighter::Number).name();
    coloured.sort();
    // Only the source line is coloured: "1" as a number and "div" as a keyword. The message and
    // the later log line get no colours.
    EXPECT_EQ(coloured, (QStringList{QStringLiteral("1:") + number, QStringLiteral("div:") + keyword}))
        << coloured.join(u' ').toStdString();
}

TEST(ConsoleWindow, Screenshot)
{
    host::TmvConsole console;
    console.CreateConsoleForm();
    console.SetHeaderText(QStringLiteral("Base Language"));
    console.Text(QStringLiteral("Division by zero"));
    console.Show(true);
    host::TFrmmvConsole &form = *console.ConsoleForm();
    QWidget &window = *form.window();
    const QImage shot = window.grab().toImage();
    // The shot is saved only when MORVANE_SAVE_SHOTS names a folder.
    if (qEnvironmentVariableIsSet("MORVANE_SAVE_SHOTS"))
        shot.save(qEnvironmentVariable("MORVANE_SAVE_SHOTS") + QStringLiteral("/console_window.png"));

    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    // On a screen smaller than 643 × 530, the window is held to the available size.
    EXPECT_EQ(window.size(), QSize(643, 530).boundedTo(screen));
    const auto areaIn = [&window](toolkit::TControl &control) {
        QWidget *view = control.view();
        return QRect(view->mapTo(&window, QPoint(0, 0)), view->size());
    };
    // The bar across the top in its colour, the header's text on it.
    const QRect bar = areaIn(*form.LytTopBar);
    EXPECT_EQ(bar.topLeft(), QPoint(0, 0));
    EXPECT_EQ(bar.width(), window.width());
    // The bar's colour is sampled 2 px inside its top-right corner, clear of the header text.
    EXPECT_EQ(shot.pixelColor(bar.right() - 2, bar.top() + 2), QColor(0x00, 0xB2, 0x82));
    // Counts the pixels in area that differ from the given background colour.
    const auto inkIn = [&shot](const QRect &area, QRgb background) {
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ink += shot.pixel(x, y) != background;
        return ink;
    };
    ASSERT_TRUE(form.LblHeader->view()->isVisible());
    EXPECT_EQ(form.HeaderText(), QStringLiteral("Base Language"));
    EXPECT_GT(inkIn(areaIn(*form.LblHeader), qRgb(0x00, 0xB2, 0x82)), 0) << "the header's text is drawn";
    // The output fills the client area below the bar and shows its line.
    const QRect output = areaIn(*form.MemConsole);
    ASSERT_TRUE(form.MemConsole->view()->isVisible());
    EXPECT_EQ(output, QRect(0, bar.bottom() + 1, window.width(), window.height() - bar.height()));
    const QRect firstLines(output.left() + 4, output.top() + 4, output.width() / 2, 40);
    // The background is sampled at the right side halfway down, where one short line of text
    // doesn't reach.
    EXPECT_GT(inkIn(firstLines, shot.pixel(output.right() - 30, output.center().y())), 0) << "the line is drawn";
    EXPECT_FALSE(form.MemConsoleBack->view()->isVisible());
}

// ---- guide form ----

TEST_F(Overlays, TheGuideWritesTheChosenValueIntoTheAskingEdit)
{
    TFrmMorvaneBasisForm &owner = newForm();
    auto *search = new host::controls::TMvProSearchEdit(&owner);
    auto *plain = new toolkit::TEdit(&owner);
    for (toolkit::TEdit *target : {static_cast<toolkit::TEdit *>(search), plain}) {
        auto &guide = newForm<host::TFrmMorvaneBasisGuide>();
        guide.ReturnItemData = QStringLiteral("CODE");
        // The asking edit and the data key that the guide reads from the chosen item.
        guide.ReturnItemObject = target;
        toolkit::TListViewItem *item = guide.FormMvListView->Items()->Add();
        item->SetData(QStringLiteral("CODE"), QStringLiteral("A-17"));
        guide.GuideItemClick(guide.FormMvListView, item);
        // The search edit takes the item's value for key "CODE", and a plain TEdit is left empty.
        EXPECT_EQ(target->Text(), target == plain ? QString() : QStringLiteral("A-17"))
            << "only the three edit classes take the value";
    }
}

// ---- syntax form ----

TEST_F(Overlays, SyntaxFormLanguagesChooseTheirColouring)
{
    auto &form = newForm<host::TmvSyntaxForm>();
    EXPECT_EQ(form.CmbLanguage->Items()->toStringList(),
              (QStringList{"Kestrel", "Base", "C", "csharp", "kotlin", "python", "swift"}));
    EXPECT_EQ(form.CmbLanguage->ItemIndex(), 0);
    EXPECT_EQ(form.SyntaxMemo->Text(), QStringLiteral("ShowMessage('Hello World');"));
    // Colourings by combo index: both Kestrel and Base use the Pascal highlighter.
    const QStringList colourings = {"Pascal", "Pascal", "C++", "C#", "Kotlin", "Python", "Swift"};
    EXPECT_EQ(form.SyntaxMemo->Highlighter(), QStringLiteral("Pascal"));
    for (int index = 0; index < colourings.size(); ++index) {
        form.CmbLanguage->SetItemIndex(index);
        form.CmbLanguageChange();
        EXPECT_EQ(form.SyntaxMemo->Highlighter(), colourings[index]) << index;
    }
}

TEST(SourceFont, TheChosenFamilyIsOneQtCallsFixedPitch)
{
    // fontconfig's "monospace" may name a family Qt measures as proportional;
    // the choice must then move on to a family that really is fixed-pitch.
    const QSet<QString> fixedPitch = {"Consolas", "DejaVu Sans Mono", "Liberation Mono"};
    const auto isFixed = [&](const QString &family) { return fixedPitch.contains(family); };
    struct Row {
        const char *what;
        QStringList installed;
        QString systemFixed;
        QString chosen;
    };
    // The rules these rows pin down: Consolas if installed; else the system fixed font if
    // installed and fixed-pitch; else the first installed fixed-pitch family; else the system
    // fixed name as given. For example, row three skips Noto Sans Mono (not fixed here) and picks
    // Liberation Mono.
    const Row rows[] = {
        {"Consolas first", {"DejaVu Sans Mono", "Consolas"}, "DejaVu Sans Mono", "Consolas"},
        {"system fixed font when it is fixed-pitch", {"Liberation Mono", "DejaVu Sans Mono"},
         "DejaVu Sans Mono", "DejaVu Sans Mono"},
        {"system fixed font that is not fixed-pitch", {"DejaVu Sans", "Noto Sans Mono", "Liberation Mono"},
         "Noto Sans Mono", "Liberation Mono"},
        {"system fixed font not installed", {"DejaVu Sans", "DejaVu Sans Mono"}, "Monospace",
         "DejaVu Sans Mono"},
        {"nothing fixed-pitch at all", {"DejaVu Sans"}, "Noto Sans Mono", "Noto Sans Mono"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(host::ChooseSourceFontFamily(row.installed, row.systemFixed, isFixed), row.chosen)
            << row.what;

    // On this machine, whichever family fontconfig prefers.
    EXPECT_TRUE(QFontInfo(QFont(host::SourceFontFamily())).fixedPitch()) << host::SourceFontFamily().toStdString();
}

TEST_F(Overlays, SyntaxFormShowsSourceInTheFixedWidthFont)
{
    const QString family = host::SourceFontFamily();
    auto &form = newForm<host::TmvSyntaxForm>();
    // The source font is set both on the memo's font property and on its view.
    EXPECT_EQ(form.SyntaxMemo->Font()->Family(), family);
    const QFont shown = form.SyntaxMemo->view()->font();
    EXPECT_EQ(shown.family(), family);
    EXPECT_TRUE(QFontInfo(shown).fixedPitch());
}

TEST_F(Overlays, SyntaxFormRunsSavesAndLoads)
{
    auto &form = newForm<host::TmvSyntaxForm>();
    form.SyntaxMemo->SetText(QStringLiteral("begin Morvane.GlobalVariableString := 'ran'; end."));
    form.BtnRunClick();
    EXPECT_EQ(app().fGlobalVariableString, QStringLiteral("ran"));

    app().fGlobalVariableString.clear();
    // 116 is the F5 virtual-key code, and pressing it runs the source just as the Run button does.
    quint16 key = 116;
    QChar keyChar;
    (void)form.OnKeyDown.fire(&form, key, keyChar, toolkit::TShiftState{});
    EXPECT_EQ(app().fGlobalVariableString, QStringLiteral("ran")) << "F5 runs too";

    // Loading before any save finds no file, and the editor's text is kept.
    form.BtnLoadClick(); // no file yet: the text stays
    EXPECT_FALSE(form.SyntaxMemo->Text().isEmpty());
    form.BtnSaveClick();
    // The source file is Source.Txt in the app's files path, which the fixture set to dir.
    EXPECT_EQ(form.SourceFilePath(), QDir(dir.path()).filePath(QStringLiteral("Source.Txt")));
    EXPECT_TRUE(QFile::exists(form.SourceFilePath()));
    form.BtnClearAllClick();
    EXPECT_TRUE(form.SyntaxMemo->Text().isEmpty());
    form.BtnLoadClick();
    // Compared trimmed, so a line end added by saving or loading doesn't matter.
    EXPECT_EQ(form.SyntaxMemo->Text().trimmed(), QStringLiteral("begin Morvane.GlobalVariableString := 'ran'; end."));
}

TEST_F(Overlays, SyntaxFormScreenshot)
{
    auto &form = newForm<host::TmvSyntaxForm>();
    form.SetClientWidth(480);
    form.SetClientHeight(320);
    form.Show();
    const QImage shot = form.window()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // Left for a look by eye.
    shot.save(QDir::temp().filePath(QStringLiteral("morvane_syntax_form.png")));
    // The top bar keeps the base form's colour band; the editor is light.
    EXPECT_GT(qGray(shot.pixel(shot.width() / 2, shot.height() - 20)), 200);
}

// ---- stored units ----

TEST_F(Overlays, UnitsWithoutStoredTextDoNothing)
{
    host::TmvUnit unit;
    unit.UnitName = QStringLiteral("NoSuchUnit");
    unit.Run();
    // Run fills in the default caller name even when there is nothing to run.
    EXPECT_EQ(unit.CallerFormNameAs, QStringLiteral("CallerForm"));
    EXPECT_TRUE(app().fGlobalVariableString.isEmpty());
    // No stored text means no script ran: no global set and nothing on the console.
    EXPECT_TRUE(consoleText().isEmpty());
}

} // namespace
