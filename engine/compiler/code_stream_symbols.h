#pragma once
// The symbol-table block of a compiled image: a script's TseScriptInfo as one
// CBOR map whose keys are the property names, so the block describes itself.
//
//   { "Routines": [routine...], "Globals": [variable...], "MainRoutineName",
//     "ScriptClassName", "FormResource", "Behavior", "UnitName" }
//   routine:  { "Name", "Variables": [variable...], "IsFunction", "ArgCount",
//               "ByRefArgMask", "ResultIndex", "CallingConvention",
//               "ExternalDll", "ExternalName", "ResultTypeDecl", "Visibility" }
//   variable: { "VarName", "DeclarationSourcePos", "ArgIndex", "Modifier",
//               "Global", "DeclaredClassName", "TypeDecl", "SystemType",
//               "Visibility" }
//
// Texts are CBOR text strings, numbers integers, flags booleans. Reading is
// strict: every key must be there with its type, no other key may be, enum
// values must be in range, and a routine's variables must be its arguments
// (argument indexes 0, 1, ...) followed by its locals (argument index -1),
// since the machine's slot numbers are computed from that order. Anything
// else is an ECodeStreamError.

#include <QByteArray>
#include <QByteArrayView>

class TseScriptInfo;

QByteArray WriteSymbolBlock(const TseScriptInfo &info);

// Fills an empty script info from the block. Class names are resolved
// against the script's registry as they are read.
void ReadSymbolBlock(QByteArrayView block, TseScriptInfo &info);
