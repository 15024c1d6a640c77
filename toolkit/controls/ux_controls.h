#pragma once
// Our stand-ins for the component pack's controls that forms and scripts
// use: the page control (pages of containers under a row of tabs), the
// syntax memo, the radio group with its title, and the waiting indicator.

#include "toolkit/collection.h"
#include "toolkit/controls/memo.h"
#include "toolkit/data/string_list.h"

#include <QPointer>

#include <memory>

class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QTabBar;
class QTimer;
class QVBoxLayout;

namespace toolkit {

// The content of one page: its children align in it.
class TUxPageControlContainer : public TStyledControl {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TUxPageControlContainer(toolkit::TComponent *AOwner = nullptr);
};

class TUxPageControlPage : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(toolkit::TUxPageControlContainer *Container READ Container WRITE SetContainer)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)

public:
    Q_INVOKABLE explicit TUxPageControlPage(toolkit::TCollection *Collection = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString &value);
    TUxPageControlContainer *Container() const { return container_.data(); }
    // The container becomes a child of the page control.
    void SetContainer(TUxPageControlContainer *value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);

private:
    QString caption_;
    QPointer<TUxPageControlContainer> container_;
    bool visible_ = true;
};

class TUxPageControl;

class TUxPageControlPages : public TCollection {
    Q_OBJECT

public:
    explicit TUxPageControlPages(TUxPageControl *owner);
    // Items[Index] as a page; raises EListError.
    Q_INVOKABLE toolkit::TUxPageControlPage *Page(int Index) const;
    // A page of that caption showing that container.
    Q_INVOKABLE toolkit::TUxPageControlPage *AddPage(const QString &ACaption,
                                                     toolkit::TUxPageControlContainer *AContainer);
};

class TUxPageControlTabSize : public TOwnedPersistent {
    Q_OBJECT
    Q_PROPERTY(float Width READ Width WRITE SetWidth)
    Q_PROPERTY(float Height READ Height WRITE SetHeight)
    Q_PROPERTY(toolkit::TBounds *Margins READ Margins)

public:
    TUxPageControlTabSize(TPersistent *whole, std::function<void()> onChange);
    ~TUxPageControlTabSize() override;
    float Width() const { return width_; }
    void SetWidth(float value);
    float Height() const { return height_; }
    void SetHeight(float value);
    TBounds *Margins() const { return margins_.get(); }

private:
    float width_ = 0;
    float height_ = 30;
    std::unique_ptr<TBounds> margins_;
};

class TUxPageControl : public TStyledControl {
    Q_OBJECT
    Q_PROPERTY(toolkit::TUxPageControlPages *Pages READ Pages)
    Q_PROPERTY(int PageIndex READ PageIndex WRITE SetPageIndex)
    Q_PROPERTY(toolkit::TUxPageControlContainer *ActiveContainer READ ActiveContainer STORED false)
    Q_PROPERTY(toolkit::TUxPageControlTabSize *TabSize READ TabSize)

public:
    Q_INVOKABLE explicit TUxPageControl(toolkit::TComponent *AOwner = nullptr);
    ~TUxPageControl() override;

    TUxPageControlPages *Pages() const { return pages_.get(); }
    int PageIndex() const { return pageIndex_; }
    // -1 when there is no page; other indexes out of range raise EListError.
    void SetPageIndex(int value);
    TUxPageControlContainer *ActiveContainer() const;
    TUxPageControlTabSize *TabSize() const { return tabSize_.get(); }

    TEventSlot<TNotifyEvent> OnChange{this, "OnChange"};

    void pagesChanged();
    QRectF childViewRect(const TControl *child) const override;

protected:
    QWidget *createView() override;
    void Resize() override;

private:
    float barHeight() const;
    void layoutPages();

    QPointer<QTabBar> bar_;
    std::unique_ptr<TUxPageControlTabSize> tabSize_;
    std::unique_ptr<TUxPageControlPages> pages_;
    int pageIndex_ = -1;
    bool syncing_ = false;
};

// A memo that colours the words of a programming language.
class TUxMemo : public TCustomMemo {
    Q_OBJECT
    Q_PROPERTY(QString Highlighter READ Highlighter WRITE SetHighlighter)
    Q_PROPERTY(int WrapColumn READ WrapColumn WRITE SetWrapColumn)

public:
    Q_INVOKABLE explicit TUxMemo(toolkit::TComponent *AOwner = nullptr);

    // "Pascal", "C++", "C#", "Kotlin", "Python", "Swift" (case ignored);
    // anything else colours nothing.
    QString Highlighter() const { return highlighter_; }
    void SetHighlighter(const QString &value);
    // With word wrap on, lines wrap at this column (0: at the memo's width).
    int WrapColumn() const { return wrapColumn_; }
    void SetWrapColumn(int value);

protected:
    QWidget *createView() override;

private:
    void applyHighlighting(QPlainTextEdit *edit);
    void applyWrapColumn(QPlainTextEdit *edit);

    QString highlighter_;
    int wrapColumn_ = 0;
};

class TUxRadioGroupTitle : public TOwnedPersistent {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(toolkit::TFont *Font READ Font)
    Q_PROPERTY(quint32 FontColor READ FontColor WRITE SetFontColor)

public:
    TUxRadioGroupTitle(TPersistent *whole, std::function<void()> onChange);
    ~TUxRadioGroupTitle() override;
    QString Text() const { return text_; }
    void SetText(const QString &value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    TFont *Font() const { return font_.get(); }
    quint32 FontColor() const { return fontColor_; }
    void SetFontColor(quint32 value);

private:
    QString text_;
    bool visible_ = true;
    std::unique_ptr<TFont> font_;
    quint32 fontColor_ = claBlack;
};

class TUxRadioGroup : public TStyledControl {
    Q_OBJECT
    Q_PROPERTY(toolkit::TUxRadioGroupTitle *Title READ Title)
    Q_PROPERTY(toolkit::TStrings *Items READ Items)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)

public:
    Q_INVOKABLE explicit TUxRadioGroup(toolkit::TComponent *AOwner = nullptr);
    ~TUxRadioGroup() override;

    TUxRadioGroupTitle *Title() const { return title_.get(); }
    TStrings *Items() const { return items_.get(); }
    int ItemIndex() const { return itemIndex_; }
    // -1 chooses nothing; other indexes out of range raise EListError.
    void SetItemIndex(int value);

    TEventSlot<TNotifyEvent> OnChange{this, "OnChange"};

protected:
    QWidget *createView() override;

private:
    void rebuildButtons();

    std::unique_ptr<TUxRadioGroupTitle> title_;
    std::unique_ptr<TStringList> items_;
    int itemIndex_ = -1;
    QPointer<QLabel> titleLabel_;
    QPointer<QButtonGroup> buttons_;
    QPointer<QVBoxLayout> layout_;
};

// A turning ring shown while the form waits; it turns only while Active.
class TUxWaitingIndicator : public TStyledControl {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)

public:
    Q_INVOKABLE explicit TUxWaitingIndicator(toolkit::TComponent *AOwner = nullptr);
    ~TUxWaitingIndicator() override;
    bool Active() const { return active_; }
    void SetActive(bool value);
    void paintContent(QPainter &painter) override;

protected:
    QWidget *createView() override;

private:
    bool active_ = false;
    int step_ = 0;
    QPointer<QTimer> timer_;
};

} // namespace toolkit
