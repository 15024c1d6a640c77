// AssignFile and the routines that work on the text file it made.

#include "engine/registry/conversions.h"
#include "engine/registry/handles.h"
#include "engine/vm/virtual_machine.h"
#include "languages/general/routines.h"
#include "languages/general/script_objects.h"
#include "languages/general/text_file_class.h"
#include "rtl/in_out_error.h"

namespace general {

namespace {

// F's text file; a value that holds none (an unassigned variable, a freed
// file, anything else) is the platform's "File not assigned".
rtl::TextFile &fileArgument(TseVirtualMachine &machine)
{
    auto *file = qobject_cast<TFileClass *>(machine.GetInputArgAsObject(0));
    if (!file)
        throw rtl::EInOutError(102);
    return file->FTextFile;
}

} // namespace

void AssignFile(TseVirtualMachine &machine)
{
    const QString fileName = ScriptPath(machine.GetInputArgAsString(1));
    // A file variable assigned again names the new file: the record is reused
    // (closed first when open), as assigning a file record does, instead of
    // leaving one object behind per call.
    if (auto *held = qobject_cast<TFileClass *>(machine.GetInputArgAsObject(0))) {
        held->FTextFile.Assign(fileName);
        return;
    }
    auto *file = new TFileClass(fileName, &ScriptObjectOwner(machine));
    machine.SetInputArg(0, engine::ObjectToVariant(file));
}

void Reset(TseVirtualMachine &machine) { fileArgument(machine).Reset(); }

void Rewrite(TseVirtualMachine &machine) { fileArgument(machine).Rewrite(); }

void Append(TseVirtualMachine &machine) { fileArgument(machine).Append(); }

void CloseFile(TseVirtualMachine &machine) { fileArgument(machine).Close(); }

void Write(TseVirtualMachine &machine) { fileArgument(machine).Write(machine.GetInputArgAsString(1)); }

void WriteLn(TseVirtualMachine &machine) { fileArgument(machine).WriteLine(machine.GetInputArgAsString(1)); }

void ReadLn(TseVirtualMachine &machine)
{
    machine.ReturnOutputArg(engine::Value::makeUString(fileArgument(machine).ReadLine()));
}

void EndOfFile(TseVirtualMachine &machine)
{
    machine.ReturnOutputArg(engine::Value::makeBoolean(fileArgument(machine).Eof()));
}

void FilePos(TseVirtualMachine &machine)
{
    machine.ReturnOutputArg(engine::Value::makeInt(fileArgument(machine).FilePos()));
}

void FileSize(TseVirtualMachine &machine)
{
    machine.ReturnOutputArg(engine::Value::makeInt(fileArgument(machine).FileSize()));
}

} // namespace general
