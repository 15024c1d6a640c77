// fpc
// Reversing a string character by character, iteratively and recursively.
// The length travels as an argument: the string routines come with the
// routine library, not with the language.
function ReverseLoop(s: string; n: Integer): string;
var
  i: Integer;
begin
  Result := '';
  for i := n downto 1 do Result := Result + s[i];
end;

function ReverseRecursive(s: string; n: Integer): string;
begin
  if n = 0 then Result := ''
  else Result := s[n] + ReverseRecursive(s, n - 1);
end;

function IsPalindrome(s: string; n: Integer): Boolean;
begin
  Result := ReverseLoop(s, n) = s;
end;

begin
  Emit(ReverseLoop('conformance', 11));
  Emit(ReverseRecursive('abc def', 7));
  Emit(IsPalindrome('racecar', 7));
  Emit(IsPalindrome('pascal', 6));
end.
