// The quick-add frame: the record text it builds, the proposed code, the
// insert against the stand-in cloud with its refusals, and the pictures
// uploaded to the media server on the way.
#include "shell/templates/detail/add_new_record.h"

#include "host/controls/styled/pro_image_list.h"
#include "host/overlays/image_chooser.h"
#include "host/controls/wrappers/float_animation.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "services/form_template.h"
#include "services/session_globals.h"
#include "shell/templates/detail/testsupport/detail_fixture.h"
#include "shell/templates/detail/testsupport/tab_walk.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/testsupport/window_input.h"
#include "services/lang_texts.h"
#include "toolkit/data/string_list.h"
#include "toolkit/graphics/bitmap.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include "host/controls/styled/pro_edit.h"

#include <nlohmann/json.hpp>

namespace {

using namespace detailtest;
using namespace shell::templates::detail;

// Gives the member names of the first row of a posted array, in their order. Parse or at() throws
// when the text is not such an array.
std::vector<std::string> keys(const QString &json)
{
    std::vector<std::string> names;
    const auto rows = nlohmann::ordered_json::parse(json.toStdString());
    for (auto member = rows.at(0).begin(); member != rows.at(0).end(); ++member)
        names.push_back(member.key());
    return names;
}

TEST(QuickAddRecordJSON, MembersComeInTheirOrderOnlyWhenTheyApply)
{
    // Only one selected record is set; the threads-view case still checks just the ends and the
    // count.
    services::TPSelectedInfo selected;
    selected.Rec_Customer_GUID = QStringLiteral("C1");
    struct Case {
        const char *name;
        QString reference;
        QString pictures;
        int kind;
        QString location;
        QString key;
        std::vector<std::string> members;
    };
    // "0|0" has three characters and is dropped, while "41.0|29.0" and "1234" are kept. The second
    // case shows the full order with the key last.
    const Case cases[] = {
        {"code and name", QString(), QString(), services::ftItems, QStringLiteral("0|0"), QString(),
         {"Item_Code", "Item_Name"}},
        {"all, the key last", QStringLiteral("G1"), QStringLiteral("ID1,ID2"), services::ftItems,
         QStringLiteral("41.0|29.0"), QStringLiteral("K1"),
         {"Item_Code", "Item_Name", "Rec_Reference_GUID", "Item_Images_List", "Rec_Location", "Item_GUID"}},
        {"threads view adds the selected records", QString(), QString(), services::ftThreadsView,
         QStringLiteral("1234"), QString(),
         {"Item_Code", "Item_Name", "Thread_Customer_GUID", "Thread_Employee_GUID", "Thread_Item_GUID",
          "Thread_Product_GUID", "Thread_Task_GUID", "Thread_Type_GUID", "Thread_Group_GUID", "Thread_Master_GUID",
          "Thread_Activity_GUID", "Thread_Pollex_GUID", "Rec_Location"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TRecordOptions options = ItemRecordOptions();
        options.BackFormGUIDFiledValue = c.reference;
        options.CallTemplate = c.kind;
        options.GlobalSelectedInfo = &selected;
        const QString json = QuickAddRecordJSON(options, QStringLiteral("C0DE"), QStringLiteral("Name"), c.pictures,
                                                c.location, c.key);
        const std::vector<std::string> found = keys(json);
        // The threads-view count is code and name, plus Rec_Location, plus however many members
        // SelectedInfoThreadJSON yields for this selection.
        if (c.kind == services::ftThreadsView) {
            EXPECT_EQ(found.front(), "Item_Code");
            EXPECT_EQ(found.back(), "Rec_Location");
            EXPECT_EQ(found.size(), std::size_t(2 + 1) +
                                        nlohmann::ordered_json::parse(
                                            (u'{' + services::SelectedInfoThreadJSON(selected) + u'}').toStdString())
                                            .size());
        } else {
            EXPECT_EQ(found, c.members);
        }
    }
    // Quotes inside the code and name are escaped, so the crafted name stays one text value of
    // Item_Name and adds no Rec_Deleted member.
    EXPECT_EQ(QuickAddRecordJSON(ItemRecordOptions(), QStringLiteral("A\"1"), QStringLiteral("x\",\"Rec_Deleted\":\"1"),
                                 QString(), QString(), QStringLiteral("K1")),
              QStringLiteral("[{\"Item_Code\":\"A\\\"1\",\"Item_Name\":\"x\\\",\\\"Rec_Deleted\\\":\\\"1\",\"Item_GUID\":\"K1\"}]"));
}

class QuickAdd : public DetailCloudTest {
protected:
    // The list form gets a name before any frame is made on it.
    QuickAdd() { listForm.SetName(QStringLiteral("ListForm")); }

    // The frame as the user meets it: opened, and its slide come to rest.
    TFrmAddNewRecord *open(const TRecordOptions &options = ItemRecordOptions())
    {
        // Every call frees the frame of the previous call, so a pointer from an earlier open must
        // not be used after it.
        TFrmAddNewRecord *frame =
            AddNewRecord(&listForm, options, [this](int displayType) { reloads.append(displayType); });
        endSlide(frame);
        return frame;
    }
    // The slide's 0.1 s pass on the clock that the animation reads.
    void endSlide(TFrmAddNewRecord *frame)
    {
        // 100 ms is the whole 0.1 s slide, so one tick after it ends the slide and runs the finish
        // handler.
        clock.advance(100);
        frame->FloatContainerAnimation->tick();
    }
    QStringList temporaryFiles() const
    {
        // Uploads must leave this folder empty, which the picture tests check.
        return QDir(app().fAppBasePath + QStringLiteral("Temporary")).entryList(QDir::Files);
    }
    void addNewPicture(TFrmAddNewRecord *frame, unsigned colour)
    {
        // Each new picture is an 8 by 8 bitmap filled with one colour. Its list entry carries no
        // cloud id, unlike the ID5 entry used later, so it counts as not yet uploaded.
        toolkit::TBitmap picture(8, 8);
        picture.Clear(colour);
        frame->ImgList->Add(&picture);
        frame->ImgStringList->Add(QStringLiteral("new picture"));
    }

    toolkit::TForm listForm;
    QList<int> reloads;
};

TEST_F(QuickAdd, ProposesATenCharacterCodeAndInsertsTheRecord)
{
    TFrmAddNewRecord *frame = open();
    EXPECT_TRUE(frame->Visible());
    // The proposed code has exactly ten characters, each a digit or an uppercase A to F.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{10}$")).match(frame->Record_Code->Text()).hasMatch())
        << frame->Record_Code->Text().toStdString();
    EXPECT_EQ(frame->Record_Name->TextPrompt(), QStringLiteral("Name/Description"));
    // Pictures are off in the default options, so the picture button stays hidden.
    EXPECT_FALSE(frame->BtnTakeImg->Visible());
    const QString code = frame->Record_Code->Text();
    frame->Record_Name->SetText(QStringLiteral("Cherry"));
    frame->BtnPostNewRecordClick();
    ASSERT_EQ(postedRecords().size(), 1);
    // The record goes out under a key made for it, after the members the
    // cloud has always been sent.
    const QRegularExpressionMatch posted =
        QRegularExpression(QStringLiteral("^\\[\\{\"Item_Code\":\"%1\",\"Item_Name\":\"Cherry\",\"Rec_Location\":\"40.99\\|29.02\","
                                          "\"Item_GUID\":\"([0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12})\"\\}\\]$")
                               .arg(code))
            .match(postedRecords()[0]);
    // The pattern checks the member order, the place "40.99|29.02" taken from the app in this
    // test, and a key shaped 8-4-4-4-12.
    ASSERT_TRUE(posted.hasMatch()) << postedRecords()[0].toStdString();
    // The reload receives the options' CallDisplayType, which is 1 here.
    EXPECT_EQ(reloads, QList<int>{1});
    // The post started the slide out; this tick ends it and hides the frame.
    endSlide(frame);
    EXPECT_FALSE(frame->Visible());
    QStringList stored;
    for (const auto &row : table(QStringLiteral("rec_items")))
        if (row.value("Item_Name", "") == "Cherry")
            stored << QString::fromStdString(row.value("Item_GUID", ""));
    // Exactly one stored row has the name, and its GUID is the key captured from the posted text.
    EXPECT_EQ(stored, QStringList{posted.captured(1)}) << "stored under its key";
}

TEST_F(QuickAdd, AThreadsViewListAddsAThreadWithTheSelectedRecords)
{
    TRecordOptions options = ItemRecordOptions();
    // The threads-view kind makes QuickAddRecordJSON add the selected records, and the insert goes
    // through the thread procedure.
    options.CallTemplate = services::ftThreadsView;
    options.FormCodeFieldName = QStringLiteral("Thread_Code");
    options.FormNameFieldName = QStringLiteral("Thread_Name");
    options.FieldNamePrefixStr = QStringLiteral("Thread");
    services::TPSelectedInfo selected;
    selected.Rec_Item_GUID = kApple;
    options.GlobalSelectedInfo = &selected;
    TFrmAddNewRecord *frame = open(options);
    frame->Record_Name->SetText(QStringLiteral("Visit"));
    frame->BtnPostNewRecordClick();
    EXPECT_TRUE(procedures().contains(QStringLiteral("InsertUpdatePThread")));
    ASSERT_EQ(postedRecords().size(), 1);
    const auto row = nlohmann::json::parse(postedRecords()[0].toStdString()).at(0);
    // The selected item set above reaches the posted row as Thread_Item_GUID.
    EXPECT_EQ(row.value("Thread_Item_GUID", ""), kApple.toStdString());
    EXPECT_EQ(reloads.size(), 1);
}

TEST_F(QuickAdd, TheFrameSlidesUpAndATapBesideItSlidesItAway)
{
    // A 480 by 700 client area gives the reference Y of 700 used in the positions below.
    listForm.SetClientWidth(480);
    listForm.SetClientHeight(700);
    listForm.Show();
    TFrmAddNewRecord *frame =
        AddNewRecord(&listForm, ItemRecordOptions(), [this](int displayType) { reloads.append(displayType); });
    host::controls::TFloatAnimation &slide = *frame->FloatContainerAnimation;
    const float hidden = 130 + 700 + 30;  // below the list: its height, the frame's own, 30 more
    const float resting = 700 / 2.0f - 130;
    const auto containerY = [frame] { return frame->RecMenuContainer->Position()->Y(); };
    EXPECT_EQ(slide.PropertyName, QStringLiteral("Position.Y"));
    EXPECT_FLOAT_EQ(frame->LayoutStartPosition, hidden);
    ASSERT_TRUE(slide.Running());
    EXPECT_FLOAT_EQ(containerY(), hidden);
    clock.advance(50);
    slide.tick();
    // Position grows linearly with time: after 50 of 100 ms the container is at (860 + 220) / 2 =
    // 540.
    EXPECT_FLOAT_EQ(containerY(), (hidden + resting) / 2) << "half way after half the time";
    clock.advance(50);
    slide.tick();
    EXPECT_FALSE(slide.Running());
    EXPECT_FALSE(slide.Enabled) << "the finished slide is switched off";
    EXPECT_FLOAT_EQ(containerY(), resting);
    EXPECT_TRUE(frame->Visible());

    // A tap on the veil above the container: the frame slides out, and is
    // hidden only once it is gone.
    windowinput::WindowUnder(*frame->RecBody);
    // At Y 20 the click lands on RecBody, above the container resting at 220.
    QTest::mouseClick(listForm.window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(240, 20));
    // isOnClose is set at once, but the frame stays visible until the slide out ends.
    EXPECT_TRUE(frame->isOnClose);
    ASSERT_TRUE(slide.Running());
    EXPECT_TRUE(frame->Visible());
    clock.advance(100);
    slide.tick();
    EXPECT_FLOAT_EQ(containerY(), hidden);
    EXPECT_FALSE(frame->Visible());
    EXPECT_TRUE(postedRecords().isEmpty());
    listForm.Hide();
}

TEST_F(QuickAdd, TheKeyboardGoesDownTheEntriesReturnPostsAndEscapeCloses)
{
    // The list has a search box of its own under the veil.
    auto *search = new toolkit::TEdit(&listForm);
    // The search box sits under the veil, to show that Tab never leaves the frame for it.
    search->SetParent(&listForm);
    search->SetBounds(10, 10, 200, 30);
    listForm.SetClientWidth(480);
    listForm.SetClientHeight(700);
    listForm.Show();
    TFrmAddNewRecord *frame = open();
    EXPECT_EQ(tabwalk::FocusedControlName(*frame), QStringLiteral("Record_Code"));
    // Two Tab presses from the code field reach the name and then the post button, never the
    // search box.
    EXPECT_EQ(tabwalk::WalkTab(*frame->Record_Code, *frame, 2),
              (QStringList{QStringLiteral("Record_Name"), QStringLiteral("BtnPostNewRecord")}));
    windowinput::Type(*frame->Record_Name, QStringLiteral("Lime"));
    tabwalk::PressKey(*frame->Record_Name, Qt::Key_Return);
    ASSERT_EQ(postedRecords().size(), 1) << "Return posts";
    EXPECT_TRUE(postedRecords()[0].contains(QStringLiteral("\"Item_Name\":\"Lime\"")));

    // A name typed and not posted: Escape asks first; No keeps the frame and
    // the name, Yes closes it.
    clearRequests();
    // Reopening frees the frame that just posted, so frame must be reassigned.
    frame = open();
    windowinput::Type(*frame->Record_Name, QStringLiteral("Kept back"));
    // The No answer is queued before Escape asks the discard question.
    dialogs.answerNo();
    tabwalk::PressKey(*frame->Record_Name, Qt::Key_Escape);
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().text, services::PickLangText(shell::kDiscardEntriesQuestion));
    EXPECT_FALSE(frame->isOnClose);
    EXPECT_EQ(frame->Record_Name->Text(), QStringLiteral("Kept back"));
    dialogs.answerYes();
    tabwalk::PressKey(*frame->Record_Name, Qt::Key_Escape);
    EXPECT_TRUE(frame->isOnClose);
    endSlide(frame);
    EXPECT_FALSE(frame->Visible());
    EXPECT_TRUE(postedRecords().isEmpty()) << "Escape posts nothing";
    // Both queued answers were used, so each Escape asked exactly once.
    EXPECT_EQ(dialogs.unusedAnswers(), 0);
    listForm.Hide();
}

TEST_F(QuickAdd, RefusalsKeepTheEntries)
{
    struct Case {
        const char *name;
        int kind;
        QString typed;
        bool refuse;
        QString message;
    };
    const Case cases[] = {
        {"blank name", services::ftItems, QStringLiteral("   "), false, QStringLiteral("Name field could not be empty.")},
        {"custom records", services::ftBaseCustoms, QStringLiteral("Plum"), false,
         QStringLiteral("Records of this kind cannot be added here")},
        {"cloud refuses", services::ftItems, QStringLiteral("Plum"), true, QStringLiteral("Post Failed!")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TRecordOptions options = ItemRecordOptions();
        options.CallTemplate = c.kind;
        TFrmAddNewRecord *frame = open(options);
        frame->Record_Name->SetText(c.typed);
        if (c.refuse)
            refuseNext(QStringLiteral("InsertUpdatePItem"));
        clearRequests();
        frame->BtnPostNewRecordClick();
        EXPECT_EQ(dialogs.messages().last(), c.message);
        // Only the cloud's refusal reaches the cloud; the other two cases stop before any insert.
        EXPECT_EQ(postedRecords().size(), c.refuse ? 1 : 0);
        EXPECT_EQ(frame->Record_Name->Text(), c.typed);
        EXPECT_TRUE(frame->Visible());
        // No case succeeds, so the list is never reloaded in this loop.
        EXPECT_TRUE(reloads.isEmpty());
    }
}

TEST_F(QuickAdd, ItsPromptsAndMessagesSpeakTheUsersLanguage)
{
    const struct {
        const char *language;
        QString codePrompt, namePrompt, noName, failed;
    } cases[] = {
        {"en", QStringLiteral("Code ID (Optional)"), QStringLiteral("Name/Description"),
         QStringLiteral("Name field could not be empty."), QStringLiteral("Post Failed!")},
        {"tr", QStringLiteral("Kod (istenirse)"), QStringLiteral("isim/detay"), QStringLiteral("isim giriniz"),
         QStringLiteral("Kaydetmede hata!")},
    };
    listForm.SetClientWidth(480);
    listForm.SetClientHeight(700);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        // Each language lasts for one loop pass. English gets the text before "|", Turkish the
        // text after it.
        services::ScopedUILanguage ui(QLatin1String(c.language));
        TFrmAddNewRecord *frame = open();
        EXPECT_EQ(frame->Record_Code->TextPrompt(), c.codePrompt);
        EXPECT_EQ(frame->Record_Name->TextPrompt(), c.namePrompt);
        // With the name still empty, the post button shows the no-name message and sends nothing.
        windowinput::Click(*frame->BtnPostNewRecord);
        EXPECT_EQ(dialogs.messages().last(), c.noName);
        windowinput::Type(*frame->Record_Name, QStringLiteral("Plum"));
        // A typed name gets past the checks; the refused insert then shows the failure message in
        // the same language.
        refuseNext(QStringLiteral("InsertUpdatePItem"));
        windowinput::Click(*frame->BtnPostNewRecord);
        EXPECT_EQ(dialogs.messages().last(), c.failed);
    }
    listForm.Hide();
}

TEST_F(QuickAdd, PicturesAreUploadedWithTheQuickAddTagAndARefusedOneHoldsThePost)
{
    TRecordOptions options = ItemRecordOptions();
    options.ParamAddNewImageIsActive = true;
    TFrmAddNewRecord *frame = open(options);
    ASSERT_TRUE(frame->NewImgList->Visible());
    // A square viewer of 70, in the middle of the panel's height.
    EXPECT_FLOAT_EQ(frame->NewImgList->Width(), 70);
    EXPECT_FLOAT_EQ(frame->NewImgList->Height(), 70);
    // The viewer sits centred in the container's height, 70 high.
    EXPECT_FLOAT_EQ(frame->NewImgList->Position()->Y(), (frame->RecMenuContainer->Height() - 70) / 2);
    frame->ImgList->Clear();
    frame->ImgStringList->Clear();
    toolkit::TBitmap kept(4, 4);
    frame->ImgList->Add(&kept);
    // An entry holding an id and FROMCLOUD is already in the cloud, so only the one new picture is
    // uploaded.
    frame->ImgStringList->Add(QStringLiteral("ID5;FROMCLOUD:https://media/ID5.jpg"));
    addNewPicture(frame, 0xFF2080C0);
    frame->Record_Name->SetText(QStringLiteral("Fig"));
    frame->BtnPostNewRecordClick();

    const auto uploads = cloud.requests(QStringLiteral("/upload/"));
    ASSERT_EQ(uploads.size(), 1u);
    const QString path = QString::fromStdString(uploads[0]["path"].get<std::string>());
    // The expected path holds the session GUID without quotes, the token, the firm, the project
    // and the BOS suffix. It is compared after percent-decoding.
    const QString expectedPath = QStringLiteral("/upload/") + auth.GetSessionGUID().remove(u'\'') + u';' +
                                 auth.GetToken() + QStringLiteral(";P;;;MORVANE.TH:1.") + kFirm +
                                 QStringLiteral(",2.") + kProject + QStringLiteral(",3.BOS");
    EXPECT_EQ(QUrl::fromPercentEncoding(path.toUtf8()), expectedPath);
    ASSERT_EQ(postedRecords().size(), 1);
    const auto row = nlohmann::json::parse(postedRecords()[0].toStdString()).at(0);
    const QString pictures = QString::fromStdString(row.value("Item_Images_List", ""));
    // The kept picture's id comes first, followed by the uploaded picture's id, which begins with
    // firm/project/.
    EXPECT_TRUE(pictures.startsWith(QStringLiteral("ID5,") + kFirm + u'/' + kProject + u'/')) << pictures.toStdString();
    EXPECT_TRUE(temporaryFiles().isEmpty());

    // The server's answers: the text before ";1" for 200. A refusal (500)
    // holds the record with its entries and pictures, and the next press
    // stores it once with the picture, which only then is taken.
    struct Case {
        int status;
        const char *body;
        QString list;
    };
    listForm.SetClientWidth(480);
    listForm.SetClientHeight(700);
    // A 200 answer gives the id before ";1", so the list becomes "ID5,ID7". A 500 answer refuses
    // the picture.
    for (const Case &c : {Case{200, "ID7;1;x", QStringLiteral("ID5,ID7")}, Case{500, "ID8;1;broken", QString()}}) {
        SCOPED_TRACE(c.status);
        clearRequests();
        // The canned answer is queued for exactly the upload path seen above.
        cloud.queueCanned({{"path", path.toStdString()}, {"status", c.status}, {"body", c.body}});
        frame = open(options);
        frame->ImgList->Clear();
        frame->ImgStringList->Clear();
        frame->ImgList->Add(&kept);
        frame->ImgStringList->Add(QStringLiteral("ID5;FROMCLOUD:https://media/ID5.jpg"));
        addNewPicture(frame, 0xFF000000);
        frame->Record_Name->SetText(QStringLiteral("Fig"));
        windowinput::Click(*frame->BtnPostNewRecord);
        EXPECT_TRUE(temporaryFiles().isEmpty());
        if (c.status == 200) {
            ASSERT_EQ(postedRecords().size(), 1);
            const auto posted = nlohmann::json::parse(postedRecords()[0].toStdString()).at(0);
            EXPECT_EQ(QString::fromStdString(posted.value("Item_Images_List", "")), c.list);
            continue;
        }
        // The refused picture is number 2, the new one after the kept ID5, and no record goes out
        // without it.
        EXPECT_TRUE(postedRecords().isEmpty()) << "nothing is stored without its picture";
        EXPECT_EQ(dialogs.messages().last(),
                  QStringLiteral("The record is not saved yet: the media server did not take these pictures: 2. "
                                 "Post again to try once more, or take them out of the list."));
        ASSERT_TRUE(frame->Visible());
        EXPECT_EQ(frame->Record_Name->Text(), QStringLiteral("Fig"));
        // Both pictures stay in the list for the retry.
        EXPECT_EQ(frame->ImgStringList->Count(), 2);
        // The canned answer is spent, so this upload is taken, and the one record goes out with
        // the picture's new id.
        windowinput::Click(*frame->BtnPostNewRecord);
        ASSERT_EQ(postedRecords().size(), 1) << "one record, with its picture";
        const auto posted = nlohmann::json::parse(postedRecords()[0].toStdString()).at(0);
        const QString list = QString::fromStdString(posted.value("Item_Images_List", ""));
        EXPECT_TRUE(list.startsWith(QStringLiteral("ID5,") + kFirm + u'/' + kProject + u'/')) << list.toStdString();
        // Two uploads in this pass: the refused one and the retry. ID5 is never sent again.
        EXPECT_EQ(cloud.requests(QStringLiteral("/upload/")).size(), 2u);
    }
    listForm.Hide();
}

TEST_F(QuickAdd, ADeadMediaServerSendsNothing)
{
    // Port 1 on the local machine answers no upload, so the upload raises instead of being
    // refused.
    settings.setValue(QString::fromLatin1(host::controls::kMediaServerURL.name), QStringLiteral("https://127.0.0.1:1"));
    TRecordOptions options = ItemRecordOptions();
    options.ParamAddNewImageIsActive = true;
    TFrmAddNewRecord *frame = open(options);
    frame->ImgList->Clear();
    frame->ImgStringList->Clear();
    addNewPicture(frame, 0xFF00FF00);
    frame->Record_Name->SetText(QStringLiteral("Date"));
    frame->BtnPostNewRecordClick();
    EXPECT_TRUE(postedRecords().isEmpty());
    // A raised upload ends in the generic failure message, not the held-for-pictures one, and the
    // name stays for another try.
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Post Failed!"));
    EXPECT_EQ(frame->Record_Name->Text(), QStringLiteral("Date"));
    EXPECT_TRUE(temporaryFiles().isEmpty());
}

// The chooser belongs to the list form and outlives the frame that opened it:
// its OK button must not call back into a frame that is gone.
TEST_F(QuickAdd, TheImageChooserForgetsAFrameThatIsGone)
{
    TFrmAddNewRecord *frame = open();
    // Opening the chooser sets its OK handler to this frame's BtnAfterOkeyClick.
    frame->BtnTakeImgClick();
    host::TFrameImageChooser *chooser = host::SharedImageChooser();
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(chooser->BtnAfterOkey->OnClick.assigned());
    delete frame;
    ASSERT_TRUE(host::SharedImageChooser());
    // Deleting the frame clears the shared chooser's handler, while the chooser itself stays.
    EXPECT_FALSE(chooser->BtnAfterOkey->OnClick.assigned());
    (void)chooser->BtnAfterOkey->OnClick.fire(chooser->BtnAfterOkey); // would reach the freed frame
}

} // namespace
