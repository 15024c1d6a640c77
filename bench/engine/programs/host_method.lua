-- 1 million calls of a function that the host registered (math.max, a C
-- function, two arguments).
local max = math.max
local total = 0
for i = 1, 1000000 do total = total + max(i, 3) end
print(total)
