#include "toolkit/controls/ux_controls.h"

#include "toolkit/controls/tab_control.h"
#include "toolkit/errors.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace toolkit {

// ---- the page control -------------------------------------------------------------------------------------

TUxPageControlContainer::TUxPageControlContainer(TComponent *AOwner) : TStyledControl(AOwner) {}

TUxPageControlPage::TUxPageControlPage(TCollection *Collection) : TCollectionItem(Collection) {}

void TUxPageControlPage::SetCaption(const QString &value)
{
    caption_ = value;
    Changed();
}

// The container is reparented to the page control only when this page belongs to a page collection
// and the container is not null; a container replaced here keeps whatever parent it had.
void TUxPageControlPage::SetContainer(TUxPageControlContainer *value)
{
    container_ = value;
    if (auto *pages = qobject_cast<TUxPageControlPages *>(Collection()))
        if (value)
            value->SetParent(qobject_cast<TUxPageControl *>(pages->GetOwner()));
    Changed();
}

void TUxPageControlPage::SetVisible(bool value)
{
    visible_ = value;
    Changed();
}

// Every add, removal or change of a page calls back into the owner's pagesChanged, so the index
// and the layout follow the collection.
TUxPageControlPages::TUxPageControlPages(TUxPageControl *owner)
    : TCollection(TUxPageControlPage::staticMetaObject, owner, [owner] { owner->pagesChanged(); })
{
}

TUxPageControlPage *TUxPageControlPages::Page(int Index) const { return qobject_cast<TUxPageControlPage *>(Items(Index)); }

TUxPageControlPage *TUxPageControlPages::AddPage(const QString &ACaption, TUxPageControlContainer *AContainer)
{
    auto *page = qobject_cast<TUxPageControlPage *>(Add());
    page->SetCaption(ACaption);
    page->SetContainer(AContainer);
    return page;
}

TUxPageControlTabSize::TUxPageControlTabSize(TPersistent *whole, std::function<void()> onChange)
    : TOwnedPersistent(whole, onChange), margins_(std::make_unique<TBounds>(this, onChange))
{
}

TUxPageControlTabSize::~TUxPageControlTabSize() = default;

void TUxPageControlTabSize::SetWidth(float value)
{
    // Negative sizes are stored as 0.
    width_ = std::max(0.0f, value);
    changed();
}

void TUxPageControlTabSize::SetHeight(float value)
{
    height_ = std::max(0.0f, value);
    changed();
}

TUxPageControl::TUxPageControl(TComponent *AOwner)
    : TStyledControl(AOwner), tabSize_(std::make_unique<TUxPageControlTabSize>(this, [this] { pagesChanged(); })),
      pages_(std::make_unique<TUxPageControlPages>(this))
{
    SetBounds(0, 0, 300, 200);
}

TUxPageControl::~TUxPageControl() { beginDestroy(); }

void TUxPageControl::SetPageIndex(int value)
{
    // The range check comes before the equality test, so -1 (no page) is always accepted and
    // anything at or past Count raises, even when it equals the current index; with two pages, 2
    // raises.
    if (value < -1 || value >= pages_->Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(value));
    if (value == pageIndex_)
        return;
    pageIndex_ = value;
    layoutPages();
    // Changes made while the component is loading move the page without firing OnChange.
    if (!IsLoading())
        (void)OnChange.fire(this);
}

TUxPageControlContainer *TUxPageControl::ActiveContainer() const
{
    // The index is checked against Count again because the collection can shrink before
    // pagesChanged has clamped it.
    TUxPageControlPage *page = pageIndex_ >= 0 && pageIndex_ < pages_->Count() ? pages_->Page(pageIndex_) : nullptr;
    return page ? page->Container() : nullptr;
}

// Clamps the index without firing OnChange; for example, with 3 pages and index 2, removing one
// gives count 2 and index 1, removing all gives -1, and adding a first page to an empty control
// moves -1 to 0.
void TUxPageControl::pagesChanged()
{
    // pages_ is null while tabSize_, which is built first, can already call back here, and
    // teardown is skipped once destruction has begun.
    if (IsDestroying() || !pages_)
        return;
    const int count = pages_->Count();
    if (pageIndex_ >= count)
        pageIndex_ = count - 1;
    if (pageIndex_ < 0 && count > 0)
        pageIndex_ = 0;
    layoutPages();
}

float TUxPageControl::barHeight() const
{
    // The bar band is the tab height plus its top and bottom margins; a height of 30 with margins
    // 15 and 0 gives 45, where every container starts.
    return tabSize_->Height() + tabSize_->Margins()->Top() + tabSize_->Margins()->Bottom();
}

QRectF TUxPageControl::childViewRect(const TControl *child) const
{
    if (auto *container = qobject_cast<const TUxPageControlContainer *>(child))
        return container == ActiveContainer() ? child->BoundsRect().toQRectF() : QRectF();
    return TStyledControl::childViewRect(child);
}

void TUxPageControl::layoutPages()
{
    if (!pages_)
        return;
    const float top = barHeight();
    for (int i = 0; i < pages_->Count(); ++i) {
        // A page joins its collection before it is fully made.
        TUxPageControlPage *page = pages_->Page(i);
        TUxPageControlContainer *container = page ? page->Container() : nullptr;
        // A container moved to another parent is left alone, even though its page stays in the
        // collection.
        if (!container || container->Parent() != this)
            continue;
        // All containers get the same bounds below the bar, clamped to zero height when the
        // control is shorter than the bar; only their visibility differs.
        container->SetBounds(0, top, Width(), std::max(0.0f, Height() - top));
        // Only views that already exist and sit in a parent widget are moved or hidden; others
        // pick up their place when created.
        if (QWidget *view = container->existingView(); view && view->parentWidget()) {
            const QRectF r = childViewRect(container);
            view->setGeometry(r.toRect());
            view->setVisible(container->Visible() && !r.isEmpty());
        }
    }
    if (!bar_)
        return;
    // While syncing_ is set, the bar's currentChanged from this update is ignored, so setting the
    // bar never calls SetPageIndex back.
    syncing_ = true;
    std::vector<std::pair<QString, bool>> shown;
    for (int i = 0; i < pages_->Count(); ++i)
        if (TUxPageControlPage *page = pages_->Page(i))
            shown.emplace_back(page->Caption(), page->Visible());
    SyncTabBar(*bar_, shown, pageIndex_);
    // The bar is inset by the left, top and right margins; in a 300-wide control with left and
    // right margins of 5, it is 290 wide and as tall as the tab height.
    bar_->setGeometry(int(tabSize_->Margins()->Left()), int(tabSize_->Margins()->Top()),
                      std::max(0, int(Width() - tabSize_->Margins()->Left() - tabSize_->Margins()->Right())),
                      int(tabSize_->Height()));
    syncing_ = false;
}

QWidget *TUxPageControl::createView()
{
    QWidget *view = TStyledControl::createView();
    // The bar exists only with the view, so layoutPages run before this point skips the bar until
    // the call at the end of this method.
    bar_ = new QTabBar(view);
    bar_->setExpanding(false);
    connect(bar_, &QTabBar::currentChanged, this, [this](int index) {
        // The bar reports -1 when it has no tabs, which is ignored; a failure from SetPageIndex
        // goes through DispatchGuarded instead of escaping the signal.
        if (!syncing_ && index >= 0)
            DispatchGuarded([&] { SetPageIndex(index); });
    });
    layoutPages();
    return view;
}

// Every resize recomputes the container bounds and the bar width.
void TUxPageControl::Resize()
{
    TStyledControl::Resize();
    layoutPages();
}

// ---- the syntax memo ------------------------------------------------------------------------------------

namespace {

// Keywords, strings, comments and numbers of one language.
class LanguageHighlighter : public QSyntaxHighlighter {
public:
    LanguageHighlighter(QTextDocument *document, const QString &language) : QSyntaxHighlighter(document)
    {
        // The language name is matched without regard to case; a name outside these three groups
        // leaves words empty, and then nothing in a block is coloured, numbers and strings
        // included.
        const QString lower = language.toLower();
        QStringList words;
        if (lower == u"pascal" || lower == u"kestrel" || lower == u"base") {
            words = {"begin", "end", "var", "const", "procedure", "function", "if", "then", "else", "while", "do",
                     "for", "to", "downto", "repeat", "until", "case", "of", "try", "except", "finally", "uses",
                     "and", "or", "not", "div", "mod", "nil", "true", "false", "with", "result", "exit"};
            lineComment_ = QStringLiteral("//");
            caseInsensitive_ = true;
        } else if (lower == u"python") {
            words = {"def", "class", "if", "elif", "else", "for", "while", "return", "import", "from", "as", "try",
                     "except", "finally", "with", "lambda", "None", "True", "False", "and", "or", "not", "in",
                     "is", "pass", "break", "continue", "yield"};
            lineComment_ = QStringLiteral("#");
        } else if (lower == u"c++" || lower == u"c" || lower == u"c#" || lower == u"csharp" || lower == u"kotlin"
                   || lower == u"swift") {
            words = {"if", "else", "for", "while", "do", "return", "class", "struct", "public", "private",
                     "protected", "static", "void", "int", "bool", "true", "false", "new", "var", "let", "val",
                     "fun", "func", "const", "switch", "case", "break", "continue", "namespace", "using", "import",
                     "null", "nil", "this", "self", "override", "string", "double", "float"};
            lineComment_ = QStringLiteral("//");
        }
        if (!words.isEmpty())
            keywords_ = QRegularExpression(QStringLiteral("\\b(%1)\\b").arg(words.join(u'|')),
                                           caseInsensitive_ ? QRegularExpression::CaseInsensitiveOption
                                                            : QRegularExpression::NoPatternOption);
    }

protected:
    void highlightBlock(const QString &text) override
    {
        // A default-built expression is valid with an empty pattern, so this test catches the case
        // of an unknown language.
        if (!keywords_.isValid() || keywords_.pattern().isEmpty())
            return;
        QTextCharFormat keyword;
        keyword.setForeground(QColor(0x00, 0x00, 0xC0));
        keyword.setFontWeight(QFont::Bold);
        QTextCharFormat literal;
        literal.setForeground(QColor(0xA0, 0x30, 0x00));
        QTextCharFormat comment;
        comment.setForeground(QColor(0x00, 0x80, 0x00));
        static const QRegularExpression numbers(QStringLiteral("\\b\\d+(\\.\\d+)?\\b"));
        static const QRegularExpression strings(QStringLiteral("'[^']*'|\"[^\"]*\""));
        // The rules run in order and later formats overwrite earlier ones, so a keyword or number
        // inside a quoted string ends up with the literal colour.
        const std::pair<const QRegularExpression *, QTextCharFormat> rules[] = {
            {&keywords_, keyword}, {&numbers, literal}, {&strings, literal}};
        for (const auto &[pattern, format] : rules) {
            for (auto it = pattern->globalMatch(text); it.hasNext();) {
                const auto match = it.next();
                setFormat(int(match.capturedStart()), int(match.capturedLength()), format);
            }
        }
        // The comment colour is applied last, from the first comment marker to the end of the
        // block, and overrides everything before it; in "x := 1; // end", "end" is coloured as a
        // comment.
        if (const qsizetype at = text.indexOf(lineComment_); !lineComment_.isEmpty() && at >= 0)
            setFormat(int(at), int(text.size() - at), comment);
    }

private:
    QRegularExpression keywords_;
    QString lineComment_;
    bool caseInsensitive_ = false;
};

} // namespace

TUxMemo::TUxMemo(TComponent *AOwner) : TCustomMemo(AOwner) {}

// A highlighter name set before the view exists is only stored; it is applied here, when the edit
// is made.
QWidget *TUxMemo::createView()
{
    QWidget *view = TCustomMemo::createView();
    applyHighlighting(qobject_cast<QPlainTextEdit *>(view));
    return view;
}

void TUxMemo::SetHighlighter(const QString &value)
{
    highlighter_ = value;
    // Before the view exists, existingView gives null and applyHighlighting returns at once.
    applyHighlighting(qobject_cast<QPlainTextEdit *>(existingView()));
}

void TUxMemo::SetWrapColumn(int value)
{
    wrapColumn_ = std::max(0, value);
    // The colouring stays: a descendant may colour with a highlighter of
    // its own.
    applyWrapColumn(qobject_cast<QPlainTextEdit *>(existingView()));
}

void TUxMemo::applyHighlighting(QPlainTextEdit *edit)
{
    if (!edit)
        return;
    // The old highlighter is removed first, so repeated calls never stack two highlighters on one
    // document; deleting a null pointer does nothing.
    delete edit->document()->findChild<QSyntaxHighlighter *>();
    if (!highlighter_.isEmpty())
        new LanguageHighlighter(edit->document(), highlighter_);
    applyWrapColumn(edit);
}

void TUxMemo::applyWrapColumn(QPlainTextEdit *edit)
{
    // Wrapping is set only when WordWrap is on and a column is given; otherwise the edit's wrap
    // modes are left as they were. With an average character width of 7 pixels and a column of 80,
    // the text width is 560.
    if (edit && WordWrap() && wrapColumn_ > 0) {
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        edit->document()->setTextWidth(QFontMetricsF(edit->font()).averageCharWidth() * wrapColumn_);
    }
}

// ---- the radio group ------------------------------------------------------------------------------------

TUxRadioGroupTitle::TUxRadioGroupTitle(TPersistent *whole, std::function<void()> onChange)
    : TOwnedPersistent(whole, onChange), font_(std::make_unique<TFont>(this, onChange))
{
}

TUxRadioGroupTitle::~TUxRadioGroupTitle() = default;

void TUxRadioGroupTitle::SetText(const QString &value)
{
    text_ = value;
    changed();
}

void TUxRadioGroupTitle::SetVisible(bool value)
{
    visible_ = value;
    changed();
}

void TUxRadioGroupTitle::SetFontColor(quint32 value)
{
    fontColor_ = value;
    changed();
}

TUxRadioGroup::TUxRadioGroup(TComponent *AOwner)
    : TStyledControl(AOwner), title_(std::make_unique<TUxRadioGroupTitle>(this, [this] { rebuildButtons(); })),
      items_(std::make_unique<TStringList>())
{
    SetBounds(0, 0, 160, 120);
    // Shrinking the list below the selection clears it without firing OnChange; with index 2 and
    // the list cut to two items, the index becomes -1.
    items_->onChange = [this] {
        if (itemIndex_ >= items_->Count())
            itemIndex_ = -1;
        rebuildButtons();
    };
}

TUxRadioGroup::~TUxRadioGroup() { beginDestroy(); }

void TUxRadioGroup::SetItemIndex(int value)
{
    // With two items, -1 clears the selection, while 2 raises before anything changes.
    if (value < -1 || value >= items_->Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(value));
    if (value == itemIndex_)
        return;
    itemIndex_ = value;
    if (buttons_) {
        const QSignalBlocker quiet(buttons_.data());
        // button(-1) finds nothing, so -1 takes the second branch. An exclusive group will not let
        // its last checked button be unchecked, so exclusivity is turned off just long enough to
        // clear it.
        if (QAbstractButton *button = buttons_->button(value))
            button->setChecked(true);
        else if (QAbstractButton *checked = buttons_->checkedButton()) {
            buttons_->setExclusive(false);
            checked->setChecked(false);
            buttons_->setExclusive(true);
        }
    }
    if (!IsLoading())
        (void)OnChange.fire(this);
}

QWidget *TUxRadioGroup::createView()
{
    auto *view = new QWidget;
    layout_ = new QVBoxLayout(view);
    layout_->setContentsMargins(6, 4, 6, 4);
    titleLabel_ = new QLabel(view);
    layout_->addWidget(titleLabel_);
    buttons_ = new QButtonGroup(view);
    // Button ids are item indexes, so a clicked id is the new ItemIndex; a failure from
    // SetItemIndex goes through DispatchGuarded.
    connect(buttons_, &QButtonGroup::idClicked, this, [this](int id) { DispatchGuarded([&] { SetItemIndex(id); }); });
    rebuildButtons();
    return view;
}

void TUxRadioGroup::rebuildButtons()
{
    // Before createView there is nothing to rebuild; the view calls this once itself when it is
    // made.
    if (!buttons_ || !layout_)
        return;
    titleLabel_->setText(title_->Text());
    titleLabel_->setVisible(title_->Visible());
    QFont font = title_->Font()->toQFont();
    font.setBold(true);
    titleLabel_->setFont(font);
    QPalette palette = titleLabel_->palette();
    palette.setColor(QPalette::WindowText, ToQColor(title_->FontColor()));
    titleLabel_->setPalette(palette);
    // Every button is removed from the group and deleted, and then one is made per item with id i;
    // the button whose index matches ItemIndex starts checked.
    for (QAbstractButton *button : buttons_->buttons()) {
        buttons_->removeButton(button);
        delete button;
    }
    for (int i = 0; i < items_->Count(); ++i) {
        auto *button = new QRadioButton(items_->Strings(i));
        button->setChecked(i == itemIndex_);
        buttons_->addButton(button, i);
        layout_->addWidget(button);
    }
    layout_->addStretch();
}

// ---- the waiting indicator ------------------------------------------------------------------------------

TUxWaitingIndicator::TUxWaitingIndicator(TComponent *AOwner) : TStyledControl(AOwner)
{
    SetBounds(0, 0, 50, 50);
    // Hit testing is off, so clicks are not taken by the indicator.
    SetHitTest(false);
}

TUxWaitingIndicator::~TUxWaitingIndicator() { beginDestroy(); }

QWidget *TUxWaitingIndicator::createView()
{
    QWidget *view = TStyledControl::createView();
    // The timer belongs to the view and is destroyed with it; at 80 ms per step, the twelve steps
    // make one turn in 960 ms.
    timer_ = new QTimer(view);
    timer_->setInterval(80);
    connect(timer_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % 12;
        Repaint();
    });
    // SetActive called before the view existed only stored active_, so the timer is started here.
    if (active_)
        timer_->start();
    return view;
}

void TUxWaitingIndicator::SetActive(bool value)
{
    if (value == active_)
        return;
    active_ = value;
    // Without a view there is no timer yet; createView starts one if active_ is set by then.
    if (timer_) {
        if (value)
            timer_->start();
        else
            timer_->stop();
    }
    Repaint();
}

void TUxWaitingIndicator::paintContent(QPainter &painter)
{
    if (!active_)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c(Width() / 2, Height() / 2);
    // The radius leaves 4 pixels for the 3-pixel dots; in a 50 by 50 control, r is 25 - 4 = 21.
    const qreal r = std::min(Width(), Height()) / 2 - 4;
    for (int i = 0; i < 12; ++i) {
        // The dot at the current step has age 0 and full opacity, and each dot behind it is
        // fainter. At step 3, dot 3 has alpha 1, dot 2 has alpha 11/12 and dot 4 has alpha 1/12.
        const int age = (step_ - i + 12) % 12;
        QColor dot(0x1E, 0x90, 0xFF);
        dot.setAlphaF(1.0 - age / 12.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(dot);
        // The dots sit 30 degrees apart, starting at the right; with y pointing down, rising
        // angles run clockwise on screen.
        const qreal angle = i * 30 * M_PI / 180;
        painter.drawEllipse(c + QPointF(r * std::cos(angle), r * std::sin(angle)), 3, 3);
    }
    painter.restore();
}

} // namespace toolkit
