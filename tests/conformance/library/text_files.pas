// hand-checked
// script-run: --format-settings en-US
// Text files: written, appended and read back as UTF-8 lines through a path
// written with a backslash; ReadLn returns the line; errors of misuse.
var
  F, G;
  line;
begin
  AssignFile(F, '.\notes.txt');
  Rewrite(F);
  Write(F, 'Total: ');
  WriteLn(F, 2.5);
  WriteLn(F, 'Şeker ılık');
  WriteLn(F, '');
  Emit(FilePos(F));
  CloseFile(F);
  Append(F);
  WriteLn(F, 'appended');
  CloseFile(F);
  Reset(F);
  Emit(FileSize(F));
  while not EOF(F) do
  begin
    line := ReadLn(F);
    Emit('[' + line + ']');
  end;
  Emit('[' + ReadLn(F) + ']');
  CloseFile(F);
  Rewrite(F);
  CloseFile(F);
  Reset(F);
  Emit(EOF(F));
  CloseFile(F);
  AssignFile(G, 'missing.txt');
  try
    Reset(G);
  except
    Emit(LastExceptionClassName + ': ' + LastExceptionMessage);
  end;
  try
    WriteLn(G, 'x');
  except
    Emit(LastExceptionClassName + ': ' + LastExceptionMessage);
  end;
  try
    CloseFile(F);
  except
    Emit(LastExceptionMessage);
  end;
  F.Free;
  Emit(Assigned(F));
end.
