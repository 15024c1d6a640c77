// hand-checked
// script-run: --units lib
// Objects of a class that a script unit declares: each one runs its own copy
// of the unit. Free frees one through a typed or an untyped variable, or from
// inside its own method; a freed object is nil from then on, and a second
// Free does nothing. An object the script never frees goes with the
// scripter.
uses Tally;
var
  a, b: TTally;
  u;
begin
  a := TTally.Create;
  try
    b := TTally.Create;
    try
      a.Add(2);
      b.Add(5);
      a.Add(3);
      Emit(a.Total);
      Emit(b.Total);
    finally
      b.Free;
    end;
  finally
    a.Free;
  end;
  Emit(Assigned(a));
  Emit(Assigned(b));
  a.Free;
  u := TTally.Create;
  u.Add(7);
  Emit(u.Total);
  u.Free;
  Emit(Assigned(u));
  a := TTally.Create;
  a.Add(4);
  Emit(a.Finish);
  Emit(Assigned(a));
  b := TTally.Create;
  b.Add(1);
  Emit(b.Total);
end.
