-- 200,000 string appends, each picking its piece with string.sub and
-- testing it with string.find (plain).
local Count = 200000
local letters = "abcdefghijklmnopqrstuvwxyz"
local s = ""
local vowels = 0
for i = 1, Count do
  local k = i % 26 + 1
  local piece = string.sub(letters, k, k)
  if string.find("aeiou", piece, 1, true) then vowels = vowels + 1 end
  s = s .. piece
end
print(#s)
print(vowels)
