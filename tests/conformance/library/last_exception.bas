' Basic twin of last_exception.pas.
' script-run: --format-settings en-US
' The last exception's class, message and position as catch parts read
' them, for the platform's conversion and I/O errors, the library's own
' errors and Raise. A position is the line and column where the failing
' statement ends.

Sub Show
  Emit(LastExceptionClassName & " at line " & IntToStr(LastExceptionLine) & ": " & LastExceptionMessage)
End Sub

Dim x

' Blank lines and the indented main block keep the base program's lines
' and columns, so the positions read here are the same.
  Try
    x = StrToInt("12a")
  Catch
    Show
  End Try
  Try
    x = StrToDate("2024-13-01")
  Catch
    Show
  End Try
  Try
    x = EncodeDate(2023, 2, 29)
  Catch
    Show
  End Try
  Try
    Raise("Stock is empty")
  Catch
    Show
    Emit(LastExceptionCol)
  End Try
  Try
    x = CreateOleObject("Excel.Application")
  Catch
    Show
  End Try
  Try
    x = Format("%d", ["text"])
  Catch
    Show
  End Try
  Try
    x = Format("%d", 42)
  Catch
    Emit(LastExceptionClassName)
    Emit(Pos("Format function expects second argument as a variant vector", LastExceptionMessage) > 0)
  End Try
  Try
    x = VarArrayCreate(1, 12)
  Catch
    Emit(Pos("Invalid array dimension", LastExceptionMessage) > 0)
  End Try
  Try
    x = StrToIntDef("7x", 7) + StrToInt("")
  Catch
    Show
  End Try
  Emit("end")
