/*
 * Keeps a control bound to the dataset behind a source through TLinkBinding, which the grid and
 * list links wrap. Each setter stores its value, moves its signal connections and calls refresh.
 * refresh works out the dataset from the source, unbinds any control that should no longer show
 * it, and binds the current control through the TDataBoundControl interface with fills taken from
 * the callback given at construction. Only a control that implements that interface is ever bound.
 */
#include "toolkit/data/data_links.h"

namespace toolkit {

// ---- TLinkBinding -----------------------------------------------------------------------------

TLinkBinding::TLinkBinding(std::function<std::vector<TFieldFill>()> fills) : fills_(std::move(fills)) {}

TLinkBinding::~TLinkBinding()
{
    // The connections are cut first, so a destroyed or linkChanged signal that fires while the
    // binding is being torn down cannot reach refresh.
    disconnect(sourceChanged_);
    disconnect(sourceGone_);
    disconnect(controlGone_);
    if (auto *bound = qobject_cast<TDataBoundControl *>(bound_.data()))
        bound->bindDataSet(nullptr, {});
}

void TLinkBinding::setSource(TComponent *source)
{
    if (source == source_)
        return;
    disconnect(sourceChanged_);
    disconnect(sourceGone_);
    source_ = source;
    if (source) {
        if (TDataSource *dataSource = DataSourceOf(source))
            sourceChanged_ = connect(dataSource, &TDataSource::linkChanged, this, &TLinkBinding::refresh);
        // When the source is freed, source_ already reads nullptr by the time refresh runs, so
        // refresh unbinds the control.
        sourceGone_ = connect(source, &QObject::destroyed, this, &TLinkBinding::refresh);
    }
    refresh();
}

void TLinkBinding::setControl(TComponent *control)
{
    if (control == control_)
        return;
    disconnect(controlGone_);
    control_ = control;
    if (control)
        controlGone_ = connect(control, &QObject::destroyed, this, [this] { bound_ = nullptr; });
    refresh();
}

void TLinkBinding::setActive(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    refresh();
}

void TLinkBinding::refresh()
{
    // Example: with active_ false, or no source, or a source without a dataset, target is nullptr,
    // so whatever was bound is unbound and nothing is bound again.
    platform::DataSet *dataSet = active_ && source_ ? DataSetOfSource(source_) : nullptr;
    QObject *target = active_ && dataSet ? control_.data() : nullptr;
    // The old control is unbound only when it differs from the new target; the same control is
    // bound again directly with the current dataset and fills.
    if (bound_ && bound_ != target)
        if (auto *old = qobject_cast<TDataBoundControl *>(bound_.data()))
            old->bindDataSet(nullptr, {});
    bound_ = nullptr;
    // qobject_cast finds the interface through Q_DECLARE_INTERFACE; a control that does not
    // implement it stays unbound, and bound_ stays nullptr.
    if (auto *control = qobject_cast<TDataBoundControl *>(target)) {
        control->bindDataSet(dataSet, fills_());
        bound_ = target;
    }
}

// ---- TContainedBindComponent -----------------------------------------------------------------

TContainedBindComponent::TContainedBindComponent(TComponent *AOwner) : TComponent(AOwner) {}

TContainedBindComponent::~TContainedBindComponent()
{
    beginDestroy();
    // Leaving the list here keeps the list from holding a pointer to a freed link.
    if (bindingsList_)
        bindingsList_->removeBinding(this);
}

void TContainedBindComponent::SetBindingsList(TBindingsList *value)
{
    if (value == bindingsList_)
        return;
    // Leaves the old list before joining the new one, and the early return for the same list keeps
    // the link from being added twice.
    if (bindingsList_)
        bindingsList_->removeBinding(this);
    bindingsList_ = value;
    if (value)
        value->addBinding(this);
}

// ---- TLinkGridToDataSource --------------------------------------------------------------------

TLinkGridToDataSource::TLinkGridToDataSource(TComponent *AOwner)
    : TContainedBindComponent(AOwner), binding_(std::make_unique<TLinkBinding>([] { return std::vector<TFieldFill>(); }))
{
}

// binding_ is destroyed after this body, and its destructor unbinds the grid.
TLinkGridToDataSource::~TLinkGridToDataSource() { beginDestroy(); }

// ---- TLinkListControlToField ------------------------------------------------------------------

TFormatExpressionItem::TFormatExpressionItem(TCollection *Collection) : TCollectionItem(Collection) {}

void TFormatExpressionItem::SetSourceMemberName(const QString &value)
{
    source_ = value;
    // Changed() lets the owning collection report the edit, and the link listens for it through
    // the hook set in its constructor.
    Changed();
}

void TFormatExpressionItem::SetControlMemberName(const QString &value)
{
    control_ = value;
    Changed();
}

// fillExpressions_ is declared before binding_, so it exists before the fill callback can run. The
// change hook is set in the body, where binding_ already exists.
TLinkListControlToField::TLinkListControlToField(TComponent *AOwner)
    : TContainedBindComponent(AOwner),
      fillExpressions_(std::make_unique<TCollection>(TFormatExpressionItem::staticMetaObject, this)),
      binding_(std::make_unique<TLinkBinding>([this] { return fills(); }))
{
    fillExpressions_->setOnChange([this] { binding_->refresh(); });
}

TLinkListControlToField::~TLinkListControlToField() { beginDestroy(); }

void TLinkListControlToField::SetFieldName(const QString &value)
{
    if (value == fieldName_)
        return;
    fieldName_ = value;
    binding_->refresh();
}

std::vector<TFieldFill> TLinkListControlToField::fills() const
{
    std::vector<TFieldFill> result;
    // The field comes first, as the items' text. Example: FieldName "Name" and one item Code →
    // Item.Detail give Name→Text, then Code→Item.Detail.
    if (!fieldName_.isEmpty())
        result.push_back({fieldName_, QStringLiteral("Text")});
    for (int i = 0; i < fillExpressions_->Count(); ++i) {
        // An item joins its collection before it is fully made.
        auto *item = qobject_cast<TFormatExpressionItem *>(fillExpressions_->Items(i));
        // Items with either member still empty are skipped, so an item being filled in adds
        // nothing until both names are set.
        if (item && !item->SourceMemberName().isEmpty() && !item->ControlMemberName().isEmpty())
            result.push_back({item->SourceMemberName(), item->ControlMemberName()});
    }
    return result;
}

} // namespace toolkit
