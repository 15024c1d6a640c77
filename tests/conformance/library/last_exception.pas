// hand-checked
// script-run: --format-settings en-US
// The last exception's class, message and position as except parts read
// them, for the platform's conversion and I/O errors, the library's own
// errors and Raise. A position is the line and column where the failing
// statement ends.

procedure Show;
begin
  Emit(LastExceptionClassName + ' at line ' + IntToStr(LastExceptionLine) + ': ' + LastExceptionMessage);
end;

var
  x;
begin
  try
    x := StrToInt('12a');
  except
    Show;
  end;
  try
    x := StrToDate('2024-13-01');
  except
    Show;
  end;
  try
    x := EncodeDate(2023, 2, 29);
  except
    Show;
  end;
  try
    Raise('Stock is empty');
  except
    Show;
    Emit(LastExceptionCol);
  end;
  try
    x := CreateOleObject('Excel.Application');
  except
    Show;
  end;
  try
    x := Format('%d', ['text']);
  except
    Show;
  end;
  try
    x := Format('%d', 42);
  except
    Emit(LastExceptionClassName);
    Emit(Pos('Format function expects second argument as a variant vector', LastExceptionMessage) > 0);
  end;
  try
    x := VarArrayCreate(1, 12);
  except
    Emit(Pos('Invalid array dimension', LastExceptionMessage) > 0);
  end;
  try
    x := StrToIntDef('7x', 7) + StrToInt('');
  except
    Show;
  end;
  Emit('end');
end.
