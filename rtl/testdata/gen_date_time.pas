{ Oracle for the date serials and date/time texts. Serials travel as d:
  fields (bit patterns); the C++ side compares them within 1e-9 day. }
program gen_date_time;
{$mode delphi}{$H+}{$codepage utf8}
uses {$ifdef unix}cwstring,{$endif} SysUtils, DateUtils;
{$i frozen_settings.inc}
{$i oracle.inc}

var
  Here: RawByteString;
  fs: TFormatSettings;

procedure EncodeDateCase(year, month, day: Integer);
begin
  try
    Row(Here, 'EncodeDate', [I(year), I(month), I(day)], D(EncodeDate(year, month, day)));
  except
    on E: Exception do Row(Here, 'EncodeDate', [I(year), I(month), I(day)], Failure(E, 'Invalid argument to date encode'));
  end;
end;

procedure EncodeTimeCase(hour, minute, second, msec: Integer);
begin
  try
    Row(Here, 'EncodeTime', [I(hour), I(minute), I(second), I(msec)], D(EncodeTime(hour, minute, second, msec)));
  except
    on E: Exception do Row(Here, 'EncodeTime', [I(hour), I(minute), I(second), I(msec)], Failure(E, 'Invalid argument to time encode'));
  end;
end;

procedure SerialCases(x: Double);
var year, month, day, hour, minute, second, msec: Word;
begin
  DecodeDate(x, year, month, day);
  Row(Here, 'DecodeDate', [D(x)], S(UnicodeString(Format('%d-%d-%d', [year, month, day]))));
  DecodeTime(x, hour, minute, second, msec);
  Row(Here, 'DecodeTime', [D(x)], S(UnicodeString(Format('%d:%d:%d.%d', [hour, minute, second, msec]))));
  Row(Here, 'DayOfWeek', [D(x)], I(DayOfWeek(x)));
  Row(Here, 'DateTimeToStr', [D(x)], S(DateTimeToStr(x, fs)));
  Row(Here, 'DateToStr', [D(x)], S(DateToStr(x, fs)));
  Row(Here, 'TimeToStr', [D(x)], S(TimeToStr(x, fs)));
end;

{ Serials outside 0001-01-01 .. 9999-12-31: fpc clamps some to 9999-12-31,
  decodes the day before the first as 0-0-0 and raises EInvalidOp where the
  day count overflows; every row is overridden (overrides.tsv). }
procedure OutOfRangeCase(x: Double);
begin
  try Row(Here, 'DateToStr', [D(x)], S(DateToStr(x, fs)));
  except on E: Exception do Row(Here, 'DateToStr', [D(x)], Failure(E, E.Message)); end;
  try Row(Here, 'DateTimeToStr', [D(x)], S(DateTimeToStr(x, fs)));
  except on E: Exception do Row(Here, 'DateTimeToStr', [D(x)], Failure(E, E.Message)); end;
  try Row(Here, 'TimeToStr', [D(x)], S(TimeToStr(x, fs)));
  except on E: Exception do Row(Here, 'TimeToStr', [D(x)], Failure(E, E.Message)); end;
  try Row(Here, 'FormatDateTime', [S('yyyy'), D(x)], S(FormatDateTime('yyyy', x, fs)));
  except on E: Exception do Row(Here, 'FormatDateTime', [S('yyyy'), D(x)], Failure(E, E.Message)); end;
  try Row(Here, 'DayOfWeek', [D(x)], I(DayOfWeek(x)));
  except on E: Exception do Row(Here, 'DayOfWeek', [D(x)], Failure(E, E.Message)); end;
end;

procedure IncMonthCase(x: Double; n: Integer);
begin
  Row(Here, 'IncMonth', [D(x), I(n)], D(IncMonth(x, n)));
end;

procedure FormatCase(const f: UnicodeString; x: Double);
begin
  Row(Here, 'FormatDateTime', [S(f), D(x)], S(FormatDateTime(f, x, fs)));
end;

procedure ParseCase(const routine: RawByteString; const text: UnicodeString);
var x: Double;
begin
  try
    if routine = 'StrToDate' then x := StrToDate(text, fs)
    else if routine = 'StrToTime' then x := StrToTime(text, fs)
    else x := StrToDateTime(text, fs);
    Row(Here, routine, [S(text)], D(x));
  except
    on E: Exception do
      if routine = 'StrToDate' then Row(Here, routine, [S(text)], Failure(E, Quoted(text, 'date')))
      else if routine = 'StrToTime' then Row(Here, routine, [S(text)], Failure(E, Quoted(text, 'time')))
      else Row(Here, routine, [S(text)], Failure(E, Quoted(text, 'date and time')));
  end;
end;

const
  { Letters that are no token are left out: fpc writes them upper-cased, or
    raises for a lone "a"; ours are literal (see date_time_test.cpp). }
  Pictures: array[0..38] of UnicodeString = (
    'Mm mM HhNn hH:Mm',
    'yyyy-mm-dd hh:nn:ss.zzz', 'd/m/yy', 'dd/mm/yyyy', 'ddd dddd', 'mmm mmmm', 'ddddd', 'dddddd', 'c', 't', 'tt',
    'h:m', 'hh:mm', 'mm:ss', 'hh:mm:ss', 'hh"h"mm', 'h:nn am/pm', 'h:nn AM/PM', 'h:nn a/p', 'h:nn A/P', 'h:nn ampm',
    'hh ampm', 'ampm hh', 'am/pm', 'h:n:s.z', 'yy yyy yyyy y', 'm mm', 'd', '''literal dd'' dd', '"x:y" /', 'hh:mm:ss.zzz',
    'dddd, d mmmm yyyy', 'h.nn', 'mmmm yyyy', 'hhh nnn sss zz', '', 'yyyymmdd', 'hh:mm m', 'hh:ss mm');

const
  Years: array[0..7] of Word = (1, 4, 100, 1900, 2000, 2023, 2024, 9999);

var
  Serials: array[0..13] of Double;
  k, p: Integer;
begin
  InitSettings;
  Serials[0] := 0; Serials[1] := 0.5; Serials[2] := 45351.5732638889 { 2024-02-29 13:45:30 };
  Serials[3] := -1.25; Serials[4] := -0.75; Serials[5] := 1; Serials[6] := 2; Serials[7] := 60;
  Serials[8] := 61; Serials[9] := -693593; Serials[10] := 2958465.99998843; Serials[11] := 45351.000011574;
  Serials[12] := 45351.99999999; Serials[13] := -36522.0001;
  for fs in [English, Turkish] do
  begin
    Here := SettingsName(fs);
    EncodeDateCase(2024, 2, 29); EncodeDateCase(2023, 2, 29); EncodeDateCase(1900, 2, 29); EncodeDateCase(2000, 2, 29);
    EncodeDateCase(1899, 12, 30); EncodeDateCase(1899, 12, 29); EncodeDateCase(1, 1, 1); EncodeDateCase(9999, 12, 31);
    EncodeDateCase(0, 1, 1); EncodeDateCase(10000, 1, 1); EncodeDateCase(2024, 13, 1); EncodeDateCase(2024, 0, 1);
    EncodeDateCase(2024, 4, 31); EncodeDateCase(2024, 1, 0); EncodeDateCase(1800, 3, 1);
    EncodeTimeCase(0, 0, 0, 0); EncodeTimeCase(13, 45, 30, 0); EncodeTimeCase(23, 59, 59, 999); EncodeTimeCase(12, 0, 0, 0);
    EncodeTimeCase(24, 0, 0, 0); EncodeTimeCase(0, 60, 0, 0); EncodeTimeCase(0, 0, 60, 0); EncodeTimeCase(0, 0, 0, 1000);
    for k := 0 to High(Serials) do SerialCases(Serials[k]);
    for k := 0 to High(Years) do
    begin
      Row(Here, 'IsLeapYear', [I(Years[k])], I(Ord(IsLeapYear(Years[k]))));
      Row(Here, 'DaysInMonth', [I(Years[k]), I(2)], I(DaysInAMonth(Years[k], 2)));
    end;
    IncMonthCase(EncodeDate(2024, 1, 31), 1); IncMonthCase(EncodeDate(2023, 1, 31), 1); IncMonthCase(EncodeDate(2024, 3, 31), -1);
    IncMonthCase(EncodeDate(2024, 2, 29), 12); IncMonthCase(EncodeDate(2024, 2, 29), -12); IncMonthCase(EncodeDate(2024, 11, 15), 3);
    IncMonthCase(EncodeDate(2024, 1, 15), -13); IncMonthCase(45351.5732638889, 1); IncMonthCase(-1.25, 1); IncMonthCase(-1.25, -1);
    IncMonthCase(EncodeDate(2024, 5, 31), 0); IncMonthCase(EncodeDate(2000, 1, 1), 1200);
    for p := 0 to High(Pictures) do
      for k := 0 to High(Serials) do
        FormatCase(Pictures[p], Serials[k]);
    ParseCase('StrToDate', '2/29/2024'); ParseCase('StrToDate', '29.02.2024'); ParseCase('StrToDate', '29.2.2024');
    ParseCase('StrToDate', ' 2/29/2024 '); ParseCase('StrToDate', '2/30/2024'); ParseCase('StrToDate', '30.2.2024');
    ParseCase('StrToDate', '2/29/24'); ParseCase('StrToDate', '29.02.24'); ParseCase('StrToDate', '1/1/1'); ParseCase('StrToDate', '1.1.1');
    ParseCase('StrToDate', '02/29/0024'); ParseCase('StrToDate', '29.02.0024'); ParseCase('StrToDate', '12/31/9999');
    ParseCase('StrToDate', '31.12.9999'); ParseCase('StrToDate', '2-29-2024'); ParseCase('StrToDate', '2/29/2024 10:00');
    ParseCase('StrToDate', '2024/2/29'); ParseCase('StrToDate', 'Feb/29/2024'); ParseCase('StrToDate', '');
    ParseCase('StrToDate', '2//2024'); ParseCase('StrToDate', '2 / 29 / 2024'); ParseCase('StrToDate', '12/30/1899');
    ParseCase('StrToDate', '30.12.1899'); ParseCase('StrToDate', '2/28/1800'); ParseCase('StrToDate', '28.2.1800');
    ParseCase('StrToTime', '13:45'); ParseCase('StrToTime', '1:45 PM'); ParseCase('StrToTime', '1:45:30 pm');
    ParseCase('StrToTime', '12:00 AM'); ParseCase('StrToTime', '12:00 PM'); ParseCase('StrToTime', '0:30 AM'); ParseCase('StrToTime', '13:45 PM');
    ParseCase('StrToTime', '25:00'); ParseCase('StrToTime', '10'); ParseCase('StrToTime', '10:5'); ParseCase('StrToTime', '10:05:07.123');
    ParseCase('StrToTime', '10:05:07,123'); ParseCase('StrToTime', '10:05:07.5'); ParseCase('StrToTime', ' 10:05 '); ParseCase('StrToTime', '10:60');
    ParseCase('StrToTime', '01:00 ÖS'); ParseCase('StrToTime', 'ÖÖ 11:00'); ParseCase('StrToTime', 'AM 1:00'); ParseCase('StrToTime', '1:00 A');
    ParseCase('StrToTime', ''); ParseCase('StrToTime', '10:00:00:00'); ParseCase('StrToTime', '23:59:59');
    ParseCase('StrToDateTime', '2/29/2024 1:45:30 PM'); ParseCase('StrToDateTime', '2/29/2024'); ParseCase('StrToDateTime', '13:45');
    ParseCase('StrToDateTime', '29.02.2024 13:45:30'); ParseCase('StrToDateTime', '29.02.2024  13:45'); ParseCase('StrToDateTime', '29.02.2024T13:45');
    ParseCase('StrToDateTime', 'x'); ParseCase('StrToDateTime', '1/1/1899 6:00'); ParseCase('StrToDateTime', '1.1.1899 06:00');
    ParseCase('StrToDateTime', '12/29/1899 18:00'); ParseCase('StrToDateTime', '29.12.1899 18:00'); ParseCase('StrToDateTime', '');
    OutOfRangeCase(1e10); OutOfRangeCase(1e15); OutOfRangeCase(1e300); OutOfRangeCase(-1e300);
    OutOfRangeCase(-693594); OutOfRangeCase(2958466);
  end;
end.
