// The entry forms drawn offscreen: the item and task pages of the detail
// form, the thread form with a navigated thread and the quick-add frame,
// saved under the build folder for a look, with pixels where the forms
// fix them.
#include "host/controls/wrappers/plain_wrappers.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "services/form_template.h"
#include "shell/templates/detail/add_new_record.h"
#include "shell/templates/detail/frm_template_detail.h"
#include "shell/templates/detail/frm_thread.h"
#include "shell/templates/detail/testsupport/detail_fixture.h"
#include "toolkit/controls/layout.h"

#include <QDir>
#include <QImage>
#include <QWidget>

namespace {

using namespace detailtest;
using namespace shell::templates::detail;

// Adds a helper that grabs a form's whole window to a PNG under the test work folder and hands the
// image back for checks.
class EntryScreens : public DetailCloudTest {
protected:
    static QImage shoot(toolkit::TForm &form, const char *file)
    {
        QWidget *window = form.window();
        const QImage image = window->grab().toImage();
        // mkpath makes the folder and its parents as needed and succeeds when it already exists,
        // so repeated runs reuse it.
        QDir().mkpath(QStringLiteral(MORVANE_TEST_WORK "/screenshots"));
        image.save(QStringLiteral(MORVANE_TEST_WORK "/screenshots/") + QLatin1String(file));
        return image;
    }
};

TEST_F(EntryScreens, DetailPagesThreadFormAndQuickAdd)
{
    // The parameters caption the items page, switch on the add-image control of the item detail,
    // list the thread form's input fields and switch on its details.
    setParams({{QStringLiteral("ITEMS"), QStringLiteral("FIELDCAPTIONS"), QStringLiteral("\"Page_Title\":\"Fruits\"")},
               {QStringLiteral("ITEMS.DetailAddImage"), QStringLiteral("Active"), QString(), 1},
               {QStringLiteral("THREADS"), QStringLiteral("INPUTFIELDS"),
                QStringLiteral("Thread_GUID,Thread_Item_GUID,Thread_Customer_GUID,Thread_Date,Thread_Quantity,"
                               "Thread_Price,Thread_Value_Str,Thread_Value_Text,Rec_Location,Thread_Img_GUID")},
               {QStringLiteral("THREADS.DETAILS"), QStringLiteral("Active"), QString(), 1}});
    TDetailCaller caller;
    caller.caption = QStringLiteral("Items");
    caller.callTemplate = services::ftItems;
    caller.editGUID = kApple;
    caller.prefix = QStringLiteral("Item");
    // Opens the item detail on an existing record; the checks expect a 480 by 640 window and a
    // shown Record_Image given the add-image parameter.
    T_FrmBaseTemplateXDetail *item = ShowTemplateDetail(caller);
    const QImage itemPage = shoot(*item, "detail_item.png");
    EXPECT_EQ(itemPage.width(), 480);
    EXPECT_EQ(itemPage.height(), 640);
    EXPECT_TRUE(item->Record_Image->Visible());

    caller.callTemplate = services::ftTasks;
    caller.caption = QStringLiteral("Tasks");
    // Clearing editGUID opens the task page without an edited record.
    caller.editGUID.clear();
    caller.prefix = QStringLiteral("Task");
    shoot(*ShowTemplateDetail(caller), "detail_task.png");

    TThreadCaller threadCaller;
    threadCaller.caption = QStringLiteral("Items");
    threadCaller.FormGUIDFieldValue = kApple;
    threadCaller.FormNameFieldValue = QStringLiteral("Apple");
    TFrmThread *thread = OpenThreadForm(&threadCaller);
    // Moves to the first record so the grab shows a navigated thread.
    thread->Navigate(QStringLiteral("FIRST_REC"));
    const QImage threadImage = shoot(*thread, "thread_form.png");
    EXPECT_EQ(threadImage.width(), 480);

    // A bare 480 by 640 form stands for the items list that the quick-add frame is laid over.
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
    // The frame goes on the list form, and the grab is of the list's window, so the pixel at (5,5)
    // shows what covers the list there.
    TFrmAddNewRecord *frame = AddNewRecord(&list, options, {});
    const QImage quickAdd = shoot(list, "quick_add.png");
    // The frame's veil darkens the list behind it.
    const QColor veil = quickAdd.pixelColor(5, 5);
    EXPECT_LT(veil.lightness(), 200);
    EXPECT_TRUE(frame->Visible());
}

} // namespace
