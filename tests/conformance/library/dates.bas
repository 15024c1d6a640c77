' Basic twin of dates.pas.
' script-run: --format-settings en-US
' Date serials: encoding, decoding, weekdays, months moved, leap years and
' the date texts of the en-US settings.
Dim d, t As TDateTime
Dim y, m, dd, h, n, s, ms As Word
Dim k As Integer
d = EncodeDate(2000, 1, 1)
Emit(FloatToStr(d))
Emit(DayOfWeek(d))
t = EncodeTime(18, 30, 15, 500)
Emit(FloatToStr(t))
DecodeDate(d + 59, y, m, dd)
Emit(IntToStr(y) & "-" & IntToStr(m) & "-" & IntToStr(dd))
DecodeTime(t, h, n, s, ms)
Emit(IntToStr(h) & ":" & IntToStr(n) & ":" & IntToStr(s) & "." & IntToStr(ms))
Emit(DateToStr(IncMonth(EncodeDate(2024, 1, 31), 1)))
Emit(DateToStr(IncMonth(EncodeDate(2024, 3, 31), -13)))
Emit(DateToStr(EncodeDate(1899, 12, 30)))
Emit(DateToStr(EncodeDate(1, 1, 1)))
Emit(DateToStr(EncodeDate(9999, 12, 31)))
For k = 1896 To 1904
  If IsLeapYear(k) Then Emit(k)
Next
Emit(IsLeapYear(2000))
Emit(IsLeapYear(2100))
Emit(TimeToStr(t))
Emit(DateTimeToStr(d + t))
Emit(DateTimeToStr(d))
Emit(FormatDateTime("yyyy-mm-dd", StrToDate("12/25/2023")))
Emit(FormatDateTime("hh:nn:ss", StrToTime("7:08:09 PM")))
Emit(FormatDateTime("yyyy-mm-dd hh:nn", StrToDateTime("2/29/2024 13:45")))
Emit(FloatToStr(StrToDate("1/1/1900")))
Emit(DayOfWeek(StrToDate("12/25/2023")))
