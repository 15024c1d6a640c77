local Count = 100000
local tbl = {}
for i = 0, Count - 1 do
  tbl[i] = i * 3 + i % 2
end
local hits, total = 0, 0
for i = 1, 300000 do
  local key = (i * 7919) % (Count * 3)
  local low, high, found = 0, Count - 1, -1
  while low <= high and found < 0 do
    local middle = (low + high) // 2
    if tbl[middle] == key then
      found = middle
    elseif tbl[middle] < key then
      low = middle + 1
    else
      high = middle - 1
    end
  end
  if found >= 0 then
    hits = hits + 1
    total = total + found
  end
end
print(hits)
print(total)
