/*
 * Loads the syntax form's layout from its form text, then finds its parts by name and keeps them
 * in guarded pointers that turn null if a script frees a part. The handlers work on those parts.
 * Changing the language item swaps the memo's colouring. Run or F5 passes the memo's whole text to
 * the app's new scripter. Clear, Save and Load act on the memo's lines through one fixed file.
 * Each handler reaches the combo box or memo through Needed with the part's name rather than
 * through the pointer directly.
 */
#include "host/overlays/syntax_form.h"

#include "host/app/mrv_app.h"
#include "host/app/script_held_objects.h"
#include "host/app/script_host.h"
#include "host/controls/lists/mv_list_view.h"
#include "host/controls/skin/picture_source.h"
#include "host/controls/wrappers/plain_wrappers.h"
#include "host/forms/basis/device_standins.h"
#include "host/forms/screen_form_text.h"
#include "host/overlays/overlay_classes.h"
#include "host/overlays/source_font.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/layout.h"
#include "toolkit/data/strings.h"
#include "toolkit/graphics/font.h"
#include "toolkit/streaming/form_parts.h"

#include <QDir>
#include <QHash>
#include <QFile>

namespace host {

namespace {

// The value SyntaxFormKeyDown compares Key with, after the base form has handled the key.
constexpr quint16 kKeyF5 = 116;

} // namespace

QString SyntaxHighlighterOfItem(const QString &item)
{
    // Built once, on the first call. Lookups are case-sensitive and exact: "C" gives "C++", both
    // "Kestrel" and "Base" give "Pascal". An unknown item such as "Python" with a capital gets
    // QHash's default, an empty QString.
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
    // The parts are looked up only after the form text has been read.
    ReadScreenFormText(this, QStringLiteral(":/host/overlays/syntax_form.form"), OverlayPartClasses());
    using toolkit::FormPart;
    CmbLanguage = FormPart<toolkit::TComboBox>(this, QStringLiteral("CmbLanguage"));
    BtnRun = FormPart<toolkit::TButton>(this, QStringLiteral("BtnRun"));
    BtnClearAll = FormPart<toolkit::TButton>(this, QStringLiteral("BtnClearAll"));
    BtnSave = FormPart<toolkit::TButton>(this, QStringLiteral("BtnSave"));
    BtnLoad = FormPart<toolkit::TButton>(this, QStringLiteral("BtnLoad"));
    SyntaxMemo = FormPart<controls::TMvSyntaxMemo>(this, QStringLiteral("SyntaxMemo"));
    AndroidMemo = FormPart<toolkit::TMemo>(this, QStringLiteral("AndroidMemo"));
    // Only the font is set in code.
    SyntaxMemo->Font()->SetFamily(SourceFontFamily());
    // Bound here, not in the text: the form reader does not find a method
    // whose key parameter is a quint16 reference (it matches a reference by
    // its type's name, which Qt spells ushort).
    OnKeyDown = toolkit::MethodHandler<toolkit::TKeyEvent>(this, &TmvSyntaxForm::SyntaxFormKeyDown,
                                                           QStringLiteral("SyntaxFormKeyDown"));
    // Because the form is the context object, the connection ends when the form is destroyed. The
    // null check covers a memo that a script has already freed.
    connect(&VirtualKeyboard(), &TVirtualKeyboardNotifier::Hidden, this,
            [this] {
                if (SyntaxMemo)
                    SyntaxMemo->Margins()->SetBottom(0);
            });
}

// These getters back the Q_PROPERTYs; each answers null once its part has been freed.
toolkit::TComboBox *TmvSyntaxForm::cmbLanguage() const { return CmbLanguage.data(); }
toolkit::TButton *TmvSyntaxForm::btnRun() const { return BtnRun.data(); }
toolkit::TButton *TmvSyntaxForm::btnClearAll() const { return BtnClearAll.data(); }
toolkit::TButton *TmvSyntaxForm::btnSave() const { return BtnSave.data(); }
toolkit::TButton *TmvSyntaxForm::btnLoad() const { return BtnLoad.data(); }
toolkit::TMemo *TmvSyntaxForm::androidMemo() const { return AndroidMemo.data(); }

void TmvSyntaxForm::CmbLanguageChange(QObject *)
{
    // Nothing changes when there is no selection (index -1) or the index is past the list. For
    // example, item 2 of the list "Kestrel", "Base", "C" switches the memo to "C++".
    toolkit::TComboBox &languages = Needed(CmbLanguage, "CmbLanguage");
    const int index = languages.ItemIndex();
    if (index >= 0 && index < languages.Items()->Count())
        Needed(SyntaxMemo, "SyntaxMemo").SetHighlighter(SyntaxHighlighterOfItem(languages.Items()->Strings(index)));
}

void TmvSyntaxForm::BtnRunClick(QObject *)
{
    // Without an app, Run does nothing.
    if (TMrvApp *app = MrvApp())
        app->ExecScriptInNewScripter(Needed(SyntaxMemo, "SyntaxMemo").Text());
}

void TmvSyntaxForm::SyntaxFormKeyDown(QObject *Sender, quint16 &Key, QChar &KeyChar, toolkit::TShiftState Shift)
{
    // The base handler runs first and may change Key through the reference, so F5 runs the script
    // only if Key still holds kKeyF5 afterwards.
    FormKeyDown(Sender, Key, KeyChar, Shift);
    if (Key == kKeyF5)
        BtnRunClick();
}

void TmvSyntaxForm::BtnClearAllClick(QObject *) { Needed(SyntaxMemo, "SyntaxMemo").Lines()->Clear(); }

// "Source.Txt" sits in the folder that ImageCachePath answers. Save and Load both use this path.
QString TmvSyntaxForm::SourceFilePath() const
{
    return QDir(controls::ImageCachePath()).filePath(QStringLiteral("Source.Txt"));
}

void TmvSyntaxForm::BtnSaveClick(QObject *) { Needed(SyntaxMemo, "SyntaxMemo").Lines()->SaveToFile(SourceFilePath()); }

// A missing file leaves the memo's text untouched rather than clearing it.
void TmvSyntaxForm::BtnLoadClick(QObject *)
{
    if (QFile::exists(SourceFilePath()))
        Needed(SyntaxMemo, "SyntaxMemo").Lines()->LoadFromFile(SourceFilePath());
}

} // namespace host
