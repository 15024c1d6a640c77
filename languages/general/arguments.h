#pragma once
// Small helpers the General library's routines share for reading arguments
// and setting results.

#include "engine/registry/conversions.h"
#include "engine/vm/virtual_machine.h"

#include <QString>

namespace general {

// A text argument read where it lies when it is a text (no copy), else
// converted into `converted`.
inline const QString &TextArgument(const TseVirtualMachine &machine, int index, QString &converted)
{
    const engine::Value &value = machine.InputArgValue(index);
    if (value.isText())
        return value.asText();
    converted = engine::VariantToStr(value);
    return converted;
}

inline void ReturnText(TseVirtualMachine &machine, QString text)
{
    machine.ReturnOutputArg(engine::Value::makeUString(std::move(text)));
}

inline void ReturnBoolean(TseVirtualMachine &machine, bool value)
{
    machine.ReturnOutputArg(engine::Value::makeBoolean(value));
}

inline void ReturnFloat(TseVirtualMachine &machine, double value)
{
    machine.ReturnOutputArg(engine::Value::makeDouble(value));
}

inline void ReturnDate(TseVirtualMachine &machine, double daySerial)
{
    machine.ReturnOutputArg(engine::Value::makeDate(daySerial));
}

} // namespace general
