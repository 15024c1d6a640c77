local Size = 200
local grid, nxt = {}, {}
for y = 0, Size - 1 do
  for x = 0, Size - 1 do
    grid[y * Size + x] = (x * 7 + y * 13) % 100
    nxt[y * Size + x] = grid[y * Size + x]
  end
end
for round = 1, 80 do
  for y = 1, Size - 2 do
    for x = 1, Size - 2 do
      local p = y * Size + x
      nxt[p] = (grid[p - 1] + grid[p + 1] + grid[p - Size] + grid[p + Size] + grid[p] * 4) // 8
    end
  end
  for p = 0, Size * Size - 1 do
    grid[p] = nxt[p]
  end
end
local sum = 0
for p = 0, Size * Size - 1 do
  sum = sum + grid[p] * (p % 7 + 1)
end
print(sum)
