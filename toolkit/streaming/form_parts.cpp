/*
 * Builds the EReadError that a failed FormPart lookup raises, naming the owner (or its class when
 * unnamed) and the expected class without its namespace.
 */
#include "toolkit/streaming/form_parts.h"

#include "toolkit/errors.h"

namespace toolkit {

void RaiseMissingFormPart(const TComponent *owner, const QString &name, const char *className)
{
    const QString ownerName = owner->Name().isEmpty() ? owner->ClassName() : owner->Name();
    throw EReadError(QStringLiteral("%1 has no %2 named %3")
                         .arg(ownerName, QString::fromLatin1(className).section(u':', -1), name));
}

} // namespace toolkit
