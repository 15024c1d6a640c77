{ Oracle for the text-file record: the lines ReadLn gives for a file's bytes
  (with Eof after each), the texts of the I/O error codes, and what misuse
  raises. Files live in the folder named by the first command-line
  argument (the current folder without one). Settings change none of it;
  both are written to show that. }
program gen_text_file;
{$mode delphi}{$H+}{$codepage utf8}{$I+}
uses {$ifdef unix}cwstring,{$endif} SysUtils;
{$i frozen_settings.inc}
{$i oracle.inc}

var
  Here: RawByteString;
  Folder: string;

procedure PutBytes(const name: string; const bytes: RawByteString);
var raw: File;
begin
  AssignFile(raw, name);
  Rewrite(raw, 1);
  if Length(bytes) > 0 then BlockWrite(raw, bytes[1], Length(bytes));
  CloseFile(raw);
end;

{ Each line in brackets, then "." when Eof is true after it; a last
  ReadLn past the end is shown after "|". }
procedure ReadLinesCase(const content: UnicodeString);
var F: TextFile; line: UnicodeString; shown: UnicodeString; name: string;
begin
  name := Folder + 'lines.txt';
  PutBytes(name, UTF8Encode(content));
  AssignFile(F, name);
  Reset(F);
  shown := '';
  if Eof(F) then shown := '.';
  while not Eof(F) do
  begin
    ReadLn(F, line);
    shown := shown + '[' + line + ']';
    if Eof(F) then shown := shown + '.';
  end;
  ReadLn(F, line);
  shown := shown + '|' + line;
  CloseFile(F);
  Row(Here, 'ReadLines', [S(content)], S(shown));
end;

procedure ReadLinesCases;
begin
  ReadLinesCase('a'#13#10'b'#13#10);
  ReadLinesCase('a'#10'b');
  ReadLinesCase('a'#13'b'#13);
  ReadLinesCase('');
  ReadLinesCase(#13#10#13#10'x');
  ReadLinesCase('one line');
  ReadLinesCase('a'#13#13#10'b');
  ReadLinesCase('Şeker'#13#10'ılık 😀'#10);
end;

procedure MessageCases;
const Codes: array[0..14] of Integer = (2, 3, 4, 5, 6, 12, 15, 100, 101, 102, 103, 104, 105, 106, 999);
var k: Integer;
begin
  for k := 0 to High(Codes) do
  begin
    try
      InOutRes := Codes[k];
      Write('');
      Row(Here, 'InOutErrorMessage', [I(Codes[k])], S('no error'));
    except
      on E: EInOutError do Row(Here, 'InOutErrorMessage', [I(Codes[k])], S(E.Message));
    end;
  end;
end;

{ A named sequence of file operations, in a fresh folder each time: the
  lines read back at the end, or the error the sequence raises. }
procedure Scenario(const name: RawByteString; step: Integer);
var F: TextFile; line, shown: UnicodeString;
begin
  DeleteFile(Folder + 'x.txt');
  shown := 'done';
  try
    case step of
      0: begin AssignFile(F, Folder + 'missing.txt'); Reset(F); end;
      1: begin AssignFile(F, Folder + 'missing.txt'); Append(F); end;
      2: begin AssignFile(F, Folder + 'no-folder/x.txt'); Rewrite(F); end;
      3: begin AssignFile(F, Folder + 'x.txt'); CloseFile(F); end;
      4: begin AssignFile(F, Folder + 'x.txt'); Rewrite(F); CloseFile(F); Reset(F); WriteLn(F, 'y'); end;
      5: begin AssignFile(F, Folder + 'x.txt'); Rewrite(F); ReadLn(F, line); end;
      6: begin AssignFile(F, Folder + 'x.txt'); Rewrite(F); CloseFile(F); WriteLn(F, 'z'); end;
      7: begin AssignFile(F, Folder + 'x.txt'); Eof(F); end;
      8: begin AssignFile(F, Folder + 'x.txt'); Rewrite(F); Eof(F); end;
      9: begin AssignFile(F, Folder + 'x.txt'); Rewrite(F); CloseFile(F); CloseFile(F); end;
      10: begin AssignFile(F, Folder + 'x.txt'); ReadLn(F, line); end;
      11:
        begin
          AssignFile(F, Folder + 'x.txt');
          Rewrite(F); Write(F, 'ab'); WriteLn(F, 'c'); Write(F, 'ç'); CloseFile(F);
          Append(F); WriteLn(F, 'd'); CloseFile(F);
          Reset(F);
          shown := '';
          while not Eof(F) do begin ReadLn(F, line); shown := shown + '[' + line + ']'; end;
          CloseFile(F);
        end;
      12:
        begin
          AssignFile(F, Folder + 'x.txt');
          Rewrite(F); WriteLn(F, 'old'); CloseFile(F);
          Rewrite(F); WriteLn(F, 'new'); CloseFile(F);
          Reset(F); ReadLn(F, shown); CloseFile(F);
        end;
      13: begin AssignFile(F, Folder + 'x.txt'); Rewrite(F); WriteLn(F, '1'); Reset(F); ReadLn(F, shown); CloseFile(F); end;
    end;
    Row(Here, 'Scenario', [S(UnicodeString(name))], S(shown));
  except
    on E: EInOutError do Row(Here, 'Scenario', [S(UnicodeString(name))], Failure(E, E.Message));
  end;
  {$I-} CloseFile(F); {$I+}
  InOutRes := 0;
end;

procedure ScenarioCases;
begin
  Scenario('reset missing', 0);
  Scenario('append missing', 1);
  Scenario('rewrite in missing folder', 2);
  Scenario('close unopened', 3);
  Scenario('write to input', 4);
  Scenario('read from output', 5);
  Scenario('write closed', 6);
  Scenario('eof closed', 7);
  Scenario('eof output', 8);
  Scenario('close twice', 9);
  Scenario('read unopened', 10);
  Scenario('write, append, read back', 11);
  Scenario('rewrite truncates', 12);
  Scenario('reset reopens', 13);
end;

var
  pass: Integer;
begin
  InitSettings;
  if ParamCount > 0 then Folder := IncludeTrailingPathDelimiter(ParamStr(1)) else Folder := '';
  for pass := 0 to 1 do
  begin
    if pass = 0 then Here := 'en' else Here := 'tr';
    ReadLinesCases;
    MessageCases;
    ScenarioCases;
  end;
end.
