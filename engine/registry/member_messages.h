#pragma once
// The texts of the errors a member call meets, in one place: the machine's
// member access and the registry's own callbacks (imported methods and
// properties) report the same faults with the same words.

#include <QString>

namespace member_messages {

QString ObjectRequiredForMethod(const QString &member);
QString ObjectRequiredForProperty(const QString &member);
QString UnknownMember(const QString &name);
QString UnknownProperty(const QString &name);
QString UnknownMethod(const QString &name);
QString PropertyCannotBeRead(const QString &name);
QString PropertyCannotBeWritten(const QString &name);
QString NotEnoughParameters(const QString &method, int expected);
QString NotEnoughParameters(const QString &method, int least, int most);
QString TooManyParameters(const QString &method, int expected);

} // namespace member_messages
