/*
 * Creates the single serializer configuration on the first GetInstance call.
 */
#include "services/dataset_serialize/serialize_config.h"

namespace services {

TDataSetSerializeConfig &TDataSetSerializeConfig::GetInstance()
{
    static TDataSetSerializeConfig instance;
    return instance;
}

} // namespace services
