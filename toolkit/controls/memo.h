#pragma once
// TMemo: lines of text. Lines and Text are two views of the same lines;
// OnChangeTracking fires on every change, OnChange when editing ends with
// changed text and when a script changes the lines.

#include "toolkit/controls/styled_control.h"
#include "toolkit/data/strings.h"

class QPlainTextEdit;

namespace toolkit {

class TCustomMemo;

// The memo's lines; a change through them shows in the memo.
class TMemoLines : public TStrings {
    Q_OBJECT

public:
    explicit TMemoLines(TCustomMemo *memo);
    int Count() const override { return int(lines_.size()); }
    // Takes the text the user typed without telling the memo back.
    void takeFromView(const QStringList &lines) { lines_ = lines; }

protected:
    QString get(int index) const override { return lines_[index]; }
    void put(int index, const QString &value) override { lines_[index] = value; }
    void insertAt(int index, const QString &value) override { lines_.insert(index, value); }
    void deleteAt(int index) override { lines_.removeAt(index); }
    void clearAll() override { lines_.clear(); }
    void Changed() override;

private:
    TCustomMemo *memo_;
    QStringList lines_;
};

class TCustomMemo : public TPresentedControl, public TTextLook {
    Q_OBJECT
    Q_PROPERTY(toolkit::TStrings *Lines READ Lines)
    Q_PROPERTY(QString Text READ Text WRITE SetText STORED false)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(int SelStart READ SelStart WRITE SetSelStart STORED false)
    Q_PROPERTY(int SelLength READ SelLength WRITE SetSelLength STORED false)
    Q_PROPERTY(toolkit::TTextSettings *TextSettings READ TextSettings)
    Q_PROPERTY(toolkit::TStyledSettings StyledSettings READ StyledSettings WRITE SetStyledSettings)
    Q_PROPERTY(toolkit::TFont *Font READ Font STORED false)
    Q_PROPERTY(quint32 FontColor READ FontColor WRITE SetFontColor STORED false)
    Q_PROPERTY(toolkit::TTextAlign TextAlign READ TextAlign WRITE SetTextAlign STORED false)

public:
    Q_INVOKABLE explicit TCustomMemo(toolkit::TComponent *AOwner = nullptr);
    ~TCustomMemo() override;

    TStrings *Lines() const { return lines_.get(); }
    // The lines joined by CR LF.
    QString Text() const;
    void SetText(const QString &value) { lines_->SetText(value); }
    // The memo's own wrapping, not its text settings'.
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    // 0: no limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value);
    int SelStart() const { return selStart_; }
    void SetSelStart(int value);
    int SelLength() const { return selLength_; }
    void SetSelLength(int value);

    // The caret to the end of the text, scrolled into view.
    Q_INVOKABLE void GoToTextEnd();
    Q_INVOKABLE void GoToTextBegin();
    Q_INVOKABLE void SelectAll();

    TEventSlot<TNotifyEvent> OnChange{this, "OnChange"};
    TEventSlot<TNotifyEvent> OnChangeTracking{this, "OnChangeTracking"};

    void StyleThemeChanged() override { applyTextLook(); }

protected:
    QWidget *createView() override;
    QWidget *inputWidget() override;
    void applyViewState() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TMemoLines;
    QPlainTextEdit *textEdit() const;
    // The lines changed through Lines or Text.
    void linesChanged();
    void userEdited();
    void applySelection();
    void applyTextLook();

    std::unique_ptr<TMemoLines> lines_;
    QString lastChange_;
    bool wordWrap_ = false;
    bool readOnly_ = false;
    int maxLength_ = 0;
    int selStart_ = 0;
    int selLength_ = 0;
    bool showing_ = false;
};

class TMemo : public TCustomMemo {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TMemo(toolkit::TComponent *AOwner = nullptr);
};

} // namespace toolkit
