// Every fixed screen, in a few states its own tests reach, drawn offscreen
// and held against the picture it made before its parts were read from a
// form text: a screen that reads its text must look as the screen built in
// code did, to the pixel.
//
// The references were written by this test itself with
// MORVANE_SAVE_SCREEN_PICTURES=1, on the fonts the test programs fix for
// themselves. The progress screen's and the console's were written from
// the screens as their texts make them: they hold what was looked at then.

#include "host/app/mrv_app.h"
#include "host/app/open_form_params.h"
#include "host/app/script_host.h"
#include "host/app/testsupport/script_host_fixture.h"
#include "host/controls/styled/pro_controls.h"
#include "host/controls/styled/pro_image_list.h"
#include "host/controls/wrappers/float_animation.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "host/forms/basis/basis_form.h"
#include "host/app/script_console.h"
#include "host/overlays/console_window.h"
#include "host/overlays/image_chooser.h"
#include "host/overlays/overlay_frames.h"
#include "host/overlays/syntax_form.h"
#include "platform/tasks.h"
#include "services/cloud/project_params.h"
#include "services/form_template.h"
#include "services/lang_texts.h"
#include "services/selected_info.h"
#include "services/session_globals.h"
#include "shell/account/account_screens.h"
#include "shell/account/frame_account_validation.h"
#include "shell/account/frame_join_project.h"
#include "shell/account/frame_profile.h"
#include "shell/account/frame_reset_password.h"
#include "shell/account/frm_base_register.h"
#include "shell/account/frm_menu_right.h"
#include "shell/account/frm_report.h"
#include "shell/account/slide_animation.h"
#include "shell/account/testsupport/account_standin.h"
#include "shell/frm_main.h"
#include "shell/loading/frm_loading_screen.h"
#include "shell/login/frm_base_login.h"
#include "shell/pollex/frm_pollex_answers.h"
#include "shell/pollex/open_pollex_answers.h"
#include "shell/projects/frm_project_list.h"
#include "shell/shell_screens.h"
#include "shell/templates/detail/add_new_record.h"
#include "shell/templates/detail/detail_caller.h"
#include "shell/templates/detail/frm_template_detail.h"
#include "shell/templates/detail/frm_thread.h"
#include "shell/templates/detail/testsupport/detail_fixture.h"
#include "shell/templates/detail/thread_caller.h"
#include "shell/templates/progress_screen.h"
#include "shell/templates/template_form.h"
#include "shell/templates/template_form_kinds.h"
#include "shell/templates/template_screens.h"
#include "shell/testsupport/screen_pictures.h"
#include "shell/testsupport/shell_standin.h"
#include "toolkit/controls/bitmap_list_animation.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/timer.h"
#include "toolkit/data/string_list.h"
#include "toolkit/forms/form.h"
#include "toolkit/graphics/bitmap.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// A namespace of its own: the test programs are also built from files
// batched together, where file-local names of other tests could meet these.
namespace screenpicturestest {

// ---- the worlds the screens' own tests set up, one made for each picture ----

class AccountPictureWorld final : public accounttest::AccountStandInTest {
public:
    // An empty TestBody lets this fixture be built as an ordinary local object, so each picture
    // function makes its own world; the using lines make the base's helpers callable from those
    // functions.
    void TestBody() override {}
    using ShellStandInTest::cloud;
    using ShellStandInTest::httpsBase;
    using ShellStandInTest::setSetting;
    using ShellStandInTest::signIn;
};

// The templates' seed: the items, customers and threads of a small shop.
class TemplatePictureWorld final : public shelltest::ShellStandInTest {
public:
    // Seeds the test cloud with the shop, moves into the fixture's temporary dir, fixes the active
    // firm and project, then starts the script host, signs in and loads that project and its
    // params; the tasks those loads start are drained before the constructor returns.
    TemplatePictureWorld() : previousDir(QDir::currentPath())
    {
        QFile seed(QStringLiteral(MORVANE_TEST_DATA "/templates/testdata/templates_seed.json"));
        seed.open(QIODevice::ReadOnly);
        cloud.control("POST", QStringLiteral("seed"), cloudtest::ControlJson::parse(seed.readAll().toStdString()));
        // previousDir was taken in the initialiser list, before this change, so the destructor can
        // go back to it.
        QDir::setCurrent(dir.path());
        services::ActiveFirmGUID = QStringLiteral("F7000000-0000-4000-8000-0000000000F7");
        services::ActiveProjectGUID = QStringLiteral("D7000000-0000-4000-8000-0000000000D7");
        host::InitScriptHost();
        signIn(shelltest::kAnaMail, shelltest::kAnaPassword);
        host::MrvApp()->Project_GUID = services::ActiveProjectGUID;
        host::MrvApp()->LoadByProject();
        services::LoadProjectParams(QString(), QString());
        platform::waitForTasks();
    }
    // Drains tasks still running, frees the side menu a picture may have opened, clears the
    // template screen hooks and releases the script host; only after all of that does it restore
    // the working directory.
    ~TemplatePictureWorld() override
    {
        platform::waitForTasks();
        shell::FreeMenuRight();
        // Assigning a default TTemplateScreens drops any screen hooks installed while the world
        // lived, so the next picture starts from the defaults.
        shell::templates::TemplateScreens() = shell::templates::TTemplateScreens();
        host::ReleaseScriptHost();
        QDir::setCurrent(previousDir);
    }
    void TestBody() override {}

    // The working directory before the world moved into its temporary dir.
    QString previousDir;
};

// Reuses the detail tests' cloud fixture; setParams and the fixture's clock are made public so
// detailPage, threadEntry and quickAdd can call them.
class DetailPictureWorld final : public detailtest::DetailCloudTest {
public:
    void TestBody() override {}
    using DetailCloudTest::setParams;
    using ShellStandInTest::clock;
};

// The surveys' seed: a survey of three plain questions and a matrix.
class SurveyPictureWorld final : public shelltest::ShellStandInTest {
public:
    // The seed file goes to the base constructor; then the world moves into its temporary dir,
    // starts the script host, signs in with the shared test account, fixes the active firm and
    // project, and gives the app a files folder inside that dir.
    SurveyPictureWorld()
        : ShellStandInTest(QStringLiteral(MORVANE_TEST_DATA "/pollex/testdata/pollex_seed.json")),
          previousDir(QDir::currentPath())
    {
        QDir::setCurrent(dir.path());
        host::InitScriptHost();
        signIn(shelltest::kAnaMail, shelltest::kAnaPassword);
        services::ActiveFirmGUID = QStringLiteral("F1000000-0000-4000-8000-0000000000F1");
        services::ActiveProjectGUID = QStringLiteral("D1000000-0000-4000-8000-0000000000D1");
        QDir(dir.path()).mkpath(QStringLiteral("files"));
        // The files path keeps a trailing slash, as HostPictureWorld's does.
        host::MrvApp()->fAppFilesPath = dir.filePath(QStringLiteral("files")) + u'/';
    }
    // Drains tasks, deletes the answers form if one is open (deleting null does nothing), then
    // delivers pending deferred deletes so objects released with deleteLater go before the script
    // host does; the working directory is restored last.
    ~SurveyPictureWorld() override
    {
        platform::waitForTasks();
        delete shell::FrmPollexAnswers();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        host::ReleaseScriptHost();
        QDir::setCurrent(previousDir);
    }
    void TestBody() override {}

    // Fills the shared selection the answers form reads (survey P1, thread TN1 with its code and
    // quoted name) and opens the form under a list owner called Surveys; the result can be null,
    // which survey checks.
    shell::TFrmPollexAnswers *open()
    {
        services::TPSelectedInfo &selected = *services::SelectedInfo;
        selected.Rec_Pollex_GUID = QStringLiteral("P1");
        selected.Rec_Thread_GUID = QStringLiteral("TN1");
        selected.Rec_Thread_Code = QStringLiteral("R-TN1");
        selected.Rec_Thread_Name = QStringLiteral("Run \"TN1\"");
        shell::TPollexOpening opening;
        opening.ListOwner = shell::TPollexListOwner{QStringLiteral("Surveys"), {}, {}, QStringLiteral("Home\\Surveys"),
                                                    QStringLiteral("Customer survey"), {}};
        return shell::OpenPollexAnswersForm(opening);
    }

    QString previousDir;
    // Held for the world's whole life, so the survey's texts come out in English.
    services::ScopedUILanguage language{QStringLiteral("en")};
};

class HostPictureWorld final : public hosttest::ScriptHostTest {
public:
    // Gives the app a files folder inside the fixture's temporary dir, ending in a slash.
    HostPictureWorld() { app().fAppFilesPath = dir.path() + QStringLiteral("/"); }
    void TestBody() override {}
    using ScriptHostTest::clock;
};

// ---- drawing ----

QImage pictureOf(toolkit::TCommonCustomForm &form)
{
    // Delivers pending events first so layouts and paints queued by the last step are done, then
    // grabs the top-level window that holds the form.
    QCoreApplication::processEvents();
    return form.window()->grab().toImage();
}

// A picture made here, for the places a screen shows one.
QImage stripes(int width, int height)
{
    // Made from fixed colours and geometry, so it is the same on every run: a filled field,
    // 8-pixel stripes of a second colour every 16 pixels, and a centred block of a third colour
    // half as wide and high. For 240 × 180 the stripes start at x = 0, 16, …, 224 and the block
    // covers x 60–180, y 45–135.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(qRgb(0x2A, 0x6F, 0x97));
    QPainter painter(&image);
    for (int x = 0; x < width; x += 16)
        painter.fillRect(x, 0, 8, height, QColor(0xF2, 0xC1, 0x4E));
    painter.fillRect(width / 4, height / 4, width / 2, height / 2, QColor(0xB8, 0x3B, 0x5E));
    return image;
}

// ---- sign-in and account ----

QImage signInForm(const char *language, bool filledIn)
{
    AccountPictureWorld world;
    services::ScopedUILanguage inLanguage{QString::fromLatin1(language)};
    // The sign-in screen's FrmMain points at this plain form rather than a TFrmMain.
    toolkit::TForm mainStandIn{nullptr};
    shell::TFrmBaseLogin form(nullptr);
    form.FrmMain = &mainStandIn;
    form.Show();
    // The filled-in variant types the shared test account's credentials and ticks the box.
    if (filledIn) {
        form.EditUsername->SetText(shelltest::kAnaMail);
        form.editPassword->SetText(shelltest::kAnaPassword);
        form.CheckBoxLabel->SetIsChecked(true);
    }
    return pictureOf(form);
}

QImage registrationWithANameError(const char *language)
{
    AccountPictureWorld world;
    services::ScopedUILanguage inLanguage{QString::fromLatin1(language)};
    shell::TFrmBaseLogin login(nullptr);
    shell::TFrmBaseRegister form(nullptr);
    form.Show();
    // A one-letter name with a well-formed mail, then Register; the picture is taken straight
    // after the click.
    form.EdtName->SetText(QStringLiteral("A"));
    form.MailEdit->SetText(QStringLiteral("ana@example.com"));
    form.RegisterButton->Click();
    return pictureOf(form);
}

QImage activationFrame()
{
    AccountPictureWorld world;
    shell::TFrmBaseLogin login(nullptr);
    shell::TFrmBaseRegister form(nullptr);
    form.Show();
    // The validation frame is shown by hand with a pending address, without going through
    // registration.
    shell::TFrameAccoundValidation &frame = *form.AccountValidationFrame();
    frame.SetVisible(true);
    frame.mail->SetText(QStringLiteral("pending@example.com"));
    // The resend countdown ticks on the wall clock.
    frame.Timer1->SetEnabled(false);
    // The second timer is stopped as well, so no tick between showing and grabbing can change the
    // frame.
    frame.TimerSayac->SetEnabled(false);
    return pictureOf(form);
}

QImage passwordResetFrame()
{
    AccountPictureWorld world;
    shell::TFrmBaseLogin login(nullptr);
    login.Show();
    // Routes the forgotten-password link to the real reset frame; the default hooks are put back
    // after the grab so later pictures do not inherit it.
    shell::ShellScreens().ShowPasswordReset = shell::ShowPasswordResetFrame;
    login.ForgetPassword->Click();
    const QImage picture = pictureOf(login);
    shell::ShellScreens() = shell::TShellScreens();
    return picture;
}

// A member of no project: the list is empty, and joining one is the way on.
QImage emptyProjectList(bool joining, const char *language = "en")
{
    AccountPictureWorld world;
    services::ScopedUILanguage inLanguage{QString::fromLatin1(language)};
    // The join button is routed to the real join frame before the list is built.
    shell::ShellScreens().ShowJoinProject = shell::ShowJoinProjectFrame;
    world.signIn(QStringLiteral("empty@example.com"), QStringLiteral("Secret3"));
    shell::TFrmProjectList list(nullptr);
    list.Show();
    QCoreApplication::processEvents();
    // Lets the list's background load finish before the join click or the grab; the wait after the
    // grab drains what the click started.
    platform::waitForTasks();
    if (joining)
        list.BtnJoinProject->Click();
    const QImage picture = pictureOf(list);
    platform::waitForTasks();
    // Cleared before the list is destroyed, since its close query would ask to end the program.
    list.OnCloseQuery = toolkit::TCloseQueryEvent();
    shell::ShellScreens() = shell::TShellScreens();
    return picture;
}

QImage projectList(const char *language, bool withProfile)
{
    AccountPictureWorld world;
    // Tile images are fetched from the fixture's https base.
    world.setSetting({"web/image_store_url", ""}, world.httpsBase());
    shell::InstallAccountScreens();
    world.signIn(shelltest::kAnaMail, shelltest::kAnaPassword);
    services::UserInfo.userDisplayName = QStringLiteral("Ana");
    services::ScopedUILanguage inLanguage{QString::fromLatin1(language)};
    shell::TFrmProjectList list(nullptr);
    list.OnCloseQuery = toolkit::TCloseQueryEvent();
    list.Show();
    // Events, then tasks, then events again: the second pass delivers whatever the finished tasks
    // posted.
    QCoreApplication::processEvents();
    platform::waitForTasks();
    QCoreApplication::processEvents();
    if (withProfile) {
        // The menu image opens the profile frame; finishing its slide puts it at rest regardless
        // of timing.
        list.ImgMenu->Click();
        auto *frame = qobject_cast<shell::TFrameProfile *>(list.FindComponent(QStringLiteral("FrameProfile")));
        // A missing frame fails the test but still yields a picture.
        EXPECT_NE(frame, nullptr);
        if (frame)
            frame->FloatContainerAnimation->Finish();
    }
    const QImage picture = pictureOf(list);
    shell::ShellScreens() = shell::TShellScreens();
    return picture;
}

// The frame over the list while a project opens, part way through its sweep.
QImage loadingScreen()
{
    AccountPictureWorld world;
    world.signIn(shelltest::kAnaMail, shelltest::kAnaPassword);
    shell::TFrmProjectList list(nullptr);
    list.OnCloseQuery = toolkit::TCloseQueryEvent();
    list.Show();
    QCoreApplication::processEvents();
    platform::waitForTasks();
    shell::TFrmLoadingScreen &frame = *list.loadingScreen;
    // The loading frame is shown directly, with the striped 240 × 180 picture and a project name.
    frame.SetVisible(true);
    frame.ShowProject(stripes(240, 180), QStringLiteral("Hotel"));
    // Forty ticks driven by hand put the sweep at the same point on every run, with no timer
    // involved.
    for (int tick = 0; tick < 40; ++tick)
        frame.TimerAnimationTimer();
    return pictureOf(list);
}

QImage reportForm()
{
    AccountPictureWorld world;
    world.signIn(shelltest::kAnaMail, shelltest::kAnaPassword);
    services::ActiveFirmGUID = QStringLiteral("F1000000-0000-4000-8000-0000000000F1");
    services::ActiveProjectGUID = QStringLiteral("D1000000-0000-4000-8000-0000000000D1");
    shell::TFrmReport form(nullptr);
    form.Show();
    // Queued after the form is shown and before the click, so the report request the click sends
    // gets this one-item HTML answer.
    world.cloud.queueCanned({{"path", shelltest::kApiPath},
                             {"procedure", "PrgProc_QD_Cloud_ListOfFirmProjectReports"},
                             {"value", R"([{"HTML":"<h3>Stock</h3><p>Apples <b>12</b>, pears <i>4</i></p>"}])"}});
    form.BtnReport->Click();
    return pictureOf(form);
}

QImage mainForm()
{
    // The main form works in a fresh temporary dir that goes when the function returns.
    QTemporaryDir work;
    shell::TMainFormSetup setup;
    setup.environment.workingDirectory = work.path();
    shell::TFrmMain form(nullptr, setup);
    const QImage picture = pictureOf(form);
    // The global app and user info are reset to defaults after the grab so later pictures do not
    // see what the main form left in them.
    services::AppInfo = services::TAppInfo();
    services::UserInfo = services::TUserInfo();
    return picture;
}

// ---- lists and entry forms ----

QImage itemsList(const char *language, bool withSideMenu, bool withProgress = false)
{
    TemplatePictureWorld world;
    services::ScopedUILanguage inLanguage{QString::fromLatin1(language)};
    std::unique_ptr<shell::templates::T_FrmBaseTemplateForm> form(
        shell::templates::CreateTemplateForm(services::ftItems, nullptr));
    // A fixed 600 × 700 client area, the form options and the single style are all set before the
    // form is shown.
    form->SetClientWidth(600);
    form->SetClientHeight(700);
    form->SetFormOptions();
    form->LoadFormOnStyle(host::fdtSingle);
    form->Show();
    if (withSideMenu) {
        // The side menu shows the user and project names; they are set first, and the slide is
        // finished so the menu is at rest.
        host::MrvApp()->fAppUserDisplayName = QStringLiteral("Ana");
        host::MrvApp()->fAppProjectName = QStringLiteral("Main project");
        shell::ShowMenuRight(*form);
        shell::FrmMenuRight()->FloatContainerAnimation->Finish();
    }
    // ShowProgressScreen fills this; a QPointer goes null if the screen it points at is deleted.
    QPointer<shell::templates::TFrmProgressScreen> progress;
    if (withProgress)
        shell::templates::ShowProgressScreen(progress, *form);
    const QImage picture = pictureOf(*form);
    // Drains tasks the form started before the world is torn down.
    platform::waitForTasks();
    return picture;
}

enum class DetailPage { Item, Task };

QImage detailPage(DetailPage page)
{
    using namespace shell::templates::detail;
    DetailPictureWorld world;
    // Two params: the items page gets the title Fruits, and DetailAddImage is given Active with a
    // value of 1.
    world.setParams({{QStringLiteral("ITEMS"), QStringLiteral("FIELDCAPTIONS"), QStringLiteral("\"Page_Title\":\"Fruits\"")},
                     {QStringLiteral("ITEMS.DetailAddImage"), QStringLiteral("Active"), QString(), 1}});
    TDetailCaller caller;
    if (page == DetailPage::Item) {
        caller.caption = QStringLiteral("Items");
        caller.callTemplate = services::ftItems;
        // The item page opens the apple record; the task page below is given no record to edit.
        caller.editGUID = detailtest::kApple;
        caller.prefix = QStringLiteral("Item");
    } else {
        caller.caption = QStringLiteral("Tasks");
        caller.callTemplate = services::ftTasks;
        caller.prefix = QStringLiteral("Task");
    }
    T_FrmBaseTemplateXDetail *form = ShowTemplateDetail(caller);
    return pictureOf(*form);
}

QImage threadEntry()
{
    using namespace shell::templates::detail;
    DetailPictureWorld world;
    // Lists the thread's input fields in order and activates the thread details.
    world.setParams({{QStringLiteral("THREADS"), QStringLiteral("INPUTFIELDS"),
                      QStringLiteral("Thread_GUID,Thread_Item_GUID,Thread_Customer_GUID,Thread_Date,Thread_Quantity,"
                                     "Thread_Price,Thread_Value_Str,Thread_Value_Text,Rec_Location,Thread_Img_GUID")},
                     {QStringLiteral("THREADS.DETAILS"), QStringLiteral("Active"), QString(), 1}});
    TThreadCaller caller;
    caller.caption = QStringLiteral("Items");
    caller.FormGUIDFieldValue = detailtest::kApple;
    caller.FormNameFieldValue = QStringLiteral("Apple");
    TFrmThread *thread = OpenThreadForm(&caller);
    thread->Navigate(QStringLiteral("FIRST_REC"));
    return pictureOf(*thread);
}

QImage quickAdd()
{
    using namespace shell::templates::detail;
    DetailPictureWorld world;
    // A plain 480 × 640 form named ItemsList hosts the quick-add frame and is what gets grabbed.
    toolkit::TForm list;
    list.SetName(QStringLiteral("ItemsList"));
    list.SetClientWidth(480);
    list.SetClientHeight(640);
    list.Show();
    TRecordOptions options;
    options.FormCodeFieldName = QStringLiteral("Item_Code");
    options.FormNameFieldName = QStringLiteral("Item_Name");
    options.CallTemplate = services::ftItems;
    options.ParamAddNewImageIsActive = true;
    TFrmAddNewRecord *frame = AddNewRecord(&list, options, {});
    // The slide comes to rest on the clock the animation reads.
    world.clock.advance(100);
    frame->FloatContainerAnimation->tick();
    // A new record's code is drawn at random.
    frame->Record_Code->SetText(QStringLiteral("QA7K2M9X4B"));
    return pictureOf(list);
}

enum class SurveyPage { Start, Plain, Matrix };

QImage survey(SurveyPage page)
{
    SurveyPictureWorld world;
    shell::TFrmPollexAnswers *form = world.open();
    // A form that fails to open fails the test and returns an empty picture rather than
    // dereferencing null.
    EXPECT_NE(form, nullptr);
    if (!form)
        return {};
    if (page != SurveyPage::Start) {
        // Both later pages start the survey and tick the third choice row (index 2).
        form->BtnStartSurvey->Click();
        form->ChoiceRows()[2].control->SetIsChecked(true);
    }
    // The matrix page is one Next past the plain page, taken with that choice made.
    if (page == SurveyPage::Matrix)
        form->BtnNext->Click();
    return pictureOf(*form);
}

// ---- the host's ready-made screens ----

QImage overlayFrame(bool failure)
{
    HostPictureWorld world;
    host::TFrmMorvaneBasisForm form(nullptr);
    form.SetClientWidth(400);
    form.SetClientHeight(500);
    form.Show();
    QPointer<host::TFrameMorvaneSuccessful> success;
    QPointer<host::TFrameMorvaneFailed> failed;
    host::TMorvaneOverlayFrame *frame = nullptr;
    // QPointers receive the shown frame; the raw pointer taken from one is used only right away.
    if (failure) {
        host::ShowFailedFrame(&form, failed, QStringLiteral("The post could not be sent"));
        frame = failed;
    } else {
        host::ShowSuccessfulFrame(&form, success, QStringLiteral("Sent"));
        frame = success;
    }
    // Moves the fixture's clock 500 ms and ticks once, so the animation reads the moved clock and
    // stands where it is after 500 ms.
    world.clock.advance(500);
    frame->Animation()->tick();
    return pictureOf(form);
}

QImage imageChooser()
{
    HostPictureWorld world;
    host::TFrmMorvaneBasisForm form(nullptr);
    form.SetClientWidth(400);
    form.SetClientHeight(600);
    form.Show();
    host::controls::TMvProImageList targetList(&form);
    toolkit::TBitmap front, back;
    // Two bitmaps of swapped shape, 64 × 48 and 48 × 64, go in the target list and in the name
    // list as front and back.
    front.setImage(stripes(64, 48));
    back.setImage(stripes(48, 64));
    targetList.Add(&front);
    targetList.Add(&back);
    toolkit::TStringList names;
    names.AddObject(QStringLiteral("front"), &front);
    names.AddObject(QStringLiteral("back"), &back);
    host::ShowImageListChooser(&form, &targetList, &names);
    const QImage picture = pictureOf(form);
    // The chooser is shared; it is deleted after the grab so the next picture does not find it.
    delete host::SharedImageChooser();
    return picture;
}

QImage syntaxForm()
{
    HostPictureWorld world;
    host::TmvSyntaxForm form(nullptr);
    // A fixed 480 × 320 client area keeps the picture size the same on every run.
    form.SetClientWidth(480);
    form.SetClientHeight(320);
    form.Show();
    return pictureOf(form);
}

// The script console as a failing script leaves it.
QImage consoleWindow()
{
    HostPictureWorld world;
    host::TmvConsole console;
    // The console form is created first; a header and two lines are written before it is shown.
    console.CreateConsoleForm();
    console.SetHeaderText(QStringLiteral("Base Language"));
    console.Text(QStringLiteral("begin"));
    console.Text(QStringLiteral("Division by zero"));
    console.Show(true);
    return pictureOf(*console.ConsoleForm());
}

// ---- the table ----

struct ScreenPicture {
    const char *name;  // the reference picture's file name, without ".png"
    // Builds its own world, draws the screen and returns the picture; the world is destroyed
    // before it returns.
    std::function<QImage()> shoot;
};

// gtest calls this to print a row, so failures name the picture rather than dumping the struct's
// bytes.
void PrintTo(const ScreenPicture &row, std::ostream *out) { *out << row.name; }

// Each name is both the test's name suffix and the reference file's name, so names must be unique
// and use only letters, digits and underscores.
const ScreenPicture kScreenPictures[] = {
    {"sign_in_en", [] { return signInForm("en", false); }},
    {"sign_in_tr", [] { return signInForm("tr", false); }},
    {"sign_in_filled_in", [] { return signInForm("en", true); }},
    {"registration_name_error_en", [] { return registrationWithANameError("en"); }},
    {"registration_name_error_tr", [] { return registrationWithANameError("tr"); }},
    {"activation", activationFrame},
    {"password_reset", passwordResetFrame},
    {"project_list_empty", [] { return emptyProjectList(false); }},
    {"project_list_empty_tr", [] { return emptyProjectList(false, "tr"); }},
    {"join_project", [] { return emptyProjectList(true); }},
    {"project_list_en", [] { return projectList("en", false); }},
    {"profile_en", [] { return projectList("en", true); }},
    {"profile_tr", [] { return projectList("tr", true); }},
    {"loading_screen", loadingScreen},
    {"report", reportForm},
    {"main_form", mainForm},
    {"items_list_en", [] { return itemsList("en", false); }},
    {"items_list_tr", [] { return itemsList("tr", false); }},
    {"side_menu", [] { return itemsList("en", true); }},
    {"progress_screen", [] { return itemsList("en", false, true); }},
    {"detail_item", [] { return detailPage(DetailPage::Item); }},
    {"detail_task", [] { return detailPage(DetailPage::Task); }},
    {"thread_entry", threadEntry},
    {"quick_add", quickAdd},
    {"survey_start", [] { return survey(SurveyPage::Start); }},
    {"survey_plain_page", [] { return survey(SurveyPage::Plain); }},
    {"survey_matrix_page", [] { return survey(SurveyPage::Matrix); }},
    {"success_overlay", [] { return overlayFrame(false); }},
    {"failure_overlay", [] { return overlayFrame(true); }},
    {"image_chooser", imageChooser},
    {"syntax_form", syntaxForm},
    {"console_window", consoleWindow},
};

class ScreenPictures : public ::testing::TestWithParam<ScreenPicture> {
protected:
    ScreenPictures()
    {
        // A text cursor that blinks would be caught on or off by chance.
        previousFlashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        // The mouse rests off every screen: a part under it would be shaded.
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
    }
    // Puts the flash time back, so other tests in the same program see the usual blink.
    ~ScreenPictures() override { QApplication::setCursorFlashTime(previousFlashTime); }

    // Flash time before the fixture set it to zero.
    int previousFlashTime = 0;
};

TEST_P(ScreenPictures, LookAsTheyDidWhenBuiltInCode)
{
    // The world lives and dies inside shoot, so the comparison runs after teardown.
    const QImage picture = GetParam().shoot();
    shelltest::ExpectPictureMatchesReference(picture, QString::fromLatin1(GetParam().name));
}

// Names each instance after its row, e.g.
// EveryScreen/ScreenPictures.LookAsTheyDidWhenBuiltInCode/sign_in_en.
INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreenPictures, ::testing::ValuesIn(kScreenPictures),
                         [](const ::testing::TestParamInfo<ScreenPicture> &info) {
                             return std::string(info.param.name);
                         });

// The comparison itself: what the tolerance lets pass and what it catches.
TEST(ScreenPictureComparison, ToleratesRoundingAndCatchesWhatAUserWouldSee)
{
    // An 8 × 6 single-colour reference; each case changes one pixel of a copy.
    QImage reference(8, 6, QImage::Format_ARGB32);
    reference.fill(qRgb(100, 150, 200));
    // Each case names the pixel changed, its new colour and how many differing pixels the
    // comparison should count: a change of 2 in every channel counts as none, while 3 in a single
    // channel counts as one, so the tolerance allows 2 per channel but not 3.
    const struct {
        const char *name;
        QPoint where;
        QRgb colour;
        int differing;
    } cases[] = {
        {"the same", {0, 0}, qRgb(100, 150, 200), 0},
        {"rounded by two", {3, 2}, qRgb(102, 148, 202), 0},
        {"off by three in one channel", {5, 4}, qRgb(100, 153, 200), 1},
        {"another colour", {7, 5}, qRgb(0, 0, 0), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QImage actual = reference.copy();
        actual.setPixel(c.where, c.colour);
        const shelltest::PictureDifference difference = shelltest::ComparePictures(actual, reference);
        EXPECT_EQ(difference.differingPixels, c.differing);
        if (c.differing > 0) {
            EXPECT_EQ(difference.firstDifference, c.where);
            // The marked copy paints each differing pixel pure red, and firstDifference is the one
            // changed pixel.
            EXPECT_EQ(difference.marked.pixel(c.where), qRgb(255, 0, 0));
        }
    }
    // Cropping to 8 × 5 makes the sizes differ, which is flagged on its own.
    EXPECT_TRUE(shelltest::ComparePictures(reference.copy(0, 0, 8, 5), reference).sizesDiffer);
}

} // namespace screenpicturestest
