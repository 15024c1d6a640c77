' Basic twin of format_en.pas.
' script-run: --format-settings en-US
' Format, FormatFloat and FormatDateTime under the en-US settings.
Dim d As TDateTime
Emit(Format("%d|%5d|%-5d|%.3d", [42, 42, 42, 7]))
Emit(Format("%x|%.4x|%s|%10s|%-10s|", [255, 255, "text", "right", "left"]))
Emit(Format("%f|%.1f|%g|%n|%m", [1234.5678, 0.05, 0.0001, 1234567.891, 99.5]))
Emit(Format("%2:s %0:s %1:s", ["a", "b", "c"]))
Emit(Format("%*d|%-*d|", [6, 12, 4, 3]))
Emit(Format("%d%%", [50]))
Emit(Format("%d", [12345678901]))
Emit(FormatFloat("#,##0.00", -1234.5))
Emit(FormatFloat("0.###", 2.5))
Emit(FormatFloat("""$""#,##0", 1500))
d = EncodeDate(2024, 7, 4) + EncodeTime(21, 5, 9, 0)
Emit(FormatDateTime("yyyy-mm-dd hh:nn:ss", d))
Emit(FormatDateTime("dddd, mmmm d, yyyy", d))
Emit(FormatDateTime("ddd mmm d yy h:n am/pm", d))
Emit(FormatDateTime("c", d))
Emit(FormatDateTime("ddddd t", d))
Emit(FormatDateTime("""Day"" d ""of"" mmmm", d))
