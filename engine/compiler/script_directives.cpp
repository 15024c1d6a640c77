// TseScript: the class and form directives, which make a script the code of
// a class or of a form class the scripter knows.

#include "engine/compiler/script.h"

#include "engine/compiler/scripter_interface.h"
#include "engine/registry/handles.h"

#include "rtl/bounded_file.h"

#include <QFileInfo>

namespace {

const QString kSelf = QStringLiteral("Self");

// Where a directive's error is reported: at the directive while the parser
// reads it from its comment, else where the tree walk stands.
int directivePosition(const TseSyntaxParser &parser)
{
    return parser.ProcessingRemarks() ? parser.CurrentInputPos() : parser.ScanningInputPos();
}

} // namespace

void TseScript::defineSelfProperty(const QString &className)
{
    TseClasses &classes = Owner().Classes();
    TseClass *entry = classes.ClassByName(className);
    if (!entry)
        entry = &Owner().DefineScriptClass(className, scriptInfo_.Behavior == sbForm);
    entry->BaseScript = this;
    directiveClassName_ = className;

    internalClass_->RemoveProperty(kSelf);
    TseProperty &self = internalClass_->AddProperty(kSelf);
    self.DataType = engine::tkVariant;
    // The getter runs while this script's code runs, on its machine.
    self.Getter = [this](TseVirtualMachine &) {
        if (IScriptMachine *machine = VirtualMachine())
            machine->ReturnOutputArg(engine::ObjectToVariant(OriginalObject.data()));
    };
}

bool TseScript::IsForeignClassName(const QString &className) const
{
    // A directive takes over the class entry of its name and removes it when
    // undone, so it may name a new class or a script's class, never a host
    // class or a script's internal class.
    if (IsScriptInternalObjectClassName(className))
        return true;
    const TseClass *existing = Owner().Classes().ClassByName(className);
    return existing && !existing->BaseScript;
}

bool TseScript::refuseForeignClassName(const QString &className)
{
    if (!IsForeignClassName(className))
        return false;
    CompileErrorAt(QStringLiteral("Class '%1' is already defined").arg(className), directivePosition(parser_));
    return true;
}

void TseScript::ApplyClassDirective(const QString &className)
{
    if (refuseForeignClassName(className))
        return;
    scriptInfo_.ScriptClassName = className;
    scriptInfo_.Behavior = sbClass;
    defineSelfProperty(className);
}

void TseScript::ApplyFormDirective(const QString &className, const QString &formFileName)
{
    if (refuseForeignClassName(className))
        return;
    scriptInfo_.ScriptClassName = className;
    if (!DesignFormResource.isEmpty()) {
        scriptInfo_.FormResource = DesignFormResource;
    } else {
        const QString path = Owner().FormFilePath(formFileName);
        // A search may answer with a path where nothing is: that file is not
        // found either. The project's folder may hold anything under the
        // name: a device that never ends, a FIFO that never answers.
        const bool found = !path.isEmpty() && QFileInfo::exists(path);
        const rtl::BoundedRead form = found ? rtl::ReadBoundedFile(path, rtl::kScriptFileMaxBytes) : rtl::BoundedRead();
        if (!found)
            CompileErrorAt(QStringLiteral("Cannot find form file \"%1\".").arg(formFileName),
                           directivePosition(parser_));
        else if (!form.ok())
            CompileErrorAt(QStringLiteral("Cannot read form file \"%1\". %2.").arg(path, form.problem),
                           directivePosition(parser_));
        scriptInfo_.FormResource = QString::fromUtf8(form.bytes);
    }
    scriptInfo_.Behavior = sbForm;
    defineSelfProperty(className);
}

void TseScript::UndoDirectives()
{
    internalClass_->RemoveProperty(kSelf);
    if (directiveClassName_.isEmpty())
        return;
    TseClasses &classes = Owner().Classes();
    if (TseClass *entry = classes.ClassByName(directiveClassName_)) {
        defInstances_.RemoveByClass(entry);
        if (entry->BaseScript == this)
            classes.Remove(entry);
    }
    directiveClassName_.clear();
}
