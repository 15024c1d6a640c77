{ Oracle for the text forms of the string list: DelimitedText and CommaText
  both ways, Names, Values and ValueFromIndex, and sorted adds with each
  duplicates rule. Writes string_list.tsv; one case a line:
    operation <TAB> settings <TAB> input <TAB> result
  A list is written as its items, each escaped (\\ \| \t \r \n) and ended
  by "|"; settings as delimiter, quote char and strict flag. }
program gen_string_list;
{$mode delphi}{$H+}{$codepage utf8}
uses {$ifdef unix}cwstring,{$endif} SysUtils, Classes;

function Esc(const s: string): string;
var i: Integer;
begin
  Result := '';
  for i := 1 to Length(s) do
    case s[i] of
      '\': Result := Result + '\\';
      '|': Result := Result + '\|';
      #9: Result := Result + '\t';
      #13: Result := Result + '\r';
      #10: Result := Result + '\n';
    else
      Result := Result + s[i];
    end;
end;

function ListText(l: TStrings): string;
var i: Integer;
begin
  Result := '';
  for i := 0 to l.Count - 1 do
    Result := Result + Esc(l[i]) + '|';
end;

procedure Row(const op, settings, input, output: string);
begin
  WriteLn(op, #9, settings, #9, input, #9, output);
end;

function SettingsText(l: TStringList): string;
begin
  Result := Esc(l.Delimiter) + Esc(l.QuoteChar) + IntToStr(Ord(l.StrictDelimiter));
end;

type
  TSettings = record Delimiter, Quote: Char; StrictDelim: Boolean; end;

const
  Settings: array[0..4] of TSettings = (
    (Delimiter: ','; Quote: '"'; StrictDelim: False),
    (Delimiter: ','; Quote: '"'; StrictDelim: True),
    (Delimiter: ';'; Quote: ''''; StrictDelim: False),
    (Delimiter: ' '; Quote: '"'; StrictDelim: False),
    (Delimiter: '|'; Quote: '"'; StrictDelim: True));

  Lists: array[0..9] of string = (
    'a|b|c|', '|', 'a b|c|', '|x|', 'say "hi"|b|', 'x,y|z|', '  lead|trail  |', 'a;b|c''d|', 'one|', 'p|q|||');

  Texts: array[0..17] of string = (
    'a,b,c', 'a, b ,c', '"a,b",c', '"say ""hi""",x', 'a,,b', 'a,', ',a', '  a  b  ',
    '"unterminated', 'x"y,z', '', '""', 'a b,c d', '''q;r'';s', 'a;b c;d', 'a|b |c', '"a"b,c', ' , ');

procedure Apply(l: TStringList; const s: TSettings);
begin
  l.Delimiter := s.Delimiter;
  l.QuoteChar := s.Quote;
  l.StrictDelimiter := s.StrictDelim;
end;

procedure SetItems(l: TStrings; const encoded: string);
var i: Integer; item: string;
begin
  l.Clear;
  item := '';
  for i := 1 to Length(encoded) do
    if encoded[i] = '|' then begin l.Add(item); item := ''; end
    else item := item + encoded[i];
end;

procedure DelimitedCases;
var a, b: Integer; l: TStringList;
begin
  l := TStringList.Create;
  try
    for a := 0 to High(Settings) do
    begin
      Apply(l, Settings[a]);
      for b := 0 to High(Lists) do
      begin
        SetItems(l, Lists[b]);
        Row('GetDelimitedText', SettingsText(l), Lists[b], Esc(l.DelimitedText));
      end;
      for b := 0 to High(Texts) do
      begin
        l.DelimitedText := Texts[b];
        Row('SetDelimitedText', SettingsText(l), Esc(Texts[b]), ListText(l));
      end;
    end;
    { CommaText ignores the delimiter and quote settings. }
    Apply(l, Settings[3]);
    for b := 0 to High(Lists) do
    begin
      SetItems(l, Lists[b]);
      Row('GetCommaText', SettingsText(l), Lists[b], Esc(l.CommaText));
    end;
    for b := 0 to High(Texts) do
    begin
      l.CommaText := Texts[b];
      Row('SetCommaText', SettingsText(l), Esc(Texts[b]), ListText(l));
    end;
  finally
    l.Free;
  end;
end;

procedure NameValueCases;
const
  Items = 'a=1|b=|=c|plain|x=y=z| k = v |A=upper|';
  Names: array[0..7] of string = ('a', 'A', 'b', '', 'x', ' k ', 'missing', 'plain');
var l: TStringList; i: Integer;
begin
  l := TStringList.Create;
  try
    SetItems(l, Items);
    for i := 0 to l.Count - 1 do
    begin
      Row('Names', '', IntToStr(i), Esc(l.Names[i]));
      Row('ValueFromIndex', '', IntToStr(i), Esc(l.ValueFromIndex[i]));
    end;
    for i := 0 to High(Names) do
    begin
      Row('Values', '', Esc(Names[i]), Esc(l.Values[Names[i]]));
      Row('IndexOfName', '', Esc(Names[i]), IntToStr(l.IndexOfName(Names[i])));
    end;
    l.Values['b'] := '2';
    Row('SetValues', '', 'b=2', ListText(l));
    l.Values['new'] := 'n';
    Row('SetValues', '', 'new=n', ListText(l));
    l.Values['a'] := '';
    Row('SetValues', '', 'a=', ListText(l));
    l.Values['none'] := '';
    Row('SetValues', '', 'none=', ListText(l));
    l.ValueFromIndex[0] := 'vi';
    Row('SetValueFromIndex', '', '0=vi', ListText(l));
    l.ValueFromIndex[2] := 'p';
    Row('SetValueFromIndex', '', '2=p', ListText(l));
    l.NameValueSeparator := ':';
    SetItems(l, 'k:v|a=b:c|');
    Row('NamesColon', '', '0', Esc(l.Names[0]) + '/' + Esc(l.ValueFromIndex[0]));
    Row('NamesColon', '', '1', Esc(l.Names[1]) + '/' + Esc(l.ValueFromIndex[1]));
  finally
    l.Free;
  end;
end;

procedure SortedCases;
const
  Adds = 'pear|Apple|banana|apple|Pear|cherry|';
  Dups: array[0..2] of TDuplicates = (dupIgnore, dupAccept, dupError);
  DupNames: array[0..2] of string = ('dupIgnore', 'dupAccept', 'dupError');
var l, src: TStringList; d, i, r: Integer; results: string;
begin
  src := TStringList.Create;
  SetItems(src, Adds);
  for d := 0 to High(Dups) do
  begin
    l := TStringList.Create;
    try
      l.Sorted := True;
      l.Duplicates := Dups[d];
      results := '';
      for i := 0 to src.Count - 1 do
        try
          r := l.Add(src[i]);
          results := results + IntToStr(r) + ' ';
        except
          on E: Exception do results := results + '!' + E.ClassName + ':' + E.Message + ' ';
        end;
      Row('SortedAdd', DupNames[d], Adds, ListText(l) + ' ' + Trim(results));
      Row('SortedIndexOf', DupNames[d], 'PEAR', IntToStr(l.IndexOf('PEAR')));
      l.CaseSensitive := True;
      Row('SortedIndexOfCase', DupNames[d], 'PEAR', IntToStr(l.IndexOf('PEAR')));
    finally
      l.Free;
    end;
  end;
  src.Free;
end;

begin
  DelimitedCases;
  NameValueCases;
  SortedCases;
end.
