// hand-checked
// A compile error runs nothing.
begin
  Emit(1);
  Emit(missing);
end.
