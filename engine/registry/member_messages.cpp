/*
 * Builds the fixed error texts for member access faults. Each one inserts the member or method
 * name and, where given, parameter counts through QString::arg.
 */
#include "engine/registry/member_messages.h"

namespace member_messages {

QString ObjectRequiredForMethod(const QString &member)
{
    return QStringLiteral("Object or Record required to access method: '%1'").arg(member);
}

QString ObjectRequiredForProperty(const QString &member)
{
    return QStringLiteral("Object or Record required to access property: '%1'").arg(member);
}

QString UnknownMember(const QString &name) { return QStringLiteral("Unknown property or method: '%1'").arg(name); }

QString UnknownProperty(const QString &name) { return QStringLiteral("Unknown property: '%1'").arg(name); }

QString UnknownMethod(const QString &name) { return QStringLiteral("Unknown method: '%1'").arg(name); }

// "readed" is the system's own word.
QString PropertyCannotBeRead(const QString &name) { return QStringLiteral("Property '%1' cannot be readed").arg(name); }

QString PropertyCannotBeWritten(const QString &name)
{
    return QStringLiteral("Property '%1' cannot be written").arg(name);
}

QString NotEnoughParameters(const QString &method, int expected)
{
    // The multi-argument arg fills %1 and %2 in one pass, so a '%2' inside the method name stays
    // as written.
    return QStringLiteral("Not enough actual parameters for method '%1'. Expected %2 parameters")
        .arg(method, QString::number(expected));
}

// For methods with defaults, least and most bound the accepted count: NotEnoughParameters("Foo",
// 1, 3) reads 'Expected 1 to 3 parameters'.
QString NotEnoughParameters(const QString &method, int least, int most)
{
    return QStringLiteral("Not enough actual parameters for method '%1'. Expected %2 to %3 parameters")
        .arg(method, QString::number(least), QString::number(most));
}

// Matches the single-count form of NotEnoughParameters, for a surplus of arguments instead.
QString TooManyParameters(const QString &method, int expected)
{
    return QStringLiteral("Too many parameters for method '%1'. Expected %2 parameters")
        .arg(method, QString::number(expected));
}

} // namespace member_messages
