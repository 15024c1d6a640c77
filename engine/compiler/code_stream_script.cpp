// TseScript: its compiled image, written after each compilation, saved,
// loaded and kept in files.

#include "engine/compiler/code_stream.h"
#include "engine/compiler/internal_object.h"
#include "engine/compiler/script.h"
#include "engine/registry/errors.h"
#include "rtl/bounded_file.h"

#include <QSaveFile>

void TseScript::writeCodeStream()
{
    try {
        codeStream_ = WriteCodeImage(*this);
    } catch (const rtl::Exception &error) {
        CodeStreamWriteError(error.message());
    } catch (const std::exception &error) {
        CodeStreamWriteError(QString::fromUtf8(error.what()));
    }
}

void TseScript::SaveCodeToStream(QByteArray &stream)
{
    if (!compiled_)
        Compile();
    // Code that was put together without a compilation has no image yet.
    if (codeStream_.isEmpty())
        writeCodeStream();
    stream = codeStream_;
}

void TseScript::LoadCodeFromStream(const QByteArray &stream) { loadCode(stream, true); }

void TseScript::LoadCodeForInstance(const QByteArray &stream) { loadCode(stream, false); }

void TseScript::loadCode(const QByteArray &stream, bool applyDirectives)
{
    // The stream may be this script's own image, which clearing empties.
    const QByteArray image = stream;
    requireMachine();
    if (VirtualMachine()->Running())
        seFatalError(QStringLiteral("Cannot load code from stream while script is running."));
    Clear();
    try {
        ReadCodeImage(*this, image, applyDirectives);
    } catch (const EseInternalError &) {
        Clear();
        throw;
    } catch (const rtl::Exception &error) {
        Clear();
        seInternalError(QStringLiteral("Unable to read stream (%1)").arg(error.message()));
    } catch (const std::exception &error) {
        Clear();
        seInternalError(QStringLiteral("Unable to read stream (%1)").arg(QString::fromUtf8(error.what())));
    }
    writeCodeStream();
    VirtualMachine()->SetFastSolving(false);
}

void TseScript::ApplyLoadedDirectives()
{
    if (scriptInfo_.Behavior == sbNormal)
        return;
    // A directive takes over a class entry of its name and removes it when it
    // is undone: an image must not name a class the host registered or the
    // class of a script's internal object, whose users would be left holding
    // a freed entry.
    const QString &className = scriptInfo_.ScriptClassName;
    if (IsForeignClassName(className))
        CodeStreamError(QStringLiteral("the image declares the class \"%1\", which is not a script's to declare")
                            .arg(className));
    switch (scriptInfo_.Behavior) {
    case sbNormal:
        break;
    case sbClass:
        ApplyClassDirective(scriptInfo_.ScriptClassName);
        break;
    case sbForm:
        // The form text came with the image; no file is read.
        defineSelfProperty(scriptInfo_.ScriptClassName);
        break;
    }
}

void TseScript::SaveCodeToFile(const QString &fileName)
{
    QByteArray image;
    SaveCodeToStream(image);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size() || !file.commit())
        seInternalError(QStringLiteral("Unable to save file %1").arg(fileName));
}

void TseScript::LoadCodeFromFile(const QString &fileName)
{
    const rtl::BoundedRead code = rtl::ReadBoundedFile(fileName, rtl::kCompiledScriptFileMaxBytes);
    if (!code.ok())
        seInternalError(QStringLiteral("Unable to read stream (Cannot open file \"%1\". %2)").arg(fileName, code.problem));
    LoadCodeFromStream(code.bytes);
}
