#pragma once
// The compiled image of a script, which TseScript keeps after every
// compilation and saves, loads and copies (SaveCodeToStream and its kin).
//
// All integers are little-endian; strings are UTF-16LE code units without
// terminator, their lengths given in the fixed record before them.
//
//   header, 92 bytes: "veVaruzo Executable File" and character 26 (50 bytes),
//     the format version (4), one padding byte, the number of implicit-class
//     records, the number of used-unit records, the size of the symbol-table
//     block, 28 zero bytes
//   implicit-class records: 28 bytes each (class index, element index,
//     element-is-method byte, 3 padding bytes, class name length, element
//     name length, owning class index, owning class name length), then the
//     class name, element name and owning class name
//   used-unit records: 12 bytes each (name length, default flag, script
//     flag, 2 padding bytes, declaration position), then the unit name
//   the symbol-table block (code_stream_symbols.h)
//   instruction records, one per instruction up to the end: 32 bytes (vString
//     length, vString2 length, opcode, vByte, vSmallInt, packed source
//     position, vInteger, vInteger1, the two halves of the variant part),
//     then vString and vString2
//
// Jumps and blocks keep their instruction indexes; no resolved pointer is
// stored. Source positions are packed as column shl 20 + row, so a column
// past 4095 is stored as 4095 and a row past 1048575 as 1048575: the exact
// values exist only in the script that compiled the code.
//
// Reading trusts nothing in the image: every count, length, opcode, jump
// target, slot and operand the machine will use as an index or a count is
// checked (code_stream_validation.h) before the script can run it.

#include "engine/compiler/code_stream_bytes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <vector>

class TseScript;

inline constexpr std::uint8_t kCodeStreamVersion = 4;
inline constexpr qsizetype kCodeStreamHeaderSize = 92;
inline constexpr qsizetype kImplicitClassRecordSize = 28;
inline constexpr qsizetype kUsedUnitRecordSize = 12;
inline constexpr qsizetype kInstructionRecordSize = 32;
inline constexpr std::uint32_t kMaxStoredRow = 0xFFFFF;
inline constexpr std::uint32_t kMaxStoredCol = 0xFFF;

// A class the registry knows only through a property or method result of
// another class, recorded so that loading can have the registry find or
// recreate it through that element.
struct TImplicitClassRecord {
    std::int32_t ClassIndex = 0;
    std::int32_t ElementIndex = 0;
    bool ElementIsMethod = false;
    QString ClassName;
    QString ElementName;
    std::int32_t ElementClassIndex = 0;
    QString ElementClassName;
};

// column shl 20 + row, each clamped to its field.
std::uint32_t PackSourcePosition(int row, int col);
void UnpackSourcePosition(std::uint32_t packed, int &row, int &col);

// The image of a compiled script with expanded debug information.
QByteArray WriteCodeImage(const TseScript &script);

// Reads an image into a script that has just been cleared: used units,
// symbol table, the class or form directive when `applyDirectives`, the
// implicit classes and the instructions, all validated; then the script is
// marked loaded. A signature or version that is not ours raises
// EseInternalError; anything else wrong raises ECodeStreamError. On an error
// the script holds a part of the image and must be cleared.
void ReadCodeImage(TseScript &script, QByteArrayView image, bool applyDirectives);

// One record per class of the scripter's registry that exists only
// implicitly (loaded for the value of another class's member).
std::vector<TImplicitClassRecord> ImplicitClassRecords(const TseScript &script);

// Finds the owning class and the element of every record by index and name
// and lets the registry load the class of the element's value again; a
// failure is the internal error "Error loading implicit class reference.\r\n"
// with the reason.
void CheckLoadedImplicitClasses(TseScript &script, const std::vector<TImplicitClassRecord> &records);
