#pragma once
// The cloud list query of each template kind that scripts may ask for by
// kind; kinds without one answer nullptr.

#include "services/json_query.h"

#include <QString>

#include <memory>

namespace host {

using CloudListQuery = std::unique_ptr<services::TMvJSONQuery> (*)(const QString &Filter_GUID,
                                                                    const QString &FilterStr);

CloudListQuery CloudListQueryOfKind(int kind);

} // namespace host
