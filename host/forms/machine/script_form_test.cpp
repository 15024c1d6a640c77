// Script forms and their loader without a script: the state of a new form,
// saved events from handler names the form has no method for, and saved
// properties applied by kind, "Position" and "BorderStyle" last.

#include "host/forms/machine/saved_properties.h"
#include "host/forms/machine/script_form.h"
#include "host/forms/machine/script_form_loader.h"

#include "rtl/exception.h"
#include "toolkit/controls/button.h"
#include "toolkit/errors.h"

#include <gtest/gtest.h>

#include <QMetaProperty>

namespace {

// Neither OnShow nor OnClick has a method on TScriptForm, so the reader reports both as unknown
// events, the form's own line first.
const char *const kButtonForm = R"(object MyForm: TMyForm
  Caption = 'Form'
  OnShow = FormShow
  object Button1: TButton
    Text = 'Go'
    OnClick = Button1Click
  end
end
)";

// The constructor both hides the form and records that as its only saved property, with no saved
// event and no script yet.
TEST(ScriptForm, ANewFormIsInvisibleAndSavesThatAlone)
{
    TScriptForm form;
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.SaveProps()->toStringList(), QStringList({"Visible=False"}));
    EXPECT_EQ(form.SaveEvents()->Count(), 0);
    EXPECT_EQ(form.FormScript(), nullptr);
}

// The window properties must be left out of the form text, while the two saved lists must be
// written so they come back on reading.
TEST(ScriptForm, TheWindowPropertiesAreNotStoredInTheFormText)
{
    TScriptForm form;
    const QMetaObject *meta = form.metaObject();
    for (const char *name : {"Visible", "Left", "Top", "WindowState", "BorderStyle", "ActiveControl"}) {
        const int index = meta->indexOfProperty(name);
        ASSERT_GE(index, 0) << name;
        EXPECT_FALSE(meta->property(index).isStored()) << name;
    }
    EXPECT_TRUE(meta->property(meta->indexOfProperty("SaveProps")).isStored());
    EXPECT_TRUE(meta->property(meta->indexOfProperty("SaveEvents")).isStored());
}

// Saved events follow reading order, the form's line under its own name "MyForm". Without a
// script, requireRoutine lets every name through and bindSavedEvents returns early, so the button
// keeps no handler.
TEST(ScriptFormLoader, HandlerNamesTheFormLacksBecomeSavedEvents)
{
    TScriptForm form;
    TScriptFormLoader(form).LoadFormResource(QString::fromUtf8(kButtonForm), true);
    EXPECT_EQ(form.SaveEvents()->toStringList(), QStringList({"MyForm.OnShow=FormShow", "Button1.OnClick=Button1Click"}));
    auto *button = qobject_cast<toolkit::TButton *>(form.FindComponent(QStringLiteral("Button1")));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Text(), QStringLiteral("Go"));
    // Without a script nothing is bound.
    EXPECT_FALSE(button->OnClick.assigned());
}

TEST(ScriptFormLoader, WithoutEventsAHandlerNameFailsTheRead)
{
    TScriptForm form;
    try {
        TScriptFormLoader(form).LoadFormResource(QString::fromUtf8(kButtonForm), false);
        ADD_FAILURE() << "the read did not fail";
    } catch (const toolkit::EReadError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Error reading MyForm.OnShow: Method FormShow not found (line 3, column 3)"));
    }
    // The read stops at the form's own OnShow, before Button1 is read, so neither an event nor the
    // button is left behind.
    EXPECT_EQ(form.SaveEvents()->Count(), 0);
    EXPECT_EQ(form.FindComponent(QStringLiteral("Button1")), nullptr);
}

// Reader errors pass through the loader unchanged; both are EFilerError, the class error without
// the "Error reading" prefix.
TEST(ScriptFormLoader, AnUnknownClassOrPropertyIsNamed)
{
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        {"object F: TMyForm\n  object B: TNoSuchButton\n  end\nend\n", "Class TNoSuchButton not found (line 2, column 3)"},
        {"object F: TMyForm\n  object B: TButton\n    Colour = 1\n  end\nend\n",
         "Error reading B.Colour: Property Colour does not exist (line 3, column 5)"},
    };
    for (const auto &c : cases) {
        TScriptForm form;
        try {
            TScriptFormLoader(form).LoadFormResource(QString::fromUtf8(c.text), true);
            ADD_FAILURE() << c.text;
        } catch (const toolkit::EFilerError &error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
        }
    }
}

// Records the order in which its properties are set.
class TOrderForm : public TScriptForm {
    Q_OBJECT
    Q_PROPERTY(toolkit::TFormPosition Position READ Position WRITE setPosition)
    Q_PROPERTY(toolkit::TFmxFormBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle STORED false)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int Left READ Left WRITE setLeft STORED false)

public:
    using TScriptForm::TScriptForm;
    // Each setter records its property name before calling the toolkit setter, so heard shows the
    // order in which the loader wrote them.
    void setPosition(toolkit::TFormPosition value) { heard << "Position"; SetPosition(value); }
    void setBorderStyle(toolkit::TFmxFormBorderStyle value) { heard << "BorderStyle"; SetBorderStyle(value); }
    void setCaption(const QString &value) { heard << "Caption"; SetCaption(value); }
    void setLeft(int value) { heard << "Left"; SetLeft(value); }
    QStringList heard;
};

// Caption and Left are written in the read-state pass, in list order; BorderStyle and then
// Position follow in the final pass, again in list order. Left is written although it is not
// stored, and NoSuchProperty is skipped without an error.
TEST(ScriptFormLoader, PositionAndBorderStyleAreAppliedLast)
{
    TOrderForm form;
    TScriptFormLoader(form).LoadFormResource(QStringLiteral(R"(object F: TOrderForm
  SaveProps.Strings = (
    'BorderStyle=Single'
    'Caption=Saved'
    'Position=ScreenCenter'
    'Left=12'
    'NoSuchProperty=1')
end
)"),
                                              true);
    EXPECT_EQ(form.heard, QStringList({"Caption", "Left", "BorderStyle", "Position"}));
    EXPECT_EQ(form.Caption(), QStringLiteral("Saved"));
    EXPECT_EQ(form.Left(), 12);
    EXPECT_EQ(form.Position(), toolkit::TFormPosition::ScreenCenter);
    EXPECT_EQ(form.BorderStyle(), toolkit::TFmxFormBorderStyle::Single);
    // Nothing in the read list sets Visible, so the constructor's false remains.
    EXPECT_FALSE(form.Visible());
}

// One published property of each kind a saved property can set.
class TKindsForm : public TScriptForm {
    Q_OBJECT
    Q_PROPERTY(int Count MEMBER count)
    Q_PROPERTY(qint64 Big MEMBER big)
    Q_PROPERTY(double Ratio MEMBER ratio)
    Q_PROPERTY(QString Title MEMBER title)
    Q_PROPERTY(toolkit::TWindowState Mode MEMBER mode)
    Q_PROPERTY(bool Flag MEMBER flag)
    Q_PROPERTY(toolkit::TCorners Corners MEMBER corners)
    Q_PROPERTY(toolkit::TButton *Buddy MEMBER buddy)
    Q_PROPERTY(QVariant Anything MEMBER anything)
    Q_PROPERTY(QSizeF Extent MEMBER extent)

public:
    using TScriptForm::TScriptForm;
    // Each field starts at a known default, so a case that leaves it alone is detectable.
    int count = 0;
    qint64 big = 0;
    double ratio = 0;
    QString title;
    toolkit::TWindowState mode = toolkit::TWindowState::wsNormal;
    bool flag = false;
    toolkit::TCorners corners;
    toolkit::TButton *buddy = nullptr;
    QVariant anything;
    QSizeF extent;
};

// The cases run in order on one form, so each check sees only its own write plus earlier ones.
// "count" finds Count regardless of case, "$1F" reads as 31, and "1" reads Mode by ordinal.
TEST(SavedProperties, EachKindReadsItsText)
{
    TKindsForm form;
    // Owned by the form and named, so FindComponent resolves "Button1" for Buddy; "Nobody" leaves
    // it nil.
    auto *button = new toolkit::TButton(&form);
    button->SetName(QStringLiteral("Button1"));
    using toolkit::TCorner;
    const struct {
        const char *name, *value;
        std::function<bool(const TKindsForm &)> check;
    } cases[] = {
        {"Count", "-42", [](const TKindsForm &f) { return f.count == -42; }},
        {"count", "$1F", [](const TKindsForm &f) { return f.count == 31; }},
        {"Big", "9000000000", [](const TKindsForm &f) { return f.big == 9000000000LL; }},
        {"Ratio", "2.5", [](const TKindsForm &f) { return f.ratio == 2.5; }},
        {"Title", " spaced = text ", [](const TKindsForm &f) { return f.title == QLatin1String(" spaced = text "); }},
        {"Mode", "wsMaximized", [](const TKindsForm &f) { return f.mode == toolkit::TWindowState::wsMaximized; }},
        {"Mode", "1", [](const TKindsForm &f) { return f.mode == toolkit::TWindowState::wsMinimized; }},
        {"Flag", "True", [](const TKindsForm &f) { return f.flag; }},
        {"Flag", "false", [](const TKindsForm &f) { return !f.flag; }},
        {"Corners", "[TopLeft,BottomRight]",
         [](const TKindsForm &f) { return f.corners == (toolkit::TCorners(TCorner::TopLeft) | TCorner::BottomRight); }},
        {"Corners", "[]", [](const TKindsForm &f) { return f.corners == toolkit::TCorners(); }},
        {"Corners", "[TopRight]", [](const TKindsForm &f) { return f.corners == toolkit::TCorners(TCorner::TopRight); }},
        {"Buddy", "Button1", [button](const TKindsForm &f) { return f.buddy == button; }},
        {"Buddy", "Nobody", [](const TKindsForm &f) { return f.buddy == nullptr; }},
        {"Anything", "12", [](const TKindsForm &f) { return f.anything == QVariant(QStringLiteral("12")); }},
        // Records are not among the kinds: left as they are.
        {"Extent", "1,2", [](const TKindsForm &f) { return f.extent == QSizeF(); }},
    };
    for (const auto &c : cases) {
        host::forms::ApplySavedProperty(form, QString::fromUtf8(c.name), QString::fromUtf8(c.value));
        EXPECT_TRUE(c.check(form)) << c.name << "=" << c.value;
    }
}

// Every text here raises EConvertError carrying the offending text, and the write never happens.
TEST(SavedProperties, TextsThatDoNotFitAreErrorsNamingThem)
{
    TKindsForm form;
    const struct {
        const char *name, *value, *message;
    } cases[] = {
        {"Count", "ten", "'ten' is not a valid integer value"},
        {"Mode", "wsHuge", "'wsHuge' is not a value of TWindowState"},
        {"Flag", "yes", "'yes' is not a value of Boolean"},
        // Element names are taken as they stand, blanks and all.
        {"Corners", "[TopLeft, BottomRight]", "' BottomRight' is not a value of TCorners"},
    };
    for (const auto &c : cases) {
        try {
            host::forms::ApplySavedProperty(form, QString::fromUtf8(c.name), QString::fromUtf8(c.value));
            ADD_FAILURE() << c.name << "=" << c.value;
        } catch (const rtl::EConvertError &error) {
            EXPECT_EQ(error.message().toStdString(), c.message);
        }
    }
    // Count and Corners keep their defaults, showing a failed conversion writes nothing.
    EXPECT_EQ(form.count, 0);
    EXPECT_EQ(form.corners, toolkit::TCorners());
}

} // namespace

#include "script_form_test.moc"
