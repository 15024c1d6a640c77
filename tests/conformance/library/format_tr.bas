' Basic twin of format_tr.pas.
' script-run: --format-settings tr-TR
' Format, FormatFloat and FormatDateTime under the tr-TR settings.
Dim d As TDateTime
Emit(Format("%f|%.1f|%n|%m", [1234.5678, 0.05, 1234567.891, 99.5]))
Emit(Format("%s: %.2f", ["Toplam", 2.5]))
Emit(FormatFloat("#,##0.00", -1234.5))
Emit(FormatFloat("0.###", 2.5))
Emit(FloatToStr(1.25))
d = EncodeDate(2024, 2, 9) + EncodeTime(8, 30, 0, 0)
Emit(FormatDateTime("dd.mm.yyyy hh:nn", d))
Emit(FormatDateTime("dddd, d mmmm yyyy", d))
Emit(FormatDateTime("ddd d mmm", d))
Emit(FormatDateTime("c", d))
Emit(DateToStr(d))
Emit(TimeToStr(d))
Emit(DateTimeToStr(d))
Emit(FormatDateTime("dd/mm/yyyy", StrToDate("15.08.2023")))
