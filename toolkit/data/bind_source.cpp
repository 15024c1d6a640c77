/*
 * Implements bind sources, which reach their dataset through a data source they own. Also
 * implements the bindings list, which holds links through QPointer, so deleted links drop out of
 * counts and lookups. DataSourceOf and DataSetOfSource resolve either kind of source to its
 * dataset.
 */
#include "toolkit/data/bind_source.h"

#include "toolkit/errors.h"

#include <algorithm>

namespace toolkit {

namespace {

// The source's own data source lives and dies with it: a script may use it
// but not free it.
class BindSourcePartDataSource final : public TDataSource {
public:
    explicit BindSourcePartDataSource(TBindSourceDB *whole) { setPartOf(whole); }
};

} // namespace

TBindSourceDB::TBindSourceDB(TComponent *AOwner)
    : TComponent(AOwner), dataSource_(std::make_unique<BindSourcePartDataSource>(this))
{
}

TBindSourceDB::~TBindSourceDB() { beginDestroy(); }

TBindingsList::TBindingsList(TComponent *AOwner) : TComponent(AOwner) {}

int TBindingsList::BindCompCount() const
{
    // Dead pointers stay in the vector until the next add or remove, so the count skips them.
    return int(std::count_if(bindings_.begin(), bindings_.end(), [](const auto &b) { return !b.isNull(); }));
}

TComponent *TBindingsList::BindComps(int Index) const
{
    int seen = 0;
    // Index counts live bindings only, because seen advances only on live entries. With [A,
    // deleted, B], index 1 is B.
    for (const auto &binding : bindings_)
        if (binding && seen++ == Index)
            return binding.data();
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

void TBindingsList::addBinding(TComponent *binding)
{
    std::erase_if(bindings_, [](const auto &b) { return b.isNull(); });
    // Adding a link that is already listed does nothing.
    if (std::find(bindings_.begin(), bindings_.end(), binding) == bindings_.end())
        bindings_.emplace_back(binding);
}

void TBindingsList::removeBinding(TComponent *binding)
{
    std::erase_if(bindings_, [binding](const auto &b) { return b.isNull() || b == binding; });
}

TDataSource *DataSourceOf(TComponent *source)
{
    if (auto *bindSource = qobject_cast<TBindSourceDB *>(source))
        return bindSource->DataSource();
    return qobject_cast<TDataSource *>(source);
}

platform::DataSet *DataSetOfSource(const TComponent *source)
{
    // This gives nullptr when the source is neither a bind source nor a data source.
    TDataSource *dataSource = DataSourceOf(const_cast<TComponent *>(source));
    return dataSource ? dataSource->activeDataSet() : nullptr;
}

} // namespace toolkit
