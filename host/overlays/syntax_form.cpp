#include "host/overlays/syntax_form.h"
#include "host/forms/named_part.h"

#include "host/app/mrv_app.h"
#include "host/app/script_held_objects.h"
#include "host/app/script_host.h"
#include "host/controls/lists/mv_list_view.h"
#include "host/controls/skin/picture_source.h"
#include "host/controls/wrappers/plain_wrappers.h"
#include "host/forms/basis/device_standins.h"
#include "host/overlays/source_font.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/layout.h"
#include "toolkit/data/strings.h"
#include "toolkit/graphics/font.h"

#include <QDir>
#include <QHash>
#include <QFile>

namespace host {

namespace {

constexpr quint16 kKeyF5 = 116;

toolkit::TButton *button(toolkit::TComponent *owner, toolkit::TFmxObject *parent, const char *name,
                         const QString &text, toolkit::TAlignLayout align)
{
    auto *control = NamedPart<toolkit::TButton>(owner, parent, name);
    control->SetText(text);
    control->SetAlign(align);
    control->SetWidth(90);
    return control;
}

} // namespace

QString SyntaxHighlighterOfItem(const QString &item)
{
    static const QHash<QString, QString> byItem = {
        {QStringLiteral("Kestrel"), QStringLiteral("Pascal")}, {QStringLiteral("Base"), QStringLiteral("Pascal")},
        {QStringLiteral("C"), QStringLiteral("C++")},          {QStringLiteral("csharp"), QStringLiteral("C#")},
        {QStringLiteral("kotlin"), QStringLiteral("Kotlin")},  {QStringLiteral("python"), QStringLiteral("Python")},
        {QStringLiteral("swift"), QStringLiteral("Swift")},
    };
    return byItem.value(item);
}

// ---- the form ----

TmvSyntaxForm::TmvSyntaxForm(toolkit::TComponent *AOwner) : TFrmMorvaneBasisForm(AOwner)
{
    SetCaption(QStringLiteral("Syntax"));
    CmbLanguage = NamedPart<toolkit::TComboBox>(this, LytTopBar, "CmbLanguage");
    for (const char *item : {"Kestrel", "Base", "C", "csharp", "kotlin", "python", "swift"})
        CmbLanguage->Items()->Add(QLatin1String(item));
    CmbLanguage->SetAlign(toolkit::TAlignLayout::Left);
    CmbLanguage->SetWidth(120);
    CmbLanguage->SetItemIndex(0);
    BtnRun = button(this, LytTopBar, "BtnRun", QStringLiteral("Run"), toolkit::TAlignLayout::Right);
    BtnClearAll = button(this, LytTopBar, "BtnClearAll", QStringLiteral("Clear All"), toolkit::TAlignLayout::Right);

    auto *panel = NamedPart<toolkit::TLayout>(this, this, "PnlSaveLoad");
    panel->SetAlign(toolkit::TAlignLayout::Top);
    panel->SetHeight(40);
    BtnSave = button(this, panel, "BtnSave", QStringLiteral("Save"), toolkit::TAlignLayout::Left);
    BtnLoad = button(this, panel, "BtnLoad", QStringLiteral("Load"), toolkit::TAlignLayout::Left);

    SyntaxMemo = NamedPart<controls::TMvSyntaxMemo>(this, this, "SyntaxMemo");
    SyntaxMemo->SetHighlighter(QStringLiteral("Pascal"));
    SyntaxMemo->SetAlign(toolkit::TAlignLayout::Client);
    SyntaxMemo->SetWordWrap(false);
    SyntaxMemo->Font()->SetFamily(SourceFontFamily());
    SyntaxMemo->SetStyledSettings(SyntaxMemo->StyledSettings()
                                  & ~toolkit::TStyledSettings(toolkit::TStyledSetting::Family));
    SyntaxMemo->SetText(QStringLiteral("ShowMessage('Hello World');"));
    AndroidMemo = NamedPart<toolkit::TMemo>(this, this, "AndroidMemo");
    AndroidMemo->SetVisible(false);
    FormMvListView->SetVisible(false);

    using toolkit::MethodHandler;
    using toolkit::TNotifyEvent;
    CmbLanguage->OnChange = MethodHandler<TNotifyEvent>(this, &TmvSyntaxForm::CmbLanguageChange, "CmbLanguageChange");
    BtnRun->OnClick = MethodHandler<TNotifyEvent>(this, &TmvSyntaxForm::BtnRunClick, "BtnRunClick");
    BtnClearAll->OnClick = MethodHandler<TNotifyEvent>(this, &TmvSyntaxForm::BtnClearAllClick, "BtnClearAllClick");
    BtnSave->OnClick = MethodHandler<TNotifyEvent>(this, &TmvSyntaxForm::BtnSaveClick, "BtnSaveClick");
    BtnLoad->OnClick = MethodHandler<TNotifyEvent>(this, &TmvSyntaxForm::BtnLoadClick, "BtnLoadClick");
    OnKeyDown = toolkit::TKeyEvent(
        [this](QObject *sender, quint16 &key, QChar &keyChar, toolkit::TShiftState shift) {
            FormKeyDown(sender, key, keyChar, shift);
            if (key == kKeyF5)
                BtnRunClick();
        },
        this, QStringLiteral("FormKeyDown"));
    connect(&VirtualKeyboard(), &TVirtualKeyboardNotifier::Hidden, this,
            [this] {
                if (SyntaxMemo)
                    SyntaxMemo->Margins()->SetBottom(0);
            });
}

toolkit::TComboBox *TmvSyntaxForm::cmbLanguage() const { return CmbLanguage.data(); }
toolkit::TButton *TmvSyntaxForm::btnRun() const { return BtnRun.data(); }
toolkit::TButton *TmvSyntaxForm::btnClearAll() const { return BtnClearAll.data(); }
toolkit::TButton *TmvSyntaxForm::btnSave() const { return BtnSave.data(); }
toolkit::TButton *TmvSyntaxForm::btnLoad() const { return BtnLoad.data(); }
toolkit::TMemo *TmvSyntaxForm::androidMemo() const { return AndroidMemo.data(); }

void TmvSyntaxForm::CmbLanguageChange()
{
    toolkit::TComboBox &languages = Needed(CmbLanguage, "CmbLanguage");
    const int index = languages.ItemIndex();
    if (index >= 0 && index < languages.Items()->Count())
        Needed(SyntaxMemo, "SyntaxMemo").SetHighlighter(SyntaxHighlighterOfItem(languages.Items()->Strings(index)));
}

void TmvSyntaxForm::BtnRunClick()
{
    if (TMrvApp *app = MrvApp())
        app->ExecScriptInNewScripter(Needed(SyntaxMemo, "SyntaxMemo").Text());
}

void TmvSyntaxForm::BtnClearAllClick() { Needed(SyntaxMemo, "SyntaxMemo").Lines()->Clear(); }

QString TmvSyntaxForm::SourceFilePath() const
{
    return QDir(controls::ImageCachePath()).filePath(QStringLiteral("Source.Txt"));
}

void TmvSyntaxForm::BtnSaveClick() { Needed(SyntaxMemo, "SyntaxMemo").Lines()->SaveToFile(SourceFilePath()); }

void TmvSyntaxForm::BtnLoadClick()
{
    if (QFile::exists(SourceFilePath()))
        Needed(SyntaxMemo, "SyntaxMemo").Lines()->LoadFromFile(SourceFilePath());
}

} // namespace host
