' Basic twin of strings.pas.
' script-run: --format-settings en-US
' The routine library's text routines: case, comparison, trimming, copying,
' deleting, inserting, searching and the integer conversions.
Dim s, t As String
Dim i As Integer
Emit(UpperCase("Hello, World"))
Emit(LowerCase("Hello, World"))
Emit(CompareStr("apple", "apricot"))
Emit(CompareStr("b", "B"))
Emit(CompareText("Hello", "HELLO"))
Emit(CompareText("a", "B") < 0)
Emit("[" & Trim("  both  ") & "]")
Emit("[" & TrimLeft("  left  ") & "]")
Emit("[" & TrimRight("  right  ") & "]")
Emit(IsValidIdent("_name1"))
Emit(IsValidIdent("1name"))
s = "abcdef"
Emit(Copy(s, 3, 2))
Emit(Copy(s, 3, 100))
Emit("[" & Copy(s, 10, 2) & "]")
Emit(Copy(s, 0, 2))
t = s
Delete(t, 2, 3)
Emit(t)
Delete(t, 10, 1)
Emit(t)
Insert("123", t, 2)
Emit(t)
Insert("<", t, 1)
Insert(">", t, 100)
Emit(t)
Emit(Pos("cd", s))
Emit(Pos("x", s))
Emit(Pos("", s))
Emit(Length(s))
Emit(Length(""))
Emit(IntToStr(-1234567))
Emit(IntToHex(48879, 6))
Emit(IntToHex(255, 1))
Emit(StrToInt("  -42"))
Emit(StrToInt("$ff"))
Emit(StrToIntDef("4x2", -1))
For i = 1 To 3
  s = s & Chr(Ord("A") + i)
Next
Emit(s)
Emit(Ord(Chr(200)))
