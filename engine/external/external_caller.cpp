/*
 * Turns a call of an external routine's method into a native call. TExternalSignature::Of copies
 * the routine's name, entry, convention and type codes when its declaration is compiled. At each
 * call, CallExternal converts every script argument with elementOf and swaps by-reference ones for
 * pointers into per-argument buffers. It then calls CallDLLFunction and reads those buffers back
 * into the script's variables with readBack. TextStore keeps copied texts alive for one call.
 */
#include "engine/external/external_caller.h"

#include "engine/external/dll_call.h"
#include "engine/registry/conversions.h"
#include "engine/compiler/script.h"
#include "engine/scripter/scripter.h"
#include "engine/vm/virtual_machine.h"

#include <QByteArray>

#include <cmath>
#include <cstring>
#include <deque>

using engine::TDllArgument;
using engine::Value;

namespace {

// The texts an argument points at, kept alive until the call returns.
struct TextStore {
    // A deque keeps earlier elements in place when another is appended, so pointers already handed
    // out stay valid while later arguments are converted.
    std::deque<QString> wide;
    std::deque<QByteArray> ansi;

    // Copies: the function may write into what it is given.
    void *wideText(const QString &text) { return wide.emplace_back(text.constData(), text.size()).data(); }
    void *ansiText(const QString &text) { return ansi.emplace_back(text.toLocal8Bit()).data(); }
};

bool isAnsiText(int code) { return code == 6 || code == 11; }
bool isWideText(int code) { return code == 4 || code == 10 || code == 15 || code == 17; }

// The argument element of a value passed as the declared type code.
TDllArgument elementOf(TseVirtualMachine &machine, int index, int code, TextStore &texts)
{
    const Value value = machine.GetInputArg(index);
    TDllArgument element;
    // Kind is the code modulo 100, so 502 and 602 both give 2 and 1212 gives 12; a negative code
    // is kept as it is and, matching no case, leaves the rest of the element default.
    element.Kind = code < 0 ? code : code % 100;
    switch (code) {
    case 0:
    case 100:
    case 200:
    case 300:
        element.Integer = engine::VariantToInt(value);
        break;
    case 1:
        element.Integer = engine::VariantToBool(value) ? 1 : 0;
        break;
    case 2:
    case 502:
    case 602:
        element.Integer = engine::VariantToChar(value);
        break;
    case 9:
    case 709:
    case 809:
        element.Integer = engine::VariantToWideChar(value);
        break;
    case 3:
        element.Extended = engine::VariantToFloat(value);
        break;
    case 400:
        element.Single = float(engine::VariantToFloat(value));
        break;
    case 912:
    case 1012:
    case 1112:
        element.Double = engine::VariantToFloat(value);
        break;
    case 12:
        // Scaled to whole ten-thousandths and rounded: 1.23456 becomes 12346.
        element.Integer = std::llround(engine::VariantToFloat(value) * 10000.0);
        break;
    case 16:
    case 1212:
        element.Integer = engine::VariantToInt64(value);
        break;
    case 5:
    case 14:
        // The value is taken as an address through a 64-bit integer.
        element.Pointer = reinterpret_cast<void *>(std::intptr_t(engine::VariantToInt64(value)));
        break;
    case 7:
        element.Pointer = machine.GetInputArgAsObject(index);
        break;
    case 8:
        element.Pointer = machine.GetInputArgAsClass(index);
        break;
    // Text codes get a pointer to a fresh copy held in texts; any other unlisted code leaves the
    // element default apart from Kind.
    default:
        if (isWideText(code))
            element.Pointer = texts.wideText(engine::VariantToStr(value));
        else if (isAnsiText(code))
            element.Pointer = texts.ansiText(engine::VariantToStr(value));
        break;
    }
    return element;
}

// A by-reference argument's buffer read back into a script value.
Value readBack(int code, const engine::TNativeBuffer &buffer)
{
    if (isWideText(code) || isAnsiText(code)) {
        const void *text = nullptr;
        // The buffer holds a pointer the function may have replaced; it is read with memcpy, and a
        // null pointer gives an empty string.
        std::memcpy(&text, buffer.Bytes, sizeof text);
        if (!text)
            return Value::makeUString(QString());
        return Value::makeUString(isAnsiText(code) ? QString::fromLocal8Bit(static_cast<const char *>(text))
                                                   : QString::fromUtf16(static_cast<const char16_t *>(text)));
    }
    if (code == 5) {
        std::intptr_t address = 0;
        std::memcpy(&address, buffer.Bytes, sizeof address);
        return Value::makeInt64(address);
    }
    return engine::NativeResultValue(code, buffer);
}

} // namespace

TExternalSignature TExternalSignature::Of(const TseRoutineInfo &routine)
{
    TExternalSignature signature;
    // A routine already renamed with a leading '@' yields its plain name, and the entry falls back
    // to that name when no external name was given.
    signature.Name = routine.Name.startsWith(QLatin1Char('@')) ? routine.Name.mid(1) : routine.Name;
    signature.Dll = routine.ExternalDll;
    signature.Entry = routine.ExternalName.isEmpty() ? signature.Name : routine.ExternalName;
    signature.Convention = routine.CallingConvention;
    signature.IsFunction = routine.IsFunction;
    // A function's last variable is its result.
    int count = routine.Variables.Count();
    if (routine.IsFunction && routine.ResultIndex >= 0) {
        signature.ResultType = routine.Variables.Items(routine.ResultIndex).SystemType;
        --count;
    }
    // Capped by the declared argument count: with three variables, the third being the result, and
    // ArgCount 2, the types of variables 0 and 1 are taken.
    count = std::min(count, routine.ArgCount);
    for (int i = 0; i < count; ++i) {
        signature.ArgTypes.push_back(routine.Variables.Items(i).SystemType);
        signature.ByRef.push_back(routine.IsByRefArg(i));
    }
    return signature;
}

void CallExternal(TseVirtualMachine &machine, const TExternalSignature &signature)
{
    // Raises a runtime error unless either the running scripter or the declaring script, as
    // captured in the signature, allows DLL calls.
    if (!machine.Scripter().AllowDLLCalls && !signature.AllowedByScript)
        machine.RuntimeError(
            QStringLiteral("Cannot call external function \"%1\". DLL calls not allowed in scripter.").arg(signature.Name));
    const int count = int(signature.ArgTypes.size());
    TextStore texts;
    std::vector<TDllArgument> elements;
    std::vector<engine::TNativeBuffer> buffers(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int code = signature.ArgTypes[std::size_t(i)];
        TDllArgument element = elementOf(machine, i, code, texts);
        // Interface, variant and negative kinds are passed as their element even when by
        // reference.
        if (signature.ByRef[std::size_t(i)] && element.Kind >= 0 && element.Kind != engine::vtInterface
            && element.Kind != engine::vtVariant) {
            // Passed as a pointer to a temporary holding the native value.
            engine::StoreNativeValue(code, element, buffers[std::size_t(i)]);
            // Reset before becoming a pointer, so no field of the converted value stays set.
            element = TDllArgument{};
            element.Kind = engine::vtPointer;
            element.Pointer = buffers[std::size_t(i)].Bytes;
        }
        elements.push_back(element);
    }
    Value result;
    try {
        engine::CallDLLFunction(signature.Dll, signature.Entry, elements, result, signature.Convention,
                                signature.ResultType, signature.ArgTypes, !signature.IsFunction);
    } catch (const rtl::Exception &error) {
        machine.RuntimeError(error.message());
    }
    // Only arguments turned into buffer pointers above are written back, last argument first.
    for (int i = count - 1; i >= 0; --i)
        if (signature.ByRef[std::size_t(i)] && elements[std::size_t(i)].Kind == engine::vtPointer)
            machine.SetInputArg(i, readBack(signature.ArgTypes[std::size_t(i)], buffers[std::size_t(i)]));
    if (signature.IsFunction)
        machine.ReturnOutputArg(result);
}
