// fpc
// if, else, nested ifs and case with lists and else.
var
  i: Integer;
begin
  for i := 0 to 6 do
  begin
    case i of
      0: Emit('zero');
      1, 2: Emit('small');
      3: begin
           Emit('three');
           Emit('still three');
         end;
    else
      Emit('big');
    end;
  end;
  for i := 1 to 4 do
    if i < 2 then Emit('a')
    else if i < 3 then Emit('b')
    else Emit('c');
  case 7 of
    1: Emit('no');
  end;
  Emit('end');
end.
