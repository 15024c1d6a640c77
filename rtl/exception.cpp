#include "rtl/exception.h"

namespace rtl {

// Out of line so the vtable lives in one object file.
Exception::~Exception() = default;

QString Exception::className() const { return QStringLiteral("Exception"); }

} // namespace rtl
