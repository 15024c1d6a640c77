/*
 * Backs three controls for choosing lines. TComboBoxStrings presents a combo box's TListBoxItem
 * vector as TStrings, keeping ItemIndex on the same item as lines are inserted or deleted, and its
 * Changed rebuilds the QComboBox from the items. TCustomComboBox owns the items, the selection and
 * the drop-down size; its view is built from them, and a user's choice returns through userChose
 * to SetItemIndex, which fires OnChange. TComboEdit adds a drop button to its line edit that
 * offers its lines in a menu and takes the chosen one's text. TSearchBox adds a search mark and a
 * clear button whose click empties Text.
 */
#include "toolkit/controls/combo_box.h"

#include "toolkit/errors.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace toolkit {

namespace {

// The small pictures of the edits' buttons, drawn rather than loaded.
QIcon drawnIcon(const std::function<void(QPainter &)> &draw)
{
    // A 16 by 16 transparent pixmap with an antialiased grey pen of width 1.6; the callback draws
    // its mark in these coordinates.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0x60, 0x60, 0x60));
    pen.setWidthF(1.6);
    painter.setPen(pen);
    draw(painter);
    return QIcon(pixmap);
}

} // namespace

// ---- TComboBoxStrings ----------------------------------------------------------------------------------

TComboBoxStrings::TComboBoxStrings(TCustomComboBox *owner) : owner_(owner) { setPartOf(owner); }

int TComboBoxStrings::Count() const { return owner_->Count(); }

QString TComboBoxStrings::get(int index) const { return owner_->items()[std::size_t(index)]->Text(); }

void TComboBoxStrings::put(int index, const QString &value) { owner_->items()[std::size_t(index)]->SetText(value); }

void TComboBoxStrings::insertAt(int index, const QString &value)
{
    auto item = std::make_unique<TListBoxItem>();
    item->SetText(value);
    owner_->items().insert(owner_->items().begin() + index, std::move(item));
    // A selection at or after the new line moves up one to stay on the same item: with B selected
    // at 1 in A, B, C, inserting at 1 moves it to 2. No selection (-1) stays -1.
    if (owner_->ItemIndex() >= index)
        owner_->SetItemIndex(owner_->ItemIndex() + 1);
}

void TComboBoxStrings::deleteAt(int index)
{
    const int selected = owner_->ItemIndex();
    if (selected == index)
        owner_->SetItemIndex(-1);
    owner_->items().erase(owner_->items().begin() + index);
    if (selected > index)
        owner_->SetItemIndex(selected - 1);
}

void TComboBoxStrings::clearAll()
{
    // Deselecting first keeps Selected from indexing into the emptied vector while OnChange runs.
    owner_->SetItemIndex(-1);
    owner_->items().clear();
}

QObject *TComboBoxStrings::getObject(int index) const { return owner_->items()[std::size_t(index)]->TagObject(); }

void TComboBoxStrings::putObject(int index, QObject *value)
{
    owner_->items()[std::size_t(index)]->SetTagObject(value);
}

// Any change of the lines rebuilds the view's list.
void TComboBoxStrings::Changed() { owner_->itemsChanged(); }

// ---- TCustomComboBox -------------------------------------------------------------------------------------

TCustomComboBox::TCustomComboBox(TComponent *AOwner)
    : TStyledControl(AOwner), strings_(std::make_unique<TComboBoxStrings>(this))
{
    SetBounds(0, 0, 100, 22);
    SetCanFocus(true);
}

TCustomComboBox::~TCustomComboBox() { beginDestroy(); }

TComboBox::TComboBox(TComponent *AOwner) : TCustomComboBox(AOwner) {}

QComboBox *TCustomComboBox::combo() const { return static_cast<QComboBox *>(existingView()); }

QWidget *TCustomComboBox::createView()
{
    auto *view = new QComboBox;
    view->setMaxVisibleItems(dropDownCount_);
    for (const auto &item : items_)
        view->addItem(item->Text());
    view->setCurrentIndex(itemIndex_);
    // activated comes only from the user's choice, not from setCurrentIndex, so changes made in
    // code reach OnChange through SetItemIndex alone.
    connect(view, &QComboBox::activated, this, [this](int index) { DispatchGuarded([&] { userChose(index); }); });
    return view;
}

TListBoxItem *TCustomComboBox::ListItems(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return items_[std::size_t(Index)].get();
}

void TCustomComboBox::SetItemIndex(int value)
{
    // -1 always passes; Count() is the first invalid index, so on an empty box only -1 is
    // accepted.
    if (value < -1 || value >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(value));
    if (value == itemIndex_)
        return;
    itemIndex_ = value;
    if (QComboBox *view = combo()) {
        const QSignalBlocker quiet(view);
        view->setCurrentIndex(value);
    }
    // OnChange fires only on a real change and not while loading.
    if (!IsLoading())
        (void)OnChange.fire(this);
}

void TCustomComboBox::userChose(int index)
{
    // An index from the view outside the items is ignored rather than raising.
    if (index >= 0 && index < Count())
        SetItemIndex(index);
}

void TCustomComboBox::SetDropDownCount(int value)
{
    dropDownCount_ = std::max(1, value);
    if (QComboBox *view = combo())
        view->setMaxVisibleItems(dropDownCount_);
}

void TCustomComboBox::Clear() { strings_->Clear(); }

void TCustomComboBox::DropDown()
{
    // Popping up needs a created, visible view; otherwise nothing happens.
    if (QComboBox *view = combo(); view && view->isVisible())
        view->showPopup();
}

void TCustomComboBox::itemsChanged()
{
    QComboBox *view = combo();
    if (!view)
        return;
    // clear() resets the view's current index, so it is set back from itemIndex_ after the refill,
    // with signals blocked throughout.
    const QSignalBlocker quiet(view);
    view->clear();
    for (const auto &item : items_)
        view->addItem(item->Text());
    view->setCurrentIndex(itemIndex_);
}

// ---- TComboEdit ------------------------------------------------------------------------------------------

TComboEdit::TComboEdit(TComponent *AOwner) : TCustomEdit(AOwner), items_(std::make_unique<TStringList>()) {}

TComboEdit::~TComboEdit() { beginDestroy(); }

int TComboEdit::ItemIndex() const
{
    // The first line equal to the text wins, so with duplicate lines the earlier index is
    // reported; the comparison is case-sensitive and the search runs on every read.
    for (int i = 0; i < items_->Count(); ++i)
        if (items_->Strings(i) == Text())
            return i;
    return -1;
}

void TComboEdit::SetItemIndex(int value)
{
    if (value < -1 || value >= items_->Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(value));
    // -1 passes the check but leaves the text as it is.
    if (value >= 0)
        SetText(items_->Strings(value));
}

QWidget *TComboEdit::createView()
{
    QWidget *view = TCustomEdit::createView();
    // A trailing action with a drawn chevron opens the drop-down.
    QAction *drop = static_cast<QLineEdit *>(view)->addAction(
        drawnIcon([](QPainter &p) { p.drawPolyline(QPolygonF({{4, 6}, {8, 10}, {12, 6}})); }),
        QLineEdit::TrailingPosition);
    connect(drop, &QAction::triggered, this, [this] { DispatchGuarded([this] { DropDown(); }); });
    return view;
}

void TComboEdit::DropDown()
{
    QLineEdit *edit = lineEdit();
    // Nothing drops when the view is missing or hidden or there are no lines.
    if (!edit || !edit->isVisible() || items_->Count() == 0)
        return;
    // The menu opens at the edit's lower left corner; each action carries its line index, and exec
    // returns null when the menu is dismissed, leaving the text alone.
    QMenu menu(edit);
    for (int i = 0; i < items_->Count(); ++i)
        menu.addAction(items_->Strings(i))->setData(i);
    if (QAction *chosen = menu.exec(edit->mapToGlobal(QPoint(0, edit->height()))))
        SetItemIndex(chosen->data().toInt());
}

// ---- TSearchBox ------------------------------------------------------------------------------------------

TSearchBox::TSearchBox(TComponent *AOwner) : TEdit(AOwner) {}

QWidget *TSearchBox::createView()
{
    auto *view = static_cast<QLineEdit *>(TEdit::createView());
    // A magnifier: a circle round (7,7) with a handle to the lower right, placed at the leading
    // edge.
    view->addAction(drawnIcon([](QPainter &p) {
                        p.drawEllipse(QPointF(7, 7), 4.5, 4.5);
                        p.drawLine(QPointF(10.5, 10.5), QPointF(14, 14));
                    }),
                    QLineEdit::LeadingPosition);
    view->setClearButtonEnabled(true);
    // The clear button empties the text without telling the edit.
    if (auto *clear = view->findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction")))
        connect(clear, &QAction::triggered, this, [this] { DispatchGuarded([this] { SetText(QString()); }); });
    return view;
}

} // namespace toolkit
