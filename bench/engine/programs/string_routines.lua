-- 1,000,000 turns of the text operations the script program uses:
-- tostring, string.sub, string.find (plain), string.format and #.
local Count = 1000000
local found = 0
local total = 0
for i = 1, Count do
  local s = tostring(i)
  local piece = string.sub(s, 2, 4)
  if string.find(s, "7", 1, true) then found = found + 1 end
  s = string.format("%d:%s", i % 1000, piece)
  total = total + #s
end
print(found)
print(total)
