#pragma once
// TmvSyntaxForm: a script form where the user types a script in the source
// font (fixed width), colours it in the language chosen, runs it (Run or F5)
// in a new scripter, and saves it to or loads it from "Source.Txt" in the
// project's files folder. What it adds to the base form comes from its form
// text (syntax_form.form); only the font, which depends on the machine, is
// set in code.

#include "host/controls/wrappers/syntax_memo.h"
#include "host/forms/basis/basis_form.h"

namespace toolkit {
class TButton;
class TComboBox;
class TMemo;
class TPanel;
} // namespace toolkit

namespace host {

// The colouring of the language box's item ("Kestrel", "Base", "C",
// "csharp", "kotlin", "python", "swift") as the memo names it.
QString SyntaxHighlighterOfItem(const QString &item);

class TmvSyntaxForm : public TFrmMorvaneBasisForm {
    Q_OBJECT
    Q_MOC_INCLUDE("toolkit/controls/button.h")
    Q_MOC_INCLUDE("toolkit/controls/combo_box.h")
    Q_MOC_INCLUDE("toolkit/controls/memo.h")
    Q_PROPERTY(toolkit::TComboBox *CmbLanguage READ cmbLanguage)
    Q_PROPERTY(toolkit::TButton *BtnRun READ btnRun)
    Q_PROPERTY(toolkit::TButton *BtnClearAll READ btnClearAll)
    Q_PROPERTY(toolkit::TButton *BtnSave READ btnSave)
    Q_PROPERTY(toolkit::TButton *BtnLoad READ btnLoad)
    Q_PROPERTY(host::controls::TMvSyntaxMemo *SyntaxMemo READ syntaxMemo)
    Q_PROPERTY(toolkit::TMemo *AndroidMemo READ androidMemo)

public:
    Q_INVOKABLE explicit TmvSyntaxForm(toolkit::TComponent *AOwner = nullptr);

    Q_INVOKABLE void CmbLanguageChange(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnRunClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnClearAllClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnSaveClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnLoadClick(QObject *Sender = nullptr);
    // The base form's key handling, then F5 runs the script.
    Q_INVOKABLE void SyntaxFormKeyDown(QObject *Sender, quint16 &Key, QChar &KeyChar, toolkit::TShiftState Shift);
    // AppFilesPath + "Source.Txt".
    QString SourceFilePath() const;

    // Components of the form: a script may free them, and they read as nil
    // from then on.
    QPointer<toolkit::TComboBox> CmbLanguage;
    QPointer<toolkit::TButton> BtnRun;
    QPointer<toolkit::TButton> BtnClearAll;
    QPointer<toolkit::TButton> BtnSave;
    QPointer<toolkit::TButton> BtnLoad;
    QPointer<controls::TMvSyntaxMemo> SyntaxMemo;
    QPointer<toolkit::TMemo> AndroidMemo;

private:
    toolkit::TComboBox *cmbLanguage() const;
    toolkit::TButton *btnRun() const;
    toolkit::TButton *btnClearAll() const;
    toolkit::TButton *btnSave() const;
    toolkit::TButton *btnLoad() const;
    controls::TMvSyntaxMemo *syntaxMemo() const { return SyntaxMemo.data(); }
    toolkit::TMemo *androidMemo() const;
};

} // namespace host
