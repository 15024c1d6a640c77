/*
 * Declares every callback that the routine table places in a row's Proc field, grouped by the
 * source file that implements each family. All share the signature void(TseVirtualMachine &),
 * which is what TRoutine::Proc holds, so any of them can go into any row. Each name matches the
 * routine's script name except EndOfFile, which serves EOF. Adding a routine takes a declaration
 * here, a row in the routine table, and a matching row in the registration test's expected table.
 */
#pragma once
// The callbacks of the General library's routines, by family. Each reads its
// arguments from the calling machine (0 is the first written argument),
// writes its result there, and writes by-reference arguments back after the
// work is done.

class TseVirtualMachine;

namespace general {

// string_routines.cpp
void UpperCase(TseVirtualMachine &machine);
void LowerCase(TseVirtualMachine &machine);
void CompareStr(TseVirtualMachine &machine);
void CompareText(TseVirtualMachine &machine);
void AnsiUpperCase(TseVirtualMachine &machine);
void AnsiLowerCase(TseVirtualMachine &machine);
void AnsiCompareStr(TseVirtualMachine &machine);
void AnsiCompareText(TseVirtualMachine &machine);
void Trim(TseVirtualMachine &machine);
void TrimLeft(TseVirtualMachine &machine);
void TrimRight(TseVirtualMachine &machine);
void IsValidIdent(TseVirtualMachine &machine);
// Its Count argument may be left out. Copy('abcdef', 3) gives 'cdef', the same as a Count past the
// end, and a start past the end gives ''.
void Copy(TseVirtualMachine &machine);
// Argument 0 is by reference: on s = 'abcdef', Delete(s, 2, 3) leaves 'aef'. A literal in that
// place is refused before the call with "Method 'Delete' expects variable reference".
void Delete(TseVirtualMachine &machine);
// Argument 1, the destination, is by reference. An index below 1 inserts at the front and one past
// the end appends: Insert('<', s, -5) then Insert('>', s, 1000) on 'aXYef' gives '<aXYef>'.
void Insert(TseVirtualMachine &machine);
void Pos(TseVirtualMachine &machine);
void Length(TseVirtualMachine &machine);
void Chr(TseVirtualMachine &machine);
void Ord(TseVirtualMachine &machine);

// number_routines.cpp
void IntToStr(TseVirtualMachine &machine);
void IntToHex(TseVirtualMachine &machine);
void StrToInt(TseVirtualMachine &machine);
void StrToIntDef(TseVirtualMachine &machine);
void FloatToStr(TseVirtualMachine &machine);
void FormatFloat(TseVirtualMachine &machine);
void StrToFloat(TseVirtualMachine &machine);
// Registered with an Int64 result, and halves go to the even neighbour: Round(2.5) is 2,
// Round(3.5) is 4, Round(-2.5) is -2.
void Round(TseVirtualMachine &machine);
void Trunc(TseVirtualMachine &machine);
// Its one argument may be left out. Random(10) gives whole numbers 0 to 9, and Random() gives a
// fraction in [0, 1).
void Random(TseVirtualMachine &machine);
void Sin(TseVirtualMachine &machine);
void Cos(TseVirtualMachine &machine);
void Abs(TseVirtualMachine &machine);
void ArcTan(TseVirtualMachine &machine);
void Exp(TseVirtualMachine &machine);
void Frac(TseVirtualMachine &machine);
void Int(TseVirtualMachine &machine);
void Ln(TseVirtualMachine &machine);
void Odd(TseVirtualMachine &machine);
void Sqr(TseVirtualMachine &machine);
void Sqrt(TseVirtualMachine &machine);

// format_routine.cpp
void Format(TseVirtualMachine &machine);

// date_routines.cpp
void EncodeDate(TseVirtualMachine &machine);
void EncodeTime(TseVirtualMachine &machine);
// Arguments 1 to 3 are by reference, so Year, Month and Day must be variables. A serial outside
// the calendar, such as -693594, is an EConvertError.
void DecodeDate(TseVirtualMachine &machine);
void DecodeTime(TseVirtualMachine &machine);
void DayOfWeek(TseVirtualMachine &machine);
void Date(TseVirtualMachine &machine);
void Time(TseVirtualMachine &machine);
void Now(TseVirtualMachine &machine);
void IncMonth(TseVirtualMachine &machine);
void IsLeapYear(TseVirtualMachine &machine);
void DateToStr(TseVirtualMachine &machine);
void TimeToStr(TseVirtualMachine &machine);
void DateTimeToStr(TseVirtualMachine &machine);
void StrToDate(TseVirtualMachine &machine);
void StrToTime(TseVirtualMachine &machine);
void StrToDateTime(TseVirtualMachine &machine);
void FormatDateTime(TseVirtualMachine &machine);

// variant_routines.cpp
void VarIsNull(TseVirtualMachine &machine);
void VarToStr(TseVirtualMachine &machine);
// Argument 0 is by reference and there is no step argument, so Inc(i, 2) fails to compile. Inc on
// 2147483647 gives 2147483648 rather than wrapping.
void Dec(TseVirtualMachine &machine);
void Inc(TseVirtualMachine &machine);
void High(TseVirtualMachine &machine);
void Low(TseVirtualMachine &machine);
void VarArrayHighBound(TseVirtualMachine &machine);
void VarArrayLowBound(TseVirtualMachine &machine);
void VarArrayCreate(TseVirtualMachine &machine);
// Turns a list of bit numbers into a mask: SetOf([0, 3]) is 1 + 8 = 9, SetOf([]) is 0, and
// SetOf([31]) sets the sign bit, giving -2147483648.
void SetOf(TseVirtualMachine &machine);

// machine_routines.cpp
void Beep(TseVirtualMachine &machine);
void ShowMessage(TseVirtualMachine &machine);
void InputQuery(TseVirtualMachine &machine);
void Raise(TseVirtualMachine &machine);
void CreateOleObject(TseVirtualMachine &machine);
void GetActiveOleObject(TseVirtualMachine &machine);
// Machine and Scripter return class handles. Both test as assigned, and Machine equals itself but
// not Scripter.
void Machine(TseVirtualMachine &machine);
void Scripter(TseVirtualMachine &machine);
void Assigned(TseVirtualMachine &machine);
// The interpreted text runs inside the calling routine and sees its variables: with i = 5,
// Interpret('i := i * 3') leaves i at 15.
void Interpret(TseVirtualMachine &machine);
void Chdir(TseVirtualMachine &machine);

// text_file_routines.cpp
void AssignFile(TseVirtualMachine &machine);
void Reset(TseVirtualMachine &machine);
void Rewrite(TseVirtualMachine &machine);
void Append(TseVirtualMachine &machine);
void CloseFile(TseVirtualMachine &machine);
void Write(TseVirtualMachine &machine);
void WriteLn(TseVirtualMachine &machine);
void ReadLn(TseVirtualMachine &machine);
// EOF, which <cstdio> takes as a macro name.
void EndOfFile(TseVirtualMachine &machine);
void FilePos(TseVirtualMachine &machine);
void FileSize(TseVirtualMachine &machine);

} // namespace general
